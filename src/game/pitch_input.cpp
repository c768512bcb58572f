/*
 * Turns one keyboard or mouse event at a time into view requests, ready flags and strategy orders.
 * PitchInputStep picks either QuickPlayKeyPoll, which handles at most one event and returns, or
 * ManagersWaitLoop, which blocks until both ready flags in strategyMenus are set or a key breaks
 * the loop. A click on the bottom row is reduced to the character under it, so mouse and keyboard
 * share one set of key codes. The wait loop must bind the hidden windows to the flags in
 * pitchInput before anything opens or closes them. It only raises view flags in game and leaves,
 * while the poll shows its views itself.
 */
#include "game/pitch_input.h"

#include <string>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_loop.h"
#include "game/game_screen.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "game/player_panels.h"
#include "game/quit_pending.h"
#include "manager/strategy_menus.h"
#include "media/photos.h"
#include "platform/device.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/title_screen.h"
#include "stats/box_score.h"
#include "stats/score_card.h"
#include "stats/standings.h"
#include "text/format.h"

PitchInputState pitchInput;

namespace {

// The two teams' holes differ because both hidden windows can be open at once. Hole 30 is also
// used by the player pop-up, which works because the wait loop closes the pop-up before it acts on
// another key.
constexpr long kVisitorHole = 17, kHomeHole = 18, kOptionsHole = 30;
constexpr int kEnterSignCol = 2;
constexpr int kEnterSignLength = 3;

// Teams are numbered 1 for the visitors and 2 for the home side, so 3 - team is the opponent.
bool Computer(long team) {
  return game.ComputerManages[team];
}
bool Person(long team) {
  return !game.ComputerManages[team];
}
bool WithPhotograph() {
  return screen.GraphicsOn && frame.GameDisplayOn;
}
// One switch locks both the options form and the quit key, in the poll and in the wait loop alike.
bool OptionsAllowed() {
  return settings.NoOptSwitch != "Y";
}

// A mouse event on the bottom row reads as the character in the clicked
// cell (blinking it); anywhere else it is an empty key (0).
int BottomRowKey(const platform::InputEvent& e) {
  if (e.row != screen.ConsoleRows) return 0;
  return ClickedChar(e, 100);
}

void OpenHole(long hole, int top, int left, int bottom, int right) {
  if (screen.GraphicsOn) OpenTextHole(hole, top, left, bottom, right);
}

// The options form. inWait: the wait loop's form (text hole whenever the
// photographs are on, its own footer, the menu bar redrawn afterwards).
void OptionsForm(bool inWait) {
  // Leaves before PushScreen when either half of the form is not set, so there is no pushed screen
  // to take back.
  if (!pitchInput.LoadQuickPlayForm || !pitchInput.QuickPlayOptions) return;
  const int top = screen.ScreenTop + 7, left = screen.ScreenLeft + 22;
  PushScreen();
  // The form is loaded before the frame is drawn because its field count sets the height: with 10
  // fields the frame runs from ScreenTop + 7 to ScreenTop + 18, which leaves ten rows inside.
  const int n = pitchInput.LoadQuickPlayForm();
  const int bottom = screen.ScreenTop + 8 + n, right = screen.ScreenLeft + 54;
  // Decided once and kept, so that the close below matches the open even if a setting changes
  // while the form is up.
  const bool hole = inWait ? screen.GraphicsOn : WithPhotograph();
  if (hole) OpenTextHole(kOptionsHole, top, left, bottom, right);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "Options",
                  inWait ? "ESC to Exit" : "ESC (or close) to Exit", false, false, 1);
  pitchInput.QuickPlayOptions();
  PopScreen();
  if (hole) {
    CloseTextHole(kOptionsHole);
    GfxRefreshWindow();
  }
  if (inWait) {
    DrawMenuBar(0);
  } else {
    LocateCursor(1, 1);
    ShowCursor(false);
  }
}

