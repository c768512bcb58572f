/*
 * Keeps the console as in-memory pages of character and attribute cells, all held in the global
 * `screen`, and passes the visible page to the device on request. Drawing calls change cells of
 * the output page, and a change to the visible page raises `dirty`, which FlushScreen checks
 * before presenting. While a batch is open, PutTextAt writes into a captured copy that
 * EndScreenBatch lays back over the page. InitConsole or SetConsoleSize has to allocate the pages
 * before anything draws, since they start as empty vectors. The waiting calls flush first, so the
 * player sees current cells while the program is idle.
 */
#include "console/screen.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/journal.h"
#include "shell/main_menu.h"

ColorState colors;
GlyphState glyphs;
ScreenState screen;

namespace {

constexpr platform::Cell kBlank{' ', 7};

std::vector<platform::Cell>& OutPage() {
  return screen.pages[screen.outputPage];
}

// Tests against the buffer size, not ConsoleRows and ConsoleCols: the pages are allocated from the
// buffer size, and the two can differ for a while.
bool Inside(int row, int col) {
  return row >= 1 && row <= screen.bufferRows && col >= 1 && col <= screen.bufferCols;
}

// Turns a 1-based position into a row-major index: with 80 columns, (2, 3) gives 1 * 80 + 2 = 82.
// The position must already be inside the buffer, because a row or column below 1 would wrap round
// in size_t.
size_t IndexOf(int row, int col) {
  return static_cast<size_t>(row - 1) * screen.bufferCols + (col - 1);
}

// A write to the hidden page needs no present; SetVisiblePage raises the flag itself when that
// page comes up.
void MarkDirty(int page) {
  if (page == screen.visiblePage) screen.dirty = true;
}

// Writes cells of the text into a page, clipped at every edge.
void WriteCells(std::vector<platform::Cell>& page, int rows, int cols, int row, int col,
                std::string_view text, int color) {
  if (row < 1 || row > rows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    // Skipping rather than shifting keeps each character in its own column: "ABCD" at column -1
    // puts C in column 1 and D in column 2.
    if (c < 1) continue;
    if (c > cols) break;
    page[static_cast<size_t>(row - 1) * cols + (c - 1)] = {static_cast<uint8_t>(text[i]),
                                                           static_cast<uint8_t>(color & 0xFF)};
  }
}

void DefaultStop() {
  throw ProgramExit{0};
}
void (*stopHandler)() = DefaultStop;

}  // namespace

// The minus sign keeps extended keys apart from characters with the same number: scan code 72
// becomes KEY_UP (-72), while the letter H stays 72.
int KeyCodeOf(const platform::InputEvent& e) {
  switch (e.kind) {
    case platform::InputEvent::Kind::Key:
      return e.code;
    case platform::InputEvent::Kind::Extended:
      return -e.code;
    default:
      return 0;
  }
}

int ColorAttr(int fg, int bg) {
  return fg + 16 * bg;
}

// Starts from the defaults and carries over just the fields copied here, so a field added to
// ColorState is reset unless it gets a line of its own.
void ResetColors() {
  ColorState fresh;
  fresh.ColorScheme = colors.ColorScheme;
  fresh.FieldFore = colors.FieldFore;
  fresh.FieldBack = colors.FieldBack;
  fresh.FieldColor = colors.FieldColor;
  fresh.FieldInkFore = colors.FieldInkFore;
  fresh.FieldInkBack = colors.FieldInkBack;
  fresh.FieldInkColor = colors.FieldInkColor;
  colors = fresh;
}

// Entry 0 of both tables is filler so that the scheme number can index directly. Scheme 5 gives 15
// on 3, hence FieldColor 15 + 48 = 63 and FieldInkColor 48. ColorScheme itself is not updated
// here; that is left to the caller.
void ApplyColorScheme(int scheme) {
  static constexpr int kFore[7] = {0, 14, 15, 0, 14, 15, 0};
  static constexpr int kBack[7] = {0, 2, 2, 2, 3, 3, 3};
  if (scheme >= 1 && scheme <= 6) {
    colors.FieldFore = kFore[scheme];
    colors.FieldBack = kBack[scheme];
  }
  colors.FieldColor = ColorAttr(colors.FieldFore, colors.FieldBack);
  colors.FieldInkFore = 0;
  colors.FieldInkBack = colors.FieldBack;
  colors.FieldInkColor = ColorAttr(0, colors.FieldBack);
}

