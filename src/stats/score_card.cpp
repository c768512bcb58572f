/*
 * Turns the game's score-card log into fixed-width text lines and shows them in a scrolling
 * window. BuildScoreCard walks the log once, puts an inning heading before an entry when the team
 * changes, and has EntryLine lay out the entry by its one-character code. ShowScoreCard builds the
 * lines anew into frame.ListLines each time it opens, then leaves the list to PickList until ESC.
 */
#include "stats/score_card.h"

#include <algorithm>

#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// A player id of 0 or a team other than 1 or 2 gives an empty name, so DisplayNameById gets only
// ids from 1 to RosterSlots.
std::string EntryName(long player, long team) {
  if (player == 0 || team < 1 || team > 2 || player < 0 || player > RosterSlots) return "";
  return DisplayNameById(player, team);
}

// The text's first 10 characters, the runner marks of third, second and
// first, and the runs.
std::string Tail(const ScoreCardRecord& e) {
  return LeftJustify(e.Text, 10) + LeftJustify(e.OnThird, 2) + LeftJustify(e.OnSecond, 2) +
         LeftJustify(e.OnFirst, 2) + LeftJustify(e.Runs, 2);
}

// Prefix and name fill 18 columns wherever Tail follows: "*PH:" is 4 and the name 14, "- " is 2
// and the name 16. A new code with a Tail needs the same sum, or its marks and runs leave their
// columns.
std::string EntryLine(const ScoreCardRecord& e) {
  const std::string name = EntryName(e.PlayerId, e.Team);
  const std::string code = e.Code.empty() ? std::string(" ") : e.Code.substr(0, 1);
  if (code == " ") return LeftJustify(name, 18) + Tail(e);
  if (code == "8") return "*PH:" + LeftJustify(name, 14) + Tail(e);
  if (code == "6") return "*SB:" + LeftJustify(name, 14) + Tail(e);
  if (code == "5") return std::string(18, ' ') + Tail(e);
  if (code == "4" || code == "3" || code == "2" || code == "1")
    return "X@" + code + ":" + LeftJustify(name, 14) + Tail(e);
  if (code == "9") return "*EX:" + name + " " + LeftJustify(e.Text, 10);
  if (code == "7") return "*PR:" + name;
  if (code == "0") return LeftJustify(name, 17) + " " + LeftJustify(e.Text, 10);
  // 3 - Team is the other team: 1 gives 2 and 2 gives 1.
  if (code == "A") return TrimRight(e.Text) + " " + EntryName(e.PlayerId, 3 - e.Team);
  if (code == "X") return LeftJustify(e.Text, 30);
  return "- " + LeftJustify(name, 16) + Tail(e);
}

}  // namespace

void BuildScoreCard(std::vector<std::string>& lines, long& count) {
  lines.assign(static_cast<size_t>(ScoreCardLineLimit) + 1, std::string(ScoreCardLineWidth, ' '));
  count = 0;
  long lastTeam = 2;
  const long entries = std::min<long>(game.ScoreCardCount, ScoreCardLimit);
  auto add = [&](const std::string& text) {
    // Past 300 lines, headings included, further text is dropped; the vector has 301 slots because
    // lines start at 1.
    if (count >= ScoreCardLineLimit) return;
    count += 1;
    lines[static_cast<size_t>(count)] = LeftJustify(text, static_cast<long>(ScoreCardLineWidth));
  };
  for (long i = 1; i <= entries; ++i) {
    const ScoreCardRecord& e = game.ScoreCardLog[i];
    // Entries with code X or 0 neither bring a heading nor change lastTeam, so the heading waits
    // for the team's next entry of another kind.
    if (e.Team != lastTeam && e.Code != "X" && e.Code != "0") {
      lastTeam = e.Team;
      const std::string team = e.Team >= 0 && e.Team <= 2 ? teams.TeamName[e.Team] : "";
      add("~     Inn." + StrText(e.Inning) + ": " + team);
    }
    add(EntryLine(e));
  }
}

void ShowScoreCard() {
  long count = 0;
  BuildScoreCard(frame.ListLines, count);
  const int top = 6, bottom = screen.ConsoleRows - 2;
  const int left = (screen.ConsoleCols - 78) / 2, right = screen.ConsoleCols - left;
  if (screen.GraphicsOn) OpenTextHole(30, top, left, bottom, right);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "Score Card",
                  "ESC PgUp PgDown [P]rint [F]ile", false, false, 0);
  const int mid = screen.ScreenCenterRow - 1;
  PrintAt(mid, right, std::string(1, static_cast<char>(193)), colors.TextColor);
  PrintAt(mid + 1, right, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(mid + 2, right, glyphs.GlyphTriDown, colors.TextColor);
  PrintAt(mid + 3, right, std::string(1, static_cast<char>(194)), colors.TextColor);
  // An empty setting, or one that starts with a blank, sorts below "!" and selects the default
  // name.
  const std::string printFile =
      settings.ScoreCardFile > "!" ? settings.ScoreCardFile : std::string("SCORECRD.LOG");
  int chosen = 0, key = KEY_VIEW_ONLY;
  bool mouseUsed = false;
  std::string mouseChar;
  do {
    PickList(frame.ListLines, static_cast<int>(count), screen.ConsoleRows - 9, 1, right - left - 3,
             top, left, bottom, right, colors.MutedColor, colors.SelectColor, chosen, key,
             printFile, mouseUsed, mouseChar);
    if (key == KEY_ESC) break;
    key = KEY_VIEW_ONLY;
  } while (true);
  if (screen.GraphicsOn) CloseTextHole(30);
}
