#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/main_menu.h"
#include "support/console_fixture.h"

namespace {

class ScreenTest : public ConsoleFixture {};

struct EdgeCase {
  int rows, cols, col;
  std::string text;
  bool printed;
};

TEST_F(ScreenTest, RightEdgeRuleOnBothPaths) {
  const EdgeCase cases[] = {
      {25, 80, 71, "ABCDEFGHIJ", true},   // ends in column 80
      {25, 80, 72, "ABCDEFGHIJ", false},  // would run past it: nothing at all
      {25, 80, 80, "Z", true},
      {25, 80, 81, "Z", false},
      {44, 102, 93, "ABCDEFGHIJ", true},  // direct path, 102 columns
      {44, 102, 94, "ABCDEFGHIJ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols << " col " << c.col);
    Reset(c.rows, c.cols);
    PrintAt(3, c.col, c.text, ColorAttr(14, 1));
    std::string expect = c.printed ? c.text : std::string(c.text.size(), ' ');
    EXPECT_EQ(Row(3, c.col, static_cast<int>(c.text.size())).substr(0, c.cols - c.col + 1),
              expect.substr(0, c.cols - c.col + 1));
    if (c.printed) {
      EXPECT_EQ(AttrAt(3, c.col), ColorAttr(14, 1));
    }
  }
}

TEST_F(ScreenTest, DirectPathMovesCursorAndSetsColourEvenWhenRefused) {
  Reset(44, 102);
  PrintAt(5, 100, "TOO LONG", ColorAttr(12, 2));
  EXPECT_EQ(screen.cursorRow, 5);
  EXPECT_EQ(screen.cursorCol, 100);
  EXPECT_EQ(CurrentColor(), ColorAttr(12, 2));
  PrintAt(6, 10, "OK", ColorAttr(1, 7));
  EXPECT_EQ(screen.cursorCol, 12);  // after the last character
  EXPECT_EQ(Row(6, 10, 2), "OK");
}

TEST_F(ScreenTest, FastPathLeavesCursorAndColourAlone) {
  SetCurrentColor(3, 0);
  LocateCursor(2, 2);
  PrintAt(10, 10, "HELLO", ColorAttr(15, 1));
  PrintAt(10, 20, "", ColorAttr(15, 1));
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorCol, 2);
  EXPECT_EQ(CurrentColor(), ColorAttr(3, 0));
  EXPECT_EQ(Row(10, 10, 5), "HELLO");
}

TEST_F(ScreenTest, WritesOutsideTheConsoleAreClipped) {
  // Rows 0 and past the end, columns below 1: nothing outside the page moves.
  PrintAt(0, 1, "XXXX", 7);
  PrintAt(26, 1, "XXXX", 7);
  PrintAt(1, -2, "ABCDE", 7);  // the part from column 1 on is shown
  ColorAt(30, 1, 5, 0x4F);
  ColorAt(-1, 1, 5, 0x4F);
  EXPECT_EQ(Row(1, 1, 2), "DE");
  EXPECT_EQ(CharAt(0, 0), ' ');
  EXPECT_EQ(CharAt(99, 99), ' ');
  Reset(44, 102);
  PrintAt(45, 1, "XXXX", 7);
  PrintAt(-3, 1, "XXXX", 7);
  SUCCEED();
}

TEST_F(ScreenTest, BatchesDoNotNest) {
  BeginScreenBatch();
  BeginScreenBatch();
  PrintAt(1, 1, "IN BATCH", 7);
  EXPECT_EQ(Row(1, 1, 8), std::string(8, ' '));  // not on the console yet
  EndScreenBatch();
  EXPECT_EQ(Row(1, 1, 8), "IN BATCH");
  EXPECT_FALSE(BatchOpen());
  PrintAt(2, 1, "THROUGH", 7);  // the batch is closed: writes through at once
  EXPECT_EQ(Row(2, 1, 7), "THROUGH");
  EndScreenBatch();  // a second end does nothing
  EXPECT_EQ(Row(2, 1, 7), "THROUGH");
}

TEST_F(ScreenTest, DirectOutputInsideABatchIsCoveredByItsEnd) {
  BeginScreenBatch();
  ColorAt(1, 1, 3, 0x4E);  // straight to the console
  EXPECT_EQ(AttrAt(1, 1), 0x4E);
  EndScreenBatch();  // the captured copy goes back over it
  EXPECT_EQ(AttrAt(1, 1), 7);
}

TEST_F(ScreenTest, BatchEndShowsTheScreenOnce) {
  int before = device.PresentCount();
  BeginScreenBatch();
  for (int r = 1; r <= 20; ++r) PrintAt(r, 1, "LINE", 7);
  EXPECT_EQ(device.PresentCount(), before);
  EndScreenBatch();
  EXPECT_EQ(device.PresentCount(), before + 1);
  EXPECT_EQ(device.ShownRow(20).substr(0, 4), "LINE");
}

TEST_F(ScreenTest, ScreenStackKeepsFiveAndIgnoresTheRest) {
  for (int i = 1; i <= 6; ++i) {
    PrintAt(1, 1, std::string(1, static_cast<char>('0' + i)), 7);
    PushScreen();
  }
  EXPECT_EQ(screen.ScreenStackDepth, 5);
  PrintAt(1, 1, "X", 7);
  const char expected[] = {'5', '4', '3', '2', '1'};
  for (char e : expected) {
    PopScreen();
    EXPECT_EQ(CharAt(1, 1), e);
  }
  EXPECT_EQ(screen.ScreenStackDepth, 0);
  PrintAt(1, 1, "Q", 7);
  PopScreen();  // the sixth pop does nothing
  EXPECT_EQ(CharAt(1, 1), 'Q');
}

TEST_F(ScreenTest, PopRestoresCursor) {
  LocateCursor(7, 9);
  ShowCursor(true);
  PushScreen();
  LocateCursor(1, 1);
  ShowCursor(false);
  PopScreen();
  EXPECT_EQ(screen.cursorRow, 7);
  EXPECT_EQ(screen.cursorCol, 9);
  EXPECT_TRUE(screen.cursorVisible);
}

TEST_F(ScreenTest, SavedRectangleRoundTrip) {
  PrintAt(5, 10, "ABCD", 0x1F);
  PrintAt(6, 10, "EFGH", 0x2E);
  PrintAt(7, 10, "IJKL", 0x4A);
  std::string saved = SaveScreenRect(5, 10, 7, 13);
  ASSERT_EQ(saved.size(), 24u);
  EXPECT_EQ(saved.substr(0, 2), std::string("A\x1F"));
  for (int r = 5; r <= 7; ++r) PrintAt(r, 10, "....", 7);
  RestoreScreenRect(saved, 5, 10, 7, 13);
  EXPECT_EQ(Row(5, 10, 4), "ABCD");
  EXPECT_EQ(Row(7, 10, 4), "IJKL");
  EXPECT_EQ(AttrAt(6, 12), 0x2E);
  EXPECT_EQ(AttrAt(7, 13), 0x4A);
}

TEST_F(ScreenTest, SavedRectangleReadsTheConsoleNotTheBatch) {
  PrintAt(1, 1, "OLD", 7);
  BeginScreenBatch();
  PrintAt(1, 1, "NEW", 7);
  std::string saved = SaveScreenRect(1, 1, 1, 3);
  EndScreenBatch();
  EXPECT_EQ(saved, std::string("O\x07" "L\x07" "D\x07"));
}

TEST_F(ScreenTest, SavedRectangleOutsideTheConsoleIsBlank) {
  std::string saved = SaveScreenRect(25, 79, 26, 81);
  EXPECT_EQ(saved.size(), 12u);
  RestoreScreenRect(saved, 25, 79, 26, 81);  // nothing outside is touched
  RestoreScreenRect("", 1, 1, 3, 3);         // a short text restores what it has
  SUCCEED();
}

TEST_F(ScreenTest, ColourSchemes) {
  struct Case {
    int scheme, field, ink;
  };
  const Case cases[] = {{1, 46, 32}, {2, 47, 32}, {3, 32, 32},
                        {4, 62, 48}, {5, 63, 48}, {6, 48, 48}};
  for (const auto& c : cases) {
    ApplyColorScheme(c.scheme);
    EXPECT_EQ(colors.FieldColor, c.field) << c.scheme;
    EXPECT_EQ(colors.FieldInkColor, c.ink) << c.scheme;
  }
  ApplyColorScheme(2);
  colors.FieldColor = 0;
  ApplyColorScheme(0);  // keeps white on green, recomputes the attributes
  EXPECT_EQ(colors.FieldColor, 47);
  ApplyColorScheme(7);
  EXPECT_EQ(colors.FieldInkColor, 32);
}

TEST_F(ScreenTest, ColorAtPastTheRightEdgeChangesNothing) {
  PrintAt(4, 75, "ABCDEF", 7);
  ColorAt(4, 78, 4, 0x4F);  // 78 + 4 = 82: not below 82
  EXPECT_EQ(AttrAt(4, 78), 7);
  EXPECT_EQ(screen.cursorCol, 78);  // the cursor still moved
  ColorAt(4, 78, 3, 0x4F);
  EXPECT_EQ(AttrAt(4, 80), 0x4F);
  EXPECT_EQ(CharAt(4, 80), 'F');
}

TEST_F(ScreenTest, PagesAndBackground) {
  SetOutputPage(BackgroundPage);
  SetCurrentColor(15, 3);
  ClearPage();
  SetOutputPage(1);
  PrintAt(1, 1, "TEXT", 7);
  CopyPage(BackgroundPage, 1);
  EXPECT_EQ(Row(1, 1, 4), "    ");
  EXPECT_EQ(AttrAt(12, 40), ColorAttr(15, 3));
}

TEST_F(ScreenTest, FlushSendsOnlyWhenSomethingChanged) {
  FlushScreen();
  int n = device.PresentCount();
  FlushScreen();
  EXPECT_EQ(device.PresentCount(), n);
  PrintAt(1, 1, "A", 7);
  FlushScreen();
  EXPECT_EQ(device.PresentCount(), n + 1);
  platform::NotifyScreenLost();
  FlushScreen();  // another program had the terminal: shown again
  EXPECT_EQ(device.PresentCount(), n + 2);
}

// In standings mode the screen changes with every game (the game counter)
// while the games go by faster than anyone reads: a look for a key shows it
// only when StandingsRefreshMs have passed since it was last shown; a wait
// shows it at once. With the game screen every look shows it.
TEST_F(ScreenTest, StandingsModeShowsTheScreenAtLooksForAKeyOnlyNowAndThen) {
  struct Step {
    const char* what;
    bool gameScreen;
    int advanceMs;  // on the clock before the look
    bool wait;      // a sleep instead of a look
    bool shown;
  };
  const Step steps[] = {
      {"the first look", false, 0, false, true},
      {"a look at once", false, 0, false, false},
      {"a look a little later", false, StandingsRefreshMs - 1, false, false},
      {"a look once the time has passed", false, 1, false, true},
      {"a wait at once", false, 0, true, true},
      {"with the game screen, a look at once", true, 0, false, true},
      {"and again", true, 0, false, true},
  };
  const bool gameScreen = frame.GameDisplayOn;
  int counter = 0;
  for (const Step& s : steps) {
    frame.GameDisplayOn = s.gameScreen;
    PrintAt(1, 1, " Game:" + std::to_string(++counter) + " ", 7);
    clock.Advance(s.advanceMs);
    const int before = device.PresentCount();
    if (s.wait)
      Sleep(0);
    else
      (void)PollEvent();
    EXPECT_EQ(device.PresentCount(), before + (s.shown ? 1 : 0)) << s.what;
    if (s.shown) {
      EXPECT_EQ(device.ShownRow(1).substr(0, 8), " Game:" + std::to_string(counter) + " ") << s.what;
    }
  }
  frame.GameDisplayOn = gameScreen;
}

TEST_F(ScreenTest, SleepShowsTheScreenAndUsesTheVirtualClock) {
  PrintAt(1, 1, "WAIT", 7);
  Sleep(1500);
  EXPECT_EQ(device.ShownRow(1).substr(0, 4), "WAIT");
  EXPECT_EQ(clock.TotalSleptMs(), 1500);
}

TEST_F(ScreenTest, StopRequestTakesTheQuitRoad) {
  device.Key('A');
  platform::RequestStop();
  EXPECT_THROW(ReadEvent(), ProgramExit);
  EXPECT_FALSE(platform::StopRequested());
}

TEST_F(ScreenTest, ConsoleSizeChangeKeepsWhatFits) {
  PrintAt(1, 1, "KEEP", 7);
  SetConsoleSize(44, 102);
  EXPECT_EQ(Row(1, 1, 4), "KEEP");
  PrintAt(44, 99, "END", 7);
  EXPECT_EQ(Row(44, 99, 3), "END");
  // The size variables can run ahead of the buffer (while preferences are
  // read); writes then stay inside the buffer.
  screen.ConsoleRows = 60;
  screen.ConsoleCols = 200;
  PrintAt(50, 150, "OUTSIDE", 7);
  PrintAt(44, 100, "ABCDEFG", 7);
  EXPECT_EQ(Row(44, 100, 3), "ABC");
}

}  // namespace
