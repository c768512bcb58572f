// Singles: where the ball goes, which runners the managers send, what the
// throws do, the batter on first, and the error plays that reach first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plays/play_fixture.h"
#include "plays/plays.h"
#include "teams/ratings.h"

namespace {

constexpr long kR1 = 3, kR2 = 4, kR3 = 5;  // batting slots of the runners

class SinglesTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    game.HitKind = 1;
    // Sure-handed fielders (.990) unless a case says otherwise.
    for (long s = 1; s <= 9; ++s) Player(s, 2).DatDefenseOrWins = 990;
  }

  // The two draws of PickInfielder that send the ball to `position`.
  static std::vector<float> InfieldDraws(long position) {
    const float s = SprayValue();
    for (int a = 1; a <= 41; ++a) {
      for (int b = 1; b <= 81; ++b) {
        Script({DrawFor(41, a), DrawFor(81, b)});
        const long got = PickInfielder(s);
        Script({});
        if (got == position) return {DrawFor(41, a), DrawFor(81, b)};
      }
    }
    ADD_FAILURE() << "no draws reach position " << position;
    return {0, 0};
  }
  static void Append(std::vector<float>& to, const std::vector<float>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
};

// --- The computer's runners on an outfield single -------------------------------------

struct RunnerCase {
  const char* name;
  long outs;
  long first, second, third;  // runners before the hit
  long batRuns, fieldRuns;
  long firstSpeed, secondSpeed, batterSpeed;
  long outfielder;
  std::vector<float> draws;  // after the placement and the outfielder
  long endFirst, endSecond, endThird, endOuts, endRuns;
  const char* outNotation;
};

class ComputerRunners : public SinglesTest, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(ComputerRunners, EndUpWhereTheOddsAndTheThrowSendThem) {
  const RunnerCase& c = GetParam();
  game.Outs = c.outs;
  Bases(c.first, c.second, c.third);
  game.TeamRuns[1] = c.batRuns;
  game.TeamRuns[2] = c.fieldRuns;
  Player(kR1, 1).Speed = c.firstSpeed;
  Player(kR2, 1).Speed = c.secondSpeed;
  Player(1, 1).Speed = c.batterSpeed;
  std::vector<float> draws = {0.1f, OutfieldDraw(c.outfielder)};
  Append(draws, c.draws);
  Script(draws);

  ResolveSingle();

  EXPECT_EQ(game.RunnerOnFirst, c.endFirst);
  EXPECT_EQ(game.RunnerOnSecond, c.endSecond);
  EXPECT_EQ(game.RunnerOnThird, c.endThird);
  EXPECT_EQ(game.Outs, c.endOuts);
  EXPECT_EQ(game.TeamRuns[1], c.endRuns);
  EXPECT_EQ(game.RunnerOutNotation, c.outNotation);
  EXPECT_EQ(game.PlayNotation, "1B");
  EXPECT_EQ(game.GameHits(1, 1), 1);
  EXPECT_EQ(game.BallLocation, c.outfielder);
  EXPECT_EQ(DrawsLeft(), 0u) << "every scripted draw is used, and no more";
}

const float kHold13 = PlayFixture::DrawFor(13, 8);  // odds 79 for a speed-5 runner from second
const float kSend13 = PlayFixture::DrawFor(13, 7);  // odds 80
const float kNoError = 0.0f;                        // the outfielder fields it cleanly
const float kStay10 = PlayFixture::DrawFor(10, 1);  // the batter stays on first on the throw
const float kMove10 = PlayFixture::DrawFor(10, 8);  // 8 + speed 5 > 12: he takes second

