// A whole season, as a user plays one: a 30-club league of teams this
// benchmark writes itself, on a 162-game schedule (15 games a date, 162
// dates), run from the command line at delay 0 in standings mode, without
// and with a statistics file ("/ST:"), five times each way by turns. It
// prints the times of the round with the middle ratio and that ratio: the
// cost of the statistics run, every game of it committed to disk. It runs
// at the disk's own speed and with a slow disk (2 ms added to every flush
// through the platform layer), and prints the time the run really waited
// for its flushes (every flush is made on the run's one thread).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "generated_league.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/memory_device.h"
#include "season/schedule.h"
#include "shell/startup.h"
#include "stats/stat_files.h"

namespace {

using generated_league::kClubs;
using generated_league::kDates;

// The program's clock as a run at full speed sees it: real time, but a
// sleep (there are none at delay 0 in standings mode) only moves it on.
class PlayClock final : public platform::Clock {
 public:
  void SleepMs(int ms) override {
    if (ms > 0) slept_ += ms;
  }
  int64_t NowMs() override { return system_.NowMs() + slept_; }
  double SecondsSinceMidnight() override { return 43200.0 + NowMs() / 1000.0; }

 private:
  platform::SystemClock system_;
  int64_t slept_ = 0;
};

// Plays the season in the folder (the current folder during the run); the
// seconds it took.
double PlaySeason(const std::string& folder, bool withStatistics, std::string& problem) {
  for (const char* ext : {".STS", ".STB", ".STP", ".STF", ".STH", ".RES", ".ROT", ".STD"})
    platform::DeleteFile(folder + "/BENCH" + ext);
  platform::MemoryDevice device(25, 80);
  PlayClock clock;
  platform::SetDevice(&device);
  platform::SetClock(&clock);
  std::vector<std::string> args = {"/SCH:SEASON.SCH", "/DEL:0", "/X"};
  if (withStatistics) args.push_back("/ST:BENCH");
  const auto start = std::chrono::steady_clock::now();
  try {
    (void)WINMAIN(args);
  } catch (const std::exception& e) {
    problem = std::string("the season stopped: ") + e.what();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  platform::SetDevice(nullptr);
  platform::SetClock(nullptr);
  if (withStatistics && problem.empty()) {
    const long games = static_cast<long>(platform::FileSize(folder + "/BENCH.STS").value_or(0) /
                                         StatGameRecordLength);
    if (games != kClubs * kDates / 2)
      problem = "the statistics hold " + std::to_string(games) + " games";
  }
  return seconds;
}

void BM_SeasonWithAndWithoutStatistics(benchmark::State& state) {
  // The league in a folder of its own, beside the shipped message and
  // stadium files (the only files of the home folder a run needs).
  char pattern[] = "/tmp/vellamore-season-XXXXXX";
  const std::string folder = ::mkdtemp(pattern) ? pattern : "";
  std::string here = __FILE__;
  here = here.substr(0, here.rfind('/'));
  const std::string home = here.substr(0, here.rfind('/')) + "/data";
  for (const char* name : {"BASEBALL.MSG", "STADIUM.TXT"}) {
    std::string bytes;
    (void)platform::ReadFileBytes(home + "/" + name, bytes);
    (void)platform::AtomicReplaceFile(folder + "/" + name, bytes);
  }
  // Dated an hour back, as a user's files are: a team file written a
  // moment ago is read again at every load until its stamp can be trusted.
  (void)(generated_league::WriteLeague(folder) && generated_league::AgeFolder(folder));
  const std::string previous = platform::CurrentFolder();
  (void)platform::ChangeFolder(folder);
  const int addedFlushMs = static_cast<int>(state.range(0));
  platform::SetAddedFlushDelay(addedFlushMs);
  if (addedFlushMs > 0) std::printf("a slow disk: %d ms added to every flush\n", addedFlushMs);
  for (auto _ : state) {
    // The season is played five times each way, by turns; each round's two
    // runs meet the machine in much the same state, and the middle round's
    // ratio is the result (a busy machine or disk slows single runs a lot).
    constexpr int kRounds = 5;
    std::string problem;
    struct Round {
      double plain = 0, withStats = 0;
      platform::JournalFlushTimes times{};
    };
    std::vector<Round> rounds;
    for (int k = 0; k < kRounds; ++k) {
      Round r;
      r.plain = PlaySeason(folder, false, problem);
      const platform::JournalFlushTimes before = platform::JournalFlushTotals();
      r.withStats = PlaySeason(folder, true, problem);
      const platform::JournalFlushTimes after = platform::JournalFlushTotals();
      r.times.count = after.count - before.count;
      r.times.seconds = after.seconds - before.seconds;
      r.times.commits = after.commits - before.commits;
      r.times.commitSeconds = after.commitSeconds - before.commitSeconds;
      std::printf("  round %d: %.2f s without statistics, %.2f s with, ratio %.2f\n", k + 1,
                  r.plain, r.withStats, r.withStats / r.plain);
      rounds.push_back(r);
    }
    std::sort(rounds.begin(), rounds.end(), [](const Round& a, const Round& b) {
      return a.withStats / a.plain < b.withStats / b.plain;
    });
    const Round& middle = rounds[kRounds / 2];
    const double plain = middle.plain, withStats = middle.withStats;
    const platform::JournalFlushTimes& times = middle.times;
    if (!problem.empty()) state.SkipWithError(problem.c_str());
    state.counters["games"] = kClubs * kDates / 2;
    state.counters["plain_s"] = plain;
    state.counters["stats_s"] = withStats;
    state.counters["ratio"] = withStats / plain;
    state.counters["flushes"] = static_cast<double>(times.count);
    state.counters["flush_s"] = times.seconds;
    std::printf("season of %d games: %.2f s without statistics, %.2f s with, ratio %.2f\n",
                kClubs * kDates / 2, plain, withStats, withStats / plain);
    // A flush every 100 ms of play at most, each one waited for in full.
    std::printf("  %ld flushes to disk: the run waited %.2f s for them (%.2f ms each)\n",
                times.count, times.seconds, times.count ? 1000 * times.seconds / times.count : 0.0);
    // The rest of the extra time is the statistics run's own bookkeeping:
    // the season totals, rest days and season-to-date values of every game.
    state.counters["commit_s"] = times.commitSeconds;
    std::printf("  %ld commits took %.2f s in all; the bookkeeping of the statistics took %.2f s\n",
                times.commits, times.commitSeconds,
                std::max(0.0, withStats - plain - times.commitSeconds));
  }
  platform::SetAddedFlushDelay(0);
  (void)platform::ChangeFolder(previous);
  generated_league::RemoveFolder(folder);
}
// The argument: milliseconds added to every flush (0: the disk's own speed).
BENCHMARK(BM_SeasonWithAndWithoutStatistics)
    ->Arg(0)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
