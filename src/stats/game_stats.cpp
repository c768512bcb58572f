#include "stats/game_stats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "game/game_state.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/highlights.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

bool ScheduleRun() {
  return settings.ScheduleFile > "!";
}

// TRUE when the name was not yet credited in this pass (it is then added).
bool CreditOnce(const std::string& name) {
  return statFiles.CreditedNames.Add(name);
}

void ClearCredited() {
  statFiles.CreditedNames.Clear();
}

bool ValidStatId(long id) {
  return id >= 1 && id <= RosterSlots;
}

// One club's pass over its players in the three totals tables: the club's
// part of the key made once, and its players' elements looked up once per
// table. Lives for one game's records of the club.
struct ClubPass {
  explicit ClubPass(long t)
      : team(t),
        key(TeamStatKey(t, "")),
        batting(statFiles.BatterStats, key),
        pitching(statFiles.PitcherStats, key),
        fielding(statFiles.FielderStats, key) {}
  // The key of the player of the name (until the next call).
  const std::string& KeyOf(const std::string& name) {
    PutStatKeyName(key, name);
    return key;
  }
  long team;
  std::string key;
  ClubPlayerRecs batting, pitching, fielding;
};

// The player's record in the table, found or new (a new one gets the hand
// letter made from his hand; only then is it made).
StatRecord PlayerRecordOf(StatTable& table, const ClubPlayerRecs& recs, ClubPass& pass,
                          long statId, const std::string& name,
                          std::string (*handLetter)(const std::string&)) {
  const std::string& key = pass.KeyOf(name);
  long e = recs.Known(statId, key);
  if (e == 0)
    e = recs.FindOrInsert(table, statId, key, handLetter(teams.StatHand(statId, pass.team)));
  return table[e];
}

// The name of a pitcher of record as ".STS" stores it.
std::string RecordName(long team, long slot) {
  if (team < 1 || team > 2 || slot < 1 || slot > RosterSlots) return "";
  return Player(slot, team).PlayerName;
}

}  // namespace

long StarterRestNeed(long outs) {
  const float ip = static_cast<float>(outs) / 3.0f;
  return static_cast<long>(std::floor(std::sqrt(0.75f * ip) + 1.0f));
}

long RelieverRestNeed(long outs) {
  const float ip = static_cast<float>(outs) / 3.0f;
  return std::max(0L, static_cast<long>(std::floor(std::sqrt(4.0f * ip) - 1.4f)));
}

long DaysSince(long lastDay, long today) {
  long d = today - lastDay;
  if (d < 0) d += 365;
  return d;
}

long RestDaysToday(long restField, long restDay) {
  return RestDaysToday(restField, restDay, DayOfYear(settings.ScheduleDate));
}

long RestDaysToday(long restField, long restDay, long today) {
  if (!ScheduleRun()) return restField;
  const long r = restField - DaysSince(restDay, today) + 1;
  return std::clamp(r, 0L, 4L);
}

