/*
 * Keeps a won-lost table of teams and draws it by league and division, with the run's highlights
 * in a window below. SearchSta finds or adds a team and gives its index, BookStandings counts a
 * result on two such indexes, and Standings ranks and shows the table held in the shared standings
 * state. Drawing reorders that table, so an index must be looked up again after it. Records also
 * convert to and from a fixed-length byte form.
 */
#include "stats/standings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "plays/runners.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"
#include "stats/highlights.h"
#include "text/format.h"

StandingsState standings;

namespace {

std::string Letter(const std::string& s) {
  return s.empty() ? std::string(" ") : s.substr(0, 1);
}

// Fixed widths make text order a ranking: as the sort runs downward, "NE0600" comes before
// "NE0550", and both come before "AW0700".
std::string RankText(const StandingsRecord& r) {
  return Letter(r.League) + Letter(r.Division) + LeftJustify(r.Key, 4);
}

std::string LeagueHeading(const std::string& letter) {
  if (letter == "A") return "A.L.";
  if (letter == "N") return "N.L.";
  if (letter == "F") return "Federal";
  return letter;
}

std::string DivisionHeading(const std::string& letter) {
  if (letter == "N") return "North";
  if (letter == "S") return "South";
  if (letter == "E") return "East";
  if (letter == "C") return "Central";
  if (letter == "W") return "West";
  return std::string(16, ' ');
}

std::string TeamLine(const StandingsRecord& r, bool twoTeam) {
  std::string line = LeftJustify(r.TeamName, 11);
  if (twoTeam)
    line += RightJustify(IntText(r.Wins), 6) + " " + RightJustify(IntText(r.Losses), 6) + " ";
  else
    line += RightJustify(IntText(r.Wins), 4) + RightJustify(IntText(r.Losses), 4) + " ";
  return line + StandingsPct(r.Key);
}

void DrawStandings(bool interactive) {
  StandingsState& st = standings;
  // 1. Nothing booked yet.
  if (st.StandingsCount == 0) {
    if (interactive) WaitForKey();
    return;
  }
  // 2. The ranking keys.
  for (long i = 1; i <= st.StandingsCount; ++i) {
    StandingsRecord& r = st.StandingsTable[i];
    // BookStandings leaves the key alone, so it is worked out afresh before the sort relies on it.
    r.Key = StandingsKey(r.Wins, r.Losses);
  }
  // 3. Leagues, divisions and percentages, each from the highest down.
  std::vector<StandingsRecord> sorted;
  for (long i = 1; i <= st.StandingsCount; ++i) sorted.push_back(st.StandingsTable[i]);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return RankText(a) > RankText(b); });
  for (long i = 1; i <= st.StandingsCount; ++i)
    st.StandingsTable[i] = sorted[static_cast<size_t>(i - 1)];

  // 4. The layout: leagues (at most 3) and their divisions (at most 3 each).
  struct Division {
    std::string letter;
    std::vector<long> records;
  };
  struct League {
    std::string letter;
    std::vector<Division> divisions;
  };
  std::vector<League> leagues;
  for (long i = 1; i <= st.StandingsCount; ++i) {
    const StandingsRecord& r = st.StandingsTable[i];
    // The sort has put equal leagues and divisions side by side, so comparing with the last group
    // is enough.
    if (leagues.empty() || leagues.back().letter != Letter(r.League)) {
      // A fourth league ends the loop, as only its own records or those of later leagues can
      // follow. A fourth division is just passed over, because another league may still come.
      if (leagues.size() == 3) break;
      leagues.push_back({Letter(r.League), {}});
    }
    auto& divisions = leagues.back().divisions;
    if (divisions.empty() || divisions.back().letter != Letter(r.Division)) {
      if (divisions.size() == 3) continue;
      divisions.push_back({Letter(r.Division), {}});
    }
    divisions.back().records.push_back(i);
  }
  bool wide = false;
  for (const League& l : leagues) wide = wide || l.divisions.size() == 3;

  // 5. A new layout clears the screen first.
  bool changed = static_cast<long>(leagues.size()) > st.LastLeagueCount;
  for (size_t l = 0; l < leagues.size(); ++l)
    if (st.LastDivisionCounts[static_cast<long>(l)] !=
        static_cast<long>(leagues[l].divisions.size()))
      changed = true;
  if (changed) {
    SetCurrentColor(colors.TextFore, colors.TextBack);
    ClearPage();
    DrawMenuBar(0);
    st.LastLeagueCount = static_cast<long>(leagues.size());
    st.LastDivisionCounts.Clear();
    for (size_t l = 0; l < leagues.size(); ++l)
      st.LastDivisionCounts[static_cast<long>(l)] = static_cast<long>(leagues[l].divisions.size());
  }

  // 6-7. The title, the leagues, their divisions and teams.
  PrintAt(1, screen.ScreenCenterCol - 5, "Standings", colors.TextColor);
  const bool twoTeam = frame.ModeLetter == "T";
  long lowest = 0;
  for (size_t li = 0; li < leagues.size(); ++li) {
    const int lambda = static_cast<int>(li);
    if (wide && lambda > 1) break;  // a third league has no place in the wide layout
    const League& league = leagues[li];
    // In the wide layout leagues stand one above the other from rows 2 and 12, with divisions at
    // columns 1, 28 and 55. Otherwise leagues stand side by side at columns 1, 32 and 63, and the
    // third fails the tests for columns below 56.
    const int headRow = wide ? (lambda == 0 ? 2 : 12) : 2;
    const int headCol = wide ? 1 : 31 * lambda + 1;
    if (headCol < 56) PrintAt(headRow, headCol, LeagueHeading(league.letter), colors.TextColor);
    for (size_t di = 0; di < league.divisions.size(); ++di) {
      const int delta = static_cast<int>(di);
      int row = wide ? (lambda == 0 ? 3 : 12) : 9 * delta + 3;
      const int col = wide ? 27 * delta + 1 : 31 * lambda + 1;
      // In the wide layout only the upper league gets division headings; for the lower one row 12
      // already holds the league's name, and its teams start at row 13.
      if ((!wide || lambda == 0) && col < 56 && row < 13) {
        PrintAt(row, col, DivisionHeading(league.divisions[di].letter), colors.TextColor);
        if (row == 3) {
          row += 1;
          PrintAt(row, col, twoTeam ? "              Won   Lost  Pct" : "            Won Lost Pct",
                  colors.TextColor);
        }
      }
      for (long index : league.divisions[di].records) {
        row += 1;
        // In the wide layout this leaves rows 5 to 11 for the upper league and 13 to 19 for the
        // lower, seven teams per division; further teams are skipped.
        const bool hidden = row > 19 || (wide && lambda == 0 && row > 11) || col >= 56;
        if (hidden) continue;
        PrintAt(row, col, TeamLine(st.StandingsTable[index], twoTeam), colors.MutedColor);
        lowest = std::max<long>(lowest, row);
      }
    }
  }

  // 8. The run's highlights, when there are new ones.
  const HighlightState& h = highlights;
  bool shown = false;
  if (h.HighlightCount > 0 && h.HighlightCount != st.LastHighlightCount) {
    st.LastHighlightCount = h.HighlightCount;
    // The window starts two rows below the last team, with one blanked row between: teams down to
    // row 15 give top 17.
    const int top = lowest > 0 ? static_cast<int>(lowest) + 2 : 2;
    const int bottom = screen.ConsoleRows - 1, left = 2, right = screen.ConsoleCols - 1;
    if (bottom - top >= 2) {
      shown = true;
      std::vector<std::string> lines(static_cast<size_t>(h.HighlightCount) + 1);
      for (long i = 1; i <= h.HighlightCount; ++i)
        lines[static_cast<size_t>(i)] = LeftJustify(IntText(h.HighlightLog[i].GameNumber), 6) +
                                        LeftJustify(h.HighlightLog[i].Text, HighlightTextWidth);
      PrintAt(top - 1, left, std::string(static_cast<size_t>(right - left + 1), ' '),
              colors.TextColor);
      DrawWindowFrame(top, left, bottom, right, colors.TextColor, "Hi-Lites",
                      interactive ? "ESC PgUp/PgDown" : "", false, false, 0);
      // Without interaction the list is drawn once and the loop below is skipped; otherwise
      // PickList is called again until it returns ESC.
      int chosen = 0, key = interactive ? KEY_VIEW_ONLY : KEY_DRAW_ONLY;
      bool mouseUsed = false;
      std::string mouseChar;
      const int count = static_cast<int>(h.HighlightCount);
      PickList(lines, count, bottom - top - 1, 1, 48, top, left, bottom, right, colors.MutedColor,
               colors.SelectColor, chosen, key, "", mouseUsed, mouseChar);
      while (interactive && key != KEY_ESC) {
        key = KEY_VIEW_ONLY;
        PickList(lines, count, bottom - top - 1, 1, 48, top, left, bottom, right, colors.MutedColor,
                 colors.SelectColor, chosen, key, "", mouseUsed, mouseChar);
      }
    }
  }
  // 9. Without the window, a key.
  if (!shown && interactive) WaitForKey();
}

}  // namespace

