// The statistics files: the byte layout of every record, the search order of
// the keys, growth of the tables, the refusal of damaged files, the write
// position of ".STS" and what a failed save does.
#include "stats/stat_files.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stats/game_stats.h"
#include "stats_fixture.h"

namespace {

// Four little-endian bytes, written out by hand.
std::string I32(uint32_t v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}
std::string Z(size_t n) {
  return std::string(n, '\0');
}

// Visitors 3 runs, 7 hits, 1 error, 5 left, 2 double plays; home 4, 9, 0, 6, 1.
void FillSmallGame() {
  GameState& g = game;
  g.TeamRuns[1] = 3, g.TeamHits[1] = 7, g.TeamErrors[1] = 1, g.TeamLeftOnBase[1] = 5,
  g.TeamDoublePlays[1] = 2;
  g.TeamRuns[2] = 4, g.TeamHits[2] = 9, g.TeamErrors[2] = 0, g.TeamLeftOnBase[2] = 6,
  g.TeamDoublePlays[2] = 1;
  g.WinningPitcherTeam = 2, g.WinningPitcher = 10;
  g.LosingPitcherTeam = 1, g.LosingPitcher = 10;
  // Hawk1: 4 at-bats against a right-hander, 1 run, 2 hits (one a double),
  // 1 RBI, 1 strikeout.
  g.GameAtBats(1, 1) = 4, g.GameAtBatsVsRight(1, 1) = 4, g.GameRuns(1, 1) = 1;
  g.GameHits(1, 1) = 2, g.GameHitsVsRight(1, 1) = 2, g.GameRbi(1, 1) = 1;
  g.GameDoubles(1, 1) = 1, g.GameDoublesVsRight(1, 1) = 1;
  g.GameStrikeouts(1, 1) = 1, g.GameStrikeoutsVsRight(1, 1) = 1;
  // The visitors' starter went the whole way (24 outs) and lost 4-3.
  g.GameOutsPitched(10, 1) = 24, g.GameRunsAllowed(10, 1) = 4, g.GameEarnedRuns(10, 1) = 3;
  g.GameHitsAllowed(10, 1) = 9, g.GameWalksAllowed(10, 1) = 2, g.GamePitcherStrikeouts(10, 1) = 5;
  g.GameBattersFaced(10, 1) = 35;
  g.GameOutsPitched(10, 2) = 27;
  // Hawk3 played first base with 9 putouts, 1 assist and one error.
  g.PlayedPosition(3, 1, 3) = 2, g.GamePutouts(3, 1, 3) = 9, g.GameAssists(3, 1, 3) = 1;
  g.PlayedPosition(10, 1, 1) = 1;
  g.PlayedPosition(10, 2, 1) = 1;
}

class StatFilesTest : public StatsFixture {};

TEST_F(StatFilesTest, GameRecordBytesFieldByField) {
  StatGameRecord r;
  r.Visitor = {"A", "E", "98Hawks", 3, 7, 1, 5, 2};
  r.Home = {"N", "W", "98Owls", 4, 9, 0, 6, 1};
  r.WinningPitcher = "OwlP10, Bo";
  r.LosingPitcher = "HawkP11, Bo";
  const std::string expected = std::string("A") +                            // 0 visitors' league
                               "E" +                                         // 1 division
                               "98Hawks     " +                              // 2 label (12)
                               I32(3) +                                      // 14 runs
                               I32(7) +                                      // 18 hits
                               I32(1) +                                      // 22 errors
                               I32(5) +                                      // 26 left on base
                               I32(2) +                                      // 30 double plays
                               "N" + "W" + "98Owls      " +                  // 34, 35, 36 home team
                               I32(4) + I32(9) + I32(0) + I32(6) + I32(1) +  // 48..64
                               "OwlP10, Bo    " +      // 68 winning pitcher (14)
                               "HawkP11, Bo   " +      // 82 losing pitcher (14)
                               std::string(14, ' ') +  // 96 no save
                               Z(2);                   // 110 always zero
  ASSERT_EQ(expected.size(), StatGameRecordLength);
  EXPECT_EQ(EncodeStatGameRecord(r), expected);
  const StatGameRecord back = DecodeStatGameRecord(expected);
  EXPECT_EQ(back.Home.Hits, 9);
  EXPECT_EQ(back.LosingPitcher, "HawkP11, Bo   ");
}

TEST_F(StatFilesTest, OneGameWritesEveryFileByteExact) {
  StartRun();
  FillSmallGame();
  Player(10, 1).PlayerUsed = true;
  Player(10, 2).PlayerUsed = true;
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));

  // ".STS": one record, the game.
  const std::string sts = folder.Read("RUN.STS");
  ASSERT_EQ(sts.size(), StatGameRecordLength);
  EXPECT_EQ(sts.substr(0, 14), "AE98Hawks     ");
  EXPECT_EQ(sts.substr(68, 28), "OwlP10, Bo    HawkP10, Bo   ");

  // ".STB": header, 18 batters in key order (league A first), sentinel.
  const std::string stb = folder.Read("RUN.STB");
  ASSERT_EQ(stb.size(), 20 * StatBatterRecordLength);
  const std::string header =
      Z(30) + I32(19) /* 30 sentinel element */ + I32(0) /* 34 games completed */ + Z(162 - 38);
  EXPECT_EQ(stb.substr(0, 162), header);
  const std::string hawk1 = std::string("A98Hawks     Hawk1, Al       ")  // 0 key (29)
                            + "R"                                         // 29 bats
                            + I32(0)                     // 30 games completed before his game
                            + I32(1)                     // 34 games
                            + I32(4) + I32(4) + I32(0)   // 38 at-bats, vs R, vs L
                            + I32(1)                     // 50 runs
                            + I32(2) + I32(2) + I32(0)   // 54 hits, vs R, vs L
                            + I32(1)                     // 66 RBI
                            + I32(1) + I32(1) + I32(0)   // 70 doubles
                            + Z(12)                      // 82 triples
                            + Z(12)                      // 94 home runs
                            + I32(0) + I32(0)            // 106 SB, 110 CS
                            + Z(12)                      // 114 walks
                            + I32(0)                     // 126 hit by pitch
                            + I32(1) + I32(1) + I32(0)   // 130 strikeouts
                            + I32(0)                     // 142 errors
                            + I32(1)                     // 146 hitting streak
                            + I32(0) + I32(0) + I32(0);  // 150 GIDP, 154 SH, 158 SF
  ASSERT_EQ(hawk1.size(), StatBatterRecordLength);
  EXPECT_EQ(stb.substr(162, 162), hawk1);
  EXPECT_EQ(stb.substr(19 * 162, 29), std::string(29, 'Z'));
  EXPECT_EQ(stb.substr(19 * 162 + 29), Z(162 - 29));

  // ".STP": the two pitchers who pitched; the Hawks' starter first.
  const std::string stp = folder.Read("RUN.STP");
  ASSERT_EQ(stp.size(), 4 * StatPitcherRecordLength);
  const std::string hawkP10 = std::string("A98Hawks     HawkP10, Bo     ")  // 0 key
                              + "R"                                         // 29 throws
                              + I32(0)                                      // 30 games completed
                              + I32(1) + I32(1)                             // 34 games, 38 started
                              + I32(1) + I32(0)           // 42 complete, 46 shutouts
                              + I32(8) + I32(0)           // 50 innings, 54 extra outs
                              + I32(4) + I32(3)           // 58 runs, 62 earned
                              + I32(9) + Z(12)            // 66 hits, 70-78 2B 3B HR
                              + I32(2) + I32(0) + I32(5)  // 82 BB, 86 HBP, 90 SO
                              + I32(0) + I32(1) + I32(0)  // 94 W, 98 L, 102 SV
                              + I32(0) + I32(35)          // 106 blown, 110 faced
                              + I32(3)                    // 114 rest: INT(SQR(6) + 1)
                              + I32(0)                    // 118 day (no schedule)
                              + I32(1);                   // 122 games in a row
  ASSERT_EQ(hawkP10.size(), StatPitcherRecordLength);
  EXPECT_EQ(stp.substr(126, 126), hawkP10);

  // ".STF": the Hawks' first baseman and pitcher, the Owls' pitcher.
  const std::string stf = folder.Read("RUN.STF");
  ASSERT_EQ(stf.size(), 5 * StatFielderRecordLength);
  std::string hawk3 = std::string("A98Hawks     Hawk3, Al       ") + "R"  // key, hand
                      + I32(1);                                           // 30 games in the field
  for (long p = 1; p <= 12; ++p) hawk3 += I32(p == 3 ? 1 : 0);            // 34 games at P..PR
  for (long p = 1; p <= 10; ++p) hawk3 += I32(p == 3 ? 1 : 0);            // 82 errors at p
  for (long p = 1; p <= 10; ++p) hawk3 += I32(p == 3 ? 9 : 0);            // 122 putouts
  for (long p = 1; p <= 10; ++p) hawk3 += I32(p == 3 ? 1 : 0);            // 162 assists
  ASSERT_EQ(hawk3.size(), StatFielderRecordLength);
  EXPECT_EQ(stf.substr(202, 202), hawk3);
}