void ToggleStandingsMode() {
  // Only the way out of the game screen is barred. With either pause setting at "Y" the last part
  // of QuickPlayKeyPoll would turn the game screen straight back on.
  if (frame.GameDisplayOn && (settings.PauseAfterDate == "Y" || settings.PauseAfterGame == "Y")) {
    int key = 0;
    PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 12,
                 "Can't switch to Standings Mode if either 'PauseAfter' = Y",
                 colors.MessageBoxColor, 0, key);
    return;
  }
  frame.GameDisplayOn = !frame.GameDisplayOn;
  if (!frame.GameDisplayOn) {
    if (photos.PhotoMissing) screen.GraphicsOn = true;
    if (screen.GraphicsOn) GfxWindowCmd0();
    SetCurrentColor(colors.TextFore, colors.TextBack);
    ClearPage();
    Standings(false);
    DrawMenuBar(0);
    return;
  }
  if (screen.GraphicsOn &&
      (frame.ModeLetter == "S" || frame.ModeLetter == "E" || frame.ModeLetter == "T")) {
    SetCurrentColor(colors.FieldFore, colors.FieldBack);
    ClearPage();
    // An empty name, or one that starts with a blank, does not sort after "!", so no stadium line
    // is looked up for it.
    if (photos.CurrentPhoto > "!") FindStadiumLine();
    ShowStadiumPhoto();
  }
  RedrawGameScreen();
}

void ShowBoxScoreFile() {
  BoxScore();
  if (WithPhotograph()) GfxWindowCmd0();
  PushScreen();
  ViewTextFile(settings.WritePath + "~BOX.PRN");
  PopScreen();
  if (WithPhotograph()) GfxWindowCmd5();
}

// A changed colour scheme is applied, and a new background picked.
void AfterOptionsChange() {
  if (settings.ColorScheme != driver.RememberedColorScheme) {
    driver.RememberedColorScheme = settings.ColorScheme;
    ApplyColorScheme(settings.ColorScheme);
    if (frame.GameDisplayOn) RedrawGameScreen();
  }
  if (frame.GameDisplayOn && photos.ChangeBackground == "Y") PickStadiumPhoto();
}

// A computer manager facing a person counts as ready from the start, so the loop waits for the
// person alone. With two persons both flags start false. Calling this again overwrites both flags,
// which also takes back a readiness already given.
void StartReadiness() {
  strategyMenus.ReadyHome = Computer(2) && !Computer(1);
  strategyMenus.ReadyVisitor = Computer(1) && !Computer(2);
}

// --- The hidden windows ----------------------------------------------------

struct HiddenWindow {
  // One team's hidden window. The rectangle is recorded when the window opens, because its height
  // depends on who bats and the close must restore exactly what was saved. The open flag is only
  // pointed to: it lives in pitchInput and is null until ManagersWaitLoop binds it.
  long team;
  bool* open;
  std::string saved;
  int top, left, bottom, right;
  int cursorCol;
  long hole;
  int opening, up, down, on, off;
};

// The two key sets share no key, so every key can be offered to both windows and at most one of
// them reacts.
HiddenWindow visitorWindow{1, nullptr, {}, 0, 0, 0, 0, 0, kVisitorHole, 'S', 'W', 'X', 'A', 'D'};
HiddenWindow homeWindow{2, nullptr, {}, 0, 0, 0, 0, 0, kHomeHole, '5', '8', '2', '4', '6'};

bool& ReadyFlag(long team) {
  return team == 1 ? strategyMenus.ReadyVisitor : strategyMenus.ReadyHome;
}

// Does nothing for a window that is not open, so callers need not check first.
void CloseHiddenWindow(HiddenWindow& w) {
  if (!*w.open) return;
  RestoreScreenRect(w.saved, w.top, w.left, w.bottom, w.right);
  *w.open = false;
  if (screen.GraphicsOn) {
    CloseTextHole(w.hole);
    GfxRefreshWindow();
  }
}