void ChooseGlyphs(bool plain) {
  if (!plain) {
    glyphs = GlyphState{};
    return;
  }
  // Triangles and arrows that point left or right share the same character in this set, so code
  // that matches a clicked cell by GlyphCode cannot tell them apart. GlyphClose and GlyphDot are
  // not assigned and keep their current values.
  glyphs.GlyphTriLeft = "<";
  glyphs.GlyphTriRight = ">";
  glyphs.GlyphTriUp = "^";
  glyphs.GlyphTriDown = "v";
  glyphs.GlyphArrowUp = "u";
  glyphs.GlyphArrowDown = "d";
  glyphs.GlyphArrowLeft = "<";
  glyphs.GlyphArrowRight = ">";
  glyphs.GlyphLeftRight = "<|>";
  glyphs.GlyphEnter = " <\xC4\xD9";
}

int GlyphCode(const std::string& glyph) {
  // Going through unsigned char keeps codes above 127 positive: "\xFE" gives 254, where a signed
  // char would give -2 and match no cell.
  return glyph.empty() ? -1 : static_cast<int>(static_cast<unsigned char>(glyph[0]));
}

bool StandardConsole() {
  return screen.ConsoleRows == 25 && screen.ConsoleCols == 80;
}

void InitConsole(int rows, int cols) {
  screen.ConsoleRows = screen.bufferRows = rows;
  screen.ConsoleCols = screen.bufferCols = cols;
  for (auto& p : screen.pages) p.clear();
  // Page numbers index the array directly, so slot 0 stays empty.
  for (int p = 1; p <= kPageCount; ++p)
    screen.pages[p].assign(static_cast<size_t>(rows) * cols, kBlank);
  screen.outputPage = screen.visiblePage = 1;
  screen.cursorRow = screen.cursorCol = 1;
  screen.cursorSize = 25;
  screen.cursorVisible = false;
  screen.currentColor = 7;
  screen.ScreenStackDepth = 0;
  for (auto& e : screen.ScreenStack) e = ScreenStackEntry{};
  screen.ScreenBatchBuffer.reset();
  screen.picture.clear();
  screen.dirty = true;
  screen.presentedAtMs = INT64_MIN;
}

void SetConsoleSize(int rows, int cols) {
  if (rows < 1 || cols < 1) return;
  screen.ConsoleRows = rows;
  screen.ConsoleCols = cols;
  // The test for an empty page lets a first call at the default 25 x 80 still allocate the pages.
  if (rows == screen.bufferRows && cols == screen.bufferCols && !screen.pages[1].empty()) return;
  for (int p = 1; p <= kPageCount; ++p) {
    std::vector<platform::Cell> fresh(static_cast<size_t>(rows) * cols, kBlank);
    const auto& old = screen.pages[p];
    // Source and target rows have different strides: going from 80 to 100 columns, row 2 starts at
    // cell 80 in the old page and at 100 in the new one. The buffer size must therefore keep its
    // old value until both pages are converted.
    int keepRows = std::min(rows, screen.bufferRows), keepCols = std::min(cols, screen.bufferCols);
    if (!old.empty())
      for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepCols; ++c)
          fresh[static_cast<size_t>(r) * cols + c] =
              old[static_cast<size_t>(r) * screen.bufferCols + c];
    screen.pages[p] = std::move(fresh);
  }
  screen.bufferRows = rows;
  screen.bufferCols = cols;
  // The batch and the picture were made for the old size. Text drawn into an open batch is dropped
  // with it, and a later EndScreenBatch then does nothing.
  screen.ScreenBatchBuffer.reset();
  screen.picture.clear();
  screen.dirty = true;
}

// ---------------------------------------------------------------------------

