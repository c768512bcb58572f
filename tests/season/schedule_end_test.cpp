// A schedule with a statistics file played to its end from the command
// line: the end removes its restart files and takes the set off the
// header's list although the last games' commits may still wait for their
// flush, so that no restart file is left; a removal that fails says that
// every game is booked, keeps the place with the last game counted, and the
// next run does not play the schedule again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "manager/rotation.h"
#include "platform/device.h"
#include "platform/journal.h"
#include "schedule_records.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/highlights.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "support/console_fixture.h"
#include "support/program_tables.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"

namespace {

using testing_support::TempFolder;

class ScheduleEndTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    platform::ClearJournalFault();
    testing_support::CopyShippedFiles(
        home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "LAKEPORT.DAT", "CINDER.DAT"});
  }
  void TearDown() override {
    platform::ClearJournalFault();
    ResetStatTables();  // the set's lock and journal, before the folder goes
    ConsoleFixture::TearDown();
  }

  // A schedule of `dates` dates with one game each.
  void WriteSchedule(int dates) {
    std::string sch = NewScheduleHeader(ScheduleLongRecord);
    for (int d = 1; d <= dates; ++d)
      sch += DateRecord(ScheduleLongRecord, "04/0" + std::to_string(d) + "/19",
                        {{d % 2 ? "LAKEPORT" : "CINDER", d % 2 ? "CINDER" : "LAKEPORT", ""}});
    home.Write("ONE.SCH", sch);
  }

  // The program with these arguments, its tables as a new process has them;
  // its exit code, or -1 when it waited for a key the script does not have.
  int Run(const std::vector<std::string>& options) {
    testing_support::ResetProgramTables();
    try {
      return WINMAIN(options);
    } catch (const platform::InputScriptExhausted&) {
      return -1;
    }
  }

  long Games() const { return static_cast<long>(home.Read("Q.STS").size() / StatGameRecordLength); }
  // The header's list of statistics files, as the file holds it.
  std::string HeaderList() const { return home.Read("ONE.SCH").substr(18, 160); }

  TempFolder home{TempFolder::Enter::Yes};
  const std::vector<std::string> args = {"/SCH:ONE.SCH", "/DEL:0", "/ST:Q", "/X"};
};

TEST_F(ScheduleEndTest, APlayedScheduleLeavesNoRestartFile) {
  for (const int dates : {1, 3}) {
    SCOPED_TRACE(std::to_string(dates) + " games");
    WriteSchedule(dates);
    for (const char* name : {"Q.STS", "Q.STB", "Q.STP", "Q.STF", "Q.STH"})
      platform::DeleteFile(home.Path(name));
    EXPECT_EQ(Run(args), 0) << device.PresentedText();
    EXPECT_EQ(Games(), dates);
    for (const char* name : {"Q.RES", "Q.ROT", "Q.STD", ".Q.STJ"})
      EXPECT_FALSE(home.Exists(name)) << name;
    EXPECT_EQ(HeaderList(), std::string(160, ' '));
  }
}

TEST_F(ScheduleEndTest, ARemovalThatFailsSaysEveryGameIsBookedAndTheScheduleIsNotPlayedAgain) {
  WriteSchedule(1);
  // The steps of ".RES" in a run that works: its write, then its removal.
  platform::InjectJournalFault(1000, platform::JournalFault::Fail, EACCES, "Q.RES");
  {
    TempFolder trial{TempFolder::Enter::Yes};
    testing_support::CopyShippedFiles(
        trial, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "LAKEPORT.DAT", "CINDER.DAT"});
    trial.Write("ONE.SCH", home.Read("ONE.SCH"));
    ASSERT_EQ(Run(args), 0);
    ResetStatTables();
  }
  const int removal = platform::JournalStepsTaken();
  ASSERT_GE(removal, 2);
  (void)platform::ChangeFolder(home.path());
  platform::InjectJournalFault(removal, platform::JournalFault::Fail, EACCES, "Q.RES");
  device.ClearPresented();
  device.Key('x');
  EXPECT_EQ(Run(args), 0);
  platform::ClearJournalFault();
  EXPECT_EQ(device.Appearances("Every game of this schedule is booked"), 1)
      << device.PresentedText();
  EXPECT_EQ(Games(), 1);
  // The place is kept with the game counted; the other files are gone.
  ASSERT_TRUE(home.Exists("Q.RES"));
  EXPECT_EQ(DecodeRestartRecord(home.Read("Q.RES")).GamesPlayed, 1);
  EXPECT_FALSE(home.Exists("Q.ROT"));
  EXPECT_FALSE(home.Exists("Q.STD"));
  ResetStatTables();
  // The next run finds nothing left to play and books nothing.
  device.ClearPresented();
  device.Key('x');
  (void)Run(args);
  EXPECT_EQ(device.Appearances("No game of this schedule is left to play."), 1)
      << device.PresentedText();
  EXPECT_EQ(Games(), 1);
}

}  // namespace
