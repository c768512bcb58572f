// Balls not hit safely: strikeout or ball in play, the fielder's error, the
// infield fly rule, foul pops, deep drives and dropped flies; the
// outfielder's error on a base hit; the fielder pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plays/play_fixture.h"
#include "teams/ratings.h"

namespace {

class OutsErrorsTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    leagues.LeagueStrikeoutsPerOut[2] = 0.23f;
  }
  // The two picker draws that put a ground ball at about `x`.
  static std::vector<float> InfieldAt(float x) {
    const int k2 = std::clamp(static_cast<int>(std::lround(41 - (x - SprayValue()) * 100)), 1, 81);
    return {DrawFor(41, 21), DrawFor(81, k2)};
  }
  // The picker draw that sends a ball in the air to center field.
  static float ToCenter() {
    return DrawFor(
        71, std::clamp(static_cast<int>(std::lround(36 + (SprayValue() - 0.49f) * 100)), 1, 71));
  }
  static std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

constexpr float kInAir = 0.9999f;  // v above the ground-ball share
constexpr float kOnGround = 0.5f;  // v below it, above the strikeout chance
constexpr float kError = 0.9999999f;

TEST_F(OutsErrorsTest, PickersAtTheEnds) {
  platform::SeedRandom(3);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(PickInfielder(1.381f), 5);
    EXPECT_EQ(PickInfielder(-0.44f), 3);
    const long p = PickInfielder(0.5f);
    EXPECT_TRUE(p >= 1 && p <= 6);
    EXPECT_EQ(PickOutfielder(1.1f), 7);
    EXPECT_EQ(PickOutfielder(-0.05f), 9);
  }
}

TEST_F(OutsErrorsTest, NearestOutfielder) {
  const long expected[] = {0, 8, 8, 9, 9, 7, 7, 7, 8, 9};
  for (long p = 1; p <= 9; ++p) {
    EXPECT_EQ(NearestOutfielder(p, false), expected[p]) << p;
    EXPECT_EQ(NearestOutfielder(p, true), 8) << p;
  }
}

TEST_F(OutsErrorsTest, PitcherWithoutInningsStillStrikesBattersOut) {
  Player(10, 2).DatAtBatsOrInnings = 0;
  Script({0.0f, 0.999f});  // v, then no dropped third strike
  OUTorERR();
  EXPECT_EQ(game.PlayNotation, "K");
  EXPECT_EQ(game.Outs, 1);
}

TEST_F(OutsErrorsTest, HitAndRunNeverStrikesOut) {
  LoadMessages({{"25", "0", "0", "02", "The runner goes!"}});
  game.PlayDelay = 1;
  game.HitAndRunOn = true;
  Bases(4, 0, 0);
  Script({0.0f, 0.0f});  // v = .999: in the air; the runner-goes alternative
  OUTorERR();
  EXPECT_EQ(game.GameStrikeouts(1, 1), 0);
  ASSERT_GE(game.PendingPlayByPlay, 1);
  EXPECT_EQ(Queued()[0], "The runner goes!");
  EXPECT_EQ(plays.FirstBallLine, 2);
}

TEST_F(OutsErrorsTest, CleanGroundBallCreditsThePitchersOut) {
  Script(Join({{kOnGround}, InfieldAt(0.4f), {0.0f, 0.5f, 0.0f, 0.0f}}));
  OUTorERR();
  EXPECT_EQ(game.BallLocation, 4);
  EXPECT_EQ(game.PlayNotation, "4-3");
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
}

