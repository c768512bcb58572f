#include "manager/batting_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "teams/dh_rules.h"
#include "teams/team_file.h"
#include "teams/team_model.h"

namespace {

struct Line {
  const char* name;
  long pos, ab, h, doubles, triples, hr, bb, rbi, sb;
};

// Nine hitters whose rates are worked out in the comments (SLG, OBP, OPS,
// runs batted in per at-bat or walk, steals per 600):
const Line kHitters[] = {
    {"Alder, A", 3, 500, 150, 30, 5, 30, 60, 100, 5},   // .560 .375 .935 .179  5.4
    {"Birch, B", 7, 500, 140, 25, 2, 35, 50, 120, 2},   // .548 .345 .894 .218  2.2
    {"Cedar, C", 8, 550, 165, 20, 10, 5, 70, 45, 50},   // .400 .379 .779 .073 48.4
    {"Dogwood, D", 6, 520, 150, 22, 6, 8, 40, 55, 30},  // .400 .339 .739 .098 32.1
    {"Elm, E", 5, 450, 120, 25, 1, 20, 45, 75, 3},      // .460 .333 .793 .152  3.6
    {"Fir, F", 4, 400, 100, 20, 2, 12, 30, 50, 8},      // .400 .302 .702 .116 11.2
    {"Gum, G", 9, 350, 85, 15, 0, 6, 25, 35, 1},        // .337 .293 .630 .093  1.6
    {"Hazel, H", 2, 300, 70, 10, 1, 3, 20, 25, 0},      // .303 .281 .584 .078  0
};
const Line kPitcher = {"Pitcher, P", 1, 60, 8, 0, 0, 0, 2, 2, 0};           // .133
const Line kHitterI = {"Ironwood, I", 10, 480, 130, 28, 0, 25, 55, 90, 0};  // .485 .346 .831 .168 0

class BattingOrderTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    rules = DHRulesState{};
    settings = Settings{};
    settings.OptimizeOrder[1] = "Y";
    teams.LastPitcherSlot[1] = 12;
  }

  // Puts the line into the slot; its stat id is the slot (as loaded).
  static void Put(long slot, const Line& l) {
    PlayerRecord& p = Player(slot, 1);
    p.PlayerName = l.name;
    p.PlayerStatId = slot;
    p.PlayerPosition = l.pos;
    p.DatAtBatsOrInnings = l.ab;
    p.DatHits = l.h;
    p.DatDoubles = l.doubles;
    p.DatTriples = l.triples;
    p.DatHomeRuns = l.hr;
    p.DatWalks = l.bb;
    p.DatRbiOrEra = l.rbi;
    p.DatStolenBasesOrLosses = l.sb;
    teams.StatName(slot, 1) = l.name;
  }

  // The surnames' first letters of slots 1-9: "CDABEFGHP".
  static std::string Order() {
    std::string s;
    for (long slot = 1; slot <= 9; ++slot) s += Player(slot, 1).PlayerName[0];
    return s;
  }

  // Slots 1-9 from the letters, e.g. "HGFPEDCBA".
  static void Lineup(const std::string& letters) {
    for (long slot = 1; slot <= 9; ++slot) {
      const char c = letters[slot - 1];
      if (c == 'P')
        Put(slot, kPitcher);
      else if (c == 'I')
        Put(slot, kHitterI);
      else
        Put(slot, kHitters[c - 'A']);
    }
  }
};

TEST_F(BattingOrderTest, BuildsTheOrderByPriorityWithAndWithoutTheDesignatedHitter) {
  struct Case {
    bool dh;
    const char* start;
    const char* want;
  };
  const Case cases[] = {
      // Pitcher ninth; best OPS third (A), best run producer fourth (B), the
      // two base stealers first and second (C, D), sluggers 5-8.
      {false, "HGFPEDCBA", "CDABEFGHP"},
      {false, "ABCDEFGHP", "CDABEFGHP"},
      {false, "PABCDEFGH", "CDABEFGHP"},
      // With the designated hitter the one left over (the weakest) bats ninth.
      {true, "HGFIEDCBA", "CDABIEFGH"},
  };
  for (const auto& c : cases) {
    SetUp();
    rules.DHInUse = c.dh;
    Lineup(c.start);
    AdjustBattingOrder(1);
    EXPECT_EQ(Order(), c.want) << "from " << c.start;
    // Positions move with the players: nobody changes his place.
    for (long slot = 1; slot <= 9; ++slot) {
      const char letter = Player(slot, 1).PlayerName[0];
      const long want = letter == 'P' ? 1 : letter == 'I' ? 10 : kHitters[letter - 'A'].pos;
      EXPECT_EQ(Player(slot, 1).PlayerPosition, want) << c.start << " slot " << slot;
    }
    // Built again from its own result, the order stays.
    AdjustBattingOrder(1);
    EXPECT_EQ(Order(), c.want) << "again from " << c.start;
  }
}

TEST_F(BattingOrderTest, WithoutAPitcherInTheOrderSlotNineStays) {
  Lineup("ABCDEFGHI");  // no position 1 among the nine
  AdjustBattingOrder(1);
  EXPECT_EQ(Player(9, 1).PlayerName, "Ironwood, I");
  EXPECT_EQ(Order(), "CDABEFGHI");
}

