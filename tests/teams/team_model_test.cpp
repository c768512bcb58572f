/*
 * Exercises the roster operations on two full rosters in the global `teams`, with `game` saying
 * who is in the field and who pitches. The fixture gives every slot a record computed from its
 * team and slot number, so the expected record of an untouched slot can be rebuilt at will instead
 * of saved. A test overwrites the few fields it cares about, makes its calls and compares whole
 * records or single tables. Refusals are seen through the console device, which takes a queued key
 * and keeps the text shown.
 */
#include "teams/team_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "support/console_fixture.h"

namespace {

// A record with every one of its fields set from `seed`, so that two records
// made from different seeds differ in every field.
PlayerRecord MadeRecord(long seed) {
  // Each number has its own offset from the seed, so two numeric fields mixed up within one record
  // show as well: seed 115 gives 118 hits but 119 doubles.
  PlayerRecord p;
  // Odd seeds are used, even ones not: slot 5 of team 1 has seed 105 and starts out used, slot 8
  // with 108 does not.
  p.PlayerUsed = seed % 2 == 1;
  p.PlayerName = "Name" + std::to_string(seed) + ", First";
  p.PlatoonMark = std::string(1, static_cast<char>('a' + seed % 26));
  p.PlayerHand = std::string(1, static_cast<char>('A' + seed % 26));
  p.PitcherHittingGrade = std::string(1, static_cast<char>('B' + seed % 20));
  p.PlayerStatId = seed;
  p.PlayerPosition = seed + 1;
  p.DatAtBatsOrInnings = seed + 2;
  p.DatHits = seed + 3;
  p.DatDoubles = seed + 4;
  p.DatTriples = seed + 5;
  p.DatHomeRuns = seed + 6;
  p.DatWalks = seed + 7;
  p.HitByPitchGrade = std::string(1, static_cast<char>('C' + seed % 20));
  p.DatStrikeouts = seed + 8;
  p.DatRbiOrEra = seed + 9;
  p.DatDefenseOrWins = seed + 10;
  p.DatStolenBasesOrLosses = seed + 11;
  p.DatCaughtStealingOrSaves = seed + 12;
  p.DatGames = seed + 13;
  for (long k = 1; k <= ListedPairCount; ++k) {
    p.ListedPosition[k] = seed + 20 + k;
    p.ListedPositionGames[k] = seed + 30 + k;
  }
  p.Speed = seed + 14;
  return p;
}

// Every field of the two records, compared one by one.
void ExpectSameRecord(const PlayerRecord& a, const PlayerRecord& b) {
  EXPECT_EQ(a.PlayerUsed, b.PlayerUsed);
  EXPECT_EQ(a.PlayerName, b.PlayerName);
  EXPECT_EQ(a.PlatoonMark, b.PlatoonMark);
  EXPECT_EQ(a.PlayerHand, b.PlayerHand);
  EXPECT_EQ(a.PitcherHittingGrade, b.PitcherHittingGrade);
  EXPECT_EQ(a.PlayerStatId, b.PlayerStatId);
  EXPECT_EQ(a.PlayerPosition, b.PlayerPosition);
  EXPECT_EQ(a.DatAtBatsOrInnings, b.DatAtBatsOrInnings);
  EXPECT_EQ(a.DatHits, b.DatHits);
  EXPECT_EQ(a.DatDoubles, b.DatDoubles);
  EXPECT_EQ(a.DatTriples, b.DatTriples);
  EXPECT_EQ(a.DatHomeRuns, b.DatHomeRuns);
  EXPECT_EQ(a.DatWalks, b.DatWalks);
  EXPECT_EQ(a.HitByPitchGrade, b.HitByPitchGrade);
  EXPECT_EQ(a.DatStrikeouts, b.DatStrikeouts);
  EXPECT_EQ(a.DatRbiOrEra, b.DatRbiOrEra);
  EXPECT_EQ(a.DatDefenseOrWins, b.DatDefenseOrWins);
  EXPECT_EQ(a.DatStolenBasesOrLosses, b.DatStolenBasesOrLosses);
  EXPECT_EQ(a.DatCaughtStealingOrSaves, b.DatCaughtStealingOrSaves);
  EXPECT_EQ(a.DatGames, b.DatGames);
  for (long k = 0; k <= ListedPairCount; ++k) {
    EXPECT_EQ(a.ListedPosition[k], b.ListedPosition[k]) << "pair " << k;
    EXPECT_EQ(a.ListedPositionGames[k], b.ListedPositionGames[k]) << "pair " << k;
  }
  EXPECT_EQ(a.Speed, b.Speed);
}

// Starts each test with both rosters full and leaves default models behind, because `teams` and
// `game` are globals that outlive the test.
class TeamModelTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    // Both teams: every slot loaded with its own line.
    for (long t = 1; t <= 2; ++t) {
      for (long s = 1; s <= RosterSlots; ++s) {
        // Seeds run from 101 to 151 and from 201 to 251. The stat id equals the seed, not the slot
        // number; tests that need small ids set them.
        teams.Roster(s, t) = MadeRecord(100 * t + s);
        teams.StatName(s, t) = teams.Roster(s, t).PlayerName;
      }
      // Closes the staff at slot 20, so the bench starts at 21.
      teams.LastPitcherSlot[t] = 20;
    }
  }

  void TearDown() override {
    teams = TeamModel{};
    game = GameState{};
    ConsoleFixture::TearDown();
  }

  // Every page shown since the test began.
  std::string ShownText() const { return device.PresentedText(); }


  // Gives slots 1..9 of the team positions, in batting order.
  static void SetLineup(long team, const std::vector<long>& positions) {
    for (size_t i = 0; i < positions.size(); ++i) {
      teams.Roster(static_cast<long>(i) + 1, team).PlayerPosition = positions[i];
    }
  }
};

