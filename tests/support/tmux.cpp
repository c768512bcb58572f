/*
 * Runs a program in a detached tmux session so that a test can send it keys, read its screen and
 * learn how it ended. Every command goes through Run, which starts a tmux client on a socket
 * belonging to this object and collects its output. Start puts this test binary, acting as a
 * wrapper, between tmux and the program; the wrapper leaves the exit status in a file that
 * WaitForExit polls. Start must come first, since it names the session and makes the folder for
 * that file. Kill, also called by the destructor, ends the server.
 */
#include "support/tmux.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// A steady clock keeps the deadlines right when the system time is changed.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// tmux reads a word ending in ';' as the end of a command; "\;" keeps it.
std::string ProtectWord(const std::string& word) {
  // Just the last character matters: "a;" becomes "a\;", while "a;b" is passed as it is.
  if (!word.empty() && word.back() == ';') return word.substr(0, word.size() - 1) + "\\;";
  return word;
}

// The environment tmux runs in: ours, UTF-8, and not inside another tmux.
std::vector<std::string> TmuxEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("TMUX=") || v.starts_with("TMUX_PANE=") || v.starts_with("LANG=") ||
        v.starts_with("LC_ALL="))
      continue;
    env.emplace_back(v);
  }
  env.emplace_back("LANG=C.UTF-8");
  return env;
}

// The status wrapper. tmux 3.3 does not always learn the exit status of a
// pane's program (the program can stay a zombie the server never reaps), so
// the program runs under this test binary started again as a wrapper: it
// runs the program, waits for it and writes how it ended to a file. The
// wrapper is chosen by the environment before main runs; the program and its
// arguments are the wrapper's own arguments after the first, word for word.
constexpr const char* kStatusFileVar = "VELLAMORE_TMUX_STATUS_FILE";

