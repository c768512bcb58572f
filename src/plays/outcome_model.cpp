// The plate-appearance outcome model.
#include "plays/outcome_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "plays/runners.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/league.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/narration.h"

namespace {

bool Finite(float x) {
  return std::isfinite(x);
}

// The order of the tests matters for a value that is no number: both comparisons fail for it, so
// it comes out as 0.
float Clamp01(float x) {
  return x > 1.0f ? 1.0f : (x >= 0.0f ? x : 0.0f);
}

// Upper-cased first letter of a hand text ("" gives 0).
char HandLetter(const std::string& hand) {
  return hand.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(hand[0])));
}

// Run value per out of a league entry: 0 when its totals cannot give one.
float RunValuePerOut(long e) {
  const LeagueTables& l = leagues;
  // Innings are the divisor below, so an entry without any is reported as unknown (0) before the
  // division.
  if (l.LeagueInnings[e] <= 0) return 0;
  const float v = HitValue(l.LeagueHits[e], l.LeagueDoubles[e], l.LeagueTriples[e],
                           l.LeagueHomeRuns[e], l.LeagueWalks[e]) /
                  (3.0f * static_cast<float>(l.LeagueInnings[e]));
  return Finite(v) && v > 0 ? v : 0;
}

// The normalisation ratio r = V(target) / V(own); 0 when either is unknown.
float EraRatio(long target, long own) {
  // With 0.20 for the target and 0.16 for the own league the ratio is 1.25. Steps 11 and 12 of the
  // rates take the 0 as a sign to leave a player's rates alone.
  const float vt = RunValuePerOut(target);
  const float vo = RunValuePerOut(own);
  if (vt <= 0 || vo <= 0) return 0;
  return vt / vo;
}

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long RoundHalfEven(float x) {
  return static_cast<long>(std::nearbyint(x));
}

}  // namespace

float DefaultLeagueRate(RateIndex which) {
  switch (which) {
    case kWalk:
      return league_defaults::WalkRate;
    case kSingle:
      return league_defaults::SingleRate;
    case kDouble:
      return league_defaults::DoubleRate;
    case kTriple:
      return league_defaults::TripleRate;
    case kHomeRun:
      return league_defaults::HomeRunRate;
    default:
      return 0;
  }
}

float LeagueRate(RateIndex which, long team) {
  const LeagueTables& l = leagues;
  float r = 0;
  switch (which) {
    case kWalk:
      r = l.LeagueWalkRate[team];
      break;
    case kSingle:
      r = l.LeagueSingleRate[team];
      break;
    case kDouble:
      r = l.LeagueDoubleRate[team];
      break;
    case kTriple:
      r = l.LeagueTripleRate[team];
      break;
    case kHomeRun:
      r = l.LeagueHomeRunRate[team];
      break;
    default:
      break;
  }
  // Only a rate strictly between 0 and 1 is taken from the table, because OddsRatio divides by
  // both L and 1 - L.
  return r > 0 && r < 1 ? r : DefaultLeagueRate(which);
}

// Combines the pitcher's rate p and the batter's rate b relative to the league rate L. With p
// 0.10, b 0.12 and L 0.08, x is 0.15, rest about 0.861 and the chance about 0.148. When one side
// equals the league rate, the result is the other side's rate.
float OddsRatio(float p, float b, float L, float fallbackLeague) {
  p = Clamp01(Finite(p) ? p : 0);
  b = Clamp01(Finite(b) ? b : 0);
  // Written as a negated test so that a league rate that is no number also takes the fallback.
  if (!(L > 0 && L < 1)) L = fallbackLeague;
  const float x = p * b / L;
  const float rest = (1 - p) * (1 - b) / (1 - L);
  const float sum = x + rest;
  if (!(sum > 0)) return 0;  // one side certain of the event, the other of its opposite
  const float chance = x / sum;
  return Finite(chance) ? Clamp01(chance) : 0;
}

