/*
 * Turns season totals into single-number ratings for batters, pitchers and fielders. The functions
 * that take plain numbers hold the arithmetic, while those that take a slot gather the figures
 * from the loaded team model and pass them down, as PitchCountLimit does to PitchCountLimitOf and
 * SprayValue to SprayBase. FieldingPct and SprayValue also read the current game state, so the
 * fielding team and the players at work must be set before the call. One record field can mean
 * different things for a batter and a pitcher, such as at-bats or innings. Between calls only the
 * last pitch limit of each team is kept.
 */
#include "teams/ratings.h"

#include <algorithm>
#include <cmath>

#include "game/game_state.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "stats/season_values.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/team_model.h"

namespace {

// A constant as the single it is held in, widened for the arithmetic.
constexpr double S(float f) {
  return static_cast<double>(f);
}

// The nearest integer, halves to the even neighbour.
long Nearest(double v) {
  // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<long>(std::nearbyint(v));
}

}  // namespace

float HitValue(long h, long doubles, long triples, long hr, long bb) {
  const double singles = static_cast<double>(h - doubles - triples - hr);
  return static_cast<float>(singles + S(1.6f) * doubles + S(2.2f) * triples + 3.0 * hr +
                            S(0.7f) * bb);
}

float RunsCreated(long ab, long h, long doubles, long triples, long hr, long bb, long hbp, long sh,
                  long sf, long sb, long cs, long gidp) {
  // Sacrifices and hit batters count as plate appearances here although they are not at-bats; a
  // line with none at all returns before the division below.
  const long pa = ab + bb + hbp + sh + sf;
  if (pa == 0) return 0.0f;
  // Hits already count one base each, so a double adds one more, a triple two and a homer three.
  const double tb = static_cast<double>(h + doubles + 2 * triples + 3 * hr);
  const double rc = static_cast<double>(h + bb + hbp - cs - gidp) *
                    (tb + S(0.26f) * (bb + hbp) + S(0.52f) * (sh + sf + sb)) / pa;
  const long outs = ab - h + cs + sh + sf + gidp;
  // For 500 at-bats, 150 hits, 30 doubles, 3 triples, 20 homers and 60 walks, rc is 210 * 261.6 /
  // 560 = 98.1; over 350 outs that makes about 7.57. Without outs there is no rate, and the result
  // is 0.
  const double perGame = outs > 0 ? 27.0 * rc / outs : 0.0;
  return static_cast<float>(std::min(perGame, S(99.99f)));
}

long EstimatedSeasonPitches(const PitcherSeason& p) {
  const long hitsAndHitBatters = p.hits + Nearest(S(0.075f) * p.walks);
  // The last term charges the outs not made by strikeout. 200 innings, 180 hits, 80 walks and 150
  // strikeouts give 750 + 424 + 632.4 + 1485, rounded to 3291.
  return Nearest(5.0 * p.strikeouts + S(5.3f) * p.walks + S(3.4f) * hitsAndHitBatters +
                 S(3.3f) * (3.0 * p.innings - p.strikeouts));
}

long PitchCountLimitOf(const PitcherSeason& p, bool firstPitcher, float gamesPerStart,
                       bool deadballAdj) {
  const long gs = p.starts, g = p.games, ip = p.innings;
  const double pitches = static_cast<double>(EstimatedSeasonPitches(p));
  long limit;
  if (gs > 0 && gs < g && ip > 0) {
    // He both started and relieved: his starts and his relief work apart.
    const double ratio = static_cast<double>(gs) / g;
    if (firstPitcher) {
      if (ratio < S(0.33f)) {
        limit = 100;
      } else {
        // Relief games are taken at 1.7 innings each and the remainder is credited to the starts.
        // With 20 starts in 40 games, 150 innings and 2400 pitches, relief takes 34 innings, the
        // starts get 1856 pitches and the limit is 93. If the assumed relief innings exceed the
        // real ones, the share turns negative and the clamp lifts it to 64.
        const long reliefInnings = Nearest(S(1.7f) * (g - gs));
        const long starterPitches = Nearest(static_cast<double>(ip - reliefInnings) / ip * pitches);
        limit = std::clamp(Nearest(static_cast<double>(starterPitches) / gs), 64L, 125L);
      }
    } else {
      if (ratio > S(0.66f)) {
        limit = 70;
      } else {
        // The mirror case: starts are charged 5.3 innings each, and what is left is spread over
        // the relief games. The branch condition gs < g keeps that divisor above zero.
        const long startingInnings = Nearest(S(5.3f) * gs);
        const long reliefPitches =
            Nearest(static_cast<double>(ip - startingInnings) / ip * pitches);
        limit = std::clamp(Nearest(static_cast<double>(reliefPitches) / (g - gs)), 15L, 100L);
      }
    }
  } else if (g > 0) {
    // Reached by pitchers who only started or only relieved, and by mixed ones without innings:
    // the plain average per game, with a floor but no ceiling.
    limit = std::max(Nearest(pitches / g), 15L);
  } else {
    limit = 115;
  }
  // In an era of few starts per game a starter went deeper.
  double f = 1.0;
  // The factor meets 1.0 at 2.5 games per start, so there is no jump at the threshold. At 1.0 it
  // is 1.225, turning 120 into 147; as it comes after the clamps, it can lift a limit above 125.
  if (gamesPerStart < 2.5f && deadballAdj) f = S(1.375f) - S(0.15f) * gamesPerStart;
  return Nearest(f * limit);
}

