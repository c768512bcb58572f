// The "Statistics Report Options" dialog driven by scripted keys on the
// memory console, over a small set of statistics files.
#include "stats/report_options.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

// A file set with one game and no players: enough for a report.
void WriteFileSet(const TempFolder& f, const std::string& base) {
  std::string game(112, ' ');
  platform::PutText(game, 0, 14, "AE98Hawks");
  platform::PutI32(game, 14, 3);
  platform::PutText(game, 34, 14, "AE98Owls");
  for (size_t at : {18, 22, 26, 30, 48, 52, 56, 60, 64}) platform::PutI32(game, at, 0);
  game[110] = game[111] = '\0';
  f.Write(base + ".STS", game);
  auto totals = [](size_t length) {
    std::string header(length, '\0'), sentinel(length, '\0');
    platform::PutI32(header, 30, 1);
    platform::PutText(sentinel, 0, 29, std::string(29, 'Z'));
    return header + sentinel;
  };
  f.Write(base + ".STB", totals(162));
  f.Write(base + ".STP", totals(126));
  f.Write(base + ".STF", totals(202));
}

class ReportOptionsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    FillConstantTables();
    settings.WritePath = folder.path() + "/";
    settings.StatFileBase = "SEASON.STS";
    WriteFileSet(folder, "SEASON");
  }

  TempFolder folder;
};

TEST_F(ReportOptionsTest, ShowsTheFormWithItsFirstValues) {
  device.KeyCode(KEY_F3);
  StatReportOptions();
  EXPECT_NE(Row(8).find("Statistics Report Options"), std::string::npos);
  EXPECT_NE(Row(21).find("ESC (or close window):Generate Report  F3:Cancel"), std::string::npos);
  EXPECT_EQ(Row(10, 12, 17), "Statistics File: ");
  const std::string shown = (folder.path() + "/SEASON.STS").substr(0, 38);
  EXPECT_EQ(Row(10, 30, static_cast<int>(shown.size())), shown);
  EXPECT_EQ(Row(12, 12, 33), "Standings                 [Y,n] Y");
  EXPECT_EQ(Row(15, 12, 33), "  Min. AB                       0");
  EXPECT_EQ(Row(16, 12, 33), "  Batting R/L Breakdown   [y,N] N");
  EXPECT_EQ(Row(18, 12, 33), "    Fielding Detail       [y,N] N");
  EXPECT_EQ(Row(19, 12, 33), "League Leaders            [Y,n] Y");
  // The layout origin is (0, 0) on this console: rows and columns as laid out.
  // F3 cancels: no report.
  EXPECT_FALSE(folder.Exists("SEASON.PRN"));
}

TEST_F(ReportOptionsTest, EscWritesTheReportAndShowsIt) {
  device.Key(KEY_ESC);  // the form: generate
  device.Key(KEY_ESC);  // the viewer: leave
  StatReportOptions();
  ASSERT_TRUE(folder.Exists("SEASON.PRN"));
  EXPECT_NE(folder.Read("SEASON.PRN").find("Vellamore Baseball Statistics"), std::string::npos);
}

TEST_F(ReportOptionsTest, AWrongYesNoAnswerSendsTheCursorBackToIt) {
  // Down to "Standings", a blank over its answer, then ESC: refused. The form
  // comes back on "Standings" (not on the file name), where "y" is taken as
  // "Y", and ESC writes the report.
  device.KeyCode(KEY_DOWN);
  device.Type(" ");
  device.Key(KEY_ESC);
  device.Type("y");
  device.Key(KEY_ESC);
  device.Key(KEY_ESC);  // the viewer
  StatReportOptions();
  ASSERT_TRUE(folder.Exists("SEASON.PRN"));
  EXPECT_NE(folder.Read("SEASON.PRN").find("League Totals"), std::string::npos);
}

TEST_F(ReportOptionsTest, SectionsFollowTheAnswers) {
  // Standings "N", then on to League Leaders ("N") and generate.
  device.KeyCode(KEY_DOWN);
  device.Type("N");
  for (int i = 0; i < 6; ++i) device.KeyCode(KEY_DOWN);
  device.Type("N");
  device.Key(KEY_ESC);
  device.Key(KEY_ESC);
  StatReportOptions();
  const std::string text = folder.Read("SEASON.PRN");
  EXPECT_EQ(text.find("League Totals"), std::string::npos);
  EXPECT_NE(text.find("Batting Streaks in Progress"), std::string::npos);
  EXPECT_EQ(text.find("League Batting Leaders"), std::string::npos);
}

TEST_F(ReportOptionsTest, ASetPickedInAnotherFolderIsReportedThere) {
  TempFolder other;
  WriteFileSet(other, "SEASON");
  platform::DeleteFile(folder.Path("SEASON.STS"));  // nothing to find in the write folder
  device.Key(KEY_ESC);
  device.Key(KEY_ESC);
  StatReportOptions(other.path() + "/");
  EXPECT_TRUE(other.Exists("SEASON.PRN"));
  EXPECT_FALSE(folder.Exists("SEASON.PRN"));
}

TEST_F(ReportOptionsTest, ALongFolderNameIsNotCutByTheField) {
  TempFolder deep;
  const std::string sub = "a-folder-name-long-enough/to-pass-the-field-width";
  deep.MakeFolder(sub);
  WriteFileSet(deep, sub + "/SEASON");
  const std::string folderName = deep.path() + "/" + sub + "/";
  ASSERT_GT((folderName + "SEASON.STS").size(), 38u);
  device.Key(KEY_ESC);
  device.Key(KEY_ESC);
  StatReportOptions(folderName);
  EXPECT_TRUE(deep.Exists(sub + "/SEASON.PRN"));
}

TEST_F(ReportOptionsTest, AnEmptyFileNameEndsSilently) {
  settings.WritePath.clear();
  settings.StatFileBase.clear();
  device.Key(KEY_ESC);
  StatReportOptions();  // no report and no viewer: one key was enough
  EXPECT_FALSE(folder.Exists("SEASON.PRN"));
}

}  // namespace
