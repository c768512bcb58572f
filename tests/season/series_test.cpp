/*
 * Exercises series lists, which are text files with a line of switches for each pairing, and the
 * simulation options form. Counting reads a whole list without playing it, while StartSeriesList
 * applies the first line to settings and NextSeriesLine a later one, so the tests look there after
 * each call. The form tests draw the form into a FormArrays and then edit that same object. The
 * last test runs the whole program on a list and judges the pitching rotation from the statistics
 * files left behind.
 */
#include "season/series.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "console/screen.h"
#include "platform/sound.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/stat_files.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "text/format.h"

namespace {

// series, settings and frame are globals that outlive a test, so they are put back to their
// defaults, and the list is looked for in a folder of the test's own.
class SeriesTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    series = SeriesState{};
    settings = Settings{};
    frame = FrameState{};
    ClearManagedTeams();
    settings.DataPath = folder.path() + "/";
    settings.SeriesFile = "TEST.SER";
  }
  testing_support::TempFolder folder;
};

TEST_F(SeriesTest, CountsGamesPerLine) {
  // A line counts as one game without /N: and as its number with it; /N:X gives 0, so that case
  // totals 0 + 1 = 1. Blank lines add nothing, and a last line without a line end still counts.
  struct Case {
    const char* name;
    std::string text;
    long expected;
  } cases[] = {
      {"three lines with a blank one", "/V:A /H:B /N:3\r\n/V:C /H:D\r\n    \r\n", 4},
      {"lower-case switch", "/v:a /h:b /n:2\r\n", 2},
      {"not a number", "/V:A /H:B /N:X\r\n/V:C /H:D\r\n", 1},
      {"blank after the colon", "/V:A /N: 5\r\n", 5},
      {"LF line ends", "/V:A /N:2\n/V:B\n\n", 3},
      {"no line end at the end", "/V:A\r\n/V:B", 2},
      {"empty file", "", 0},
  };
  for (const Case& c : cases) {
    folder.Write("TEST.SER", c.text);
    EXPECT_EQ(CountSeriesGames(), c.expected) << c.name;
  }
  // A list that cannot be found counts like an empty one.
  settings.SeriesFile = "MISSING.SER";
  EXPECT_EQ(CountSeriesGames(), 0);
}

// A line's count, and the run's, are held to the most games that can be
// counted, and the caller learns of it.
TEST_F(SeriesTest, CountsPastTheBoundAreHeldToIt) {
  // 1999999999 + 1 reaches kMostGames without being cut, which puts the bound at 2000000000. Two
  // lines of 1500000000 are each within it and just their sum is past it, so the running total
  // needs the check as well as the single line.
  struct Case {
    const char* name;
    std::string text;
    long expected;
    bool cut;
  } cases[] = {
      {"a line past the range of a long", "/V:A /H:B /N:99999999999999999999\r\n/V:C\r\n",
       kMostGames, true},
      {"a line far below it", "/V:A /N:-99999999999999999999\r\n", -kMostGames, true},
      {"two lines whose sum is past it", "/V:A /N:1500000000\r\n/V:B /N:1500000000\r\n",
       kMostGames, true},
      {"a line at the bound", "/V:A /N:1999999999\r\n/V:B\r\n", kMostGames, false},
      {"ordinary lines", "/V:A /N:3\r\n/V:B\r\n", 4, false},
  };
  for (const Case& c : cases) {
    folder.Write("TEST.SER", c.text);
    // Starts at the opposite of the expected answer, so a case fails unless the call sets the
    // flag, to false as well as to true.
    bool cut = !c.cut;
    EXPECT_EQ(CountSeriesGames(&cut), c.expected) << c.name;
    EXPECT_EQ(cut, c.cut) << c.name;
  }
}