// Each threshold is the running sum of the chances so far, so one uniform draw picks the event by
// the band it falls in. The order walk, hit by pitch, single, double, triple, home run must match
// the chain of tests in ResolvePlateAppearance.
Thresholds ComputeThresholds(const ThresholdInputs& in) {
  Thresholds t;
  float m = in.hitMultiplier;
  float w = 1.0f;
  float hbp = in.hbp;

  // The walk, with pitching around and the plate appearance after a home run.
  const float walk =
      OddsRatio(in.pitcher[kWalk], in.batter[kWalk], in.league[kWalk], DefaultLeagueRate(kWalk));
  float walkCopy = walk;
  if (in.pitchAround) {
    // A walk chance of 0.10 becomes 0.15 through w, and the hit multiplier drops by 0.05. A batter
    // already at 0.3 or more is left as he is.
    if (walkCopy < 0.3f) {
      w = 1.5f;
      m = m - 0.5f * walkCopy;
    }
  } else if (in.afterHomeRun) {
    // Applies only when the batter is not being pitched around; the hit-by-pitch minimum below
    // applies in both cases.
    w = 1.2f;
    m = m - 0.2f * walkCopy;
  }
  // Raises the hit-by-pitch chance to 0.04 and takes the difference out of the walk: 0.01 and 0.08
  // become 0.04 and 0.05. This must follow the changes to m, which use the walk chance before the
  // cut, and w multiplies what is left.
  if (in.afterHomeRun && hbp < 0.04f) {
    walkCopy = std::max(walkCopy - (0.04f - hbp), 0.001f);
    hbp = 0.04f;
  }
  t.walkAdjusted = in.pitchAround || in.afterHomeRun;

  // The four hits.
  float hit[4];
  for (int i = 0; i < 4; ++i) {
    // Relies on the four hit indexes being consecutive, in the order single, double, triple, home
    // run, which is also the order of in.share.
    const RateIndex r = static_cast<RateIndex>(kSingle + i);
    hit[i] = OddsRatio(in.pitcher[r], in.batter[r], in.league[r], DefaultLeagueRate(r));
  }

  // The share decides how strongly the multiplier acts on each kind of hit. With m 1.1, d is -0.1:
  // a share of 0.7 scales that hit by 1.07, a share of 0.1 by only 1.01. At m 1 no hit chance
  // changes.
  const float d = 1 - m;
  t.walk = w * walkCopy;
  t.hbp = t.walk + hbp;
  t.single = t.hbp + hit[0] * (1 - d * in.share[0]);
  t.dbl = t.single + hit[1] * (1 - d * in.share[1]);
  t.triple = t.dbl + hit[2] * (1 - d * in.share[2]);
  t.homeRun = t.triple + hit[3] * (1 - d * in.share[3]);
  t.hitMultiplier = m;
  return t;
}

float HitByPitchGradeFactor(const std::string& grade) {
  if (grade.empty() || grade < "A") return 1.0f;
  const int c = std::toupper(static_cast<unsigned char>(grade[0]));
  const int n = std::max(74 - c, 1) - 4;
  return n >= 1 ? static_cast<float>(n) : 1.0f / static_cast<float>(2 + std::abs(n));
}

bool FollowsHomeRun() {
  const GameState& g = game;
  if (g.ScoreCardCount <= 0) return false;
  // A full log drops later entries: its last stored entry is then stale.
  if (g.ScoreCardCount >= ScoreCardLimit) return g.LastEntryHomeRun;
  // The count is itself the index of the newest entry, and rfind with position 0 tests whether its
  // text begins with "HR".
  return g.ScoreCardLog[g.ScoreCardCount].Text.rfind("HR", 0) == 0;
}

