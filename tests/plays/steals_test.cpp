// Stolen-base attempts: the runner's chance, the double steals, the steal of
// home, the catcher's error, the credits and the score card; the batter
// always stays up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/score_card.h"
#include "plays/play_fixture.h"
#include "plays/plays.h"

namespace {

// Drives STEAL with scripted random draws and checks what it leaves in the game state, the
// statistics, the score card and the simulation counters. A test sets players and bases first,
// then scripts the draws in the order STEAL takes them: the steal itself, the double steal where
// two runners make one possible, then the catcher's throw after a failed steal. Game state is
// shared and global, so a test that plays a second attempt calls SetUp again before arranging it.
// Team 1 bats and team 2 fields throughout, and the three constants are the line-up slots of the
// runners on first, second and third.
constexpr long kR1 = 3, kR2 = 4, kR3 = 5;

class StealsTest : public PlayFixture {
 protected:
  // The last batting slot starts at 1 so that taking the at-bat back shows as 0. HasSBData is -1
  // for a team with steal records; the chance table uses 0 for one without.
  void SetUp() override {
    PlayFixture::SetUp();
    for (long s = 1; s <= 9; ++s) Player(s, 2).DatDefenseOrWins = 990;  // catcher .990
    teams.HasSBData[1] = -1;
    game.LastBattingSlot[1] = 1;
  }
  // Card texts are padded with blanks, which are cut here so that tests can compare the bare
  // notation. Entries count from 1.
  static std::string CardText(long entry) {
    std::string t = game.ScoreCardLog[entry].Text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  // Holds after a steal whether the runner is safe or caught: the slot goes back by one, so the
  // same batter comes up again when the slot is next advanced.
  void ExpectBatterStaysUp() const {
    EXPECT_TRUE(game.SameBatterContinues);
    EXPECT_EQ(game.LastBattingSlot[1], 0);
  }
};

// --- The chance of a steal of second or third ---------------------------------------------

struct ChanceCase {
  const char* name;
  long sb, cs;
  long otherCs;  // caught stealing of another line-up batter (0: the column is empty)
  // -1 when the team has steal records, 0 when it has none and the chance rests on speed.
  long hasSBData;
  long speed, position;
  const char* pitcherHand;
  bool stealsThird, pitchOut;
  // The expected chance; the test draws .002 to either side of it, so a change in the formula
  // larger than that fails.
  float p;
};

class StealChance : public StealsTest, public ::testing::WithParamInterface<ChanceCase> {
 protected:
  // Must follow SetUp, whose steal-data flag it overrides. The runner goes alone on his base,
  // which keeps a double-steal draw out of the script.
  void Arrange() {
    const ChanceCase& c = GetParam();
    const long runner = c.stealsThird ? kR2 : kR1;
    PlayerRecord& r = Player(runner, 1);
    r.DatStolenBasesOrLosses = c.sb;
    r.DatCaughtStealingOrSaves = c.cs;
    r.Speed = c.speed;
    r.PlayerPosition = c.position;
    // Slot 7 is not on base; his count just decides whether the team's caught stealing column is
    // empty, which makes STEAL estimate the runner's own.
    Player(7, 1).DatCaughtStealingOrSaves = c.otherCs;
    teams.HasSBData[1] = c.hasSBData;
    Player(10, 2).PlayerHand = c.pitcherHand;
    game.PitchOutOn = c.pitchOut;
    if (c.stealsThird) {
      Bases(0, kR2, 0);
    } else {
      Bases(kR1, 0, 0);
    }
  }
};

// With a chance of .765 a draw of .763 steals the base and one of .767 does not. The second
// attempt needs the extra draw because a failed steal goes on to the catcher's throw.
TEST_P(StealChance, SucceedsJustBelowItAndFailsJustAbove) {
  const ChanceCase& c = GetParam();
  Arrange();
  Script({c.p - 0.002f});
  STEAL();
  EXPECT_EQ(game.PlayResultCode, 0) << "safe";
  EXPECT_EQ(game.GameStolenBases(c.stealsThird ? kR2 : kR1, 1), 1);
  ExpectBatterStaysUp();

  SetUp();
  Arrange();
  Script({c.p + 0.002f, 0.0f});  // no throwing error: caught
  STEAL();
  EXPECT_EQ(game.PlayResultCode, 90);
  EXPECT_EQ(game.GameCaughtStealing(c.stealsThird ? kR2 : kR1, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steals, StealChance,
    ::testing::Values(
        ChanceCase{"RecordAgainstARightHander", 30, 10, 4, -1, 5, 6, "R", false, false, 0.765f},
        ChanceCase{"RecordAgainstAPitchOut", 30, 10, 4, -1, 5, 6, "R", false, true, 0.393f},
        // 2 steals, caught stealing column empty: 0.54 caught rounds to 1.
        ChanceCase{"FewAttemptsEstimatedCaught", 2, 0, 0, -1, 5, 6, "R", false, false,
                   2.0f / 3.0f * 1.02f},
        ChanceCase{"FewAttemptsHeldWithinBounds", 1, 9, 4, -1, 5, 6, "R", false, false,
                   0.2f * 1.02f},
        ChanceCase{"PitcherWithFewAttempts", 3, 1, 4, -1, 3, 1, "R", false, false, 0.6f * 1.02f},
        ChanceCase{"NoAttempts", 0, 0, 4, -1, 5, 6, "R", false, false, 0.6f * 1.02f},
        ChanceCase{"NoStealDataSpeedNineThirdOffLefty", 0, 0, 0, 0, 9, 6, "L", true, false, 0.918f},
        ChanceCase{"SecondOffALeftyIsHarder", 0, 0, 0, 0, 5, 6, "l", false, false, 0.42f},
        ChanceCase{"ThirdOffARightyIsHarder", 0, 0, 0, 0, 5, 6, "R", true, false, 0.42f}),
    [](const ::testing::TestParamInfo<ChanceCase>& tp) { return std::string(tp.param.name); });

// The counter takes the rate before the pitch-out lowers it: 30 of 40 is .75 and lands in the
// seventies, though the chance with the pitch-out on is .393 in the table above.
TEST_F(StealsTest, PitchOutBandsTheBaseRate) {
  game.PitchOutOn = true;
  Player(kR1, 1).DatStolenBasesOrLosses = 30;
  Player(kR1, 1).DatCaughtStealingOrSaves = 10;
  Bases(kR1, 0, 0);
  Script({0.0f});
  STEAL();
  EXPECT_EQ(simCounters.SimPitchOuts, 1);
  EXPECT_EQ(simCounters.SimStealRate70s, 1);
  EXPECT_EQ(simCounters.SimNoPitchOuts, 0);
}

// --- Outcomes -------------------------------------------------------------------------------

TEST_F(StealsTest, StealOfSecondIsScored) {
  Bases(kR1, 0, 0);
  Script({0.1f});
  STEAL();
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "6");
  EXPECT_EQ(CardText(1), "SB");
  EXPECT_EQ(simCounters.SimStolenBases, 1);
  ExpectBatterStaysUp();
}

// The runner from first takes second although no double steal was on. The card code is the base
// where the out was made, here 3, and the entry belongs to the runner who was caught.
TEST_F(StealsTest, CaughtStealingThirdLetsTheRunnerFromFirstMoveUp) {
  Bases(kR1, kR2, 0);
  // The steal draw fails (.504 to steal third), no double steal (.9), no error.
  Script({0.9f, 0.9f, 0.0f});
  STEAL();
  EXPECT_EQ(game.RunnerOnThird, 0);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.GameOutsPitched(10, 2), 1);
  EXPECT_EQ(Putouts(5), 1);
  EXPECT_EQ(Assists(2), 1);
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "3");
  EXPECT_EQ(CardText(1), "CS 2-5");
  EXPECT_EQ(game.ScoreCardLog[1].PlayerId, kR2);
  ExpectBatterStaysUp();
}

struct CoverCase {
  const char* batterHand;
  long cover;
};

// The second baseman covers against a right-handed batter, the shortstop against a left-handed or
// switch hitter. The draw of .99 fails the steal and 0 rules out the error, so the putout shows
// who covered.
TEST_F(StealsTest, CaughtStealingSecondIsCoveredByTheBattersSide) {
  for (const CoverCase& c : {CoverCase{"R", 4}, CoverCase{"L", 6}, CoverCase{"S", 6}}) {
    SetUp();
    Player(1, 1).PlayerHand = c.batterHand;
    Bases(kR1, 0, 0);
    Script({0.99f, 0.0f});
    STEAL();
    EXPECT_EQ(Putouts(c.cover), 1) << c.batterHand;
    EXPECT_EQ(CardText(1), "CS 2-" + std::to_string(c.cover));
    EXPECT_EQ(game.ScoreCardLog[1].Code, "2");
  }
}

// Each runner gets his own card entry, the lead runner first.
TEST_F(StealsTest, DoubleStealCreditsBothRunners) {
  Bases(kR1, kR2, 0);
  Script({0.1f, 0.5f});  // safe; the double steal is on (.5 < .75)
  STEAL();
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.GameStolenBases(kR2, 1), 1);
  EXPECT_EQ(game.GameStolenBases(kR1, 1), 1);
  ASSERT_EQ(game.ScoreCardCount, 2);
  EXPECT_EQ(game.ScoreCardLog[2].PlayerId, kR1);
}

