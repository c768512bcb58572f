// Bunts: the pull-back against a pitch-out, bunts for a hit, plain bunt outs,
// sacrifices and squeezes, with their notation, credits and counters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plays/play_fixture.h"
#include "plays/plays.h"

namespace {

// Batting-order slots of the men placed on base, not bases. Slot 1 is the batter, so after a play
// a base holding 1 means the batter reached it, and 0 means it is empty.
constexpr long kR1 = 3, kR2 = 4, kR3 = 5;

// Each test scripts the random draws, calls BUNT() and reads the game back. The order of the draws
// matters: first the bunt for a hit, then, with a runner to move, whether the sacrifice or squeeze
// works, and on a failed sacrifice whether the lead runner is forced. A draw of 0.99 is therefore
// used to get past the first step.
class BuntsTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    // Makes slot 1 of team 1 the batter, which leaves slot 2 as the man up next in the squeeze
    // test.
    game.LastBattingSlot[1] = 1;
    game.RandomPick4 = 2;  // the catcher fields it
    // x = (0 + 87 - 0) / 550 against a league single rate of .2: z = .791 - .2.
    leagues.LeagueSingleRate[1] = 0.2f;
  }
  // About 0.591. A sacrifice works on a draw below it, so tests step 0.001 to either side and do
  // not depend on float rounding at the limit itself.
  static constexpr float kZ = 87.0f / 550.0f / 0.2f - 0.2f;
  // Strips the trailing blanks of a score card text so it compares with a plain literal. Entries
  // count from 1.
  static std::string CardText(long entry) {
    std::string t = game.ScoreCardLog[entry].Text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
};

TEST_F(BuntsTest, PitchOutWithoutARunnerOnThirdMeansThePullBack) {
  for (long first : {0L, kR1}) {
    // Runs again on every pass, because the play before has changed the game and used up its
    // script.
    SetUp();
    game.PitchOutOn = true;
    Bases(first, 0, 0);
    // The empty script goes with the DrawsLeft check below: pulling back is decided without
    // chance.
    Script({});
    BUNT();
    EXPECT_EQ(game.PlayNotation, "");
    EXPECT_EQ(game.BallLocation, 0);
    EXPECT_TRUE(game.SameBatterContinues);
    EXPECT_EQ(game.Outs, 0);
    EXPECT_EQ(game.GameBattersFaced(10, 2), 0);
    EXPECT_EQ(DrawsLeft(), 0u);
  }
}

TEST_F(BuntsTest, PitchOutFoilsTheSqueeze) {
  game.PitchOutOn = true;
  game.Outs = 1;
  Bases(0, 0, kR3);
  Script({0.0f});  // the squeeze would work, but not against a pitch-out
  BUNT();
  EXPECT_EQ(game.RunnerOnThird, 0);
  EXPECT_EQ(game.TeamRuns[1], 0);
  // The runner from third is the second out, yet the batter stays at the plate, so no batter faced
  // is counted.
  EXPECT_EQ(game.Outs, 2);
  EXPECT_EQ(game.PlayNotation, "");
  EXPECT_EQ(game.BallLocation, 0);
  // The catcher tags the runner, and the out is booked as a caught stealing against the runner,
  // not as an out of the batter.
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(game.GameCaughtStealing(kR3, 1), 1);
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "4");
  EXPECT_EQ(CardText(1), "1-2 Bad SQZ");
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.GameBattersFaced(10, 2), 0);
}

struct BuntHitCase {
  const char* name;
  long speed;
  bool runnerOnFirst, infieldIn;
  // Cases come in pairs around a limit: at speed 9 with nobody on it is .28, so .279 is a hit and
  // .281 is not. A runner on first lowers it to .11.
  float draw;
  bool hit;
};

class BuntForAHit : public BuntsTest, public ::testing::WithParamInterface<BuntHitCase> {};

