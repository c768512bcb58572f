/*
 * Turns the counters of the game in memory into a two-column text report, keeps it as a work file
 * and copies it to an output file or printer. Four helpers each fill one list of a TeamBox, and
 * BoxScoreLines merges the two teams' lists row by row. In a statistics run two helpers also read
 * season totals from statFiles, as they stand at that moment. BoxScore and SaveGameBoxScore build
 * the lines afresh; AppendBoxScore copies the work file as it stands, so it relies on an earlier
 * write for the same game.
 */
#include "stats/box_score.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <utility>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "plays/runners.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/highlights.h"
#include "stats/stat_files.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

constexpr long kNoteLimit = 30;   // batting notes and batting rows per team
constexpr long kPitchLimit = 20;  // pitching lines and pitching notes per team
constexpr size_t kNoteWidth = 18;
// Sum of the fields PitchingLines joins: 18 for name and decision, 2 + 1 + 3 for the innings, and
// five counts of 3 each, 18 + 6 + 15 = 39. A change to one of those fields has to be matched here
// and in the heading text.
constexpr size_t kPitchWidth = 39;

// An id outside the roster gives an empty name, which lets callers pass 0 for an entry they could
// not read. The trailing blanks go so that a count or a bracket can follow the name directly.
std::string Name(long statId, long team) {
  if (statId < 1 || statId > RosterSlots) return "";
  return TrimRight(LeftJustify(DisplayNameById(statId, team), 11));
}

// The text put at a column (from 1) of a line, the line grown as needed.
void PutAt(std::string& line, size_t col, const std::string& text) {
  // The line must reach the end of the field first: std::string::replace throws when its start
  // lies beyond the end of the string.
  if (line.size() < col - 1 + text.size()) line.resize(col - 1 + text.size(), ' ');
  line.replace(col - 1, text.size(), text);
}

// Only lengthens: a line already longer than length comes back whole and pushes what follows it to
// the right.
std::string PadTo(std::string line, size_t length) {
  if (line.size() < length) line.resize(length, ' ');
  return line;
}

// One printed batter. The position is blank for a man who did not start in the slot.
struct BattingRow {
  std::string position;  // one character
  long statId = 0;
};

// One team's half of the report. The lists are independent and are paired only by index when
// printed, so a note standing beside a batter need not be about him.
struct TeamBox {
  std::vector<std::string> notes;  // batting notes, 1..30 used
  std::vector<BattingRow> rows;
  std::vector<std::string> pitching;
  std::vector<std::string> pitchNotes;
};

// Walks the categories in printing order and, within each, the roster by stat id. A heading is
// written only when the first player with a count turns up, so an empty category leaves no trace.
void BattingNotes(long t, TeamBox& box) {
  const GameState& g = game;
  struct Category {
    const char* heading;
    const GameState::ByStatId* counts;
    size_t seasonField;
  };
  const Category categories[] = {{"Errors:", &g.GameErrors, BatErrors},
                                 {"Doubles:", &g.GameDoubles, BatDoubles},
                                 {"Triples:", &g.GameTriples, BatTriples},
                                 {"Home Runs:", &g.GameHomeRuns, BatHomeRuns},
                                 {"Stolen Bases:", &g.GameStolenBases, BatStolenBases},
                                 {"Caught Stealing:", &g.GameCaughtStealing, BatCaughtStealing}};
  // Counts the lines asked for, headings included, and goes on counting after the list is full. It
  // can therefore run ahead of box.notes.size(), which keep checks for itself.
  long n = 0;
  auto keep = [&](const std::string& text) {
    if (static_cast<long>(box.notes.size()) < kNoteLimit)
      box.notes.push_back(LeftJustify(text, kNoteWidth));
  };
  for (const Category& c : categories) {
    bool first = true;
    for (long id = 1; id <= RosterSlots; ++id) {
      const long count = (*c.counts)(id, t);
      if (count <= 0) continue;
      if (first) {
        first = false;
        n += 1;
        if (n <= kNoteLimit) keep(c.heading);
      }
      n += 1;
      if (n >= kNoteLimit) continue;
      std::string line = " " + Name(id, t) + (count > 1 ? StrText(count) : "");
      if (StatRunSet()) {
        // The season figure is whatever the table holds now. RecordGameStats is what adds this
        // game's counts, so the figure includes the game only once that has run. A player without
        // a record gets no bracket.
        const long e =
            SearchPlayerRec(statFiles.BatterStats, id, TeamStatKey(t, teams.StatName(id, t)));
        // The table is read through as_const because a record reached for writing is written by
        // the next commit, even if nothing in it changed.
        if (e > 0)
          line = TrimRight(line) + " (" +
                 IntText(StatField(std::as_const(statFiles.BatterStats)[e], c.seasonField)) + ")";
      }
      keep(line);
    }
  }
  if (g.TeamDoublePlays[t] > 0) {
    n += 1;
    if (n < kNoteLimit) keep("Double Play:" + StrText(g.TeamDoublePlays[t]));
  }
  if (g.TeamLeftOnBase[t] > 0) {
    n += 1;
    if (n < kNoteLimit) keep("LOB:" + StrText(g.TeamLeftOnBase[t]));
  }
}

