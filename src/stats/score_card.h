// The score-card listing: the game's score-card log (game/score_card.h) as
// lines of 120 characters, one per entry, with an inning heading ("~" first)
// at each change of the team at bat; and the score-card window that shows it.
#pragma once

#include <string>
#include <vector>

constexpr long ScoreCardLineLimit = 300;
constexpr size_t ScoreCardLineWidth = 120;

// Fills lines[1..count] (count at most 300; lines[0] unused) from the log.
void BuildScoreCard(std::vector<std::string>& lines, long& count);
// The score card in a scrolling window (from which it can be printed or
// saved to ScoreCardFile, else "SCORECRD.LOG") until ESC.
void ShowScoreCard();
