// The starting-pitcher window: which pitchers it lists and in what order,
// the line of each, the pick and its rest warning, and the spot-starter
// picker that stores the picks in the team's rotation record.
#include "manager/pitcher_picker.h"

#include <gtest/gtest.h>

#include <functional>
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

// The spot-starter picker of a two-team series, driven by keys: the picks,
// then a key for the OK / Clear / Cancel box.
class SpotStarterTest : public PitcherPickerTest {
 protected:
  void SetUp() override {
    PitcherPickerTest::SetUp();
    frame.ModeLetter = "T";
    Starts(15, 10);  // a sixth starter: slots 10-14, then 15
  }

  // Picks the listed pitchers in order (the highlight stays on the line of
  // the previous pick, so each further one is one line down).
  void Pick(int count) {
    for (int i = 0; i < count; ++i) {
      if (i > 0) device.KeyCode(KEY_DOWN);
      device.Key(KEY_ENTER);
    }
    device.Key(KEY_ESC);  // done: the box
  }

  long Run() {
    long starter = -1;
    PickSpotStarters(1, starter);
    return starter;
  }

  // A row of the screen the box waited on (the last wait of the picker).
  std::string BoxRow(int row, int col, int length) const {
    return device.WaitRow(device.WaitCount() - 1, row).substr(static_cast<size_t>(col - 1),
                                                              static_cast<size_t>(length));
  }

  static const RotationRecord& Record() {
    const long index = FindRotationRecord("HAWKS.DAT");
    EXPECT_GT(index, 0);
    return rotation.RotationTable[index];
  }
  static std::vector<long> Pitchers() {
    std::vector<long> slots;
    for (long k = 1; k <= RotationEntryCount; ++k) slots.push_back(Record().Pitcher[k]);
    return slots;
  }
};

TEST_F(SpotStarterTest, PicksShowInTheSelectedWindowAndOKStoresThem) {
  settings.HomeSpotStarters = "Y";  // not this team's
  Pick(3);
  device.Key('o');
  EXPECT_EQ(Run(), 10);
  // When the box asks: the names picked under the list, the three buttons.
  EXPECT_EQ(BoxRow(18, 30, 21), "\xDA\xC4\xC4\xC4\xC4\xB4Selected\xC3\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(BoxRow(24, 30, 1) + BoxRow(24, 50, 1), "\xC0\xD9");
  EXPECT_EQ(BoxRow(19, 32, 18), "VStarter10, Jo    ");
  EXPECT_EQ(BoxRow(20, 32, 18), "VStarter11, Jo    ");
  EXPECT_EQ(BoxRow(21, 32, 18), "VStarter12, Jo    ");
  EXPECT_EQ(BoxRow(22, 32, 18), std::string(18, ' '));
  EXPECT_EQ(BoxRow(2, 35, 6), " [O]K ");
  EXPECT_EQ(BoxRow(4, 35, 9), " C[L]ear ");
  EXPECT_EQ(BoxRow(6, 35, 10), " [C]ancel ");
  EXPECT_EQ(device.WaitCell(device.WaitCount() - 1, 19, 32).attr, colors.MutedColor);
  EXPECT_EQ(device.WaitCell(device.WaitCount() - 1, 2, 36).attr, colors.MessageBoxColor);
  EXPECT_EQ(device.WaitCell(device.WaitCount() - 1, 1, 33).attr, 63);  // the box's frame

  EXPECT_EQ(pitcherPicker.SpotStarterPicks, 3);
  EXPECT_EQ(settings.RotationCode, "S3");
  EXPECT_EQ(Record().TeamKey, "HAWKS.DAT   ");
  EXPECT_EQ(Record().Method, "S3");
  EXPECT_EQ(Record().SpotStarterFlag, " ");
  EXPECT_EQ(Record().Pointer, 1);
  EXPECT_EQ(Pitchers(), (std::vector<long>{10, 11, 12, 0, 0}));

  // Choosing again rewrites the same record.
  const long index = FindRotationRecord("HAWKS.DAT");
  settings.VisitorSpotStarters = "Y";
  Pick(2);
  device.Key(KEY_ENTER);
  EXPECT_EQ(Run(), 10);
  EXPECT_EQ(FindRotationRecord("HAWKS.DAT"), index);
  EXPECT_EQ(rotation.RotationCount, index);
  EXPECT_EQ(Record().Method, "S2");
  EXPECT_EQ(Record().SpotStarterFlag, "Y");
  EXPECT_EQ(Pitchers(), (std::vector<long>{10, 11, 0, 0, 0}));
}

TEST_F(SpotStarterTest, ASixthPickIsDroppedAndPickingGoesOnUntilEsc) {
  Pick(6);  // slots 10-15
  device.Key(KEY_ENTER);
  EXPECT_EQ(Run(), 10);
  EXPECT_EQ(pitcherPicker.SpotStarterPicks, 5);
  EXPECT_EQ(Pitchers(), (std::vector<long>{10, 11, 12, 13, 14}));
  EXPECT_EQ(Record().Method, "S5");
  // The sixth pick and the ESC went to the list; the window kept five.
  EXPECT_EQ(BoxRow(23, 32, 14), "VStarter14, Jo");
  EXPECT_EQ(BoxRow(24, 31, 1), "\xC4");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(SpotStarterTest, ClearEmptiesTheListAndPickingStartsAgain) {
  Pick(2);
  device.Key('L');
  device.KeyCode(KEY_DOWN);  // a new list: the highlight is back at the top
  device.Key(KEY_ENTER);     // slot 11
  device.Key(KEY_ESC);
  device.Key('O');
  EXPECT_EQ(Run(), 11);
  EXPECT_EQ(Pitchers(), (std::vector<long>{11, 0, 0, 0, 0}));
  EXPECT_EQ(Record().Method, "S1");
  EXPECT_EQ(BoxRow(19, 32, 14), "VStarter11, Jo");
  EXPECT_EQ(BoxRow(20, 32, 14), std::string(14, ' '));
}

TEST_F(SpotStarterTest, TheBoxAnswers) {
  const int okRow = 2, okCol = 37;  // the "O" of " [O]K "
  struct Case {
    const char* name;
    int picks;
    std::function<void(platform::MemoryDevice&)> answer;
    long starter;
    const char* method;  // "" = no record
  } cases[] = {
      {"Enter is OK", 1, [](auto& d) { d.Key(KEY_ENTER); }, 10, "S1"},
      {"a click on the O", 2, [&](auto& d) { d.Click(okRow, okCol); }, 10, "S2"},
      {"c cancels", 2, [](auto& d) { d.Key('c'); }, 0, ""},
      {"OK with no pick", 0, [](auto& d) { d.Key('O'); }, 0, "S0"},
  };
  for (const Case& c : cases) {
    rotation = RotationState{};
    settings.RotationCode = "S5";
    device.ClearPresented();
    Pick(c.picks);
    c.answer(device);
    EXPECT_EQ(Run(), c.starter) << c.name;
    if (*c.method) {
      EXPECT_EQ(Record().Method, c.method) << c.name;
      EXPECT_EQ(settings.RotationCode, c.method) << c.name;
      EXPECT_EQ(Record().Pointer, 1) << c.name;
      EXPECT_EQ(Record().Pitcher[1], c.starter) << c.name;
    } else {
      EXPECT_EQ(rotation.RotationCount, 0) << c.name;
      EXPECT_EQ(settings.RotationCode, "S5") << c.name;
    }
  }
}

}  // namespace
