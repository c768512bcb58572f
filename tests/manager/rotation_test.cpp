#include "manager/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "manager/stats_services.h"
#include "platform/random.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "teams/team_file.h"
#include "teams/team_model.h"

namespace {

// Team 1 "HAWKS.DAT" and team 2 "OWLS.DAT", each with a staff of `staff`
// pitchers from slot 10 (games started 30 each unless a test says else).
class RotationTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    settings.RotationCode = "S5";
    rotation = RotationState{};
    statsServices = StatsServiceState{};
    teams.TeamFile[1] = "HAWKS.DAT";
    teams.TeamFile[2] = "OWLS.DAT";
    Staff(1, 7);
    Staff(2, 7);
    device.ClearPresented();
  }

  static void Staff(long team, long size) {
    for (long s = 10; s <= 9 + size; ++s) {
      Player(s, team).PlayerName = "Pitcher" + std::to_string(s);
      Player(s, team).PlayerPosition = PosPitcher;
      Player(s, team).ListedPositionGames[1] = 30;
    }
    teams.LastPitcherSlot[team] = 9 + size;
    teams.GamesPerStart[team] = 2.5f;
  }

  // Starters of n calls of AutoPitcher for team 1.
  static std::vector<long> Starts(const std::string& method, int n,
                                  const std::string& store = "N") {
    std::vector<long> starts;
    for (int i = 0; i < n; ++i) {
      long starter = -1;
      AutoPitcher(1, method, store, starter);
      starts.push_back(starter);
    }
    return starts;
  }

  RotationRecord& HawksRecord() {
    const long i = FindRotationRecord("HAWKS.DAT");
    EXPECT_NE(i, 0);
    return rotation.RotationTable[i == 0 ? 1 : i];
  }
};

using Slots = std::vector<long>;

TEST_F(RotationTest, RecordIsTwentyNineBytesFieldByField) {
  RotationRecord r;
  r.TeamKey = "HAWKS.DAT   ";
  r.Method = "S5";
  r.SpotStarterFlag = "Y";
  r.Pointer = 3;
  r.Reserved = 0;
  r.Pitcher[1] = 10;
  r.Pitcher[2] = 11;
  r.Pitcher[3] = 300;
  r.Pitcher[4] = 0;
  r.Pitcher[5] = -2;
  const std::string want = std::string("HAWKS.DAT   ")    // 0-11 team key, blank-padded
                           + "S5"                         // 12-13 rotation method
                           + "Y"                          // 14 spot-starter flag
                           + std::string("\x03\x00", 2)   // 15-16 pointer 3, low byte first
                           + std::string("\x00\x00", 2)   // 17-18 reserved
                           + std::string("\x0A\x00", 2)   // 19-20 entry 1: slot 10
                           + std::string("\x0B\x00", 2)   // 21-22 entry 2: slot 11
                           + std::string("\x2C\x01", 2)   // 23-24 entry 3: 300 = 0x012C
                           + std::string("\x00\x00", 2)   // 25-26 entry 4: none
                           + std::string("\xFE\xFF", 2);  // 27-28 entry 5: -2, two's complement
  ASSERT_EQ(want.size(), RotationRecordLength);
  EXPECT_EQ(EncodeRotationRecord(r), want);
  EXPECT_EQ(DecodeRotationRecord(want), r);

  // A record made by the game comes back byte for byte.
  long starter = 0;
  AutoPitcher(1, "R3", "N", starter);
  const std::string bytes = EncodeRotationRecord(rotation.RotationTable[1]);
  EXPECT_EQ(bytes, std::string("HAWKS.DAT   R3 ") + std::string("\0\0\0\0", 4) +
                       std::string("\x0A\0\x0B\0\x0C\0\x0D\0\x0E\0", 10));
  EXPECT_EQ(EncodeRotationRecord(DecodeRotationRecord(bytes)), bytes);

  EXPECT_THROW(DecodeRotationRecord(want.substr(0, 28)), std::invalid_argument);
  EXPECT_THROW(DecodeRotationRecord(want + " "), std::invalid_argument);
}

