// The game screen's fixed parts: the line score in the top left corner with
// the outs, the two line-up panels near the bottom corners, the game counter
// and schedule date, the era-normalisation note, and the redraw of the whole
// screen after a window or viewer has covered it. The field diagram is in
// game/field_diagram.h, the player panels in game/player_panels.h, the
// play-by-play panel in game/play_by_play.h.
//
// Positions are rows and columns (from 1) of the whole console, so the
// screen grows with the console. Each procedure draws from the game state;
// nothing is kept between calls.
#pragma once

#include "game/field_diagram.h"

// The line score. full: the frame and the heading as well; redraw: every
// cell, else only those of the inning in play (and the home team's column
// before it). After a game-ending home run the numbers stay as they were;
// the outs are always rewritten.
void DrawLineScore(bool full, bool redraw);
// " Game: n of N " (and the schedule date) in a schedule, a series list or a
// series between two teams; nothing otherwise.
void ShowGameCounter();
// "NORM YR/L = ..." when the statistics are normalised to another era.
void ShowNormLine();
// The two line-up panels: frames, team names and batting orders, with the
// batter of each team marked while the game has a delay.
void DrawLineupPanels();
// The cells of the photograph that the team's logo (team 1 or 2) covers
// over the line-up panel: raised above its own place where a fielder's
// label would stand on it.
CellRect TeamLogoCells(long team);
// The whole game screen, drawn again.
void RedrawGameScreen();
