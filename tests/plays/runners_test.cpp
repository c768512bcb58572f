// Runner advancement and scoring: where runners end up, which runs count,
// which are earned and batted in, and who is in line for the decisions.
#include "plays/runners.h"

#include <gtest/gtest.h>

#include "plays/play_fixture.h"

namespace {

// The tests set bases, score and outs directly in the global game state, call a runner function,
// and read the same globals back. Unless a test says otherwise team 1 bats, so runs are read for
// team 1 and pitching for team 2.
class RunnersTest : public PlayFixture {};

// Bottom of the ninth of a nine-inning game, the score tied, the home team at bat.
void HomeHalfTied(long inning) {
  PlayFixture::BatFor(2);
  // The caller picks the inning: in the 9th a winning run ends the game, in the 8th it does not.
  game.Inning = inning;
  game.TeamRuns[1] = 3;
  game.TeamRuns[2] = 3;
}

TEST_F(RunnersTest, BasesLoadedWalkOffWalkGivesTheDecisions) {
  HomeHalfTied(9);
  Bases(1, 2, 3);
  game.PitcherOfTeam[2] = 11;  // the home team's pitcher now in
  // With the bases full the walk forces in runner 3, turning 3-3 into 4-3. The win goes to the
  // pitcher in for team 2, the loss to pitcher 10, who is charged with that runner.
  Walk();
  EXPECT_EQ(game.TeamRuns[2], 4);
  EXPECT_EQ(game.WinningPitcherTeam, 2);
  EXPECT_EQ(game.WinningPitcher, 11);
  EXPECT_EQ(game.LosingPitcherTeam, 1);
  EXPECT_EQ(game.LosingPitcher, 10);
  EXPECT_EQ(game.RunnerOnFirst, 1);  // the batter is still placed on first
}

TEST_F(RunnersTest, WalkOffStopsTheAdvanceAfterTheWinningRun) {
  HomeHalfTied(9);
  Bases(0, 5, 6);
  // The arguments are the bases to move for the runners on first, second and third. Runner 6 is
  // handled first and makes it 4-3, so runner 5's two bases are not applied.
  Advance(0, 2, 1);
  EXPECT_EQ(game.TeamRuns[2], 4);
  EXPECT_EQ(game.RunnerOnSecond, 5);  // neither scores nor leaves second
  EXPECT_EQ(game.RunnerOnThird, 0);
  EXPECT_EQ(game.HalfRuns, 1);
}

TEST_F(RunnersTest, HomeRunCountsEveryRunAfterTheWinningOne) {
  HomeHalfTied(9);
  Bases(0, 5, 6);
  // This flag lifts the stop at the winning run: runner 5 scores as well, and 3-3 becomes 5-3.
  game.HomeRunHit = true;
  Advance(0, 2, 1);
  EXPECT_EQ(game.TeamRuns[2], 5);
  EXPECT_EQ(game.RunnerOnSecond, 0);
}

TEST_F(RunnersTest, AWalkOffRuleNeedsTheLastInning) {
  HomeHalfTied(8);
  game.TeamRuns[2] = 4;  // already ahead, but in the eighth
  Bases(0, 5, 6);
  Advance(0, 2, 1);
  EXPECT_EQ(game.TeamRuns[2], 6);
}

TEST_F(RunnersTest, ThirdOutStrandsTheRunnerOnThirdOnly) {
  Bases(0, 5, 6);
  // The third out is already booked when Advance runs, so runner 6 is taken off third and counted
  // as left on base instead of scoring.
  game.Outs = 3;
  Advance(0, 2, 1);
  EXPECT_EQ(game.RunnerOnThird, 0);
  EXPECT_EQ(game.HalfLeftOnBase, 1);
  EXPECT_EQ(game.TeamRuns[1], 1);  // the runner sent home from second still scores
  EXPECT_EQ(game.GameRuns(5, 1), 1);
  EXPECT_EQ(game.GameRuns(6, 1), 0);
}

TEST_F(RunnersTest, RunnersMoveFromThirdDown) {
  struct Case {
    long first, second, third;  // bases to move
    // Slot numbers, 0 for an empty base; the bases start full with slots 1, 2 and 3.
    long r1, r2, r3;            // runners after
    long runs;
  };
  // Advance moves runners only as told and forces nobody ahead. In the row 1, 0, 0 slot 1 takes
  // second and replaces slot 2, who was given no bases, so a caller must move the runner in front
  // too.
  const Case cases[] = {
      {1, 1, 1, 0, 1, 2, 1}, {1, 1, 0, 0, 1, 2, 0}, {1, 0, 0, 0, 1, 3, 0}, {2, 2, 1, 0, 0, 1, 2},
      {3, 2, 1, 0, 0, 0, 3}, {0, 1, 1, 1, 0, 2, 1}, {0, 0, 0, 1, 2, 3, 0}, {2, 0, 1, 0, 2, 1, 1},
  };
  for (const Case& c : cases) {
    // Starts each row from fresh globals; otherwise runs and statistics would add up across rows.
    SetUp();
    Bases(1, 2, 3);
    Advance(c.first, c.second, c.third);
    EXPECT_EQ(game.RunnerOnFirst, c.r1) << c.first << c.second << c.third;
    EXPECT_EQ(game.RunnerOnSecond, c.r2) << c.first << c.second << c.third;
    EXPECT_EQ(game.RunnerOnThird, c.r3) << c.first << c.second << c.third;
    EXPECT_EQ(game.TeamRuns[1], c.runs) << c.first << c.second << c.third;
    EXPECT_EQ(game.InningRuns(1, 1), c.runs);
    EXPECT_EQ(game.LineScore(1, 1), c.runs);
  }
}

TEST_F(RunnersTest, EarnedRunsAndRunsBattedIn) {
  struct Case {
    const char* what;
    // The sign carries the earned status: -10 still charges the run to pitcher 10, but as
    // unearned.
    long responsible;  // of the runner on third
    // Errors less advance errors are the outs lost. With two out, 2 + (1 - 0) = 3 means the half
    // should be over and the run is unearned; 2 + (1 - 1) = 2 leaves it earned.
    long halfErrors, advanceErrors, outs;
    // An error on the play costs both the earned run and the RBI, while noRbi costs only the RBI.
    bool errorOnPlay, noRbi;
    long earned, rbi;
  };
  const Case cases[] = {
      {"clean", 10, 0, 0, 0, false, false, 1, 1},
      {"reached on an error", -10, 0, 0, 0, false, false, 0, 1},
      {"error on the play", 10, 0, 0, 0, true, false, 0, 0},
      {"no RBI on the play", 10, 0, 0, 0, false, true, 1, 0},
      {"two out and an error that cost an out", 10, 1, 0, 2, false, false, 0, 1},
      {"two out and an error that cost none", 10, 1, 1, 2, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    Bases(0, 0, 3);
    game.ResponsiblePitcher[3] = c.responsible;
    game.HalfErrors = c.halfErrors;
    game.HalfAdvanceErrors = c.advanceErrors;
    game.Outs = c.outs;
    game.ErrorOnPlay = c.errorOnPlay;
    game.NoRbiOnPlay = c.noRbi;
    Advance(0, 0, 1);
    EXPECT_EQ(game.GameRunsAllowed(10, 2), 1) << c.what;
    EXPECT_EQ(game.GameEarnedRuns(10, 2), c.earned) << c.what;
    EXPECT_EQ(game.GameRbi(1, 1), c.rbi) << c.what;
    EXPECT_EQ(game.GameRuns(3, 1), 1) << c.what;
  }
}

TEST_F(RunnersTest, RunIsChargedToThePitcherWhoLetTheRunnerOn) {
  Bases(0, 0, 3);
  // Must follow Bases, which has just charged the runner to pitcher 10.
  game.ResponsiblePitcher[3] = 12;  // left by a pitcher since relieved
  Advance(0, 0, 1);
  EXPECT_EQ(game.GameRunsAllowed(12, 2), 1);
  EXPECT_EQ(game.GameRunsAllowed(10, 2), 0);
}

TEST_F(RunnersTest, RunnerWithoutAResponsiblePitcherIsChargedUnearnedToThePitcherNowIn) {
  // Set directly because Bases would also charge him to pitcher 10, making the run earned.
  game.RunnerOnThird = 3;  // nobody set his responsible pitcher
  Advance(0, 0, 1);
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.GameRunsAllowed(10, 2), 1);
  EXPECT_EQ(game.GameEarnedRuns(10, 2), 0);
}

TEST_F(RunnersTest, TyingRunEndsTheSaveSituationAndBlowsItLate) {
  struct Case {
    long inning;
    long blown;
  };
  // The run makes it 2-2 in both cases and clears the save and the win in line; only the one in
  // the seventh also books a blown save.
  for (const Case c : {Case{6, 0}, Case{7, 1}}) {
    SetUp();
    game.Inning = c.inning;
    game.ScoreboardColumn = c.inning;
    game.TeamRuns[2] = 2;
    game.TeamRuns[1] = 1;
    game.TyingRunSavePitcher = 10;
    game.TyingRunSaveTeam = 2;
    game.WinningPitcher = 10;
    game.WinningPitcherTeam = 2;
    Bases(0, 0, 3);
    Advance(0, 0, 1);
    EXPECT_EQ(game.TyingRunSavePitcher, 0);
    EXPECT_EQ(game.WinningPitcher, 0);
    EXPECT_EQ(game.GameBlownSaves(10, 2), c.blown) << c.inning;
  }
}

TEST_F(RunnersTest, GoAheadRunPutsBothPitchersInLine) {
  game.TeamRuns[2] = 1;
  game.TeamRuns[1] = 1;
  game.PitcherOfTeam[1] = 14;
  Bases(0, 0, 3);
  // Differs from the current pitcher 10, which shows that the loss follows the runner and not the
  // pitcher in when he scores.
  game.ResponsiblePitcher[3] = 11;
  Advance(0, 0, 1);
  EXPECT_EQ(game.WinningPitcherTeam, 1);
  EXPECT_EQ(game.WinningPitcher, 14);
  EXPECT_EQ(game.LosingPitcherTeam, 2);
  EXPECT_EQ(game.LosingPitcher, 11);
}

TEST_F(RunnersTest, RunsPastTheThirtiethInningCountOnlyInTheTotals) {
  game.Inning = 31;
  // The line score is indexed by this column, not by the inning, so it can still take the run.
  game.ScoreboardColumn = 1;
  Bases(0, 0, 3);
  Advance(0, 0, 1);
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.LineScore(1, 1), 1);
  for (long i = 1; i <= InningLimit; ++i) EXPECT_EQ(game.InningRuns(1, i), 0);
}

