#include "manager/bullpen.h"

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "manager/rotation.h"
#include "media/photos.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "shell/settings.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

BullpenState bullpen;

namespace {

// The last staff slot the per-pitcher tables can hold.
long LastStaffSlot(long team) {
  return std::min<long>(teams.LastPitcherSlot[team], PitcherSlotLimit);
}

bool Rested(long slot, long team) {
  return game.RestDays(slot, team) == 0 || !settings.DaysOffRule;
}

bool Excluded(long slot) {
  return bullpen.BullpenExcluded[slot];
}

bool TeamIsFull(long team) {
  return game.np[team] >= PitchersPerGameLimit;
}

// The team may use no further pitcher in this game: said in a message window.
void ReportPitcherLimit(long team) {
  ShowMessageWindow("Bullpen Error: " + std::to_string(PitchersPerGameLimit) +
                    " pitchers already used in this game|" + teams.TeamFile[team]);
}

// The new pitcher's batting line in the pitcher's batting slot p: his own
// bench entry when he has one, else the made-up line of his hitting letter,
// with the slot's listed positions left as they are.
void WriteNewPitcherLine(long p, long team, long pitcher) {
  PlayerRecord& target = Player(p, team);
  const std::string name = Player(pitcher, team).PlayerName;
  const long last = teams.LastPitcherSlot[team];
  const long bench =
      last < RosterSlots ? FindPlayerByName(last + 1, RosterSlots, team, name, 0) : 0;
  if (bench > 0) {
    CopyPlayerLine(bench, p, team);
  } else {
    const Table<long, 0, ListedPairCount> positions = target.ListedPosition;
    const Table<long, 0, ListedPairCount> games = target.ListedPositionGames;
    PutPitcherInBattingSlot(p, team);  // PitcherOfTeam is the new pitcher by now
    target.ListedPosition = positions;
    target.ListedPositionGames = games;
  }
  target.PlayerName = name;
  target.PlayerStatId = pitcher;
  target.PlayerPosition = PosPitcher;
  target.PlayerUsed = false;
  AddSlotHistory(p, team, pitcher);
}

// Puts the pitcher in: the game state, the save marks and the batting order.
void BringIn(long team, long pitcher) {
  GameState& g = game;
  // 1. The game state.
  g.CurrentPitcher = pitcher;
  g.PitcherOfTeam[team] = pitcher;
  g.np[team] += 1;
  g.iyp(g.np[team], team) = pitcher;
  g.PitchCount[team] = 0;
  SetPitcherStamina(team);
  if (settings.WarmupRule) g.WarmupState(pitcher, team) = 0;

  // 2. He enters with a lead: he may be in line for a save.
  const long lead = g.TeamRuns[team] - g.TeamRuns[g.TeamAtBat];
  if (lead > 0) {
    const long r = RunnersOnBase();
    if (r + 3 > lead) {
      g.TyingRunSavePitcher = pitcher;
      g.TyingRunSaveTeam = team;
    }
    if (lead < 4 && r == 0) {
      g.ThreeRunSavePitcher = pitcher;
      g.ThreeRunSaveTeam = team;
    }
  }

  // 3. The batting order (the pitcher bats only without the designated hitter).
  if (rules.DHInUse) return;
  long p = 0;
  for (long s = 1; s <= 9 && p == 0; ++s) {
    if (Player(s, team).PlayerPosition == PosPitcher) p = s;
  }
  if (p == 0) {
    ShowMessageWindow("ERROR(BULL1): No Pitcher Found in Lineup:" + teams.TeamFile[team]);
    return;
  }
  const long previous = g.np[team] >= 2 ? g.iyp(g.np[team] - 1, team) : 0;
  const std::string previousName = previous > 0 ? Player(previous, team).PlayerName : std::string();
  if (Player(p, team).PlayerName != previousName) {
    // A pinch hitter holds the slot: he leaves the game, and the previous
    // pitcher's batting entry comes back from the bench to be written over.
    const long last = teams.LastPitcherSlot[team];
    const long entry =
        last < RosterSlots ? FindPlayerByName(last + 1, RosterSlots, team, previousName, 1) : 0;
    if (entry > 0) {
      PlayerSwitch(entry, p, team);
      PlayerRecord& out = Player(entry, team);
      out.PlayerUsed = true;
      out.PlayerPosition = teams.PrimaryPosition(out.PlayerStatId, team);
    } else {
      ShowMessageWindow("ERROR(BULL1): Failed to locate previous pitcher on bench|" +
                        teams.TeamFile[team]);
    }
  }
  WriteNewPitcherLine(p, team, pitcher);
}

// The computer chooses the reliever. Returns his slot, 0 when nobody is left.
long ComputerChoice(long team) {
  GameState& g = game;
  // 1. Pitchers whose batting entry is in the line-up or used may not come in.
  bullpen.BullpenExcluded.Clear();
  if (teams.HasDuplicateNames[team]) {
    for (long s = 10; s <= LastStaffSlot(team); ++s) {
      if (!IsUnusedReserve(Player(s, team).PlayerName, team)) bullpen.BullpenExcluded[s] = true;
    }
  }
  // The pitcher now in is marked used only once a reliever is found (he
  // stays in, and in the game, when nobody is left).

  // 2. Is this a closer's situation?
  const long lead = g.TeamRuns[team] - g.TeamRuns[g.TeamAtBat];
  bool closerSituation = false;
  if (lead >= 0 && lead <= 3) {
    if (settings.StrictCloserRule)
      closerSituation = g.Inning > 8 && lead > 0;
    else
      closerSituation = g.Inning > 8 || (g.Inning == 8 && (g.Outs > 0 || RunnersOnBase() > 0));
  }

  // 3. The closers first in his situation, then the relievers, then anyone.
  long chosen = 0;
  if (closerSituation) {
    const long closers = CloserCandidates(team);
    if (closers > 0) {
      chosen = PickReliever(closers, false);
      g.CloserUsed[team] = true;
    }
  }
  if (chosen == 0) {
    const long relievers = ReliefCandidates(team);
    if (relievers > 0) chosen = PickReliever(relievers, true);
  }
  if (chosen == 0) chosen = DefaultCloser(team);

  // 4. Nobody left: the pitcher stays in.
  if (chosen == 0) {
    SaveScoreCardNow();
    ShowMessageWindow(std::string(closerSituation ? "Bullpen Error-Closer: Out of Pitchers"
                                                  : "Bullpen Error-General: Out of Pitchers") +
                      "|" + teams.TeamFile[team]);
    WaitForKey();
  }
  return chosen;
}

// The bullpen window of a person's team (or the warm-up view). Returns the
// pitcher chosen, 0 when the window was left without a change.
long WindowChoice(long team, bool warmupView) {
  GameState& g = game;
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  long count = 0;
  BuildBullpenList(team, bullpen.BullpenList, count, warmupView);
  PushScreen();
  if (screen.GraphicsOn) {
    const int b = std::min<int>(screen.ConsoleRows - 1, top + 7 + static_cast<int>(count));
    OpenTextHole(30, top + 5, left + 5, b + 1, left + 77);
  }
  long result = 0;
  while (true) {
    // 2. The window and its column header.
    const int b = std::min<int>(screen.ConsoleRows - 1, top + 7 + static_cast<int>(count));
    const int m = std::min<int>(screen.ConsoleRows - 1, top + 9 + static_cast<int>(count));
    DrawWindowFrame(top + 5, left + 5, b, left + 75, colors.TextColor,
                    "'" + TrimRight(teams.TeamName[team]) + " Bullpen",
                    "Dbl-click (or Enter) selection or ESC", true, false, 2);
    PrintAt(top + 6, left + 7, "  Name              L/R   W  L  S  G  St   Inn  Hits   BB  SO  ERA",
            colors.TextColor);
    // 3. The pick.
    int chosen = 0, key = 0;
    PickFrPL(bullpen.BullpenList, static_cast<int>(count), b - 7 - top, 1, 66, top + 6, left + 5, b,
             left + 75, colors.MutedColor, colors.SelectColor, chosen, key, 0);
    if (chosen < 1 || chosen > count) break;
    const long slot = bullpen.BullpenList[static_cast<size_t>(chosen)].Slot;
    const PlayerRecord& pitcher = Player(slot, team);
    int answer = 0;
    auto refuse = [&](int col, const std::string& text) {
      PopupMessage(m, col, text, colors.MessageBoxColor, 2, answer);
    };
    // 4. The checks, in order; each refusal shows the window again.
    if (pitcher.PlayerUsed) {
      refuse(left + 10, " Sorry, that pitcher has been used and is out of the game.");
      continue;
    }
    if (game.RestDays(slot, team) > 0 && settings.DaysOffRule) {
      PopupMessage(m, left + 10,
                   " This pitcher needs the day off. | Hit 'Y' to select anyway (with performance "
                   "penalty). ",
                   colors.MessageBoxColor, 0, answer);
      if (answer != 'Y' && answer != 'y') continue;
      game.RestDays(slot, team) = -game.RestDays(slot, team);
    }
    if (!IsUnusedReserve(pitcher.PlayerName, team)) {
      refuse(left + 23, " Sorry, that pitcher is/has been in the lineup! ");
      continue;
    }
    if (slot == g.PitcherOfTeam[team]) {
      refuse(left + 22, " Oops, that player seems to be pitching now! ");
      continue;
    }
    const bool female = teams.FemaleTeam[team];
    if (settings.WarmupRule && g.WarmupState(slot, team) <= 0) {
      long throwing = 0;
      for (long s = 10; s <= PitcherSlotLimit; ++s) {
        if (g.WarmupState(s, team) > (warmupView ? 8 : 10)) ++throwing;
      }
      if (throwing > 1) {
        refuse(left + 23, " You already have two people throwing! ");
      } else {
        g.WarmupState(slot, team) = warmupView ? 10 : 12;
        refuse(left + 25, female ? " She'll get up and start throwing! "
                                 : " He'll get up and start throwing! ");
        BuildBullpenList(team, bullpen.BullpenList, count, warmupView);
      }
      continue;
    }
    if (settings.WarmupRule && g.WarmupState(slot, team) > 10) {
      refuse(left + 28, female ? " She's not quite warm yet! " : " He's not quite warm yet! ");
      continue;
    }
    // 5. He passed every check.
    result = slot;
    break;
  }
  bullpen.BullpenList.clear();
  if (result != 0 && !warmupView) {
    Player(g.PitcherOfTeam[team], team).PlayerUsed = true;
    BringIn(team, result);
  }
  if (screen.GraphicsOn) CloseTextHole(30);
  PopScreen();
  return result;
}

}  // namespace

