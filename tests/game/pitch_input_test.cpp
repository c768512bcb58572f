// The pitch input: the quick-play key poll (pauses and the spectator's
// keys) and the managers' wait loop (release keys, view requests, the
// pop-up menus, the hidden strategy windows, clicks on the bottom row and on
// the line-up panels).
#include "game/pitch_input.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_loop.h"
#include "manager/manager_fixture.h"
#include "manager/strategy_menus.h"
#include "shell/main_menu.h"
#include "stats/standings.h"

namespace {

class PitchInputTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    pitchInput = PitchInputState{};
    strategyMenus = StrategyMenuState{};
    frame = FrameState{};
    standings.StandingsCount = 0;
    driver.RememberedColorScheme = settings.ColorScheme;
    driver.LineScoreFullRequest = false;
  }

  // Who manages: a person for the teams named.
  static void People(bool visitor, bool home) {
    game.ComputerManages[1] = !visitor;
    game.ComputerManages[2] = !home;
  }

  long Elapsed(const std::function<void()>& f) {
    const auto before = clock.NowMs();
    f();
    return static_cast<long>(clock.NowMs() - before);
  }

  static int Flags() {
    const GameState& g = game;
    return g.PinchHitOn + g.PinchRunOn + g.CallBullpenOn + g.StealOn + g.BuntOn + g.HitAndRunOn +
           g.VisitMoundOn + g.SubstitutionOn + g.SwapPositionsOn + g.IntentionalWalkOn +
           g.InfieldTightOn + g.PitchOutOn + g.PitchAroundOn + g.BoxScoreViewOn + g.DocsViewOn +
           g.ScoreCardViewOn;
  }
};

// --- Quick play ------------------------------------------------------------------
// The poll only sees keys already typed (TypeAhead); the prompts that follow
// a command wait for the scripted ones.

TEST_F(PitchInputTest, QuickPlayPausesByTheDelay) {
  game.PlayDelay = 3;
  EXPECT_EQ(Elapsed([] { EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep); }), 3000);
  device.TypeAhead("z");  // a key without a command: the shorter pause after a key
  EXPECT_EQ(Elapsed([] { PitchInputStep(); }), 2400);
  game.PlayDelay = 0;
  EXPECT_EQ(Elapsed([] { PitchInputStep(); }), 0);
}

TEST_F(PitchInputTest, StartOfEveryPassClearsTheLineupViews) {
  game.ViewHomeLineupOn = game.ViewVisitorLineupOn = true;
  PitchInputStep();
  EXPECT_FALSE(game.ViewHomeLineupOn);
  EXPECT_FALSE(game.ViewVisitorLineupOn);
}

TEST_F(PitchInputTest, StandingsToggleNeedsDelayZeroAndNoPauseOption) {
  game.PlayDelay = 2;
  device.TypeAhead("t");
  EXPECT_EQ(Elapsed([] { PitchInputStep(); }), 1600);
  EXPECT_TRUE(frame.GameDisplayOn);

  game.PlayDelay = 0;
  settings.PauseAfterGame = "Y";
  device.TypeAhead("T");
  device.Key(13);  // the message waits for a key
  PitchInputStep();
  EXPECT_TRUE(frame.GameDisplayOn);
  EXPECT_EQ(device.Appearances("Can't switch to Standings Mode if either 'PauseAfter' = Y"), 1);

  settings.PauseAfterGame = "N";
  device.TypeAhead("T");
  PitchInputStep();
  EXPECT_FALSE(frame.GameDisplayOn);
  device.TypeAhead("T");
  PitchInputStep();
  EXPECT_TRUE(frame.GameDisplayOn);
}

TEST_F(PitchInputTest, KeysThatDoNothingInQuickPlay) {
  settings.NoOptSwitch = "Y";
  bool optionsOpened = false;
  pitchInput.LoadQuickPlayForm = [&] {
    optionsOpened = true;
    return 3;
  };
  pitchInput.QuickPlayOptions = [] {};
  for (int key : {'Q', 'O', 'R'}) {
    device.TypeAhead(platform::InputEvent::Char(key));
    EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  }
  EXPECT_FALSE(optionsOpened);
  EXPECT_EQ(device.Appearances("Hit 'Q' again"), 0);
  // A click on a lower-case letter of the bottom row matches nothing.
  settings.NoOptSwitch = "";
  PrintAt(25, 30, "q", colors.TextColor);
  device.TypeAhead(platform::InputEvent::Click(25, 30));
  PitchInputStep();
  EXPECT_EQ(device.Appearances("again to Quit"), 0);
}

