// A small two-team game for the statistics tests: a memory console, a
// temporary write folder, and two teams of nine batters and two pitchers
// whose game counters a test fills in. Every piece of state the statistics
// read is reset on entry.
#pragma once

#include <ctime>
#include <string>

#include "console/text_viewer.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/stats_services.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/highlights.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"

class StatsFixture : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    platform::ClearWriteFault();
    platform::ClearJournalFault();
    CloseResultsFile();
    driver.StatsSavedThisGame = false;
    driver.ResultsNextRecord = 0;
    game = GameState{};
    teams = TeamModel{};
    settings = Settings{};
    frame = FrameState{};
    statFiles = StatFileState{};
    ResetStatTables();
    highlights = HighlightState{};
    standings = StandingsState{};
    rules = DHRulesState{};
    lineups = LineupState{};
    simCounters = SimCounters{};
    statsServices = StatsServiceState{};
    settings.WritePath = folder.path() + "/";
    MakeTeam(1, "A", "E", "98Hawks", "Hawk");
    MakeTeam(2, "N", "W", "98Owls", "Owl");
  }
  void TearDown() override {
    platform::ClearWriteFault();
    platform::ClearJournalFault();
    CloseStatJournal();  // before the write folder goes
    CloseResultsFile();
    ConsoleFixture::TearDown();
  }

  // Batters "Hawk1, Al" .. "Hawk9, Al" in slots 1-9 (slot = stat id =
  // position), pitchers "HawkP10, Bo" and "HawkP11, Bo" in slots 10 and 11;
  // the starter (slot 10) in, with his slot history of one batter each.
  static void MakeTeam(long t, const std::string& league, const std::string& division,
                       const std::string& label, const std::string& stem) {
    teams.TeamLeague[t] = league;
    teams.TeamDivision[t] = division;
    teams.TeamName[t] = label + std::string(12 - label.size(), ' ');
    teams.LastPitcherSlot[t] = 11;
    for (long s = 1; s <= 11; ++s) {
      PlayerRecord& p = Player(s, t);
      p.PlayerName =
          s <= 9 ? stem + std::to_string(s) + ", Al" : stem + "P" + std::to_string(s) + ", Bo";
      p.PlayerStatId = s;
      p.PlayerPosition = s <= 9 ? s : 1;
      p.PlayerHand = "R";
      teams.StatName(s, t) = p.PlayerName;
      teams.StatHand(s, t) = "R";
      if (s <= 9) {
        teams.BattingSlotHistory(s, t) = (s < 10 ? "0" : "") + std::to_string(s);
        lineups.StartingLineup(s, t) = {static_cast<int16_t>(s), static_cast<int16_t>(s)};
      }
    }
    game.PitcherOfTeam[t] = 10;
    game.np[t] = 1;
    game.iyp(1, t) = 10;
  }

  // List headers dated 7 May 2026, 19:05:09, whatever the real clock says.
  static void FixListHeaderTime() {
    listHeaderSource = ListHeaderSource{};
    listHeaderSource.LocalTime = [] {
      std::tm t{};
      t.tm_year = 2026 - 1900, t.tm_mon = 4, t.tm_mday = 7, t.tm_hour = 19, t.tm_min = 5,
      t.tm_sec = 9;
      return t;
    };
  }

  // A statistics run on base "RUN" in the write folder.
  void StartRun() {
    settings.StatFileBase = "RUN";
    ASSERT_TRUE(OpenStatFiles());
  }

  // Everything the screen showed when the program last waited for input.
  std::string LastWaitScreen() const {
    std::string text;
    const size_t w = device.WaitCount();
    if (w == 0) return text;
    for (int r = 1; r <= screen.ConsoleRows; ++r) text += device.WaitRow(w - 1, r) + "\n";
    return text;
  }

  testing_support::TempFolder folder;
};
