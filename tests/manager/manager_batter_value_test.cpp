// The batter values the computer manager asks for at nearly every plate
// appearance are kept for the game: in a schedule's statistics run each one
// is the run's batting totals looked up again. A value kept must still be
// the one BatterValue gives after every change a game makes to a slot, to
// the totals, or from one game to the next.
#include <gtest/gtest.h>

#include <functional>

#include "manager/computer_defense.h"
#include "stats/game_stats.h"
#include "stats/stats_fixture.h"
#include "teams/ratings.h"

namespace {

class ManagerBatterValueTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    computerManager = ComputerManagerState{};
    // Hawk5 and Hawk6: 150 hits and 30 home runs in 500 at-bats (.390).
    for (long s : {5, 6}) {
      PlayerRecord& p = Player(s, 1);
      p.DatAtBatsOrInnings = 500;
      p.DatHits = 150;
      p.DatHomeRuns = 30;
    }
    StartRun();
    settings.ScheduleFile = "SEASON.SCH";
    PlayGames(80);         // 400 run at-bats: 1.2 x 400 = 480, not yet past his 500
    ForgetBatterValues();  // as the game starts
  }

  // Games in which Hawk5 bats five times, recorded in the run's totals.
  static void PlayGames(long games) {
    for (long i = 0; i < games; ++i) {
      InitGameArrays();
      game.GameAtBats(5, 1) = 5;
      RecordGameStats();
    }
  }
};

TEST_F(ManagerBatterValueTest, FollowsTheSlotTheTotalsAndTheGame) {
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      // 450 run at-bats: past his season, 0.39 x 500 / 540.
      {"a game recorded in the totals", [] { PlayGames(10); }},
      // Hawk6 has no run at-bats: his line keeps its value.
      {"another player's line in the slot", [] { PlayerSwitch(5, 6, 1); }},
      {"Hawk5's line back in the slot", [] { PlayerSwitch(5, 6, 1); }},
      {"a line of fewer hits in the slot", [] { Player(5, 1).DatHits = 120; }},
      {"a line of fewer home runs in the slot", [] { Player(5, 1).DatHomeRuns = 10; }},
      // The next game is a series game: no damping by the run's at-bats.
      {"the next game outside the schedule",
       [] {
         settings.ScheduleFile = "";
         ForgetBatterValues();
       }},
      {"the next game back in the schedule",
       [] {
         settings.ScheduleFile = "SEASON.SCH";
         ForgetBatterValues();
       }},
      // Another club in the slot's team for the next game: Hawk5 has no
      // run at-bats there.
      {"the next game for another club",
       [] {
         teams.TeamName[1] = "98Other     ";
         ForgetBatterValues();
       }},
      {"a line of more at-bats in the slot", [] { Player(5, 1).DatAtBatsOrInnings = 600; }},
  };
  float before = ManagerBatterValue(5, 1);
  EXPECT_FLOAT_EQ(before, BatterValue(5, 1));
  for (const Step& step : steps) {
    step.change();
    // Asked twice, as the manager asks: the kept value is the fresh one.
    const float fresh = BatterValue(5, 1);
    EXPECT_NE(fresh, before) << step.what << ": the step must change the value";
    EXPECT_FLOAT_EQ(ManagerBatterValue(5, 1), fresh) << step.what;
    EXPECT_FLOAT_EQ(ManagerBatterValue(5, 1), fresh) << step.what;
    before = fresh;
  }
}

TEST_F(ManagerBatterValueTest, EachSlotAndTeamKeepsItsOwnValue) {
  PlayGames(10);  // Hawk5 past his season; Hawk6 of the same line is not
  Player(5, 2) = Player(5, 1);
  const float hawk5 = BatterValue(5, 1), hawk6 = BatterValue(6, 1), owl = BatterValue(5, 2);
  ASSERT_NE(hawk5, hawk6);
  ASSERT_NE(hawk5, owl);  // the same name on the other club has no run at-bats
  for (int round = 0; round < 2; ++round) {
    EXPECT_FLOAT_EQ(ManagerBatterValue(5, 1), hawk5);
    EXPECT_FLOAT_EQ(ManagerBatterValue(6, 1), hawk6);
    EXPECT_FLOAT_EQ(ManagerBatterValue(5, 2), owl);
  }
}

}  // namespace
