#include "teams/lineup_checks.h"

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

LineupState lineups;

namespace {

// Marks the positions 0..10 that batting slots 1-9 of the team hold.
Table<bool, 0, PosDesignatedHitter> HeldPositions(long team) {
  Table<bool, 0, PosDesignatedHitter> held;
  for (long s = 1; s <= 9; ++s) {
    const long pos = Player(s, team).PlayerPosition;
    if (held.InRange(pos)) held[pos] = true;
  }
  return held;
}

// Can the player in the batting slot play the position he holds?
bool FitForPosition(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  const long pos = p.PlayerPosition;
  if (pos == PosPitcher || pos == PosDesignatedHitter) return true;
  // A player with listed pairs must list the position; one without them is
  // judged by the position he was loaded with.
  if (p.ListedPosition[1] > 0 && p.ListedPositionGames[1] > 0)
    return CanPlayPosition(pos, slot, team);
  const long own = teams.PrimaryPosition(p.PlayerStatId, team);
  return PositionFallbackAllows(pos, own);
}

// "RESTFRSNAP<n> error: Defense position <p> is empty " for each position
// 2-9 that no batting slot of the team holds.
void ReportEmptyDefense(long team, const char* label) {
  const auto held = HeldPositions(team);
  for (long pos = PosCatcher; pos <= PosRightField; ++pos) {
    if (!held[pos])
      ShowMessageWindow(std::string(label) + " error: Defense position " + StrText(pos) +
                        " is empty ");
  }
}

}  // namespace

void CheckLineup(bool showNotes) {
  const long t = game.TeamInField;
  const int row = screen.ScreenTop, col = screen.ScreenLeft;
  int key = 0;

  // Fielders out of position.
  for (long s = 1; s <= 9; ++s) {
    if (FitForPosition(s, t) || !showNotes) continue;
    PopupMessage(row + 9, col + 20,
                 "Note: " + LastName(Player(s, t).PlayerName) + " is playing out-of-position. ",
                 colors.MessageBoxColor, 2, key);
  }

  // Positions nobody covers: the pitcher's place is not needed with the
  // designated hitter, the designated hitter's place is needed only then.
  const long first = rules.DHInUse ? PosCatcher : PosPitcher;
  const long last = rules.DHInUse ? PosDesignatedHitter : PosRightField;
  const auto held = HeldPositions(t);
  for (long pos = first; pos <= last; ++pos) {
    if (held[pos]) continue;
    PopupMessage(row + 10, col + 20, "Lineup error: No Position" + StrText(pos),
                 colors.MessageBoxColor, 2, key);
  }
}

void SnapshotLineups() {
  lineups.StartingLineup.Clear();
  lineups.LineupSnapshot.Clear();
  teams.BattingSlotHistory.Clear();
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= RosterSlots; ++s) {
      game.BatterId = Player(s, t).PlayerStatId;
      const LineupEntry e{static_cast<int16_t>(game.BatterId),
                          static_cast<int16_t>(Player(s, t).PlayerPosition)};
      lineups.StartingLineup(s, t) = e;
      lineups.LineupSnapshot(s, t) = e;
      if (s <= 9) AddSlotHistory(s, t, game.BatterId);
    }
  }
}

void RESTFRSNAP() {
  for (game.TeamAtBat = 1; game.TeamAtBat <= 2; ++game.TeamAtBat) {
    const long t = game.TeamAtBat;
    ReportEmptyDefense(t, "RESTFRSNAP1");

    // The slots that take part: the batting order, then the bench. A team
    // whose staff was never closed has no bench of its own; the batting
    // order is then never searched twice.
    const long benchFirst = std::max<long>(teams.LastPitcherSlot[t], 9) + 1;
    Table<long, 0, RosterSlots> order;
    long count = 0;
    for (long s = 1; s <= 9; ++s) order[++count] = s;
    for (long s = benchFirst; s <= RosterSlots; ++s) order[++count] = s;

    for (long i = 1; i <= count; ++i) {
      const long j = order[i];
      const LineupEntry kept = lineups.LineupSnapshot(j, t);
      // Bring the kept player back into slot j, wherever he went.
      for (long k = 1; k <= count; ++k) {
        const long s = order[k];
        if (Player(s, t).PlayerStatId != kept.StatId) continue;
        if (s != j) PlayerSwitch(j, s, t);
        break;
      }
      Player(j, t).PlayerPosition = kept.Position;
    }

    ReportEmptyDefense(t, "RESTFRSNAP2");
  }
}
