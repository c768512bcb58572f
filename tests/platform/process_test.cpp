#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/device.h"
#include "platform/memory_device.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using testing_support::Eventually;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using Words = std::vector<std::string>;

// A folder of stand-in programs: links to real ones under the names the game
// looks for, put first on the PATH (or alone on it).
class FakePrograms {
 public:
  void Link(const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, folder.Path(name));
  }
  std::string path() const { return folder.path(); }
  TempFolder folder;
};

std::string RealProgram(const char* name) {
  auto found = FindOnPath(name);
  EXPECT_TRUE(found) << name << " is needed by this test";
  return found.value_or(name);
}

// --- Command words -----------------------------------------------------------------

TEST(SplitCommandWordsTest, BlanksAndQuotesOnly) {
  struct Case {
    const char* command;
    Words words;
  };
  const Case cases[] = {
      {"nano", {"nano"}},
      {"  nano   -w\t-x  ", {"nano", "-w", "-x"}},
      {"", {}},
      {"   ", {}},
      {"\"/opt/My Editor/ed\" -x", {"/opt/My Editor/ed", "-x"}},
      {"ed \"a b\"c", {"ed", "a bc"}},
      {"ed \"\" x", {"ed", "", "x"}},
      {"ed \"unclosed quote", {"ed", "unclosed quote"}},
      // No shell: these are ordinary characters.
      {"echo \"$(rm -rf x)\"", {"echo", "$(rm -rf x)"}},
      {"echo $(rm -rf x)", {"echo", "$(rm", "-rf", "x)"}},
      {"a;b ; c|d && e", {"a;b", ";", "c|d", "&&", "e"}},
      {"`id` 'x y' $HOME ~ *.DAT", {"`id`", "'x", "y'", "$HOME", "~", "*.DAT"}},
      {"C:\\Tools\\edit.exe /q", {"C:\\Tools\\edit.exe", "/q"}},
      {"write \\\"x\\\"", {"write", "\\x\\"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitCommandWords(c.command), c.words) << c.command;
  }
}

// --- Finding programs ------------------------------------------------------------------

TEST(FindOnPathTest, SearchesThePathForExecutableFiles) {
  TempFolder bin;
  bin.Write("tool", "");
  bin.MakeExecutable("tool");
  bin.Write("plain", "");  // not executable
  bin.MakeFolder("folder");
  ScopedEnv path("PATH", "/nonexistent::" + bin.path());

  EXPECT_EQ(FindOnPath("tool"), bin.Path("tool"));
  EXPECT_EQ(FindOnPath("plain"), std::nullopt);
  EXPECT_EQ(FindOnPath("folder"), std::nullopt);
  EXPECT_EQ(FindOnPath("missing"), std::nullopt);
  EXPECT_EQ(FindOnPath(""), std::nullopt);
  EXPECT_EQ(FindOnPath(bin.Path("tool")), bin.Path("tool"));  // a path is taken as it is
  EXPECT_EQ(FindOnPath(bin.Path("plain")), std::nullopt);
}

TEST(FindOnPathTest, AnEmptyPathEntryIsNotTheCurrentFolder) {
  TempFolder here(TempFolder::Enter::Yes);
  here.Write("lp", "");
  here.MakeExecutable("lp");
  ScopedEnv path("PATH", ":");
  EXPECT_EQ(FindOnPath("lp"), std::nullopt);
}

// --- Starting programs -------------------------------------------------------------------

// Names that a shell would expand, split or run: the program must get them as
// they are. touch creates a file of exactly each argument's name.
const char* const kTrickyNames[] = {"a b  c", "$(touch pwned)", "x; touch pwned", "`touch pwned`",
                                    "*.DAT",  "q\"uote's",      "|pipe&"};

TEST(StartProgramTest, ArgumentsReachTheProgramLiterally) {
  for (LaunchMode mode : {LaunchMode::Wait, LaunchMode::Detached}) {
    TempFolder tmp(TempFolder::Enter::Yes);
    tmp.Write("one.DAT", "");  // something for "*.DAT" to expand to under a shell
    Words argv{"touch"};
    for (const char* name : kTrickyNames) argv.push_back(tmp.Path(name));
    std::string error;
    ASSERT_TRUE(StartProgram(argv, mode, &error)) << error;
    for (const char* name : kTrickyNames) {
      EXPECT_TRUE(Eventually([&] { return tmp.Exists(name); })) << name;
    }
    EXPECT_FALSE(tmp.Exists("pwned"));
    EXPECT_FALSE(tmp.Exists("a"));
  }
}

TEST(StartProgramTest, MissingProgramIsReportedAsNotFound) {
  MemoryDevice device;
  SetDevice(&device);
  for (LaunchMode mode : {LaunchMode::Detached, LaunchMode::Wait, LaunchMode::Terminal}) {
    std::string error;
    EXPECT_FALSE(StartProgram({"no-such-program-vellamore", "x"}, mode, &error));
    EXPECT_EQ(error, "Program not found: no-such-program-vellamore");
  }
  std::string error;
  EXPECT_FALSE(StartProgram({}, LaunchMode::Wait, &error));
  EXPECT_EQ(error, "No program given");
  EXPECT_FALSE(StartProgram({"no-such-program-vellamore"}, LaunchMode::Wait));  // no error wanted
  EXPECT_EQ(device.Suspends(), 0);  // nothing ran: the screen stayed
  SetDevice(nullptr);
}

// An executable file that is not a program: a shell would run it as a script
// (and make "pwned"); we report that it cannot be started.
TEST(StartProgramTest, AFileThatIsNoProgramIsNotRunThroughAShell) {
  TempFolder tmp(TempFolder::Enter::Yes);
  tmp.Write("fake-editor", "touch pwned\n");
  tmp.MakeExecutable("fake-editor");
  for (LaunchMode mode : {LaunchMode::Wait, LaunchMode::Detached}) {
    std::string error;
    EXPECT_FALSE(StartProgram({tmp.Path("fake-editor")}, mode, &error));
    EXPECT_EQ(error.rfind("Cannot start " + tmp.Path("fake-editor") + ": ", 0), 0u) << error;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(tmp.Exists("pwned"));
}

TEST(StartProgramTest, WaitReturnsAfterTheProgramEnds) {
  auto start = std::chrono::steady_clock::now();
  std::string error;
  ASSERT_TRUE(StartProgram({"sleep", "0.3"}, LaunchMode::Wait, &error)) << error;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));

  EXPECT_FALSE(StartProgram({"false"}, LaunchMode::Wait, &error));
  EXPECT_EQ(error, "false ended with status 1");
}

