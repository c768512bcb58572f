/*
 * Draws frames, popups, prompts and buttons on a simulated console and checks the cells and
 * attributes they leave, then feeds scripted keys and clicks to the routines that read input.
 * Screen positions count from 1, while the strings returned by Row and WaitRow are indexed from 0.
 * Input has to be queued on the device before a call that waits for it. Message windows and popups
 * are gone once their call returns, so the message window tests look at the screen as recorded at
 * the wait, through WaitRow and WaitCell. Tables of cases share one test and call Reset between
 * cases.
 */
#include "console/windows.h"

#include <gtest/gtest.h>

#include "console/screen.h"
#include "support/console_fixture.h"

namespace {

class WindowsTest : public ConsoleFixture {};

TEST_F(WindowsTest, FrameGeometryAndGadgets) {
  struct Case {
    int gadget;
    int col;
    int ch;
  };
  // From column 10: style 1 puts the close glyph at 12, style 2 the dot at 14.
  const Case cases[] = {{1, 11, 0xB4}, {1, 12, 0xFE}, {1, 13, 0xC3}, {1, 14, 0xC4},
                        {2, 12, 0xFE}, {2, 13, 0xB3}, {2, 14, 0xF9}, {2, 15, 0xC3},
                        {0, 11, 0xC4}};
  for (const auto& c : cases) {
    Reset(25, 80);
    DrawWindowFrame(5, 10, 12, 40, colors.TextColor, "", "", false, false, c.gadget);
    EXPECT_EQ(CharAt(5, c.col), c.ch) << "style " << c.gadget << " col " << c.col;
  }
  // The screen still holds the last case, a single-line frame with style 0, so the corners and
  // sides are checked on that one.
  EXPECT_EQ(CharAt(5, 10), 0xDA);
  EXPECT_EQ(CharAt(5, 40), 0xBF);
  EXPECT_EQ(CharAt(12, 10), 0xC0);
  EXPECT_EQ(CharAt(12, 40), 0xD9);
  EXPECT_EQ(CharAt(8, 10), 0xB3);
  EXPECT_EQ(CharAt(8, 25), ' ');
  EXPECT_EQ(AttrAt(8, 25), colors.TextColor);
}

TEST_F(WindowsTest, DoubleFrameTitleAndFooter) {
  DrawWindowFrame(2, 10, 8, 50, 0x1F, "Title", "Foot", false, true, 0);
  // Left cap at (10 + 50) \ 2 - 5 \ 2 - 1 = 27.
  EXPECT_EQ(CharAt(2, 10), 0xC9);
  EXPECT_EQ(CharAt(2, 27), 0xB5);
  EXPECT_EQ(Row(2, 28, 5), "Title");
  EXPECT_EQ(CharAt(2, 33), 0xC6);
  // Halving drops the remainder, so the four-letter footer has its left cap in the same column as
  // the five-letter title: 30 - 2 - 1 = 27.
  EXPECT_EQ(CharAt(8, 27), 0xB5);
  EXPECT_EQ(Row(8, 28, 4), "Foot");
  EXPECT_EQ(CharAt(5, 50), 0xBA);
}

TEST_F(WindowsTest, ShadowSurvivesTheBatch) {
  // Printed before the frame, just right of its border at column 40, so the shadow has to recolour
  // text that is already there.
  PrintAt(6, 41, "ab", 0x1F);
  DrawWindowFrame(5, 10, 12, 40, colors.TextColor, "", "", true, false, 0);
  for (int r = 6; r <= 12; ++r) {
    EXPECT_EQ(AttrAt(r, 41), 8) << r;
    EXPECT_EQ(AttrAt(r, 42), 8) << r;
  }
  EXPECT_EQ(CharAt(6, 41), 'a');  // characters kept
  // The lower shadow starts two columns in from the frame's left edge at 10 and ends two past its
  // right edge at 40; column 11 below keeps its own attribute.
  for (int c = 12; c <= 42; ++c) EXPECT_EQ(AttrAt(13, c), 8) << c;
  EXPECT_EQ(AttrAt(13, 11), 7);
  EXPECT_EQ(CurrentColor(), 8);
}

TEST_F(WindowsTest, NarrowFramesAndWideTitlesStayInsideTheConsole) {
  // A title wider than its frame starts left of column 1: what falls outside
  // the console is dropped, the rest is drawn.
  DrawWindowFrame(1, 1, 2, 2, 7, "A long title", "", true, false, 2);
  EXPECT_EQ(Row(1, 1, 7), " title\xC3");
  // A frame whose lines would run past the last column is not drawn at all
  // (the right-edge rule), and nothing below the last row is touched.
  DrawWindowFrame(3, 79, 30, 85, 7, "", "", true, true, 1);
  EXPECT_EQ(CharAt(3, 79), ' ');
}

// The frame starts on row 9 and its text on row 11 whatever the height, so the bottom border is on
// row 12 + h: 15 for h = 3.
struct HeightCase {
  std::string text;
  int lastFrameRow;
  int firstLineRow;
};

TEST_F(WindowsTest, MessageWindowHeights) {
  const HeightCase cases[] = {
      {"A|B|C", 15, 11},               // three parts: h = 3
      {std::string(30, 'x'), 14, 11},  // 30 / 60 + 1 = 1.5 rounds to 2
      {std::string(20, 'x'), 13, 11},  // h = 1
      {std::string(90, 'y'), 14, 11},  // 2.5 rounds to 2 (halves to even)
  };
  for (const auto& c : cases) {
    Reset(25, 80);
    device.Key(' ');
    // Lies under the window's top left corner, so it comes back only if the window restores what
    // it covered.
    PrintAt(9, 8, "under", 0x07);
    ShowMessageWindow(c.text);
    // Shown while waiting.
    ASSERT_EQ(device.WaitCount(), 1u);
    // The layout origin is still 0: the frame's top left corner is at (9, 8).
    EXPECT_EQ(device.WaitRow(0, 9)[7], '\xDA') << c.text;
    EXPECT_EQ(device.WaitRow(0, c.lastFrameRow)[7], '\xC0') << c.text;
    EXPECT_EQ(device.WaitRow(0, c.lastFrameRow + 1)[7], ' ') << c.text;
    EXPECT_EQ(device.WaitRow(0, c.firstLineRow).substr(9, 1), c.text.substr(0, 1));
    // And put back afterwards.
    EXPECT_EQ(Row(9, 8, 5), "under");
  }
}

TEST_F(WindowsTest, MessageWindowLinesAndColours) {
  screen.ScreenTop = 10;
  screen.ScreenLeft = 11;
  Reset(44, 102);
  screen.ScreenTop = 10;
  screen.ScreenLeft = 11;
  device.Key('x');
  ShowMessageWindow("First line|Second line");
  // The origin shifts the whole window: row 11 + 10 = 21 and column 10 + 11 = 21, which is index
  // 20 of the row.
  EXPECT_EQ(device.WaitRow(0, 21).substr(20, 10), "First line");
  EXPECT_EQ(device.WaitRow(0, 22).substr(20, 11), "Second line");
  EXPECT_EQ(device.WaitCell(0, 21, 21).attr, colors.TextColor);
}

TEST_F(WindowsTest, LongMessagePartIsWrappedInsideTheWindow) {
  device.Key('x');
  std::string part =
      "The team file C:/LEAGUE/TEAMS/SOMEWHERE/VERY/DEEP/HAWKS.DAT could not be read at all.";
  ShowMessageWindow(part);
  // Columns 10 to 70, the text area. Unwrapped, the 85 characters would run to column 94, across
  // the right border in column 71.
  std::string first = device.WaitRow(0, 11).substr(9, 61);
  EXPECT_EQ(first.substr(0, 13), "The team file");
  EXPECT_NE(device.WaitRow(0, 12).substr(9, 5), "     ");
  EXPECT_EQ(device.WaitRow(0, 11)[70], '\xB3');  // the frame is not overwritten
}

TEST_F(WindowsTest, PopupKeys) {
  struct Case {
    platform::InputEvent event;
    int key;
  };
  const Case cases[] = {
      {platform::InputEvent::Scan(61), 0},              // F3: extended, first byte 0
      {platform::InputEvent::Char('q'), 'q'},           // as typed
      {platform::InputEvent::Click(20, 5), 'y'},        // the cell shows "y"
      {platform::InputEvent::Click(3, 11), 'B'},        // inside the box
  };
  for (const auto& c : cases) {
    Reset(25, 80);
    PrintAt(20, 5, "y", 7);
    device.PushEvent(c.event);
    // Neither a key nor the 0 of an extended key, so a call that leaves it unset fails the check.
    int key = -1;
    PopupMessage(3, 10, "AB|CDE", 0x4F, 0, key);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(Row(3, 10, 3), "   ");  // restored
  }
}

// With a number of seconds the popup sleeps instead of reading input: the key is set to 0 and the
// typed "k" is left for the next reader.
TEST_F(WindowsTest, PopupWithSecondsWaitsAndLeavesKeysPending) {
  device.TypeAhead("k");
  int key = -1;
  PopupMessage(3, 10, "Saving|stats", 0x4F, 2, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(clock.TotalSleptMs(), 2000);
  EXPECT_EQ(device.PendingEvents(), 1u);
  EXPECT_EQ(clock.NowMs(), 2000);
  EXPECT_EQ(Row(4, 10, 6), "      ");  // put back afterwards
}

TEST_F(WindowsTest, AskYesNoAnswers) {
  struct Case {
    platform::InputEvent event;
    std::string deflt, answer;
  };
  const Case cases[] = {
      {platform::InputEvent::Char('y'), "N", "Y"},
      {platform::InputEvent::Char('x'), "N", "N"},
      {platform::InputEvent::Char(13), "N", "N"},
      {platform::InputEvent::Char('n'), "Y", "N"},
      {platform::InputEvent::Scan(61), "Y", "Y"},
      {platform::InputEvent::Click(1, 1), "N", "Y"},  // the cell shows "y"
      {platform::InputEvent::Click(1, 2), "Y", "Y"},  // a blank: the default
  };
  for (const auto& c : cases) {
    Reset(25, 80);
    PrintAt(1, 1, "y", 7);
    PrintAt(10, 1, " Return to Main Menu? [y/N] ", 0x1F);
    // The answer is echoed at the cursor, so the cursor has to stand just after the 28-character
    // prompt before the call.
    LocateCursor(10, 29);
    device.PushEvent(c.event);
    EXPECT_EQ(AskYesNo(15, 1, 7, 0, c.deflt), c.answer);
    EXPECT_EQ(Row(10, 29, 1), c.answer);
    EXPECT_FALSE(screen.cursorVisible);
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(CurrentColor(), ColorAttr(7, 0));
  }
}

// If a typed-ahead letter ended the wait, the events behind it, "z" included, would still be
// pending.
TEST_F(WindowsTest, WaitForKeyDropsTypedAheadKeys) {
  device.TypeAhead("abc");
  device.Key('z');
  WaitForKey();
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(WindowsTest, FlashTextEndsVisible) {
  PrintAt(5, 5, "HI", 0x1E);
  FlashText(5, 5, 2, 2, 100, 0);
  EXPECT_EQ(AttrAt(5, 5), 0x1E);
  EXPECT_EQ(AttrAt(5, 6), 0x1E);
  // Twice 100 ms on the test clock.
  EXPECT_EQ(clock.TotalSleptMs(), 200);
}

TEST_F(WindowsTest, ButtonShadow) {
  PrintAt(11, 1, std::string(80, ' '), ColorAttr(7, 3));
  ButtonText(10, 10, 0x4F, " OK ", true);
  EXPECT_EQ(Row(10, 10, 4), " OK ");
  // The button covers columns 10 to 13 and its lower shadow is shifted right by one. Attribute 16
  // * 3 is colour 0 on background 3, the background already on row 11.
  for (int c = 11; c <= 14; ++c) {
    EXPECT_EQ(CharAt(11, c), 0xDF);
    EXPECT_EQ(AttrAt(11, c), 16 * 3);
  }
  EXPECT_EQ(CharAt(10, 14), 0xDC);
  EXPECT_EQ(CharAt(11, 10), ' ');
}

// Left and right move by 10 columns, up and down by one row. A refused key does not end the call,
// so the second call reads four events and returns only at Esc, after three beeps.
TEST_F(WindowsTest, ScrollKeyLimits) {
  int key = 0, row = 0, col = 70;
  device.KeyCode(KEY_RIGHT);
  ScrollKey(key, row, col);
  EXPECT_EQ(col, 80);
  device.KeyCode(KEY_RIGHT);  // at the limit: a beep, then the next key
  device.KeyCode(KEY_UP);     // row 0: a beep
  device.Type("q");           // not accepted: a beep
  device.Key(KEY_ESC);
  ScrollKey(key, row, col);
  EXPECT_EQ(key, KEY_ESC);
  EXPECT_EQ(col, 80);
  EXPECT_EQ(device.BellCount(), 3);

  row = 30;
  // Row 30 is the lower limit: the key is refused and the same call goes on to "m", returned as a
  // capital.
  device.KeyCode(KEY_DOWN);
  device.Type("m");
  ScrollKey(key, row, col);
  EXPECT_EQ(key, 'M');
  EXPECT_EQ(row, 30);
}

TEST_F(WindowsTest, ScrollKeyReadsGlyphClicks) {
  PrintAt(25, 1, glyphs.GlyphTriUp + glyphs.GlyphTriLeft + glyphs.GlyphClose, 7);
  int key = 0, row = 5, col = 20;
  device.Click(25, 1);
  ScrollKey(key, row, col);
  EXPECT_EQ(key, KEY_UP);
  EXPECT_EQ(row, 4);
  device.Click(25, 2);
  ScrollKey(key, row, col);
  EXPECT_EQ(col, 10);
  device.Click(25, 3);
  ScrollKey(key, row, col);
  EXPECT_EQ(key, KEY_ESC);

  ChooseGlyphs(true);  // plain glyphs: a lower-case "v" is the down triangle
  PrintAt(25, 1, "v", 7);
  device.Click(25, 1);
  ScrollKey(key, row, col);
  EXPECT_EQ(key, KEY_DOWN);
}

// The last argument decides whether a point on the border counts as inside; a point beyond the
// border is outside even when it is true.
TEST_F(WindowsTest, PointInRectEdges) {
  EXPECT_TRUE(PointInRect(1, 1, 10, 10, 1, 5, true));
  EXPECT_FALSE(PointInRect(1, 1, 10, 10, 1, 5, false));
  EXPECT_TRUE(PointInRect(1, 1, 10, 10, 5, 5, false));
  EXPECT_FALSE(PointInRect(1, 1, 10, 10, 11, 5, true));
}

TEST_F(WindowsTest, ReadKeyCodeTurnsClicksIntoKeys) {
  PrintAt(3, 3, "m", 7);
  PrintAt(3, 4, glyphs.GlyphClose, 7);
  device.Click(3, 3);
  device.Click(3, 4);
  device.PushEvent(platform::InputEvent::Release(3, 3));
  device.KeyCode(KEY_F3);
  // A click stands for the character in its cell: "m" is returned as a capital, and the close
  // glyph as Esc.
  EXPECT_EQ(ReadKeyCode(true), 'M');
  EXPECT_EQ(ReadKeyCode(true), KEY_ESC);
  EXPECT_EQ(ReadKeyCode(true), KEY_F3);  // the release is passed over
}

}  // namespace
