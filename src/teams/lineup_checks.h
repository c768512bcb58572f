// Line-up checks and snapshots around the games of a run.
//
// CheckLineup warns on the game screen when a fielder plays a position he is
// not listed for, and reports a position that nobody covers. SnapshotLineups
// keeps both line-ups as they stand when the first game of a set-up starts;
// RESTFRSNAP puts them back before each further game of a series played with
// the same loaded teams, so that the substitutions of one game do not carry
// into the next.
//
// State lives in `lineups` (one instance; a test resets it with
// `lineups = LineupState{}`).
#pragma once

#include <cstdint>

#include "shell/globals.h"
#include "shell/table.h"

// One roster slot of a kept line-up: whose line the slot held (his stat id)
// and the position he played there.
struct LineupEntry {
  int16_t StatId = 0;
  int16_t Position = 0;
  bool operator==(const LineupEntry&) const = default;
};

struct LineupState {
  // The starting line-up of the current game (slot 0..51, team 0..2), read by
  // the box score. Filled by SnapshotLineups and, before each further game of
  // a series, again from the current line-up by the game driver.
  Table2<LineupEntry, 0, RosterSlots, 0, 2> StartingLineup;
  // The line-ups of the first game of a set-up; read only by RESTFRSNAP.
  Table2<LineupEntry, 0, RosterSlots, 0, 2> LineupSnapshot;
};
extern LineupState lineups;

// Checks the line-up of the fielding team (`TeamInField`). With `showNotes`
// each batter playing a position he is not fit for gets a two-second note
// "Note: <surname> is playing out-of-position. "; whatever `showNotes` says,
// each position that must be covered (1-9, or 2-10 with the designated
// hitter) and that no batting slot holds gets "Lineup error: No Position <n>".
void CheckLineup(bool showNotes);

// Keeps both line-ups (stat id and position of slots 1..51) in
// StartingLineup and LineupSnapshot and starts the batting-slot histories
// afresh with the starters. Leaves `BatterId` at the last stat id kept.
void SnapshotLineups();

// Puts both line-ups back as SnapshotLineups kept them: each player returns
// to his slot and position (the staff slots are left alone). Reports a
// defensive position 2-9 that no batting slot holds before and after the
// restore ("RESTFRSNAP1 error: ..." / "RESTFRSNAP2 error: ..."); nothing is
// repaired. Runs the team loop in `TeamAtBat`, which is 3 afterwards.
void RESTFRSNAP();
