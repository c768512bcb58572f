#include "manager/computer_defense.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/bullpen.h"
#include "manager/computer_offense.h"
#include "manager/rotation.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

ComputerManagerState computerManager;

namespace {

void Mark(char step) {
  computerManager.ManageTrace.Add(step);
}

// The pitch-out threshold's base for a runner on first, by his speed.
long FirstBaseThreshold(long speed) {
  if (speed < 5) return 140;
  switch (speed) {
    case 5:
    case 6:
      return 135;
    case 7:
      return 145;
    case 8:
      return 150;
    default:
      return 165;
  }
}

// Step 2: a pitch-out against a runner who may steal.
void PitchOut(long lead) {
  GameState& g = game;
  const long reg = settings.RegulationInnings;
  if (lead < -4 || lead > 2) return;
  if (g.Inning >= reg && std::labs(lead) > 1) return;
  if (g.RunnerOnThird != 0) return;  // with a runner on third no pitch-out
  const long P = g.PitchOutsThisAtBat;
  const long atBat = g.TeamAtBat;
  auto allowance = [&](long runner) {
    long a = g.TeamStealAttempts[atBat] > 4 ? 10 : 0;
    if (g.StealAttempts(Player(runner, atBat).PlayerStatId, atBat) > 2) a += 20;
    return a;
  };
  if (g.RunnerOnFirst != 0 && g.RunnerOnSecond == 0) {
    const long speed = Player(g.RunnerOnFirst, atBat).Speed;
    const long threshold = FirstBaseThreshold(speed) + 20 * P - allowance(g.RunnerOnFirst);
    if (P < 2 && RandomInt(100) + 10 * speed > threshold) g.PitchOutOn = true;
    if (g.Inning > reg - 2 && std::labs(lead) < 2 && speed > 5 && P < 2 && RandomInt(10) > 5)
      g.PitchOutOn = true;
  }
  Mark('3');
  if (g.RunnerOnSecond != 0) {
    if (lead == 0 && g.Inning > reg - 2) return;
    long base = g.Outs == 0 ? 160 : g.Outs == 1 ? 140 : 180;
    const std::string hand = Player(g.CurrentPitcher, g.TeamInField).PlayerHand;
    if (hand == "R" || hand == "r") base += 20;
    const long speed = Player(g.RunnerOnSecond, atBat).Speed;
    const long threshold = base + 20 * P - allowance(g.RunnerOnSecond);
    if (P < 2 && RandomInt(100) + 10 * speed > threshold) g.PitchOutOn = true;
  }
  Mark('4');
}

// The starter's complete-game chance per start for a staff of g games per
// start, as a rate of removal.
float CompleteGameRemovalChance(float g) {
  const float cg = 330.17f - 206.33f * g + 42.39f * g * g - 2.84f * g * g * g;
  float p = 1.0f - cg / 162.0f;
  if (p < 0.01f) p = 0.01f;
  if (p > 0.99f) p = 0.99f;
  return p;
}

// Rule 6: the closer is wanted and can come.
bool CloserWanted(long lead, long runners, long outsPitched) {
  GameState& g = game;
  const long field = g.TeamInField, atBat = g.TeamAtBat;
  const float gps = teams.GamesPerStart[field];
  if (!(gps > 2.1f) || MaxSaves(field) <= 9 || teams.LastPitcherSlot[field] <= 16 ||
      g.CloserUsed[field] || g.TeamHits[atBat] < 2 || lead < 0 || lead > 3)
    return false;
  const float u = platform::Uniform();
  const bool fresh = g.Outs == 0 && runners == 0;  // no outs, bases empty
  auto ninthOrLater = [&]() {
    if (lead >= 2)
      return (fresh && u < 1.0f - 0.1f * static_cast<float>(lead)) || runners + 2 > lead;
    if (lead == 1) return (fresh && u < 0.9f) || runners >= 1;
    return false;
  };
  bool wanted = false;
  if (g.Inning >= 9) {
    wanted = ninthOrLater();
    if (!settings.StrictCloserRule && lead == 0) wanted = runners > 0 && u < 0.3f;
  } else if (g.Inning == 8 && !settings.StrictCloserRule) {
    if (lead >= 2)
      wanted = g.Outs > 0 && runners + 2 > lead && outsPitched > 1 && u < 0.8f;
    else if (lead == 1)
      wanted = g.Outs > 0 && runners >= 1 && outsPitched > 1 && u < 0.8f;
  }
  if (!wanted) return false;
  // His shutout goes on unless the tying run is on base.
  if (g.TeamRuns[atBat] == 0 && g.np[field] == 1 && runners - 1 < lead) return false;
  if (g.PitcherBattedLastTurn[field] && runners + g.Outs < 2) return false;
  // Can one come?
  const long last = std::min<long>(teams.LastPitcherSlot[field], PitcherSlotLimit);
  auto rested = [&](long s) { return g.RestDays(s, field) == 0 || !settings.DaysOffRule; };
  if (teams.HasSavesData[field]) {
    for (long s = 10; s <= last; ++s) {
      const PlayerRecord& p = Player(s, field);
      if (s != g.CurrentPitcher && !p.PlayerUsed && p.DatCaughtStealingOrSaves > 0 && rested(s))
        return true;
    }
    return false;
  }
  const long s = std::min<long>(15, last);
  return s >= 10 && !Player(s, field).PlayerUsed && s != g.CurrentPitcher && rested(s);
}

// Step 6: the seven rules of a pitching change. TRUE when one holds.
bool PitchingChange(long lead, long runners) {
  GameState& g = game;
  const long field = g.TeamInField, atBat = g.TeamAtBat;
  if (g.PitchCount[field] < 10) return false;
  // With no reliever left no rule holds. The relievers are counted only once
  // a rule would call for a change or is about to draw: most passes end
  // before. With none left the call goes on as if the rules had not been
  // looked at (their step markers taken back).
  ComputerManagerState& m = computerManager;
  const size_t marksBefore = m.ManageTrace.Length();
  m.TraceRelieversOf = field;
  long relievers = -1;
  auto noneLeft = [&]() {
    if (relievers < 0) {
      long lastReliever = 0;
      CountRelievers(field, relievers, lastReliever);
      m.TraceCount = relievers;
      m.TraceRelieversOf = 0;
      if (relievers == 0) m.ManageTrace.CutTo(marksBefore);
    }
    return relievers == 0;
  };

  const float gps = teams.GamesPerStart[field];
  long A = 5, B = 3, C = 2;
  if (gps < 2.5f) {
    A = gps < 1.2f ? 10 : std::lrint(11.0f - 2.0f * gps);
    B = A - 2;
    C = A - 3;
  }
  const long pitcher = g.CurrentPitcher;
  const long runs = g.GameRunsAllowed(pitcher, field);
  const long outs = g.GameOutsPitched(pitcher, field);
  const long h = runners / 2;
  const bool starter = g.np[field] == 1;
  // A rule holds: the change is called when a reliever is left.
  auto change = [&](long reason) {
    if (noneLeft()) return false;
    if (starter && reason != 0) simCounters.StarterRemovals[reason] += 1;
    return true;
  };
  const PlayerRecord& p = Player(pitcher, field);
  const float stamina = rotation.StaminaFactor[field];

  // 1. Bombed early.
  if (runs >= A && outs < 9) return change(1);
  // 2. Bombed late.
  if (runs + h > A + 2) return change(2);
  // 3. Too many runs in a close game.
  Mark('8');
  if (std::labs(lead) < 6 + runners) {
    if (starter) {
      if (runs + h > A) return change(3);
    } else if (runs + h > (g.Inning < 6 ? B : C)) {
      return change(0);
    }
  }
  // 4. Past his pitch count at the start of an inning-like state.
  Mark('9');
  if (g.Outs == 0 && runners == 0 && g.TeamHits[atBat] >= 2 && g.TeamRuns[atBat] >= 1 &&
      p.DatGames != 0 &&
      static_cast<float>(g.PitchCount[field]) >
          stamina * static_cast<float>(PitchCountLimit(pitcher, field)))
    return change(4);
  // 5. Complete games are rarer on staffs that start often (with more than
  // two relievers left).
  Mark('0');
  if (starter && p.DatGames != 0 && !g.PitcherBattedLastTurn[field] &&
      (g.Inning == 7 || g.Inning == 8) && g.Outs == 0 && runners == 0 &&
      static_cast<float>(g.PitchCount[field]) >
          0.8f * stamina * static_cast<float>(PitchCountLimit(pitcher, field)) &&
      g.TeamHits[atBat] >= 2) {
    if (noneLeft()) return false;
    if (relievers > 2) {
      const float chance = CompleteGameRemovalChance(gps);
      if (platform::Uniform() < chance / 2.0f) return change(5);
    }
  }
  // 6. The closer.
  Mark('1');
  if (g.Inning > 7) {
    if (noneLeft()) return false;
    if (CloserWanted(lead, runners, outs)) return true;
  }
  // 7. He has pitched ten innings.
  return outs > 29 && change(0);
}

// The slot's value worked out afresh, kept with the line it comes from. Out
// of line: the manager's question is nearly always answered by the kept one.
[[gnu::noinline]] float WorkOutBatterValue(KnownBatterValue& k, const PlayerRecord& p, long slot,
                                           long team) {
  // Worked out first, and the entry marked as the game's last: a value that
  // cannot be worked out leaves nothing kept.
  const float value = BatterValue(slot, team);
  k.Game = 0;
  k.StatId = p.PlayerStatId;
  k.AtBats = p.DatAtBatsOrInnings;
  k.Hits = p.DatHits;
  k.HomeRuns = p.DatHomeRuns;
  k.PlayerName = p.PlayerName;
  k.BattingTotalsWrites = statFiles.BatterStats.Writes;
  k.Value = value;
  k.Game = computerManager.BatterValueGame;
  return value;
}

}  // namespace