TEST_F(SeriesTest, LinesAppliedInTurnAndBlankLinesPassed) {
  folder.Write("TEST.SER",
               "/V:HAWKS /H:OWLS /N:3 /ST:SEASON\r\n\r\n   \r\n/V:CATS /H:DOGS\r\n\r\n");
  ASSERT_TRUE(StartSeriesList());
  EXPECT_EQ(settings.VisitorTeamFile, "HAWKS");
  EXPECT_EQ(settings.GamesToPlay, 3);
  EXPECT_EQ(settings.StatFileBase, "SEASON");  // the first line may name the run's files
  // The two lines in between, one empty and one of spaces, are passed in this single call.
  ASSERT_TRUE(NextSeriesLine());
  EXPECT_EQ(settings.VisitorTeamFile, "CATS");
  EXPECT_EQ(settings.HomeTeamFile, "DOGS");
  EXPECT_EQ(settings.GamesToPlay, 1);  // every line starts over with one game
  EXPECT_FALSE(NextSeriesLine());      // only blank lines are left
  EXPECT_FALSE(series.SeriesFileOpen);
}

TEST_F(SeriesTest, FirstLineAppliedEvenWhenBlank) {
  folder.Write("TEST.SER", "\r\n/V:CATS /H:DOGS\r\n");
  settings.VisitorTeamFile = "OLD";
  ASSERT_TRUE(StartSeriesList());
  // The blank first line is applied, not passed over, and carries no switches, so the team set
  // beforehand stays.
  EXPECT_EQ(settings.VisitorTeamFile, "OLD");
  ASSERT_TRUE(NextSeriesLine());
  EXPECT_EQ(settings.VisitorTeamFile, "CATS");
}

TEST_F(SeriesTest, LaterLinesCannotMoveTheRunsFiles) {
  folder.Write("TEST.SER", "/V:A /H:B /ST:SEASON\r\n/V:C /H:D /ST:OTHER /PW:elsewhere\\\r\n");
  settings.WritePath = "out/";
  ASSERT_TRUE(StartSeriesList());
  // The second line's teams are taken but its /ST: and /PW: are not, which keeps the files of one
  // run together.
  ASSERT_TRUE(NextSeriesLine());
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(settings.WritePath, "out/");
  EXPECT_EQ(settings.VisitorTeamFile, "C");
}

TEST_F(SeriesTest, SmallLeagueSeriesFileReadsBack) {
  settings.DataPath = std::string(VELLAMORE_HOME_DATA) + "/";
  settings.SeriesFile = "LEAGUE19.SER";
  EXPECT_EQ(CountSeriesGames(), 3 + 2 + 1 + 1);
  ASSERT_TRUE(StartSeriesList());
  // The first pairing is already in settings after StartSeriesList, so it is taken before the
  // loop; the loop alone would miss it.
  std::string pairs = settings.VisitorTeamFile + "@" + settings.HomeTeamFile;
  while (NextSeriesLine()) pairs += " " + settings.VisitorTeamFile + "@" + settings.HomeTeamFile;
  EXPECT_EQ(pairs, "LAKEPORT@CINDER MARROW@EASTMOOR CINDER@MARROW EASTMOOR@LAKEPORT");
}

}  // namespace

namespace {

// form and fields go from SimOptionsForm, which fills them in, to SimOptionsEdit, which works on
// the values, so a test must draw before it edits.
class SimOptionsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
  }
  FormArrays form;
  int fields = 0;
};

TEST_F(SimOptionsTest, FormDrawnWithItsDefaults) {
  SimOptionsForm(5, fields, form);
  EXPECT_EQ(fields, 8);
  EXPECT_NE(Row(5).find("Simulation Options"), std::string::npos);
  EXPECT_EQ(form.InputRows[1], 7);  // row 2 below the offset 5
  EXPECT_EQ(form.InputCols[1], 54);
  EXPECT_EQ(form.Values[1], "");
  EXPECT_EQ(form.Values[2], "N");
  EXPECT_EQ(form.Values[8], "N");
  EXPECT_FALSE(form.Values[6].empty());  // the designated-hitter default
}