bool IsAvailableReliever(long slot, long team) {
  if (slot < 10 || slot > LastStaffSlot(team)) return false;
  return !Player(slot, team).PlayerUsed && !Excluded(slot) && slot != game.PitcherOfTeam[team] &&
         Rested(slot, team);
}

namespace {

// The rotation pitchers of the team who may not relieve (none when the team
// has no record, or its starters may relieve): found once for a look over
// the staff.
struct RotationStarters {
  bool Listed = false;
  Table<int16_t, 0, RotationEntryCount> Pitcher;
  bool Contains(long slot) const {
    if (!Listed) return false;
    for (long k = 1; k <= RotationEntryCount; ++k)
      if (Pitcher[k] == slot) return true;
    return false;
  }
};

RotationStarters StartersOf(long team) {
  RotationStarters starters;
  const long index = FindRotationRecord(teams.TeamFile[team]);
  if (index == 0) return starters;
  const RotationRecord& record = rotation.RotationTable[index];
  if (record.SpotStarterFlag != " " && settings.StartersMayRelieve) return starters;
  starters.Listed = true;
  starters.Pitcher = record.Pitcher;
  return starters;
}

}  // namespace

bool IsRotationStarter(long slot, long team) {
  return StartersOf(team).Contains(slot);
}

long CloserCandidates(long team) {
  bullpen.ReliefCandidateCount = 0;
  const long last = LastStaffSlot(team);
  auto add = [](long slot, float weight) {
    if (bullpen.ReliefCandidateCount >= ReliefCandidateLimit) return;
    ++bullpen.ReliefCandidateCount;
    bullpen.ReliefCandidateList[bullpen.ReliefCandidateCount] = {weight,
                                                                 static_cast<int16_t>(slot)};
  };
  if (!teams.HasSavesData[team]) {
    const long s = std::min<long>(15, last);
    if (IsAvailableReliever(s, team)) add(s, 1.0f);
    return bullpen.ReliefCandidateCount;
  }
  const long first = last < 15 ? 10 : last <= 17 ? 14 : 15;
  auto isCandidate = [&](long s) {
    return Player(s, team).DatCaughtStealingOrSaves > 0 && IsAvailableReliever(s, team);
  };
  // Every closer's chance is his share of the candidates' saves, so that the
  // chances add up to 1 and the top closer (most saves) is the likeliest.
  long total = 0;
  for (long s = first; s <= last; ++s) {
    if (isCandidate(s)) total += Player(s, team).DatCaughtStealingOrSaves;
  }
  for (long s = first; s <= last; ++s) {
    if (!isCandidate(s)) continue;
    const float w =
        static_cast<float>(Player(s, team).DatCaughtStealingOrSaves) / static_cast<float>(total);
    if (w > 0.0f) add(s, w);
  }
  return bullpen.ReliefCandidateCount;
}

