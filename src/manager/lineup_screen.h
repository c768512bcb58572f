// The line-up card of a person's team: the batting order and the bench with
// their team-file statistics, the opposing starting pitcher, and exchanges of
// players by their numbers. Before the first pitch any two players of the
// batting order and the bench can change places and "M" lets the computer
// make the line-up; once the game has started only substitutions are
// possible (a bench player replaces a player of the batting order, who
// leaves the game for good), each logged on the score card, with the offer
// of a double switch right after a pitching change.
//
// BuildRosterView and PrintLineupListing make and print the roster card; the
// game loop's read-only line-up views use them too. State lives in
// `lineupScreen` (a test resets it with `lineupScreen = LineupScreenState{}`).
#pragma once

#include <string>

#include "shell/globals.h"
#include "shell/table.h"

constexpr long RosterViewLineCount = RosterSlots + 4;  // 55 lines of the card
constexpr long RosterViewLineWidth = 140;

struct LineupScreenState {
  // The roster card, lines 1..55 of 140 characters; a line beginning with
  // "~" is a heading. Empty lines are past the end of the card.
  Table<std::string, 0, RosterViewLineCount> RosterViewLines;
};
extern LineupScreenState lineupScreen;

// The card's lines (without the padding to 140).
std::string BatterHeading(long team);
std::string PitcherHeading();
std::string BatterLine(long slot, long team);   // 114 characters
std::string PitcherLine(long slot, long team);  // 70 characters
// The opposing pitcher's line (69 characters) for the pitcher now in for
// the team.
std::string OpposingPitcherLine(long team);

// Fills RosterViewLines with the lines of slots first..last (stopping at an
// empty name), a heading before each change between batter and pitcher
// lines when `headings` is set; lastSlot = the last slot listed.
void BuildRosterView(long team, long first, long last, bool headings, long& lastSlot);

// Prints part of RosterViewLines from screen row `screenRow` down: lines
// first..first+fixedLines-1 first (they do not scroll vertically), then
// lines from first + rowOffset + fixedLines on, until rowCount rows are
// printed or the card ends. Each row: its first fixedWidth characters at
// screenCol (a heading without its "~"), then the rest of the line from
// character colOffset + fixedWidth + 1 on, in totalWidth - fixedWidth.
void PrintLineupListing(long first, long rowCount, long rowOffset, long colOffset, long screenRow,
                        long screenCol, long fixedLines, long fixedWidth, long totalWidth);
// The short form the line-up views use: rowCount lines from `first` at
// (row, col), 20 characters fixed, the rest shifted by colOffset.
void PrintLineupListing(long first, long rowCount, long row, long col, long colOffset);
// Erases the roster card.
void ClearRosterView();

// The line-up screen of team 1 or 2; runs until the manager leaves with
// Escape. changed = a player of the batting order was exchanged.
void LineUp(long team, bool& changed);
