// The bullpen: a pitching change from the call to the new pitcher standing on
// the mound and in the batting order.
//
// Three roads lead in. A pitcher named by the caller comes in without any
// choice or check. A computer-managed team's reliever (or closer) is drawn by
// weighted chance from the staff's season statistics. A person picks from
// the bullpen window, where the rest and warm-up rules apply; the same window
// serves to start relievers throwing without a change (the warm-up view).
//
// A team uses at most 20 pitchers in a game (the `iyp` table holds no more):
// once 20 have pitched the team has no reliever left, and Bullpen refuses any
// further change with a message.
//
// State lives in `bullpen` (one instance; a test resets it with
// `bullpen = BullpenState{}`).
#pragma once

#include <vector>

#include "console/pick_list.h"
#include "shell/globals.h"
#include "shell/table.h"

constexpr long BullpenListLimit = 25;  // lines of the bullpen window
constexpr long ReliefCandidateLimit = 25;

// A reliever the computer may choose: his chance (a probability) and slot.
struct ReliefCandidate {
  float Weight = 0.0f;
  int16_t Slot = 0;
};

struct BullpenState {
  // Lines 1..count of the window (element 0 unused); erased when it closes.
  std::vector<SlotListEntry> BullpenList;
  // The candidates of the last search, in slot order (1..count).
  Table<ReliefCandidate, 0, ReliefCandidateLimit> ReliefCandidateList;
  long ReliefCandidateCount = 0;   // closers found by CloserCandidates
  long GeneralCandidateCount = 0;  // relievers found by ReliefCandidates
  long TopReliever = 0;            // slot of the general list's top reliever (0 = none marked)
  // Pitchers who may not come in from the bullpen because, on a team whose
  // pitchers also appear as batters, their name stands in the line-up or
  // their bench entry has been used.
  Table<bool, 10, PitcherSlotLimit> BullpenExcluded;
};
extern BullpenState bullpen;

// Makes a pitching change for the team. newPitcher: the slot of the pitcher
// brought in, 0 when nobody was (window left with Esc, no pitcher left, or
// 20 pitchers already used); after the warm-up view it means nothing.
// presetPitcher not 0: that pitcher comes in without choice or check (and
// the pitcher replaced is not marked used). warmupOnly: the window only
// starts pitchers throwing.
void Bullpen(long& newPitcher, long team, long presetPitcher, bool warmupOnly);

// The relievers the team has left: staff pitchers not used, not pitching now,
// rested (with the days-off rule), not in the line-up under their batting
// name (teams whose pitchers also bat), and, with games-started data,
// relievers by trade (fewer starts than games). count and last (the last slot
// counted) are 0 when none is left, and always once 20 pitchers have pitched.
void CountRelievers(long team, long& count, long& last);

// Fills list[1..count] with the bullpen window's lines (PitcherListLine and
// the slot); list[0] is unused. At most 25 lines.
void BuildBullpenList(long team, std::vector<SlotListEntry>& list, long& count, bool warmupView);

// Appends the score card of the game so far to the score-card file (or hands
// it to the printer for an "LPT" name) when one is set.
void SaveScoreCardNow();

// --- The steps of the computer's choice (exposed for tests) ------------------

// A pitcher may be chosen: unused, not excluded, not the team's pitcher now,
// and rested (RestDays 0, or the days-off rule off).
bool IsAvailableReliever(long slot, long team);
// The team's rotation record names the pitcher among its five starters, and
// starters may not relieve (blank spot-starter flag, or STARTERS-MAY-RELIEVE
// off).
bool IsRotationStarter(long slot, long team);
// Fill ReliefCandidateList and return the number listed.
long CloserCandidates(long team);
long ReliefCandidates(long team);
// The fallback when no list has anyone: slot 15, else the highest unused
// staff slot (rest not checked); 0 when nobody is left.
long DefaultCloser(long team);
// Draws one of the count candidates of ReliefCandidateList by weight. From
// the general list, the top reliever drawn after the 6th inning is put back
// with a chance of 1 in 4 and the pick repeated.
long PickReliever(long count, bool generalList);