void PrintAt(int row, int col, std::string_view text, int color) {
  // Text that would pass the right edge is refused whole, not clipped: on 80 columns, 80
  // characters fit at column 1 (81 is not above 81) but not at column 2.
  bool tooLong = col + static_cast<int>(text.size()) > screen.ConsoleCols + 1;
  if (screen.ConsoleRows == 25 && screen.ConsoleCols == 80 && !screen.GraphicsOn) {
    // Fast path: straight into the cells (of the open batch, if any).
    if (tooLong) return;
    PutTextAt(row, col, text, color);
    return;
  }
  // Direct path: the cursor moves and the current colour is set even when the
  // text is refused at the right edge.
  LocateCursor(row, col);
  SetCurrentColor(color % 16, color / 16);
  if (tooLong) return;
  WriteAtCursor(text);
}

void PutTextAt(int row, int col, std::string_view text, int color) {
  if (text.empty()) return;
  // Text in the batch does not reach the page, and so is not seen by CellAt or marked dirty, until
  // EndScreenBatch.
  if (screen.ScreenBatchBuffer) {
    CapturedScreen& b = *screen.ScreenBatchBuffer;
    if (row < 1 || row > b.rows) return;
    for (size_t i = 0; i < text.size(); ++i) {
      int c = col + static_cast<int>(i);
      if (c < 1) continue;
      if (c > b.cols) break;
      b.cells[static_cast<size_t>(row - 1) * b.cols + (c - 1)] = {
          static_cast<uint16_t>(static_cast<uint8_t>(text[i])),
          static_cast<uint16_t>(color & 0xFF)};
    }
    return;
  }
  // Without a batch the cells are written in place: the same visible result
  // as capturing the whole screen, writing and restoring it.
  WriteCells(OutPage(), screen.bufferRows, screen.bufferCols, row, col, text, color);
  MarkDirty(screen.outputPage);
}

void ColorAt(int row, int col, int length, int color) {
  LocateCursor(row, col);
  SetCurrentColor(color % 16, color / 16);
  // The same right-edge limit as in PrintAt; the cursor and current colour have already changed
  // when the recolouring is refused.
  if (!(col + length < screen.ConsoleCols + 2)) return;
  if (row < 1 || row > screen.bufferRows) return;
  auto& page = OutPage();
  for (int c = std::max(col, 1); c < col + length && c <= screen.bufferCols; ++c)
    page[IndexOf(row, c)].attr = static_cast<uint8_t>(color & 0xFF);
  MarkDirty(screen.outputPage);
}

// Batches do not nest: a second Begin keeps the open batch, and the first End closes it. Starting
// from a capture means cells that nobody draws return unchanged.
void BeginScreenBatch() {
  if (screen.ScreenBatchBuffer) return;
  screen.ScreenBatchBuffer = std::make_unique<CapturedScreen>(CaptureScreen());
}

void EndScreenBatch() {
  if (!screen.ScreenBatchBuffer) return;
  std::unique_ptr<CapturedScreen> b = std::move(screen.ScreenBatchBuffer);
  RestoreScreen(*b);
  FlushScreen();
}

bool BatchOpen() {
  return screen.ScreenBatchBuffer != nullptr;
}

void SaveCursor(CursorRecord& record, int hide) {
  record.column = static_cast<int16_t>(screen.cursorCol);
  record.row = static_cast<int16_t>(screen.cursorRow);
  record.size = screen.cursorSize;
  record.visible = screen.cursorVisible ? 1 : 0;
  // Hiding comes after the record is filled, so RestoreCursor brings back the visibility from
  // before the call.
  if (hide != 0) ShowCursor(false);
}

void RestoreCursor(const CursorRecord& record) {
  LocateCursor(record.row, record.column);
  screen.cursorSize = record.size;
  ShowCursor(record.visible != 0);
}

CapturedScreen CaptureScreen() {
  CapturedScreen s;
  s.rows = screen.bufferRows;
  s.cols = screen.bufferCols;
  const auto& page = OutPage();
  s.cells.resize(page.size());
  for (size_t i = 0; i < page.size(); ++i) s.cells[i] = {page[i].ch, page[i].attr};
  return s;
}

// Copies the overlap of the two sizes from the top left corner, each side with its own row stride.
// A 25 x 80 capture laid onto a 50 x 100 buffer leaves the other rows and columns as they are.
void RestoreScreen(const CapturedScreen& captured) {
  auto& page = OutPage();
  int rows = std::min(captured.rows, screen.bufferRows);
  int cols = std::min(captured.cols, screen.bufferCols);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const ScreenCell& sc = captured.cells[static_cast<size_t>(r) * captured.cols + c];
      page[static_cast<size_t>(r) * screen.bufferCols + c] = {static_cast<uint8_t>(sc.ch & 0xFF),
                                                              static_cast<uint8_t>(sc.attr & 0xFF)};
    }
  MarkDirty(screen.outputPage);
}

