// The quit key's roads, the pitch-count percentage and pop-up, and the
// bullpen reminder.
#include "game/quit_pending.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "teams/ratings.h"

namespace {

// Every test starts in the third inning with team 1 at bat, so the pitch-count tests look at team
// 2's pitcher and the bullpen tests at team 1's pitchers. Keys are queued on the device before the
// call under test, because that call reads them while it runs.
class QuitPendingTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SetUpGame();
    frame.GameDisplayOn = true;
    game.Inning = 3;
    game.TeamAtBat = 1;
    game.TeamInField = 2;
    game.CurrentPitcher = game.PitcherOfTeam[2];
  }
};

// No key is queued here, so the call has to settle the matter by itself: it returns Continue and
// leaves the request in frame.QuitRequested.
TEST_F(QuitPendingTest, ScheduleInStandingsModeAsksNothing) {
  settings.ScheduleModeOn = true;
  frame.GameDisplayOn = false;
  EXPECT_EQ(QuitPending(), QuitChoice::Continue);
  EXPECT_TRUE(frame.QuitRequested);
  EXPECT_EQ(Row(2, 33, 14), " Quit Pending ");
}

// The name becomes part of the generated test's name, so it must be unique in the list and hold
// only letters, digits or underscores.
struct KeyCase {
  const char* name;
  bool schedule;
  const char* key;
  const char* outcome;  // "continue", "stop after game", "menu", "exit"
};

class QuitKeyTest : public QuitPendingTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QuitKeyTest, SecondKeyDecides) {
  const KeyCase& c = GetParam();
  settings.ScheduleModeOn = c.schedule;
  device.Type(c.key);
  const std::string outcome = c.outcome;
  // Here QuitPending leaves by throwing ProgramExit, so there is no choice to compare, and the
  // early return keeps the code below from calling it a second time.
  if (outcome == "exit") {
    EXPECT_THROW(QuitPending(), ProgramExit);
    return;
  }
  const QuitChoice choice = QuitPending();
  // Both signs are checked for each outcome that returns, so "continue" means neither of them: no
  // ToMainMenu and no QuitRequested.
  EXPECT_EQ(choice == QuitChoice::ToMainMenu, outcome == "menu");
  EXPECT_EQ(frame.QuitRequested, outcome == "stop after game");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QuitKeyTest,
    ::testing::Values(KeyCase{"ScheduleOtherKeyFinishesTheGame", true, "x", "stop after game"},
                      KeyCase{"ScheduleQEndsAtOnce", true, "Q", "exit"},
                      KeyCase{"ScheduleLowerQEndsAtOnce", true, "q", "exit"},
                      KeyCase{"OtherRunQEnds", false, "q", "exit"},
                      KeyCase{"OtherRunNGoesToTheMenu", false, "n", "menu"},
                      KeyCase{"OtherRunUpperNGoesToTheMenu", false, "N", "menu"},
                      KeyCase{"OtherRunOtherKeyContinues", false, "y", "continue"}),
    [](const auto& keyInfo) { return std::string(keyInfo.param.name); });

TEST_F(QuitPendingTest, QuestionShowsDoubleQuotes) {
  // A key other than Q or N makes the call return instead of throwing, which leaves the test free
  // to count how often the question appeared.
  device.Type("x");
  QuitPending();
  EXPECT_EQ(
      device.Appearances(" Hit \"Q\" again to Quit; \"N\" for Main Menu; otherwise continue "), 1);
}

TEST(PitchPercentTest, HalvesGoToTheEvenNeighbour) {
  // This case tells the rule from rounding halves up, which would give 13; the next one tells it
  // from cutting the fraction off, which would give 37.
  EXPECT_EQ(PitchPercentOf(1, 8), 12);  // 12.5
  EXPECT_EQ(PitchPercentOf(3, 8), 38);  // 37.5
  EXPECT_EQ(PitchPercentOf(2, 3), 67);
  EXPECT_EQ(PitchPercentOf(100, 100), 100);
  // A limit of 0 gives 0 percent instead of a division by zero.
  EXPECT_EQ(PitchPercentOf(5, 0), 0);
}

TEST_F(QuitPendingTest, PitchPercentOnTheBottomRow) {
  const long limit = PitchCountLimit(game.PitcherOfTeam[2], 2);
  ASSERT_GT(limit, 20);
  game.PitchCount[2] = limit;
  ShowPitchPct();
  EXPECT_EQ(Row(25, 63, 6), "(100%)");
  EXPECT_EQ(AttrAt(25, 63), colors.PanelColor);
  // A single digit is followed by blanks up to six characters.
  game.PitchCount[2] = 0;
  ShowPitchPct();
  // The new text lands on the "(100%)" shown before; "(0%)" covers only four of its six
  // characters, so without the padding a stray "%)" would stay on the row.
  EXPECT_EQ(Row(25, 63, 7), "(0%)   ");
}

TEST_F(QuitPendingTest, PitchCountPopup) {
  game.PitchCount[2] = 0;
  device.Type("x");
  ShowPitchCount(2);
  EXPECT_EQ(device.Appearances("Current pitcher's pitch-count: 0  (0%)"), 1);
}

TEST_F(QuitPendingTest, RelieverStillWarmingIsReadyAtOnce) {
  const long slot = 12;
  ASSERT_LE(slot, teams.LastPitcherSlot[1]);
  game.WarmupState(slot, 1) = 12;
  const auto before = clock.NowMs();
  BullpenWarning();
  EXPECT_EQ(game.WarmupState(slot, 1), 8);
  EXPECT_EQ(clock.NowMs(), before);  // no reminder shown
}

// Regression: a warm-up state left on a pitcher who has already left the
// game (or on the pitcher now in) used to count as a reliever throwing, so
// no reminder came.
TEST_F(QuitPendingTest, UsedPitchersDoNotCountAsThrowing) {
  const long used = 11;
  Player(used, 1).PlayerUsed = true;
  game.WarmupState(used, 1) = 5;
  game.WarmupState(game.PitcherOfTeam[1], 1) = 3;
  // One ESC is queued for each of the three reminders expected.
  for (int i = 0; i < 3; ++i) device.KeyCode(KEY_ESC);
  const auto before = clock.NowMs();
  BullpenWarning();
  // Three reminders of two seconds each, nobody started.
  EXPECT_GE(clock.NowMs() - before, 3 * 2000);
  EXPECT_EQ(device.Appearances("Start someone throwing in your bullpen..."), 3);
  // The stale state is ignored, not cleared: it keeps its 5.
  EXPECT_EQ(game.WarmupState(used, 1), 5);
}

}  // namespace
