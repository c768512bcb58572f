#include "manager/computer_offense.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/rotation.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "shell/settings.h"
#include "teams/ratings.h"
#include "teams/team_model.h"

namespace {

void Mark(char step) {
  computerManager.ManageTrace.Add(step);
}

// On a team whose pitchers also bat, the name of the team's only reliever
// left, whose batting entry on the bench must stay there; nullptr when the
// team has none such. The relievers are counted once for a look over the
// bench (the roster does not change during it), not once for every player.
const std::string* OnlyRelieverName(long team) {
  if (!teams.HasDuplicateNames[team]) return nullptr;
  long count = 0, last = 0;
  CountRelievers(team, count, last);
  return count == 1 ? &Player(last, team).PlayerName : nullptr;
}

bool IsOnlyReliever(const std::string& name, const std::string* onlyReliever) {
  return onlyReliever != nullptr && *onlyReliever == name;
}

// The name sorts after the one-letter text `above` (as texts compare: by
// unsigned bytes, a longer text after its own beginning).
bool NameAbove(const std::string& name, char above) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  const auto bound = static_cast<unsigned char>(above);
  return first > bound || (first == bound && name.size() > 1);
}

// A bench slot's player may come in for the batting team: not used, named
// after `above`, no line of the staff, and no pitcher used in this game.
bool IsFreeBenchPlayer(const PlayerRecord& p, long team, char above) {
  if (p.PlayerUsed || !NameAbove(p.PlayerName, above)) return false;
  const long last = teams.LastPitcherSlot[team];
  if (p.PlayerStatId >= 10 && p.PlayerStatId <= last) return false;  // a line of the staff
  return !IsUsedPitcherName(p.PlayerName, team);
}

// The value to the thousandth, as the team sheets show it.
float KeyValue(float value) {
  return static_cast<float>(std::nearbyint(value * 1000.0f)) / 1000.0f;
}

// The text equals the other upper-cased (as Upper makes it), without making
// the upper-cased copy.
bool EqualsUpper(std::string_view text, std::string_view other) {
  if (text.size() != other.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != static_cast<char>(std::toupper(static_cast<unsigned char>(other[i]))))
      return false;
  }
  return true;
}

// Orders the n candidates from first on the field, highest first, equal
// ones in the order they stand (a stable sort). An insertion sort: the list
// holds at most 15, and the pitch loop allocates nothing.
void SortBestFirst(PinchHitCandidate* first, long n, float PinchHitCandidate::*field) {
  for (long i = 1; i < n; ++i)
    for (long j = i; j > 0 && first[j].*field > first[j - 1].*field; --j)
      std::swap(first[j], first[j - 1]);
}

// The must-go flag of Step 2: the batting team's pitcher is due up and should
// be pinch-hit for. `seek` is FALSE when no pinch hitter is to be sought.
bool PitcherMustGo(bool& seek) {
  GameState& g = game;
  const long team = g.TeamAtBat, field = g.TeamInField;
  const long reg = settings.RegulationInnings;
  seek = true;
  long count = 0, last = 0;
  CountRelievers(team, count, last);
  if (count == 0 || g.TeamHits[field] == 0) {
    seek = false;
    return false;
  }
  const long P = g.PitcherOfTeam[team];
  const bool starter = g.np[team] == 1;
  const float gps = teams.GamesPerStart[team];
  const long deficit = g.TeamRuns[field] - g.TeamRuns[team];
  bool mustGo = false;
  // a. He is tiring.
  if (Player(P, team).DatGames != 0 &&
      static_cast<float>(7 + g.PitchCount[team]) >
          rotation.StaminaFactor[team] * static_cast<float>(PitchCountLimit(P, team)))
    mustGo = true;
  // b. Staffs that start often finish few games.
  if (g.Inning == reg - 2 && starter) {
    const float cg = 330.17f - 206.33f * gps + 42.39f * gps * gps - 2.84f * gps * gps * gps;
    const float p = std::min(1.0f - cg / 162.0f, 0.99f);
    if (platform::Uniform() < p / 2.0f) {
      mustGo = true;
      simCounters.StarterRemovals[6] += 1;
    }
  }
  // c. The closer can finish a close game.
  if (gps > 2.1f && teams.LastPitcherSlot[team] > 16 && MaxSaves(team) > 9 && !g.CloserUsed[team] &&
      g.Inning > reg - 2 && -deficit >= 0 && -deficit <= 3 && P >= 10 &&
      g.GameOutsPitched(P, team) >= 1) {
    mustGo = true;
    if (starter) simCounters.StarterRemovals[7] += 1;
  }
  // d. A starter with a shutout and a lead stays in.
  if (starter && P >= 10 && g.GameOutsPitched(P, team) < 27 && g.TeamRuns[field] == 0 &&
      -deficit > 0)
    mustGo = false;
  return mustGo;
}

