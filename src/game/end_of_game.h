// The end of a game: once after the last out (or the winning run) of every
// game, in one fixed order, it settles the pitchers of record, finds the
// highlights, records and saves the statistics, writes the line-score,
// StarBox, box-score and score-card files the run asked for, books the result
// in the standings and, in standings mode, shows them. It asks nothing.
//
// Line-score file (WritePath + LineScoreFile, or a printer for "LPT..."):
// text, CR LF, appended, four lines per game:
//   1 "MM-DD-YYYY HH:MM:SS  # n " + 41 "-" + (" " + schedule date, or 10 "-"
//     and a blank)
//   2 blanks up to 9 short of line 3's length, then "  R  H  E"
//   3 the visitors' line-score text; 4 the home team's.
#pragma once

#include <string>
#include <vector>

// The whole end of the game (every stage below in order).
void EndOfGame();

// The stages that tests and the box score view use on their own.
// WinningTeam from the runs; the win moved off a starter with fewer than 15
// outs; the save of the finishing pitcher.
void SettlePitchersOfRecord();
// The game's highlights (strikeouts, hits, RBI, cycle, home runs, steals,
// low-hit games), recorded in order.
void FindGameHighlights();
// The pause decision after this game.
void DecidePause();
// The four lines of the line-score file for this game.
std::vector<std::string> LineScoreBlock();
// Books the result in the standings.
void BookGameInStandings();
// Whether standings mode shows the standings after this game (and, in a
// schedule, the date it remembers).
bool StandingsDueAfterGame();
