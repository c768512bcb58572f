#include "platform/prof_tmp.h"
#include "season/game_commit.h"

#include <vector>

#include "platform/journal.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/stat_files.h"

bool CommitGame() {
  if (!StatRunSet() || !StatTablesLoaded()) return true;
  if (statFiles.SaveFailed) return false;
  // The game just played is counted in every file of the commit.
  std::vector<platform::JournalChange> changes;
  { PROF(2, "Collect"); if (!CollectStatChanges(changes, frame.GamesPlayed + 1)) return false; }
  if (settings.ScheduleModeOn) {
    { PROF(3, "AddRestart"); AddRestartChanges(changes, true); }
    { PROF(4, "ScheduleList"); AddScheduleListChange(changes); }
  }
  // The record is written now; its flush and the files' writes are made
  // while the next game is played.
  PROF(5, "CommitStatChanges");
  return CommitStatChanges(changes, "The statistics of this game", false);
}