TEST_F(TeamModelTest, PlayerSwitchExchangesEveryFieldOfTheRecord) {
  // Copies, not references: the exchange overwrites both slots, and a reference would show the new
  // contents instead of the expected old ones.
  const PlayerRecord two = teams.Roster(2, 1);
  const PlayerRecord fifteen = teams.Roster(15, 1);
  teams.PitcherBatHits(15, 1) = 7;
  game = GameState{};

  PlayerSwitch(2, 15, 1);

  // Seeds 102 and 115 differ in parity and in both letter remainders, so every field MadeRecord
  // sets is distinct and one left out of the exchange fails here.
  ExpectSameRecord(teams.Roster(2, 1), fifteen);
  ExpectSameRecord(teams.Roster(15, 1), two);
  // 115 is 100 * 1 + 15, the id slot 15 had. The id travels with the player, which is why the
  // tables keyed by it need not move.
  EXPECT_EQ(teams.Roster(2, 1).PlayerStatId, 115);
  // Tables by stat id and by staff slot stay where they are.
  EXPECT_EQ(teams.StatName(2, 1), two.PlayerName);
  EXPECT_EQ(teams.StatName(15, 1), fifteen.PlayerName);
  EXPECT_EQ(teams.PitcherBatHits(15, 1), 7);
  // The other team is untouched.
  ExpectSameRecord(teams.Roster(2, 2), MadeRecord(202));
  ExpectSameRecord(teams.Roster(15, 2), MadeRecord(215));
  EXPECT_EQ(ShownText().find("Bad call"), std::string::npos);
}

TEST_F(TeamModelTest, PlayerSwitchOfASlotWithItselfChangesNothing) {
  // With both slots the same, an exchange that moves a record out and back could end with an
  // emptied one.
  PlayerSwitch(3, 3, 1);
  ExpectSameRecord(teams.Roster(3, 1), MadeRecord(103));
}