INSTANTIATE_TEST_SUITE_P(
    Singles, ComputerRunners,
    ::testing::Values(
        // Speed 5 from second with nobody out: odds 80 reach the threshold 80.
        RunnerCase{"SecondScoresBatterTakesSecond",
                   0,
                   0,
                   kR2,
                   0,
                   0,
                   0,
                   5,
                   5,
                   5,
                   8,
                   {kSend13, 0.5f, kMove10},
                   0,
                   1,
                   0,
                   0,
                   1,
                   ""},
        RunnerCase{"SecondHeldAtThird",
                   0,
                   0,
                   kR2,
                   0,
                   0,
                   0,
                   5,
                   5,
                   5,
                   8,
                   {kHold13, 0.5f, kNoError},
                   1,
                   0,
                   kR2,
                   0,
                   0,
                   ""},
        RunnerCase{"SecondOutAtThePlate",
                   0,
                   0,
                   kR2,
                   0,
                   0,
                   0,
                   5,
                   5,
                   5,
                   8,
                   {kSend13, 0.1f, kStay10},
                   1,
                   0,
                   0,
                   1,
                   0,
                   "8-2"},
        // Two out in a tie: from second at odds 86; from first 92 reaches 92.
        RunnerCase{
            "TwoOutTieBothGo",
            2,
            kR1,
            kR2,
            0,
            2,
            2,
            5,
            5,
            5,
            8,
            {PlayFixture::DrawFor(13, 13), PlayFixture::DrawFor(15, 1), 0.5f, kStay10, kNoError},
            1,
            0,
            kR1,
            2,
            3,
            ""},
        // Two out in a tie with a slow runner on second: odds 76 are enough
        // for the tying run (threshold 50), and below 79 they gamble.
        RunnerCase{"TwoOutGambleSendsBoth",
                   2,
                   kR1,
                   kR2,
                   0,
                   2,
                   2,
                   5,
                   1,
                   5,
                   8,
                   {kSend13, 0.5f, kStay10, kNoError},
                   1,
                   0,
                   kR1,
                   2,
                   3,
                   ""},
        RunnerCase{"GambleLostRunnerFromFirstReachesThird",
                   2,
                   kR1,
                   kR2,
                   0,
                   2,
                   2,
                   5,
                   1,
                   5,
                   8,
                   {kSend13, 0.02f, kStay10},
                   1,
                   0,
                   kR1,
                   3,
                   2,
                   "8-2"},
        // The runner from first only takes second behind a runner who holds.
        RunnerCase{"FirstStopsBehindTheRunnerWhoHolds",
                   0,
                   kR1,
                   kR2,
                   0,
                   0,
                   0,
                   9,
                   5,
                   5,
                   9,
                   {kHold13, 0.5f, kNoError},
                   1,
                   kR1,
                   kR2,
                   0,
                   0,
                   ""},
        // Trailing by three with a speed-8 batter: the defence concedes the run.
        RunnerCase{"DefenceConcedesTheRun",
                   0,
                   0,
                   kR2,
                   0,
                   0,
                   3,
                   5,
                   5,
                   8,
                   8,
                   {0.5f, kNoError},
                   1,
                   0,
                   0,
                   0,
                   1,
                   ""},
        // A slow runner on first: the defence throws to third, conceding the
        // run; he is held (odds 52 - 20 = 52 with his speed 3).
        RunnerCase{"DefenceThrowsToThird",
                   0,
                   kR1,
                   kR2,
                   0,
                   0,
                   3,
                   3,
                   5,
                   5,
                   8,
                   {PlayFixture::DrawFor(15, 1), 0.5f, kNoError},
                   1,
                   kR1,
                   0,
                   0,
                   1,
                   ""},
        // From first on a ball to left with one out: odds 72 reach 70; out at third.
        RunnerCase{"FirstToThirdThrownOut",
                   1,
                   kR1,
                   0,
                   0,
                   0,
                   0,
                   5,
                   5,
                   5,
                   7,
                   {PlayFixture::DrawFor(15, 1), 0.2f, kMove10},
                   0,
                   1,
                   0,
                   2,
                   0,
                   "7-5"},
        RunnerCase{"FirstToThirdSafe",
                   1,
                   kR1,
                   0,
                   0,
                   0,
                   0,
                   5,
                   5,
                   5,
                   7,
                   {PlayFixture::DrawFor(15, 1), 0.5f, kNoError},
                   1,
                   0,
                   kR1,
                   1,
                   0,
                   ""}),
    [](const ::testing::TestParamInfo<RunnerCase>& tp) { return std::string(tp.param.name); });

