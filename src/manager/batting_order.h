// The computer's batting-order maker.
//
// Given a team whose nine starters are in batting slots 1-9 (each with his
// fielding position), AdjustBattingOrder rearranges those nine players among
// the nine slots from each player's own season line in the team file. It never
// brings in or removes a player and never changes a position, and it draws no
// random numbers: the same starters always give the same order.
//
// The order, by priority: the pitcher bats ninth without the designated
// hitter; with the team's batting-order letter "F" the team file's own order
// comes back for the players who belong to it; then the best OPS bats third,
// the best run producer (runs batted in per plate appearance) fourth, the two
// best base stealers first and second, and the best sluggers fifth to eighth.
// Ties go to the player in the lower-numbered slot.
#pragma once

// Rebuilds the batting order of team 1 or 2. Reads `DHInUse` and the team's
// `OptimizeOrder` (only "F" changes what it does; whether to run at all is the
// caller's choice). On a run-time error it shows "BO_Error" and the error
// number at row 10, column 30, waits for a key and leaves the exchanges made so
// far in place.
void AdjustBattingOrder(long team);

// The rates of one batter that the order is built from, in single precision.
// SLG, OBP and OPS are 0 without at-bats; the run and steal rates are 0
// without plate appearances (at-bats plus walks).
struct BatterRates {
  float SLG = 0, OBP = 0, OPS = 0;
  float RunRate = 0;    // runs batted in per at-bat or walk
  float StealRate = 0;  // stolen bases per 600 at-bats and walks
};
// The rates of the batter now in the slot.
BatterRates SlotBatterRates(long slot, long team);
