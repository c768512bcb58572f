// The outfielder's throw on runners sent for an extra base: one draw for
// both runners, who is out, who is credited, and what is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plays/play_fixture.h"
#include "plays/plays.h"

namespace {

// Checks THROWOUT, which settles one outfield throw with a single scripted draw. The first two
// arguments are the bases taken by the runners from first and second, the next two the percent
// chances of an out at the plate and at third, and the last two the defence's choices. An out
// clears the runner's base, credits the fielders and fills the RunnerOut fields; safe runners stay
// where they were, since moving them and adding the out are the caller's work. Narration is
// checked through the queued message keys and needs PlayDelay above zero.
constexpr long kR1 = 3, kR2 = 4, kR3 = 5;

class ThrowsTest : public PlayFixture {
 protected:
  // The default is a single fielded at position 7, so an out reads "7-" and the base's fielder
  // unless a test changes the ball's location.
  void SetUp() override {
    PlayFixture::SetUp();
    game.HitKind = 1;
    game.BallLocation = 7;
  }
};

// The draw of .1 is below both 20 and 90 percent, but the out at the plate uses up the throw and
// the runner from first is not tried.
TEST_F(ThrowsTest, LeadRunnerOutAtThePlateEndsTheThrow) {
  Bases(kR1, kR2, 0);
  Script({0.1f});
  THROWOUT(2, 2, 20, 90, false, false);
  EXPECT_EQ(game.RunnerOnSecond, 0);
  EXPECT_EQ(game.RunnerOnFirst, kR1);  // not thrown at: the caller moves him to third
  EXPECT_EQ(game.RunnerOutId, kR2);
  EXPECT_EQ(game.RunnerOutNotation, "7-2");
  EXPECT_EQ(game.RunnerOutBase, 4);
  EXPECT_EQ(Assists(7), 1);
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
  EXPECT_EQ(game.Outs, 0) << "the caller adds the out";
}

TEST_F(ThrowsTest, CloseOneAtThirdIsNarratedAndSafe) {
  game.PlayDelay = 1;
  Bases(kR1, 0, 0);
  Script({0.5f});
  THROWOUT(2, 1, 0, 40, false, false);
  EXPECT_EQ(game.RunnerOnFirst, kR1);
  EXPECT_EQ(game.RunnerOutId, 0);
  // Three lines queued before the safe call: the long form of it.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"310002", "310013", "He is...", "150009"}));
}

// The draw of .3 is below 40 percent, where .5 in the test above was not. The putout goes to
// position 5 and the assist to the outfielder who has the ball.
TEST_F(ThrowsTest, OutAtThirdCreditsTheThirdBaseman) {
  game.BallLocation = 9;
  Bases(kR1, 0, 0);
  Script({0.3f});
  THROWOUT(2, 1, 0, 40, false, false);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.RunnerOutNotation, "9-5");
  EXPECT_EQ(game.RunnerOutBase, 3);
  EXPECT_EQ(Putouts(5), 1);
  EXPECT_EQ(Assists(9), 1);
}

// Chances of 99 percent would put out nearly any runner, so the empty result shows that the
// hit-and-run is tested before the throw.
TEST_F(ThrowsTest, NobodyIsThrownOutOnAHitAndRun) {
  game.HitAndRunOn = true;
  Bases(kR1, kR2, 0);
  Script({});
  THROWOUT(2, 2, 99, 99, false, false);
  EXPECT_EQ(game.RunnerOutId, 0);
  EXPECT_EQ(game.RunnerOnSecond, kR2);
  EXPECT_EQ(game.RunnerOnFirst, kR1);
  EXPECT_EQ(DrawsLeft(), 0u);
}

struct DefenceCase {
  const char* name;
  bool throwToThird, concede;
  std::vector<std::string> keys;
};

class DefenceChoices : public ThrowsTest, public ::testing::WithParamInterface<DefenceCase> {};

// Both chances are 0, so the run scores in each row and just the wording differs with the
// defence's choice. RunAnnounced tells that the run has had its line.
TEST_P(DefenceChoices, RunnerFromSecondScoresWithItsOwnLine) {
  const DefenceCase& c = GetParam();
  game.PlayDelay = 1;
  Bases(0, kR2, 0);
  Script({0.5f});
  THROWOUT(1, 2, 0, 0, c.throwToThird, c.concede);
  EXPECT_EQ(Keys(), c.keys);
  EXPECT_TRUE(game.RunAnnounced);
  EXPECT_EQ(game.RunnerOnSecond, kR2);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, DefenceChoices,
    ::testing::Values(DefenceCase{"ThrowToThird", true, false, {"310012"}},
                      DefenceCase{"Conceded", false, true, {"310015"}},
                      DefenceCase{"Contested", false, false, {"310001", "He is....", "150009"}}),
    [](const ::testing::TestParamInfo<DefenceCase>& tp) { return std::string(tp.param.name); });

