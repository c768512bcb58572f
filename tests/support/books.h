// The books of a finished game: what must add up whatever happened in it. A
// team's runs are the sum of its innings, of its batters' runs and of the
// runs charged to the other side's pitchers; hits likewise; the outs the
// pitchers recorded are the fielders' putouts; at-bats are the plate
// appearances less walks, hit batsmen and sacrifices; no pitcher has more
// earned runs than runs. Header-only, so that the benchmarks can use it too.
#pragma once

#include <string>

#include "game/game_loop.h"
#include "game/game_state.h"
#include "shell/globals.h"
#include "shell/settings.h"

namespace testing_support {

// The first thing in the books that does not add up, or "" when they balance.
inline std::string UnbalancedBooks() {
  const GameState& g = game;
  auto problem = [](const std::string& what, long team, long a, long b) {
    return what + " of team " + std::to_string(team) + ": " + std::to_string(a) + " against " +
           std::to_string(b);
  };
  if (g.WinningTeam != 1 && g.WinningTeam != 2) return "no winner";
  if (g.TeamRuns[g.WinningTeam] <= g.TeamRuns[3 - g.WinningTeam])
    return "the winner did not score more";
  if (g.Inning < settings.RegulationInnings) return "the game ended before the last inning";
  for (long t = 1; t <= 2; ++t) {
    const long other = 3 - t;
    long innings = 0;
    for (long i = 1; i <= InningLimit; ++i) innings += g.InningRuns(t, i);
    long runs = 0, hits = 0, atBats = 0, walks = 0, hitBatsmen = 0, sacrifices = 0;
    for (long id = 0; id <= RosterSlots; ++id) {
      runs += g.GameRuns(id, t);
      hits += g.GameHits(id, t);
      atBats += g.GameAtBats(id, t);
      walks += g.GameWalks(id, t);
      hitBatsmen += g.GameHitByPitch(id, t);
      sacrifices += g.GameSacHits(id, t) + g.GameSacFlies(id, t);
      if (g.GameAtBats(id, t) != g.GameAtBatsVsLeft(id, t) + g.GameAtBatsVsRight(id, t))
        return problem("at-bats by the pitcher's hand, stat id " + std::to_string(id), t,
                       g.GameAtBats(id, t), g.GameAtBatsVsLeft(id, t) + g.GameAtBatsVsRight(id, t));
    }
    long runsAllowed = 0, hitsAllowed = 0, outsPitched = 0;
    for (long p = 10; p <= PitcherSlotLimit; ++p) {
      runsAllowed += g.GameRunsAllowed(p, other);
      hitsAllowed += g.GameHitsAllowed(p, other);
      outsPitched += g.GameOutsPitched(p, other);
      if (g.GameEarnedRuns(p, other) > g.GameRunsAllowed(p, other) ||
          g.GameEarnedRuns(p, other) < 0)
        return problem("earned runs of pitcher slot " + std::to_string(p), other,
                       g.GameEarnedRuns(p, other), g.GameRunsAllowed(p, other));
    }
    long putouts = 0;
    for (long id = 1; id <= RosterSlots; ++id)
      for (long pos = 1; pos <= 10; ++pos) putouts += g.GamePutouts(id, other, pos);
    if (g.TeamRuns[t] != innings) return problem("runs and innings", t, g.TeamRuns[t], innings);
    if (g.TeamRuns[t] != runs) return problem("runs and batters' runs", t, g.TeamRuns[t], runs);
    if (g.TeamRuns[t] != runsAllowed)
      return problem("runs and pitchers' runs allowed", t, g.TeamRuns[t], runsAllowed);
    if (g.TeamHits[t] != hits) return problem("hits and batters' hits", t, g.TeamHits[t], hits);
    if (g.TeamHits[t] != hitsAllowed)
      return problem("hits and pitchers' hits allowed", t, g.TeamHits[t], hitsAllowed);
    if (outsPitched != putouts) return problem("outs pitched and putouts", t, outsPitched, putouts);
    const long expected = driver.PlateAppearances[t] - walks - hitBatsmen - sacrifices;
    if (atBats != expected) return problem("at-bats and plate appearances", t, atBats, expected);
  }
  return "";
}

}  // namespace testing_support