// The draw of .9 is not below .75, so the double steal is off and the trailing runner neither
// moves nor gets a steal.
TEST_F(StealsTest, StealOfThirdAloneLeavesTheRunnerOnFirst) {
  Bases(kR1, kR2, 0);
  Script({0.1f, 0.9f});
  STEAL();
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnFirst, kR1);
  EXPECT_EQ(game.GameStolenBases(kR1, 1), 0);
}

// With a .990 catcher the limit is 1 - .01 x 2.2 = .978, and .9999 lies above it. The runner goes
// from first to third, no out is made, and the play's error flag is down again when STEAL returns.
TEST_F(StealsTest, CatchersThrowingErrorGivesEveryoneTwoBasesUnearned) {
  Bases(kR1, 0, 0);
  // Failed steal, then a throw above 1 - (1 - fp) x 2.2.
  Script({0.99f, 0.9999f});
  STEAL();
  EXPECT_EQ(game.RunnerOnThird, kR1);
  EXPECT_EQ(game.TeamErrors[2], 1);
  EXPECT_EQ(game.HalfAdvanceErrors, 1);
  EXPECT_EQ(game.GameErrors(1, 2), 1);  // the catcher bats first
  EXPECT_EQ(game.PlayedPosition(1, 2, 2), 1);
  EXPECT_FALSE(game.ErrorOnPlay);
  EXPECT_EQ(CardText(1), "SB/E-2");
  EXPECT_EQ(simCounters.SimCatcherThrowErrors, 1);
  EXPECT_EQ(game.Outs, 0);
}

