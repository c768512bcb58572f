// What the starting-pitcher choice and the line-up screens need of the season
// statistics: a pitcher's rest days and his season line, read from the
// pitching totals of the statistics run (stats/stat_files.h).
//
// `statsServices` holds a fixed table of rest days that stands in for the
// pitching totals while PitchingStatsLoaded is set (tests of the starter
// choice use it); the program never sets it. A test resets it with
// `statsServices = StatsServiceState{}`.
#pragma once

#include "shell/globals.h"
#include "shell/table.h"

struct StatsServiceState {
  // The fixed table below answers PitcherRestDays instead of the totals.
  bool PitchingStatsLoaded = false;
  // Rest days by roster slot 10..35 and team 0..2; read only while
  // PitchingStatsLoaded.
  Table2<long, 10, PitcherSlotLimit, 0, 2> LoadedRestDays;
};
extern StatsServiceState statsServices;

// Days of rest the pitcher in the roster slot still needs before he should
// start: the rest field of his pitching record (found by the team and his
// name), in a schedule run less the days since his last game (0..4); 0 when
// he has no record, outside a statistics run, and for a slot that is not a
// pitcher's (slot 0 included).
long PitcherRestDays(long slot, long team);

// The pitcher's season-to-date wins, losses, saves and earned-run average
// (9 x earned runs / innings, at most 99.9, 0 below one whole inning); all 0
// without a statistics run or a record.
void PitcherSeasonLine(long team, long statId, long& wins, long& losses, long& saves, float& era);
