/*
 * Saves the place of a schedule run with its rotation and standings tables, and resumes from them,
 * all in a temporary folder. Some tests set the globals, call SaveRestartFiles and look at the
 * .RES, .ROT and .STD files it leaves; others write a schedule and restart files, call
 * ResumeSchedule and look at the globals it fills. Tests that expect a message queue its key
 * beforehand, because the message window waits for one.
 */
#include "season/restart_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/rotation.h"
#include "platform/files.h"
#include "season/managed_teams.h"
#include "season/schedule.h"
#include "season/schedule_records.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/standings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"
#include "teams/team_model.h"

namespace {

// Low byte first, built by hand so that the expected bytes do not come from the encoder under
// test.
std::string Le16(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// Low half first: 70000 is 65536 + 4464, so it gives Le16(4464) and then Le16(1).
std::string Le32(int v) {
  return Le16(v & 0xFFFF) + Le16((v >> 16) & 0xFFFF);
}

class RestartFilesTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    schedule = ScheduleState{};
    settings = Settings{};
    frame = FrameState{};
    rotation = RotationState{};
    standings = StandingsState{};
    ClearManagedTeams();
    settings.DataPath = folder.path() + "/";
    settings.WritePath = folder.path() + "/";
    settings.ScheduleFile = "SEASON.SCH";
    settings.StatFileBase = "RUN98";
    // Saving writes nothing unless schedule mode is on and a statistics base is set, so both are
    // given here.
    settings.ScheduleModeOn = true;
  }
  // The resume tests count on this layout: slot 2 of the second date has no home team and is
  // therefore no game, slot 4 is a series of three, and the /DH switches sit in the first slot of
  // the first date and the last slot of the second.
  void WriteSchedule() {
    folder.Write("SEASON.SCH",
                 NewScheduleHeader(430) +
                     DateRecord(430, "05/11/98", {{"A", "B", "/DH:N"}, {"C", "D", ""}}) +
                     DateRecord(430, "05/12/98",
                                {{"E", "F", ""},
                                 {"G", "", ""},
                                 {"H", "I", ""},
                                 {"J", "K", "/N:3"},
                                 {"L", "M", "/DH:Y"}}));
  }
  // The default name is the schedule the fixture runs; another name makes the record foreign to
  // it. Slot, played and games are narrowed to the record's 16-bit fields, while the total is not.
  void WriteRes(const std::string& date, int slot, int played, int games, int total,
                const std::string& name = "SEASON.SCH") {
    RestartRecord r;
    r.ScheduleFile = name;
    r.ScheduleDate = date;
    r.ScheduleSlot = static_cast<int16_t>(slot);
    r.SeriesGamesPlayed = static_cast<int16_t>(played);
    r.GamesToPlay = static_cast<int16_t>(games);
    r.GamesPlayed = total;
    folder.Write("RUN98.RES", EncodeRestartRecord(r));
  }
  testing_support::TempFolder folder;
};

TEST_F(RestartFilesTest, RestartRecordBytes) {
  RestartRecord r;
  r.ScheduleFile = "SEASON.SCH";
  r.ScheduleDate = "05/12/98";
  r.ScheduleSlot = 4;
  r.SeriesGamesPlayed = 2;
  r.GamesToPlay = 3;
  r.GamesPlayed = 70000;
  const std::string expected = std::string("SEASON.SCH  ")  // 0: schedule file, 12
                               + "05/12/98"                 // 12: date, 8
                               + Le16(4)                    // 20: slot
                               + Le16(2)                    // 22: games of the series played
                               + Le16(3)                    // 24: games of the series
                               + Le32(70000);               // 26: games of the run
  EXPECT_EQ(EncodeRestartRecord(r), expected);
  const RestartRecord back = DecodeRestartRecord(expected);
  EXPECT_EQ(back.GamesPlayed, 70000);
  EXPECT_EQ(back.ScheduleSlot, 4);
  // The length must match exactly; one byte more than the 30 of a record is refused instead of
  // ignored.
  EXPECT_THROW(DecodeRestartRecord(expected + " "), std::invalid_argument);
}

