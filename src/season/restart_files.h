// Restart files of a schedule run with a statistics file, named after the
// statistics base (WritePath + StatFileBase + extension):
//   ".RES" one 30-byte record, the place in the schedule:
//      0 text 12  schedule file name with ".SCH", blank-padded
//     12 text 8   date "MM/DD/YY" of the current date record
//     20 i16      slot about to be played or being played
//     22 i16      games of that slot's series already played
//     24 i16      games of that slot's series
//     26 i32      games completed in the run
//   ".ROT" the rotation table, 29-byte records (manager/rotation.h)
//   ".STD" the standings table, 26-byte records (stats/standings.h)
// Integers little-endian. In a schedule run the three files are written with
// every game's commit (stats/stat_files.h), so that a run killed or stopped
// by a signal resumes after the last game committed; a failed write is
// reported, keeps the last commit's files and stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/journal.h"

constexpr size_t RestartRecordLength = 30;

struct RestartRecord {
  std::string ScheduleFile;  // 12
  std::string ScheduleDate;  // 8
  int16_t ScheduleSlot = 0;
  int16_t SeriesGamesPlayed = 0;
  int16_t GamesToPlay = 0;
  int32_t GamesPlayed = 0;
};

std::string EncodeRestartRecord(const RestartRecord& r);
// std::invalid_argument for any length but 30.
RestartRecord DecodeRestartRecord(const std::string& bytes);

// Writes the three files from the run (or, once the schedule has been played
// to its end, deletes them). Nothing outside a schedule run or without a
// statistics file. False after a message when a file could not be written.
bool SaveRestartFiles();
// The changes of the three files for the run's place (their removal once the
// schedule has been played to its end); with `gameJustPlayed` the game that
// just ended counts as played (a game's commit comes before the count).
void AddRestartChanges(std::vector<platform::JournalChange>& changes, bool gameJustPlayed);

// Where an earlier run of the schedule stopped.
struct ResumePoint {
  bool Found = false;  // a ".RES" was read
  std::string ScheduleFile, ScheduleDate;
  long ScheduleSlot = 0, SeriesGamesPlayed = 0, GamesToPlay = 0;
};

// Reads the restart files of the statistics base when they exist: the place
// (returned), GamesPlayed, the rotation and standings tables (at most their
// capacity; a partial last record is dropped). False after a message when
// ".RES" belongs to another schedule or is damaged; the files are left alone.
bool ReadRestartFiles(ResumePoint& point);

// Positions the run's schedule at the game to play: reads the restart files,
// turns sound effects off, opens the schedule and scans it from the start,
// applying the options of every slot passed. True when a game is ready (its
// teams in VisitorTeamFile and HomeTeamFile); false after a message when
// nothing is left to play or the saved place is not in the schedule.
bool ResumeSchedule();