void PushScreen() {
  if (screen.ScreenStackDepth == 0)
    for (auto& e : screen.ScreenStack) e = ScreenStackEntry{};
  // A push at depth 5 changes nothing, so it must not be matched by a pop, which would take the
  // entry of an earlier push.
  if (screen.ScreenStackDepth >= kScreenStackSize) return;
  ++screen.ScreenStackDepth;
  ScreenStackEntry& top = screen.ScreenStack[screen.ScreenStackDepth];
  SaveCursor(top.cursor, 0);
  top.screen = CaptureScreen();
}

void PopScreen() {
  if (screen.ScreenStackDepth == 0) return;
  ScreenStackEntry& top = screen.ScreenStack[screen.ScreenStackDepth];
  RestoreScreen(top.screen);
  // Frees the saved cells at once instead of holding them until the next push.
  top.screen = CapturedScreen{};
  RestoreCursor(top.cursor);
  --screen.ScreenStackDepth;
}

// Stores two bytes per cell, character then attribute, row by row. Cells outside the buffer are
// saved as blanks, so the length depends on the rectangle alone: 3 rows by 4 columns give 24
// bytes.
std::string SaveScreenRect(int row1, int col1, int row2, int col2) {
  std::string saved;
  if (row2 < row1 || col2 < col1) return saved;
  saved.reserve(static_cast<size_t>(2) * (row2 - row1 + 1) * (col2 - col1 + 1));
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) {
      platform::Cell cell = CellAt(r, c);
      saved += static_cast<char>(cell.ch);
      saved += static_cast<char>(cell.attr);
    }
  return saved;
}

void RestoreScreenRect(const std::string& saved, int row1, int col1, int row2, int col2) {
  bool batch = screen.ConsoleRows == 25 && screen.ConsoleCols == 80;
  if (batch) BeginScreenBatch();
  size_t i = 0;
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) {
      // This leaves just the inner loop, but `i` no longer moves, so the remaining rows stop here
      // too when the string is too short.
      if (i + 2 > saved.size()) break;
      char ch = saved[i];
      // Without the unsigned cast an attribute above 127 could turn negative and split into wrong
      // colours; 159 has to give foreground 15 and background 9.
      PrintAt(r, c, std::string_view(&ch, 1), static_cast<uint8_t>(saved[i + 1]));
      i += 2;
    }
  if (batch) EndScreenBatch();
}

// ---------------------------------------------------------------------------

void LocateCursor(int row, int col) {
  screen.cursorRow = row;
  screen.cursorCol = col;
  if (screen.cursorVisible) screen.dirty = true;
}

void ShowCursor(bool visible) {
  if (screen.cursorVisible != visible) screen.dirty = true;
  screen.cursorVisible = visible;
}

// The size is kept for SaveCursor and RestoreCursor; the view given to the device holds position
// and visibility, so nothing becomes dirty.
void SetCursorSize(int percent) {
  screen.cursorSize = percent;
}

void SetCurrentColor(int fg, int bg) {
  screen.currentColor = ColorAttr(fg & 15, bg & 15);
}

int CurrentColor() {
  return screen.currentColor;
}

void WriteAtCursor(std::string_view text) {
  WriteCells(OutPage(), screen.bufferRows, screen.bufferCols, screen.cursorRow, screen.cursorCol,
             text, screen.currentColor);
  // Advances by the full length even when characters were clipped: five characters at column 78 of
  // 80 leave the cursor at 83. Nothing wraps to the next row.
  screen.cursorCol += static_cast<int>(text.size());
  MarkDirty(screen.outputPage);
}

void ClearPage() {
  std::fill(OutPage().begin(), OutPage().end(),
            platform::Cell{' ', static_cast<uint8_t>(screen.currentColor)});
  screen.cursorRow = screen.cursorCol = 1;
  MarkDirty(screen.outputPage);
}

