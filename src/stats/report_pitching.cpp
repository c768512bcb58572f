// The statistics report's team pitching and fielding parts: the check that
// the pitching and fielding files stand at the team of the batting file, the
// pitcher lines and team pitching totals, the fielder lines with the games by
// position, the fielding detail by position and the team fielding totals.
#include <algorithm>

#include "shell/globals.h"
#include "stats/report_frame.h"
#include "stats/stat_files.h"
#include "text/format.h"

namespace {

// The record at a cursor must belong to the team in hand; when it does not,
// the report says so and the part lists the team its file holds there.
void StepCheck(bool done, const std::string& rec) {
  if (done) {
    // The file has no player left for this team.
    WriteReportLine("File Synchronization Problem");
    return;
  }
  // Team is replaced but League is not, so a record from another league leaves the caller's loop
  // with nothing to list. The new Team stays in the shared state for whatever runs next.
  if (RecordTeam(rec) != report.Team || RecordLeague(rec) != report.League) {
    WriteReportLine("File Synchronization Problem");
    report.Team = RecordTeam(rec);
  }
}

// Moves the cursor on and loads the record there. Running past the last record and a failed read
// both set done, after which rec must not be used; callers test done first.
void NextRecord(platform::RecordFile& file, long& next, long last, bool& done, std::string& rec) {
  ++next;
  if (next <= last && file.Read(next, rec).ok()) return;
  done = true;
}

// Columns 41-156 shared by the pitcher line and the totals lines.
void PutPitchingRates(ReportLine& l, const PitcherFigures& f) {
  l.Put(41, FormatReal(f.Era, "#0.###"));
  l.Put(128, FormatReal(f.StrikeoutsPerNine, "#0.##"));
  l.Put(134, FormatReal(f.OppAverage, "#.###"));
  l.Put(140, FormatReal(f.OppSlugging, "#.###"));
  l.Put(146, FormatReal(f.OppOnBase, "#.###"));
  l.Put(152, FormatReal(f.OppOps, "#.###"));
}

// The errors, assists, putouts and fielding percentage in columns 96-125.
void PutFieldingCounts(ReportLine& l, long errors, long assists, long putouts) {
  const long chances = assists + errors + putouts;
  // A fielder without chances gets a perfect 1.0 instead of a division by zero. Otherwise 120
  // assists, 274 putouts and 6 errors make 394 / 400 = 0.985.
  const float pct =
      chances == 0 ? 1.0f : static_cast<float>(assists + putouts) / static_cast<float>(chances);
  l.Put(96, FormatInt(errors, "#######"));
  l.Put(104, FormatInt(assists, "#######"));
  l.Put(112, FormatInt(putouts, "#######"));
  l.Put(120, FormatReal(pct, "#.####"));
}

// Position 1 starts in column 24 and position 10 in column 87. Steps of seven leave one blank
// between six-place numbers, and the last ends in column 92, ahead of the errors in 96.
long GamesColumn(long p) {
  return 7 * p + 17;
}

}  // namespace

// Adds raw counts, since rates can't be summed and are worked out again from the totals. Extra
// outs are not carried into innings: 10 innings 2 outs plus 5 innings 2 outs gives 15 and 4, which
// ComputePitcherFigures reads as 16.33.
void PitchingSums::Add(const PitchingSums& o) {
  CompleteGames += o.CompleteGames;
  Shutouts += o.Shutouts;
  Innings += o.Innings;
  ExtraOuts += o.ExtraOuts;
  Runs += o.Runs;
  EarnedRuns += o.EarnedRuns;
  Hits += o.Hits;
  Doubles += o.Doubles;
  Triples += o.Triples;
  HomeRuns += o.HomeRuns;
  Walks += o.Walks;
  Strikeouts += o.Strikeouts;
  Wins += o.Wins;
  Losses += o.Losses;
  Saves += o.Saves;
  BlownSaves += o.BlownSaves;
  HitBatsmen += o.HitBatsmen;
  BattersFaced += o.BattersFaced;
}