TEST_F(TeamModelTest, PlayerSwitchRefusesBadSlotsAndTeams) {
  struct Case {
    long slot1, slot2, team;
    std::string message;
  };
  // A number in a message has a blank where a minus sign would stand, hence `P1= 0` but `P1=-1`.
  // Slot 0 exists in the table, yet it is refused as a player to move.
  const Case cases[] = {
      {0, 5, 1, "Bad call to player switch: P1= 0"},
      {-1, 5, 1, "Bad call to player switch: P1=-1"},
      {52, 0, 1, "Bad call to player switch: P1= 52"},  // the first check wins
      {5, 52, 1, "Bad call to player switch: P2= 52"},
      {5, 0, 2, "Bad call to player switch: P2= 0"},
      {5, 6, 3, "Bad call to player switch: team= 3"},
      {5, 6, 0, "Bad call to player switch: team= 0"},
  };
  // A move along the roster makes the same checks.
  for (auto change : {&PlayerSwitch, &MovePlayerRecord}) {
    for (const Case& c : cases) {
      // Queued before the call, since the refusal reads a key before it returns.
      device.Key(13);
      // Drops the pages of the case before, whose message could otherwise satisfy the search
      // below.
      device.ClearPresented();
      change(c.slot1, c.slot2, c.team);
      EXPECT_EQ(device.PendingEvents(), 0u) << "the message waits for a key";
      EXPECT_NE(ShownText().find(c.message), std::string::npos) << c.message;
      for (long t = 1; t <= 2; ++t) {
        ExpectSameRecord(teams.Roster(5, t), MadeRecord(100 * t + 5));
        ExpectSameRecord(teams.Roster(6, t), MadeRecord(100 * t + 6));
      }
    }
  }
}

// A record moved along the roster leaves every slot of both teams as the
// exchanges of neighbours from one slot to the other do, names kept in the
// string itself and names too long for that alike.
// Runs of equal records (the empty slots after the bench, a player listed
// twice) move as well as records that all differ.
TEST_F(TeamModelTest, MovePlayerRecordIsARunOfNeighbourExchanges) {
  // Odd slots get names long enough for heap storage and even ones keep short names, so exchanges
  // of neighbours mix both kinds of string.
  for (long s = 1; s <= RosterSlots; s += 2)
    teams.Roster(s, 1).PlayerName += " with a name too long to keep in place";
  const TeamModel allDifferent = teams;
  // Makes slots 25 to 51 a long run of empties, marked at slot 40 by the flag set next: a shortcut
  // that skips equal neighbours must still carry that flag to the right slot.
  for (long s = 25; s <= RosterSlots; ++s) EmptyPlayerRecord(teams.Roster(s, 1));
  teams.Roster(40, 1).PlayerUsed = true;  // equal but for the used flag
  for (long s = 5; s <= 7; ++s) teams.Roster(s, 1) = MadeRecord(5);
  const TeamModel withRuns = teams;
  // Up, down, across the whole roster, between neighbours, and from 7 to itself. 51 to 41 stops
  // just short of the marked slot 40, while 51 to 40 ends on it.
  const std::pair<long, long> moves[] = {{9, 5},   {5, 9},   {21, 51}, {51, 21}, {1, 51},
                                         {51, 1},  {50, 51}, {8, 7},   {7, 7},   {51, 41},
                                         {51, 40}, {30, 51}, {25, 51}, {7, 1},   {5, 8}};
  for (const TeamModel* start : {&allDifferent, &withRuns}) {
    for (const auto& [from, to] : moves) {
      SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) +
                   (start == &withRuns ? " with runs" : ""));
      teams = *start;
      const long step = from < to ? 1 : -1;
      // The reference result. From 9 to 5 this exchanges 9-8, 8-7, 7-6 and 6-5: the record of slot
      // 9 lands in 5 and those of 5 to 8 each go up one slot. With equal ends nothing is
      // exchanged.
      for (long s = from; s != to; s += step) PlayerSwitch(s, s + step, 1);
      const TeamModel exchanged = teams;
      teams = *start;
      MovePlayerRecord(from, to, 1);
      // Slot 0 and the other team are compared too, to catch a write outside the moved stretch.
      for (long t = 1; t <= 2; ++t)
        for (long s = 0; s <= RosterSlots; ++s)
          ExpectSameRecord(teams.Roster(s, t), exchanged.Roster(s, t));
    }
  }
  EXPECT_EQ(ShownText().find("Bad call"), std::string::npos);
}

