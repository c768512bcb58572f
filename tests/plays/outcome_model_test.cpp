// The outcome model: the odds-ratio rule, the thresholds, the inputs of a
// plate appearance, and the draw against them.
#include "plays/outcome_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
    const char* notation;  // nullptr: any ball in play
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

// --- Worked cases ------------------------------------------------------------
//
// Each case is worked out by hand from the model's steps, in single
// precision: the fixture's batter (500 AB, 130 H, 25 2B, 3 3B, 15 HR, 50 BB;
// right-handed, team speed 5) against its pitcher (200 IP, 190 H, 38 2B,
// 4 3B, 20 HR, 70 BB, 150 SO; right-handed, the league's home-run share
// standing in for his home runs), infield back, a fresh first pitcher. Before
// the steps under test m is 1 - .025 - .004 - .05 = .921; PAp = 855.5,
// hbp = .00613676, PAb = 566.068359. The draw u is placed in the band of the
// outcome; a fraction of 1 is the band's upper threshold itself, which still
// gives the band's outcome (a draw equal to a threshold takes the outcome
// below it), a fraction of 0 the next value above its lower threshold.

// T_W, T_HBP, T_1B, T_2B, T_3B, T_HR.
using Worked = std::array<float, 6>;
constexpr Worked kPlain = {0.0903232545f, 0.0964600146f, 0.242657050f,
                           0.290901810f,  0.295849979f,  0.319208533f};

// Bands: 0 walk, 1 hit batsman, 2 single, 3 double, 4 triple, 5 home run,
// 6 no hit.
float DrawIn(const Thresholds& t, int band, float fraction) {
  const float bounds[] = {0, t.walk, t.hbp, t.single, t.dbl, t.triple, t.homeRun, 1};
  const float lo = bounds[band], hi = bounds[band + 1];
  if (fraction >= 1) return band == 6 ? std::nextafter(1.0f, 0.0f) : hi;
  if (fraction <= 0) return std::nextafter(lo, 1.0f);
  return lo + fraction * (hi - lo);
}

// Three league entries for the normalisation: the batters' league (1), the
// home league (2), and a low-scoring target season (3). Run values per out:
// V(1) = .527523816, V(2) = .568571448, V(3) = .484102577.
void EraLeagues() {
  const long totals[4][6] = {{0, 0, 0, 0, 0, 0},
                             {14000, 13500, 2700, 280, 1600, 5000},
                             {14000, 14200, 2900, 300, 1900, 5400},
                             {13000, 12600, 2000, 500, 700, 4400}};
  for (long e = 1; e <= 3; ++e) {
    leagues.LeagueInnings[e] = totals[e][0];
    leagues.LeagueHits[e] = totals[e][1];
    leagues.LeagueDoubles[e] = totals[e][2];
    leagues.LeagueTriples[e] = totals[e][3];
    leagues.LeagueHomeRuns[e] = totals[e][4];
    leagues.LeagueWalks[e] = totals[e][5];
  }
}

// A right-handed batter of 300 at-bats (78 H, 15 2B, 2 3B, 9 HR, 30 BB) who
// has batted `seasonAB` times in a statistics run with the overuse rule;
// the focusing draw looks at the pitcher, who has no season yet.
void OverusedBatter(long seasonAB) {
  PlayerRecord& b = Player(1, 1);
  b.DatAtBatsOrInnings = 300, b.DatHits = 78, b.DatDoubles = 15, b.DatTriples = 2;
  b.DatHomeRuns = 9, b.DatWalks = 30;
  settings.PerformanceFocus = "Y";
  settings.StatFileBase = "RUN";
  settings.BatterOveruse = true;
  game.BatterSeasonAB = seasonAB;
}

// The home team bats in the ninth with the bases loaded, the speed-9 batter
// up, `behind` runs down.
void HomeNinthBasesLoaded(long behind) {
  PlayFixture::BatFor(2);
  game.BattingSlot = 1;
  game.BatterId = 1;
  game.Inning = 9;
  settings.RegulationInnings = 9;
  game.TeamRuns[1] = 5;
  game.TeamRuns[2] = 5 - behind;
  PlayFixture::Bases(4, 5, 6);
  Player(1, 2).Speed = 9;
}

