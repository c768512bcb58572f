/*
 * Runs the text viewer and the list printer against an in-memory console, then checks the screen,
 * the bells, the input left over and the files written. Keys and clicks are queued first, and each
 * viewing needs a last event that closes it. Windows that are gone by the time the viewer returns
 * are looked for in the screens recorded at each wait for input. The tests work inside a temporary
 * current folder, so bare file names lead there, while a second folder holds the print command.
 */
#include "console/text_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "platform/process.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using platform::InputEvent;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// "line 1" ... "line n", CR LF after each.
std::string NumberedFile(int n) {
  // Each line carries its own number, so the text in row 1 tells directly which line the page
  // starts with.
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// A clock that lets time pass only while the program sleeps, and delivers
// scripted events once their time has come: a mouse button held down and
// released later. It also notes whether releases were being reported.
class HoldingClock final : public platform::Clock {
 public:
  explicit HoldingClock(platform::MemoryDevice& device) : device_(device) {}
  // Events must be added in order of time, because only the front of the list is compared with the
  // clock. An early event behind a later one would wait for it.
  void At(int64_t ms, const InputEvent& e) { due_.emplace_back(ms, e); }
  void SleepMs(int ms) override {
    if (ms > 0) now_ += ms;
    // Sampled during sleeps and kept once true, since the viewer has turned the reports off again
    // by the time a test can look.
    releasesSeen = releasesSeen || device_.MouseReleases();
    // A long sleep may pass several times at once. All events due by then are delivered in the
    // order they were added, so a release and an Esc set for the same moment arrive as release,
    // then Esc.
    while (!due_.empty() && due_.front().first <= now_) {
      device_.PushEvent(due_.front().second);
      due_.erase(due_.begin());
    }
  }
  // Reading the time does not move it. A loop that waits for a moment without sleeping would never
  // end under this clock.
  int64_t NowMs() override { return now_; }
  double SecondsSinceMidnight() override { return 0; }
  bool releasesSeen = false;

 private:
  platform::MemoryDevice& device_;
  std::vector<std::pair<int64_t, InputEvent>> due_;
  int64_t now_ = 0;
};

class TextViewerTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    // The header source is shared by the whole program, so it is emptied before and after each
    // test. Otherwise a fixed time or a line score set by one test would turn up in the next one's
    // list header.
    listHeaderSource = ListHeaderSource{};
  }
  void TearDown() override {
    listHeaderSource = ListHeaderSource{};
    ConsoleFixture::TearDown();
  }

  // A stand-in for lp that keeps a copy of the file it was given.
  void FakePrinter() {
    // The copy command is given with its full path because the tests that print narrow PATH to
    // this one folder, where a bare cp would not be found.
    bin.Write("lp", "#!/bin/sh\nexec /bin/cp \"$1\" \"" + bin.Path("printed") + "\"\n");
    bin.MakeExecutable("lp");
  }

  void Keys(const std::vector<int>& keys) {
    for (int k : keys) device.KeyCode(k);
  }

  // The text was on the screen while the program waited for input.
  bool ShownWhileWaiting(const std::string& text) const {
    // Looks through the screen of each recorded wait, row by row, so a text that runs over two
    // rows is not found. Waits count from 0, rows from 1.
    for (size_t w = 0; w < device.WaitCount(); ++w)
      for (int r = 1; r <= device.ShownRows(); ++r)
        if (device.WaitRow(w, r).find(text) != std::string::npos) return true;
    return false;
  }

  // Only this folder becomes the current one. The print command and its output stay in the other,
  // so they do not appear in the entries the tests compare.
  TempFolder folder{TempFolder::Enter::Yes};
  TempFolder bin;
};

// --- Showing a file --------------------------------------------------------------------------

