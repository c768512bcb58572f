// The strategy menus of a person's team: the pop-up menus set one flag per
// pick; the hidden windows move a cursor over their rows and switch the row
// under it on or off.
#include "manager/strategy_menus.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "manager_fixture.h"

namespace {

// Shared base of the menu tests. The menus work on globals (game, settings, strategyMenus), so a
// test sets those first, queues its keys if it needs any, calls the menu function and then reads
// flags and screen cells back.
class StrategyMenusTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The cursor rows and ready flags live in a global, so a test would otherwise start where the
    // previous one stopped. After this reset both cursors stand on row 1, which several tests
    // below rely on.
    strategyMenus = StrategyMenuState{};
  }

  // Runs a pop-up menu of the team after `downs` presses of Down and Enter.
  long Pick(long team, int downs) {
    // Keys are queued before the menu is called, because the menu reads them while it runs and
    // returns only when a pick or Escape ends it.
    for (int i = 0; i < downs; ++i) device.KeyCode(KEY_DOWN);
    device.Key(13);
    // Starts at -1 so that a menu that never writes its result can't pass for one that reported 0,
    // the value for Escape.
    long choice = -1;
    if (team == 1)
      VisitorManagerMenu(choice);
    else
      HomeManagerMenu(choice);
    return choice;
  }

  // Adds the flags up as 0 or 1. A total of 1 together with a check of the expected flag proves
  // that no other one was set. A new strategy flag has to join this sum, or setting it by mistake
  // goes unnoticed.
  static int FlagCount() {
    const GameState& g = game;
    return g.PinchHitOn + g.PinchRunOn + g.CallBullpenOn + g.StealOn + g.BuntOn + g.HitAndRunOn +
           g.VisitMoundOn + g.SubstitutionOn + g.SwapPositionsOn + g.IntentionalWalkOn +
           g.InfieldTightOn + g.PitchOutOn + g.PitchAroundOn + g.ViewVisitorLineupOn +
           g.ViewHomeLineupOn;
  }
};

struct MenuCase {
  const char* name;
  long team;
  long teamAtBat;
  bool warmupRule;
  // Key presses and entry numbers differ, because the highlight jumps over entries that can't be
  // picked while these keep their numbers. With the warm-up rule off, four presses go 1, 2, 3, 4,
  // 7; with it on, the fourth press lands on 5 and the fifth on 7.
  int downs;
  long choice;
  // A pointer to member lets one test body check a different flag for each case.
  bool GameState::*flag;
};

class StrategyPopupMenuTest : public StrategyMenusTest,
                              public ::testing::WithParamInterface<MenuCase> {};

