/*
 * Plays scripted keys and clicks into two list pickers that share one framed window, then checks
 * the entry number returned, the key that ended the list and the text and colours left on screen.
 * Input is queued before a Run, because the picker reads it all inside that call. The picker
 * remembers its place between calls, so table-driven tests call SetUp again for each case, while
 * the refresh and kept-highlight tests run twice without it to resume from the first run. Entries
 * count from 1, and a result of 0 means that nothing was chosen.
 */
#include "console/pick_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/windows.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using platform::InputEvent;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

// The window every test frames: corners (5, 10) and (12, 50), six inner rows.
constexpr int kTop = 5, kLeft = 10, kBottom = 12, kRight = 50;
constexpr int kWidth = 20;

// A line made up of this character across the full column width is a separator: Up and Down pass
// over it as they do over a disabled line.
const std::string kRule(kWidth, '\xC4');

// Lines indexed from 1, as the callers keep them.
std::vector<std::string> Lines(const std::vector<std::string>& texts) {
  std::vector<std::string> v{""};
  v.insert(v.end(), texts.begin(), texts.end());
  return v;
}

// "line 1" ... "line n", without the unused line 0.
std::vector<std::string> Texts(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

std::vector<std::string> Numbered(int n) {
  return Lines(Texts(n));
}

struct Result {
  // Starts at -1, which no test expects, so a call that fails to set the result cannot pass for
  // one that returned 0.
  int chosen = -1;
  int key = 0;
  bool mouseUsed = false;
  std::string mouseChar;
};

class PickListTest : public ConsoleFixture {
 protected:
  // The picker state and the settings are globals and would otherwise carry over from one case to
  // the next. The letters in the frame's footer are there for the clicks that act as keys.
  void SetUp() override {
    ConsoleFixture::SetUp();
    pickLists = PickListsState{};
    settings = Settings{};
    DrawWindowFrame(kTop, kLeft, kBottom, kRight, colors.TextColor, "", "[V]iew  [Q]uit", false,
                    false, 2);
  }

  Result Run(const std::vector<std::string>& lines, int rows = 6, int columns = 1, int key = 0,
             const std::string& printFile = "") {
    Result r;
    r.key = key;
    PickList(lines, static_cast<int>(lines.size()) - 1, rows, columns, kWidth, kTop, kLeft, kBottom,
             kRight, colors.MutedColor, colors.SelectColor, r.chosen, r.key, printFile, r.mouseUsed,
             r.mouseChar);
    return r;
  }

  void Script(const std::vector<int>& keys) {
    for (int k : keys) device.KeyCode(k);
  }

  // Screen row and column of cell n in a list of `rows` rows per column.
  static int CellRow(int n, int rows) { return kTop + n - rows * ((n - 1) / rows); }
  // Cells run down a column before going on to the next, and columns are two cells apart. With 3
  // rows, cell 5 is in the second column: column 10 + 2 + 22 = 34, row 5 + 5 - 3 = 7.
  static int CellCol(int n, int rows) { return kLeft + 2 + (kWidth + 2) * ((n - 1) / rows); }

  // The cells of the page (rows x columns) shown in the highlight colour.
  std::vector<int> Highlighted(int rows = 6, int columns = 1) const {
    std::vector<int> cells;
    for (int n = 1; n <= rows * columns; ++n)
      if (AttrAt(CellRow(n, rows), CellCol(n, rows)) == colors.SelectColor) cells.push_back(n);
    return cells;
  }
};

// --- Keys ------------------------------------------------------------------------------------

TEST_F(PickListTest, KeyScripts) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int rows, columns;
    std::vector<int> keys;
    int chosen, key;
  };
  // In 3 rows and 2 columns these five lines leave cell 6 empty, which the sideways moves below
  // rely on.
  const std::vector<std::string> five = {"a", "b", "c", "d", "e"};
  const Case cases[] = {
      {"enter on the first line", five, 6, 1, {13}, 1, 13},
      {"down twice", five, 6, 1, {KEY_DOWN, KEY_DOWN, 13}, 3, 13},
      {"down stops at the last line", {"a", "b"}, 6, 1, {KEY_DOWN, KEY_DOWN, KEY_DOWN, 13}, 2, 13},
      {"up stops at the first line", five, 6, 1, {KEY_UP, 13}, 1, 13},
      {"down passes over a disabled line", {"a", "%b", "c"}, 6, 1, {KEY_DOWN, 13}, 3, 13},
      {"down passes over a rule", {"a", kRule, "c"}, 6, 1, {KEY_DOWN, 13}, 3, 13},
      {"up passes over a rule", {"a", kRule, "c"}, 6, 1, {KEY_DOWN, KEY_UP, 13}, 1, 13},
      {"starts past leading disabled lines", {"%a", "%b", "c", "d"}, 6, 1, {13}, 3, 13},
      {"up wraps to the last filled cell", {"%a", "%b", "c", "d", "e"}, 6, 1, {KEY_UP, 13}, 5, 13},
      {"up wraps past disabled lines at the end",
       {"%a", "b", "c", "%d"},
       6,
       1,
       {KEY_UP, 13},
       3,
       13},
      {"down wraps past a disabled last line",
       {"a", "b", "%c"},
       6,
       1,
       {KEY_DOWN, KEY_DOWN, 13},
       1,
       13},
      {"a heading is an ordinary line here", {"~Head", "b"}, 6, 1, {13}, 1, 13},
      {"lower-case v chooses", five, 6, 1, {KEY_DOWN, 'v'}, 2, 'v'},
      {"capital V chooses", five, 6, 1, {'V'}, 1, 'V'},
      {"e chooses", five, 6, 1, {'e'}, 1, 'e'},
      {"A chooses", five, 6, 1, {'A'}, 1, 'A'},
      {"Del chooses", five, 6, 1, {KEY_DOWN, KEY_DEL}, 2, KEY_DEL},
      {"N ends without a choice", five, 6, 1, {'n'}, 0, 'n'},
      {"q ends without a choice", five, 6, 1, {'q'}, 0, 'q'},
      {"Esc", five, 6, 1, {KEY_DOWN, 27}, 0, 27},
      {"F3", five, 6, 1, {KEY_F3}, 0, KEY_F3},
      {"F10", five, 6, 1, {KEY_F10}, 0, KEY_F10},
      {"F4", five, 6, 1, {KEY_F4}, 0, KEY_F4},
      {"Home, End and other keys are ignored",
       five,
       6,
       1,
       {KEY_HOME, KEY_END, 'x', KEY_DOWN, 13},
       2,
       13},
      {"right from cell 2 goes to cell 5", five, 3, 2, {KEY_DOWN, KEY_RIGHT, 13}, 5, 13},
      {"right from cell 3 finds no cell 6", five, 3, 2, {KEY_DOWN, KEY_DOWN, KEY_RIGHT, 13}, 3, 13},
      {"left goes back a column", five, 3, 2, {KEY_RIGHT, KEY_LEFT, 13}, 1, 13},
      {"left in the first column does nothing", five, 3, 2, {KEY_LEFT, 13}, 1, 13},
      {"page down", Texts(7), 3, 1, {KEY_PGDN, 13}, 4, 13},
      {"page down to the last page", Texts(7), 3, 1, {KEY_PGDN, KEY_PGDN, 13}, 7, 13},
      {"page down on the last page does nothing",
       Texts(7),
       3,
       1,
       {KEY_PGDN, KEY_PGDN, KEY_PGDN, 13},
       7,
       13},
      {"page up", Texts(7), 3, 1, {KEY_PGDN, KEY_DOWN, KEY_PGUP, 13}, 1, 13},
      {"page up on page 1 goes to the first line", Texts(7), 3, 1, {KEY_DOWN, KEY_PGUP, 13}, 1, 13},
      {"two columns page by six", Texts(14), 3, 2, {KEY_PGDN, KEY_RIGHT, 13}, 10, 13},
      // A list that fills its last page exactly gets an empty page after it:
      // nothing is shown there, so nothing can be chosen.
      {"empty page after a full one chooses nothing", Texts(3), 3, 1, {KEY_PGDN, 13}, 0, 13},
      {"back from the empty page", Texts(3), 3, 1, {KEY_PGDN, KEY_PGUP, KEY_DOWN, 13}, 2, 13},
      {"empty list", {}, 6, 1, {KEY_PGDN, KEY_DOWN, 13}, 0, 13},
      {"no row at all", five, 0, 1, {KEY_DOWN, KEY_RIGHT, KEY_PGDN, KEY_PGUP, 13}, 0, 13},
      {"no column at all", five, 6, 0, {KEY_DOWN, 13}, 0, 13},
      {"a page with nothing to choose", {"%a", "%b", "%c"}, 6, 1, {KEY_DOWN, KEY_UP, 13}, 0, 13},
      {"a disabled line reached sideways is not chosen",
       {"a", "b", "%c", "d"},
       2,
       2,
       {KEY_RIGHT, 13},
       0,
       13},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh picker state and a freshly drawn frame, and the fixture itself sets
    // them up just once per test.
    SetUp();
    Script(c.keys);
    Result r = Run(Lines(c.lines), c.rows, c.columns);
    EXPECT_EQ(r.chosen, c.chosen) << c.name;
    EXPECT_EQ(r.key, c.key) << c.name;
    EXPECT_FALSE(r.mouseUsed) << c.name;
    EXPECT_EQ(device.PendingEvents(), 0u) << c.name;
  }
}