long ReliefCandidates(long team) {
  bullpen.GeneralCandidateCount = 0;
  bullpen.TopReliever = 0;
  const long last = LastStaffSlot(team);
  auto add = [](long slot, float weight) {
    if (bullpen.GeneralCandidateCount >= ReliefCandidateLimit) return;
    ++bullpen.GeneralCandidateCount;
    bullpen.ReliefCandidateList[bullpen.GeneralCandidateCount] = {weight,
                                                                  static_cast<int16_t>(slot)};
  };
  if (!teams.HasSavesData[team]) {
    // Without saves data the staff's tail is the bullpen (slot 15 being the
    // closer); each reliever's chance is his share of their innings.
    const long first = last < 15 ? last : last == 15 ? 14 : 16;
    long total = 0, found = 0;
    for (long s = first; s <= last; ++s) {
      if (s == 15 || !IsAvailableReliever(s, team)) continue;
      total += Player(s, team).DatAtBatsOrInnings;
      ++found;
    }
    for (long s = first; s <= last; ++s) {
      if (s == 15 || !IsAvailableReliever(s, team)) continue;
      const float w = total > 0 ? static_cast<float>(Player(s, team).DatAtBatsOrInnings) /
                                      static_cast<float>(total)
                                : 1.0f / static_cast<float>(found);
      add(s, w);
    }
    return bullpen.GeneralCandidateCount;
  }
  // The relief weight of a candidate, -1 for a pitcher who is none.
  const RotationStarters starters = StartersOf(team);
  auto weight = [&](long s) -> long {
    const PlayerRecord& p = Player(s, team);
    if (starters.Contains(s) || !IsAvailableReliever(s, team)) return -1;
    const long games = p.DatGames, starts = p.ListedPositionGames[1];
    const long relief = games - starts;
    if (relief <= 0) return -1;
    // Saves per relief game below 0.2 (the single-precision constant, a hair
    // above 0.2, so that exactly 0.2 passes): a set-up man, not a closer.
    if (static_cast<double>(p.DatCaughtStealingOrSaves) / relief >= static_cast<double>(0.2f))
      return -1;
    const long w = games / 2 > starts ? p.DatAtBatsOrInnings - 6 * starts : 2 * relief;
    return std::max(w, 0L);
  };
  // Each weight worked out once for both passes (nothing changes between).
  Table<long, 10, PitcherSlotLimit> weights;
  long total = 0, best = -1;
  for (long s = 10; s <= last; ++s) {
    weights[s] = weight(s);
    if (weights[s] > 0) total += weights[s];
  }
  for (long s = 10; s <= last; ++s) {
    const long w = weights[s];
    if (w <= 0) continue;
    add(s, static_cast<float>(w) / static_cast<float>(total));
    if (w > best) {
      best = w;
      bullpen.TopReliever = s;
    }
  }
  return bullpen.GeneralCandidateCount;
}