TEST_F(TextViewerTest, MissingFileSaysSoAndReturnsAtOnce) {
  // No key is queued: the message must not wait for one.
  ViewTextFile("MISSING.TXT");
  EXPECT_EQ(Row(1, 1, 47), "MISSING.TXT not found in the current directory.");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(TextViewerTest, PageLinesMarksAndCommandBar) {
  folder.Write("notes.txt", "alpha\r\n~Heading\r\n\fsecond page\r\nctl\x01\x1B[2J\x07\tend\r\n");
  device.Key(27);
  ViewTextFile("NOTES.TXT");  // found case-blind

  EXPECT_EQ(Row(1, 1, 6), "alpha ");
  EXPECT_EQ(AttrAt(1, 1), colors.MutedColor);
  EXPECT_EQ(Row(2, 1, 8), "Heading ");  // the mark is dropped
  EXPECT_EQ(AttrAt(2, 1), colors.SelectColor);
  // The form feed replaces its whole line by the mark; the words after it in the file are not
  // shown.
  EXPECT_EQ(Row(3), "<New Page>" + std::string(70, ' '));
  EXPECT_EQ(AttrAt(3, 1), colors.TextColor);
  // Control bytes are cells of their own, shown as glyphs by the terminal,
  // never sent to it as controls.
  EXPECT_EQ(Row(4, 1, 13), std::string("ctl\x01\x1B[2J\x07\tend", 13));
  // The cells count from 0, row after row: 3 * 80 + 4 is row 4, column 5, right after "ctl" and
  // the 0x01 byte.
  EXPECT_EQ(device.Shown()[3 * 80 + 4].ch, 0x1B);
  EXPECT_EQ(Row(5), "<End of File>" + std::string(67, ' '));
  EXPECT_EQ(AttrAt(5, 1), colors.TextColor);
  // The end mark is on row 5, so the rest of the 24-row page has to be blanked, down to the row
  // above the bar.
  for (int r = 6; r <= 24; ++r) {
    EXPECT_EQ(Row(r), std::string(80, ' ')) << r;
    EXPECT_EQ(AttrAt(r, 40), colors.MutedColor) << r;
  }

  std::string bar =
      "[\xFE]:Close [\x1E \x1F]:PageUp/Dn  [\x11 \x10] [\x18 \x19] [T]op [B]ot [P]rint "
      "[S]aveAs \xC3NOTES.TXT";
  // The bar fills the whole row. Its glyph columns matter to the mouse tests: close is in column
  // 2, page down in 14 and line down in 37.
  bar.resize(80, ' ');
  EXPECT_EQ(Row(25), bar);
  EXPECT_EQ(AttrAt(25, 1), ColorAttr(0, 7));
  // Back to presses and double clicks only.
  EXPECT_TRUE(device.MouseOn());
  EXPECT_FALSE(device.MouseReleases());
  EXPECT_FALSE(screen.cursorVisible);
}

TEST_F(TextViewerTest, PlainGlyphsInTheBar) {
  ChooseGlyphs(true);
  folder.Write("data/box.txt", "x\r\n");
  device.Key(27);
  ViewTextFile("data/box.txt");
  EXPECT_EQ(Row(25, 1, 38), "[\xFE]:Close [^ v]:PageUp/Dn  [< >] [u d]");
  // The literal is split because "b" is a hex digit and would be read as part of the escape. The
  // bar shows the name without its folder.
  EXPECT_EQ(Row(25, 69, 8),
            "\xC3"
            "box.txt");
}

TEST_F(TextViewerTest, AnyLineEnd) {
  // CR, CR LF and LF each end one line, with CR LF counted once, and the last line counts although
  // nothing ends it.
  folder.Write("ends.txt", "a\rb\r\nc\nd");
  device.Key(27);
  ViewTextFile("ends.txt");
  EXPECT_EQ(Row(1, 1, 2), "a ");
  EXPECT_EQ(Row(2, 1, 2), "b ");
  EXPECT_EQ(Row(3, 1, 2), "c ");
  EXPECT_EQ(Row(4, 1, 2), "d ");
  EXPECT_EQ(Row(5, 1, 13), "<End of File>");
}

TEST_F(TextViewerTest, EmptyFile) {
  folder.Write("empty.txt", "");
  device.Key(27);
  ViewTextFile("empty.txt");
  EXPECT_EQ(Row(1, 1, 13), "<End of File>");
  EXPECT_EQ(Row(2), std::string(80, ' '));
}

// --- Keys ------------------------------------------------------------------------------------

TEST_F(TextViewerTest, KeyScripts) {
  struct Case {
    const char* name;
    int lines;
    std::vector<int> keys;
    std::string firstRow;
    int beeps;
  };
  // A page is 24 rows of the 25-row console. With 30 lines, page down goes from 1 to 25 and a
  // second one, to 49, is refused with a beep. Bottom puts the last line in the last row, 30 - 24
  // + 1 = 7, whereas single steps down may go on until the last line is in row 1.
  const Case cases[] = {
      {"page down", 30, {KEY_PGDN}, "line 25", 0},
      {"page down past the end beeps", 30, {KEY_PGDN, KEY_PGDN}, "line 25", 1},
      {"page up", 30, {KEY_PGDN, KEY_PGUP}, "line 1", 0},
      {"page up on line 1 beeps", 30, {KEY_PGUP}, "line 1", 1},
      {"page up stops at line 1", 30, {KEY_DOWN, KEY_DOWN, KEY_PGUP}, "line 1", 0},
      {"down", 30, {KEY_DOWN, KEY_DOWN}, "line 3", 0},
      {"up on line 1 beeps", 30, {KEY_UP}, "line 1", 1},
      {"down on the last line beeps", 2, {KEY_DOWN, KEY_DOWN}, "line 2", 1},
      {"bottom", 30, {'B'}, "line 7", 0},
      {"bottom then top", 30, {'b', 't'}, "line 1", 0},
      {"bottom of a full page", 24, {'B'}, "line 1", 0},
      {"a full page cannot page down", 24, {KEY_PGDN}, "line 1", 1},
      {"bottom of one more line than a page", 25, {'B'}, "line 2", 0},
      {"other keys redraw", 30, {'x', KEY_HOME}, "line 1", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    folder.Write("list.txt", NumberedFile(c.lines));
    Keys(c.keys);
    device.Key(27);
    // Bells are counted from here, so those of earlier cases in the loop do not matter.
    const int bells = device.BellCount();
    ViewTextFile("list.txt");
    EXPECT_EQ(Row(1, 1, static_cast<int>(c.firstRow.size()) + 1), c.firstRow + " ") << c.name;
    EXPECT_EQ(device.BellCount() - bells, c.beeps) << c.name;
  }
}

TEST_F(TextViewerTest, SidewaysByTenUpTo121) {
  // Each run of ten columns carries its own letter: column 121 starts "m".
  std::string wide;
  for (int k = 0; k < 21; ++k) wide += std::string(10, static_cast<char>('a' + k));
  folder.Write("wide.txt", wide + "\r\n~" + wide + "\r\n");
  // Twelve steps of ten lead from column 1 to 121. The two presses more must change nothing.
  for (int i = 0; i < 14; ++i) device.KeyCode(KEY_RIGHT);
  device.Key(27);
  ViewTextFile("wide.txt");
  EXPECT_EQ(Row(1, 1, 10), "mmmmmmmmmm");
  EXPECT_EQ(Row(2, 1, 10), "mmmmmmmmmm");  // the heading's mark does not shift it
  // With column 121 at the left edge, column 80 of the screen shows column 200 of the line, the
  // last of the t's.
  EXPECT_EQ(Row(1, 80, 1), "t");

  Keys({KEY_RIGHT, KEY_RIGHT, KEY_LEFT, 27});
  ViewTextFile("wide.txt");
  EXPECT_EQ(Row(1, 1, 10), "bbbbbbbbbb");  // 1 + 10 + 10 - 10
  Keys({KEY_LEFT, 27});                    // nothing left of column 1
  ViewTextFile("wide.txt");
  EXPECT_EQ(Row(1, 1, 10), "aaaaaaaaaa");
}

TEST_F(TextViewerTest, ConsoleWiderThanTheKeptLine) {
  Reset(30, 230);
  std::string wide(250, 'w');
  folder.Write("wide.txt", wide + "\r\n");
  Keys({KEY_RIGHT, KEY_LEFT});
  device.Key(27);
  ViewTextFile("wide.txt");
  // Of the 250 characters only 210 are kept, so on a console 230 columns wide the remaining 20
  // must be blanks. The step right and back has returned the page to column 1.
  EXPECT_EQ(Row(1, 1, 230), std::string(210, 'w') + std::string(20, ' '));
  EXPECT_EQ(CharAt(30, 1), '[');
}

TEST_F(TextViewerTest, LinesOfLaterBlocksAreReadFromTheirPosition) {
  folder.Write("long.txt", NumberedFile(2000));
  for (int i = 0; i < 33; ++i) device.KeyCode(KEY_PGDN);
  device.Key(27);
  ViewTextFile("long.txt");
  EXPECT_EQ(Row(1, 1, 9), "line 793 ");
  EXPECT_EQ(Row(23, 1, 9), "line 815 ");
  EXPECT_EQ(Row(24, 1, 9), "line 816 ");

  Keys({'B'});
  device.Key(27);
  ViewTextFile("long.txt");
  // The last page of 2000 lines starts at 2000 - 23 = 1977.
  EXPECT_EQ(Row(1, 1, 10), "line 1977 ");
  EXPECT_EQ(Row(24, 1, 10), "line 2000 ");

  Keys({'B', 'T'});
  device.Key(27);
  ViewTextFile("long.txt");
  EXPECT_EQ(Row(1, 1, 7), "line 1 ");
}

TEST_F(TextViewerTest, MoreLinesThanTheBlocksCanIndex) {
  std::string bytes;
  // The text comes to about 5.6 million bytes, so the string is not moved while it grows.
  bytes.reserve(8000000);
  // One line more than the 815000 that can be shown. The limit mark takes the place of the end
  // mark.
  for (int i = 1; i <= 815001; ++i) bytes += std::to_string(i) + "\n";
  folder.Write("huge.txt", bytes);
  Keys({'B', KEY_DOWN, KEY_PGDN});
  device.Key(27);
  const int bells = device.BellCount();
  ViewTextFile("huge.txt");
  EXPECT_EQ(Row(23, 1, 7), "815000 ");
  EXPECT_EQ(Row(24), "<File Size Limit Exceeded>" + std::string(54, ' '));
  EXPECT_EQ(device.BellCount() - bells, 1);
}

// --- Mouse -----------------------------------------------------------------------------------

TEST_F(TextViewerTest, ClicksActAsTheCharacterUnderThePointer) {
  std::string text = NumberedFile(29) + "Take me to the top\r\n" + NumberedFile(30);
  folder.Write("click.txt", text);
  device.Click(25, 14);  // the page-down glyph of the bar
  // Each scrolling click is followed by its release, which ends the hold before the next click is
  // read. The click that closes the viewer needs none.
  device.PushEvent(InputEvent::Release(25, 14));
  device.Click(6, 1);  // the "T" of line 30, now on row 6
  device.PushEvent(InputEvent::Release(6, 1));
  device.Click(25, 2);  // the close gadget
  ViewTextFile("click.txt");
  EXPECT_EQ(Row(1, 1, 7), "line 1 ");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(TextViewerTest, HoldingTheButtonKeepsScrolling) {
  HoldingClock held(device);
  platform::SetClock(&held);
  folder.Write("long.txt", NumberedFile(300));
  device.Click(25, 14);                        // pressed on the page-down glyph ...
  // The release is added before the Esc of the same moment, so that the hold ends first and the
  // Esc is left to close the viewer.
  held.At(1000, InputEvent::Release(25, 14));  // ... and let go after a second
  held.At(1000, InputEvent::Char(27));
  ViewTextFile("long.txt");
  // The click's own page, then one page each 180 ms after the first 200 ms:
  // the bar flashes for 200 ms, so pages come at 400 + 180 k until the release.
  EXPECT_EQ(Row(1, 1, 9), "line 121 ");
  EXPECT_TRUE(held.releasesSeen);
  EXPECT_FALSE(device.MouseReleases());
}

TEST_F(TextViewerTest, AQuickClickMovesOnce) {
  folder.Write("long.txt", NumberedFile(300));
  device.Click(25, 37);  // the line-down arrow
  // The release is already waiting behind the click, so the hold is over before a first repeat.
  device.PushEvent(InputEvent::Release(25, 37));
  device.Key(27);
  ViewTextFile("long.txt");
  EXPECT_EQ(Row(1, 1, 7), "line 2 ");
}

TEST_F(TextViewerTest, HoldingAtTheEndStopsWithoutBeeping) {
  HoldingClock held(device);
  platform::SetClock(&held);
  folder.Write("short.txt", NumberedFile(30));
  device.Click(25, 14);
  held.At(500, InputEvent::Release(25, 14));
  held.At(500, InputEvent::Char(27));
  const int bells = device.BellCount();
  ViewTextFile("short.txt");
  EXPECT_EQ(Row(1, 1, 8), "line 25 ");
  EXPECT_EQ(device.BellCount(), bells);
  EXPECT_EQ(device.PendingEvents(), 0u);
}

// --- Save As ---------------------------------------------------------------------------------

class SaveAsTest : public TextViewerTest {
 protected:
  static constexpr const char* kText = "alpha\r\nbeta\r\n";

  // S, the field cleared, the new name typed and Enter; then Esc leaves.
  void SaveAs(const std::string& name, bool acknowledge = false) {
    // Only queues the keys, so it has to come before the viewing it is meant for.
    device.Key('S');
    for (int i = 0; i < 32; ++i) device.KeyCode(KEY_DEL);
    device.Type(name);
    device.Key(13);
    // A message takes one key. Without this one it would swallow the Esc and leave none to close
    // the viewer; with it but no message, the x would go to the viewer instead.
    if (acknowledge) device.Key('x');  // the message window
    device.Key(27);
  }
};

TEST_F(SaveAsTest, CopiesToANewName) {
  folder.Write("notes.txt", kText);
  SaveAs("copy.txt");
  ViewTextFile("notes.txt");
  EXPECT_EQ(folder.Read("COPY.TXT"), kText);  // typed names are upper-cased
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"COPY.TXT", "notes.txt"}));
  EXPECT_EQ(Row(1, 1, 6), "alpha ");  // the page is drawn again over the window
  EXPECT_TRUE(ShownWhileWaiting("Save As..."));
  EXPECT_TRUE(ShownWhileWaiting("ENTER:Save   ESC:Cancel"));
  EXPECT_TRUE(ShownWhileWaiting("COPY.TXT"));
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(SaveAsTest, ReplacesAnotherFileWhole) {
  folder.Write("notes.txt", kText);
  // The old file is much longer than the 13 bytes copied over it, so any remainder left behind
  // would show.
  folder.Write("old.txt", std::string(5000, 'o'));
  SaveAs("old.txt");
  ViewTextFile("notes.txt");
  EXPECT_EQ(folder.Read("old.txt"), kText);  // the existing spelling is kept
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"notes.txt", "old.txt"}));
}