TEST_F(PickListTest, PageDownPastTheHundredthPageAndBack) {
  // One line a page: after 99 pages the page number stays at 99 while the
  // list goes on; PgUp from there goes back to the 98th page.
  std::vector<std::string> lines = Numbered(150);
  for (int i = 0; i < 101; ++i) device.KeyCode(KEY_PGDN);
  device.KeyCode(13);
  Result r;
  PickList(lines, 150, 1, 1, kWidth, kTop, kLeft, kBottom, kRight, colors.MutedColor,
           colors.SelectColor, r.chosen, r.key, "", r.mouseUsed, r.mouseChar);
  EXPECT_EQ(r.chosen, 102);
  for (int i = 0; i < 101; ++i) device.KeyCode(KEY_PGDN);
  device.KeyCode(KEY_PGUP);
  device.KeyCode(13);
  // The first call left 13 in the key, which the next call reads as its mode, so it is set back to
  // 0.
  r.key = 0;
  PickList(lines, 150, 1, 1, kWidth, kTop, kLeft, kBottom, kRight, colors.MutedColor,
           colors.SelectColor, r.chosen, r.key, "", r.mouseUsed, r.mouseChar);
  EXPECT_EQ(r.chosen, 98);
}

// --- Drawing ---------------------------------------------------------------------------------

