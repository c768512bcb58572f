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