TEST_F(SaveAsTest, AnotherSpellingOfTheSameFileIsNotCopiedOntoItself) {
  folder.Write("notes.txt", kText);
  // The link and the other spelling lead to the shown file by names that differ as text, so
  // comparing names is not enough. Opening such a target for writing would empty the very file to
  // be copied.
  std::filesystem::create_symlink("notes.txt", folder.Path("link.txt"));
  for (const char* name : {"./NOTES.TXT", "link.txt"}) {
    SaveAs(name, true);
    ViewTextFile("notes.txt");
    EXPECT_EQ(folder.Read("notes.txt"), kText) << name;
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"link.txt", "notes.txt"})) << name;
    EXPECT_EQ(device.PendingEvents(), 0u) << name;  // the message waited for its key
    EXPECT_TRUE(ShownWhileWaiting("is the file shown: nothing was saved.")) << name;
  }
}

TEST_F(SaveAsTest, NothingHappensForTheSameNameOrACancel) {
  folder.Write("notes.txt", kText);
  // The name as shown, apart from case, closes the window without a message, so no key is queued
  // for one. A cancel and an empty name do the same.
  SaveAs("NOTES.TXT");
  ViewTextFile("notes.txt");
  device.Key('s');
  device.Key(27);  // leaves the field
  device.Key(27);  // leaves the viewer
  ViewTextFile("notes.txt");
  SaveAs("");
  ViewTextFile("notes.txt");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(SaveAsTest, AFailedCopyIsReported) {
  folder.Write("notes.txt", kText);
  // The target's folder does not exist. The failure shows a message that takes the x, and no file
  // may be left behind.
  SaveAs("nofolder/copy.txt", true);
  ViewTextFile("notes.txt");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(device.PendingEvents(), 0u);
}

// --- Printing --------------------------------------------------------------------------------

TEST_F(TextViewerTest, PrintHandsTheFileToThePrintCommand) {
  FakePrinter();
  // PATH holds nothing but this folder, so the lp written above is the one that runs and no real
  // printer is reached.
  ScopedEnv path("PATH", bin.path());
  folder.Write("box.txt", "BOX SCORE\r\n");
  Keys({'p', 27});
  ViewTextFile("BOX.TXT");
  EXPECT_EQ(bin.Read("printed"), "BOX SCORE\r\n");
  EXPECT_GE(clock.TotalSleptMs(), 1000);  // the note stays a second
}

TEST_F(TextViewerTest, PrintWithoutAPrinterSaysSo) {
  // The folder is empty here, so no print command can be found, whatever the machine has
  // installed.
  ScopedEnv path("PATH", bin.path());
  folder.Write("box.txt", "BOX SCORE\r\n");
  Keys({'P', 'x', 27});  // x acknowledges the message
  ViewTextFile("box.txt");
  EXPECT_TRUE(ShownWhileWaiting("No printer is set up"));
  EXPECT_EQ(device.PendingEvents(), 0u);
}

std::tm FixedTime() {
  std::tm t{};
  // Years count from 1900 and months from 0, so this is July 4, 2024, at 13:05:09.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 6;
  t.tm_mday = 4;
  t.tm_hour = 13;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

TEST_F(TextViewerTest, ListHeader) {
  listHeaderSource.LocalTime = FixedTime;
  // Four games played make the header read "# 5", the number of the next game.
  listHeaderSource.GamesPlayed = [] { return 4L; };
  listHeaderSource.LineScoreText = [](int team) {
    return std::string(team == 1 ? "Hawks     010 000 000  1  5  0"
                                 : "Owls      000 200 00x  2  6  1");
  };
  // The heading ends where the line scores end: they are 30 characters wide and "R  H  E" takes 7,
  // which leaves 23 blanks before it. The one-character score further down leaves no room, so the
  // heading then starts in column 1.
  EXPECT_EQ(
      ListHeaderLines(),
      (std::vector<std::string>{" ", "07-04-2024 13:05:09  # 5 " + std::string(35, '-') + " ", " ",
                                std::string(23, ' ') + "R  H  E", "Hawks     010 000 000  1  5  0",
                                "Owls      000 200 00x  2  6  1", " "}));
  listHeaderSource.ScheduleDate = [] { return std::string("07/04/24"); };
  listHeaderSource.LineScoreText = [](int) { return std::string("R"); };
  EXPECT_EQ(ListHeaderLines()[1], "07-04-2024 13:05:09  # 5 " + std::string(25, '-') + " 07/04/24");
  EXPECT_EQ(ListHeaderLines()[3], "R  H  E");
}

TEST_F(TextViewerTest, PrintListToAFile) {
  listHeaderSource.LocalTime = FixedTime;
  // Element 0 is not printed: the lines count from 1, and a count of 3 takes elements 1 to 3. The
  // heading mark and the blanks at the end of a line are dropped, while an indent and the % stay.
  const std::vector<std::string> lines = {"", "~Heading   ", "  indented  ", "%kept", "not this"};
  const std::string header = " \r\n07-04-2024 13:05:09  # 1 " + std::string(35, '-') +
                             " \r\n \r\nR  H  E\r\n\r\n\r\n \r\n";
  const std::string block = header + "Heading\r\n  indented\r\n%kept\r\n";

  // The last argument chooses between adding to the file and replacing it: two calls with true
  // leave two blocks, the later one with false a single block.
  EXPECT_TRUE(PrintList(lines, 3, "SCORECRD.LOG", true));
  EXPECT_TRUE(PrintList(lines, 3, "scorecrd.log", true));  // the same file, case-blind
  EXPECT_EQ(folder.Read("SCORECRD.LOG"), block + block);
  EXPECT_TRUE(PrintList(lines, 3, "SCORECRD.LOG", false));
  EXPECT_EQ(folder.Read("SCORECRD.LOG"), block);
  EXPECT_TRUE(PrintList(lines, 99, "all.txt", false));  // no line past the list
  EXPECT_EQ(folder.Read("all.txt"), block + "not this\r\n");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"SCORECRD.LOG", "all.txt"}));
}

