#include <gtest/gtest.h>

#include <string>

#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game_fixture.h"
#include "support/books.h"

namespace {

class WholeGameTest : public GameFixture {
 protected:
  // The books of the finished game balance, team by team.
  static void ExpectBooksBalance() { EXPECT_EQ(testing_support::UnbalancedBooks(), ""); }
};

// A game between two shipped teams, computer against computer, at delay 0 in
// standings mode: a winner, and totals that agree with each other.
TEST_F(WholeGameTest, StandingsModeGameAtDelayZero) {
  platform::SeedRandom(2024);
  SetUpGame("CINDER", "LAKEPORT", 0, false);
  PlayPreparedGame();
  ExpectBooksBalance();
  EXPECT_EQ(clock.TotalSleptMs(), 0) << "standings mode never pauses";
  EXPECT_GT(driver.PitchesThisGame, 50);
}

// The same teams replayed from the same seed give the same game.
TEST_F(WholeGameTest, SeededGamesReplay) {
  platform::SeedRandom(77);
  SetUpGame("EASTMOOR", "MARROW");
  PlayPreparedGame();
  const long v = game.TeamRuns[1], h = game.TeamRuns[2], pitches = driver.PitchesThisGame;
  rotation = RotationState{};  // the same starters again
  platform::SeedRandom(77);
  SetUpGame("EASTMOOR", "MARROW");
  PlayPreparedGame();
  EXPECT_EQ(game.TeamRuns[1], v);
  EXPECT_EQ(game.TeamRuns[2], h);
  EXPECT_EQ(driver.PitchesThisGame, pitches);
}

// With the game screen and a delay the game is narrated and paced (no sound,
// so no anthem waits for a key), and ends the same way.
TEST_F(WholeGameTest, GameOnTheScreenWithADelay) {
  platform::SeedRandom(5);
  SetUpGame("MARROW", "CINDER", 1, true);
  PlayPreparedGame();
  ExpectBooksBalance();
  EXPECT_GE(clock.TotalSleptMs(), 1000 * driver.PitchesThisGame);
  EXPECT_EQ(Row(3, 44, 15).substr(0, 15) == " Quick Play Mod", false);
}

// The command-line road: both teams named, both computer-managed, standings
// mode; the game is played and the run ends.
TEST_F(WholeGameTest, NextGameSetupPlaysTheNamedTeams) {
  settings.VisitorTeamFile = "LAKEPORT";
  settings.HomeTeamFile = "EASTMOOR";
  frame.GameDisplayOn = false;
  game.PlayDelay = 0;
  device.Type("Q");  // the end screen of the run
  EXPECT_EQ(NextGameSetup(), NextStep::AskReturnToMainMenu);
  ExpectBooksBalance();
  EXPECT_EQ(teams.TeamFile[1], "LAKEPORT.DAT");
}

// A team file that does not load ends the set-up: no game is played with an
// empty team, and a later good load is not stopped by the old mark.
TEST_F(WholeGameTest, MissingTeamFileNeverLeadsToAGame) {
  settings.VisitorTeamFile = "NOSUCHTEAM";
  settings.HomeTeamFile = "EASTMOOR";
  frame.GameDisplayOn = false;
  device.Key(' ');  // the loader's "Hit any key to Abort."
  EXPECT_EQ(NextGameSetup(), NextStep::SaveStatsBeforeMenu);
  EXPECT_EQ(driver.PitchesThisGame, 0);
  EXPECT_EQ(game.Inning, 0);
  EXPECT_FALSE(teams.TeamLoadFailed);

  teams.TeamLoadFailed = true;  // as an earlier failed road may leave it
  settings.VisitorTeamFile = "CINDER";
  device.Type("Q");
  EXPECT_EQ(NextGameSetup(), NextStep::AskReturnToMainMenu);
  ExpectBooksBalance();
}

// Several hundred seeded games between all pairs of shipped teams: every
// game ends with a winner and the books balance.
TEST_F(WholeGameTest, BooksBalanceOverManySeededGames) {
  const char* names[] = {"CINDER", "EASTMOOR", "LAKEPORT", "MARROW"};
  int played = 0;
  for (int seed = 1; played < 240; ++seed) {
    for (int v = 0; v < 4; ++v) {
      for (int h = 0; h < 4; ++h) {
        if (v == h) continue;
        SCOPED_TRACE(std::string(names[v]) + " at " + names[h] + " seed " + std::to_string(seed));
        platform::SeedRandom(static_cast<uint64_t>(seed * 100 + v * 10 + h));
        SetUpGame(names[v], names[h]);
        PlayPreparedGame();
        ExpectBooksBalance();
        EXPECT_EQ(driver.ErrorsInARow, 0);
        ++played;
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