// Lists the men of each batting slot in the order they filled it. A slot's history is a string of
// two-digit stat ids: "0312" means player 3 started there and player 12 followed.
void BattingRows(long t, TeamBox& box) {
  const GameState& g = game;
  for (long slot = 1; slot <= 9; ++slot) {
    const std::string& history = teams.BattingSlotHistory(slot, t);
    const long starterPosition = lineups.StartingLineup(slot, t).Position;
    // Testing i + 1 covers an empty history and a single digit left over at the end; neither
    // yields a row.
    for (size_t i = 0; i + 1 < history.size(); i += 2) {
      if (!std::isdigit(static_cast<unsigned char>(history[i])) ||
          !std::isdigit(static_cast<unsigned char>(history[i + 1])))
        continue;
      const long id = (history[i] - '0') * 10 + (history[i + 1] - '0');
      if (id < 1 || id > RosterSlots) continue;
      // Only the pair at the very start counts as the starter. If that pair is skipped, the next
      // man still gets the blank position of a substitute.
      const bool first = i == 0;
      // A reliever who came into the pitcher's slot and never batted has no row.
      if (starterPosition == 1 && !first && id >= 10 && id <= teams.LastPitcherSlot[t] &&
          g.GameAtBats(id, t) == 0 && g.GameRuns(id, t) == 0 && g.GameHits(id, t) == 0 &&
          g.GameRbi(id, t) == 0)
        continue;
      if (static_cast<long>(box.rows.size()) >= kNoteLimit) continue;
      std::string position = " ";
      if (first) {
        // The position has one column, so 10 is shown as "0". A value outside 1 to 10 leaves the
        // blank.
        if (starterPosition == 10)
          position = "0";
        else if (starterPosition >= 1 && starterPosition <= 9)
          position = std::string(1, static_cast<char>('0' + starterPosition));
      }
      box.rows.push_back({position, id});
    }
  }
}

// Takes the pitchers in the order of g.iyp. The game counters are kept per slot, so a pitcher
// entered twice gets one line, at his first place, and that line holds his whole game.
void PitchingLines(long t, TeamBox& box) {
  const GameState& g = game;
  std::vector<long> listed;
  for (long k = 1; k <= std::min<long>(g.np[t], PitchersPerGameLimit); ++k) {
    const long slot = g.iyp(k, t);
    if (slot < 10 || slot > PitcherSlotLimit) continue;
    if (std::find(listed.begin(), listed.end(), slot) != listed.end()) continue;
    listed.push_back(slot);
    std::string decision, record;
    // The team is compared as well as the slot, since both teams use the same slot numbers. The
    // tests exclude each other in the order win, loss, save, so a line carries at most one
    // decision.
    const bool won = t == g.WinningPitcherTeam && slot == g.WinningPitcher;
    const bool lost = !won && t == g.LosingPitcherTeam && slot == g.LosingPitcher;
    const bool saved = !won && !lost && t == g.SavePitcherTeam && slot == g.SavePitcher;
    if (won) decision = " W";
    if (lost) decision = " L";
    if (saved) decision = " S";
    if (!decision.empty() && StatRunSet()) {
      const long e =
          SearchPlayerRec(statFiles.PitcherStats, slot, TeamStatKey(t, teams.StatName(slot, t)));
      if (e > 0) {
        const std::string_view r = std::as_const(statFiles.PitcherStats)[e];
        // A save shows the season's saves alone, as in "(12)"; a win or a loss shows wins and
        // losses, as in "(5-3)".
        record = saved ? "(" + IntText(StatField(r, PitSaves)) + ")"
                       : "(" + IntText(StatField(r, PitWins)) + "-" +
                             IntText(StatField(r, PitLosses)) + ")";
      }
    }
    std::string name = Name(slot, t);
    std::string head;
    if (record.empty()) {
      head = TrimRight(name + decision);
    } else {
      // The name gives way so that decision and record stay whole within 18 columns. With " W" and
      // "(10-5)" there remain 18 - 2 - 6 = 10 characters for the name. The comparison comes first
      // because the sizes are unsigned and the subtraction would wrap below zero.
      const size_t room =
          18 > decision.size() + record.size() ? 18 - decision.size() - record.size() : 0;
      head = TrimRight(name.substr(0, std::min(room, name.size())) + decision) + record;
    }
    std::string line = LeftJustify(head, 18);
    const long outs = g.GameOutsPitched(slot, t);
    // Outs become innings and thirds: 17 outs print as 5 and "2/3". Whole innings get three
    // blanks, which keeps the counts after them in their columns.
    line += RightJustify(IntText(outs / 3), 2) + " ";
    line += outs % 3 == 1 ? "1/3" : outs % 3 == 2 ? "2/3" : "   ";
    for (long v :
         {g.GameHitsAllowed(slot, t), g.GameRunsAllowed(slot, t), g.GameEarnedRuns(slot, t),
          g.GameWalksAllowed(slot, t), g.GamePitcherStrikeouts(slot, t)})
      line += " " + RightJustify(IntText(v), 2);
    if (static_cast<long>(box.pitching.size()) < kPitchLimit)
      box.pitching.push_back(LeftJustify(line, kPitchWidth));
  }
}

