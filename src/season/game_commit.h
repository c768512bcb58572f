// The commit of a game of a statistics run: after the last out, once the
// game has been recorded and booked in the standings, everything a later run
// reads of it goes to disk as one commit through the set's journal (the
// design is described in stats/stat_files.h): its ".STS" record, the totals
// records it changed, its highlights, and in a schedule run the restart
// files with the game counted (".RES", ".ROT", ".STD") and the schedule
// header's list. A run killed or stopped by a signal afterwards resumes after
// this game; one killed before the commit point replays this game. A commit
// that fails leaves the last one as it was, is reported once and stops the
// run (statFiles.SaveFailed).
#pragma once

// FALSE when the commit failed (after the message); TRUE also when there is
// nothing to commit (no statistics run).
bool CommitGame();
