/*
 * Drives ManagerStep, the pass that settles managers' orders, and checks what it leaves in the
 * global game state. The single-situation tests build a position by hand and script the uniform
 * draws, so the order in which the code takes random numbers is part of what they fix. In them the
 * pass returns true when it has dealt with a mound visit or a substitution and false otherwise.
 * The last test plays whole seeded games and reconciles batting, pitching and team totals.
 */
#include "game/manager_step.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game/score_card.h"
#include "game_fixture.h"
#include "manager/manager_fixture.h"
#include "teams/ratings.h"

namespace {

class ManagerStepTest : public ManagerFixture {
 public:
  // The display flag is cleared after the base set-up, so nothing done there can overwrite it.
  void SetUp() override {
    ManagerFixture::SetUp();
    frame.GameDisplayOn = false;
  }
};

// --- Conflicting play orders ---------------------------------------------------------

struct ConflictCase {
  const char* name;
  // Each order has two flags: whether it is on, and whether it was carried over. It counts as new
  // when the first is set and the second is not.
  bool bunt, carriedBunt, steal, carriedSteal, hitAndRun, carriedHitAndRun;
  bool buntAfter, stealAfter, hitAndRunAfter;
};

class ConflictTable : public ManagerStepTest, public ::testing::WithParamInterface<ConflictCase> {};

// A new order drops the carried ones, and among new orders the bunt beats the steal and the steal
// beats the hit-and-run. In the first row the bunt is new (true, false) and the steal carried
// (true, true), so only the bunt remains. With nothing new, as in the last row, all three stay on.
const ConflictCase kConflicts[] = {
    {"NewBuntBeatsCarriedSteal", true, false, true, true, false, false, true, false, false},
    {"NewStealBeatsCarriedBunt", true, true, true, false, false, false, false, true, false},
    {"NewBuntBeatsNewSteal", true, false, true, false, true, false, true, false, false},
    {"NewStealBeatsNewHitAndRun", false, false, true, false, true, false, false, true, false},
    {"NewHitAndRunBeatsCarriedSteal", false, false, true, true, true, false, false, false, true},
    {"AllCarriedStand", true, true, true, true, true, true, true, true, true},
};

TEST_P(ConflictTable, NewOrdersWin) {
  const ConflictCase& c = GetParam();
  // With neither team managed by the computer, the orders come from the table row alone.
  game.ComputerManages[1] = game.ComputerManages[2] = false;
  game.BuntOn = c.bunt, game.CarriedBuntOn = c.carriedBunt;
  game.StealOn = c.steal, game.CarriedStealOn = c.carriedSteal;
  game.HitAndRunOn = c.hitAndRun, game.CarriedHitAndRunOn = c.carriedHitAndRun;
  EXPECT_FALSE(ManagerStep());
  EXPECT_EQ(game.BuntOn, c.buntAfter);
  EXPECT_EQ(game.StealOn, c.stealAfter);
  EXPECT_EQ(game.HitAndRunOn, c.hitAndRunAfter);
}

// The case name becomes part of the test name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Orders, ConflictTable, ::testing::ValuesIn(kConflicts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ManagerStepTest, AfterAPickoffThrowTheManagerIsNotAsked) {
  game.Inning = 8, game.Outs = 1, game.RunnerOnThird = 4;  // Manage would bring the infield in
  // This flag lasts for one pass: ManagerStep skips the manager and clears it, so the second call
  // below reaches him with the same situation.
  game.CarryOverStrategy = true;
  platform::ScriptUniforms({0.5f});
  EXPECT_FALSE(ManagerStep());
  EXPECT_FALSE(game.CarryOverStrategy);
  EXPECT_FALSE(game.InfieldTightOn);
  EXPECT_FALSE(ManagerStep());  // the next pass asks him again
  EXPECT_TRUE(game.InfieldTightOn);
}

TEST_F(ManagerStepTest, ResultsOfManageAreClearedEveryPass) {
  game.ComputerManages[1] = game.ComputerManages[2] = false;
  game.ManageBenchPlayer = 27, game.ManageSecondResult = 5, game.ManageRunner = 3;
  platform::ScriptUniforms({0.6f});
  ManagerStep();
  EXPECT_EQ(game.ManageBenchPlayer, 0);
  EXPECT_EQ(game.ManageSecondResult, 0);
  EXPECT_EQ(game.ManageRunner, 0);
  // The draw of 0.6 gives 3, as 0.6 * 4 = 2.4 cut to 2 and raised by 1 does.
  EXPECT_EQ(game.RandomPick4, 3);
}

