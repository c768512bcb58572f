// The manager step of a pass of the pitch loop: after the pitch input has
// collected the people's orders and before the pitch. The computer manager
// decides for its side(s), conflicting play orders are settled, the infield
// drawn in is narrated, and at most one requested action is carried out (the
// documentation, the score card, the box score, a bullpen call, a pitching
// change with the computer's double switch, a pinch runner, a pinch hitter, a
// substitution, a view of a line-up, or a swap of defensive positions).
//
// A pass that carries out an action throws no pitch: the loop goes back to
// the batter display, so several actions can follow one another before one
// pitch. A pass without an action first records the positions played after a
// change of the defence, then goes on to the pitch.
#pragma once

// Runs the step. Returns TRUE when an action was carried out (back to the
// batter display), FALSE when the pass goes on to the pitch.
bool ManagerStep();

// The computer's choice to try a double switch with the new pitcher now in
// (after a pitching change of a computer-managed fielding team with no
// designated hitter and NO-DOUBLE-SWITCH off): none in the 9th inning with no
// outs for a pitcher whose pitch-count limit is below 22; always for one
// whose limit is above 32 (other than in that 9th-inning case); otherwise a
// coin flip (one draw).
bool WantsDoubleSwitch(long pitchCountLimit);

// Marks every fielder of the team in batting slots 1-9 (pitcher and
// position 0 aside) as having played his position in this game.
void RecordFieldingPositions(long team);
