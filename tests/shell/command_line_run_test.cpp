// Games named on the command line, started the way the program starts: the
// start-up with the program's own arguments, the preferences and the option
// parser, then the game set-up and the game itself, in a home folder with the
// shipped preferences, texts and teams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/rotation.h"
#include "platform/device.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/highlights.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "support/console_fixture.h"
#include "support/program_tables.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"

namespace {

using testing_support::TempFolder;

class CommandLineRunTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    testing_support::CopyShippedFiles(
        home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "LAKEPORT.DAT", "CINDER.DAT"});
  }

  // Starts the program with these arguments, its tables as a new process
  // has them, and lets it run until it waits for a key that the script does
  // not have.
  void Run(const std::vector<std::string>& args) {
    testing_support::ResetProgramTables();
    try {
      WINMAIN(args);
      FAIL() << "the program ended";
    } catch (const platform::InputScriptExhausted&) {
    }
  }

  // The bottom row as the user last saw it.
  std::string MenuBar() const { return device.ShownRow(device.ShownRows()); }

  TempFolder home{TempFolder::Enter::Yes};
};

// One game with a person at the console: the computer manages exactly the
// sides "/VAM" and "/HAM" name, the person's questions (line-up, strategy
// menu) are put only for the other side, and the game is narrated at the
// delay of the games a person manages ("M-MODE-DELAY=3").
TEST_F(CommandLineRunTest, OneGameIsManagedAsTheSwitchesSay) {
  struct Case {
    const char* name;
    std::vector<std::string> managers;
    bool visitorByComputer, homeByComputer;
  } cases[] = {
      {"/VAM", {"/VAM"}, true, false},
      {"/HAM", {"/HAM"}, false, true},
      {"neither", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(25, 80);
    // Each team's starting pitcher is asked for (no "/VP:" or "/HP:").
    device.Key(KEY_ENTER);
    device.Key(KEY_ENTER);
    // The line-up screen and the positioning question of each person's team.
    for (bool byComputer : {c.visitorByComputer, c.homeByComputer})
      if (!byComputer) device.KeyCode(KEY_ESC), device.KeyCode(KEY_ESC);
    device.Key('x');  // after the anthem
    std::vector<std::string> args = {"/V:LAKEPORT", "/H:CINDER"};
    args.insert(args.end(), c.managers.begin(), c.managers.end());
    Run(args);

    EXPECT_EQ(game.ComputerManages[1], c.visitorByComputer);
    EXPECT_EQ(game.ComputerManages[2], c.homeByComputer);
    EXPECT_EQ(device.Appearances("Lineup for '19Lakeport") > 0, !c.visitorByComputer);
    EXPECT_EQ(device.Appearances("Lineup for '19Cinder Bay") > 0, !c.homeByComputer);
    // The first pitch waits for the person, with a strategy word for each
    // team a person manages.
    const std::string bar = MenuBar();
    EXPECT_NE(bar.find("Options  Box  Card  Doc"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("Visitor") != std::string::npos, !c.visitorByComputer) << bar;
    EXPECT_EQ(bar.find("Home") != std::string::npos, !c.homeByComputer) << bar;
    EXPECT_EQ(game.PlayDelay, 3);
    EXPECT_NE(device.PresentedText().find("Wells Stancombe"), std::string::npos);  // narrated
  }
}

// A list printed during the first game is headed by that game: its number
// and the two line-score rows (here the score card dumped with "F").
TEST_F(CommandLineRunTest, PrintedListsShowTheGameInProgress) {
  device.Key(KEY_ENTER);
  device.Key(KEY_ENTER);
  device.KeyCode(KEY_ESC);
  device.KeyCode(KEY_ESC);
  device.Key('x');  // after the anthem
  device.Key(' ');  // the first pitch
  device.Key('C');  // the score card ...
  device.Key('F');  // ... written to SCORECRD.LOG
  device.KeyCode(KEY_ESC);
  Run({"/V:LAKEPORT", "/H:CINDER", "/VAM"});
  const std::string log = home.Read("SCORECRD.LOG");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(log.substr(at, end - at));
  ASSERT_GE(lines.size(), 7u) << log;
  EXPECT_NE(lines[1].find("  # 1 ---"), std::string::npos) << log;
  EXPECT_EQ(lines[3], "                           R  H  E");
  EXPECT_EQ(lines[4].rfind("19Lakeport", 0), 0u) << log;
  EXPECT_EQ(lines[5].rfind("19Cinder Bay", 0), 0u) << log;
  EXPECT_EQ(lines[7], "Lineup: 19Lakeport");
}

// Without "/DH:" a run of computer-managed games plays without the
// designated hitter, whatever the teams' files say; "/DH:H" plays by the home
// team's rules (league A in 2019: with one). The example of the README, with
// and without the switch.
TEST_F(CommandLineRunTest, ComputerGamesUseTheDesignatedHitterOnlyWhenAskedTo) {
  struct Case {
    const char* rule;
    bool dh;
  } cases[] = {{"", false}, {"/DH:H", true}, {"/DH:N", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Reset(25, 80);
    std::vector<std::string> args = {"/V:LAKEPORT",     "/H:CINDER", "/N:7", "/ST:DEMO",
                                     "/BX:DEMOBOX.TXT", "/VAM",      "/HAM"};
    if (*c.rule) args.push_back(c.rule);
    Run(args);  // up to the closing screen of the run
    EXPECT_EQ(frame.GamesPlayed, 7);
    EXPECT_EQ(rules.DHInUse, c.dh);
    EXPECT_EQ(LineupHasDH(1), c.dh);
    EXPECT_EQ(LineupHasDH(2), c.dh);
  }
}

}  // namespace
