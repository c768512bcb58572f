// Starting pitchers and the rotation.
//
// Before every game the computer names both teams' starters. Each team has a
// rotation record that lives for the whole run (and across an interrupted
// schedule, in the restart file .ROT): the team's rotation method, up to five
// rotation pitchers and a pointer to the last of them who started.
// ChooseStartingPitchers asks AutoPitcher for each team's rotation starter
// and, when spot starters are on, may replace him by another member of the
// staff drawn in proportion to games started. Every new pitcher of a game,
// starter or reliever, then gets a stamina factor from SetPitcherStamina,
// which scales how many pitches he may throw before the manager thinks of
// taking him out.
//
// Rotation methods (two characters, the second may be blank):
//   "S" + n   sequential: the next entry of a rotation of n
//   "R" + n   random: a random entry among the first n
//             (n 1-5; any other second character counts as 5; n is further
//             limited to the size of the staff)
//   1-9, 10-99  that pitcher: 1-5 the rotation entries, 6 and above the n-th
//             pitcher of the staff (roster slot 9 + n)
//   "A"-"J"   the 10th to 19th pitcher of the staff (roster slots 19-28)
//
// State lives in `rotation` (one instance; a test resets it with
// `rotation = RotationState{}`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/table.h"

constexpr long RotationTableLimit = 1500;  // records a run can hold
constexpr long RotationEntryCount = 5;     // rotation pitchers of a record

// A team's rotation record. The .ROT file stores it as 29 bytes, integers
// little-endian and signed:
//
//   offset width field
//     0     12   team key: the team's file name, cut to 12, blank-padded
//    12      2   rotation method, blank-padded
//    14      1   spot-starter flag: "Y" when spot starters were on for the
//                team when the record was made, else " "
//    15      2   rotation pointer: the entry (1-5) of the last sequential
//                start; 0 in a new record
//    17      2   reserved, 0
//    19     10   five roster slots of the rotation pitchers, entries 1-5;
//                0 = no pitcher
//
// In memory the texts are kept at exactly their widths.
struct RotationRecord {
  std::string TeamKey = std::string(12, ' ');
  std::string Method = std::string(2, ' ');
  std::string SpotStarterFlag = " ";
  int16_t Pointer = 0;
  int16_t Reserved = 0;
  Table<int16_t, 0, RotationEntryCount> Pitcher;  // entries 1..5
  bool operator==(const RotationRecord&) const;
};

constexpr size_t RotationRecordLength = 29;

// True for a method AutoPitcher can start a pitcher by: "S" or "R" first, a
// digit 1-9, or a letter "A"-"J".
bool IsRotationMethod(std::string_view method);

// The record's 29 bytes, field by field.
std::string EncodeRotationRecord(const RotationRecord& record);
// The same bytes after the end of `out`.
void AppendRotationRecord(std::string& out, const RotationRecord& record);
// The record of 29 bytes; std::invalid_argument for any other length.
RotationRecord DecodeRotationRecord(std::string_view bytes);

// What FindRotationRecord last found for a team file name: the index (0 for
// none) and the keys, exactly as stored, of the records that decided it
// (1..index, or every record for none). While those keys stand the answer
// stands, whatever else the table gains.
struct RotationLookup {
  std::string TeamFile;
  long Index = 0;
  std::vector<std::string> Keys;
};

struct RotationState {
  // Records 1..RotationCount are in use; element 0 is unused.
  Table<RotationRecord, 0, RotationTableLimit> RotationTable;
  long RotationCount = 0;
  // Stamina factor of each team's pitcher now in (team 1..2).
  Table<float, 0, 2> StaminaFactor;
  // The "Rotation List Full" window has been shown in this run; later
  // teams that find no room only hear the beep, so that an unattended run
  // does not stop at every game.
  bool RotationFullReported = false;
  // The last lookups, up to 32 (a game asks for its two teams again and again,
  // a season for every club of the league).
  std::vector<RotationLookup> Lookups;
};
extern RotationState rotation;

// Empties the rotation table for a new two-team series, schedule or
// series-list run.
void ClearRotationTable();

// The index 1..RotationCount of the first record whose key, trailing blanks
// removed, equals the team file name as the key stores it (cut to 12
// characters, trailing blanks removed), letter case aside; 0 when there is
// none. Reads only the table; the answer is kept (`Lookups`) and given again
// while the keys it was found among are unchanged.
long FindRotationRecord(const std::string& teamFile);

// Appends a record (the restart files and the spot-starter picker add theirs
// so); returns its index, or 0 when the table is full.
long AddRotationRecord(const RotationRecord& record);

// The rotation starter of team 1 or 2 by the method. Finds or makes the
// team's record; with store "Y" the method is written into the record,
// otherwise an existing record keeps its own. `starter` is a roster slot: 10,
// the first pitcher of the staff, whenever no other pitcher can be named.
void AutoPitcher(long team, const std::string& method, const std::string& store, long& starter);

// Names both teams' starters, visitors first: the rotation starter (a
// one-game pitcher option is used once and stays in the record), possibly
// replaced by a spot starter; then `PitcherOfTeam`, `np` = 1, `iyp`(1) and
// the stamina factor.
void ChooseStartingPitchers();

// The stamina factor of the team's pitcher now in; call it after `np` has
// been updated. A starter's factor comes from one draw on a bell curve: at
// most about 2.10, or 1.95 for a staff of 2.5 games per start or more, and
// at least about 0.93 or 0.87. A reliever's is drawn by the inning he enters:
// 1.0-2.0 before the 6th, 0.9-1.6 in the 6th and 7th, 0.8-1.4 later.
void SetPitcherStamina(long team);
