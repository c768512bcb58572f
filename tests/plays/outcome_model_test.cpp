// The outcome model: the odds-ratio rule, the thresholds, the inputs of a
// plate appearance, and the draw against them.
#include "plays/outcome_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/score_card.h"
#include "plays/play_fixture.h"
#include "teams/ratings.h"

namespace {

class OutcomeModelTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    for (long t = 1; t <= 2; ++t) SetLeague(t);
  }
  static void SetLeague(long t) {
    leagues.LeagueWalkRate[t] = 0.08f;
    leagues.LeagueSingleRate[t] = 0.15f;
    leagues.LeagueDoubleRate[t] = 0.04f;
    leagues.LeagueTripleRate[t] = 0.005f;
    leagues.LeagueHomeRunRate[t] = 0.025f;
    leagues.LeagueStrikeoutsPerOut[t] = 0.23f;
    leagues.LeagueSingleShare[t] = 0.68f;
    leagues.LeagueDoubleShare[t] = 0.2f;
    leagues.LeagueTripleShare[t] = 0.02f;
    leagues.LeagueHomeRunShare[t] = 0.1f;
  }
};

ThresholdInputs Average() {
  ThresholdInputs in;
  in.league = {0.08f, 0.15f, 0.04f, 0.005f, 0.025f};
  in.batter = in.league;
  in.pitcher = in.league;
  in.share = {0.68f, 0.2f, 0.02f, 0.1f};
  in.hbp = 0.007f;
  return in;
}

// The width of each band: walk, hit batsman, single, double, triple, home run.
std::array<float, 6> Bands(const Thresholds& t) {
  return {t.walk,           t.hbp - t.walk,   t.single - t.hbp,
          t.dbl - t.single, t.triple - t.dbl, t.homeRun - t.triple};
}

TEST(OddsRatio, AnAverageMatchupGivesTheLeagueRate) {
  for (float L : {0.005f, 0.025f, 0.08f, 0.15f, 0.5f}) {
    EXPECT_NEAR(OddsRatio(L, L, L, 0.1f), L, 1e-6f) << L;
  }
}

TEST(OddsRatio, NeverANumberThatIsNoNumber) {
  struct Case {
    float p, b, L;
    float expected;
  };
  const Case cases[] = {
      {0.1f, 0.1f, 0.0f, OddsRatio(0.1f, 0.1f, 0.08f, 0.08f)},  // league 0: the fallback
      {0.1f, 0.1f, 1.0f, OddsRatio(0.1f, 0.1f, 0.08f, 0.08f)},  // league 1: the fallback
      {0.1f, 0.1f, NAN, OddsRatio(0.1f, 0.1f, 0.08f, 0.08f)},
      {1.0f, 0.0f, 0.08f, 0.0f},  // 0 / 0: one side certain, the other never
      {0.0f, 1.0f, 0.08f, 0.0f},
      {1.0f, 0.3f, 0.08f, 1.0f},  // a pitcher who always walks
      {0.0f, 0.0f, 0.08f, 0.0f},
      {1.5f, 0.3f, 0.08f, 1.0f},   // a rate above 1 is taken as 1
      {-0.2f, 0.3f, 0.08f, 0.0f},  // below 0 as 0
  };
  for (const Case& c : cases) {
    const float r = OddsRatio(c.p, c.b, c.L, 0.08f);
    EXPECT_TRUE(std::isfinite(r)) << c.p << " " << c.b << " " << c.L;
    EXPECT_FLOAT_EQ(r, c.expected) << c.p << " " << c.b << " " << c.L;
  }
}

TEST(Thresholds, AverageBatterAgainstAveragePitcherGetsTheLeagueRates) {
  const Thresholds t = ComputeThresholds(Average());
  const auto b = Bands(t);
  EXPECT_NEAR(b[0], 0.08f, 1e-6f);
  EXPECT_NEAR(b[1], 0.007f, 1e-6f);
  EXPECT_NEAR(b[2], 0.15f, 1e-6f);
  EXPECT_NEAR(b[3], 0.04f, 1e-6f);
  EXPECT_NEAR(b[4], 0.005f, 1e-6f);
  EXPECT_NEAR(b[5], 0.025f, 1e-6f);
  EXPECT_FALSE(t.walkAdjusted);
}

