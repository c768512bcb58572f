/*
 * Draws the title screen and the bottom menu bar on an in-memory console, then reads characters,
 * colours and cursor back from it. The title tests queue their input on the device first, since
 * the title screen returns only once it has a key or click. The bar tests instead set the shared
 * game and frame state, which is what selects the words shown. Positions are one-based, and the
 * loops reset the console to each size before drawing.
 */
#include "shell/title_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/screen.h"
#include "game/game_state.h"
#include "shell/main_menu.h"
#include "support/console_fixture.h"

namespace {

class TitleScreenTest : public ConsoleFixture {
 protected:
  // The game and frame globals outlive a test, so they are cleared on both sides of it. The base
  // fixture is set up first and torn down last.
  void SetUp() override {
    ConsoleFixture::SetUp();
    game = GameState{};
    frame = FrameState{};
  }
  void TearDown() override {
    game = GameState{};
    frame = FrameState{};
    ConsoleFixture::TearDown();
  }

  // Input must be queued before this call. The answer comes back through the reference parameter.
  std::string Show() {
    std::string key;
    TitleScreen(key);
    return key;
  }
};

TEST_F(TitleScreenTest, LogoRowsAreOurOwnShapesOfTheGivenSizes) {
  const std::vector<std::string> logo = TitleLogoRows();
  // A fatal check, because the loop below indexes seven rows.
  ASSERT_EQ(logo.size(), 7u);
  const std::set<int> boxChars = {32, 185, 186, 187, 188, 200, 201, 202, 203, 204, 205};
  const std::set<int> blockChars = {32, 219, 220, 223};
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i + 1);
    const std::set<int>& allowed = i < 3 ? boxChars : blockChars;
    if (i < 3) {
      EXPECT_GE(logo[i].size(), 37u);
      EXPECT_LE(logo[i].size(), 39u);
    } else {
      EXPECT_GE(logo[i].size(), 49u);
      EXPECT_LE(logo[i].size(), 52u);
    }
    // The unsigned type matters: where char is signed, codes from 128 up would turn negative and
    // match nothing in the sets.
    for (unsigned char c : logo[i]) EXPECT_TRUE(allowed.count(c)) << int(c);
    // Blanks are in both sets, so an empty row would pass the character check.
    EXPECT_NE(logo[i].find_first_not_of(' '), std::string::npos);
  }
}

// The places of the title screen's parts, in both console sizes.
TEST_F(TitleScreenTest, PartsStandAtTheirRowsAndColumns) {
  struct Case {
    int rows, cols;
    int top, left, bottom, right;
  };
  // The window is 59 columns wide in both sizes but 22 rows high on the small console and 23 on
  // the large one. The version line, at top + 21, therefore lies on the bottom border (row 23) in
  // the first case and just inside it (row 32 of 33) in the second.
  const Case cases[] = {{25, 80, 2, 11, 23, 69}, {44, 102, 11, 22, 33, 80}};
  const std::vector<std::string> logo = TitleLogoRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    Reset(c.rows, c.cols);
    // A lower-case key comes back as a capital.
    device.Key('q');
    EXPECT_EQ(Show(), "Q");

    const TitleWindow w = TitleWindowPlace();
    EXPECT_EQ(w.top, c.top);
    EXPECT_EQ(w.left, c.left);
    EXPECT_EQ(w.bottom, c.bottom);
    EXPECT_EQ(w.right, c.right);
    EXPECT_EQ(CharAt(c.top, c.left), 0xDA);
    EXPECT_EQ(CharAt(c.top, c.right), 0xBF);
    EXPECT_EQ(CharAt(c.bottom, c.left), 0xC0);
    EXPECT_EQ(CharAt(c.bottom, c.right), 0xD9);
    EXPECT_EQ(AttrAt(c.top, c.left), colors.TextColor);

    // The contents start two cells in from the frame: row 4, column 13 on the 25 by 80 console.
    const int r0 = c.top + 2, c0 = c.left + 2;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(r0 + i, c0 + 7, int(logo[i].size())), logo[i]);
    // The extra 1 leaves row r0 + 3 free between the two parts of the logo.
    for (int i = 3; i < 7; ++i) EXPECT_EQ(Row(r0 + 1 + i, c0 + 1, int(logo[i].size())), logo[i]);
    EXPECT_EQ(Row(r0 + 9, c0 + 20, 17), "S I M U L A T O R");
    EXPECT_EQ(Row(r0 + 19, c0 + 14, 23), "Version 4.9.4 2025.12.1");
    // Star lines not covered by the logo.
    EXPECT_EQ(Row(r0 + 8, c0, 54), std::string(54, ' '));
    EXPECT_EQ(Row(r0 + 10, c0, 50), "      *                                         * ");
    EXPECT_EQ(Row(r0 + 14, c0, 39), "                  *       VLM       *  ");
    EXPECT_EQ(Row(r0 + 17, c0, 28), "                           *");
    for (int r : {r0, r0 + 4, r0 + 9, r0 + 14, r0 + 19})
      EXPECT_EQ(AttrAt(r, c0 + 20), colors.MutedColor) << r;
    // Cursor parked and off.
    EXPECT_EQ(screen.cursorRow, 1);
    EXPECT_EQ(screen.cursorCol, 1);
    EXPECT_FALSE(screen.cursorVisible);
  }
}

