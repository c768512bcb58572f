#include "teams/ratings.h"

#include <gtest/gtest.h>

#include "game/game_state.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/team_model.h"

namespace {

class RatingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teams = TeamModel{};
    leagues = LeagueTables{};
    game = GameState{};
    settings = Settings{};
    rules = DHRulesState{};
    FillConstantTables();
  }

  static PlayerRecord& Batter(long slot, long ab, long h, long d, long t, long hr, long bb) {
    PlayerRecord& p = Player(slot, 1);
    p.PlayerStatId = slot;
    p.DatAtBatsOrInnings = ab;
    p.DatHits = h;
    p.DatDoubles = d;
    p.DatTriples = t;
    p.DatHomeRuns = hr;
    p.DatWalks = bb;
    return p;
  }
};

TEST_F(RatingsTest, BatterOPS) {
  Batter(1, 500, 150, 30, 5, 25, 60);
  EXPECT_NEAR(BatterOPS(1, 1), 0.905f, 1e-6);
  Batter(2, 0, 0, 0, 0, 0, 10);
  EXPECT_EQ(BatterOPS(2, 1), 0.0f);
}

TEST_F(RatingsTest, FieldingPctFromErrors) {
  game.TeamInField = 1;
  teams.HasErrorData[1] = true;
  leagues.LeagueStrikeoutsPerOut[1] = .23f;
  PlayerRecord& ss = Player(6, 1);
  ss.PlayerStatId = 6;
  ss.PlayerPosition = PosShortstop;
  ss.DatDefenseOrWins = 20;
  ss.ListedPosition[1] = PosShortstop;
  ss.ListedPositionGames[1] = 150;
  teams.PrimaryPosition(6, 1) = PosShortstop;
  // cf = .77/.7496, chances = cf x 150 x 4.8 = 739.6: 1 - 20/739.6.
  EXPECT_NEAR(FieldingPct(6), 0.973f, 5e-4);
  // At second base, not among his positions: the clamp first, then x 0.75.
  ss.PlayerPosition = PosSecondBase;
  EXPECT_NEAR(FieldingPct(6), 0.730f, 5e-4);
  // With the designated hitter more balls are put in play: more chances.
  ss.PlayerPosition = PosShortstop;
  rules.DHInUse = true;
  EXPECT_GT(FieldingPct(6), 0.973f);
  // A pitcher is .952 whatever his errors.
  Player(10, 1).PlayerPosition = PosPitcher;
  Player(10, 1).DatDefenseOrWins = 9;
  EXPECT_FLOAT_EQ(FieldingPct(10), .952f);
}

