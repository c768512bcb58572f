// The end-of-game statistics and the season-to-date values read back from
// them: games credited once, decisions, complete games, rest bookkeeping,
// hitting streaks, fielding by position, and the pitcher's season line.
#include "stats/game_stats.h"

#include <gtest/gtest.h>

#include <cmath>

#include "manager/stats_services.h"
#include "stats/season_values.h"
#include "stats_fixture.h"
#include "text/format.h"

namespace {

class GameStatsTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    StartRun();
  }
  // The record of a player of team t by his name.
  std::string Batting(long t, long id) {
    const long e = SearchStatRec(statFiles.BatterStats, TeamStatKey(t, teams.StatName(id, t)));
    EXPECT_GT(e, 0);
    return std::string(std::as_const(statFiles.BatterStats)[e]);
  }
  std::string Pitching(long t, long slot) {
    const long e = SearchStatRec(statFiles.PitcherStats, TeamStatKey(t, teams.StatName(slot, t)));
    EXPECT_GT(e, 0);
    return std::string(std::as_const(statFiles.PitcherStats)[e]);
  }
  std::string Fielding(long t, long id) {
    const long e = SearchStatRec(statFiles.FielderStats, TeamStatKey(t, teams.StatName(id, t)));
    EXPECT_GT(e, 0);
    return std::string(std::as_const(statFiles.FielderStats)[e]);
  }
  // A new game with the same teams (the run's totals stay).
  void NextGame() {
    InitGameArrays();
    game.np[1] = game.np[2] = 1;
    game.iyp(1, 1) = game.iyp(1, 2) = 10;
    frame.GamesPlayed += 1;
  }
};

TEST_F(GameStatsTest, RestNeedByInningsPitched) {
  struct Case {
    long outs;
    long starter, reliever;
  };
  // 9 innings: INT(SQR(6.75) + 1) = 3; 2 innings: INT(SQR(1.5) + 1) = 2;
  // a reliever 1 inning 0, 2 innings 1, 3 innings 2.
  const Case cases[] = {{27, 3, 4}, {6, 2, 1}, {3, 1, 0}, {9, 2, 2}, {0, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StarterRestNeed(c.outs), c.starter) << c.outs;
    EXPECT_EQ(RelieverRestNeed(c.outs), c.reliever) << c.outs;
  }
}

TEST_F(GameStatsTest, CompleteGamesShutoutsAndDecisions) {
  // Game 1: the Owls' starter goes 27 outs without a run: complete game,
  // shutout, win. Game 2: one unearned run: a complete game only.
  game.GameOutsPitched(10, 2) = 27;
  game.WinningPitcherTeam = 2, game.WinningPitcher = 10;
  game.LosingPitcherTeam = 1, game.LosingPitcher = 10;
  RecordGameStats();
  NextGame();
  game.GameOutsPitched(10, 2) = 27;
  game.GameRunsAllowed(10, 2) = 1;
  RecordGameStats();
  const std::string& r = Pitching(2, 10);
  EXPECT_EQ(StatField(r, PitGames), 2);
  EXPECT_EQ(StatField(r, PitGamesStarted), 2);
  EXPECT_EQ(StatField(r, PitCompleteGames), 2);
  EXPECT_EQ(StatField(r, PitShutouts), 1);
  EXPECT_EQ(StatField(r, PitWins), 1);
  EXPECT_EQ(StatField(r, PitInnings), 18);
  EXPECT_EQ(StatField(Pitching(1, 10), PitLosses), 1);
}

TEST_F(GameStatsTest, APitcherBackOnTheMoundIsCreditedOnce) {
  game.np[1] = 3;
  game.iyp(2, 1) = 11;
  game.iyp(3, 1) = 10;
  game.GameOutsPitched(10, 1) = 20;
  game.GameOutsPitched(11, 1) = 7;
  RecordGameStats();
  EXPECT_EQ(StatField(Pitching(1, 10), PitGames), 1);
  EXPECT_EQ(StatField(Pitching(1, 10), PitInnings), 6);
  EXPECT_EQ(StatField(Pitching(1, 10), PitExtraOuts), 2);
  EXPECT_EQ(StatField(Pitching(1, 11), PitGamesStarted), 0);
  EXPECT_EQ(StatField(Pitching(1, 10), PitCompleteGames), 0);
}

TEST_F(GameStatsTest, ThreeGamesInARowAddARestDay) {
  // A reliever with one inning a game needs no rest, but the third game in a
  // row adds a day; a game of his team without him starts the count again.
  for (int i = 0; i < 3; ++i) {
    game.np[1] = 2;
    game.iyp(2, 1) = 11;
    game.GameOutsPitched(11, 1) = 3;
    RecordGameStats();
    NextGame();
  }
  EXPECT_EQ(StatField(Pitching(1, 11), PitRestDays), 1);
  EXPECT_EQ(StatField(Pitching(1, 11), PitConsecutiveGames), 3);
  RecordGameStats();  // he sits: a day of rest
  EXPECT_EQ(StatField(Pitching(1, 11), PitRestDays), 0);
  EXPECT_EQ(StatField(Pitching(1, 11), PitConsecutiveGames), 0);
}