// --- The steal of home ----------------------------------------------------------------------

TEST_F(StealsTest, SpeedFiveStealsHomeWithTheBasesLoadedTwoTimesInAHundred) {
  Bases(kR1, kR2, kR3);
  Script({0.019f});
  STEAL();
  EXPECT_EQ(game.TeamRuns[1], 1);
  // A steal of home drives nobody in, and the flag that holds back the RBI must be cleared again
  // or it would carry over to the next play.
  EXPECT_EQ(game.GameRbi(1, 1), 0);
  EXPECT_FALSE(game.NoRbiOnPlay);
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  for (long r : {kR1, kR2, kR3}) EXPECT_EQ(game.GameStolenBases(r, 1), 1) << r;
  ASSERT_EQ(game.ScoreCardCount, 3);
  EXPECT_EQ(game.ScoreCardLog[1].PlayerId, kR3);
  EXPECT_EQ(game.ScoreCardLog[1].Runs, " 1");
  EXPECT_EQ(game.ScoreCardLog[2].Runs, "  ");  // counted from the runs after the steal
  ExpectBatterStaysUp();
}

// The draw of .03 misses the .02 chance. The other runners still move up and the one from second
// is credited with a steal, yet the card gets just the entry for the out.
TEST_F(StealsTest, CaughtStealingHome) {
  Bases(kR1, kR2, kR3);
  Script({0.03f});
  STEAL();
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.PlayResultCode, 90);
  EXPECT_EQ(game.RunnerOnThird, kR2);
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.GameCaughtStealing(kR3, 1), 1);
  EXPECT_EQ(game.GameStolenBases(kR2, 1), 1);
  EXPECT_EQ(Putouts(2), 1);
  EXPECT_EQ(Assists(4), 1);
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "4");
  EXPECT_EQ(CardText(1), "CS 4-2");
}