// The same layout in literal numbers: the first logo row is at row 2 + 2, column 11 + 2 + 7 = 20.
TEST_F(TitleScreenTest, StandardConsolePlaces) {
  device.Key('x');
  Show();
  const std::vector<std::string> logo = TitleLogoRows();
  EXPECT_EQ(Row(4, 20, int(logo[0].size())), logo[0]);
  EXPECT_EQ(Row(8, 14, int(logo[3].size())), logo[3]);
  EXPECT_EQ(Row(13, 33, 17), "S I M U L A T O R");
  EXPECT_EQ(Row(23, 27, 23), "Version 4.9.4 2025.12.1");  // over the bottom border
  // The version text fills columns 27 to 49, so the border line must go on at 26 and 50.
  EXPECT_EQ(CharAt(23, 26), 0xC4);
  EXPECT_EQ(CharAt(23, 50), 0xC4);
  EXPECT_EQ(Row(21, 13, 28), "                           *");
}

TEST_F(TitleScreenTest, WaitsForAFreshKeyOrClick) {
  struct Case {
    const char* name;
    std::function<void(platform::MemoryDevice&)> script;
    std::string key;
  };
  // The F3 answer is two characters starting with a NUL, so its length is given explicitly. The
  // click at row 13, column 35 hits the spaced subtitle that starts at column 33: S, blank, then
  // I.
  const Case cases[] = {
      {"keys typed ahead are discarded", [](auto& d) { d.TypeAhead("q"), d.Key('m'); }, "M"},
      {"an extended key", [](auto& d) { d.KeyCode(KEY_F3); }, std::string("\0=", 2)},
      {"a release is passed over, a click reads the cell",
       [](auto& d) { d.PushEvent(platform::InputEvent::Release(1, 1)), d.Click(13, 35); }, "I"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(25, 80);
    // The script runs after the reset, so its events go to the console that the screen will read.
    c.script(device);
    EXPECT_EQ(Show(), c.key);
    // Nothing may be left over for the next screen to take as its own input.
    EXPECT_EQ(device.PendingEvents(), 0u);
  }
}

// --- The menu bar ----------------------------------------------------------

struct BarCase {
  const char* name;
  int mode;
  // True when the computer manages that team; copied to ComputerManages[1] and [2].
  bool computerVisitor, computerHome;
  int delay;
  bool openMenus;
  std::string bar;           // from column 1
  std::vector<int> hotkeys;  // columns in the hot-key colour
};

std::vector<BarCase> BarCases() {
  // Three glyphs that draw the Enter arrow. They fill columns 2 to 4, all in the hot-key colour,
  // so Options starts at column 7.
  const std::string enter = " \x11\xC4\xD9";
  // With both teams run by the computer, a delay of 0 adds Toggle Display. A team managed at the
  // console adds its own word, which changes to the S= or 5= form when the menus are not open. A
  // changed word shifts the hot-key columns after it: Quit moves from 47 to 48 between the two
  // cases with both teams at the console.
  return {
      {"after the game",
       1,
       false,
       false,
       3,
       true,
       " New  Box  Card  Results  Stats  Doc  Quit ",
       {2, 7, 12, 18, 27, 34, 39}},
      {"computer-only, no delay",
       0,
       true,
       true,
       0,
       true,
       " Options  Box  Card  Results  Toggle Display  Quit ",
       {2, 11, 16, 22, 31, 47}},
      {"computer-only with a delay",
       0,
       true,
       true,
       2,
       true,
       " Options  Box  Card  Results  Quit ",
       {2, 11, 16, 22, 31}},
      {"only the home team at the console, open menus",
       0,
       true,
       false,
       3,
       true,
       enter + "  Options  Box  Card  Doc  Home  Quit ",
       {2, 3, 4, 7, 16, 21, 27, 32, 38}},
      {"only the visitor at the console, open menus",
       -1,
       false,
       true,
       3,
       true,
       enter + "  Options  Box  Card  Doc  Visitor  Quit ",
       {2, 3, 4, 7, 16, 21, 27, 32, 41}},
      {"both at the console, open menus",
       0,
       false,
       false,
       3,
       true,
       enter + "  Options  Box  Card  Doc  Visitor  Home  Quit ",
       {2, 3, 4, 7, 16, 21, 27, 32, 41, 47}},
      {"both at the console, hidden windows",
       0,
       false,
       false,
       3,
       false,
       enter + "  Options  Box  Card  Doc  S=Visi  5=Home  Quit ",
       {2, 3, 4, 7, 16, 21, 27, 32, 40, 48}},
      {"only the home team at the console, hidden windows",
       0,
       true,
       false,
       3,
       false,
       enter + "  Options  Box  Card  Doc  5=Home  Quit ",
       {2, 3, 4, 7, 16, 21, 27, 32, 40}},
  };
}

TEST_F(TitleScreenTest, MenuBarWordsAndHotkeyColours) {
  for (const auto& size : {std::pair{25, 80}, std::pair{44, 102}}) {
    for (const BarCase& c : BarCases()) {
      SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(size.second) + " columns");
      Reset(size.first, size.second);
      game = GameState{};
      frame = FrameState{};
      game.ComputerManages[1] = c.computerVisitor;
      game.ComputerManages[2] = c.computerHome;
      game.PlayDelay = c.delay;
      frame.OpenStrategyMenus = c.openMenus;
      DrawMenuBar(c.mode);

      const int row = size.first;
      std::string shown = Row(row, 1, int(c.bar.size()));
      // The computer-only bar prints its capitals over the gaps.
      EXPECT_EQ(shown, c.bar);
      // Every column is checked, so a stray hot cell fails too. The check stops at column 68 of 80
      // because the version tag, with its own colour, starts at 69.
      for (int col = 1; col <= size.second - 12; ++col) {
        const bool hot = std::find(c.hotkeys.begin(), c.hotkeys.end(), col) != c.hotkeys.end();
        EXPECT_EQ(AttrAt(row, col), hot ? colors.HotkeyColor : colors.PanelColor)
            << "column " << col;
      }
      EXPECT_EQ(Row(row, int(c.bar.size()) + 1, 3), "   ");
      EXPECT_FALSE(screen.cursorVisible);
      EXPECT_EQ(screen.cursorRow, 1);
      EXPECT_EQ(screen.cursorCol, 1);
    }
  }
}

