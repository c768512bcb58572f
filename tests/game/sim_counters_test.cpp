#include "game/sim_counters.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace {

class SimCountersTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    simCounters = SimCounters{};
  }
};

// The end of a run zeroes every counter but the three that count for as long
// as the program runs.
TEST_F(SimCountersTest, ClearKeepsTheProgramLongCounters) {
  simCounters.SimStealRate90s = 3;
  simCounters.SimMatchups = 70;
  simCounters.StarterRemovals[10] = 1;
  simCounters.ErrorsByPosition[6] = 2;
  simCounters.SimTeamSpeedSum = 9.5;
  simCounters.WildPitchCount = 4;
  simCounters.PassedBallCount = 2;
  simCounters.ShutoutCount = 1;
  ClearDebugCounters();
  EXPECT_EQ(simCounters.SimStealRate90s, 0);
  EXPECT_EQ(simCounters.SimMatchups, 0);
  EXPECT_EQ(simCounters.StarterRemovals[10], 0);
  EXPECT_EQ(simCounters.ErrorsByPosition[6], 0);
  EXPECT_EQ(simCounters.SimTeamSpeedSum, 0.0);
  EXPECT_EQ(simCounters.WildPitchCount, 4);
  EXPECT_EQ(simCounters.PassedBallCount, 2);
  EXPECT_EQ(simCounters.ShutoutCount, 1);
}

TEST_F(SimCountersTest, CountersScreen) {
  Reset(44, 102);
  simCounters.SimStealRateUnder40 = 2;
  simCounters.SimStealRate90s = 11;
  simCounters.ErrorsByPosition[6] = 1;
  simCounters.ErrorsByPosition[4] = 3;
  simCounters.PutoutsByPosition[3] = 12;
  simCounters.AssistsByPosition[6] = 4;
  simCounters.SimStolenBases = 5;
  simCounters.StarterRemovals[4] = 7;
  simCounters.SimSacrificeOK = 1;
  ShowDebugCounters();
  EXPECT_EQ(Row(2, 45, 24), "SB Attempts by Succ.Rate");
  EXPECT_EQ(Row(3, 45, 15), "< 40%        2 ");
  EXPECT_EQ(Row(9, 45, 16), "90-99:       11 ");
  EXPECT_EQ(Row(2, 2, 37), "Pos  ERR  Chances    %Err    %Chances");
  EXPECT_EQ(Row(5, 2, 11), " 3 : 0  12 ");
  EXPECT_EQ(Row(8, 2, 9), " 6 : 1  5");
  EXPECT_EQ(Row(8, 23, 13), " 25.0    25.0");
  EXPECT_EQ(Row(12, 2, 11), "Tot: 4  20 ");
  EXPECT_EQ(Row(16, 2, 6), "SB: 5 ");
  EXPECT_EQ(Row(19, 64, 6), " 4  7 ");
  EXPECT_EQ(Row(19, 75, 11), "Pitch Count");
  EXPECT_EQ(Row(3, 68, 9), "SacOK: 1 ");
  // No game was counted: the averages show 0 instead of dividing by zero.
  EXPECT_EQ(Row(16, 30, 16), "AvgTeamSpeed: 0 ");
  EXPECT_EQ(Row(31, 1, 15), "BrkPt6 > .8: 0 ");
}

// On a 25-row console the lines below the last row are left out.
TEST_F(SimCountersTest, SmallConsoleLeavesOutWhatDoesNotFit) {
  ShowDebugCounters();
  EXPECT_EQ(Row(25, 1, 16), "Tot MatchUps: 0 ");
  EXPECT_EQ(Row(16, 75, 5), "     ") << "no reason names below 100 columns";
}

}  // namespace