// Zero is the lowest draw there is, so a runner caught on it has no chance at all.
TEST_F(StealsTest, SpeedFourNeverStealsHome) {
  Player(kR3, 1).Speed = 4;
  Bases(0, 0, kR3);
  Script({0.0f});
  STEAL();
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(game.Outs, 1);
}

// The runner scores while .28 + u stays below .7: .28 + .41 = .69 is safe, .28 + .43 = .71 is out.
// The steal draw comes first in the script, but the second draw settles which runner it is for.
TEST_F(StealsTest, FirstAndThirdWithoutTheDoubleStealIsAHarderStealOfHome) {
  Player(kR3, 1).Speed = 7;  // .7 against .28 + u
  Bases(kR1, 0, kR3);
  Script({0.41f, 0.5f});  // no double steal (.5 is not below .1)
  STEAL();
  EXPECT_EQ(game.TeamRuns[1], 1);

  SetUp();
  Player(kR3, 1).Speed = 7;
  Bases(kR1, 0, kR3);
  Script({0.43f, 0.5f});
  STEAL();
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(game.Outs, 1);
}

// The second draw, .05, is below .1, so the first draw is held against the chance of stealing
// second and the runner on third stays put.
TEST_F(StealsTest, DelayedDoubleStealSendsOnlyTheRunnerOnFirst) {
  Bases(kR1, 0, kR3);
  Script({0.1f, 0.05f});  // the runner from first steals (.612 > .1); the double steal is on
  STEAL();
  EXPECT_EQ(game.RunnerOnSecond, kR1);
  EXPECT_EQ(game.RunnerOnThird, kR3);
  EXPECT_EQ(game.TeamRuns[1], 0);
  EXPECT_EQ(game.GameStolenBases(kR1, 1), 1);
}

// --- Who decides ------------------------------------------------------------------------------

TEST_F(StealsTest, PersonDecidesTheDoubleSteal) {
  game.ComputerManages[1] = false;
  Bases(kR1, kR2, 0);
  device.Type("y");
  Script({0.1f});
  STEAL();
  const std::string row = device.WaitRow(device.WaitCount() - 1, 10);
  EXPECT_EQ(row.substr(29, 28), " Attempt double steal? [y/N]");
  EXPECT_EQ(game.RunnerOnSecond, kR1);
}

// With AutoCoach on the decision is drawn as for the computer: .9 is not below .75, and no screen
// waits for a key.
TEST_F(StealsTest, AutoCoachDecidesTheDoubleStealForThePerson) {
  game.ComputerManages[1] = false;
  settings.AutoCoach = true;
  Bases(kR1, kR2, 0);
  Script({0.1f, 0.9f});
  STEAL();
  EXPECT_EQ(device.WaitCount(), 0u);
  EXPECT_EQ(game.RunnerOnFirst, kR1);
}

// The message stays up for 2000 ms of the test clock, and the at-bat is taken back as after a real
// attempt.
TEST_F(StealsTest, NoRunnersShowsAMessageAndKeepsTheBatterUp) {
  const long before = clock.NowMs();
  Script({});
  STEAL();
  EXPECT_EQ(clock.NowMs() - before, 2000);
  ExpectBatterStaysUp();
  EXPECT_EQ(DrawsLeft(), 0u);
}

// The queued key answers the error message. The trap leaves before the batter is marked as staying
// up, so the flag remains false.
TEST_F(StealsTest, ErrorTrapLeavesWithoutTakingTheAtBatBack) {
  game.RunnerOnFirst = 60;  // no such roster slot: the tables refuse the runner
  device.Type("x");
  Script({0.1f});
  STEAL();
  EXPECT_EQ(device.WaitRow(device.WaitCount() - 1, 10).substr(29, 11), "STEAL_Error");
  EXPECT_FALSE(game.SameBatterContinues);
}

}  // namespace