std::string EncodeStandingsRecord(const StandingsRecord& r) {
  std::string b;
  AppendStandingsRecord(b, r);
  return b;
}

// Offsets count from the old end of out, so records can be appended one after another. The fields
// take 26 bytes: 12 + 4 + 4 + 1 + 1 + 4.
void AppendStandingsRecord(std::string& out, const StandingsRecord& r) {
  const size_t at = out.size();
  out.resize(at + StandingsRecordLength, ' ');
  platform::PutText(out, at, 12, r.TeamName);
  platform::PutI32(out, at + 12, static_cast<int32_t>(r.Wins));
  platform::PutI32(out, at + 16, static_cast<int32_t>(r.Losses));
  platform::PutText(out, at + 20, 1, r.League);
  platform::PutText(out, at + 21, 1, r.Division);
  platform::PutText(out, at + 22, 4, r.Key);
}

// The offsets mirror AppendStandingsRecord; a change to one layout needs the same change in the
// other.
StandingsRecord DecodeStandingsRecord(const std::string& b) {
  StandingsRecord r;
  r.TeamName = platform::GetText(b, 0, 12);
  r.Wins = platform::GetI32(b, 12);
  r.Losses = platform::GetI32(b, 16);
  r.League = platform::GetText(b, 20, 1);
  r.Division = platform::GetText(b, 21, 1);
  r.Key = platform::GetText(b, 22, 4);
  return r;
}