TEST_F(PitchInputTest, QuitKeyAsksInQuickPlay) {
  device.TypeAhead("Q");
  device.Key('x');  // go on
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_EQ(device.Appearances("again to Quit"), 1);
}

TEST_F(PitchInputTest, RaisingTheDelayInTheOptionsLeavesStandingsMode) {
  frame.GameDisplayOn = false;
  game.PlayDelay = 0;
  pitchInput.LoadQuickPlayForm = [] { return 3; };
  pitchInput.QuickPlayOptions = [] { game.PlayDelay = 2; };
  device.TypeAhead("O");
  EXPECT_EQ(Elapsed([] { PitchInputStep(); }), 1600);
  EXPECT_TRUE(frame.GameDisplayOn);
}

// --- The managers' wait loop -------------------------------------------------------

TEST_F(PitchInputTest, ReleaseKeysThrowThePitch) {
  People(true, false);
  for (int key : {13, 32}) {
    device.Key(key);
    EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  }
  device.Click(25, 40);  // an empty cell of the bottom row reads as a blank
  PitchInputStep();
  EXPECT_EQ(Flags(), 0);
  EXPECT_EQ(AttrAt(25, 2), colors.HotkeyColor);  // the Enter sign
}

struct ViewCase {
  int key;
  bool GameState::*flag;
};

