// The preferences: "BASEBALL.CFG" and the command line turned into the
// settings every other part of the game reads.
//
// "BASEBALL.CFG" is an optional text file in the home folder (lines end in
// LF, CR LF or CR). Each line is compared, upper-cased, with the keys in a
// fixed order from column 1; the first key that matches takes the line. The
// values keep their case (file names, folders and commands), except one-letter
// answers, which are upper-cased. A line that matches no key is the HILITE
// line (columns 1-6 "HILITE"), a league-average line (a four-digit year or
// "DEF " in columns 1-4), or is passed over.
//
// A "\" in a folder or file name stands for "/". DATA-PATH= and WRITE-PATH=
// end in "/" when set; an empty value means the current folder.
#pragma once

#include <cstdint>
#include <string>

#include "shell/main_menu.h"
#include "shell/table.h"

// One league and season of the league-average lines (or a league's "DEF "
// line). Rates are per estimated plate appearance.
struct LeagueAverageRecord {
  std::string Key;     // columns 1-4: the year, or "DEF "
  std::string League;  // column 5: the league letter
  float WalkRate = 0;
  float StrikeoutsPerOut = 0;
  float StrikeoutRate = 0;
  float SingleRate = 0;
  float DoubleRate = 0;
  float TripleRate = 0;
  float HomeRunRate = 0;
  int16_t TeamCount = 0;
  int32_t Innings = 0;
  int32_t Hits = 0;
  int16_t Doubles = 0;
  int16_t Triples = 0;
  int16_t HomeRuns = 0;
  int16_t Walks = 0;
  int16_t Level = 100;  // level of play in percent
  // Its line could not be played with and was refused with a message; the
  // built-in values stand in for it.
  bool Refused = false;
};

constexpr int kLeagueAverageLimit = 300;

// Console sizes that the preferences and the options accept: the game's
// screens are laid out for at least 25 x 80.
constexpr long kMinConsoleRows = 25, kMaxConsoleRows = 99;
constexpr long kMinConsoleCols = 80, kMaxConsoleCols = 199;

// The records of the league lines in file order, 1..LeagueAverageCount.
struct LeagueAverageTable {
  Table<LeagueAverageRecord, 0, kLeagueAverageLimit> LeagueAverages;
  int LeagueAverageCount = 0;
};
extern LeagueAverageTable leagueAverages;

// The preferences step of the frame. On the first run (ModeLetter empty) it
// reads the file and the command line, sets up the console, shows the
// start-up lines, loads the message file, prepares the background page, and
// then starts a run named on the command line or shows the title screen. On a
// re-run (ModeLetter "P") it stops after the command line and goes back to
// the main menu; the console size keys are passed over then.
NextStep ReadPreferences();

// --- The pieces of ReadPreferences, for the main menu's re-read and tests ---

// Every default of the preferences (the settings that the file can give and
// that start over on every read).
void SetPreferenceDefaults();

// Reads "BASEBALL.CFG" (or the file at `path`): the league-average table
// starts over, every line is applied in turn. A missing file changes nothing.
// Returns false when there was no such file.
bool ReadPreferencesFile(const std::string& path);

// Applies one line of the preferences file. `rereading` passes over the
// console size keys (the console keeps its size on a re-read).
void ApplyPreferenceLine(const std::string& line, bool rereading);

// The HILITE line and a league-average line, with their warnings.
void ApplyHiliteLine(const std::string& line);
void ApplyLeagueAverageLine(const std::string& line);

// The number rule of the file: leading blanks skipped, the number ends at the
// first character that cannot continue it, no digits give 0; rounded to the
// nearest whole number, halves to the even one.
long PreferenceNumber(const std::string& text);

// The command line (or the first line of the file that a lone "/CMD:" switch
// names) applied through the option parser.
void ApplyCommandLine(const std::string& commandLine);

// The layout origin of the 25 x 80 area, centred in the console.
void ComputeLayoutOrigin();