TEST_F(SinglesTest, ThrowOutCreditsTheOutfielderAndTheCatcher) {
  Bases(0, kR2, 0);
  Script({0.1f, OutfieldDraw(8), kSend13, 0.1f, kStay10});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOutId, kR2);
  EXPECT_EQ(game.RunnerOutBase, 4);
  EXPECT_EQ(Assists(8), 1);
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
}

TEST_F(SinglesTest, WalkOffRunScoresWithoutAThrowAndEndsTheAdvance) {
  BatFor(2);
  game.Inning = 9;
  game.TeamRuns[1] = 4;
  game.TeamRuns[2] = 4;
  Bases(0, kR2, kR3);
  // The runner from second would be sent (odds 80) but the game is over.
  Script({0.1f, OutfieldDraw(8), kSend13, 0.0f, kNoError});
  ResolveSingle();
  EXPECT_EQ(game.TeamRuns[2], 5);
  EXPECT_EQ(game.RunnerOutId, 0);
  EXPECT_EQ(game.RunnerOnSecond, kR2);  // the advance stopped after the winning run
  EXPECT_EQ(game.Outs, 0);
}

TEST_F(SinglesTest, HitAndRunSendsBothAndNobodyIsThrownOut) {
  game.HitAndRunOn = true;
  Bases(kR1, 0, 0);
  Player(kR1, 1).Speed = 1;
  // 0.5 < .9: both runners take two bases; the throw is a fixed .999.
  Script({0.1f, OutfieldDraw(7), 0.5f, kNoError});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOnThird, kR1);
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(DrawsLeft(), 0u);
}

// --- Infield singles ------------------------------------------------------------------

