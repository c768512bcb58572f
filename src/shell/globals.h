// The constants and constant tables set once at start-up, and the start-up
// state that lives for the whole process.
#pragma once

#include <string>

#include "shell/table.h"

constexpr int RosterSlots = 51;       // highest roster slot of a team (slots 0..51)
constexpr int PitcherSlotLimit = 35;  // highest slot a pitcher can hold (10..35)
constexpr int TRUE_VALUE = -1;
constexpr int FALSE_VALUE = 0;
inline const std::string EmptyText;

// A schedule record's game slot: its width and the columns of its fields.
constexpr int SlotWidth = 28;
constexpr int SlotVisitorCol = 1;
constexpr int SlotHomeCol = 9;
constexpr int SlotOptionsCol = 17;

// Fixed tables of positions, fielding norms, pitch counts and colour names.
struct ConstantTables {
  Table<std::string, 0, 11> PositionAbbrev;  // 1 "P " ... 10 "DH", 11 " "
  Table<std::string, 0, 10> PositionPlace;   // 1 "the mound" ... 9 "right"
  Table<float, 0, 10> RangeFactorNorm;
  Table<float, 0, 10> FieldingPctNorm;
  // Pitches added to a pitcher's count, by a roll of 1..10.
  Table<int, 0, 10> PitchesOnOut, PitchesOnHit, PitchesOnStrikeout, PitchesOnWalk;
  Table<std::string, 0, 15> ColorNames;  // the COL= names of a team file
};
extern ConstantTables constants;
void FillConstantTables();

// Start-up state of the whole process.
struct StartupState {
  std::string HomeFolder;   // current folder at start-up, case kept
  int WindowsVersionCode = 0;  // 0..6: chooses the console size default
  // Commands for the anthems: "PLAY " or "STOP " followed by the file's path.
  std::string AnthemPlayUsa, AnthemPlayCanada, AnthemStopUsa, AnthemStopCanada;
  bool ResultsFileOpen = false;
};
extern StartupState startup;