// Handles one key for one team. The opening key falls through to the second block but matches none
// of the keys tested there, so opening only draws the window.
void HiddenWindowPart(HiddenWindow& w, int key) {
  const long team = w.team;
  const bool bats = game.TeamAtBat == team;
  if (key == w.opening && !*w.open) {
    w.top = screen.ScreenTop + 10;
    w.bottom = screen.ScreenTop + (bats ? 23 : 24);
    w.left = screen.ScreenLeft + (team == 1 ? 13 : 44);
    w.right = screen.ScreenLeft + (team == 1 ? 36 : 67);
    w.cursorCol = screen.ScreenLeft + (team == 1 ? 14 : 45);
    w.saved = SaveScreenRect(w.top, w.left, w.bottom, w.right);
    OpenHole(w.hole, w.top, w.left, w.bottom, w.right);
    DrawWindowFrame(w.top, w.left, w.bottom, w.right, colors.TextColor,
                    bats ? "Offense" : "Defense", team == 1 ? "  W\\X   A-D " : "  8|2   4-6 ",
                    false, false, team == 1 ? 0 : 1);
    DrawStrategyMenu(w.top, w.left, w.bottom, w.right, bats ? 1 : 2);
    // The cursor row is kept in strategyMenus, not in the window, so it outlives a close. Row 1,
    // set at the start of each wait, is screen row ScreenTop + 12.
    const long row = team == 1 ? strategyMenus.VisitorStrategyRow : strategyMenus.HomeStrategyRow;
    PrintAt(static_cast<int>(screen.ScreenTop + 11 + row), w.cursorCol, "\xAF", colors.TextColor);
    *w.open = true;
  }
  if (*w.open) {
    auto move = team == 1 ? MoveVisitorStrategyCursor : MoveHomeStrategyCursor;
    auto toggle = team == 1 ? ToggleVisitorStrategy : ToggleHomeStrategy;
    if (key == w.up) move("U", screen.ScreenTop + 11, w.cursorCol);
    if (key == w.down) move("D", screen.ScreenTop + 11, w.cursorCol);
    if (key == w.on) toggle("T", frame.ShowStrategyMarks);
    if (key == w.off) toggle("F", frame.ShowStrategyMarks);
    // ESC means "done" only against a computer manager. With two persons it changes nothing here.
    if (key == KEY_ESC && Computer(3 - team)) ReadyFlag(team) = true;
  }
  // Tested after the key was handled, so a key that makes the team ready also closes its window in
  // the same call.
  if (ReadyFlag(team) && *w.open) CloseHiddenWindow(w);
}

// --- The visible menus -------------------------------------------------------

void VisibleMenuPart(long team) {
  // The fielding team's menu is one row taller than the batting team's: 23 against 22 for the
  // visitors, 22 against 21 for the home side.
  const int top = screen.ScreenTop + 10;
  int bottom = 0, left = 0, right = 0;
  if (team == 1) {
    left = screen.ScreenLeft + 8;
    right = screen.ScreenLeft + 40;
    bottom = screen.ScreenTop + (game.TeamAtBat == 1 ? 22 : 23);
  } else {
    left = screen.ScreenLeft + 42;
    right = screen.ScreenLeft + 74;
    bottom = screen.ScreenTop + (game.TeamAtBat == 1 ? 22 : 21);
  }
  const long hole = team == 1 ? kVisitorHole : kHomeHole;
  // A local copy is enough, because the menu runs to its end and is taken down within this call.
  const std::string saved = SaveScreenRect(top, left, bottom, right);
  OpenHole(hole, top, left, bottom, right);
  long choice = 0;
  if (team == 1)
    VisitorManagerMenu(choice);
  else
    HomeManagerMenu(choice);
  RestoreScreenRect(saved, top, left, bottom, right);
  if (screen.GraphicsOn) {
    CloseTextHole(hole);
    GfxRefreshWindow();
  }
  // Against the computer, coming back from the menu ends the wait whatever was chosen. With two
  // persons only a choice from 1 to 5 does so, and then for both teams; any other value leaves the
  // loop waiting.
  if (Computer(3 - team)) ReadyFlag(team) = true;
  if (choice >= 1 && choice <= 5) strategyMenus.ReadyVisitor = strategyMenus.ReadyHome = true;
}

void TeamPart(long team, int key) {
  if (!Person(team)) return;
  if (frame.OpenStrategyMenus) {
    if (key == (team == 1 ? 'V' : 'H')) VisibleMenuPart(team);
    return;
  }
  HiddenWindowPart(team == 1 ? visitorWindow : homeWindow, key);
}

