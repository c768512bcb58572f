#include "season/stat_recording.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/files.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

class StatRecordingTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    forms = FormState{};
    settings.WritePath = out.path() + "/";
    settings.StarBoxFile = "";
  }

  void Keys(const std::string& keys) {
    for (char c : keys) device.Key(static_cast<unsigned char>(c));
  }
  void Tab(int n = 1) {
    for (int i = 0; i < n; ++i) device.Key(KEY_TAB);
  }
  void Esc() { device.Key(KEY_ESC); }

  // Builds the form and edits it from the statistics name; the key that
  // ended it.
  int Run() {
    int fields = 0;
    StatRecordingForm(fields, form);
    EXPECT_EQ(fields, 12);
    int key = 0;
    StatRecordingSetup(key, fields, 3, form);
    EXPECT_EQ(forms.FormKind, 0);
    return key;
  }

  // The 30-byte restart record of a schedule run.
  static std::string RestartRecord(const std::string& schedule) {
    std::string r(30, '\0');
    platform::PutText(r, 0, 12, schedule);
    platform::PutText(r, 12, 8, "05/14/98");
    platform::PutI16(r, 20, 3);
    platform::PutI16(r, 22, 1);
    platform::PutI16(r, 24, 2);
    platform::PutI32(r, 26, 41);
    return r;
  }

  TempFolder out;
  FormArrays form;
};

TEST_F(StatRecordingTest, FormShowsTheCurrentNamesAndNoClearFlags) {
  settings.StatFileBase = "SEASON";
  settings.LineScoreFile = "LINES.TXT";
  int fields = 0;
  StatRecordingForm(fields, form);
  EXPECT_EQ(form.Values[3], "SEASON");
  EXPECT_EQ(form.Values[5], "LINES.TXT");
  for (int k : {4, 6, 8, 10, 12}) EXPECT_EQ(form.Values[k], "N") << k;
  EXPECT_EQ(form.InputCols[4], screen.ScreenLeft + 55);
  EXPECT_EQ(form.Widths[3], 16);
  EXPECT_EQ(form.Widths[5], 18);
  // Accepted as it stands.
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(settings.LineScoreFile, "LINES.TXT");
  EXPECT_NE(device.PresentedText().find("Specify Files to Save Statistical Data"),
            std::string::npos);
}

TEST_F(StatRecordingTest, NamesAreStoredWithoutTrailingBlanks) {
  struct Case {
    const char* stats;
    const char* lines;
    const char* base;
  } cases[] = {
      {"SEASON", "LINES.TXT", "SEASON"},
      // An extension given with the statistics name is cut off.
      {"SEASON.STS", "", "SEASON"},
      // Nothing given: no statistics in this run.
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats);
    SetUp();
    Keys(c.stats);
    Tab(2);  // to the line-score name
    Keys(c.lines);
    Esc();
    EXPECT_EQ(Run(), KEY_ESC);
    EXPECT_EQ(settings.StatFileBase, c.base);
    EXPECT_EQ(settings.LineScoreFile, c.lines);
    EXPECT_EQ(settings.BoxScoreFile, "");
    EXPECT_EQ(settings.StarBoxFile, "");
  }
}

TEST_F(StatRecordingTest, ClearFlagErasesTheWholeStatisticsSetAndOnlyFlaggedOutputs) {
  for (const char* ext : {".STS", ".STB", ".STP", ".STF", ".STH", ".RES", ".ROT", ".STD"})
    out.Write(std::string("SEASON") + ext, "x");
  out.Write(".SEASON.STJ", "a killed run's journal");
  out.Write("OTHER.STS", "keep");
  out.Write("LINES.TXT", "keep");
  out.Write("BOX.TXT", "erase");
  settings.LineScoreFile = "LINES.TXT";
  settings.BoxScoreFile = "BOX.TXT";
  Keys("SEASON");
  Tab();
  Keys("Y");  // clear the statistics set
  Tab(3);     // past the line-score name and its "N", and the box-score name
  Keys("Y");
  Esc();
  Keys("Y");  // the set has a restart file, but no schedule is in use: use it
  EXPECT_EQ(Run(), KEY_ESC);
  // The set's lock file stays: the run that cleared the set holds it.
  EXPECT_EQ(out.Entries(), (std::vector<std::string>{".SEASON.STL", "LINES.TXT", "OTHER.STS"}));
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(settings.BoxScoreFile, "BOX.TXT");
}

TEST_F(StatRecordingTest, ASetAnotherRunIsWritingIsNotCleared) {
  // Another run holds the set: its files and journal stay (the run's open
  // then refuses the set with its message).
  for (const char* ext : {".STS", ".STB", ".RES"}) out.Write(std::string("SEASON") + ext, "x");
  out.Write(".SEASON.STJ", "the other run's journal");
  platform::FileSetLock other;
  bool busy = false;
  platform::Status error;
  ASSERT_TRUE(other.TakeWriter(out.Path(".SEASON.STL"), busy, error));
  Keys("SEASON");
  Tab();
  Keys("Y");  // clear the statistics set
  Esc();
  Keys("Y");  // the set has a restart file, but no schedule is in use: use it
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(out.Entries(), (std::vector<std::string>{".SEASON.STJ", ".SEASON.STL", "SEASON.RES",
                                                     "SEASON.STB", "SEASON.STS"}));
  EXPECT_EQ(out.Read(".SEASON.STJ"), "the other run's journal");
}

