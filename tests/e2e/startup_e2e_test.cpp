// The real program in a real terminal: started in a home folder that lacks a
// required file, it shows its message where the game puts it, ends on one key
// with exit code 0 and gives the terminal back.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

struct MissingFileCase {
  const char* name;
  bool withMessageFile;
  const char* message;
};

class StartupInTmux : public ::testing::TestWithParam<MissingFileCase> {};

TEST_P(StartupInTmux, MissingFileMessageThenOneKeyEndsTheProgram) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const MissingFileCase& c = GetParam();
  testing_support::TempFolder home;
  if (c.withMessageFile) home.Write("baseball.msg", "; texts\r\n");

  testsupport::Tmux tmux;
  ASSERT_TRUE(tmux.Start("startup", 25, 80, home.path(), {VELLAMORE_BINARY},
                         {{"TERM", "xterm-256color"}}));
  ASSERT_TRUE(tmux.WaitForText(c.message));
  std::vector<std::string> screen = tmux.Capture();
  ASSERT_GE(screen.size(), 12u);
  // The frame's top left corner at row 9, column 8, and the first line at
  // row 11, column 10 of the 80 x 25 area at the top left (the layout origin
  // is not set yet). Frame characters are three bytes of UTF-8 each.
  const std::string indent(7, ' ');
  EXPECT_EQ(screen[8].rfind(indent + "\xE2\x94\x8C", 0), 0u) << tmux.CaptureText();
  EXPECT_EQ(screen[10].rfind(indent + "\xE2\x94\x82 " + c.message, 0), 0u) << tmux.CaptureText();
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");

  ASSERT_TRUE(tmux.SendKeys({"x"}));
  EXPECT_EQ(tmux.WaitForExit(), 0);
  // The terminal is back as it was: no alternate screen, no mouse reporting,
  // nothing of the game left on the screen.
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.Query("#{mouse_any_flag}"), "0");
  EXPECT_EQ(tmux.CaptureText().find("was not found"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    RequiredFiles, StartupInTmux,
    ::testing::Values(
        MissingFileCase{"NoMessageFile", false,
                        "The BASEBALL.MSG file was not found in the home directory."},
        MissingFileCase{"NoStadiumList", true,
                        "The STADIUM.TXT file was not found in the home directory."}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