// The stored rotations are rewritten only where a record differs from the
// one on disk: a difference in any field of the 29 bytes must count.
TEST_F(RotationTest, RecordsDifferByAnyFieldOfTheirBytes) {
  // Method S5 with spot starters, pointer 3, slots 10-14.
  const RotationRecord r = DecodeRotationRecord(
      std::string("HAWKS.DAT   S5Y") +
      std::string("\x03\0\0\0\x0A\0\x0B\0\x0C\0\x0D\0\x0E\0", 14));
  EXPECT_TRUE(r == RotationRecord(r));
  EXPECT_TRUE(r == DecodeRotationRecord(EncodeRotationRecord(r)));
  struct Case {
    const char* what;
    std::function<void(RotationRecord&)> change;
  };
  std::vector<Case> cases = {
      {"team key", [](RotationRecord& x) { x.TeamKey = "OWLS.DAT    "; }},
      {"method", [](RotationRecord& x) { x.Method = "S4"; }},
      {"spot-starter flag", [](RotationRecord& x) { x.SpotStarterFlag = "N"; }},
      {"pointer", [](RotationRecord& x) { x.Pointer = 4; }},
      {"reserved", [](RotationRecord& x) { x.Reserved = 1; }},
  };
  for (long k = 1; k <= RotationEntryCount; ++k)
    cases.push_back({"an entry", [k](RotationRecord& x) { x.Pitcher[k] = 0; }});
  for (const Case& c : cases) {
    RotationRecord other = r;
    c.change(other);
    ASSERT_NE(EncodeRotationRecord(other), EncodeRotationRecord(r)) << c.what;
    EXPECT_FALSE(other == r) << c.what;
    EXPECT_FALSE(r == other) << c.what;
  }
}

TEST_F(RotationTest, SequentialAndFixedMethodsNameTheirPitchers) {
  struct Case {
    const char* method;
    long staff;
    Slots starts;
  };
  const Case cases[] = {
      {"S5", 7, {10, 11, 12, 13, 14, 10, 11}},
      {"S5", 3, {10, 11, 12, 10, 11}},      // the rotation shrinks to the staff
      {"S9", 7, {10, 11, 12, 13, 14, 10}},  // counts as S5
      {"S", 7, {10, 11, 12, 13, 14, 10}},
      {"S2", 7, {10, 11, 10, 11}},
      {"3", 7, {12, 12}},  // rotation entry 3
      {"7", 7, {16}},      // the 7th pitcher of the staff
      {"12", 19, {21}},
      {"A", 19, {19}},
      {"J", 19, {28}},
      {"9", 8, {10}},  // beyond the staff: a beep and slot 10
      {"4", 3, {10}},  // the short staff has no 4th entry
  };
  for (const auto& c : cases) {
    SetUp();
    Staff(1, c.staff);
    EXPECT_EQ(Starts(c.method, static_cast<int>(c.starts.size())), c.starts)
        << c.method << " with " << c.staff;
  }
}

TEST_F(RotationTest, ShortStaffClearsTheEntriesBeyondIt) {
  Staff(1, 3);
  Starts("S5", 1);
  const RotationRecord& r = HawksRecord();
  EXPECT_EQ(r.Pitcher[3], 12);
  EXPECT_EQ(r.Pitcher[4], 0);
  EXPECT_EQ(r.Pitcher[5], 0);
  EXPECT_EQ(r.Pointer, 1);
  // A random rotation of 5 on the 3-man staff never names a bench slot.
  SetUp();
  Staff(1, 3);
  for (long s : Starts("R5", 200)) EXPECT_TRUE(s >= 10 && s <= 12) << s;
}

TEST_F(RotationTest, RandomRotationDrawsEvenlyAndLeavesThePointer) {
  std::vector<int> count(16, 0);
  for (long s : Starts("R3", 3000)) ++count[static_cast<size_t>(s)];
  for (long s = 10; s <= 12; ++s) EXPECT_NEAR(count[static_cast<size_t>(s)], 1000, 90) << s;
  EXPECT_EQ(count[13] + count[14] + count[15], 0);
  EXPECT_EQ(HawksRecord().Pointer, 0);
}

