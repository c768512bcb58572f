#include "game/interactive_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "game/game_state.h"
#include "manager/pitcher_picker.h"
#include "manager/rotation.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "teams/team_model.h"

namespace {

using testing_support::ShippedFileBytes;
using testing_support::TempFolder;

class InteractiveSetupTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    game = GameState{};
    interactiveSetup = InteractiveSetupState{};
    InitTeamArrays();
    teams.TeamFile.Clear();
    teams.TeamFolder.Clear();
    data.Write("CINDER.DAT", ShippedFileBytes("CINDER.DAT"));
    data.Write("EASTMOOR.DAT", ShippedFileBytes("EASTMOOR.DAT"));
    data.Write("AWAY/LAKEPORT.DAT", ShippedFileBytes("LAKEPORT.DAT"));
    settings.DataPath = data.path() + "/";
  }
  void TearDown() override {
    InitTeamArrays();
    ConsoleFixture::TearDown();
  }

  TempFolder data;
};

TEST_F(InteractiveSetupTest, BothTeamsArePickedFromTheDataFolder) {
  device.Key(KEY_ENTER);  // the first file: the visitors
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ENTER);  // the second: the home team
  ASSERT_TRUE(PickTeams());
  EXPECT_EQ(teams.TeamFile[1], "CINDER.DAT");
  EXPECT_EQ(teams.TeamFile[2], "EASTMOOR.DAT");
  EXPECT_EQ(teams.TeamFolder[1], data.path() + "/");
  EXPECT_EQ(teams.TeamFolder[2], data.path() + "/");
  // The picks below the window (25 x 80: rows 2 to 23).
  EXPECT_EQ(interactiveSetup.PickerTop, 2);
  EXPECT_EQ(interactiveSetup.PickerBottom, 23);
  EXPECT_EQ(Row(25, 13, 25), "Visiting Team: CINDER.DAT");
  EXPECT_EQ(Row(25, 40, 26), "   Home Team: EASTMOOR.DAT");
  // The home team's title was shown for the second pick.
  EXPECT_NE(device.PresentedText().find("Dbl-click (or Enter) HOME TEAM"), std::string::npos);
  EXPECT_NE(device.PresentedText().find("Dbl-click (or Enter) VISITING TEAM"), std::string::npos);
}

TEST_F(InteractiveSetupTest, LeavingAPickerGoesBackWithoutATeam) {
  for (int key : {KEY_ESC, KEY_F3}) {
    SetUp();
    device.Key(KEY_ENTER);  // the visitors are picked
    if (key == KEY_ESC)
      device.Key(KEY_ESC);
    else
      device.KeyCode(KEY_F3);
    EXPECT_FALSE(PickTeams()) << key;
    EXPECT_EQ(interactiveSetup.TeamsPicked, 1);
  }
}

TEST_F(InteractiveSetupTest, ATeamFromAnotherFolderKeepsThatFolderForItsFileOnly) {
  // F4: the folder pane; lines "..", the folder itself, then AWAY.
  device.KeyCode(KEY_F4);
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ENTER);   // into AWAY
  device.Key(KEY_ESC);     // back to the files
  device.Key(KEY_ENTER);   // LAKEPORT: the visitors
  device.KeyCode(KEY_F4);  // back up
  device.Key(KEY_ENTER);   // ".."
  device.Key(KEY_ESC);
  device.Key(KEY_ENTER);  // CINDER: the home team
  ASSERT_TRUE(PickTeams());
  EXPECT_EQ(teams.TeamFile[1], "LAKEPORT.DAT");
  EXPECT_EQ(teams.TeamFolder[1], data.path() + "/AWAY/");
  EXPECT_EQ(teams.TeamFile[2], "CINDER.DAT");
  EXPECT_EQ(teams.TeamFolder[2], data.path() + "/");

  ASSERT_TRUE(LoadPickedTeams());
  EXPECT_FALSE(teams.TeamName[1].empty());
  EXPECT_FALSE(teams.TeamName[2].empty());
  EXPECT_NE(teams.TeamName[1], teams.TeamName[2]);
  // The data folder is the same as before the load.
  EXPECT_EQ(settings.DataPath, data.path() + "/");
  EXPECT_FALSE(teams.TeamLoadFailed);
}