TEST_F(RestartFilesTest, SaveWritesAllThreeFiles) {
  settings.ScheduleDate = "05/12/98";
  schedule.ScheduleSlot = 4;
  frame.SeriesGamesPlayed = 2;
  settings.GamesToPlay = 3;
  frame.GamesPlayed = 11;
  RotationRecord rot;
  rot.TeamKey = "HAWKS.DAT   ";
  rot.Method = "S5";
  rot.SpotStarterFlag = "Y";
  rot.Pointer = 2;
  rot.Pitcher[1] = 10;
  rot.Pitcher[2] = 12;
  // The tables count from index 1. The count has to be set along with the entry, for a table with
  // count 0 gets no file.
  rotation.RotationTable[1] = rot;
  rotation.RotationCount = 1;
  StandingsRecord st;
  st.TeamName = "98 Hawks";
  st.Wins = 7;
  st.Losses = 4;
  st.League = "A";
  st.Division = "E";
  st.Key = "0636";
  standings.StandingsTable[1] = st;
  standings.StandingsCount = 1;

  ASSERT_TRUE(SaveRestartFiles());
  EXPECT_EQ(folder.Read("RUN98.RES"),
            std::string("SEASON.SCH  05/12/98") + Le16(4) + Le16(2) + Le16(3) + Le32(11));
  // Pitchers 3 to 5 were not set and are written as 0, which keeps the record at 29 bytes.
  EXPECT_EQ(folder.Read("RUN98.ROT"), std::string("HAWKS.DAT   ")  // 0: team key
                                          + "S5"                   // 12: method
                                          + "Y"                    // 14: spot starters
                                          + Le16(2)                // 15: pointer
                                          + Le16(0)                // 17: unused
                                          + Le16(10) + Le16(12) + Le16(0) + Le16(0) + Le16(0));
  EXPECT_EQ(folder.Read("RUN98.STD"), std::string("98 Hawks    ")  // 0: label
                                          + Le32(7) + Le32(4)      // 12: W, 16: L
                                          + "AE0636");             // 20 league, 21 division, 22 key
}

TEST_F(RestartFilesTest, NothingWrittenOutsideASchedule) {
  struct Case {
    const char* name;
    bool schedule;
    const char* base;
  } cases[] = {{"series list with a user team", false, "RUN98"}, {"no statistics file", true, ""}};
  for (const Case& c : cases) {
    settings.ScheduleModeOn = c.schedule;
    settings.SeriesListModeOn = !c.schedule;
    settings.StatFileBase = c.base;
    EXPECT_TRUE(SaveRestartFiles()) << c.name;
    EXPECT_TRUE(folder.Entries().empty()) << c.name;
  }
}

TEST_F(RestartFilesTest, EmptyTablesWriteOnlyThePlace) {
  ASSERT_TRUE(SaveRestartFiles());
  EXPECT_TRUE(folder.Exists("RUN98.RES"));
  EXPECT_FALSE(folder.Exists("RUN98.ROT"));
  EXPECT_FALSE(folder.Exists("RUN98.STD"));
}

TEST_F(RestartFilesTest, FinishedScheduleDeletesTheFiles) {
  // The contents are no valid records, so the removal does not depend on reading them.
  for (const char* name : {"RUN98.RES", "RUN98.ROT", "RUN98.STD"}) folder.Write(name, "x");
  schedule.ScheduleFinished = true;
  ASSERT_TRUE(SaveRestartFiles());
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(RestartFilesTest, FailedWriteReportedAndOldFileKept) {
  WriteRes("05/11/98", 1, 0, 1, 5);
  const std::string before = folder.Read("RUN98.RES");
  // Differs from the 5 in the saved record, so a write that got through would change the bytes.
  frame.GamesPlayed = 6;
  // Set only after the old file is in place, so the fault meets the save itself.
  platform::InjectWriteFault(1);
  device.Type(" ");  // the message window waits for a key
  EXPECT_FALSE(SaveRestartFiles());
  platform::ClearWriteFault();
  EXPECT_EQ(folder.Read("RUN98.RES"), before);
  EXPECT_NE(device.PresentedText().find("could not be written"), std::string::npos);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"RUN98.RES"});  // no temporary left
}