TEST_F(StatRecordingTest, CancelStoresNothingAndErasesNothing) {
  out.Write("SEASON.STS", "x");
  settings.StatFileBase = "OLD";
  Keys("SEASON");
  Tab();
  Keys("Y");
  device.KeyCode(KEY_F3);
  EXPECT_EQ(Run(), KEY_F3);
  EXPECT_EQ(settings.StatFileBase, "OLD");
  EXPECT_TRUE(out.Exists("SEASON.STS"));
}

TEST_F(StatRecordingTest, AClearFlagOtherThanYOrNIsRefused) {
  Keys("SEASON");
  Tab();
  Keys("X");
  Esc();
  Keys("N");  // back on the statistics set's flag
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_GE(device.BellCount(), 1);
  EXPECT_EQ(settings.StatFileBase, "SEASON");
}

TEST_F(StatRecordingTest, TheStatisticsNameMustDifferFromTheOutputNames) {
  Keys("AAAA");
  Tab(2);
  Keys("AAAA");  // line score: the same name in the 18-character field
  Esc();
  Keys("BBBB");  // back on the statistics name
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(device.Appearances(" File names must be different! "), 1);
  EXPECT_EQ(settings.StatFileBase, "BBBB");
  EXPECT_EQ(settings.LineScoreFile, "AAAA");
}

TEST_F(StatRecordingTest, BoxScoreAndScoreCardMayShareOnlyAPrinter) {
  // Both on the printer: accepted.
  Tab(4);
  Keys("LPT1");
  Tab(2);
  Keys("LPT1");
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(settings.BoxScoreFile, "LPT1");
  EXPECT_EQ(settings.ScoreCardFile, "LPT1");
  EXPECT_EQ(device.Appearances(" File names must be different! "), 0);

  // Both in one file: refused, the form comes back on the box score's flag.
  settings = Settings{};
  settings.WritePath = out.path() + "/";
  Tab(4);
  Keys("BOX.TXT");
  Tab(2);
  Keys("BOX.TXT");
  Esc();
  Keys("N");        // the box score's flag; on to the score-card name
  Keys("CRD.TXT");  // over the old name
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(device.Appearances(" File names must be different! "), 1);
  EXPECT_EQ(settings.BoxScoreFile, "BOX.TXT");
  EXPECT_EQ(settings.ScoreCardFile, "CRD.TXT");
}

TEST_F(StatRecordingTest, PrinterNamesAreNeverErased) {
  out.Write("LPT1", "not a printer here");
  settings.BoxScoreFile = "LPT1";
  Tab(5);  // to the box score's clear flag
  Keys("Y");
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(settings.BoxScoreFile, "LPT1");
  EXPECT_TRUE(out.Exists("LPT1"));
}

TEST_F(StatRecordingTest, ASetOwnedByAnotherScheduleIsRefused) {
  settings.ScheduleFile = "SEASON98.SCH";
  out.Write("SEASON.RES", RestartRecord("OTHER.SCH"));
  Keys("SEASON");
  Esc();
  device.Key(' ');  // the error window waits for a key
  device.KeyCode(KEY_F3);
  EXPECT_EQ(Run(), KEY_F3);
  const std::string shown = device.PresentedText();
  EXPECT_NE(shown.find(" VLM believes this Stat File is currently "), std::string::npos);
  EXPECT_NE(shown.find(" Restart SCH Name : OTHER.SCH"), std::string::npos);
  EXPECT_NE(shown.find(" Restart Date     : 05/14/98"), std::string::npos);
  EXPECT_NE(shown.find(" Restart Slot     : 3"), std::string::npos);
  EXPECT_NE(shown.find(" Restart Sch Game : 41"), std::string::npos);
  EXPECT_EQ(settings.StatFileBase, "");
}

TEST_F(StatRecordingTest, ASetOfThisScheduleIsAcceptedWhateverTheLetterCase) {
  settings.ScheduleFile = "Season98.sch";
  out.Write("SEASON.RES", RestartRecord("SEASON98.SCH"));
  Keys("SEASON");
  Esc();
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(device.Appearances(" VLM believes this Stat File is currently "), 0);
}

TEST_F(StatRecordingTest, ANameTypedWithItsExtensionMeetsTheLockOfItsSet) {
  // "SEASON.STS" is stored as SEASON: its restart file is SEASON.RES.
  settings.ScheduleFile = "SEASON98.SCH";
  out.Write("SEASON.RES", RestartRecord("OTHER.SCH"));
  Keys("SEASON.STS");
  Esc();
  device.Key(' ');
  device.KeyCode(KEY_F3);
  EXPECT_EQ(Run(), KEY_F3);
  EXPECT_EQ(device.Appearances(" VLM believes this Stat File is currently "), 1);
}

TEST_F(StatRecordingTest, WithoutAScheduleARestartFileAsksFirst) {
  out.Write("SEASON.RES", RestartRecord("SEASON98.SCH"));
  Keys("SEASON");
  Esc();
  Keys("N");  // do not use it: back to the form
  Esc();
  Keys("Y");  // asked again: use it anyway
  EXPECT_EQ(Run(), KEY_ESC);
  EXPECT_EQ(device.Appearances(" Do you want to use it anyway? [y/N]:"), 2);
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_TRUE(out.Exists("SEASON.RES"));
}

TEST(StatBaseNameTest, CutsTheExtensionOfTheLastPathPartOnly) {
  EXPECT_EQ(StatBaseName("SEASON   "), "SEASON");
  EXPECT_EQ(StatBaseName("SEASON.STS"), "SEASON");
  EXPECT_EQ(StatBaseName("A.B.STS"), "A");
  EXPECT_EQ(StatBaseName("../RUNS/SEASON.STS"), "../RUNS/SEASON");
  EXPECT_EQ(StatBaseName("OLD.DIR/SEASON"), "OLD.DIR/SEASON");
}

}  // namespace
