#include "manager/auto_lineup.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "console/windows.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// The first bench slot of the team. A staff that was never closed leaves the
// batting order and the staff out of the bench all the same.
long FirstBenchSlot(long team) {
  return std::max<long>(teams.LastPitcherSlot[team], 9) + 1;
}

// The k-th listed position of the player in the slot: the team file's pair,
// except that a player with no pairs counts the position he plays as his first.
long ListedPositionOf(long slot, long team, long k) {
  const PlayerRecord& p = Player(slot, team);
  if (k == 1 && p.ListedPosition[1] == PosNone) return p.PlayerPosition;
  return p.ListedPosition[k];
}

// Does the player in the slot list the position as a place he can take over?
// The mound never counts, nor an empty pair.
bool ListsAsReplacement(long slot, long team, long position) {
  if (position <= PosPitcher) return false;
  for (long k = 1; k <= ListedPairCount; ++k)
    if (ListedPositionOf(slot, team, k) == position) return true;
  return false;
}

// The bench slot that can take over the place of the starter in batting slot
// c: the first of the replacement search that lists c's position; 0 when none.
// The first bench slot is always looked at, the later ones while they hold a
// player with a position.
long FindReplacement(long c, long team) {
  const long position = Player(c, team).PlayerPosition;
  for (long b = FirstBenchSlot(team); b <= RosterSlots; ++b) {
    if (b > FirstBenchSlot(team) && Player(b, team).PlayerPosition == PosNone) break;
    if (ListsAsReplacement(b, team, position)) return b;
  }
  return 0;
}

// The weight of the candidate in slot c for his k-th pair.
float CandidateWeight(long c, long team, long k, const std::string& pitcherName) {
  const PlayerRecord& p = Player(c, team);
  long g = 0;
  for (long i = 1; i <= ListedPairCount; ++i)
    if (p.ListedPosition[i] > PosPitcher) g += p.ListedPositionGames[i];

  float weight = static_cast<float>(p.DatAtBatsOrInnings);
  if (g != 0)
    weight = static_cast<float>(p.DatAtBatsOrInnings) *
             static_cast<float>(p.ListedPositionGames[k]) / static_cast<float>(g);

  // A platoon player facing a pitcher who throws from his own side.
  const long other = 3 - team;
  const long opposing = game.PitcherOfTeam[other];
  if (Upper(p.PlatoonMark) == "X" && opposing != 0 &&
      p.PlayerHand == Upper(Player(opposing, other).PlayerHand))
    weight = 1.0f;
  // An entry that carries the starting pitcher's name.
  if (p.PlayerName == pitcherName) weight = 0.0001f;
  return weight;
}

}  // namespace

LineupCandidateList ListLineupCandidates(long team, long s, long pos, const Table<bool, 0, 9>& done,
                                         const std::string& pitcherName) {
  LineupCandidateList list;
  auto consider = [&](long c) {
    for (long k = 1; k <= ListedPairCount; ++k) {
      if (ListedPositionOf(c, team, k) != pos) continue;
      long replacement = 0;
      if (c != s && c <= 9) {
        // Another starter may move only while his own slot is open and the
        // bench has somebody for his place.
        if (done[c]) continue;
        replacement = FindReplacement(c, team);
        if (replacement == 0) continue;
      }
      if (list.Count >= AutoLineupCandidateLimit) continue;
      const float w = CandidateWeight(c, team, k, pitcherName);
      list.Entry[++list.Count] = LineupCandidate{c, w, 0.0f, replacement};
      list.Total += w;
    }
  };
  for (long c = 1; c <= 9; ++c) consider(c);
  for (long c = FirstBenchSlot(team); c <= RosterSlots && Player(c, team).PlayerPosition != PosNone;
       ++c)
    consider(c);

  if (list.Total > 0.0f)
    for (long i = 1; i <= list.Count; ++i) list.Entry[i].Share = list.Entry[i].Weight / list.Total;
  return list;
}

void AUTOLINEUP(long team, bool& changed) {
  // 1. Every defensive position should be held.
  Table<bool, 0, PosDesignatedHitter> held;
  for (long s = 1; s <= 9; ++s) {
    const long pos = Player(s, team).PlayerPosition;
    if (held.InRange(pos)) held[pos] = true;
  }
  for (long pos = PosCatcher; pos <= PosRightField; ++pos)
    if (!held[pos])
      ShowMessageWindow("AUTOLINEUP detected error:|Def. position " + StrText(pos) + " unfilled");

  changed = false;

  // 2. The order in which the batting slots are decided.
  Table<long, 0, 9> order;
  for (long i = 1; i <= 9; ++i) order[i] = i;
  for (int i = 0; i < 20; ++i) {
    const long a = RandomInt(9);
    const long b = RandomInt(9);
    std::swap(order[a], order[b]);
  }

  // 3. The team's pitcher: an entry under his name is all but never drawn.
  const std::string pitcherName = Player(game.PitcherOfTeam[team], team).PlayerName;

  Table<bool, 0, 9> done;
  for (long i = 1; i <= 9; ++i) {
    const long s = order[i];
    const long pos = Player(s, team).PlayerPosition;
    if (pos >= PosCatcher) {
      const LineupCandidateList list = ListLineupCandidates(team, s, pos, done, pitcherName);
      if (list.Count > 0) {
        // 4. The weighted draw; the last entry when the shares never pass u.
        const float u = platform::Uniform();
        long chosen = list.Count;
        float sum = 0.0f;
        for (long e = 1; e <= list.Count; ++e) {
          sum += list.Entry[e].Share;
          if (sum > u) {
            chosen = e;
            break;
          }
        }
        const LineupCandidate& pick = list.Entry[chosen];

        // 5. The drawn player takes slot s.
        if (pick.Slot != s) {
          changed = true;
          if (pick.Slot > 9) {
            // From the bench: the former holder takes his bench slot.
            PlayerSwitch(s, pick.Slot, team);
            Player(s, team).PlayerPosition = pos;
          } else {
            // Another starter: he plays pos in slot s, the replacement takes
            // his old place in his old slot, and the former holder of slot s
            // goes to the replacement's bench slot.
            const long c = pick.Slot;
            const long oldPosition = Player(c, team).PlayerPosition;
            PlayerSwitch(s, c, team);
            Player(s, team).PlayerPosition = pos;
            PlayerSwitch(c, pick.Replacement, team);
            Player(c, team).PlayerPosition = oldPosition;
          }
        }
      }
    }
    done[s] = true;
  }
}
