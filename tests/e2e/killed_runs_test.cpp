// The real program killed, signalled or out of disk in the middle of a
// statistics run: the set it leaves holds whole games only (every total adds
// up to ".STS"), the next run finishes what was committed and removes the
// journal, and a schedule resumes after the last game committed so that a
// rerun books every game exactly once. The runs go side by side, one folder
// each, with copies of the shipped message, stadium and team files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "season/schedule_records.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "support/child_run.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "support/stat_set.h"
#include "support/temp_folder.h"

namespace {

using testing_support::ChildRun;
using testing_support::TempFolder;

// The bytes of the journal's records: the file is grown ahead of them with
// zeros, so its length says little of the games committed. It is read from
// its start up to the first stretch of zeros no record holds (the zeros
// ahead of the records run to megabytes, and the runs are watched often).
long JournalBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::string chunk(64 << 10, '\0');
  long end = 0;
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
    if (n <= 0) break;
    const size_t last =
        std::string_view(chunk.data(), static_cast<size_t>(n)).find_last_not_of('\0');
    if (last == std::string::npos) break;
    end = static_cast<long>(at) + static_cast<long>(last) + 1;
    at += n;
  }
  ::close(fd);
  return end;
}

class KilledRunsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    const std::vector<std::string> files = testing_support::ShippedTeamFiles();
    ASSERT_GE(files.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      teamFiles[i] = files[i];
      stems[i] = files[i].substr(0, files[i].rfind('.'));
    }
    seed = std::random_device{}();
    rng.seed(seed);
  }

  // The home folder of a run: the message and stadium files and the two teams.
  void FillHome(const TempFolder& folder) const {
    testing_support::CopyShippedFiles(
        folder, {"BASEBALL.MSG", "STADIUM.TXT", teamFiles[0].c_str(), teamFiles[1].c_str()});
  }

  // Brings the set in `folder` up to date as the next open does, and reads
  // its books; the set's lock is given up again, as a main-menu pass does.
  testing_support::StatSetBooks Recovered(const std::string& folder, const std::string& base) {
    settings = Settings{};
    settings.WritePath = folder + "/";
    settings.StatFileBase = base;
    EXPECT_TRUE(RecoverStatSet());
    const testing_support::StatSetBooks books =
        testing_support::ReadStatSetBooks(settings.WritePath, base);
    ResetStatTables();
    return books;
  }

  // Signals each child once the journal of its set has grown to a random
  // length (a few games to some thirty: a game's record holds the bytes of
  // the totals it changed), a moment (0-3 ms) later, while most of the run's
  // games are still to come even when this process is slow to look.
  void SignalAtTargets(std::vector<ChildRun>& children, const std::vector<TempFolder>& folders,
                       const std::string& base, const std::vector<int>& signals) {
    std::uniform_int_distribution<long> target(6 << 10, 50 << 10), pause(0, 3000);
    std::vector<long> targets, pauses;
    for (size_t i = 0; i < children.size(); ++i) {
      targets.push_back(target(rng));
      pauses.push_back(pause(rng));
    }
    std::vector<bool> sent(children.size(), false);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (size_t done = 0; done < children.size() && std::chrono::steady_clock::now() < end;) {
      for (size_t i = 0; i < children.size(); ++i) {
        children[i].Drain();
        if (sent[i] || JournalBytes(folders[i].Path("." + base + ".STJ")) < targets[i]) continue;
        std::this_thread::sleep_for(std::chrono::microseconds(pauses[i]));
        children[i].Signal(signals[i]);
        sent[i] = true;
        ++done;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (size_t i = 0; i < children.size(); ++i)
      EXPECT_TRUE(sent[i]) << "run " << i
                           << " never reached its target: " << children[i].LastText();
  }

  std::string teamFiles[2], stems[2];
  unsigned seed = 0;
  std::mt19937 rng;
};

TEST_F(KilledRunsTest, SeriesKilledAtRandomMomentsKeepsWholeGames) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  constexpr size_t kRuns = 3;
  std::vector<TempFolder> folders(kRuns);
  std::vector<ChildRun> children(kRuns);
  const std::vector<std::string> series = {"/V:" + stems[0], "/H:" + stems[1], "/N:300", "/VAM",
                                           "/HAM",           "/DEL:0",         "/ST:K",  "/X"};
  for (size_t i = 0; i < kRuns; ++i) {
    FillHome(folders[i]);
    ASSERT_TRUE(children[i].Start(folders[i].path(), series));
  }
  SignalAtTargets(children, folders, "K", std::vector<int>(kRuns, SIGKILL));
  std::vector<long> kept(kRuns);
  for (size_t i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(children[i].Wait(3000), 128 + SIGKILL) << children[i].LastText();
    const testing_support::StatSetBooks books = Recovered(folders[i].path(), "K");
    EXPECT_EQ(books.problem, "");
    EXPECT_GE(books.games, 1);
    EXPECT_EQ(books.headerGames, books.games);  // counted with the game it saved
    EXPECT_EQ(testing_support::LeftoverFiles(folders[i].path()), std::vector<std::string>{});
    kept[i] = books.games;
  }
  // A second run adds its games to what the killed one kept.
  std::vector<ChildRun> reruns(kRuns);
  for (size_t i = 0; i < kRuns; ++i)
    ASSERT_TRUE(reruns[i].Start(folders[i].path(), {"/V:" + stems[0], "/H:" + stems[1], "/N:2",
                                                    "/VAM", "/HAM", "/DEL:0", "/ST:K", "/X"}));
  for (size_t i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("rerun " + std::to_string(i));
    EXPECT_EQ(reruns[i].Wait(10000), 0) << reruns[i].LastText();
    const testing_support::StatSetBooks books =
        testing_support::ReadStatSetBooks(folders[i].path() + "/", "K");
    EXPECT_EQ(books.problem, "");
    EXPECT_EQ(books.games, kept[i] + 2);
    EXPECT_EQ(testing_support::LeftoverFiles(folders[i].path()), std::vector<std::string>{});
  }
}

