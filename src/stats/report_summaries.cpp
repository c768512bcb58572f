// The statistics report's league summaries: one line per team (the first 20
// of the league) for batting, pitching and fielding, each sorted on one
// column, followed by the league's own line.
#include <algorithm>

#include "stats/report_frame.h"
#include "text/format.h"

namespace {

// Sorts lines 1..count on the text of columns first..last.
void SortSummary(std::array<std::string, LeagueSummaryLimit + 1>& lines, long count, long first,
                 long last, bool descending) {
  // Columns count from 1, so 39 to 44 become offset 38 and length 6. A line that ends before the
  // first column yields an empty text, where substr alone would throw.
  auto field = [first, last](const std::string& s) {
    const size_t at = static_cast<size_t>(first - 1);
    return at < s.size() ? s.substr(at, static_cast<size_t>(last - first + 1)) : std::string();
  };
  // Slot 0 stays out of the sort. The order is that of text, which matches numeric order only
  // while the figures are aligned alike in each line; ties keep their earlier order.
  std::stable_sort(lines.begin() + 1, lines.begin() + 1 + count,
                   [&](const std::string& a, const std::string& b) {
                     const std::string fa = field(a), fb = field(b);
                     // Descending swaps the operands instead of negating the result: negation
                     // would put equal fields before each other and break the strict ordering the
                     // sort needs.
                     return descending ? fb < fa : fa < fb;
                   });
}

void BattingSummary() {
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("LEAGUE BATTING SUMMARY BY TEAM");
  WriteReportLine("");
  WriteReportLine(
      "Team                Avg            AB   Runs   Hits     TB    2B    3B     HR    RBI    SH "
      "   SF    HB     BB     SO    SB    CS   SB%  GIDP   ERR    OB   Slg   HR   OPS  TAvg RC/27");
  // Columns 39 to 44 end under the Runs heading, so the team with the most runs comes first.
  SortSummary(report.BattingSummary, report.SummaryCount, 39, 44, true);
  for (long i = 1; i <= report.SummaryCount; ++i)
    WriteReportLine(report.BattingSummary[static_cast<size_t>(i)]);
  if (!report.Options.TeamLists) return;
  const BattingSums& s = report.LeagueBatting;
  const ReportBatterRates r = ComputeBatterRates(s);
  ReportLine l(185);
  l.Put(1, "LEAGUE BAT.:");
  l.Put(14, report.League, 1);
  l.Put(20, FormatReal(r.Average, ".####"));
  PutBattingTotalsColumns(l, s, r);
  l.Put(30, FormatInt(s.AtBats, "########"));
  BlankNulChars(l.text());
  WriteReportLine("");
  WriteReportLine(l.text());
}

void PitchingSummary() {
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("LEAGUE PITCHING SUMMARY BY TEAM");
  WriteReportLine("");
  // The 135 blanks put the four "Opp" marks over Avg, Slg, OB and OPS of the next heading line,
  // the first at column 136.
  WriteReportLine(std::string(135, ' ') + "Opp   Opp   Opp   Opp");
  WriteReportLine(
      "Name                 W     L     S   BS    ERA                CG  ShO     Inns   Hits   "
      "Runs   ERun     HR    HB     BB     SO  SO/9   Avg   Slg    OB   OPS");
  SortSummary(report.PitchingSummary, report.SummaryCount, 87, 92, false);
  for (long i = 1; i <= report.SummaryCount; ++i)
    WriteReportLine(report.PitchingSummary[static_cast<size_t>(i)]);
  if (!report.Options.TeamLists) return;
  const PitcherFigures f = ComputePitcherFigures(report.LeaguePitching, false);
  std::string line = PitchingTotalsLine("LEAGUE PIT.:", report.LeaguePitching, f, false);
  // Offset 13 is column 14, where the batting line has its league letter too. One character
  // replaces one, so the columns behind it do not move.
  line.replace(13, 1, LeftJustify(report.League, 1));
  BlankNulChars(line);
  WriteReportLine("");
  WriteReportLine(line);
}

void FieldingSummary() {
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("LEAGUE FIELDING SUMMARY BY TEAM");
  WriteReportLine("");
  SortSummary(report.FieldingSummary, report.SummaryCount, 41, 46, true);
  WriteReportLine("Team               Errs   Assts     POs   Pct%");
  long errors = 0, assists = 0, putouts = 0;
  for (long i = 1; i <= report.SummaryCount; ++i) {
    const std::string& line = report.FieldingSummary[static_cast<size_t>(i)];
    WriteReportLine(line);
    if (line.empty()) continue;
    // The totals are read back from the printed team lines, so these ranges must match the columns
    // of those lines.
    errors += NumberInColumns(line, 17, 23);
    assists += NumberInColumns(line, 25, 31);
    putouts += NumberInColumns(line, 33, 39);
  }
  const long chances = errors + assists + putouts;
  // With 10 errors, 150 assists and 340 putouts this is 490 / 500 = 0.98; without chances it is 1,
  // which avoids dividing by zero.
  const float pct =
      chances == 0 ? 1.0f : static_cast<float>(assists + putouts) / static_cast<float>(chances);
  ReportLine l(46);
  l.Put(17, FormatInt(errors, "#######"));
  l.Put(25, FormatInt(assists, "#######"));
  l.Put(33, FormatInt(putouts, "#######"));
  l.Put(41, FormatReal(pct, "#.####"));
  WriteReportLine(l.text());
}

}  // namespace

void PrintLeagueSummaries() {
  BattingSummary();
  PitchingSummary();
  FieldingSummary();
}
