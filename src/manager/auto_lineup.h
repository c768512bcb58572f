// The computer's choice of a team's starting line-up.
//
// For every fielding position held in batting slots 1-9 the player who
// starts there today is drawn at random from the players who list that
// position, each weighted by the at-bats he earned there in the team file:
// regulars start most games, reserves in proportion to their playing time. A
// player marked "X" for a platoon is all but left out against a starting
// pitcher who throws from the side he bats from. The drawn player takes the
// batting slot of the position; the batting order is made afterwards.
#pragma once

#include <string>

#include "shell/table.h"

// Most candidates weighed for one position.
constexpr long AutoLineupCandidateLimit = 12;

// Draws the starting line-up of team 1 or 2. `changed` is set TRUE when at
// least one position got a different player. A defensive position 2-9 that
// no batting slot holds is reported ("AUTOLINEUP detected error:|Def.
// position  n unfilled") and no player is drawn for it. Every move goes
// through PlayerSwitch; the pitching staff is never touched.
void AUTOLINEUP(long team, bool& changed);

// One entry of the candidate list of a position.
struct LineupCandidate {
  long Slot = 0;         // roster slot of the candidate
  float Weight = 0;      // at-bats earned at the position (see AUTOLINEUP)
  float Share = 0;       // weight / total weight of the list
  long Replacement = 0;  // bench slot that takes over a starter's old place; 0 none
};

// The candidates for one position: entries 1..Count in scan order.
struct LineupCandidateList {
  Table<LineupCandidate, 0, AutoLineupCandidateLimit> Entry;
  long Count = 0;
  float Total = 0;  // sum of the weights
};

// The candidates for the position `pos` of batting slot s, with their weights
// and shares. `done` marks the batting slots 1..9 already decided in this
// call; `pitcherName` is the name of the team's pitcher, whose entries weigh
// next to nothing. Reads only.
LineupCandidateList ListLineupCandidates(long team, long s, long pos, const Table<bool, 0, 9>& done,
                                         const std::string& pitcherName);