TEST_F(KilledRunsTest, ScheduleStoppedBySignalsResumesAndBooksEachGameOnce) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  // 90 dates of two games: 180 games, more than a run plays before the
  // journal reaches its target (the runs play at full speed).
  std::string sch = NewScheduleHeader(ScheduleLongRecord);
  for (int d = 1; d <= 90; ++d) {
    char date[9];
    std::snprintf(date, sizeof date, "%02d/%02d/98", 5 + (d - 1) / 30, 1 + (d - 1) % 30);
    sch +=
        DateRecord(ScheduleLongRecord, date, {{stems[0], stems[1], ""}, {stems[1], stems[0], ""}});
  }
  constexpr long kGames = 180;
  // A kill, and the signals that take the quit road.
  const std::vector<int> signals = {SIGKILL, SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  std::vector<TempFolder> folders(signals.size());
  std::vector<ChildRun> children(signals.size());
  const std::vector<std::string> run = {"/SCH:TEST.SCH", "/DEL:0", "/ST:S", "/X"};
  for (size_t i = 0; i < signals.size(); ++i) {
    FillHome(folders[i]);
    folders[i].Write("TEST.SCH", sch);
    ASSERT_TRUE(children[i].Start(folders[i].path(), run));
  }
  SignalAtTargets(children, folders, "S", signals);
  for (size_t i = 0; i < signals.size(); ++i) {
    SCOPED_TRACE("signal " + std::to_string(signals[i]));
    if (signals[i] == SIGKILL) {
      EXPECT_EQ(children[i].Wait(3000), 128 + SIGKILL) << children[i].LastText();
    } else {
      // The quit road: within a second, a normal end, the journal emptied
      // into the files, and the place kept with the last game counted.
      EXPECT_EQ(children[i].Wait(1000), 0) << children[i].LastText();
      EXPECT_EQ(testing_support::LeftoverFiles(folders[i].path()), std::vector<std::string>{});
    }
    const testing_support::StatSetBooks books = Recovered(folders[i].path(), "S");
    EXPECT_EQ(books.problem, "");
    EXPECT_EQ(books.headerGames, books.games);
    const RestartRecord place = DecodeRestartRecord(folders[i].Read("S.RES"));
    EXPECT_EQ(place.GamesPlayed, books.games);
    EXPECT_LT(books.games, kGames);
  }
  // The reruns resume where each stopped: every game of the schedule once.
  std::vector<ChildRun> reruns(signals.size());
  for (size_t i = 0; i < signals.size(); ++i) ASSERT_TRUE(reruns[i].Start(folders[i].path(), run));
  for (size_t i = 0; i < signals.size(); ++i) {
    SCOPED_TRACE("rerun after signal " + std::to_string(signals[i]));
    EXPECT_EQ(reruns[i].Wait(15000), 0) << reruns[i].LastText();
    const testing_support::StatSetBooks books =
        testing_support::ReadStatSetBooks(folders[i].path() + "/", "S");
    EXPECT_EQ(books.problem, "");
    EXPECT_EQ(books.games, kGames);
    EXPECT_EQ(books.headerGames, kGames);
    for (const char* ext : {"S.RES", "S.ROT", "S.STD"}) EXPECT_FALSE(folders[i].Exists(ext)) << ext;
    EXPECT_EQ(testing_support::LeftoverFiles(folders[i].path()), std::vector<std::string>{});
  }
}

