// The tmux driver the end-to-end tests stand on: starting a program with an
// argument vector, typing into it, reading its screen and its exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/tmux.h"

namespace {

using testsupport::Tmux;

class TmuxSupport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TmuxSupport, KeysReachTheProgramAndTheScreenComesBack) {
  Tmux tmux;
  ASSERT_TRUE(tmux.Start("cat", 10, 40, "/tmp", {"cat"}));
  ASSERT_TRUE(tmux.SendText("hello there"));
  ASSERT_TRUE(tmux.SendKeys({"Enter"}));
  ASSERT_TRUE(tmux.WaitForText("hello there", 3000));
  // cat echoes the typed line back: once by the terminal, once by cat. The
  // second copy can come a moment after the first (slower under sanitizers).
  std::vector<std::string> lines = tmux.Capture();
  for (int tries = 0; tries < 50 && (lines.size() < 2 || lines[1] != "hello there"); ++tries) {
    usleep(100 * 1000);
    lines = tmux.Capture();
  }
  ASSERT_EQ(lines.size(), 10u) << "the pane has every row (no status line)";
  EXPECT_EQ(lines[0], "hello there");
  EXPECT_EQ(lines[1], "hello there");
  EXPECT_EQ(tmux.Query("#{pane_width}x#{pane_height}"), "40x10");
  ASSERT_TRUE(tmux.SendKeys({"C-d"}));
  EXPECT_EQ(tmux.WaitForExit(3000), 0);
}

TEST_F(TmuxSupport, ArgumentsPassUnchangedWithoutAShell) {
  // Words a shell would expand or split, and words tmux would read as the
  // end of a command, all arrive as they are.
  Tmux tmux;
  ASSERT_TRUE(tmux.Start("printf", 10, 60, "/tmp",
                         {"printf", "[%s]\\n", "$HOME", "a b", "x;", ";", "*", "'q'"}));
  ASSERT_EQ(tmux.WaitForExit(3000), 0);
  std::string screen = tmux.CaptureText(true);
  for (const char* word : {"[$HOME]", "[a b]", "[x;]", "[;]", "[*]", "['q']"})
    EXPECT_NE(screen.find(word), std::string::npos) << word << " in\n" << screen;
}

TEST_F(TmuxSupport, ReportsExitStatusFolderAndEnvironment) {
  Tmux tmux;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_TRUE(tmux.Start("env", 10, 80, "/usr",
                         {"sh", "-c", "pwd; echo \"$GREETING $LANG\"; exit 7"},
                         {{"GREETING", "hi there"}}));
  EXPECT_EQ(tmux.WaitForExit(3000), 7);
  EXPECT_TRUE(tmux.WaitForText("/usr\nhi there C.UTF-8", 1000));
}

TEST_F(TmuxSupport, ReportsADeathBySignal) {
  Tmux tmux;
  ASSERT_TRUE(tmux.Start("kill", 10, 40, "/tmp", {"sh", "-c", "kill -TERM $$"}));
  EXPECT_EQ(tmux.WaitForExit(3000), 128 + 15);
}

TEST_F(TmuxSupport, WaitForTextTimesOutWithTheScreen) {
  Tmux tmux;
  ASSERT_TRUE(tmux.Start("cat", 5, 40, "/tmp", {"cat"}));
  ASSERT_TRUE(tmux.SendText("visible"));
  testing::AssertionResult r = tmux.WaitForText("never shown", 200);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("visible"), std::string::npos) << r.message();
}

TEST_F(TmuxSupport, UsesAPrivateServerThatKillEnds) {
  Tmux a, b;
  EXPECT_NE(a.Socket(), b.Socket());
  ASSERT_TRUE(a.Start("one", 5, 20, "/tmp", {"cat"}));
  ASSERT_TRUE(b.Start("two", 5, 20, "/tmp", {"cat"}));
  EXPECT_EQ(a.Query("#{session_name}"), "one");
  EXPECT_EQ(b.Query("#{session_name}"), "two");
  a.Kill();
  a.Kill();  // twice is fine
  EXPECT_EQ(a.Query("#{session_name}"), "") << "server of a is gone";
  EXPECT_EQ(b.Query("#{session_name}"), "two");
}

}  // namespace
