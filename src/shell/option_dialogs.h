// The option dialogs shown before play: "Manager Options and other
// Preferences" before a game that a person manages, "More Simulation
// Options" before computer-managed play, and "Default Pitching Rotation
// Method" when a run's default rotation is chosen.
//
// Each draws its window, loads its field table into the caller's form
// arrays, fills in the current values, edits the form until every answer
// passes its check (the form comes back at the first refused field), and
// then writes the settings. None restores the screen; its caller clears it.
#pragma once

#include <string>

#include "console/forms.h"

// A cross-era normalisation answer: empty, "H", "V", "B", or four digits and
// a letter A-Z (a season and its league). Trailing blanks do not count.
bool ValidEraNormalization(const std::string& value);

// "Manager Options and other Preferences" (11 fields, no cancel). Writes who
// manages each team, the play-by-play delay, sound, the background picture,
// spoken commentary, the cross-era target and performance focusing. F4 (or
// the "+" beside the picture) opens the photograph list when "STADIUM.TXT"
// exists; without it F4 accepts the form like Esc.
void ManagerOptionsForm(int& fieldCount, FormArrays& form);

// "More Simulation Options" below the caller's row offset (7 fields, 5 in
// two-team mode "T"). F3 leaves without writing anything. Writes the
// cross-era target, performance focusing, the two pauses and the delay;
// outside two-team mode also the automatic line-up and batting-order choice
// of both teams.
void MoreSimulationOptions(int rowOffset, int& fieldCount, FormArrays& form);

// "Default Pitching Rotation Method" (3 fields). F3 empties RotationCode.
// Otherwise RotationCode is the order letter followed by the number in the
// rotation ("S5", "R4"); a digit given as the order names a fixed starter
// (the rotation entry of that number) and is the whole code.
void DefaultRotationOptions(int& fieldCount, FormArrays& form);
