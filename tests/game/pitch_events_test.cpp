#include "game/pitch_events.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "game/game_loop.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "game_fixture.h"
#include "plays/plays.h"
#include "text/format.h"

namespace {

// The pitch events with their own draws scripted: each test queues the
// chances the pitch step draws, in order; an exhausted script draws 0.99
// (nothing happens).
class PitchEventsTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SetUpGame();
    StartGame();
    game.Inning = 3;
    game.TeamAtBat = 1;
    game.TeamInField = 2;
    game.CurrentPitcher = game.PitcherOfTeam[2];
    SetPitchDrawSource([this] {
      ++drawn;
      if (script.empty()) return 0.99f;
      const float u = script.front();
      script.pop_front();
      return u;
    });
  }
  void TearDown() override {
    SetPitchDrawSource(nullptr);
    GameFixture::TearDown();
  }

  // Batter in `slot` of the visitors is up, as the pass start leaves him.
  void BatterUp(long slot) {
    game.LastBattingSlot[1] = slot;
    game.BattingSlot = slot;
    game.BatterId = Player(slot, 1).PlayerStatId;
    game.RunsBeforePlay = game.TeamRuns[1];
    game.SameBatterContinues = false;
  }
  void RunnerOnFirst(long slot, long speed) {
    game.RunnerOnFirst = slot;
    Player(slot, 1).Speed = speed;
  }
  const ScoreCardRecord& LastEntry() { return game.ScoreCardLog[game.ScoreCardCount]; }
  long AtBats() { return game.GameAtBats(game.BatterId, 1); }

  std::deque<float> script;
  int drawn = 0;
};

TEST_F(PitchEventsTest, PickoffOutKeepsTheBatterUp) {
  BatterUp(3);
  RunnerOnFirst(2, 9);
  const long runnerId = Player(2, 1).PlayerStatId;
  const long p = game.CurrentPitcher;
  const long firstBaseman = Player(SlotOfPosition(3), 2).PlayerStatId;
  script = {0.004f};  // below 9 x 0.0005
  PitchStep();
  AfterPitch();
  EXPECT_EQ(game.Outs, 1);
  EXPECT_EQ(game.RunnerOnFirst, 0);
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.LastBattingSlot[1], 2) << "the loop's advance brings slot 3 back";
  EXPECT_EQ(AtBats(), 0);
  EXPECT_EQ(game.GameOutsPitched(p, 2), 1);
  EXPECT_EQ(game.GameAssists(p, 2, 1), 1);
  EXPECT_EQ(game.GamePutouts(firstBaseman, 2, 3), 1);
  EXPECT_EQ(LastEntry().Code, "1");
  EXPECT_EQ(LastEntry().PlayerId, runnerId);
  EXPECT_EQ(LastEntry().Text.substr(0, 9), "1-3 PkOff");
}

TEST_F(PitchEventsTest, ThrowOverCarriesTheStrategyOver) {
  BatterUp(3);
  RunnerOnFirst(2, 5);
  game.StealOn = true;
  script = {0.1f};  // between 5 x 0.0005 and 5 x 0.025
  PitchStep();
  EXPECT_TRUE(game.CarryOverStrategy);
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.Outs, 0);
  EXPECT_EQ(game.RunnerOnFirst, 2);
  EXPECT_EQ(drawn, 1) << "the steal is not tried on this pitch";
}

// No pickoff is tried (no draw) with second base taken, a slow runner or a
// score three runs apart.
TEST_F(PitchEventsTest, NoPickoffWithoutItsConditions) {
  struct Case {
    long second, speed, visitorRuns;
  };
  const Case cases[] = {{4, 9, 0}, {0, 4, 0}, {0, 9, 3}};
  for (const Case& c : cases) {
    BatterUp(3);
    RunnerOnFirst(2, c.speed);
    game.RunnerOnSecond = c.second;
    game.TeamRuns[1] = c.visitorRuns;
    game.PitchOutOn = true;
    drawn = 0;
    script = {0.0f};
    PitchStep();  // a pitch-out with nobody going: no draw of its own
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(game.SameBatterContinues);
    game.PitchOutsThisAtBat = 0;
  }
}

// Pitch-outs and wild pitches are the only balls: the fourth walks the batter
// and the next plate appearance starts without extra balls.
TEST_F(PitchEventsTest, FourthExtraBallWalksTheBatter) {
  // The pitch-out after two wild pitches and one pitch-out.
  BatterUp(5);
  RunnerOnFirst(4, 1);
  game.PitchOutOn = true;
  game.WildPitchesThisAtBat = 2;
  game.PitchOutsThisAtBat = 1;
  const long faced = game.GameBattersFaced(game.CurrentPitcher, 2);
  PitchStep();
  EXPECT_FALSE(game.SameBatterContinues);
  EXPECT_EQ(game.RunnerOnFirst, 5);
  EXPECT_EQ(game.RunnerOnSecond, 4);
  EXPECT_EQ(game.PitchOutsThisAtBat + game.WildPitchesThisAtBat, 0);
  EXPECT_EQ(game.GameBattersFaced(game.CurrentPitcher, 2), faced + 1);

  // A pitch-out short of ball four: "Pitch Out!", nobody going.
  BatterUp(6);
  game.RunnerOnSecond = 0;
  game.PitchOutOn = true;
  game.PendingPlayByPlay = 0;
  PitchStep();
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.PitchOutsThisAtBat, 1);

  // The wild pitch after one pitch-out and two wild pitches: the runners
  // move up first, then the batter walks.
  BatterUp(7);
  game.RunnerOnFirst = 0;
  RunnerOnFirst(6, 1);
  game.PitchOutOn = false;
  game.PitchOutsThisAtBat = 1;
  game.WildPitchesThisAtBat = 2;
  const long wildBefore = simCounters.WildPitchCount;
  script = {0.0f};
  PitchStep();
  EXPECT_EQ(game.RunnerOnSecond, 6);
  EXPECT_EQ(game.RunnerOnFirst, 7);
  EXPECT_FALSE(game.SameBatterContinues);
  EXPECT_EQ(game.WildPitchesThisAtBat, 0);
  EXPECT_EQ(simCounters.WildPitchCount, wildBefore + 1);
  EXPECT_EQ(game.WildPitchList[2], ZeroPad(IntText(game.CurrentPitcher), 2));
}