TEST_F(TextViewerTest, PrintListWithoutATargetWritesNothing) {
  const std::vector<std::string> lines = {"", "a"};
  EXPECT_FALSE(PrintList(lines, 1, "", true));
  // A name that starts with a blank counts as no target, even if a printer's name follows.
  EXPECT_FALSE(PrintList(lines, 1, " LPT1", true));
  EXPECT_TRUE(folder.Entries().empty());
}

TEST_F(TextViewerTest, PrintListToThePrinter) {
  FakePrinter();
  ScopedEnv path("PATH", bin.path());
  const std::vector<std::string> lines = {"", "one", "two"};
  EXPECT_TRUE(PrintList(lines, 2, "LPT1", false));
  // The list goes to this file first and the print command gets that file. It is still there after
  // the printing, and no file named after the printer port appears.
  const std::string spool = folder.Read("~LIST.TMP");
  EXPECT_NE(spool.find("\r\none\r\ntwo\r\n"), std::string::npos);
  EXPECT_EQ(bin.Read("printed"), spool);
  EXPECT_EQ(lines[1], "one");
  EXPECT_FALSE(folder.Exists("LPT1"));
}

TEST_F(TextViewerTest, PrintListFailuresAreShown) {
  const std::vector<std::string> lines = {"", "one"};
  ScopedEnv path("PATH", bin.path());  // no lp
  device.Key('x');
  EXPECT_FALSE(PrintList(lines, 1, "LPT2", false));
  // The list is written before the print command is looked for, so the file exists although the
  // printing failed.
  EXPECT_TRUE(folder.Exists("~LIST.TMP"));
  EXPECT_TRUE(ShownWhileWaiting("No printer is set up"));
  device.Key('x');
  EXPECT_FALSE(PrintList(lines, 1, "nofolder/list.txt", true));
  EXPECT_EQ(device.PendingEvents(), 0u);  // each failure waited for its key
}

TEST(QuoteApostrophesTest, ApostrophesBecomeDoubleQuotes) {
  // One character replaces one, so the text keeps its length.
  EXPECT_EQ(QuoteApostrophes("The next game is 'Manually-Managed'."),
            "The next game is \"Manually-Managed\".");
  EXPECT_EQ(QuoteApostrophes(""), "");
}

}  // namespace
