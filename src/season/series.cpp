/*
 * Counts and plays a series list, and runs the options form of a two-team series. The list lives
 * in `series`: StartSeriesList resets it, reads the whole file and applies the first line, then
 * each NextSeriesLine call applies one further line with text and closes the list once none is
 * left. Counting reads the file afresh and leaves `series` alone, so it needs no open list.
 * SimOptionsForm must fill the form before SimOptionsEdit checks it.
 */
#include "season/series.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "season/game_options.h"
#include "season/schedule.h"
#include "shell/settings.h"
#include "teams/dh_rules.h"
#include "text/format.h"

SeriesState series;

namespace {

// The leading number of a text, blanks first skipped; 0 when there is none.
double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const char* begin = text.c_str() + i;
  // The test of the first character turns away words that strtod would take as numbers, such as
  // "inf" and "nan".
  if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.' ||
                            text[i] == '-' || text[i] == '+'))
    return 0;
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // A lone "-" or "." converts nothing and gives 0. So do "-inf", which gets past the test above,
  // and "1e999", which overflows.
  return end == begin || !std::isfinite(v) ? 0 : v;
}

std::string SeriesPath() {
  return settings.DataPath + settings.SeriesFile;
}

}  // namespace

long CountSeriesGames(bool* cut) {
  if (cut) *cut = false;
  std::vector<std::string> lines;
  if (!platform::ReadTextLines(SeriesPath(), lines).ok()) return 0;
  const double most = static_cast<double>(kMostGames);
  // Held to the bound as it goes, so that no sum of lines can leave it.
  const auto held = [&](double v) {
    if (std::fabs(v) <= most) return v;
    if (cut) *cut = true;
    return std::copysign(most, v);
  };
  double count = 0;
  for (std::string line : lines) {
    if (IsBlank(line)) continue;
    // Upper-casing the line lets "/n:3" count like "/N:3".
    for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t p = line.find("/N:");
    // The first "/N:" of a line decides. Lines "/N:3", "/V:A /H:B" and "/N:2" give 3 + 1 + 2 = 6.
    // Fractions are kept in the sum and rounded once at the end.
    count = held(count + (p == std::string::npos ? 1 : held(LeadingNumber(line.substr(p + 3)))));
  }
  return static_cast<long>(std::nearbyint(count));
}

bool StartSeriesList() {
  series = SeriesState{};
  const platform::Status st = platform::ReadTextLines(SeriesPath(), series.Lines);
  if (!st.ok()) {
    ShowMessageWindow("The series file could not be read:|" + st.message());
    return false;
  }
  series.SeriesFileOpen = true;
  // The first line is applied as it stands, even when blank; it may still
  // name the run's statistics files.
  const std::string first = series.Lines.empty() ? std::string() : series.Lines[0];
  // Set to 1 even for an empty file: NextSeriesLine compares it with the line count and simply
  // closes the list.
  series.NextLine = 1;
  ApplyFileOptions(first, false);
  return true;
}

bool NextSeriesLine() {
  while (series.SeriesFileOpen && series.NextLine < series.Lines.size()) {
    const std::string& line = series.Lines[series.NextLine++];
    if (IsBlank(line)) continue;
    // The run's files were settled at its start.
    ApplyFileOptions(line, true);
    return true;
  }
  // Also reached when no list is open, so calling again after the end just returns false once
  // more.
  CloseSeriesFile();
  return false;
}

void CloseSeriesFile() {
  series.SeriesFileOpen = false;
  series.Lines.clear();
  series.NextLine = 0;
}

namespace {

constexpr FormFieldDescription kSimOptionsFields[] = {
    {"2", "14", "How many games do you want to simulate?", "2", "54", "6", "N "},
    {"4", "14", "Auto-Lineup         (Visitor)    [y/N] ", "4", "53", "1", "XR"},
    {"6", "14", "                    (Home)       [y/N] ", "6", "53", "1", "XR"},
    {"8", "14", "Adjust Batting Order(Visitor)[y/N/c/f] ", "8", "53", "1", "XR"},
    {"10", "14", "                    (Home)   [y/N/c/f] ", "10", "53", "1", "XR"},
    {"12", "14", "Use Designated-Hitter?           [Y/N] ", "12", "53", "1", "XR"},
    {"14", "14", "Use Automatic Runner?            [Y/N] ", "14", "53", "1", "XR"},
    {"16", "14", "Use Spot Starters?               [y/N] ", "16", "53", "1", "XR"},
};

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  std::string t = s.substr(b, e - b);
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// The first field whose value fails its check; 0 when all pass.
int FirstRefusedField(const FormArrays& form) {
  // A blank field reads as 0 and "0.5" is below 1, so both are refused; "1.9" passes.
  if (LeadingNumber(form.Values[1]) < 1) return 1;
  for (int f = 2; f <= 8; ++f) {
    // The check works on a trimmed, upper-cased copy: " y" passes, but the form keeps it as typed.
    const std::string v = Trimmed(form.Values[f]);
    const bool orderField = f == 4 || f == 5;
    if (v == "Y" || v == "N") continue;
    if (orderField && (v == "C" || v == "F")) continue;
    return f;
  }
  return 0;
}

}  // namespace

void SimOptionsForm(int rowOffset, int& fieldCount, FormArrays& form) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + rowOffset, l + 12, t + rowOffset + 18, l + 69, colors.TextColor,
                  "Simulation Options", "ESC (or close window) to continue", true, false, 1);
  fieldCount = LoadFormTable(kSimOptionsFields, form, t + rowOffset, l, true);
  // Field 1 stays empty, so the check refuses the form until a number of games is entered.
  for (int f = 1; f <= fieldCount; ++f) form.Values[f].clear();
  for (int f = 2; f <= 5; ++f) form.Values[f] = "N";
  form.Values[6] = DHDefault();
  form.Values[7] = AutoRunnerDefault();
  form.Values[8] = "N";
}

void SimOptionsEdit(int fieldCount, int startField, FormArrays& form) {
  int start = startField;
  for (;;) {
    int exitKey = 0;
    EditForm(exitKey, KEY_ESC, 0, KEY_ESC, fieldCount, start, form);
    // The exit key is not looked at: however the edit ends, the values must pass before the loop
    // is left.
    const int refused = FirstRefusedField(form);
    if (refused == 0) break;
    ErrorBeep();
    start = refused;
  }
  ShowCursor(false);
}
