// Defensive positioning: a person moves the players of his batting order to
// other fielding positions without changing who plays or the batting order.
// He names two batting slots and the two players exchange their positions.
// When one of them is the pitcher, the other must be on the pitching staff
// too, and the exchange is a pitching change that sends a player already in
// the game to the mound.
#pragma once

#include <string>

#include "console/forms.h"

// The card line (75 characters) of batting slot 1-9 of the team.
std::string DefensiveCardLine(long slot, long team);
// The card heading ("ERR" in place of "Def" when the file carries errors).
std::string DefensiveCardHeading(long team);

// The window whose top row is ScreenTop + rowOffset, for team 1 or 2; stays
// open for further exchanges until the manager leaves the form with both
// numbers blank.
void DefPositioning(long rowOffset, long team);

// "Want to change defensive positioning? [y/N] " in a small window; accepts
// only Y or N. exitKey = the key that ended it (KEY_F3 = cancelled);
// fieldCount = 1; the answer is form.Values[1].
void DefChangePrompt(int& exitKey, int& fieldCount, FormArrays& form);