TEST_P(StrategyPopupMenuTest, OnePickSetsTheFlagOfItsEntry) {
  const MenuCase& c = GetParam();
  settings.WarmupRule = c.warmupRule;
  game.TeamAtBat = c.teamAtBat;
  // The teams are numbered 1 and 2, so 3 minus one gives the other: 3 - 1 = 2 and 3 - 2 = 1. The
  // two fields must agree before the menu picks its offense or defense list.
  game.TeamInField = 3 - c.teamAtBat;
  EXPECT_EQ(Pick(c.team, c.downs), c.choice);
  EXPECT_TRUE(game.*(c.flag));
  EXPECT_EQ(FlagCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StrategyPopupMenuTest,
    ::testing::Values(
        MenuCase{"VisitorPinchHit", 1, 1, false, 0, 1, &GameState::PinchHitOn},
        MenuCase{"VisitorOwnView", 1, 1, false, 2, 3, &GameState::ViewVisitorLineupOn},
        MenuCase{"VisitorOpponentView", 1, 1, false, 3, 4, &GameState::ViewHomeLineupOn},
        // Without the warm-up rule the highlight passes over "Call Bullpen"
        // and the separator.
        MenuCase{"SkipsBullpenAndRule", 1, 1, false, 4, 7, &GameState::StealOn},
        MenuCase{"BullpenWithRule", 1, 1, true, 4, 5, &GameState::CallBullpenOn},
        MenuCase{"RuleSkippedWithRule", 1, 1, true, 5, 7, &GameState::StealOn},
        MenuCase{"HitAndRun", 1, 1, false, 6, 9, &GameState::HitAndRunOn},
        MenuCase{"HomeOwnViewAtBat", 2, 2, false, 2, 3, &GameState::ViewHomeLineupOn},
        MenuCase{"HomeVisitMound", 2, 1, false, 0, 1, &GameState::VisitMoundOn},
        MenuCase{"HomeSwapPositions", 2, 1, false, 2, 3, &GameState::SwapPositionsOn},
        MenuCase{"HomeOwnViewFielding", 2, 1, false, 3, 4, &GameState::ViewHomeLineupOn},
        MenuCase{"HomeOpponentFielding", 2, 1, false, 4, 5, &GameState::ViewVisitorLineupOn},
        MenuCase{"HomeIntentionalWalk", 2, 1, false, 5, 7, &GameState::IntentionalWalkOn},
        MenuCase{"HomePitchAround", 2, 1, false, 8, 10, &GameState::PitchAroundOn},
        MenuCase{"VisitorInfieldTight", 1, 2, false, 6, 8, &GameState::InfieldTightOn}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(StrategyMenusTest, EscapeLeavesTheMenuWithoutAPick) {
  // Moves the highlight first, to show that passing over entries sets nothing by itself.
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ESC);
  long choice = -1;
  VisitorManagerMenu(choice);
  EXPECT_EQ(choice, 0);
  EXPECT_EQ(FlagCount(), 0);
}

TEST_F(StrategyMenusTest, MenuFramesCarryTheTeamLabelOnTheirSide) {
  device.Key(KEY_ESC);
  long choice = 0;
  HomeManagerMenu(choice);  // the home team fields: the defense list
  EXPECT_NE(Row(10, 43, 30).find("24Owls"), std::string::npos);
  EXPECT_EQ(Row(11, 44, 27), " Visit Mound               ");
  // Entry n is printed on row 10 + n, so the separator, entry 6, is on row 16 and Pitch-Around,
  // entry 10, on row 20.
  EXPECT_EQ(Row(16, 44, 27), std::string(27, '\xC4'));
  EXPECT_EQ(Row(20, 44, 27), " Pitch-Around              ");
}

TEST_F(StrategyMenusTest, DisabledBullpenIsShownMuted) {
  device.Key(KEY_ESC);
  long choice = 0;
  VisitorManagerMenu(choice);
  EXPECT_EQ(Row(15, 10, 13), " Call Bullpen");
  // Column 12 holds the "a" of "Call", so the colour is sampled on the text and not on the leading
  // blank.
  EXPECT_EQ(AttrAt(15, 12), colors.DisabledItemColor);
}

// --- Hidden windows ----------------------------------------------------------

struct CursorCase {
  const char* name;
  long teamAtBat;  // the visitor's window shows offense when 1
  bool warmupRule;
  // Window rows count from 1 at EXIT, so an entry stands one higher here than in the pop-up menu:
  // Steal is 7 there and 8 here. Row 7 is the separator on both the offense and the defense side.
  long from;
  const char* direction;
  long to;
};

class StrategyCursorTest : public StrategyMenusTest,
                           public ::testing::WithParamInterface<CursorCase> {};

TEST_P(StrategyCursorTest, MovesOverTheRowsItMayStandOn) {
  const CursorCase& c = GetParam();
  settings.WarmupRule = c.warmupRule;
  game.TeamAtBat = c.teamAtBat;
  strategyMenus.VisitorStrategyRow = c.from;
  MoveVisitorStrategyCursor(c.direction, 11, 14);
  EXPECT_EQ(strategyMenus.VisitorStrategyRow, c.to);
  // Row n is drawn at 11 + n, the first number passed to the move; row 8 is therefore checked on
  // screen row 19.
  EXPECT_EQ(CharAt(static_cast<int>(11 + c.to), 14), 0xAF);
  // When the cursor stays put, the old and new cells are the same one and must keep the mark, so
  // the blank is expected only after a real move.
  if (c.to != c.from) {
    EXPECT_EQ(CharAt(static_cast<int>(11 + c.from), 14), ' ');
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StrategyCursorTest,
    ::testing::Values(CursorCase{"OffenseDownSkipsBullpenAndRule", 1, false, 5, "D", 8},
                      CursorCase{"OffenseUpSkipsRuleAndBullpen", 1, false, 8, "U", 5},
                      CursorCase{"OffenseDownToBullpenWithRule", 1, true, 5, "D", 6},
                      CursorCase{"OffenseDownOverRuleWithRule", 1, true, 6, "D", 8},
                      CursorCase{"OffenseUpToBullpenWithRule", 1, true, 8, "U", 6},
                      CursorCase{"UpOnExitStays", 1, false, 1, "U", 1},
                      CursorCase{"OffenseDownOnLastStays", 1, false, 10, "D", 10},
                      CursorCase{"DefenseDownOnLastStays", 2, false, 11, "D", 11},
                      CursorCase{"DefenseDownReachesSix", 2, false, 5, "D", 6},
                      CursorCase{"DefenseDownOverRule", 2, false, 6, "D", 8},
                      CursorCase{"DefenseUpOverRule", 2, false, 8, "U", 6},
                      CursorCase{"DefenseDownToPitchAround", 2, false, 10, "D", 11}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(StrategyMenusTest, HomeCursorMovesOnItsOwn) {
  game.TeamAtBat = 1;  // the home team fields
  MoveHomeStrategyCursor("D", 11, 45);
  EXPECT_EQ(strategyMenus.HomeStrategyRow, 2);
  EXPECT_EQ(strategyMenus.VisitorStrategyRow, 1);
  EXPECT_EQ(CharAt(13, 45), 0xAF);
}

struct ToggleCase {
  const char* name;
  long team;
  long teamAtBat;
  // The same row means different things by side: for the home team row 9 is InfieldTightOn while
  // fielding and BuntOn while batting.
  long row;
  bool GameState::*flag;
};

class StrategyToggleTest : public StrategyMenusTest,
                           public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(StrategyToggleTest, OnAndOffSwitchTheFlagOfTheRow) {
  const ToggleCase& c = GetParam();
  // On for all cases, since the bullpen row ignores the toggle without it; the other rows don't
  // need it.
  settings.WarmupRule = true;
  game.TeamAtBat = c.teamAtBat;
  (c.team == 1 ? strategyMenus.VisitorStrategyRow : strategyMenus.HomeStrategyRow) = c.row;
  // Both functions take the same arguments, so one pointer serves either team. "T" switches the
  // row on and "F" off; the second argument decides whether the marks are shown.
  auto toggle = c.team == 1 ? ToggleVisitorStrategy : ToggleHomeStrategy;
  toggle("T", true);
  EXPECT_TRUE(game.*(c.flag));
  EXPECT_EQ(FlagCount(), 1);
  toggle("F", true);
  EXPECT_FALSE(game.*(c.flag));
  EXPECT_EQ(FlagCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StrategyToggleTest,
    ::testing::Values(ToggleCase{"VisitorPinchHit", 1, 1, 2, &GameState::PinchHitOn},
                      ToggleCase{"VisitorOwnView", 1, 1, 4, &GameState::ViewVisitorLineupOn},
                      ToggleCase{"VisitorBullpen", 1, 1, 6, &GameState::CallBullpenOn},
                      ToggleCase{"VisitorSteal", 1, 1, 8, &GameState::StealOn},
                      ToggleCase{"VisitorHitAndRun", 1, 1, 10, &GameState::HitAndRunOn},
                      ToggleCase{"VisitorSubstitute", 1, 2, 3, &GameState::SubstitutionOn},
                      ToggleCase{"HomeOpponentView", 2, 1, 6, &GameState::ViewVisitorLineupOn},
                      ToggleCase{"HomeInfieldIn", 2, 1, 9, &GameState::InfieldTightOn},
                      ToggleCase{"HomePitchOut", 2, 1, 10, &GameState::PitchOutOn},
                      ToggleCase{"HomePitchAround", 2, 1, 11, &GameState::PitchAroundOn},
                      ToggleCase{"HomeBunt", 2, 2, 9, &GameState::BuntOn}),
    [](const auto& tp) { return std::string(tp.param.name); });

// No row is set here: the reset leaves the home cursor on row 1, EXIT. That row switches the
// team's own ready flag and leaves the strategy flags alone.
TEST_F(StrategyMenusTest, ExitRowSetsTheReadyFlag) {
  ToggleHomeStrategy("T", false);
  EXPECT_TRUE(strategyMenus.ReadyHome);
  EXPECT_FALSE(strategyMenus.ReadyVisitor);
  ToggleHomeStrategy("F", false);
  EXPECT_FALSE(strategyMenus.ReadyHome);
  EXPECT_EQ(FlagCount(), 0);
}

TEST_F(StrategyMenusTest, BullpenRowWithoutTheWarmupRuleChangesNothing) {
  settings.WarmupRule = false;
  // Puts the cursor straight on a row that moving would skip, so the toggle itself has to refuse
  // it.
  strategyMenus.VisitorStrategyRow = 6;
  ToggleVisitorStrategy("T", true);
  EXPECT_EQ(FlagCount(), 0);
  strategyMenus.VisitorStrategyRow = 7;  // the separator
  ToggleVisitorStrategy("T", true);
  EXPECT_EQ(FlagCount(), 0);
}

TEST_F(StrategyMenusTest, VisibleMarksShowTheChoice) {
  strategyMenus.VisitorStrategyRow = 8;
  ToggleVisitorStrategy("T", true);
  // Row 8 lies on screen row 19. Column 16 is under "On" and column 34 under "Off", and switching
  // moves the mark from one to the other.
  EXPECT_EQ(CharAt(19, 16), 'x');
  EXPECT_EQ(CharAt(19, 34), ' ');
  ToggleVisitorStrategy("F", true);
  EXPECT_EQ(CharAt(19, 16), ' ');
  EXPECT_EQ(CharAt(19, 34), 'x');
}

TEST_F(StrategyMenusTest, ConcealedToggleOnlyBlinks) {
  strategyMenus.HomeStrategyRow = 8;
  game.TeamAtBat = 1;
  const auto before = clock.NowMs();
  ToggleHomeStrategy("T", false);
  EXPECT_TRUE(game.IntentionalWalkOn);
  // The home window lies 31 columns right of the visitor's, so the mark columns 16 and 34 become
  // 47 and 65. Both stay blank, although the flag is set, to keep the choice hidden.
  EXPECT_EQ(CharAt(19, 47), ' ');
  EXPECT_EQ(CharAt(19, 65), ' ');
  EXPECT_EQ(clock.NowMs() - before, 240);  // three blinks of 40 + 40 ms
  EXPECT_GE(device.Appearances("*"), 1);
}

TEST_F(StrategyMenusTest, DrawStrategyMenuPrintsTheRowsOfTheSide) {
  settings.WarmupRule = false;
  // The arguments are top, left, bottom, right and side. The frame at columns 13 and 36 leaves 22
  // columns inside, from 14 to 35, which is the width of the rows compared below.
  DrawStrategyMenu(10, 13, 23, 36, 1);
  EXPECT_EQ(Row(11, 14, 22), "  On               Off");
  EXPECT_EQ(Row(12, 14, 22), "     EXIT             ");
  EXPECT_EQ(Row(16, 14, 22), "     View Opponent    ");
  EXPECT_EQ(Row(17, 14, 22), "     Call Bullpen     ");
  EXPECT_EQ(AttrAt(17, 20), ColorAttr(0, 1));
  EXPECT_EQ(Row(18, 14, 20), std::string(20, '\xC4'));
  EXPECT_EQ(Row(21, 14, 22), "     Hit & Run        ");
  // The defense side, the home team's window.
  DrawStrategyMenu(10, 44, 24, 67, 2);
  EXPECT_EQ(Row(14, 45, 22), "     Substitute       ");
  EXPECT_EQ(Row(22, 45, 22), "     Pitch-Around     ");
  // Screen row 17 is the muted bullpen entry on offense but the opponent view on defense, so here
  // it keeps the normal text colour.
  EXPECT_EQ(AttrAt(17, 50), colors.TextColor);
}

TEST_F(StrategyMenusTest, AnyOtherSideDrawsNothing) {
  // Row 12 is where either side would print EXIT, so comparing it before and after shows whether a
  // window was drawn.
  const std::string before = Row(12, 1, 80);
  DrawStrategyMenu(10, 13, 23, 36, 3);
  EXPECT_EQ(Row(12, 1, 80), before);
}

}  // namespace
