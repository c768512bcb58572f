#include "season/game_options.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "season/managed_teams.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "text/format.h"

GameOptionState gameOptions;

namespace {

// "Set" in the old sense of the file formats: compares greater than "!".
// The values a switch can carry.
enum class Value {
  Name,  // a file or folder name: case kept, "\" read as "/"
  Code,  // a letter or code: upper-cased
};

// The working values of one ParseGameOptions call, applied after all switches.
struct Working {
  std::string fireworks, consoleCols, consoleRows, homeField;
};

struct OptionRow {
  const char* form;  // valued form, ending in ":"; nullptr when there is none
  const char* bare;  // bare form (value "Y"); nullptr when there is none
  Value kind;
  std::function<void(const std::string&, Working&)> set;
};

// A setter for a text setting.
std::function<void(const std::string&, Working&)> Into(std::string Settings::*member) {
  return [member](const std::string& v, Working&) { settings.*member = v; };
}

const std::vector<OptionRow>& OptionTable() {
  static const std::vector<OptionRow> rows = {
      {"/P:", nullptr, Value::Name, Into(&Settings::DataPath)},
      {"/PW:", nullptr, Value::Name, Into(&Settings::WritePath)},
      {"/V:", nullptr, Value::Name, Into(&Settings::VisitorTeamFile)},
      {"/H:", nullptr, Value::Name, Into(&Settings::HomeTeamFile)},
      {"/N:", nullptr, Value::Code,
       [](const std::string& v, Working&) {
         const long n = std::clamp(PreferenceNumber(v), -kMostGames, kMostGames);
         settings.GamesToPlay = static_cast<int>(n);
         gameOptions.GameCountCut = PastMostGames(v) ? "/N:" + v : std::string();
       }},
      {"/SCH:", nullptr, Value::Name, Into(&Settings::ScheduleFile)},
      {"/SER:", nullptr, Value::Name, Into(&Settings::SeriesFile)},
      {"/ST:", nullptr, Value::Name, Into(&Settings::StatFileBase)},
      {"/STB:", nullptr, Value::Name, Into(&Settings::StarBoxFile)},
      {"/BX:", nullptr, Value::Name, Into(&Settings::BoxScoreFile)},
      {"/SC:", nullptr, Value::Name, Into(&Settings::ScoreCardFile)},
      {"/LS:", nullptr, Value::Name, Into(&Settings::LineScoreFile)},
      {"/SP:", nullptr, Value::Code, Into(&Settings::RotationCode)},
      {"/VP:", nullptr, Value::Code, Into(&Settings::VisitorPitcherOption)},
      {"/HP:", nullptr, Value::Code, Into(&Settings::HomePitcherOption)},
      {"/AUL:", "/AUL", Value::Code, Into(&Settings::AutoLineupOption)},
      {"/AL:", "/AL", Value::Code, Into(&Settings::AutoLineupOption)},
      {"/VAL:", "/VAL", Value::Code, Into(&Settings::VisitorAutoLineup)},
      {"/HAL:", "/HAL", Value::Code, Into(&Settings::HomeAutoLineup)},
      {"/ABO:", "/ABO", Value::Code, Into(&Settings::BattingOrderOption)},
      {"/VBO:", "/VBO", Value::Code, Into(&Settings::VisitorBattingOrder)},
      {"/HBO:", "/HBO", Value::Code, Into(&Settings::HomeBattingOrder)},
      {"/FOC:", "/FOC", Value::Code, Into(&Settings::PerformanceFocus)},
      {"/SPT:", "/SPT", Value::Code, Into(&Settings::SpotStartersOption)},
      {"/VSPT:", "/VSPT", Value::Code, Into(&Settings::VisitorSpotStarters)},
      {"/HSPT:", "/HSPT", Value::Code, Into(&Settings::HomeSpotStarters)},
      {"/VAM:", "/VAM", Value::Code, Into(&Settings::VisitorAutoManager)},
      {"/HAM:", "/HAM", Value::Code, Into(&Settings::HomeAutoManager)},
      {"/VM:", nullptr, Value::Code, Into(&Settings::VisitorManualOption)},
      {"/HM:", nullptr, Value::Code, Into(&Settings::HomeManualOption)},
      {"/DH:", "/DH", Value::Code, Into(&Settings::DHOption)},
      {"/DEL:", nullptr, Value::Code,
       [](const std::string& v, Working&) {
         settings.ManualModeDelay = static_cast<int>(PreferenceNumber(v));
         settings.DelayOptionGiven = true;
       }},
      {"/C:", "/C", Value::Code, [](const std::string& v, Working& w) { w.fireworks = v; }},
      {"/S:", "/S", Value::Code, Into(&Settings::ManualModeSound)},
      {"/PG:", "/PG", Value::Code, Into(&Settings::PauseAfterGame)},
      {"/PD:", "/PD", Value::Code, Into(&Settings::PauseAfterDate)},
      {"/ERA:", nullptr, Value::Code, Into(&Settings::EraNormalization)},
      // "/DEBUG" and "/NOOPT" count anywhere in a switch (see MatchRow).
      {nullptr, "/DEBUG", Value::Code,
       [](const std::string&, Working&) { settings.DebugSwitch.assign(1, 'Y'); }},
      {nullptr, "/NOOPT", Value::Code,
       [](const std::string&, Working&) { settings.NoOptSwitch.assign(1, 'Y'); }},
      {"/CC:", nullptr, Value::Code, [](const std::string& v, Working& w) { w.consoleCols = v; }},
      {"/CR:", nullptr, Value::Code, [](const std::string& v, Working& w) { w.consoleRows = v; }},
      {"/X:", "/X", Value::Code, Into(&Settings::ExitAfterRunSwitch)},
      {"/T:", "/T", Value::Code, [](const std::string& v, Working& w) { w.homeField = v; }},
  };
  return rows;
}

// Whether the upper-cased switch `s` matches the row; the value's start in
// `valueAt` (npos for a bare form, whose value is "Y").
bool MatchRow(const OptionRow& row, const std::string& s, size_t& valueAt) {
  const std::string bare = row.bare ? row.bare : "";
  if (!row.form && (bare == "/DEBUG" || bare == "/NOOPT")) {
    valueAt = std::string::npos;
    return s.find(bare) != std::string::npos;
  }
  if (row.form) {
    const std::string form = row.form;
    if (s.compare(0, form.size(), form) == 0) {
      valueAt = form.size();
      return true;
    }
  }
  if (row.bare && s == bare) {
    valueAt = std::string::npos;
    return true;
  }
  return false;
}

// A team-file stem: cut at the first ".", then to 8 characters.
std::string TeamStem(const std::string& name) {
  std::string s = name.substr(0, name.find('.'));
  if (s.size() > 8) s.resize(8);
  return s;
}

// A folder ends in "/" when it is set.
void EndFolder(std::string& path) {
  if (!path.empty() && path.back() != '/') path += '/';
}

void ApplyConsoleSize(const std::string& value, long lo, long hi, int& target) {
  if (value.empty()) return;
  const long n = PreferenceNumber(value);
  // A console smaller than the 25 x 80 layout area would put the dialogs off
  // the screen; such sizes are ignored like any other out-of-range size.
  if (n >= lo && n <= hi) target = static_cast<int>(n);
}

}  // namespace