TEST_F(PickListTest, PageLayoutMarksAndHighlight) {
  device.KeyCode(27);
  Run(Lines({"first", "%off", "~Head", kRule, "fifth line is longer than the width"}), 3, 2);
  // Column 1 at column 12, column 2 at 12 + 22; rows from 6.
  EXPECT_EQ(Row(6, 12, kWidth), "first               ");
  EXPECT_EQ(AttrAt(6, 12), colors.SelectColor);
  EXPECT_EQ(Row(7, 12, kWidth), "off                 ");  // mark dropped
  EXPECT_EQ(AttrAt(7, 12), colors.DisabledItemColor);
  EXPECT_EQ(Row(8, 12, kWidth), "~Head               ");  // heading only in view modes
  EXPECT_EQ(AttrAt(8, 12), colors.MutedColor);
  EXPECT_EQ(Row(6, 34, kWidth), kRule);
  EXPECT_EQ(Row(7, 34, kWidth), "fifth line is longer");    // cut at the width
  EXPECT_EQ(Row(8, 34, kWidth), std::string(kWidth, ' '));  // blank cell
  EXPECT_EQ(AttrAt(8, 34), colors.MutedColor);
  EXPECT_EQ(Highlighted(3, 2), std::vector<int>{1});
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorCol, 1);
}

