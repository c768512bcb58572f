// The box score of the current game: "~BOX.PRN" in the write folder, both
// teams side by side (batters with their game line and notes, pitchers with
// their innings and decisions, pitching notes, the line score); in a
// statistics run the notes and decisions carry season totals. AppendBoxScore
// adds it, behind a header line, to the box-score or StarBox file.
//
// "~BOX.PRN": text, CR LF, rewritten whole (atomically, not flushed to disk:
// a work file) by every BoxScore. A
// line beginning with "~" is a heading (the viewer highlights it; the copies
// drop the "~").
#pragma once

#include <string>
#include <vector>

// The lines of the box score (without line ends).
std::vector<std::string> BoxScoreLines();
// Writes "~BOX.PRN"; a file that cannot be written is reported.
void BoxScore();
// The header line of a copied box score (and of the line-score file, with
// 41 dashes): date and time, game number, dashes, schedule date.
std::string GameHeaderLine(long dashes);
// Appends "~BOX.PRN" behind its header line to WritePath + target (created
// when missing), or prints it for a target beginning with "LPT"; for the
// StarBox file (starBox) the game's highlights follow the header. FALSE
// (after a message) when it could not be written.
bool AppendBoxScore(const std::string& target, bool starBox);

// The output files a game writes beside the statistics. A failed write of
// one of them at the end of a game is reported once per run and kind of
// file, not after every game; the run goes on, and each later game tries
// again.
enum class GameOutput { BoxScoreWork, BoxScore, StarBox, ScoreCard, LineScore };
// Shows the message (with a note that it will not come again) unless a
// failure of this kind was already reported in the run.
void ReportOutputFailure(GameOutput kind, const std::string& message);
// A new run: every kind of failure is reported again.
void ForgetOutputFailures();

// The end of a game's box score for its file (the box-score file, or the
// StarBox file when starBox): "~BOX.PRN" written, and the same lines
// appended to target as AppendBoxScore does. A failure of either write is
// reported through ReportOutputFailure; a "~BOX.PRN" left from an earlier
// game is never copied for this one.
void SaveGameBoxScore(const std::string& target, bool starBox);

// Writes lines (CR LF) to WritePath + target, appended, or to the printer for
// an "LPT" target. FALSE when it failed (the message is in `error`).
bool AppendOrPrint(const std::string& target, const std::vector<std::string>& lines,
                   std::string& error);
