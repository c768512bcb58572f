/*
 * Looks up a season-and-league key among the loaded league records and spreads the result over the
 * per-team tables in `leagues`, which every step here reads or writes. A record goes through
 * LeagueRecordUsable before its numbers are copied; a team whose record fails gets the built-in
 * values, while a failed normalisation target is left out. Park percentages are damped as they are
 * stored and become adjustments last. AdjustParkEffects therefore has to run after
 * SetTeamLeagueAverages and SetTeamParkFactors have been called for both teams, since it needs
 * their team counts and factors.
 */
#include "teams/league.h"

#include <algorithm>
#include <cmath>

#include "shell/settings.h"

LeagueTables leagues;

// Strikeouts leave the outs first and come back at full weight, so only the other outs are scaled.
// With 9 innings, 8 hits, 3 walks and 6 strikeouts, 27 - 6 = 21 outs in play, and 8 + 0.99 * 21 +
// 3 + 6 = 37.79.
float EstimatePlateAppearances(long innings, long hits, long walks, long strikeouts) {
  const double outsInPlay = 3.0 * static_cast<double>(innings) - static_cast<double>(strikeouts);
  return static_cast<float>(static_cast<double>(hits) + static_cast<double>(0.99f) * outsInPlay +
                            static_cast<double>(walks) + static_cast<double>(strikeouts));
}

namespace {

const LeagueAverageRecord& RecordAt(int i) {
  return leagueAverages.LeagueAverages[i];
}

// Records are numbered from 1, so 0 is free to mean "not found". The count is capped at
// kLeagueAverageLimit to keep the scan within that limit whatever count is stored.
int FindRecord(const std::string& key) {
  const int count = std::min(leagueAverages.LeagueAverageCount, kLeagueAverageLimit);
  for (int i = 1; i <= count; ++i) {
    const LeagueAverageRecord& r = RecordAt(i);
    if (r.Key + r.League == key) return i;
  }
  return 0;
}

// NaN and infinity fail as well as negative rates; a rate of 0 passes.
bool FiniteRate(float r) {
  return std::isfinite(r) && r >= 0.0f;
}

}  // namespace

// The result fields are cleared first, so a failed search cannot leave the previous index behind.
// For "1927A" the second try is "DEF A"; a key under five characters has no league letter to take
// and gets no second try.
void FindLeagueAverages() {
  LeagueTables& lt = leagues;
  lt.AverageFound = false;
  lt.AverageIndex = 0;
  int i = FindRecord(lt.SearchKey);
  // No line of its own: the league's default line.
  if (i == 0 && lt.SearchKey.size() >= 5) i = FindRecord("DEF " + lt.SearchKey.substr(4, 1));
  if (i > 0) {
    lt.AverageFound = true;
    lt.AverageIndex = i;
  }
}

std::string LeagueTotalsProblem(long innings, long hits, long doubles, long triples, long homeRuns,
                                long walks, long strikeouts) {
  const long totals[] = {innings, hits, doubles, triples, homeRuns, walks, strikeouts};
  for (long n : totals)
    if (n < 0) return "a negative total";
  // Strikeouts are left out of the zero test on purpose: LeagueRecordUsable passes 0 for them.
  if (innings == 0 || hits == 0 || doubles == 0 || triples == 0 || homeRuns == 0 || walks == 0)
    return "a total of 0";
  if (doubles + triples + homeRuns > hits) return "more extra-base hits than hits";
  // Three outs an inning: a league's batters never reach base, nor strike
  // out, more often than they are put out.
  const long outs = 3 * innings;
  if (strikeouts > outs) return "more strikeouts than outs";
  if (hits > outs) return "more hits than outs";
  if (walks > outs) return "more walks than outs";
  return "";
}