long DefaultCloser(long team) {
  const long last = LastStaffSlot(team);
  auto free = [&](long s) {
    return !Player(s, team).PlayerUsed && !Excluded(s) && s != game.PitcherOfTeam[team];
  };
  if (last > 14 && free(15)) return 15;
  for (long s = last; s >= 10; --s) {
    if (free(s)) return s;
  }
  return 0;
}

long PickReliever(long count, bool generalList) {
  if (count <= 0) return 0;
  if (count == 1) return bullpen.ReliefCandidateList[1].Slot;
  while (true) {
    const float u = platform::Uniform();
    long chosen = bullpen.ReliefCandidateList[count].Slot;
    float sum = 0.0f;
    for (long k = 1; k <= count; ++k) {
      sum += bullpen.ReliefCandidateList[k].Weight;
      if (sum > u) {
        chosen = bullpen.ReliefCandidateList[k].Slot;
        break;
      }
    }
    if (generalList && chosen == bullpen.TopReliever && bullpen.TopReliever != 0 &&
        game.Inning > 6 && platform::Uniform() < 0.25f)
      continue;
    return chosen;
  }
}

void CountRelievers(long team, long& count, long& last) {
  count = 0;
  last = 0;
  if (TeamIsFull(team)) return;
  // The team's values are read once for the look over the staff (the
  // manager asks for the relievers left many times a game).
  const long lastStaff = LastStaffSlot(team);
  const long now = game.PitcherOfTeam[team];
  const bool startsData = teams.HasStartsData[team];
  const bool sameNames = teams.HasDuplicateNames[team];
  for (long s = 10; s <= lastStaff; ++s) {
    const PlayerRecord& p = Player(s, team);
    if (p.PlayerUsed || s == now || !Rested(s, team)) continue;
    // The starters are passed over before the names are looked for.
    if (startsData && p.ListedPositionGames[1] >= p.DatGames) continue;
    if (sameNames && !IsUnusedReserve(p.PlayerName, team)) continue;
    ++count;
    last = s;
  }
}