TEST_F(TeamModelTest, CopyPlayerLineGivesTheBattingLineAndKeepsWhoHeIs) {
  const PlayerRecord source = teams.Roster(30, 1);
  const PlayerRecord before = teams.Roster(9, 1);
  CopyPlayerLine(30, 9, 1);
  const PlayerRecord& p = teams.Roster(9, 1);
  // Copied.
  EXPECT_EQ(p.DatAtBatsOrInnings, source.DatAtBatsOrInnings);
  EXPECT_EQ(p.DatHits, source.DatHits);
  EXPECT_EQ(p.DatHomeRuns, source.DatHomeRuns);
  EXPECT_EQ(p.DatStrikeouts, source.DatStrikeouts);
  EXPECT_EQ(p.DatWalks, source.DatWalks);
  EXPECT_EQ(p.DatDoubles, source.DatDoubles);
  EXPECT_EQ(p.DatTriples, source.DatTriples);
  EXPECT_EQ(p.DatRbiOrEra, source.DatRbiOrEra);
  EXPECT_EQ(p.PlayerHand, source.PlayerHand);
  EXPECT_EQ(p.DatDefenseOrWins, source.DatDefenseOrWins);
  EXPECT_EQ(p.DatStolenBasesOrLosses, source.DatStolenBasesOrLosses);
  EXPECT_EQ(p.DatCaughtStealingOrSaves, source.DatCaughtStealingOrSaves);
  EXPECT_EQ(p.Speed, source.Speed);
  for (long k = 1; k <= ListedPairCount; ++k) {
    EXPECT_EQ(p.ListedPosition[k], source.ListedPosition[k]);
    EXPECT_EQ(p.ListedPositionGames[k], source.ListedPositionGames[k]);
  }
  // Kept.
  EXPECT_EQ(p.PlayerName, before.PlayerName);
  EXPECT_EQ(p.PlatoonMark, before.PlatoonMark);
  EXPECT_EQ(p.PitcherHittingGrade, before.PitcherHittingGrade);
  EXPECT_EQ(p.HitByPitchGrade, before.HitByPitchGrade);
  EXPECT_EQ(p.PlayerStatId, before.PlayerStatId);
  EXPECT_EQ(p.PlayerPosition, before.PlayerPosition);
  // Games stay with the destination although most other statistics move over: they remain 109 + 13
  // = 122 and do not become 143.
  EXPECT_EQ(p.DatGames, before.DatGames);
  EXPECT_EQ(p.PlayerUsed, before.PlayerUsed);
  // The source is unchanged.
  ExpectSameRecord(teams.Roster(30, 1), source);
}

// The answer is the first batting slot of the team in the field that holds the position. Position
// 1 gives CurrentPitcher even with a 1 in slot 9, and a position nobody holds gives 9, so a result
// of 9 does not prove that slot 9 plays there.
TEST_F(TeamModelTest, SlotOfPosition) {
  struct Case {
    std::vector<long> lineup;
    long position;
    long slot;
  };
  const std::vector<long> full{8, 4, 9, 3, 7, 5, 2, 6, 1};
  const Case cases[] = {
      {full, 1, 14},  // the pitcher: CurrentPitcher
      {full, 4, 2},
      {full, 6, 8},
      {{8, 4, 9, 3, 7, 5, 2, 10, 1}, 6, 9},  // no shortstop: 9
      {{8, 4, 9, 3, 7, 5, 2, 10, 6}, 6, 9},  // shortstop in slot 9
      {{8, 4, 9, 4, 7, 5, 2, 6, 1}, 4, 2},   // the first of two
      {{8, 4, 9, 3, 7, 5, 2, 6, 1}, 10, 9},  // no designated hitter
  };
  game.TeamInField = 2;
  game.CurrentPitcher = 14;
  for (const Case& c : cases) {
    SetLineup(2, c.lineup);
    // Were this team asked, position 6 would come back as slot 1 instead of 8.
    SetLineup(1, {6, 6, 6, 6, 6, 6, 6, 6, 6});  // the batting team is never asked
    EXPECT_EQ(SlotOfPosition(c.position), c.slot) << "position " << c.position;
  }
}