TEST_F(OutsErrorsTest, GroundBallErrorsByKind) {
  struct Case {
    float x;  // where the ground ball goes
    long position, pick4;
    bool reached, cover;
  };
  const Case cases[] = {
      {0.4f, 4, 1, false, true},  {0.4f, 4, 2, false, false}, {0.4f, 4, 3, true, false},
      {0.4f, 4, 4, true, false},  {0.17f, 2, 2, true, false}, {0.17f, 2, 1, false, true},
      {0.6f, 6, 2, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    game.RandomPick4 = c.pick4;
    Script(Join({{kOnGround}, InfieldAt(c.x), {kError}}));
    OUTorERR();
    EXPECT_EQ(game.ReachedOnError, c.reached) << c.position << " " << c.pick4;
    EXPECT_EQ(game.ReachedOnCoverError, c.cover) << c.position << " " << c.pick4;
    EXPECT_TRUE(game.ErrorOnPlay);
    EXPECT_EQ(game.TeamErrors[2], 1);
    EXPECT_EQ(simCounters.ErrorsByPosition[c.position], 1);
    EXPECT_EQ(game.PlayNotation.rfind("E-" + std::to_string(c.position), 0), 0u)
        << game.PlayNotation;
  }
}

TEST_F(OutsErrorsTest, PitcherFieldsAtTheNormsPercentage) {
  // .952 for the pitcher whatever his line: .98 x .952 = .93296.
  Script(Join({{kOnGround}, InfieldAt(0.2f), {0.94f}}));
  OUTorERR();
  ASSERT_EQ(game.BallLocation, 1);
  EXPECT_EQ(game.TeamErrors[2], 1);
}

// v in the air, w to short (a center-field ball re-aimed), the pick, x: a
// pop-up, y, the line-drive draw, the error roll.
std::vector<float> PopUpToShort(float errorRoll) {
  return {kInAir, 0.15f, 0.0f /* pick: replaced */, 0.5f, 0.5f, 0.5f, errorRoll};
}

TEST_F(OutsErrorsTest, InfieldFlyRule) {
  Bases(4, 5, 0);
  game.Outs = 1;
  auto draws = PopUpToShort(kError);
  draws[2] = ToCenter();
  Script(draws);
  OUTorERR();
  EXPECT_EQ(game.PlayNotation, "I-FLY-6");
  EXPECT_EQ(game.Outs, 2);
  EXPECT_EQ(game.TeamErrors[2], 0);
  EXPECT_EQ(Putouts(6), 1);  // the out is credited to the fielder
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
  EXPECT_EQ(game.RunnerOnFirst, 4);
  EXPECT_EQ(game.RunnerOnSecond, 5);
}

TEST_F(OutsErrorsTest, DroppedPopUpWithFirstAndThirdIsAnError) {
  Bases(4, 0, 6);
  game.Outs = 1;
  auto draws = PopUpToShort(kError);
  draws[2] = ToCenter();
  Script(draws);
  OUTorERR();
  EXPECT_EQ(game.TeamErrors[2], 1);
  EXPECT_TRUE(game.ReachedOnError);
  EXPECT_EQ(game.PlayNotation.rfind("E-6", 0), 0u);
}

TEST_F(OutsErrorsTest, DroppedLineDriveIsNoInfieldFly) {
  Bases(4, 5, 0);
  game.Outs = 1;
  Script({kInAir, 0.15f, ToCenter(), 0.07f, 0.5f, kError});
  OUTorERR();
  EXPECT_EQ(game.TeamErrors[2], 1);
  EXPECT_TRUE(game.ReachedOnError);
  EXPECT_EQ(game.PlayNotation.rfind("E-6", 0), 0u);
}

TEST_F(OutsErrorsTest, FoulPopCaught) {
  // w .5 in center becomes the catcher; y below .7 makes it foul.
  Script({kInAir, 0.5f, ToCenter(), 0.5f, 0.1f, 0.5f, 0.0f});
  OUTorERR();
  EXPECT_EQ(game.PlayNotation, "2 (Foul)");
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
}

TEST_F(OutsErrorsTest, CenterFieldReAim) {
  struct Case {
    float w;
    long location;
  };
  const Case cases[] = {{0.05f, 4}, {0.15f, 6}, {0.5f, 2}, {0.47f, 8}, {0.52f, 8}, {0.9f, 8}};
  for (const Case& c : cases) {
    SetUp();
    Script({kInAir, c.w, ToCenter(), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f});
    OUTorERR();
    EXPECT_EQ(game.BallLocation, c.location) << c.w;
  }
}

TEST_F(OutsErrorsTest, DeepDriveIsNeverDropped) {
  // x, the line-drive draw, z < .06: a deep drive; no error roll.
  Script({kInAir, 0.6f, ToCenter(), 0.5f, 0.5f, 0.01f});
  OUTorERR();
  EXPECT_EQ(game.PlayNotation, "8");
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(Putouts(8), 1);
  EXPECT_EQ(game.TeamErrors[2], 0);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(OutsErrorsTest, DroppedFlyPutsTheBatterOnSecond) {
  // z: no deep drive; detail; the deep draw of a game without narration; dropped.
  Script({kInAir, 0.6f, ToCenter(), 0.5f, 0.5f, 0.5f, 0.3f, 0.5f, kError});
  OUTorERR();
  EXPECT_EQ(game.TeamErrors[2], 1);
  EXPECT_TRUE(game.ErrorOnPlay);
  EXPECT_EQ(game.PlayNotation.rfind("E-8", 0), 0u);
  EXPECT_EQ(game.RunnerOnSecond, 1);
  EXPECT_EQ(game.GameHits(1, 1), 0);
}

TEST_F(OutsErrorsTest, FieldingErrorOnABaseHit) {
  const float fp = FieldingPct(7);  // the center fielder bats seventh
  Bases(4, 0, 6);
  game.PlayNotation = "1B";
  Script({fp + 0.5f * (1 - fp) - 0.0001f});
  FieldingErrorCheck(8);
  EXPECT_FALSE(game.FieldingErrorMade);
  EXPECT_EQ(game.PlayNotation, "1B");

  Script({kError});
  FieldingErrorCheck(8);
  EXPECT_TRUE(game.FieldingErrorMade);
  EXPECT_EQ(game.PlayNotation, "1B/E-8");
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.RunnerOnSecond, 4);
  EXPECT_EQ(game.RunnerOnThird, 0);
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.GameEarnedRuns(10, 2), 0);
  EXPECT_EQ(game.GameRbi(1, 1), 0);
  EXPECT_EQ(game.HalfAdvanceErrors, 1);
  EXPECT_FALSE(game.ErrorOnPlay);  // restored after the advance
}

}  // namespace