namespace {

// Steps 1 to 8: the hit multiplier and the home-run factor of the batter.
float HitMultiplier(float& homeRunFactor) {
  GameState& g = game;
  SimCounters& c = simCounters;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const PlayerRecord& batter = Player(g.BattingSlot, bat);
  const PlayerRecord& pitcher = Player(g.CurrentPitcher, field);
  float m = 1.0f;

  // 1. Platoon: none for a marked batter who already has the advantage of
  // the other hand, none for a switch hitter.
  const std::string pitcherHand(1, HandLetter(pitcher.PlayerHand));
  // Text that sorts after "!" counts as a mark, so an empty or blank field does not.
  const bool marked = batter.PlatoonMark > "!";
  if (!(marked && batter.PlayerHand != pitcherHand)) {
    if (batter.PlayerHand == "R") {
      if (pitcherHand == "R") {
        m -= 0.025f;
        c.SimRightVsRight += 1;
      } else {
        m += 0.068f;
        c.SimRightVsLeft += 1;
      }
    } else if (batter.PlayerHand == "L") {
      if (pitcherHand == "R") {
        m += 0.04f;
        c.SimLeftVsRight += 1;
      } else {
        m -= 0.108f;
        c.SimLeftVsLeft += 1;
      }
    }
  }

  // 2. Park.
  if (settings.ParkEffects == "Y") {
    m = m + leagues.ParkBattingAdjust[bat] + leagues.ParkPitchingAdjust[field];
  }

  // 3. Home field.
  if (settings.HomeFieldFactor != 0) {
    // The setting is in hundredths: 4 adds 0.04 for team 2, the home side, and takes about 0.038
    // from the visitors.
    const float h = static_cast<float>(settings.HomeFieldFactor) / 100.0f;
    if (bat == 2) {
      m = m + h;
    } else {
      m = m - 0.9444f * h;
    }
  }

  // 4. Infield in.
  if (g.InfieldTightOn) {
    m += 0.2f;
    c.SimTightMatchups += 1;
  } else {
    m -= 0.004f;
    c.SimNonTightMatchups += 1;
  }

  // 5. Fatigue.
  if (teams.HasStartsData[field] && pitcher.DatGames != 0 && pitcher.DatAtBatsOrInnings != 0) {
    // The limit is held at 1 or more because it divides the pitch count. A fresh pitcher lowers
    // the multiplier by 0.0965, one at his limit raises it by 0.0785, and the effect crosses zero
    // at about 55 percent of the limit.
    const long limit = std::max<long>(PitchCountLimit(g.CurrentPitcher, field), 1);
    m = m + 0.175f * (static_cast<float>(g.PitchCount[field]) / static_cast<float>(limit)) -
        0.0965f;
  } else if (g.np[field] == 1) {
    // Without the pitch-count data, outs recorded stand for fatigue. Here the effect reaches zero
    // after 10 outs, in the other branch after 5.
    m = m + 0.005f * static_cast<float>(g.GameOutsPitched(g.CurrentPitcher, field)) - 0.05f;
  } else {
    m = m + 0.01f * static_cast<float>(g.GameOutsPitched(g.CurrentPitcher, field)) - 0.05f;
  }

  // 6. Rest: a third of a hit multiplier per missing day.
  const long rest = g.RestDays(g.CurrentPitcher, field);
  // Negative rest raises the batter's multiplier: -2 adds about 0.67.
  if (rest < 0) m = m + static_cast<float>(rest) / -3.0f;

  // 7. Performance focusing: the batter's or the pitcher's season so far.
  if (settings.PerformanceFocus == "Y" && settings.StatFileBase > "!") {
    float f1 = 0, f2 = 0, f3 = 0;
    // One draw decides whose season is compared, the batter's three times in four. It is made only
    // with this option on, so the option also shifts the sequence of later random numbers.
    const bool batterSide = platform::Uniform() < 0.75f;
    const long fileAB = batter.DatAtBatsOrInnings;
    const float seasonAB = static_cast<float>(g.BatterSeasonAB);
    if (batterSide) {
      // The season must have passed half of the at-bats on file, so that a few early games do not
      // count: with 500 on file it starts at 251.
      if (g.BatterSeasonAB > 0 && fileAB / 2 < g.BatterSeasonAB && fileAB > 0) {
        if (g.BatterSeasonHits > 0 && batter.DatHits > 0) {
          const float a = static_cast<float>(batter.DatHits) / static_cast<float>(fileAB);
          const float s = static_cast<float>(g.BatterSeasonHits) / seasonAB;
          // The relative gap pulls results back toward the file: .300 on file against .330 this
          // season gives -0.1, fewer hits from here on.
          f1 = (a - s) / a;
        }
        if (g.BatterSeasonHR > 0 && batter.DatHomeRuns > 0) {
          const float a = static_cast<float>(batter.DatHomeRuns) / static_cast<float>(fileAB);
          const float s = static_cast<float>(g.BatterSeasonHR) / seasonAB;
          // Changes the caller's factor, which PlateAppearanceRates later applies to home runs
          // alone. A season at half the file rate adds 0.5; one above twice the file rate can turn
          // the factor negative, which the minimum home-run rate there absorbs.
          homeRunFactor = homeRunFactor + (a - s) / a;
        }
      }
    }
    if (settings.BatterOveruse && g.BatterSeasonAB != 0 && fileAB > 0 && fileAB < 350 &&
        seasonAB > 1.5f * static_cast<float>(fileAB)) {
      f2 = std::clamp(0.5f * (seasonAB / static_cast<float>(fileAB) - 1.0f), -0.25f, 0.25f);
    }
    if (!batterSide) {
      const float simInnings = g.SimInnings(g.CurrentPitcher, field);
      const long fileInnings = pitcher.DatAtBatsOrInnings;
      // A pitcher whose line shows no hits or no innings has no rate to
      // compare the season with: his term stays 0.
      if (static_cast<float>(fileInnings) / 2.0f < simInnings &&
          g.SimHitsAllowed(g.CurrentPitcher, field) != 0 && fileInnings > 0 &&
          pitcher.DatHits > 0) {
        const float a = static_cast<float>(pitcher.DatHits) / static_cast<float>(fileInnings);
        const float s = static_cast<float>(g.SimHitsAllowed(g.CurrentPitcher, field)) / simInnings;
        // The multiplier acts on hits, so the sign works for the pitcher: 0.9 hits an inning on
        // file against 1.1 this season gives about -0.22.
        f3 = (a - s) / a;
      }
    }
    m = m + f1 + f2 + f3;
  }

  // 8. Clamp (a value that is no number counts as 0).
  if (!(m > 0)) m = 0;
  if (m > 2) m = 2;
  return m;
}

// Steps 9 to 12: the ten rates and the hit-by-pitch chance.
void PlateAppearanceRates(float homeRunFactor, ThresholdInputs& in) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const PlayerRecord& b = Player(g.BattingSlot, bat);
  const PlayerRecord& p = Player(g.CurrentPitcher, field);
  const auto F = [](long v) { return static_cast<float>(v); };

