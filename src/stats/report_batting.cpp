// The statistics report's per-league pass: the three totals files read in
// step, league by league and team by team; the team headings, the batter
// lines with their breakdown against right- and left-handed pitchers, the
// "[Other]" line of the batters below Min. AB and the team batting totals.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "console/screen.h"
#include "stats/report_frame.h"
#include "stats/stat_files.h"
#include "teams/ratings.h"
#include "text/format.h"

namespace {

// The key of the record that closes a totals file. It sorts behind keys made of ordinary
// upper-case names.
const std::string kSentinelKey(StatKeyLength, 'Z');

bool IsSentinel(const std::string& rec) {
  return platform::GetText(rec, 0, StatKeyLength) == kSentinelKey;
}

// The last player record of an open totals file: the record before the
// sentinel; a file whose last record is no sentinel has its players up to
// its end.
long LastPlayerRecord(platform::RecordFile& file) {
  const long count = static_cast<long>(file.RecordCount());
  // Record 1 is not a player, so a result of 1 means that there are none and callers test for at
  // least 2. A file of 41 records ending in the sentinel gives 40, that is 39 players in records 2
  // to 40.
  if (count < 2) return 1;  // no player records
  std::string rec;
  if (file.Read(count, rec).ok() && IsSentinel(rec)) return count - 1;
  return count;
}

// Reads the next batting record, or ends the batting.
void NextBatter() {
  // BatCount numbers the players from 1 and the record number is one higher: player 5 is record 6.
  // A failed read ends the batting just as the end of the list does.
  ++report.BatCount;
  if (report.BatCount <= report.BatPlayers &&
      report.Batting->Read(report.BatCount + 1, report.BatRecord).ok())
    return;
  report.BatDone = true;
}

// ESC waiting at the keyboard aborts the pass; any other key is taken and
// ignored.
void CheckForAbort() {
  // Empties the whole event queue, so that keys typed earlier do not pile up. Mouse events are
  // ruled out before a key code is asked for.
  for (;;) {
    const platform::InputEvent e = PollEvent();
    if (e.kind == platform::InputEvent::Kind::None) return;
    if (e.kind != platform::InputEvent::Kind::Mouse && KeyCodeOf(e) == KEY_ESC) {
      WriteAtCursor("Report Aborted!");
      // Ending the batting is what stops the team and league loops; Aborted then keeps
      // RunLeaguePass from going on to another league.
      report.BatDone = true;
      report.Aborted = true;
      return;
    }
  }
}

// The last seven arguments choose the record fields to read, so one routine serves both the
// right-handed and the left-handed split. The sums of the whole record are needed only for the
// hit-by-pitch estimate.
std::string SplitLine(const std::string& label, const std::string& rec, const BattingSums& s,
                      size_t ab, size_t h, size_t d, size_t t, size_t hr, size_t bb, size_t so) {
  const long sab = StatField(rec, ab), sh = StatField(rec, h), s2 = StatField(rec, d),
             s3 = StatField(rec, t), shr = StatField(rec, hr), sbb = StatField(rec, bb),
             sso = StatField(rec, so);
  // A hit already counts one base, so doubles add one more, triples two and home runs three: 50
  // hits with 10 doubles, 2 triples and 5 home runs make 50 + 10 + 4 + 15 = 79.
  const long tb = sh + s2 + 2 * s3 + 3 * shr;
  // The record keeps no split of hit-by-pitch: it is estimated from the
  // split's share of the at-bats.
  long hbp = 0;
  // With 6 hit batsmen in 400 at-bats, a split of 150 at-bats gets 2.25, rounded to 2. The test on
  // the at-bats also prevents a division by zero.
  if (s.HitByPitch >= 1 && s.AtBats >= 1)
    hbp = static_cast<long>(std::nearbyint(static_cast<float>(s.HitByPitch) *
                                           static_cast<float>(sab) / static_cast<float>(s.AtBats)));
  const float avg = sab > 0 ? static_cast<float>(sh) / static_cast<float>(sab) : 0.0f;
  const float slg = sab >= 1 ? static_cast<float>(tb) / static_cast<float>(sab) : 0.0f;
  const float hrPct = sab >= 1 ? static_cast<float>(shr) / static_cast<float>(sab) * 100.0f : 0.0f;
  const float obp =
      sab >= 1 ? static_cast<float>(sh + sbb + hbp) / static_cast<float>(sab + sbb + hbp) : 0.0f;
  ReportLine l(170);
  l.Put(1, label);
  // An average of zero leaves the column blank, while the other rates print their zeros.
  if (avg > 0) l.Put(19, FormatReal(avg, "#.###"));
  l.Put(32, FormatInt(sab, "######"));
  l.Put(46, FormatInt(sh, "######"));
  l.Put(53, FormatInt(tb, "######"));
  l.Put(60, FormatInt(s2, "#####"));
  l.Put(66, FormatInt(s3, "#####"));
  l.Put(72, FormatInt(shr, "######"));
  l.Put(104, FormatInt(sbb, "######"));
  l.Put(111, FormatInt(sso, "######"));
  l.Put(148, FormatReal(obp, "#.###"));
  l.Put(154, FormatReal(slg, "#.###"));
  l.Put(160, FormatReal(hrPct, "#0.#"));
  l.Put(165, FormatReal(slg + obp, "#.###"));
  return l.text();
}

// The columns the batter line and the totals lines share, right of the games.
void PutBattingColumns(ReportLine& l, const BattingSums& s, const ReportBatterRates& r, bool wide) {
  // The totals lines have fields one column wider on the left.
  const int w = wide ? 1 : 0;
  auto mask = [w](int n) { return std::string(static_cast<size_t>(n + w), '#'); };
  // A wide field starts one column earlier and is one longer, so its right edge stays put: 6
  // characters from column 32 and 7 from column 31 both end in column 37. The rates are not
  // widened and keep their columns.
  l.Put(32 - w, FormatInt(s.AtBats, mask(6)));
  l.Put(39 - w, FormatInt(s.Runs, mask(6)));
  l.Put(46 - w, FormatInt(s.Hits, mask(6)));
  l.Put(53 - w, FormatInt(r.TotalBases, mask(6)));
  l.Put(60 - w, FormatInt(s.Doubles, mask(5)));
  l.Put(66 - w, FormatInt(s.Triples, mask(5)));
  l.Put(72 - w, FormatInt(s.HomeRuns, mask(6)));
  l.Put(79 - w, FormatInt(s.Rbi, mask(6)));
  l.Put(86 - w, FormatInt(s.SacHits, mask(5)));
  l.Put(92 - w, FormatInt(s.SacFlies, mask(5)));
  l.Put(98 - w, FormatInt(s.HitByPitch, mask(5)));
  l.Put(104 - w, FormatInt(s.Walks, mask(6)));
  l.Put(111 - w, FormatInt(s.Strikeouts, mask(6)));
  l.Put(118 - w, FormatInt(s.StolenBases, mask(5)));
  l.Put(124 - w, FormatInt(s.CaughtStealing, mask(5)));
  l.Put(130, FormatReal(r.StolenBasePct, "##0.#"));
  l.Put(136 - w, FormatInt(s.Gidp, mask(5)));
  l.Put(142 - w, FormatInt(s.Errors, mask(5)));
  l.Put(148, FormatReal(r.OnBase, "#.###"));
  l.Put(154, FormatReal(r.Slugging, "#.###"));
  l.Put(160, FormatReal(r.HomeRunPct, "#0.#"));
  l.Put(165, FormatReal(r.Ops, "#.###"));
  l.Put(171, FormatReal(r.TotalAverage, "#.###"));
  l.Put(177, FormatReal(r.RunsCreated27, "#0.##"));
}

// The batter line (and with the breakdown its two split lines) of a record.
ReportBatterRates PrintBatterLine(const std::string& rec, bool withSplits) {
  const BattingSums s = BattingSumsOf(rec);
  const ReportBatterRates r = ComputeBatterRates(s);
  // The rates are returned even when no lists are printed, because the leaders are chosen from
  // them.
  if (!report.Options.TeamLists) return r;
  const std::string name = RecordName(rec);
  ReportLine l(195);
  l.Put(1, name.substr(0, 15));
  l.Put(17, platform::GetText(rec, StatHandOffset, 1));
  if (s.AtBats > 0) l.Put(19, FormatReal(r.Average, "#.###"));
  l.Put(25, FormatInt(StatField(rec, BatGames), "######"));
  PutBattingColumns(l, s, r, false);
  l.Put(183, ReportSurname(name, 12));
  BlankNulChars(l.text());
  WriteReportLine(l.text());
  if (report.Options.Breakdown && withSplits) {
    WriteReportLine(SplitLine("  .vs RHP", rec, s, BatAtBatsVsR, BatHitsVsR, BatDoublesVsR,
                              BatTriplesVsR, BatHomeRunsVsR, BatWalksVsR, BatStrikeoutsVsR));
    WriteReportLine(SplitLine("  .vs LHP", rec, s, BatAtBatsVsL, BatHitsVsL, BatDoublesVsL,
                              BatTriplesVsL, BatHomeRunsVsL, BatWalksVsL, BatStrikeoutsVsL));
  }
  return r;
}

// A batting record holding the sums (no hand, no splits).
std::string RecordOfSums(const std::string& name, const BattingSums& s) {
  // Fields not set below, the games among them, stay zero. Going through a record lets the
  // "[Other]" line use the same printing routine as a player.
  std::string rec(StatBatterRecordLength, '\0');
  platform::PutText(rec, 0, 1, " ");
  platform::PutText(rec, 1, 12, "");
  platform::PutText(rec, 13, 16, name);
  platform::PutText(rec, StatHandOffset, 1, " ");
  SetStatField(rec, BatAtBats, s.AtBats);
  SetStatField(rec, BatRuns, s.Runs);
  SetStatField(rec, BatHits, s.Hits);
  SetStatField(rec, BatDoubles, s.Doubles);
  SetStatField(rec, BatTriples, s.Triples);
  SetStatField(rec, BatHomeRuns, s.HomeRuns);
  SetStatField(rec, BatRbi, s.Rbi);
  SetStatField(rec, BatWalks, s.Walks);
  SetStatField(rec, BatStrikeouts, s.Strikeouts);
  SetStatField(rec, BatStolenBases, s.StolenBases);
  SetStatField(rec, BatCaughtStealing, s.CaughtStealing);
  SetStatField(rec, BatErrors, s.Errors);
  SetStatField(rec, BatHitByPitch, s.HitByPitch);
  SetStatField(rec, BatGidp, s.Gidp);
  SetStatField(rec, BatSacFlies, s.SacFlies);
  SetStatField(rec, BatSacHits, s.SacHits);
  return rec;
}

std::string TeamHeading(const std::string& team) {
  // Padding of blanks and zero characters is removed first, so that the dashes follow the name
  // after a single blank and fill the line up to column 181.
  std::string t = team;
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  t += " ";
  if (t.size() < 181) t += std::string(181 - t.size(), '-');
  BlankNulChars(t);
  return t;
}

// Entered with the team's first batter in BatRecord and left with the first batter of the next
// team there, or with BatDone set. The batting is finished before the pitching and fielding parts
// of the same team follow.
void TeamPart() {
  // Kept apart from the record, which NextBatter overwrites while the loop still has to compare
  // against this team.
  report.Team = RecordTeam(report.BatRecord);
  BattingSums team, other;
  bool anyOther = false;
  const bool lists = report.Options.TeamLists;
  if (lists) {
    WriteReportLine("");
    WriteReportLine("");
    WriteReportLine(TeamHeading(report.Team));
    WriteReportLine("");
    WriteReportLine("Batting");
    WriteReportLine("");
    WriteReportLine(
        "Name                Avg      G     AB   Runs   Hits     TB    2B    3B     HR    RBI    "
        "SH    SF    HB     BB     SO    SB    CS   SB%  GIDP   ERR    OB   Slg   HR   OPS  TAvg "
        "RC/27");
  }
  while (!report.BatDone && RecordTeam(report.BatRecord) == report.Team &&
         RecordLeague(report.BatRecord) == report.League) {
    // The sums are taken once per record and serve the line, the leaders and the team totals.
    const BattingSums s = BattingSumsOf(report.BatRecord);
    ReportBatterRates r;
    if (s.AtBats >= report.Options.MinAtBats) {
      r = PrintBatterLine(report.BatRecord, true);
    } else {
      // The batter loses only a line of his own: he is still offered to the leaders and counts in
      // the team totals. With a minimum of 0 nobody with a valid at-bat count ends up here.
      other.Add(s);
      anyOther = true;
      r = ComputeBatterRates(s);
    }
    // Must come before NextBatter, which replaces the record being offered.
    OfferBatter(report.BatRecord, s, r);
    team.Add(s);
    NextBatter();
    // Checked once per batter. After an abort the loop ends, but the totals of the batters read so
    // far are still printed.
    CheckForAbort();
  }
  if (anyOther) PrintBatterLine(RecordOfSums("[Other]", other), false);

  const ReportBatterRates r = ComputeBatterRates(team);
  // Cleared for every team, so that a team without a summary slot does not inherit the answer of
  // the one before.
  report.SummaryKept = false;
  if (lists) {
    ReportLine l(185);
    l.Put(1, "TEAM TOTALS:");
    l.Put(20, FormatReal(r.Average, ".####"));
    PutBattingColumns(l, team, r, true);
    BlankNulChars(l.text());
    WriteReportLine(l.text());
    // A team beyond the limit is still printed and still counts for the league; it only gets no
    // line in the summary.
    if (report.SummaryCount < LeagueSummaryLimit) {
      ++report.SummaryCount;
      report.SummaryKept = true;
      ReportLine kept = l;
      // The summary line is the totals line with the team's name over the label, which is 12
      // characters long, so the columns of both agree.
      kept.Put(1, report.Team, 12);
      BlankNulChars(kept.text());
      const size_t k = static_cast<size_t>(report.SummaryCount);
      report.BattingSummary[k] = kept.text();
      // The slots are used again for every league. Clearing these two keeps a line of the previous
      // league from showing up if this team gets no pitching or fielding line.
      report.PitchingSummary[k].clear();
      report.FieldingSummary[k].clear();
    }
  }
  report.LeagueBatting.Add(team);
  PrintPitchingPart();
  PrintFieldingPart();
}

}  // namespace