TEST_F(StatFilesTest, KeysSortByByteValue) {
  NewStatTable(statFiles.BatterStats);
  // Lower case after every upper case; league "A" before league "N".
  for (const char* name : {"smith, Al", "Smith, Al", "Adams, Bo"})
    FindOrInsertStatRec(statFiles.BatterStats, StatKey("N", "98Owls", name), "R");
  FindOrInsertStatRec(statFiles.BatterStats, StatKey("A", "98Owls", "Zed, Ed"), "R");
  const StatTable& t = statFiles.BatterStats;
  ASSERT_EQ(t.Sentinel(), 5);
  EXPECT_EQ(t[1].substr(13, 16), "Zed, Ed         ");
  EXPECT_EQ(t[2].substr(13, 16), "Adams, Bo       ");
  EXPECT_EQ(t[3].substr(13, 16), "Smith, Al       ");
  EXPECT_EQ(t[4].substr(13, 16), "smith, Al       ");
  EXPECT_EQ(t[5].substr(0, 29), std::string(29, 'Z'));
  // Found again, not inserted twice; names agreeing in 16 characters share.
  EXPECT_EQ(FindOrInsertStatRec(statFiles.BatterStats, StatKey("N", "98Owls", "Smith, Al"), "R"),
            3);
  EXPECT_EQ(SearchStatRec(t, StatKey("N", "98Owls", "Nobody, No")), 0);
}

