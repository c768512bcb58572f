// The starting-pitcher window: which pitchers it lists and in what order,
// the line of each, the pick and its rest warning, and the spot-starter
// picker that stores the picks in the team's rotation record.
#include "manager/pitcher_picker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager_fixture.h"
#include "season/managed_teams.h"

namespace {

class PitcherPickerTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    pitcherPicker = PitcherPickerState{};
    managedTeams = ManagedTeams{};
    frame.ModeLetter = "M";
    teams.TeamFile[1] = "HAWKS.DAT";
  }

  static std::vector<long> Slots(long team) {
    std::vector<long> slots;
    const std::vector<SlotListEntry> list = BuildStarterList(team);
    for (size_t i = 1; i < list.size(); ++i) slots.push_back(list[i].Slot);
    return slots;
  }

  static void Starts(long slot, long starts) { Player(slot, 1).ListedPositionGames[1] = starts; }

  // A statistics run with the days-off rule, the rest days by slot.
  static void RestRule(std::initializer_list<std::pair<long, long>> rest) {
    settings.StatFileBase = "RUN";
    settings.DaysOffRule = true;
    statsServices.PitchingStatsLoaded = true;
    for (const auto& [slot, days] : rest) statsServices.LoadedRestDays(slot, 1) = days;
  }

  long Select(long row = 4) {
    long chosen = -1;
    SelectStartingPitcher(1, row, chosen);
    return chosen;
  }
};

TEST_F(PitcherPickerTest, StartersAreListedMostStartsFirst) {
  teams.LastPitcherSlot[1] = 20;
  const long starts[] = {12, 30, 5, 22, 30, 0, 8, 0, 17, 0, 0};  // slots 10..20
  for (long s = 10; s <= 20; ++s) Starts(s, starts[s - 10]);
  EXPECT_EQ(Slots(1), (std::vector<long>{11, 14, 13, 18, 10, 16, 12}));
}

TEST_F(PitcherPickerTest, AFewStartersGiveTheFirstFiveStaffSlots) {
  for (long s = 10; s <= 14; ++s) Starts(s, 0);
  Starts(12, 9);
  Starts(17, 4);
  Starts(20, 3);
  EXPECT_EQ(Slots(1), (std::vector<long>{10, 11, 12, 13, 14}));
}

TEST_F(PitcherPickerTest, ShortStaffGivesOnlyItsSlots) {
  teams.LastPitcherSlot[1] = 12;
  EXPECT_EQ(Slots(1), (std::vector<long>{10, 11, 12}));
  teams.LastPitcherSlot[1] = 0;  // a staff that was never closed
  EXPECT_EQ(Slots(1), (std::vector<long>{10, 11}));
}

TEST_F(PitcherPickerTest, OnlyTheFirstTwentyStartersInSlotOrderAreSorted) {
  teams.LastPitcherSlot[1] = 32;
  for (long s = 10; s <= 32; ++s) {
    Pitcher(s, 1, "Arm" + std::to_string(s) + ", Al", 30, 0, 100, 0);
    Starts(s, s);
  }
  const std::vector<long> slots = Slots(1);
  ASSERT_EQ(slots.size(), 20u);
  EXPECT_EQ(slots.front(), 29);
  EXPECT_EQ(slots.back(), 10);
}

TEST_F(PitcherPickerTest, PitcherLineHasItsColumns) {
  PlayerRecord& p = Player(10, 1);
  p.PlayerName = "Hurler, Sam";
  p.PlayerHand = "L";
  p.DatDefenseOrWins = 15;
  p.DatStolenBasesOrLosses = 9;
  p.DatGames = 32;
  p.ListedPositionGames[1] = 31;
  p.DatAtBatsOrInnings = 210;
  p.DatHits = 190;
  p.DatWalks = 60;
  p.DatStrikeouts = 180;
  p.DatRbiOrEra = 321;
  const std::string expected = "  Hurler, Sam        L   15  9 32  31  210  190  60 180 3.21";
  EXPECT_EQ(StartingPitcherLine(10, 1), expected);
  // Rest days show only in a statistics run with the rule.
  statsServices.PitchingStatsLoaded = true;
  statsServices.LoadedRestDays(10, 1) = 3;
  EXPECT_EQ(StartingPitcherLine(10, 1)[0], ' ');
  RestRule({{10, 3}});
  EXPECT_EQ(StartingPitcherLine(10, 1), "3" + expected.substr(1));
  settings.DaysOffRule = false;
  EXPECT_EQ(StartingPitcherLine(10, 1)[0], ' ');
}