TEST_F(PitchEventsTest, WildPitchAndPassedBallMoveTheRunnersUnearned) {
  BatterUp(2);
  RunnerOnFirst(1, 1);
  game.RunnerOnThird = 9;
  game.ResponsiblePitcher[9] = game.CurrentPitcher;
  script = {0.0f};
  PitchStep();
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.WildPitchesThisAtBat, 1);
  EXPECT_EQ(game.TeamRuns[1], 1);
  EXPECT_EQ(game.GameEarnedRuns(game.CurrentPitcher, 2), 0)
      << "a run on a wild pitch is unearned here";
  EXPECT_EQ(game.RunnerOnSecond, 1);
  EXPECT_EQ(LastEntry().Code, "5");
  EXPECT_EQ(LastEntry().Text.substr(0, 2), "WP");
  EXPECT_EQ(LastEntry().Runs, " 1");

  // A pitcher without walks throws no wild pitch; the same draw is then a
  // passed ball, which is no ball toward ball four.
  Player(game.CurrentPitcher, 2).DatWalks = 0;
  BatterUp(2);
  const long catcherId = Player(SlotOfPosition(2), 2).PlayerStatId;
  script = {0.0f};
  PitchStep();
  EXPECT_EQ(game.RunnerOnThird, 1);
  EXPECT_EQ(game.WildPitchesThisAtBat, 1);
  EXPECT_EQ(LastEntry().Text.substr(0, 2), "PB");
  EXPECT_EQ(game.PassedBallList[2], ZeroPad(IntText(catcherId), 2));
}

// The hit-and-run strikeout ends the plate appearance: its extra balls must
// not count toward the next batter's walk.
TEST_F(PitchEventsTest, HitAndRunStrikeoutEndsThePlateAppearance) {
  BatterUp(4);
  RunnerOnFirst(3, 1);
  game.HitAndRunOn = true;
  game.WildPitchesThisAtBat = 2;
  game.PitchOutsThisAtBat = 1;
  const long outsBefore = game.Outs;
  script = {0.0f};  // the strikeout
  PitchStep();
  AfterPitch();
  EXPECT_GE(game.Outs, outsBefore + 1);
  EXPECT_FALSE(game.SameBatterContinues);
  EXPECT_EQ(game.LastBattingSlot[1], 4);
  EXPECT_EQ(AtBats(), 1);
  EXPECT_EQ(game.PitchOutsThisAtBat + game.WildPitchesThisAtBat, 0);
}

TEST_F(PitchEventsTest, StealCalledOff) {
  // Against a pitch-out: the pitch ends there, the batter stays up.
  BatterUp(2);
  RunnerOnFirst(1, 1);
  game.StealOn = true;
  game.PitchOutOn = true;
  script = {0.05f};
  PitchStep();
  EXPECT_TRUE(game.SameBatterContinues);
  EXPECT_EQ(game.RunnerOnFirst, 1);
  EXPECT_EQ(game.TeamStealAttempts[1], 1);
  EXPECT_EQ(game.StealAttempts(Player(1, 1).PlayerStatId, 1), 1);

  // Without one: the pitch goes on to the wild pitch draw and the plate
  // appearance.
  BatterUp(3);
  game.PitchOutOn = false;
  game.PitchOutsThisAtBat = 0;
  drawn = 0;
  script = {0.05f, 0.99f};
  PitchStep();
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(game.TeamStealAttempts[1], 2);
}

TEST_F(PitchEventsTest, IntentionalWalkAndCancelAtBat) {
  BatterUp(6);
  game.IntentionalWalkOn = true;
  game.PitchOutsThisAtBat = 2;
  PitchStep();
  AfterPitch();
  EXPECT_EQ(game.RunnerOnFirst, 6);
  EXPECT_EQ(AtBats(), 0) << "a walk is no at-bat";
  EXPECT_EQ(game.PitchOutsThisAtBat, 0);
  EXPECT_FALSE(game.SameBatterContinues);

  // CancelAtBat takes back exactly what the after-pitch step counts.
  BatterUp(1);
  game.IntentionalWalkOn = false;
  CancelAtBat();
  EXPECT_EQ(game.LastBattingSlot[1], 0);
  AfterPitch();
  EXPECT_EQ(AtBats(), 0);
  EXPECT_EQ(game.GameAtBatsVsLeft(game.BatterId, 1) + game.GameAtBatsVsRight(game.BatterId, 1), 0);
}

}  // namespace
