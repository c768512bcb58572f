// A season as a user plays it in a terminal: the real program started on a
// pseudo-terminal (terminal layer included) with "/SCH:SEASON.SCH /DEL:0 /X",
// the computer managing every club, no statistics. Two seasons: the 30-club
// league the benchmarks generate (2,430 games) and the shipped home folder's
// SEASON.SCH. Each season is played by this build's `vellamore` and, beside
// it in the same run, by the program named in the environment variable
// VELLAMORE_BASELINE_BINARY (the build to compare with; without it only this
// build is timed), five rounds each way by turns; the middle figures count.
//
// The time of a season is the time of its play: from the end of the start-up
// pause (the one-second "Initializing..." screen, the longest silence of the
// terminal in a run) to the end of the program. The program's processor time
// is split into its user and system (terminal, files) parts; and this build
// is also run inside this benchmark's own process, on a pseudo-terminal of
// its own, with a profiling timer that counts where the samples fall: the
// plays, the computer manager, the set-up and end of each game, the terminal
// and the rest.
#include <benchmark/benchmark.h>
#include <link.h>
#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "generated_league.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/terminal_device.h"
#include "shell/startup.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The figures of one run of a program.
struct SeasonRun {
  bool ok = false;
  std::string problem;
  double totalSeconds = 0;  // start to end
  double playSeconds = 0;   // after the start-up pause
  double userSeconds = 0, systemSeconds = 0;
};

std::string HomeData() {
  std::string here = __FILE__;
  here = here.substr(0, here.rfind('/'));
  return here.substr(0, here.rfind('/')) + "/data";
}

std::string NewFolder() {
  char pattern[] = "/tmp/vellamore-program-XXXXXX";
  return ::mkdtemp(pattern) ? pattern : "";
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return platform::ReadFileBytes(from, bytes).ok() &&
         platform::AtomicReplaceFile(to, bytes, false).ok();
}

using generated_league::RemoveFolder;

// The files of the folder dated an hour back, as a user's files are.
std::string Aged(const std::string& folder) {
  return generated_league::AgeFolder(folder) ? folder : "";
}

// The generated league beside the shipped message and stadium files.
std::string GeneratedLeagueFolder() {
  const std::string folder = NewFolder();
  for (const char* name : {"BASEBALL.MSG", "STADIUM.TXT"})
    if (!CopyFile(HomeData() + "/" + name, folder + "/" + name)) return "";
  return generated_league::WriteLeague(folder) ? Aged(folder) : "";
}

// A copy of the shipped home folder.
std::string ShippedFolder() {
  const std::string folder = NewFolder();
  for (const std::string& name : platform::ListFolder(HomeData(), "*"))
    if (!CopyFile(HomeData() + "/" + name, folder + "/" + name)) return "";
  return Aged(folder);
}

const std::vector<std::string> kSeasonArgs = {"/SCH:SEASON.SCH", "/DEL:0", "/X"};

// Reads the terminal until the program closes it; the seconds from `start`
// to the end, and the seconds after the longest silence (the start-up
// pause) to the end.
void ReadTerminal(int fd, SteadyClock::time_point start, double& total, double& afterPause) {
  char buf[65536];
  SteadyClock::time_point last = start, afterGap = start;
  SteadyClock::duration longest{};
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    const SteadyClock::time_point now = SteadyClock::now();
    if (now - last > longest) longest = now - last, afterGap = now;
    last = now;
  }
  const SteadyClock::time_point end = SteadyClock::now();
  total = std::chrono::duration<double>(end - start).count();
  afterPause = std::chrono::duration<double>(end - afterGap).count();
}

void PrepareChildTerminal(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) ::_exit(126);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::unsetenv("LC_ALL");
}

// The program at `binary` plays the season in `folder` on a pseudo-terminal
// of 25 x 80.
SeasonRun RunProgram(const std::string& binary, const std::string& folder) {
  SeasonRun run;
  struct winsize size {};
  size.ws_row = 25, size.ws_col = 80;
  int fd = -1;
  const SteadyClock::time_point start = SteadyClock::now();
  const pid_t pid = ::forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) {
    run.problem = "no pseudo-terminal";
    return run;
  }
  if (pid == 0) {
    PrepareChildTerminal(folder);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : kSeasonArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ReadTerminal(fd, start, run.totalSeconds, run.playSeconds);
  ::close(fd);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.userSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  run.systemSeconds = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.ok) run.problem = binary + " did not end normally (status " + std::to_string(status) + ")";
  return run;
}

// --- Where the time goes: samples of this build in this process -------------

