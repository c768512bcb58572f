// The statistics report's league leaders: the top 15 players of a league in
// twelve batting and eight pitching categories, filled while the players are
// read and printed two categories side by side.
#include <utility>

#include "stats/report_frame.h"
#include "text/format.h"

// Empties ranks 1 to 15 and fixes the direction that Offer and SortLeaders go by, so it has to run
// before a league's first player is offered. Slot 0 stays unused, which lets the index serve as
// the rank.
template <typename V>
void LeaderList<V>::Clear(bool lowFirst) {
  LowFirst = lowFirst;
  for (size_t i = 1; i <= 15; ++i) {
    // The start value is what an unfilled rank competes with. In a high-first list it is zero, so
    // a player with zero does not enter; in a low-first list it is 99999.99, so a real figure
    // below that displaces it.
    Values[i] = lowFirst ? static_cast<V>(99999.99f) : V{};
    Keys[i].clear();
  }
}

// Bubble sort over entries 1..15; equal values are never swapped, so among
// equals the player read first ranks higher.
template <typename V>
void SortLeaders(LeaderList<V>& list) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 1; i <= 14; ++i) {
      const bool better =
          list.LowFirst ? list.Values[i + 1] < list.Values[i] : list.Values[i + 1] > list.Values[i];
      if (better) {
        std::swap(list.Values[i], list.Values[i + 1]);
        std::swap(list.Keys[i], list.Keys[i + 1]);
        swapped = true;
      }
    }
  }
}

// Compares with the worst rank alone, overwrites it and lets the sort carry the newcomer up. With
// 12 home runs at rank 15, another 12 is turned away, while a 13 replaces it and climbs until it
// meets a player with 13 or more.
template <typename V>
void LeaderList<V>::Offer(V value, const std::string& key) {
  const bool better = LowFirst ? value < Values[15] : value > Values[15];
  if (!better) return;
  Values[15] = value;
  Keys[15] = key;
  SortLeaders(*this);
}

// The member bodies stand in this source file and not in the header, so callers elsewhere link
// against these two instantiations. A list of another value type needs its own line here.
template struct LeaderList<float>;
template struct LeaderList<long>;

// The lists are named one by one, so a list added to the struct must be added here too, or it
// would carry one league's players into the next.
void LeaderLists::Clear() {
  for (LeaderList<float>* l : {&Average, &OnBase, &Slugging, &RunsCreated, &Innings})
    l->Clear(false);
  for (LeaderList<long>* l : {&Runs, &Hits, &Doubles, &Triples, &HomeRuns, &Rbi, &Walks,
                              &StolenBases, &Wins, &Saves, &Strikeouts, &CompleteGames, &Shutouts})
    l->Clear(false);
  // A low figure is the better one for a pitcher's earned run average and for his opponents' OPS.
  Era.Clear(true);
  OppOps.Clear(true);
}

namespace {

// Twelve characters of team, a blank and sixteen of name make up the 29 columns that PutHalf
// grants the key.
std::string LeaderKey(const std::string& rec) {
  return platform::GetText(rec, 1, 12) + " " + platform::GetText(rec, 13, 16);
}

// One half of a leader row: which list, where its value goes, its mask and
// when an entry is shown.
enum class Shown { AboveThousandth, AtLeastOne, AboveZero, HasPlayer, BelowStart };

// Exactly one of the two list pointers is set, and PutHalf picks the value type by it. The columns
// and masks are paired so that left values end in column 36 and right ones in 77: column 31 with
// six places, 32 with five, 33 with four.
struct Half {
  const LeaderList<float>* Real = nullptr;
  const LeaderList<long>* Whole = nullptr;
  long Col = 0;
  const char* Mask = "";
  Shown Test = Shown::AtLeastOne;
};

Half RealHalf(const LeaderList<float>& l, long col, const char* mask, Shown test) {
  return {&l, nullptr, col, mask, test};
}
Half WholeHalf(const LeaderList<long>& l, long col) {
  return {nullptr, &l, col, "######", Shown::AtLeastOne};
}

// Puts entry i of the half into the row at keyCol; false when not shown.
bool PutHalf(ReportLine& row, const Half& h, size_t i, long keyCol) {
  const std::string& key = h.Real ? h.Real->Keys[i] : h.Whole->Keys[i];
  bool shown = false;
  if (h.Whole) {
    // Whole-number lists are judged here without looking at Test; a count of zero marks an
    // unfilled rank.
    shown = h.Whole->Values[i] >= 1;
  } else {
    const float v = h.Real->Values[i];
    switch (h.Test) {
      case Shown::AboveThousandth:
        shown = v > 0.001f;
        break;
      case Shown::AboveZero:
        shown = v > 0.0f;
        break;
      case Shown::HasPlayer:
        // An earned run average of 0.00 is a real and excellent result, so the value can't tell
        // whether the rank is filled. The key can: it is empty until a player enters.
        shown = !key.empty() && static_cast<unsigned char>(key[0]) > '!';
        break;
      case Shown::BelowStart:
        // An unfilled rank still holds 99999.99 and is hidden, while an OPS of zero is shown.
        shown = v < 99999.0f;
        break;
      case Shown::AtLeastOne:
        shown = v >= 1.0f;
        break;
    }
  }
  if (!shown) return false;
  row.Put(keyCol, key, 29);
  // The value goes in after the key because the innings field starts in column 29, the last column
  // of the left key, and must win there.
  row.Put(h.Col,
          h.Whole ? FormatInt(h.Whole->Values[i], h.Mask) : FormatReal(h.Real->Values[i], h.Mask));
  return true;
}

void Block(const std::string& heading, const Half& left, const Half& right, bool first) {
  if (!first) WriteReportLine("");
  WriteReportLine(heading);
  for (size_t i = 1; i <= 15; ++i) {
    ReportLine row(80);
    // Both halves are placed before the test. Calling them inside the condition would skip the
    // right half whenever the left one was shown.
    const bool l = PutHalf(row, left, i, 1);
    const bool r = PutHalf(row, right, i, 41);
    if (l || r) WriteReportLine(row.text());
  }
}

}  // namespace

