#include "manager/double_switch.h"

#include <string>

#include "console/windows.h"
#include "game/game_state.h"
#include "game/score_card.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "teams/dh_rules.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// Batting slot n moved round the order by `step` (1..9).
long RoundTheOrder(long n, long step) {
  return ((n - 1 + step) % 9 + 9) % 9 + 1;
}

}  // namespace

std::vector<long> ListSwitchCandidates(long q) {
  const long team = game.TeamInField;
  std::vector<long> list;
  for (long s = teams.LastPitcherSlot[team] + 1; s <= RosterSlots; ++s) {
    if (static_cast<long>(list.size()) >= SwitchCandidateLimit) break;
    const PlayerRecord& p = Player(s, team);
    if (p.PlayerUsed || !(p.PlayerName > "!")) continue;
    const bool fits = p.ListedPosition[1] > 0 ? CanPlayPosition(q, s, team)
                                              : PositionFallbackAllows(q, p.PlayerPosition);
    if (!fits || IsUsedPitcherName(p.PlayerName, team)) continue;
    list.push_back(s);
  }
  return list;
}

void DoubleSwitch(bool& done, long& incomingSlot, long& outgoingSlot) {
  done = false;
  if (rules.DHInUse) return;
  const long team = game.TeamInField;

  // 2. The pitcher's batting slot.
  long p = 0;
  for (long s = 1; s <= 9 && p == 0; ++s) {
    if (Player(s, team).PlayerPosition == PosPitcher) p = s;
  }
  if (p == 0) {
    ShowMessageWindow("ERROR(DoubleSwitch): No Pitcher Found in Lineup|" + teams.TeamFile[team]);
    return;
  }

  // 3. Only when he is due within the next three batters.
  const long n = RoundTheOrder(game.LastBattingSlot[team], 1);
  if (p != n && p != RoundTheOrder(n, 1) && p != RoundTheOrder(n, 2)) return;

  // 4-5. Of the three batters before n, the fielder whom a bench player
  // replaces with the least loss (with a little noise) is taken out.
  float best = 999.0f;
  long j = 0, c = 0, q = 0;
  for (long back = 1; back <= 3; ++back) {
    const long slot = RoundTheOrder(n, -back);
    const float o = BatterOPS(slot, team);
    const long position = Player(slot, team).PlayerPosition;
    for (long candidate : ListSwitchCandidates(position)) {
      const float noise = static_cast<float>(6 - RandomInt(11)) / 50.0f;
      const float s = o - (BatterOPS(candidate, team) + noise);
      if (s < best) {
        best = s;
        j = slot;
        c = candidate;
        q = position;
      }
    }
  }
  if (j == 0) return;

  // 6. The substitution's note, before anything moves.
  AddScoreCardEntry(0, 0, SC_NOTE,
                    "[SUB]" + DisplayNameBySlot(c, team) + "(" +
                        TrimRight(constants.PositionAbbrev[q]) + ") for " +
                        DisplayNameBySlot(j, team));
  // 7. The bench player comes in for the fielder, who leaves the game.
  PlayerSwitch(j, c, team);
  Player(c, team).PlayerUsed = true;
  Player(j, team).PlayerPosition = q;
  // 8. He and the new pitcher trade batting slots.
  PlayerSwitch(j, p, team);
  // 9. The slots' batting histories: the new pitcher moves from p to j.
  std::string& history = teams.BattingSlotHistory(p, team);
  history = history.size() > 2 ? history.substr(0, history.size() - 2) : std::string();
  AddSlotHistory(p, team, Player(p, team).PlayerStatId);
  AddSlotHistory(j, team, Player(j, team).PlayerStatId);
  // 10. The batting slots' notes.
  AddScoreCardEntry(0, 0, SC_NOTE,
                    "[DBL-SW]" + DisplayNameBySlot(p, team) + " bats #" + std::to_string(p));
  AddScoreCardEntry(0, 0, SC_NOTE,
                    "        " + DisplayNameBySlot(j, team) + " bats #" + std::to_string(j));
  // 11.
  done = true;
  incomingSlot = p;
  outgoingSlot = c;
}
