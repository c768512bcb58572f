// The team data file (".DAT"): one text file per team, fixed columns, written
// by the user with a text editor; the game only reads it.
//
// Layout (columns from 1; a line shorter than 100 characters is padded with
// blanks; LF, CR LF and CR all end a line):
//
//   ;...                 comment
//   ##                   end of the data; nothing after it is read
//   *A       E2024Harbor header: 2 league, 10 division, 11-14 season, 13-24 team
//                        label; 62-63 "ER", 65-67 "SB", 68-70 "CS" say which
//                        columns the player lines carry
//   nine batting lines   slots 1-9 in batting order (position 1 = the pitcher's
//                        batting entry, 10 = designated hitter)
//   the pitchers         slots 10 .. at most 35
//   *                    closes the staff
//   the bench            up to slot 51
//   *WL=..,PE=..,...     options lines, after the staff is closed
//
// Player line: 5 platoon mark, 7-8 position, 10-27 "Surname,First", 28-30 AB
// (IP), 32-34 H, 36-38 2B, 40-42 3B, 44-46 HR, 48-50 BB, 51 hit-by-pitch
// letter, 52-54 SO, 56-58 RBI (ERA x 100), 60 hand, 62-64 errors or fielding
// thousandths (W), 65-67 SB (L), 66-67 speed 1-9 when the header has no "SB",
// 68-70 CS (SV), 72-74 G, then (games, position letter) pairs at 76-78/80,
// 82-84/86, 88-90/92, 94-96/98 (a pitcher's pair 1 is his games started).
// A pitcher's line also has his hitting letter in 81 and his own batting line
// at 83-85 AB, 87-89 H, 91-92 HR, 94-96 BB, 98-100 SO.
//
// Numbers may stand anywhere in their columns; a blank or non-numeric field
// is 0 (an at-bats or innings field 1); fractions round to the nearest
// integer, halves to even ("PE=" percentages keep their fractions). A line
// of blanks only is passed over like an empty one.
//
// The loader refuses, with a message that names the file and the line, and
// `TeamLoadFailed` set, what the game cannot play with: a missing file, no
// header line before the first player, a player line without a surname, a
// negative number in a column that is read and cannot be negative (a pair's
// games, a speed rating and the steal columns of a file without steal data
// may be), a position code above 10, a staff that runs past slot 35, no
// closing "*" after the staff, and a batting order in which nobody plays one
// of the fielding positions 2-9.
#pragma once

#include <string>

// Loads the team whose index (1 or 2) is in `TeamAtBat` from `DataPath` +
// its `TeamFile` (".DAT" appended when the name has no extension) and works
// out the derived values. Sets `TeamLoadFailed` when the file is missing or
// refused.
//
// A file is parsed once: a later load of it, while its size, modification
// time and inode are those it was read with, copies the values of that
// parse and works out afresh only what depends on more than the file (the
// league averages, the park factors, the colours, the logo and photograph
// files on disk). A file changed on disk is read again.
void LoadTeamData();

// Forgets the files loaded so far: the next load of each reads it again.
void ForgetLoadedTeamFiles();

// A player's speed rating 1..9 from his stolen bases, caught stealing, times
// on first (singles and walks), triples, at-bats, home runs and strikeouts.
long SpeedFromSteals(long sb, long cs, long timesOnFirst, long triples, long ab, long hr, long so);

// The value of a team-file number field: the number written anywhere in the
// text, blanks around it allowed, rounded to the nearest integer (halves to
// even); 0 when it holds no number. `negative` is set when the number is
// below 0.
long TeamFileNumber(const std::string& field, bool* negative = nullptr);

// The number written anywhere in the text, fraction kept; 0 when it holds no
// number (the park percentages of "PE=").
double TeamFileReal(const std::string& field);
