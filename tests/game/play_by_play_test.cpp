#include "game/play_by_play.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"
#include "text/narration.h"

namespace {

class PlayByPlayTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    game = GameState{};
    settings = Settings{};
    settings.RegulationInnings = 9;
    game.Inning = 3;
    game.TeamAtBat = 1;
    game.ComputerManages[1] = game.ComputerManages[2] = true;
    startup.HomeFolder = home.path();
    SetSpeechLauncher([this](const std::vector<std::string>& argv) { spoken.push_back(argv); });
  }
  void TearDown() override {
    SetSpeechLauncher(nullptr);
    ConsoleFixture::TearDown();
  }

  void Queue(int n) {
    for (int i = 1; i <= n; ++i) AddPlayByPlay(1, "line " + std::to_string(i));
  }

  testing_support::TempFolder home;
  std::vector<std::vector<std::string>> spoken;
};

// 200 x d ms after every line but the last, 175 x d more after lines 3 and 6.
TEST_F(PlayByPlayTest, PausesBetweenLinesOnTheVirtualClock) {
  struct Case {
    int lines;
    long delay;
    bool pause;
    int64_t ms;
  };
  const Case cases[] = {{1, 5, true, 0},
                        {3, 1, true, 400},
                        {4, 2, true, 3 * 400 + 350},
                        {7, 2, true, 2400 + 700},
                        {10, 3, true, 9 * 600 + 2 * 525},
                        {7, 4, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    game.PendingPlayByPlay = 0;
    game.PlayDelay = c.delay;
    game.ComputerManages[2] = false;
    Queue(c.lines);
    const int64_t before = clock.TotalSleptMs();
    ShowPlayByPlay(c.pause, false);
    EXPECT_EQ(clock.TotalSleptMs() - before, c.ms);
    EXPECT_EQ(game.PendingPlayByPlay, c.lines) << "the queue is the caller's to empty";
  }
}

// The panel shows three lines at a time and is cleared before lines 1, 4, 7, 10.
TEST_F(PlayByPlayTest, PanelShowsTheLastGroupOfThree) {
  game.ComputerManages[1] = false;
  game.PlayDelay = 0;
  PrintAt(4, 44, "old text", colors.PanelColor);
  Queue(4);
  ShowPlayByPlay(true, false);
  EXPECT_EQ(Row(2, 44, 36), "line 4" + std::string(30, ' '));
  EXPECT_EQ(Row(3, 44, 36), std::string(36, ' '));
  EXPECT_EQ(Row(4, 44, 36), std::string(36, ' '));
  EXPECT_EQ(AttrAt(2, 44), colors.PanelColor);
  // An empty queue leaves the panel as it is.
  game.PendingPlayByPlay = 0;
  ShowPlayByPlay(true, false);
  EXPECT_EQ(Row(2, 44, 6), "line 4");
}

// Quick play on 80 columns: the banner is cut to the panel, so that it is
// shown at all (a 38-character text at column 44 would pass the edge).
TEST_F(PlayByPlayTest, QuickPlayBannerFitsThePanel) {
  game.PlayDelay = 0;
  Queue(2);
  ShowPlayByPlay(true, true);
  EXPECT_EQ(Row(3, 44, 37), " Quick Play Mode                     ");
  EXPECT_EQ(Row(2, 44, 36), std::string(36, ' '));
  EXPECT_TRUE(spoken.empty());
}

// "Gone!" and "Game over!" follow a walk-off's lines once per game, however
// many times the panel is shown after it.
TEST_F(PlayByPlayTest, WalkOffLinesOncePerGame) {
  game.ComputerManages[2] = false;
  game.PlayDelay = 1;
  game.Inning = 9;
  game.TeamAtBat = 2;
  game.TeamRuns[1] = 3;
  game.TeamRuns[2] = 4;
  game.HomeRunHit = true;
  Queue(1);
  ShowPlayByPlay(true, true);
  ShowPlayByPlay(true, true);
  ASSERT_EQ(game.PendingPlayByPlay, 3);
  EXPECT_EQ(game.PlayByPlayQueue[2].substr(0, 5), "Gone!");
  EXPECT_EQ(game.PlayByPlayQueue[3].substr(0, 10), "Game over!");

  // A walk-off walk in another game: "Game over!" alone.
  InitGameArrays();
  game.Inning = 10;
  game.TeamAtBat = 2;
  game.TeamRuns[2] = 1;
  game.PendingPlayByPlay = 0;
  Queue(1);
  ShowPlayByPlay(false, false);
  ASSERT_EQ(game.PendingPlayByPlay, 2);
  EXPECT_EQ(game.PlayByPlayQueue[2].substr(0, 10), "Game over!");
}

// Spoken commentary: the speech program in the home folder gets each line as
// one argument (nothing in it can change what runs), then 30 ms a character.
TEST_F(PlayByPlayTest, SpeechProgramGetsTheLineAsOneArgument) {
  game.ComputerManages[1] = false;
  game.PlayDelay = 0;
  settings.SoundEffectsOn = true;
  settings.SpokenCommentaryOn = true;
  Queue(1);
  ShowPlayByPlay(true, false);
  EXPECT_TRUE(spoken.empty()) << "no speech program in the folder";

  home.Write("gabbex", "");
  home.Write("voxlo.exe", "");
  game.PendingPlayByPlay = 0;
  AddPlayByPlay(1, "He's 0 for 3; $(rm -rf x) - out");
  const int64_t before = clock.TotalSleptMs();
  ShowPlayByPlay(true, false);
  ASSERT_EQ(spoken.size(), 1u);
  ASSERT_EQ(spoken[0].size(), 2u);
  EXPECT_EQ(spoken[0][0], home.Path("voxlo.exe"));
  EXPECT_EQ(spoken[0][1], "He's oh for 3; $(rm  rf x)   out" + std::string(5, ' '));
  EXPECT_EQ(clock.TotalSleptMs() - before, 30 * 36);
}

TEST_F(PlayByPlayTest, SpokenTextRules) {
  EXPECT_EQ(SpokenText("Swing and a miss...."), "Swing and a miss.");
  EXPECT_EQ(SpokenText("Throw to first...   "), "Throw to first...   ");
  EXPECT_EQ(SpokenText("1-0 for 10 for 2"), "1 oh for 1oh for 2");
}

}  // namespace