float ManagerBatterValue(long slot, long team) {
  const ComputerManagerState& m = computerManager;
  if (!m.BatterValuesKept) return BatterValue(slot, team);
  const PlayerRecord& p = Player(slot, team);
  KnownBatterValue& k = computerManager.KnownBatterValues(slot, team);
  if (k.Game == m.BatterValueGame && k.StatId == p.PlayerStatId &&
      k.AtBats == p.DatAtBatsOrInnings && k.Hits == p.DatHits && k.HomeRuns == p.DatHomeRuns &&
      k.BattingTotalsWrites == statFiles.BatterStats.Writes && k.PlayerName == p.PlayerName)
    return k.Value;
  return WorkOutBatterValue(k, p, slot, team);
}

void ForgetBatterValues() {
  ComputerManagerState& m = computerManager;
  m.BatterValueGame += 1;
  m.BatterValuesKept = BatterValueFollowsRun();
}

bool ManageDefense() {
  GameState& g = game;
  const long field = g.TeamInField, atBat = g.TeamAtBat;
  const long reg = settings.RegulationInnings;
  const long lead = g.TeamRuns[field] - g.TeamRuns[atBat];
  const long runners = RunnersOnBase();

  // 1. Infield in with a runner on third.
  if (g.Outs < 2 && g.RunnerOnThird != 0) {
    if (g.Inning > reg - 3) {
      if (lead < 2) g.InfieldTightOn = true;
    } else if ((g.RunnerOnFirst == 0 || g.Outs == 0) && g.Inning - lead >= reg - 3) {
      g.InfieldTightOn = true;
    }
  }
  Mark('2');

  // 2. Pitch-out.
  PitchOut(lead);

  // 3. Desperate: load the bases in the home team's last innings.
  bool walked = false;
  if (g.Inning >= reg && atBat == 2 && lead == 0 && g.Outs < 2 && g.RunnerOnThird != 0 &&
      (g.RunnerOnFirst == 0 || g.RunnerOnSecond == 0)) {
    g.IntentionalWalkOn = true;
    if (g.PlayDelay != 0) {
      AddPlayByPlay(field, "A critical situation here!");
      AddPlayByPlay(field, "They're gonna load 'em up!");
    }
    simCounters.SimIntWalkDesperate += 1;
    walked = true;
  } else {
    Mark('5');
    const long next = g.BattingSlot % 9 + 1;
    const bool nextIsPitcher = Player(next, atBat).PlayerPosition == PosPitcher;
    // Worked out once for both rules: nothing the values depend on changes
    // between them.
    float knownDifference = 0.0f;
    bool differenceKnown = false;
    auto difference = [&]() {
      if (!differenceKnown) {
        knownDifference =
            ManagerBatterValue(g.BattingSlot, atBat) - ManagerBatterValue(next, atBat);
        differenceKnown = true;
      }
      return knownDifference;
    };
    // 4. Walk him to get to a weaker batter.
    if (g.Inning >= reg - 4 && g.RunnerOnFirst == 0 &&
        (g.RunnerOnSecond != 0 || g.RunnerOnThird != 0) && lead < 6 && runners < lead) {
      const float gap = nextIsPitcher ? 0.02f : 0.055f;
      const float d = difference();
      const float u = platform::Uniform();
      if (d > gap && u < 0.95f) {
        g.IntentionalWalkOn = true;
        if (g.PlayDelay != 0) {
          PlayByPlayMessage("29", "0", "0", "18", g.BattingSlot, atBat, 0, 0);
          PlayByPlayMessage("29", "0", "0", "19", next, atBat, 0, 0);
        }
        if (nextIsPitcher)
          simCounters.SimIntWalkGetTwo += 1;
        else
          simCounters.SimIntWalkRegular += 1;
        walked = true;
      }
    }
    if (!walked) {
      Mark('6');
      // 5. Pitch around him.
      if (g.RunnerOnFirst == 0 && lead < 4) {
        const float gap = nextIsPitcher ? 0.03f : 0.075f;
        const float d = difference();
        const float u = platform::Uniform();
        if (d > gap && u < 0.85f) {
          g.PitchAroundOn = true;
          if (g.PlayDelay != 0) {
            PlayByPlayMessage("29", "0", "0", "21", g.BattingSlot, atBat, 0, 0);
            PlayByPlayMessage("29", "0", "0", "22", next, atBat, 0, 0);
          }
          if (nextIsPitcher)
            simCounters.SimPitchAroundGetTwo += 1;
          else
            simCounters.SimPitchAroundOther += 1;
        }
      }
    }
  }

  // 6. A pitching change.
  Mark('7');
  if (PitchingChange(lead, runners)) {
    g.VisitMoundOn = true;
    return true;
  }
  return false;
}