TEST_F(PickListTest, MovingTheHighlightRecoloursOnlyTheTwoCells) {
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_DOWN);
  device.KeyCode(27);
  Run(Lines({"a", "%b", "c", "d"}));
  EXPECT_EQ(Highlighted(), std::vector<int>{4});
  EXPECT_EQ(AttrAt(6, 12), colors.MutedColor);
  EXPECT_EQ(AttrAt(7, 12), colors.DisabledItemColor);  // the disabled line kept its colour
  EXPECT_EQ(AttrAt(8, 12), colors.MutedColor);
}

TEST_F(PickListTest, ARuleUnderTheFirstCellKeepsTheHighlight) {
  device.KeyCode(27);
  // Leading disabled lines are passed over at the start, but a rule in cell 1 is not, so the
  // highlight starts on the rule itself.
  Run(Lines({kRule, "b"}));
  EXPECT_EQ(Highlighted(), std::vector<int>{1});
}

TEST_F(PickListTest, DrawOnlyShowsHeadingsAndReturnsAtOnce) {
  // No key is queued, so the call has to return without reading input. In this mode the "~" is
  // dropped, the heading gets the text colour and no cell is highlighted.
  Result r = Run(Lines({"~Standings", "%out", "Hawks"}), 6, 1, KEY_DRAW_ONLY);
  EXPECT_EQ(r.chosen, 0);
  EXPECT_EQ(r.key, KEY_DRAW_ONLY);
  EXPECT_EQ(Row(6, 12, kWidth), "Standings           ");
  EXPECT_EQ(AttrAt(6, 12), colors.TextColor);
  EXPECT_EQ(AttrAt(7, 12), colors.DisabledItemColor);
  EXPECT_EQ(Row(8, 12, 5), "Hawks");
  EXPECT_TRUE(Highlighted().empty());
  // The next ordinary call is not left in draw-only mode.
  device.KeyCode(13);
  // If the draw-only mode had lasted, this call would return 0 without reading the Enter.
  EXPECT_EQ(Run(Lines({"a", "b"})).chosen, 1);
}

TEST_F(PickListTest, ViewOnlyMovesAnUnshownCell) {
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_DOWN);
  device.KeyCode(13);
  Result r = Run(Lines({"~Head", "b", "c", "d"}), 6, 1, KEY_VIEW_ONLY);
  EXPECT_EQ(r.chosen, 3);
  EXPECT_EQ(Row(6, 12, 4), "Head");
  EXPECT_TRUE(Highlighted().empty());
}

TEST_F(PickListTest, RefreshResumesWithoutDrawing) {
  std::vector<std::string> lines = Numbered(10);
  Script({KEY_PGDN, KEY_DOWN, 13});
  Result r = Run(lines, 3);
  EXPECT_EQ(r.chosen, 5);
  // The caller views the line, then puts the screen back as it was.
  CapturedScreen shown = CaptureScreen();
  PrintAt(20, 1, "viewing line 5", colors.TextColor);
  RestoreScreen(shown);
  PrintAt(9, 12, "marker", colors.TextColor);  // a cell the refresh must not redraw
  Script({KEY_DOWN, 13});
  r = Run(lines, 3, 1, KEY_REFRESH);
  EXPECT_EQ(r.chosen, 6);
  EXPECT_EQ(Row(9, 12, 6), "marker");
  EXPECT_EQ(Highlighted(3), std::vector<int>{3});
  EXPECT_EQ(AttrAt(7, 12), colors.MutedColor);  // the old highlight went back
}

// --- Mouse -----------------------------------------------------------------------------------

