// Season-to-date values: before every game of a statistics run the players'
// totals of the run so far are copied from the totals in memory into the
// game's Sim tables and the pitchers' rest days (LoadSIMData). The pitcher's
// season line of the line-up screens (PitcherSeasonLine) and his rest days
// for the starter choice (PitcherRestDays) are in manager/stats_services.h.
#pragma once

// Fills the Sim tables and RestDays for the roster of team 1 or 2.
void LoadSIMData(long team);

// The at-bats the batter in the roster slot has so far in the statistics
// run: his season-to-date counter (loaded before the game) when performance
// focusing is on, else the at-bats of his record among the run's batting
// totals in memory; 0 when he has none.
long RunAtBats(long slot, long team);

// The earned-run average of a pitching record: 9 x earned runs / innings
// (extra outs as thirds), at most 99.9; 0 when he has less than one whole
// inning.
float SeasonEra(long innings, long extraOuts, long earnedRuns);
