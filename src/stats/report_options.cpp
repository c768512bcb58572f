// The "Statistics Report Options" dialog.
#include "stats/report_options.h"

#include <cmath>
#include <cstdlib>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "media/photos.h"
#include "shell/settings.h"
#include "stats/report.h"
#include "text/format.h"

namespace {

constexpr FormFieldDescription kReportFields[] = {
    {"10", "12", "Statistics File: ", "10", "30", "38", "X "},
    {"12", "12", "Standings                 [Y,n]", "12", "44", "1", "X "},
    {"13", "12", "Highlights                [Y,n]", "13", "44", "1", "X "},
    {"14", "12", "Batting/Pitching/Fielding [Y,n]", "14", "44", "1", "X "},
    {"15", "12", "  Min. AB                      ", "15", "42", "3", "N "},
    {"16", "12", "  Batting R/L Breakdown   [y,N]", "16", "44", "1", "X "},
    {"17", "12", "  Fielding                [Y,n]", "17", "44", "1", "X "},
    {"18", "12", "    Fielding Detail       [y,N]", "18", "44", "1", "X "},
    {"19", "12", "League Leaders            [Y,n]", "19", "44", "1", "X "},
};
constexpr int kFileFieldWidth = 38;
// The dialog's hole over a photograph.
constexpr long kDialogHole = 30;

long MinAtBatsOf(const std::string& text) {
  const float v = std::strtof(text.c_str(), nullptr);
  return static_cast<long>(std::nearbyint(v));
}

}  // namespace

void StatReportOptions(int& fieldCount, FormArrays& form, const std::string& folder) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  // Over a photograph the dialog has a hole of its own, shadow included.
  OpenWindowHole(kDialogHole, t + 8, l + 10, t + 21, l + 69, true);
  DrawWindowFrame(t + 8, l + 10, t + 21, l + 69, colors.TextColor, "Statistics Report Options",
                  "ESC (or close window):Generate Report  F3:Cancel", true, false, 2);
  fieldCount = LoadFormTable(kReportFields, form, t, l, true);
  // The full name of the statistics file; the field shows its first 38
  // characters, and a field left as it was shown stands for the full name.
  const std::string statFile =
      (folder.empty() ? settings.WritePath : folder) + settings.StatFileBase;
  form.Values[1] = statFile;
  const char* firstValues[] = {"", "", "Y", "Y", "Y", "  0", "N", "Y", "N", "Y"};
  for (int k = 2; k <= 9; ++k) form.Values[k] = firstValues[k];

  // A file field that compares lower than "!" ends the dialog silently.
  auto noFile = [&form] {
    const std::string& file = form.Values[1];
    return file.empty() || static_cast<unsigned char>(file[0]) < '!';
  };
  int startField = 1;
  int exitKey = 0;
  for (;;) {
    const int textFore = colors.TextFore, textColor = colors.TextColor;
    colors.TextFore = colors.MutedFore;
    colors.TextColor = colors.MutedFore + 16 * colors.TextBack;
    EditForm(exitKey, KEY_F3, 0, KEY_ESC, fieldCount, startField, form);
    colors.TextFore = textFore;
    colors.TextColor = textColor;
    if (exitKey == KEY_F3 || noFile()) break;
    // The yes/no fields, from the last up, so that the cursor goes back to
    // the first wrong one.
    bool wrong = false;
    for (int k : {9, 8, 7, 6, 4, 3, 2}) {
      const std::string v = TrimRight(form.Values[k]);
      if (v != "Y" && v != "N") {
        wrong = true;
        startField = k;
      }
    }
    if (!wrong) break;
  }
  CloseTextHole(kDialogHole);
  if (exitKey == KEY_F3 || noFile()) return;

  // The report and its viewer take the whole screen: the photograph is
  // hidden meanwhile (the caller shows it again).
  GfxWindowCmd0();
  std::string fileName = TrimRight(form.Values[1]);
  if (fileName == TrimRight(LeftJustify(statFile, kFileFieldWidth)) &&
      statFile.size() > static_cast<size_t>(kFileFieldWidth))
    fileName = TrimRight(statFile);
  auto yes = [&form](int k) { return TrimRight(form.Values[k]) == "Y"; };
  std::string reportFile;
  StatReport(fileName, reportFile, yes(2), yes(3), yes(4), yes(7), yes(9),
             MinAtBatsOf(form.Values[5]), yes(6), yes(8));
  ViewTextFile(reportFile);
}

void StatReportOptions(const std::string& folder) {
  int fieldCount = 0;
  FormArrays form;
  StatReportOptions(fieldCount, form, folder);
}