namespace {

// The number a run-time error is reported with: 9 for an index out of range,
// 5 for any other error.
int ManageErrorNumber(const std::exception& e) {
  return dynamic_cast<const std::out_of_range*>(&e) != nullptr ? 9 : 5;
}

std::string SafeName(long slot, long team) {
  if (slot < 0 || slot > RosterSlots || team < 0 || team > 2) return std::string();
  return Player(slot, team).PlayerName;
}

}  // namespace

void Manage(long& benchPlayer, long& secondResult, long& runner) {
  ComputerManagerState& m = computerManager;
  m.ManageTrace.Start('1');
  m.PinchHitCandidateCount = 0;
  m.TraceCount = 0;
  m.TraceSlot = 0;
  m.TraceRelieversOf = 0;
  benchPlayer = 0;
  secondResult = 0;
  runner = 0;
  try {
    if (game.ComputerManages[game.TeamInField] && ManageDefense()) return;
    ManageOffense(benchPlayer, runner);
  } catch (const std::exception& e) {
    const GameState& g = game;
    if (m.TraceRelieversOf != 0) {
      try {
        long lastReliever = 0;
        CountRelievers(m.TraceRelieversOf, m.TraceCount, lastReliever);
      } catch (const std::exception&) {
        // The count is only shown; the report goes on without it.
      }
    }
    PrintAt(10, 10, "ERROR in Manage " + std::to_string(ManageErrorNumber(e)), colors.TextColor);
    PrintAt(11, 10, m.ManageTrace.Text(), colors.TextColor);
    const long batter = g.BattingSlot >= 1 && g.BattingSlot <= 9 ? g.BattingSlot : 0;
    PrintAt(12, 10,
            "Av:" + std::to_string(m.TraceCount) + " i:" + std::to_string(m.TraceSlot) +
                " it:" + std::to_string(g.TeamAtBat) + " id:" + std::to_string(g.TeamInField) +
                " ip:" + std::to_string(g.CurrentPitcher) + " " + SafeName(batter, g.TeamAtBat) +
                " " + SafeName(g.CurrentPitcher, g.TeamInField),
            colors.TextColor);
    WaitForKey();
  }
}
