// A small game for the play tests: two teams of nine batters (slot n plays
// position n + 1: the catcher bats first, the right fielder eighth, the
// designated hitter ninth) and one pitcher in slot 10, stat id = slot; the
// visitors bat in the first inning against the home team's pitcher; both
// teams managed by the computer; no delay. Draws are scripted with
// platform::ScriptUniforms.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/sim_counters.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/narration.h"
#include "teams/league.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/message_file.h"

class PlayFixture : public ConsoleFixture {
 public:
  void SetUp() override {
    ConsoleFixture::SetUp();
    FillConstantTables();
    game = GameState{};
    teams = TeamModel{};
    leagues = LeagueTables{};
    settings = Settings{};
    simCounters = SimCounters{};
    plays = PlayState{};
    messages = MessageTables{};
    for (long t = 1; t <= 2; ++t) {
      for (long s = 1; s <= 9; ++s) {
        PlayerRecord& p = Player(s, t);
        p.PlayerName = "Bat" + std::to_string(s) + ", T" + std::to_string(t);
        p.PlayerStatId = s;
        p.PlayerPosition = s + 1;
        p.PlayerHand = "R";
        p.Speed = 5;
        p.DatAtBatsOrInnings = 500;
        p.DatHits = 130;
        p.DatDoubles = 25;
        p.DatTriples = 3;
        p.DatHomeRuns = 15;
        p.DatWalks = 50;
        p.DatStrikeouts = 100;
        p.DatGames = 140;
      }
      PlayerRecord& pitcher = Player(10, t);
      pitcher.PlayerName = "Arm, T" + std::to_string(t);
      pitcher.PlayerStatId = 10;
      pitcher.PlayerPosition = 1;
      pitcher.PlayerHand = "R";
      pitcher.DatAtBatsOrInnings = 200;
      pitcher.DatHits = 190;
      pitcher.DatDoubles = 38;
      pitcher.DatTriples = 4;
      pitcher.DatHomeRuns = 20;
      pitcher.DatWalks = 70;
      pitcher.DatStrikeouts = 150;
      pitcher.DatGames = 32;
      teams.LastPitcherSlot[t] = 10;
      teams.TeamSpeed[t] = 5;
      teams.TeamName[t] = t == 1 ? "99Visitors  " : "99Home      ";
      game.PitcherOfTeam[t] = 10;
      game.np[t] = 1;
      game.ComputerManages[t] = true;
      leagues.LeagueLevel[t] = 100;
    }
    game.Inning = 1;
    game.ScoreboardColumn = 1;
    BatFor(1);
    game.BattingSlot = 1;
    game.BatterId = 1;
    game.LastBattingSlot[1] = 1;
    settings.HomeFieldFactor = 0;
    settings.ParkEffects = "N";
    settings.SoundEffectsOn = false;
  }

  void TearDown() override {
    platform::ScriptUniforms({});
    ConsoleFixture::TearDown();
  }

  // Team `t` bats against the other team's pitcher in slot 10.
  static void BatFor(long t) {
    game.TeamAtBat = t;
    game.TeamInField = 3 - t;
    game.CurrentPitcher = 10;
  }

  // Runners by batting slot (0 = empty), each charged to the pitcher.
  static void Bases(long first, long second, long third) {
    game.RunnerOnFirst = first;
    game.RunnerOnSecond = second;
    game.RunnerOnThird = third;
    for (long r : {first, second, third}) {
      if (r != 0) game.ResponsiblePitcher[r] = game.CurrentPitcher;
    }
  }

  static void Script(std::vector<float> draws) { platform::ScriptUniforms(std::move(draws)); }
  static size_t DrawsLeft() { return platform::ScriptedUniformsLeft(); }

  // The draw that makes RandomInt(n) give k.
  static float DrawFor(int n, int k) {
    return (static_cast<float>(k) - 0.5f) / static_cast<float>(n);
  }

  // A message table with one text per key (category, fielder, step, detail).
  struct Message {
    std::string category, fielder, step, detail, text;
  };
  static void LoadMessages(std::initializer_list<Message> list) {
    std::vector<std::string> lines;
    for (const Message& m : list) {
      lines.push_back("C=" + m.category);
      lines.push_back("P=" + m.fielder);
      lines.push_back("S=" + m.step);
      lines.push_back("D=" + m.detail);
      lines.push_back("      " + m.text);
    }
    ASSERT_EQ(BuildMessageTable(lines, messages), MessageLoadResult::Complete);
  }

  // The queued narration lines without their padding.
  static std::vector<std::string> Queued() { return testing_support::QueuedNarration(); }

  // The message keys of the queued lines (the fixture's table is empty, so
  // every line is the "not found" line with its key).
  static std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const std::string& line : Queued()) {
      const std::string head = "Not found in baseball.msg:";
      keys.push_back(line.rfind(head, 0) == 0 ? line.substr(head.size(), 6) : line);
    }
    return keys;
  }

  // The draw of PickOutfielder that sends the batter's ball to `position`.
  static float OutfieldDraw(long position) {
    const float s = SprayValue();
    for (int k = 1; k <= 71; ++k) {
      Script({DrawFor(71, k)});
      const long got = PickOutfielder(s);
      Script({});
      if (got == position) return DrawFor(71, k);
    }
    ADD_FAILURE() << "no draw reaches position " << position;
    return 0;
  }

  // The text of a row of the screen shown at the last wait for a key.
  std::string LastWaitRow(int row, int col, size_t length) const {
    EXPECT_GT(device.WaitCount(), 0u);
    if (device.WaitCount() == 0) return "";
    return device.WaitRow(device.WaitCount() - 1, row).substr(col - 1, length);
  }
  // The question a person last answered, at row 10 and column `col`.
  void ExpectQuestion(int col, const std::string& text) const {
    EXPECT_EQ(LastWaitRow(10, col, text.size()), text);
  }

  // Putouts and assists of the fielding team's fielder at a position.
  static int Putouts(long position) {
    const long slot = position == 1 ? game.CurrentPitcher : position - 1;
    return game.GamePutouts(Player(slot, game.TeamInField).PlayerStatId, game.TeamInField,
                            position);
  }
  static int Assists(long position) {
    const long slot = position == 1 ? game.CurrentPitcher : position - 1;
    return game.GameAssists(Player(slot, game.TeamInField).PlayerStatId, game.TeamInField,
                            position);
  }
};
