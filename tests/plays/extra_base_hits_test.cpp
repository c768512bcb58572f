// Doubles, triples and home runs: who scores, who is sent and thrown out,
// what is booked, and the pitchers in line for the decisions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plays/play_fixture.h"
#include "plays/plays.h"
#include "plays/throws.h"
#include "teams/ratings.h"

namespace {

// Batting-order slots of the runners, distinct from the batter in slot 1. A base that holds 1
// after the play holds the batter.
constexpr long kR1 = 3, kR2 = 4, kR3 = 5;
// The draw for the fielding error check. Zero means that the ball is handled without an error.
const float kNoError = 0.0f;

class ExtraBaseHitsTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // Gives all nine slots of team 2 one rating, so it does not matter which of them makes the
    // play. Tests that call BatFor(2) put team 1 in the field, which keeps the base fixture's
    // ratings.
    for (long s = 1; s <= 9; ++s) Player(s, 2).DatDefenseOrWins = 990;
  }
};

// --- Doubles ----------------------------------------------------------------------------

struct DoubleCase {
  const char* name;
  long outs;
  long first, second, third;
  long batRuns, fieldRuns;
  bool hitAndRun;
  // In order: the variation in the runner's odds, the throw, the error check. With two out, a ball
  // to centre gives odds of 94 for a pick of 1 and 80 for a pick of 15.
  std::vector<float> draws;  // after the outfielder's draw
  // The runs are the team's total after the play, so they include batRuns: 3 before and one scored
  // makes 4.
  long endFirst, endThird, endOuts, endRuns;
  const char* outNotation;
};

class ComputerDoubles : public ExtraBaseHitsTest,
                        public ::testing::WithParamInterface<DoubleCase> {};