TEST_F(StatFilesTest, APlayerIsFoundWhereverHisRecordMovedAndOnlyHe) {
  // Keys: the league's first letter (a blank for none), the label and the
  // name blank-padded or cut.
  EXPECT_EQ(StatKey("", "123456789012345", "12345678901234567890"),
            " 123456789012"
            "1234567890123456");
  EXPECT_EQ(StatKey("National", "98Owls", "Al"), "N98Owls      Al              ");
  NewStatTable(statFiles.BatterStats);
  StatTable& t = statFiles.BatterStats;
  const std::string smith = StatKey("N", "98Owls", "Smith, Al");
  EXPECT_EQ(FindOrInsertPlayerRec(t, 5, smith, "R"), 1);
  // A player who sorts before him moves his record one place up.
  EXPECT_EQ(FindOrInsertPlayerRec(t, 6, StatKey("N", "98Owls", "Adams, Bo"), "R"), 1);
  EXPECT_EQ(SearchPlayerRec(t, 5, smith), 2);
  EXPECT_EQ(FindOrInsertPlayerRec(t, 5, smith, "R"), 2);
  EXPECT_EQ(t.Sentinel(), 3);
  // The same id of another club, or another player in his place.
  EXPECT_EQ(SearchPlayerRec(t, 5, StatKey("N", "98Hawks", "Smith, Al")), 0);
  EXPECT_EQ(SearchPlayerRec(t, 5, StatKey("N", "98Owls", "Jones, Cy")), 0);
  EXPECT_EQ(SearchPlayerRec(t, 5, smith), 2);
}

TEST_F(StatFilesTest, APlayerWithoutARecordIsMissingUntilHisIsPutInWhereverTheOthersMove) {
  // Players of two clubs looked up and put in by turns, under ids that
  // change hands: every look agrees with a search of the whole table.
  NewStatTable(statFiles.BatterStats);
  StatTable& t = statFiles.BatterStats;
  std::vector<std::string> keys;
  for (const char* club : {"98Hawks", "98Owls"})
    for (const char* name : {"Adams, Bo", "Baker, Cy", "Cole, Di", "Dunn, Ed", "Eli, Fa", "Ford, Gi",
                             "Gray, Ho", "Hill, Iv"})
      keys.push_back(StatKey("N", club, name));
  std::mt19937 random(7);
  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const long id = 1 + static_cast<long>(random() % 5);
    const std::string& key = keys[random() % keys.size()];
    if (random() % 9 == 0) {
      const long e = FindOrInsertPlayerRec(t, id, key, "R");
      ASSERT_EQ(e, SearchStatRec(t, key));
    } else {
      ASSERT_EQ(SearchPlayerRec(t, id, key), SearchStatRec(t, key));
    }
  }
  EXPECT_EQ(t.Sentinel(), static_cast<long>(keys.size()) + 1);
}