// A count added to the struct has to be read here and summed in Add, or the totals will miss it.
// Games and games started are not summed; the pitcher line reads them straight from the record.
PitchingSums PitchingSumsOf(const std::string& rec) {
  PitchingSums s;
  s.CompleteGames = StatField(rec, PitCompleteGames);
  s.Shutouts = StatField(rec, PitShutouts);
  s.Innings = StatField(rec, PitInnings);
  s.ExtraOuts = StatField(rec, PitExtraOuts);
  s.Runs = StatField(rec, PitRuns);
  s.EarnedRuns = StatField(rec, PitEarnedRuns);
  s.Hits = StatField(rec, PitHits);
  s.Doubles = StatField(rec, PitDoubles);
  s.Triples = StatField(rec, PitTriples);
  s.HomeRuns = StatField(rec, PitHomeRuns);
  s.Walks = StatField(rec, PitWalks);
  s.Strikeouts = StatField(rec, PitStrikeouts);
  s.Wins = StatField(rec, PitWins);
  s.Losses = StatField(rec, PitLosses);
  s.Saves = StatField(rec, PitSaves);
  s.BlownSaves = StatField(rec, PitBlownSaves);
  s.HitBatsmen = StatField(rec, PitHitBatsmen);
  s.BattersFaced = StatField(rec, PitBattersFaced);
  return s;
}

PitcherFigures ComputePitcherFigures(const PitchingSums& s, bool single) {
  PitcherFigures f;
  // Extra outs are thirds of an inning: 6 innings and 2 outs become 6.67.
  f.Innings = static_cast<float>(s.ExtraOuts) / 3.0f + static_cast<float>(s.Innings);
  if (single) {
    if (f.Innings < 0.1f) f.Innings = 0.1f;
  } else if (f.Innings == 0.0f) {
    f.Innings = 0.33f;
  }
  // A negative count in a damaged file must not make the divisor vanish.
  if (f.Innings <= 0.0f) f.Innings = single ? 0.1f : 0.33f;
  // The cap holds the figure to two digits before the point: 3 earned runs with the 0.1 innings
  // floor would come to 270 and are given as 99.99.
  f.Era = std::min(static_cast<float>(s.EarnedRuns) / f.Innings * 9.0f, 99.99f);
  // Hits already count one base for every hit, so a double adds one more, a triple two and a home
  // run three. Ten hits with 2 doubles, 1 triple and 1 home run give 10 + 2 + 2 + 3 = 17.
  f.TotalBases = s.Hits + s.Doubles + 2 * s.Triples + 3 * s.HomeRuns;
  // Sacrifices are not taken off: 100 batters faced, 8 walks and 2 hit batsmen leave 90 at bats.
  // Below one at bat, average and slugging stay 0.
  f.OppAtBats = s.BattersFaced - s.Walks - s.HitBatsmen;
  if (f.OppAtBats >= 1) {
    f.OppAverage = static_cast<float>(s.Hits) / static_cast<float>(f.OppAtBats);
    f.OppSlugging = static_cast<float>(f.TotalBases) / static_cast<float>(f.OppAtBats);
  }
  // Tested apart from the at bats, because a pitcher who has only walked batters has no at bats
  // but an on-base figure of 1.
  if (s.BattersFaced >= 1)
    f.OppOnBase =
        static_cast<float>(s.Hits + s.Walks + s.HitBatsmen) / static_cast<float>(s.BattersFaced);
  f.OppOps = f.OppSlugging + f.OppOnBase;
  // Dividing is possible because the innings were raised above zero earlier; 10 strikeouts in 15
  // innings give 6.
  f.StrikeoutsPerNine = static_cast<float>(s.Strikeouts) / (f.Innings / 9.0f);
  return f;
}