TEST_F(OutcomeModelTest, WorkedCases) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::vector<float> before;  // draws the model takes before the outcome draw
    float m;                    // the hit multiplier after its clamp
    Worked T;
    int band;
    float fraction;
    std::vector<float> after;  // draws after u and the pitch roll
    const char* notation;      // nullptr: any ball in play
    long hitKind;
    int pitches;              // added to the pitch count at pitch roll 10
    int hitAndRunLines = -1;  // the runner's lines (-1 not asked); one comes first
    int insidePark = -1;      // an inside-the-park home run: -1 not asked, 0 no, 1 yes
  };
  const float kRoll10 = 0.95f;
  // clang-format off
  const Case cases[] = {
      // The draw against the plain thresholds: a tie takes the outcome below.
      {"walk", [] {}, {}, 0.921f, kPlain, 0, 0.5f, {}, "BB", 0, 8},
      {"single", [] {}, {}, 0.921f, kPlain, 2, 0.5f, {}, "1B", 1, 6},
      {"single at its threshold", [] {}, {}, 0.921f, kPlain, 2, 1, {}, "1B", 1, 6},
      {"double", [] {}, {}, 0.921f, kPlain, 3, 0.5f, {}, "2B", 2, 6},
      {"double at its threshold", [] {}, {}, 0.921f, kPlain, 3, 1, {}, "2B", 2, 6},
      {"triple", [] {}, {}, 0.921f, kPlain, 4, 0.5f, {}, "3B", 3, 6},
      {"triple at its threshold", [] {}, {}, 0.921f, kPlain, 4, 1, {}, "3B", 3, 6},
      {"home run", [] {}, {}, 0.921f, kPlain, 5, 0.5f, {0.5f}, "HR", 4, 6},
      {"home run at its threshold", [] {}, {}, 0.921f, kPlain, 5, 1, {0.5f}, "HR", 4, 6},
      // Just above T_HR: a strikeout (v below K, no dropped third strike).
      {"strikeout", [] {}, {}, 0.921f, kPlain, 6, 0, {0.0f, 0.999f}, "K", 0, 7},

      // Park: m + .04 of the batters' park - .01 of the pitchers'.
      {"park effects",
       [] {
         settings.ParkEffects = "Y";
         leagues.ParkBattingAdjust[1] = 0.04f;
         leagues.ParkPitchingAdjust[2] = -0.01f;
       },
       {}, 0.951f,
       {0.0903232545f, 0.0964600146f, 0.245808795f, 0.294347644f, 0.299298793f, 0.322727978f},
       2, 0.5f, {}, "1B", 1, 6},
      {"park effects not in use",
       [] {
         settings.ParkEffects = "N";
         leagues.ParkBattingAdjust[1] = 0.04f;
         leagues.ParkPitchingAdjust[2] = -0.01f;
       },
       {}, 0.921f, kPlain, 2, 0.5f, {}, "1B", 1, 6},

      // Fatigue from the pitch count: a starter of 32 starts has a limit of
      // 102 (3269 pitches / 32); m + .175 x count / 102 - .0965.
      {"pitch count at half the limit",
       [] {
         teams.HasStartsData[2] = true;
         teams.GamesPerStart[2] = 5;
         Player(10, 2).ListedPosition[1] = 1;
         Player(10, 2).ListedPositionGames[1] = 32;
         game.PitchCount[2] = 51;
       },
       {}, 0.962f,
       {0.0903232545f, 0.0964600146f, 0.246964425f, 0.295611143f, 0.300563365f, 0.324018449f},
       0, 0.5f, {}, "BB", 0, 8},
      {"pitch count half again past the limit",
       [] {
         teams.HasStartsData[2] = true;
         teams.GamesPerStart[2] = 5;
         Player(10, 2).ListedPosition[1] = 1;
         Player(10, 2).ListedPositionGames[1] = 32;
         game.PitchCount[2] = 153;
       },
       {}, 1.137f,
       {0.0903232545f, 0.0964600146f, 0.265349507f, 0.315711886f, 0.320681453f, 0.344548583f},
       0, 0.5f, {}, "BB", 0, 8},

      // Overuse: 460 > 1.5 x 300; 0.5 x (460/300 - 1) = .267 is cut to .25.
      {"overuse", [] { OverusedBatter(460); }, {0.9f}, 1.171f,
       {0.0903232545f, 0.0964600146f, 0.268261313f, 0.318957031f, 0.324482739f, 0.348429918f},
       2, 0.5f, {}, "1B", 1, 6},
      {"overuse not yet (exactly 1.5 times)", [] { OverusedBatter(450); }, {0.9f}, 0.921f,
       {0.0903232545f, 0.0964600146f, 0.242097437f, 0.290342182f, 0.295840353f, 0.319198906f},
       2, 0.5f, {}, "1B", 1, 6},

      // Cross-era normalisation. The visitors' batter toward the home
      // league: r = V(2)/V(1) = 1.07781196, k = r x 550 / (180 r + 370) =
      // 1.05104625 on his five rates.
      {"the batter normalised (H, visitors bat)",
       [] {
         EraLeagues();
         settings.EraNormalization = "H";
       },
       {}, 0.921f,
       {0.0949233174f, 0.101060078f, 0.254712462f, 0.305406779f, 0.310607612f, 0.335162342f},
       2, 0.5f, {}, "1B", 1, 6},
      // The home pitcher toward the visitors' league: r = V(1)/V(2) =
      // .927805662, his 190 H and 70 BB scale to 176 and 65, k = r x 855.5 /
      // 836.5 (EPA of 200, 176, 65, 150) = .948879540 on his five rates.
      {"the pitcher normalised (V, visitors bat)",
       [] {
         EraLeagues();
         settings.EraNormalization = "V";
       },
       {}, 0.921f,
       {0.0857464746f, 0.0918832347f, 0.230637580f, 0.276427299f, 0.281122565f, 0.303288579f},
       2, 0.5f, {}, "1B", 1, 6},
      // A target season loaded: both toward entry 3. Batter r = .917688549,
      // k = .943093836; pitcher r = .851436675, 162 H and 60 BB (EPA
      // 817.5), k = .891014159.
      {"both normalised toward a loaded season",
       [] {
         EraLeagues();
         leagues.NormHRRate = 0.02f;
       },
       {}, 0.921f,
       {0.0759393647f, 0.0820761248f, 0.204853624f, 0.245414332f, 0.249572247f, 0.269197255f},
       2, 0.5f, {}, "1B", 1, 6},

      // The hit-and-run: the runner's line comes first when the ball is a hit.
      {"hit-and-run single",
       [] {
         game.PlayDelay = 1;
         game.HitAndRunOn = true;
         Bases(4, 0, 0);
       },
       {}, 0.921f, kPlain, 2, 0.5f, {0.0f}, "1B", 1, 6, 1},
      // On a ball in play the ball-in-play procedure narrates the runner.
      {"hit-and-run, no hit",
       [] {
         game.PlayDelay = 1;
         game.HitAndRunOn = true;
         Bases(4, 0, 0);
       },
       {}, 0.921f, kPlain, 6, 0, {}, nullptr, 0, 6, 1},
      {"single without the hit-and-run",
       [] {
         game.PlayDelay = 1;
         Bases(4, 0, 0);
       },
       {}, 0.921f, kPlain, 2, 0.5f, {}, "1B", 1, 6, 0},

      // Inside the park: a draw below .01 x speed - .05 (.04 at speed 9).
      {"inside the park at speed 9",
       [] {
         game.PlayDelay = 1;
         Player(1, 1).Speed = 9;
       },
       {}, 0.921f, kPlain, 5, 0.5f, {0.0399f}, "HR", 4, 6, -1, 1},
      {"over the fence at speed 9",
       [] {
         game.PlayDelay = 1;
         Player(1, 1).Speed = 9;
       },
       {}, 0.921f, kPlain, 5, 0.5f, {0.0401f}, "HR", 4, 6, -1, 0},
      {"never inside the park at speed 5",
       [] { game.PlayDelay = 1; },
       {}, 0.921f, kPlain, 5, 0.5f, {0.0f}, "HR", 4, 6, -1, 0},
      // Bases loaded in the home ninth: three runs do not win it three down,
      // so the drive may stay in the park; two down they would.
      {"home ninth, three down",
       [] {
         game.PlayDelay = 1;
         HomeNinthBasesLoaded(3);
       },
       {}, 0.921f, kPlain, 5, 0.5f, {0.0f}, "HR", 4, 6, -1, 1},
      {"home ninth, two down",
       [] {
         game.PlayDelay = 1;
         HomeNinthBasesLoaded(2);
       },
       {}, 0.921f, kPlain, 5, 0.5f, {0.0f}, "HR", 4, 6, -1, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUp();
    LoadMessages({{"25", "0", "0", "02", "The runner goes with the pitch!"},
                  {"10", "0", "4", "00", "Inside the park!"}});
    platform::SeedRandom(6);  // the plays after the outcome draw: clean hits
    c.setup();
    Script(c.before);
    const ThresholdInputs in = OutcomeInputs();
    const Thresholds t = ComputeThresholds(in);
    EXPECT_NEAR(in.hitMultiplier, c.m, 1e-6f) << c.what;
    const float got[] = {t.walk, t.hbp, t.single, t.dbl, t.triple, t.homeRun};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], c.T[i], 1e-7f) << c.what << ": threshold " << i;

    std::vector<float> draws = c.before;
    draws.push_back(DrawIn(t, c.band, c.fraction));
    draws.push_back(kRoll10);
    draws.insert(draws.end(), c.after.begin(), c.after.end());
    Script(draws);
    const long field = game.TeamInField;
    const long pitchesBefore = game.PitchCount[field];
    ResolvePlateAppearance();
    if (c.notation != nullptr) {
      EXPECT_EQ(game.PlayNotation, c.notation) << c.what;
    }
    EXPECT_EQ(game.HitKind, c.hitKind) << c.what;
    EXPECT_EQ(game.PitchCount[field] - pitchesBefore, c.pitches) << c.what;
    EXPECT_FALSE(plays.InsideParkHomeRun) << c.what;
    const std::vector<std::string> lines = Queued();
    if (c.hitAndRunLines >= 0) {
      const std::string runner = "The runner goes with the pitch!";
      EXPECT_EQ(std::count(lines.begin(), lines.end(), runner), c.hitAndRunLines) << c.what;
      if (c.hitAndRunLines > 0) {
        EXPECT_EQ(lines.front(), runner) << c.what;
      }
    }
    if (c.insidePark >= 0) {
      const bool inside = std::find(lines.begin(), lines.end(), "Inside the park!") != lines.end();
      EXPECT_EQ(inside, c.insidePark == 1) << c.what;
    }
  }
}

}  // namespace