// --- The double switch with a pitching change ---------------------------------------

struct SwitchRuleCase {
  long inning, outs, limit;
  std::vector<float> draws;
  bool wanted;
};

TEST_F(ManagerStepTest, DoubleSwitchRuleByPitchCountLimit) {
  // The draws are chosen to contradict the fixed answers: 0.0 would win a coin flip where the
  // answer is never, and 0.9 would lose one where it is always. The limits 32 and 33 stand on
  // either side of the line between a coin flip and a certain switch.
  const SwitchRuleCase cases[] = {
      {9, 0, 21, {0.0f}, false},                            // a short reliever in the 9th: never
      {9, 0, 40, {0.4f}, true},                             // a coin flip in the 9th with no outs
      {9, 0, 40, {0.6f}, false}, {5, 0, 40, {0.9f}, true},  // a long reliever: always
      {9, 1, 33, {0.9f}, true},  {5, 1, 32, {0.4f}, true},  // otherwise a coin flip
      {5, 1, 21, {0.6f}, false},
  };
  for (const SwitchRuleCase& c : cases) {
    game.Inning = c.inning, game.Outs = c.outs;
    platform::ScriptUniforms(c.draws);
    EXPECT_EQ(WantsDoubleSwitch(c.limit), c.wanted)
        << "inning " << c.inning << " outs " << c.outs << " limit " << c.limit;
  }
}

TEST_F(ManagerStepTest, ComputerPitchingChange) {
  game.Inning = 4;
  game.VisitMoundOn = true;
  game.CarryOverStrategy = true;            // this pass Manage is not asked
  platform::ScriptUniforms({0.5f, 0.05f});  // RandomPick4, then the reliever: 16
  EXPECT_TRUE(ManagerStep());
  EXPECT_EQ(game.CurrentPitcher, 16);
  EXPECT_TRUE(game.NewPitcherIn);
  EXPECT_TRUE(game.DefenseChanged);
  EXPECT_EQ(game.PlayedPosition(16, 2, PosPitcher), 1);
  // The log counts from 1, and the assertion stops the test before entry 1 is read if nothing was
  // logged.
  ASSERT_GE(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "A");
  EXPECT_EQ(game.ScoreCardLog[1].PlayerId, 16);
  // The entry is filed under team 1, although the new pitcher's position mark above belongs to
  // team 2.
  EXPECT_EQ(game.ScoreCardLog[1].Team, 1);
}

TEST_F(ManagerStepTest, NoDoubleSwitchWithTheDesignatedHitter) {
  rules.DHInUse = true;
  game.Inning = 4;
  game.LastBattingSlot[2] = 7;  // the pitcher would be due
  game.VisitMoundOn = true;
  // The trailing zeros would win any coin flip, so a missing double switch comes from the
  // designated hitter and not from an unlucky draw.
  platform::ScriptUniforms({0.5f, 0.05f, 0.0f, 0.0f, 0.0f, 0.0f});
  ManagerStep();
  EXPECT_EQ(simCounters.SimDoubleSwitches, 0);
  EXPECT_EQ(P(9, 2).PlayerStatId, 10);  // with the DH the pitcher does not bat
}

TEST_F(ManagerStepTest, DoubleSwitchWithALongReliever) {
  game.Inning = 4;
  game.LastBattingSlot[2] = 7;  // the pitcher bats second from now
  game.VisitMoundOn = true;
  P(16, 2).DatGames = 20, P(16, 2).DatAtBatsOrInnings = 100;  // a long man
  // Above 32 the rule wants the switch without a coin flip, which is why the script below holds no
  // draw for one. Checking the limit first separates a change in the ratings from a fault in the
  // switch itself.
  ASSERT_GT(PitchCountLimitOf({20, 0, 100, 100, 33, 66}, false, 2.6f, true), 32);
  game.CarryOverStrategy = true;
  platform::ScriptUniforms({0.5f, 0.01f});
  EXPECT_TRUE(ManagerStep());
  EXPECT_EQ(game.CurrentPitcher, 16);
  EXPECT_EQ(simCounters.SimDoubleSwitches, 1);
  EXPECT_NE(P(9, 2).PlayerPosition, PosPitcher);  // a fielder bats 9th now
}