// The team pitching totals line (also the league's, with its own label).
std::string PitchingTotalsLine(const std::string& label, const PitchingSums& s,
                               const PitcherFigures& f, bool decisions) {
  ReportLine l(175);
  l.Put(1, label);
  // Totals fields start one column before the pitcher's and are one place wider, so both end in
  // the same column: wins in 22, losses in 28. Without decisions, columns 17 to 40 stay free for a
  // longer label.
  if (decisions) {
    l.Put(17, FormatInt(s.Wins, "######"));
    l.Put(23, FormatInt(s.Losses, "######"));
    l.Put(29, FormatInt(s.Saves, "######"));
    l.Put(35, FormatInt(s.BlownSaves, "#####"));
    l.Put(59, FormatInt(s.CompleteGames, "######"));
    l.Put(65, FormatInt(s.Shutouts, "#####"));
  } else {
    l.Put(60, FormatInt(s.CompleteGames, "#####"));
    l.Put(65, FormatInt(s.Shutouts, "#####"));
  }
  PutPitchingRates(l, f);
  l.Put(70, FormatReal(f.Innings, "#######.#"));
  l.Put(79, FormatInt(s.Hits, "#######"));
  l.Put(86, FormatInt(s.Runs, "#######"));
  l.Put(93, FormatInt(s.EarnedRuns, "#######"));
  l.Put(100, FormatInt(s.HomeRuns, "#######"));
  l.Put(107, FormatInt(s.HitBatsmen, "######"));
  l.Put(113, FormatInt(s.Walks, "#######"));
  l.Put(120, FormatInt(s.Strikeouts, "#######"));
  BlankNulChars(l.text());
  return l.text();
}

// The loop runs even when team lists are switched off, because the leaders and the league sums are
// fed from it and the cursor must reach the next team.
void PrintPitchingPart() {
  StepCheck(report.PitDone, report.PitRecord);
  PitchingSums team;
  const bool lists = report.Options.TeamLists;
  if (lists) {
    WriteReportLine("");
    WriteReportLine("Pitching");
    WriteReportLine(std::string(135, ' ') + "Opp   Opp   Opp   Opp");
    WriteReportLine(
        "Name                 W     L     S   BS    ERA     G    GS    CG  ShO     Inns   Hits   "
        "Runs   ERun     HR    HB     BB     SO  SO/9   Avg   Slg    OB   OPS");
  }
  // The league is compared as well as the team, so equal team names in two neighbouring leagues
  // are not run together.
  while (!report.PitDone && RecordTeam(report.PitRecord) == report.Team &&
         RecordLeague(report.PitRecord) == report.League) {
    // This is a reference to the shared record, which NextRecord overwrites. Whatever is needed
    // from the pitcher has to be taken before that call at the end of the loop.
    const std::string& rec = report.PitRecord;
    const PitchingSums s = PitchingSumsOf(rec);
    const PitcherFigures f = ComputePitcherFigures(s, true);
    if (lists) {
      const std::string name = RecordName(rec);
      ReportLine l(175);
      l.Put(1, name.substr(0, 15));
      l.Put(17, platform::GetText(rec, StatHandOffset, 1));
      l.Put(18, FormatInt(s.Wins, "#####"));
      l.Put(24, FormatInt(s.Losses, "#####"));
      l.Put(30, FormatInt(s.Saves, "#####"));
      l.Put(36, FormatInt(s.BlownSaves, "####"));
      l.Put(48, FormatInt(StatField(rec, PitGames), "#####"));
      l.Put(54, FormatInt(StatField(rec, PitGamesStarted), "#####"));
      l.Put(60, FormatInt(s.CompleteGames, "#####"));
      l.Put(66, FormatInt(s.Shutouts, "####"));
      // Hides the 0.1 floor given to a pitcher without an out, who is shown with 0.0. One out
      // makes 0.33 and passes unchanged.
      l.Put(71, FormatReal(f.Innings < 0.3f ? 0.0f : f.Innings, "######.#"));
      l.Put(80, FormatInt(s.Hits, "######"));
      l.Put(87, FormatInt(s.Runs, "######"));
      l.Put(94, FormatInt(s.EarnedRuns, "######"));
      l.Put(101, FormatInt(s.HomeRuns, "######"));
      l.Put(108, FormatInt(s.HitBatsmen, "#####"));
      l.Put(114, FormatInt(s.Walks, "######"));
      l.Put(121, FormatInt(s.Strikeouts, "######"));
      PutPitchingRates(l, f);
      l.Put(158, ReportSurname(name, 15));
      BlankNulChars(l.text());
      WriteReportLine(l.text());
    }
    OfferPitcher(rec, s, f);
    team.Add(s);
    NextRecord(*report.Pitching, report.PitNext, report.PitLast, report.PitDone, report.PitRecord);
  }
  const PitcherFigures f = ComputePitcherFigures(team, false);
  if (lists) {
    WriteReportLine(PitchingTotalsLine("TEAM TOTALS:", team, f, true));
    if (report.SummaryKept) {
      std::string kept = PitchingTotalsLine("TEAM TOTALS:", team, f, true);
      // The label is exactly 12 characters long, so a team name padded to 12 takes its place
      // without shifting the columns behind it.
      kept.replace(0, 12, LeftJustify(report.Team, 12));
      BlankNulChars(kept);
      report.PitchingSummary[static_cast<size_t>(report.SummaryCount)] = kept;
    }
  }
  PitchingSums league = team;
  // The league totals line is printed without decisions, so they are dropped from a copy; the
  // team's own line above has already used them.
  league.Wins = league.Losses = league.Saves = league.BlownSaves = 0;
  report.LeaguePitching.Add(league);
}