TEST_F(PickListTest, Clicks) {
  struct Case {
    const char* name;
    std::vector<InputEvent> events;
    int chosen, key;
    // True when a click itself ended the list, and false when a click just moved the highlight and
    // Enter ended it.
    bool mouseUsed;
  };
  auto click = [](int row, int col) { return InputEvent::Click(row, col); };
  // The last argument marks the event as a double click, which moves to the line and chooses it in
  // one step.
  auto dbl = [](int row, int col) { return InputEvent::Click(row, col, 1, true); };
  const InputEvent enter = InputEvent::Char(13);
  const Case cases[] = {
      {"a click moves the highlight", {click(8, 15), enter}, 3, 13, false},
      {"a double click chooses", {dbl(9, 20)}, 4, 13, true},
      {"a click on a disabled line passes over it", {click(7, 15), enter}, 3, 13, false},
      {"a click below the last line lands on it", {click(11, 15), enter}, 4, 13, false},
      {"a click left of the column lands on the first line", {click(9, 11), enter}, 1, 13, false},
      {"a release is not a click", {InputEvent::Release(9, 15), enter}, 1, 13, false},
      {"the close gadget chooses", {click(9, 15), click(5, 12)}, 4, 13, true},
      {"the dot gadget cancels", {click(5, 14)}, 0, 27, true},
      {"a click outside cancels", {click(20, 5)}, 0, 27, true},
      {"a frame letter acts as its key", {click(9, 15), click(12, 24)}, 4, 'V', true},
      {"a plain frame character cancels", {click(8, kRight)}, 0, 27, true},
  };
  for (const Case& c : cases) {
    SetUp();
    // The footer "[V]iew  [Q]uit" is centred on the bottom row: "V" at 24.
    ASSERT_EQ(CharAt(12, 24), 'V');
    for (const auto& e : c.events) device.PushEvent(e);
    Result r = Run(Lines({"a", "%b", "c", "d"}));
    EXPECT_EQ(r.chosen, c.chosen) << c.name;
    EXPECT_EQ(r.key, c.key) << c.name;
    EXPECT_EQ(r.mouseUsed, c.mouseUsed) << c.name;
  }
}

TEST_F(PickListTest, ScrollMarksOnTheFramePage) {
  // The marks go on the right border at the first and last inner rows, 6 and 11. A click on one of
  // them turns the page instead of cancelling, as a click on a plain frame character would.
  PrintAt(6, kRight, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(11, kRight, glyphs.GlyphTriDown, colors.TextColor);
  device.Click(11, kRight);
  device.Click(6, 15);  // line 4 of page 2 is cell 1: this click moves it to cell 1
  device.Key(13);
  Result r = Run(Numbered(10), 3);
  EXPECT_EQ(r.chosen, 4);
  EXPECT_EQ(r.mouseChar, std::string(1, 'e'));  // the character under the last click
  device.Click(11, kRight);
  device.Click(6, kRight);
  device.Key(13);
  EXPECT_EQ(Run(Numbered(10), 3).chosen, 1);
}

TEST_F(PickListTest, ClicksOnNoLineAreIgnored) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int rows;
    InputEvent click;
    int chosen;
  };
  const Case cases[] = {
      {"empty list", {}, 6, InputEvent::Click(7, 15, 1, true), 0},
      {"no rows", {"a", "b"}, 0, InputEvent::Click(7, 15, 1, true), 0},
      // Three rows in a six-row window: row 10 is below the list's cells, not
      // the second page column.
      {"below the rows of the list",
       {"a", "b", "c", "d", "e"},
       3,
       InputEvent::Click(10, 15, 1, true),
       1},
  };
  for (const Case& c : cases) {
    SetUp();
    device.PushEvent(c.click);
    device.Key(13);
    Result r = Run(Lines(c.lines), c.rows, 2);
    EXPECT_EQ(r.chosen, c.chosen) << c.name;
    EXPECT_EQ(r.key, 13) << c.name;
  }
}

TEST_F(PickListTest, PendingKeysAreDiscardedBeforeEachRead) {
  // This "q" stands for a key pressed before the list was ready to read. If it were not discarded,
  // it would end the list with 0, while the keys queued by KeyCode are still delivered.
  device.TypeAhead("q");
  device.KeyCode(KEY_DOWN);
  device.KeyCode(13);
  EXPECT_EQ(Run(Lines({"a", "b"})).chosen, 2);
}

// --- Printing ------------------------------------------------------------------------------