// Throwing to third gives up the plate: the runner from second is left for the caller to score,
// and the draw of .2 is held against the 30 percent at third.
TEST_F(ThrowsTest, RunnerFromFirstCanBeThrownOutAfterTheThrowToThird) {
  Bases(kR1, kR2, 0);
  Script({0.2f});
  THROWOUT(2, 2, 0, 30, true, false);
  EXPECT_EQ(game.RunnerOnSecond, kR2);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.RunnerOutNotation, "7-5");
}

// The runner from second takes one base and stops at third, which ends the call before the throw:
// even a chance of 100 with a draw of 0 makes no out.
TEST_F(ThrowsTest, RunnerHoldingAtThirdEndsTheCall) {
  game.PlayDelay = 1;
  Bases(kR1, kR2, 0);
  Script({0.0f});
  THROWOUT(2, 1, 0, 100, false, false);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"160003"}));
  EXPECT_EQ(game.RunnerOutId, 0);
}

// The score is tied in the ninth with team 2 batting, so the runner on third brings in the winning
// run and the one behind him does not matter.
TEST_F(ThrowsTest, WalkOffRunMeansNoThrow) {
  BatFor(2);
  game.Inning = 9;
  game.PlayDelay = 1;
  game.TeamRuns[1] = game.TeamRuns[2] = 1;
  Bases(0, kR2, kR3);
  Script({0.0f});
  THROWOUT(1, 2, 100, 0, false, false);
  EXPECT_EQ(game.RunnerOutId, 0);
  EXPECT_EQ(game.RunnerOnSecond, kR2);
  EXPECT_TRUE(Keys().empty());
}

// The chances are 100 percent, so the hit kind alone must keep the throw from being made.
TEST_F(ThrowsTest, OnlySinglesAndDoublesAreThrownOn) {
  Bases(kR1, kR2, 0);
  for (long kind : {0L, 3L, 4L}) {
    game.HitKind = kind;
    Script({});
    THROWOUT(2, 2, 100, 100, false, false);
    EXPECT_EQ(game.RunnerOutId, 0);
    EXPECT_EQ(DrawsLeft(), 0u);
  }
}

// On a double the runner from first tries for three bases, so he is held against the plate chance:
// .1 is below 20 percent.
TEST_F(ThrowsTest, DoubleRunnerFromFirstAtThePlate) {
  game.HitKind = 2;
  game.BallLocation = 9;
  Bases(kR1, 0, 0);
  Script({0.1f});
  THROWOUT(3, 2, 20, 0, false, false);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.RunnerOutNotation, "9-2");
  EXPECT_EQ(Putouts(2), 1);
}

// The second call needs no new runner, because a safe one is left on first for the caller to move.
TEST_F(ThrowsTest, DoubleRunnerSafeIsAnnouncedOnlyWithNarration) {
  game.HitKind = 2;
  Bases(kR1, 0, 0);
  Script({0.5f});
  THROWOUT(3, 2, 20, 0, false, false);
  EXPECT_FALSE(game.RunAnnounced);

  game.PlayDelay = 1;
  Script({0.5f});
  THROWOUT(3, 2, 20, 0, false, false);
  EXPECT_TRUE(game.RunAnnounced);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"310001", "He is....", "SAFE!"}));
}

// The draw makes an out, but crediting it fails at position 0. The runner is still on second
// afterwards, so his base must not be cleared before the credits succeed.
TEST_F(ThrowsTest, ErrorTrapReportsAndLeavesTheRunnersToTheCaller) {
  game.BallLocation = 0;  // no fielder at position 0 to credit
  Bases(0, kR2, 0);
  device.Type("x");
  Script({0.1f});
  THROWOUT(1, 2, 50, 0, false, false);
  EXPECT_EQ(device.WaitRow(device.WaitCount() - 1, 10).substr(29, 14), "THROWOUT_Error");
  EXPECT_EQ(game.RunnerOnSecond, kR2);
}

}  // namespace
