// Tests of one program share a process: each must start from the state a new
// process has, whatever ran before it. Both tests below first check that they
// find nothing left behind and then leave behind what a run leaves - in
// either order one of them sees the other's leftovers unless the suite's
// listener makes the state anew.
#include <gtest/gtest.h>

#include <filesystem>

#include "manager/rotation.h"
#include "media/photos.h"
#include "platform/random.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "stats/standings.h"
#include "support/run_tables.h"
#include "support/temp_folder.h"

namespace {

// The folder the last test changed into and stayed in.
std::filesystem::path leftIn;

void ExpectNothingLeftBehind() {
  EXPECT_EQ(rotation.RotationCount, 0);
  EXPECT_EQ(standings.StandingsCount, 0);
  EXPECT_EQ(managedTeams.ManagedTeamCount, 0);
  EXPECT_EQ(leagueAverages.LeagueAverageCount, 0);
  EXPECT_EQ(settings.VisitorTeamFile, "");
  EXPECT_EQ(settings.ManualModeDelay, Settings{}.ManualModeDelay);
  EXPECT_EQ(frame.ModeLetter, "");
  EXPECT_EQ(photos.CurrentPhoto, "");
  EXPECT_EQ(platform::ScriptedUniformsLeft(), 0u);
  if (!leftIn.empty()) {
    EXPECT_NE(std::filesystem::current_path(), leftIn);
  }
}

// What a run leaves: a managed team, a rotation, standings, a league line,
// options, a mode, a photograph, scripted draws and another current folder.
void LeaveARunBehind(const testing_support::TempFolder& folder) {
  testing_support::LeaveRunTables();
  ApplyLeagueAverageLine("2019A      21240  20152   4028    382   2640   7402  20948     15");
  settings.VisitorTeamFile = "HAWKS";
  settings.ManualModeDelay = 7;
  frame.ModeLetter = "S";
  photos.CurrentPhoto = "HARBOR.PNG";
  platform::ScriptUniforms({0.5f, 0.5f});
  std::filesystem::current_path(folder.path());
  leftIn = std::filesystem::current_path();
}

TEST(FreshStateTest, FirstFindsNothingLeftBehind) {
  ExpectNothingLeftBehind();
  testing_support::TempFolder elsewhere;
  LeaveARunBehind(elsewhere);
}

TEST(FreshStateTest, SecondFindsNothingLeftBehind) {
  ExpectNothingLeftBehind();
  testing_support::TempFolder elsewhere;
  LeaveARunBehind(elsewhere);
}

}  // namespace