// Slots are scanned upwards until the name and the position match. A position of 0 accepts any,
// and a result of 0 means no match. The scan ends at the first slot whose name is empty or sorts
// below "!".
TEST_F(TeamModelTest, FindPlayerByName) {
  teams.Roster(4, 1).PlayerName = "Baker, Al";
  teams.Roster(4, 1).PlayerPosition = 5;
  teams.Roster(7, 1).PlayerName = "Baker, Al";
  teams.Roster(7, 1).PlayerPosition = 2;
  teams.Roster(40, 1).PlayerName = "";           // end of the filled slots
  teams.Roster(45, 1).PlayerName = "Late, Lou";  // after it: never found
  struct Case {
    long first, last;
    std::string name;
    long position;
    long slot;
  };
  // With position 2 the Baker in slot 4 is passed over, since he is at 5, and the search goes on
  // to slot 7; a range ending at 6 then finds nobody. Starting at 41 steps past the empty slot 40,
  // so slot 45 becomes reachable.
  const Case cases[] = {
      {1, 51, "Baker, Al", 0, 4},      {1, 51, "Baker, Al", 2, 7},
      {5, 51, "Baker, Al", 0, 7},      {1, 6, "Baker, Al", 2, 0},
      {1, 51, "Baker, Al", 9, 0},      {1, 51, "baker, al", 0, 0},  // exact comparison
      {1, 51, "Late, Lou", 0, 0},      {41, 51, "Late, Lou", 0, 45},
      {1, 51, "Nobody, At All", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindPlayerByName(c.first, c.last, 1, c.name, c.position), c.slot)
        << c.name << " " << c.first << ".." << c.last << " pos " << c.position;
  }
  // A name starting below "!" also ends the filled slots.
  teams.Roster(2, 1).PlayerName = " Blank, Start";
  EXPECT_EQ(FindPlayerByName(1, 51, 1, "Baker, Al", 0), 0);
}