float SprayBase(long strikeouts, long innings, float leagueStrikeoutsPerOut) {
  const double k = innings > 0 ? static_cast<double>(strikeouts) / (3.0 * innings) : 0.0;
  // A strikeout rate equal to the league's gives r = 1 and a value of 0.58; more strikeouts lower
  // it. Without a league rate, 0.239 strikeouts per out stands in.
  const double r = leagueStrikeoutsPerOut > 0 ? k / leagueStrikeoutsPerOut : k / S(0.239f);
  return static_cast<float>(std::clamp(S(0.9f) - S(0.32f) * r, S(0.38f), S(0.78f)));
}

float SprayValue() {
  const PlayerRecord& batter = Player(game.BattingSlot, game.TeamAtBat);
  const PlayerRecord& pitcher = Player(game.CurrentPitcher, game.TeamInField);
  float v = SprayBase(pitcher.DatStrikeouts, pitcher.DatAtBatsOrInnings,
                      leagues.LeagueStrikeoutsPerOut[game.TeamInField]);
  const std::string& bats = batter.PlayerHand;
  const bool pitcherRight = pitcher.PlayerHand == "R" || pitcher.PlayerHand == "r";
  // Left-handed batters get the mirrored value, 0.58 becoming 0.42. A switch hitter counts as
  // left-handed against a right-handed pitcher.
  if (bats == "L" || ((bats == "B" || bats == "S") && pitcherRight)) v = 1.0f - v;
  return v;
}

float BatterOPS(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  if (p.DatAtBatsOrInnings <= 0) return 0.0f;
  const double ab = static_cast<double>(p.DatAtBatsOrInnings);
  const double onBase = static_cast<double>(p.DatHits + p.DatWalks) / (ab + p.DatWalks);
  const double bases =
      static_cast<double>(p.DatHits + p.DatDoubles + 2 * p.DatTriples + 3 * p.DatHomeRuns);
  return static_cast<float>(onBase + bases / ab);
}

namespace {

// The player's listed pairs up to the first one without games.
long CountedPairs(const PlayerRecord& p) {
  // The count stops at the first gap, so a pair listed after an empty one is ignored. The bound is
  // tested first to keep the index within the listed pairs.
  long k = 0;
  while (k < ListedPairCount && p.ListedPositionGames[k + 1] != 0) ++k;
  return k;
}

}  // namespace

float WeightedFieldingPct(long slot, float base, float mult) {
  const PlayerRecord& p = Player(slot, game.TeamInField);
  const long pairs = CountedPairs(p);
  double num = 0, den = 0;
  for (long k = 1; k <= pairs; ++k) {
    // mult scales num and den alike and cancels out of the average; it matters only to the den
    // test below.
    const double w =
        S(constants.RangeFactorNorm[p.ListedPosition[k]]) * p.ListedPositionGames[k] * S(mult);
    num += w * S(constants.FieldingPctNorm[p.ListedPosition[k]]);
    den += w;
  }
  if (pairs == 1 || den <= 0) return base;
  const double avg = num / den;
  const double f = S(constants.FieldingPctNorm[p.PlayerPosition]);
  // Scales his odds of a clean play by the norm odds of the current position against those of his
  // mix. With base 0.970, avg 0.980 and f 0.960, a is about 0.950 and b 0.060, giving 0.941.
  const double a = S(base) / avg * f;
  const double b = (1.0 - S(base)) * (1.0 - f) / (1.0 - avg);
  if (a + b <= 0) return base;
  return static_cast<float>(a / (a + b));
}