TEST_F(RotationTest, StoreFlagDecidesWhoseMethodCounts) {
  Starts("S3", 2);  // 10, 11: the record holds "S3", pointer 2
  EXPECT_EQ(Starts("R5", 2, "N"), (Slots{12, 10}));
  EXPECT_EQ(HawksRecord().Method, "S3");
  Starts("R5", 1, "Y");
  EXPECT_EQ(HawksRecord().Method, "R5");
  EXPECT_EQ(HawksRecord().Pointer, 1);  // the random method does not move it
  EXPECT_EQ(rotation.RotationCount, 1);
}

TEST_F(RotationTest, ALongTeamFileNameFindsItsOwnRecord) {
  teams.TeamFile[1] = "MOUNTAINEERS1927.DAT";
  EXPECT_EQ(Starts("S5", 6), (Slots{10, 11, 12, 13, 14, 10}));
  EXPECT_EQ(rotation.RotationCount, 1);
  EXPECT_EQ(rotation.RotationTable[1].TeamKey, "MOUNTAINEERS");
  EXPECT_EQ(FindRotationRecord("MOUNTAINEERS1927.DAT"), 1);
  EXPECT_EQ(FindRotationRecord("MOUNTAINEERS"), 1);
  EXPECT_EQ(FindRotationRecord("MOUNTAIN"), 0);
  EXPECT_EQ(FindRotationRecord("HAWKS.DAT"), 0);
}

TEST_F(RotationTest, BadMethodsBeepShowTheirMessageAndStartSlotTen) {
  struct Case {
    const char* method;
    const char* message;
  };
  const Case cases[] = {
      {"", "AutoPitcher ERROR: No Rotation Method: "},
      {" 5", "AutoPitcher ERROR: No Rotation Method: "},
      {"0", "SUB AutoPitcher ERROR: Invalid Method: 0"},
      {"K", "SUB AutoPitcher ERROR: Invalid Method: K"},
      {"-3", "SUB AutoPitcher ERROR: Invalid Method: -"},
  };
  for (const auto& c : cases) {
    SetUp();
    Staff(1, 12);
    device.Key(' ');
    const int bells = device.BellCount();
    EXPECT_EQ(Starts(c.method, 1), Slots{10}) << c.method;
    EXPECT_EQ(device.Appearances(c.message), 1) << c.method;
    EXPECT_EQ(device.BellCount(), bells + 1) << c.method;
    EXPECT_EQ(device.PendingEvents(), 0u) << c.method;
  }
}

TEST_F(RotationTest, AFullTableReportsOnceAndMakesNoRecord) {
  for (long i = 1; i <= RotationTableLimit; ++i) {
    RotationRecord r;
    r.TeamKey = "T" + std::to_string(i) + std::string(11 - std::to_string(i).size(), ' ');
    r.Method = "S5";
    for (long k = 1; k <= RotationEntryCount; ++k) r.Pitcher[k] = static_cast<int16_t>(9 + k);
    ASSERT_EQ(AddRotationRecord(r), i);
  }
  EXPECT_EQ(AddRotationRecord(RotationRecord{}), 0);

  device.Key(' ');
  EXPECT_EQ(Starts("S5", 1), Slots{10});
  EXPECT_EQ(device.Appearances(" SUB AutoPitcher ERROR: Rotation List Full. HAWKS.DAT"), 1);
  EXPECT_EQ(rotation.RotationCount, RotationTableLimit);
  EXPECT_EQ(FindRotationRecord("HAWKS.DAT"), 0);

  // Later games of the run only beep: an unattended run goes on.
  const int bells = device.BellCount();
  teams.TeamFile[1] = "CRANES.DAT";
  EXPECT_EQ(Starts("S5", 3), (Slots{10, 10, 10}));
  EXPECT_EQ(device.BellCount(), bells + 3);
  EXPECT_EQ(device.Appearances("Rotation List Full"), 1);

  // Teams with a record still rotate.
  teams.TeamFile[1] = "T7";
  EXPECT_EQ(Starts("S5", 2), (Slots{10, 11}));

  // A new run has room again.
  ClearRotationTable();
  teams.TeamFile[1] = "HAWKS.DAT";
  EXPECT_EQ(Starts("S5", 2), (Slots{10, 11}));
  EXPECT_EQ(rotation.RotationCount, 1);
}

