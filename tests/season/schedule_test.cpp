/*
 * Exercises the schedule code through the global state it works on: a test writes a schedule file
 * into a temporary folder, or puts one record straight into schedule.ScheduleRecord, calls the
 * code and reads the outcome back from schedule, settings or the file's bytes. In a file the first
 * record is a header and the later ones are dates. Stepping through games needs OpenScheduleFile
 * first and then ScheduleSlot set to SlotsPerDate, which sends the first NextScheduleGame past the
 * header. The dialog tests queue their keys before the call that reads them. The last tests read
 * the shipped schedules.
 */
#include "season/schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/files.h"
#include "season/managed_teams.h"
#include "season/schedule_records.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

// Starts each test from default globals and a folder of its own, because schedule, settings, frame
// and the managed teams outlive a test within one process.
class ScheduleTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    schedule = ScheduleState{};
    settings = Settings{};
    frame = FrameState{};
    ClearManagedTeams();
    // The slash is needed because file names are joined straight onto DataPath.
    settings.DataPath = folder.path() + "/";
    settings.ScheduleFile = "TEST.SCH";
  }
  // The header is record 1 and must be as long as the date records, or the size of the file may
  // fit no record length; a caller with 210-byte records therefore passes 210 here too.
  void WriteSchedule(const std::vector<std::string>& records, size_t length = 430) {
    std::string bytes = NewScheduleHeader(length);
    for (const std::string& r : records) bytes += r;
    folder.Write("TEST.SCH", bytes);
  }
  // An empty filter restricts nothing. The column arguments tell the counter where a slot keeps
  // its two teams and its options.
  long Count(const std::string& league = "", const std::string& team = "",
             const std::string& from = "", const std::string& to = "") {
    return CountScheduleGames(league, team, from, to, SlotWidth, SlotVisitorCol, SlotHomeCol,
                              SlotOptionsCol);
  }
  testing_support::TempFolder folder;
};

TEST_F(ScheduleTest, NewHeaderBytes) {
  const std::string h = NewScheduleHeader(430);
  std::string expected(430, ' ');
  expected[0] = 'D';                             // column 1: passed over by every reader
  expected.replace(2, 8, std::string(8, '\0'));  // columns 3-10: eight NUL bytes
  // columns 11-18 blank, 19-178 ten blank statistics-file names, 179-430 blank
  EXPECT_EQ(h, expected);
  // The ten names end at column 178, so the same fields fit within the 210 bytes of a short
  // record.
  EXPECT_EQ(NewScheduleHeader(210).size(), 210u);
}

// The size alone settles the length when it is a multiple of just one of 430 and 210: 1290 is 3 *
// 430 but no multiple of 210. When it divides by both, the contents must decide. When it divides
// by neither the answer is 0, as with 860 + 2 = 862 bytes.
TEST_F(ScheduleTest, RecordLengthBySize) {
  const std::string dated430 = NewScheduleHeader(430) + DateRecord(430, "05/01/98", {});
  // 9030 bytes fit both: 21 records of 430 or 43 of 210.
  std::string both430 = NewScheduleHeader(430);
  // Starts at 2 since the header is record 1: 20 dates and the header make 21 * 430 = 9030 bytes.
  for (int i = 2; i <= 21; ++i) both430 += DateRecord(430, "05/01/98", {{"A", "B", ""}});
  std::string blankIn430 = both430;  // a record added in the editor and left blank
  // Blanks out record 6, bytes 2150 to 2579. Having no date, it must not tip the choice towards
  // 210.
  blankIn430.replace(430 * 5, 430, std::string(430, ' '));
  std::string both210 = NewScheduleHeader(210);
  for (int i = 2; i <= 43; ++i) both210 += DateRecord(210, "05/01/98", {{"A", "B", ""}});
  struct Case {
    const char* name;
    std::string bytes;
    size_t expected;
  } cases[] = {
      {"three 430 records", std::string(1290, ' '), 430},
      {"three 210 records", std::string(630, ' '), 210},
      {"430 dates in a size of both", both430, 430},
      {"210 dates in a size of both", both210, 210},
      {"a blank 430 record in a size of both", blankIn430, 430},
      {"a trailing line end", dated430 + "\r\n", 0},
      {"header and one 430 date", dated430, 430},
  };
  for (const Case& c : cases) EXPECT_EQ(ScheduleRecordLength(c.bytes), c.expected) << c.name;
}

