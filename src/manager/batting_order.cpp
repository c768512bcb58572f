#include "manager/batting_order.h"

#include <exception>
#include <new>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "shell/settings.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// The run-time error number the trap shows for an exception: 9 for an index
// out of range, 7 for memory, 5 (an illegal call) for anything else.
long RuntimeErrorNumber(const std::exception& e) {
  if (dynamic_cast<const TableIndexError*>(&e) != nullptr) return 9;
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return 7;
  return 5;
}

// The batting slots settled in this run; a slot in the list is neither chosen
// from nor filled again.
class FixedSlots {
 public:
  void Fix(long slot) {
    if (!IsFixedSlot(slot)) fixed_[slot] = true;
  }
  bool IsFixedSlot(long slot) const { return fixed_[slot]; }

 private:
  Table<bool, 0, 9> fixed_;
};

// The best open candidate for a value: slots 1..9 that are not fixed, from 1
// to 9; a later one replaces the best only with a strictly greater value, so
// ties go to the lowest slot. The first candidate beats the start value -1.
template <typename ValueOf>
long BestCandidate(const FixedSlots& fixed, ValueOf value, float* bestValue = nullptr) {
  long best = 0;
  float top = -1.0f;
  for (long s = 1; s <= 9; ++s) {
    if (fixed.IsFixedSlot(s)) continue;
    const float v = value(s);
    if (v > top) {
      top = v;
      best = s;
    }
  }
  if (bestValue != nullptr) *bestValue = top;
  return best;
}

// Puts the best candidate in slot s and settles it.
void PutBestIn(long s, long best, FixedSlots& fixed, long team) {
  if (best != 0 && best != s) PlayerSwitch(best, s, team);
  fixed.Fix(s);
}

void BuildOrder(long team) {
  FixedSlots fixed;

  // The pitcher bats ninth (without the designated hitter). Slot 9 is
  // settled whether or not a pitcher is in the batting order.
  if (!rules.DHInUse) {
    for (long s = 1; s <= 9; ++s) {
      if (Player(s, team).PlayerPosition != PosPitcher) continue;
      if (s != 9) PlayerSwitch(s, 9, team);
      break;
    }
    fixed.Fix(9);
  }

  // The team file's own order for the players who belong to it: the player
  // of the file's line j goes to slot j, and slot k is settled.
  if (settings.OptimizeOrder[team] == "F") {
    const long n = rules.DHInUse ? 9 : 8;
    for (long k = 1; k <= n; ++k) {
      for (long j = 1; j <= n; ++j) {
        if (teams.StatName(j, team) != Player(k, team).PlayerName) continue;
        if (k != j) PlayerSwitch(k, j, team);
        fixed.Fix(k);
        break;
      }
    }
  }

  auto rates = [team](long s) { return SlotBatterRates(s, team); };

  // Third: the best hitter by on-base plus slugging.
  if (!fixed.IsFixedSlot(3))
    PutBestIn(3, BestCandidate(fixed, [&](long s) { return rates(s).OPS; }), fixed, team);

  // Fourth: the best run producer.
  if (!fixed.IsFixedSlot(4))
    PutBestIn(4, BestCandidate(fixed, [&](long s) { return rates(s).RunRate; }), fixed, team);

  // First and second: the two best base stealers.
  const bool topOpen = !fixed.IsFixedSlot(1) && !fixed.IsFixedSlot(2);
  float lead = 0, second = 0;
  if (!fixed.IsFixedSlot(1))
    PutBestIn(1,
              BestCandidate(
                  fixed, [&](long s) { return rates(s).StealRate; }, &lead),
              fixed, team);
  if (!fixed.IsFixedSlot(2))
    PutBestIn(2,
              BestCandidate(
                  fixed, [&](long s) { return rates(s).StealRate; }, &second),
              fixed, team);
  // When the computer chose both, a leadoff man who is hardly faster than
  // the second batter gives way to him when the second gets on base clearly
  // more often.
  if (topOpen && lead - second < 11.0f && rates(2).OBP - rates(1).OBP > 0.050f)
    PlayerSwitch(1, 2, team);

  // Fifth to eighth: the best sluggers.
  for (long s = 5; s <= 8; ++s) {
    if (!fixed.IsFixedSlot(s))
      PutBestIn(s, BestCandidate(fixed, [&](long c) { return rates(c).SLG; }), fixed, team);
  }
  // With the designated hitter the one batter left over bats ninth.
}

}  // namespace

BatterRates SlotBatterRates(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  BatterRates r;
  const float ab = static_cast<float>(p.DatAtBatsOrInnings);
  const float bb = static_cast<float>(p.DatWalks);
  if (p.DatAtBatsOrInnings > 0) {
    const float tb =
        static_cast<float>(p.DatHits + p.DatDoubles + 2 * p.DatTriples + 3 * p.DatHomeRuns);
    r.SLG = tb / ab;
    r.OBP = (static_cast<float>(p.DatHits) + bb) / (ab + bb);
    r.OPS = r.SLG + r.OBP;
  }
  if (p.DatAtBatsOrInnings + p.DatWalks > 0) {
    r.RunRate = static_cast<float>(p.DatRbiOrEra) / (ab + bb);
    r.StealRate = 600.0f * static_cast<float>(p.DatStolenBasesOrLosses) / (ab + bb);
  }
  return r;
}

void AdjustBattingOrder(long team) {
  try {
    BuildOrder(team);
  } catch (const std::exception& e) {
    PrintAt(10, 30, "BO_Error" + StrText(RuntimeErrorNumber(e)), colors.TextColor);
    WaitForKey();
  }
}