TEST_P(BuntForAHit, DependsOnSpeedRunnersAndTheInfield) {
  const BuntHitCase& c = GetParam();
  Player(1, 1).Speed = c.speed;
  game.InfieldTightOn = c.infieldIn;
  Bases(c.runnerOnFirst ? kR1 : 0, 0, 0);
  // The two zeros serve the cases where the bunt is no hit and the play goes on, for example to a
  // sacrifice. A hit leaves them unused, so the draws left are not checked here.
  Script({c.draw, 0.0f, 0.0f});
  BUNT();
  EXPECT_EQ(game.PlayNotation == "1B", c.hit) << game.PlayNotation;
  EXPECT_EQ(game.GameHits(1, 1), c.hit ? 1 : 0);
  EXPECT_EQ(game.GameBattersFaced(10, 2), 1);
  if (c.hit) {
    EXPECT_EQ(game.RunnerOnFirst, 1);
    EXPECT_EQ(game.RunnerOnSecond, c.runnerOnFirst ? kR1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bunts, BuntForAHit,
    ::testing::Values(BuntHitCase{"FastEmpty", 9, false, false, 0.279f, true},
                      BuntHitCase{"FastEmptyMissed", 9, false, false, 0.281f, false},
                      BuntHitCase{"FastWithRunner", 9, true, false, 0.109f, true},
                      BuntHitCase{"FastWithRunnerMissed", 9, true, false, 0.111f, false},
                      BuntHitCase{"SlowEmpty", 2, false, false, 0.129f, true},
                      BuntHitCase{"MiddleWithRunner", 5, true, false, 0.049f, true},
                      BuntHitCase{"InfieldInNever", 9, false, true, 0.0f, false}),
    [](const ::testing::TestParamInfo<BuntHitCase>& tp) { return std::string(tp.param.name); });

// RandomPick4 chooses who fields the bunt: 1 the pitcher, 2 the catcher, 3 the first baseman, 4
// the third baseman. The putout is at first base in all four.
struct PlainOutCase {
  long pick4;
  const char* notation;
  long assistAt;  // 0: none
};

TEST_F(BuntsTest, PlainBuntOutWithTheBasesEmptyCountsTheAtBat) {
  for (const PlainOutCase& c : {PlainOutCase{1, "1-3", 1}, PlainOutCase{2, "2-3", 2},
                                PlainOutCase{3, "3UN", 0}, PlainOutCase{4, "5-3", 5}}) {
    SetUp();
    game.RandomPick4 = c.pick4;
    // One draw is enough: with nobody on base there is no sacrifice to decide once the bunt for a
    // hit has missed.
    Script({0.99f});
    BUNT();
    EXPECT_EQ(game.PlayNotation, c.notation);
    EXPECT_EQ(game.Outs, 1);
    EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
    EXPECT_EQ(Putouts(3), 1);
    // The first baseman's unassisted play has no thrower to credit.
    if (c.assistAt != 0) {
      EXPECT_EQ(Assists(c.assistAt), 1) << c.notation;
    }
    EXPECT_EQ(game.GameSacHits(1, 1), 0);
    EXPECT_FALSE(game.SameBatterContinues);
    EXPECT_EQ(DrawsLeft(), 0u);
  }
}

TEST_F(BuntsTest, TwoOutsMeansNoSacrifice) {
  game.Outs = 2;
  Bases(kR1, 0, 0);
  // No draw for a sacrifice follows, since with two out the batter's out ends the half. The runner
  // is still on first afterwards.
  Script({0.99f});
  BUNT();
  EXPECT_EQ(game.PlayNotation, "2-3");
  EXPECT_EQ(game.Outs, 3);
  EXPECT_EQ(game.RunnerOnFirst, kR1);
}

TEST_F(BuntsTest, SacrificeMovesTheRunnersAndIsNoAtBat) {
  Bases(kR1, kR2, 0);
  // The first draw misses the hit and the second falls just under kZ, so both runners move up one
  // base while the batter is out at first.
  Script({0.99f, kZ - 0.001f});
  BUNT();
  EXPECT_EQ(game.PlayNotation, "2-3 SAC");
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.GameSacHits(1, 1), 1);
  EXPECT_EQ(game.GameAtBats(1, 1), -1);  // the after-pitch step's at-bat is taken back
  EXPECT_EQ(game.GameAtBatsVsRight(1, 1), -1);
  EXPECT_EQ(Assists(2), 1);
  EXPECT_EQ(Putouts(3), 1);
  EXPECT_EQ(simCounters.SimSacrificeOK, 1);
  EXPECT_EQ(game.GameBattersFaced(10, 2), 1);
}

// The first baseman has left his base to field the ball, so the putout belongs to position 1. On a
// squeeze the second baseman covers instead.
TEST_F(BuntsTest, FirstBasemansSacrificeIsTakenByThePitcherCovering) {
  game.RandomPick4 = 3;
  Bases(kR1, 0, 0);
  Script({0.99f, 0.0f});
  BUNT();
  EXPECT_EQ(game.PlayNotation, "3-1 SAC");
  EXPECT_EQ(Putouts(1), 1);
  EXPECT_EQ(Assists(3), 0);
}

struct FailedSacrificeCase {
  const char* name;
  long pick4;
  long first, second;
  // Read only after the sacrifice has failed: 0.1 gets the lead runner, 0.6 is a pop-up on which
  // nobody advances.
  float forceDraw;
  // FO is scored when first base was occupied and the lead runner was forced. FC is scored with a
  // man on second only, who did not have to run.
  const char* notation;
  long endFirst, endSecond, endThird;
  long putoutAt;
};

class FailedSacrifice : public BuntsTest,
                        public ::testing::WithParamInterface<FailedSacrificeCase> {};

// In ForceAtThird the man from second is out at third, the man from first takes second and the
// batter is on first, so one out leaves two on. In PoppedUp the batter is the out and the putout
// stays with the fielder who caught the ball.
TEST_P(FailedSacrifice, ForcesTheLeadRunnerOrPopsUp) {
  const FailedSacrificeCase& c = GetParam();
  game.RandomPick4 = c.pick4;
  Bases(c.first, c.second, 0);
  Script({0.99f, kZ + 0.001f, c.forceDraw});
  BUNT();
  EXPECT_EQ(game.PlayNotation, c.notation);
  EXPECT_EQ(game.RunnerOnFirst, c.endFirst);
  EXPECT_EQ(game.RunnerOnSecond, c.endSecond);
  EXPECT_EQ(game.RunnerOnThird, c.endThird);
  EXPECT_EQ(Putouts(c.putoutAt), 1);
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.GameSacHits(1, 1), 0);
  EXPECT_EQ(simCounters.SimSacrificeFail, 1);
  EXPECT_EQ(game.GameBattersFaced(10, 2), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Bunts, FailedSacrifice,
    ::testing::Values(
        FailedSacrificeCase{"ForceAtSecond", 2, kR1, 0, 0.1f, "2-4 FO", 1, 0, 0, 4},
        FailedSacrificeCase{"ForceAtThird", 2, kR1, kR2, 0.1f, "2-5 FO", 1, kR1, 0, 5},
        FailedSacrificeCase{"ChoiceAtThird", 2, 0, kR2, 0.1f, "2-5 FC", 1, 0, 0, 5},
        // The third baseman cannot throw to himself: scored as the pitcher's play.
        FailedSacrificeCase{"ThirdBasemansBuntToThird", 4, 0, kR2, 0.1f, "1-5 FC", 1, 0, 0, 5},
        FailedSacrificeCase{"PoppedUp", 2, kR1, 0, 0.6f, "2", kR1, 0, 0, 2}),
    [](const ::testing::TestParamInfo<FailedSacrificeCase>& tp) {
      return std::string(tp.param.name);
    });

TEST_F(BuntsTest, SqueezeWithTheBasesLoadedScoresOneWithAnRbi) {
  game.Outs = 1;
  Bases(kR1, kR2, kR3);
  Script(
      {0.99f, kZ - 0.001f});  // no bunt hit; every other base state with a runner on third squeezes
  BUNT();
  EXPECT_EQ(game.PlayNotation, "2-3 SQZ");
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.GameRbi(1, 1), 1);
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  // The out at first is the second one. With two already out the run could not have scored this
  // way.
  EXPECT_EQ(game.Outs, 2);
  EXPECT_EQ(game.GameSacHits(1, 1), 1);
  EXPECT_EQ(game.GameAtBats(1, 1), -1);
}

