/*
 * Turns a notable performance into one line of text and files it in up to three places.
 * FormatHighlight has to run first, since RecordHighlight takes whatever text the shared state
 * holds. The log and the game's list fill up independently, each simply taking no more entries at
 * its limit.
 */
#include "stats/highlights.h"

#include "shell/globals.h"
#include "shell/main_menu.h"
#include "stats/stat_files.h"
#include "teams/team_model.h"
#include "text/format.h"

HighlightState highlights;

void FormatHighlight(long statId, long team, const std::string& detail) {
  if (statId < 0 || statId > RosterSlots || team < 0 || team > 2) return;
  highlights.HighlightText = FullName(teams.StatName(statId, team)) + "," + detail;
}

std::string HighlightFileLine(long gameNumber, const std::string& text) {
  return LeftJustify(IntText(gameNumber), 6) + text;
}

void RecordHighlight() {
  HighlightState& h = highlights;
  // GamesPlayed does not count this game yet: after 11 games the note is booked under game 12.
  const long game = frame.GamesPlayed + 1;
  // 1. The run's log.
  if (h.HighlightCount < HighlightLogLimit) {
    h.StarBoxGame = true;
    h.HighlightCount += 1;
    h.HighlightLog[h.HighlightCount] = {game, LeftJustify(h.HighlightText, HighlightTextWidth)};
  }
  // 2. The statistics run's highlights file: the line goes to ".STH" with
  // the game's commit.
  if (StatRunSet())
    statFiles.PendingHighlights += HighlightFileLine(game, h.HighlightText) + "\r\n";
  // 3. The game's own list.
  if (h.GameHighlightCount < GameHighlightLimit) {
    h.GameHighlightCount += 1;
    h.GameHighlights[h.GameHighlightCount] = h.HighlightText;
  }
}

void ClearHighlightLog() {
  highlights.HighlightLog.Clear();
  highlights.HighlightCount = 0;
}
