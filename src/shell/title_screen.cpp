#include "shell/title_screen.h"

#include <cstdlib>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "text/format.h"

namespace {

// The logo: decimal character codes, a "Z" ending each of its seven rows.
// Rows 1-3 spell the product word in double-line box characters, rows 4-7
// BASEBALL in full and half blocks (two pixel rows to a text row).
// clang-format off
constexpr std::string_view kLogoTable[] = {
    // product word, top
    "187", "32", "32", "201", "32", "201", "205", "205", "32", "186", "32", "32", "32", "186", "32",
    "32", "32", "201", "205", "187", "32", "201", "205", "203", "205", "187", "32", "201", "205",
    "187", "32", "201", "205", "187", "32", "201", "205", "205", "Z",
    // product word, middle
    "200", "187", "201", "188", "32", "204", "205", "32", "32", "186", "32", "32", "32", "186",
    "32", "32", "32", "204", "205", "185", "32", "186", "32", "186", "32", "186", "32", "186", "32",
    "186", "32", "204", "203", "188", "32", "204", "205", "32", "Z",
    // product word, bottom
    "32", "200", "188", "32", "32", "200", "205", "205", "32", "200", "205", "205", "32", "200",
    "205", "205", "32", "186", "32", "186", "32", "186", "32", "32", "32", "186", "32", "200",
    "205", "188", "32", "186", "200", "205", "32", "200", "205", "205", "Z",
    // BASEBALL, row 1
    "32", "32", "219", "223", "223", "223", "220", "32", "220", "223", "223", "223", "220", "32",
    "220", "223", "223", "223", "223", "32", "219", "223", "223", "223", "223", "32", "219", "223",
    "223", "223", "220", "32", "220", "223", "223", "223", "220", "32", "219", "32", "32", "32",
    "32", "32", "219", "32", "32", "32", "32", "Z",
    // BASEBALL, row 2
    "32", "32", "219", "220", "220", "220", "223", "32", "219", "220", "220", "220", "219", "32",
    "223", "220", "220", "220", "32", "32", "219", "220", "220", "220", "32", "32", "219", "220",
    "220", "220", "223", "32", "219", "220", "220", "220", "219", "32", "219", "32", "32", "32",
    "32", "32", "219", "32", "32", "32", "32", "Z",
    // BASEBALL, row 3
    "32", "32", "219", "32", "32", "32", "219", "32", "219", "32", "32", "32", "219", "32", "32",
    "32", "32", "32", "219", "32", "219", "32", "32", "32", "32", "32", "219", "32", "32", "32",
    "219", "32", "219", "32", "32", "32", "219", "32", "219", "32", "32", "32", "32", "32", "219",
    "32", "32", "32", "32", "Z",
    // BASEBALL, row 4
    "32", "32", "223", "223", "223", "223", "32", "32", "223", "32", "32", "32", "223", "32", "223",
    "223", "223", "223", "32", "32", "223", "223", "223", "223", "223", "32", "223", "223", "223",
    "223", "32", "32", "223", "32", "32", "32", "223", "32", "223", "223", "223", "223", "223",
    "32", "223", "223", "223", "223", "223", "Z",
};
// clang-format on

constexpr std::string_view kStarPicture[] = {
    "          *                                  *",
    "     *                                            *",
    "  *                                                  *",
    "                                                      ",
    "   *                                               *",
    "      *                                         *",
    "         *                 *                 *",
    "            *           *     *           *",
    "               *     *           *     *",
    "                  *       VLM       *",
    "                     *           *",
    "                        *     *",
    "                           *",
};

constexpr std::string_view kProgramTag = " VLM v4.9.4";
constexpr std::string_view kVersionLine = "Version 4.9.4 2025.12.1";
constexpr std::string_view kSimulatorLine = "S I M U L A T O R";

std::string_view ModeName(std::string_view letter) {
  if (letter == "M") return "Manual  ";
  if (letter == "S") return "Schedule";
  if (letter == "E") return "Series  ";
  if (letter == "T") return "Two-Team";
  return {};
}

}  // namespace

TitleWindow TitleWindowPlace() {
  TitleWindow w{};
  w.top = (screen.ConsoleRows - 21) / 2;
  w.bottom = screen.ConsoleRows - w.top;
  w.left = (screen.ConsoleCols - 57) / 2;
  w.right = screen.ConsoleCols - w.left;
  return w;
}

std::vector<std::string> TitleLogoRows() {
  std::vector<std::string> rows(1);
  for (std::string_view item : kLogoTable) {
    if (item == "Z") {
      rows.emplace_back();
      continue;
    }
    rows.back() += static_cast<char>(std::atoi(std::string(item).c_str()));
  }
  rows.pop_back();  // nothing follows the last "Z"
  return rows;
}