// Blown saves come from a counter per slot, the other notes from strings of fixed-width ids. There
// a player is printed once for each entry, in the order of the string.
void PitchingNotes(long t, TeamBox& box) {
  const GameState& g = game;
  auto keep = [&](const std::string& text) {
    if (static_cast<long>(box.pitchNotes.size()) < kPitchLimit)
      box.pitchNotes.push_back(LeftJustify(text, kPitchWidth));
  };
  bool first = true;
  for (long slot = 10; slot <= PitcherSlotLimit; ++slot) {
    const long n = g.GameBlownSaves(slot, t);
    if (n <= 0) continue;
    if (first) keep("Blown Save:");
    first = false;
    keep(" " + Name(slot, t) + (n > 1 ? "(" + IntText(n) + ")" : ""));
  }
  // Cuts the list into numbers of width digits: "0312" gives 3 and 12 at width 2, but 312 at width
  // 4. A group with a non-digit becomes 0, which Name turns into an empty name, and a short
  // remainder is dropped.
  auto ids = [](const std::string& list, size_t width) {
    std::vector<long> out;
    for (size_t i = 0; i + width <= list.size(); i += width) {
      long v = 0;
      bool digits = true;
      for (size_t j = 0; j < width; ++j) {
        if (!std::isdigit(static_cast<unsigned char>(list[i + j]))) digits = false;
        v = v * 10 + (list[i + j] - '0');
      }
      out.push_back(digits ? v : 0);
    }
    return out;
  };
  if (!g.WildPitchList[t].empty()) {
    keep("WP:");
    for (long id : ids(g.WildPitchList[t], 2)) keep(" " + Name(id, t));
  }
  if (!g.PassedBallList[t].empty()) {
    keep("Passed Ball:");
    for (long id : ids(g.PassedBallList[t], 2)) keep(" " + Name(id, t));
  }
  if (!g.HitBatsmanList[t].empty()) {
    keep("HBP:");
    // Each entry holds two ids: 1204 splits into 12, looked up in this team, and 4, looked up in
    // the other one. With teams numbered 1 and 2, 3 - t is the opponent.
    for (long pair : ids(g.HitBatsmanList[t], 4))
      keep(" " + Name(pair / 100, t) + "(" + Name(pair % 100, 3 - t) + ")");
  }
}

std::string CountChar(long v) {
  return IntText(v).substr(0, 1);
}

}  // namespace

