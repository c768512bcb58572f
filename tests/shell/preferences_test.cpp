/*
 * Drives the preference reader first one configuration line at a time, then as a whole
 * BASEBALL.CFG, and last through ReadPreferences with a command line on top. Results land in
 * globals such as settings, screen, leagueAverages and frame, so tests begin from fresh ones and
 * loops over cases restore what their cases touch. A scripted device replaces keyboard and screen:
 * a key must be queued before the call that waits for it, and a wait with no key left throws
 * InputScriptExhausted. The tests use that to look at a message still on display. ReadPreferences
 * makes a first run while frame.ModeLetter is untouched and a re-read once it is set.
 */
#include "shell/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "console/screen.h"
#include "platform/files.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

// Puts the shared globals back to their initial values before each test. SetPreferenceDefaults is
// not part of the set-up, so a test that depends on the preference defaults calls it itself.
class PreferencesTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    leagueAverages = LeagueAverageTable{};
    frame = FrameState{};
    startup = StartupState{};
    gameOptions = GameOptionState{};
    ClearManagedTeams();
    // The baseline size: tests that expect a console key to be ignored look for exactly 25 x 80
    // afterwards.
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
  }

  // Everything the device showed last, row after row.
  std::string ShownText() const {
    // Device rows count from 1. The newline after each row keeps a search from matching text that
    // runs over from one row into the next.
    std::string all;
    for (int r = 1; r <= device.ShownRows(); ++r) all += device.ShownRow(r) + "\n";
    return all;
  }

  // A league line with each number in its field.
  static std::string LeagueLine(const std::string& head, long ip, long h, long d, long t, long hr,
                                long bb, long so, long teams, long level) {
    // Right-aligns a number in six columns, so 352 becomes three blanks and "352". The value may
    // have at most six characters: with seven, the unsigned subtraction wraps round and the string
    // constructor throws.
    auto f = [](long v) {
      std::string s = std::to_string(v);
      return std::string(6 - s.size(), ' ') + s;
    };
    std::string line = head;
    // The head is padded to ten columns, so the numbers start at the same place whatever its
    // length. Its first four characters are the key and the fifth is the league letter, as in
    // "2023A" or "DEF A".
    line.resize(10, ' ');
    // Eight fields of six with single blanks between them fill columns 11 to 65. Eight more blanks
    // follow, and the level is right-aligned in columns 74 to 76, so it may have at most three
    // digits.
    line += f(ip) + " " + f(h) + " " + f(d) + " " + f(t) + " " + f(hr) + " " + f(bb) + " " + f(so) +
            " " + f(teams) + "        ";
    std::string lv = std::to_string(level);
    line += std::string(3 - lv.size(), ' ') + lv;
    return line;
  }
};

// One configuration line and the check to run after it has been applied. The check is a function
// because the cases look at members of different types, and some at screen instead of settings.
struct LineCase {
  const char* line;
  std::function<void()> check;
};