float FieldingPct(long slot) {
  const long t = game.TeamInField;
  const PlayerRecord& p = Player(slot, t);
  const long pos = p.PlayerPosition;
  if (pos == PosPitcher) return constants.FieldingPctNorm[PosPitcher];

  double pct;
  if (teams.HasErrorData[t]) {
    const double errors = static_cast<double>(p.DatDefenseOrWins);
    // Fewer strikeouts in the league leave more balls to field, so expected chances rise; the
    // factor is 1 when the league's rate is 0.2504.
    double cf = (1.0 - S(leagues.LeagueStrikeoutsPerOut[t])) / S(0.7496f);
    if (rules.DHInUse) cf += S(0.06f);
    const long pairs = CountedPairs(p);
    double chances = 0;
    for (long k = 1; k <= pairs; ++k)
      chances += cf * p.ListedPositionGames[k] * S(constants.RangeFactorNorm[p.ListedPosition[k]]);
    if (chances > 0) {
      const double base = 1.0 - errors / chances;
      pct = pairs == 1
                ? base
                : S(WeightedFieldingPct(slot, static_cast<float>(base), static_cast<float>(cf)));
    } else {
      // Without usable listed pairs, chances are estimated at the current position from his games,
      // or else from at-bats at 3.5 a game, so 350 at-bats stand for 100 games.
      long g = p.DatGames;
      if (g == 0) g = Nearest(static_cast<double>(p.DatAtBatsOrInnings) / 3.5);
      if (g == 0) g = 1;
      const double expected = cf * g * S(constants.RangeFactorNorm[pos]);
      // A position without chances (none, or the designated hitter) has no
      // rate to measure: the lowest percentage stands.
      pct = expected > 0 ? 1.0 - errors / expected : S(0.8f);
    }
  } else {
    // Without error data the same column holds a rating in thousandths: 975 means 0.975.
    const float base = static_cast<float>(p.DatDefenseOrWins / 1000.0);
    pct = S(WeightedFieldingPct(slot, base, 1.0f));
    static constexpr float kByPosition[] = {1, 1, .955f, .987f, 1.006f, 1.008f, 1.006f};
    if (pos >= 2 && pos <= 6) pct *= S(kByPosition[pos]);
  }
  // This has to precede the clamp, which would let a NaN through unchanged.
  if (!std::isfinite(pct)) pct = S(0.8f);
  pct = std::clamp(pct, S(0.8f), S(0.999f));

  // Out of position: a quarter off.
  bool fit;
  if (p.ListedPosition[1] > 0 && p.ListedPositionGames[1] > 0)
    fit = CanPlayPosition(pos, slot, t);
  else
    fit = PositionFallbackAllows(pos, teams.PrimaryPosition(p.PlayerStatId, t));
  // Applied after the clamp, so a misplaced fielder can end as low as 0.6.
  if (!fit) pct *= S(0.75f);
  return static_cast<float>(pct);
}

namespace {

// The last pitch-count limit worked out for a team, and everything it was
// worked out from.
struct KnownPitchCountLimit {
  // Guards the first call: a pitcher whose figures are all zero could otherwise match the
  // untouched entry and get limit 0.
  bool known = false;
  PitcherSeason season;
  bool firstPitcher = false;
  float gamesPerStart = 0.0f;
  bool deadballAdj = false;
  long limit = 0;
};

// By team: the plays and the manager ask for the limit of the pitcher now in
// at nearly every pitch. The limit is given again only while every value it
// was worked out from is the same, and worked out afresh whenever one
// differs (another pitcher, his first relief pitcher after the starter,
// another rule).
KnownPitchCountLimit knownPitchCountLimit[3];

}  // namespace

long PitchCountLimit(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  const bool firstPitcher = game.np[team] == 1;
  const float gamesPerStart = teams.GamesPerStart[team];
  const std::string& deadball = settings.DeadballAdj;
  const bool deadballAdj = deadball.size() == 1 && deadball[0] == 'Y';
  PitcherSeason season;
  season.games = p.DatGames;
  // On a staff line the first listed pair holds games started, so the slot must be a pitcher's.
  season.starts = p.ListedPositionGames[1];
  season.innings = p.DatAtBatsOrInnings;
  season.hits = p.DatHits;
  season.walks = p.DatWalks;
  season.strikeouts = p.DatStrikeouts;
  KnownPitchCountLimit& k = knownPitchCountLimit[team];
  // Comparing the inputs instead of the slot means that loading another team or changing the
  // option needs no explicit reset.
  if (k.known && k.season == season && k.firstPitcher == firstPitcher &&
      k.gamesPerStart == gamesPerStart && k.deadballAdj == deadballAdj)
    return k.limit;
  const long limit = PitchCountLimitOf(season, firstPitcher, gamesPerStart, deadballAdj);
  k = KnownPitchCountLimit{true, season, firstPitcher, gamesPerStart, deadballAdj, limit};
  return limit;
}

long MaxSaves(long team) {
  long most = 0;
  // Staff slots begin at 10; a team with no closed staff has 0 here, so the loop does not run.
  const long last = std::min<long>(teams.LastPitcherSlot[team], RosterSlots);
  for (long s = 10; s <= last; ++s) most = std::max(most, Player(s, team).DatCaughtStealingOrSaves);
  return most;
}

bool BatterValueFollowsRun() {
  return settings.StatFileBase > "!" && settings.ScheduleFile > "!";
}

float BatterValue(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  const long ab = p.DatAtBatsOrInnings;
  if (ab == 0) return 0.0f;
  double v = static_cast<double>(p.DatHits) / ab + S(1.5f) * p.DatHomeRuns / ab;
  // In a schedule's statistics run, a batter past his real season's at-bats
  // loses value in proportion.
  if (BatterValueFollowsRun()) {
    const double s = static_cast<double>(RunAtBats(slot, team));
    // The cut begins once run at-bats pass five sixths of the real ones, and starts from no loss
    // at that point. With 500 real at-bats, 150 hits and 20 homers the value is 0.36; after 500
    // run at-bats it is 0.36 * 500 / 600 = 0.30.
    if (S(1.2f) * s > ab) v = v * ab / (S(1.2f) * s);
  }
  return static_cast<float>(v);
}