void TitleScreen(std::string& key) {
  // 1, 2. The window, readable over the field photograph.
  const TitleWindow w = TitleWindowPlace();
  if (screen.GraphicsOn) OpenTextHole(32, w.top, w.left, w.bottom, w.right);
  DrawWindowFrame(w.top, w.left, w.bottom, w.right, colors.TextColor, "", "", false, false, 0);
  const int r0 = w.top + 2, c0 = w.left + 2;

  // 3, 4. Stars, version, logo, then the word under the logo, in that order:
  // later texts overwrite earlier ones where they meet.
  const bool batch = StandardConsole();
  if (batch) BeginScreenBatch();
  const int muted = colors.MutedColor;
  for (int i = 0; i < 13; ++i) PrintAt(r0 + 5 + i, c0, kStarPicture[i], muted);
  PrintAt(r0 + 19, c0 + 14, kVersionLine, muted);
  const std::vector<std::string> logo = TitleLogoRows();
  for (int i = 0; i < 3; ++i) PrintAt(r0 + i, c0 + 7, logo[static_cast<size_t>(i)], muted);
  for (int i = 3; i < 7; ++i) PrintAt(r0 + 1 + i, c0 + 1, logo[static_cast<size_t>(i)], muted);
  PrintAt(r0 + 9, c0 + 20, kSimulatorLine, muted);

  // 5. Show it, cursor parked and off.
  if (batch) EndScreenBatch();
  LocateCursor(1, 1);
  ShowCursor(false);
  if (screen.GraphicsOn) {
    GfxWindowCmd5();
    GfxRefresh(0);
  }

  // 6. One fresh key or click.
  ClearKeyboard();
  while (true) {
    platform::InputEvent e = ReadEvent();
    switch (e.kind) {
      case platform::InputEvent::Kind::Key:
        key = std::string(1, static_cast<char>(UpperKey(e.code)));
        return;
      case platform::InputEvent::Kind::Extended:
        key = std::string(1, '\0') + static_cast<char>(e.code);
        return;
      case platform::InputEvent::Kind::Mouse:
        if (e.release) continue;
        key = std::string(1, static_cast<char>(UpperKey(CharAt(e.row, e.col))));
        return;
      default:
        continue;
    }
  }
}

void HighlightHotkey(int col, int length) {
  ColorAt(screen.ConsoleRows, col, length, colors.HotkeyFore + 16 * colors.HotkeyBack);
}

void DrawMenuBar(int mode) {
  const int row = screen.ConsoleRows;
  const int panel = colors.PanelColor;

  // 1-3. A blank line, the program tag (the last column is never written)
  // and the mode.
  PrintAt(row, 1, std::string(static_cast<size_t>(screen.ConsoleCols - 9), ' '), panel);
  PrintAt(row, screen.ConsoleCols - 11, kProgramTag, colors.ScoreboardColor);
  if (std::string_view name = ModeName(frame.ModeLetter); !name.empty())
    PrintAt(row, 59, name, panel);

  if (mode > 0) {
    // 4. After the game: New, Box, Card, Results, Stats, Doc, Quit.
    PrintAt(row, 1, " New  Box  Card  Results  Stats  Doc  Quit ", panel);
    for (int col : {2, 7, 12, 18, 27, 34, 39}) HighlightHotkey(col, 1);
  } else if (game.ComputerManages[1] && game.ComputerManages[2]) {
    // 5. Computer-only game: Options, Box, Card, Results, then Toggle
    // Display (only without a delay) and Quit.
    PrintAt(row, 1, "  ptions   ox   ard   esults ", panel);
    PrintAt(row, 2, "O", colors.HotkeyColor);
    PrintAt(row, 11, "B", colors.HotkeyColor);
    PrintAt(row, 16, "C", colors.HotkeyColor);
    PrintAt(row, 22, "R", colors.HotkeyColor);
    if (game.PlayDelay == 0) {
      PrintAt(row, 31, " oggle Display   uit ", panel);
      PrintAt(row, 31, "T", colors.HotkeyColor);
      PrintAt(row, 47, "Q", colors.HotkeyColor);
    } else {
      PrintAt(row, 31, " uit ", panel);
      PrintAt(row, 31, "Q", colors.HotkeyColor);
    }
  } else {
    // 6. A manager at the console: Enter, Options, Box, Card, Doc, a
    // strategy word for each team a person manages, Quit.
    std::string bar = glyphs.GlyphEnter + "  Options  Box  Card  Doc  ";
    const bool open = frame.OpenStrategyMenus;
    if (!game.ComputerManages[1]) bar += open ? "Visitor  " : "S=Visi  ";
    if (!game.ComputerManages[2]) bar += open ? "Home  " : "5=Home  ";
    bar += "Quit ";
    PrintAt(row, 1, bar, panel);
    HighlightHotkey(2, 3);
    for (int col : {7, 16, 21, 27, 32}) HighlightHotkey(col, 1);
    const int length = static_cast<int>(bar.size());
    if (length > 36) HighlightHotkey(length - 4, 1);
    if (length == 51) HighlightHotkey(41, 1);
    if (length == 52) HighlightHotkey(40, 1);
  }

  // 7. Cursor parked and off.
  LocateCursor(1, 1);
  ShowCursor(false);
}