bool PastMostGames(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  while (i < text.size() && text[i] == '0') ++i;
  size_t end = i;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  // The whole part against the bound's digits: more digits is more, and as
  // many digits compare one by one.
  const std::string most = std::to_string(kMostGames);
  const std::string_view whole(text.data() + i, end - i);
  return whole.size() > most.size() || (whole.size() == most.size() && whole > most);
}

void ReportGameCountCut(const std::string& what) {
  if (what.empty()) return;
  ErrorBeep();
  ShowMessageWindow(what + " asks for more games | than can be counted: at most " +
                    std::to_string(kMostGames) + " are played.");
}

std::string StripExtension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find('.', from);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int SplitOptions(const std::string& text) {
  GameOptionState& g = gameOptions;
  g.CommandOptions.Clear();
  g.CommandFile.clear();
  std::vector<std::string> switches;
  bool inside = false;
  for (char c : text) {
    if (c == '/') {
      switches.emplace_back("/");
      inside = true;
    } else if (c == ' ') {
      inside = false;
    } else if (inside) {
      switches.back() += c;
    }
  }
  if (switches.size() == 1 && Upper(switches[0]).rfind("/CMD:", 0) == 0)
    g.CommandFile = switches[0].substr(5);
  const int count = static_cast<int>(std::min<size_t>(switches.size(), kCommandOptionLimit));
  for (int i = 1; i <= count; ++i) {
    std::string s = switches[static_cast<size_t>(i - 1)];
    s.resize(kCommandOptionWidth, ' ');
    g.CommandOptions[i] = s;
  }
  return count;
}

void SplitOptions(const std::string& text, int& count) {
  count = SplitOptions(text);
}

