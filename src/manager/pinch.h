// Pinch hitters and pinch runners: a bench player comes into the batting
// team's line-up for the batter due up, or for a runner on base.
//
// For a computer-managed batting team the substitution the computer manager
// chose is made without a window; for a person's team the bench is shown in
// a window (ineligible players marked "x"), the user picks a player (and, for
// a pinch runner with two or three runners on, the base), and ineligible
// picks are refused with a message. The players are moved, the one taken out
// is marked as having left the game, and the change goes into the score card.
// The game loop narrates it and redraws the panels after the call.
#pragma once

#include <string>
#include <vector>

#include "console/pick_list.h"

constexpr long BenchListLimit = 30;

// slot in: the computer's pick (0 for a person's team). Out: the roster slot
// the player who came in was taken from (now holding the batter replaced), or
// 0 when no substitution was made. The batter replaced is in `BattingSlot`.
void PinchH(long& slot);

// slot as for PinchH. runner: the batting slot (1-9) of the runner replaced;
// in, the computer's choice; out, the runner the user chose.
void PinchR(long& slot, long& runner);

// The 73-character bench line of the batting team's roster slot.
std::string BenchLine(long slot, long team);
// Fills list[1..count] with the batting team's bench (list[0] unused): slots
// after the staff, in order, up to the first empty name; at most 30.
void BuildBenchList(long team, std::vector<SlotListEntry>& list, long& count);
