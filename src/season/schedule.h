// Season schedules: the ".SCH" files of the data folder. A schedule is a file
// of fixed-length records: record 1 a header, then one record per date with
// up to 15 (older files: 7) game slots of visiting team, home team and game
// options. A schedule run plays the slots in file order, date by date.
//
// Record lengths: 430 bytes (15 slots) or 210 bytes (7 slots), decided by the
// file's size; a size that fits both is read as 430 unless only the 210
// reading finds dates in the date records.
//
// Header (record 1), columns from 1:
//    1      "D" (every reader passes over it)
//    2      blank
//    3-10   8 NUL bytes in a new file
//   11-18   blank
//   19-178  ten statistics-file names of 16 characters; the first all-blank
//           name ends the list
//  179-end  blank
// Date record: column 1 "D" = deleted, 3-10 "MM/DD/YY", slot k from column
// 11 + 28 (k - 1): visitor stem (8), home stem (8), game options (12).
//
// The run's schedule cursor and the filter live in `schedule`; a test resets
// it with `schedule = ScheduleState{}`. The schedule date and the last-game-
// of-date flag are in `settings` (the game screen and the end of a game read
// them).
#pragma once

#include <string>
#include <vector>

#include "console/forms.h"
#include "platform/journal.h"
#include "shell/globals.h"
#include "shell/table.h"

constexpr size_t ScheduleLongRecord = 430;
constexpr size_t ScheduleShortRecord = 210;
constexpr long ScheduleStatFileLimit = 10;
constexpr size_t ScheduleStatNameWidth = 16;

struct ScheduleState {
  std::string ScheduleRecord;  // the current date record (or the header)
  long ScheduleSlot = 0;       // slot of the current record, 1..SlotsPerDate
  long SlotsPerDate = 15;
  long SlotOffset = 10;       // 10 + SlotWidth x (ScheduleSlot - 1)
  bool GameSelected = false;  // the slot's game passes the filter
  // The filter of the run ("" = no filter).
  std::string FilterLeague, FilterTeam, FilterDateFrom, FilterDateTo;
  // The header's list of statistics files, 1..ScheduleStatFileCount.
  Table<std::string, 0, ScheduleStatFileLimit> ScheduleStatFiles;
  long ScheduleStatFileCount = 0;

  // The run's schedule file ("file 2"): its records as read at the start of
  // the run, and the record the cursor stands on.
  bool ScheduleFileOpen = false;
  std::string FileBytes;
  size_t RecordLength = 0;
  long RecordCount = 0;
  long RecordNumber = 0;
  // No further date record is left: the schedule has been played to its end
  // (set by the next-game step, read by the restart files).
  bool ScheduleFinished = false;
  // The statistics set (WritePath + StatFileBase) the header's list was last
  // seen to hold in this run: a game's commit then leaves the header alone.
  std::string ListedSet;
};
extern ScheduleState schedule;

// The record length of a schedule file of these bytes: 430, 210, or 0 when
// the size fits neither. A size that fits both is 430 unless the 430 reading
// finds no dates where the 210 reading does.
size_t ScheduleRecordLength(const std::string& bytes);
// The header record of a new schedule file of that record length.
std::string NewScheduleHeader(size_t recordLength);
// The league letter of a team-file stem: the 5th character after a four-digit
// season ("1998NHWK" -> "N"), otherwise the 3rd ("98AHWK" -> "A"), upper-cased.
std::string TeamLeague(const std::string& stem);

// The number of games of DataPath + ScheduleFile that pass the filters (empty
// texts: no filter); a "/N:" switch in a slot counts its games. Sets
// SlotsPerDate and leaves settings.ScheduleDate at the last date read. 0 when
// the file is missing or its size fits no record length.
long CountScheduleGames(const std::string& league, const std::string& team,
                        const std::string& firstDate, const std::string& lastDate, long slotWidth,
                        long visitorCol, long homeCol, long optionsCol);

// Reads slot ScheduleSlot of ScheduleRecord: the team stems, its options
// (applied), LastGameOfDate and GameSelected.
void ParseScheduleSlot();

// The "Schedule Filter" dialog; sets the four filter settings. exitKey is
// KEY_F3 when the user cancelled.
void ScheduleFilter(int& exitKey, int& fieldCount, FormArrays& form);

// The header's statistics-file list: read into ScheduleStatFiles, blanked on
// disk, or updated with StatFileBase ("DEL" removes it, anything else adds
// it). Update does nothing outside a schedule run or with PROTECT-SCH on.
// While a statistics run is open the header is written in place through the
// set's journal, else through the atomic replace; a failed write is reported
// and false returned.
void ReadScheduleStatList();
bool ClearScheduleStatList();
bool UpdateScheduleStatList(const std::string& mode);
// For a game's commit: the header with StatFileBase added to the list, as a
// change of the schedule file, when the list does not hold it yet (nothing
// outside a schedule run, with PROTECT-SCH on, or when the list is full).
void AddScheduleListChange(std::vector<platform::JournalChange>& changes);

// The run's schedule file: reads DataPath + ScheduleFile whole and puts the
// cursor on the header. False (after a message) when it cannot be read.
bool OpenScheduleFile();
void CloseScheduleFile();

// The next game of a schedule run after a finished pairing: the next slot
// with both teams that passes the filter (restart files written before each
// slot is tried when the user manages a team), or, at the end of the
// schedule, the restart files removed, the statistics file taken off the
// header list and the file closed. True when a game is ready.
bool NextScheduleGame();

// Applies a series line or schedule slot as game options. Switches that would
// change the run's own files mid-run (statistics base, write folder, schedule
// and series files and modes) are refused when keepRunFiles is set.
void ApplyFileOptions(const std::string& text, bool keepRunFiles);

// The schedule editor: the record browser on the file (its trailing blanks
// removed), with its record form; returns when the list is left with ESC. A
// new or empty file is made anew with its header. A file whose size fits no
// record length is refused with a message, and so is one whose size fits both
// lengths without dates that tell them apart.
void EditScheduleFile(const std::string& name);
