// What the starting-pitcher choice needs of the season statistics: a
// pitcher's rest days and season line. The statistics subsystem will own
// these; until it is built they answer as they do when no pitching statistics
// are loaded (0 rest days, an empty season line).
//
// State lives in `statsServices` (one instance; a test resets it with
// `statsServices = StatsServiceState{}`).
#pragma once

#include "shell/globals.h"
#include "shell/table.h"

struct StatsServiceState {
  // Pitching statistics are loaded for the run.
  bool PitchingStatsLoaded = false;
  // The rest-days field of each pitcher's loaded record (roster slot 10..35,
  // team 0..2), as the schedule's dates leave it; read only while
  // PitchingStatsLoaded.
  Table2<long, 10, PitcherSlotLimit, 0, 2> LoadedRestDays;
};
extern StatsServiceState statsServices;

// Days of rest the pitcher in the roster slot still needs: 0 when no pitching
// statistics are loaded or the slot is not a pitcher's (slot 0 included).
long PitcherRestDays(long slot, long team);

// The pitcher's season-to-date wins, losses, saves and earned-run average
// from his loaded pitching record; all 0 when none is loaded.
void PitcherSeasonLine(long team, long statId, long& wins, long& losses, long& saves, float& era);
