#include "teams/team_model.h"

#include <cstring>
#include <utility>

#include "console/windows.h"
#include "game/game_state.h"
#include "text/format.h"

TeamModel teams;

namespace {

// Every member of a player record is listed in the two procedures below:
// this fails when one is added without being listed there.
static_assert(sizeof(PlayerRecord) == sizeof(long) + 5 * sizeof(std::string) + 15 * sizeof(long) +
                                          2 * sizeof(Table<long, 0, ListedPairCount>),
              "a member of PlayerRecord is missing from SwapRecords, EmptyPlayerRecord and "
              "IsEmptyRecord");

// The records exchanged member by member: the texts hand over their
// buffers, instead of being moved three times over as by a swap of whole
// records.
void SwapRecords(PlayerRecord& a, PlayerRecord& b) {
  using std::swap;
  swap(a.PlayerUsed, b.PlayerUsed);
  a.PlayerName.swap(b.PlayerName);
  a.PlatoonMark.swap(b.PlatoonMark);
  a.PlayerHand.swap(b.PlayerHand);
  a.PitcherHittingGrade.swap(b.PitcherHittingGrade);
  swap(a.PlayerStatId, b.PlayerStatId);
  swap(a.PlayerPosition, b.PlayerPosition);
  swap(a.DatAtBatsOrInnings, b.DatAtBatsOrInnings);
  swap(a.DatHits, b.DatHits);
  swap(a.DatDoubles, b.DatDoubles);
  swap(a.DatTriples, b.DatTriples);
  swap(a.DatHomeRuns, b.DatHomeRuns);
  swap(a.DatWalks, b.DatWalks);
  a.HitByPitchGrade.swap(b.HitByPitchGrade);
  swap(a.DatStrikeouts, b.DatStrikeouts);
  swap(a.DatRbiOrEra, b.DatRbiOrEra);
  swap(a.DatDefenseOrWins, b.DatDefenseOrWins);
  swap(a.DatStolenBasesOrLosses, b.DatStolenBasesOrLosses);
  swap(a.DatCaughtStealingOrSaves, b.DatCaughtStealingOrSaves);
  swap(a.DatGames, b.DatGames);
  swap(a.ListedPosition, b.ListedPosition);
  swap(a.ListedPositionGames, b.ListedPositionGames);
  swap(a.Speed, b.Speed);
}

// Empties every text of a table (by team, or by slot or stat id and team);
// the texts keep their buffers (cheaper than an assignment of an empty text
// to each).
template <typename Texts>
void EmptyTexts(Texts& texts) {
  for (std::string& text : texts) text.clear();
}

}  // namespace

void InitTeamArrays() {
  TeamModel& m = teams;
  // The player records, keeping the per-game used flags.
  for (long s = 0; s <= RosterSlots; ++s) {
    for (long t = 0; t <= 2; ++t) EmptyPlayerRecord(m.Roster(s, t));
  }
  m.PitcherBatAtBats.Clear();
  m.PitcherBatHits.Clear();
  m.PitcherBatHomeRuns.Clear();
  m.PitcherBatWalks.Clear();
  m.PitcherBatStrikeouts.Clear();
  EmptyTexts(m.StatName);
  EmptyTexts(m.StatHand);
  m.PrimaryPosition.Clear();
  EmptyTexts(m.BattingSlotHistory);
  for (auto* texts : {&m.TeamCentury, &m.TeamName, &m.TeamLeague, &m.TeamLogoFile, &m.TeamWonLost,
                      &m.TeamSeason, &m.TeamDivision})
    EmptyTexts(*texts);
  // The game's score-card log starts empty.
  game.ScoreCardCount = 0;
}

namespace {

// Both slots are roster slots (1..51) and the team is 1 or 2; else the
// message of a bad call is shown.
bool SlotsAndTeamValid(long slot1, long slot2, long team) {
  if (slot1 < 1 || slot1 > RosterSlots) {
    ShowMessageWindow("Bad call to player switch: P1=" + StrText(slot1));
    return false;
  }
  if (slot2 < 1 || slot2 > RosterSlots) {
    ShowMessageWindow("Bad call to player switch: P2=" + StrText(slot2));
    return false;
  }
  if (team < 1 || team > 2) {
    ShowMessageWindow("Bad call to player switch: team=" + StrText(team));
    return false;
  }
  return true;
}

// The record holds no player and is not marked used: it equals every other
// such record, member for member.
bool IsEmptyRecord(const PlayerRecord& p) {
  const bool noTexts = p.PlayerName.empty() && p.PlatoonMark.empty() && p.PlayerHand.empty() &&
                       p.PitcherHittingGrade.empty() && p.HitByPitchGrade.empty();
  const bool noNumbers =
      (p.PlayerStatId | p.PlayerPosition | p.DatAtBatsOrInnings | p.DatHits | p.DatDoubles |
       p.DatTriples | p.DatHomeRuns | p.DatWalks | p.DatStrikeouts | p.DatRbiOrEra |
       p.DatDefenseOrWins | p.DatStolenBasesOrLosses | p.DatCaughtStealingOrSaves | p.DatGames |
       p.Speed) == 0;
  long pairs = 0;
  for (long k = 0; k <= ListedPairCount; ++k)
    pairs |= p.ListedPosition[k] | p.ListedPositionGames[k];
  return !p.PlayerUsed && noTexts && noNumbers && pairs == 0;
}

}  // namespace

void PlayerSwitch(long slot1, long slot2, long team) {
  if (!SlotsAndTeamValid(slot1, slot2, team) || slot1 == slot2) return;
  SwapRecords(teams.Roster(slot1, team), teams.Roster(slot2, team));
}