TEST_F(PreferencesTest, EachKeyTakesItsValueByItsRule) {
  // A reference, not a copy: the loop assigns a new value to settings before each case, and the
  // checks must see the current one.
  const Settings& s = settings;
  // Several keys have rules of their own. M-MODE-DELAY takes one digit, so 57 gives 5.
  // HOME-FIELD-FACTOR takes a digit or a letter, with Y worth 3 and N or X worth 0. DATA-PATH and
  // WRITE-PATH turn backslashes into slashes and gain a closing slash if they lack one, while
  // OVERRIDE-LOGO-DIR gets no closing slash.
  const LineCase cases[] = {
      {"EDITOR=Vim -n", [&] { EXPECT_EQ(s.EditorCommand, "Vim -n"); }},
      {"editor=emacs  ", [&] { EXPECT_EQ(s.EditorCommand, "emacs"); }},
      {"WORDPAD=libreoffice --writer",
       [&] { EXPECT_EQ(s.WordPadCommand, "libreoffice --writer"); }},
      {"AUX=Tools\\Show", [&] { EXPECT_EQ(s.AuxCommand, "Tools\\Show"); }},
      {"M-MODE-SOUND=n", [&] { EXPECT_EQ(s.ManualModeSound, "N"); }},
      {"M-MODE-SOUND= ", [&] { EXPECT_EQ(s.ManualModeSound, ""); }},
      {"M-MODE-DELAY=57", [&] { EXPECT_EQ(s.ManualModeDelay, 5); }},
      {"FIREWORKS=n", [&] { EXPECT_EQ(s.FireworksOption, "N"); }},
      {"DISPLAY-FATIGUE=N", [&] { EXPECT_EQ(s.DisplayFatigue, "N"); }},
      {"FIELD-PHOTO=Park2.JPG", [&] { EXPECT_EQ(s.FieldPhoto, "Park2.JPG"); }},
      {"HOME-RUN-WAV=Cheer.wav  ", [&] { EXPECT_EQ(s.HomeRunWav, "Cheer.wav"); }},
      {"LPT=2", [&] { EXPECT_EQ(s.PrinterPort, 2); }},
      {"STAT-TEAM-LIMIT=40", [&] { EXPECT_EQ(s.StatTeamLimit, 40); }},
      {"DATA-PATH=C:\\TEAMS", [&] { EXPECT_EQ(s.DataPath, "C:/TEAMS/"); }},
      {"data-path=Teams/", [&] { EXPECT_EQ(s.DataPath, "Teams/"); }},
      {"DATA-PATH=", [&] { EXPECT_EQ(s.DataPath, ""); }},
      {"WRITE-PATH=out\\Stats", [&] { EXPECT_EQ(s.WritePath, "out/Stats/"); }},
      {"OVERRIDE-LOGO-DIR=Logos\\Old", [&] { EXPECT_EQ(s.OverrideLogoDir, "Logos/Old"); }},
      {"REGULATION-INNINGS=7", [&] { EXPECT_EQ(s.RegulationInnings, 7); }},
      {"REGULATION-INNINGS=", [&] { EXPECT_EQ(s.RegulationInnings, 9); }},
      {"REGULATION-INNINGS=X", [&] { EXPECT_EQ(s.RegulationInnings, 9); }},
      {"COLOR-SCHEME=3", [&] { EXPECT_EQ(s.ColorScheme, 3); }},
      {"REFRESH-STANDINGS= 10.5", [&] { EXPECT_EQ(s.RefreshStandings, 10); }},
      {"PARK-EFFECTS=N", [&] { EXPECT_EQ(s.ParkEffects, "N"); }},
      {"ALTERNATE-FONT=", [&] { EXPECT_EQ(s.AlternateFont, ""); }},
      {"DEADBALL-ADJ=N", [&] { EXPECT_EQ(s.DeadballAdj, "N"); }},
      {"HOME-FIELD-FACTOR=Y", [&] { EXPECT_EQ(s.HomeFieldFactor, 3); }},
      {"HOME-FIELD-FACTOR=N", [&] { EXPECT_EQ(s.HomeFieldFactor, 0); }},
      {"HOME-FIELD-FACTOR=5", [&] { EXPECT_EQ(s.HomeFieldFactor, 5); }},
      {"HOME-FIELD-FACTOR=X", [&] { EXPECT_EQ(s.HomeFieldFactor, 0); }},
      {"PROTECT-SCH=Y", [&] { EXPECT_TRUE(s.ProtectSchedule); }},
      {"FORCE-SCOREBOARD=Y", [&] { EXPECT_TRUE(s.ForceScoreboard); }},
      {"FORCE-LINEUP=X", [&] { EXPECT_TRUE(s.ForceLineup); }},
      {"STRICT-CLOSER-RULE=Y", [&] { EXPECT_TRUE(s.StrictCloserRule); }},
      {"DAYS-OFF-RULE", [&] { EXPECT_TRUE(s.DaysOffRule); }},  // no letter is not "N"
      {"WARMUP-RULE=N", [&] { EXPECT_FALSE(s.WarmupRule); }},
      {"BATTER-OVERUSE=Y", [&] { EXPECT_TRUE(s.BatterOveruse); }},
      {"AUTOCOACH=Y", [&] { EXPECT_TRUE(s.AutoCoach); }},
      {"AUTODEFENSE=y", [&] { EXPECT_TRUE(s.AutoDefense); }},
      {"OUT-OF-POSITION-MSG=N", [&] { EXPECT_FALSE(s.OutOfPositionMsg); }},
      {"OUT-OF-POSITION-MSG=X", [&] { EXPECT_TRUE(s.OutOfPositionMsg); }},
      {"NO-DOUBLE-SWITCH=Y", [&] { EXPECT_TRUE(s.NoDoubleSwitch); }},
      {"STARTERS-MAY-RELIEVE=Y", [&] { EXPECT_TRUE(s.StartersMayRelieve); }},
      {"; EDITOR=vi", [&] { EXPECT_EQ(s.EditorCommand, ""); }},
      // Console size: two characters of rows; sizes below the layout area or
      // beyond the limits are ignored.
      {"CONSOLE-ROWS=44", [&] { EXPECT_EQ(screen.ConsoleRows, 44); }},
      {"CONSOLE-ROWS=100", [&] { EXPECT_EQ(screen.ConsoleRows, 25); }},  // reads 10
      {"CONSOLE-ROWS=", [&] { EXPECT_EQ(screen.ConsoleRows, 25); }},
      {"CONSOLE-COLS=132", [&] { EXPECT_EQ(screen.ConsoleCols, 132); }},
      {"CONSOLE-COLS=60", [&] { EXPECT_EQ(screen.ConsoleCols, 80); }},
      {"CONSOLE-COLS=250", [&] { EXPECT_EQ(screen.ConsoleCols, 80); }},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case must start from the defaults, or a value set by an earlier line could satisfy a
    // later check. The console size lives in screen, outside settings, and so has to be restored
    // separately.
    settings = Settings{};
    SetPreferenceDefaults();
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
    // The second argument is false for a first read. With true, the line counts as part of a
    // re-read and the console keys are skipped.
    ApplyPreferenceLine(c.line, false);
    c.check();
  }
  // The bell count runs over the whole table, so this shows that ignored sizes and odd letters
  // raise no warning either.
  EXPECT_EQ(device.BellCount(), 0);
}