void OfferBatter(const std::string& record, const BattingSums& s, const ReportBatterRates& r) {
  LeaderLists& L = report.Leaders;
  const std::string key = LeaderKey(record);
  // Rates need enough plate appearances, counted as at bats, walks and hit batsmen without
  // sacrifices: 300 + 40 + 5 gives 345. The counting categories below are open to everyone.
  if (s.AtBats + s.Walks + s.HitByPitch >= report.QualifyingPA) {
    L.Average.Offer(r.Average, key);
    L.OnBase.Offer(r.OnBase, key);
    L.Slugging.Offer(r.Slugging, key);
    L.RunsCreated.Offer(r.RunsCreated27, key);
  }
  L.Runs.Offer(s.Runs, key);
  L.Hits.Offer(s.Hits, key);
  L.Doubles.Offer(s.Doubles, key);
  L.Triples.Offer(s.Triples, key);
  L.HomeRuns.Offer(s.HomeRuns, key);
  L.Rbi.Offer(s.Rbi, key);
  L.Walks.Offer(s.Walks, key);
  L.StolenBases.Offer(s.StolenBases, key);
}

void OfferPitcher(const std::string& record, const PitchingSums& s, const PitcherFigures& f) {
  LeaderLists& L = report.Leaders;
  const std::string key = LeaderKey(record);
  L.Innings.Offer(f.Innings, key);
  L.Wins.Offer(s.Wins, key);
  L.Saves.Offer(s.Saves, key);
  L.Strikeouts.Offer(s.Strikeouts, key);
  L.CompleteGames.Offer(s.CompleteGames, key);
  L.Shutouts.Offer(s.Shutouts, key);
  // The innings minimum guards just these two rates, where a few good innings would otherwise lead
  // the list.
  if (f.Innings >= static_cast<float>(report.QualifyingInnings)) {
    L.Era.Offer(f.Era, key);
    L.OppOps.Offer(f.OppOps, key);
  }
}

void PrintLeagueLeaders() {
  const LeaderLists& L = report.Leaders;
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine(std::string(29, '='));
  WriteReportLine("League Batting Leaders - " + report.LeagueTitle);
  WriteReportLine(std::string(29, '='));
  WriteReportLine("");
  // The five-place mask for the minimum keeps the right-hand title in column 41, above its keys.
  // The same holds for the ERA title further down.
  Block("Batting Avg (Based on " + FormatInt(report.QualifyingPA, "#####") +
            " PA) ====    Runs ================================",
        RealHalf(L.Average, 33, ".###", Shown::AboveThousandth), WholeHalf(L.Runs, 72), true);
  Block("Hits ===============================    Home Runs ===========================",
        WholeHalf(L.Hits, 31), WholeHalf(L.HomeRuns, 72), false);
  Block("Doubles ============================    Triples =============================",
        WholeHalf(L.Doubles, 31), WholeHalf(L.Triples, 72), false);
  Block("RBI ================================    Walks ===============================",
        WholeHalf(L.Rbi, 31), WholeHalf(L.Walks, 72), false);
  Block("Stolen Bases =======================    On-Base Pct. ========================",
        WholeHalf(L.StolenBases, 31), RealHalf(L.OnBase, 74, ".###", Shown::AboveZero), false);
  Block("Slugging ===========================    Runs Created Per 27 Outs ============",
        RealHalf(L.Slugging, 32, "#.###", Shown::AboveZero),
        RealHalf(L.RunsCreated, 73, "#0.##", Shown::AboveZero), false);

  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine("");
  WriteReportLine(std::string(30, '='));
  WriteReportLine("League Pitching Leaders - " + report.LeagueTitle);
  WriteReportLine(std::string(30, '='));
  WriteReportLine("");
  Block("Innings ============================    Wins ================================",
        RealHalf(L.Innings, 29, "######.#", Shown::AboveThousandth), WholeHalf(L.Wins, 72), true);
  Block("ERA (Based on " + FormatInt(report.QualifyingInnings, "#####") +
            " Inn) ===========    Strike Outs =========================",
        RealHalf(L.Era, 32, "#0.##", Shown::HasPlayer), WholeHalf(L.Strikeouts, 72), false);
  Block("Saves ==============================    Complete Games ======================",
        WholeHalf(L.Saves, 31), WholeHalf(L.CompleteGames, 72), false);
  Block("ShutOuts ===========================    OPS (OBP + Slug.) ===================",
        WholeHalf(L.Shutouts, 31), RealHalf(L.OppOps, 73, "#.###", Shown::BelowStart), false);
}