TEST_F(RestartFilesTest, ResumeWithoutRestartFilesStartsAtTheFirstGame) {
  WriteSchedule();
  // The folder holds only the schedule, and that is no error: the run begins at slot 1 of the
  // first date.
  ASSERT_TRUE(ResumeSchedule());
  EXPECT_EQ(settings.ScheduleDate, "05/11/98");
  EXPECT_EQ(schedule.ScheduleSlot, 1);
  EXPECT_EQ(settings.VisitorTeamFile, "A");
  EXPECT_FALSE(settings.SoundEffectsOn);
}

TEST_F(RestartFilesTest, ResumeFindsTheRightGame) {
  WriteSchedule();
  // A place with games left stays: 2 of 3 played keeps slot 4 and team J. At 3 of 3 the run moves
  // to slot 5 with no games played, and a saved slot 2, which has no home team, moves on to slot
  // 3.
  struct Case {
    const char* name;
    int slot, played, games;
    long expectSlot, expectPlayed;
    const char* visitor;
    const char* dh;  // the designated-hitter letter the slots passed left
  } cases[] = {
      {"mid-series", 4, 2, 3, 4, 2, "J", "N"},
      {"series finished", 4, 3, 3, 5, 0, "L", "Y"},
      {"saved before a slot without a game", 2, 0, 1, 3, 0, "H", "N"},
  };
  for (const Case& c : cases) {
    // The second case leaves Y behind; once cleared, the N of the third must come from the first
    // date's /DH:N, which the resume applies on its way to the saved place.
    settings.DHOption.clear();
    WriteRes("05/12/98", c.slot, c.played, c.games, 17);
    ASSERT_TRUE(ResumeSchedule()) << c.name;
    EXPECT_EQ(schedule.ScheduleSlot, c.expectSlot) << c.name;
    EXPECT_EQ(frame.SeriesGamesPlayed, c.expectPlayed) << c.name;
    EXPECT_EQ(settings.VisitorTeamFile, c.visitor) << c.name;
    EXPECT_EQ(frame.GamesPlayed, 17) << c.name;
    EXPECT_EQ(settings.DHOption, c.dh) << c.name;
  }
}

TEST_F(RestartFilesTest, UnmatchedRestartPointReportedAndFilesKept) {
  WriteSchedule();
  WriteRes("06/01/98", 1, 0, 1, 17);
  device.Type(" ");
  EXPECT_FALSE(ResumeSchedule());
  // The file stays, so the saved place is not lost when the schedule does not contain it.
  EXPECT_TRUE(folder.Exists("RUN98.RES"));
  EXPECT_EQ(settings.VisitorTeamFile, "");
  EXPECT_NE(device.PresentedText().find("no game 1 on 06/01/98"), std::string::npos);
}

TEST_F(RestartFilesTest, RestartFilesOfAnotherScheduleRefused) {
  WriteSchedule();
  // Date and slot exist in this schedule, so only the name can cause the refusal.
  WriteRes("05/11/98", 1, 0, 1, 17, "OTHER.SCH");
  device.Type(" ");
  EXPECT_FALSE(ResumeSchedule());
  EXPECT_EQ(frame.GamesPlayed, 0);
  EXPECT_NE(device.PresentedText().find("belongs to the schedule OTHER.SCH"), std::string::npos);
}

