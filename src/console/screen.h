// The console screen layer: the game's model of the console (pages of
// code-page-437 cells with colour attributes, a cursor, a current colour) and
// the drawing primitives every screen of the game goes through.
//
// All positions are 1-based console rows and columns. A write, recolour or
// read outside the console is clipped; it never touches memory outside a page.
// The model is the truth: clicks, flashing and saved rectangles read cells back
// from it. The console device (src/platform/device.h) only shows it, when the
// game waits (a key, a sleep) and at the end of a drawing batch.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

// ---------------------------------------------------------------------------
// Key codes returned by the game's key readers: ordinary keys as their
// character codes, extended keys as minus the PC scan code.
constexpr int KEY_ESC = 27;
constexpr int KEY_ENTER = 13;
constexpr int KEY_TAB = 9;
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_BACKTAB = -15;
constexpr int KEY_F1 = -59;
constexpr int KEY_F2 = -60;
constexpr int KEY_F3 = -61;
constexpr int KEY_F4 = -62;
constexpr int KEY_F10 = -68;
constexpr int KEY_HOME = -71;
constexpr int KEY_UP = -72;
constexpr int KEY_PGUP = -73;
constexpr int KEY_LEFT = -75;
constexpr int KEY_RIGHT = -77;
constexpr int KEY_END = -79;
constexpr int KEY_DOWN = -80;
constexpr int KEY_PGDN = -81;
constexpr int KEY_INS = -82;
constexpr int KEY_DEL = -83;
// Pseudo keys no keyboard makes.
constexpr int KEY_REFRESH = -99;
constexpr int KEY_MOUSE_CLICK = -99;
constexpr int KEY_DRAW_ONLY = -97;
constexpr int KEY_VIEW_ONLY = -98;

// The key code of a key event: its character, or minus its scan code; 0 for a
// mouse event or no event.
int KeyCodeOf(const platform::InputEvent& e);

// ---------------------------------------------------------------------------
// Colours: attribute = foreground + 16 x background.
int ColorAttr(int fg, int bg);

// The named colours of the game's screens. Set to their start-up values by
// ResetColors (before the first message can appear) and again by the game
// options; the four game-screen colours by ApplyColorScheme.
struct ColorState {
  int TextFore = 15, TextBack = 1, TextColor = 15 + 16 * 1;
  int SelectFore = 0, SelectBack = 7, SelectColor = 0 + 16 * 7;
  int LabelFore = 15, LabelBack = 6, LabelColor = 15 + 16 * 6;
  int HotkeyFore = 14, HotkeyBack = 0, HotkeyColor = 14;
  int BoxColor = 0 + 16 * 7;
  int MessageBoxColor = 15 + 16 * 4;
  int ScoreboardFore = 15, ScoreboardBack = 0, ScoreboardColor = 15;
  int PanelFore = 7, PanelBack = 0, PanelColor = 7;
  int AccentColor = 3;
  int MutedFore = 7, MutedBack = 1, MutedColor = 7 + 16 * 1;
  int DisabledItemColor = 0 + 16 * 1;
  // Game screen (colour scheme 5 until one is applied).
  int ColorScheme = 5;
  int FieldFore = 15, FieldBack = 3, FieldColor = 15 + 16 * 3;
  int FieldInkFore = 0, FieldInkBack = 3, FieldInkColor = 16 * 3;
};
extern ColorState colors;

// Puts every named colour back to its start-up value (keeps the scheme colours).
void ResetColors();
// Sets the game-screen colours from colour scheme 1..6; any other value keeps
// FieldFore and FieldBack and recomputes the two attributes from them.
void ApplyColorScheme(int scheme);

// ---------------------------------------------------------------------------
// Glyphs that the screens draw, chosen by the ALTERNATE-FONT preference.
struct GlyphState {
  std::string GlyphClose = "\xFE";  // close gadget of window frames
  std::string GlyphDot = "\xF9";    // second gadget
  std::string GlyphTriLeft = "\x11", GlyphTriRight = "\x10";
  std::string GlyphTriUp = "\x1E", GlyphTriDown = "\x1F";
  std::string GlyphArrowUp = "\x18", GlyphArrowDown = "\x19";
  std::string GlyphArrowLeft = "\x1B", GlyphArrowRight = "\x1A";
  std::string GlyphLeftRight = "\x1B\x12\x1A";
  std::string GlyphEnter = " \x11\xC4\xD9";
};
extern GlyphState glyphs;
// Code-page-437 glyphs when `plain` is false, plain characters otherwise.
void ChooseGlyphs(bool plain);
// The character code (0..255) of a glyph's first byte, as CharAt gives it; -1
// for an empty glyph (no character on the screen matches it).
int GlyphCode(const std::string& glyph);

// ---------------------------------------------------------------------------
// The console model.

// 12-byte cursor record: column, row, size in percent, visible flag.
struct CursorRecord {
  int16_t column = 1;
  int16_t row = 1;
  int32_t size = 25;
  int32_t visible = 0;
};

// One cell of a captured screen: character code (low byte) and attribute.
struct ScreenCell {
  uint16_t ch = ' ';
  uint16_t attr = 7;
};

// A captured screen: the whole screen buffer at the moment of capture.
struct CapturedScreen {
  int rows = 0;
  int cols = 0;
  std::vector<ScreenCell> cells;
};

