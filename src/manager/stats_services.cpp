#include "manager/stats_services.h"

StatsServiceState statsServices;

long PitcherRestDays(long slot, long team) {
  if (!statsServices.PitchingStatsLoaded) return 0;
  if (slot < 10 || slot > PitcherSlotLimit || team < 1 || team > 2) return 0;
  return statsServices.LoadedRestDays(slot, team);
}

void PitcherSeasonLine(long /*team*/, long /*statId*/, long& wins, long& losses, long& saves,
                       float& era) {
  wins = losses = saves = 0;
  era = 0.0f;
}
