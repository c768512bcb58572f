// After a game: the next-game decision of a series, the end screen and its
// keys, the "Play again" dialog, and the end of a run with "/X".
#include "game/next_game.h"

#include <gtest/gtest.h>

#include "shell/startup.h"
#include "stats/stats_fixture.h"

namespace {

class NextGameTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    game.WinningTeam = 2;
    game.TeamRuns[2] = 1;
    settings.SoundEffectsOn = false;
  }
};

TEST_F(NextGameTest, SeriesDecisionCountsTheGames) {
  settings.GamesToPlay = 3;
  EXPECT_EQ(NextGameDecision(), AfterGame::QuickGame);
  EXPECT_EQ(frame.GamesPlayed, 1);
  EXPECT_EQ(frame.SeriesGamesPlayed, 1);
  frame.UserManagedGame = true;
  EXPECT_EQ(NextGameDecision(), AfterGame::FullSetup);
  EXPECT_EQ(NextGameDecision(), AfterGame::EndOfRun);
  EXPECT_EQ(frame.GamesPlayed, 3);
  // A single interactive game counts nothing: a replay is game 1 again.
  frame = FrameState{};
  settings.GamesToPlay = 0;
  EXPECT_EQ(NextGameDecision(), AfterGame::EndScreen);
  EXPECT_EQ(frame.GamesPlayed, 0);
}

TEST_F(NextGameTest, EndScreenOfASingleGame) {
  // The screen; "Play again" answered with a letter other than Y or N shows
  // the dialog again; "N" goes back to the main menu.
  settings.GamesToPlay = 0;
  device.Type("x");  // ignored
  device.KeyCode(KEY_ENTER);
  device.Type("q");  // the dialog's field: not Y or N
  device.Key(KEY_ESC);
  device.Type("n");
  device.Key(KEY_ESC);
  EXPECT_EQ(NextGameStep(), NextStep::MainMenuLoop);
  const int r = screen.ScreenCenterRow, c = screen.ScreenCenterCol - 19;
  EXPECT_EQ(device.WaitRow(0, r).substr(c + 9, 20), "That's the ballgame!");
  EXPECT_EQ(device.WaitRow(0, r + 1).substr(c + 9, 21), "WINNER: '98Owls      ");
  EXPECT_EQ(device.WaitRow(0, r + 2).substr(c - 1, 41),
            "Select an Option from the Menu Bar below.");
  EXPECT_EQ(device.WaitRow(0, r + 3).find("Hit ENTER"), std::string::npos);
  bool dialog = false;
  for (size_t w = 0; w < device.WaitCount(); ++w)
    dialog =
        dialog || device.WaitRow(w, screen.ScreenTop + 20).find("Play again with same teams?") !=
                      std::string::npos;
  EXPECT_TRUE(dialog);
  EXPECT_EQ(frame.LastStandingsDate, "qwertyui");  // the run was reset
}

TEST_F(NextGameTest, PlayAgainSetsUpTheSameTeams) {
  // F3 in the dialog goes back to the end screen's keys; "Y" replays.
  settings.GamesToPlay = 0;
  game.ComputerManages[1] = game.ComputerManages[2] = true;
  device.Type(" ");
  device.KeyCode(KEY_F3);
  device.Type(" ");
  device.Type("y");
  device.Key(KEY_ESC);
  EXPECT_EQ(NextGameStep(), NextStep::PregameSetup);
  EXPECT_FALSE(game.ComputerManages[1]);
  EXPECT_FALSE(game.ComputerManages[2]);
  EXPECT_EQ(game.WinningTeam, 0);  // the game tables afresh
}

TEST_F(NextGameTest, AskPlayAgainCancelAndAccept) {
  FormArrays form;
  int key = 0, fields = 0;
  device.KeyCode(KEY_F3);
  AskPlayAgain(key, fields, form);
  EXPECT_EQ(key, KEY_F3);
  device.Type("y");
  device.Key(KEY_ESC);
  AskPlayAgain(key, fields, form);
  EXPECT_EQ(key, KEY_ESC);
  EXPECT_EQ(form.Values[1], "Y");
  EXPECT_EQ(fields, 1);
}

TEST_F(NextGameTest, UserManagedGameAsksToContinue) {
  // ESC on the end screen of a managed game asks; "N" counts the game and
  // leaves the run (no restart files outside a schedule).
  settings.GamesToPlay = 3;
  frame.UserManagedGame = true;
  device.Key(KEY_ESC);
  device.Type("n");
  EXPECT_EQ(NextGameStep(), NextStep::MainMenuLoop);
  EXPECT_EQ(frame.GamesPlayed, 0);  // ResetRun after counting
  const std::string shown = device.WaitRow(1, screen.ScreenTop + 17);
  EXPECT_NE(shown.find(" Want to continue the Simulation? [Y/n]"), std::string::npos);
  EXPECT_FALSE(folder.Exists("RUN.RES"));
}

TEST_F(NextGameTest, QuitKeyCountsAPendingGame) {
  settings.GamesToPlay = 3;
  frame.PausePending = true;
  device.Type("q");
  EXPECT_EQ(NextGameStep(), NextStep::SaveStatsBeforeMenu);
  EXPECT_EQ(frame.GamesPlayed, 1);
  EXPECT_EQ(frame.SeriesGamesPlayed, 1);
}

TEST_F(NextGameTest, EndOfRunKeys) {
  // The series is complete: Enter does nothing, ESC goes to the menu.
  settings.GamesToPlay = 1;
  device.KeyCode(KEY_ENTER);
  device.Key(KEY_ESC);
  EXPECT_EQ(NextGameStep(), NextStep::MainMenuLoop);
  EXPECT_NE(device.WaitRow(0, screen.ScreenTop + 12).find("Your 1 game simulation is complete! "),
            std::string::npos);
  EXPECT_EQ(device.WaitCount(), 2u);
}

TEST_F(NextGameTest, ExitAfterRunSavesThenEnds) {
  StartRun();
  settings.GamesToPlay = 1;
  settings.ExitAfterRunSwitch = "Y";
  EXPECT_THROW(NextGameStep(), ProgramExit);
  EXPECT_TRUE(folder.Exists("RUN.STB"));
  EXPECT_FALSE(startup.ResultsFileOpen);
}

}  // namespace
