#include "stats/season_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "console/windows.h"
#include "game/game_state.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "stats/game_stats.h"
#include "stats/stat_files.h"
#include "teams/team_model.h"
#include "text/format.h"

float SeasonEra(long innings, long extraOuts, long earnedRuns) {
  if (innings < 1) return 0.0f;
  const float ip = static_cast<float>(innings) + static_cast<float>(extraOuts) / 3.0f;
  return std::min(9.0f * static_cast<float>(earnedRuns) / ip, 99.9f);
}

namespace {

// A text as far as a key field of `Width` columns holds it: its length and
// its first Width bytes. The same length and the same bytes give the same
// field; anything else is taken as another text (a search then settles it).
template <size_t Width>
struct KeyText {
  size_t size = SIZE_MAX;
  size_t held = 0;  // of the bytes: at most Width
  char bytes[Width] = {};
  void Set(const std::string& text) {
    size = text.size();
    held = std::min(Width, size);
    CopyShortText(bytes, text.data(), held);
  }
  bool Holds(const std::string& text) const {
    return text.size() == size && SameShortText(text.data(), bytes, held);
  }
};

// The computer manager weighs every batter many times a game, and the
// batting totals change only when a game is recorded: the at-bats found for
// a roster slot are taken again while the slot's player, his club's label
// and league are the texts his key was made of and the table has not been
// written since. The texts are compared as they stand, with no key made.
struct AtBatsMemo {
  char league = 0;
  KeyText<12> label;
  KeyText<16> name;
  uint64_t writes = 0;
  long atBats = 0;
};
AtBatsMemo atBatsMemo[3][RosterSlots + 1];

AtBatsMemo* MemoOf(long slot, long team) {
  return team >= 1 && team <= 2 && slot >= 1 && slot <= RosterSlots ? &atBatsMemo[team][slot]
                                                                    : nullptr;
}

char LeagueLetter(long team) {
  const std::string& league = teams.TeamLeague[team];
  return league.empty() ? ' ' : league[0];
}

// The at-bats of the player of the name in the slot, found in the batting
// table now.
[[gnu::always_inline]] inline void RememberAtBats(long slot, long team, const std::string& name,
                                                long atBats) {
  AtBatsMemo* memo = MemoOf(slot, team);
  if (!memo) return;
  memo->league = LeagueLetter(team);
  memo->label.Set(teams.TeamName[team]);
  memo->name.Set(name);
  memo->writes = statFiles.BatterStats.Writes;
  memo->atBats = atBats;
}

bool MemoHolds(const AtBatsMemo& memo, long team, const std::string& name) {
  return memo.writes == statFiles.BatterStats.Writes && memo.name.Holds(name) &&
         memo.label.Holds(teams.TeamName[team]) && memo.league == LeagueLetter(team);
}

}  // namespace

void LoadSIMData(long t) {
  GameState& g = game;
  const std::string club = TeamStatKey(t, "");
  const StatTable& batters = statFiles.BatterStats;
  const StatTable& pitchers = statFiles.PitcherStats;
  const ClubPlayerRecs clubBatters(batters, club), clubPitchers(pitchers, club);
  const long today = DayOfYear(settings.ScheduleDate);
  // The keys of the club's players: the club's part once, each name in turn.
  std::string key = club;
  for (long s = 1; s <= RosterSlots; ++s) {
    // 1. The slot's player; past the staff the first empty name ends the roster.
    const PlayerRecord& p = Player(s, t);
    const std::string& name = p.PlayerName;
    const long id = p.PlayerStatId;
    g.BatterId = id;
    if (s > teams.LastPitcherSlot[t] && !(name > "!")) break;
    // 2. A stat id outside the tables: reported, and the slot is passed over.
    if (id < 1 || id > RosterSlots) {
      ErrorBeep();
      ShowMessageWindow("Reference ptr out of bounds in LoadSIMData.|Ref:" + StrText(id) + " Max:" +
                        StrText(RosterSlots) + "|" + name + " " + TrimRight(teams.TeamName[t]));
      continue;
    }
    // 3. The batting values.
    PutStatKeyName(key, name);
    const long b = clubBatters.Search(id, key);
    const std::string_view batting = b > 0 ? batters[b] : std::string_view();
    auto bat = [&](size_t offset) { return b > 0 ? StatField(batting, offset) : 0L; };
    g.SimGames(id, t) = bat(BatGames);
    g.SimAtBats(id, t) = bat(BatAtBats);
    g.SimHits(id, t) = bat(BatHits);
    g.SimWalks(id, t) = bat(BatWalks);
    g.SimStrikeouts(id, t) = bat(BatStrikeouts);
    g.SimHomeRuns(id, t) = bat(BatHomeRuns);
    g.SimRbi(id, t) = bat(BatRbi);
    g.SimHitStreak(id, t) = bat(BatHitStreak);
    // The computer manager asks for them all game long (RunAtBats).
    RememberAtBats(s, t, name, bat(BatAtBats));
    // 4. The pitching values of the staff.
    if (id <= 9 || id > teams.LastPitcherSlot[t]) continue;
    if (id > PitcherSlotLimit) {
      ErrorBeep();
      ShowMessageWindow("Reference ptr not in pitcher range.|Ref:" + StrText(id));
      continue;
    }
    const long e = clubPitchers.Search(id, key);
    const std::string_view pitching = e > 0 ? pitchers[e] : std::string_view();
    auto pit = [&](size_t offset) { return e > 0 ? StatField(pitching, offset) : 0L; };
    g.SimInnings(id, t) =
        static_cast<float>(pit(PitInnings)) + static_cast<float>(pit(PitExtraOuts)) / 3.0f;
    g.SimWins(id, t) = pit(PitWins);
    g.SimLosses(id, t) = pit(PitLosses);
    g.SimHitsAllowed(id, t) = pit(PitHits);
    g.SimEarnedRuns(id, t) = pit(PitEarnedRuns);
    g.SimWalksAllowed(id, t) = pit(PitWalks);
    g.SimPitcherStrikeouts(id, t) = pit(PitStrikeouts);
    g.SimSaves(id, t) = pit(PitSaves);
    g.RestDays(id, t) = e > 0 ? RestDaysToday(pit(PitRestDays), pit(PitRestDay), today) : 0;
  }
}

long RunAtBats(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  const std::string& focus = settings.PerformanceFocus;
  if (focus.size() == 1 && focus[0] == 'Y') {
    const long id = p.PlayerStatId;
    return id >= 1 && id <= RosterSlots ? game.SimAtBats(id, team) : 0;
  }
  const AtBatsMemo* memo = MemoOf(slot, team);
  if (memo && MemoHolds(*memo, team, p.PlayerName)) return memo->atBats;
  const StatTable& batters = statFiles.BatterStats;
  const std::string& key = ReusedTeamStatKey(team, p.PlayerName);
  const long b = SearchPlayerRec(batters, p.PlayerStatId, key);
  const long atBats = b > 0 ? StatField(batters[b], BatAtBats) : 0;
  RememberAtBats(slot, team, p.PlayerName, atBats);
  return atBats;
}