TEST_F(BuntsTest, FirstBasemansSqueezeIsTakenAtFirstByTheSecondBaseman) {
  game.RandomPick4 = 3;
  Bases(0, 0, kR3);
  Script({0.99f, 0.0f});
  BUNT();
  EXPECT_EQ(game.PlayNotation, "3-4 SQZ");
  EXPECT_EQ(Putouts(4), 1);
  EXPECT_EQ(Assists(3), 0);
}

TEST_F(BuntsTest, SecondAndThirdIsAlwaysASqueezeEvenForAPerson) {
  game.ComputerManages[1] = false;
  game.Outs = 1;
  Bases(0, kR2, kR3);
  Script({0.99f, 0.0f});
  BUNT();
  // No key is typed beforehand; a count of zero shows that the manager was not asked.
  EXPECT_EQ(device.WaitCount(), 0u);
  EXPECT_EQ(game.PlayNotation, "2-3 SQZ");
}

TEST_F(BuntsTest, PersonIsAskedToSqueezeWithFirstAndThird) {
  game.ComputerManages[1] = false;
  Bases(kR1, 0, kR3);
  // The answer has to be queued before BUNT(), which reads it while the play is running.
  device.Type("n");
  Script({0.99f, 0.0f});  // no hit; the sacrifice works
  BUNT();
  // The screen row is indexed from 0, so position 29 is column 30. The last wait is the question.
  EXPECT_EQ(device.WaitRow(device.WaitCount() - 1, 10).substr(29, 23), " Attempt squeeze? [y/N]");
  EXPECT_EQ(game.PlayNotation, "2-3 SAC");
  EXPECT_EQ(game.RunnerOnThird, kR3);  // holds on the sacrifice
  EXPECT_EQ(game.RunnerOnSecond, kR1);
}