std::vector<std::string> BoxScoreLines() {
  const GameState& g = game;
  // Teams are numbered from 1, so element 0 stays unused.
  TeamBox box[3];
  for (long t = 1; t <= 2; ++t) {
    BattingNotes(t, box[t]);
    BattingRows(t, box[t]);
    PitchingLines(t, box[t]);
    PitchingNotes(t, box[t]);
  }
  std::vector<std::string> out;
  // 1. The batting header.
  out.push_back(PadTo("~" + LeftJustify(teams.TeamName[1], 11) + "  AB R H B W K", 46) +
                LeftJustify(teams.TeamName[2], 11) + "  AB R H B W K");
  // 2. The batters and their notes.
  const size_t rows =
      std::max({box[1].rows.size(), box[1].notes.size(), box[2].rows.size(), box[2].notes.size()});
  for (size_t r = 0; r < rows; ++r) {
    // Each half starts at base 0 or 45. Within it the position stands in column 1, the name in 3
    // to 13, six counts in every second column from 15 to 25, and the note in 27 to 44. The second
    // half begins in column 46, so the fields do not touch.
    std::string line(90, ' ');
    for (long t = 1; t <= 2; ++t) {
      const size_t base = t == 1 ? 0 : 45;
      const TeamBox& b = box[t];
      if (r < b.rows.size()) {
        const long id = b.rows[r].statId;
        PutAt(line, base + 1, b.rows[r].position);
        PutAt(line, base + 3, LeftJustify(Name(id, t), 11));
        const long counts[] = {g.GameAtBats(id, t), g.GameRuns(id, t),  g.GameHits(id, t),
                               g.GameRbi(id, t),    g.GameWalks(id, t), g.GameStrikeouts(id, t)};
        for (size_t k = 0; k < 6; ++k) PutAt(line, base + 15 + 2 * k, CountChar(counts[k]));
      }
      if (r < b.notes.size()) PutAt(line, base + 27, b.notes[r]);
    }
    out.push_back(line);
  }
  // 3-4. The pitchers.
  out.push_back("");
  // Padded to 46 where the rows below use 45: the heading mark takes one column, and once
  // BoxScoreCopy drops it the second team's heading stands over its figures.
  out.push_back(PadTo("~Pitcher           IP      H  R ER BB SO", 46) +
                "Pitcher           IP      H  R ER BB SO");
  const size_t pitchRows = std::max(box[1].pitching.size(), box[2].pitching.size());
  for (size_t r = 0; r < pitchRows; ++r)
    out.push_back(PadTo(r < box[1].pitching.size() ? box[1].pitching[r] : " ", 45) +
                  (r < box[2].pitching.size() ? box[2].pitching[r] : ""));
  // 5. The pitching notes, when there are any.
  const size_t noteRows = std::max(box[1].pitchNotes.size(), box[2].pitchNotes.size());
  if (noteRows > 0) {
    out.push_back("");
    for (size_t r = 0; r < noteRows; ++r)
      out.push_back(PadTo(r < box[1].pitchNotes.size() ? box[1].pitchNotes[r] : " ", 45) +
                    (r < box[2].pitchNotes.size() ? box[2].pitchNotes[r] : ""));
  }
  // 6. The line score.
  out.push_back("");
  const std::string visitor = LineScoreText(1), home = LineScoreText(2);
  // "R  H  E" is 7 characters long, so the indent makes it end in the same column as the visitor's
  // line: a line of 40 characters gives 33 blanks. Only the visitor's line is measured.
  out.push_back(std::string(visitor.size() > 7 ? visitor.size() - 7 : 0, ' ') + "R  H  E");
  out.push_back(visitor);
  out.push_back(home);
  out.push_back("");
  return out;
}

namespace {

// Which output files have had a failed write reported in this run.
std::set<GameOutput> reportedOutputs;

// The box score's lines, or nothing (after the error trap's report) when
// they could not be made.
std::optional<std::vector<std::string>> TryBoxScoreLines() {
  try {
    return BoxScoreLines();
  } catch (const std::exception& e) {
    ReportPlayError("ERROR: BoxScore", e, 10, 30);
  }
  // An empty result makes the callers return before they write, so the files keep what they held.
  return std::nullopt;
}

// "~BOX.PRN" from the lines. A work file, written again for every game in
// place: not flushed to disk, and never made anew (a file renamed over it
// would wait for its bytes of the game before still on their way to disk).
platform::Status WriteBoxScoreFile(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return platform::OverwriteWorkFile(settings.WritePath + "~BOX.PRN", bytes);
}

std::string NotWritten(const std::string& error) {
  return " The box score was not written: | " + error + " ";
}

std::string NotSaved(const std::string& target, const std::string& error) {
  return " The box score was not saved to " + target + ": | " + error + " ";
}

// The copy of a box score: its header line, for the StarBox file the game's
// highlights, then the box score without its heading marks.
std::vector<std::string> BoxScoreCopy(const std::vector<std::string>& box, bool starBox) {
  std::vector<std::string> lines{GameHeaderLine(42)};
  if (starBox)
    for (long k = 1; k <= highlights.GameHighlightCount; ++k)
      lines.push_back(highlights.GameHighlights[k]);
  for (const std::string& l : box) lines.push_back(!l.empty() && l[0] == '~' ? l.substr(1) : l);
  return lines;
}

}  // namespace

