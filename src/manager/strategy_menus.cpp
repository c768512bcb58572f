/*
 * Turns a manager's menu choices into flags of `game`, through a pop-up menu with one pick or a
 * concealed window worked by cursor. The visitor and home functions only fix the team, 1 or 2, and
 * hand over to shared helpers. Both forms end at MenuFlag, which maps team, side and entry to a
 * flag; the window gets there through WindowFlag, since its EXIT row puts its rows one ahead of
 * the entries. The side is read from game.TeamAtBat when needed, while cursor rows and ready flags
 * stay in strategyMenus between calls.
 */
#include "manager/strategy_menus.h"

#include <string>
#include <vector>

#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"

StrategyMenuState strategyMenus;

namespace {

constexpr int kMenuWidth = 27;
// Window rows count EXIT as 1, so these are one more than the pop-up's entry numbers: separator 6
// becomes row 7, bullpen 5 becomes row 6.
constexpr long kSeparatorRow = 7;
constexpr long kBullpenRow = 6;
const char kCursorMark[] = "\xAF";  // right-pointing double angle

// Cuts longer text and fills shorter text with blanks, so the result has exactly `width`
// characters.
std::string Pad(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// The team's side: offense (1) while it bats, defense (2) while it fields.
long SideOf(long team) {
  return game.TeamAtBat == team ? 1 : 2;
}

// The two view flags belong to the lineup shown, not to the manager asking: the visitor's "View
// Opponent" and the home team's own view are the same flag, ViewHomeLineupOn.
bool& OwnViewFlag(long team) {
  return team == 1 ? game.ViewVisitorLineupOn : game.ViewHomeLineupOn;
}
bool& OtherViewFlag(long team) {
  return team == 1 ? game.ViewHomeLineupOn : game.ViewVisitorLineupOn;
}

// The flag an entry of a pop-up menu sets (entries 1..9 offense, 1..10
// defense; 6 is the separator); nullptr when none.
bool* MenuFlag(long team, long side, long entry) {
  GameState& g = game;
  if (side == 1) {
    switch (entry) {
      case 1:
        return &g.PinchHitOn;
      case 2:
        return &g.PinchRunOn;
      case 3:
        return &OwnViewFlag(team);
      case 4:
        return &OtherViewFlag(team);
      case 5:
        // Giving no flag here disables the entry for both forms, whatever the menu on screen looks
        // like.
        return settings.WarmupRule ? &g.CallBullpenOn : nullptr;
      case 7:
        return &g.StealOn;
      case 8:
        return &g.BuntOn;
      case 9:
        return &g.HitAndRunOn;
      default:
        return nullptr;
    }
  }
  switch (entry) {
    case 1:
      return &g.VisitMoundOn;
    case 2:
      return &g.SubstitutionOn;
    case 3:
      return &g.SwapPositionsOn;
    case 4:
      return &OwnViewFlag(team);
    case 5:
      return &OtherViewFlag(team);
    case 7:
      return &g.IntentionalWalkOn;
    case 8:
      return &g.InfieldTightOn;
    case 9:
      return &g.PitchOutOn;
    case 10:
      return &g.PitchAroundOn;
    default:
      return nullptr;
  }
}

// The flag a row of a hidden window switches (row 2 onwards; the separator
// and an unreachable bullpen row switch nothing).
bool* WindowFlag(long team, long side, long row) {
  if (row <= 1 || row == kSeparatorRow) return nullptr;
  // The rows below the heading follow the menu entries one place lower.
  return MenuFlag(team, side, row - 1);
}

void ManagerMenu(long team, long& choice) {
  // Set before anything can return early, so a menu left without a valid pick reports 0.
  choice = 0;
  const long side = SideOf(team);
  const int top = screen.ScreenTop + 10;
  // The fielding menu has ten lines against nine at bat, so its frame is one row taller.
  const int bottom = screen.ScreenTop + (side == 1 ? 20 : 21);
  const int left = screen.ScreenLeft + (team == 1 ? 8 : 42);
  const int right = screen.ScreenLeft + (team == 1 ? 38 : 72);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, TrimRight(teams.TeamName[team]), "",
                  false, false, 0);
  // Element 0 is a filler: the entries start at index 1, which lets the chosen index serve
  // directly as MenuFlag's entry number. The order of the lines pushed below must therefore match
  // the cases there.
  std::vector<std::string> lines(1);
  if (side == 1) {
    for (const char* text : {" Pinch Hit", " Pinch Run", " View Lineup", " View Opponent"})
      lines.push_back(Pad(text, kMenuWidth));
    // The "%" stands in front of the padded text and is added in the same case in which MenuFlag
    // gives no flag for entry 5.
    lines.push_back((settings.WarmupRule ? "" : "%") + Pad(" Call Bullpen", kMenuWidth));
    lines.push_back(std::string(kMenuWidth, '\xC4'));
    for (const char* text : {" Steal", " Bunt/Squeeze", " Hit and Run"})
      lines.push_back(Pad(text, kMenuWidth));
  } else {
    for (const char* text : {" Visit Mound", " Player Substitution", " Swap Positions",
                             " View Line-up", " View Opponent"})
      lines.push_back(Pad(text, kMenuWidth));
    lines.push_back(std::string(kMenuWidth, '\xC4'));
    for (const char* text : {" Intentional Walk", " Infield Tight", " Pitch-Out", " Pitch-Around"})
      lines.push_back(Pad(text, kMenuWidth));
  }
  const int count = static_cast<int>(lines.size()) - 1;
  int chosen = 0, key = 0;
  bool mouseUsed = false;
  std::string mouseChar;
  PickList(lines, count, count, 1, kMenuWidth, top, left, bottom, right, colors.MutedColor,
           colors.SelectColor, chosen, key, "", mouseUsed, mouseChar);
  if (chosen < 1 || chosen > count) return;
  // A pick can only switch a flag on; unlike Toggle, this menu has no way to clear one.
  bool* flag = MenuFlag(team, side, chosen);
  if (flag == nullptr) return;  // the separator or a disabled entry: no pick
  *flag = true;
  choice = chosen;
}

long& CursorRow(long team) {
  return team == 1 ? strategyMenus.VisitorStrategyRow : strategyMenus.HomeStrategyRow;
}

// Blanks the old mark before the row changes, then draws the new one. The row is a reference into
// strategyMenus, so the move lasts beyond this call.
void MoveCursor(long team, std::string_view direction, long row, long col) {
  long& r = CursorRow(team);
  const long side = SideOf(team);
  PrintAt(static_cast<int>(row + r), static_cast<int>(col), " ", colors.TextColor);
  if (direction == "U") {
    if (r > 1) r -= 1;
    // Separator first, then bullpen: going up from 8 gives 7, then 6, and at bat without the
    // warm-up rule 5. The other order would stop on the bullpen row.
    if (r == kSeparatorRow) r -= 1;
    if (side == 1 && !settings.WarmupRule && r == kBullpenRow) r -= 1;
  } else if (direction == "D") {
    const long last = side == 1 ? 10 : 11;
    if (r < last) r += 1;
    // Going down the checks are reversed: from 5 the cursor reaches 6, is pushed to 7 and then to
    // 8. Testing the separator first would leave it on 7.
    if (side == 1 && !settings.WarmupRule && r == kBullpenRow) r += 1;
    if (r == kSeparatorRow) r += 1;
  }
  PrintAt(static_cast<int>(row + r), static_cast<int>(col), kCursorMark, colors.TextColor);
}

void Toggle(long team, std::string_view value, bool show) {
  const bool on = value == "T";
  const long r = CursorRow(team);
  const long side = SideOf(team);
  // Agrees with the rows of DrawStrategyMenu only if that window's top row is ScreenTop + 10.
  const int row = static_cast<int>(screen.ScreenTop + 11 + r);
  const int onCol = screen.ScreenLeft + (team == 1 ? 16 : 47);
  const int offCol = screen.ScreenLeft + (team == 1 ? 34 : 65);
  if (show) {
    PrintAt(row, onCol, on ? "x" : " ", colors.TextColor);
    PrintAt(row, offCol, on ? " " : "x", colors.TextColor);
  } else {
    // Both columns blink alike for on and off, so the screen does not give the choice away, and
    // both end up blank. The three rounds take about 240 ms, and the flag is set only afterwards.
    for (int i = 0; i < 3; ++i) {
      PrintAt(row, onCol, "*", colors.TextColor);
      PrintAt(row, offCol, "*", colors.TextColor);
      Sleep(40);
      PrintAt(row, onCol, " ", colors.TextColor);
      PrintAt(row, offCol, " ", colors.TextColor);
      Sleep(40);
    }
  }
  // EXIT has no flag in `game`; its value goes to the team's ready flag, and switching it off
  // withdraws the "done".
  if (r == 1) {
    (team == 1 ? strategyMenus.ReadyVisitor : strategyMenus.ReadyHome) = on;
    return;
  }
  if (bool* flag = WindowFlag(team, side, r)) *flag = on;
}

}  // namespace

