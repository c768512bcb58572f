/*
 * Scripted keys and clicks drive the main menu and the steps behind its entries, and the tests
 * check the returned letter or next step, the shared state and the screen. Input is queued on the
 * memory device before the call, because the menu consumes it while it runs. MainMenu turns input
 * into a letter; MainMenuLoop acts on that letter and hands back the step to run next, or throws
 * when the program is to end. Settings, frame and startup are globals, so each test starts from
 * fresh ones and then sets what it needs.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.h"
#include "manager/rotation.h"
#include "season/managed_teams.h"
#include "shell/globals.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "stats/standings.h"
#include "support/console_fixture.h"
#include "support/run_tables.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

class MainMenuTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    startup = StartupState{};
    ClearManagedTeams();
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
  }
  // Moves the highlight from the first entry down to entry n (1 = Manual).
  void Entry(int n) {
    // Entry n takes n - 1 steps down: Entry(3) queues two Downs and Enter. This only fits a menu
    // whose highlight starts on the first entry, and it must be queued before the menu is called.
    for (int i = 1; i < n; ++i) device.KeyCode(KEY_DOWN);
    device.Key(KEY_ENTER);
  }
};

TEST_F(MainMenuTest, MenuKeysGiveTheirLetters) {
  struct Case {
    const char* name;
    std::function<void(platform::MemoryDevice&)> script;
    const char* letter;
  };
  // Clicks are given as row, column. On 25 by 80 the 55-column window starts at column 13, so
  // column 2 lies outside it while row 1, column 15 is on its top border. In the "M is no key
  // here" case, S is the telling key: if it picked or highlighted an entry of its own, the result
  // would not be "M".
  const Case cases[] = {
      {"Enter", [](auto& d) { d.Key(KEY_ENTER); }, "M"},
      {"Down Enter", [](auto& d) { d.KeyCode(KEY_DOWN), d.Key(KEY_ENTER); }, "T"},
      {"Up wraps to the last entry", [](auto& d) { d.KeyCode(KEY_UP), d.Key(KEY_ENTER); }, "P"},
      {"E chooses like Enter", [](auto& d) { d.Key('e'); }, "M"},
      {"A chooses like Enter", [](auto& d) { d.KeyCode(KEY_DOWN), d.Key('A'); }, "T"},
      {"M is no key here", [](auto& d) { d.Key('M'), d.Key('S'), d.Key(KEY_ENTER); }, "M"},
      {"Esc", [](auto& d) { d.KeyCode(KEY_ESC); }, "Q"},
      {"Q", [](auto& d) { d.Key('q'); }, "Q"},
      {"N", [](auto& d) { d.Key('N'); }, "Q"},
      {"F3", [](auto& d) { d.KeyCode(KEY_F3); }, "Q"},
      {"F4", [](auto& d) { d.KeyCode(KEY_F4); }, "Q"},
      {"F10", [](auto& d) { d.KeyCode(KEY_F10); }, "Q"},
      // The close gadget ends the program although an entry is highlighted.
      {"close gadget", [](auto& d) { d.Click(1, 15); }, "Q"},
      // A click outside the window shows the menu again.
      {"click outside", [](auto& d) { d.Click(25, 2), d.Key(KEY_ENTER); }, "M"},
      {"double click", [](auto& d) { d.DoubleClick(9, 20); }, "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(25, 80);
    c.script(device);
    EXPECT_EQ(MainMenu(), c.letter);
  }
}

TEST_F(MainMenuTest, MenuWindowIsCentredOnTheWholeConsole) {
  Reset(44, 102);
  screen.ConsoleRows = 44;
  screen.ConsoleCols = 102;
  screen.ScreenTop = 10;
  screen.ScreenLeft = 11;
  device.KeyCode(KEY_ESC);
  MainMenu();
  // The window is 25 rows by 55 columns. Of 44 rows 19 are left over, 9 above and 10 below, giving
  // rows 10 to 34; of 102 columns 47 are left over, 23 and 24, giving columns 24 to 78. The two
  // codes are the upper left and lower right box corners of code page 437.
  EXPECT_EQ(CharAt(10, 24), 0xDA);
  EXPECT_EQ(CharAt(34, 78), 0xD9);
  EXPECT_NE(Row(10).find("VLM Main Menu"), std::string::npos);
  EXPECT_NE(Row(12).find("Manual [Single Game] Mode"), std::string::npos);
}

TEST_F(MainMenuTest, PassesDispatchTheLetters) {
  struct {
    int entry;
    NextStep next;
  } cases[] = {{1, NextStep::NextGameSetup},
               {2, NextStep::NextGameSetup},
               {3, NextStep::ScheduleChoice},
               {4, NextStep::SeriesListChoice}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Reset(25, 80);
    // What an earlier run left: a managed team, a rotation and standings.
    testing_support::LeaveRunTables();
    // The two paths differ so that the check below can tell that the pass put the start folder
    // back.
    settings.DataPath = "picked/";
    frame.StartDataPath = "start/";
    frame.FromTitleScreen = true;
    Entry(c.entry);
    EXPECT_EQ(MainMenuLoop(), c.next);
    EXPECT_EQ(settings.DataPath, "start/");
    EXPECT_FALSE(frame.FromTitleScreen);
    // A two-team series, a schedule or a series list starts without them.
    const long left = c.entry == 1 ? 1 : 0;
    EXPECT_EQ(managedTeams.ManagedTeamCount, left);
    EXPECT_EQ(rotation.RotationCount, left);
    EXPECT_EQ(standings.StandingsCount, left);
    // Entry 1 keeps the tables, and SetUp clears only the managed teams, so rotation and standings
    // would otherwise reach later tests.
    ClearManagedTeams();
    ClearRotationTable();
    ClearStandings();
  }
}

TEST_F(MainMenuTest, QuitEndsTheProgram) {
  device.KeyCode(KEY_ESC);
  EXPECT_THROW(MainMenuLoop(), ProgramExit);
}

TEST_F(MainMenuTest, EditingPreferencesAndApplyingThem) {
  TempFolder home;
  startup.HomeFolder = home.path();
  home.Write("BASEBALL.CFG", "REGULATION-INNINGS=7\n");
  // The standard command "true" exits at once with success, so the edit step finishes without a
  // real editor waiting for input.
  settings.EditorCommand = "true";
  Entry(7);
  device.Key('y');
  EXPECT_EQ(MainMenuLoop(), NextStep::ReadPreferences);
  EXPECT_EQ(device.Suspends(), 1);  // the editor had the terminal
  EXPECT_EQ(frame.ModeLetter, "P");
  // The loop only names the next step, so the test runs it itself; the 7 innings show that the
  // file in the home folder was read.
  EXPECT_EQ(ReadPreferences(), NextStep::MainMenuLoop);
  EXPECT_EQ(settings.RegulationInnings, 7);

  Reset(25, 80);
  settings.EditorCommand = "true";
  Entry(7);
  device.Key('n');
  EXPECT_EQ(MainMenuLoop(), NextStep::MainMenuLoop);
}

TEST_F(MainMenuTest, FileViewerListsDeletesAndProtects) {
  TempFolder home(TempFolder::Enter::Yes);
  for (const char* name :
       {"out/STADIUM.TXT", "out/README", "out/A.PRN", "out/NOTES.LOG", "out/DATA.DAT", "Guide.doc"})
    home.Write(name, "x\r\n");
  startup.HomeFolder = home.path();
  settings.WritePath = "out/";
  Entry(6);
  // No answer is queued for this Del: a protected file is refused without a question, while README
  // below takes a "y".
  device.KeyCode(KEY_DEL);  // STADIUM.TXT, first in the list: protected
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_DEL);  // README
  device.Key('y');
  device.KeyCode(KEY_ESC);
  EXPECT_EQ(MainMenuLoop(), NextStep::MainMenuLoop);
  EXPECT_TRUE(home.Exists("out/STADIUM.TXT"));
  EXPECT_FALSE(home.Exists("out/README"));
  // The list as it stood at the end: descending, documents of the home folder too.
  EXPECT_EQ(Row(3, 6, 11), "STADIUM.TXT");
  EXPECT_EQ(Row(4, 6, 9), "NOTES.LOG");
  EXPECT_EQ(Row(5, 6, 9), "GUIDE.DOC");
  EXPECT_EQ(Row(6, 6, 5), "A.PRN");
  // The blank fifth row shows that DATA.DAT is not listed and that the rows closed up after README
  // went.
  EXPECT_EQ(Row(7, 6, 8), "        ");
}

TEST_F(MainMenuTest, AskReturnToMainMenu) {
  settings.VisitorTeamFile = "HAWKS";
  settings.StatFileBase = "SEASON";
  settings.ScheduleModeOn = true;
  settings.PauseAfterGame = "Y";
  settings.AutoLineupOn[1] = true;
  frame.GamesPlayed = 9;
  AddHumanTeam("OWLS");
  device.Key('y');
  EXPECT_EQ(AskReturnToMainMenu(), NextStep::MainMenuLoop);
  EXPECT_EQ(settings.VisitorTeamFile, "");
  EXPECT_EQ(settings.StatFileBase, "");
  EXPECT_FALSE(settings.ScheduleModeOn);
  EXPECT_EQ(settings.PauseAfterGame, "N");
  EXPECT_FALSE(settings.AutoLineupOn[1]);
  EXPECT_EQ(frame.GamesPlayed, 0);
  EXPECT_EQ(managedTeams.ManagedTeamCount, 0);

  // A second call, since the first one returned; Enter alone must not count as a yes.
  device.Key(KEY_ENTER);  // the default is "N": the program ends
  EXPECT_THROW(AskReturnToMainMenu(), ProgramExit);
}

TEST_F(MainMenuTest, FolderPaneLines) {
  TempFolder tree;
  tree.MakeFolder("zeta");
  tree.MakeFolder("Alpha");
  tree.Write("file.sts", "x");
  frame.BrowseFolder = tree.path() + "/";
  frame.ListLines.assign(151, std::string());
  // Four lines: the parent, the folder itself and its two subfolders; file.sts is not counted. The
  // assertion stops the test before missing lines are compared.
  ASSERT_EQ(ListTeamDirs(), 4);
  EXPECT_EQ(frame.ListLines[1].substr(0, 2), "..");
  EXPECT_EQ(frame.ListLines[2].substr(0, tree.path().size() + 1), tree.path() + "/");
  EXPECT_EQ(frame.ListLines[3].substr(0, 8), "\xC0\xC4 Alpha");
  EXPECT_EQ(frame.ListLines[4].substr(0, 7), "\xC0\xC4 zeta");

  settings.DataPath = "teams/";
  SetTeamDir();
  EXPECT_EQ(frame.BrowseFolder, "teams/");
}

TEST_F(MainMenuTest, StatisticsReportStartsInTheHomeFolderWithoutAWriteFolder) {
  TempFolder home;
  home.Write("SEASON.STS", "x");
  startup.HomeFolder = home.path();
  Entry(5);
  device.KeyCode(KEY_ESC);
  EXPECT_EQ(MainMenuLoop(), NextStep::MainMenuLoop);
  // The home folder is set without a closing slash, and the browse folder must have one.
  EXPECT_EQ(frame.BrowseFolder, home.path() + "/");
  EXPECT_NE(Row(3 + 0).find("SEASON.STS"), std::string::npos);
}

}  // namespace