// With the lists off, this still walks over the team's records, so that the file stands at the
// next team for the following call.
void PrintFieldingPart() {
  StepCheck(report.FldDone, report.FldRecord);
  const bool lists = report.Options.TeamLists && report.Options.Fielding;
  long errors = 0, assists = 0, putouts = 0;
  if (lists) {
    WriteReportLine("");
    WriteReportLine("Fielding");
    WriteReportLine("");
    WriteReportLine(std::string(49, ' ') + "Games-By-Position");
    WriteReportLine(
        "Name               Tot      P      C     1B     2B     3B     SS     LF     CF     RF    "
        " DH    Errors   Assts     POs   Pct%");
  }
  while (!report.FldDone && RecordTeam(report.FldRecord) == report.Team &&
         RecordLeague(report.FldRecord) == report.League) {
    const std::string& rec = report.FldRecord;
    if (lists) {
      const std::string name = RecordName(rec);
      ReportLine l(143);
      l.Put(1, name.substr(0, 15));
      l.Put(17, FormatInt(StatField(rec, FldGamesInField), "######"));
      long e = 0, a = 0, po = 0;
      for (long p = 1; p <= 10; ++p) {
        const long g = StatField(rec, FldGamesAt(p));
        // The dash goes in the last of the six places, where the units digit of a number would
        // stand.
        if (g < 1)
          l.Put(GamesColumn(p) + 5, "-");
        else
          l.Put(GamesColumn(p), FormatInt(g, "######"));
        e += StatField(rec, FldErrorsAt(p));
        a += StatField(rec, FldAssistsAt(p));
        po += StatField(rec, FldPutoutsAt(p));
      }
      PutFieldingCounts(l, e, a, po);
      l.Put(128, ReportSurname(name, 15));
      BlankNulChars(l.text());
      WriteReportLine(l.text());
      errors += e;
      assists += a;
      putouts += po;
      if (report.Options.FieldingDetail) {
        std::vector<long> played;
        // Detail covers positions 1 to 9 and leaves out the tenth, the DH column of the main line.
        for (long p = 1; p <= 9; ++p)
          if (StatField(rec, FldGamesAt(p)) >= 1) played.push_back(p);
        // For a single position the detail would merely repeat the line above it.
        if (played.size() >= 2) {
          for (long p : played) {
            ReportLine d(126);
            d.Put(4, constants.PositionAbbrev[p]);
            d.Put(GamesColumn(p), FormatInt(StatField(rec, FldGamesAt(p)), "######"));
            PutFieldingCounts(d, StatField(rec, FldErrorsAt(p)), StatField(rec, FldAssistsAt(p)),
                              StatField(rec, FldPutoutsAt(p)));
            WriteReportLine(d.text());
          }
        }
      }
    }
    NextRecord(*report.Fielding, report.FldNext, report.FldLast, report.FldDone, report.FldRecord);
  }
  if (lists) {
    ReportLine l(143);
    l.Put(1, "TEAM TOTALS:");
    PutFieldingCounts(l, errors, assists, putouts);
    WriteReportLine(l.text());
    if (report.SummaryKept) {
      ReportLine kept(46);
      kept.Put(1, report.Team, 12);
      // Offset 95 is column 96, so this copies the counts and percentage that PutFieldingCounts
      // wrote in columns 96 to 125 and fills the kept line exactly, from 17 to 46. Moving those
      // columns means changing this cut too.
      kept.Put(17, l.text().substr(95, 30));
      BlankNulChars(kept.text());
      report.FieldingSummary[static_cast<size_t>(report.SummaryCount)] = kept.text();
    }
  }
}