// Step 4's test that the bench slot can take the batter's place (position b).
bool CanBatFor(long slot, long team, long b) {
  const PlayerRecord& p = Player(slot, team);
  if (b == PosPitcher || b == PosDesignatedHitter) return true;
  if (p.ListedPositionGames[1] > 0 && p.ListedPosition[1] > 0)
    return CanPlayPosition(b, slot, team);
  return PositionFallbackAllows(b, p.PlayerPosition);
}

}  // namespace

void ScoreManageCandidate(long slot) {
  ComputerManagerState& m = computerManager;
  if (m.PinchHitCandidateCount >= PinchHitCandidateLimit) return;
  Mark('2');
  const long team = game.TeamAtBat;
  const PlayerRecord& p = Player(slot, team);
  PinchHitCandidate c;
  float v = ManagerBatterValue(slot, team);
  c.Value = KeyValue(v);
  // Regulars of few positions gain: the share of his games spent as a
  // pinch hitter (or designated hitter) beyond his fielding positions.
  const long g = p.DatGames;
  if (g > 0 && p.DatAtBatsOrInnings > 40) {
    long t = 0;
    for (long k = 1; k <= ListedPairCount; ++k) {
      if (p.ListedPosition[k] > 1) t += p.ListedPositionGames[k];
    }
    if (t > 0) v += std::min(static_cast<float>(g - t) / static_cast<float>(5 * g), 0.04f);
  }
  const std::string& pitcherHand = Player(game.CurrentPitcher, game.TeamInField).PlayerHand;
  if (p.PlayerHand == "S" || p.PlayerHand == "B" || !EqualsUpper(p.PlayerHand, pitcherHand))
    v += 0.06f;
  const long last = teams.LastPitcherSlot[team];
  if (p.PlayerStatId >= last + 1 && p.PlayerStatId <= last + 3) v += 0.03f;
  c.Score = v;
  c.Slot = static_cast<int16_t>(slot);
  m.PinchHitCandidates[++m.PinchHitCandidateCount] = c;
}

float StealAttemptRate(long runner, long team) {
  static const float bySpeed[10] = {0.01f, 0.01f, 0.03f, 0.06f, 0.09f,
                                    0.12f, 0.16f, 0.22f, 0.30f, 0.42f};
  const PlayerRecord& p = Player(runner, team);
  const long speed = std::clamp(p.Speed, 1L, 9L);
  if (p.DatCaughtStealingOrSaves == 0) return bySpeed[speed];
  long singles = p.DatHits - p.DatDoubles - p.DatTriples - p.DatHomeRuns;
  if (singles <= 0) singles = 1;
  float a = static_cast<float>(p.DatStolenBasesOrLosses + p.DatCaughtStealingOrSaves) /
            static_cast<float>(p.DatWalks + singles);
  if (speed == 7) a *= 1.05f;
  if (speed == 8) a *= 1.10f;
  if (speed == 9) a *= 1.15f;
  return a;
}

