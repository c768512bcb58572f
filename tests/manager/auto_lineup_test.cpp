#include "manager/auto_lineup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/random.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "teams/team_file.h"
#include "teams/team_model.h"

namespace {

// Team 1: slots 1-8 field positions 2-9, each listing only his own position
// (100 games), slot 9 the pitcher's batting entry; the staff is slots 10-12;
// no bench until a test adds one. Team 2's pitcher (slot 10) faces them.
class AutoLineupTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    for (long s = 1; s <= 8; ++s) Add(s, "Starter" + std::to_string(s), s + 1, 400, {{s + 1, 100}});
    Add(9, "Arm, Ace", PosPitcher, 60, {{PosPitcher, 30}});
    for (long s = 10; s <= 12; ++s)
      Add(s, "Staff" + std::to_string(s), PosPitcher, 150, {{PosPitcher, 30}});
    Player(10, 1).PlayerName = "Arm, Ace";
    teams.LastPitcherSlot[1] = 12;
    game.PitcherOfTeam[1] = 10;
    Player(10, 2).PlayerName = "Opp, Pitcher";
    Player(10, 2).PlayerHand = "R";
    teams.LastPitcherSlot[2] = 10;
    game.PitcherOfTeam[2] = 10;
  }

  static void Add(long slot, const std::string& name, long pos, long ab,
                  std::vector<std::pair<long, long>> pairs) {
    PlayerRecord& p = Player(slot, 1);
    p = PlayerRecord{};
    p.PlayerName = name;
    p.PlayerStatId = slot;
    p.PlayerPosition = pos;
    p.PlayerHand = "R";
    p.DatAtBatsOrInnings = ab;
    for (size_t k = 0; k < pairs.size(); ++k) {
      p.ListedPosition[static_cast<long>(k) + 1] = pairs[k].first;
      p.ListedPositionGames[static_cast<long>(k) + 1] = pairs[k].second;
    }
  }

  // The stat ids of slots 1..n.
  static std::vector<long> Ids(long n = 20) {
    std::vector<long> ids;
    for (long s = 1; s <= n; ++s) ids.push_back(Player(s, 1).PlayerStatId);
    return ids;
  }

  static LineupCandidateList Candidates(long s, long pos, std::vector<long> doneSlots = {}) {
    Table<bool, 0, 9> done;
    for (long d : doneSlots) done[d] = true;
    return ListLineupCandidates(1, s, pos, done, Player(game.PitcherOfTeam[1], 1).PlayerName);
  }
};

TEST_F(AutoLineupTest, WithOneCandidateForEveryPositionNothingChanges) {
  const auto before = Ids();
  bool changed = true;
  AUTOLINEUP(1, changed);
  EXPECT_FALSE(changed);
  EXPECT_EQ(Ids(), before);
  for (long s = 1; s <= 8; ++s) EXPECT_EQ(Player(s, 1).PlayerPosition, s + 1);
}

TEST_F(AutoLineupTest, WeightsAreAtBatsSharedOutByGamesAtThePosition) {
  // The shortstop (slot 5) has 500 at-bats, all at short; the reserve 100
  // at-bats in 40 games, 20 at short and 20 at second.
  Add(5, "Regular, Short", PosShortstop, 500, {{PosShortstop, 150}});
  Add(13, "Reserve, Rick", PosSecondBase, 100, {{PosShortstop, 20}, {PosSecondBase, 20}});
  const auto list = Candidates(5, PosShortstop);
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(list.Entry[1].Slot, 5);
  EXPECT_FLOAT_EQ(list.Entry[1].Weight, 500.0f);
  EXPECT_EQ(list.Entry[2].Slot, 13);
  EXPECT_FLOAT_EQ(list.Entry[2].Weight, 50.0f);
  EXPECT_FLOAT_EQ(list.Entry[1].Share, 500.0f / 550.0f);
  EXPECT_FLOAT_EQ(list.Entry[2].Share, 50.0f / 550.0f);
  EXPECT_EQ(list.Entry[2].Replacement, 0);
}

