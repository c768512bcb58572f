// A small fixture for the manager's tests: two teams built in memory (no
// team file), a game in progress at the top of the 1st, both teams managed
// by the computer, no delay, and every piece of shared state reset.
//
// Each team: batting slots 1-8 at positions 2-9, the pitcher batting 9th
// (his entry named as the staff's slot 10); a staff of slots 10-25 (10-14
// starters, 15 the closer with 30 saves, 16-25 relievers); a bench of six in
// slots 26-31 (a catcher, infielders, outfielders). Games per start 2.6.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/rotation.h"
#include "manager/stats_services.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"

class ManagerFixture : public ConsoleFixture {
 public:
  static constexpr long kLastPitcher = 25;
  static constexpr long kFirstBench = 26;
  static constexpr long kLastBench = 31;

  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    rotation = RotationState{};
    bullpen = BullpenState{};
    computerManager = ComputerManagerState{};
    simCounters = SimCounters{};
    rules = DHRulesState{};
    statsServices = StatsServiceState{};
    frame.GameDisplayOn = true;
    FillConstantTables();
    platform::ScriptUniforms({});
    for (long t = 1; t <= 2; ++t) BuildTeam(t);
    GameState& g = game;
    g.Inning = 1;
    g.TeamAtBat = 1;
    g.TeamInField = 2;
    g.BattingSlot = 1;
    g.LastBattingSlot[1] = 1;
    g.ComputerManages[1] = g.ComputerManages[2] = true;
    g.PlayDelay = 0;
    for (long t = 1; t <= 2; ++t) {
      g.PitcherOfTeam[t] = 10;
      g.np[t] = 1;
      g.iyp(1, t) = 10;
      rotation.StaminaFactor[t] = 1.0f;
    }
    g.CurrentPitcher = 10;
  }
  void TearDown() override {
    platform::ScriptUniforms({});
    ConsoleFixture::TearDown();
  }

  static PlayerRecord& P(long slot, long team) { return Player(slot, team); }

  // A batter line of 500 at-bats with the given hits and home runs.
  static void Batter(long slot, long team, const std::string& name, long position, long hits,
                     long homeRuns, long speed = 5) {
    PlayerRecord& p = Player(slot, team);
    p = PlayerRecord{};
    p.PlayerName = name;
    p.PlayerStatId = slot;
    p.PlayerPosition = position;
    p.PlayerHand = "R";
    p.DatAtBatsOrInnings = 500;
    p.DatHits = hits;
    p.DatDoubles = hits / 5;
    p.DatTriples = 2;
    p.DatHomeRuns = homeRuns;
    p.DatWalks = 50;
    p.DatStrikeouts = 80;
    p.DatRbiOrEra = 60;
    p.DatGames = 140;
    p.DatStolenBasesOrLosses = 5;
    p.DatCaughtStealingOrSaves = 3;
    p.ListedPosition[1] = position;
    p.ListedPositionGames[1] = 130;
    p.Speed = speed;
    teams.StatName(slot, team) = name;
    teams.PrimaryPosition(slot, team) = position;
  }

  static void Pitcher(long slot, long team, const std::string& name, long games, long starts,
                      long innings, long saves) {
    PlayerRecord& p = Player(slot, team);
    p = PlayerRecord{};
    p.PlayerName = name;
    p.PlayerStatId = slot;
    p.PlayerPosition = PosPitcher;
    p.PlayerHand = "R";
    p.PitcherHittingGrade = "C";
    p.DatAtBatsOrInnings = innings;
    p.DatHits = innings;
    p.DatWalks = innings / 3;
    p.DatStrikeouts = innings * 2 / 3;
    p.DatRbiOrEra = 400;
    p.DatGames = games;
    p.DatCaughtStealingOrSaves = saves;
    p.ListedPosition[1] = PosPitcher;
    p.ListedPositionGames[1] = starts;
    teams.StatName(slot, team) = name;
    teams.PrimaryPosition(slot, team) = PosPitcher;
  }

  static void BuildTeam(long t) {
    const std::string tag = t == 1 ? "V" : "H";
    for (long s = 1; s <= 8; ++s)
      Batter(s, t, tag + "Bat" + std::to_string(s) + ", Al", s + 1, 130, 12);
    for (long s = 10; s <= 14; ++s)
      Pitcher(s, t, tag + "Starter" + std::to_string(s) + ", Jo", 30, 30, 190, 0);
    Pitcher(15, t, tag + "Closer, Ed", 60, 0, 65, 30);
    for (long s = 16; s <= kLastPitcher; ++s)
      Pitcher(s, t, tag + "Relief" + std::to_string(s) + ", Bo", 50, 0, 70, 2);
    // The pitcher bats 9th.
    PlayerRecord& nine = Player(9, t);
    nine = PlayerRecord{};
    nine.PlayerName = Player(10, t).PlayerName;
    nine.PlayerStatId = 10;
    nine.PlayerPosition = PosPitcher;
    nine.PlayerHand = "R";
    nine.DatAtBatsOrInnings = 60;
    nine.DatHits = 8;
    nine.DatStrikeouts = 25;
    nine.Speed = 2;
    const long benchPositions[] = {2, 4, 6, 5, 7, 8};
    for (long s = kFirstBench; s <= kLastBench; ++s)
      Batter(s, t, tag + "Bench" + std::to_string(s) + ", Cy", benchPositions[s - kFirstBench], 120,
             8, 5);
    teams.LastPitcherSlot[t] = kLastPitcher;
    teams.HasSavesData[t] = true;
    teams.HasStartsData[t] = true;
    teams.HasErrorData[t] = true;
    teams.GamesPerStart[t] = 2.6f;
    teams.TeamName[t] = t == 1 ? "24Hawks      " : "24Owls       ";
    teams.TeamFile[t] = t == 1 ? "HAWKS.DAT" : "OWLS.DAT";
    teams.TeamSeason[t] = "2024";
    for (long s = 1; s <= 9; ++s)
      teams.BattingSlotHistory(s, t) =
          (Player(s, t).PlayerStatId < 10 ? "0" : "") + std::to_string(Player(s, t).PlayerStatId);
  }

  // The fielding team's pitcher has thrown `pitches` and allowed `runs` in
  // `outs` outs.
  static void PitcherLine(long pitches, long runs, long outs) {
    game.PitchCount[game.TeamInField] = pitches;
    game.GameRunsAllowed(game.CurrentPitcher, game.TeamInField) = runs;
    game.GameOutsPitched(game.CurrentPitcher, game.TeamInField) = outs;
  }

  // The team at bat of the bottom half (home team bats).
  static void BottomHalf() {
    game.TeamAtBat = 2;
    game.TeamInField = 1;
    game.CurrentPitcher = game.PitcherOfTeam[1];
  }
};
