// The statistics report's frame: the checks, the progress window, the heading
// and the end; the pass over the game results with the report's own
// standings; the highlights and batting streaks; the routines the sections
// share.
#include "stats/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "console/screen.h"
#include "console/windows.h"
#include "shell/settings.h"
#include "stats/report_frame.h"
#include "stats/stat_files.h"
#include "text/format.h"

// The one instance all sections share. StatReport resets it before and after a report, so nothing
// carries over to the next one.
StatReportState report;

namespace {

// True for an empty name and for one starting with a blank or control character, as '!' directly
// follows the blank in ASCII. The unsigned cast keeps bytes above 127 from comparing as negative.
bool LowerThanBang(const std::string& text) {
  return text.empty() || static_cast<unsigned char>(text[0]) < '!';
}

// Shows a message and waits for a key.
void ReportPopup(int row, int col, const std::string& text, int seconds = 0) {
  int key = 0;
  PopupMessage(row, col, text, colors.MessageBoxColor, seconds, key);
}

// The checks before anything is written; false (after the pop-ups) when the
// files cannot be reported.
// The base as a message at that column shows it: with its folder when the
// whole message fits on the console, else without.
std::string ShownBase(const std::string& base, int col, size_t otherChars) {
  // The columns right of col with one kept free, never below 0. On 80 columns with col 20 this is
  // 59, so beside 36 other characters a base of up to 23 keeps its folder.
  const size_t room = static_cast<size_t>(std::max(0, screen.ConsoleCols - col - 1));
  if (base.size() + otherChars <= room) return base;
  return platform::SplitFolder(base).second;
}

// The first missing file ends the checks. The fielding file is not asked for here, because the
// league pass reads a missing one as empty.
bool CheckReportFiles(const std::string& base) {
  if (!platform::FileExists(base + ".STS")) {
    ConsoleBell();
    ReportPopup(11, 20, "Statistics File: " + ShownBase(base, 20, 36) + ".STS not found. ");
    ReportPopup(11, 12, "Please check to make sure the stat file you want exists. ", 5);
    return false;
  }
  const int row = screen.ScreenCenterRow, col = screen.ScreenCenterCol;
  if (!platform::FileExists(base + ".STP")) {
    ConsoleBell();
    ReportPopup(row, col - 12, "No Pitcher File Found.");
    return false;
  }
  // Only remembered for now: a missing batter file is reported before an old format is.
  const bool pitchingOk = CheckRecLen(platform::ResolvePath(base + ".STP").value_or(base + ".STP"),
                                      StatPitcherRecordLength);
  if (!platform::FileExists(base + ".STB")) {
    ConsoleBell();
    ReportPopup(row, col - 12, "No Batter File Found.");
    return false;
  }
  const bool battingOk = CheckRecLen(platform::ResolvePath(base + ".STB").value_or(base + ".STB"),
                                     StatBatterRecordLength);
  if (!pitchingOk || !battingOk) {
    ConsoleBell();
    ReportPopup(row, col - 24,
                "Sorry. Statistics File: " + ShownBase(base, col - 24, 44) + " is an old format. ");
    return false;
  }
  return true;
}

void ProgressWindow(const std::string& base) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + 8, l + 14, t + 13, l + 66, colors.TextColor, "", "", true, false, 0);
  PrintAt(t + 10, l + 16, "One moment, please.", colors.MutedColor);
  PrintAt(t + 11, l + 16, base + ".PRN" + " being generated...", colors.MutedColor);
  // Puts the window on the console before the reading and writing keep the program busy.
  FlushScreen();
}

void PrintHeading() {
  WriteReportLine("");
  WriteReportLine(ReportProgramLine());
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[48], clock[48];
  // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  WriteReportLine(std::string("Date: ") + date);
  WriteReportLine(std::string("Time: ") + clock);
  WriteReportLine("File: " + report.Base);
  WriteReportLine("");
}