void BuildBullpenList(long team, std::vector<SlotListEntry>& list, long& count, bool warmupView) {
  list.assign(1, SlotListEntry{});
  count = 0;
  auto add = [&](long s) {
    if (count >= BullpenListLimit) return;
    std::string text = PitcherListLine(s, team, warmupView);
    text.resize(80, ' ');
    list.push_back({text, static_cast<int16_t>(s)});
    ++count;
  };
  const long last = LastStaffSlot(team);
  if (teams.HasStartsData[team] && last > 10) {
    // The relievers first (from slot 15), then the starters who also relieved.
    const long f = std::min<long>(last, 15);
    for (long s = f; s <= last; ++s) add(s);
    for (long s = 10; s <= f - 1; ++s) {
      const PlayerRecord& p = Player(s, team);
      if (p.ListedPositionGames[1] < p.DatGames) add(s);
    }
  } else {
    for (long s = last > 17 ? 14 : 10; s <= last; ++s) add(s);
  }
}

void SaveScoreCardNow() {
  if (!(settings.ScoreCardFile > "!")) return;
  std::vector<std::string> lines;
  long count = 0;
  BuildScoreCard(lines, count);
  const std::string target = settings.ScoreCardFile.compare(0, 3, "LPT") == 0
                                 ? settings.ScoreCardFile
                                 : settings.WritePath + settings.ScoreCardFile;
  PrintList(lines, static_cast<int>(count), target, true);
}

void Bullpen(long& newPitcher, long team, long presetPitcher, bool warmupOnly) {
  // The team has used as many pitchers as a game can hold: no change.
  if (!warmupOnly && TeamIsFull(team)) {
    ReportPitcherLimit(team);
    newPitcher = 0;
    return;
  }
  if (presetPitcher != 0) {
    newPitcher = presetPitcher;
    BringIn(team, presetPitcher);
    return;
  }
  if (!warmupOnly && game.ComputerManages[team]) {
    newPitcher = ComputerChoice(team);
    if (newPitcher != 0) {
      Player(game.PitcherOfTeam[team], team).PlayerUsed = true;
      BringIn(team, newPitcher);
    }
    return;
  }
  newPitcher = WindowChoice(team, warmupOnly);
}
