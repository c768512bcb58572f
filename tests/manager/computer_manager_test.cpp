/*
 * Checks what Manage decides for computer-run teams. A test arranges the global game, scripts the
 * random draws, calls Manage through Run and compares a Decision, which joins the flags left in
 * game with the two slot numbers handed back. Each half of Manage can be tested alone by clearing
 * ComputerManages for the other team; in the top half team 1 bats and team 2 fields. Many rules
 * stand in tables run by parameterized tests, and those that need messages, counters or several
 * calls have tests of their own. Draws are consumed in order, so one draw more or less in Manage
 * shifts the values that later rules see.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/computer_defense.h"
#include "manager/computer_offense.h"
#include "manager/manager_fixture.h"
#include "teams/ratings.h"

namespace {

// What Manage decided on one call.
struct Decision {
  bool infield = false, pitchOut = false, walk = false, around = false, mound = false;
  bool pinchHit = false, bunt = false, steal = false, hitAndRun = false, pinchRun = false;
  long bench = 0, runner = 0;
  // Compares the two slot numbers as well as the flags, so an expected value of {} also demands
  // bench 0 and runner 0.
  bool operator==(const Decision&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Decision& d) {
  os << "{infield " << d.infield << " pitchOut " << d.pitchOut << " walk " << d.walk << " around "
     << d.around << " mound " << d.mound << " pinchHit " << d.pinchHit << " bunt " << d.bunt
     << " steal " << d.steal << " hitAndRun " << d.hitAndRun << " pinchRun " << d.pinchRun
     << " bench " << d.bench << " runner " << d.runner << "}";
  return os;
}

// Reads the flags out of the global game, so it has to run after Manage and before ClearFlags; the
// two slot numbers come from Manage's output arguments instead.
Decision Decided(long bench, long runner) {
  const GameState& g = game;
  Decision d;
  d.infield = g.InfieldTightOn;
  d.pitchOut = g.PitchOutOn;
  d.walk = g.IntentionalWalkOn;
  d.around = g.PitchAroundOn;
  d.mound = g.VisitMoundOn;
  d.pinchHit = g.PinchHitOn;
  d.bunt = g.BuntOn;
  d.steal = g.StealOn;
  d.hitAndRun = g.HitAndRunOn;
  d.pinchRun = g.PinchRunOn;
  d.bench = bench;
  d.runner = runner;
  return d;
}

// Resets the ten flags that Decided reads, for tests that call Run more than once on one game.
// Inning, runners, runs and records stay as they are.
void ClearFlags() {
  GameState& g = game;
  g.InfieldTightOn = g.PitchOutOn = g.IntentionalWalkOn = g.PitchAroundOn = g.VisitMoundOn = false;
  g.PinchHitOn = g.BuntOn = g.StealOn = g.HitAndRunOn = g.PinchRunOn = false;
}

class ComputerManagerTest : public ManagerFixture {
 protected:
  Decision Run(std::vector<float> draws) {
    platform::ScriptUniforms(std::move(draws));
    // Starting at -1 makes a missing assignment visible: a result of 0 can only come from Manage
    // having written it.
    long bench = -1, second = -1, runner = -1;
    Manage(bench, second, runner);
    EXPECT_EQ(second, 0);
    return Decided(bench, runner);
  }
  static void UseUpRelievers(long team) {
    // Starts at slot 11, so the starter in slot 10 keeps his state; a test that needs him out must
    // mark him itself.
    for (long s = 11; s <= kLastPitcher; ++s) Player(s, team).PlayerUsed = true;
  }
};

// --- The fielding team's half ------------------------------------------------

struct DefenseCase {
  // Becomes part of the test's name, so it must be unique in its table and made of letters, digits
  // and underscores, as GoogleTest requires.
  const char* name;
  // Held as a function because the table is built before any fixture exists; the game may be
  // changed only once the test is running.
  std::function<void()> setUp;
  std::vector<float> draws;
  Decision expected;
  long removalReason;  // StarterRemovals counter expected at 1 (0 = none)
};

class DefenseTable : public ComputerManagerTest,
                     public ::testing::WithParamInterface<DefenseCase> {};

// Builds an expected Decision from the default one. Whatever the callback leaves alone stays false
// or 0, and so is checked to be off.
Decision Flags(std::function<void(Decision&)> set) {
  Decision d;
  set(d);
  return d;
}

const DefenseCase kDefenseCases[] = {
    {"InfieldInLateWithSmallLead",
     [] {
       game.Inning = 8, game.Outs = 1, game.RunnerOnThird = 4;
       // Team 2 is in the field, so this is a lead of one run for the side that makes the
       // decision.
       game.TeamRuns[2] = 1;
     },
     {0.99f},
     Flags([](Decision& d) { d.infield = true; }),
     0},
    {"InfieldBackEarlyInCloseGame",
     [] { game.Inning = 3, game.Outs = 0, game.RunnerOnThird = 4; },
     {0.99f},
     {},
     0},
    {"PitchOutOnFastRunnerAtFirst",
     [] {
       game.Inning = 2, game.RunnerOnFirst = 4;
       Player(4, 1).Speed = 9;
     },
     {0.80f},  // RandomInt(100) = 81: 81 + 90 > 165
     Flags([](Decision& d) { d.pitchOut = true; }),
     0},
    {"NoPitchOutBelowThreshold",
     [] {
       game.Inning = 2, game.RunnerOnFirst = 4;
       Player(4, 1).Speed = 9;
     },
     {0.70f},  // 71 + 90 is not above 165
     {},
     0},
    {"NoThirdPitchOutToOneBatter",
     [] {
       // A draw of 0.99 gives about 100, and 100 + 90 is far above 165, so the two pitch-outs
       // already thrown to this batter are what stops a third.
       game.Inning = 2, game.RunnerOnFirst = 4, game.PitchOutsThisAtBat = 2;
       Player(4, 1).Speed = 9;
     },
     {0.99f, 0.99f},
     {},
     0},
    {"NoPitchOutWithRunnerOnThird",
     [] {
       // The draws again carry the sum well past 165; here the runner on third is what rules the
       // pitch-out out.
       game.Inning = 2, game.RunnerOnFirst = 4, game.RunnerOnThird = 5, game.Outs = 2;
       Player(4, 1).Speed = 9;
     },
     {0.99f, 0.99f},
     {},
     0},
    {"DesperateWalkInBottomOfNinth",
     [] {
       // Has to come first in the set-up, as it changes the sides: from here on team 2 bats and
       // team 1 fields. First base is open, so the walk forces nobody home and sets up a force at
       // every base.
       ManagerFixture::BottomHalf();
       game.Inning = 9, game.Outs = 1, game.RunnerOnSecond = 4, game.RunnerOnThird = 5;
     },
     {},
     Flags([](Decision& d) { d.infield = d.walk = true; }),
     0},
    {"WalkToGetToThePitcher",
     [] {
       // Slot 8 is up with the pitcher's slot 9 next and first base open. The lead of 2 is larger
       // than the one runner on base, which gives the walk.
       game.Inning = 7, game.Outs = 1, game.BattingSlot = 8, game.RunnerOnSecond = 7;
       game.TeamRuns[2] = 2;
     },
     {0.5f, 0.5f},  // the pitch-out's draw, then the walk's
     Flags([](Decision& d) { d.walk = true; }),
     0},
    {"LeadNoLargerThanRunnersPitchesAround",
     [] {
       game.Inning = 7, game.Outs = 1, game.BattingSlot = 8, game.RunnerOnSecond = 7;
       // The same situation as the case before with a lead of 1, equal to the number of runners,
       // and the batter is pitched around instead of walked.
       game.TeamRuns[2] = 1;
     },
     {0.5f, 0.5f},
     Flags([](Decision& d) { d.around = true; }),
     0},
    {"BombedEarly",
     [] {
       game.Inning = 3;
       game.TeamRuns[1] = 5;
       // The arguments are pitches thrown, runs allowed and outs recorded: five runs while getting
       // eight outs.
       ManagerFixture::PitcherLine(40, 5, 8);
     },
     {0.99f},
     Flags([](Decision& d) { d.mound = true; }),
     1},
    {"FiveRunsInNineOutsStays",
     [] {
       game.Inning = 4;
       game.TeamRuns[1] = 5;
       // The same 40 pitches and five runs, now with nine outs in the 4th inning, no longer count
       // as being bombed early.
       ManagerFixture::PitcherLine(40, 5, 9);
     },
     {0.99f},
     {},
     0},
    {"FiveRunsAndTwoOnInCloseGame",
     [] {
       // The pitcher's line equals that of the case before; with two runners on, the same five
       // runs now get him removed, under reason 3.
       game.Inning = 4, game.RunnerOnFirst = 2, game.RunnerOnSecond = 3;
       game.TeamRuns[1] = 5;
       ManagerFixture::PitcherLine(40, 5, 9);
     },
     {},
     Flags([](Decision& d) { d.mound = true; }),
     3},
    {"PitchCountAtStartOfInning",
     [] {
       game.Inning = 6;
       game.TeamRuns[1] = 1, game.TeamHits[1] = 3;
       ManagerFixture::PitcherLine(200, 1, 15);
     },
     {0.99f},
     Flags([](Decision& d) { d.mound = true; }),
     4},
    {"CompleteGameRuleFires",
     [] {
       game.Inning = 7;
       game.TeamHits[1] = 3;
       // Puts him exactly at his limit. The count then goes to reason 5 and not to reason 4, so
       // reaching the limit does not yet set off the pitch count rule. The limit is computed when
       // the case runs, so the case follows PitchCountLimit.
       ManagerFixture::PitcherLine(PitchCountLimit(10, 2), 0, 18);
     },
     {0.99f, 0.40f},  // p / 2 is about 0.406 for 2.6 games per start
     Flags([](Decision& d) { d.mound = true; }),
     5},
    {"CompleteGameRuleHolds",
     [] {
       game.Inning = 7;
       game.TeamHits[1] = 3;
       // The state of the case before. The draws 0.40 and 0.41 lie on either side of about 0.406,
       // which pins down the chance that this rule uses.
       ManagerFixture::PitcherLine(PitchCountLimit(10, 2), 0, 18);
     },
     {0.99f, 0.41f},
     {},
     0},
    {"CloserInNinthWithOneRunLead",
     [] {
       game.Inning = 9;
       game.TeamRuns[1] = 1, game.TeamRuns[2] = 2, game.TeamHits[1] = 3;
       // The visit to the mound is expected while the removal reason is 0: bringing in the closer
       // adds to none of the eight counters.
       ManagerFixture::PitcherLine(50, 1, 24);
     },
     {0.99f, 0.85f},
     Flags([](Decision& d) { d.mound = true; }),
     0},
    {"StrictRuleNoCloserInEighth",
     [] {
       // The next case has the same state and the same draws without this setting, and there the
       // closer comes in, so the setting alone decides.
       settings.StrictCloserRule = true;
       game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 2, game.RunnerOnSecond = 3;
       game.TeamRuns[1] = 1, game.TeamRuns[2] = 3, game.TeamHits[1] = 3;
       ManagerFixture::PitcherLine(50, 1, 22);
     },
     {0.5f, 0.0f},
     {},
     0},
    {"CloserInEighthWithoutStrictRule",
     [] {
       game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 2, game.RunnerOnSecond = 3;
       game.TeamRuns[1] = 1, game.TeamRuns[2] = 3, game.TeamHits[1] = 3;
       ManagerFixture::PitcherLine(50, 1, 22);
     },
     {0.5f, 0.0f},
     Flags([](Decision& d) { d.mound = true; }),
     0},
    {"ShutoutGoesOnWithoutTyingRun",
     [] {
       game.Inning = 9;
       game.TeamRuns[2] = 1, game.TeamHits[1] = 3;
       // Lead, inning and pitches match the closer case, but he has allowed no run. There a draw
       // of 0.85 was enough for the change; here even 0.0 brings none.
       ManagerFixture::PitcherLine(50, 0, 24);
     },
     {0.99f, 0.0f},
     {},
     0},
    {"TenInningsIsEnough",
     [] {
       game.Inning = 11;
       game.TeamRuns[1] = 2, game.TeamRuns[2] = 6;
       // Thirty outs are ten full innings. The lead of four runs and the two runs allowed do not
       // keep him in.
       ManagerFixture::PitcherLine(50, 2, 30);
     },
     {0.99f},
     Flags([](Decision& d) { d.mound = true; }),
     0},
    {"NoChangeBeforeTenPitches",
     [] {
       game.TeamRuns[1] = 9;
       // Nine runs in two outs would be ample reason for a change, but nine pitches are one short
       // of the ten needed before he is looked at.
       ManagerFixture::PitcherLine(9, 9, 2);
     },
     {0.99f},
     {},
     0},
    {"NoChangeWithoutReliever",
     [] {
       game.TeamRuns[1] = 9;
       ManagerFixture::PitcherLine(40, 9, 2);
       // Written out because UseUpRelievers is a protected member of the test class and a lambda
       // in this table cannot call it.
       for (long s = 11; s <= ManagerFixture::kLastPitcher; ++s) Player(s, 2).PlayerUsed = true;
     },
     {0.99f},
     {},
     0},
    {"PersonsFieldingTeamGetsNoDefense",
     [] {
       ManagerFixture::BottomHalf();
       // After BottomHalf team 1 fields, and the test itself switches off the team at bat, so
       // neither half has a computer manager. The situation is that of the desperate walk, with a
       // pitcher who has given up nine runs in three outs.
       game.ComputerManages[1] = false;
       game.Inning = 9, game.Outs = 1, game.RunnerOnSecond = 4, game.RunnerOnThird = 5;
       ManagerFixture::PitcherLine(60, 9, 3);
     },
     {0.99f, 0.99f, 0.99f, 0.99f, 0.99f},
     {},
     0},
};

TEST_P(DefenseTable, DecidesAsTheRulesSay) {
  const DefenseCase& c = GetParam();
  c.setUp();
  // Must follow setUp, because a case may call BottomHalf and so change which team is at bat.
  game.ComputerManages[game.TeamAtBat] = false;  // the defense half alone
  EXPECT_EQ(Run(c.draws), c.expected);
  // Goes through the eight reasons, so a removal counted under the wrong one fails as surely as
  // one not counted.
  for (long reason = 1; reason <= 8; ++reason)
    EXPECT_EQ(simCounters.StarterRemovals[reason], reason == c.removalReason ? 1 : 0) << reason;
}

INSTANTIATE_TEST_SUITE_P(Rules, DefenseTable, ::testing::ValuesIn(kDefenseCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With no reliever left no rule of a pitching change holds: no change, no
// starter's removal counted, no draw taken by a rule, and the step markers
// end where the rules begin, whichever rule would have called for him.
struct NoRelieverCase {
  const char* name;
  std::function<void()> setUp;
  std::vector<float> draws;
  // Two forms occur: 12567 for the cases in the 3rd and 11th innings, and 1234567 for those in the
  // 4th, 6th, 7th and 9th. Both stop at marker 7.
  const char* trace;   // the step markers of the call
  // Each case scripts two draws. One left means that a draw was taken before the rules were
  // reached; two left, as in the 11th inning, means none was.
  size_t drawsLeft;    // of the scripted draws
};

class NoRelieverTable : public ComputerManagerTest,
                        public ::testing::WithParamInterface<NoRelieverCase> {};

const NoRelieverCase kNoRelieverCases[] = {
    {"BombedEarly",
     [] {
       game.Inning = 3;
       game.TeamRuns[1] = 5;
       ManagerFixture::PitcherLine(40, 5, 8);
     },
     {0.99f, 0.5f},
     "12567",
     1},
    {"TooManyRunsForAReliever",
     [] {
       game.Inning = 4;
       // The count of pitchers, the list of those used and both notes of who is pitching are set
       // together so that they agree on slot 16 as the second man in.
       game.np[2] = 2, game.iyp(2, 2) = 16, game.CurrentPitcher = game.PitcherOfTeam[2] = 16;
       game.TeamRuns[1] = 4;
       ManagerFixture::PitcherLine(40, 4, 9);
     },
     {0.99f, 0.5f},
     "1234567",
     1},
    {"PastHisPitchCount",
     [] {
       game.Inning = 6;
       game.TeamRuns[1] = 1, game.TeamHits[1] = 3;
       ManagerFixture::PitcherLine(200, 1, 15);
     },
     {0.99f, 0.5f},
     "1234567",
     1},
    {"CompleteGameRuleDrawsNothing",
     [] {
       game.Inning = 7;
       game.TeamHits[1] = 3;
       // With a reliever at hand the second draw, 0.0, would be below 0.406 and take him out; here
       // it has to remain unused.
       ManagerFixture::PitcherLine(PitchCountLimit(10, 2), 0, 18);
     },
     {0.99f, 0.0f},
     "1234567",
     1},
    {"CloserDrawsNothing",
     [] {
       game.Inning = 9;
       game.TeamRuns[1] = 1, game.TeamRuns[2] = 2, game.TeamHits[1] = 3;
       ManagerFixture::PitcherLine(50, 1, 24);
     },
     {0.99f, 0.0f},
     "1234567",
     1},
    {"TenInnings",
     [] {
       game.Inning = 11;
       game.TeamRuns[1] = 2, game.TeamRuns[2] = 6;
       ManagerFixture::PitcherLine(50, 2, 30);
     },
     {0.99f, 0.5f},
     "12567",
     2},
};

TEST_P(NoRelieverTable, NoRuleCallsForAChange) {
  const NoRelieverCase& c = GetParam();
  c.setUp();
  game.ComputerManages[game.TeamAtBat] = false;  // the defense half alone
  // Also marks slot 16, the man on the mound in the case with a second pitcher, so no slot from 11
  // up is left to call on.
  UseUpRelievers(2);
  Player(10, 2).PlayerUsed = game.np[2] > 1;  // a reliever in: the starter is out
  EXPECT_EQ(Run(c.draws), Decision{});
  EXPECT_EQ(computerManager.ManageTrace.Text(), c.trace);
  EXPECT_EQ(platform::ScriptedUniformsLeft(), c.drawsLeft);
  for (long reason = 1; reason <= 8; ++reason) EXPECT_EQ(simCounters.StarterRemovals[reason], 0);
}

INSTANTIATE_TEST_SUITE_P(Rules, NoRelieverTable, ::testing::ValuesIn(kNoRelieverCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ComputerManagerTest, DesperateWalkIsAnnouncedWithDelay) {
  BottomHalf();
  // BottomHalf has put team 2 at bat, so this leaves the fielding team's half to run alone.
  game.ComputerManages[2] = false;
  game.PlayDelay = 3;
  game.Inning = 9, game.Outs = 1, game.RunnerOnSecond = 4, game.RunnerOnThird = 5;
  Run({});
  EXPECT_TRUE(game.IntentionalWalkOn);
  // Stops the test here if the messages are not there, before the queue is read. Entries count
  // from 1, and the first 26 characters are exactly the sentence looked for.
  ASSERT_EQ(game.PendingPlayByPlay, 2);
  EXPECT_EQ(game.PlayByPlayQueue[1].substr(0, 26), "A critical situation here!");
  EXPECT_EQ(game.PlayByPlayQueue[2].substr(0, 26), "They're gonna load 'em up!");
  EXPECT_EQ(simCounters.SimIntWalkDesperate, 1);
}

TEST_F(ComputerManagerTest, FreshDrawsOnEveryCall) {
  game.ComputerManages[1] = false;
  game.Inning = 2, game.RunnerOnFirst = 4;
  Player(4, 1).Speed = 9;
  EXPECT_TRUE(Run({0.80f}).pitchOut);
  // Without this the pitch-out set by the first call could still be standing and hide the second
  // result. The draws give 81 + 90 = 171, above 165, and then 71 + 90 = 161, below it.
  ClearFlags();
  EXPECT_FALSE(Run({0.70f}).pitchOut);
}

TEST_F(ComputerManagerTest, PitchingChangeEndsTheCallBeforeTheOffense) {
  game.Inning = 8, game.RunnerOnFirst = 3;
  game.TeamRuns[1] = 6;
  // A slow runner on first late in the game gives the batting team's half a reason to act, and the
  // draws of 0.0 are there for it. None of its flags may be set once the pitcher is being changed.
  Player(3, 1).Speed = 2;
  PitcherLine(60, 6, 10);
  const Decision d = Run({0.99f, 0.99f, 0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(d.mound);
  EXPECT_FALSE(d.steal || d.bunt || d.pinchRun || d.hitAndRun);
}

TEST_F(ComputerManagerTest, ErrorTrapReportsAndLeavesFlagsStanding) {
  game.Inning = 8, game.Outs = 1, game.RunnerOnThird = 4;
  game.TeamInField = 2;
  // An index out of range half-way through the defense half: the team at
  // bat's stat id of the lead runner is looked up with a broken slot.
  game.RunnerOnFirst = 77;
  // Typed ahead, since the test can press no key while Manage is running.
  device.Type("x");
  Run({0.99f});
  EXPECT_TRUE(game.InfieldTightOn);  // set before the error
  EXPECT_EQ(Row(10, 10, 17), "ERROR in Manage 9");
  // The step markers of the call: it broke off after the second, while the test below gets through
  // twelve.
  EXPECT_EQ(Row(11, 10, 2), "12");
  EXPECT_EQ(Row(12, 10, 3), "Av:");
}

TEST_F(ComputerManagerTest, ErrorTrapShowsTheRelieversLeftOfAPitchingChangeLookedAt) {
  // The fielding team's pitcher has thrown enough to be looked at, no rule
  // holds, and the batting team's half fails: its pitcher is up and its
  // list of pitchers used is broken.
  game.PitchCount[2] = 40;
  game.BattingSlot = 9;
  game.iyp(1, 1) = 77;
  Player(16, 2).PlayerUsed = true;  // of the 11 relievers by trade (slots 15-25), one has pitched
  device.Type("x");
  Run({0.99f, 0.99f});
  EXPECT_EQ(Row(10, 10, 17), "ERROR in Manage 9");
  // Read three columns past the twelve markers, so the blanks prove that no further step was
  // marked.
  EXPECT_EQ(Row(11, 10, 15), "123456789012   ");
  // Eleven relievers less the one used gives the 10.
  EXPECT_EQ(Row(12, 10, 10), "Av:10 i:0 ");
}

// --- The batting team's half ---------------------------------------------------

class OffenseTest : public ComputerManagerTest {
 protected:
  void SetUp() override {
    ComputerManagerTest::SetUp();
    // Comes after the base SetUp, so nothing set there can switch the fielding team's half on
    // again.
    game.ComputerManages[2] = false;  // the offense half alone
  }
  // The pitcher (slot 9) is up in the 7th, one run down, a runner on second
  // and one out, the other team has a hit.
  static void PitcherUpInSeventh() {
    game.Inning = 7, game.Outs = 1, game.BattingSlot = 9, game.RunnerOnSecond = 7;
    game.TeamRuns[2] = 1, game.TeamHits[2] = 2;
  }
};

TEST_F(OffenseTest, PinchHitsForThePitcherInTheSeventh) {
  PitcherUpInSeventh();
  Player(29, 1).DatHits = 150;  // the best bat on the bench
  const Decision d = Run({0.99f, 0.5f});
  EXPECT_TRUE(d.pinchHit);
  EXPECT_EQ(d.bench, 29);
  EXPECT_EQ(simCounters.SimPinchHits, 1);
  // Removing a starter for a pinch hitter is counted under reason 8.
  EXPECT_EQ(simCounters.StarterRemovals[8], 1);
  EXPECT_FALSE(game.PitcherBattedLastTurn[1]);
}

TEST_F(OffenseTest, PinchHitterNameMustSortAfterTheExclamationMark) {
  const struct {
    const char* name;
    long bench;  // 29 when he is taken, 0 when the pitcher bats
  } cases[] = {{"!", 0}, {" Star, Al", 0}, {"", 0}, {"!Star", 29}, {"\"Star\"", 29}, {"Star", 29}};
  for (const auto& c : cases) {
    // The fixture is not rebuilt between rounds, so the flags and the situation are set afresh for
    // each name.
    ClearFlags();
    PitcherUpInSeventh();
    Player(29, 1).DatHits = 150;  // the best bat on the bench
    Player(29, 1).PlayerName = c.name;
    EXPECT_EQ(Run({0.99f, 0.5f}).bench, c.bench) << '"' << c.name << '"';
  }
}

TEST_F(OffenseTest, NoBetterBatMeansThePitcherBats) {
  PitcherUpInSeventh();  // the bench is only .131 better: not above .135
  const Decision d = Run({0.99f, 0.99f, 0.99f});
  EXPECT_FALSE(d.pinchHit);
  EXPECT_TRUE(game.PitcherBattedLastTurn[1]);
}

TEST_F(OffenseTest, PitcherBatsForHimselfWithNoRelieverLeft) {
  PitcherUpInSeventh();
  Player(29, 1).DatHits = 150;
  UseUpRelievers(1);
  const Decision d = Run({0.99f, 0.99f});
  // The runner's slot is reported as soon as he is considered for a pinch runner; pinchRun alone
  // tells whether he is replaced.
  EXPECT_EQ(d, Flags([](Decision& e) { e.runner = 7; }));  // looked at, not replaced
  EXPECT_TRUE(game.PitcherBattedLastTurn[1]);
}

TEST_F(OffenseTest, SecondOfTwoCandidatesOnAHighDraw) {
  game.Inning = 8, game.Outs = 1, game.BattingSlot = 9;
  game.TeamHits[2] = 2;
  game.GameOutsPitched(10, 1) = 21;  // the closer can finish: the pitcher must go
  // Leaves slots 26 and 27 as the two candidates. The better bat, 27, ranks first and is taken at
  // a draw of 0.7, while 0.8 goes to the second.
  for (long s = 28; s <= kLastBench; ++s) Player(s, 1).PlayerUsed = true;
  Player(27, 1).DatHits = 150;
  EXPECT_EQ(Run({0.8f}).bench, 26);
  ClearFlags();
  EXPECT_EQ(Run({0.7f}).bench, 27);
}

TEST_F(OffenseTest, ScoresBelowZeroRankLastNotFirst) {
  // A bonus below zero takes one candidate's score to about -2.1, whose
  // 4-character text key ("2106", the minus sign cut off) would rank first.
  game.Inning = 8, game.Outs = 1, game.BattingSlot = 9;
  game.TeamHits[2] = 2;
  game.GameOutsPitched(10, 1) = 21;
  for (long s = 28; s <= kLastBench; ++s) Player(s, 1).PlayerUsed = true;
  Player(26, 1).DatGames = 10;  // 130 games at his position in 10 games
  // A draw of 0.5 is below the 0.7 that still picked the first candidate in the test above, so the
  // slot returned shows who ranked first.
  EXPECT_EQ(Run({0.5f}).bench, 27);
  EXPECT_LT(computerManager.PinchHitCandidates[2].Score, -1.0f);
  // Candidates are numbered from 1 in order of rank, so index 2 holds the man who must come last
  // of the two.
  EXPECT_EQ(computerManager.PinchHitCandidates[2].Slot, 26);
}

struct OffenseCase {
  const char* name;
  std::function<void()> setUp;
  std::vector<float> draws;
  Decision expected;
};

class OffenseTable : public OffenseTest, public ::testing::WithParamInterface<OffenseCase> {};

// The batting team's second pitcher (slot 16) has come in; his record.
const PlayerRecord& SecondPitcherIn() {
  // CurrentPitcher is left alone: team 1 is at bat here, so the pitcher at work belongs to the
  // other team.
  game.np[1] = 2, game.iyp(2, 1) = 16, game.PitcherOfTeam[1] = 16;
  return Player(16, 1);
}

// The slow second baseman on first late in a close game: bench 27 (second
// base, speed 5) runs for him unless `name` rules him out.
OffenseCase PinchRunnerNamed(const char* caseName, std::function<void()> name, bool runs) {
  // The set-up captures its callback by value because it runs long after this function has
  // returned.
  return {caseName,
          [name] {
            game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 3;
            Player(3, 1).Speed = 2;
            // Runs last, so a callback can change the bench entry or the list of pitchers used on
            // top of the common situation.
            name();
          },
          {0.99f, 0.5f},
          Flags([runs](Decision& d) {
            d.pinchRun = runs;
            // Passed over or not, the runner in slot 3 is reported; the bench slot is filled in
            // only when somebody runs for him.
            d.bench = runs ? 27 : 0;
            d.runner = 3;
          })};
}

const OffenseCase kOffenseCases[] = {
    {"PitcherSacrifices",
     [] { game.Inning = 3, game.BattingSlot = 9, game.RunnerOnFirst = 8; },
     {0.5f},
     Flags([](Decision& d) { d.bunt = true; })},
    {"Squeeze",
     [] { game.Inning = 3, game.Outs = 1, game.RunnerOnThird = 8; },
     {0.2f},
     Flags([](Decision& d) { d.bunt = true; })},
    {"NoSqueezeOnHighDraw",
     [] { game.Inning = 3, game.Outs = 1, game.RunnerOnThird = 8; },
     {0.3f},
     {}},
    {"FastRunnerStealsSecond",
     [] {
       game.Inning = 3, game.RunnerOnFirst = 8;
       // That makes .462, so the draw of 0.45 is just low enough for the attempt.
       Player(8, 1).Speed = 9, Player(8, 1).DatCaughtStealingOrSaves = 0;  // rate .42 x 1.1
     },
     {0.45f},
     Flags([](Decision& d) { d.steal = true; })},
    {"RunnerOnSecondWithNoOutsStays",
     [] {
       // A draw of 0.0 would pass any chance above zero, so it is the situation and not the draw
       // that holds him.
       game.Inning = 3, game.RunnerOnSecond = 8;
       Player(8, 1).Speed = 9, Player(8, 1).DatCaughtStealingOrSaves = 0;
     },
     {0.0f, 0.0f},
     {}},
    {"RunnerOnSecondWithOneOutAgainstRightHander",
     [] {
       game.Inning = 3, game.Outs = 1, game.RunnerOnSecond = 8;
       Player(8, 1).Speed = 9, Player(8, 1).DatCaughtStealingOrSaves = 0;  // .42 x .2
     },
     {0.08f},
     Flags([](Decision& d) { d.steal = true; })},
    {"RunnerOnSecondWithOneOutHighDraw",
     [] {
       // The chance is .42 x .2 = .084: the 0.08 of the case before sends him, and 0.09 keeps him.
       game.Inning = 3, game.Outs = 1, game.RunnerOnSecond = 8;
       Player(8, 1).Speed = 9, Player(8, 1).DatCaughtStealingOrSaves = 0;
     },
     {0.09f},
     {}},
    {"LowerCaseLeftHanderHoldsTheRunner",
     [] {
       game.Inning = 3, game.RunnerOnFirst = 8;
       Player(8, 1).Speed = 9, Player(8, 1).DatCaughtStealingOrSaves = 0;  // rate .42 x .4
       // The chance falls to .168, so 0.2 keeps him at first. Were the small letter not taken as
       // left-handed, the chance would be .462 and he would go.
       Player(10, 2).PlayerHand = "l";  // throws left, bats right
     },
     {0.2f, 0.0f},
     {}},
    {"HitAndRun",
     [] { game.Inning = 3, game.Outs = 1, game.RunnerOnFirst = 8; },
     {0.99f, 0.85f},  // no steal; contact .816 needs a draw above .8
     Flags([](Decision& d) { d.hitAndRun = true; })},
    {"ContactOfExactlyNinetyUsesTheLowerBand",
     [] {
       game.Inning = 3, game.Outs = 1, game.RunnerOnFirst = 8;
       // A contact figure of exactly .90 falls in the same band as the .816 above, where the draw
       // has to be above .8, so 0.7 is not enough.
       Player(1, 1).DatHomeRuns = 10, Player(1, 1).DatStrikeouts = 40;
     },
     {0.99f, 0.7f},
     {}},
    {"PinchRunnerLate",
     [] {
       game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 3;
       Player(3, 1).Speed = 2;  // second baseman; bench 27 plays second at speed 5
     },
     {0.99f, 0.5f},
     Flags([](Decision& d) {
       d.pinchRun = true;
       d.bench = 27;
       d.runner = 3;
     })},
    {"PinchRunnerMustBeThreeFaster",
     [] {
       game.Inning = 8, game.Outs = 1, game.RunnerOnFirst = 3;
       // Speed 5 against 3 is a gain of two, one short; against the 2 of the case before it was
       // three.
       Player(3, 1).Speed = 3;
     },
     {0.99f, 0.0f},
     Flags([](Decision& d) { d.runner = 3; })},
    // The pinch runner's name must sort after "A", byte by byte; a bench
    // entry under the name of a pitcher used in the game is that pitcher.
    PinchRunnerNamed("PinchRunnerNamedAfterA", [] { Player(27, 1).PlayerName = "Ab"; }, true),
    PinchRunnerNamed(
        "PinchRunnerNamedInAccentedLetters",
        [] { Player(27, 1).PlayerName = "\xC3\x89mile, Jo"; }, true),
    PinchRunnerNamed("PinchRunnerNamedAIsPassedOver", [] { Player(27, 1).PlayerName = "A"; },
                     false),
    PinchRunnerNamed(
        "PinchRunnerNamedBeforeAIsPassedOver", [] { Player(27, 1).PlayerName = "@Bench"; },
        false),
    PinchRunnerNamed(
        "PinchRunnerWhoPitchedIsPassedOver",
        [] { Player(27, 1).PlayerName = SecondPitcherIn().PlayerName; }, false),
    PinchRunnerNamed(
        "PinchRunnerNamedLikeAPitcherNotUsedRuns",
        [] {
          // Slot 16 is now in the list of pitchers used, but the name given to the bench player is
          // that of slot 17, who has not pitched, so he may run.
          SecondPitcherIn();
          Player(27, 1).PlayerName = Player(17, 1).PlayerName;
        },
        true),
    {"NoPinchRunnerForRunnerOnThird",
     [] { game.Inning = 8, game.Outs = 2, game.RunnerOnThird = 3; },
     {0.0f, 0.0f},
     {}},
};

TEST_P(OffenseTable, DecidesAsTheRulesSay) {
  GetParam().setUp();
  EXPECT_EQ(Run(GetParam().draws), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, OffenseTable, ::testing::ValuesIn(kOffenseCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(OffenseTest, StealRateFromTheRecordWithSpeedBonus) {
  PlayerRecord& r = Player(8, 1);
  r.DatStolenBasesOrLosses = 30, r.DatCaughtStealingOrSaves = 10, r.DatWalks = 60;
  r.DatHits = 150, r.DatDoubles = 25, r.DatTriples = 5, r.DatHomeRuns = 20;  // 100 singles
  r.Speed = 9;
  // Attempts over times on first: 30 + 10 = 40 against 100 singles and 60 walks, or .25, raised by
  // 15 percent for speed 9 to .2875.
  EXPECT_FLOAT_EQ(StealAttemptRate(8, 1), 40.0f / 160.0f * 1.15f);
  // The 50 extra-base hits now use up the hits, so the divisor is 1 + 60 = 61.
  r.DatHits = 50;  // no singles: counted as one
  EXPECT_FLOAT_EQ(StealAttemptRate(8, 1), 40.0f / 61.0f * 1.15f);
}

}  // namespace