// The team's entry, added at the end when it is new. A team that does not
// fit in a full table is booked on the last entry (the first time with a
// message that names the program's own limit).
long FindOrAddStandingsTeam(const std::string& league, const std::string& team) {
  // League and team must both match, so one team name used in two leagues gets two entries.
  for (size_t i = 0; i < report.Standings.size(); ++i)
    if (report.Standings[i].League == league && report.Standings[i].Team == team)
      return static_cast<long>(i);
  if (static_cast<long>(report.Standings.size()) < settings.StatTeamLimit) {
    ReportStandingsEntry e;
    e.League = league;
    e.Team = team;
    report.Standings.push_back(e);
    return static_cast<long>(report.Standings.size()) - 1;
  }
  // Keeps the message to once per pass over the results; ReadGameResults clears the flag.
  if (!report.StandingsFullShown) {
    report.StandingsFullShown = true;
    WriteAtCursor(" ERR: Number of Teams in a Stat printout may not exceed 750");
    LocateCursor(std::min(screen.cursorRow + 1, screen.bufferRows), 1);
    WaitForKey();
  }
  // The table cannot be empty here, since ReadGameResults replaces a limit of 0 or less, so the
  // index is valid.
  return static_cast<long>(report.Standings.size()) - 1;
}

// The lower-case letter puts this league first: the standings sort in descending byte order, where
// "a" (97) precedes "N" (78) but "A" (65) would follow it. LeagueName accepts both cases.
std::string StoredLeague(const std::string& letter) {
  return letter == "A" ? "a" : letter;
}

// The games behind of a team with margin m when the leader's margin is lead.
std::string GamesBehind(bool leader, long lead, long m) {
  std::string gb;
  const long whole = (lead - m) / 2;
  const float half = static_cast<float>(lead - m) / 2.0f;
  if (leader || (whole == 0 && half < 0.002f))
    gb = "    -";
  else if (whole < 0)
    gb = "    ";
  else
    gb = IntText(whole);
  if (half - 0.002f > static_cast<float>(whole)) gb += ".5";
  return RightJustify(gb, 5);
}

std::string LeftTrim(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// Columns 36-139 of a standings line: home, road and all games, per game.
void PutStandingsCounts(ReportLine& l, const ReportStandingsEntry& e, long games) {
  l.Put(36, FormatInt(e.HomeWon, "######"));
  l.Put(42, FormatInt(e.HomeLost, "######"));
  l.Put(48, FormatInt(e.HomeRunsScored, "#######"));
  l.Put(55, FormatInt(e.HomeRunsAllowed, "#######"));
  l.Put(62, FormatInt(e.RoadWon, "######"));
  l.Put(68, FormatInt(e.RoadLost, "######"));
  l.Put(74, FormatInt(e.RoadRunsScored, "#######"));
  l.Put(81, FormatInt(e.RoadRunsAllowed, "#######"));
  l.Put(90, FormatInt(e.RunsScored, "#######"));
  l.Put(97, FormatInt(e.RunsAllowed, "#######"));
  l.Put(104, FormatInt(e.Hits, "#######"));
  l.Put(111, FormatInt(e.Errors, "######"));
  l.Put(117, FormatInt(e.LeftOnBase, "#######"));
  l.Put(124, FormatInt(e.DoublePlays, "######"));
  // An entry without games is divided by 1, which avoids a division by zero.
  const float g = games > 0 ? static_cast<float>(games) : 1.0f;
  l.Put(131, FormatReal(static_cast<float>(e.RunsScored) / g, "##.#"));
  l.Put(135, "-");
  // Trimmed so that the second average sits right against the dash, as in "4.5-3.9".
  l.Put(136, LeftTrim(FormatReal(static_cast<float>(e.RunsAllowed) / g, "##.#")));
}

// Adds the counters only. League, team, division and sort key stay as they are, so a totals entry
// never takes on the identity of a team.
void AddCounts(ReportStandingsEntry& to, const ReportStandingsEntry& e) {
  to.Won += e.Won;
  to.Lost += e.Lost;
  to.HomeWon += e.HomeWon;
  to.HomeLost += e.HomeLost;
  to.HomeRunsScored += e.HomeRunsScored;
  to.HomeRunsAllowed += e.HomeRunsAllowed;
  to.RoadWon += e.RoadWon;
  to.RoadLost += e.RoadLost;
  to.RoadRunsScored += e.RoadRunsScored;
  to.RoadRunsAllowed += e.RoadRunsAllowed;
  to.RunsScored += e.RunsScored;
  to.RunsAllowed += e.RunsAllowed;
  to.Hits += e.Hits;
  to.Errors += e.Errors;
  to.LeftOnBase += e.LeftOnBase;
  to.DoublePlays += e.DoublePlays;
}

// Won plus lost counts a game once for each team that played it, so the averages on a totals line
// are per team and game, like those of the team lines.
void WriteTotalsLine(const std::string& label, const ReportStandingsEntry& totals) {
  ReportLine l(139);
  l.Put(1, label);
  PutStandingsCounts(l, totals, totals.Won + totals.Lost);
  WriteReportLine(l.text());
}

}  // namespace