namespace {

// One player's batting record (stat id 1..51) of the pass's club.
void UpdateBatterStats(ClubPass& pass, long statId) {
  if (!ValidStatId(statId)) return;
  const GameState& g = game;
  const long team = pass.team;
  const std::string& name = teams.StatName(statId, team);
  if (name.empty()) return;
  // 1. The record, found or new.
  const StatRecord r =
      PlayerRecordOf(statFiles.BatterStats, pass.batting, pass, statId, name, BatsLetter);
  // 2-3. The game, once per name.
  SetStatField(r, StatGamesPlayedAtLastGame, frame.GamesPlayed);
  if (CreditOnce(name)) AddStatField(r, BatGames, 1);
  // 4. The counters.
  const long id = statId, t = team;
  using Counter = const GameState::ByStatId GameState::*;
  static constexpr std::pair<size_t, Counter> sources[] = {
      {BatAtBats, &GameState::GameAtBats},
      {BatAtBatsVsR, &GameState::GameAtBatsVsRight},
      {BatAtBatsVsL, &GameState::GameAtBatsVsLeft},
      {BatRuns, &GameState::GameRuns},
      {BatHits, &GameState::GameHits},
      {BatHitsVsR, &GameState::GameHitsVsRight},
      {BatHitsVsL, &GameState::GameHitsVsLeft},
      {BatRbi, &GameState::GameRbi},
      {BatDoubles, &GameState::GameDoubles},
      {BatDoublesVsR, &GameState::GameDoublesVsRight},
      {BatDoublesVsL, &GameState::GameDoublesVsLeft},
      {BatTriples, &GameState::GameTriples},
      {BatTriplesVsR, &GameState::GameTriplesVsRight},
      {BatTriplesVsL, &GameState::GameTriplesVsLeft},
      {BatHomeRuns, &GameState::GameHomeRuns},
      {BatHomeRunsVsR, &GameState::GameHomeRunsVsRight},
      {BatHomeRunsVsL, &GameState::GameHomeRunsVsLeft},
      {BatStolenBases, &GameState::GameStolenBases},
      {BatCaughtStealing, &GameState::GameCaughtStealing},
      {BatWalks, &GameState::GameWalks},
      {BatWalksVsR, &GameState::GameWalksVsRight},
      {BatWalksVsL, &GameState::GameWalksVsLeft},
      {BatHitByPitch, &GameState::GameHitByPitch},
      {BatStrikeouts, &GameState::GameStrikeouts},
      {BatStrikeoutsVsR, &GameState::GameStrikeoutsVsRight},
      {BatStrikeoutsVsL, &GameState::GameStrikeoutsVsLeft},
      {BatErrors, &GameState::GameErrors},
      {BatGidp, &GameState::GameGidp},
      {BatSacHits, &GameState::GameSacHits},
      {BatSacFlies, &GameState::GameSacFlies},
  };
  // Unrolled, the counters are read one after another, the player's place in
  // the game's tables checked once for all of them.
#pragma GCC unroll 32
  for (const auto& [offset, counter] : sources)
    if (const long v = (g.*counter)(id, t); v != 0) AddStatField(r, offset, v);
  // 5. The hitting streak: a hit extends it; a game with at-bats and no hit
  // ends it; a game without an at-bat leaves it.
  if (g.GameHits(id, t) > 0) {
    AddStatField(r, BatHitStreak, 1);
  } else if (g.GameAtBats(id, t) > 0) {
    const long streak = StatField(r, BatHitStreak);
    const long limit = settings.HiliteStreak > 0 ? settings.HiliteStreak : 20;
    if (streak >= limit) {
      FormatHighlight(id, t, StrText(streak) + "-game streak ends");
      RecordHighlight();
    }
    SetStatField(r, BatHitStreak, 0);
  }
}

// One player's fielding record for one position 1..12.
void UpdateFielderStats(ClubPass& pass, long statId, long position) {
  if (!ValidStatId(statId) || position < 1 || position > 12) return;
  const GameState& g = game;
  const long team = pass.team;
  const std::string& name = teams.StatName(statId, team);
  if (name.empty()) return;
  const StatRecord r =
      PlayerRecordOf(statFiles.FielderStats, pass.fielding, pass, statId, name, UpperHandLetter);
  AddStatField(r, FldGamesAt(position), 1);
  if (position > 10) return;
  const long p = position;
  AddStatField(r, FldErrorsAt(p), std::max(0, g.PlayedPosition(statId, team, p) - 1));
  if (CreditOnce(name)) AddStatField(r, FldGamesInField, 1);
  AddStatField(r, FldPutoutsAt(p), g.GamePutouts(statId, team, p));
  AddStatField(r, FldAssistsAt(p), g.GameAssists(statId, team, p));
}

// The pitching records of the club's pitchers of this game and the rest
// bookkeeping of the rest of its staff.
void UpdatePitcherStats(ClubPass& pass) {
  const GameState& g = game;
  const long t = pass.team;
  const long today = DayOfYear(settings.ScheduleDate);
  const long pitchers = std::clamp(g.np[t], 0L, static_cast<long>(PitchersPerGameLimit));
  // 3. Each pitcher who pitched, once.
  for (long k = 1; k <= pitchers; ++k) {
    const long slot = g.iyp(k, t);
    if (slot < 10 || slot > PitcherSlotLimit) continue;
    bool earlier = false;
    for (long j = 1; j < k; ++j)
      if (g.iyp(j, t) == slot) earlier = true;
    if (earlier) continue;
    const std::string& name = teams.StatName(slot, t);
    const StatRecord r =
        PlayerRecordOf(statFiles.PitcherStats, pass.pitching, pass, slot, name, UpperHandLetter);
    const long outs = g.GameOutsPitched(slot, t);
    SetStatField(r, StatGamesPlayedAtLastGame, frame.GamesPlayed);
    AddStatField(r, PitGames, 1);
    AddStatField(r, PitInnings, outs / 3);
    AddStatField(r, PitExtraOuts, outs % 3);
    AddStatField(r, PitRuns, g.GameRunsAllowed(slot, t));
    AddStatField(r, PitEarnedRuns, g.GameEarnedRuns(slot, t));
    AddStatField(r, PitHits, g.GameHitsAllowed(slot, t));
    AddStatField(r, PitDoubles, g.GameDoublesAllowed(slot, t));
    AddStatField(r, PitTriples, g.GameTriplesAllowed(slot, t));
    AddStatField(r, PitHomeRuns, g.GameHomeRunsAllowed(slot, t));
    AddStatField(r, PitWalks, g.GameWalksAllowed(slot, t));
    AddStatField(r, PitHitBatsmen, g.GameHitBatsmen(slot, t));
    AddStatField(r, PitStrikeouts, g.GamePitcherStrikeouts(slot, t));
    AddStatField(r, PitBlownSaves, g.GameBlownSaves(slot, t));
    AddStatField(r, PitBattersFaced, g.GameBattersFaced(slot, t));
    AddStatField(r, PitConsecutiveGames, 1);
    // The decision.
    if (t == g.WinningPitcherTeam && slot == g.WinningPitcher)
      AddStatField(r, PitWins, 1);
    else if (t == g.LosingPitcherTeam && slot == g.LosingPitcher)
      AddStatField(r, PitLosses, 1);
    else if (t == g.SavePitcherTeam && slot == g.SavePitcher)
      AddStatField(r, PitSaves, 1);
    // The rest he needs: it only grows in a game he pitches; a third game in
    // a row adds a day.
    long need = 0;
    if (k == 1) {
      AddStatField(r, PitGamesStarted, 1);
      need = StarterRestNeed(outs);
    } else {
      need = RelieverRestNeed(outs);
    }
    SetStatField(r, PitRestDays, std::max(StatField(r, PitRestDays), need));
    if (StatField(r, PitConsecutiveGames) == 3) AddStatField(r, PitRestDays, 1);
    if (ScheduleRun()) SetStatField(r, PitRestDay, today);
    // The starter finished the game.
    if (g.np[t] == 1) {
      AddStatField(r, PitCompleteGames, 1);
      if (g.GameRunsAllowed(slot, t) == 0) AddStatField(r, PitShutouts, 1);
    }
  }
  // 4. The rest of the staff rests: a day per game, or the schedule days
  // since the last update (at most 5).
  const long last = std::min<long>(teams.LastPitcherSlot[t], PitcherSlotLimit);
  for (long slot = 10; slot <= last; ++slot) {
    // Used (relieved, or finished the game) or on the list of this game's
    // pitchers: he pitched today.
    if (Player(slot, t).PlayerUsed) continue;
    bool pitched = false;
    for (long k = 1; k <= pitchers; ++k) pitched = pitched || g.iyp(k, t) == slot;
    if (pitched) continue;
    const long e = pass.pitching.Search(slot, pass.KeyOf(teams.StatName(slot, t)));
    if (e == 0) continue;
    // A record is reached for writing only when it changes: the next commit
    // writes every record reached.
    const std::string_view held = std::as_const(statFiles.PitcherStats)[e];
    const long rest = StatField(held, PitRestDays);
    if (rest <= 0 && StatField(held, PitConsecutiveGames) == 0) continue;
    const StatRecord r = statFiles.PitcherStats[e];
    SetStatField(r, PitConsecutiveGames, 0);
    if (rest <= 0) continue;
    if (ScheduleRun()) {
      const long d = std::min(DaysSince(StatField(r, PitRestDay), today), 5L);
      SetStatField(r, PitRestDays, std::max(rest - d, 0L));
      SetStatField(r, PitRestDay, today);
    } else {
      SetStatField(r, PitRestDays, rest - 1);
    }
  }
}

}  // namespace

