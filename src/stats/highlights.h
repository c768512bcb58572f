// Highlights: one-line notes about a notable performance (strikeouts, hits,
// runs batted in, a cycle, a no-hitter, the end of a long hitting streak).
// RecordHighlight keeps each one in the run's log (the "Hi-Lites" list of the
// standings), in the game's list of at most five (shown with the StarBox box
// score) and, in a statistics run, as a line of the ".STH" file.
//
// ".STH" (WritePath + StatFileBase + ".STH"): text, lines ending in CR LF,
// appended; each line is the game number left-justified in 6 columns followed
// by the whole highlight text. An append that fails is reported; the lines
// before it stay.
//
// State lives in `highlights` (one instance; a test resets it with
// `highlights = HighlightState{}`).
#pragma once

#include <string>

#include "shell/table.h"

constexpr long HighlightLogLimit = 400;
constexpr long GameHighlightLimit = 5;
constexpr size_t HighlightTextWidth = 40;

// One entry of the run's log: the game number and the text cut to 40.
struct HighlightRecord {
  long GameNumber = 0;
  std::string Text;
};

struct HighlightState {
  std::string HighlightText;                                  // the highlight being recorded
  Table<HighlightRecord, 0, HighlightLogLimit> HighlightLog;  // 1..HighlightCount
  long HighlightCount = 0;                                    // reset with the run
  Table<std::string, 0, GameHighlightLimit> GameHighlights;   // 1..GameHighlightCount
  long GameHighlightCount = 0;                                // reset before each game
  bool StarBoxGame = false;  // this game logged a highlight: its box score goes to StarBox
};
extern HighlightState highlights;

// HighlightText := the player's full name (first name, last name), "," and
// the detail ("Pat Doyle, 5 hits"). Nothing for a stat id outside 1..51.
void FormatHighlight(long statId, long team, const std::string& detail);
// Records HighlightText in the log (while it has room; this also marks the
// game for StarBox), in ".STH" during a statistics run, and in the game's
// list (while it has room).
void RecordHighlight();
// The ".STH" line of a highlight of game n.
std::string HighlightFileLine(long gameNumber, const std::string& text);
// Empties the run's log (a new run).
void ClearHighlightLog();
