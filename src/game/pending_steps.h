// Steps of the game that the game loop calls but that come with later work:
// the computer manager and the bullpen, the pitch input and the manager
// step, the game screen's panels and field diagram, the season-to-date
// values and statistics files, and the end of a game. Each has a minimal
// body here so that whole games can be played now; each is marked with the
// work that replaces it.
#pragma once

#include <string>

#include <vector>

#include "game/manager_step.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/double_switch.h"
#include "manager/pinch.h"
#include "shell/main_menu.h"
#include "season/restart_files.h"
#include "season/schedule.h"

// --- Substitutions and line-up screens (replaced by the manager work) -------
// The computer manager (`Manage`, manager/computer_defense.h), the bullpen
// (`Bullpen`, `CountRelievers`, manager/bullpen.h), the pinch hitter and
// runner (manager/pinch.h), the double switch (manager/double_switch.h) and
// the manager step (`ManagerStep`, game/manager_step.h) are the manager
// work's own.
// The line-up screens of a person's team: nothing is changed.
void LineUp(long team, bool& substitutionMade);
void SelectStartingPitcher(long team, long topRowOffset, long& choice);

// --- Pitch input (replaced by the pitch-input work) ---
// The pitch input of the pass: nothing is asked.
void PitchInput();

// --- Screens the manager step opens (pending: replaced by the line-up
// screen, defensive positioning, pitch-count, box-score and score-card work) ---
// The pitch count pop-up of the team's pitcher: nothing shown.
void ShowPitchCount(long team);
// The warning that nobody is warming up in the bullpen: nothing shown.
void BullpenWarning();
// The box score and the score card are built (stats/box_score.h,
// stats/score_card.h); declared here too for the manager step and the bullpen.
void BoxScore();
void ShowScoreCard();
void BuildScoreCard(std::vector<std::string>& lines, long& count);
// The swap of two players' defensive positions: nothing is changed.
void DefPositioning(long rowOffset, long team);
// The roster card of the team's slots first..last (lines 1..lastLine): empty.
void BuildRosterView(long team, long first, long last, bool inGame, long& lastLine);
// Prints `count` roster-card lines from `firstLine` at (row, col), the part
// after the first 20 columns shifted left by colOffset: nothing printed.
void PrintLineupListing(long firstLine, long count, long row, long col, long colOffset);
// Discards the roster card's lines.
void ClearRosterView();

// --- Game screen and field diagram (replaced by the game-screen work): draw nothing ---
void DrawLineScore(bool full, bool redraw);
void DrawLineupPanels();
void DrawBaseRunners();
void Defens(long pauseMs);
// The screen place of the fielder at a position; 0, 0 = no place.
void DefCoordinates(long position, long& row, long& col);
void ShowBattingSide();
void DrawBatterLabel(const std::string& name, const std::string& text, bool clear);
void PlotDiamondDot(long row, long col, long character);
void ShowGameCounter();
void ShowNormLine();
void ShowPlayerPanel();
void ShowPitchPct();

// --- Restart and schedule files: built (season/restart_files.h,
// season/schedule.h). The season values (`LoadSIMData`,
// stats/season_values.h) and the statistics files (`SaveStats`,
// stats/stat_files.h) are the statistics work's own.

// --- End of the game and the next game: built (game/end_of_game.h,
// game/next_game.h); declared here too for the game loop ---
void EndOfGame();
NextStep NextGameStep();
// The interactive game set-up (team pickers and pre-game options).
NextStep InteractiveGameSetup();
