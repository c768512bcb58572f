#include "season/game_commit.h"

#include <utility>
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
  changes.reserve(64);  // a game changes a few dozen stretches of the files
  if (!CollectStatChanges(changes, frame.GamesPlayed + 1)) return false;
  if (settings.ScheduleModeOn) {
    AddRestartChanges(changes, true);
    AddScheduleListChange(changes);
  }
  // The record is written now (a killed run keeps the game); its flush and
  // the files' writes come within 100 ms of play or before the next wait.
  return CommitStatChanges(std::move(changes), "The statistics of this game", false);
}
