/*
 * Checks that the global game state can be wiped between games and that its tables guard their
 * bounds. The main test puts non-zero values into counters, lists, flags and player records, calls
 * InitGameArrays and reads the same places back. The remaining tests cover two small state setters
 * and table indexes just past either end. The fixture resets both globals first, so no test
 * depends on the one before it.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

#include "teams/team_model.h"

namespace {

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = GameState{};
    teams = TeamModel{};
  }
};

// Everything a game leaves behind is gone before the next one: counters by
// stat id and by pitcher, team totals, the innings, the position marks, the
// pitchers of record and the players who left the game.
TEST_F(GameStateTest, InitGameArraysStartsEveryPerGameTableAfresh) {
  // Many of these writes sit on the last index of a table, where a clearing loop that stops one
  // short would show. Id 51 is accepted here while 52 throws in the range test below, and the same
  // holds for pitcher 35 against 36 and position 12 against 13.
  game.GameAtBats(51, 2) = 4;
  game.GameStrikeoutsVsLeft(3, 1) = 2;
  game.StealAttempts(7, 2) = 1;
  game.GameOutsPitched(35, 2) = 27;
  game.GameBlownSaves(10, 1) = 1;
  game.WarmupState(12, 1) = 11;
  game.TeamRuns[2] = 5;
  game.TeamLeftOnBase[1] = 7;
  game.np[1] = 3;
  game.iyp(20, 2) = 14;
  game.PitcherOfTeam[1] = 11;
  game.LastBattingSlot[2] = 6;
  game.CloserUsed[2] = true;
  game.PitcherBattedLastTurn[1] = true;
  game.PitchCount[1] = 80;
  game.WildPitchList[1] = "11";
  game.InningRuns(2, 30) = 1;
  game.PlayedPosition(51, 2, 12) = 3;
  game.GamePutouts(1, 1, 10) = 2;
  game.GameAssists(4, 2, 6) = 5;
  Player(51, 2).PlayerUsed = true;
  // Slot 0 carries a used mark too, so a reset that starts at slot 1 would leave this one set.
  Player(0, 1).PlayerUsed = true;
  // The name shares a record with PlayerUsed but belongs to the roster, so the reset must clear
  // the mark field by field and not replace the whole record.
  Player(14, 1).PlayerName = "Kept,Name";
  game.WinningPitcher = 12;
  game.LosingPitcherTeam = 2;
  game.SavePitcher = 15;
  game.TyingRunSaveTeam = 1;
  game.ThreeRunSavePitcher = 13;
  game.WinningTeam = 2;
  game.Inning = 11;
  game.ScoreCardCount = 120;
  game.PinchSubstituteEntered = game.HomeRunHit = game.CarryOverStrategy = true;
  game.RestDays(10, 1) = 4;  // the game start makes this one afresh itself

  InitGameArrays();

  EXPECT_EQ(game.GameAtBats(51, 2), 0);
  EXPECT_EQ(game.GameStrikeoutsVsLeft(3, 1), 0);
  EXPECT_EQ(game.StealAttempts(7, 2), 0);
  EXPECT_EQ(game.GameOutsPitched(35, 2), 0);
  EXPECT_EQ(game.GameBlownSaves(10, 1), 0);
  EXPECT_EQ(game.WarmupState(12, 1), 0);
  EXPECT_EQ(game.TeamRuns[2], 0);
  EXPECT_EQ(game.TeamLeftOnBase[1], 0);
  EXPECT_EQ(game.np[1], 0);
  EXPECT_EQ(game.iyp(20, 2), 0);
  EXPECT_EQ(game.PitcherOfTeam[1], 0);
  EXPECT_EQ(game.LastBattingSlot[2], 0);
  EXPECT_FALSE(game.CloserUsed[2]);
  EXPECT_FALSE(game.PitcherBattedLastTurn[1]);
  EXPECT_EQ(game.PitchCount[1], 0);
  EXPECT_EQ(game.WildPitchList[1], "");
  EXPECT_EQ(game.InningRuns(2, 30), 0);
  EXPECT_EQ(game.PlayedPosition(51, 2, 12), 0);
  EXPECT_EQ(game.GamePutouts(1, 1, 10), 0);
  EXPECT_EQ(game.GameAssists(4, 2, 6), 0);
  EXPECT_FALSE(Player(51, 2).PlayerUsed);
  EXPECT_FALSE(Player(0, 1).PlayerUsed);
  EXPECT_EQ(Player(14, 1).PlayerName, "Kept,Name");
  EXPECT_EQ(game.WinningPitcher, 0);
  EXPECT_EQ(game.LosingPitcherTeam, 0);
  EXPECT_EQ(game.SavePitcher, 0);
  EXPECT_EQ(game.TyingRunSaveTeam, 0);
  EXPECT_EQ(game.ThreeRunSavePitcher, 0);
  EXPECT_EQ(game.WinningTeam, 0);
  EXPECT_EQ(game.Inning, 0);
  EXPECT_EQ(game.ScoreCardCount, 0);
  EXPECT_FALSE(game.PinchSubstituteEntered);
  EXPECT_FALSE(game.HomeRunHit);
  EXPECT_FALSE(game.CarryOverStrategy);
  EXPECT_EQ(game.RestDays(10, 1), 4);
}

TEST_F(GameStateTest, ExtraBallsAndComputerManagers) {
  game.PitchOutsThisAtBat = 2;
  game.WildPitchesThisAtBat = 1;
  ClearExtraBalls();
  EXPECT_EQ(game.PitchOutsThisAtBat, 0);
  EXPECT_EQ(game.WildPitchesThisAtBat, 0);

  SetBothComputerManaged();
  EXPECT_TRUE(game.ComputerManages[1]);
  EXPECT_TRUE(game.ComputerManages[2]);
}

// The per-game tables keep the game's index ranges: a position mark outside
// 1..12 is refused instead of landing in another player's marks.
TEST_F(GameStateTest, PositionMarksOutsideTheirRangeAreRefused) {
  // The access itself throws, so neither a read nor a write can reach a neighbouring entry.
  // Position 0 is refused as well as 13, because these marks count from 1.
  EXPECT_THROW(game.PlayedPosition(3, 1, 13), TableIndexError);
  EXPECT_THROW(game.PlayedPosition(3, 1, 0), TableIndexError);
  EXPECT_THROW(game.GamePutouts(52, 1, 1), TableIndexError);
  EXPECT_THROW(game.GameOutsPitched(36, 1), TableIndexError);
  EXPECT_THROW(game.iyp(21, 1), TableIndexError);
}

}  // namespace