TEST_F(GameStatsTest, ScheduleRestAcrossTheTurnOfTheYear) {
  settings.ScheduleFile = "SEASON.SCH";
  settings.ScheduleDate = "12/30/98";
  game.GameOutsPitched(10, 1) = 27;  // needs 3 days
  RecordGameStats();
  EXPECT_EQ(StatField(Pitching(1, 10), PitRestDay), DayOfYear("12/30/98"));
  // Two days later, on 01/01, the starter choice sees 3 - 2 + 1 = 2.
  settings.ScheduleDate = "01/01/99";
  EXPECT_EQ(PitcherRestDays(10, 1), 2);
  // Next game 01/02 without him: d = 2 - 364 + 365 = 3 days off his rest.
  NextGame();
  game.iyp(1, 1) = 11;
  settings.ScheduleDate = "01/02/99";
  RecordGameStats();
  EXPECT_EQ(StatField(Pitching(1, 10), PitRestDays), 0);
  EXPECT_EQ(StatField(Pitching(1, 10), PitRestDay), 2);
}

TEST_F(GameStatsTest, HittingStreakEndsWithAHighlight) {
  // 25-game streak, 0 for 4: the highlight and a new streak of 0; 0 for 0
  // with two walks keeps the streak.
  const long e =
      FindOrInsertStatRec(statFiles.BatterStats, TeamStatKey(1, teams.StatName(2, 1)), "R");
  SetStatField(statFiles.BatterStats[e], BatHitStreak, 25);
  const long f =
      FindOrInsertStatRec(statFiles.BatterStats, TeamStatKey(1, teams.StatName(3, 1)), "R");
  SetStatField(statFiles.BatterStats[f], BatHitStreak, 25);
  game.GameAtBats(2, 1) = 4;
  game.GameWalks(3, 1) = 2;
  RecordGameStats();
  EXPECT_EQ(StatField(Batting(1, 2), BatHitStreak), 0);
  EXPECT_EQ(StatField(Batting(1, 3), BatHitStreak), 25);
  ASSERT_EQ(highlights.HighlightCount, 1);
  EXPECT_EQ(highlights.GameHighlights[1], "Al Hawk2, 25-game streak ends");
  ASSERT_TRUE(WriteStatFiles(false));  // the game's commit writes the line
  EXPECT_EQ(folder.Read("RUN.STH"), "1     Al Hawk2, 25-game streak ends\r\n");
}

TEST_F(GameStatsTest, GamesCountOncePerName) {
  // Stat id 12 shares the name of id 4 (a second line of one player); a
  // designated-hitter game credits the pitcher who never batted.
  teams.StatName(12, 1) = teams.StatName(4, 1);
  teams.BattingSlotHistory(4, 1) = "0412";
  game.GameAtBats(4, 1) = 2;
  game.GameAtBats(12, 1) = 1;
  rules.DHInUse = true;
  RecordGameStats();
  EXPECT_EQ(StatField(Batting(1, 4), BatGames), 1);
  EXPECT_EQ(StatField(Batting(1, 4), BatAtBats), 3);
  EXPECT_EQ(StatField(Batting(1, 10), BatGames), 1);
  EXPECT_EQ(StatField(Batting(1, 10), BatAtBats), 0);
}

TEST_F(GameStatsTest, FieldingByPosition) {
  // First base and left field in one game: one game in the field, one at each.
  game.PlayedPosition(5, 1, 3) = 1;
  game.PlayedPosition(5, 1, 7) = 1;
  game.PlayedPosition(5, 1, 11) = 1;  // also pinch-hit
  game.PlayedPosition(5, 1, 1) = 1;   // a batter's pitcher mark is no game at P
  RecordGameStats();
  const std::string& r = Fielding(1, 5);
  EXPECT_EQ(StatField(r, FldGamesInField), 1);
  EXPECT_EQ(StatField(r, FldGamesAt(3)), 1);
  EXPECT_EQ(StatField(r, FldGamesAt(7)), 1);
  EXPECT_EQ(StatField(r, FldGamesAt(11)), 1);
  EXPECT_EQ(StatField(r, FldGamesAt(1)), 0);
}

TEST_F(GameStatsTest, SeasonLineAndSeasonToDateValues) {
  struct Case {
    long innings, extra, earned;
    float era;
  };
  const Case cases[] = {{2, 1, 3, 11.57f}, {0, 2, 1, 0.0f}, {1, 0, 20, 99.9f}, {9, 0, 3, 3.0f}};
  for (const Case& c : cases) {
    const long e =
        FindOrInsertStatRec(statFiles.PitcherStats, TeamStatKey(2, teams.StatName(11, 2)), "R");
    const StatRecord r = statFiles.PitcherStats[e];
    SetStatField(r, PitInnings, c.innings);
    SetStatField(r, PitExtraOuts, c.extra);
    SetStatField(r, PitEarnedRuns, c.earned);
    SetStatField(r, PitWins, 4);
    long w = 0, l = 0, s = 0;
    float era = 0;
    PitcherSeasonLine(2, 11, w, l, s, era);
    EXPECT_EQ(w, 4);
    EXPECT_NEAR(era, c.era, 0.01f) << c.innings << " " << c.extra << " " << c.earned;
    LoadSIMData(2);
    EXPECT_NEAR(game.SimInnings(11, 2), c.innings + c.extra / 3.0f, 1e-5f);
  }
  // A player new to the run has nothing; without a statistics run nothing.
  EXPECT_EQ(game.SimAtBats(1, 2), 0);
  EXPECT_EQ(game.RestDays(10, 2), 0);
  settings.StatFileBase.clear();
  long w = 9, l = 9, s = 9;
  float era = 9;
  PitcherSeasonLine(2, 11, w, l, s, era);
  EXPECT_EQ(w + l + s, 0);
  EXPECT_EQ(era, 0.0f);
}

TEST_F(GameStatsTest, OutOfRangeStatIdIsReportedNotWritten) {
  Player(3, 1).PlayerStatId = 77;
  device.Key('x');
  LoadSIMData(1);
  EXPECT_NE(LastWaitScreen().find("Reference ptr out of bounds"), std::string::npos);
}

}  // namespace