// --- Shared routines --------------------------------------------------------------

void ReportLine::Put(long col, std::string_view text, long width) {
  // Columns count from 1. Text running past the end is cut and a column outside the line writes
  // nothing, so the line never changes its length: at column 136 of a 139-column line, six
  // characters leave four. A negative width means the whole text.
  if (col < 1) return;
  size_t n = text.size();
  if (width >= 0) n = std::min(n, static_cast<size_t>(width));
  const size_t at = static_cast<size_t>(col - 1);
  if (at >= text_.size()) return;
  n = std::min(n, text_.size() - at);
  text_.replace(at, n, text.substr(0, n));
}

std::string LeagueName(const std::string& league) {
  std::string up = league;
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (up == "A") return "A.L.";
  if (up == "N") return "N.L.";
  if (up == "F") return "Federal";
  return league;
}

void BlankNulChars(std::string& line) {
  std::replace(line.begin(), line.end(), '\0', ' ');
}

std::string StatReportBase(const std::string& statFile) {
  // The point is searched for after the last slash only, and the first one in the name counts:
  // "runs.v2/may.1.STS" gives "runs.v2/may", while "runs.v2/may" has no point in its name and
  // stays whole.
  const size_t slash = statFile.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = statFile.find('.', nameStart);
  if (dot != std::string::npos) return statFile.substr(0, dot);
  return TrimRight(statFile);
}

// The first failure sticks and turns all later calls into no-ops. The sections can therefore print
// without checking, and StatReport looks at the status once at the end.
void WriteReportLine(const std::string& line) {
  if (!report.WriteStatus.ok()) return;
  report.WriteStatus = report.Out->WriteLine(line);
}

std::string ReportProgramLine() {
  return LeftJustify("VLM 4.9.4", 34) + "Vellamore Baseball Statistics";
}

void PrintReportHeader() {
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine(ReportProgramLine());
  WriteReportLine("");
}

// The part before the comma or, without a comma, the first 15 characters; either is then cut to
// the width.
std::string ReportSurname(const std::string& name, long width) {
  const size_t comma = name.find(',');
  std::string s = comma == std::string::npos ? name.substr(0, 15) : name.substr(0, comma);
  return s.substr(0, static_cast<size_t>(width));
}

// A totals record begins with the league in byte 0, the team in the 12 bytes after it and the
// player's name in the next 16. These three readers depend on that layout.
std::string RecordLeague(const std::string& rec) {
  return platform::GetText(rec, 0, 1);
}
std::string RecordTeam(const std::string& rec) {
  return platform::GetText(rec, 1, 12);
}
std::string RecordName(const std::string& rec) {
  return platform::GetText(rec, 13, 16);
}

// Columns count from 1 and both ends belong to the field. A line that does not reach the first
// column gives 0, and so does a blank field. Reading stops at the first character that cannot
// belong to a whole number, so "12.5" gives 12.
long NumberInColumns(const std::string& line, long first, long last) {
  if (static_cast<long>(line.size()) < first) return 0;
  const std::string part =
      line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  return std::strtol(part.c_str(), nullptr, 10);
}