TEST_F(TitleScreenTest, MenuBarTagAndModeName) {
  struct Case {
    const char* letter;
    std::string name;
  };
  // Names are padded to eight characters, and a letter without a name gives eight blanks.
  const Case modes[] = {{"M", "Manual  "}, {"S", "Schedule"}, {"E", "Series  "},
                        {"T", "Two-Team"}, {"A", "        "}, {"", "        "}};
  for (const auto& size : {std::pair{25, 80}, std::pair{44, 102}}) {
    for (const Case& m : modes) {
      SCOPED_TRACE(std::string(m.letter) + " in " + std::to_string(size.second) + " columns");
      Reset(size.first, size.second);
      const int row = size.first, cols = size.second;
      // Filling the row with a marker and an odd colour first makes any cell the bar leaves alone
      // recognisable.
      PrintAt(row, 1, std::string(size_t(cols), '#'), 0x4E);
      frame.ModeLetter = m.letter;
      DrawMenuBar(1);
      // The mode name stays at column 59 in both widths, while the tag below moves with the right
      // edge.
      EXPECT_EQ(Row(row, 59, 8), m.name);
      EXPECT_EQ(AttrAt(row, 59), colors.PanelColor);
      EXPECT_EQ(Row(row, cols - 11, 11), " VLM v4.9.4");
      EXPECT_EQ(AttrAt(row, cols - 11), colors.ScoreboardColor);
      EXPECT_EQ(AttrAt(row, cols - 1), colors.ScoreboardColor);
      // The last column is never written.
      EXPECT_EQ(CharAt(row, cols), '#');
      EXPECT_EQ(AttrAt(row, cols), 0x4E);
      // The blank line runs to ConsoleCols - 9, under the tag.
      EXPECT_EQ(Row(row, 44, 15), std::string(15, ' '));
    }
  }
}

}  // namespace