  // 9. Rates.
  float paP =
      EstimatePlateAppearances(p.DatAtBatsOrInnings, p.DatHits, p.DatWalks, p.DatStrikeouts);
  // Keeps the divisions below defined for a pitcher with an empty line.
  if (!(paP > 0)) paP = 1;

  // The chance is derived from the pitcher's walks and then scaled by the batter's grade: a walk
  // rate of 0.08 gives 0.006, and grade A makes it 0.03.
  float hbp = 0.075f * F(p.DatWalks) / paP;
  hbp = hbp * HitByPitchGradeFactor(b.HitByPitchGrade);

  const float teamSpeed = teams.TeamSpeed[bat];
  // The two pieces meet at speed 3.5, where both give 0.0035.
  const float speedTerm = teamSpeed <= 3.5f ? 0.0035f : 0.015f * teamSpeed - 0.049f;
  // Estimates plate appearances from at-bats and walks plus a small part of the at-bats. It needs
  // the graded hbp from above: 500 at-bats, 50 walks and terms of 0.0035 and 0.006 give 554.75.
  float paB = F(b.DatAtBatsOrInnings) + F(b.DatWalks) + F(b.DatAtBatsOrInnings) * (speedTerm + hbp);
  if (!(paB > 0)) paB = 1;

  const float pH = F(p.DatHits) / paP;
  RateSet& br = in.batter;
  RateSet& pr = in.pitcher;