TEST_F(RotationTest, EntriesFromOutsideThatNameNoPitcherGiveSlotTen) {
  // The picker stored a rotation of two; a restart file brought a pointer of
  // -7 and an entry of 40.
  RotationRecord r;
  r.TeamKey = "HAWKS.DAT   ";
  r.Method = "S2";
  r.Pointer = -7;
  r.Pitcher[1] = 15;
  r.Pitcher[2] = 40;
  AddRotationRecord(r);
  EXPECT_EQ(Starts("S2", 3), (Slots{15, 10, 15}));
  EXPECT_EQ(Starts("5", 1, "Y"), Slots{10});  // entry 5 is empty
}

TEST_F(RotationTest, SpotStartersReplaceOnlyStartersBelowTheirShare) {
  // Six pitchers with 150 starts: four of 30, then 15 and 15. The rotation
  // holds slots 10-14; slot 15 is the only spot starter.
  Staff(1, 6);
  Player(14, 1).ListedPositionGames[1] = 15;
  Player(15, 1).ListedPositionGames[1] = 15;
  settings.VisitorSpotStarters = "Y";
  Staff(2, 5);
  int fifthGames = 0, fifthReplaced = 0;
  for (int g = 0; g < 1000; ++g) {
    ChooseStartingPitchers();
    const long starter = game.PitcherOfTeam[1];
    const long due = 10 + g % 5;  // the rotation's man of the day
    if (due == 14) {
      ++fifthGames;
      EXPECT_TRUE(starter == 14 || starter == 15) << g;
      if (starter == 15) ++fifthReplaced;
    } else {
      EXPECT_EQ(starter, due) << g;  // 5 x 30 / 150 = 1: never replaced
    }
    EXPECT_EQ(game.PitcherOfTeam[2], 10 + g % 5) << g;  // no spot starters for team 2
  }
  EXPECT_NEAR(fifthReplaced, fifthGames / 2, 30);
  EXPECT_EQ(HawksRecord().SpotStarterFlag, "Y");
  EXPECT_EQ(rotation.RotationTable[FindRotationRecord("OWLS.DAT")].SpotStarterFlag, " ");
}

TEST_F(RotationTest, AOneGamePitcherIsUsedOnceAndHisMethodStays) {
  settings.VisitorPitcherOption = "3";
  ChooseStartingPitchers();
  EXPECT_EQ(game.PitcherOfTeam[1], 12);
  EXPECT_EQ(settings.VisitorPitcherOption, "");
  EXPECT_EQ(HawksRecord().Method, "3 ");
  ChooseStartingPitchers();
  EXPECT_EQ(game.PitcherOfTeam[1], 12);

  // With spot starters a single named pitcher counts as a rotation of 0:
  // the spot starter takes over whenever the draw is above 0.
  SetUp();
  settings.SpotStartersOption = "Y";
  settings.HomePitcherOption = "2";
  ChooseStartingPitchers();
  const long home = game.PitcherOfTeam[2];
  EXPECT_TRUE(home == 15 || home == 16) << home;
}

TEST_F(RotationTest, SpotStarterDrawSkipsTiredPitchersInAStatisticsRun) {
  // Every spot starter needs rest: after four draws the rotation man starts.
  Staff(1, 7);
  Player(14, 1).ListedPositionGames[1] = 0;  // the fifth man is always replaced
  Player(15, 1).ListedPositionGames[1] = 0;  // and only slot 16 can be drawn
  settings.VisitorSpotStarters = "Y";
  settings.StatFileBase = "SEASON";
  settings.DaysOffRule = true;
  statsServices.PitchingStatsLoaded = true;
  statsServices.LoadedRestDays(15, 1) = 2;
  statsServices.LoadedRestDays(16, 1) = 1;
  for (int g = 0; g < 5; ++g) ChooseStartingPitchers();
  EXPECT_EQ(game.PitcherOfTeam[1], 14);

  // A rested spot starter is taken.
  statsServices.LoadedRestDays(16, 1) = 0;
  for (int g = 0; g < 5; ++g) ChooseStartingPitchers();
  EXPECT_EQ(game.PitcherOfTeam[1], 16);
}

