// The game set-up before every game that does not replay the same teams:
// the team model and the per-game tables afresh, then, when both team files
// of the game are known (command line, schedule slot, series line), both
// teams loaded and the game prepared without questions, except for the teams
// the user manages in a run; otherwise the interactive set-up.
#pragma once

#include "shell/main_menu.h"

// Sets up the next game and plays it; returns the step after the game (or
// the main-menu road when a team file cannot be loaded).
NextStep NextGameSetup();

// The known-teams road up to the first pitch, without playing: loads both
// teams, starters, line-ups, rules and batting orders. FALSE when a team
// could not be loaded (or has no pitcher to start); its message was shown.
bool PrepareKnownTeams();

// A person's line-up screen for the team, then the offer to change the
// defensive positions ("Want to change defensive positioning?"): F3 on the
// offer goes back to the line-up screen, "Y" opens the positioning screen on
// the blank page. The cursor is homed and hidden afterwards.
void LineupWithPositioning(long team);