void RecordGameStats() {
  if (!StatRunSet()) return;
  // A base named after the run began (its files never loaded) is opened
  // now, so that its totals add to what its files hold.
  if (!StatTablesLoaded() && !OpenStatFiles()) return;
  GameState& g = game;
  ClubPass passes[2] = {ClubPass(1), ClubPass(2)};

  // 1. The game result, appended to ".STS".
  StatGameRecord rec;
  for (long t = 1; t <= 2; ++t) {
    StatGameRecord::Side& s = t == 1 ? rec.Visitor : rec.Home;
    s.League = teams.TeamLeague[t];
    s.Division = teams.TeamDivision[t];
    s.Label = teams.TeamName[t];
    s.Runs = g.TeamRuns[t];
    s.Hits = g.TeamHits[t];
    s.Errors = g.TeamErrors[t];
    s.LeftOnBase = g.TeamLeftOnBase[t];
    s.DoublePlays = g.TeamDoublePlays[t];
  }
  rec.WinningPitcher = RecordName(g.WinningPitcherTeam, g.WinningPitcher);
  rec.LosingPitcher = RecordName(g.LosingPitcherTeam, g.LosingPitcher);
  if (g.SavePitcher > 0 && g.SavePitcher <= PitcherSlotLimit && g.SavePitcherTeam > 0)
    rec.SavingPitcher = RecordName(g.SavePitcherTeam, g.SavePitcher);
  statFiles.StatGameBuffer = EncodeStatGameRecord(rec);
  (void)WriteGameResult();

  // 2. Batting: everyone who batted in a slot, and with the designated
  // hitter every pitcher used, so that he is credited with the game.
  for (long t = 1; t <= 2; ++t) {
    ClearCredited();
    for (long slot = 1; slot <= 9; ++slot) {
      const std::string& history = teams.BattingSlotHistory(slot, t);
      for (size_t i = 0; i + 1 < history.size(); i += 2) {
        const char a = history[i], b = history[i + 1];
        if (!std::isdigit(static_cast<unsigned char>(a)) ||
            !std::isdigit(static_cast<unsigned char>(b)))
          continue;
        UpdateBatterStats(passes[t - 1], (a - '0') * 10 + (b - '0'));
      }
    }
    if (rules.DHInUse) {
      for (long k = 1; k <= std::min<long>(g.np[t], PitchersPerGameLimit); ++k)
        UpdateBatterStats(passes[t - 1], g.iyp(k, t));
    }
  }

  // 3-4. Pitching, team by team.
  for (ClubPass& pass : passes) UpdatePitcherStats(pass);

  // 5. Fielding: every position played (the pitcher's mark of a batter in
  // slots 1-9 is his turn at bat for the pitcher, not a game at P).
  for (long t = 1; t <= 2; ++t) {
    ClearCredited();
    for (long id = 1; id <= RosterSlots; ++id)
      // Unrolled, as the counters of a batter are.
#pragma GCC unroll 12
      for (long p = 1; p <= 12; ++p) {
        if (g.PlayedPosition(id, t, p) <= 0) continue;
        if (p == 1 && id <= 9) continue;
        UpdateFielderStats(passes[t - 1], id, p);
      }
  }
}
