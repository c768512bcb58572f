#include "season/run_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "manager/rotation.h"
#include "platform/files.h"
#include "season/managed_teams.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

class RunSetupTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    schedule = ScheduleState{};
    series = SeriesState{};
    settings = Settings{};
    frame = FrameState{};
    rotation = RotationState{};
    game.ComputerManages.Clear();
    game.PlayDelay = 0;
    ClearManagedTeams();
    startup.HomeFolder = platform::CurrentFolder();
    const std::string home = std::string(VELLAMORE_HOME_DATA) + "/";
    // The small league's schedule and series list, under the names the run uses.
    for (const char* ext : {".SCH", ".SER"}) {
      std::string bytes;
      ASSERT_TRUE(platform::ReadFileBytes(home + "LEAGUE19" + ext, bytes).ok());
      folder.Write(std::string("SEASON") + ext, bytes);
    }
    settings.DataPath = folder.path() + "/";
  }
  void TearDown() override {
    platform::ChangeFolder(startup.HomeFolder);
    ConsoleFixture::TearDown();
  }
  testing_support::TempFolder folder;
};

TEST_F(RunSetupTest, CommandLineScheduleStartsAtItsFirstGame) {
  settings.ScheduleFile = "SEASON.SCH";
  settings.ScheduleModeOn = true;
  rotation.RotationCount = 3;  // left from an earlier run
  EXPECT_EQ(StartScheduleRun(), NextStep::NextGameSetup);
  EXPECT_EQ(frame.RunGameCount, 9);
  EXPECT_EQ(rotation.RotationCount, 0);
  EXPECT_EQ(settings.VisitorTeamFile, "LAKEPORT");
  EXPECT_EQ(settings.HomeTeamFile, "CINDER");
  EXPECT_EQ(settings.ScheduleDate, "04/06/26");
  EXPECT_TRUE(game.ComputerManages[1]);
  EXPECT_TRUE(game.ComputerManages[2]);
  EXPECT_FALSE(frame.GameDisplayOn);  // no delay, no pause: standings mode
  EXPECT_TRUE(schedule.ScheduleFileOpen);
}

// The run's reset (its end screen, "Return to Main Menu?") forgets the
// schedule's date, so that a later game outside a schedule shows none.
TEST_F(RunSetupTest, AResetRunForgetsTheScheduleDate) {
  settings.ScheduleFile = "SEASON.SCH";
  settings.ScheduleModeOn = true;
  EXPECT_EQ(StartScheduleRun(), NextStep::NextGameSetup);
  EXPECT_EQ(settings.ScheduleDate, "04/06/26");
  ResetRun();
  EXPECT_EQ(settings.ScheduleDate, "");
  EXPECT_FALSE(schedule.ScheduleFileOpen);
}

TEST_F(RunSetupTest, CommandLineSeriesAppliesItsFirstLine) {
  settings.SeriesFile = "SEASON.SER";
  settings.SeriesListModeOn = true;
  settings.PauseAfterGame = "Y";
  EXPECT_EQ(StartSeriesRun(), NextStep::NextGameSetup);
  EXPECT_EQ(frame.RunGameCount, 7);
  EXPECT_EQ(settings.VisitorTeamFile, "LAKEPORT");
  EXPECT_EQ(settings.GamesToPlay, 3);
  EXPECT_TRUE(frame.GameDisplayOn);  // a pause keeps the game screen
  EXPECT_TRUE(series.SeriesFileOpen);
}

TEST_F(RunSetupTest, ScheduleWithNothingLeftGoesBackToTheMenu) {
  settings.ScheduleFile = "SEASON.SCH";
  settings.ScheduleModeOn = true;
  folder.Write("SEASON.SCH", NewScheduleHeader(430));
  device.Type(" ");  // the message
  EXPECT_EQ(StartScheduleRun(), NextStep::MainMenuLoop);
  EXPECT_FALSE(settings.ScheduleModeOn);
  EXPECT_NE(device.PresentedText().find("left to play"), std::string::npos);
}

TEST_F(RunSetupTest, MenuScheduleCancelledRotationShowsTheFilesAgain) {
  frame.StartDataPath = settings.DataPath;
  device.KeyCode(KEY_ENTER);  // the first schedule file
  device.KeyCode(KEY_ESC);    // the filter, left blank
  device.KeyCode(KEY_F3);     // the rotation dialog, cancelled
  device.KeyCode(KEY_ESC);    // the schedule files again: back to the menu
  EXPECT_EQ(ScheduleChoice(), NextStep::MainMenuLoop);
  EXPECT_FALSE(settings.ScheduleModeOn);
  EXPECT_EQ(settings.ScheduleFile, "");
  EXPECT_GE(device.Appearances("Schedule Filter"), 1);
}

TEST_F(RunSetupTest, MenuScheduleStatFileListResetWithF10) {
  std::string bytes = folder.Read("SEASON.SCH");
  platform::PutText(bytes, 18, 16, "OLDRUN");
  folder.Write("SEASON.SCH", bytes);
  device.KeyCode(KEY_ENTER);
  device.KeyCode(KEY_ESC);
  device.KeyCode(KEY_F10);  // "Stat Files for this .SCH": reset
  device.KeyCode(KEY_F3);
  device.KeyCode(KEY_ESC);
  EXPECT_EQ(ScheduleChoice(), NextStep::MainMenuLoop);
  EXPECT_GE(device.Appearances("Stat Files for this .SCH"), 1);
  EXPECT_EQ(folder.Read("SEASON.SCH").substr(18, 16), std::string(16, ' '));
  EXPECT_EQ(settings.StatFileBase, "");
}

}  // namespace
