// The commit of a game stopped at every step that changes the disk: a crash
// there (nothing more reaches the disk) or a failure of that step alone (a
// full disk, a read-only file system). Whatever the point, the next open
// finds a set whose files agree with each other: the games before the failed
// commit, or those and the failed one when its record was already safe in
// the journal; the restart place, the standings, the highlights and the
// schedule header's list say the same; no journal is left behind.
#include "season/game_commit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/end_of_game.h"
#include "manager/rotation.h"
#include "platform/journal.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "season/schedule_records.h"
#include "stats/game_stats.h"
#include "stats/report.h"
#include "stats/stats_fixture.h"
#include "support/stat_set.h"

namespace {

class GameCommitTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    schedule = ScheduleState{};
    rotation = RotationState{};
    settings.DataPath = folder.path() + "/";
    settings.ScheduleModeOn = true;
    settings.ScheduleDate = "05/01/98";
    settings.GamesToPlay = kGames;
    schedule.ScheduleSlot = 1;
  }

  // A statistics run on `base`, in slot 1 of a schedule of its own (a
  // header lists ten sets at most).
  void OpenRun(const std::string& base) {
    settings.StatFileBase = base;
    settings.ScheduleFile = base + ".SCH";
    folder.Write(settings.ScheduleFile,
                 NewScheduleHeader(ScheduleLongRecord) +
                     DateRecord(ScheduleLongRecord, "05/01/98", {{"HAWKS", "OWLS", ""}}));
    ASSERT_TRUE(OpenStatFiles());
  }

  // Game g: the visitors win g + 1 to 1 on g + 3 hits to 2; each side's
  // first batter scores and hits it all, each starter goes the whole way.
  static void PlayGame(long g) {
    GameState& s = game;
    for (long t = 1; t <= 2; ++t) {
      const long runs = t == 1 ? g + 1 : 1, hits = t == 1 ? g + 3 : 2;
      s.TeamRuns[t] = runs, s.TeamHits[t] = hits;
      s.GameRuns(1, t) = runs, s.GameHits(1, t) = hits, s.GameAtBats(1, t) = hits + 1;
      s.GameRunsAllowed(10, 3 - t) = runs, s.GameHitsAllowed(10, 3 - t) = hits;
      s.GameOutsPitched(10, t) = 27;
      s.PlayedPosition(1, t, 1 + 1) = 1;
    }
    s.WinningPitcherTeam = 1, s.WinningPitcher = 10;
    s.LosingPitcherTeam = 2, s.LosingPitcher = 10;
    RecordGameStats();
    highlights.HighlightText = "Al Hawk1, game " + std::to_string(g);
    RecordHighlight();
    BookGameInStandings();
  }

  // The next run on `base`, with nothing of the last one left in memory: it
  // reads the restart files and opens the set; the set's books.
  testing_support::StatSetBooks NextRun(const std::string& base, ResumePoint& place) {
    statFiles = StatFileState{};
    ResetStatTables();
    CloseResultsFile();
    frame = FrameState{};
    standings = StandingsState{};
    settings.StatFileBase = base;
    EXPECT_TRUE(ReadRestartFiles(place));
    EXPECT_TRUE(OpenStatFiles());
    return testing_support::ReadStatSetBooks(folder.path() + "/", base);
  }

  static constexpr long kGames = 2;
};

