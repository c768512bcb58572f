// Drives a program in a detached tmux session, the way a person at a terminal
// would: keys in, screen text out. Every session lives on a private server
// (its own socket name) that is killed at the end, so a test never touches a
// user's tmux. Programs start from an argument vector; no shell runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class Tmux {
 public:
  Tmux();
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // True when a tmux program is on the PATH (tests skip otherwise).
  static bool Available();

  // Starts argv[0] (looked up on the PATH) with its arguments in a new
  // session of rows x cols, in `folder`, with LANG=C.UTF-8 and the given extra
  // environment (TERM sets tmux's terminal type). The pane stays after the
  // program ends. The program runs
  // under a small wrapper (this test binary, started again) that records its
  // exit status. One session per Tmux object.
  testing::AssertionResult Start(const std::string& name, int rows, int cols,
                                 const std::string& folder, const std::vector<std::string>& argv,
                                 const std::vector<std::pair<std::string, std::string>>& env = {});

  // Gives the window a new size; the program sees SIGWINCH.
  testing::AssertionResult Resize(int rows, int cols);

  // Keys by tmux name ("Enter", "F2", "C-c", "Up", or plain text).
  testing::AssertionResult SendKeys(const std::vector<std::string>& keys);
  // Text typed as it is, character by character.
  testing::AssertionResult SendText(std::string_view text);
  // Raw bytes into the program's input (escape sequences, mouse reports).
  testing::AssertionResult SendBytes(std::string_view bytes);

  // The screen as lines of text (UTF-8, trailing blanks trimmed by tmux);
  // with the lines that scrolled off the top first when `withHistory`. When
  // the program has ended, tmux has moved the screen up one line to show its
  // "Pane is dead" notice: the top line is then in the history.
  std::vector<std::string> Capture(bool withHistory = false);
  std::string CaptureText(bool withHistory = false);
  // The screen with its colours and attributes as SGR escape sequences
  // (capture-pane -e), one string per line.
  std::vector<std::string> CaptureStyled();
  // A tmux format of the pane ("#{alternate_on}", "#{cursor_x}", ...).
  std::string Query(const std::string& format);

  // Waits until the text is on the screen (or scrolled off it; a line the
  // terminal wrapped counts as one); on a timeout the result carries the
  // screen as it was.
  testing::AssertionResult WaitForText(const std::string& text, int timeoutMs = 5000);
  // Waits for the program to end: its exit status, 128 + the signal number
  // when a signal ended it, or -1 on a timeout (reported as a test failure
  // with the screen).
  int WaitForExit(int timeoutMs = 5000);

  // Ends the server and every program in it. Safe to call more than once.
  void Kill();

  const std::string& Socket() const { return socket_; }

  // Starts the game in `folder` on a command-line game between the shipped
  // teams CINDER (visitors) and LAKEPORT, both managed by the computer, one
  // second between pitches, and waits through the first-pitch ceremony until
  // the game screen shows its player panels.
  testing::AssertionResult StartCommandLineGame(const std::string& name, int rows, int cols,
                                                const std::string& folder);

 private:
  struct Result {
    int status = -1;  // exit status of tmux; -1 when it could not run or hung
    std::string out;
  };
  std::vector<std::string> CaptureLines(bool withHistory, bool joinWrapped, bool styled = false);
  Result Run(const std::vector<std::string>& args, int timeoutMs = 5000);
  std::string Target() const { return session_ + ":"; }
  std::string StatusFile() const { return folder_ + "/status"; }

  std::string socket_;
  std::string session_;
  std::string folder_;  // private temporary folder for the exit status
  bool started_ = false;
};

}  // namespace testsupport