// In these names the league is the first letter after the digits of the year, whether there are
// two or four of them, and it comes back in upper case.
TEST_F(ScheduleTest, LeagueOfATeamFileName) {
  EXPECT_EQ(TeamLeague("1998NHWK"), "N");
  EXPECT_EQ(TeamLeague("98AHWK"), "A");
  EXPECT_EQ(TeamLeague("98ahwk"), "A");
}

TEST_F(ScheduleTest, CountsGamesThroughTheFilters) {
  // A slot counts for its /N: number of games, or for one without it, provided it has both teams.
  // So 06/01 gives 1 + 3, 06/15 gives 1 and 07/04 gives 2, its switch being in lower case; the
  // record marked D adds nothing.
  WriteSchedule({
      DateRecord(430, "06/01/98", {{"98AHWK", "98AOWL", ""}, {"98NCAT", "98NDOG", "/N:3"}}),
      DateRecord(430, "06/15/98", {{"98AOWL", "98NCAT", ""}, {"98AHWK", "", ""}}),
      DateRecord(430, "06/20/98", {{"98AHWK", "98NDOG", ""}}, 'D'),  // deleted
      DateRecord(430, "07/04/98", {{"98NDOG", "98AHWK", "/n:2 /DH:N"}}),
  });
  // The filters given must hold together. In the last case the /N:3 slot has 98NCAT but no team of
  // league A, so just 98AOWL at 98NCAT is left, giving 1. Both date bounds are inclusive, and a
  // team matches regardless of letter case and trailing blanks.
  struct Case {
    const char *league, *team, *from, *to;
    long expected;
  } cases[] = {
      {"", "", "", "", 1 + 3 + 1 + 2},
      {"A", "", "", "", 1 + 1 + 2},  // a team of league A plays
      {"N", "", "", "", 3 + 1 + 2},
      {"", "98AHWK", "", "", 1 + 2},  // the visitor-only slot counts nothing
      {"", "98ahwk ", "", "", 1 + 2},
      {"", "", "06/01/98", "06/30/98", 1 + 3 + 1},
      {"", "", "07/04/98", "07/04/98", 2},
      {"A", "98NCAT", "", "", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Count(c.league, c.team, c.from, c.to), c.expected)
        << c.league << "|" << c.team << "|" << c.from;
  // A long record has 10 bytes before its slots and 28 for each slot, so 15 fill it exactly: 10 +
  // 28 * 15 = 430.
  EXPECT_EQ(schedule.SlotsPerDate, 15);
  // The deleted record leaves the last date read alone.
  EXPECT_EQ(settings.ScheduleDate, "07/04/98");
}

TEST_F(ScheduleTest, ShortRecordsHoldSevenSlots) {
  WriteSchedule({DateRecord(210, "05/01/98", {{"A", "B", ""}, {"C", "D", ""}}),
                 DateRecord(210, "05/02/98", {{"A", "B", ""}})},
                210);
  EXPECT_EQ(Count(), 3);
  // 10 + 28 * 7 = 206, which leaves 4 bytes of the short record over; an eighth slot would run
  // past its end.
  EXPECT_EQ(schedule.SlotsPerDate, 7);
}

// No file has been written at the first count. The second finds 431 bytes, a multiple of neither
// record length. Both give 0.
TEST_F(ScheduleTest, MissingOrOddSizedFileCountsNothing) {
  EXPECT_EQ(Count(), 0);
  folder.Write("TEST.SCH", std::string(431, ' '));
  EXPECT_EQ(Count(), 0);
}

TEST_F(ScheduleTest, ParsedSlotKnowsTheLastGameOfItsDate) {
  // The record is set directly, with no file opened, so SlotsPerDate has to be given by hand.
  // Slots are numbered from 1.
  schedule.ScheduleRecord = DateRecord(
      430, "05/12/98", {{"hawks", "owls", "/N:3"}, {"CATS", "DOGS", ""}, {"ONLY", "", ""}});
  schedule.SlotsPerDate = 15;
  schedule.ScheduleSlot = 1;
  ParseScheduleSlot();
  EXPECT_EQ(settings.VisitorTeamFile, "HAWKS");
  EXPECT_EQ(settings.HomeTeamFile, "OWLS");
  EXPECT_EQ(settings.GamesToPlay, 3);
  // The answer depends on what follows in the record: slot 2 holds a full pairing, so slot 1 is
  // not the last.
  EXPECT_FALSE(settings.LastGameOfDate);
  EXPECT_TRUE(schedule.GameSelected);
  schedule.ScheduleSlot = 2;
  ParseScheduleSlot();
  // Without /N: the number goes back to one, so the 3 of slot 1 does not carry over.
  EXPECT_EQ(settings.GamesToPlay, 1);
  EXPECT_TRUE(settings.LastGameOfDate);  // slot 3 has only a visitor
}

TEST_F(ScheduleTest, FilterDeselectsSlots) {
  schedule.ScheduleRecord = DateRecord(430, "05/12/98", {{"98AHWK", "98AOWL", ""}});
  // No date record is read from a file here, so the current date is set by hand for the date
  // filters.
  settings.ScheduleDate = "05/12/98";
  schedule.ScheduleSlot = 1;
  struct Case {
    const char *league, *team, *from, *to;
    bool selected;
  } cases[] = {
      {"", "", "", "", true},
      {"N", "", "", "", false},
      {"A", "98AOWL", "", "", true},
      {"", "98NCAT", "", "", false},
      {"", "", "05/01/98", "05/31/98", true},
      {"", "", "06/01/98", "06/30/98", false},
  };
  // The same slot is parsed again for each case, so GameSelected has to be worked out afresh: a
  // refusal must not stick when the next case passes.
  for (const Case& c : cases) {
    schedule.FilterLeague = c.league, schedule.FilterTeam = c.team;
    schedule.FilterDateFrom = c.from, schedule.FilterDateTo = c.to;
    ParseScheduleSlot();
    EXPECT_EQ(schedule.GameSelected, c.selected) << c.league << c.team << c.from;
  }
}

// If /ST: in a slot took effect, the rest of the run would write its statistics under another
// name. The base name set for the run has to survive the parsing, as do the write path and the
// schedule mode.
TEST_F(ScheduleTest, SlotOptionsCannotChangeTheRunsFiles) {
  settings.StatFileBase = "SEASON";
  settings.WritePath = "out/";
  settings.ScheduleModeOn = true;
  schedule.ScheduleRecord = DateRecord(430, "05/12/98", {{"A", "B", "/ST:OTHER"}});
  schedule.ScheduleSlot = 1;
  ParseScheduleSlot();
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(settings.WritePath, "out/");
  EXPECT_TRUE(settings.ScheduleModeOn);
}

TEST_F(ScheduleTest, NextGamePassesDeletedRecordsAndEndsTheSchedule) {
  WriteSchedule({
      DateRecord(430, "05/01/98", {{"A", "B", ""}, {"C", "", ""}}),
      DateRecord(430, "05/02/98", {{"E", "F", ""}}, 'D'),
      DateRecord(430, "05/03/98", {{"G", "H", ""}}),
  });
  ASSERT_TRUE(OpenScheduleFile());
  schedule.ScheduleSlot = schedule.SlotsPerDate;  // the header is used up
  ASSERT_TRUE(NextScheduleGame());
  EXPECT_EQ(settings.ScheduleDate, "05/01/98");
  EXPECT_EQ(settings.VisitorTeamFile, "A");
  // Slot 2 of 05/01 has no home team and 05/02 is marked deleted, so this one call goes on to
  // 05/03.
  ASSERT_TRUE(NextScheduleGame());
  EXPECT_EQ(settings.ScheduleDate, "05/03/98");
  EXPECT_EQ(settings.VisitorTeamFile, "G");
  // Running out of records closes the file and blanks the visitor, so that G does not linger as if
  // it were still to be played.
  EXPECT_FALSE(NextScheduleGame());
  EXPECT_TRUE(schedule.ScheduleFinished);
  EXPECT_FALSE(schedule.ScheduleFileOpen);
  EXPECT_EQ(settings.VisitorTeamFile, "");
}

// Lays names out as the header does, 16 bytes each, padded with blanks. A name may have at most 16
// characters: the subtraction is unsigned, so a longer one would wrap to a huge count and make the
// string constructor throw.
std::string Names(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + std::string(16 - n.size(), ' ');
  return s;
}

TEST_F(ScheduleTest, StatisticsFileListOfTheHeader) {
  std::string header = NewScheduleHeader(430);
  // Offset 18 is column 19, where the list begins. Three names take 3 * 16 = 48 bytes, and the
  // last fills its field with no blank to end it.
  header.replace(18, 48, Names({"SEASON98", "TRYOUT", "LONGNAME12345678"}));
  folder.Write("TEST.SCH", header + DateRecord(430, "05/01/98", {{"A", "B", ""}}));
  ReadScheduleStatList();
  ASSERT_EQ(schedule.ScheduleStatFileCount, 3);
  // Entries are numbered from 1, so the third name is at index 3.
  EXPECT_EQ(schedule.ScheduleStatFiles[1], "SEASON98");
  EXPECT_EQ(schedule.ScheduleStatFiles[3], "LONGNAME12345678");

  settings.ScheduleModeOn = true;
  settings.StatFileBase = "NEWRUN";
  // A blank argument adds StatFileBase to the list in the file; the list is read again afterwards
  // to check what was stored.
  ASSERT_TRUE(UpdateScheduleStatList(" "));
  ReadScheduleStatList();
  EXPECT_EQ(schedule.ScheduleStatFileCount, 4);
  EXPECT_EQ(schedule.ScheduleStatFiles[4], "NEWRUN");
  settings.StatFileBase = "tryout";  // listed already: nothing added
  ASSERT_TRUE(UpdateScheduleStatList(" "));
  ReadScheduleStatList();
  EXPECT_EQ(schedule.ScheduleStatFileCount, 4);
  // DEL removes the entry that matches StatFileBase, here tryout against TRYOUT, and the later
  // names move up so that no gap is left.
  ASSERT_TRUE(UpdateScheduleStatList("DEL"));
  ReadScheduleStatList();
  ASSERT_EQ(schedule.ScheduleStatFileCount, 3);
  EXPECT_EQ(schedule.ScheduleStatFiles[2], "LONGNAME12345678");
  EXPECT_EQ(schedule.ScheduleStatFiles[3], "NEWRUN");
  // The date records are untouched.
  EXPECT_EQ(folder.Read("TEST.SCH").substr(430), DateRecord(430, "05/01/98", {{"A", "B", ""}}));

  // Clearing also resets the count in memory, with no reading in between, and brings the header
  // back to the bytes of a new one.
  ASSERT_TRUE(ClearScheduleStatList());
  EXPECT_EQ(schedule.ScheduleStatFileCount, 0);
  EXPECT_EQ(folder.Read("TEST.SCH").substr(0, 430), NewScheduleHeader(430));
}

TEST_F(ScheduleTest, TenthEntryRemovedAndFullListLeftAlone) {
  std::vector<std::string> ten;
  for (int i = 1; i <= 10; ++i) ten.push_back("RUN" + std::to_string(i));
  std::string header = NewScheduleHeader(430);
  header.replace(18, 160, Names(ten));
  folder.Write("TEST.SCH", header);
  settings.ScheduleModeOn = true;
  settings.StatFileBase = "RUN10";
  // The tenth name is the edge case of removal: no entry after it can move up into its place.
  ASSERT_TRUE(UpdateScheduleStatList("DEL"));
  ReadScheduleStatList();
  EXPECT_EQ(schedule.ScheduleStatFileCount, 9);

  // The full header is put back, since the removal above changed the file.
  folder.Write("TEST.SCH", header);
  settings.StatFileBase = "ELEVENTH";
  device.Type("x");
  ASSERT_TRUE(UpdateScheduleStatList(" "));
  // The tenth name begins at column 19 + 9 * 16 = 163 and the list ends before column 179, so an
  // eleventh has no room. A message shows, the call still succeeds and the file stays as it was.
  EXPECT_EQ(Row(22, 50, 10), "i>163  179");
  EXPECT_EQ(folder.Read("TEST.SCH"), header);
}

// With schedule mode off, or with the schedule protected, leaving the list alone counts as
// success, so true is no proof that the name was added.
TEST_F(ScheduleTest, ListIsTheSchedulesAlone) {
  std::string header = NewScheduleHeader(430);
  folder.Write("TEST.SCH", header);
  settings.StatFileBase = "SEASON";
  settings.SeriesListModeOn = true;  // a series list with a user team
  EXPECT_TRUE(UpdateScheduleStatList(" "));
  EXPECT_EQ(folder.Read("TEST.SCH"), header);
  settings.ScheduleModeOn = true;
  settings.ProtectSchedule = true;
  EXPECT_TRUE(UpdateScheduleStatList(" "));
  EXPECT_EQ(folder.Read("TEST.SCH"), header);
}

TEST_F(ScheduleTest, FailedHeaderWriteIsReportedAndFileKept) {
  const std::string header = NewScheduleHeader(430);
  folder.Write("TEST.SCH", header);
  settings.ScheduleModeOn = true;
  settings.StatFileBase = "SEASON";
  platform::InjectWriteFault(1);
  device.Type("x");
  // EXPECT rather than ASSERT, so that the fault is cleared even when this check fails and does
  // not reach later tests.
  EXPECT_FALSE(UpdateScheduleStatList(" "));
  platform::ClearWriteFault();
  EXPECT_EQ(folder.Read("TEST.SCH"), header);
}

TEST_F(ScheduleTest, FilterDialogChecksDatesAndTeam) {
  screen.ScreenTop = screen.ScreenLeft = 0;
  WriteSchedule({DateRecord(430, "06/01/98", {{"HAWKS", "OWLS", ""}})});
  FormArrays form;
  int exitKey = 0, fields = 0;
  // Team field: "CATS" is in no slot; then "OWLS"; first date only.
  device.KeyCode(KEY_TAB);
  // CATS is refused with a message and one bell once ESC ends the form. The cursor then comes back
  // to the team field, which is why no TAB is queued before OWLS.
  device.Type("CATS");
  device.KeyCode(KEY_TAB);
  device.Type("06/01/98");
  device.KeyCode(KEY_ESC);
  device.Type("OWLS");  // the form reopens on the team field
  device.KeyCode(KEY_ESC);
  ScheduleFilter(exitKey, fields, form);
  EXPECT_EQ(exitKey, KEY_ESC);
  EXPECT_EQ(fields, 4);
  EXPECT_NE(Row(6).find("Schedule Filter"), std::string::npos);
  EXPECT_EQ(Row(14, 27, 27), "[Leave Blank for All Games]");
  EXPECT_NE(device.PresentedText().find("** Team does not appear in .SCH! **"), std::string::npos);
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(schedule.FilterTeam, "OWLS");
  EXPECT_EQ(schedule.FilterDateFrom, "06/01/98");
  // The second date was left blank and takes the first one.
  EXPECT_EQ(schedule.FilterDateTo, "06/01/98");  // a single day
}

TEST_F(ScheduleTest, FilterDialogRefusesABadDate) {
  WriteSchedule({DateRecord(430, "06/01/98", {{"HAWKS", "OWLS", ""}})});
  FormArrays form;
  int exitKey = 0, fields = 0;
  // Two tabs pass the league and team fields, which may stay blank.
  device.KeyCode(KEY_TAB);
  device.KeyCode(KEY_TAB);
  device.Type("13/01/98");  // no thirteenth month
  device.KeyCode(KEY_ESC);
  device.Type("06/01/98");  // the form reopens on the first date
  device.KeyCode(KEY_ESC);
  ScheduleFilter(exitKey, fields, form);
  EXPECT_NE(device.PresentedText().find("** Date must be in MM/DD/YY form **"), std::string::npos);
  EXPECT_EQ(schedule.FilterDateFrom, "06/01/98");
  EXPECT_EQ(schedule.FilterDateTo, "06/01/98");
}

// F3 leaves the form at once, so this test needs no schedule file.
TEST_F(ScheduleTest, FilterDialogCancelled) {
  FormArrays form;
  int exitKey = 0, fields = 0;
  device.KeyCode(KEY_F3);
  ScheduleFilter(exitKey, fields, form);
  EXPECT_EQ(exitKey, KEY_F3);
}

TEST_F(ScheduleTest, SmallLeagueScheduleReadsBack) {
  settings.DataPath = std::string(VELLAMORE_HOME_DATA) + "/";
  settings.ScheduleFile = "LEAGUE19.SCH";
  EXPECT_EQ(Count(), 9);  // 8 slots, one of them a two-game series
  EXPECT_EQ(schedule.SlotsPerDate, 15);
  ASSERT_TRUE(OpenScheduleFile());
  schedule.ScheduleSlot = schedule.SlotsPerDate;
  std::vector<std::string> games;
  // A two-game series is one slot and one turn of this loop, which is why 9 games give 8 entries.
  while (NextScheduleGame())
    games.push_back(settings.VisitorTeamFile + "@" + settings.HomeTeamFile);
  const std::vector<std::string> expected = {
      "LAKEPORT@CINDER", "MARROW@EASTMOOR", "CINDER@MARROW",   "EASTMOOR@LAKEPORT",
      "LAKEPORT@MARROW", "CINDER@EASTMOOR", "MARROW@LAKEPORT", "EASTMOOR@CINDER"};
  EXPECT_EQ(games, expected);
  for (const char* team : {"LAKEPORT", "CINDER", "MARROW", "EASTMOOR"})
    EXPECT_TRUE(platform::FileExists(settings.DataPath + team + ".DAT")) << team;
}

}  // namespace