TEST_F(GameCommitTest, EveryFailurePointLeavesAWholeSet) {
  // The steps of two games and the end of the run, counted once without a fault.
  long steps = 0;
  {
    OpenRun("CLEAN");
    platform::ClearJournalFault();
    for (long g = 1; g <= kGames; ++g, ++frame.GamesPlayed, ++frame.SeriesGamesPlayed) {
      PlayGame(g);
      ASSERT_TRUE(CommitGame());
    }
    CloseStatJournal();
    steps = platform::JournalStepsTaken();
    const testing_support::StatSetBooks books =
        testing_support::ReadStatSetBooks(folder.path() + "/", "CLEAN");
    ASSERT_EQ(books.problem, "");
    ASSERT_EQ(books.games, kGames);
  }
  ASSERT_GT(steps, 10);
  // A crash at the step, or that step alone failing: a full disk or a
  // read-only file system, by turns.
  int number = 0;
  for (const platform::JournalFault kind :
       {platform::JournalFault::Crash, platform::JournalFault::Fail}) {
    for (int n = 1; n <= steps; ++n) {
      const struct {
        platform::JournalFault kind;
        int error;
      } c{kind, kind == platform::JournalFault::Crash ? EIO : n % 2 ? ENOSPC : EROFS};
      const std::string base = "C" + std::to_string(++number);
      SCOPED_TRACE(std::string(c.kind == platform::JournalFault::Crash ? "crash" : "failure") +
                   " at step " + std::to_string(n) + " (" + std::strerror(c.error) + "), set " +
                   base);
      // The run, stopped at step n.
      frame = FrameState{};
      standings = StandingsState{};
      OpenRun(base);
      for (int k = 0; k < 4; ++k) device.Key('x');  // for the messages
      platform::InjectJournalFault(n, c.kind, c.error);
      long failedGame = 0;
      for (long g = 1; g <= kGames; ++g, ++frame.GamesPlayed, ++frame.SeriesGamesPlayed) {
        PlayGame(g);
        if (!CommitGame()) {
          failedGame = g;
          break;
        }
      }
      CloseStatJournal();
      if (failedGame > 0) {
        EXPECT_TRUE(statFiles.SaveFailed);
        EXPECT_NE(LastWaitScreen().find(std::strerror(c.error)), std::string::npos)
            << LastWaitScreen();
      }
      platform::ClearJournalFault();

      ResumePoint place;
      const testing_support::StatSetBooks books = NextRun(base, place);
      EXPECT_EQ(books.problem, "");
      const long k = books.games;
      if (failedGame == 0)
        EXPECT_EQ(k, kGames);
      else
        EXPECT_TRUE(k == failedGame - 1 || k == failedGame) << k << " games";
      EXPECT_EQ(books.headerGames, k);
      EXPECT_EQ(books.highlights, k);
      EXPECT_EQ(place.Found, k > 0);
      EXPECT_EQ(frame.GamesPlayed, k);
      EXPECT_EQ(place.SeriesGamesPlayed, k);
      long decisions = 0;
      for (long i = 1; i <= standings.StandingsCount; ++i)
        decisions += standings.StandingsTable[i].Wins + standings.StandingsTable[i].Losses;
      EXPECT_EQ(decisions, 2 * k);
      ReadScheduleStatList();
      EXPECT_EQ(schedule.ScheduleStatFileCount > 0 &&
                    schedule.ScheduleStatFiles[schedule.ScheduleStatFileCount] == base,
                k > 0);
      EXPECT_EQ(testing_support::LeftoverFiles(folder.path()), std::vector<std::string>{});
      CloseStatJournal();
    }
  }
}

TEST_F(GameCommitTest, APowerLossAtEveryStepLeavesAWholeSet) {
  // Two games with a wait for a person between them (the journal flushed
  // there); the power fails at each step: nothing more reaches the disk and
  // every write not yet flushed is lost. The next open finds a whole set,
  // with the first game whenever the flush at the wait was made.
  const auto play = [this](const std::string& base, int& flushedAfter) {
    OpenRun(base);
    for (long g = 1; g <= kGames; ++g, ++frame.GamesPlayed, ++frame.SeriesGamesPlayed) {
      PlayGame(g);
      if (!CommitGame()) break;
      platform::BeforeWaiting();
      if (g == 1) flushedAfter = platform::JournalStepsTaken();
    }
    CloseStatJournal();
  };
  int flushedAfter = 0;
  platform::ClearJournalFault();
  play("CLEAN", flushedAfter);
  const int steps = platform::JournalStepsTaken();
  ASSERT_GT(steps, flushedAfter);
  for (int n = 1; n <= steps; ++n) {
    const std::string base = "P" + std::to_string(n);
    SCOPED_TRACE("power lost at step " + std::to_string(n));
    frame = FrameState{};
    standings = StandingsState{};
    for (int k = 0; k < 4; ++k) device.Key('x');  // for the messages
    platform::StartPowerLossModel();
    platform::InjectJournalFault(n, platform::JournalFault::Crash, EIO);
    int unused = 0;
    play(base, unused);
    platform::PowerLoss();
    platform::ClearJournalFault();
    ResumePoint place;
    const testing_support::StatSetBooks books = NextRun(base, place);
    EXPECT_EQ(books.problem, "");
    EXPECT_LE(books.games, kGames);
    if (n > flushedAfter) {
      EXPECT_GE(books.games, 1);
    }
    EXPECT_EQ(books.headerGames, books.games);
    EXPECT_EQ(books.highlights, books.games);
    EXPECT_EQ(frame.GamesPlayed, books.games);
    EXPECT_EQ(place.Found, books.games > 0);
    CloseStatJournal();
  }
}

