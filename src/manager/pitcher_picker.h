// The window in which a person names a team's starting pitcher, and the
// spot-starter picker that collects up to five of them for the team's
// rotation record.
//
// The window lists the team's starters (staff slots at position 1 with games
// started), most starts first, with their team-file season lines; a team with
// fewer than five such pitchers gets its first staff slots (10-14) instead.
// It only names the pitcher: making him the starter or storing him in the
// rotation is the caller's. The window is left drawn; the caller redraws.
//
// State lives in `pitcherPicker` (a test resets it with
// `pitcherPicker = PitcherPickerState{}`).
#pragma once

#include <string>
#include <vector>

#include "console/pick_list.h"

struct PitcherPickerState {
  // Pitchers the spot-starter picker has collected so far (0..5).
  long SpotStarterPicks = 0;
};
extern PitcherPickerState pitcherPicker;

constexpr long StarterListLimit = 20;  // candidates the window lists

// The 60-character line of the pitcher in the slot: rest days (column 1,
// only in a statistics run with the days-off rule), name, hand, wins,
// losses, games, starts, innings, hits, walks, strikeouts, ERA.
std::string StartingPitcherLine(long slot, long team);

// The window's entries (element 0 unused), in the order shown.
std::vector<SlotListEntry> BuildStarterList(long team);

// The window: team 1 or 2; row = the window's top row as an offset from
// ScreenTop; chosen = the roster slot picked, 0 when left without a pick.
// Title, footer, gadgets and whether the highlight stays where the last pick
// left it follow the main-menu mode and the run's managed teams.
void SelectStartingPitcher(long team, long row, long& chosen);

// The spot-starter picker: the user picks pitchers from the rotation window
// until ESC, the names so far shown in a "Selected" window (five at most; a
// sixth pick is dropped); then OK (O or Enter) stores them in the team's
// rotation record (found, or appended: method "S" + the number picked, the
// spot-starter flag, pointer 1, the picks as entries 1..), Clear (any other
// key) starts the list again and Cancel (C) stores nothing. `starter` = the
// first pick; 0 after Cancel, or after OK with no pick (which stores "S0").
void PickSpotStarters(long team, long& starter);