TEST_F(AutoLineupTest, PlatoonPlayersAndThePitchersNameWeighNextToNothing) {
  struct Case {
    const char* mark;
    const char* bats;
    const char* pitcherThrows;  // "" = no opposing pitcher set
    float weight;
  };
  const Case cases[] = {
      {"x", "L", "l", 1.0f},  // left against left (the lower case: he bats right)
      {"X", "R", "R", 1.0f},  // right against right
      {"x", "L", "R", 200.0f}, {"X", "S", "L", 200.0f},  // switch hitters are never affected
      {"X", "B", "R", 200.0f}, {"A", "L", "L", 200.0f},  // a platoon partner's mark is no exclusion
      {"X", "L", "", 200.0f},
  };
  for (const auto& c : cases) {
    SetUp();
    Add(13, "Platoon, Pat", PosLeftField, 200, {{PosLeftField, 50}});
    Player(13, 1).PlatoonMark = c.mark;
    Player(13, 1).PlayerHand = c.bats;
    if (*c.pitcherThrows == 0)
      game.PitcherOfTeam[2] = 0;
    else
      Player(10, 2).PlayerHand = c.pitcherThrows;
    const auto list = Candidates(6, PosLeftField);
    ASSERT_EQ(list.Count, 2) << c.mark << c.bats << c.pitcherThrows;
    EXPECT_FLOAT_EQ(list.Entry[2].Weight, c.weight) << c.mark << c.bats << c.pitcherThrows;
  }

  // A bench entry under the name of the team's own pitcher.
  SetUp();
  Add(13, "Arm, Ace", PosLeftField, 200, {{PosLeftField, 50}});
  EXPECT_FLOAT_EQ(Candidates(6, PosLeftField).Entry[2].Weight, 0.0001f);
}

TEST_F(AutoLineupTest, AStarterElsewhereQualifiesOnlyWhileOpenAndWithABenchReplacement) {
  // The third baseman (slot 4) also plays short; bench slot 14 plays third,
  // bench slot 13 only first.
  Add(4, "Hot, Corner", PosThirdBase, 400, {{PosThirdBase, 100}, {PosShortstop, 100}});
  Add(13, "First, Only", PosFirstBase, 100, {{PosFirstBase, 30}});
  Add(14, "Third, Sub", PosThirdBase, 300, {{PosThirdBase, 80}});
  auto list = Candidates(5, PosShortstop);
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(list.Entry[1].Slot, 4);  // batting slots are scanned in order
  EXPECT_FLOAT_EQ(list.Entry[1].Weight, 200.0f);
  EXPECT_EQ(list.Entry[1].Replacement, 14);
  EXPECT_EQ(list.Entry[2].Slot, 5);
  EXPECT_EQ(list.Entry[2].Replacement, 0);

  EXPECT_EQ(Candidates(5, PosShortstop, {4}).Count, 1);  // his slot is decided
  Add(14, "Third, Sub", PosFirstBase, 300, {{PosPitcher, 80}, {PosFirstBase, 10}});
  EXPECT_EQ(Candidates(5, PosShortstop).Count, 1);  // nobody can take third
}

TEST_F(AutoLineupTest, AStarterMovesOverAndTheReplacementTakesHisPlace) {
  // The shortstop has no at-bats, so when short is decided before third the
  // third baseman always moves to short and the bench third baseman comes in.
  Add(5, "Glove, Only", PosShortstop, 0, {{PosShortstop, 100}});
  Add(4, "Hot, Corner", PosThirdBase, 400, {{PosThirdBase, 100}, {PosShortstop, 100}});
  Add(13, "Third, Sub", PosThirdBase, 300, {{PosThirdBase, 80}});
  Add(14, "Extra, Man", PosLeftField, 0, {{PosLeftField, 5}});
  const TeamModel start = teams;
  int moved = 0, stayed = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    teams = start;
    platform::SeedRandom(seed);
    bool changed = false;
    AUTOLINEUP(1, changed);
    if (Player(5, 1).PlayerName == "Hot, Corner") {
      ++moved;
      EXPECT_TRUE(changed);
      EXPECT_EQ(Player(5, 1).PlayerPosition, PosShortstop);
      EXPECT_EQ(Player(4, 1).PlayerName, "Third, Sub");
      EXPECT_EQ(Player(4, 1).PlayerPosition, PosThirdBase);
      EXPECT_EQ(Player(13, 1).PlayerName, "Glove, Only");  // to the replacement's bench slot
      EXPECT_EQ(Player(13, 1).PlayerPosition, PosShortstop);
    } else {
      ++stayed;
      EXPECT_EQ(Player(5, 1).PlayerName, "Glove, Only") << seed;
      // Third base was drawn first: the regular or the bench man plays it.
      const std::string third = Player(4, 1).PlayerName;
      EXPECT_TRUE(third == "Hot, Corner" || third == "Third, Sub") << seed;
      EXPECT_EQ(Player(4, 1).PlayerPosition, PosThirdBase);
    }
    // Nothing else moved; the staff and the pitcher's slot never do.
    for (long s : {1L, 2L, 3L, 6L, 7L, 8L, 9L, 10L, 11L, 12L})
      EXPECT_EQ(Player(s, 1).PlayerStatId, s) << seed;
    EXPECT_EQ(Player(14, 1).PlayerName, "Extra, Man") << seed;
  }
  EXPECT_GT(moved, 0);
  EXPECT_GT(stayed, 0);
}