bool LeagueRecordUsable(const LeagueAverageRecord& r) {
  if (r.Refused) return false;
  // Strikeouts are not among the record's totals; their rate stands for them.
  if (!LeagueTotalsProblem(r.Innings, r.Hits, r.Doubles, r.Triples, r.HomeRuns, r.Walks, 0).empty())
    return false;
  const float rates[] = {r.WalkRate,   r.StrikeoutsPerOut, r.StrikeoutRate, r.SingleRate,
                         r.DoubleRate, r.TripleRate,       r.HomeRunRate};
  for (float rate : rates)
    if (!FiniteRate(rate)) return false;
  // Strikeouts are outs: more than three an inning cannot be.
  if (r.StrikeoutsPerOut > 1.0f) return false;
  // The sum must be above 0 because SetTeamLeagueAverages divides by it to get the hit shares.
  return r.SingleRate + r.DoubleRate + r.TripleRate + r.HomeRunRate > 0.0f;
}

// Overwrites the shared SearchKey and search results. Use the return value to learn which line was
// taken: AverageFound stays true even when the record found was unusable and the built-ins were
// copied.
int SetTeamLeagueAverages(int t, const std::string& searchKey) {
  LeagueTables& lt = leagues;
  lt.SearchKey = searchKey;
  FindLeagueAverages();
  int used = 0;
  if (lt.AverageFound && LeagueRecordUsable(RecordAt(lt.AverageIndex))) {
    used = lt.AverageIndex;
    const LeagueAverageRecord& r = RecordAt(used);
    lt.LeagueWalkRate[t] = r.WalkRate;
    lt.LeagueStrikeoutsPerOut[t] = r.StrikeoutsPerOut;
    lt.LeagueStrikeoutRate[t] = r.StrikeoutRate;
    lt.LeagueSingleRate[t] = r.SingleRate;
    lt.LeagueDoubleRate[t] = r.DoubleRate;
    lt.LeagueTripleRate[t] = r.TripleRate;
    lt.LeagueHomeRunRate[t] = r.HomeRunRate;
    lt.LeagueTeamCount[t] = r.TeamCount;
    lt.LeagueLevel[t] = r.Level;
    lt.LeagueInnings[t] = r.Innings;
    lt.LeagueHits[t] = r.Hits;
    lt.LeagueDoubles[t] = r.Doubles;
    lt.LeagueTriples[t] = r.Triples;
    lt.LeagueHomeRuns[t] = r.HomeRuns;
    lt.LeagueWalks[t] = r.Walks;
  } else {
    namespace d = league_defaults;
    lt.LeagueWalkRate[t] = d::WalkRate;
    lt.LeagueStrikeoutsPerOut[t] = d::StrikeoutsPerOut;
    lt.LeagueStrikeoutRate[t] = d::StrikeoutRate;
    lt.LeagueSingleRate[t] = d::SingleRate;
    lt.LeagueDoubleRate[t] = d::DoubleRate;
    lt.LeagueTripleRate[t] = d::TripleRate;
    lt.LeagueHomeRunRate[t] = d::HomeRunRate;
    lt.LeagueTeamCount[t] = d::TeamCount;
    lt.LeagueLevel[t] = d::Level;
    lt.LeagueInnings[t] = d::Innings;
    lt.LeagueHits[t] = d::Hits;
    lt.LeagueDoubles[t] = d::Doubles;
    lt.LeagueTriples[t] = d::Triples;
    lt.LeagueHomeRuns[t] = d::HomeRuns;
    lt.LeagueWalks[t] = d::Walks;
  }
  // Dividing by the sum of the four rates makes the shares add up to 1, apart from rounding. The
  // built-in rates sum to 0.2203, which gives singles a share of about 0.715.
  const double hitRates = static_cast<double>(lt.LeagueSingleRate[t]) + lt.LeagueDoubleRate[t] +
                          lt.LeagueTripleRate[t] + lt.LeagueHomeRunRate[t];
  lt.LeagueSingleShare[t] = static_cast<float>(lt.LeagueSingleRate[t] / hitRates);
  lt.LeagueDoubleShare[t] = static_cast<float>(lt.LeagueDoubleRate[t] / hitRates);
  lt.LeagueTripleShare[t] = static_cast<float>(lt.LeagueTripleRate[t] / hitRates);
  lt.LeagueHomeRunShare[t] = static_cast<float>(lt.LeagueHomeRunRate[t] / hitRates);
  return used;
}

