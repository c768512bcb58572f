// A fixture for game tests: the memory console, the virtual clock and a
// seeded generator (ConsoleFixture), every game, team and run table reset,
// and helpers that load two of the shipped sample teams and play games.
#pragma once

#include <string>

#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/rotation.h"
#include "season/managed_teams.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_file.h"
#include "teams/team_model.h"
#include "text/message_file.h"

class GameFixture : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    game = GameState{};
    teams = TeamModel{};
    settings = Settings{};
    frame = FrameState{};
    rules = DHRulesState{};
    lineups = LineupState{};
    managedTeams = ManagedTeams{};
    rotation = RotationState{};
    leagues = LeagueTables{};
    driver.TeamUserManaged.Clear();
    driver.ErrorsInARow = 0;
    driver.PitchesThisGame = 0;
    simCounters = SimCounters{};
    leagueAverages = LeagueAverageTable{};
    FillConstantTables();
    const std::string home = testing_support::ShippedDataPath();
    ReadPreferencesFile(home + "BASEBALL.CFG");
    settings.DataPath = home;
    startup.HomeFolder = VELLAMORE_HOME_DATA;
    settings.SoundEffectsOn = false;
    settings.RotationCode = "S5";
    LoadPlayByPlayFrom(home + "BASEBALL.MSG");
    SetBothComputerManaged();
  }

  // Loads visitor and home team from the shipped data and prepares the game
  // up to the first pitch. Standings mode unless `display`.
  void SetUpGame(const std::string& visitor = "CINDER", const std::string& home = "LAKEPORT",
                 long delay = 0, bool display = false) {
    InitTeamArrays();
    InitGameArrays();
    settings.VisitorTeamFile = visitor;
    settings.HomeTeamFile = home;
    game.PlayDelay = delay;
    frame.GameDisplayOn = display;
    ASSERT_TRUE(PrepareKnownTeams());
  }

  // The same two teams prepared on a console of `rows` by `cols`, the 80 by
  // 25 game screen centred on it and the game display on.
  void SetUpGameOnScreen(int rows, int cols) {
    Reset(rows, cols);
    screen.ScreenCenterRow = rows / 2;
    screen.ScreenCenterCol = cols / 2;
    screen.ScreenTop = screen.ScreenCenterRow - 12;
    screen.ScreenLeft = screen.ScreenCenterCol - 40;
    SetUpGame();
    frame.GameDisplayOn = true;
  }

  // The prepared game at its first pitch: the visitors batting in the first
  // inning, the home team's starter pitching.
  void StartFirstInning() {
    game.Inning = 1;
    game.TeamAtBat = 1;
    game.TeamInField = 2;
    game.ScoreboardColumn = 1;
    game.CurrentPitcher = game.PitcherOfTeam[2];
    game.BattingSlot = 1;
  }

  // Plays the prepared game to the last out and names the winner (the end
  // of the game, with its statistics and screens, is left out).
  void PlayPreparedGame() {
    PlayInnings();
    if (game.TeamRuns[1] != game.TeamRuns[2])
      game.WinningTeam = game.TeamRuns[1] > game.TeamRuns[2] ? 1 : 2;
  }

  // Sum of a team's innings.
  static long InningSum(long team) {
    long sum = 0;
    for (long i = 1; i <= InningLimit; ++i) sum += game.InningRuns(team, i);
    return sum;
  }
};