// Runners on second and third score on the double, while the man from first scores only when he is
// sent home and beats the throw. In TwoOutSentAndOut the draw of 0.1 gets him at the plate for the
// third out and the score stays 3, but the batter keeps his double.
TEST_P(ComputerDoubles, ScoreTheRunnersAheadAndSendTheRunnerFromFirst) {
  const DoubleCase& c = GetParam();
  // Marks a real double. ResolveDouble also handles a dropped fly, for which the kind is 0 and no
  // hit is booked.
  game.HitKind = 2;
  game.Outs = c.outs;
  game.HitAndRunOn = c.hitAndRun;
  Bases(c.first, c.second, c.third);
  game.TeamRuns[1] = c.batRuns;
  game.TeamRuns[2] = c.fieldRuns;
  // The outfielder is picked first, so his draw leads the script. Position 8 sends the ball to
  // centre.
  std::vector<float> draws = {OutfieldDraw(8)};
  draws.insert(draws.end(), c.draws.begin(), c.draws.end());
  Script(draws);

  ResolveDouble();

  EXPECT_EQ(game.RunnerOnFirst, c.endFirst);
  EXPECT_EQ(game.RunnerOnSecond, 1);  // the batter
  EXPECT_EQ(game.RunnerOnThird, c.endThird);
  EXPECT_EQ(game.Outs, c.endOuts);
  EXPECT_EQ(game.TeamRuns[1], c.endRuns);
  EXPECT_EQ(game.RunnerOutNotation, c.outNotation);
  EXPECT_EQ(game.PlayNotation, "2B");
  EXPECT_EQ(game.GameDoubles(1, 1), 1);
  EXPECT_EQ(game.GameDoublesVsRight(1, 1), 1);
  EXPECT_EQ(game.GameDoublesAllowed(10, 2), 1);
  // A draw left over would mean that the play skipped a step the case expects, such as the throw.
  EXPECT_EQ(DrawsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Doubles, ComputerDoubles,
    ::testing::Values(
        // Speed 5 to centre with nobody out: odds 80 stay below 85; he holds at third.
        DoubleCase{"BasesLoadedTwoScore",
                   0,
                   kR1,
                   kR2,
                   kR3,
                   0,
                   0,
                   false,
                   {PlayFixture::DrawFor(15, 1), 0.5f, kNoError},
                   0,
                   kR1,
                   0,
                   2,
                   ""},
        // Two out in a tie: 80 reach the go-ahead threshold 50.
        DoubleCase{"TwoOutSentAndSafe",
                   2,
                   kR1,
                   0,
                   0,
                   3,
                   3,
                   false,
                   {PlayFixture::DrawFor(15, 15), 0.5f, kNoError},
                   0,
                   0,
                   2,
                   4,
                   ""},
        DoubleCase{"TwoOutSentAndOut",
                   2,
                   kR1,
                   0,
                   0,
                   3,
                   3,
                   false,
                   {PlayFixture::DrawFor(15, 15), 0.1f},
                   0,
                   0,
                   3,
                   3,
                   "8-2"},
        // The runner on the hit and run always scores: no odds, and no throw draw.
        DoubleCase{
            "HitAndRunScoresFromFirst", 0, kR1, 0, 0, 0, 0, true, {kNoError}, 0, 0, 0, 1, ""}),
    [](const ::testing::TestParamInfo<DoubleCase>& tp) { return std::string(tp.param.name); });

TEST_F(ExtraBaseHitsTest, DoubleThatWinsTheGameMakesNoThrow) {
  game.HitKind = 2;
  // Makes team 2 the batting side, whose lead in the ninth ends the game at once.
  BatFor(2);
  game.Inning = 9;
  game.TeamRuns[1] = game.TeamRuns[2] = 2;
  Bases(kR1, kR2, 0);
  // The runner from first is sent (odds 94 with two out), but no throw is drawn.
  game.Outs = 2;
  Script({OutfieldDraw(8), PlayFixture::DrawFor(15, 1), kNoError});
  ResolveDouble();
  // The man from second brings in the deciding run, so the one from first adds nothing: the total
  // is 3, not 4.
  EXPECT_EQ(game.TeamRuns[2], 3);  // the winning run; the walk-off ends the advance
  EXPECT_EQ(game.RunnerOutId, 0);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(ExtraBaseHitsTest, DroppedFlyPutsTheBatterOnSecondWithoutAHit) {
  // These fields stand for what the fly ball left behind before ResolveDouble is called. The play
  // has to keep the notation and the ball's location rather than write its own.
  game.HitKind = 0;
  game.ErrorOnPlay = true;
  game.BallLocation = 9;
  game.PlayNotation = "E-9";
  // Turns narration on, so the empty key list below shows that the hit is not narrated.
  game.PlayDelay = 1;
  Bases(kR1, 0, 0);
  // Odds 76 to right field: the runner holds at third; no throw on the error.
  Script({PlayFixture::DrawFor(15, 1)});
  ResolveDouble();
  EXPECT_EQ(game.RunnerOnSecond, 1);
  EXPECT_EQ(game.RunnerOnThird, kR1);
  // The pitcher's id is stored with a minus sign after the error.
  EXPECT_EQ(game.ResponsiblePitcher[1], -10);
  EXPECT_EQ(game.GameDoubles(1, 1), 0);
  EXPECT_EQ(game.GameHits(1, 1), 0);
  EXPECT_EQ(game.PlayNotation, "E-9");
  EXPECT_EQ(game.BallLocation, 9);
  EXPECT_EQ(Keys(), std::vector<std::string>{}) << "no narration of the hit";
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(ExtraBaseHitsTest, PersonIsAskedToScoreTheRunnerFromFirst) {
  game.HitKind = 2;
  game.ComputerManages[1] = false;
  Bases(kR1, 0, 0);
  device.Type("y");
  // The same odds of 80 at which the computer holds the runner in BasesLoadedTwoScore. A person
  // may send him anyway, and the throw draw of 0.5 lets him score.
  Script({OutfieldDraw(8), PlayFixture::DrawFor(15, 1), 0.5f, kNoError});
  ResolveDouble();
  ExpectQuestion(22, " Score runner from 1st? [y/N]  (80%)");
  EXPECT_EQ(game.TeamRuns[1], 1);
}

// The offer depends on the score before the play and on the outs. Each refused case breaks one
// condition: two out, two runs behind, or already ahead.
struct TripleStretchCase {
  const char* name;
  long outs, batRuns, fieldRuns;
  bool offered;
};

class TripleStretch : public ExtraBaseHitsTest,
                      public ::testing::WithParamInterface<TripleStretchCase> {};

TEST_P(TripleStretch, IsOfferedOnlyWithATieOrOneBehindAndFewerThanTwoOut) {
  const TripleStretchCase& c = GetParam();
  game.HitKind = 2;
  game.ComputerManages[1] = false;
  game.Inning = 8;
  game.Outs = c.outs;
  game.TeamRuns[1] = c.batRuns;
  game.TeamRuns[2] = c.fieldRuns;
  device.Type("y");
  // The last draw is for the stretch and is read only if it is tried. Here a high draw is an out,
  // whereas on the throw home a low one is.
  Script({OutfieldDraw(8), kNoError, 0.99f});
  ResolveDouble();
  // The typed key stays unread when no question comes, so the wait count tells the two outcomes
  // apart.
  EXPECT_EQ(device.WaitCount() > 0, c.offered);
  if (c.offered) {
    // The centre fielder throws to the third baseman, who gets the putout. The batter is the man
    // out, which adds one to the outs.
    EXPECT_EQ(game.RunnerOutNotation, "8-5");
    EXPECT_EQ(game.RunnerOutBase, 3);
    EXPECT_EQ(Putouts(5), 1);
    EXPECT_EQ(Assists(8), 1);
    EXPECT_EQ(game.Outs, c.outs + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Doubles, TripleStretch,
                         ::testing::Values(TripleStretchCase{"Tie", 0, 2, 2, true},
                                           TripleStretchCase{"OneBehind", 1, 1, 2, true},
                                           TripleStretchCase{"TwoOut", 2, 2, 2, false},
                                           TripleStretchCase{"TwoBehind", 0, 0, 2, false},
                                           TripleStretchCase{"Ahead", 0, 3, 2, false}),
                         [](const ::testing::TestParamInfo<TripleStretchCase>& tp) {
                           return std::string(tp.param.name);
                         });

TEST_F(ExtraBaseHitsTest, StretchedTripleTakesTheDoubleBack) {
  game.HitKind = 2;
  game.ComputerManages[1] = false;
  game.Inning = 9;
  Player(1, 1).Speed = 9;  // odds 75
  device.Type("y");
  // 0.74 is just under the odds of 75 percent, so the batter is safe at third.
  Script({OutfieldDraw(8), kNoError, 0.74f});
  ResolveDouble();
  ExpectQuestion(23, " Stretch hit to a triple? [y/N]  (75%)");
  EXPECT_EQ(game.PlayNotation, "3B");
  EXPECT_EQ(game.RunnerOnThird, 1);
  EXPECT_EQ(game.RunnerOnSecond, 0);
  // The double was already booked when the question came, so it is removed for both batter and
  // pitcher as the triple goes in. The hit itself stays at one and is not counted twice.
  EXPECT_EQ(game.GameDoubles(1, 1), 0);
  EXPECT_EQ(game.GameTriples(1, 1), 1);
  EXPECT_EQ(game.GameDoublesAllowed(10, 2), 0);
  EXPECT_EQ(game.GameTriplesAllowed(10, 2), 1);
  EXPECT_EQ(game.GameHits(1, 1), 1);
}

// --- Triples and home runs ---------------------------------------------------------------

TEST_F(ExtraBaseHitsTest, TripleScoresEveryRunnerWithItsNarration) {
  game.HitKind = 3;
  // Narration is on, so Keys() has the sequence to compare.
  game.PlayDelay = 1;
  Bases(kR1, 0, kR3);
  // The outfielder, then the direction: .1 in centre gives detail "01".
  Script({OutfieldDraw(8), 0.1f});
  Triple();
  EXPECT_EQ(game.TeamRuns[1], 2);
  EXPECT_EQ(game.RunnerOnThird, 1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.PlayNotation, "3B");
  EXPECT_EQ(game.GameTriples(1, 1), 1);
  EXPECT_EQ(game.GameTriplesAllowed(10, 2), 1);
  // The first three keys end in the direction detail "01".
  EXPECT_EQ(Keys(), (std::vector<std::string>{"100101", "100201", "100301", "150007", "150007",
                                              "100400", "100500"}));
}

struct DirectionCase {
  long position;
  float r;
  const char* detail;
};

// Each position splits the draw into thirds but uses its own details: left field skips "02" and
// right field skips "03". For right field .66 still gives "02" and .67 already gives "04".
TEST(DirectionDetail, FollowsTheFieldersSideOfTheField) {
  const DirectionCase cases[] = {{8, 0.1f, "01"},  {8, 0.5f, "02"},  {8, 0.9f, "03"},
                                 {7, 0.1f, "01"},  {7, 0.5f, "03"},  {7, 0.9f, "04"},
                                 {9, 0.32f, "01"}, {9, 0.66f, "02"}, {9, 0.67f, "04"}};
  for (const DirectionCase& c : cases) {
    platform::ScriptUniforms({c.r});
    EXPECT_EQ(hitplay::DirectionDetail(c.position), c.detail) << c.position << " " << c.r;
  }
  // Clears the script by hand, as this test runs without the play fixture, so nothing carries over
  // to the next test.
  platform::ScriptUniforms({});
}

// Team 1 goes from 0-3 to 4-3 on one swing. Taking the lead puts its current pitcher, 12, in line
// for the win and the opposing pitcher, 10, in line for the loss. The batter has four runs batted
// in but only one run scored himself.
TEST_F(ExtraBaseHitsTest, GrandSlamFromThreeDownPutsTheTeamInLineForTheWin) {
  game.HitKind = 4;
  game.TeamRuns[2] = 3;
  game.PitcherOfTeam[1] = 12;
  Bases(kR1, kR2, kR3);
  Script({OutfieldDraw(7)});
  HomeRun();
  EXPECT_TRUE(game.HomeRunHit);
  EXPECT_EQ(game.PlayNotation, "HR");
  EXPECT_EQ(game.TeamRuns[1], 4);
  EXPECT_EQ(game.HalfRuns, 4);
  EXPECT_EQ(game.InningRuns(1, 1), 4);
  EXPECT_EQ(game.LineScore(1, 1), 4);
  EXPECT_EQ(game.GameRbi(1, 1), 4);
  EXPECT_EQ(game.GameRuns(1, 1), 1);
  EXPECT_EQ(game.GameHomeRuns(1, 1), 1);
  EXPECT_EQ(game.GameHomeRunsVsRight(1, 1), 1);
  EXPECT_EQ(game.GameRunsAllowed(10, 2), 4);
  EXPECT_EQ(game.GameEarnedRuns(10, 2), 4);
  EXPECT_EQ(game.GameHomeRunsAllowed(10, 2), 1);
  EXPECT_EQ(game.WinningPitcherTeam, 1);
  EXPECT_EQ(game.WinningPitcher, 12);
  EXPECT_EQ(game.LosingPitcherTeam, 2);
  EXPECT_EQ(game.LosingPitcher, 10);
  EXPECT_EQ(RunnersOnBase(), 0);
}

TEST_F(ExtraBaseHitsTest, SoloHomeRunInTheLastInningAlwaysCounts) {
  BatFor(2);
  game.HitKind = 4;
  game.Inning = 10;
  game.TeamRuns[1] = game.TeamRuns[2] = 5;
  Script({OutfieldDraw(9)});
  HomeRun();
  EXPECT_EQ(game.TeamRuns[2], 6);
  EXPECT_EQ(game.InningRuns(2, 10), 1);
}

TEST_F(ExtraBaseHitsTest, TyingHomeRunLateBlowsTheSave) {
  game.HitKind = 4;
  game.Inning = 8;
  game.TeamRuns[2] = 1;
  // Pitcher 10 of team 2 protects a 1-0 lead and is also in line for the win. The home run makes
  // it 1-1, which charges him with the blown save and clears both entries.
  game.TyingRunSavePitcher = 10;
  game.TyingRunSaveTeam = 2;
  game.WinningPitcher = 10;
  game.WinningPitcherTeam = 2;
  Script({OutfieldDraw(8)});
  HomeRun();
  EXPECT_EQ(game.GameBlownSaves(10, 2), 1);
  EXPECT_EQ(game.TyingRunSavePitcher, 0);
  EXPECT_EQ(game.WinningPitcher, 0);
}

TEST_F(ExtraBaseHitsTest, HomeRunAfterTheErrorsMadeThreeOutsIsUnearned) {
  game.HitKind = 4;
  game.Outs = 2;
  // Two outs plus the one lost to the error make three, so without the error the half would have
  // been over. The run counts against the pitcher but not as earned.
  game.HalfErrors = 1;  // an error that cost an out
  Script({OutfieldDraw(8)});
  HomeRun();
  EXPECT_EQ(game.GameRunsAllowed(10, 2), 1);
  EXPECT_EQ(game.GameEarnedRuns(10, 2), 0);
}

TEST_F(ExtraBaseHitsTest, InsideTheParkHomeRunIsNarratedAsALongHit) {
  game.HitKind = 4;
  game.PlayDelay = 1;
  plays.InsideParkHomeRun = true;
  // The second draw gives the direction: 0.9 in left field is detail "04", which ends the first
  // three keys.
  Script({OutfieldDraw(7), 0.9f});
  HomeRun();
  EXPECT_EQ(Keys(), (std::vector<std::string>{"100104", "100204", "100304", "100400", "310001",
                                              "310006", "150004"}));
  // HomeRun clears the flag itself; otherwise the next home run would be narrated as inside the
  // park too.
  EXPECT_FALSE(plays.InsideParkHomeRun);
}

}  // namespace