TEST_F(RotationTest, ChooseStartingPitchersPutsBothStartersIn) {
  game.np[1] = 4;
  game.iyp(1, 1) = 99;
  ChooseStartingPitchers();
  for (long t = 1; t <= 2; ++t) {
    EXPECT_EQ(game.PitcherOfTeam[t], 10);
    EXPECT_EQ(game.np[t], 1);
    EXPECT_EQ(game.iyp(1, t), 10);
    EXPECT_GT(rotation.StaminaFactor[t], 0.8f);
  }
}

TEST_F(RotationTest, StarterStaminaFollowsTheBellCurveOfOneDraw) {
  for (float gps : {2.0f, 3.0f}) {
    teams.GamesPerStart[1] = gps;
    const double k = gps < 2.5f ? 0.19 : 0.205;
    float lo = 9, hi = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      platform::SeedRandom(seed);
      const double u = platform::Uniform();
      platform::SeedRandom(seed);
      game.np[1] = 1;
      SetPitcherStamina(1);
      const float f = rotation.StaminaFactor[1];
      const double want =
          std::pow(2.71, -std::pow(std::fabs(u - 0.5), 0.3)) / (k * std::sqrt(2 * 3.14159));
      EXPECT_NEAR(f, want, 1e-4) << "u " << u;
      lo = std::min(lo, f);
      hi = std::max(hi, f);
    }
    // At most about 2.100 / 1.946 (the middle), at least 0.934 / 0.866.
    EXPECT_LE(hi, gps < 2.5f ? 2.101f : 1.947f);
    EXPECT_GT(hi, 1.5f);
    EXPECT_GE(lo, gps < 2.5f ? 0.933f : 0.865f);
    EXPECT_LT(lo, 1.0f);
  }
  // u = 0.25 gives about 1.088 and 1.008.
  EXPECT_NEAR(std::pow(2.71, -std::pow(0.25, 0.3)) / (0.19 * std::sqrt(2 * 3.14159)), 1.088, 1e-3);
}

TEST_F(RotationTest, RelieverStaminaDependsOnTheInning) {
  struct Case {
    long inning;
    int lowTenths, highTenths;
  };
  const Case cases[] = {{1, 10, 20}, {5, 10, 20}, {6, 9, 16}, {7, 9, 16}, {8, 8, 14}, {12, 8, 14}};
  for (const auto& c : cases) {
    game.np[1] = 2;
    game.Inning = c.inning;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
      SetPitcherStamina(1);
      seen.insert(static_cast<int>(std::lround(rotation.StaminaFactor[1] * 10)));
    }
    std::set<int> want;
    for (int v = c.lowTenths; v <= c.highTenths; ++v) want.insert(v);
    EXPECT_EQ(seen, want) << "inning " << c.inning;
  }
}