TEST(Thresholds, EachAdjustmentMovesTheBands) {
  struct Case {
    const char* what;
    float m;
    bool pitchAround, afterHomeRun;
    float hbp;
    // Expected bands.
    float walk, hbpBand, m2;
  };
  const float W = 0.08f;
  const Case cases[] = {
      {"fewer hits", 0.5f, false, false, 0.007f, W, 0.007f, 0.5f},
      {"more hits", 1.5f, false, false, 0.007f, W, 0.007f, 1.5f},
      {"pitch around", 1.0f, true, false, 0.007f, 1.5f * W, 0.007f, 1.0f - 0.5f * W},
      {"after a home run", 1.0f, false, true, 0.007f, 1.2f * (W - 0.033f), 0.04f, 1.0f - 0.2f * W},
      {"after a home run, hit batsmen already likely", 1.0f, false, true, 0.05f, 1.2f * W, 0.05f,
       1.0f - 0.2f * W},
      {"pitch around after a home run", 1.0f, true, true, 0.007f, 1.5f * (W - 0.033f), 0.04f,
       1.0f - 0.5f * W},
  };
  for (const Case& c : cases) {
    ThresholdInputs in = Average();
    in.hitMultiplier = c.m;
    in.pitchAround = c.pitchAround;
    in.afterHomeRun = c.afterHomeRun;
    in.hbp = c.hbp;
    const Thresholds t = ComputeThresholds(in);
    const auto b = Bands(t);
    EXPECT_NEAR(b[0], c.walk, 1e-6f) << c.what;
    EXPECT_NEAR(b[1], c.hbpBand, 1e-6f) << c.what;
    EXPECT_NEAR(t.hitMultiplier, c.m2, 1e-6f) << c.what;
    const float d = 1 - c.m2;
    EXPECT_NEAR(b[2], 0.15f * (1 - d * 0.68f), 1e-6f) << c.what;
    EXPECT_NEAR(b[3], 0.04f * (1 - d * 0.2f), 1e-6f) << c.what;
    EXPECT_NEAR(b[4], 0.005f * (1 - d * 0.02f), 1e-6f) << c.what;
    EXPECT_NEAR(b[5], 0.025f * (1 - d * 0.1f), 1e-6f) << c.what;
    EXPECT_EQ(t.walkAdjusted, c.pitchAround || c.afterHomeRun) << c.what;
  }
}

TEST(Thresholds, PitchingAroundALikelyWalkChangesNothing) {
  ThresholdInputs in = Average();
  in.batter[kWalk] = in.pitcher[kWalk] = 0.45f;
  const Thresholds plain = ComputeThresholds(in);
  in.pitchAround = true;
  const Thresholds around = ComputeThresholds(in);
  EXPECT_FLOAT_EQ(around.walk, plain.walk);
  EXPECT_FLOAT_EQ(around.homeRun, plain.homeRun);
  EXPECT_TRUE(around.walkAdjusted);
}

TEST(Thresholds, ZeroLeagueRatesStillLeaveRoomForOuts) {
  ThresholdInputs in = Average();
  in.league = {0, 0, 0, 0, 0};
  const Thresholds t = ComputeThresholds(in);
  for (float v : {t.walk, t.hbp, t.single, t.dbl, t.triple, t.homeRun}) {
    EXPECT_TRUE(std::isfinite(v));
  }
  EXPECT_LT(t.homeRun, 0.6f);
}