void PutBattingTotalsColumns(ReportLine& l, const BattingSums& s, const ReportBatterRates& r) {
  PutBattingColumns(l, s, r, true);
}

// Covers the same counters as BattingSumsOf and RecordOfSums. A counter added to one has to be
// added to all three, or it gets lost in the totals or on the "[Other]" line.
void BattingSums::Add(const BattingSums& o) {
  AtBats += o.AtBats;
  Runs += o.Runs;
  Hits += o.Hits;
  Doubles += o.Doubles;
  Triples += o.Triples;
  HomeRuns += o.HomeRuns;
  Rbi += o.Rbi;
  Walks += o.Walks;
  Strikeouts += o.Strikeouts;
  StolenBases += o.StolenBases;
  CaughtStealing += o.CaughtStealing;
  Errors += o.Errors;
  HitByPitch += o.HitByPitch;
  Gidp += o.Gidp;
  SacFlies += o.SacFlies;
  SacHits += o.SacHits;
}

BattingSums BattingSumsOf(const std::string& rec) {
  BattingSums s;
  s.AtBats = StatField(rec, BatAtBats);
  s.Runs = StatField(rec, BatRuns);
  s.Hits = StatField(rec, BatHits);
  s.Doubles = StatField(rec, BatDoubles);
  s.Triples = StatField(rec, BatTriples);
  s.HomeRuns = StatField(rec, BatHomeRuns);
  s.Rbi = StatField(rec, BatRbi);
  s.Walks = StatField(rec, BatWalks);
  s.Strikeouts = StatField(rec, BatStrikeouts);
  s.StolenBases = StatField(rec, BatStolenBases);
  s.CaughtStealing = StatField(rec, BatCaughtStealing);
  s.Errors = StatField(rec, BatErrors);
  s.HitByPitch = StatField(rec, BatHitByPitch);
  s.Gidp = StatField(rec, BatGidp);
  s.SacFlies = StatField(rec, BatSacFlies);
  s.SacHits = StatField(rec, BatSacHits);
  return s;
}

