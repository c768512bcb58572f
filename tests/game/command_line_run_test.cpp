// Runs started from the command line, as a person plays them: the program's
// own start-up (WINMAIN) in a home folder of its own, the memory console as
// the terminal, and a person who reads each screen and answers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/game_state.h"
#include "manager/rotation.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/person_at_console.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"

namespace {

using testing_support::NoAnswerFor;
using testing_support::PersonAtConsole;
using testing_support::ShippedFileBytes;
using testing_support::TempFolder;
using Event = platform::InputEvent;

constexpr int kEsc = 27, kEnter = 13, kF3 = 61;

class CommandLineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "MARROW.DAT",
                             "EASTMOOR.DAT"})
      home.Write(name, ShippedFileBytes(name));
    platform::SetDevice(&person);
    platform::SetClock(&person.Clock());
    // What one process keeps between runs; the start-up resets the rest.
    game = GameState{};
    teams = TeamModel{};
    settings = Settings{};
    managedTeams = ManagedTeams{};
    rotation = RotationState{};
    rules = DHRulesState{};
    driver.TeamUserManaged.Clear();
    // A person who lets the anthems play out, goes on after each game of a
    // series, and ends the program from the main menu.
    person.When("Click or hit any key to continue...", {PersonAtConsole::Key('x')}, 0);
    person.When("Hit ENTER to continue your simulation.", {PersonAtConsole::Key(kEnter)}, 0);
    person.When("VLM Main Menu", {PersonAtConsole::Key(kEsc)});
  }
  void TearDown() override {
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
  }

  // The program from its start to its end; its exit code.
  int Run(const std::vector<std::string>& args) {
    try {
      return WINMAIN(args);
    } catch (const NoAnswerFor& e) {
      ADD_FAILURE() << "the program waited on this screen:\n" << e.screen;
    }
    return -1;
  }

  // The first page shown from `from` on that holds the text; -1 when none.
  int PageWith(const std::string& text, int from = 0) const {
    const auto& pages = person.Presented();
    for (size_t i = static_cast<size_t>(from); i < pages.size(); ++i)
      if (pages[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  TempFolder home{TempFolder::Enter::Yes};
  PersonAtConsole person;
};

// "Q" then "N" in the second game of a series, both teams managed by the
// computer: the game is left for the main menu, never finished and never
// booked in the statistics.
TEST_F(CommandLineRun, MainMenuFromTheSecondGameOfASeriesLeavesItUnbooked) {
  person.WhilePlaying(" Game: 2 of 3", {PersonAtConsole::Key('Q')}, 0);
  person.When("Hit \"Q\" again to Quit; \"N\" for Main Menu", {PersonAtConsole::Key('n')});
  EXPECT_EQ(Run({"/V:MARROW", "/H:EASTMOOR", "/N:3", "/VAM", "/HAM", "/DEL:1", "/ST:RUN"}), 0);
  EXPECT_EQ(person.Used("VLM Main Menu"), 1);
  // After the quit in game 2 the main menu came, with no end of a game
  // before it.
  const int quit = PageWith("Hit \"Q\" again to Quit");
  ASSERT_GE(quit, 0);
  EXPECT_EQ(PageWith("That's the ballgame!", quit), -1);
  EXPECT_EQ(PageWith("Play again with same teams?", quit), -1);
  // Game 1 went on to game 2 by itself and is the only game in the
  // game-results file.
  const std::string results = home.Read("RUN.STS");
  EXPECT_EQ(results.size(), static_cast<size_t>(GameResultRecordLength));
}

}  // namespace

// A series list whose pairing the user manages ("/VM:+"): the Manual Manage
// Options name the game of the run, F3 on the positioning offer goes back
// to the line-up screen, and the opponent's line-up comes with its own
// positioning offer. The user then quits at the first pitch.
TEST_F(CommandLineRun, ManualManageOptionsOfASeriesList) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+\r\n");
  const std::string positioning = "Want to change defensive positioning? [y/N]";
  const std::string lineup = "[M]ore Lineups  ESC:Continue";
  person.When("Want to change your starting pitcher? [y/N]", {PersonAtConsole::Key(kEnter)});
  person.When(positioning, {PersonAtConsole::Scan(kF3)});
  person.When(positioning, {PersonAtConsole::Key(kEsc)}, 0);
  person.When(" Want to access your opponent's lineup? ", {PersonAtConsole::Key('y')});
  person.When(lineup, {PersonAtConsole::Key(kEsc)}, 0);
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When("Visitor  Quit", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1"}), 0);

  const int options = PageWith("Want to change your starting pitcher? [y/N]");
  ASSERT_GE(options, 0);
  EXPECT_NE(person.Presented()[static_cast<size_t>(options)].find(" This is game  1 of 2"),
            std::string::npos)
      << person.Presented()[static_cast<size_t>(options)];
  // Own line-up twice (F3 went back to it), then the opponent's; the offer
  // to change the positions after each of the three.
  EXPECT_EQ(person.Used(lineup), 3);
  EXPECT_EQ(person.Used(positioning), 3);
  bool opponentOffer = false;
  for (const std::string& page : person.Presented())
    opponentOffer = opponentOffer || (page.find("Lineup for '19Eastmoor") != std::string::npos &&
                                      page.find(positioning) != std::string::npos);
  EXPECT_TRUE(opponentOffer);
}