// On the bench, the used flag of the first entry with the name decides. Staff entries do not
// count, so a used pitcher still reads as unused, and so does a name found nowhere. The line-up
// player in slot 3 reads as used.
TEST_F(TeamModelTest, IsUnusedReserve) {
  teams.LastPitcherSlot[1] = 20;
  teams.Roster(3, 1).PlayerName = "Starter, Sam";
  teams.Roster(22, 1).PlayerName = "Bench, Ben";
  teams.Roster(22, 1).PlayerUsed = false;
  teams.Roster(25, 1).PlayerName = "Used, Ulf";
  teams.Roster(25, 1).PlayerUsed = true;
  teams.Roster(27, 1).PlayerName = "Twice, Tom";
  teams.Roster(27, 1).PlayerUsed = true;
  // The same name further down with the opposite flag: taking the last match instead of the first
  // would turn the answer to true.
  teams.Roster(29, 1).PlayerName = "Twice, Tom";
  teams.Roster(29, 1).PlayerUsed = false;
  teams.Roster(12, 1).PlayerName = "Staff, Stu";  // a pitcher, not on the bench
  teams.Roster(12, 1).PlayerUsed = true;
  struct Case {
    std::string name;
    bool unused;
  };
  const Case cases[] = {
      {"Starter, Sam", false}, {"Bench, Ben", true},
      {"Used, Ulf", false},    {"Twice, Tom", false},  // the first bench slot with the name decides
      {"Staff, Stu", true},    {"Nowhere, Ned", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUnusedReserve(c.name, 1), c.unused) << c.name;
}

TEST_F(TeamModelTest, CanPlayPositionLooksAtTheFourListedPositions) {
  PlayerRecord& p = teams.Roster(5, 1);
  p.ListedPosition[1] = 6;
  // Zeros between the two real entries: a search that stopped at the first empty pair would miss
  // the 8 in the fourth.
  p.ListedPosition[2] = 0;
  p.ListedPosition[3] = 0;
  p.ListedPosition[4] = 8;
  p.ListedPosition[0] = 3;  // not one of the pairs
  for (long pos = 1; pos <= 10; ++pos) {
    EXPECT_EQ(CanPlayPosition(pos, 5, 1), pos == 6 || pos == 8) << pos;
  }
}

// The rule is not symmetric: place 3 accepts a player whose own position is 5, but place 5 does
// not accept a 3. Places 7 to 9 accept one another, while 1, 10 and 0 accept nobody, not even
// their own number.
TEST_F(TeamModelTest, PositionFallbackRule) {
  struct Case {
    long place;
    std::vector<long> allowed;
  };
  const Case cases[] = {
      {1, {}},        {2, {2}},       {3, {3, 5}},    {4, {4, 6}}, {5, {5, 6}}, {6, {6}},
      {7, {7, 8, 9}}, {8, {7, 8, 9}}, {9, {7, 8, 9}}, {10, {}},    {0, {}},
  };
  for (const Case& c : cases) {
    for (long own = 0; own <= 10; ++own) {
      const bool expected = std::find(c.allowed.begin(), c.allowed.end(), own) != c.allowed.end();
      EXPECT_EQ(PositionFallbackAllows(c.place, own), expected)
          << "place " << c.place << " own " << own;
    }
  }
}

TEST_F(TeamModelTest, SlotHistory) {
  teams.Roster(4, 1).PlayerStatId = 12;
  teams.Roster(1, 2).PlayerStatId = 3;
  // Starts each history with the id of the player now in the slot. Slot 9 still has the fixture's
  // id 109, of which the last two characters remain.
  ResetSlotHistory();
  EXPECT_EQ(teams.BattingSlotHistory(4, 1), "12");
  EXPECT_EQ(teams.BattingSlotHistory(1, 2), "03");
  EXPECT_EQ(teams.BattingSlotHistory(9, 1), "09");

  // A one-digit id needs its zero: without it 12, 7 and 41 would run together as 12741 and could
  // not be cut into pairs again.
  AddSlotHistory(4, 1, 7);
  EXPECT_EQ(teams.BattingSlotHistory(4, 1), "1207");
  AddSlotHistory(4, 1, 41);
  EXPECT_EQ(teams.BattingSlotHistory(4, 1), "120741");
  // Slots above the batting order have no history.
  AddSlotHistory(10, 1, 5);
  AddSlotHistory(0, 1, 5);
  EXPECT_EQ(teams.BattingSlotHistory(0, 1), "");
  for (long s = 1; s <= 9; ++s) {
    if (s != 4) {
      EXPECT_EQ(teams.BattingSlotHistory(s, 1), "0" + std::to_string(s));
    }
  }
  // A stat id is always two characters, the last two of an odd one.
  const std::pair<long, const char*> ids[] = {{0, "00"},   {9, "09"},   {10, "10"}, {99, "99"},
                                              {100, "00"}, {123, "23"}, {-3, "-3"}};
  for (const auto& [id, text] : ids) {
    teams.Roster(2, 2).PlayerStatId = id;
    // Reset replaces the old text, so each id starts from two characters and the append after it
    // makes four.
    ResetSlotHistory();
    EXPECT_EQ(teams.BattingSlotHistory(2, 2), text) << id;
    AddSlotHistory(2, 2, id);
    EXPECT_EQ(teams.BattingSlotHistory(2, 2), std::string(text) + text) << id;
  }
}

// Emptied and kept values alike are first set to something other than their defaults, so both a
// forgotten clear and a clear too many are noticed.
TEST_F(TeamModelTest, InitTeamArraysEmptiesTheModelButNotThePerGameOrLoaderValues) {
  teams.Roster(6, 1).PlayerUsed = true;
  teams.SameLastName(6, 1) = true;
  teams.PitcherBatAtBats(12, 2) = 40;
  teams.PrimaryPosition(6, 1) = 4;
  teams.StatHand(6, 1) = "L";
  teams.BattingSlotHistory(3, 2) = "0312";
  teams.TeamName[1] = "24Harbor";
  teams.TeamLeague[1] = "A";
  teams.TeamSeason[1] = "2024";
  teams.TeamCentury[1] = "20";
  teams.TeamDivision[1] = "E";
  teams.TeamWonLost[1] = "90-72";
  teams.TeamLogoFile[1] = "logo.bmp";
  teams.LastPitcherSlot[1] = 21;
  teams.FemaleTeam[1] = true;
  teams.DHRule[1] = -1;
  teams.TeamColor[1] = 31;
  teams.TeamFile[1] = "HARBOR.DAT";
  game.ScoreCardCount = 17;

  InitTeamArrays();

  // Every record is as new but for its used flag.
  for (long t = 0; t <= 2; ++t)
    for (long s = 0; s <= RosterSlots; ++s) {
      // The expected record takes over the actual used flag, so the comparison judges all the
      // other fields, slot 0 and team 0 included.
      PlayerRecord empty;
      empty.PlayerUsed = teams.Roster(s, t).PlayerUsed;
      EXPECT_TRUE(teams.Roster(s, t) == empty) << "slot " << s << " of team " << t;
    }
  EXPECT_EQ(teams.Roster(6, 1).PlayerName, "");
  EXPECT_EQ(teams.Roster(6, 1).PlayerStatId, 0);
  EXPECT_EQ(teams.Roster(6, 1).ListedPosition[2], 0);
  EXPECT_EQ(teams.Roster(6, 1).Speed, 0);
  EXPECT_TRUE(teams.Roster(6, 1).PlayerUsed);  // per-game, emptied before each game elsewhere
  EXPECT_FALSE(teams.Roster(8, 1).PlayerUsed);
  EXPECT_TRUE(teams.Roster(5, 1).PlayerUsed);  // made used by the fixture
  EXPECT_TRUE(teams.SameLastName(6, 1));
  EXPECT_EQ(teams.PitcherBatAtBats(12, 2), 0);
  EXPECT_EQ(teams.PrimaryPosition(6, 1), 0);
  EXPECT_EQ(teams.StatHand(6, 1), "");
  EXPECT_EQ(teams.StatName(6, 1), "");
  EXPECT_EQ(teams.BattingSlotHistory(3, 2), "");
  EXPECT_EQ(teams.TeamName[1], "");
  EXPECT_EQ(teams.TeamLeague[1], "");
  EXPECT_EQ(teams.TeamSeason[1], "");
  EXPECT_EQ(teams.TeamCentury[1], "");
  EXPECT_EQ(teams.TeamDivision[1], "");
  EXPECT_EQ(teams.TeamWonLost[1], "");
  EXPECT_EQ(teams.TeamLogoFile[1], "");
  // These five values survive and stay until something else writes them; a caller must not count
  // on InitTeamArrays to reset them.
  EXPECT_EQ(teams.LastPitcherSlot[1], 21);
  EXPECT_TRUE(teams.FemaleTeam[1]);
  EXPECT_EQ(teams.DHRule[1], -1);
  EXPECT_EQ(teams.TeamColor[1], 31);
  EXPECT_EQ(teams.TeamFile[1], "HARBOR.DAT");
  EXPECT_EQ(game.ScoreCardCount, 0);
}

// Index 0 is legal for slot and team, so functions that need a real player have to refuse it
// themselves. The staff table refuses slot 9 below and 36 above, so a line-up slot cannot index it
// by mistake.
TEST_F(TeamModelTest, TablesRefuseIndexesOutsideTheirRanges) {
  EXPECT_THROW(teams.Roster(52, 1), TableIndexError);
  EXPECT_THROW(teams.Roster(1, 3), TableIndexError);
  EXPECT_THROW(teams.PitcherBatHits(9, 1), TableIndexError);
  EXPECT_THROW(teams.PitcherBatHits(36, 1), TableIndexError);
  EXPECT_THROW(teams.Roster(1, 1).ListedPosition[5], TableIndexError);
  EXPECT_NO_THROW(teams.StatName(0, 0));
}

// The staff is slots 10 to LastPitcherSlot, both included; with 0 as its end the range is empty
// and even slot 10 is refused.
TEST_F(TeamModelTest, IsPitcherSlot) {
  teams.LastPitcherSlot[1] = 18;
  EXPECT_FALSE(IsPitcherSlot(9, 1));
  EXPECT_TRUE(IsPitcherSlot(10, 1));
  EXPECT_TRUE(IsPitcherSlot(18, 1));
  EXPECT_FALSE(IsPitcherSlot(19, 1));
  teams.LastPitcherSlot[2] = 0;  // a staff that was never closed
  EXPECT_FALSE(IsPitcherSlot(10, 2));
}

}  // namespace
