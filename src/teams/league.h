// League averages, era normalisation and park effects.
//
// Every batter and pitcher is measured against the league he played in. The
// league-average records come from the league lines of "BASEBALL.CFG" (read by
// the preferences reader); here a team's season and league is looked up among
// them and copied into the per-team league tables, the record of another
// season is loaded as the target of the cross-era normalisation, and the
// "PE=" park factors of the two team files become the adjustments for the park
// of the game.
//
// State lives in `leagues` (one instance; a test resets it with
// `leagues = LeagueTables{}`).
#pragma once

#include <string>

#include "shell/preferences.h"
#include "shell/table.h"

// Built-in league values, used for a team whose season and league has no
// usable league line (and no "DEF " line for its league).
namespace league_defaults {
constexpr float WalkRate = .0815f;
constexpr float StrikeoutsPerOut = .23f;
constexpr float StrikeoutRate = .14f;
constexpr float SingleRate = .1575f;
constexpr float DoubleRate = .0385f;
constexpr float TripleRate = .0053f;
constexpr float HomeRunRate = .019f;
constexpr long TeamCount = 0;
constexpr long Level = 100;
constexpr long Innings = 23107;
constexpr long Hits = 23624;
constexpr long Doubles = 4622;
constexpr long Triples = 516;
constexpr long HomeRuns = 2997;
constexpr long Walks = 9847;
}  // namespace league_defaults

// The per-team league tables (team 1 and 2; element 0 empty) and the park
// tables. The six league totals have element 3 for the normalisation target.
struct LeagueTables {
  Table<float, 0, 2> LeagueWalkRate, LeagueStrikeoutsPerOut, LeagueStrikeoutRate, LeagueSingleRate,
      LeagueDoubleRate, LeagueTripleRate, LeagueHomeRunRate;
  // Shares of singles, doubles, triples and home runs among the hits.
  Table<float, 0, 2> LeagueSingleShare, LeagueDoubleShare, LeagueTripleShare, LeagueHomeRunShare;
  Table<long, 0, 2> LeagueTeamCount, LeagueLevel;
  Table<long, 0, 3> LeagueInnings, LeagueHits, LeagueDoubles, LeagueTriples, LeagueHomeRuns,
      LeagueWalks;
  float NormHRRate = 0;  // home-run rate of the normalisation target, 0 when none

  // Park factors of each team file (damped and clamped; 0 when the file gives
  // none) and the adjustments worked out from them for the park of the game.
  Table<float, 0, 2> ParkBattingFactor, ParkPitchingFactor, ParkBattingAdjust, ParkPitchingAdjust;
  float HomeParkBattingFactor = 0, HomeParkPitchingFactor = 0;

  // Results of the last FindLeagueAverages.
  std::string SearchKey;
  bool AverageFound = false;
  int AverageIndex = 0;
};
extern LeagueTables leagues;

// Plate appearances of a pitcher's or a league's line: every out that is not
// a strikeout counts as 0.99 of a plate appearance.
float EstimatePlateAppearances(long innings, long hits, long walks, long strikeouts);

// Looks up `leagues.SearchKey` (4-digit year + league letter) among the
// league-average records, then "DEF " + the league letter; sets AverageFound
// and AverageIndex. The first matching record wins; the comparison is exact.
void FindLeagueAverages();

// What makes the totals of a league-average line impossible to play with, or
// "" when nothing does: a negative or zero total, more extra-base hits than
// hits, more hits, walks or strikeouts than the innings have outs.
std::string LeagueTotalsProblem(long innings, long hits, long doubles, long triples, long homeRuns,
                                long walks, long strikeouts);

// True when a league-average record can be played with: not refused when its
// line was read, totals without a problem, finite rates. A record that is not
// is refused and the built-in values stand in for it.
bool LeagueRecordUsable(const LeagueAverageRecord& record);

// Fills team t's league tables for the season and league `searchKey` (the
// header's columns 11-14 and the upper-cased league letter): the record found,
// or the built-in values; then the hit-type shares. Returns the record index
// used, 0 when the built-ins stand.
int SetTeamLeagueAverages(int t, const std::string& searchKey);

// Loads the record named by the era-normalisation setting (a year and a
// league letter, such as "1927A") into element 3 of the league totals and
// `NormHRRate`. Any other setting leaves NormHRRate 0.
void LoadNormAverages();

// A "PE=" value (already divided by 100) damped towards 1 and clamped to
// 0.2 .. 5.0.
float DampParkFactor(float x);

// Stores the park factors of a team's "PE=" item (the numbers as written, in
// percent); the home team's are also kept as the park of the game.
void SetTeamParkFactors(int t, float battingPercent, float pitchingPercent);

// The adjustment of a team that played its season with park factor `x` in a
// league of `teams` teams, for a game in the park `homeFactor`. 0 when the
// league has fewer than two teams.
float ParkAdjustment(float homeFactor, float x, long teams);

// Works out ParkBattingAdjust and ParkPitchingAdjust of both teams.
void AdjustParkEffects();