TEST_F(KilledRunsTest, AFullDiskStopsTheRunWithTheGamesCommitted) {
  // No file may grow past 40 KiB: after a few games the journal cannot take
  // the next commit. The message names the file, a key ends the "/X" run,
  // and the set holds the games before it.
  TempFolder folder;
  FillHome(folder);
  ChildRun child;
  ASSERT_TRUE(child.Start(
      folder.path(),
      {"/V:" + stems[0], "/H:" + stems[1], "/N:100", "/VAM", "/HAM", "/DEL:0", "/ST:K", "/X"},
      40 << 10));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (child.Output().find("were not saved") == std::string::npos && child.Running() &&
         std::chrono::steady_clock::now() < end) {
    child.Drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(child.Output().find("were not saved"), std::string::npos);
  EXPECT_NE(child.Output().find(".K.STJ: File too large"), std::string::npos);
  child.Send("\r");
  EXPECT_EQ(child.Wait(5000), 0);
  const testing_support::StatSetBooks books = Recovered(folder.path(), "K");
  EXPECT_EQ(books.problem, "");
  EXPECT_GE(books.games, 1);
  EXPECT_LT(books.games, 100);
  EXPECT_EQ(books.headerGames, books.games);
}

TEST_F(KilledRunsTest, ASecondRunOnASetIsTurnedAwayAndTheFirstKeepsItsBooks) {
  // Two runs in one folder on one set: the second says that another run
  // uses the set and ends ("/X") at a key without writing a byte of it;
  // the first's set stays in step with its games. Once the first is gone
  // (killed: the kernel drops its lock) a run on the set works again.
  TempFolder folder;
  FillHome(folder);
  const auto run = [&](int visitor, const char* games) {
    return std::vector<std::string>{"/V:" + stems[visitor],
                                    "/H:" + stems[1 - visitor],
                                    std::string("/N:") + games,
                                    "/VAM",
                                    "/HAM",
                                    "/DEL:0",
                                    "/ST:D",
                                    "/X"};
  };
  ChildRun first;
  ASSERT_TRUE(first.Start(folder.path(), run(0, "20000")));
  const auto waitFor = [](ChildRun& child, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done() && child.Running() && std::chrono::steady_clock::now() < end) {
      child.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(waitFor(first, [&] { return JournalBytes(folder.Path(".D.STJ")) > (20 << 10); }))
      << first.LastText();
  ChildRun second;
  ASSERT_TRUE(second.Start(folder.path(), run(1, "20000")));
  EXPECT_TRUE(waitFor(second, [&] {
    return second.Output().find("is being used by another run") != std::string::npos;
  })) << second.LastText();
  second.Send("\r");
  EXPECT_EQ(second.Wait(5000), 0) << second.LastText();
  EXPECT_TRUE(first.Running());
  first.Signal(SIGKILL);
  EXPECT_EQ(first.Wait(3000), 128 + SIGKILL);
  const testing_support::StatSetBooks books = Recovered(folder.path(), "D");
  EXPECT_EQ(books.problem, "");
  EXPECT_GE(books.games, 1);
  EXPECT_EQ(books.headerGames, books.games);
  ChildRun third;
  ASSERT_TRUE(third.Start(folder.path(), run(1, "2")));
  EXPECT_EQ(third.Wait(10000), 0) << third.LastText();
  EXPECT_EQ(testing_support::ReadStatSetBooks(folder.path() + "/", "D").games, books.games + 2);
}

TEST_F(KilledRunsTest, AReportOfASetInProgressReadsWholeGamesAndChangesNothing) {
  // This test's process reads the set as the report does while a run
  // writes it: every read finds the books in step, the games only grow,
  // and the run's journal is never replayed or removed by the reader.
  TempFolder folder;
  FillHome(folder);
  ChildRun child;
  ASSERT_TRUE(child.Start(folder.path(), {"/V:" + stems[0], "/H:" + stems[1], "/N:20000", "/VAM",
                                          "/HAM", "/DEL:0", "/ST:R", "/X"}));
  settings = Settings{};
  settings.WritePath = folder.path() + "/";
  long lastGames = 0;
  int reads = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (long target = 10 << 10; reads < 12 && std::chrono::steady_clock::now() < end;) {
    child.Drain();
    if (JournalBytes(folder.Path(".R.STJ")) < target) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      continue;
    }
    SCOPED_TRACE("read " + std::to_string(reads));
    target += 10 << 10;
    platform::FileSetLock reading;
    ASSERT_TRUE(RecoverStatSetForReading(folder.path() + "/R", reading));
    const testing_support::StatSetBooks books =
        testing_support::ReadStatSetBooks(folder.path() + "/", "R");
    reading.Release();
    EXPECT_EQ(books.problem, "");
    EXPECT_EQ(books.headerGames, books.games);
    EXPECT_GE(books.games, lastGames);
    EXPECT_TRUE(folder.Exists(".R.STJ"));
    lastGames = books.games;
    ++reads;
  }
  EXPECT_EQ(reads, 12) << child.LastText();
  EXPECT_TRUE(child.Running());
  child.Signal(SIGKILL);
  EXPECT_EQ(child.Wait(3000), 128 + SIGKILL);
  const testing_support::StatSetBooks books = Recovered(folder.path(), "R");
  EXPECT_EQ(books.problem, "");
  EXPECT_GE(books.games, lastGames);
}

}  // namespace
