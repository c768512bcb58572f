// The quick-play options dialog: while the computer manages both teams the
// user can press O to change how the run goes on (hand a team to a person or
// take it back, the delay, colour scheme, background, sound, commentary,
// focusing and the pauses), or turn the rest of the run into quick play
// (computer on both sides, no delay, no sound).
//
// The game driver frames it: it saves the screen, calls LoadQuickPlayForm,
// draws the "Options" window from layout row 7 to row 8 + the field count,
// columns 22 to 54, calls QuickPlayOptions and restores the screen. After a
// changed colour scheme it applies the scheme and redraws the game screen;
// with ChangeBackground "Y" it lets the user pick another photograph.
#pragma once

#include "console/forms.h"

// Fills the form arrays with the dialog's 12 fields (rows and columns from
// the centred layout origin) and their enables, and empties the values.
// result is set to 0 and fieldCount to 12.
void LoadQuickPlayForm(int& result, int& fieldCount, FormArrays& form);

// Fills in the current settings, edits the form until the answers pass and
// stores them. There is no cancel. Checks of fields the user cannot enter
// (disabled) are passed over, so a value copied into one of them from a
// game option can never keep the user in the form.
void QuickPlayOptions(int fieldCount, FormArrays& form);

// Hands the dialog to the game's pitch input, which opens it on the key O
// while the computer manages both teams (the form arrays live here between
// the two calls).
void ConnectQuickPlayDialog();