// Reports a failed write on every call, unlike SaveGameBoxScore, which goes through the
// once-per-run report.
void BoxScore() {
  const auto lines = TryBoxScoreLines();
  if (!lines) return;
  const platform::Status st = WriteBoxScoreFile(*lines);
  if (!st) {
    ErrorBeep();
    ShowMessageWindow(NotWritten(st.message()));
  }
}

void ReportOutputFailure(GameOutput kind, const std::string& message) {
  // insert tells whether the kind was new to the set, so the test and the marking are one step.
  if (!reportedOutputs.insert(kind).second) return;
  ErrorBeep();
  ShowMessageWindow(message + "| It is not reported again in this run. ");
}

void ForgetOutputFailures() {
  reportedOutputs.clear();
}

void SaveGameBoxScore(const std::string& target, bool starBox) {
  const auto box = TryBoxScoreLines();
  if (!box) return;
  const platform::Status st = WriteBoxScoreFile(*box);
  // A failed work file does not end the function. The copy is made from the lines in memory, so
  // the target is still tried, and its failure is reported under a kind of its own.
  if (!st) ReportOutputFailure(GameOutput::BoxScoreWork, NotWritten(st.message()));
  std::string error;
  if (!AppendOrPrint(target, BoxScoreCopy(*box, starBox), error))
    ReportOutputFailure(starBox ? GameOutput::StarBox : GameOutput::BoxScore,
                        NotSaved(target, error));
}

std::string GameHeaderLine(long dashes) {
  std::tm now{};
  // A clock set in listHeaderSource takes the place of the system's local time.
  if (listHeaderSource.LocalTime) {
    now = listHeaderSource.LocalTime();
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  char stamp[64];
  // std::tm counts months from 0 and years from 1900, hence the two additions.
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", now.tm_mon + 1, now.tm_mday,
                now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
  // The number is one above GamesPlayed, which fits a game that the counter does not yet include.
  std::string line = std::string(stamp) + "  #" + StrText(frame.GamesPlayed + 1) + " " +
                     std::string(static_cast<size_t>(dashes), '-');
  const std::string date = TrimRight(settings.ScheduleDate);
  // An empty date, or one starting with a blank, sorts below "!" and counts as no date; ten dashes
  // then fill its place.
  line += date > "!" ? " " + date : std::string(10, '-') + " ";
  return line;
}

// Leaves error alone on success, so callers should look at it only after a false result.
bool AppendOrPrint(const std::string& target, const std::vector<std::string>& lines,
                   std::string& error) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  if (platform::IsPrinterName(target)) {
    // A printer: the lines go to a spool file handed to the print command.
    const std::string spool = settings.WritePath + "~PRINT.TMP";
    platform::Status st = platform::AtomicReplaceFile(spool, bytes);
    if (!st) {
      error = st.message();
      return false;
    }
    return platform::PrintFile(platform::PathForWrite(spool), &error);
  }
  platform::TextWriter out;
  platform::Status st = out.Open(settings.WritePath + target, platform::WriteMode::Append);
  if (st) st = out.Write(bytes);
  // Close is called whatever happened before, and its status counts only when opening and writing
  // went well. The first failure is thus the one reported, and one that shows up only at closing
  // is not lost.
  const platform::Status closed = out.Close();
  if (st) st = closed;
  if (!st) error = st.message();
  return st.ok();
}

// The box score comes from the work file, but the header and the highlights are made from memory
// at the time of the call, so both must still belong to the same game.
bool AppendBoxScore(const std::string& target, bool starBox) {
  std::vector<std::string> box;
  const platform::Status read = platform::ReadTextLines(settings.WritePath + "~BOX.PRN", box);
  std::string error;
  if (read) {
    if (AppendOrPrint(target, BoxScoreCopy(box, starBox), error)) return true;
  } else {
    error = read.message();
  }
  // Reached when either the reading or the writing failed; error holds the message of the step
  // that did.
  ErrorBeep();
  ShowMessageWindow(NotSaved(target, error));
  return false;
}
