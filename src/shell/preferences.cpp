#include "shell/preferences.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "manager/rotation.h"
#include "media/photos.h"
#include "platform/console_kit.h"
#include "platform/files.h"
#include "platform/process.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/title_screen.h"
#include "stats/stat_files.h"
#include "teams/league.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/message_file.h"

LeagueAverageTable leagueAverages;

namespace {

constexpr const char* kPreferencesFile = "BASEBALL.CFG";

// Unlike TrimRight (text/format.h), also drops trailing tabs: the preferences
// file is edited by hand.
std::string TrimRightBlanksTabs(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// One line of the file as the value rules read it. Columns count from 1.
class PreferenceLine {
 public:
  explicit PreferenceLine(const std::string& line) : line_(line), upper_(Upper(line)) {}

  const std::string& upper() const { return upper_; }
  bool Starts(const char* key) const { return upper_.rfind(key, 0) == 0; }

  // The characters from `col` to the end, trailing blanks removed, case kept.
  std::string Text(size_t col) const {
    return col - 1 < line_.size() ? TrimRightBlanksTabs(line_.substr(col - 1)) : std::string();
  }
  // A folder: "\" read as "/", ending in "/" when set; empty stays empty (the
  // current folder).
  std::string Path(size_t col) const {
    std::string p = platform::NormalizeSlashes(Text(col));
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
  }
  // The one character in `col`, upper-cased; empty when the line is shorter
  // or the character is a blank.
  std::string Letter(size_t col) const {
    if (col - 1 >= upper_.size() || upper_[col - 1] == ' ') return std::string();
    return upper_.substr(col - 1, 1);
  }
  // The number rule on the text from `col` (count characters, or to the end).
  long Number(size_t col, size_t count = std::string::npos) const {
    if (col - 1 >= upper_.size()) return 0;
    return PreferenceNumber(upper_.substr(col - 1, count));
  }
  // A flag key switches its flag on unless its letter is "N".
  void FlagOn(size_t col, bool& flag) const {
    if (Letter(col) != "N") flag = true;
  }

 private:
  std::string line_;
  std::string upper_;
};

int16_t ToShort(long v) {
  return static_cast<int16_t>(std::clamp<long>(v, std::numeric_limits<int16_t>::min(),
                                               std::numeric_limits<int16_t>::max()));
}
int32_t ToLong(long v) {
  return static_cast<int32_t>(std::clamp<long>(v, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

// Before each warning of the file the console window is set up and the error
// beep sounds.
void FileWarning(const std::string& text) {
  SetupConsoleWindow();
  ErrorBeep();
  ShowMessageWindow(text);
}

std::string HomeFile(const std::string& name) {
  return platform::JoinPath(startup.HomeFolder, name);
}

// The editor as it will be started: the configured command, or the system's.
std::string EditorShown() {
  if (IsSet(TrimRightBlanksTabs(settings.EditorCommand))) return settings.EditorCommand;
  std::string shown;
  for (const std::string& w : platform::EditorCommand(settings.EditorCommand))
    shown += (shown.empty() ? "" : " ") + w;
  return shown;
}

// What the command line names of a run: the teams and games, the schedule or
// series list, the statistics and output files, and the per-team choices of
// those games. A re-read of the preferences applies the command line for its
// settings (the delay, the rules, the folders, the colours); the run it named
// was played or left before the main menu came back, so these keep what they
// had, and choosing a mode afterwards starts no game of the command line.
class CommandLineRun {
 public:
  CommandLineRun() : settings_(settings), managed_(managedTeams) {}

  void Restore() const {
    for (std::string Settings::*name : kNames) settings.*name = settings_.*name;
    settings.GamesToPlay = settings_.GamesToPlay;
    settings.ScheduleModeOn = settings_.ScheduleModeOn;
    settings.SeriesListModeOn = settings_.SeriesListModeOn;
    settings.AutoLineupOn = settings_.AutoLineupOn;
    settings.OptimizeOrder = settings_.OptimizeOrder;
    managedTeams = managed_;
  }

 private:
  static constexpr std::string Settings::*kNames[] = {
      &Settings::VisitorTeamFile,      &Settings::HomeTeamFile,
      &Settings::ScheduleFile,         &Settings::SeriesFile,
      &Settings::StatFileBase,         &Settings::BoxScoreFile,
      &Settings::ScoreCardFile,        &Settings::LineScoreFile,
      &Settings::VisitorPitcherOption, &Settings::HomePitcherOption,
      &Settings::VisitorAutoLineup,    &Settings::HomeAutoLineup,
      &Settings::VisitorBattingOrder,  &Settings::HomeBattingOrder,
      &Settings::VisitorSpotStarters,  &Settings::HomeSpotStarters,
      &Settings::VisitorAutoManager,   &Settings::HomeAutoManager,
      &Settings::VisitorManualOption,  &Settings::HomeManualOption,
      &Settings::EraNormalization,     &Settings::PauseAfterGame,
      &Settings::PauseAfterDate,
  };
  const Settings settings_;
  const ManagedTeams managed_;
};

// A run named on the command line: a schedule, a series file, or two teams.
// Returns the step that starts it, or nothing (the title screen follows).
bool StartCommandLineRun(NextStep& next) {
  Settings& st = settings;
  frame.RunGameCount = 0;

  // A schedule: the run starts from the schedule file and its restart files.
  if (st.ScheduleModeOn) {
    if (!platform::FileExists(st.DataPath + st.ScheduleFile)) {
      ShowMessageWindow("The schedule file was not found.");
      ExitProgram();
    }
    ClearManagedTeams();
    next = NextStep::StartScheduleRun;
    return true;
  }
  // A series file: one game (or "/N:" games) per line.
  if (st.SeriesListModeOn) {
    if (!platform::FileExists(st.DataPath + st.SeriesFile)) {
      ShowMessageWindow("The series file was not found.");
      ExitProgram();
    }
    next = NextStep::StartSeriesRun;
    return true;
  }
  // The statistics files of the run; a set of an old format sends the user
  // back to the main menu.
  if (IsSet(st.StatFileBase) && !OpenStatFiles()) {
    next = NextStep::MainMenuLoop;
    return true;
  }

  // Two teams.
  if (IsSet(st.VisitorTeamFile) && IsSet(st.HomeTeamFile)) {
    ReportGameCountCut(gameOptions.GameCountCut);
    CopyPage(BackgroundPage, 1);
    ClearRotationTable();
    // A series of several games is the computer's; one game is managed by
    // the computer only for the sides "/VAM" and "/HAM" name.
    if (st.GamesToPlay > 1) {
      SetBothComputerManaged();
    } else {
      if (st.VisitorAutoManager == "Y") game.ComputerManages[1] = true;
      if (st.HomeAutoManager == "Y") game.ComputerManages[2] = true;
    }
    const bool bothComputer = game.ComputerManages[1] && game.ComputerManages[2];
    for (std::string* option : {&st.SpotStartersOption, &st.VisitorSpotStarters,
                                &st.HomeSpotStarters, &st.PerformanceFocus})
      if (option->empty()) *option = "N";
    if (bothComputer) {
      // A computer-only series: no delay unless one was asked for, and with
      // no delay and no pauses the games are played in standings mode.
      LoadNormAverages();
      if (!st.DelayOptionGiven) st.ManualModeDelay = 0;
      if (st.ManualModeDelay == 0 && st.PauseAfterGame == "N" && st.PauseAfterDate == "N")
        frame.GameDisplayOn = false;
      game.PlayDelay = st.ManualModeDelay;
      game.ClearScreenAtStart = true;
      next = NextStep::NextGameSetup;
    } else {
      // A person manages at least one team: the two teams are loaded as if
      // they had been picked in a single game, played at the delay of the
      // games a person manages.
      frame.CommandLineTeams = true;
      frame.ModeLetter = "M";
      game.PlayDelay = st.ManualModeDelay;
      InitTeamArrays();
      InitGameArrays();
      next = NextStep::LoadPickedTeams;
    }
    return true;
  }
  return false;
}

}  // namespace

long PreferenceNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool seenDigit = false, seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      seenDigit = true;
    } else if (c == '.' && !seenPoint) {
      digits += c;
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!seenDigit) return 0;
  const double v = std::strtod(digits.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > 2e9) return v < 0 ? -2000000000L : 2000000000L;
  return static_cast<long>(std::nearbyint(v));  // halves to the even neighbour
}

void SetPreferenceDefaults() {
  Settings& st = settings;
  st.HiliteHits = 5;
  st.HiliteHomeRuns = 3;
  st.HiliteRbi = 7;
  st.HiliteSteals = 4;
  st.HiliteLowHits = 2;
  st.HiliteStrikeouts = 14;
  st.HiliteStreak = 20;
  st.PrinterPort = 1;
  st.RegulationInnings = 9;
  // Empty: the system's editor ($VISUAL, $EDITOR, nano, vi) and, for
  // documents, the game's own viewer or the desktop's opener.
  st.EditorCommand.clear();
  st.WordPadCommand.clear();
  st.StarBoxFile = "STARBOX.TXT";
  st.FieldPhoto = "fieldpic1.jpg";
  st.FireworksOption = "Y";
  st.ParkEffects = "Y";
  st.AlternateFont = "N";
  st.ManualModeSound = "Y";
  st.ManualModeDelay = 3;
  st.RetroMode = "N";
  st.DisplayFatigue = "Y";
  st.DeadballAdj = "Y";
  st.OverrideLogoDir.clear();
  st.HomeFieldFactor = 3;
  st.ColorScheme = 5;
  st.RefreshStandings = 20;
  st.ProtectSchedule = st.ForceScoreboard = st.ForceLineup = st.StrictCloserRule = false;
  st.DaysOffRule = st.WarmupRule = st.BatterOveruse = st.AutoCoach = st.AutoDefense = false;
  st.NoDoubleSwitch = st.StartersMayRelieve = false;
  st.OutOfPositionMsg = true;
}

void ApplyPreferenceLine(const std::string& raw, bool rereading) {
  if (raw.empty()) return;
  const PreferenceLine l(raw);
  Settings& st = settings;

  // The keys in the order they are tested; the first that matches takes the line.
  if (l.Starts("EDITOR=")) {
    st.EditorCommand = l.Text(8);
  } else if (l.Starts("M-MODE-SOUND=")) {
    st.ManualModeSound = l.Letter(14);
  } else if (l.Starts("M-MODE-DELAY=")) {
    st.ManualModeDelay = static_cast<int>(l.Number(14, 1));
  } else if (l.Starts("CONSOLE-ROWS=")) {
    // Only two characters are read. A size below the 25 x 80 layout area (an
    // empty value reads as 0) would put every dialog off the screen.
    const long n = l.Number(14, 2);
    if (!rereading && n >= kMinConsoleRows && n <= kMaxConsoleRows)
      screen.ConsoleRows = static_cast<int>(n);
  } else if (l.Starts("CONSOLE-COLS=")) {
    const long n = l.Number(14);
    if (!rereading && n >= kMinConsoleCols && n <= kMaxConsoleCols)
      screen.ConsoleCols = static_cast<int>(n);
  } else if (l.Starts("TEXT-MODE")) {
    if (!rereading && l.Letter(11) != "N") {
      screen.ConsoleRows = 25;
      screen.ConsoleCols = 80;
    }
  } else if (l.Starts("RETRO-MODE")) {
    if (!rereading && l.Letter(12) != "N") {
      screen.ConsoleRows = 25;
      screen.ConsoleCols = 80;
      st.RetroMode = "Y";
    }
  } else if (l.Starts("WORDPAD=")) {
    st.WordPadCommand = l.Text(9);
  } else if (l.Starts("FIREWORKS=")) {
    st.FireworksOption = l.Letter(11);
  } else if (l.Starts("DISPLAY-FATIGUE=")) {
    st.DisplayFatigue = l.Letter(17);
  } else if (l.Starts("FIELD-PHOTO=")) {
    st.FieldPhoto = l.Text(13);
  } else if (l.Starts("AUX=")) {
    st.AuxCommand = l.Text(5);
  } else if (l.Starts("HOME-RUN-WAV=")) {
    // A file name never ends in blanks that matter: kept blanks would only
    // make the sound file impossible to find.
    st.HomeRunWav = l.Text(14);
  } else if (l.Starts("LPT=")) {
    st.PrinterPort = static_cast<int>(l.Number(5, 1));
  } else if (l.Starts("STAT-TEAM-LIMIT=")) {
    st.StatTeamLimit = static_cast<int>(l.Number(17));
  } else if (l.Starts("DATA-PATH=")) {
    st.DataPath = l.Path(11);
  } else if (l.Starts("WRITE-PATH=")) {
    st.WritePath = l.Path(12);
  } else if (l.Starts("OVERRIDE-LOGO-DIR=")) {
    st.OverrideLogoDir = platform::NormalizeSlashes(l.Text(19));
  } else if (l.Starts("REGULATION-INNINGS=")) {
    // A game needs at least one inning: an empty or unreadable value keeps
    // what the setting had.
    const long n = l.Number(20);
    if (n >= 1) st.RegulationInnings = static_cast<int>(n);
  } else if (l.Starts("COLOR-SCHEME=")) {
    st.ColorScheme = static_cast<int>(l.Number(14, 1));
  } else if (l.Starts("REFRESH-STANDINGS=")) {
    st.RefreshStandings = static_cast<int>(l.Number(19));
  } else if (l.Starts("PARK-EFFECTS=")) {
    st.ParkEffects = l.Letter(14);
  } else if (l.Starts("ALTERNATE-FONT=")) {
    st.AlternateFont = l.Letter(16);
  } else if (l.Starts("DEADBALL-ADJ=")) {
    st.DeadballAdj = l.Letter(14);
  } else if (l.Starts("PROTECT-SCH")) {
    l.FlagOn(13, st.ProtectSchedule);
  } else if (l.Starts("FORCE-SCOREBOARD")) {
    l.FlagOn(18, st.ForceScoreboard);
  } else if (l.Starts("FORCE-LINEUP")) {
    l.FlagOn(14, st.ForceLineup);
  } else if (l.Starts("STRICT-CLOSER-RULE")) {
    l.FlagOn(20, st.StrictCloserRule);
  } else if (l.Starts("DAYS-OFF-RULE")) {
    l.FlagOn(15, st.DaysOffRule);
  } else if (l.Starts("WARMUP-RULE")) {
    l.FlagOn(13, st.WarmupRule);
  } else if (l.Starts("BATTER-OVERUSE")) {
    l.FlagOn(16, st.BatterOveruse);
  } else if (l.Starts("HOME-FIELD-FACTOR")) {
    const std::string letter = l.Letter(19);
    st.HomeFieldFactor = letter == "Y" ? 3 : letter == "N" ? 0 : static_cast<int>(l.Number(19));
  } else if (l.Starts("AUTOCOACH")) {
    l.FlagOn(11, st.AutoCoach);
  } else if (l.Starts("AUTODEFENSE")) {
    l.FlagOn(13, st.AutoDefense);
  } else if (l.Starts("OUT-OF-POSITION-MSG")) {
    if (l.Letter(21) == "N") st.OutOfPositionMsg = false;
  } else if (l.Starts("NO-DOUBLE-SWITCH")) {
    l.FlagOn(18, st.NoDoubleSwitch);
  } else if (l.Starts("STARTERS-MAY-RELIEVE")) {
    l.FlagOn(22, st.StartersMayRelieve);
  } else if (l.Starts("HILITE")) {
    ApplyHiliteLine(raw);
  } else {
    const std::string head = l.upper().substr(0, 4);
    if (IsNumeric(head, false, false) || l.Starts("DEF")) ApplyLeagueAverageLine(raw);
  }
}

void ApplyHiliteLine(const std::string& raw) {
  const PreferenceLine l(raw);
  Settings& st = settings;
  st.HiliteHits = static_cast<int>(l.Number(11, 6));
  st.HiliteHomeRuns = static_cast<int>(l.Number(18, 6));
  st.HiliteRbi = static_cast<int>(l.Number(25, 6));
  st.HiliteSteals = static_cast<int>(l.Number(32, 6));
  st.HiliteLowHits = static_cast<int>(l.Number(39, 6));
  st.HiliteStrikeouts = static_cast<int>(l.Number(46, 6));
  st.HiliteStreak = static_cast<int>(l.Number(53, 6));
  if (st.HiliteStreak == 0) st.HiliteStreak = 20;
  // The values read are kept, zeros included.
  if (st.HiliteHits == 0 || st.HiliteHomeRuns == 0 || st.HiliteRbi == 0 || st.HiliteSteals == 0 ||
      st.HiliteStrikeouts == 0)
    FileWarning("Warning: Problem with HILITE line of BASEBALL.CFG!");
}

void ApplyLeagueAverageLine(const std::string& raw) {
  const PreferenceLine l(raw);
  LeagueAverageTable& t = leagueAverages;
  // The 301st line and every later one are stored over record 300.
  if (t.LeagueAverageCount < kLeagueAverageLimit) ++t.LeagueAverageCount;

  const long ip = l.Number(11, 6), h = l.Number(18, 6), doubles = l.Number(25, 6);
  const long triples = l.Number(32, 6), hr = l.Number(39, 6), bb = l.Number(46, 6);
  const long so = l.Number(53, 6), teamCount = l.Number(60, 6);
  long level = l.Number(74, 3);
  if (level == 0) level = 100;

  std::string name = l.upper().substr(0, 5);
  name.resize(5, ' ');
  // A line the game cannot play with is refused with one message; it is
  // stored, so that its season finds it, and the built-in values stand in.
  std::string problem = LeagueTotalsProblem(ip, h, doubles, triples, hr, bb, so);
  const long fieldLimit = std::numeric_limits<int16_t>::max();
  if (problem.empty() &&
      (doubles > fieldLimit || triples > fieldLimit || hr > fieldLimit || bb > fieldLimit ||
       teamCount > fieldLimit || level > fieldLimit || teamCount < 0 || level < 0))
    problem = "a number too large or below 0";
  const bool zeroTotal = h == 0 || doubles == 0 || triples == 0 || hr == 0 || bb == 0;
  if (zeroTotal)
    FileWarning("Warning: Problem with League Average data in|Line " + name + " of BASEBALL.CFG!");
  else if (!problem.empty())
    FileWarning("Warning: Problem with League Average data in|Line " + name +
                " of BASEBALL.CFG: " + problem + ".|The built-in league averages are used.");
  else if (h > 0) {
    const float ratio = static_cast<float>(ip) / static_cast<float>(h);
    if (ratio > 1.5f || ratio < 0.5f)
      FileWarning("Warning: Possible problem with League Average data|Line " + name +
                  " of BASEBALL.CFG! Please check.");
  }

  const float pa = EstimatePlateAppearances(ip, h, bb, so);
  // A line without plate appearances or innings has no rates; they stay 0,
  // and the league tables refuse such a record.
  auto per = [pa](long n) { return pa > 0 ? static_cast<float>(n) / pa : 0.0f; };
  LeagueAverageRecord r;
  r.Key = name.substr(0, 4);
  r.League = name.substr(4, 1);
  r.WalkRate = per(bb);
  r.StrikeoutsPerOut = ip > 0 ? static_cast<float>(so) / static_cast<float>(3 * ip) : 0.0f;
  r.StrikeoutRate = per(so);
  r.SingleRate = per(h - doubles - triples - hr);
  r.DoubleRate = per(doubles);
  r.TripleRate = per(triples);
  r.HomeRunRate = per(hr);
  r.TeamCount = ToShort(teamCount);
  r.Innings = ToLong(ip);
  r.Hits = ToLong(h);
  r.Doubles = ToShort(doubles);
  r.Triples = ToShort(triples);
  r.HomeRuns = ToShort(hr);
  r.Walks = ToShort(bb);
  r.Level = ToShort(level);
  r.Refused = !problem.empty();
  t.LeagueAverages[t.LeagueAverageCount] = r;
}

bool ReadPreferencesFile(const std::string& path) {
  if (!platform::FileExists(path)) return false;
  std::vector<std::string> lines;
  const platform::Status status = platform::ReadTextLines(path, lines);
  leagueAverages.LeagueAverageCount = 0;
  if (!status.ok()) {
    FileWarning("Warning: BASEBALL.CFG could not be read:|" + status.message());
    return true;
  }
  const bool rereading = frame.ModeLetter == "P";
  for (const std::string& line : lines) ApplyPreferenceLine(line, rereading);
  return true;
}

void ApplyCommandLine(const std::string& commandLine) {
  int count = SplitOptions(commandLine);
  // A lone "/CMD:" switch: the options are the first line of that file. A
  // missing file leaves the command line as it was.
  const std::string commandFile = gameOptions.CommandFile;
  if (IsSet(commandFile) && platform::FileExists(commandFile)) {
    std::vector<std::string> lines;
    if (platform::ReadTextLines(commandFile, lines).ok())
      count = SplitOptions(lines.empty() ? std::string() : lines.front());
  }
  ParseGameOptions(count);
}

void ComputeLayoutOrigin() {
  screen.ScreenCenterRow = screen.ConsoleRows / 2;
  screen.ScreenCenterCol = screen.ConsoleCols / 2;
  screen.ScreenTop = screen.ScreenCenterRow - 12;
  screen.ScreenLeft = screen.ScreenCenterCol - 40;
}

NextStep ReadPreferences() {
  const bool rereading = frame.ModeLetter == "P";

  // 1-2. Defaults, then the file.
  SetPreferenceDefaults();
  ReadPreferencesFile(HomeFile(kPreferencesFile));

  // 3. The glyph set: code-page characters only for exactly "N".
  ChooseGlyphs(settings.AlternateFont != "N");

  // 4. The run starts over.
  frame.GamesPlayed = 0;
  settings.ScheduleModeOn = false;
  settings.SeriesListModeOn = false;
  frame.OpenStrategyMenus = true;
  frame.GameDisplayOn = true;
  frame.ShowStrategyMarks = true;
  frame.RedrawGameScreen = true;

  // 5-6. The command line, and the data folder every menu pass starts from.
  // On a re-read the command line gives its settings again, not its run.
  const CommandLineRun run;
  ApplyCommandLine(frame.CommandLine);
  if (rereading) run.Restore();
  frame.StartDataPath = settings.DataPath;

  // 7. A re-read goes back to the menu with the console as it is.
  if (rereading) return NextStep::MainMenuLoop;

  // 8. The console window and the centred layout.
  SetupConsoleWindow();
  ComputeLayoutOrigin();

  // 9. The start-up lines.
  colors.TextColor = ColorAttr(15, 1);
  const int tc = colors.TextColor;
  PrintAt(1, 1,
          "Your Windows version is: " + std::to_string(platform::WindowsVersion(1)) + "." +
              std::to_string(platform::WindowsVersion(2)) + "." +
              std::to_string(platform::WindowsVersion(3)),
          tc);
  PrintAt(2, 1, std::string(33, '-'), tc);
  PrintAt(3, 1, "Initializing...", tc);
  PrintAt(4, 1, "Home Directory: " + startup.HomeFolder, tc);
  PrintAt(5, 1, "USA midi: " + HomeFile("usan.mid"), tc);
  PrintAt(6, 1, "CAN midi: " + HomeFile("canada.mid"), tc);
  PrintAt(7, 1, "WordPad path: " + settings.WordPadCommand, tc);
  PrintAt(8, 1, "Editor path: " + EditorShown(), tc);

  // 10. The message file.
  LoadPlayByPlay();
  Sleep(1000);

  // 11. The mouse from here on.
  SetMouseInput(true);

  // 12. The background page: white on cyan, copied onto the screen to clear it.
  SetOutputPage(BackgroundPage);
  SetCurrentColor(15, 3);
  ClearPage();
  SetOutputPage(1);

  // 13. The field photograph, looked up and shown; the photograph steps
  // decide whether the photographs come on.
  screen.GraphicsOn = false;
  photos.CurrentPhoto = settings.FieldPhoto;
  if (photos.CurrentPhoto > "!") FindStadiumLine();
  ShowStadiumPhoto();

  // 14. A run named on the command line.
  NextStep next = NextStep::MainMenuLoop;
  if (StartCommandLineRun(next)) return next;

  // 15. The title screen over the field photograph, or the background page;
  // "Q" ends the program there.
  if (screen.GraphicsOn)
    ShowFieldPhoto();
  else
    CopyPage(BackgroundPage, 1);
  std::string key;
  TitleScreen(key);
  if (screen.GraphicsOn) CloseTextHole(32);
  frame.FromTitleScreen = true;
  if (key == "Q") ExitProgram();
  return NextStep::MainMenuLoop;
}