void VisitorManagerMenu(long& choice) {
  ManagerMenu(1, choice);
}
void HomeManagerMenu(long& choice) {
  ManagerMenu(2, choice);
}

// Draws text only; the cursor mark and the "x" marks come from MoveCursor and Toggle. The side is
// the caller's and is not checked against the team at bat.
void DrawStrategyMenu(long row, long col, long, long, long side) {
  if (side != 1 && side != 2) return;
  SetCurrentColor(colors.TextFore, colors.TextBack);
  const int c = static_cast<int>(col + 1);
  const int base = static_cast<int>(row + 1);
  PrintAt(base, c, "  On               Off", colors.TextColor);
  // Index r - 1 holds window row r, so the nullptr at index 6 is the separator in row 7.
  // Reordering rows means changing MenuFlag as well.
  static const char* const kOffense[] = {"     EXIT             ",
                                         "     Pinch Hit        ",
                                         "     Pinch Run        ",
                                         "     View Line-up     ",
                                         "     View Opponent    ",
                                         "     Call Bullpen     ",
                                         nullptr,
                                         "     Steal            ",
                                         "     Bunt/Squeeze     ",
                                         "     Hit & Run        "};
  static const char* const kDefense[] = {"     EXIT             ",
                                         "     Visit Mound      ",
                                         "     Substitute       ",
                                         "     Swap Positions   ",
                                         "     View Line-up     ",
                                         "     View Opponent    ",
                                         nullptr,
                                         "     Intent. Walk     ",
                                         "     Infield In       ",
                                         "     Pitch-Out        ",
                                         "     Pitch-Around     "};
  const long rows = side == 1 ? 10 : 11;
  for (long r = 1; r <= rows; ++r) {
    const char* text = side == 1 ? kOffense[r - 1] : kDefense[r - 1];
    const int screenRow = static_cast<int>(base + r);
    if (text == nullptr) {
      PrintAt(screenRow, c, std::string(20, '\xC4'), colors.TextColor);
    } else {
      const bool disabled = side == 1 && r == kBullpenRow && !settings.WarmupRule;
      PrintAt(screenRow, c, text, disabled ? ColorAttr(0, 1) : colors.TextColor);
    }
  }
}

void MoveVisitorStrategyCursor(std::string_view direction, long row, long col) {
  MoveCursor(1, direction, row, col);
}
void MoveHomeStrategyCursor(std::string_view direction, long row, long col) {
  MoveCursor(2, direction, row, col);
}
void ToggleVisitorStrategy(std::string_view value, bool show) {
  Toggle(1, value, show);
}
void ToggleHomeStrategy(std::string_view value, bool show) {
  Toggle(2, value, show);
}
