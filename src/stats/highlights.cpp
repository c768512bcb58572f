#include "stats/highlights.h"

#include "console/windows.h"
#include "platform/files.h"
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
  const long game = frame.GamesPlayed + 1;
  // 1. The run's log.
  if (h.HighlightCount < HighlightLogLimit) {
    h.StarBoxGame = true;
    h.HighlightCount += 1;
    h.HighlightLog[h.HighlightCount] = {game, LeftJustify(h.HighlightText, HighlightTextWidth)};
  }
  // 2. The statistics run's highlights file.
  if (StatRunSet()) {
    platform::TextWriter out;
    platform::Status st = out.Open(StatFilePath(".STH"), platform::WriteMode::Append);
    if (st) st = out.WriteLine(HighlightFileLine(game, h.HighlightText));
    const platform::Status closed = out.Close();
    if (st) st = closed;
    if (!st) {
      ErrorBeep();
      ShowMessageWindow(" The highlight was not saved: | " + st.message() + " ");
    }
  }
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