TEST_F(StatFilesTest, TheThousandTwentiethPlayerGrowsTheTable) {
  NewStatTable(statFiles.BatterStats);
  for (int i = 0; i < 1020; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "P%04d, X", 1019 - i);
    FindOrInsertStatRec(statFiles.BatterStats, StatKey("A", "98Hawks", name), "R");
  }
  const StatTable& t = statFiles.BatterStats;
  EXPECT_EQ(t.Capacity, 2040);
  EXPECT_EQ(t.Sentinel(), 1021);
  for (long k = 1; k <= 1020; ++k) {
    char name[40];
    std::snprintf(name, sizeof name, "P%04ld, X", k - 1);
    ASSERT_EQ(t[k].substr(13, 8), std::string(name)) << k;
  }
}

TEST_F(StatFilesTest, DamagedFilesAreRefusedWithAMessage) {
  // A header that names the wrong sentinel, a header whose last record is no
  // sentinel, a torn last record, an ".STF" of the wrong length.
  StartRun();
  FillSmallGame();
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));
  const std::string stb = folder.Read("RUN.STB");
  const std::string stf = folder.Read("RUN.STF");
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    const char* expected;  // part of the message
  };
  std::string wrongSentinel = stb;
  platform::PutI32(wrongSentinel, 30, 400);
  std::string noSentinel = stb.substr(0, stb.size() - 162);
  const Case cases[] = {
      {"header past the records", "RUN.STB", wrongSentinel, "damaged"},
      {"last record not the sentinel", "RUN.STB", noSentinel, "damaged"},
      {"torn batting record", "RUN.STB", stb + "xx", "older version"},
      {"torn fielding record", "RUN.STF", stf.substr(0, stf.size() - 50), "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write("RUN.STB", stb);
    folder.Write("RUN.STF", stf);
    folder.Write(c.file, c.bytes);
    settings.StatFileBase = "RUN";
    device.Key('x');
    EXPECT_FALSE(OpenStatFiles());
    EXPECT_NE(LastWaitScreen().find(c.expected), std::string::npos) << LastWaitScreen();
    EXPECT_EQ(settings.StatFileBase, "");
    EXPECT_FALSE(startup.ResultsFileOpen);
    EXPECT_EQ(statFiles.BatterStats.Sentinel(), 0);
    EXPECT_EQ(folder.Read(c.file), c.bytes);  // never written over
  }
}

TEST_F(StatFilesTest, AnEmptyTotalsFileStartsAfresh) {
  folder.Write("RUN.STB", "");
  StartRun();
  EXPECT_EQ(statFiles.BatterStats.Sentinel(), 1);
  EXPECT_EQ(statFiles.BatterStats[1].substr(0, 29), std::string(29, 'Z'));
}

TEST_F(StatFilesTest, GameResultsGoAfterTheLastWholeRecord) {
  // Five games and a record torn by a crash: the next game is record 6 and
  // writes over the torn bytes.
  std::string five;
  for (int i = 0; i < 5; ++i) five += std::string(StatGameRecordLength, 'a' + i);
  folder.Write("RUN.STS", five + "torn");
  StartRun();
  EXPECT_EQ(driver.ResultsNextRecord, 6);
  FillSmallGame();
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));
  const std::string sts = folder.Read("RUN.STS");
  ASSERT_EQ(sts.size(), 6 * StatGameRecordLength);
  EXPECT_EQ(sts.substr(0, 5 * StatGameRecordLength), five);
  EXPECT_EQ(sts.substr(5 * StatGameRecordLength, 2), "AE");
}

TEST_F(StatFilesTest, AFullDiskIsReportedAndKeepsTheOldFiles) {
  StartRun();
  FillSmallGame();
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));
  const std::string before = folder.Read("RUN.STB");
  game.GameAtBats(1, 1) = 5;
  RecordGameStats();
  platform::InjectJournalFault(1, platform::JournalFault::Fail);  // the journal's write
  device.Key('x');
  EXPECT_FALSE(WriteStatFiles(false));
  platform::ClearJournalFault();
  EXPECT_EQ(folder.Read("RUN.STB"), before);
  EXPECT_EQ(device.BellCount() > 0, true);
  EXPECT_NE(LastWaitScreen().find("No space left on device"), std::string::npos)
      << LastWaitScreen();
  // Nothing more is written once a save has failed: the run stops.
  EXPECT_TRUE(statFiles.SaveFailed);
  EXPECT_FALSE(WriteStatFiles(false));
  EXPECT_EQ(folder.Read("RUN.STB"), before);
}

TEST_F(StatFilesTest, SaveNoticeShowsOncePerGame) {
  StartRun();
  SaveStats();
  EXPECT_EQ(clock.NowMs(), 1000);  // the pop-up stays one second
  driver.StatsSavedThisGame = true;
  SaveStats();
  EXPECT_EQ(clock.NowMs(), 1000);
  EXPECT_TRUE(folder.Exists("RUN.STB"));
}