TEST_F(RunnersTest, OneRunScoresLineForAPlayThatAnnouncedItsRun) {
  LoadMessages({{"15", "0", "0", "07", "* scores!"}});
  game.PlayDelay = 1;
  Bases(0, 2, 3);
  // Announcing runner 3 beforehand keeps Advance from queuing a line for either run, though both
  // count.
  RunnerScoresMessage(3);
  Advance(0, 2, 1);
  EXPECT_EQ(game.TeamRuns[1], 2);
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Bat3 scores!"}));
}

TEST_F(RunnersTest, EachRunGetsItsLineWhenNarrated) {
  LoadMessages({{"15", "0", "0", "07", "* scores!"}});
  game.PlayDelay = 1;
  Bases(0, 2, 3);
  Advance(0, 2, 1);
  // Lines come in scoring order, third base before second, and * becomes the name up to its comma.
  EXPECT_EQ(Queued(), (std::vector<std::string>{"Bat3 scores!", "Bat2 scores!"}));
}

TEST_F(RunnersTest, WithoutDelayNothingIsQueuedNorDrawn) {
  LoadMessages({{"15", "0", "0", "07", "* scores!"}});
  Bases(0, 2, 3);
  // A probe: if this draw is still unread at the end, no random number was used.
  Script({0.5f});
  RunnerScoresMessage(3);
  Advance(0, 2, 1);
  EXPECT_EQ(game.PendingPlayByPlay, 0);
  // The flag is set even though no line was queued.
  EXPECT_TRUE(game.RunAnnounced);
  EXPECT_EQ(DrawsLeft(), 1u);
}