// A rate whose divisor would be zero is not computed and keeps its initial value. All rates come
// from sums, so a team's figures are weighted by its players' at-bats and are not averages of
// averages.
ReportBatterRates ComputeBatterRates(const BattingSums& s) {
  ReportBatterRates r;
  const float ab = static_cast<float>(s.AtBats);
  r.TotalBases = s.Hits + s.Doubles + 2 * s.Triples + 3 * s.HomeRuns;
  if (s.AtBats > 0) r.Average = static_cast<float>(s.Hits) / ab;
  // The on-base figure is tied to at-bats as well, so a batter with walks but no at-bat gets none.
  if (s.AtBats >= 1) {
    r.Slugging = static_cast<float>(r.TotalBases) / ab;
    r.HomeRunPct = static_cast<float>(s.HomeRuns) / ab * 100.0f;
    r.OnBase = static_cast<float>(s.Hits + s.Walks + s.HitByPitch) /
               static_cast<float>(s.AtBats + s.Walks + s.HitByPitch);
  }
  r.Ops = r.Slugging + r.OnBase;
  // With 30 stolen bases and 10 times caught this gives 75.0. Without a stolen base there is
  // nothing to compute, however often the runner was caught.
  if (s.StolenBases > 0)
    r.StolenBasePct = static_cast<float>(s.StolenBases) /
                      static_cast<float>(s.StolenBases + s.CaughtStealing) * 100.0f;
  // 500 at-bats with 150 hits and 10 times caught stealing make 360 outs. Double plays are not
  // added here.
  const long outs = s.AtBats - s.Hits + s.CaughtStealing;
  if (outs >= 1)
    r.TotalAverage = static_cast<float>(r.TotalBases + s.Walks + s.HitByPitch + s.StolenBases) /
                     static_cast<float>(outs);
  r.RunsCreated27 =
      RunsCreated(s.AtBats, s.Hits, s.Doubles, s.Triples, s.HomeRuns, s.Walks, s.HitByPitch,
                  s.SacHits, s.SacFlies, s.StolenBases, s.CaughtStealing, s.Gidp);
  return r;
}