// --- Game results and standings ------------------------------------------------------

void ReadGameResults() {
  // Without this a limit of 0 would leave no room for a first entry. The default is stored back
  // into the settings.
  if (settings.StatTeamLimit <= 0) settings.StatTeamLimit = 750;
  report.Standings.clear();
  report.StandingsFullShown = false;

  platform::RecordFile sts;
  if (sts.Open(report.Base + ".STS", StatGameRecordLength).ok()) {
    // Whole records only: a torn last record is no game.
    const int64_t count = sts.RecordCount();
    std::string bytes;
    for (int64_t n = 1; n <= count; ++n) {
      // An unreadable record ends the reading, but the games before it still count.
      if (!sts.Read(n, bytes).ok()) break;
      const StatGameRecord g = DecodeStatGameRecord(bytes);
      // Both indexes are fetched before a reference into the table is taken, because adding the
      // home team can move the vector's storage.
      const long v = FindOrAddStandingsTeam(StoredLeague(g.Visitor.League), g.Visitor.Label);
      const long h = FindOrAddStandingsTeam(StoredLeague(g.Home.League), g.Home.Label);
      const bool visitorsWin = g.Visitor.Runs >= g.Home.Runs;  // a tie counts for the visitors
      {  // the visitors' entry
        ReportStandingsEntry& e = report.Standings[static_cast<size_t>(v)];
        // League and division are taken from each game anew, so the latest game decides where the
        // team is listed.
        e.League = StoredLeague(g.Visitor.League);
        e.Division = g.Visitor.Division;
        e.RunsScored += g.Visitor.Runs;
        e.RoadRunsScored += g.Visitor.Runs;
        e.RunsAllowed += g.Home.Runs;
        e.RoadRunsAllowed += g.Home.Runs;
        e.Hits += g.Visitor.Hits;
        e.Errors += g.Visitor.Errors;
        e.LeftOnBase += g.Visitor.LeftOnBase;
        e.DoublePlays += g.Visitor.DoublePlays;
        (visitorsWin ? e.Won : e.Lost) += 1;
        (visitorsWin ? e.RoadWon : e.RoadLost) += 1;
      }
      {  // the home team's entry
        // The mirror image of the visitors' entry: the same game adds to the home columns, and the
        // win goes to exactly one of the two sides.
        ReportStandingsEntry& e = report.Standings[static_cast<size_t>(h)];
        e.League = StoredLeague(g.Home.League);
        e.Division = g.Home.Division;
        e.RunsScored += g.Home.Runs;
        e.HomeRunsScored += g.Home.Runs;
        e.RunsAllowed += g.Visitor.Runs;
        e.HomeRunsAllowed += g.Visitor.Runs;
        e.Hits += g.Home.Hits;
        e.Errors += g.Home.Errors;
        e.LeftOnBase += g.Home.LeftOnBase;
        e.DoublePlays += g.Home.DoublePlays;
        (visitorsWin ? e.Lost : e.Won) += 1;
        (visitorsWin ? e.HomeLost : e.HomeWon) += 1;
      }
    }
    sts.Close();
  }

  report.MostGames = 0;
  for (ReportStandingsEntry& e : report.Standings) {
    const long games = e.Won + e.Lost;
    const float p = games > 0 ? static_cast<float>(e.Won) / static_cast<float>(games) : 0.0f;
    // The winning percentage in thousandths, rounded to the nearest. Padding to four digits makes
    // text order equal number order: 10 wins in 16 games give "0625", an unbeaten team "1000".
    const long key = static_cast<long>(std::floor(1000.0f * p + 0.5f));
    e.Key = ZeroPad(IntText(key), 4);
    report.MostGames = std::max(report.MostGames, games);
  }
  // Both thresholds follow the team with the most games, not each team's own count. With 162 games
  // they are 494 plate appearances (494.1) and 146 innings (145.8). The innings never fall below
  // 1.
  const float most = static_cast<float>(report.MostGames);
  report.QualifyingPA = static_cast<long>(std::nearbyint(most * 3.05f));
  report.QualifyingInnings = std::max(1L, static_cast<long>(std::nearbyint(most * 0.9f)));

  // League and division take exactly one character each, so the percentage starts at the same
  // place in every key.
  auto sortKey = [](const ReportStandingsEntry& e) {
    return LeftJustify(e.League, 1) + LeftJustify(e.Division, 1) + e.Key;
  };
  // The two keys are swapped in the comparison to sort downwards: divisions come out as W, E, C
  // and the best percentage leads each. The stable sort leaves tied teams in the order in which
  // they first appeared in the results.
  std::stable_sort(report.Standings.begin(), report.Standings.end(),
                   [&](const ReportStandingsEntry& a, const ReportStandingsEntry& b) {
                     const std::string ka = sortKey(a), kb = sortKey(b);
                     return std::lexicographical_compare(
                         kb.begin(), kb.end(), ka.begin(), ka.end(), [](char x, char y) {
                           return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                         });
                   });
}