TEST_F(InteractiveSetupTest, AMissingTeamFileStopsTheSetUp) {
  struct Case {
    const char* visitor;
    const char* home;
  } cases[] = {{"GONE.DAT", "CINDER.DAT"}, {"CINDER.DAT", "GONE.DAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visitor);
    SetUp();
    teams.TeamFile[1] = c.visitor;
    teams.TeamFile[2] = c.home;
    teams.TeamFolder[1] = teams.TeamFolder[2] = data.path() + "/";
    device.Key(' ');  // "... not found!|Hit any key to Abort."
    EXPECT_FALSE(LoadPickedTeams());
    EXPECT_EQ(device.Appearances("Hit any key to Abort."), 1);
    // The mark is cleared, so that the next set-up is not stopped by it.
    EXPECT_FALSE(teams.TeamLoadFailed);
    EXPECT_EQ(settings.DataPath, data.path() + "/");
    // A failed visiting team leaves the home team unloaded.
    if (std::string(c.visitor) == "GONE.DAT") {
      EXPECT_TRUE(teams.TeamName[2].empty());
    }
  }
}

TEST_F(InteractiveSetupTest, AMarkLeftByAnEarlierFailureDoesNotStopAGoodLoad) {
  teams.TeamFile[1] = "CINDER.DAT";
  teams.TeamFile[2] = "EASTMOOR.DAT";
  teams.TeamLoadFailed = true;
  EXPECT_TRUE(LoadPickedTeams());
  EXPECT_FALSE(teams.TeamLoadFailed);
}

TEST_F(InteractiveSetupTest, ACommandLineGameLoadsTheNamedTeams) {
  frame.CommandLineTeams = true;
  settings.VisitorTeamFile = "EASTMOOR";
  settings.HomeTeamFile = "CINDER";
  ASSERT_TRUE(LoadPickedTeams());
  EXPECT_FALSE(teams.TeamName[1].empty());
  EXPECT_FALSE(teams.TeamName[2].empty());
}

TEST_F(InteractiveSetupTest, CancellingTheStatisticsFormGoesBackToTheMenu) {
  device.KeyCode(KEY_F3);
  EXPECT_EQ(InteractiveSetup(), NextStep::MainMenuLoop);
  EXPECT_TRUE(teams.TeamFile[1].empty());
}

TEST_F(InteractiveSetupTest, LeavingThePickerAfterTheStatisticsFormGoesBackToTheMenu) {
  device.Key(KEY_ESC);  // statistics form: no files
  device.Key(KEY_ESC);  // visitors' picker left
  EXPECT_EQ(InteractiveSetup(), NextStep::MainMenuLoop);
  EXPECT_EQ(settings.StatFileBase, "");
  EXPECT_TRUE(frame.ListLines.empty());
}

TEST_F(InteractiveSetupTest, ATwoTeamSeriesWithoutAHomeStarterStartsTheSetUpOver) {
  frame.ModeLetter = "T";
  rotation = RotationState{};
  device.Key(KEY_ESC);  // statistics form: no files
  device.Key(KEY_ENTER);  // the visitors: CINDER
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ENTER);  // the home team: EASTMOOR
  // The visitors' rotation: two picks, OK.
  device.Key(KEY_ENTER);
  device.KeyCode(KEY_DOWN);
  device.Key(KEY_ENTER);
  device.Key(KEY_ESC);
  device.Key('O');
  // The home team: OK with nobody picked.
  device.Key(KEY_ESC);
  device.Key('O');
  EXPECT_EQ(InteractiveSetup(), NextStep::NextGameSetup);
  EXPECT_EQ(device.PendingEvents(), 0u);
  EXPECT_EQ(rotation.RotationCount, 2);
  const RotationRecord& visitors = rotation.RotationTable[FindRotationRecord("CINDER.DAT")];
  const std::vector<SlotListEntry> listed = BuildStarterList(1);  // as the list showed them
  EXPECT_EQ(visitors.Method, "S2");
  EXPECT_EQ(visitors.Pitcher[1], listed[1].Slot);
  EXPECT_EQ(visitors.Pitcher[2], listed[2].Slot);
  EXPECT_EQ(visitors.Pitcher[3], 0);
  const RotationRecord& home = rotation.RotationTable[FindRotationRecord("EASTMOOR.DAT")];
  EXPECT_EQ(home.Method, "S0");
  EXPECT_EQ(home.Pointer, 1);
  for (long k = 1; k <= RotationEntryCount; ++k) EXPECT_EQ(home.Pitcher[k], 0);
  EXPECT_EQ(settings.RotationCode, "S0");
}

TEST_F(InteractiveSetupTest, APitcherOptionNamesOnlyAPitcherOfTheStaff) {
  teams.LastPitcherSlot[1] = 20;
  struct Case {
    const char* option;
    long slot;
  } cases[] = {
      {"1", 10}, {"5", 14}, {"11", 20},  // the staff's first, fifth and last
      {"", 0},   {"0", 0},  {"12", 0},   // none, a batter's slot, past the staff
      {"S5", 0}, {"A", 0},  {"100", 0},  // rotation methods and nonsense: ask
  };
  for (const Case& c : cases) EXPECT_EQ(PitcherFromOption(c.option, 1), c.slot) << c.option;
}

}  // namespace