TEST_F(AutoLineupTest, SeededDrawsAreRepeatableAndFollowTheShares) {
  Add(5, "Regular, Short", PosShortstop, 500, {{PosShortstop, 150}});
  Add(13, "Reserve, Rick", PosSecondBase, 100, {{PosShortstop, 20}, {PosSecondBase, 20}});
  const TeamModel start = teams;
  auto run = [&](uint64_t seed, int games) {
    platform::SeedRandom(seed);
    std::string picks;
    for (int g = 0; g < games; ++g) {
      teams = start;
      bool changed = false;
      AUTOLINEUP(1, changed);
      picks += Player(5, 1).PlayerName == "Reserve, Rick" ? 'R' : '.';
      picks += Player(3, 1).PlayerName == "Reserve, Rick" ? 'r' : '.';
    }
    return picks;
  };
  const std::string first = run(99, 2000);
  EXPECT_EQ(run(99, 2000), first);
  EXPECT_NE(run(100, 2000), first);
  // At short he starts 50 / 550 of the games; at second (50 of 450 at-bats
  // weight) only while short has not taken him.
  const long atShort = std::count(first.begin(), first.end(), 'R');
  const long atSecond = std::count(first.begin(), first.end(), 'r');
  EXPECT_NEAR(atShort / 2000.0, 50.0 / 550.0, 0.02);
  EXPECT_GT(atSecond, 0);
}

TEST_F(AutoLineupTest, WithEveryWeightZeroTheLastEntryIsChosen) {
  Add(6, "Nohit, One", PosLeftField, 0, {{PosLeftField, 100}});
  Add(13, "Nohit, Two", PosLeftField, 0, {{PosLeftField, 10}});
  Add(14, "Nohit, Three", PosLeftField, 0, {{PosLeftField, 10}});
  bool changed = false;
  AUTOLINEUP(1, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Player(6, 1).PlayerName, "Nohit, Three");
  EXPECT_EQ(Player(14, 1).PlayerName, "Nohit, One");
  EXPECT_EQ(Player(14, 1).PlayerPosition, PosLeftField);
}

TEST_F(AutoLineupTest, NoMoreThanTwelveCandidatesAndNeverTheStaff) {
  // A staff pitcher who lists left field is never a candidate; of fourteen
  // bench left fielders only the first eleven join the holder.
  Add(11, "Twoway, Star", PosPitcher, 600, {{PosLeftField, 150}});
  for (long s = 13; s <= 26; ++s)
    Add(s, "Bench" + std::to_string(s), PosLeftField, 100 + s, {{PosLeftField, 30}});
  const auto list = Candidates(6, PosLeftField);
  ASSERT_EQ(list.Count, AutoLineupCandidateLimit);
  EXPECT_EQ(list.Entry[1].Slot, 6);
  for (long i = 2; i <= list.Count; ++i) EXPECT_EQ(list.Entry[i].Slot, 11 + i) << i;

  const TeamModel start = teams;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    teams = start;
    platform::SeedRandom(seed);
    bool changed = false;
    AUTOLINEUP(1, changed);
    const long id = Player(6, 1).PlayerStatId;
    EXPECT_TRUE(id == 6 || (id >= 13 && id <= 23)) << "seed " << seed << " drew " << id;
  }
}