TEST_F(SinglesTest, InfieldSingleThrowingErrorWithBasesLoaded) {
  Bases(kR1, kR2, kR3);
  Player(5, 2).DatDefenseOrWins = 900;  // the shortstop (slot 5): .900
  std::vector<float> draws = {0.7f};
  Append(draws, InfieldDraws(6));
  // r, the infield-hit draw (< .25), the throwing error (> .9 + .65 x .1),
  // then the throw on the runners (nobody is sent on an infield single).
  Append(draws, {0.5f, 0.1f, 0.99f, 0.5f});
  Script(draws);

  ResolveSingle();

  EXPECT_TRUE(plays.InfieldSingle);
  EXPECT_EQ(game.PlayNotation, "1B/E-6");
  EXPECT_EQ(game.TeamRuns[1], 2);
  EXPECT_EQ(game.GameRbi(1, 1), 1);          // only the run on the hit is batted in
  EXPECT_EQ(game.GameEarnedRuns(10, 2), 1);  // the run on the error is unearned
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.RunnerOnSecond, 1);  // the batter
  EXPECT_EQ(game.RunnerOnThird, kR1);
  EXPECT_EQ(game.TeamErrors[2], 1);
  EXPECT_EQ(game.HalfAdvanceErrors, 1);
  EXPECT_EQ(game.GameErrors(5, 2), 1);
  EXPECT_FALSE(game.ErrorOnPlay);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(SinglesTest, InfieldSingleToTheFirstBasemanNeverDrawsAnError) {
  Bases(0, 0, kR3);
  std::vector<float> draws = {0.7f};
  Append(draws, InfieldDraws(3));
  Append(draws, {0.5f, 0.1f});  // r and the infield hit: no error draw follows
  Script(draws);
  ResolveSingle();
  EXPECT_EQ(game.PlayNotation, "1B");
  EXPECT_EQ(game.TeamRuns[1], 1);  // an infield single scores the runner on third
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(SinglesTest, BallToThePitcherIsAlwaysAnInfieldHit) {
  std::vector<float> draws = {0.7f};
  Append(draws, InfieldDraws(1));
  Append(draws, {0.5f, 0.9f, 0.0f});  // the .25 draw fails, it is a hit anyway; no error
  Script(draws);
  ResolveSingle();
  EXPECT_TRUE(plays.InfieldSingle);
  EXPECT_EQ(game.PlayNotation, "1B");
  EXPECT_EQ(game.BallLocation, 1);
}

TEST_F(SinglesTest, BallThroughTheInfieldGoesToTheNearestOutfielderAtDelayZero) {
  std::vector<float> draws = {0.7f};
  Append(draws, InfieldDraws(4));
  Append(draws, {0.1f, 0.9f, kNoError});  // r would set the centre flag with narration
  Script(draws);
  ResolveSingle();
  EXPECT_FALSE(plays.InfieldSingle);
  EXPECT_EQ(game.BallLocation, 9);
  EXPECT_EQ(DrawsLeft(), 0u);
}

TEST_F(SinglesTest, NarratedBallThroughTheRightSideCanReachCentre) {
  game.PlayDelay = 1;
  std::vector<float> draws = {0.7f};
  Append(draws, InfieldDraws(4));
  // r < .5 gives detail "01" at second base: the centre fielder gets it.
  Append(draws, {0.1f, 0.9f, 0.9f, kNoError});
  Script(draws);
  ResolveSingle();
  EXPECT_EQ(game.BallLocation, 8);
  // The grounder's lines were shown and emptied; the batter's line follows.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"290009"}));
}

// --- The error plays of the out model ------------------------------------------------------

struct ErrorCase {
  const char* name;
  bool reachedOnError, reachedOnCoverError;
  long endFirst, endSecond, endThird, endRuns;
};

class ErrorPlays : public SinglesTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorPlays, PutTheBatterOnFirstWithoutAHit) {
  const ErrorCase& c = GetParam();
  game.HitKind = 0;
  game.ErrorOnPlay = true;
  game.ReachedOnError = c.reachedOnError;
  game.ReachedOnCoverError = c.reachedOnCoverError;
  game.BallLocation = 6;
  game.PlayNotation = "E-6";
  Bases(kR1, kR2, 0);
  Script({});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOnFirst, c.endFirst);
  EXPECT_EQ(game.RunnerOnSecond, c.endSecond);
  EXPECT_EQ(game.RunnerOnThird, c.endThird);
  EXPECT_EQ(game.TeamRuns[1], c.endRuns);
  EXPECT_EQ(game.PlayNotation, "E-6");
  EXPECT_EQ(game.GameHits(1, 1), 0);
  EXPECT_EQ(game.ResponsiblePitcher[1], -10);
  EXPECT_EQ(game.GameRbi(1, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Singles, ErrorPlays,
                         ::testing::Values(ErrorCase{"Booted", true, false, 1, kR1, kR2, 0},
                                           ErrorCase{"CoverDropped", false, true, 1, 0, kR1, 1}),
                         [](const ::testing::TestParamInfo<ErrorCase>& tp) {
                           return std::string(tp.param.name);
                         });

TEST_F(SinglesTest, ErrorThroughTheInfieldIsPlayedAsASingleWithoutAHit) {
  game.HitKind = 0;
  game.ErrorOnPlay = true;
  game.BallLocation = 6;
  game.PlayNotation = "E-6";
  Bases(0, kR2, 0);
  // The runner from second is sent (odds 80): no throw on an error play, he scores.
  Script({kSend13, kStay10, kNoError});
  ResolveSingle();
  EXPECT_EQ(game.FirstFielder, 6);
  EXPECT_EQ(game.BallLocation, 7);
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.GameRbi(1, 1), 0);
  EXPECT_EQ(game.GameHits(1, 1), 0);
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(DrawsLeft(), 0u);
}

// --- A person's decisions ------------------------------------------------------------------

