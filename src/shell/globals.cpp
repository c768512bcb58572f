/*
 * Defines the process-wide constant tables and start-up state, and fills the tables from literal
 * arrays. FillConstantTables has to run before anything reads a table, because static
 * initialization alone puts none of these values in.
 */
#include "shell/globals.h"

ConstantTables constants;
StartupState startup;

void FillConstantTables() {
  ConstantTables& t = constants;
  // Starting from a fresh value makes a repeated call harmless and leaves entries skipped below,
  // such as PositionPlace[0], at their defaults.
  t = ConstantTables{};
  static const char* const kPlaces[] = {"",      "the mound", "the catcher", "first",
                                        "second", "third",     "short",       "left",
                                        "center", "right"};
  for (int i = 1; i <= 9; ++i) t.PositionPlace[i] = kPlaces[i];

  static constexpr float kRange[] = {0.0f, 1.0f, 1.0f,  2.2f,  5.7f, 2.9f,
                                     4.8f, 1.85f, 2.45f, 1.85f, 0.0f};
  static constexpr float kFielding[] = {0.0f,   .952f, .990f, .993f, .981f, .953f,
                                        .967f, .977f, .984f, .981f, .999f};
  for (int i = 0; i <= 10; ++i) {
    t.RangeFactorNorm[i] = kRange[i];
    t.FieldingPctNorm[i] = kFielding[i];
  }

  static constexpr int kOut[] = {0, 1, 1, 2, 3, 3, 4, 4, 4, 5, 6};
  static constexpr int kHit[] = {0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
  static constexpr int kStrikeout[] = {0, 3, 3, 4, 5, 5, 5, 6, 6, 6, 7};
  static constexpr int kWalk[] = {0, 4, 4, 5, 5, 5, 5, 5, 6, 6, 8};
  // Indexed directly by the roll, so entry 0 is skipped; a 10 gives 6 pitches on an out but 8 on a
  // walk.
  for (int i = 1; i <= 10; ++i) {
    t.PitchesOnOut[i] = kOut[i];
    t.PitchesOnHit[i] = kHit[i];
    t.PitchesOnStrikeout[i] = kStrikeout[i];
    t.PitchesOnWalk[i] = kWalk[i];
  }

  // Order matters: a name's place is its table index, so "BRIGHT RED" is 12.
  static const char* const kColors[] = {"BLACK",        "BLUE",         "GREEN",
                                        "CYAN",         "RED",          "MAGENTA",
                                        "BROWN",        "DONTUSE",      "GRAY",
                                        "BRIGHT BLUE",  "BRIGHT GREEN", "BRIGHT CYAN",
                                        "BRIGHT RED",   "BRIGHT MAGENTA", "YELLOW",
                                        "WHITE"};
  for (int i = 0; i <= 15; ++i) t.ColorNames[i] = kColors[i];

  // The eleven items of the position list.
  static const char* const kAbbrev[] = {"P ", "C ", "1B", "2B", "3B", "SS",
                                        "LF", "CF", "RF", "DH", " "};
  // The array counts from 0 but the table from 1: kAbbrev[9], "DH", lands in entry 10.
  for (int i = 1; i <= 11; ++i) t.PositionAbbrev[i] = kAbbrev[i - 1];
}
