// A batter's value in a schedule's statistics run comes down once he is past
// his real season's at-bats: the at-bats are the run's own, as the
// statistics files hold them and as they are loaded before each game.
#include <gtest/gtest.h>

#include "stats/game_stats.h"
#include "stats/season_values.h"
#include "stats_fixture.h"
#include "teams/ratings.h"

namespace {

class RunAtBatsTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    // Hawk5: 150 hits and 30 home runs in 500 at-bats: .300 + 1.5 x .060.
    PlayerRecord& p = Player(5, 1);
    p.DatAtBatsOrInnings = 500;
    p.DatHits = 150;
    p.DatHomeRuns = 30;
  }

  // A run in which Hawk5 batted `games` x 5 times, saved to disk, then
  // opened again as a resumed run opens it.
  void RunWithAtBats(long games) {
    StartRun();
    for (long i = 0; i < games; ++i) {
      InitGameArrays();
      game.GameAtBats(5, 1) = 5;
      RecordGameStats();
    }
    ASSERT_TRUE(WriteStatFiles(false));
    statFiles = StatFileState{};
    ResetStatTables();
    InitGameArrays();
    StartRun();
  }
};

TEST_F(RunAtBatsTest, ABatterPastHisSeasonLosesValue) {
  RunWithAtBats(90);                             // 450 at-bats: 1.2 x 450 = 540 > 500
  EXPECT_NEAR(BatterValue(5, 1), 0.39f, 1e-6f);  // not a schedule: no damping
  settings.ScheduleFile = "SEASON.SCH";
  // From his batting record of the run in memory: 0.39 x 500 / 540.
  EXPECT_NEAR(BatterValue(5, 1), 0.3611111f, 1e-6f);
  // With performance focusing, from his season-to-date at-bats, which are
  // there once the values are loaded before the game.
  settings.PerformanceFocus = "Y";
  EXPECT_NEAR(BatterValue(5, 1), 0.39f, 1e-6f);
  LoadSIMData(1);
  EXPECT_EQ(game.SimAtBats(5, 1), 450);
  EXPECT_NEAR(BatterValue(5, 1), 0.3611111f, 1e-6f);
  // A batter of the same line without at-bats in the run keeps his value.
  Player(6, 1).DatAtBatsOrInnings = 500;
  Player(6, 1).DatHits = 150;
  Player(6, 1).DatHomeRuns = 30;
  settings.PerformanceFocus = "N";
  EXPECT_NEAR(BatterValue(6, 1), 0.39f, 1e-6f);
}

TEST_F(RunAtBatsTest, ABatterWithinHisSeasonKeepsHisValue) {
  RunWithAtBats(80);  // 400 at-bats: 1.2 x 400 = 480, not past 500
  settings.ScheduleFile = "SEASON.SCH";
  EXPECT_NEAR(BatterValue(5, 1), 0.39f, 1e-6f);
  settings.PerformanceFocus = "Y";
  LoadSIMData(1);
  EXPECT_NEAR(BatterValue(5, 1), 0.39f, 1e-6f);
}

TEST_F(RunAtBatsTest, TheAtBatsFollowTheTotalsAndThePlayerInTheSlot) {
  // Asked again and again during a game, the at-bats are the totals' as
  // they stand: a game recorded, another player, team or league in the slot
  // and a new run each give their own.
  StartRun();
  const auto play = [](long atBats) {
    InitGameArrays();
    game.GameAtBats(5, 1) = atBats;
    RecordGameStats();
  };
  play(5);
  EXPECT_EQ(RunAtBats(5, 1), 5);
  EXPECT_EQ(RunAtBats(5, 1), 5);
  play(4);
  EXPECT_EQ(RunAtBats(5, 1), 9);
  const std::string hawk5 = Player(5, 1).PlayerName;
  Player(5, 1).PlayerName = Player(6, 1).PlayerName;
  EXPECT_EQ(RunAtBats(5, 1), 0);
  Player(5, 1).PlayerName = hawk5;
  EXPECT_EQ(RunAtBats(5, 1), 9);
  const std::string label = teams.TeamName[1];
  teams.TeamName[1] = "98Other     ";
  EXPECT_EQ(RunAtBats(5, 1), 0);
  teams.TeamName[1] = label;
  EXPECT_EQ(RunAtBats(5, 1), 9);
  const std::string league = teams.TeamLeague[1];
  teams.TeamLeague[1] = league.substr(0, 1) == "Q" ? "R" : "Q";
  EXPECT_EQ(RunAtBats(5, 1), 0);
  teams.TeamLeague[1] = league;
  EXPECT_EQ(RunAtBats(5, 1), 9);
  statFiles = StatFileState{};
  ResetStatTables();
  EXPECT_EQ(RunAtBats(5, 1), 0);
}

TEST_F(RunAtBatsTest, TheAtBatsAreThoseOfTheKeyTheNameInTheSlotMakesNow) {
  // The slot's player batted 4 times under one name; then another name is
  // in the slot. A name that makes the same key (16 letters, blank-padded)
  // keeps the 4; any other has none, however little it differs: at either
  // end, in the middle, in length, in names too short for a word's compare.
  struct Case {
    const char* recorded;
    const char* asked;
    long atBats;
  };
  const Case cases[] = {
      {"Hawk5, Al", "Hawk5, Al", 4},
      {"Hawk5, Al", "Hawk5, Ab", 0},
      {"Hawk5, Al", "Xawk5, Al", 0},
      {"Hawk5, Al", "Hawk5, Al ", 4},  // the key is blank-padded
      {"Hawk5, Al", "Hawk5, A", 0},
      {"Abcdefghijklmnop", "Abcdefghijklmnoq", 0},
      {"Abcdefghijklmnop", "Abcdefgxijklmnop", 0},
      {"Abcdefghijklmnop", "Abcdefghijklmnop, Jr", 4},
      {"Abcdefghijklmnop, Sr", "Abcdefghijklmnop, Jr", 4},
      {"Li, Bo", "Li, Bx", 0},
      {"Ng", "Nh", 0},
      {"Ng", "Ng", 4},
      {"", "A", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.recorded) + " / " + c.asked);
    statFiles = StatFileState{};
    ResetStatTables();
    Player(5, 1).PlayerName = c.recorded;
    teams.StatName(5, 1) = c.recorded;
    StartRun();
    InitGameArrays();
    game.GameAtBats(5, 1) = 4;
    RecordGameStats();
    EXPECT_EQ(RunAtBats(5, 1), std::string(c.recorded).empty() ? 0 : 4);
    Player(5, 1).PlayerName = c.asked;
    EXPECT_EQ(RunAtBats(5, 1), c.atBats);
    EXPECT_EQ(RunAtBats(5, 1), c.atBats);
  }
}

}  // namespace