void ManageOffense(long& benchPlayer, long& runner) {
  GameState& g = game;
  ComputerManagerState& m = computerManager;
  const long team = g.TeamAtBat, field = g.TeamInField;
  const long reg = settings.RegulationInnings;

  // 1. Start.
  if (!g.ComputerManages[team]) return;
  Mark('2');
  const long D = g.TeamRuns[field] - g.TeamRuns[team];  // the batting team's deficit
  const long R = RunnersOnBase();
  const PlayerRecord& batter = Player(g.BattingSlot, team);
  const long np = std::clamp(g.np[team], 0L, PitchersPerGameLimit);
  const bool PB = batter.PlayerPosition == PosPitcher &&
                  batter.PlayerName == Player(g.iyp(np, team), team).PlayerName;
  Mark('3');

  // 2. Must the pitcher go?
  bool seek = true, mustGo = false;
  if (PB) mustGo = PitcherMustGo(seek);

  // 3. The pinch-hit gate.
  Mark('4');
  if (seek) {
    const long I = std::min<long>(g.Inning, reg);
    long E = R;
    if (R == 1 && g.RunnerOnFirst == 0) E = 2;
    long W = 2, K = 2;
    const float gps = teams.GamesPerStart[team];
    if (PB && gps < 2.5f) {
      W = std::lrint(11.0f - 3.0f * gps);
      K = std::lrint(2.0f * gps - 2.3f);
    }
    Mark('5');
    if ((W < I && reg - K < I + D + E - g.Outs) || mustGo) {
      // 4. The pinch hitter: score the bench.
      const long b = batter.PlayerPosition;
      const long last = teams.LastPitcherSlot[team];
      const std::string* onlyReliever = OnlyRelieverName(team);
      for (long s = last + 1; s <= RosterSlots; ++s) {
        m.TraceSlot = s;
        const PlayerRecord& c = Player(s, team);
        if (!IsFreeBenchPlayer(c, team, '!')) continue;
        if (b != PosPitcher && IsOnlyReliever(c.PlayerName, onlyReliever)) continue;
        if (!CanBatFor(s, team, b)) continue;
        ScoreManageCandidate(s);
      }
      Mark('6');
      const long n = m.PinchHitCandidateCount;
      m.TraceCount = n;
      m.TraceRelieversOf = 0;
      if (n > 0) {
        // Best value first, equal values in bench order.
        auto* first = &m.PinchHitCandidates[1];
        SortBestFirst(first, n, &PinchHitCandidate::Value);
        const float best = m.PinchHitCandidates[1].Value;
        float t;
        if (g.Inning <= 3)
          t = 0.205f;
        else if (g.Inning == 4)
          t = 0.165f;
        else if (g.Inning == 5)
          t = 0.155f;
        else if (g.Inning == 6)
          t = 0.145f;
        else if (g.Inning == 7)
          t = 0.135f;
        else
          t = PB ? 0.04f : 0.07f;
        if (best - ManagerBatterValue(g.BattingSlot, team) > t || mustGo) {
          SortBestFirst(first, n, &PinchHitCandidate::Score);
          const float u = platform::Uniform();
          long pick = 1;
          if (n == 2 && !(u < 0.75f)) pick = 2;
          if (n >= 3) pick = u < 0.7f ? 1 : u < 0.85f ? 2 : 3;
          g.PinchHitOn = true;
          benchPlayer = m.PinchHitCandidates[pick].Slot;
          if (PB && g.np[team] == 1) simCounters.StarterRemovals[8] += 1;
          simCounters.SimPinchHits += 1;
          return;
        }
      }
    }
  }

  // 5. The pitcher stays and bats for himself.
  Mark('7');
  if (PB) g.PitcherBattedLastTurn[team] = true;

  // 6. Bunt or squeeze.
  const bool tryBunts = batter.PlayerPosition != PosPitcher || PB;
  if (tryBunts) {
    bool bunt = false;
    if (batter.PlayerPosition == PosPitcher) {
      if (g.RunnerOnThird == 0 && g.RunnerOnFirst != 0 && g.Outs < 2 && platform::Uniform() < 0.8f)
        bunt = g.Inning < reg - 1 || D < 2;
    } else if (g.RunnerOnThird == 0 && g.RunnerOnFirst != 0 && g.Outs == 0 && std::labs(D) < 2 &&
               batter.DatHomeRuns < 20 && g.Inning > reg - 3) {
      bunt = platform::Uniform() < 0.7f;
    }
    if (!bunt && g.RunnerOnThird != 0 && g.RunnerOnSecond == 0 && g.Outs == 1 && std::labs(D) < 2 &&
        batter.DatHomeRuns < 20)
      bunt = platform::Uniform() < 0.25f;
    if (bunt) {
      g.BuntOn = true;
      return;
    }
  }

  // 7. Steal.
  Mark('8');
  const bool first = g.RunnerOnFirst != 0, second = g.RunnerOnSecond != 0,
             third = g.RunnerOnThird != 0;
  const bool stealable = (first && !second && !third) || (!first && second && !third) ||
                         (first && second && !third) || (first && !second && third);
  bool hitAndRun = stealable;  // a steal not tried may become a hit and run
  if (stealable) {
    const long r = second ? g.RunnerOnSecond : g.RunnerOnFirst;
    const long next = g.BattingSlot % 9 + 1;
    bool trySteal = true;
    if (second && g.Outs != 1) {
      trySteal = false;
    } else if ((second && D == 0 && g.Inning > reg - 2) || D > 2 || -D > 4 ||
               (D > 1 && g.Inning > reg - 2) || (PB && g.Outs != 1) ||
               (Player(next, team).PlayerPosition == PosPitcher && g.Inning < reg - 1)) {
      trySteal = false;
      hitAndRun = false;
    }
    if (trySteal) {
      const PlayerRecord& rp = Player(r, team);
      float a = StealAttemptRate(r, team);
      if (rp.PlayerPosition == PosPitcher) a *= 0.33f;
      const std::string& hand = Player(g.CurrentPitcher, field).PlayerHand;
      if (second)
        a *= EqualsUpper("R", hand) ? 0.2f : 0.8f;
      else
        a *= EqualsUpper("L", hand) ? 0.4f : 1.1f;
      if (g.Inning > reg - 2 && std::labs(D) < 2 && a > 0.25f) a *= 1.5f;
      if (platform::Uniform() < a) {
        g.StealOn = true;
        if (rp.PlayerPosition == PosPitcher) simCounters.SimStealAttemptsCalled += 1;
        return;
      }
    }
  }

  // 8. Hit and run.
  Mark('9');
  if (hitAndRun && first && !third && g.Outs < 2) {
    const long lead = second ? g.RunnerOnSecond : g.RunnerOnFirst;
    if (Player(lead, team).Speed > 3) {
      const long ab = std::max(batter.DatAtBatsOrInnings, 1L);
      const float c = static_cast<float>(ab - batter.DatHomeRuns - batter.DatStrikeouts) /
                      static_cast<float>(ab);
      const float u = platform::Uniform();
      const float e = teams.TeamSeason[team] < "1920" ? 0.15f : 0.0f;
      if ((c > 0.9f && u > 0.65f + e) || (c > 0.8f && c <= 0.9f && u > 0.8f + e) ||
          (c > 0.7f && c <= 0.8f && u > 0.9f + e))
        g.HitAndRunOn = true;
    }
  }

  // 9. Pinch runner.
  Mark('0');
  if (g.Inning > reg - 3 && std::labs(D) < 3) {
    runner = second ? g.RunnerOnSecond : g.RunnerOnFirst;
    if (runner != 0 && Player(runner, team).PlayerPosition != PosPitcher) {
      const PlayerRecord& rp = Player(runner, team);
      long best = 0;
      const long last = teams.LastPitcherSlot[team];
      const std::string* onlyReliever = OnlyRelieverName(team);
      for (long s = last + 1; s <= RosterSlots; ++s) {
        m.TraceSlot = s;
        const PlayerRecord& c = Player(s, team);
        if (!IsFreeBenchPlayer(c, team, 'A')) continue;
        if (IsOnlyReliever(c.PlayerName, onlyReliever)) continue;
        if (c.Speed < rp.Speed + 3) continue;
        if (!CanPlayPosition(rp.PlayerPosition, s, team)) continue;
        if (best == 0 || c.Speed > Player(best, team).Speed) best = s;
      }
      if (best != 0 && platform::Uniform() < 0.8f) {
        g.PinchRunOn = true;
        benchPlayer = best;
        return;
      }
    }
  }

  // 10. Done.
  Mark('1');
}
