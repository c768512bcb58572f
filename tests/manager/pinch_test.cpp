/*
 * Checks how a pinch hitter or pinch runner enters the game, through PinchH and PinchR. For a team
 * run by the computer the caller passes the chosen bench slot in; for a person's team the same
 * calls read the choice from queued keys. Either way the slot argument returns the bench slot
 * used, or 0 when nothing happened. The tests then compare the exchanged player records, the used
 * marks and the score-card entries. The bench list that a person picks from is tested separately.
 */
#include "manager/pinch.h"

#include <gtest/gtest.h>

#include <string>

#include "game/score_card.h"
#include "manager/manager_fixture.h"

namespace {

class PinchTest : public ManagerFixture {
 public:
  void SetUp() override {
    ManagerFixture::SetUp();
    game.Inning = 7;  // the visitors (1) bat
  }
  // Cuts the padding from a score-card text, so that an entry without a text compares equal to "".
  static std::string Text(long k) {
    std::string text = game.ScoreCardLog[k].Text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(PinchTest, ComputerPickOfNobodyOrAStaffSlotChangesNothing) {
  // A slot that is no bench player means nothing happened: 0 comes back, so
  // that the game loop narrates no substitution.
  for (long pick : {0L, 12L, kLastPitcher}) {
    long slot = pick, runner = 3;
    PinchH(slot);
    EXPECT_EQ(slot, 0) << pick;
    // PinchH has just set the slot to 0, so the pick is put back before the runner's call;
    // otherwise PinchR would be tried with 0 each time.
    slot = pick;
    PinchR(slot, runner);
    EXPECT_EQ(slot, 0) << pick;
  }
  EXPECT_EQ(game.ScoreCardCount, 0);
  EXPECT_EQ(P(1, 1).PlayerStatId, 1);
}

// The pitcher has two records, his batting entry in slot 9 and his staff entry in slot 10. The
// first trades places with bench slot 27, and both are marked as used.
TEST_F(PinchTest, PinchHitterForThePitcher) {
  game.BattingSlot = 9;
  long slot = 27;
  PinchH(slot);
  EXPECT_EQ(slot, 27);
  EXPECT_EQ(P(9, 1).PlayerStatId, 27);
  EXPECT_EQ(P(9, 1).PlayerPosition, PosPitcher);  // he holds the pitcher's place
  EXPECT_EQ(P(27, 1).PlayerStatId, 10);           // the pitcher's batting entry
  EXPECT_TRUE(P(27, 1).PlayerUsed);
  EXPECT_TRUE(P(10, 1).PlayerUsed);  // a new pitcher must take over
  EXPECT_EQ(teams.BattingSlotHistory(9, 1), "1027");
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "9");
  // The entry names the man who leaves, by his own number 10, not by batting slot 9.
  EXPECT_EQ(game.ScoreCardLog[1].PlayerId, 10);
  EXPECT_EQ(Text(1), "(for PH)");
}

TEST_F(PinchTest, NoPinchHitterForThePitcherWithoutReliever) {
  game.BattingSlot = 9;
  // Slot 10 is the pitcher himself, so with 11 to 25 used nobody could follow him. The refusal
  // must come before anything is exchanged, as the unchanged records below show.
  for (long s = 11; s <= kLastPitcher; ++s) P(s, 1).PlayerUsed = true;
  long slot = 27;
  PinchH(slot);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(P(9, 1).PlayerStatId, 10);
  EXPECT_FALSE(P(10, 1).PlayerUsed);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(PinchTest, PinchHitterTakesTheBattersPosition) {
  game.BattingSlot = 4;  // the third baseman
  long slot = 30;
  PinchH(slot);
  EXPECT_EQ(P(4, 1).PlayerStatId, 30);
  EXPECT_EQ(P(4, 1).PlayerPosition, PosThirdBase);
  EXPECT_TRUE(P(30, 1).PlayerUsed);
  // The batter replaced is not the pitcher, so the staff entry stays unmarked and the pitcher can
  // go on.
  EXPECT_FALSE(P(10, 1).PlayerUsed);
}

// The runner is given by his batting slot, 3, and the new man takes over that slot with its
// position. Two entries follow in a fixed order: the runner who leaves with code 9, then the new
// one with code 7.
TEST_F(PinchTest, PinchRunnerIsLoggedAfterTheRunnerReplaced) {
  game.RunnerOnFirst = 3;
  long slot = 27, runner = 3;
  PinchR(slot, runner);
  EXPECT_EQ(slot, 27);
  EXPECT_EQ(runner, 3);
  EXPECT_EQ(game.RunnerOnFirst, 3);  // the base keeps its batting slot
  EXPECT_EQ(P(3, 1).PlayerStatId, 27);
  EXPECT_EQ(P(3, 1).PlayerPosition, PosSecondBase);
  EXPECT_TRUE(P(27, 1).PlayerUsed);
  ASSERT_EQ(game.ScoreCardCount, 2);
  EXPECT_EQ(game.ScoreCardLog[1].Code, "9");
  EXPECT_EQ(game.ScoreCardLog[1].PlayerId, 3);
  EXPECT_EQ(Text(1), "(for PR)");
  EXPECT_EQ(game.ScoreCardLog[2].Code, "7");
  EXPECT_EQ(game.ScoreCardLog[2].PlayerId, 27);
  EXPECT_EQ(Text(2), "");
}

// The at-bats stay at the fixture's 500, so 123 hits give .246. Different numbers in the columns
// would expose two that were exchanged.
TEST_F(PinchTest, BenchLineColumns) {
  PlayerRecord& p = P(26, 1);
  p.DatHits = 123, p.DatDoubles = 24, p.DatTriples = 3, p.DatHomeRuns = 7, p.DatRbiOrEra = 45;
  p.DatWalks = 33, p.DatStrikeouts = 77, p.PlayerHand = "L", p.Speed = 6;
  p.DatStolenBasesOrLosses = 12, p.DatCaughtStealingOrSaves = 4, p.DatDefenseOrWins = 9;
  EXPECT_EQ(BenchLine(26, 1),
            "  VBench26, Cy     C  500 123  24  3   7  45  33  77 L  6  12  4   9 .246");
  p.PlayerUsed = true;
  EXPECT_EQ(BenchLine(26, 1).substr(0, 3), "x V");
}

// The list counts from 1 and takes slots 26, 27 and 28. Slots 30 and 31 still have names but lie
// behind the gap and are left out.
TEST_F(PinchTest, BenchListEndsAtTheFirstEmptyName) {
  P(29, 1).PlayerName = "";
  std::vector<SlotListEntry> list;
  long count = 0;
  BuildBenchList(1, list, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(list[3].Slot, 28);
}

// --- A person's team ---------------------------------------------------------------

class PersonPinchTest : public PinchTest {
 public:
  // Turning off the computer for team 1 makes the calls below take their choice from the keyboard,
  // whatever slot is passed in.
  void SetUp() override {
    PinchTest::SetUp();
    game.ComputerManages[1] = false;
  }
};

// A used player does not end the choice: the list goes on waiting, and the Escape then returns 0.
TEST_F(PersonPinchTest, UsedPlayerRefusedThenEsc) {
  P(26, 1).PlayerUsed = true;
  device.Key(KEY_ENTER);  // the first bench line, already used
  device.Key(KEY_ESC);
  long slot = 0;
  PinchH(slot);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(PersonPinchTest, PicksFromTheBench) {
  game.BattingSlot = 2;  // the first baseman
  // The list opens on slot 26, so one step down and Enter choose 27.
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ENTER);
  long slot = 0;
  PinchH(slot);
  EXPECT_EQ(slot, 27);
  EXPECT_EQ(P(2, 1).PlayerStatId, 27);
  EXPECT_EQ(P(2, 1).PlayerPosition, PosFirstBase);
}

TEST_F(PersonPinchTest, TiredRelieverStillCountsForAPerson) {
  // Every reliever needs rest: the computer's count finds none, a person's
  // count ignores rest days.
  settings.DaysOffRule = true;
  // Slots 11 to 25 are the relievers who could follow the pitcher. If their rest days counted
  // here, the call would return 0 as it does when they are used.
  for (long s = 11; s <= kLastPitcher; ++s) game.RestDays(s, 1) = 2;
  game.BattingSlot = 9;
  device.Key(KEY_ENTER);
  long slot = 0;
  PinchH(slot);
  EXPECT_EQ(slot, 26);
  EXPECT_TRUE(settings.DaysOffRule);  // put back after the count
}

TEST_F(PersonPinchTest, BaseQuestionWithTwoRunners) {
  game.RunnerOnFirst = 3;
  game.RunnerOnThird = 5;
  device.Type("2\r");  // nobody on second: a beep, and the question again
  device.Type("1\r");
  device.Key(KEY_ENTER);  // the first bench line
  long slot = 0, runner = 0;
  PinchR(slot, runner);
  // The answer 1 is a base, while the value returned is the batting slot standing on it, here 3.
  EXPECT_EQ(runner, 3);
  EXPECT_EQ(slot, 26);
  EXPECT_EQ(P(3, 1).PlayerStatId, 26);
  EXPECT_GE(device.BellCount(), 1);
}

// The bases are empty and no key is queued, so the call has to return without a question.
TEST_F(PersonPinchTest, NoBaserunners) {
  long slot = 0, runner = 0;
  PinchR(slot, runner);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

}  // namespace
