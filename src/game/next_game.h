// After the end of a game: the next game of the run at once (a quick re-set
// with the teams already loaded, or the full set-up for a user-managed game),
// or the end screen, where the user can look at the box score, the score
// card, the standings, the statistics report or the documentation before
// going on; and the closing screen of a finished run ("/X" ends the program
// there).
#pragma once

#include "console/forms.h"
#include "shell/main_menu.h"

// Where a finished game leads: plays every further game of the run that
// needs no set-up in place (game after game, without recursion), and returns
// the step that follows: the full set-up of the next game, the interactive
// set-up for "Play again", the main menu, or the statistics save before the
// menu.
NextStep NextGameStep();

// The "Play again" dialog; the answer ("Y" or "N") is left in field 1. The
// exit key is ESC (accepted) or F3 (cancelled).
int AskPlayAgain(int& exitKey, int& fieldCount, FormArrays& form);

// The quick re-set before a further game of a series with the same teams:
// line-ups back to the snapshot, per-game tables afresh, starters, automatic
// line-ups, batting orders and the starting line-ups of the box score.
void QuickGameReset();

// What the driver's run variables say about the next game; used by the tests.
enum class AfterGame {
  EndScreen,  // stop on the end screen
  QuickGame,  // play the next game of the pairing with a quick re-set
  FullSetup,  // the next game needs the full set-up
  EndOfRun,   // the run is over
};
// The next-game step's decision (and its counting: the game just played
// counts in the pairing and in the run).
AfterGame NextGameDecision();