TEST_F(RestartFilesTest, TablesReadBackWholeRecordsOnly) {
  WriteSchedule();
  RotationRecord rot;
  rot.TeamKey = "HAWKS.DAT   ";
  rot.Method = "R4";
  rot.Pitcher[1] = 11;
  StandingsRecord st;
  st.TeamName = "98 Owls     ";
  st.Wins = 3;
  st.League = "N";
  st.Division = "W";
  // Two whole records and four bytes over: the torn rest is dropped, and equal records are both
  // kept.
  folder.Write("RUN98.ROT", EncodeRotationRecord(rot) + EncodeRotationRecord(rot) + "torn");
  folder.Write("RUN98.STD", EncodeStandingsRecord(st) + std::string(20, 'x'));
  ASSERT_TRUE(ResumeSchedule());
  EXPECT_EQ(rotation.RotationCount, 2);
  EXPECT_EQ(rotation.RotationTable[2], rot);
  EXPECT_EQ(standings.StandingsCount, 1);
  EXPECT_EQ(standings.StandingsTable[1].Wins, 3);
}

TEST_F(RestartFilesTest, OversizedRotationFileClampedToTheTable) {
  WriteSchedule();
  RotationRecord rot;
  rot.TeamKey = "X.DAT       ";
  rot.Method = "S5";
  std::string bytes;
  // Five records more than the table holds; the surplus is left out and the resume still succeeds.
  for (long i = 0; i < RotationTableLimit + 5; ++i) bytes += EncodeRotationRecord(rot);
  folder.Write("RUN98.ROT", bytes);
  ASSERT_TRUE(ResumeSchedule());
  EXPECT_EQ(rotation.RotationCount, RotationTableLimit);
}

// A damaged rotation method in ".ROT": the file is named once when the run
// resumes, the run's default method takes the record's place, and the team's
// starters come by it game after game without a word.
TEST_F(RestartFilesTest, DamagedRotationMethodNamedOnceAndTheDefaultUsed) {
  WriteSchedule();
  settings.RotationCode = "S4";
  // The good record comes first and keeps its R3, which shows that only the damaged one gets the
  // default.
  RotationRecord good, bad;
  good.TeamKey = "OWLS.DAT    ";
  good.Method = "R3";
  bad.TeamKey = "HAWKS.DAT   ";
  bad.Method = "S5";
  for (long k = 1; k <= 5; ++k) bad.Pitcher[k] = static_cast<int16_t>(9 + k);
  std::string bytes = EncodeRotationRecord(good) + EncodeRotationRecord(bad);
  // Skips the first record and the 12-byte team key of the second, which leads to its two method
  // bytes.
  bytes.replace(RotationRecordLength + 12, 2, "\xFF?");
  folder.Write("RUN98.ROT", bytes);
  device.Key(' ');
  ASSERT_TRUE(ResumeSchedule());
  EXPECT_EQ(device.PendingEvents(), 0u);
  const std::string shown = device.PresentedText();
  EXPECT_EQ(device.Appearances("is damaged"), 1) << shown;
  EXPECT_NE(shown.find(folder.path() + "/RUN98.ROT is damaged:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("the rotation of HAWKS.DAT had no method the game knows."),
            std::string::npos);
  EXPECT_NE(shown.find("The default method S4 is used."), std::string::npos);
  EXPECT_EQ(rotation.RotationTable[1].Method, "R3");
  EXPECT_EQ(rotation.RotationTable[2].Method, "S4");

  teams = TeamModel{};
  teams.TeamFile[1] = "HAWKS.DAT";
  teams.LastPitcherSlot[1] = 19;
  // Clears the damage message, so the last check sees only what AutoPitcher shows.
  device.ClearPresented();
  // S4 turns through four starters, so the fifth game comes back to slot 10, and slot 14, the
  // fifth pitcher of the record, is not used.
  for (long start : {10, 11, 12, 13, 10}) {
    long starter = 0;
    AutoPitcher(1, "S4", "N", starter);
    EXPECT_EQ(starter, start);
  }
  EXPECT_EQ(device.PresentedText().find("ERROR"), std::string::npos);
}

}  // namespace
