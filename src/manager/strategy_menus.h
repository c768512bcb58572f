// The strategy menus of a person's team: the orders for the next pitch.
//
// Two forms. The pop-up menus (VisitorManagerMenu, HomeManagerMenu) list the
// orders of the team's side (offense when it bats, defense when it fields);
// one pick sets one strategy flag. The hidden windows, for two players who
// conceal their choices from each other, are drawn by the pitch input around
// DrawStrategyMenu; each manager moves a cursor over the rows with keys of his
// own half of the keyboard and switches the row under it on or off. Row 1
// (EXIT) is the manager's "done" flag; row 7 is a separator and never a
// cursor position; at bat "Call Bullpen" (row 6) is out of reach without the
// warm-up rule.
//
// Both forms only set flags of `game` (game/game_state.h) and the two ready
// flags below; the game loop clears the flags before each pitch and carries
// them out. State lives in `strategyMenus` (a test resets it with
// `strategyMenus = StrategyMenuState{}`).
#pragma once

#include <string_view>

struct StrategyMenuState {
  // The manager of that team is done with this pitch (EXIT switched on, or a
  // pop-up menu left).
  bool ReadyVisitor = false, ReadyHome = false;
  // Cursor row of each hidden window: 1 = EXIT; 1..10 at bat, 1..11 in the
  // field, never 7.
  long VisitorStrategyRow = 1, HomeStrategyRow = 1;
};
extern StrategyMenuState strategyMenus;

// The pop-up menus: the team's own side, one pick. choice = the entry number
// (1-5 actions, 7 and above strategy orders; 6 is the separator), 0 when the
// menu was left without a pick.
void VisitorManagerMenu(long& choice);
void HomeManagerMenu(long& choice);

// Prints the heading and the rows of a hidden window inside a frame whose top
// row is `row` and left column `col` (drawn by the caller): window row r at
// screen row row + 1 + r, column col + 1. side 1 offense, 2 defense, other
// values draw nothing. bottom and right are not used.
void DrawStrategyMenu(long row, long col, long bottom, long right, long side);

// Moves that window's cursor one request up ("U") or down ("D"); the mark
// stands at (row + cursor row, col).
void MoveVisitorStrategyCursor(std::string_view direction, long row, long col);
void MoveHomeStrategyCursor(std::string_view direction, long row, long col);

// Switches the request under that window's cursor on ("T") or off (any
// other value). show: mark the choice with an "x"; otherwise both columns
// only blink.
void ToggleVisitorStrategy(std::string_view value, bool show);
void ToggleHomeStrategy(std::string_view value, bool show);