TEST_F(SinglesTest, PersonIsAskedToSendTheRunnerWithTheOdds) {
  game.ComputerManages[1] = false;
  Bases(0, kR2, 0);
  device.Type("y");
  Script({0.1f, OutfieldDraw(8), kHold13, 0.1f, kStay10});
  ResolveSingle();
  ExpectQuestion(22, " Score runner from 2nd? [y/N]  (79");
  // Sent at odds 79: out when the throw draw is below .21.
  EXPECT_EQ(game.RunnerOutNotation, "8-2");
  EXPECT_EQ(game.Outs, 1);
}

TEST_F(SinglesTest, AnyKeyButYHoldsTheRunner) {
  game.ComputerManages[1] = false;
  Bases(0, kR2, 0);
  device.Type("n");
  Script({0.1f, OutfieldDraw(8), kSend13, 0.1f, kNoError});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.Outs, 0);
}

TEST_F(SinglesTest, AutoCoachAnswersForThePerson) {
  game.ComputerManages[1] = false;
  settings.AutoCoach = true;
  Bases(0, kR2, 0);
  game.Inning = 9;  // a stretch would be offered to the person
  Script({0.1f, OutfieldDraw(8), kHold13, 0.5f, kNoError});
  ResolveSingle();
  EXPECT_EQ(device.WaitCount(), 0u);
  EXPECT_EQ(game.RunnerOnThird, kR2);
}

TEST_F(SinglesTest, DefenceQuestionGoesToTheFieldingPerson) {
  game.ComputerManages[2] = false;
  Bases(0, kR2, kR3);
  game.TeamRuns[2] = 4;
  device.Type("Y");
  Script({0.1f, OutfieldDraw(8), 0.5f, kNoError});
  ResolveSingle();
  ExpectQuestion(16, " Defense: Concede runs / Hold batter on 1st? [y/N] ");
  EXPECT_EQ(game.TeamRuns[1], 2);
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(game.RunnerOnSecond, 0);
}

struct StretchCase {
  const char* name;
  float draw;
  const char* notation;
  long endFirst, endSecond, endOuts;
};

class Stretch : public SinglesTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Stretch, PersonStretchesTheGoAheadRunLate) {
  const StretchCase& c = GetParam();
  game.ComputerManages[1] = false;
  game.Inning = 8;
  game.TeamRuns[1] = game.TeamRuns[2] = 3;
  Player(1, 1).Speed = 6;  // odds 60
  device.Type("y");
  Script({0.1f, OutfieldDraw(8), kNoError, c.draw});
  ResolveSingle();
  ExpectQuestion(23, " Stretch hit to a double? [y/N]  (60%)");
  EXPECT_EQ(game.PlayNotation, c.notation);
  EXPECT_EQ(game.RunnerOnFirst, c.endFirst);
  EXPECT_EQ(game.RunnerOnSecond, c.endSecond);
  EXPECT_EQ(game.Outs, c.endOuts);
  EXPECT_EQ(game.GameHits(1, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Singles, Stretch,
                         ::testing::Values(StretchCase{"Safe", 0.59f, "2B", 0, 1, 0},
                                           StretchCase{"Out", 0.6f, "1B", 0, 0, 1}),
                         [](const ::testing::TestParamInfo<StretchCase>& tp) {
                           return std::string(tp.param.name);
                         });

TEST_F(SinglesTest, StretchOutAtSecondIsCreditedToTheShortstopAndTheOutfielder) {
  game.ComputerManages[1] = false;
  game.Inning = 8;
  device.Type("y");
  Script({0.1f, OutfieldDraw(8), kNoError, 0.99f});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOutNotation, "8-6");
  EXPECT_EQ(game.RunnerOutBase, 2);
  EXPECT_EQ(game.RunnerOutId, 1);
  EXPECT_EQ(Putouts(6), 1);
  EXPECT_EQ(Assists(8), 1);
  EXPECT_EQ(game.GameDoubles(1, 1), 0);
}

TEST_F(SinglesTest, ComputerTeamNeverStretches) {
  game.Inning = 9;
  Script({0.1f, OutfieldDraw(8), kNoError});
  ResolveSingle();
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(DrawsLeft(), 0u);
}

}  // namespace