void MovePlayerRecord(long from, long to, long team) {
  if (!SlotsAndTeamValid(from, to, team) || from == to) return;
  // Each record is moved once: a line-up rebuilt for the designated hitter
  // shifts the whole bench, which exchanges of neighbours would move two
  // records at a time.
  const long step = from < to ? 1 : -1;
  // Empty records next to an empty first one would each be given the value
  // they hold already (the slots after the last bench player are such a
  // run): they stay, and the move starts after them.
  if (IsEmptyRecord(teams.Roster(from, team)))
    while (from != to && IsEmptyRecord(teams.Roster(from + step, team))) from += step;
  PlayerRecord held = std::move(teams.Roster(from, team));
  for (long s = from; s != to; s += step)
    teams.Roster(s, team) = std::move(teams.Roster(s + step, team));
  teams.Roster(to, team) = std::move(held);
}

void CopyPlayerLine(long source, long target, long team) {
  const PlayerRecord& from = teams.Roster(source, team);
  PlayerRecord& to = teams.Roster(target, team);
  to.DatAtBatsOrInnings = from.DatAtBatsOrInnings;
  to.DatHits = from.DatHits;
  to.DatHomeRuns = from.DatHomeRuns;
  to.DatStrikeouts = from.DatStrikeouts;
  to.DatWalks = from.DatWalks;
  to.DatDoubles = from.DatDoubles;
  to.DatTriples = from.DatTriples;
  to.DatRbiOrEra = from.DatRbiOrEra;
  to.PlayerHand = from.PlayerHand;
  to.DatDefenseOrWins = from.DatDefenseOrWins;
  to.DatStolenBasesOrLosses = from.DatStolenBasesOrLosses;
  to.DatCaughtStealingOrSaves = from.DatCaughtStealingOrSaves;
  to.Speed = from.Speed;
  for (long k = 1; k <= ListedPairCount; ++k) {
    to.ListedPosition[k] = from.ListedPosition[k];
    to.ListedPositionGames[k] = from.ListedPositionGames[k];
  }
}

long SlotOfPosition(long position) {
  if (position == PosPitcher) return game.CurrentPitcher;
  for (long s = 1; s <= 8; ++s) {
    if (teams.Roster(s, game.TeamInField).PlayerPosition == position) return s;
  }
  return 9;
}

namespace {

// Two names are the same: the length and the first letter settle most
// pairs without a comparison of the whole text. (The manager asks for the
// relievers left many times a game, each time matching the staff's names
// against the order and the bench.)
[[gnu::always_inline]] inline bool SameName(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  return n == b.size() && (n == 0 || (a[0] == b[0] && std::memcmp(a.data(), b.data(), n) == 0));
}

}  // namespace

bool IsUsedPitcherName(const std::string& name, long team) {
  for (long k = 1; k <= game.np[team] && k <= PitchersPerGameLimit; ++k) {
    const long s = game.iyp(k, team);
    if (s > 0 && SameName(Player(s, team).PlayerName, name)) return true;
  }
  return false;
}

long FindPlayerByName(long first, long last, long team, const std::string& name, long position) {
  for (long s = first; s <= last; ++s) {
    const PlayerRecord& p = teams.Roster(s, team);
    // The filled slots end at the first empty name.
    if (p.PlayerName.empty() || static_cast<unsigned char>(p.PlayerName[0]) < '!') return 0;
    if (SameName(p.PlayerName, name) && (position == 0 || p.PlayerPosition == position)) return s;
  }
  return 0;
}

bool IsUnusedReserve(const std::string& name, long team) {
  for (long s = 1; s <= 9; ++s) {
    if (SameName(teams.Roster(s, team).PlayerName, name)) return false;
  }
  for (long s = teams.LastPitcherSlot[team] + 1; s <= RosterSlots; ++s) {
    const PlayerRecord& p = teams.Roster(s, team);
    if (SameName(p.PlayerName, name)) return !p.PlayerUsed;
  }
  return true;
}

bool CanPlayPosition(long position, long slot, long team) {
  const PlayerRecord& p = teams.Roster(slot, team);
  for (long k = 1; k <= ListedPairCount; ++k) {
    if (p.ListedPosition[k] == position) return true;
  }
  return false;
}

bool PositionFallbackAllows(long place, long own) {
  switch (place) {
    case PosCatcher:
      return own == PosCatcher;
    case PosFirstBase:
      return own == PosFirstBase || own == PosThirdBase;
    case PosSecondBase:
      return own == PosSecondBase || own == PosShortstop;
    case PosThirdBase:
      return own == PosThirdBase || own == PosShortstop;
    case PosShortstop:
      return own == PosShortstop;
    case PosLeftField:
    case PosCenterField:
    case PosRightField:
      return own >= PosLeftField && own <= PosRightField;
    default:
      return false;
  }
}

namespace {

// Appends the stat id to a slot history as two digits ("07"). An id
// outside 0..99 (a team has 51 lines) gives the last two characters of its
// text, as ZeroPad cuts it.
void AppendStatId(std::string& history, long statId) {
  if (statId < 0 || statId > 99) {
    history += ZeroPad(IntText(statId), 2);
    return;
  }
  const char digits[2] = {static_cast<char>('0' + statId / 10),
                          static_cast<char>('0' + statId % 10)};
  history.append(digits, 2);
}

}  // namespace

void AddSlotHistory(long slot, long team, long statId) {
  if (slot < 1 || slot > 9) return;
  AppendStatId(teams.BattingSlotHistory(slot, team), statId);
}

void ResetSlotHistory() {
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= 9; ++s) {
      std::string& history = teams.BattingSlotHistory(s, t);
      history.clear();
      AppendStatId(history, teams.Roster(s, t).PlayerStatId);
    }
  }
}

bool IsPitcherSlot(long slot, long team) {
  return slot >= 10 && slot <= teams.LastPitcherSlot[team];
}