class PitchViewRequestTest : public PitchInputTest,
                             public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PitchViewRequestTest, ViewKeyEndsTheWaitWithItsRequest) {
  People(true, true);
  device.Key(GetParam().key);
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_TRUE(game.*(GetParam().flag));
  EXPECT_EQ(Flags(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, PitchViewRequestTest,
                         ::testing::Values(ViewCase{'b', &GameState::BoxScoreViewOn},
                                           ViewCase{'D', &GameState::DocsViewOn},
                                           ViewCase{'c', &GameState::ScoreCardViewOn}));

TEST_F(PitchInputTest, LeavingTheMenuAgainstTheComputerReleasesThePitch) {
  People(true, false);
  device.Key('V');
  device.Key(KEY_ESC);
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_EQ(Flags(), 0);
  // With a pick: Steal, past the disabled bullpen and the rule.
  device.Key('v');
  for (int i = 0; i < 4; ++i) device.KeyCode(KEY_DOWN);
  device.Key(13);
  PitchInputStep();
  EXPECT_TRUE(game.StealOn);
}

TEST_F(PitchInputTest, TwoManagersShareTheVisibleMenus) {
  People(true, true);
  // The visitors bat: Steal (a strategy order, the wait goes on) ...
  device.Key('V');
  for (int i = 0; i < 4; ++i) device.KeyCode(KEY_DOWN);
  device.Key(13);
  // ... the home team fields: Pitch-Out ...
  device.Key('H');
  for (int i = 0; i < 7; ++i) device.KeyCode(KEY_DOWN);
  device.Key(13);
  device.Key(13);  // ... and the release
  PitchInputStep();
  EXPECT_TRUE(game.StealOn);
  EXPECT_TRUE(game.PitchOutOn);
  // An action item ends the wait for both.
  device.Key('H');
  device.Key(13);  // Visit Mound
  PitchInputStep();
  EXPECT_TRUE(game.VisitMoundOn);
  EXPECT_TRUE(strategyMenus.ReadyVisitor);
  EXPECT_TRUE(strategyMenus.ReadyHome);
}

TEST_F(PitchInputTest, MenuKeyOfAComputerTeamDoesNothing) {
  People(true, false);
  device.Key('H');
  device.Key(13);
  PitchInputStep();
  EXPECT_EQ(device.Appearances("Visit Mound"), 0);
}

class HiddenStrategyWindowTest : public PitchInputTest {
 protected:
  void SetUp() override {
    PitchInputTest::SetUp();
    People(true, true);
    frame.OpenStrategyMenus = false;
    frame.ShowStrategyMarks = false;
  }
  void Keys(const std::string& keys) { device.Type(keys); }
};

TEST_F(HiddenStrategyWindowTest, BothManagersChooseAndFinish) {
  const std::string before = Row(15, 1, 80);
  Keys("S");       // the visitor's offense window
  Keys("XXXXX");   // rows 2, 3, 4, 5, then 8 (Steal): 6 and 7 are passed over
  Keys("A");       // Steal on
  Keys("WWWWW");   // back to EXIT
  Keys("A");       // done: his window closes
  Keys("5");       // the home team's defense window
  Keys("222222");  // rows 2-6, then 8 (Intentional Walk)
  Keys("4");
  Keys("888888");
  Keys("4");  // done: both are ready, the pitch is thrown
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_TRUE(game.StealOn);
  EXPECT_TRUE(game.IntentionalWalkOn);
  EXPECT_EQ(Flags(), 2);
  EXPECT_FALSE(pitchInput.VisitorWindowOpen);
  EXPECT_FALSE(pitchInput.HomeWindowOpen);
  EXPECT_EQ(Row(15, 1, 80), before);  // the screen under the windows is back
  EXPECT_GE(device.Appearances("Offense"), 1);
  EXPECT_GE(device.Appearances("Defense"), 1);
}

TEST_F(HiddenStrategyWindowTest, DocumentationKeyIsTheVisitorsOffKeyWhileHisWindowIsOpen) {
  Keys("SXA");   // Pinch Hit on
  Keys("D");     // ... and off again, not the documentation
  Keys("\r");    // Enter with a window open does nothing
  Keys("\x1b");  // Escape does nothing while both are people
  Keys("b");
  PitchInputStep();
  EXPECT_FALSE(game.PinchHitOn);
  EXPECT_FALSE(game.DocsViewOn);
  EXPECT_TRUE(game.BoxScoreViewOn);
  EXPECT_FALSE(pitchInput.VisitorWindowOpen);  // closed for the view request
  // With the window closed "D" asks for the documentation.
  Keys("D");
  PitchInputStep();
  EXPECT_TRUE(game.DocsViewOn);
}

TEST_F(HiddenStrategyWindowTest, EscapeFinishesAgainstTheComputer) {
  People(false, true);
  Keys("5");
  Keys("\x1b");
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_FALSE(pitchInput.HomeWindowOpen);
  EXPECT_TRUE(strategyMenus.ReadyHome);
}

TEST_F(HiddenStrategyWindowTest, OptionsDropAReadinessGivenEarlier) {
  int opened = 0;
  pitchInput.LoadQuickPlayForm = [&] {
    ++opened;
    return 2;
  };
  pitchInput.QuickPlayOptions = [] {};
  Keys("SA");  // the visitor is done
  Keys("O");   // the options: both start afresh
  Keys("54");  // the home manager is done, but the visitor is not any more
  Keys("C");
  PitchInputStep();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(game.ScoreCardViewOn);
}

TEST_F(PitchInputTest, OptionsThatHandBothTeamsToTheComputerEndTheWait) {
  People(true, false);
  pitchInput.LoadQuickPlayForm = [] { return 2; };
  pitchInput.QuickPlayOptions = [] { game.ComputerManages[1] = true; };
  device.Key('O');
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_TRUE(driver.LineScoreFullRequest);
}

TEST_F(PitchInputTest, ClickOnALineupRowShowsThePlayerAndTheNextKeyOnlyClosesIt) {
  People(true, false);
  device.Click(25 - 12 + 3, 5);  // visitors' panel, batting slot 3
  device.Key('b');               // closes the pop-up only
  device.Key(13);
  PitchInputStep();
  EXPECT_FALSE(game.BoxScoreViewOn);
  EXPECT_GE(device.Appearances("VBat3"), 1);
  EXPECT_FALSE(pitchInput.PlayerPopupOpen);
}

TEST_F(PitchInputTest, QuitKeyInTheWaitGoesBackToTheBatterDisplay) {
  People(true, false);
  device.Key('q');
  device.Key('x');  // go on
  EXPECT_EQ(PitchInputStep(), PitchInputResult::BatterDisplay);
  EXPECT_EQ(pitchInput.Result, PitchInputResult::BatterDisplay);
  settings.NoOptSwitch = "Y";
  device.ClearPresented();
  device.Key('q');
  device.Key(13);
  EXPECT_EQ(PitchInputStep(), PitchInputResult::ManagerStep);
  EXPECT_EQ(device.Appearances("again to Quit"), 0);
}

}  // namespace