// Relies on the order ReadGameResults leaves: one index runs through the table in nested loops for
// league, division and team, and a change of letter ends a group. An unsorted table would print
// the same league or division several times.
void PrintStandings() {
  const auto& table = report.Standings;
  ReportStandingsEntry grand;
  long leagues = 0;
  size_t i = 0;
  while (i < table.size()) {
    const std::string league = table[i].League;
    ++leagues;
    WriteReportLine("");
    WriteReportLine(LeagueName(league));
    WriteReportLine(
        "                                      --------- Home --------   --------- Road "
        "--------                                               Avg. ");
    WriteReportLine(
        "Team             W     L   Pct   GB     W     L     RS     RA     W     L     RS     "
        "RA       RS     RA   Hits  Errs    LOB    DP    Score");
    ReportStandingsEntry totals;
    while (i < table.size() && table[i].League == league) {
      const std::string division = table[i].Division;
      // Any other division letter prints a blank caption, which keeps the spacing between the
      // groups.
      std::string caption(16, ' ');
      if (division == "E" || division == "C" || division == "W") caption = division + " Division";
      WriteReportLine("");
      WriteReportLine(caption);
      // The first team of a division has its best percentage, so its margin is the one the others
      // are measured against.
      const long lead = table[i].Won - table[i].Lost;
      bool first = true;
      while (i < table.size() && table[i].League == league && table[i].Division == division) {
        const ReportStandingsEntry& e = table[i];
        ReportLine l(139);
        l.Put(1, e.Team, 12);
        l.Put(13, FormatInt(e.Won, "######"));
        l.Put(19, FormatInt(e.Lost, "######"));
        // Keys are four digits long, so comparing them as text is comparing numbers. A perfect
        // percentage starts one column further left; otherwise the leading digit is dropped and
        // "0625" prints as ".625".
        if (e.Key > "0998") {
          l.Put(26, "1.000");
        } else {
          l.Put(27, ".");
          l.Put(28, e.Key.substr(1, 3));
        }
        l.Put(31, GamesBehind(first, lead, e.Won - e.Lost));
        PutStandingsCounts(l, e, e.Won + e.Lost);
        WriteReportLine(l.text());
        AddCounts(totals, e);
        first = false;
        ++i;
      }
    }
    WriteTotalsLine("League Totals", totals);
    AddCounts(grand, totals);
  }
  // With a single league the grand totals would only repeat the league totals.
  if (leagues >= 2) WriteTotalsLine("**** Grand Totals ****", grand);
}

// --- Highlights and streaks ------------------------------------------------------------