TEST_F(PitcherPickerTest, SingleGamePickAndAbort) {
  Starts(12, 40);
  device.KeyCode(KEY_DOWN);
  device.Key(13);
  EXPECT_EQ(Select(), 10);  // 12 first, then 10
  EXPECT_NE(Row(4).find("Select Starting Pitcher for '24Hawks"), std::string::npos);
  EXPECT_NE(Row(4 + 7).find("Dbl-click (or Enter) selection or ESC to Abort"), std::string::npos);
  EXPECT_EQ(Row(5, 10, 20), "  Name              ");
  EXPECT_EQ(Row(6, 10, 15), "  VStarter12, J");
  device.Key(KEY_ESC);
  EXPECT_EQ(Select(), 0);
}

TEST_F(PitcherPickerTest, RotationPickerOutsideManagedRuns) {
  frame.ModeLetter = "S";
  device.Key(KEY_ESC);
  EXPECT_EQ(Select(3), 0);
  EXPECT_NE(Row(3).find("Select Pitching Rotation for '24Hawks"), std::string::npos);
  EXPECT_NE(Row(10).find("ESC When Done"), std::string::npos);
}

TEST_F(PitcherPickerTest, TiredPitcherBringsTheWarningWhileARestedOneIsListed) {
  frame.ModeLetter = "S";
  managedTeams.ManagedTeamCount = 1;
  RestRule({{10, 2}});
  device.Key(13);   // slot 10, tired
  device.Key('n');  // back to the list
  device.KeyCode(KEY_DOWN);
  device.Key(13);  // slot 11, rested
  EXPECT_EQ(Select(), 11);
  EXPECT_EQ(device.Appearances("That pitcher seems to have the day off."), 1);
  device.ClearPresented();
  device.Key(13);
  device.Key('Y');  // keeps him
  EXPECT_EQ(Select(), 10);
  EXPECT_EQ(device.Appearances("That pitcher seems to have the day off."), 1);
}

TEST_F(PitcherPickerTest, NoWarningWhenEveryListedPitcherIsTired) {
  frame.ModeLetter = "S";
  managedTeams.ManagedTeamCount = 1;
  RestRule({{10, 2}, {11, 1}, {12, 4}, {13, 3}, {14, 1}});
  device.Key(13);
  EXPECT_EQ(Select(), 10);
  EXPECT_EQ(device.Appearances("That pitcher seems to have the day off."), 0);
}

TEST_F(PitcherPickerTest, SpotStartersFillTheRotationRecord) {
  frame.ModeLetter = "S";
  settings.HomeSpotStarters = "Y";  // not this team's
  // The highlight stays on the line of the previous pick.
  device.Key(13);
  device.KeyCode(KEY_DOWN);
  device.Key(13);
  device.KeyCode(KEY_DOWN);
  device.Key(13);
  device.Key(KEY_ESC);
  long starter = 0;
  PickSpotStarters(1, starter);
  EXPECT_EQ(starter, 10);
  EXPECT_EQ(pitcherPicker.SpotStarterPicks, 3);
  EXPECT_EQ(settings.RotationCode, "S3");
  const long index = FindRotationRecord("HAWKS.DAT");
  ASSERT_GT(index, 0);
  const RotationRecord& r = rotation.RotationTable[index];
  EXPECT_EQ(r.TeamKey, "HAWKS.DAT   ");
  EXPECT_EQ(r.Method, "S3");
  EXPECT_EQ(r.SpotStarterFlag, " ");
  EXPECT_EQ(r.Pointer, 1);
  EXPECT_EQ(r.Pitcher[1], 10);
  EXPECT_EQ(r.Pitcher[2], 11);
  EXPECT_EQ(r.Pitcher[3], 12);
  EXPECT_EQ(r.Pitcher[4], 0);
  // A second run rewrites the same record.
  settings.VisitorSpotStarters = "Y";
  for (int i = 0; i < 5; ++i) device.Key(13);
  PickSpotStarters(1, starter);
  EXPECT_EQ(FindRotationRecord("HAWKS.DAT"), index);
  EXPECT_EQ(rotation.RotationCount, index);
  EXPECT_EQ(rotation.RotationTable[index].Method, "S5");
  EXPECT_EQ(rotation.RotationTable[index].SpotStarterFlag, "Y");
  EXPECT_EQ(rotation.RotationTable[index].Pitcher[5], 10);  // five picks of the same line
}

TEST_F(PitcherPickerTest, NoPickLeavesTheRotationAlone) {
  frame.ModeLetter = "S";
  device.Key(KEY_ESC);
  long starter = -1;
  PickSpotStarters(1, starter);
  EXPECT_EQ(starter, 0);
  EXPECT_EQ(rotation.RotationCount, 0);
}

}  // namespace
