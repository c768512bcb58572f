// The real program in a real terminal: a quit to the main menu in the second
// game of a series, both teams managed by the computer. The game is left
// unfinished: the main menu follows, not the end of a game, and only the
// first game is in the game-results file.
#include <gtest/gtest.h>

#include <string>

#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

TEST(SeriesInTmux, MainMenuFromTheSecondGameLeavesItUnbooked) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder home;
  testing_support::CopyShippedFiles(
      home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "MARROW.DAT", "EASTMOOR.DAT"});

  testsupport::Tmux tmux;
  // No delay and a pause after every game: game 1 plays at once on the game
  // screen and stops on its end screen.
  ASSERT_TRUE(tmux.Start("series", 25, 80, home.path(),
                         {VELLAMORE_BINARY, "/V:MARROW", "/H:EASTMOOR", "/N:3", "/VAM", "/HAM",
                          "/DEL:0", "/PG:Y", "/ST:RUN"},
                         {{"TERM", "xterm-256color"}}));
  ASSERT_TRUE(tmux.WaitForText("Hit ENTER to continue your simulation.", 20000));
  // Go on, and press Q at once: the first pitch of game 2 reads it.
  ASSERT_TRUE(tmux.SendKeys({"Enter", "q"}));
  ASSERT_TRUE(tmux.WaitForText("Hit \"Q\" again to Quit; \"N\" for Main Menu", 10000));
  EXPECT_NE(tmux.CaptureText().find("Game: 2 of 3"), std::string::npos) << tmux.CaptureText();
  ASSERT_TRUE(tmux.SendKeys({"n"}));
  ASSERT_TRUE(tmux.WaitForText("VLM Main Menu", 10000));
  const std::string menu = tmux.CaptureText();
  EXPECT_EQ(menu.find("That's the ballgame!"), std::string::npos) << menu;
  EXPECT_EQ(menu.find("Play again"), std::string::npos) << menu;

  // Esc on the main menu ends the program; the terminal is given back.
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  EXPECT_EQ(tmux.WaitForExit(10000), 0);
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
  EXPECT_EQ(home.Read("RUN.STS").size(), 112u);
  tmux.Kill();
}

}  // namespace