namespace {

// The sample season's schedule: 162 games for each of its sixteen clubs, 840
// games for each league's clubs (456 among themselves and the 384
// interleague games), in series of two to four games, with off days and a
// few doubleheaders; every club it names has its team file.
TEST_F(ScheduleTest, SampleSeasonGivesEveryClubItsSeason) {
  settings.DataPath = std::string(VELLAMORE_HOME_DATA) + "/";
  settings.ScheduleFile = "SEASON.SCH";
  EXPECT_EQ(Count(), 1296);
  EXPECT_EQ(schedule.SlotsPerDate, 15);
  // An interleague game counts for both leagues, so 840 + 840 - 384 = 1296, the total above; 16
  // clubs * 162 / 2 gives the same.
  EXPECT_EQ(Count("A"), 840);
  EXPECT_EQ(Count("N"), 840);
  const std::vector<std::string> clubs =
      platform::ListFolder(std::string(VELLAMORE_HOME_DATA), "2021*.DAT");
  ASSERT_EQ(clubs.size(), 16u);
  // The file name less the four characters of .DAT is the team name the schedule uses.
  for (const std::string& file : clubs)
    EXPECT_EQ(Count("", file.substr(0, file.size() - 4)), 162) << file;

  // Each club's games in order, one entry per game: opponent and park.
  ASSERT_TRUE(OpenScheduleFile());
  schedule.ScheduleSlot = schedule.SlotsPerDate;
  std::map<std::string, std::vector<std::string>> games;
  std::set<std::string> dates;
  long doubleheaders = 0;
  std::string date;
  std::set<std::string> playingToday;
  while (NextScheduleGame()) {
    const std::string v = settings.VisitorTeamFile, h = settings.HomeTeamFile;
    // The set is emptied when the date changes, which relies on the slots of one date coming one
    // after another.
    if (settings.ScheduleDate != date) {
      date = settings.ScheduleDate;
      playingToday.clear();
    }
    dates.insert(date);
    // insert reports false for a club already in the set. A doubleheader is one slot with two
    // games, so it does not trip this check.
    EXPECT_TRUE(playingToday.insert(v).second) << v << " twice on " << date;
    EXPECT_TRUE(playingToday.insert(h).second) << h << " twice on " << date;
    EXPECT_TRUE(std::find(clubs.begin(), clubs.end(), v + ".DAT") != clubs.end()) << v;
    EXPECT_TRUE(std::find(clubs.begin(), clubs.end(), h + ".DAT") != clubs.end()) << h;
    doubleheaders += settings.GamesToPlay == 2;
    // A slot of two games adds two equal entries, so a doubleheader counts as two games in the
    // series lengths below.
    for (long g = 0; g < settings.GamesToPlay; ++g) {
      games[v].push_back("at " + h);
      games[h].push_back("vs " + v);
    }
  }
  EXPECT_GE(doubleheaders, 3);
  // Off days: fewer playing dates than days from the first to the last.
  EXPECT_LT(dates.size(), 190u);
  EXPECT_GT(dates.size(), 150u);
  for (const auto& [club, list] : games) {
    SCOPED_TRACE(club);
    EXPECT_EQ(list.size(), 162u);
    // Measures runs of equal entries: i is the first game of a series and j stops just past its
    // last, so three games from i = 0 give j = 3 and a length of 3. The same opponent at the other
    // park begins a new series, since the entries differ in "at" and "vs".
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j < list.size() && list[j] == list[i]) ++j;
      EXPECT_GE(j - i, 2u) << "a series " << list[i] << " at game " << i + 1;
      EXPECT_LE(j - i, 4u) << "a series " << list[i] << " at game " << i + 1;
      i = j;
    }
  }
}

}  // namespace