  br[kHomeRun] = std::max(homeRunFactor * F(b.DatHomeRuns) / paB, 0.001f);
  // Without home-run data for the team, the pitcher gets the league's share of his own hits
  // allowed. For triples and doubles below, a count of zero is what selects that estimate.
  pr[kHomeRun] = std::max(teams.HasPitcherHRData[field] ? F(p.DatHomeRuns) / paP
                                                        : leagues.LeagueHomeRunShare[field] * pH,
                          0.0015f);
  br[kTriple] = std::max(F(b.DatTriples) / paB, 0.001f);
  pr[kTriple] = std::max(
      p.DatTriples != 0 ? F(p.DatTriples) / paP : leagues.LeagueTripleShare[field] * pH, 0.001f);
  br[kDouble] = std::max(F(b.DatDoubles) / paB, 0.001f);
  pr[kDouble] = std::max(
      p.DatDoubles != 0 ? F(p.DatDoubles) / paP : leagues.LeagueDoubleShare[field] * pH, 0.001f);
  // Singles are what is left of the hits; a line with more extra-base hits
  // than its minimums allow leaves none rather than a negative rate.
  br[kSingle] = std::max(F(b.DatHits - b.DatTriples - b.DatDoubles - b.DatHomeRuns) / paB, 0.0f);
  // Uses the extra-base rates after their minimums and estimates, so it has to come after all
  // three.
  pr[kSingle] = std::max(pH - (pr[kTriple] + pr[kDouble] + pr[kHomeRun]), 0.0f);
  br[kWalk] = F(b.DatWalks) / paB;
  pr[kWalk] = F(p.DatWalks) / paP;

  // 10. League level.
  long levelBat = leagues.LeagueLevel[bat];
  long levelField = leagues.LeagueLevel[field];
  if (levelBat <= 0) levelBat = 100;
  if (levelField <= 0) levelField = 100;
  if (levelBat != levelField) {
    // Half of the difference in level counts: 110 against 100 gives 1.05. Both sides' rates are
    // scaled by it, walks included, but not hbp.
    const float k = 1 + (F(levelBat) / F(levelField) - 1) / 2;
    for (float& r : br) r *= k;
    for (float& r : pr) r *= k;
  }

  // 11. Cross-era normalisation of the batter.
  const std::string& era = settings.EraNormalization;
  // A positive rate here makes league entry 3 the common target for both teams, whatever the era
  // setting says. Otherwise each player is converted to the opposing team's league.
  const bool target3 = leagues.NormHRRate > 0;
  if ((bat == 1 && era == "H") || (bat == 2 && era == "V") || era == "B" || target3) {
    const float r = EraRatio(target3 ? 3 : field, bat);
    const float ab = F(b.DatAtBatsOrInnings), h = F(b.DatHits), bb = F(b.DatWalks);
    // Hits and walks grow by r while the outs stay the same. With 500 at-bats, 150 hits, 50 walks
    // and r 1.1 this is 570 plate appearances instead of 550, so k is 1.1 * 550 / 570, about
    // 1.061, not the full 1.1.
    const float below = (h + bb) * r + ab - h;
    if (r > 0 && below > 0) {
      const float k = r * (ab + bb) / below;
      if (Finite(k)) {
        for (float& x : br) x *= k;
      }
    }
  }

  // 12. Cross-era normalisation of the pitcher.
  if ((bat == 2 && era == "H") || (bat == 1 && era == "V") || era == "B" || target3) {
    const float r = EraRatio(target3 ? 3 : bat, field);
    if (r > 0) {
      const float own =
          EstimatePlateAppearances(p.DatAtBatsOrInnings, p.DatHits, p.DatWalks, p.DatStrikeouts);
      const float scaled =
          EstimatePlateAppearances(p.DatAtBatsOrInnings, RoundHalfEven(r * F(p.DatHits)),
                                   RoundHalfEven(r * F(p.DatWalks)), p.DatStrikeouts);
      if (own > 0 && scaled > 0) {
        // Same correction as for the batter, with both plate-appearance totals estimated from the
        // pitcher's line before and after scaling his hits and walks.
        const float k = r * own / scaled;
        if (Finite(k)) {
          for (float& x : pr) x *= k;
        }
      }
    }
  }

  in.hbp = hbp;
  // League rates and shares come from the fielding team's league and are not touched by the level
  // and era factors above.
  for (int i = 0; i < kRateCount; ++i) in.league[i] = LeagueRate(static_cast<RateIndex>(i), field);
  in.share = {leagues.LeagueSingleShare[field], leagues.LeagueDoubleShare[field],
              leagues.LeagueTripleShare[field], leagues.LeagueHomeRunShare[field]};
}