TEST_F(PickListTest, FAppendsTheWholeListToTheWriteFolder) {
  TempFolder folder;
  settings.WritePath = folder.path() + "/";
  // Prints once from each page, with a capital and a small letter, so a dump limited to the
  // current page would show up as a missing block.
  Script({'F', KEY_PGDN, 'f', 27});
  Run(Lines({"~Head", "two", "three", "four"}), 2, 1, 0, "DUMP.TXT");
  const std::string bytes = folder.Read("DUMP.TXT");
  // Two blocks, each with every line of the list, not only the page shown.
  size_t blocks = 0;
  for (size_t at = bytes.find("Head\r\ntwo\r\nthree\r\nfour\r\n"); at != std::string::npos;
       at = bytes.find("Head\r\ntwo\r\nthree\r\nfour\r\n", at + 1))
    ++blocks;
  // Two blocks also show that the second dump was added to the file and did not replace the first.
  EXPECT_EQ(blocks, 2u);
  EXPECT_GE(clock.TotalSleptMs(), 4000);  // the pop-up stays 2 seconds each time
}

TEST_F(PickListTest, FWithoutAPrintFileDoesNothing) {
  TempFolder folder(TempFolder::Enter::Yes);
  settings.WritePath = folder.path() + "/";
  Script({'F', 27});
  // A print file name of one blank counts as none, so no file appears and no pop-up takes up time.
  Run(Lines({"a"}), 6, 1, 0, " ");
  EXPECT_TRUE(folder.Entries().empty());
  EXPECT_EQ(clock.TotalSleptMs(), 0);
}

TEST_F(PickListTest, PPrintsThroughThePrintCommand) {
  TempFolder folder(TempFolder::Enter::Yes);
  TempFolder bin;
  // A stand-in for lp that keeps what it was given.
  bin.Write("lp", "#!/bin/sh\nexec /bin/cp \"$1\" \"" + bin.Path("printed") + "\"\n");
  bin.MakeExecutable("lp");
  // PATH now names just this folder, so the list finds the script as lp, and the script has to
  // call cp by its full path.
  ScopedEnv path("PATH", bin.path());
  Script({'p', 27});
  Result r = Run(Lines({"one", "two"}));
  EXPECT_EQ(r.key, 27);
  // SetUp left WritePath at its default, and the spool file is expected in the folder entered
  // above. The copy made by the script must match it byte for byte.
  const std::string spool = folder.Read("~LIST.TMP");
  EXPECT_NE(spool.find("one\r\ntwo\r\n"), std::string::npos);
  EXPECT_EQ(bin.Read("printed"), spool);
}

// --- PickFrPL --------------------------------------------------------------------------------

class PickFrPLTest : public PickListTest {
 protected:
  // The numbers stored with the entries start at 10, so they differ from the positions 1 to n, and
  // a picker that returned the stored number would fail the tests. Entry 0 is unused.
  static std::vector<SlotListEntry> Entries(int n) {
    std::vector<SlotListEntry> v(1);
    for (int i = 1; i <= n; ++i)
      v.push_back({"pitcher " + std::to_string(i), static_cast<int16_t>(9 + i)});
    return v;
  }
  // Hides the base class's Run. The count is separate from the vector, so a test can offer fewer
  // entries than it built or claim more than there are. A nonzero keep starts on the cell where
  // the previous call ended.
  int Run(const std::vector<SlotListEntry>& entries, int count, int keep = 0, int rows = 6,
          int key = 0) {
    int chosen = 0;
    PickFrPL(entries, count, rows, 1, kWidth, kTop, kLeft, kBottom, kRight, colors.MutedColor,
             colors.SelectColor, chosen, key, keep);
    lastKey = key;
    return chosen;
  }
  int lastKey = 0;
};

