// The real program in a real terminal, started with a game on its command
// line: "/VAM" gives the visitors to the computer, so the person is shown only
// the home team's line-up, the menu bar offers only the home manager's menu,
// and the game is narrated at the delay of the games a person manages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

TEST(CommandLineGameInTmux, TheComputerManagesTheVisitorsOfVam) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder home;
  testing_support::CopyShippedFiles(
      home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "CINDER.DAT", "LAKEPORT.DAT"});
  testsupport::Tmux tmux;
  ASSERT_TRUE(tmux.Start("vam", 25, 80, home.path(),
                         {VELLAMORE_BINARY, "/V:LAKEPORT", "/H:CINDER", "/VAM"},
                         {{"TERM", "xterm-256color"}}));
  // Both starters are asked for, as in a single game from the menu.
  ASSERT_TRUE(tmux.WaitForText("Select Starting Pitcher for '19Lakeport", 10000));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("Select Starting Pitcher for '19Cinder Bay"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  // Only the person's team gets its line-up screen.
  ASSERT_TRUE(tmux.WaitForText("Lineup for '19Cinder Bay"));
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Want to change defensive positioning?"));
  ASSERT_TRUE(tmux.SendKeys({"Escape"}));
  ASSERT_TRUE(tmux.WaitForText("Click or hit any key to continue...", 10000));
  ASSERT_TRUE(tmux.SendKeys({"x"}));
  // The first pitch waits for the home manager, with the batter announced in
  // the play-by-play panel.
  ASSERT_TRUE(tmux.WaitForText("Wells Stancombe", 10000));
  const std::vector<std::string> rows = tmux.Capture();
  ASSERT_EQ(rows.size(), 25u) << tmux.CaptureText();
  EXPECT_NE(rows[1].find("Wells Stancombe"), std::string::npos) << tmux.CaptureText();
  EXPECT_NE(rows[24].find("Options  Box  Card  Doc  Home  Quit"), std::string::npos)
      << tmux.CaptureText();
  EXPECT_EQ(rows[24].find("Visitor"), std::string::npos) << tmux.CaptureText();
  EXPECT_EQ(tmux.CaptureText(true).find("Lineup for '19Lakeport"), std::string::npos);
  tmux.Kill();
}

}  // namespace