// The wait ends: the view requests close the hidden windows first.
void EndOfWait() {
  // A view key can end the wait while a hidden window is still up. The other ways to this point
  // leave none open, since a release needs both windows closed and readiness closes them.
  const GameState& g = game;
  if (g.BoxScoreViewOn || g.DocsViewOn || g.ScoreCardViewOn) {
    CloseHiddenWindow(visitorWindow);
    CloseHiddenWindow(homeWindow);
  }
  if (Person(1) || Person(2))
    ColorAt(screen.ConsoleRows, kEnterSignCol, kEnterSignLength, colors.HotkeyColor);
}

// A click on a line-up panel row opens the player pop-up; TRUE when it did.
bool LineupPanelClick(const platform::InputEvent& e) {
  const int rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  long team = 0;
  int flashCol = 0;
  if (PointInRect(rows - 12, 2, rows - 2, 18, e.row, e.col, false)) {
    team = 1;
    flashCol = 3;
  } else if (PointInRect(rows - 12, cols - 17, rows - 2, cols - 1, e.row, e.col, false)) {
    team = 2;
    flashCol = cols - 16;
  }
  if (team == 0) return false;
  // With 25 rows the panel begins at row 13, so a click on row 15 gives slot 2.
  const long slot = e.row - (rows - 12);
  FlashText(e.row, flashCol, 15, 2, 100, 0);
  pitchInput.PlayerPopupOpen = true;
  ShowPlayerPopup(team, slot);
  return true;
}

}  // namespace

// The poll of the quick-play pass. With the game screen on it shows what the
// pass drew before it looks; in standings mode nothing is drawn during a
// game, so the device is asked directly and nothing reaches the terminal.
static platform::InputEvent PollQuickPlayKey() {
  if (frame.GameDisplayOn) return PollEvent();
  if (platform::StopRequested()) TakeStopRoad();
  if (!platform::HasDevice()) return {};
  return platform::Device().Poll();
}

PitchInputResult QuickPlayKeyPoll() {
  const platform::InputEvent e = PollQuickPlayKey();
  if (e.kind == platform::InputEvent::Kind::None) {
    // PlayDelay counts seconds here: 2 waits 2000 ms. After a handled event the pause at the end
    // is shorter, 1600 ms for the same delay.
    if (game.PlayDelay != 0) Sleep(static_cast<int>(1000 * game.PlayDelay));
    return PitchInputResult::ManagerStep;
  }
  int key = 0;
  if (e.kind == platform::InputEvent::Kind::Mouse) {
    key = e.release ? 0 : BottomRowKey(e);
  } else {
    key = UpperKey(KeyCodeOf(e));
  }
  // Kept because the options form may change the delay. Going from 0 to a positive delay brings
  // the game screen back below.
  const long delayBefore = game.PlayDelay;
  switch (key) {
    case 'O':
      if (OptionsAllowed()) OptionsForm(false);
      break;
    case 'R':
      if (standings.StandingsCount > 0) {
        if (WithPhotograph()) GfxWindowCmd0();
        PushScreen();
        SetCurrentColor(colors.TextFore, colors.TextBack);
        ClearPage();
        Standings(true);
        PopScreen();
        if (WithPhotograph()) GfxWindowCmd5();
      }
      break;
    case 'B':
      ShowBoxScoreFile();
      break;
    case 'C':
      PushScreen();
      ShowScoreCard();
      PopScreen();
      if (WithPhotograph()) GfxRefreshWindow();
      break;
    case 'Q':
      if (OptionsAllowed() && QuitPending() == QuitChoice::ToMainMenu)
        return PitchInputResult::LeaveToMainMenu;
      break;
    case 'T':
      if (game.PlayDelay == 0) ToggleStandingsMode();
      break;
    default:
      break;
  }
  if ((game.PlayDelay > 0 && delayBefore == 0) ||
      (!frame.GameDisplayOn && settings.PauseAfterGame == "Y") ||
      (!frame.GameDisplayOn && settings.PauseAfterDate == "Y")) {
    frame.GameDisplayOn = true;
    RedrawGameScreen();
  }
  if (settings.ColorScheme != driver.RememberedColorScheme) {
    driver.RememberedColorScheme = settings.ColorScheme;
    ApplyColorScheme(settings.ColorScheme);
    if (frame.GameDisplayOn) RedrawGameScreen();
  }
  if (frame.GameDisplayOn && photos.ChangeBackground == "Y") PickStadiumPhoto();
  if (game.PlayDelay != 0) Sleep(static_cast<int>(800 * game.PlayDelay));
  return PitchInputResult::ManagerStep;
}