TEST_F(PickFrPLTest, KeyScripts) {
  struct Case {
    const char* name;
    int count;
    std::vector<int> keys;
    int chosen, key;
  };
  // V, P, N, Del and F10 mean something in the other picker but are skipped here, so in that case
  // the Down and Enter after them decide the result. Ten entries on six rows put entry 7 first on
  // page 2.
  const Case cases[] = {
      {"enter", 4, {13}, 1, 13},
      {"down twice", 4, {KEY_DOWN, KEY_DOWN, 13}, 3, 13},
      {"down stops at the last entry", 2, {KEY_DOWN, KEY_DOWN, 13}, 2, 13},
      {"up stops at the first entry", 4, {KEY_UP, 13}, 1, 13},
      {"q cancels", 4, {'q'}, 0, 'q'},
      {"F3 cancels", 4, {KEY_F3}, 0, KEY_F3},
      {"keys of the other list are ignored",
       4,
       {'V', 'P', 'N', KEY_DEL, KEY_F10, KEY_DOWN, 13},
       2,
       13},
      {"page down", 10, {KEY_PGDN, 13}, 7, 13},
      {"empty", 0, {KEY_DOWN, 13}, 0, 13},
  };
  for (const Case& c : cases) {
    SetUp();
    Script(c.keys);
    EXPECT_EQ(Run(Entries(c.count), c.count), c.chosen) << c.name;
    EXPECT_EQ(lastKey, c.key) << c.name;
  }
}

TEST_F(PickFrPLTest, KeptHighlight) {
  auto entries = Entries(5);
  Script({KEY_DOWN, KEY_DOWN, 13});
  EXPECT_EQ(Run(entries, 5), 3);
  Script({13});
  // SetUp is not called between these runs, because the kept cell comes from the run before. With
  // keep at 0 the highlight returns to entry 1, although the last run ended on entry 3.
  EXPECT_EQ(Run(entries, 5, 1), 3);
  EXPECT_EQ(Highlighted(), std::vector<int>{3});
  Script({13});
  EXPECT_EQ(Run(entries, 5, 0), 1);
  // A kept cell past the end of a shorter list stays on its last entry.
  Script({KEY_DOWN, KEY_DOWN, KEY_DOWN, 13});
  EXPECT_EQ(Run(entries, 5), 4);
  Script({13});
  // The kept cell is 4 but the count is now 2, so the highlight is pulled back to entry 2.
  EXPECT_EQ(Run(entries, 2, 1), 2);
}

TEST_F(PickFrPLTest, HighlightRepaintsInTheItemColour) {
  Script({KEY_DOWN, 27});
  Run(Entries(3), 3);
  EXPECT_EQ(AttrAt(6, 12), colors.MutedColor);
  EXPECT_EQ(AttrAt(7, 12), colors.SelectColor);
  EXPECT_EQ(Row(7, 12, 9), "pitcher 2");
}

TEST_F(PickFrPLTest, Clicks) {
  device.Click(8, 15);
  // In the other picker a click on this letter ends the list with "V". Here the list stays open
  // and needs the Enter that follows to choose entry 3.
  device.Click(12, 24);  // "V" on the frame: flashed, then nothing
  device.Key(13);
  EXPECT_EQ(Run(Entries(4), 4), 3);
  device.DoubleClick(7, 15);
  EXPECT_EQ(Run(Entries(4), 4), 2);
  device.Click(5, 14);  // dot gadget
  EXPECT_EQ(Run(Entries(4), 4), 0);
  EXPECT_EQ(lastKey, 27);
  device.Click(9, 15);
  device.Click(5, 12);  // close gadget
  EXPECT_EQ(Run(Entries(4), 4), 4);
  device.DoubleClick(8, 15);  // no entries: nothing to click on
  device.Key(13);
  EXPECT_EQ(Run(Entries(0), 0), 0);
}

TEST_F(PickFrPLTest, NoRowsMeansNoCells) {
  Script({KEY_DOWN, KEY_PGDN, 13});
  // With zero rows there is no cell to highlight, move to or restore, even though keep is set and
  // three entries exist, so Enter returns 0.
  EXPECT_EQ(Run(Entries(3), 3, 1, 0), 0);
}

TEST_F(PickFrPLTest, AnEntryMissingFromTheListIsTrapped) {
  Script({'x'});  // the key the trap waits for
  // The count claims 4 entries while the vector ends at entry 2, so drawing the page runs into the
  // missing entry 3. The error shows on screen, one key is taken and the call returns 0.
  EXPECT_EQ(Run(Entries(2), 4), 0);
  EXPECT_EQ(Row(10, 30, 17), "ERROR: PickFrPL 9");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

}  // namespace
