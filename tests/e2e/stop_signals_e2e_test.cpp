// The real program in a real terminal, stopped in the middle of a game: Ctrl+C
// typed by the person, or a signal sent by the system, ends it within a
// second even while the game pauses between its plays (seconds at the
// slowest delay), and the terminal is given back as it was found. A broken
// pipe ends nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class StopInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::CopyShippedFiles(
        home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "CINDER.DAT", "LAKEPORT.DAT"});
  }

  // The game at the slowest delay; `person` manages the home team, else the
  // computer manages both. Returns once the first pitch is under way: its
  // narration then pauses for seconds.
  testing::AssertionResult StartGame(bool person) {
    std::vector<std::string> argv = {VELLAMORE_BINARY, "/V:LAKEPORT", "/H:CINDER", "/VAM",
                                     "/DEL:7"};
    if (!person) argv.push_back("/HAM");
    if (auto r = tmux.Start("stop", 25, 80, home.path(), argv, {{"TERM", "xterm-256color"}}); !r)
      return r;
    if (person) {
      for (const char* prompt : {"Select Starting Pitcher for '19Lakeport",
                                 "Select Starting Pitcher for '19Cinder Bay"}) {
        if (auto r = tmux.WaitForText(prompt, 10000); !r) return r;
        if (auto r = tmux.SendKeys({"Enter"}); !r) return r;
      }
      if (auto r = tmux.WaitForText("Lineup for '19Cinder Bay"); !r) return r;
      if (auto r = tmux.SendKeys({"Escape"}); !r) return r;
      if (auto r = tmux.WaitForText("Want to change defensive positioning?"); !r) return r;
      if (auto r = tmux.SendKeys({"Escape"}); !r) return r;
    }
    // The first-pitch ceremony waits for a key after each anthem.
    if (auto r = tmux.WaitForText("Click or hit any key to continue...", 10000); !r) return r;
    if (auto r = tmux.SendKeys({"x"}); !r) return r;
    if (!person) {
      if (auto r = tmux.SendKeys({"x"}); !r) return r;
      // The player panels come with the first batter; the plays then
      // follow each other seconds apart.
      return tmux.WaitForText("G Inn Hit  BB  SO  W  L  S   ERA", 10000);
    }
    // The home manager's first pitch: the play-by-play line changes as soon
    // as it is thrown (a key typed while the batter is still announced may be
    // cleared away: typed again until the pitch comes).
    if (auto r = tmux.WaitForText("Wells Stancombe", 10000); !r) return r;
    for (int tries = 0; tries < 10; ++tries) {
      const std::string waiting = NarrationLine();
      if (auto r = tmux.SendKeys({"Space"}); !r) return r;
      for (const int64_t until = NowMs() + 1500; NowMs() < until;) {
        if (NarrationLine() != waiting) return testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return testing::AssertionFailure() << "no pitch came:\n" << tmux.CaptureText();
  }

  // The first line of the play-by-play panel (the screen's second row).
  std::string NarrationLine() {
    const std::vector<std::string> rows = tmux.Capture();
    return rows.size() > 1 ? rows[1] : std::string();
  }

  // The game's process: the child of the wrapper that runs in the pane.
  pid_t GamePid() {
    const std::string wrapper = tmux.Query("#{pane_pid}");
    std::ifstream children("/proc/" + wrapper + "/task/" + wrapper + "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }

  // Waits for the end of the program and checks that it came within a
  // second of `from`, by the program's own way out, with the terminal back
  // in its normal state.
  void ExpectEndedSoonAndRestored(int64_t from) {
    EXPECT_EQ(tmux.WaitForExit(10000), 0);
    EXPECT_LT(NowMs() - from, 1000) << "the game played on after the stop";
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Query("#{mouse_any_flag}"), "0");
    EXPECT_EQ(tmux.Query("#{keypad_cursor_flag} #{keypad_flag}"), "0 0");
  }

  testing_support::TempFolder home;
  testsupport::Tmux tmux;
};

TEST_F(StopInTmux, CtrlCInAPersonsGameEndsItDuringAPause) {
  ASSERT_TRUE(StartGame(true));
  ASSERT_TRUE(tmux.SendKeys({"C-c"}));
  ExpectEndedSoonAndRestored(NowMs());
}

TEST_F(StopInTmux, CtrlCInAComputerGameEndsItDuringAPause) {
  ASSERT_TRUE(StartGame(false));
  ASSERT_TRUE(tmux.SendKeys({"C-c"}));
  ExpectEndedSoonAndRestored(NowMs());
}

class StopSignalInTmux : public StopInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignalInTmux, SignalEndsTheGameByTheStopRoad) {
  ASSERT_TRUE(StartGame(false));
  const pid_t pid = GamePid();
  ASSERT_GT(pid, 0);
  const int64_t sent = NowMs();
  ASSERT_EQ(kill(pid, GetParam()), 0);
  ExpectEndedSoonAndRestored(sent);
}

INSTANTIATE_TEST_SUITE_P(EveryStopSignal, StopSignalInTmux,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2),
                         [](const auto& p) { return std::string(sigabbrev_np(p.param)); });

TEST_F(StopInTmux, BrokenPipeSignalLeavesTheGamePlaying) {
  ASSERT_TRUE(StartGame(false));
  const pid_t pid = GamePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGPIPE), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(tmux.Query("#{pane_dead}"), "0");
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1");
  ASSERT_TRUE(tmux.SendKeys({"C-c"}));
  ExpectEndedSoonAndRestored(NowMs());
}

}  // namespace