TEST(StartProgramTest, DetachedReturnsAtOnceAndLeavesNoChild) {
  auto start = std::chrono::steady_clock::now();
  std::string error;
  ASSERT_TRUE(StartProgram({"sleep", "2"}, LaunchMode::Detached, &error)) << error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  // The program is not our child: nothing for us to collect, no zombie later.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// The output of a quiet program goes nowhere near the screen.
TEST(StartProgramTest, WaitModeOutputGoesToDevNull) {
  TempFolder tmp;
  int saved = ::dup(1);
  int file = ::open(tmp.Path("screen").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 1);
  ::close(file);
  bool ok = StartProgram({"echo", "garbage"}, LaunchMode::Wait);
  bool failed = StartProgram({"ls", "/no/such/folder"}, LaunchMode::Wait);  // writes to stderr
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(failed);
  EXPECT_EQ(tmp.Read("screen"), "");
}

TEST(StartProgramTest, TerminalModeHandsOverTheScreenAndRepaints) {
  MemoryDevice device;
  SetDevice(&device);
  TakeScreenLost();
  std::string error;
  EXPECT_TRUE(StartProgram({"true"}, LaunchMode::Terminal, &error)) << error;
  EXPECT_EQ(device.Suspends(), 1);
  EXPECT_TRUE(TakeScreenLost());  // the next present repaints every cell

  // A program that fails still gives the screen back.
  EXPECT_FALSE(StartProgram({"false"}, LaunchMode::Terminal, &error));
  EXPECT_EQ(device.Suspends(), 2);
  EXPECT_TRUE(TakeScreenLost());
  SetDevice(nullptr);

  // Without a device (a run with no console) the program simply runs.
  EXPECT_TRUE(StartProgram({"true"}, LaunchMode::Terminal, &error)) << error;
}

// --- The editor --------------------------------------------------------------------------

TEST(EditorCommandTest, ConfiguredThenVisualThenEditorThenNanoThenVi) {
  FakePrograms withNano;
  withNano.Link("nano", RealProgram("true"));
  FakePrograms empty;
  struct Case {
    const char* configured;
    std::optional<std::string> visual, editor;
    const FakePrograms* path;
    Words expected;
  };
  const Case cases[] = {
      {"\"/opt/My Ed/ed\" -w ", "code -w", "vim", &withNano, {"/opt/My Ed/ed", "-w"}},
      {"   ", "code -w", "vim", &withNano, {"code", "-w"}},
      {"", "", "vim -n", &withNano, {"vim", "-n"}},
      {"", std::nullopt, "vim", &withNano, {"vim"}},
      {"", std::nullopt, std::nullopt, &withNano, {"nano"}},
      {"", std::nullopt, " ", &empty, {"vi"}},
  };
  for (const Case& c : cases) {
    ScopedEnv visual("VISUAL", c.visual);
    ScopedEnv editor("EDITOR", c.editor);
    ScopedEnv path("PATH", c.path->path());
    EXPECT_EQ(EditorCommand(c.configured), c.expected) << "configured: \"" << c.configured << "\"";
  }
}

// --- Printing ------------------------------------------------------------------------------

TEST(PrintFileTest, WithoutLpSaysThatNoPrinterIsSetUp) {
  TempFolder noPrograms;
  TempFolder spool;
  spool.Write("~LIST.TMP", "list\r\n");
  ScopedEnv path("PATH", noPrograms.path());
  std::string message;
  EXPECT_FALSE(PrintFile(spool.Path("~LIST.TMP"), &message));
  EXPECT_EQ(message, "No printer is set up: install a print system with the lp command.");
  EXPECT_EQ(message, kNoPrinterMessage);
}

TEST(PrintFileTest, HandsTheFileToLpAndReportsItsFailure) {
  TempFolder spool;
  spool.Write("~box.prn", "box\r\n");
  std::string message = "stale";
  {
    // An lp that fails, as one without a printer does.
    FakePrograms lp;
    lp.Link("lp", RealProgram("false"));
    ScopedEnv path("PATH", lp.path());
    EXPECT_FALSE(PrintFile(spool.Path("~BOX.PRN"), &message));
    EXPECT_EQ(message, "Printing failed: lp ended with status 1");
  }
  {
    // ls as lp succeeds only when it is given the spool file under its real
    // name: the name asked for case-blind is resolved first.
    FakePrograms lp;
    lp.Link("lp", RealProgram("ls"));
    ScopedEnv path("PATH", lp.path());
    EXPECT_TRUE(PrintFile(spool.Path("~BOX.PRN"), &message)) << message;
    EXPECT_EQ(message, "");
  }
}

// --- Documents -----------------------------------------------------------------------------

TEST(OpenDocumentTest, OnlyWithADesktop) {
  FakePrograms opener;
  opener.Link("xdg-open", RealProgram("true"));
  ScopedEnv path("PATH", opener.path());
  std::string error;
  {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", "");
    EXPECT_FALSE(OpenDocument("BASEBALL.RTF", &error));
  }
  {
    ScopedEnv display("DISPLAY", ":0");
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_TRUE(OpenDocument("BASEBALL.RTF", &error)) << error;
  }
  {
    ScopedEnv display("DISPLAY", std::nullopt);
    ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(OpenDocument("BASEBALL.RTF", &error)) << error;
  }
  {
    TempFolder nothing;
    ScopedEnv display("DISPLAY", ":0");
    ScopedEnv noOpener("PATH", nothing.path());
    EXPECT_FALSE(OpenDocument("BASEBALL.RTF", &error));
    EXPECT_EQ(error, "Program not found: xdg-open");
  }
}

}  // namespace
}  // namespace platform