TEST_F(StatFilesTest, TablesNeverLoadedDoNotEmptyTheFilesOnDisk) {
  // A base set without its files opened (named after the run began): a save
  // leaves its files alone, and the game's statistics open them first and
  // add to them.
  StartRun();
  FillSmallGame();
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));
  const std::string stb = folder.Read("RUN.STB");
  ResetStatTables();
  settings.StatFileBase = "RUN";
  SaveStats();
  EXPECT_EQ(folder.Read("RUN.STB"), stb);
  RecordGameStats();
  ASSERT_TRUE(WriteStatFiles(false));
  const long e = SearchStatRec(statFiles.BatterStats, TeamStatKey(1, "Hawk1, Al"));
  ASSERT_GT(e, 0);
  EXPECT_EQ(StatField(statFiles.BatterStats[e], BatAtBats), 8);
  EXPECT_EQ(folder.Read("RUN.STS").size(), 2 * StatGameRecordLength);
}

TEST_F(StatFilesTest, OldVersionFilesReturnToTheMenu) {
  folder.Write("RUN.STP", std::string(126 * 2 + 1, '\0'));
  settings.StatFileBase = "RUN";
  device.Key('x');
  EXPECT_FALSE(OpenStatFiles());
  EXPECT_EQ(settings.StatFileBase, "");
}

}  // namespace

namespace {

// The batting file's bytes as the table holds them, header to sentinel.
std::string TableBytes(const StatTable& t) {
  std::string bytes;
  for (long k = 0; k <= t.Sentinel(); ++k) bytes += t[k];
  return bytes;
}

}  // namespace

TEST_F(StatFilesTest, CommitsOfRecordsPutInAmongChangedOnesLeaveTheFileAsTheTable) {
  // Each commit changes some records already in the file and puts new ones
  // in before, between and after them; the file must hold the table exactly
  // after every commit, and again once it is loaded from the disk.
  StartRun();
  StatTable& b = statFiles.BatterStats;
  auto key = [](const std::string& name) { return StatKey("A", "Hawks", name); };
  struct Commit {
    std::vector<std::string> touched, added;
  };
  const Commit commits[] = {
      {{}, {"Moss", "Gale", "Pike"}},
      {{"Gale"}, {}},                           // only a change
      {{"Pike", "Moss"}, {"Bell", "Rook"}},     // changed records moved by the new ones
      {{"Bell"}, {"Zane"}},                     // the new one after every change
      {{"Zane", "Gale"}, {"Abel", "Kite", "Nye"}},
      {{}, {"Aaron"}},                          // first place, nothing else
  };
  long value = 1;
  for (const Commit& c : commits) {
    for (const std::string& name : c.touched) {
      const long e = FindOrInsertStatRec(b, key(name), "R");
      AddStatField(b[e], BatHits, value++);
    }
    for (const std::string& name : c.added) {
      const long e = FindOrInsertStatRec(b, key(name), "L");
      AddStatField(b[e], BatAtBats, value++);
    }
    ASSERT_TRUE(WriteStatFiles(false));
    ASSERT_EQ(folder.Read("RUN.STB"), TableBytes(b)) << "after " << value << " values";
  }
  const std::string written = folder.Read("RUN.STB");
  ResetStatTables();
  StartRun();
  EXPECT_EQ(TableBytes(statFiles.BatterStats), written);
  EXPECT_EQ(statFiles.BatterStats.Sentinel(), 11);  // ten players, then the sentinel
}

TEST(CreditedNameSetTest, ANameIsCreditedOncePerPassHoweverLikeTheOthers) {
  // Names that share a length, their first and their last eight bytes (the
  // hash sees only those), short names, the empty name and a full roster:
  // each is its own, and each is credited once until the set is cleared.
  std::vector<std::string> names = {"Garciaxx, Al-B-Jonesyyy", "Garciaxx, Al-C-Jonesyyy",
                                    "Garciaxx, Al-BB-Jonesyyy", "Ng, Bo", "Ng, B", "", "Li"};
  while (names.size() < static_cast<size_t>(RosterSlots))
    names.push_back("Player " + std::to_string(names.size()) + ", Cy");
  CreditedNameSet set;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& name : names) EXPECT_TRUE(set.Add(name)) << name;
    for (const std::string& name : names) EXPECT_FALSE(set.Add(name)) << name;
    EXPECT_EQ(set.Count(), RosterSlots);
    // Past a roster's worth, a name is credited but not kept.
    EXPECT_TRUE(set.Add("One Too Many, Al"));
    EXPECT_TRUE(set.Add("One Too Many, Al"));
    set.Clear();
    EXPECT_EQ(set.Count(), 0);
  }
}
