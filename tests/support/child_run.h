// The real `vellamore` program as a child of the test, on a pseudo-terminal
// of its own (forkpty, then execv: no shell), started in a folder with an
// argument vector. The test reads nothing of the screen but what it asks
// for; the terminal's output is drained so that the child never blocks.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

class ChildRun {
 public:
  ChildRun() = default;
  ~ChildRun();  // a child still running is killed
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  // Starts VELLAMORE_BINARY in `folder` on a 30 x 100 terminal. With
  // `fileSizeLimit` > 0 no file of the child may grow past that many bytes
  // (a write past it fails as on a full disk).
  bool Start(const std::string& folder, const std::vector<std::string>& args,
             long fileSizeLimit = 0);
  // Reads what the terminal shows without waiting.
  void Drain();
  void Signal(int sig);
  void Send(const std::string& bytes);
  // Waits for the end: the exit status, 128 + the signal that ended it, or
  // -1 when it did not end within the time.
  int Wait(int timeoutMs);
  bool Running();
  // Everything the child wrote to its terminal so far.
  const std::string& Output() const { return output_; }
  // Its last `n` characters with the terminal's control sequences left
  // out: roughly the texts shown last, for a failure message.
  std::string LastText(size_t n = 600) const;

 private:
  int pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace testing_support
