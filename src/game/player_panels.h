// The player panels of the game screen: the pitcher panel (the fielding
// team's pitcher) and the batter panel (the batter up), each a heading and a
// ".DAT " line of the player's team-file figures, and in a statistics run a
// " Sim " line of his season so far including this game. Also the batter's
// season-to-date at-bats, hits and home runs that the outcome model reads,
// and the statistics pop-up that a click on a line-up panel row opens.
//
// Placement: on a large console (more than 27 rows and 90 columns) and a
// medium one (more than 27 rows, 84-90 columns) each panel stands at row 9
// on its team's side (visitors left, home right); elsewhere both are centred
// in the 80 x 25 layout area. A panel starts narrow and widens for the rest
// of the run the first time a season figure would not fit.
//
// State lives in `playerPanels` (one instance; a test resets it with
// `playerPanels = PlayerPanelState{}`).
#pragma once

#include <string>

// Where a panel was drawn: its first row and column, width and rows.
struct PanelPlace {
  long Row = 0, Col = 0, Width = 0, Lines = 0;
  long Hole = 0;
  bool operator==(const PanelPlace&) const = default;
};

struct PlayerPanelState {
  // The wide forms, for good once switched on; FALSE again whenever the main
  // menu is shown (ResetPlayerPanelForms).
  bool PitcherPanelWide = false;
  bool BatterPanelWide = false;
  // Where each panel stands now (Width 0: not drawn since the last reset).
  PanelPlace PitcherPlace, BatterPlace;
  // The screen under the open pop-up, and its rectangle.
  bool PopupOpen = false;
  std::string PopupSaved;
  long PopupTop = 0, PopupLeft = 0, PopupBottom = 0, PopupRight = 0;
};
extern PlayerPanelState playerPanels;

// Both panels back to their narrow forms (the main menu's reset).
void ResetPlayerPanelForms();

// Works out the batter's season figures (BatterSeasonAB, BatterSeasonHits,
// BatterSeasonHR; 0 without a statistics file) and, with the game screen on,
// draws the pitcher and batter panels. When a panel changes its place (the
// sides swap at every half-inning) or its size, what it left at the old
// place is blanked first.
void ShowPlayerPanel();

// The statistics pop-up of the player in batting slot 1..9 of team 1 or 2:
// his team-file line and, in a statistics run with a batting record for him,
// his season so far and the rates derived from it.
void ShowPlayerPopup(long team, long slot);
// Puts back the screen under the pop-up.
void ClosePlayerPopup();
