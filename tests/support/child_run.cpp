/*
 * Runs a program on a pseudo-terminal and follows it from fork to exit status. Start leaves the
 * parent a pid and a non-blocking master descriptor, from which Drain appends to output_. Running
 * reaps the child and sets status_; Wait repeats it until then, and Signal and the destructor go
 * by the result.
 */
#include "support/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testing_support {

ChildRun::~ChildRun() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    Wait(2000);
  }
  if (master_ >= 0) ::close(master_);
}

bool ChildRun::Start(const std::string& folder, const std::vector<std::string>& args,
                     long fileSizeLimit) {
  struct winsize size {};
  size.ws_row = 30;
  size.ws_col = 100;
  std::vector<std::string> argv = {VELLAMORE_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, which must stay unchanged until execv.
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t pid = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) return false;
  if (pid == 0) {
    // The forked copy leaves by _exit, so the test program's exit handlers do not run in it.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    if (fileSizeLimit > 0) {
      struct rlimit limit {};
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(fileSizeLimit);
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
    }
    ::execv(raw[0], raw.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

void ChildRun::Drain() {
  if (master_ < 0) return;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    // With nothing to read, the non-blocking read gives -1 and ends the loop.
    if (n <= 0) break;
    output_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildRun::Signal(int sig) {
  // Once the child is reaped its pid may belong to another process, so a stored status blocks the
  // signal.
  if (pid_ > 0 && status_ < 0) ::kill(pid_, sig);
}

void ChildRun::Send(const std::string& bytes) {
  if (master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
}

bool ChildRun::Running() {
  if (pid_ <= 0 || status_ >= 0) return false;
  int st = 0;
  const pid_t r = ::waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    Drain();
    // A child ended by SIGKILL (9) gives 137.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
  }
  return true;
}

int ChildRun::Wait(int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    Drain();
    // A timeout leaves the child running, so the caller can wait again.
    if (std::chrono::steady_clock::now() > end) return -1;
    struct pollfd p {
      master_, POLLIN, 0
    };
    ::poll(&p, 1, 5);
  }
  return status_;
}

std::string ChildRun::LastText(size_t n) const {
  std::string text;
  for (size_t i = 0; i < output_.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(output_[i]);
    if (c == 0x1b) {
      // ESC [ ... final byte, or ESC and one more.
      if (i + 1 < output_.size() && output_[i + 1] == '[') {
        // For ESC [ 3 1 m, i starts at the 3 and stops on the m, which the outer loop's step
        // passes.
        i += 2;
        while (i < output_.size() && (output_[i] < 0x40 || output_[i] > 0x7e)) ++i;
      } else {
        ++i;
      }
      continue;
    }
    if (c >= 0x20 || c == '\n') text += static_cast<char>(c);
  }
  return text.size() > n ? text.substr(text.size() - n) : text;
}

}  // namespace testing_support