void ParseGameOptions(int count) {
  Settings& st = settings;
  // 1. What starts over at every call.
  st.VisitorManualOption.clear();
  st.HomeManualOption.clear();
  st.GamesToPlay = 1;
  st.DelayOptionGiven = false;
  gameOptions.GameCountCut.clear();
  Working w;

  // 2. Each switch against the rows of the table, in order; the first row
  //    that matches takes it.
  if (count > kCommandOptionLimit) count = kCommandOptionLimit;
  for (int i = 1; i <= count; ++i) {
    const std::string original = TrimRight(gameOptions.CommandOptions[i]);
    const std::string s = Upper(original);
    for (const OptionRow& row : OptionTable()) {
      size_t at = 0;
      if (!MatchRow(row, s, at)) continue;
      std::string value = "Y";
      if (at != std::string::npos)
        value = row.kind == Value::Name ? platform::NormalizeSlashes(original.substr(at))
                                        : s.substr(at);
      row.set(value, w);
      break;
    }
  }

  // 3.1 Home-field advantage.
  if (IsSet(w.homeField)) {
    if (w.homeField == "Y")
      st.HomeFieldFactor = 3;
    else if (w.homeField == "N")
      st.HomeFieldFactor = 0;
    else
      st.HomeFieldFactor = static_cast<int>(PreferenceNumber(w.homeField));
  }
  // 3.2 Team files are stems of at most 8 characters.
  st.VisitorTeamFile = TeamStem(st.VisitorTeamFile);
  st.HomeTeamFile = TeamStem(st.HomeTeamFile);
  // 3.3 Console size.
  ApplyConsoleSize(w.consoleCols, kMinConsoleCols, kMaxConsoleCols, screen.ConsoleCols);
  ApplyConsoleSize(w.consoleRows, kMinConsoleRows, kMaxConsoleRows, screen.ConsoleRows);
  // 3.4 No trailing blanks.
  st.VisitorManualOption = TrimRight(st.VisitorManualOption);
  st.HomeManualOption = TrimRight(st.HomeManualOption);
  st.EraNormalization = TrimRight(st.EraNormalization);
  // 3.5 Teams the user takes over ("+") or hands back ("-").
  if (st.VisitorManualOption == "+" && !IsHumanTeam(st.VisitorTeamFile))
    AddHumanTeam(st.VisitorTeamFile);
  else if (st.VisitorManualOption == "-")
    RemoveHumanTeam(st.VisitorTeamFile);
  if (st.HomeManualOption == "+" && !IsHumanTeam(st.HomeTeamFile))
    AddHumanTeam(st.HomeTeamFile);
  else if (st.HomeManualOption == "-")
    RemoveHumanTeam(st.HomeTeamFile);
  // 3.6 Folders end in "/".
  st.DataPath = platform::NormalizeSlashes(st.DataPath);
  st.WritePath = platform::NormalizeSlashes(st.WritePath);
  EndFolder(st.DataPath);
  EndFolder(st.WritePath);
  // 3.7-3.8 A schedule or series file starts its mode; the extension is the
  //         mode's own.
  if (!st.ScheduleFile.empty()) {
    st.ScheduleModeOn = true;
    st.ScheduleFile = TrimRight(StripExtension(st.ScheduleFile)) + ".SCH";
  }
  if (!st.SeriesFile.empty()) {
    st.SeriesListModeOn = true;
    st.SeriesFile = TrimRight(StripExtension(st.SeriesFile)) + ".SER";
  }
  // 3.9 The statistics base has no extension.
  if (!st.StatFileBase.empty()) st.StatFileBase = TrimRight(StripExtension(st.StatFileBase));
  // 3.10 Default rotation.
  if (st.RotationCode.empty()) st.RotationCode = "S5";
  // 3.11 Sound.
  st.SoundEffectsOn = st.ManualModeSound == "Y";
  // 3.12 Computer line-ups (only ever switched on here).
  if (st.AutoLineupOption == "Y") st.AutoLineupOn[1] = st.AutoLineupOn[2] = true;
  if (st.VisitorAutoLineup == "Y") st.AutoLineupOn[1] = true;
  if (st.HomeAutoLineup == "Y") st.AutoLineupOn[2] = true;
  // 3.13 Batting-order optimisation.
  auto orderLetter = [](const std::string& v) { return v == "Y" || v == "C" || v == "F"; };
  if (orderLetter(st.BattingOrderOption))
    st.OptimizeOrder[1] = st.OptimizeOrder[2] = st.BattingOrderOption;
  if (orderLetter(st.VisitorBattingOrder)) st.OptimizeOrder[1] = st.VisitorBattingOrder;
  if (orderLetter(st.HomeBattingOrder)) st.OptimizeOrder[2] = st.HomeBattingOrder;
  // 3.14 Pauses are "Y" or "N".
  if (st.PauseAfterGame != "Y") st.PauseAfterGame = "N";
  if (st.PauseAfterDate != "Y") st.PauseAfterDate = "N";
  // 3.15 Fireworks.
  if (!w.fireworks.empty()) st.FireworksBurstOption = w.fireworks;
  // 3.16 Colours: the scheme, then every fixed colour pair.
  ApplyColorScheme(st.ColorScheme);
  ResetColors();
}