void PrintHighlights() {
  // A missing, unreadable or empty highlights file leaves out this heading too; the streaks are
  // printed in any case.
  std::vector<std::string> lines;
  if (platform::FileExists(report.Base + ".STH") &&
      platform::ReadTextLines(report.Base + ".STH", lines).ok() && !lines.empty()) {
    WriteReportLine("");
    WriteReportLine("Highlights of this Simulation");
    WriteReportLine("");
    WriteReportLine("Game/Event");
    for (const std::string& line : lines) WriteReportLine(line);
  }
  WriteReportLine("");
  WriteReportLine("Batting Streaks in Progress (at least 10 games)");
  WriteReportLine("");
  bool any = false;
  platform::RecordFile stb;
  if (stb.Open(report.Base + ".STB", StatBatterRecordLength).ok()) {
    const int64_t count = stb.RecordCount();
    std::string rec;
    // Players start at record 2. The end record, whose key is all Z, is passed over so that it is
    // not taken for a player.
    for (int64_t n = 2; n <= count; ++n) {
      if (!stb.Read(n, rec).ok()) break;
      if (platform::GetText(rec, 0, StatKeyLength) == std::string(StatKeyLength, 'Z')) continue;
      const long streak = StatField(rec, BatHitStreak);
      if (streak >= 10) {
        std::string line = platform::GetText(rec, 1, 12) + " " + platform::GetText(rec, 13, 16) +
                           " " + StrText(streak);
        // Names and teams can hold characters of code 0, which must not reach the text file.
        BlankNulChars(line);
        WriteReportLine(line);
        any = true;
      }
    }
    stb.Close();
  }
  if (!any) WriteReportLine("None");
}

// --- The report -----------------------------------------------------------------------

void StatReport(const std::string& statFile, std::string& reportFile,
                const StatReportRequest& request) {
  SetCurrentColor(colors.TextFore, colors.TextBack);
  ClearPage();
  // Without a usable name the call ends with the bell alone and reportFile keeps its value.
  if (LowerThanBang(statFile)) {
    ConsoleBell();
    return;
  }
  const std::string base = StatReportBase(statFile);
  // A killed run's last games are in its journal until the set is opened;
  // the set of a run in progress is read under its lock, each game whole.
  platform::FileSetLock reading;
  // Recovery has to come first, so that the checks judge the files with the journal's games
  // already in them.
  if (!RecoverStatSetForReading(base, reading) || !CheckReportFiles(base)) return;

  ProgressWindow(base);
  // The reset must precede the next two lines, as it would wipe the options and the base.
  report = StatReportState{};
  report.Options = request;
  report.Base = base;

  // Runs whatever sections were asked for, because it also works out the qualifying figures from
  // the games played.
  ReadGameResults();

  // A failed open is kept in the status like a failed write: the sections still run but write
  // nothing, and the message comes at the end.
  report.WriteStatus = report.Out->Open(base + ".PRN");
  PrintHeading();
  if (request.Standings) PrintStandings();
  if (request.Highlights) PrintHighlights();
  if (request.TeamLists || request.Leaders) RunLeaguePass();

  if (report.WriteStatus.ok()) report.WriteStatus = report.Out->Commit();
  // Copied out because the reset on the next line clears the status.
  const platform::Status status = report.WriteStatus;
  report = StatReportState{};
  SetCurrentColor(colors.TextFore, colors.TextBack);
  LocateCursor(1, 1);
  if (!status.ok()) {
    // The old report (if any) is kept; no report is shown as written.
    ErrorBeep();
    ShowMessageWindow(" The report could not be written: | " + status.message() + " ");
    return;
  }
  reportFile = base + ".PRN";
}

// Copies each flag to its named field. Neighbouring flags share one type, so the compiler would
// not notice two of them swapped in a call.
void StatReport(const std::string& statFile, std::string& reportFile, bool standingsFlag,
                bool highlightsFlag, bool teamListsFlag, bool fieldingFlag, bool leadersFlag,
                long minAtBats, bool breakdownFlag, bool fieldingDetailFlag) {
  StatReportRequest r;
  r.Standings = standingsFlag;
  r.Highlights = highlightsFlag;
  r.TeamLists = teamListsFlag;
  r.Fielding = fieldingFlag;
  r.Leaders = leadersFlag;
  r.MinAtBats = minAtBats;
  r.Breakdown = breakdownFlag;
  r.FieldingDetail = fieldingDetailFlag;
  StatReport(statFile, reportFile, r);
}