TEST_F(PreferencesTest, TextAndRetroModeForceTheSmallConsole) {
  // The starting size is 44 x 102, so that the forced 25 x 80 can be told from a console left
  // alone. TEXT-MODE without a value switches the mode on; only the N forms leave the size as it
  // was.
  struct {
    const char* line;
    int rows, cols;
    const char* retro;
  } cases[] = {{"TEXT-MODE", 25, 80, "N"},
               {"TEXT-MODE=N", 44, 102, "N"},
               {"RETRO-MODE=Y", 25, 80, "Y"},
               {"RETRO-MODE=N", 44, 102, "N"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SetPreferenceDefaults();
    screen.ConsoleRows = 44;
    screen.ConsoleCols = 102;
    ApplyPreferenceLine(c.line, false);
    EXPECT_EQ(screen.ConsoleRows, c.rows);
    EXPECT_EQ(screen.ConsoleCols, c.cols);
    EXPECT_EQ(settings.RetroMode, c.retro);
  }
}

TEST_F(PreferencesTest, ConsoleKeysArePassedOverOnAReRead) {
  for (const char* line : {"CONSOLE-ROWS=44", "CONSOLE-COLS=132", "TEXT-MODE", "RETRO-MODE=Y"})
    ApplyPreferenceLine(line, true);
  EXPECT_EQ(screen.ConsoleRows, 25);
  EXPECT_EQ(screen.ConsoleCols, 80);
  EXPECT_EQ(settings.RetroMode, "N");
  // 25 x 80 is also what TEXT-MODE would force, so from that size a skipped line looks the same as
  // an applied one. Starting at 44 rows separates the two.
  screen.ConsoleRows = 44;
  ApplyPreferenceLine("TEXT-MODE", true);
  EXPECT_EQ(screen.ConsoleRows, 44);
}

// A flag key can move its setting away from the default but not back. WARMUP-RULE starts off and
// only turns on; OUT-OF-POSITION-MSG starts on and only turns off. The second line of each pair
// therefore has no effect, whatever the order in the file.
TEST_F(PreferencesTest, FlagsOnlyEverLeaveTheirDefault) {
  SetPreferenceDefaults();
  ApplyPreferenceLine("WARMUP-RULE=Y", false);
  ApplyPreferenceLine("WARMUP-RULE=N", false);
  ApplyPreferenceLine("OUT-OF-POSITION-MSG=N", false);
  ApplyPreferenceLine("OUT-OF-POSITION-MSG=Y", false);
  EXPECT_TRUE(settings.WarmupRule);
  EXPECT_FALSE(settings.OutOfPositionMsg);
  // A value key: the last line counts.
  ApplyPreferenceLine("COLOR-SCHEME=2", false);
  ApplyPreferenceLine("COLOR-SCHEME=4", false);
  EXPECT_EQ(settings.ColorScheme, 4);
}

// Leading blanks are skipped, reading stops at the first character that cannot belong to the
// number, and text without a number gives 0. Halves round to the even neighbour: 2.5 gives 2 but
// 3.5 gives 4, which is also why REFRESH-STANDINGS= 10.5 gives 10.
TEST_F(PreferencesTest, NumberRule) {
  struct {
    const char* text;
    long value;
  } cases[] = {{"12", 12}, {"  12abc", 12}, {"abc", 0},   {"", 0},     {"2.5", 2},
               {"3.5", 4}, {"-7", -7},      {"1.2.3", 1}, {" 0.49", 0}};
  for (const auto& c : cases) EXPECT_EQ(PreferenceNumber(c.text), c.value) << c.text;
}

TEST_F(PreferencesTest, HiliteLine) {
  // The seven fields are, in order, hits, home runs, runs batted in, steals, low hits, strikeouts
  // and streak. The checks below follow that order.
  ApplyPreferenceLine("HILITE        6      4      8      5      1     12      0", false);
  EXPECT_EQ(settings.HiliteHits, 6);
  EXPECT_EQ(settings.HiliteHomeRuns, 4);
  EXPECT_EQ(settings.HiliteRbi, 8);
  EXPECT_EQ(settings.HiliteSteals, 5);
  EXPECT_EQ(settings.HiliteLowHits, 1);
  EXPECT_EQ(settings.HiliteStrikeouts, 12);
  EXPECT_EQ(settings.HiliteStreak, 20);  // 0 means 20, and is no fault
  EXPECT_EQ(device.BellCount(), 0);

  // A steals field of 0: the warning (which waits for a key), and the 0 is kept.
  const std::string line = "hilite        6      4      8      0      1     12     25";
  // No key is queued, so the call breaks off inside the warning and leaves its text on the device
  // for the next check.
  EXPECT_THROW(ApplyPreferenceLine(line, false), platform::InputScriptExhausted);
  EXPECT_NE(ShownText().find("Warning: Problem with HILITE line of BASEBALL.CFG!"),
            std::string::npos);
  device.Key(' ');
  ApplyPreferenceLine(line, false);
  // One bell from the interrupted call and one from the answered call.
  EXPECT_EQ(device.BellCount(), 2);
  EXPECT_EQ(settings.HiliteSteals, 0);
  EXPECT_EQ(settings.HiliteStreak, 25);
}

TEST_F(PreferencesTest, LeagueLineBecomesARecord) {
  ApplyPreferenceLine(LeagueLine("2023A", 21780, 20350, 4120, 352, 2790, 7480, 21360, 15, 0),
                      false);
  // Records are numbered from 1, so the first line stored is LeagueAverages[1] and the count is
  // also the index of the last record.
  ASSERT_EQ(leagueAverages.LeagueAverageCount, 1);
  const LeagueAverageRecord& r = leagueAverages.LeagueAverages[1];
  EXPECT_EQ(r.Key, "2023");
  EXPECT_EQ(r.League, "A");
  EXPECT_EQ(r.Innings, 21780);
  EXPECT_EQ(r.Hits, 20350);
  EXPECT_EQ(r.Doubles, 4120);
  EXPECT_EQ(r.Triples, 352);
  EXPECT_EQ(r.HomeRuns, 2790);
  EXPECT_EQ(r.Walks, 7480);
  EXPECT_EQ(r.TeamCount, 15);
  EXPECT_EQ(r.Level, 100);  // 0 means 100
  // The rates are shares of estimated plate appearances: hits, walks, strikeouts and 0.99 of the
  // outs that were not strikeouts. Here outs are 3 * 21780 = 65340, less 21360 strikeouts leaves
  // 43980, times 0.99 is 43540.2, and the total is 92730.2. The walk rate is then 7480 / 92730.2,
  // about 0.081.
  const float pa = 20350 + 0.99f * (3 * 21780 - 21360) + 7480 + 21360;
  EXPECT_NEAR(r.WalkRate, 7480 / pa, 1e-6);
  EXPECT_NEAR(r.StrikeoutRate, 21360 / pa, 1e-6);
  // This one is measured against outs instead of plate appearances: 21360 / 65340, about 0.327.
  EXPECT_NEAR(r.StrikeoutsPerOut, 21360.0f / (3 * 21780), 1e-6);
  // Singles are not a field of the line; they are hits less the extra-base hits: 20350 - 4120 -
  // 352 - 2790 = 13088.
  EXPECT_NEAR(r.SingleRate, (20350 - 4120 - 352 - 2790) / pa, 1e-6);
  EXPECT_NEAR(r.HomeRunRate, 2790 / pa, 1e-6);
  EXPECT_EQ(device.BellCount(), 0);

  ApplyPreferenceLine(LeagueLine("def n", 21830, 20540, 4060, 405, 2640, 7620, 21010, 15, 90),
                      false);
  // Key and league letter are turned into capitals, and the key keeps its fourth character even
  // when that is a blank.
  EXPECT_EQ(leagueAverages.LeagueAverages[2].Key, "DEF ");
  EXPECT_EQ(leagueAverages.LeagueAverages[2].League, "N");
  EXPECT_EQ(leagueAverages.LeagueAverages[2].Level, 90);
}

TEST_F(PreferencesTest, LeagueLineWarningsKeepTheRecord) {
  // The first line has a zero in the triples field. The second has no zero, but its 23000 innings
  // for 8 teams make 2875 each, against 21780 / 15 = 1452 in the line accepted without a warning.
  // The two get different messages.
  struct {
    std::string line;
    const char* message;
  } cases[] = {
      {LeagueLine("1950N", 11000, 11500, 1800, 0, 1100, 4500, 5000, 8, 0),
       "Warning: Problem with League Average data in"},
      {LeagueLine("1950N", 23000, 11500, 1800, 300, 1100, 4500, 5000, 8, 0),
       "Warning: Possible problem with League Average data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Clears the screen text and the bell count of the case before; without it the second case
    // would not count exactly two bells.
    Reset(25, 80);
    leagueAverages = LeagueAverageTable{};
    EXPECT_THROW(ApplyPreferenceLine(c.line, false), platform::InputScriptExhausted);
    const std::string shown = ShownText();
    EXPECT_NE(shown.find(c.message), std::string::npos);
    EXPECT_NE(shown.find("Line 1950N of BASEBALL.CFG!"), std::string::npos);
    // Answered, the line is stored all the same.
    leagueAverages = LeagueAverageTable{};
    // The table was emptied again after the interrupted call, so the count of 1 below can only
    // come from this answered one.
    device.Key(' ');
    ApplyPreferenceLine(c.line, false);
    EXPECT_EQ(device.BellCount(), 2);
    EXPECT_EQ(leagueAverages.LeagueAverageCount, 1);
    EXPECT_EQ(leagueAverages.LeagueAverages[1].Key, "1950");
  }
}

TEST_F(PreferencesTest, TheThreeHundredFirstLineReplacesTheLast) {
  for (int i = 1; i <= 301; ++i)
    ApplyPreferenceLine(LeagueLine(std::to_string(1700 + i) + "A", 21780, 20350, 4120, 352, 2790,
                                   7480, 21360, 15, 0),
                        false);
  EXPECT_EQ(leagueAverages.LeagueAverageCount, 300);
  EXPECT_EQ(leagueAverages.LeagueAverages[299].Key, "1999");
  EXPECT_EQ(leagueAverages.LeagueAverages[300].Key, "2001");
}

TEST_F(PreferencesTest, FileLineEndsLfCrLfAndCr) {
  const std::string league = LeagueLine("DEF A", 21780, 20350, 4120, 352, 2790, 7480, 21360, 15, 0);
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // Looks at the second character to tell CR LF from a lone CR, where it is the terminating
    // zero.
    SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
    TempFolder home;
    const std::string e = end;
    // The doubled line end puts an empty line in the middle, and the last line has no end at all;
    // WARMUP-RULE must still be read. The file is written in capitals and opened in small letters,
    // so the name has to match regardless of case.
    home.Write("BASEBALL.CFG",
               "FIREWORKS=N" + e + e + "COLOR-SCHEME=2" + e + league + e + "WARMUP-RULE=Y");
    leagueAverages = LeagueAverageTable{};
    leagueAverages.LeagueAverageCount = 7;  // starts over with the file
    SetPreferenceDefaults();
    EXPECT_TRUE(ReadPreferencesFile(home.Path("baseball.cfg")));
    EXPECT_EQ(settings.FireworksOption, "N");
    EXPECT_EQ(settings.ColorScheme, 2);
    EXPECT_TRUE(settings.WarmupRule);
    EXPECT_EQ(leagueAverages.LeagueAverageCount, 1);
  }
  // No file: nothing changes, the league records stay.
  TempFolder empty;
  // A count that no file here would give, so that a reset made before the failed open would show.
  leagueAverages.LeagueAverageCount = 4;
  EXPECT_FALSE(ReadPreferencesFile(empty.Path("BASEBALL.CFG")));
  EXPECT_EQ(leagueAverages.LeagueAverageCount, 4);
}

TEST_F(PreferencesTest, CommandFileReplacesTheCommandLine) {
  TempFolder here(TempFolder::Enter::Yes);
  // Only the first line of a command file counts: the result is 5 games, not 9. The switch names
  // the file in capitals although it is stored in small letters.
  here.Write("tonight.txt", "/N:5 /V:Hawks /H:Owls\r\n/N:9\r\n");
  ApplyCommandLine("/CMD:TONIGHT.TXT");
  EXPECT_EQ(settings.GamesToPlay, 5);
  EXPECT_EQ(settings.VisitorTeamFile, "Hawks");
  // Not alone: no command file.
  ApplyCommandLine("/CMD:tonight.txt /N:2");
  EXPECT_EQ(settings.GamesToPlay, 2);
  // A missing file: the command line stands, and the switch matches nothing.
  ApplyCommandLine("/CMD:missing.txt");
  // The 2 from the call before does not survive: a command line without /N gives 1 game.
  EXPECT_EQ(settings.GamesToPlay, 1);
}

TEST_F(PreferencesTest, ReReadAfterEditingKeepsTheConsoleAndReadsTheFileAgain) {
  TempFolder home;
  startup.HomeFolder = home.path();
  const std::string league = LeagueLine("DEF A", 21780, 20350, 4120, 352, 2790, 7480, 21360, 15, 0);
  // The file asks for 30 x 120, which differs from the 44 x 102 set below, so a re-read that
  // applied it would be noticed. Two league lines replace the count of 5, where appending would
  // give 7.
  home.Write("BASEBALL.CFG", "CONSOLE-ROWS=30\nCONSOLE-COLS=120\nREGULATION-INNINGS=7\n" + league +
                                 "\n" + league + "\n");
  screen.ConsoleRows = 44;
  screen.ConsoleCols = 102;
  screen.ScreenTop = 10;
  screen.ScreenLeft = 11;
  leagueAverages.LeagueAverageCount = 5;
  settings.DataPath = "old/";
  settings.HomeRunWav = "boom.wav";
  settings.ManualModeDelay = 7;
  settings.WarmupRule = true;
  // The mode letter marks the program as already running, which makes the call below a re-read: no
  // title screen, and no key needed.
  frame.ModeLetter = "P";
  frame.CommandLine = "/N:2 /PW:cmd";
  frame.GamesPlayed = 12;

  EXPECT_EQ(ReadPreferences(), NextStep::MainMenuLoop);
  EXPECT_EQ(screen.ConsoleRows, 44);
  EXPECT_EQ(screen.ConsoleCols, 102);
  EXPECT_EQ(screen.ScreenTop, 10);
  EXPECT_EQ(screen.ScreenLeft, 11);
  EXPECT_EQ(settings.RegulationInnings, 7);
  EXPECT_EQ(leagueAverages.LeagueAverageCount, 2);
  // Defaults start over; what has no default is kept.
  EXPECT_EQ(settings.ManualModeDelay, 3);
  EXPECT_FALSE(settings.WarmupRule);
  EXPECT_EQ(settings.DataPath, "old/");
  EXPECT_EQ(settings.HomeRunWav, "boom.wav");
  // The start path follows the data path that was kept, not an empty one.
  EXPECT_EQ(frame.StartDataPath, "old/");
  // The command line's settings again, and the run state reset.
  EXPECT_EQ(settings.WritePath, "cmd/");
  EXPECT_EQ(frame.GamesPlayed, 0);
}

// After a run named on the command line the main menu came back (its run was
// reset); applying an edited file gives the command line's settings again but
// names no run: choosing a mode then plays no game of the command line.
TEST_F(PreferencesTest, ReReadGivesTheCommandLinesSettingsButNotItsRun) {
  TempFolder home;
  startup.HomeFolder = home.path();
  home.Write("BASEBALL.CFG", "M-MODE-DELAY=4\r\n");
  frame.ModeLetter = "P";
  // Mixes switches that name a run, such as teams, games, schedule and box score file, with
  // switches that are plain settings: /DH, /SP, /PW and /DEL. Only the second kind may take effect
  // on a re-read.
  frame.CommandLine =
      "/V:LAKEPORT /H:CINDER /N:7 /ST:DEMO /BX:DEMOBOX.TXT /VAM /HAM /DH:H /VP:3 /HAL /HBO:C "
      "/ERA:H /PG /SCH:LEAGUE19 /VM:+ /HM:+ /SP:S4 /PW:out /DEL:2";
  settings.GamesToPlay = 0;  // as the end of the run left it
  // Known values before the call: /PG on the command line must not change the pause after a game.
  settings.PauseAfterGame = settings.PauseAfterDate = "N";

  EXPECT_EQ(ReadPreferences(), NextStep::MainMenuLoop);
  // No run: no teams, games, schedule, series, files or per-team choices.
  for (const std::string* name :
       {&settings.VisitorTeamFile, &settings.HomeTeamFile, &settings.StatFileBase,
        &settings.BoxScoreFile, &settings.ScheduleFile, &settings.VisitorAutoManager,
        &settings.HomeAutoManager, &settings.VisitorPitcherOption, &settings.HomeAutoLineup,
        &settings.HomeBattingOrder, &settings.EraNormalization})
    EXPECT_EQ(*name, "");
  EXPECT_EQ(settings.GamesToPlay, 0);
  EXPECT_FALSE(settings.ScheduleModeOn);
  EXPECT_FALSE(settings.SeriesListModeOn);
  EXPECT_EQ(settings.PauseAfterGame, "N");
  // Index 2 is the home side, the one that /HAL and /HBO address.
  EXPECT_FALSE(settings.AutoLineupOn[2]);
  EXPECT_EQ(settings.OptimizeOrder[2], "");
  EXPECT_EQ(managedTeams.ManagedTeamCount, 0);
  // The settings of the command line stand, over the file's.
  EXPECT_EQ(settings.DHOption, "H");
  EXPECT_EQ(settings.RotationCode, "S4");
  EXPECT_EQ(settings.WritePath, "out/");
  // The file says 4 and /DEL says 2, so the command line has to be applied after the file.
  EXPECT_EQ(settings.ManualModeDelay, 2);
  EXPECT_TRUE(settings.DelayOptionGiven);
}

// Adds a home folder with the message file and a stadium list, and leaves the mode letter unset,
// so that ReadPreferences goes through its start-up path.
class FirstRunTest : public PreferencesTest {
 protected:
  void SetUp() override {
    // Must come first: it replaces startup with a fresh value and would wipe a HomeFolder set
    // earlier.
    PreferencesTest::SetUp();
    home.Write("BASEBALL.MSG", testing_support::ShippedFileBytes("BASEBALL.MSG"));
    home.Write("STADIUM.TXT", "* photographs\r\n");
    startup.HomeFolder = home.path();
  }
  // As a member it is created before SetUp runs and lasts until the test object is destroyed, so
  // the folder is there for the whole test.
  TempFolder home{TempFolder::Enter::Yes};
};

TEST_F(FirstRunTest, TitleScreenThenTheMenu) {
  Reset(44, 102);
  screen.ConsoleRows = 44;
  screen.ConsoleCols = 102;
  home.Write("BASEBALL.CFG", "ALTERNATE-FONT=\r\n");
  // Without a command line the title screen waits for a key; one other than Q goes on to the menu.
  device.Key('x');
  EXPECT_EQ(ReadPreferences(), NextStep::MainMenuLoop);
  EXPECT_TRUE(frame.FromTitleScreen);
  EXPECT_EQ(screen.ScreenTop, 10);
  EXPECT_EQ(screen.ScreenLeft, 11);
  EXPECT_TRUE(device.MouseOn());
  EXPECT_EQ(glyphs.GlyphTriUp, "^");  // only "N" keeps the code-page glyphs
  // The character and attribute checks read the selected page, so the background page is chosen
  // first and page 1 is put back afterwards. The attribute 15 + 16 * 3 = 63 is foreground 15 on
  // background 3.
  SetOutputPage(BackgroundPage);
  EXPECT_EQ(AttrAt(20, 50), 15 + 16 * 3);
  EXPECT_EQ(CharAt(20, 50), ' ');
  SetOutputPage(1);
}

TEST_F(FirstRunTest, QAtTheTitleScreenEndsTheProgram) {
  device.Key('q');
  // A plain try block instead of EXPECT_THROW, because the exit code carried by the exception is
  // checked as well.
  try {
    ReadPreferences();
    FAIL() << "the program went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
}

TEST_F(FirstRunTest, CommandLineRuns) {
  // One game between two named teams is played in mode M with the default delay of 3. Three games
  // turn the display off and drop the delay to 0. With both sides computer-managed and /DEL:2, the
  // given delay stands and the display stays on.
  struct {
    const char* line;
    NextStep next;
    std::function<void()> check;
  } cases[] = {
      {"/V:HAWKS /H:OWLS /N:1", NextStep::LoadPickedTeams,
       [] {
         EXPECT_EQ(frame.ModeLetter, "M");
         EXPECT_TRUE(frame.CommandLineTeams);
         EXPECT_EQ(settings.SpotStartersOption, "N");
         EXPECT_EQ(settings.ManualModeDelay, 3);
       }},
      {"/V:HAWKS /H:OWLS /N:3", NextStep::NextGameSetup,
       [] {
         EXPECT_EQ(settings.ManualModeDelay, 0);
         EXPECT_FALSE(frame.GameDisplayOn);  // standings mode
         EXPECT_FALSE(frame.CommandLineTeams);
       }},
      {"/V:HAWKS /H:OWLS /VAM /HAM /DEL:2", NextStep::NextGameSetup,
       [] {
         EXPECT_EQ(settings.ManualModeDelay, 2);
         EXPECT_TRUE(frame.GameDisplayOn);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Reset(25, 80);
    settings = Settings{};
    // Also clears the mode letter left by the case before, which would turn the next call into a
    // re-read. startup is left alone, since it holds the home folder.
    frame = FrameState{};
    frame.CommandLine = c.line;
    // No key is queued, so a title screen that waited for one would end the case with an
    // exception.
    EXPECT_EQ(ReadPreferences(), c.next);
    c.check();
  }
}

TEST_F(FirstRunTest, AMissingScheduleEndsTheProgramAfterItsMessage) {
  for (const char* line : {"/SCH:nothere", "/SER:nothere"}) {
    SCOPED_TRACE(line);
    Reset(25, 80);
    frame = FrameState{};
    settings = Settings{};
    frame.CommandLine = line;
    // The message waits for a key ...
    EXPECT_THROW(ReadPreferences(), platform::InputScriptExhausted);
    EXPECT_NE(ShownText().find("file was not found."), std::string::npos);
    // ... and then the program ends.
    Reset(25, 80);
    // The interrupted call may have left its marks on frame and settings, so the second try starts
    // from fresh ones, this time with a key to answer the message.
    frame = FrameState{};
    settings = Settings{};
    frame.CommandLine = line;
    device.Key(' ');
    EXPECT_THROW(ReadPreferences(), ProgramExit);
  }
}

}  // namespace
