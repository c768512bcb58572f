/*
 * Finds programs and starts them directly from argument vectors. StartProgram resolves argv[0]
 * with FindOnPath, then either spawns and waits (SpawnAndWait, through SpawnChild and WaitFor) or
 * forks twice and lets go (SpawnDetached). PrintFile and OpenDocument sit on top of it with a
 * fixed program and one file argument. Both ways of starting put the signals of kResetSignals back
 * to their defaults, and a failure comes back as false with its reason in an optional string.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/files.h"

extern char** environ;

namespace platform {

std::vector<std::string> SplitCommandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;  // a word has begun (also an empty quoted one)
  bool quoted = false;
  for (char c : command) {
    // A quote switches grouping without ending the word, so a"b c"d is the single word ab cd.
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      // A run of blanks adds no empty words: inWord is already false after the first blank.
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  // The regular-file test matters because a folder can pass the X_OK check too.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The argument vector as execv wants it; points into `argv`.
std::vector<char*> CArgs(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The cast only meets the exec signature. The strings must stay alive and unchanged for as long
  // as the pointers are used.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// The signals a started program gets with their default actions, whatever the
// game does with them.
const int kResetSignals[] = {SIGINT,  SIGQUIT, SIGHUP,  SIGTERM, SIGPIPE,
                             SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU};

// Waits for a child; true when it ended with status 0.
bool WaitFor(pid_t pid, const std::string& name, std::string* error) {
  int status = 0;
  // A signal handler can interrupt the wait while the child is still running, so EINTR means wait
  // again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      SetError(error, "Lost track of " + name + ": " + std::strerror(errno));
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status)) {
    SetError(error, name + " ended with status " + std::to_string(WEXITSTATUS(status)));
  } else if (WIFSIGNALED(status)) {
    SetError(error, name + " was ended by signal " + std::to_string(WTERMSIG(status)));
  }
  return false;
}

}  // namespace

int SpawnChild(const std::string& path, const std::vector<std::string>& argv, bool quiet,
               bool ownGroup, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Actions run in the order they were added: descriptor 1 must already be /dev/null when it is
    // copied to 2.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : kResetSignals) sigaddset(&defaults, s);
  // A signal mask and ignored signals survive an exec, so both are reset explicitly.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (ownGroup) {
    // Group 0 means a new group numbered like the child's own pid, so kill(-pid) reaches the whole
    // group.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  // The setters above only store values; these flags decide which of them take effect.
  posix_spawnattr_setflags(&attr, flags);

  std::vector<char*> args = CArgs(argv);
  // posix_spawn returns the error number itself instead of setting errno, so the clean-up calls
  // below cannot disturb it.
  const int rc = ::posix_spawn(pid, path.c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc;
}

namespace {

// Starts a program and waits for it, with /dev/null for its input and output or
// with the terminal.
bool SpawnAndWait(const std::string& path, const std::vector<std::string>& argv, bool quiet,
                  std::string* error) {
  // While a program has the terminal, Ctrl+C and Ctrl+\ are its own: the game
  // ignores them until it ends (as system() does).
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  // Done before the spawn so that a Ctrl+C right after it cannot hit the game. The child does not
  // inherit the ignoring, because SpawnChild resets both signals.
  if (!quiet) {
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
  }

  pid_t pid = 0;
  const int rc = SpawnChild(path, argv, quiet, false, &pid);

  bool ok = false;
  if (rc != 0) {
    SetError(error, "Cannot start " + argv[0] + ": " + std::strerror(rc));
  } else {
    ok = WaitFor(pid, argv[0], error);
  }
  // Reached after a failed start as well, so the game's own handling comes back either way.
  if (!quiet) {
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
  }
  return ok;
}

// Starts a program that outlives the call. A middle child forks the program and
// ends at once, so the program belongs to init and never becomes a zombie of
// the game; a close-on-exec pipe reports a failed exec back.
bool SpawnDetached(const std::string& path, const std::vector<std::string>& argv,
                   std::string* error) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    SetError(error, "Cannot start " + argv[0] + ": " + std::strerror(errno));
    return false;
  }
  // Built before the fork, since allocating memory is not async-signal-safe in the child.
  std::vector<char*> args = CArgs(argv);
  const char* file = path.c_str();

  pid_t middle = ::fork();
  if (middle < 0) {
    // Saved first, because the closes may overwrite errno.
    int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    SetError(error, "Cannot start " + argv[0] + ": " + std::strerror(err));
    return false;
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    pid_t child = ::fork();
    // The middle child, or a failed second fork, whose error number goes through the same pipe as
    // a failed exec.
    if (child != 0) {
      if (child < 0) {
        int err = errno;
        (void)!::write(report[1], &err, sizeof err);
      }
      ::_exit(0);
    }
    ::setsid();
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // If open returned 0, 1 or 2, closing it would undo the redirection.
      if (null > 2) ::close(null);
    }
    // The program inherits none of the game's files.
    if (report[1] > 3) ::close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
    ::close_range(static_cast<unsigned>(report[1]) + 1, ~0U, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int s : kResetSignals) ::sigaction(s, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(file, args.data(), environ);
    int err = errno;
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(127);
  }

  ::close(report[1]);
  // This collects only the middle child, which exits right after its fork. The read below is what
  // waits for the exec.
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    // Blocks until a successful exec closes the last write end (0 bytes) or an error number
    // arrives. The parent's own write end had to be closed first, or the end of file would never
    // come.
    n = ::read(report[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n == static_cast<ssize_t>(sizeof err)) {
    SetError(error, "Cannot start " + argv[0] + ": " + std::strerror(err));
    return false;
  }
  return true;
}

// An argument that is a file name must not be read as an option.
std::string FileArgument(const std::string& path) {
  std::string real = ResolvePath(path).value_or(NormalizeSlashes(path));
  // "-notes.txt" becomes "./-notes.txt", the same file under a name that cannot pass for an
  // option.
  if (!real.empty() && real[0] == '-') real = "./" + real;
  return real;
}

}  // namespace

std::optional<std::string> FindOnPath(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) return program;
    return std::nullopt;
  }
  const char* env = std::getenv("PATH");
  // The fallback is for an unset PATH only; one that is set but empty finds nothing.
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    // Moving past the colon also ends the loop: after the last entry start is path.size() + 1.
    start = end + 1;
    if (folder.empty()) continue;  // the current folder is never searched
    std::string candidate = folder.back() == '/' ? folder + program : folder + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool StartProgram(const std::vector<std::string>& argv, LaunchMode mode, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    SetError(error, "No program given");
    return false;
  }
  // Only the file to run comes from the search; the program still sees argv[0] as the caller wrote
  // it.
  auto path = FindOnPath(argv[0]);
  if (!path) {
    SetError(error, "Program not found: " + argv[0]);
    return false;
  }
  switch (mode) {
    case LaunchMode::Detached:
      return SpawnDetached(*path, argv, error);
    case LaunchMode::Wait:
      return SpawnAndWait(*path, argv, true, error);
    case LaunchMode::Terminal: {
      // Suspend must come before the program starts and Resume after it ends, whether or not it
      // succeeded, so that the two never draw on the terminal together.
      if (HasDevice()) Device().Suspend();
      bool ok = SpawnAndWait(*path, argv, false, error);
      if (HasDevice()) Device().Resume();
      NotifyScreenLost();
      return ok;
    }
  }
  return false;
}

std::vector<std::string> EditorCommand(const std::string& configured) {
  if (auto words = SplitCommandWords(configured); !words.empty()) return words;
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    // An unset or blank variable gives no words and the next choice is tried; "nano -w" gives nano
    // with the argument -w.
    if (auto words = SplitCommandWords(value ? value : ""); !words.empty()) return words;
  }
  if (FindOnPath("nano")) return {"nano"};
  return {"vi"};
}

bool IsPrinterName(const std::string& name) {
  // A shorter name is taken whole and simply fails the comparison.
  std::string head = name.substr(0, 3);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "LPT";
}

bool PrintFile(const std::string& path, std::string* message) {
  // Asked first so that a missing lp gives the set-up message rather than StartProgram's "Program
  // not found".
  if (!FindOnPath("lp")) {
    if (message) *message = kNoPrinterMessage;
    return false;
  }
  std::string error;
  if (!StartProgram({"lp", FileArgument(path)}, LaunchMode::Wait, &error)) {
    if (message) *message = "Printing failed: " + error;
    return false;
  }
  if (message) message->clear();
  return true;
}

bool OpenDocument(const std::string& path, std::string* error) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no desktop.
  if (!(display && *display) && !(wayland && *wayland)) {
    SetError(error, "No desktop to open the document on");
    return false;
  }
  // Detached, so true says that xdg-open started, not that the document was shown.
  return StartProgram({"xdg-open", FileArgument(path)}, LaunchMode::Detached, error);
}

}  // namespace platform