TEST_F(RatingsTest, FieldingPctEdgeCases) {
  game.TeamInField = 1;
  teams.HasErrorData[1] = true;
  leagues.LeagueStrikeoutsPerOut[1] = .23f;
  struct Case {
    const char* what;
    long position, errors, games, pairPos, pairGames;
    float expected;
  };
  const Case cases[] = {
      // No pairs: games and the current position's range; the fallback rule
      // lets a first baseman's own place stand.
      {"no pairs", PosFirstBase, 5, 150, 0, 0, 1.0f - 5.0f / (1.02721f * 150 * 2.2f)},
      // Many errors: held at .8.
      {"clamped low", PosShortstop, 200, 0, PosShortstop, 100, 0.8f},
      {"clamped high", PosShortstop, 0, 0, PosShortstop, 100, 0.999f},
      // The designated hitter's place has no chances: the floor, not NaN.
      {"no chances at the place", PosDesignatedHitter, 0, 100, 0, 0, 0.8f * 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord& p = Player(3, 1);
    p = PlayerRecord{};
    p.PlayerStatId = 3;
    p.PlayerPosition = c.position;
    p.DatDefenseOrWins = c.errors;
    p.DatGames = c.games;
    p.DatAtBatsOrInnings = 400;
    p.ListedPosition[1] = c.pairPos;
    p.ListedPositionGames[1] = c.pairGames;
    teams.PrimaryPosition(3, 1) = c.position;
    EXPECT_NEAR(FieldingPct(3), c.expected, 1e-4);
  }
}

TEST_F(RatingsTest, FieldingPctFromARatingCarriedToThePosition) {
  game.TeamInField = 1;
  teams.HasErrorData[1] = false;
  PlayerRecord& p = Player(4, 1);
  p.PlayerStatId = 4;
  p.DatDefenseOrWins = 975;
  p.ListedPosition[1] = PosSecondBase;
  p.ListedPositionGames[1] = 100;
  p.ListedPosition[2] = PosShortstop;
  p.ListedPositionGames[2] = 50;
  // At second base: his mix of second and short carried to second, x 1.006.
  p.PlayerPosition = PosSecondBase;
  const double w4 = 5.7f * 100, w6 = 4.8f * 50;
  const double avg = (w4 * .981f + w6 * .967f) / (w4 + w6);
  const double a = .975f / avg * .981f, b = (1 - .975f) * (1 - .981f) / (1 - avg);
  EXPECT_NEAR(WeightedFieldingPct(4, .975f, 1.0f), a / (a + b), 1e-6);
  EXPECT_NEAR(FieldingPct(4), a / (a + b) * 1.006f, 1e-6);
  // One pair only: the base itself.
  p.ListedPositionGames[2] = 0;
  EXPECT_FLOAT_EQ(WeightedFieldingPct(4, .975f, 1.0f), .975f);
  EXPECT_NEAR(FieldingPct(4), .975f * 1.006f, 1e-6);
  p.PlayerPosition = PosCatcher;  // out of position, and the catcher's factor
  EXPECT_NEAR(FieldingPct(4), .975f * .955f * .75f, 1e-6);
}

TEST_F(RatingsTest, PitchCountLimit) {
  struct Case {
    const char* what;
    PitcherSeason season;
    bool first;
    float gamesPerStart;
    bool deadball;
    long limit;
  };
  const Case cases[] = {
      {"pure starter", {32, 32, 200, 180, 40, 150}, true, 3.0f, true, 96},
      {"pure starter in a dead-ball era", {32, 32, 200, 180, 40, 150}, true, 1.5f, true, 110},
      {"dead-ball era without the preference", {32, 32, 200, 180, 40, 150}, true, 1.5f, false, 96},
      {"pure reliever", {60, 0, 80, 70, 30, 70}, false, 3.0f, true, 22},
      {"no games", {0, 0, 1, 0, 0, 0}, true, 3.0f, true, 115},
      {"few starts, starting", {40, 10, 100, 95, 35, 80}, true, 3.0f, true, 100},
      {"mostly starts, relieving", {30, 25, 160, 150, 50, 120}, false, 3.0f, true, 70},
      // Swingman: 30 G, 15 GS, 120 IP -> P = 5x90 + 5.3x40 + 3.4x(110+3) + 3.3x270 = 1937;
      // starting: relief innings 26, (94/120) x 1937 = 1517, / 15 = 101.
      {"swingman starting", {30, 15, 120, 110, 40, 90}, true, 3.0f, true, 101},
      // relieving: starting innings 80, (40/120) x 1937 = 646, / 15 = 43.
      {"swingman relieving", {30, 15, 120, 110, 40, 90}, false, 3.0f, true, 43},
      // A short-stint swingman is held to the lower bounds.
      {"starting, held to 64", {40, 20, 60, 50, 20, 40}, true, 3.0f, true, 64},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PitchCountLimitOf(c.season, c.first, c.gamesPerStart, c.deadball), c.limit) << c.what;
  EXPECT_EQ(EstimatedSeasonPitches({32, 32, 200, 180, 40, 150}), 3069);

  // From the model: the team's pitcher count says whether he started.
  PlayerRecord& p = Player(10, 2);
  p.DatGames = 32;
  p.ListedPositionGames[1] = 32;
  p.DatAtBatsOrInnings = 200;
  p.DatHits = 180;
  p.DatWalks = 40;
  p.DatStrikeouts = 150;
  teams.GamesPerStart[2] = 1.5f;
  game.np[2] = 1;
  settings.DeadballAdj = "Y";
  EXPECT_EQ(PitchCountLimit(10, 2), 110);
  settings.DeadballAdj = "N";
  EXPECT_EQ(PitchCountLimit(10, 2), 96);
}

TEST_F(RatingsTest, SprayValue) {
  game.TeamAtBat = 1;
  game.TeamInField = 2;
  game.BattingSlot = 3;
  game.CurrentPitcher = 10;
  leagues.LeagueStrikeoutsPerOut[2] = .23f;
  PlayerRecord& pitcher = Player(10, 2);
  pitcher.DatStrikeouts = 200;
  pitcher.DatAtBatsOrInnings = 200;
  struct Case {
    const char* bats;
    const char* throws;
    float v;
  };
  const Case cases[] = {{"R", "R", 0.436f}, {"L", "R", 0.564f}, {"S", "R", 0.564f},
                        {"B", "r", 0.564f}, {"S", "L", 0.436f}, {"L", "L", 0.564f}};
  for (const Case& c : cases) {
    Player(3, 1).PlayerHand = c.bats;
    pitcher.PlayerHand = c.throws;
    EXPECT_NEAR(SprayValue(), c.v, 5e-4) << c.bats << " against " << c.throws;
  }
  // A league without strikeouts: .239 stands in; the value is clamped.
  leagues.LeagueStrikeoutsPerOut[2] = 0;
  Player(3, 1).PlayerHand = "R";
  EXPECT_NEAR(SprayValue(), 0.9f - 0.32f * (1.0f / 3.0f / 0.239f), 1e-5);
  EXPECT_FLOAT_EQ(SprayBase(600, 100, .23f), 0.38f);
  EXPECT_FLOAT_EQ(SprayBase(0, 100, .23f), 0.78f);
}

TEST_F(RatingsTest, MaxSaves) {
  EXPECT_EQ(MaxSaves(1), 0);
  teams.LastPitcherSlot[1] = 14;
  Player(12, 1).DatCaughtStealingOrSaves = 31;
  Player(13, 1).DatCaughtStealingOrSaves = 7;
  Player(15, 1).DatCaughtStealingOrSaves = 50;  // on the bench
  EXPECT_EQ(MaxSaves(1), 31);
}

TEST_F(RatingsTest, BatterValue) {
  Batter(5, 500, 150, 0, 0, 30, 0);
  EXPECT_NEAR(BatterValue(5, 1), 0.39f, 1e-6);
  Batter(6, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(BatterValue(6, 1), 0.0f);
}

TEST_F(RatingsTest, HitValueAndRunsCreated) {
  EXPECT_NEAR(HitValue(150, 30, 5, 25, 60), 90 + 48 + 11 + 75 + 42, 1e-3);
  EXPECT_NEAR(RunsCreated(500, 150, 30, 5, 25, 60, 5, 2, 4, 10, 5, 12), 7.28f, 5e-3);
  EXPECT_EQ(RunsCreated(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0.0f);
  // No outs: 0; a huge rate is held at 99.99.
  EXPECT_EQ(RunsCreated(5, 5, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0), 0.0f);
  EXPECT_FLOAT_EQ(RunsCreated(10, 9, 0, 0, 9, 5, 0, 0, 0, 0, 0, 0), 99.99f);
}

}  // namespace
