/*
 * Drives the record browser, its entry form, the record sort and the schedule editor with scripted
 * keys, then compares the bytes left in the file and the cells left on the screen. The keys are
 * queued before the call under test, because that call runs until they have made it return. Files
 * are built from fixed-length records, a header first, so record n of the file is element n - 1 of
 * what is read back. Browsing, sorting and editing work on the same temporary file, and the path
 * to it and the field table are set up afresh for each test.
 */
#include "console/record_browser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "season/schedule.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

constexpr size_t kLength = 430;

// Eight zero bytes fill the columns where other records keep their date. In byte order they come
// before any digit, so the header also has the lowest date key.
std::string Header() {
  std::string h(kLength, ' ');
  h[0] = 'D';
  h.replace(2, 8, std::string(8, '\0'));
  return h;
}

// The date must be exactly eight characters: a shorter or longer one would change the record's
// length and shift the records after it. A 'D' as mark gives the bytes of a deleted record.
std::string Dated(const std::string& date, char mark = ' ') {
  std::string r(kLength, ' ');
  r[0] = mark;
  r.replace(2, 8, date);
  return r;
}

// A date at record column 3 and one slot's visiting and home teams.
constexpr RecordFieldDescription kFields[] = {
    {"Date:", 5, 22, 5, 28, " X", 8, 3},
    {"", 0, 0, 7, 22, " X", 8, 11},
    {"AT", 7, 31, 0, 0, "  ", 0, 0},
    {"", 0, 0, 7, 34, " X", 8, 19},
};

class RecordBrowserTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    file = folder.Path("TEST.SCH");
    fields = LoadRecordFields(kFields, 4);
  }
  void Browse() { BrowseRecordFile(list, form, file, kLength, fields); }
  std::vector<std::string> Records() { return ReadRecords(file, kLength); }

  testing_support::TempFolder folder;
  std::string file;
  RecordFields fields;
  // Rows 5 and 21 carry the frame, which leaves rows 6 to 20 for fifteen entries in a column. The
  // first entry starts at row 6, column 6.
  const WindowRect list{5, 4, 21, 76};
  const WindowRect form{3, 18, 22, 58};
};

TEST_F(RecordBrowserTest, MissingFileGetsAHeaderRecord) {
  device.KeyCode(KEY_ESC);
  Browse();
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(folder.Read("TEST.SCH"), Header());
  EXPECT_EQ(Row(6, 6, 8), std::string(8, ' '));  // nothing listed
}

TEST_F(RecordBrowserTest, InsertedRecordIsTypedInUpperCase) {
  folder.Write("TEST.SCH", Header());
  device.KeyCode(KEY_INS);
  device.Type("05/01/98");  // the last character moves on to the next field
  device.Type("ab");
  device.KeyCode(KEY_ESC);  // the form
  device.KeyCode(KEY_ESC);  // the list
  Browse();
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 2u);
  // The 26 characters are two blanks, the date, the visiting team in columns 11 to 18 and the home
  // team in columns 19 to 26, so stray typing in the home team would show.
  EXPECT_EQ(records[1].substr(0, 26), "  05/01/98AB              ");
  EXPECT_EQ(Row(6, 6, 8), "05/01/98");  // listed in the first entry
}

// The record is added to the file even though nothing is typed: leaving the form does not take it
// back.
TEST_F(RecordBrowserTest, InsertAndLeaveAppendsABlankRecord) {
  folder.Write("TEST.SCH", Header());
  device.KeyCode(KEY_INS);
  device.KeyCode(KEY_ESC);
  device.KeyCode(KEY_ESC);
  Browse();
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1], std::string(kLength, ' '));
}

TEST_F(RecordBrowserTest, EnterEditsTheHighlightedRecord) {
  folder.Write("TEST.SCH", Header() + Dated("05/01/98") + Dated("05/02/98"));
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_ENTER);
  device.KeyCode(KEY_TAB);  // to the visiting team
  device.Type("hawks");
  device.KeyCode(KEY_ESC);
  device.KeyCode(KEY_ESC);
  Browse();
  const std::vector<std::string> records = Records();
  // The highlight starts on the first record after the header, so one step down reaches element 2.
  // The three blanks after HAWKS fill the eight-column field.
  EXPECT_EQ(records[2].substr(2, 16), "05/02/98HAWKS   ");
  EXPECT_EQ(records[1], Dated("05/01/98"));
}

TEST_F(RecordBrowserTest, SortKeepsTheHeaderFirst) {
  folder.Write("TEST.SCH", Header() + Dated("06/01/98") + Dated("05/15/98") + Dated("05/01/98"));
  device.KeyCode(KEY_F2);
  device.KeyCode(KEY_ESC);
  Browse();
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], Header());
  EXPECT_EQ(records[1].substr(2, 8), "05/01/98");
  EXPECT_EQ(records[2].substr(2, 8), "05/15/98");
  EXPECT_EQ(records[3].substr(2, 8), "06/01/98");
  EXPECT_EQ(Row(6, 6, 8), "05/01/98");
}

