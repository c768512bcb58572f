// The program's tables as a new process has them, for a test that starts the
// program (WINMAIN) more than once in one test process. Header-only.
#pragma once

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/rotation.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/schedule.h"
#include "season/series.h"
#include "stats/highlights.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"

namespace testing_support {

inline void ResetProgramTables() {
  game = GameState{};
  teams = TeamModel{};
  rules = DHRulesState{};
  lineups = LineupState{};
  leagues = LeagueTables{};
  rotation = RotationState{};
  managedTeams = ManagedTeams{};
  gameOptions = GameOptionState{};
  schedule = ScheduleState{};
  series = SeriesState{};
  statFiles = StatFileState{};
  standings = StandingsState{};
  highlights = HighlightState{};
  simCounters = SimCounters{};
}

}  // namespace testing_support