void AddPitches(const Table<int, 0, 10>& table, long roll) {
  // This running count is what the fatigue step of HitMultiplier reads for later batters.
  game.PitchCount[game.TeamInField] += table[roll];
}

}  // namespace

ThresholdInputs OutcomeInputs() {
  float homeRunFactor = 1.0f;
  ThresholdInputs in;
  // Must run before PlateAppearanceRates, since it fills in homeRunFactor. It also advances the
  // matchup counters and may draw a random number, so a second call for the same batter would
  // count him twice.
  in.hitMultiplier = HitMultiplier(homeRunFactor);
  PlateAppearanceRates(homeRunFactor, in);
  in.pitchAround = game.PitchAroundOn;
  in.afterHomeRun = FollowsHomeRun();
  return in;
}

void ResolvePlateAppearance() {
  GameState& g = game;
  SimCounters& c = simCounters;

  // 1-16. The thresholds.
  const ThresholdInputs in = OutcomeInputs();
  const Thresholds t = ComputeThresholds(in);
  if (t.walkAdjusted) {
    c.SimWalkAdj += 1;
  } else {
    c.SimNoWalkAdj += 1;
  }
  if (t.homeRun > 0.8f) c.SimBreakPoint6 += 1;
  c.SimMatchups += 1;

  // 17. The draw.
  g.HitKind = 0;
  const float u = platform::Uniform();
  const long roll = RandomInt(10);
  if (g.HitAndRunOn && u < t.homeRun) Say(MSG_STEAL, "0", "0", "02", 0, g.TeamAtBat);

  // The tests run from the top threshold down, so the first one passed names the band. With single
  // at 0.25, double at 0.30 and home run at 0.34, a draw of 0.27 is a double and 0.50 an out.
  if (u > t.homeRun) {
    OUTorERR();
    // The notation is read after OUTorERR has played the out, since it chooses between the
    // strikeout and the other pitch table.
    AddPitches(g.PlayNotation == "K" ? constants.PitchesOnStrikeout : constants.PitchesOnOut, roll);
  } else if (u > t.triple) {
    g.HitKind = 4;
    // 18. Inside the park: never when the home team would win on the runs
    // that score ahead of the batter in its last innings.
    const float v = platform::Uniform();
    // The chance grows by 0.01 per point of speed: about 0.04 at speed 9 and practically none at 5
    // or below.
    plays.InsideParkHomeRun =
        v < 0.01f * static_cast<float>(Player(g.BattingSlot, g.TeamAtBat).Speed) - 0.05f;
    if (g.TeamAtBat == 2 && g.Inning >= settings.RegulationInnings &&
        RunnersOnBase() + g.TeamRuns[2] > g.TeamRuns[1]) {
      plays.InsideParkHomeRun = false;
    }
    HomeRun();
    // The flag holds for this one HomeRun call and is cleared so that it cannot carry over to a
    // later one.
    plays.InsideParkHomeRun = false;
    AddPitches(constants.PitchesOnHit, roll);
  } else if (u > t.dbl) {
    g.HitKind = 3;
    Triple();
    AddPitches(constants.PitchesOnHit, roll);
  } else if (u > t.single) {
    g.HitKind = 2;
    ResolveDouble();
    AddPitches(constants.PitchesOnHit, roll);
  } else if (u > t.hbp) {
    g.HitKind = 1;
    ResolveSingle();
    AddPitches(constants.PitchesOnHit, roll);
  } else if (u > t.walk) {
    HitByPitch();
    AddPitches(constants.PitchesOnHit, roll);
  } else {
    Walk();
    AddPitches(constants.PitchesOnWalk, roll);
  }

  // The game driver counted the batter as faced before the call; a play
  // that keeps him up (a dropped foul pop-up) has not ended the plate
  // appearance, and he will be counted again when it does.
  if (g.SameBatterContinues) g.GameBattersFaced(g.CurrentPitcher, g.TeamInField) -= 1;
}