TEST_F(RecordBrowserTest, DeletingTheOnlyRecordLeavesAnEmptyList) {
  folder.Write("TEST.SCH", Header() + Dated("05/01/98"));
  device.KeyCode(KEY_DEL);
  device.Type("y");
  device.KeyCode(KEY_DEL);    // no line is shown: nothing to ask
  device.KeyCode(KEY_ENTER);  // nor to edit
  device.KeyCode(KEY_ESC);
  Browse();
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 2u);
  // Deletion only marks column 1. The record keeps its place and date in the file, and the list
  // passes over it.
  EXPECT_EQ(records[1], Dated("05/01/98", 'D'));
  EXPECT_EQ(records[0], Header());
  EXPECT_EQ(Row(6, 6, 8), std::string(8, ' '));
  EXPECT_EQ(Row(21, 5, 21), std::string(21, '\xC4'));  // the frame is mended
}

TEST_F(RecordBrowserTest, PagesOfSevenColumnsOfFifteen) {
  std::string bytes = Header();
  for (int i = 1; i <= 110; ++i) {
    char date[9];
    // Months of 28 days keep each date valid and different. Entry 105 gives 104 / 28 + 1 = 4 and
    // 104 % 28 + 1 = 21, so 04/21.
    std::snprintf(date, sizeof date, "%02d/%02d/98", (i - 1) / 28 + 1, (i - 1) % 28 + 1);
    bytes += Dated(date);
  }
  folder.Write("TEST.SCH", bytes);
  device.KeyCode(KEY_PGDN);
  device.KeyCode(KEY_ESC);
  Browse();
  // Entry 105, the last of page 1, stands in column 7, row 15.
  const std::string pages = device.PresentedText();
  std::vector<std::string> firstPage;  // the rows shown while page 1 waited for PgDn
  for (size_t at = 0; firstPage.size() < 25 && at < pages.size();) {
    const size_t end = pages.find('\n', at);
    firstPage.push_back(pages.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(firstPage.size(), 25u);
  // Columns of the list are ten cells apart, so the seventh starts at 6 + 6 * 10 = 66. The saved
  // rows and their characters count from 0, hence 19 and 65.
  EXPECT_EQ(firstPage[19].substr(65, 8), "04/21/98");  // row 20, column 66
  EXPECT_EQ(firstPage[5].substr(5, 8), "01/01/98");    // entry 1 at row 6, column 6
  EXPECT_EQ(firstPage[5].substr(15, 8), "01/16/98");   // entry 16 opens column 2
  EXPECT_EQ(Row(6, 6, 8), "04/22/98");                 // entry 106 opens page 2
  EXPECT_EQ(Row(10, 6, 8), "04/26/98");
  EXPECT_EQ(Row(11, 6, 8), std::string(8, ' '));  // page 2 holds five
  EXPECT_EQ(Row(6, 16, 8), std::string(8, ' '));
}

TEST_F(RecordBrowserTest, FormBackspaceAndRecordPastTheEnd) {
  folder.Write("TEST.SCH", Header() + Dated("        "));
  long number = 2;
  device.Type("ABC");
  device.Key(8);
  device.Key(8);
  device.KeyCode(KEY_ESC);
  EditRecordForm(file, number, kLength, fields);
  // Two backspaces after ABC cost only the C.
  EXPECT_EQ(Records()[1].substr(2, 8), "AB      ");

  const int bells = device.BellCount();
  number = 9;
  // No keys are queued here: a record number past the end must beep and return without waiting for
  // input.
  EditRecordForm(file, number, kLength, fields);
  EXPECT_EQ(device.BellCount(), bells + 1);
  EXPECT_EQ(Records().size(), 2u);
}

TEST_F(RecordBrowserTest, FieldMovesByRowsAndBack) {
  folder.Write("TEST.SCH", Header() + Dated("        "));
  long number = 2;
  device.KeyCode(KEY_ENTER);    // date -> visiting team (next row)
  device.KeyCode(KEY_ENTER);    // visiting team -> date (home team is on the same row)
  device.KeyCode(KEY_BACKTAB);  // back to the home team
  device.Type("owls");
  device.KeyCode(KEY_ESC);
  EditRecordForm(file, number, kLength, fields);
  EXPECT_EQ(Records()[1].substr(18, 8), "OWLS    ");
}

TEST_F(RecordBrowserTest, EmptyFileSortErrors) {
  folder.Write("TEST.SCH", "");
  EXPECT_FALSE(SortRecordFile(file, kLength, 3, 8));
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(folder.Read("TEST.SCH"), "");
}

TEST_F(RecordBrowserTest, ScheduleEditorRefusesAFileOfNoRecordLength) {
  // Two extra bytes make 862, which is no multiple of 430. The file must stay as it is, and the
  // blanks after its name must not keep it from being found.
  const std::string odd = Header() + Dated("05/01/98") + "\r\n";
  folder.Write("TEST.SCH", odd);
  device.Type(" ");
  EditScheduleFile(file + "   ");
  EXPECT_EQ(folder.Read("TEST.SCH"), odd);
  EXPECT_NE(device.PresentedText().find("not a schedule file"), std::string::npos);
}

TEST_F(RecordBrowserTest, ScheduleEditorOnANewFile) {
  device.Type(" ");  // the beep of the new file
  device.KeyCode(KEY_ESC);
  EditScheduleFile(file);
  EXPECT_EQ(folder.Read("TEST.SCH"), Header());
  EXPECT_NE(device.PresentedText().find("Highlight Record  F2=Sort By Date"), std::string::npos);
}

}  // namespace
