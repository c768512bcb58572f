// Four small steps that talk to the user during a game: the in-game quit
// key, the pitch-count percentage on the bottom row, the pitch-count pop-up
// before a pitching decision, and the reminder to start a reliever throwing.
#pragma once

// What the quit key asks for. ToMainMenu: the run has been reset (after the
// statistics were saved); the caller leaves the game and goes to the main
// menu. "Quit" ends the program inside (ExitProgram); "Continue" returns.
enum class QuitChoice { Continue, ToMainMenu };

// The in-game key "Q": in a schedule in standings mode it only asks the run
// to stop after this game (" Quit Pending "); in a schedule with the game
// screen "Q" again saves the run and ends the program, another key stops the
// run after this game; in any other run "Q" ends the program and "N" goes to
// the main menu (both after saving the statistics), another key goes on.
QuitChoice QuitPending();

// A pitch count as a percentage of the limit: 100 x count / limit rounded
// to the nearest whole number, an exact half to the even neighbour; 0 for a
// limit of 0 or less.
long PitchPercentOf(long count, long limit);
// The team's pitch count as a percentage of its current pitcher's limit.
long PitchPercent(long team);

// "(pct%)" padded to 6 characters on the bottom row at column
// ConsoleCols - 17, for the fielding team's pitcher.
void ShowPitchPct();
// A pop-up with the team's pitch count and percentage; waits for a key.
void ShowPitchCount(long team);
// For the team at bat: when no reliever is warm or warming, asks up to three
// times for one to start throwing (the bullpen's warm-up view). A reliever
// still warming is made ready at once.
void BullpenWarning();