std::string StandingsKey(long wins, long losses) {
  const long g = wins + losses;
  if (g <= 0) return "0000";
  // By default nearbyint rounds a tie to the even number, so the small addend lifts exact halves:
  // 1 win in 16 games is 62.5 thousandths, becomes 62.55 and gives "0063". 2 wins in 3 games give
  // "0667", and a team without a loss "1000".
  const float pct = static_cast<float>(wins) / static_cast<float>(g) + 0.00005f;
  const long key = static_cast<long>(std::nearbyint(pct * 1000.0f));
  return ZeroPad(IntText(key), 4);
}

std::string StandingsPct(const std::string& key) {
  // Keys from StandingsKey are zero-padded to four digits, so text comparison follows their value.
  // "0999" also prints as 1.00, while "0667" gives ".667".
  if (key > "0998") return "1.00";
  return "." + LeftJustify(key, 4).substr(1, 3);
}

// Names are compared without trailing blanks, since the table stores them padded to 12. The
// division is not compared, only recorded for a new team. If an exception is caught, index stays
// as the caller left it.
void SearchSta(const std::string& league, const std::string& division, const std::string& team,
               long& index) {
  try {
    StandingsState& st = standings;
    const std::string l = Letter(league), name = TrimRight(team);
    for (long i = 1; i <= st.StandingsCount; ++i) {
      const StandingsRecord& r = st.StandingsTable[i];
      if (Letter(r.League) == l && TrimRight(r.TeamName) == name) {
        index = i;
        return;
      }
    }
    // A full table takes no new team: its games are not booked.
    if (st.StandingsCount >= StandingsLimit) {
      // Index 0 is no booked slot, and BookStandings passes over it.
      index = 0;
      return;
    }
    st.StandingsCount += 1;
    st.StandingsTable[st.StandingsCount] = {LeftJustify(team, 12), 0,     0, l,
                                            Letter(division),      "0000"};
    index = st.StandingsCount;
  } catch (const std::exception& e) {
    ReportPlayError("ERROR: SearchSta", e, 10, 30);
  }
}

void BookStandings(long winnerIndex, long loserIndex) {
  // Each side is checked by itself, so a game against an unlisted team still counts for the listed
  // one.
  auto booked = [](long i) { return i >= 1 && i <= standings.StandingsCount; };
  if (booked(winnerIndex)) standings.StandingsTable[winnerIndex].Wins += 1;
  if (booked(loserIndex)) standings.StandingsTable[loserIndex].Losses += 1;
}

void Standings(bool interactive) {
  try {
    DrawStandings(interactive);
  } catch (const std::exception& e) {
    ReportPlayError("ERROR: Standings", e, 10, 30);
  }
}

// Only the records and their count go; the layout and highlight counts remembered from the last
// drawing stay.
void ClearStandings() {
  standings.StandingsTable.Clear();
  standings.StandingsCount = 0;
}
