// A steal narrated from the shipped message file: the lines come in the order
// of the play, and none shows a name code that was left without a player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "platform/random.h"
#include "plays/plays.h"
#include "support/narration.h"

namespace {

class StealNarrationTest : public GameFixture {};

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "[" + l + "] ";
  return all;
}

// Steals of second by a runner of middling speed, seed after seed, until the
// runner has been safe, caught and saved by the catcher's wild throw: a line
// ending in "..." leads into the next one, so it never closes the play; and
// every "*", "@", "%" and "#" found a player or a place.
TEST_F(StealNarrationTest, EveryEndingReadsInOrder) {
  SetUpGame("2021ACOL", "2021AHAR", 1, false);
  int safe = 0, caught = 0, thrown = 0;
  for (unsigned seed = 1; seed <= 3000 && (safe == 0 || caught == 0 || thrown == 0); ++seed) {
    platform::SeedRandom(seed);
    game.TeamAtBat = 1;
    game.TeamInField = 2;
    game.CurrentPitcher = game.PitcherOfTeam[2];
    game.Outs = 0;
    game.RunnerOnFirst = 1;
    game.RunnerOnSecond = game.RunnerOnThird = 0;
    game.PitchOutOn = false;
    game.PendingPlayByPlay = 0;
    game.PlayResultCode = 0;
    game.LastBattingSlot[1] = 2;
    const long caughtBefore = game.GameCaughtStealing(Player(1, 1).PlayerStatId, 1);
    const long errorsBefore = game.TeamErrors[2];
    STEAL();

    const std::vector<std::string> lines = testing_support::QueuedNarration();
    ASSERT_GE(lines.size(), 2u);
    SCOPED_TRACE(Joined(lines));
    for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("*@%#"), std::string::npos);
    EXPECT_NE(lines.back().substr(lines.back().size() - 3), "...");

    if (game.GameCaughtStealing(Player(1, 1).PlayerStatId, 1) > caughtBefore) {
      ++caught;
      EXPECT_EQ(game.PlayResultCode, 90);
    } else if (game.TeamErrors[2] > errorsBefore) {
      ++thrown;
    } else {
      ++safe;
    }
  }
  EXPECT_GT(safe, 0);
  EXPECT_GT(caught, 0);
  EXPECT_GT(thrown, 0);
}

}  // namespace