TEST(HitByPitchGrade, FactorsByLetter) {
  struct Case {
    const char* grade;
    float factor;
  };
  const Case cases[] = {{"A", 5},    {"B", 4},        {"C", 3},     {"D", 2},    {"E", 1},
                        {"F", 0.5f}, {"G", 1 / 3.0f}, {"H", 0.25f}, {"I", 0.2f}, {"J", 0.2f},
                        {"Z", 0.2f}, {"a", 5},        {" ", 1},     {"", 1},     {"7", 1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(HitByPitchGradeFactor(c.grade), c.factor) << c.grade;
}

TEST_F(OutcomeModelTest, PlatoonAdjustmentsAndTheirCounters) {
  struct Case {
    const char* batter;
    const char* mark;
    const char* pitcher;
    float change;
    long SimCounters::*counter;
  };
  const Case cases[] = {
      {"R", "", "R", -0.025f, &SimCounters::SimRightVsRight},
      {"R", "", "L", 0.068f, &SimCounters::SimRightVsLeft},
      {"R", "", "l", 0.068f, &SimCounters::SimRightVsLeft},
      {"L", "", "r", 0.04f, &SimCounters::SimLeftVsRight},
      {"L", "", "L", -0.108f, &SimCounters::SimLeftVsLeft},
      {"R", "P", "L", 0.0f, nullptr},  // a marked batter with the advantage
      {"R", "P", "R", -0.025f, &SimCounters::SimRightVsRight},
      {"S", "", "L", 0.0f, nullptr},
      {"B", "", "R", 0.0f, nullptr},
  };
  // Only infield back (-0.004) and fatigue of a fresh starter (-0.05) apply besides.
  const float rest = 1.0f - 0.004f - 0.05f;
  for (const Case& c : cases) {
    SetUp();
    Player(1, 1).PlayerHand = c.batter;
    Player(1, 1).PlatoonMark = c.mark;
    Player(10, 2).PlayerHand = c.pitcher;
    const ThresholdInputs in = OutcomeInputs();
    EXPECT_NEAR(in.hitMultiplier, rest + c.change, 1e-6f) << c.batter << c.mark << c.pitcher;
    const long total = simCounters.SimRightVsRight + simCounters.SimRightVsLeft +
                       simCounters.SimLeftVsRight + simCounters.SimLeftVsLeft;
    EXPECT_EQ(total, c.counter ? 1 : 0) << c.batter << c.mark << c.pitcher;
    if (c.counter) {
      EXPECT_EQ(simCounters.*c.counter, 1);
    }
  }
}

TEST_F(OutcomeModelTest, HomeFieldInfieldInFatigueAndRest) {
  struct Case {
    const char* what;
    int homeField;
    long batting;
    bool infieldIn;
    long np, outsPitched, restDays;
    float m;
  };
  const float base = 1.0f - 0.025f;  // right against right
  const Case cases[] = {
      {"home batters", 3, 2, false, 1, 0, 0, base + 0.03f - 0.004f - 0.05f},
      {"visiting batters", 3, 1, false, 1, 0, 0, base - 0.028332f - 0.004f - 0.05f},
      {"factor 5", 5, 1, false, 1, 0, 0, base - 0.04722f - 0.004f - 0.05f},
      {"infield in", 0, 1, true, 1, 0, 0, base + 0.2f - 0.05f},
      {"tired starter", 0, 1, false, 1, 18, 0, base - 0.004f + 0.09f - 0.05f},
      {"reliever", 0, 1, false, 2, 6, 0, base - 0.004f + 0.06f - 0.05f},
      {"two days short of rest", 0, 1, false, 1, 0, -2, base - 0.004f - 0.05f + 2 / 3.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    settings.HomeFieldFactor = c.homeField;
    BatFor(c.batting);
    game.InfieldTightOn = c.infieldIn;
    game.np[game.TeamInField] = c.np;
    game.GameOutsPitched(10, game.TeamInField) = c.outsPitched;
    game.RestDays(10, game.TeamInField) = c.restDays;
    EXPECT_NEAR(OutcomeInputs().hitMultiplier, c.m, 1e-5f) << c.what;
  }
}

TEST_F(OutcomeModelTest, HitMultiplierIsClampedToTwo) {
  game.InfieldTightOn = true;
  game.RestDays(10, 2) = -9;  // + 3
  EXPECT_FLOAT_EQ(OutcomeInputs().hitMultiplier, 2.0f);
}

TEST_F(OutcomeModelTest, PerformanceFocusingWithAPitcherWithoutHitsStaysANumber) {
  settings.PerformanceFocus = "Y";
  settings.StatFileBase = "SEASON";
  Player(10, 2).DatHits = 0;
  game.SimInnings(10, 2) = 150;
  game.SimHitsAllowed(10, 2) = 120;
  Script({0.9f});  // the pitcher's side
  const ThresholdInputs in = OutcomeInputs();
  EXPECT_TRUE(std::isfinite(in.hitMultiplier));
  EXPECT_NEAR(in.hitMultiplier, 1.0f - 0.025f - 0.004f - 0.05f, 1e-6f);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(OutcomeModelTest, PerformanceFocusingLooksAtOneSide) {
  settings.PerformanceFocus = "Y";
  settings.StatFileBase = "SEASON";
  game.BatterSeasonAB = 300;   // more than half of his 500
  game.BatterSeasonHits = 60;  // .200 against .260 in his file
  game.SimInnings(10, 2) = 150;
  game.SimHitsAllowed(10, 2) = 120;  // .8 an inning against .95
  const float plain = 1.0f - 0.025f - 0.004f - 0.05f;
  Script({0.5f});  // batter side
  const float a = 130 / 500.0f, s = 60 / 300.0f;
  EXPECT_NEAR(OutcomeInputs().hitMultiplier, plain + (a - s) / a, 1e-5f);
  Script({0.8f});  // pitcher side
  const float pa = 190 / 200.0f, ps = 120 / 150.0f;
  EXPECT_NEAR(OutcomeInputs().hitMultiplier, plain + (pa - ps) / pa, 1e-5f);
}

TEST_F(OutcomeModelTest, BatterWithoutALineGetsTheMinimumRates) {
  PlayerRecord& b = Player(1, 1);
  b.DatAtBatsOrInnings = b.DatHits = b.DatDoubles = b.DatTriples = b.DatHomeRuns = b.DatWalks = 0;
  const ThresholdInputs in = OutcomeInputs();
  EXPECT_FLOAT_EQ(in.batter[kSingle], 0);
  EXPECT_FLOAT_EQ(in.batter[kWalk], 0);
  EXPECT_FLOAT_EQ(in.batter[kDouble], 0.001f);
  EXPECT_FLOAT_EQ(in.batter[kTriple], 0.001f);
  EXPECT_FLOAT_EQ(in.batter[kHomeRun], 0.001f);
}

TEST_F(OutcomeModelTest, PitcherWithAlmostNoHitsHasNoNegativeSingleRate) {
  teams.HasPitcherHRData[2] = true;
  PlayerRecord& p = Player(10, 2);
  p.DatHits = 1;
  p.DatHomeRuns = 1;
  p.DatDoubles = 0;
  p.DatTriples = 0;
  const ThresholdInputs in = OutcomeInputs();
  EXPECT_GE(in.pitcher[kSingle], 0.0f);
  const Thresholds t = ComputeThresholds(in);
  EXPECT_GE(t.single, t.hbp);  // the single band is not negative
  EXPECT_LE(t.hbp, t.single);
}

TEST_F(OutcomeModelTest, PitcherRatesFromTheLeagueSharesWithoutHisOwn) {
  PlayerRecord& p = Player(10, 2);
  p.DatDoubles = 0;
  p.DatTriples = 0;
  teams.HasPitcherHRData[2] = false;
  const ThresholdInputs in = OutcomeInputs();
  const float paP = EstimatePlateAppearances(200, 190, 70, 150);
  const float pH = 190 / paP;
  EXPECT_FLOAT_EQ(in.pitcher[kDouble], 0.2f * pH);
  EXPECT_FLOAT_EQ(in.pitcher[kTriple], std::max(0.02f * pH, 0.001f));
  EXPECT_FLOAT_EQ(in.pitcher[kHomeRun], 0.1f * pH);
}

TEST_F(OutcomeModelTest, LeagueLevelScalesAllTenRates) {
  const ThresholdInputs same = OutcomeInputs();
  leagues.LeagueLevel[1] = 80;  // the batters' league is weaker
  const ThresholdInputs weaker = OutcomeInputs();
  for (int i = 0; i < kRateCount; ++i) {
    EXPECT_NEAR(weaker.batter[i], same.batter[i] * 0.9f, 1e-6f);
    EXPECT_NEAR(weaker.pitcher[i], same.pitcher[i] * 0.9f, 1e-6f);
  }
}

TEST_F(OutcomeModelTest, AfterAHomeRunOnlyWhileItIsTheLastEntry) {
  EXPECT_FALSE(FollowsHomeRun());
  AddScoreCardEntry(1, 1, SC_PLAY, "HR");
  EXPECT_TRUE(FollowsHomeRun());
  AddScoreCardEntry(1, 2, SC_STOLEN_BASE, "SB");
  EXPECT_FALSE(FollowsHomeRun());
}

TEST_F(OutcomeModelTest, AfterAHomeRunWithAFullLogIsNotFrozen) {
  for (long i = 1; i < ScoreCardLimit; ++i) AddScoreCardEntry(1, 1, SC_PLAY, "K");
  AddScoreCardEntry(1, 1, SC_PLAY, "HR");  // the 300th entry
  ASSERT_EQ(game.ScoreCardCount, ScoreCardLimit);
  // Later entries are dropped; the last one offered decides.
  game.LastEntryHomeRun = false;
  EXPECT_FALSE(FollowsHomeRun());
  game.LastEntryHomeRun = true;
  EXPECT_TRUE(FollowsHomeRun());
}

TEST_F(OutcomeModelTest, TheDrawPicksTheOutcomeAndThePitches) {
  struct Case {
    float u;
    const char* notation;
    long hitKind;
    int pitches;  // at roll 10
  };
  const ThresholdInputs in = OutcomeInputs();
  simCounters = SimCounters{};
  const Thresholds t = ComputeThresholds(in);
  const Case cases[] = {
      {0.0f, "BB", 0, 8},
      {t.walk, "BB", 0, 8},  // a tie takes the outcome below
      {(t.walk + t.hbp) / 2, "HBP", 0, 6},
  };
  for (const Case& c : cases) {
    SetUp();
    Script({c.u, 0.95f});
    ResolvePlateAppearance();
    EXPECT_EQ(game.PlayNotation, c.notation) << c.u;
    EXPECT_EQ(game.HitKind, c.hitKind) << c.u;
    EXPECT_EQ(game.PitchCount[2], c.pitches) << c.u;
    EXPECT_EQ(simCounters.SimMatchups, 1);
    EXPECT_EQ(simCounters.SimNonTightMatchups, 1);
    EXPECT_EQ(DrawsLeft(), 0u);
  }
}

TEST_F(OutcomeModelTest, AStrikeoutAddsTheStrikeoutPitches) {
  // u above every threshold, roll 1; then the strikeout (a v below K) and,
  // with the bases empty, the dropped third strike that does not happen.
  Script({0.999f, 0.0f, 0.0f, 0.999f});
  ResolvePlateAppearance();
  EXPECT_EQ(game.PlayNotation, "K");
  EXPECT_EQ(game.PitchCount[2], 3);
  EXPECT_EQ(game.Outs, 1);
}

TEST_F(OutcomeModelTest, UnloadedLeagueAndEmptyPitcherLineStillMakeOuts) {
  leagues = LeagueTables{};
  PlayerRecord& p = Player(10, 2);
  p.DatAtBatsOrInnings = p.DatHits = p.DatDoubles = p.DatTriples = p.DatHomeRuns = p.DatWalks =
      p.DatStrikeouts = 0;
  platform::SeedRandom(7);
  long outs = 0;
  for (int i = 0; i < 400; ++i) {
    game.Outs = 0;
    Bases(0, 0, 0);
    ResolvePlateAppearance();
    outs += game.Outs;
  }
  EXPECT_GT(outs, 100);
}

TEST_F(OutcomeModelTest, AFoulPopDroppedDoesNotCountTheBatterTwice) {
  // The game driver counted him before the call.
  game.GameBattersFaced(10, 2) = 1;
  const float spray = SprayValue();
  const int k = static_cast<int>(std::lround(36 + (spray - 0.49f) * 100));  // centre field
  // Out; roll; v: in the air; w: to the catcher; the outfielder pick; x: a
  // pop-up; y: foul; the line-drive draw; the error roll: dropped.
  Script({0.999f, 0.0f, 0.9999f, 0.5f, DrawFor(71, k), 0.5f, 0.1f, 0.5f, 0.9999999f});
  ResolvePlateAppearance();
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.GameBattersFaced(10, 2), 0);
  EXPECT_EQ(game.PlayNotation, "E-2");
  EXPECT_EQ(game.ScoreCardLog[game.ScoreCardCount].Text.substr(0, 10), "E-2 (Foul)");
  EXPECT_EQ(DrawsLeft(), 0u);
}

}  // namespace
