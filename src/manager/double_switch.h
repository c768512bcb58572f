// The computer's double switch: right after a new pitcher has taken the
// pitcher's batting slot, a bench player replaces one of the three fielders
// who batted last, and the two newcomers trade batting slots, so that the new
// pitcher bats later and a position player takes the pitcher's slot, which is
// coming up soon. It works on the fielding team (`TeamInField`).
#pragma once

#include <vector>

constexpr long SwitchCandidateLimit = 20;

// done: TRUE when a double switch was made; then incomingSlot is the batting
// slot (the pitcher's former one) that now holds the bench player brought in,
// and outgoingSlot the bench slot that now holds the fielder taken out. When
// done is FALSE the other two are not written.
void DoubleSwitch(bool& done, long& incomingSlot, long& outgoingSlot);

// The bench slots (at most 20, in slot order) that could play position q for
// the fielding team: unused, named, not a pitcher of this game, and able to
// play q (by his listed positions, or by the position rule when he lists none).
std::vector<long> ListSwitchCandidates(long q);