TEST_F(SimOptionsTest, RefusedValuesReopenTheForm) {
  // C is accepted as the order in field 4 but refused as a line-up answer in field 2, so the last
  // case rings once, not twice.
  struct Case {
    const char* name;
    const char *games, *lineup, *order;
    const char* typed;  // typed into the refused field
    int bells;
  } cases[] = {
      {"all pass", "3", "Y", "F", "", 0},
      {"no games", "0", "N", "N", "5", 1},
      {"C is no line-up answer", "3", "C", "C", "Y", 1},
  };
  for (const Case& c : cases) {
    // A new device drops leftover keys and sets the bell count back to 0, so each case is judged
    // alone.
    device = platform::MemoryDevice(25, 80);
    SimOptionsForm(5, fields, form);
    // Set after the drawing, which would otherwise put its defaults over them.
    form.Values[1] = c.games, form.Values[2] = c.lineup, form.Values[4] = c.order;
    form.Values[6] = "Y", form.Values[7] = "N";
    // The first ESC hands in the values as given. A refused one rings the bell and reopens the
    // form on its field, where the typed text and a second ESC are waiting.
    device.KeyCode(KEY_ESC);
    if (*c.typed) {
      device.Type(c.typed);
      device.KeyCode(KEY_ESC);
    }
    SimOptionsEdit(fields, 1, form);
    EXPECT_EQ(device.BellCount(), c.bells) << c.name;
    EXPECT_GE(std::stoi(form.Values[1]), 1) << c.name;
    EXPECT_TRUE(form.Values[2] == "Y" || form.Values[2] == "N") << c.name;
    EXPECT_EQ(form.Values[4], c.order) << c.name;
  }
}


// A series list started from the command line, in a home folder of its own
// with the shipped files: the program's own start-up, option parsing, team
// loader and games.
class SeriesRunTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    // Sound is switched for the whole process, so TearDown turns it on again for the tests that
    // follow.
    platform::SetSoundEnabled(false);
    for (const char* name : {"BASEBALL.MSG", "STADIUM.TXT", "BASEBALL.CFG", "LAKEPORT.DAT",
                             "CINDER.DAT", "MARROW.DAT"})
      home.Write(name, testing_support::ShippedFileBytes(name));
  }
  void TearDown() override {
    platform::SetSoundEnabled(true);
    ConsoleFixture::TearDown();
  }

  // Games started by each pitcher of the team, by name, from the run's ".STP".
  std::map<std::string, long> StartsOf(const std::string& team) const {
    std::map<std::string, long> starts;
    const std::string stp = home.Read("RUN.STP");
    // Goes from the second record to the last but one: with 10 records k runs from 1 to 8, since k
    // = 9 would need 11. Fewer than three records give an empty map.
    for (size_t k = 1; (k + 2) * StatPitcherRecordLength <= stp.size(); ++k) {
      const std::string rec = stp.substr(k * StatPitcherRecordLength, StatPitcherRecordLength);
      // Pitchers without a start are left out, so the size of the map is the number of different
      // starters.
      if (TrimRight(rec.substr(1, 12)) == team && StatField(rec, PitGamesStarted) > 0)
        starts[TrimRight(rec.substr(13, 16))] = StatField(rec, PitGamesStarted);
    }
    return starts;
  }

  testing_support::TempFolder home{testing_support::TempFolder::Enter::Yes};
};

TEST_F(SeriesRunTest, ATeamNamedInTwoLetterCasesKeepsOneRotation) {
  // Lakeport starts three games: two on the first line, one on the second,
  // where its file is named in capitals.
  home.Write("TWO.SER", "/v:lakeport /h:cinder /n:2\r\n/V:MARROW /H:LAKEPORT\r\n");
  // The list is named without its .SER ending. The run has to finish before its statistics files
  // are read below.
  EXPECT_EQ(WINMAIN({"/SER:TWO", "/ST:RUN", "/S:N", "/X"}), 0);
  // Two games from the first line and one from the second, which has no /N:, make three game
  // records.
  EXPECT_EQ(home.Read("RUN.STS").size(), 3 * StatGameRecordLength);
  // The rotation goes on: three starters, one start each (not the first
  // starter again for the capitals' new record).
  const std::map<std::string, long> starts = StartsOf("19Lakeport");
  // A rotation begun again for LAKEPORT would show two starters here, the first of them with two
  // starts.
  EXPECT_EQ(starts.size(), 3u);
  for (const auto& [name, count] : starts) EXPECT_EQ(count, 1) << name;
}

}  // namespace
