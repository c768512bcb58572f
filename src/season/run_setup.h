// The set-up of a schedule or series-list run: from the main menu's "S" and
// "E" choices (file, filter, statistics file of the schedule's list, default
// rotation, designated hitter and automatic runner, statistics recording) and
// from a schedule or series file named on the command line, up to the first
// game's set-up.
#pragma once

#include "shell/main_menu.h"

// "S": the schedule choice. Returns NextGameSetup when the run starts, the
// main menu otherwise.
NextStep ScheduleChoice();
// "E": the series-list choice.
NextStep SeriesListChoice();

// A schedule named on the command line (the file is known to exist).
NextStep StartScheduleRun();
// A series file named on the command line (the file is known to exist).
NextStep StartSeriesRun();

// The common end of a run's set-up from the menus: "More Simulation Options",
// the league averages, standings mode when there is no delay and no pause,
// both teams to the computer. Returns NextGameSetup.
NextStep StartRun();

// The rotation table, the user-managed teams and the standings afresh: the
// main menu's "T", "S" and "E" each start with them empty.
void ClearRunTables();

// Closes the run's schedule or series file and forgets the schedule filter
// (part of resetting a run).
void ResetSeasonPlay();