// The functions whose samples belong to one part of a game, by name: a
// sample counts for the innermost of them on its stack (the innings count
// for the plays but what the manager and the terminal take of them).
struct Part {
  const char* name;
  std::vector<const char*> functions;  // symbol names or their beginnings
};
const std::vector<Part> kParts = {
    {"terminal", {"_ZN8platform14TerminalDevice", "_Z11FlushScreenv", "_Z9PollEventv",
                  "_Z13ClearKeyboardv", "_Z16QuickPlayKeyPollv"}},
    {"manager", {"_Z6ManageRlS_S_"}},
    {"plays", {"_Z11PlayInningsv"}},
    {"set-up and end of game", {"_Z13NextGameSetupv", "_Z9EndOfGamev"}},
};

// Address ranges of this program's functions, from its symbol table.
struct FunctionRange {
  uintptr_t from = 0, to = 0;
  int part = -1;
};
std::vector<FunctionRange> functionRanges;
uintptr_t loadBias = 0;

bool ReadFunctionRanges() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.size() < sizeof(Elf64_Ehdr)) return false;
  const auto* eh = reinterpret_cast<const Elf64_Ehdr*>(image.data());
  if (eh->e_shoff == 0 || eh->e_shoff + eh->e_shnum * sizeof(Elf64_Shdr) > image.size()) return false;
  const auto* sh = reinterpret_cast<const Elf64_Shdr*>(image.data() + eh->e_shoff);
  for (int i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type != SHT_SYMTAB) continue;
    const Elf64_Shdr& strings = sh[sh[i].sh_link];
    const auto* sym = reinterpret_cast<const Elf64_Sym*>(image.data() + sh[i].sh_offset);
    const size_t count = sh[i].sh_size / sizeof(Elf64_Sym);
    for (size_t k = 0; k < count; ++k) {
      if (ELF64_ST_TYPE(sym[k].st_info) != STT_FUNC || sym[k].st_size == 0) continue;
      const char* name = image.data() + strings.sh_offset + sym[k].st_name;
      for (size_t p = 0; p < kParts.size(); ++p)
        for (const char* f : kParts[p].functions)
          if (std::strncmp(name, f, std::strlen(f)) == 0)
            functionRanges.push_back({sym[k].st_value, sym[k].st_value + sym[k].st_size,
                                      static_cast<int>(p)});
    }
  }
  // Where a position-independent program was loaded: the table's addresses
  // are from its start.
  ::dl_iterate_phdr(
      [](struct dl_phdr_info* info, size_t, void*) {
        loadBias = info->dlpi_addr;
        return 1;  // the first object is the program itself
      },
      nullptr);
  return !functionRanges.empty();
}

constexpr int kMaxParts = 8;
std::atomic<long> samplesByPart[kMaxParts + 1];  // the last one: the rest
std::atomic<bool> sampling{false};

void OnProfileTick(int) {
  if (!sampling.load(std::memory_order_relaxed)) return;
  void* frames[128];
  const int n = ::backtrace(frames, 128);
  int part = kMaxParts;
  for (int i = 0; i < n && part == kMaxParts; ++i) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(frames[i]) - loadBias;
    for (const FunctionRange& r : functionRanges)
      if (at > r.from && at <= r.to) {
        part = r.part;
        break;
      }
  }
  samplesByPart[part].fetch_add(1, std::memory_order_relaxed);
}

// This build's start, as main does it, on a pseudo-terminal in a child
// process that samples itself; the samples of each part come back through
// a pipe.
std::vector<long> SampleThisBuild(const std::string& folder, std::string& problem) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    problem = "no pipe";
    return {};
  }
  struct winsize size {};
  size.ws_row = 25, size.ws_col = 80;
  int fd = -1;
  const pid_t pid = ::forkpty(&fd, nullptr, nullptr, &size);
  if (pid < 0) {
    problem = "no pseudo-terminal";
    return {};
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    PrepareChildTerminal(folder);
    if (!ReadFunctionRanges()) ::_exit(2);
    {
      void* warm[4];
      (void)::backtrace(warm, 4);  // loads the unwinder before the first tick
    }
    struct sigaction action {};
    action.sa_handler = OnProfileTick;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGPROF, &action, nullptr);
    // A sample every 200 microseconds of the process's processor time.
    struct sigevent event {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGPROF;
    timer_t timer{};
    struct itimerspec every {};
    every.it_interval.tv_nsec = every.it_value.tv_nsec = 200'000;
    sampling = true;
    if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) == 0)
      ::timer_settime(timer, 0, &every, nullptr);
    std::string error;
    auto terminal = platform::TerminalDevice::Open(error);
    if (terminal) {
      platform::SetDevice(terminal.get());
      try {
        (void)WINMAIN(kSeasonArgs);
      } catch (const ProgramExit&) {
      }
      terminal->Restore();
      platform::SetDevice(nullptr);
    }
    sampling = false;
    std::vector<long> counts(kMaxParts + 1);
    for (int p = 0; p <= kMaxParts; ++p) counts[static_cast<size_t>(p)] = samplesByPart[p];
    (void)!::write(pipeFds[1], counts.data(), counts.size() * sizeof(long));
    ::_exit(terminal ? 0 : 1);
  }
  ::close(pipeFds[1]);
  double total = 0, play = 0;
  ReadTerminal(fd, SteadyClock::now(), total, play);
  ::close(fd);
  std::vector<long> counts(kMaxParts + 1);
  const ssize_t got = ::read(pipeFds[0], counts.data(), counts.size() * sizeof(long));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(counts.size() * sizeof(long))) {
    problem = "the sampled run gave no figures";
    return {};
  }
  return counts;
}