// Runs before main, so no argc and argv are at hand; the words are read from /proc/self/cmdline,
// where a zero byte ends each one. With "tests", "prog", "-x" the first word is dropped and "prog
// -x" is executed. It leaves through _exit, so main and the tests do not run in this process.
[[noreturn]] void RunWrapper(const char* statusFile) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    // Empty arguments are kept: two zero bytes in a row give an empty word, so the program's
    // argument positions do not shift.
    words.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  if (words.size() < 2) _exit(127);
  std::vector<char*> argv;
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].data());
  argv.push_back(nullptr);
  // Keys such as Ctrl+C are for the program, not for the wrapper.
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  pid_t pid = fork();
  if (pid == 0) {
    // Ignored signals stay ignored across exec, so the child must restore the defaults or Ctrl+C
    // would not reach the program in the usual way.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::string text = pid < 0               ? "exit 127\n"
                     : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) + "\n"
                                           : "exit " + std::to_string(WEXITSTATUS(status)) + "\n";
  // The text is written under another name and then renamed, so that a polling WaitForExit finds
  // either no status or a whole one.
  std::string temp = std::string(statusFile) + ".new";
  if (FILE* f = std::fopen(temp.c_str(), "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
    std::rename(temp.c_str(), statusFile);
  }
  // A program ended by a signal gives 128 plus its number, as shells do: signal 9 gives 137.
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// Initialising this constant is what turns a process into the wrapper, before main starts. The
// value is copied because unsetenv may invalidate the pointer from getenv. The variable is removed
// so that the program does not inherit it; otherwise a copy of this binary started from there
// would become a wrapper too.
const bool wrapperChecked = [] {
  if (const char* file = std::getenv(kStatusFileVar)) {
    std::string copy = file;
    unsetenv(kStatusFileVar);
    RunWrapper(copy.c_str());
  }
  return true;
}();

std::string SelfPath() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no ending zero, so the string is built from the returned length. Failure gives
  // "".
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

Tmux::Tmux() {
  static std::atomic<int> counter{0};
  // The process id separates test processes running at once, and the counter separates objects
  // within one process, so no two share a server.
  socket_ = "vellamore-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

Tmux::~Tmux() {
  // The server goes first, since the wrapper in its pane may still write the status file; rmdir
  // then works only on an empty folder.
  Kill();
  if (!folder_.empty()) {
    std::remove(StatusFile().c_str());
    rmdir(folder_.c_str());
  }
}

bool Tmux::Available() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    if (!dir.empty() && access((dir + "/tmux").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

// Starts one tmux client and waits for it, gathering standard output and error together in
// result.out. "-L" selects this object's server and "-f /dev/null" keeps the user's tmux settings
// out. A client that runs out of time or ends by a signal gives status -1; if the pipe or the
// start fails, the result is returned as it was created.
Tmux::Result Tmux::Run(const std::vector<std::string>& args, int timeoutMs) {
  Result result;
  std::vector<std::string> words = {"tmux", "-L", socket_, "-f", "/dev/null", "-u"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> envWords = TmuxEnvironment();
  std::vector<char*> envp;
  for (auto& e : envWords) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps the pipe's original ends out of the client; the copies made as 1 and 2
  // stay open there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Our write end must be closed, or the read below would not see the end of the output once the
  // client is gone.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return result;
  }
  // Read everything tmux says, within the time allowed.
  const int64_t deadline = NowMs() + timeoutMs;
  bool hung = false;
  char buf[4096];
  for (;;) {
    // The time left is worked out anew in each round, so timeoutMs limits the whole exchange and
    // not each wait for output.
    int left = static_cast<int>(deadline - NowMs());
    if (left <= 0) {
      hung = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    int n = poll(&p, 1, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero from poll means the time ran out; a negative value is an error, and the client is
      // then waited for without being killed.
      hung = n == 0;
      break;
    }
    ssize_t got = read(pipeFds[0], buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    result.out.append(buf, static_cast<size_t>(got));
  }
  close(pipeFds[0]);
  // Killing a hung client lets the waitpid below return; waiting for it also keeps it from staying
  // a zombie.
  if (hung) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = !hung && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Builds one tmux command line that sets the options, opens a session of cols by rows in `folder`
// and runs the wrapper with argv behind it. Success means that tmux made the session, not that the
// program could be executed: a failed exec shows up later as exit status 127.
testing::AssertionResult Tmux::Start(const std::string& name, int rows, int cols,
                                     const std::string& folder,
                                     const std::vector<std::string>& argv,
                                     const std::vector<std::pair<std::string, std::string>>& env) {
  if (argv.empty()) return testing::AssertionFailure() << "no program to start";
  (void)wrapperChecked;
  session_ = name;
  // The folder is made once and used again by later starts of the same object.
  if (folder_.empty()) {
    char templ[] = "/tmp/vellamore-tmux-XXXXXX";
    if (!mkdtemp(templ)) return testing::AssertionFailure() << "no temporary folder";
    folder_ = templ;
  }
  // A status left by an earlier start would make WaitForExit return at once with the old result.
  std::remove(StatusFile().c_str());
  // tmux sets TERM itself, from its default-terminal option.
  std::string term = "tmux-256color";
  for (const auto& [key, value] : env)
    if (key == "TERM") term = value;
  // One command list, so that the options hold before the program runs: a
  // pane that stays when its program ends, no status line (the pane gets
  // every row), a terminal type with colours.
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "status",
                                   "off",
                                   ";",
                                   "set-option",
                                   "-g",
                                   "default-terminal",
                                   term,
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   name,
                                   "-x",
                                   std::to_string(cols),
                                   "-y",
                                   std::to_string(rows),
                                   "-c",
                                   folder,
                                   "-e",
                                   "LANG=C.UTF-8"};
  for (const auto& [key, value] : env) {
    // TERM has already gone into default-terminal above, so it is not passed a second time.
    if (key == "TERM") continue;
    args.push_back("-e");
    args.push_back(ProtectWord(key + "=" + value));
  }
  args.push_back("-e");
  args.push_back(ProtectWord(std::string(kStatusFileVar) + "=" + StatusFile()));
  // The wrapper and the program make more than one word, so tmux starts
  // them itself (a single word would go through the shell).
  args.push_back(ProtectWord(SelfPath()));
  for (const auto& word : argv) args.push_back(ProtectWord(word));
  // Kill does nothing while this is false.
  started_ = true;  // a server may be up even if the session failed
  Result r = Run(args);
  if (r.status != 0)
    return testing::AssertionFailure() << "tmux new-session failed (" << r.status << "): " << r.out;
  return testing::AssertionSuccess();
}

testing::AssertionResult Tmux::Resize(int rows, int cols) {
  Result r = Run(
      {"resize-window", "-t", Target(), "-x", std::to_string(cols), "-y", std::to_string(rows)});
  if (r.status != 0) return testing::AssertionFailure() << "tmux resize-window failed: " << r.out;
  return testing::AssertionSuccess();
}

testing::AssertionResult Tmux::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", Target()};
  for (const auto& k : keys) args.push_back(ProtectWord(k));
  Result r = Run(args);
  if (r.status != 0) return testing::AssertionFailure() << "tmux send-keys failed: " << r.out;
  return testing::AssertionSuccess();
}

testing::AssertionResult Tmux::SendText(std::string_view text) {
  // "-l" sends the text literally: "Enter" types five letters here, whereas SendKeys would press
  // the key.
  Result r = Run({"send-keys", "-t", Target(), "-l", ProtectWord(std::string(text))});
  if (r.status != 0) return testing::AssertionFailure() << "tmux send-keys -l failed: " << r.out;
  return testing::AssertionSuccess();
}

testing::AssertionResult Tmux::SendBytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", Target(), "-H"};
  // Going through unsigned char keeps bytes from 0x80 up positive, so that they give two digits:
  // 0xE9 becomes "e9", which with the ending zero fills hex exactly.
  for (unsigned char c : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.emplace_back(hex);
  }
  Result r = Run(args);
  if (r.status != 0) return testing::AssertionFailure() << "tmux send-keys -H failed: " << r.out;
  return testing::AssertionSuccess();
}

std::vector<std::string> Tmux::Capture(bool withHistory) {
  return CaptureLines(withHistory, false);
}

// Brings the game past its opening to the screen with the pitching columns, stopping at the first
// step that fails and returning that step's message.
testing::AssertionResult Tmux::StartCommandLineGame(const std::string& name, int rows, int cols,
                                                    const std::string& folder) {
  testing::AssertionResult started =
      Start(name, rows, cols, folder,
            {VELLAMORE_BINARY, "/V:CINDER", "/H:LAKEPORT", "/VAM", "/HAM", "/DEL:1"},
            {{"TERM", "xterm-256color"}});
  if (!started) return started;
  // The first-pitch ceremony waits for a key after each anthem.
  testing::AssertionResult ceremony = WaitForText("Click or hit any key to continue...", 10000);
  if (!ceremony) return ceremony;
  // Two keys, one for each anthem; the second is sent without waiting for its prompt.
  if (testing::AssertionResult keys = SendKeys({"x"}); !keys) return keys;
  if (testing::AssertionResult keys = SendKeys({"x"}); !keys) return keys;
  return WaitForText("G Inn Hit  BB  SO  W  L  S   ERA", 10000);
}

std::vector<std::string> Tmux::CaptureStyled() {
  return CaptureLines(false, false, true);
}

// Turns the pane's contents into lines. "-e" keeps colours as escape sequences, "-S -" begins at
// the start of the history, and "-J" joins lines that the pane had wrapped. A failed capture gives
// no lines, which callers cannot tell from empty output.
std::vector<std::string> Tmux::CaptureLines(bool withHistory, bool joinWrapped, bool styled) {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", Target()};
  if (styled) args.push_back("-e");
  if (withHistory) args.insert(args.end(), {"-S", "-"});
  if (joinWrapped) args.push_back("-J");
  Result r = Run(args);
  std::vector<std::string> lines;
  if (r.status != 0) return lines;
  size_t start = 0;
  while (start < r.out.size()) {
    // Blank rows are kept, so an index into the result is a screen row: "a\n\nb\n" gives "a", ""
    // and "b", with no extra line after the last newline.
    size_t end = r.out.find('\n', start);
    if (end == std::string::npos) end = r.out.size();
    lines.push_back(r.out.substr(start, end - start));
    // Joined lines keep their trailing blanks: trim them as tmux otherwise does.
    while (joinWrapped && !lines.back().empty() && lines.back().back() == ' ')
      lines.back().pop_back();
    start = end + 1;
  }
  return lines;
}

std::string Tmux::CaptureText(bool withHistory) {
  std::string text;
  for (const auto& line : Capture(withHistory)) text += line + "\n";
  return text;
}

// Asks tmux to expand a format such as "#{pane_dead}" for the target. A failed command gives "",
// and one final newline is removed from an answer.
std::string Tmux::Query(const std::string& format) {
  Result r = Run({"display-message", "-p", "-t", Target(), format});
  if (r.status != 0) return "";
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

// Searches the history as well as the screen, with wrapped lines joined, so text that has scrolled
// away or was split at the right edge is still found. Text from before the call matches too. The
// screen is looked at once even when timeoutMs is 0.
testing::AssertionResult Tmux::WaitForText(const std::string& text, int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  std::string screen;
  do {
    screen.clear();
    for (const auto& line : CaptureLines(true, true)) screen += line + "\n";
    if (screen.find(text) != std::string::npos) return testing::AssertionSuccess();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  } while (NowMs() < deadline);
  return testing::AssertionFailure()
         << "\"" << text << "\" did not appear within " << timeoutMs << " ms; the screen shows:\n"
         << screen;
}

int Tmux::WaitForExit(int timeoutMs) {
  const int64_t deadline = NowMs() + timeoutMs;
  do {
    std::ifstream in(StatusFile());
    std::string how;
    int value = -1;
    // A missing or unreadable status just means another round. "exit 3" returns 3 and "signal 15"
    // returns 143, the same numbers the wrapper itself exits with.
    if (in >> how >> value && (how == "exit" || how == "signal")) {
      // The pane is dead once tmux has read all the program wrote (the
      // wrapper may have written the status before that).
      while (Query("#{pane_dead}") != "1" && NowMs() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return how == "exit" ? value : 128 + value;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (NowMs() < deadline);
  // Reports the failure here as well as returning -1, so a caller that ignores the value still
  // fails the test.
  ADD_FAILURE() << "the program did not end within " << timeoutMs << " ms; the screen shows:\n"
                << CaptureText();
  return -1;
}

void Tmux::Kill() {
  if (!started_) return;
  // Cleared at once, so that a second call, such as the destructor's after a test's own Kill,
  // returns early.
  started_ = false;
  // The process id and socket path must be asked for before kill-server, as no server is left to
  // answer afterwards. If the question fails, pid stays 0 and path empty, and the steps below are
  // skipped.
  Result info = Run({"display-message", "-p", "#{pid} #{socket_path}"});
  int pid = 0;
  char path[4096] = "";
  if (info.status == 0) std::sscanf(info.out.c_str(), "%d %4095s", &pid, path);
  Run({"kill-server"});
  // Make sure the server of this object is gone, and its socket with it.
  if (pid > 0) {
    const int64_t deadline = NowMs() + 1000;
    // Signal 0 delivers nothing and just tells whether the process exists. The server gets up to a
    // second to leave by itself before SIGKILL.
    while (kill(pid, 0) == 0 && NowMs() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (kill(pid, 0) == 0) kill(pid, SIGKILL);
  }
  if (path[0]) unlink(path);
}

}  // namespace testsupport