PitchInputResult ManagersWaitLoop() {
  GameState& g = game;
  PitchInputState& s = pitchInput;
  // Must come before the first hidden-window call, since those functions read the flag through
  // this pointer.
  visitorWindow.open = &s.VisitorWindowOpen;
  homeWindow.open = &s.HomeWindowOpen;
  const int bottomRow = screen.ConsoleRows;
  ColorAt(bottomRow, kEnterSignCol, kEnterSignLength, colors.HotkeyColor);
  // Drops keys typed during the last play, so that an early Enter does not release this pitch
  // unseen.
  ClearKeyboard();
  strategyMenus.VisitorStrategyRow = strategyMenus.HomeStrategyRow = 1;
  s.VisitorWindowOpen = s.HomeWindowOpen = s.PlayerPopupOpen = false;
  StartReadiness();
  while (!(strategyMenus.ReadyVisitor && strategyMenus.ReadyHome)) {
    if (screen.GraphicsOn && !s.PlayerPopupOpen) GfxRefreshWindow();
    if (!s.VisitorWindowOpen && !s.HomeWindowOpen && !s.PlayerPopupOpen) {
      Sleep(40);
      FlashText(bottomRow, kEnterSignCol, kEnterSignLength, 4, 100, 0);
    }
    ClearKeyboard();
    platform::InputEvent e;
    do {
      e = ReadEvent();
    } while (e.kind == platform::InputEvent::Kind::None ||
             (e.kind == platform::InputEvent::Kind::Mouse && e.release));
    // The event that closes the pop-up is used up and never read as a command.
    if (s.PlayerPopupOpen) {
      ClosePlayerPopup();
      s.PlayerPopupOpen = false;
      continue;
    }
    int key = 0;
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.row == bottomRow) {
        key = BottomRowKey(e);
      } else if (LineupPanelClick(e)) {
        continue;
      }
    } else {
      key = UpperKey(KeyCodeOf(e));
    }
    const bool windowOpen = s.VisitorWindowOpen || s.HomeWindowOpen;
    if (key == 'B') {
      g.BoxScoreViewOn = true;
      break;
    }
    // D is also a key of the visitors' hidden window, so it asks for the documents only while that
    // window is closed.
    if (key == 'D' && !s.VisitorWindowOpen) {
      g.DocsViewOn = true;
      break;
    }
    if (key == 'C') {
      g.ScoreCardViewOn = true;
      break;
    }
    if (key == 'Q' && OptionsAllowed()) {
      // This road returns without EndOfWait, so the windows are closed here.
      CloseHiddenWindow(visitorWindow);
      CloseHiddenWindow(homeWindow);
      const QuitChoice choice = QuitPending();
      return choice == QuitChoice::ToMainMenu ? PitchInputResult::LeaveToMainMenu
                                              : PitchInputResult::BatterDisplay;
    }
    const bool release = key == 13 || key == ' ' || key == 17 || key == 196 || key == 217;
    // While a hidden window is open these keys do not release the pitch.
    if (release && !windowOpen) break;
    if (key == 'O' && OptionsAllowed() && !windowOpen) {
      OptionsForm(true);
      // The form may have handed both teams to the computer. Nobody is left to wait for, so the
      // loop ends and the next pass takes the quick-play poll.
      if (Computer(1) && Computer(2)) {
        driver.LineScoreFullRequest = true;
        break;
      }
      AfterOptionsChange();
      StartReadiness();
    }
    TeamPart(1, key);
    if (!(frame.OpenStrategyMenus && key == 'V')) TeamPart(2, key);
  }
  EndOfWait();
  return PitchInputResult::ManagerStep;
}

PitchInputResult PitchInputStep() {
  game.ViewHomeLineupOn = false;
  game.ViewVisitorLineupOn = false;
  pitchInput.Result =
      game.ComputerManages[1] && game.ComputerManages[2] ? QuickPlayKeyPoll() : ManagersWaitLoop();
  return pitchInput.Result;
}