double Middle(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

void PrintRuns(const char* who, const std::vector<SeasonRun>& runs) {
  std::vector<double> total, play, user, system;
  for (const SeasonRun& r : runs) {
    total.push_back(r.totalSeconds);
    play.push_back(r.playSeconds);
    user.push_back(r.userSeconds);
    system.push_back(r.systemSeconds);
  }
  std::printf("  %-10s play %.3f s (whole run %.3f s); processor: user %.3f s, system %.3f s\n",
              who, Middle(play), Middle(total), Middle(user), Middle(system));
}

void SeasonThroughTheProgram(benchmark::State& state, bool generated) {
  const std::string folder = generated ? GeneratedLeagueFolder() : ShippedFolder();
  const char* baselineEnv = std::getenv("VELLAMORE_BASELINE_BINARY");
  const std::string baseline = baselineEnv ? baselineEnv : "";
  const bool compare = !baseline.empty() && ::access(baseline.c_str(), X_OK) == 0;
  if (!compare)
    std::printf(
        "  no program to compare with: set VELLAMORE_BASELINE_BINARY to its path "
        "(e.g. the vellamore of an earlier build)\n");
  for (auto _ : state) {
    if (folder.empty()) {
      state.SkipWithError("the season's folder could not be written");
      break;
    }
    constexpr int kRounds = 5;
    std::vector<SeasonRun> ours, theirs;
    std::string problem;
    std::vector<long> samples(kMaxParts + 1);
    std::string sampleProblem;
    for (int k = 0; k < kRounds; ++k) {
      // By turns, so that both meet the machine in much the same state.
      if (compare && k % 2 == 0) theirs.push_back(RunProgram(baseline, folder));
      ours.push_back(RunProgram(VELLAMORE_BINARY, folder));
      if (compare && k % 2 == 1) theirs.push_back(RunProgram(baseline, folder));
      const std::vector<long> round = SampleThisBuild(folder, sampleProblem);
      for (size_t p = 0; p < round.size(); ++p) samples[p] += round[p];
    }
    for (const auto* runs : {&ours, &theirs})
      for (const SeasonRun& r : *runs)
        if (!r.ok && problem.empty()) problem = r.problem;
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      break;
    }
    std::vector<double> ourPlay, theirPlay;
    for (const SeasonRun& r : ours) ourPlay.push_back(r.playSeconds);
    for (const SeasonRun& r : theirs) theirPlay.push_back(r.playSeconds);
    std::printf("%s, %d rounds, the middle figures:\n",
                generated ? "the generated 30-club league" : "the shipped SEASON.SCH", kRounds);
    PrintRuns("this build", ours);
    state.counters["play_s"] = Middle(ourPlay);
    if (compare) {
      PrintRuns("compared", theirs);
      const double ratio = Middle(theirPlay) / Middle(ourPlay);
      state.counters["baseline_play_s"] = Middle(theirPlay);
      state.counters["times_as_fast"] = ratio;
      std::printf("  this build plays the season %.2f times as fast\n", ratio);
    }

    // Where this build's time goes.
    long all = 0;
    for (long n : samples) all += n;
    if (all > 0) {
      std::printf("  where this build's time goes (%ld samples of its processor time):", all);
      for (size_t p = 0; p < kParts.size(); ++p)
        std::printf(" %s %.0f%%,", kParts[p].name, 100.0 * samples[p] / all);
      std::printf(" the rest (start-up, schedule, standings) %.0f%%\n",
                  100.0 * samples[kMaxParts] / all);
    } else if (!sampleProblem.empty()) {
      std::printf("  no samples: %s\n", sampleProblem.c_str());
    }
  }
  if (!folder.empty()) RemoveFolder(folder);
}

void BM_GeneratedLeagueSeasonThroughTheProgram(benchmark::State& state) {
  SeasonThroughTheProgram(state, true);
}
void BM_ShippedSeasonThroughTheProgram(benchmark::State& state) {
  SeasonThroughTheProgram(state, false);
}

}  // namespace

BENCHMARK(BM_GeneratedLeagueSeasonThroughTheProgram)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ShippedSeasonThroughTheProgram)->Iterations(1)->Unit(benchmark::kSecond);
