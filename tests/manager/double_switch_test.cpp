#include "manager/double_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/score_card.h"
#include "manager/manager_fixture.h"

namespace {

class DoubleSwitchTest : public ManagerFixture {
 public:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The home team (2) is in the field; its pitcher bats 9th.
    game.Inning = 7;
  }
  bool Run(long& in, long& out) {
    bool done = true;
    DoubleSwitch(done, in, out);
    return done;
  }
  static std::string Note(long k) {
    std::string text = game.ScoreCardLog[k].Text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(DoubleSwitchTest, PitcherDueFourthFromNowIsLeftAlone) {
  game.LastBattingSlot[2] = 5;  // next up 6: the pitcher (9) bats fourth from now
  long in = -1, out = -1;
  EXPECT_FALSE(Run(in, out));
  EXPECT_EQ(in, -1);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(DoubleSwitchTest, SwitchWithTheFielderWhoLosesLeast) {
  game.LastBattingSlot[2] = 7;  // next up 8: the pitcher bats second from now
  // Slots 7, 6 and 5 (CF, LF, SS) are weighed against bench 31, 30 and 28;
  // equal lines, so the noise decides: the second pair draws the most.
  platform::ScriptUniforms({0.5f, 0.0f, 0.5f});
  const std::string fielder = P(6, 2).PlayerName, benchPlayer = P(30, 2).PlayerName;
  long in = 0, out = 0;
  ASSERT_TRUE(Run(in, out));
  EXPECT_EQ(in, 9);
  EXPECT_EQ(out, 30);
  EXPECT_EQ(P(9, 2).PlayerName, benchPlayer);
  EXPECT_EQ(P(9, 2).PlayerPosition, PosLeftField);
  EXPECT_EQ(P(6, 2).PlayerStatId, 10);  // the new pitcher bats 6th
  EXPECT_EQ(P(6, 2).PlayerPosition, PosPitcher);
  EXPECT_EQ(P(30, 2).PlayerName, fielder);
  EXPECT_TRUE(P(30, 2).PlayerUsed);
  EXPECT_EQ(teams.BattingSlotHistory(9, 2), "30");
  EXPECT_EQ(teams.BattingSlotHistory(6, 2), "0610");
  ASSERT_EQ(game.ScoreCardCount, 3);
  EXPECT_EQ(Note(1), "[SUB]HBench30(LF) for HBat6");
  EXPECT_EQ(Note(2), "[DBL-SW]HBench30 bats #9");
  EXPECT_EQ(Note(3), "        HStarter10 bats #6");
  for (long k = 1; k <= 3; ++k) {
    EXPECT_EQ(game.ScoreCardLog[k].Code, "X");
    EXPECT_EQ(game.ScoreCardLog[k].Team, 0);
    EXPECT_EQ(game.ScoreCardLog[k].PlayerId, 0);
  }
}

TEST_F(DoubleSwitchTest, AfterTheNinthBatterTheOrderComesRound) {
  // The pitcher bats 2nd; the last batter was 9th: 9, 8 and 7 are weighed.
  PlayerSwitch(2, 9, 2);
  game.LastBattingSlot[2] = 9;
  long in = 0, out = 0;
  ASSERT_TRUE(Run(in, out));
  EXPECT_EQ(in, 2);
  // Of 9 (1B), 8 (RF) and 7 (CF) only the centre fielder has a bench
  // replacement who lists his position.
  EXPECT_EQ(out, 31);
  EXPECT_EQ(P(7, 2).PlayerPosition, PosPitcher);
}

TEST_F(DoubleSwitchTest, CandidatesByListedPositionOrByTheRule) {
  game.TeamInField = 2;
  P(29, 2).ListedPosition[1] = 0;
  P(29, 2).ListedPositionGames[1] = 0;
  P(29, 2).PlayerPosition = PosShortstop;
  EXPECT_EQ(ListSwitchCandidates(PosSecondBase), (std::vector<long>{27, 29}));
  P(29, 2).PlayerPosition = PosThirdBase;
  EXPECT_EQ(ListSwitchCandidates(PosSecondBase), (std::vector<long>{27}));
}

TEST_F(DoubleSwitchTest, PitcherOfTheGameOnTheBenchIsNoCandidate) {
  P(27, 2).PlayerName = P(10, 2).PlayerName;  // the starter's own bench line
  EXPECT_TRUE(ListSwitchCandidates(PosSecondBase).empty());
  P(27, 2).PlayerName = "Other, Al";
  P(27, 2).PlayerUsed = true;
  EXPECT_TRUE(ListSwitchCandidates(PosSecondBase).empty());
}

TEST_F(DoubleSwitchTest, NothingWithTheDesignatedHitter) {
  rules.DHInUse = true;
  game.LastBattingSlot[2] = 7;
  long in = 0, out = 0;
  EXPECT_FALSE(Run(in, out));
  EXPECT_EQ(P(9, 2).PlayerStatId, 10);
}

TEST_F(DoubleSwitchTest, NoPitcherInTheLineupIsReported) {
  P(9, 2).PlayerPosition = PosDesignatedHitter;
  device.Type("x");
  long in = 0, out = 0;
  EXPECT_FALSE(Run(in, out));
  EXPECT_EQ(game.ScoreCardCount, 0);
}

}  // namespace