TEST_F(ManagerStepTest, NobodyComesInClearsTheRequest) {
  game.Inning = 4;
  game.VisitMoundOn = true;
  // With every pitcher from slot 11 up already used, the pass finds no reliever.
  for (long s = 11; s <= kLastPitcher; ++s) P(s, 2).PlayerUsed = true;
  device.Type("xx");
  EXPECT_TRUE(ManagerStep());
  // The request has to fall even though nobody came in, or the next pass would take up the same
  // mound visit again.
  EXPECT_FALSE(game.VisitMoundOn);
  EXPECT_FALSE(game.NewPitcherIn);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

// --- Pinch hitters and runners -----------------------------------------------------

TEST_F(ManagerStepTest, OnePinchHitterPerPlateAppearance) {
  game.ComputerManages[2] = false;
  game.Inning = 7, game.Outs = 1, game.BattingSlot = 9, game.RunnerOnSecond = 7;
  game.TeamRuns[2] = 1, game.TeamHits[2] = 2;
  // A high hit total makes bench player 29 the pinch hitter the test expects.
  P(29, 1).DatHits = 150;
  // The complete-game draw, the pick among the candidates, RandomPick4.
  platform::ScriptUniforms({0.99f, 0.5f, 0.5f});
  EXPECT_TRUE(ManagerStep());
  EXPECT_EQ(P(9, 1).PlayerStatId, 29);
  EXPECT_TRUE(game.PinchHitThisAtBat);
  // Column 11 of the position marks stands for pinch hitting; column 12, used in the next test,
  // stands for pinch running.
  EXPECT_EQ(game.PlayedPosition(29, 1, 11), 1);
  // A second pinch hitter in the same plate appearance is passed over.
  game.PinchHitOn = true;
  // The order is now given by hand for a team without a computer manager, so the refusal comes
  // from PinchHitThisAtBat and not from the manager's judgement.
  game.ComputerManages[1] = false;
  EXPECT_FALSE(ManagerStep());
  EXPECT_EQ(P(9, 1).PlayerStatId, 29);
}

TEST_F(ManagerStepTest, PinchRunnerIsMarkedAndCounted) {
  game.ComputerManages[2] = false;
  // RunnerOnFirst holds a batting slot, not a stat id. The pinch runner takes over slot 3, so the
  // base entry can stay while the id in that slot becomes 27.
  game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 3;
  P(3, 1).Speed = 2;
  // No steal, the pinch runner's draw, RandomPick4.
  platform::ScriptUniforms({0.99f, 0.5f, 0.5f});
  EXPECT_TRUE(ManagerStep());
  EXPECT_EQ(P(3, 1).PlayerStatId, 27);
  EXPECT_TRUE(game.PinchSubstituteEntered);
  EXPECT_EQ(game.PlayedPosition(27, 1, 12), 1);
  EXPECT_EQ(simCounters.SimPinchRunners, 1);
}

// --- Positions played ---------------------------------------------------------------

TEST_F(ManagerStepTest, PositionsRecordedAfterADefensiveChange) {
  game.ComputerManages[1] = game.ComputerManages[2] = false;
  game.DefenseChanged = true;
  // The position table refuses index 0, so recording this player would throw.
  P(4, 2).PlayerPosition = 0;  // skipped
  EXPECT_FALSE(ManagerStep());
  EXPECT_FALSE(game.DefenseChanged);
  EXPECT_EQ(game.PlayedPosition(1, 2, PosCatcher), 1);
  EXPECT_EQ(game.PlayedPosition(8, 2, PosRightField), 1);
  // This pass records the fielders only; a reliever gets his pitcher mark when he comes in, as in
  // the pitching change test.
  EXPECT_EQ(game.PlayedPosition(10, 2, PosPitcher), 0);
  for (long pos = 1; pos <= 12; ++pos) EXPECT_EQ(game.PlayedPosition(4, 2, pos), 0);
}

TEST_F(ManagerStepTest, PinchHitterCreditedWithHisFieldPositionNextHalf) {
  game.ComputerManages[1] = game.ComputerManages[2] = false;
  game.PinchSubstituteEntered = true;
  // The two codes differ, which tells the pass that a new half inning has begun; it then brings
  // the last code level with the current one.
  game.HalfInningCode = 22, game.LastHalfInningCode = 21;
  game.TeamInField = 1, game.TeamAtBat = 2;
  PlayerSwitch(4, 30, 1);  // the pinch hitter now plays third
  // The position is set after the switch, because only then does slot 4 hold the pinch hitter.
  P(4, 1).PlayerPosition = PosThirdBase;
  EXPECT_FALSE(ManagerStep());
  EXPECT_EQ(game.PlayedPosition(30, 1, PosThirdBase), 1);
  EXPECT_FALSE(game.PinchSubstituteEntered);
  EXPECT_EQ(game.LastHalfInningCode, 22);
}

// --- Whole games, computer against computer -------------------------------------------

class ManagedGamesTest : public GameFixture {};

// Games without the designated hitter in which pitchers tire and are
// relieved, closers close, pinch hitters bat for pitchers, and every game
// still balances its books.
TEST_F(ManagedGamesTest, RelieversClosersAndPinchHittersInBalancedGames) {
  const char* pairs[][2] = {{"CINDER", "LAKEPORT"},
                            {"EASTMOOR", "MARROW"},
                            {"LAKEPORT", "EASTMOOR"},
                            {"MARROW", "CINDER"}};
  long relieved = 0, closed = 0, pinchHitForPitcher = 0, doubleSwitches = 0;
  // Six rounds of the four pairings, each game with its own fixed seed so that a failure can be
  // repeated.
  for (int n = 0; n < 24; ++n) {
    SCOPED_TRACE(n);
    platform::SeedRandom(1000 + n);
    settings.DHOption = "N";
    // A fresh rotation keeps the choice of starters independent of the games already played.
    rotation = RotationState{};
    SetUpGame(pairs[n % 4][0], pairs[n % 4][1]);
    ASSERT_FALSE(rules.DHInUse);
    // The counter is read before and after the game, so only this game's switches are added.
    const long switchesBefore = simCounters.SimDoubleSwitches;
    PlayPreparedGame();
    doubleSwitches += simCounters.SimDoubleSwitches - switchesBefore;
    for (long t = 1; t <= 2; ++t) {
      // Maps 1 to 2 and 2 to 1: what one team scores must appear against the other team's
      // pitchers.
      const long other = 3 - t;
      long runsAllowed = 0, hitsAllowed = 0, runs = 0, hits = 0;
      for (long p = 10; p <= PitcherSlotLimit; ++p) {
        runsAllowed += game.GameRunsAllowed(p, other);
        hitsAllowed += game.GameHitsAllowed(p, other);
      }
      // Batting totals start at id 0, while the pitchers' loop starts at 10, the first id of the
      // staff.
      for (long id = 0; id <= RosterSlots; ++id) {
        runs += game.GameRuns(id, t);
        hits += game.GameHits(id, t);
      }
      EXPECT_EQ(game.TeamRuns[t], runs);
      EXPECT_EQ(game.TeamRuns[t], runsAllowed);
      EXPECT_EQ(game.TeamHits[t], hits);
      EXPECT_EQ(game.TeamHits[t], hitsAllowed);
      // Every pitcher used once, all but the last out of the game.
      ASSERT_GE(game.np[t], 1);
      // Both bounds are asserted because the loop below uses the count to index the list of
      // pitchers.
      ASSERT_LE(game.np[t], PitchersPerGameLimit);
      std::set<long> seen;
      for (long k = 1; k <= game.np[t]; ++k) {
        const long p = game.iyp(k, t);
        // Inserting an id already in the set returns false, which exposes a pitcher listed twice.
        EXPECT_TRUE(seen.insert(p).second) << "pitcher " << p << " came back";
        if (k < game.np[t]) {
          EXPECT_TRUE(Player(p, t).PlayerUsed) << p;
        }
      }
      EXPECT_EQ(game.PitcherOfTeam[t], game.iyp(game.np[t], t));
      if (game.np[t] > 1) ++relieved;
      if (game.CloserUsed[t]) ++closed;
    }
    for (long k = 1; k <= game.ScoreCardCount; ++k) {
      const ScoreCardRecord& e = game.ScoreCardLog[k];
      // Counts score card entries whose text begins with "(for PH)" and whose id lies in the
      // pitchers' range.
      if (e.Code == "9" && e.Text.rfind("(for PH)", 0) == 0 && e.PlayerId >= 10 &&
          e.PlayerId <= PitcherSlotLimit)
        ++pinchHitForPitcher;
    }
  }
  // This counts teams per game, so 24 games give at most 48. The thresholds are loose because they
  // only show that these paths were taken.
  EXPECT_GT(relieved, 10);
  EXPECT_GT(closed, 0);
  EXPECT_GT(pinchHitForPitcher, 0);
  // Double switches are reported as a test property and not required, so a run without one still
  // passes.
  RecordProperty("DoubleSwitches", static_cast<int>(doubleSwitches));
}

}  // namespace