TEST_F(BattingOrderTest, TiesGoToTheLowerSlotAndHitlessBattersStillFillTheOrder) {
  // Three batters without at-bats: all their rates are 0.
  Lineup("ABCDEHGFP");
  for (long slot : {6L, 7L, 8L}) {
    PlayerRecord& p = Player(slot, 1);
    p.DatAtBatsOrInnings = p.DatHits = p.DatDoubles = p.DatTriples = p.DatHomeRuns = 0;
    p.DatWalks = p.DatRbiOrEra = p.DatStolenBasesOrLosses = 0;
  }
  AdjustBattingOrder(1);
  // H, G, F keep their order among themselves in slots 6-8.
  EXPECT_EQ(Order(), "CDABEHGFP");
}

TEST_F(BattingOrderTest, ALeadoffManHardlyFasterButLessOftenOnBaseBatsSecond) {
  // Dogwood steals nearly as often as Cedar (48.4) and gets on base far more.
  Lineup("ABCDEFGHP");
  PlayerRecord& d = Player(4, 1);
  d.DatWalks = 140;               // OBP (150 + 140) / 660 = .439
  d.DatStolenBasesOrLosses = 48;  // 600 x 48 / 660 = 43.6, within 11 of Cedar
  AdjustBattingOrder(1);
  EXPECT_EQ(Order().substr(0, 2), "DC");
}

TEST_F(BattingOrderTest, FileOrderOptionRestoresTheTeamFileOrder) {
  settings.OptimizeOrder[1] = "F";
  Lineup("HGFEDCBAP");  // the file's own order is this, line for line
  AdjustBattingOrder(1);
  EXPECT_EQ(Order(), "HGFEDCBAP");
}

TEST_F(BattingOrderTest, FileOrderOptionLeavesTheBenchPlayerWhereAnExchangeMovedHim) {
  settings.OptimizeOrder[1] = "F";
  Lineup("ABCDEFGHP");
  Put(13, {"Bench, Guy", 5, 200, 50, 5, 0, 2, 10, 20, 1});
  // The file's fifth player (Elm) bats second, the bench player fifth.
  PlayerSwitch(2, 5, 1);
  PlayerSwitch(5, 13, 1);
  AdjustBattingOrder(1);
  EXPECT_EQ(Player(2, 1).PlayerName, "Bench, Guy");
  EXPECT_EQ(Player(5, 1).PlayerName, "Elm, E");
  EXPECT_EQ(Player(13, 1).PlayerName, "Birch, B");
  EXPECT_EQ(Order(), "ABCDEFGHP");  // slot 2: "Bench, Guy"
}

TEST_F(BattingOrderTest, ARunTimeErrorIsTrappedAndShown) {
  device.Key(' ');
  AdjustBattingOrder(3);  // no such team
  EXPECT_EQ(device.ShownRow(10).substr(29, 10), "BO_Error 9");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

// The orders built for the shipped teams: the same nine players, each at his
// own position, the pitcher ninth, the best OPS third, the best run producer
// of the rest fourth, and the same order when built twice.
TEST_F(BattingOrderTest, OrdersForTheShippedTeams) {
  const std::vector<std::string> files = testing_support::ShippedTeamFiles();
  if (files.empty()) GTEST_SKIP() << "no team files shipped yet";
  settings.DataPath = testing_support::ShippedDataPath();

  for (const auto& file : files) {
    InitTeamArrays();
    ASSERT_TRUE(testing_support::LoadTeamFile(file, 1)) << file;
    rules.DHInUse = false;
    for (long s = 1; s <= 9; ++s)
      if (Player(s, 1).PlayerPosition == PosDesignatedHitter) rules.DHInUse = true;

    std::vector<std::pair<long, long>> before;  // (stat id, position)
    for (long s = 1; s <= 9; ++s)
      before.emplace_back(Player(s, 1).PlayerStatId, Player(s, 1).PlayerPosition);
    AdjustBattingOrder(1);
    std::vector<std::pair<long, long>> after;
    std::string order;
    for (long s = 1; s <= 9; ++s) {
      after.emplace_back(Player(s, 1).PlayerStatId, Player(s, 1).PlayerPosition);
      order += Player(s, 1).PlayerName + " / ";
    }
    auto sortedBefore = before, sortedAfter = after;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    EXPECT_EQ(sortedAfter, sortedBefore) << file << ": " << order;

    bool hasPitcher = false;
    for (const auto& [id, pos] : before) hasPitcher = hasPitcher || pos == PosPitcher;
    if (!rules.DHInUse && hasPitcher) {
      EXPECT_EQ(Player(9, 1).PlayerPosition, PosPitcher) << file;
    }
    const long last = rules.DHInUse ? 9 : 8;
    for (long s = 1; s <= last; ++s)
      EXPECT_LE(SlotBatterRates(s, 1).OPS, SlotBatterRates(3, 1).OPS) << file << " slot " << s;
    for (long s = 1; s <= last; ++s) {
      if (s == 3) continue;
      EXPECT_LE(SlotBatterRates(s, 1).RunRate, SlotBatterRates(4, 1).RunRate)
          << file << " slot " << s;
    }
    for (long s = 6; s <= 8; ++s)
      EXPECT_LE(SlotBatterRates(s, 1).SLG, SlotBatterRates(s - 1, 1).SLG) << file << " slot " << s;

    AdjustBattingOrder(1);
    for (long s = 1; s <= 9; ++s) EXPECT_EQ(Player(s, 1).PlayerStatId, after[s - 1].first) << file;
    std::cout << file << ": " << order << "\n";
  }
}

}  // namespace