// The batting file drives the pass, and a league or team ends where its letter or name changes.
// The records must therefore be grouped by league and team; a league that came back later would
// get a second section.
void RunLeaguePass() {
  // Missing files are read as empty ones; nothing is created.
  report.Batting->Open(report.Base + ".STB", StatBatterRecordLength);
  report.Pitching->Open(report.Base + ".STP", StatPitcherRecordLength);
  report.Fielding->Open(report.Base + ".STF", StatFielderRecordLength);

  // BatPlayers is a number of players, whereas PitLast and FldLast are record numbers; hence the
  // subtraction here and the different fallbacks for a file that is not open.
  report.BatPlayers = report.Batting->IsOpen() ? LastPlayerRecord(*report.Batting) - 1 : 0;
  report.PitLast = report.Pitching->IsOpen() ? LastPlayerRecord(*report.Pitching) : 1;
  report.FldLast = report.Fielding->IsOpen() ? LastPlayerRecord(*report.Fielding) : 1;
  report.BatCount = 1;
  report.PitNext = report.FldNext = 2;
  // The first player of each file is read ahead, because the loops look at the current record
  // before they fetch another. A file without players starts out as done.
  report.BatDone = !(report.BatPlayers >= 1 && report.Batting->Read(2, report.BatRecord).ok());
  report.PitDone = !(report.PitLast >= 2 && report.Pitching->Read(2, report.PitRecord).ok());
  report.FldDone = !(report.FldLast >= 2 && report.Fielding->Read(2, report.FldRecord).ok());

  while (!report.BatDone) {
    report.League = RecordLeague(report.BatRecord);
    report.LeagueTitle = LeagueName(report.League);
    if (report.Options.TeamLists) {
      PrintReportHeader();
      WriteReportLine("");
      WriteReportLine("League: " + report.LeagueTitle);
    }
    // Leaders, league sums and summary slots belong to one league and must be emptied before its
    // first team is added.
    report.Leaders.Clear();
    report.LeagueBatting = BattingSums{};
    report.LeaguePitching = PitchingSums{};
    report.SummaryCount = 0;
    while (!report.BatDone && RecordLeague(report.BatRecord) == report.League) TeamPart();
    // Has to follow the last team of the league, since only then are the sums and summary lines
    // complete.
    PrintLeagueSummaries();
    if (report.Options.Leaders) PrintLeagueLeaders();
    // Tested only after the summaries and leaders, so the league in progress is still closed off
    // with what has been read, and the leagues after it are left out.
    if (report.Aborted) break;
  }
  report.Batting->Close();
  report.Pitching->Close();
  report.Fielding->Close();
}