void LoadNormAverages() {
  LeagueTables& lt = leagues;
  // Reset before any early return, so a setting that names no usable record leaves 0 here. The
  // totals in element 3 are not cleared and may still belong to an earlier target.
  lt.NormHRRate = 0;
  const std::string& era = settings.EraNormalization;
  if (era.size() != 5) return;
  lt.SearchKey = era;
  FindLeagueAverages();
  if (!lt.AverageFound) return;
  const LeagueAverageRecord& r = RecordAt(lt.AverageIndex);
  // A record that cannot be played with is no target: nothing changes.
  if (!LeagueRecordUsable(r)) return;
  lt.NormHRRate = r.HomeRunRate;
  lt.LeagueInnings[3] = r.Innings;
  lt.LeagueHits[3] = r.Hits;
  lt.LeagueDoubles[3] = r.Doubles;
  lt.LeagueTriples[3] = r.Triples;
  lt.LeagueHomeRuns[3] = r.HomeRuns;
  lt.LeagueWalks[3] = r.Walks;
}

float DampParkFactor(float x) {
  // Keeps 80 percent of the distance from 1: 1.10 becomes 1.08, and 0.90 becomes 0.92. The lower
  // clamp also keeps a stored factor above 0, the value AdjustParkEffects takes as "none given".
  const double damped = 1.0 + static_cast<double>(0.8f) * (static_cast<double>(x) - 1.0);
  return static_cast<float>(std::clamp(damped, static_cast<double>(0.2f), 5.0));
}

void SetTeamParkFactors(int t, float battingPercent, float pitchingPercent) {
  LeagueTables& lt = leagues;
  lt.ParkBattingFactor[t] = DampParkFactor(static_cast<float>(battingPercent / 100.0));
  lt.ParkPitchingFactor[t] = DampParkFactor(static_cast<float>(pitchingPercent / 100.0));
  // Team 2 is the home team, so only its call sets the park of the game.
  if (t == 2) {
    lt.HomeParkBattingFactor = lt.ParkBattingFactor[2];
    lt.HomeParkPitchingFactor = lt.ParkPitchingFactor[2];
  }
}

float ParkAdjustment(float homeFactor, float x, long teams) {
  // A league of one would divide by zero in n - 1 below.
  if (teams <= 1) return 0.0f;
  // The team's own park and the other parks of its league, taken to average
  // so that all of the league's parks average 1.
  const double n = static_cast<double>(teams);
  // With x = 1.10 and 14 teams, the other parks average 12.9 / 13 = 0.992 and the mix is 1.046. A
  // game in that same park then gives 1.10 / 1.046 - 1, about 0.05.
  const double mix = (x + (n - x) / (n - 1.0)) / 2.0;
  return static_cast<float>(homeFactor / mix - 1.0);
}

void AdjustParkEffects() {
  LeagueTables& lt = leagues;
  // Both teams need a factor, or neither is adjusted. A skipped team keeps the adjustment it
  // already had; that includes a team on the built-in averages, whose team count is 0.
  if (lt.ParkBattingFactor[1] > 0 && lt.ParkBattingFactor[2] > 0) {
    for (int t = 1; t <= 2; ++t)
      if (lt.LeagueTeamCount[t] > 1)
        lt.ParkBattingAdjust[t] = ParkAdjustment(lt.HomeParkBattingFactor, lt.ParkBattingFactor[t],
                                                 lt.LeagueTeamCount[t]);
  }
  if (lt.ParkPitchingFactor[1] > 0 && lt.ParkPitchingFactor[2] > 0) {
    for (int t = 1; t <= 2; ++t)
      if (lt.LeagueTeamCount[t] > 1)
        lt.ParkPitchingAdjust[t] = ParkAdjustment(lt.HomeParkPitchingFactor,
                                                  lt.ParkPitchingFactor[t], lt.LeagueTeamCount[t]);
  }
}
