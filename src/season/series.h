// Series lists: the ".SER" text files of the data folder, one pairing of
// game options per line ("/V:LAKEPORT /H:CINDER /N:3"). Empty or all-blank
// lines are passed over. A line's "/N:" gives its number of games (1 when
// none). The run's series file ("file 2") stays open while the list is played.
#pragma once

#include <string>
#include <vector>

#include "console/forms.h"

struct SeriesState {
  bool SeriesFileOpen = false;
  std::vector<std::string> Lines;  // the file's lines, read at the start
  size_t NextLine = 0;             // index of the next line to read
};
extern SeriesState series;

// The games of DataPath + SeriesFile: per non-blank line the "/N:" number
// (rounded; 0 when it is no number) or 1. 0 when the file cannot be read.
// A line's number and the sum are each held to kMostGames games either way
// (game_options.h); `cut`, when given, tells whether that happened.
long CountSeriesGames(bool* cut = nullptr);

// Opens the series file and applies its first line (even a blank one) as
// game options. False after a message when the file cannot be read.
bool StartSeriesList();
// The next line with text applied as game options; false at the end of the
// file (which is then closed).
bool NextSeriesLine();
void CloseSeriesFile();

// --- Two-team series ---------------------------------------------------------

// Draws the "Simulation Options" window below the row offset and fills the
// form with its 8 fields: the number of games, the automatic line-ups and
// batting orders of both teams, the designated hitter, the automatic runner
// and spot starters.
void SimOptionsForm(int rowOffset, int& fieldCount, FormArrays& form);
// Edits the form (ESC or the close gadget accept) until every value passes:
// at least one game; "Y" or "N" in fields 2, 3, 6, 7 and 8; "Y", "N", "C" or
// "F" in fields 4 and 5. A refused value beeps and the form reopens on it.
void SimOptionsEdit(int fieldCount, int startField, FormArrays& form);