TEST_F(RunnersTest, CreditHitBooksBatterPitcherTeamAndHalf) {
  Player(10, 2).PlayerHand = "l";  // a left-hander who bats right
  CreditHit();
  EXPECT_EQ(game.GameHits(1, 1), 1);
  // The lower-case hand still counts as left in the split.
  EXPECT_EQ(game.GameHitsVsLeft(1, 1), 1);
  EXPECT_EQ(game.GameHitsVsRight(1, 1), 0);
  EXPECT_EQ(game.GameHitsAllowed(10, 2), 1);
  EXPECT_EQ(game.TeamHits[1], 1);
  EXPECT_EQ(game.HalfHits, 1);
}

TEST_F(RunnersTest, RunnersOnBaseCounts) {
  EXPECT_EQ(RunnersOnBase(), 0);
  // The count is of occupied bases, whatever the slot numbers.
  Bases(4, 0, 6);
  EXPECT_EQ(RunnersOnBase(), 2);
}

TEST_F(RunnersTest, ExtraBallsStayWhileTheSameBatterIsUp) {
  game.PitchOutsThisAtBat = 1;
  game.WildPitchesThisAtBat = 2;
  // This flag alone decides: the same call keeps both counters while it is set and zeroes them
  // once it is cleared.
  game.SameBatterContinues = true;
  ClearExtraBallsIfEnded();
  EXPECT_EQ(game.PitchOutsThisAtBat + game.WildPitchesThisAtBat, 3);
  game.SameBatterContinues = false;
  ClearExtraBallsIfEnded();
  EXPECT_EQ(game.PitchOutsThisAtBat + game.WildPitchesThisAtBat, 0);
}

}  // namespace