TEST_F(GameCommitTest, ATotalThatWouldPassTheLimitIsRefused) {
  // A batter one game short of 2147483647 at-bats: the next game is not
  // booked anywhere, the message says why, and the run stops.
  OpenRun("BIG");
  PlayGame(1);
  ASSERT_TRUE(CommitGame());
  const long e = SearchStatRec(statFiles.BatterStats, TeamStatKey(1, "Hawk1, Al"));
  ASSERT_GT(e, 0);
  SetStatField(statFiles.BatterStats[e], BatAtBats, 2147483647 - 2);
  ASSERT_TRUE(WriteStatFiles(false));
  const std::string stb = folder.Read("BIG.STB"), sts = folder.Read("BIG.STS");
  frame.GamesPlayed = frame.SeriesGamesPlayed = 1;
  device.Key('x');
  PlayGame(2);  // 6 more at-bats
  EXPECT_FALSE(CommitGame());
  EXPECT_NE(LastWaitScreen().find("would pass 2147483647"), std::string::npos) << LastWaitScreen();
  EXPECT_TRUE(statFiles.SaveFailed);
  EXPECT_EQ(StatField(statFiles.BatterStats[e], BatAtBats), 2147483647 - 2);  // never wrapped
  EXPECT_EQ(folder.Read("BIG.STB"), stb);
  EXPECT_EQ(folder.Read("BIG.STS"), sts);
  EXPECT_EQ(DecodeRestartRecord(folder.Read("BIG.RES")).GamesPlayed, 1);
}

TEST_F(GameCommitTest, AKilledRunsTemporaryFilesAreRemovedAtTheNextOpen) {
  // Left by the atomic replace of a run that is no longer there (no process
  // has pid 0x7ffffff0): the set's and the game's work files go; one of a
  // running writer, another set's and a user's own files stay.
  const std::string running = ".LEFT.STB.tmp" + std::to_string(::getpid()) + "-3";
  for (const char* name :
       {".LEFT.STF.tmp2147483632-0", ".LEFT.STS.tmp2147483632-12", ".~BOX.PRN.tmp2147483632-1",
        "LEFT.STF.tmp1-1", ".LEFT.notes.tmp2147483632-0", ".OTHER.STB.tmp2147483632-0"})
    folder.Write(name, "x");
  folder.Write(running, "x");
  settings.StatFileBase = "LEFT";
  ASSERT_TRUE(OpenStatFiles());
  EXPECT_FALSE(folder.Exists(".LEFT.STF.tmp2147483632-0"));
  EXPECT_FALSE(folder.Exists(".LEFT.STS.tmp2147483632-12"));
  EXPECT_FALSE(folder.Exists(".~BOX.PRN.tmp2147483632-1"));  // the box score's work file
  EXPECT_TRUE(folder.Exists(".OTHER.STB.tmp2147483632-0"));  // another set's
  EXPECT_TRUE(folder.Exists(running));
  EXPECT_TRUE(folder.Exists("LEFT.STF.tmp1-1"));
  EXPECT_TRUE(folder.Exists(".LEFT.notes.tmp2147483632-0"));
}

}  // namespace

namespace {

TEST_F(GameCommitTest, AReportOfAKilledRunHasItsLastGames) {
  // The first game in the files, the second's record written into the
  // journal and the run killed before it was flushed: the report writes the
  // second game into the files before it reads them.
  platform::ClearJournalFault();
  OpenRun("REP");
  PlayGame(1);
  ASSERT_TRUE(CommitGame());
  ASSERT_TRUE(WriteCommittedGames());
  ++frame.GamesPlayed, ++frame.SeriesGamesPlayed;
  // The second game's commit: its record's write, then its flush.
  platform::InjectJournalFault(2, platform::JournalFault::Crash);
  PlayGame(2);
  ASSERT_TRUE(CommitGame());
  device.Key('x');
  CloseStatJournal();
  platform::ClearJournalFault();
  EXPECT_EQ(folder.Read("REP.STS").size(), StatGameRecordLength);
  EXPECT_TRUE(folder.Exists(".REP.STJ"));
  statFiles = StatFileState{};
  ResetStatTables();
  settings.StatFileBase.clear();
  std::string reportFile;
  StatReport(folder.Path("REP.STS"), reportFile, StatReportRequest{});
  EXPECT_EQ(folder.Read("REP.STS").size(), kGames * StatGameRecordLength);
  EXPECT_FALSE(folder.Exists(".REP.STJ"));
  EXPECT_EQ(testing_support::ReadStatSetBooks(folder.path() + "/", "REP").problem, "");
}

}  // namespace
