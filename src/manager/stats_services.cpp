/*
 * Both functions find a pitcher's record in the pitching totals by a key of team and name, take
 * index 0 as no record, and decode the fields they need from its text.
 */
#include "manager/stats_services.h"

#include <utility>

#include "stats/game_stats.h"
#include "stats/season_values.h"
#include "stats/stat_files.h"
#include "teams/team_model.h"

StatsServiceState statsServices;

long PitcherRestDays(long slot, long team) {
  // Checked before the fixed table is read, as that has rows only for slots 10 to
  // PitcherSlotLimit: slot 9 gives 0 with no lookup.
  if (slot < 10 || slot > PitcherSlotLimit || team < 1 || team > 2) return 0;
  if (statsServices.PitchingStatsLoaded) return statsServices.LoadedRestDays(slot, team);
  const long e = SearchPlayerRec(statFiles.PitcherStats, slot,
                                 TeamStatKey(team, Player(slot, team).PlayerName));
  if (e == 0) return 0;
  const std::string_view r = std::as_const(statFiles.PitcherStats)[e];
  return RestDaysToday(StatField(r, PitRestDays), StatField(r, PitRestDay));
}

void PitcherSeasonLine(long team, long statId, long& wins, long& losses, long& saves, float& era) {
  // Cleared before the checks, so that each early return leaves zeros, not the caller's old
  // values.
  wins = losses = saves = 0;
  era = 0.0f;
  if (!StatRunSet() || team < 1 || team > 2 || statId < 0 || statId > RosterSlots) return;
  const long e = SearchPlayerRec(statFiles.PitcherStats, statId,
                                 TeamStatKey(team, teams.StatName(statId, team)));
  if (e == 0) return;
  // A view, not a copy: read the fields before anything changes the totals.
  const std::string_view r = std::as_const(statFiles.PitcherStats)[e];
  wins = StatField(r, PitWins);
  losses = StatField(r, PitLosses);
  saves = StatField(r, PitSaves);
  era =
      SeasonEra(StatField(r, PitInnings), StatField(r, PitExtraOuts), StatField(r, PitEarnedRuns));
}