TEST_F(AutoLineupTest, TheBenchEndsAtTheFirstSlotWithoutAPosition) {
  Add(13, "Bench, One", PosCatcher, 10, {{PosCatcher, 10}});
  Add(15, "Beyond, Gap", PosCatcher, 5000, {{PosCatcher, 100}});  // slot 14 is empty
  EXPECT_EQ(Candidates(1, PosCatcher).Count, 2);
}

TEST_F(AutoLineupTest, TheDesignatedHitterIsDrawnFromThoseWhoListD) {
  Add(9, "Dh, Regular", PosDesignatedHitter, 0, {{PosDesignatedHitter, 100}});
  Add(13, "Dh, Bench", PosDesignatedHitter, 300, {{PosDesignatedHitter, 60}});
  bool changed = false;
  AUTOLINEUP(1, changed);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Player(9, 1).PlayerName, "Dh, Bench");
  EXPECT_EQ(Player(9, 1).PlayerPosition, PosDesignatedHitter);
}

TEST_F(AutoLineupTest, AnUnfilledPositionIsReportedAndNoPlayerIsDrawnForIt) {
  // Slot 3 plays the designated hitter's place: nobody is at second base.
  Add(3, "Dh, Only", PosDesignatedHitter, 300, {{PosDesignatedHitter, 60}});
  Add(13, "Second, Sub", PosSecondBase, 300, {{PosSecondBase, 60}});
  device.Key(' ');
  bool changed = true;
  AUTOLINEUP(1, changed);
  platform::SetDevice(&device);
  std::string shown;
  for (const auto& f : device.Presented()) shown += f;
  EXPECT_EQ(device.PendingEvents(), 0u);
  EXPECT_NE(shown.find("AUTOLINEUP detected error:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Def. position  4 unfilled"), std::string::npos) << shown;
  EXPECT_FALSE(changed);
  EXPECT_EQ(Player(13, 1).PlayerName, "Second, Sub");
}

}  // namespace

namespace {

// The shipped teams: a drawn line-up still covers every position, keeps the
// staff and the roster as they were, and the same seed draws it again.
TEST_F(AutoLineupTest, LineupsForTheShippedTeams) {
  const std::vector<std::string> files = testing_support::ShippedTeamFiles();
  if (files.empty()) GTEST_SKIP() << "no team files shipped yet";
  settings.DataPath = testing_support::ShippedDataPath();

  for (const auto& file : files) {
    teams = TeamModel{};
    InitTeamArrays();
    ASSERT_TRUE(testing_support::LoadTeamFile(file, 1)) << file;
    game.PitcherOfTeam[1] = 10;
    game.PitcherOfTeam[2] = 0;
    const TeamModel loaded = teams;

    auto draw = [&](uint64_t seed) {
      teams = loaded;
      platform::SeedRandom(seed);
      bool changed = false;
      AUTOLINEUP(1, changed);
      std::vector<long> ids;
      for (long s = 1; s <= RosterSlots; ++s) ids.push_back(Player(s, 1).PlayerStatId);
      return ids;
    };
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      const auto ids = draw(seed);
      EXPECT_EQ(draw(seed), ids) << file << " seed " << seed;
      std::set<long> held;
      for (long s = 1; s <= 9; ++s) held.insert(Player(s, 1).PlayerPosition);
      for (long pos = PosCatcher; pos <= PosRightField; ++pos)
        EXPECT_TRUE(held.count(pos)) << file << " seed " << seed << " position " << pos;
      for (long s = 10; s <= teams.LastPitcherSlot[1]; ++s)
        EXPECT_EQ(ids[static_cast<size_t>(s - 1)], s) << file << " staff slot " << s;
      auto sorted = ids;
      std::sort(sorted.begin(), sorted.end());
      std::vector<long> before;
      for (long s = 1; s <= RosterSlots; ++s) before.push_back(loaded.Roster(s, 1).PlayerStatId);
      std::sort(before.begin(), before.end());
      EXPECT_EQ(sorted, before) << file;
    }
    EXPECT_EQ(device.PendingEvents(), 0u);
  }
}

}  // namespace