// All three cases use the same draws, so only the runner's speed and the next batter can change
// the result. The second draw decides whether to squeeze: 0.99 is low enough at speed 9 but not at
// speed 1.
TEST_F(BuntsTest, ComputerSqueezesWithAFastRunnerOrThePitcherUpNext) {
  struct Case {
    const char* name;
    long runnerSpeed;
    bool pitcherUpNext;
    const char* notation;
  };
  const Case cases[] = {
      {"speed 9: any draw below 1 squeezes", 9, false, "2-3 SQZ"},
      {"speed 1, but the next batter pitches", 1, true, "2-3 SQZ"},
      {"neither: a sacrifice", 1, false, "2-3 SAC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Player(kR3, 1).Speed = c.runnerSpeed;
    // Slot 2 bats next, and position 1 makes him a pitcher.
    if (c.pitcherUpNext) Player(2, 1).PlayerPosition = 1;
    Bases(kR1, 0, kR3);
    Script({0.99f, 0.99f, 0.0f});
    BUNT();
    EXPECT_EQ(game.PlayNotation, c.notation);
  }
}

TEST_F(BuntsTest, StaffPitcherBuntsBetter) {
  // Batting slot 1 holds a pitcher of the staff (stat id 10).
  Player(1, 1).PlayerPosition = 1;
  // The id is looked up together with a team, so this is not the opposing pitcher 10 of team 2
  // whose counters the other tests read.
  Player(1, 1).PlayerStatId = 10;
  game.BatterId = 10;
  Bases(kR1, 0, 0);
  // The draw is about .641, between .591 for an ordinary batter and .691 for a pitcher.
  Script({0.99f, kZ + 0.05f});  // above the batter's z, below the pitcher's z + .1
  BUNT();
  EXPECT_EQ(game.PlayNotation, "2-3 SAC");
}

TEST_F(BuntsTest, ErrorTrapShowsTheFielderAndCover) {
  game.RandomPick4 = 0;  // no fielder at position 0 to credit
  // Answers the trap's wait for a key, so that BUNT() can return.
  device.Type("x");
  Script({0.99f});
  BUNT();
  const size_t last = device.WaitCount() - 1;
  EXPECT_EQ(device.WaitRow(last, 10).substr(29, 10), "BUNT_Error");
  EXPECT_EQ(device.WaitRow(last, 11).substr(29, 4), "wag=");
}

}  // namespace