void CopyPage(int from, int to) {
  if (from < 1 || from > kPageCount || to < 1 || to > kPageCount || from == to) return;
  screen.pages[to] = screen.pages[from];
  MarkDirty(to);
}

void SetOutputPage(int page) {
  if (page >= 1 && page <= kPageCount) screen.outputPage = page;
}

void SetVisiblePage(int page) {
  if (page >= 1 && page <= kPageCount && page != screen.visiblePage) {
    screen.visiblePage = page;
    screen.dirty = true;
  }
}

platform::Cell CellAt(int row, int col) {
  if (!Inside(row, col)) return kBlank;
  return OutPage()[IndexOf(row, col)];
}

int CharAt(int row, int col) {
  return CellAt(row, col).ch;
}
int AttrAt(int row, int col) {
  return CellAt(row, col).attr;
}

// The result has `length` characters even past the right edge, where blanks fill it; a length of
// zero or less gives an empty string.
std::string TextAt(int row, int col, int length) {
  std::string s;
  for (int i = 0; i < length; ++i) s += static_cast<char>(CellAt(row, col + i).ch);
  return s;
}

// ---------------------------------------------------------------------------

void FlushScreen() {
  // Without a device `dirty` stays set, so the first flush that has one shows the page.
  if (!platform::HasDevice()) return;
  bool lost = platform::TakeScreenLost();
  // The picture plane over the text while the photographs are on.
  const bool withPicture =
      screen.GraphicsOn &&
      screen.picture.size() == static_cast<size_t>(screen.bufferRows) * screen.bufferCols;
  // Switching the picture on or off alters the display even when no cell changed.
  if (withPicture != screen.pictureShown) screen.dirty = true;
  if (!screen.dirty && !lost) return;
  const auto& page = screen.pages[screen.visiblePage];
  platform::PageView view{screen.bufferRows, screen.bufferCols, page.data()};
  if (withPicture) view.picture = screen.picture.data();
  platform::CursorView cursor{std::clamp(screen.cursorRow, 1, screen.bufferRows),
                              std::clamp(screen.cursorCol, 1, screen.bufferCols),
                              screen.cursorVisible};
  platform::Device().Present(view, cursor, lost);
  screen.pictureShown = withPicture;
  screen.dirty = false;
  // Set after a real present only. While nothing is dirty the time grows old, and PollEvent keeps
  // calling in here, which returns early.
  screen.presentedAtMs = platform::GetClock().NowMs();
}

void Sleep(int ms) {
  FlushScreen();
  platform::BeforeWaiting();
  platform::GetClock().SleepMs(ms);
  if (platform::StopRequested()) TakeStopRoad();
}

platform::InputEvent ReadEvent(int timeoutMs) {
  if (platform::StopRequested()) TakeStopRoad();
  FlushScreen();
  platform::BeforeWaiting();
  platform::InputEvent e = platform::Device().Wait(timeoutMs);
  // Checked again because a stop request can arrive during the wait. A handler that returns
  // instead of throwing lets the event through to the caller.
  if (platform::StopRequested()) TakeStopRoad();
  return e;
}

platform::InputEvent PollEvent() {
  if (platform::StopRequested()) TakeStopRoad();
  // The INT64_MIN test must come before the subtraction, which would overflow with it. With a last
  // present at 1000 ms, a poll at 1039 skips the flush and one at 1040 makes it.
  if (frame.GameDisplayOn || screen.presentedAtMs == INT64_MIN ||
      platform::GetClock().NowMs() - screen.presentedAtMs >= StandingsRefreshMs)
    FlushScreen();
  return platform::Device().Poll();
}

void SetMouseInput(bool on, bool releases) {
  if (platform::HasDevice()) platform::Device().SetMouse(on, releases);
}

void ConsoleBell() {
  if (platform::HasDevice()) platform::Device().Bell();
}

void SetStopHandler(void (*handler)()) {
  // A null handler brings back the default, so TakeStopRoad can call the pointer without a test.
  stopHandler = handler ? handler : DefaultStop;
}

void TakeStopRoad() {
  // Cleared first because the handler may throw and not come back; a request still pending would
  // also send any ReadEvent made by the handler down this road again.
  platform::ClearStopRequest();
  stopHandler();
}