// A series of games for a shipped team (or, until the sample league is
// there, the fixture team): the starters cycle through the rotation, and a
// run resumed from the .ROT records goes on where it stopped.
TEST_F(RotationTest, TheRotationCyclesThroughASeries) {
  long staff = 7;
  std::string file = "HAWKS.DAT";
  const std::vector<std::string> shipped = testing_support::ShippedTeamFiles();
  if (shipped.size() >= 2) {
    settings.DataPath = testing_support::ShippedDataPath();
    InitTeamArrays();
    for (long t = 1; t <= 2; ++t) {
      const std::string& name = shipped[static_cast<size_t>(t - 1)];
      ASSERT_TRUE(testing_support::LoadTeamFile(name, t)) << name;
    }
    file = teams.TeamFile[1];
    staff = teams.LastPitcherSlot[1] - 9;
  }
  const long n = std::min(5L, staff);
  const long n2 = std::min(5L, teams.LastPitcherSlot[2] - 9);

  std::vector<long> starters;
  for (int g = 0; g < 8; ++g) {
    ChooseStartingPitchers();
    starters.push_back(game.PitcherOfTeam[1]);
    EXPECT_EQ(game.PitcherOfTeam[2], 10 + g % n2) << "game " << g + 1;
  }

  // The schedule is interrupted: the table goes to the restart file and
  // comes back.
  std::vector<std::string> saved;
  for (long i = 1; i <= rotation.RotationCount; ++i)
    saved.push_back(EncodeRotationRecord(rotation.RotationTable[i]));
  ClearRotationTable();
  for (const auto& bytes : saved) AddRotationRecord(DecodeRotationRecord(bytes));
  for (int g = 8; g < 12; ++g) {
    ChooseStartingPitchers();
    starters.push_back(game.PitcherOfTeam[1]);
  }

  for (size_t g = 0; g < starters.size(); ++g)
    EXPECT_EQ(starters[g], 10 + static_cast<long>(g) % n) << file << " game " << g + 1;
  EXPECT_EQ(rotation.RotationCount, 2);
}

}  // namespace

namespace {

// A record of the table with the key as stored (12 characters).
RotationRecord Keyed(const std::string& key) {
  RotationRecord r;
  r.TeamKey = key;
  r.TeamKey.resize(12, ' ');
  return r;
}

}  // namespace

// A record found is given again while the keys it was found among stand;
// any change of the table that could change the answer is seen: records
// added, a key rewritten before or at the record found, the table emptied
// and filled again in another order (as the restart file does).
TEST_F(RotationTest, ARecordFoundStaysTheAnswerOnlyWhileTheTableAllowsIt) {
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* name;  // looked for after the change
    long expected;
  };
  const Step steps[] = {
      {"none yet", [] {}, "OWLS.DAT", 0},
      {"the team's record added", [] { AddRotationRecord(Keyed("OWLS.DAT")); }, "owls.dat", 3},
      {"asked again", [] {}, "OWLS.DAT", 3},
      {"another team added after it", [] { AddRotationRecord(Keyed("WRENS.DAT")); }, "OWLS.DAT", 3},
      {"an earlier record takes the team's key",
       [] { rotation.RotationTable[2].TeamKey = Keyed("Owls.dat").TeamKey; }, "OWLS.DAT", 2},
      {"that record given back to its team",
       [] { rotation.RotationTable[2].TeamKey = Keyed("CROWS.DAT").TeamKey; }, "OWLS.DAT", 3},
      {"the team's own key rewritten",
       [] { rotation.RotationTable[3].TeamKey = Keyed("ROBINS.DAT").TeamKey; }, "OWLS.DAT", 0},
      {"the table filled again in another order",
       [] {
         ClearRotationTable();
         for (const char* k : {"WRENS.DAT", "OWLS.DAT", "HAWKS.DAT"}) AddRotationRecord(Keyed(k));
       },
       "OWLS.DAT", 2},
      {"the table emptied", [] { ClearRotationTable(); }, "OWLS.DAT", 0},
      {"a record and the count set from outside",
       [] {
         rotation.RotationTable[1] = Keyed("OWLS.DAT");
         rotation.RotationCount = 1;
       },
       "OWLS.DAT", 1},
      {"a name of more than 12 characters", [] { AddRotationRecord(Keyed("OWLSOFTHENORTH")); },
       "owlsofthenorth.dat", 2},
  };
  AddRotationRecord(Keyed("HAWKS.DAT"));
  AddRotationRecord(Keyed("CROWS.DAT"));
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(FindRotationRecord(s.name), s.expected) << s.what;
    // The same answer as a search of a table seen for the first time.
    const std::vector<RotationLookup> kept = rotation.Lookups;
    rotation.Lookups.clear();
    EXPECT_EQ(FindRotationRecord(s.name), s.expected) << s.what << " (searched afresh)";
    rotation.Lookups = kept;
  }
}