struct ScreenStackEntry {
  CursorRecord cursor;
  CapturedScreen screen;
};

constexpr int kScreenStackSize = 5;
constexpr int kPageCount = 2;  // page 1 is shown; page 2 is the background page
constexpr int BackgroundPage = 2;

struct ScreenState {
  int ConsoleRows = 25;
  int ConsoleCols = 80;
  // Layout origin of the 25 x 80 area that menus and dialogs are laid out for.
  int ScreenTop = 0, ScreenLeft = 0;
  int ScreenCenterRow = 12, ScreenCenterCol = 40;
  // Photographs behind the text (off until they are drawn).
  bool GraphicsOn = false;
  // The picture plane over the shown page, bufferRows x bufferCols cells, as
  // the graphics kit composed it (its picture with the text holes cut out);
  // shown while GraphicsOn. Empty: no picture.
  std::vector<platform::PictureCell> picture;
  bool pictureShown = false;  // the last present showed the picture plane

  // The screen buffer: its own size, which SetConsoleSize gives it from the
  // console size above (the two differ while the preferences are being read).
  int bufferRows = 25, bufferCols = 80;
  std::array<std::vector<platform::Cell>, kPageCount + 1> pages;  // 1..2 used
  int outputPage = 1;
  int visiblePage = 1;
  int cursorRow = 1, cursorCol = 1;
  int cursorSize = 25;
  bool cursorVisible = false;
  int currentColor = 7;

  std::array<ScreenStackEntry, kScreenStackSize + 1> ScreenStack;  // 1..5 used
  int ScreenStackDepth = 0;
  std::unique_ptr<CapturedScreen> ScreenBatchBuffer;

  bool dirty = true;  // the shown page changed since the last present
  // When the page was last shown, on the platform clock (ms).
  int64_t presentedAtMs = INT64_MIN;
};
extern ScreenState screen;

// The console has the standard 25 x 80 size of the layout area.
bool StandardConsole();

// Sets up the model at rows x columns, all pages blank grey on black, no
// batch, an empty stack. Used at start-up and by tests.
void InitConsole(int rows, int cols);
// Gives the console buffer a new size; what fits of each page is kept.
void SetConsoleSize(int rows, int cols);

// --- Drawing primitives ----------------------------------------------------
void PrintAt(int row, int col, std::string_view text, int color);
void PutTextAt(int row, int col, std::string_view text, int color);
void ColorAt(int row, int col, int length, int color);
void BeginScreenBatch();
void EndScreenBatch();
bool BatchOpen();

void SaveCursor(CursorRecord& record, int hide);
void RestoreCursor(const CursorRecord& record);
CapturedScreen CaptureScreen();
void RestoreScreen(const CapturedScreen& captured);
void PushScreen();
void PopScreen();
std::string SaveScreenRect(int row1, int col1, int row2, int col2);
void RestoreScreenRect(const std::string& saved, int row1, int col1, int row2, int col2);

// --- The console's own output at the cursor, in the current colour ---------
void LocateCursor(int row, int col);
void ShowCursor(bool visible);
void SetCursorSize(int percent);
void SetCurrentColor(int fg, int bg);
int CurrentColor();
// Writes the text at the cursor in the current colour; the cursor moves past
// it. Characters past the last column are dropped.
void WriteAtCursor(std::string_view text);
// Clears the output page to blanks in the current colour; cursor to (1, 1).
void ClearPage();
// Copies a whole page onto another (the background page onto page 1 clears
// the screen).
void CopyPage(int from, int to);
// Selects the page that output goes to and the page that is shown.
void SetOutputPage(int page);
void SetVisiblePage(int page);

// --- Reading the model -----------------------------------------------------
// The cell of the output page at (row, col); a blank in grey on black outside.
platform::Cell CellAt(int row, int col);
int CharAt(int row, int col);
int AttrAt(int row, int col);
// The characters of a row of the output page from col, length cells.
std::string TextAt(int row, int col, int length);

// --- Waiting and input -----------------------------------------------------
// Shows the page on the device when it changed.
void FlushScreen();
// Sleeps ms milliseconds on the platform clock, after showing the screen.
void Sleep(int ms);
// Shows the screen and waits for the next input event (timeoutMs -1: no
// limit). A stop request (SIGINT, SIGTERM, SIGHUP, SIGQUIT, Ctrl+C) takes the quit
// road set by SetStopHandler before anything is returned.
platform::InputEvent ReadEvent(int timeoutMs = -1);
// The next pending event without waiting (Kind::None when none). The
// screen is shown first; in standings mode, where the screen changes with
// every game while games go by faster than anyone reads, only when
// StandingsRefreshMs have passed since it was last shown (a wait shows it at
// once).
platform::InputEvent PollEvent();
constexpr int64_t StandingsRefreshMs = 40;
// Turns mouse reporting on or off (with releases when asked).
void SetMouseInput(bool on, bool releases = false);
void ConsoleBell();

// Thrown to leave the program: main catches it and returns the code. Error
// traps of the game catch std::exception only, so this passes through them.
struct ProgramExit {
  int code = 0;
};
// What a stop request does: by default it throws ProgramExit{0}.
void SetStopHandler(void (*handler)());
void TakeStopRoad();
