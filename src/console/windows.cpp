/*
 * Draws framed windows, message boxes and buttons on the text console and turns keys and mouse
 * clicks into key codes. The message boxes save the rectangle they cover, draw on it, wait, then
 * put it back; over graphics they also open a text hole and close it afterwards. The input loops
 * take events until one counts and pass over mouse releases. Where the key's value matters, a
 * click stands for the character in the clicked cell, so it has to be read while that text is
 * still on the screen.
 */
#include "console/windows.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "console/screen.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "text/format.h"

namespace {

constexpr int kShadowAttr = 8;  // dark grey on black

// A count of zero or less gives an empty string; cast to size_t, a negative count from a very
// narrow frame would ask for a huge string.
std::string Repeat(char c, int n) {
  return n > 0 ? std::string(static_cast<size_t>(n), c) : "";
}

// The longest message line that fits inside the message window's frame.
constexpr size_t kMessageLineWidth = 61;

// Splits a part longer than the window at blanks (or hard, when a word alone
// is too long), so that no line is refused at the console's right edge.
void WrapPart(const std::string& part, std::vector<std::string>& lines) {
  std::string rest = part;
  while (rest.size() > kMessageLineWidth) {
    // The search starts at index 61, one past the last column that fits, so a blank there still
    // allows a full 61-character line. A word of 70 characters has no blank to cut at and becomes
    // lines of 61 and 9.
    size_t cut = rest.rfind(' ', kMessageLineWidth);
    if (cut == std::string::npos || cut == 0) cut = kMessageLineWidth;
    lines.push_back(rest.substr(0, cut));
    // The blanks at the cut are dropped so that the next line does not start indented; after a
    // hard cut inside a word there are none to skip.
    size_t next = cut;
    while (next < rest.size() && rest[next] == ' ') ++next;
    rest = rest.substr(next);
  }
  // Pushed even when empty, so an empty part between two bars keeps its blank row in the window.
  lines.push_back(rest);
}

}  // namespace

// Gives one part more than there are bars: "a||b" yields "a", "" and "b", and an empty text yields
// one empty part. Callers can therefore count on at least one line.
std::vector<std::string> SplitBar(std::string_view text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      break;
    }
    parts.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  return parts;
}

void DrawWindowFrame(int top, int left, int bottom, int right, int color, std::string_view title,
                     std::string_view footer, bool shadow, bool doubleLine, int gadgetStyle) {
  const char tl = doubleLine ? '\xC9' : '\xDA', tr = doubleLine ? '\xBB' : '\xBF';
  const char bl = doubleLine ? '\xC8' : '\xC0', br = doubleLine ? '\xBC' : '\xD9';
  const char hz = doubleLine ? '\xCD' : '\xC4', vt = doubleLine ? '\xBA' : '\xB3';
  const char capL = doubleLine ? '\xB5' : '\xB4', capR = doubleLine ? '\xC6' : '\xC3';

  bool batch = StandardConsole();
  if (batch) BeginScreenBatch();

  // A row spans w + 1 cells, corners included, so w - 1 lie between them. The gadgets take 3 or 5
  // of those, with one-character glyphs, which leaves w - 4 or w - 6 for the line. Columns 8 to 71
  // give w = 63 and 62 inner cells.
  const int w = right - left;
  std::string line(1, tl);
  if (gadgetStyle == 1) {
    line += capL + glyphs.GlyphClose + capR;
    line += Repeat(hz, w - 4);
  } else if (gadgetStyle == 2) {
    line += capL + glyphs.GlyphClose + '\xB3' + glyphs.GlyphDot + capR;
    line += Repeat(hz, w - 6);
  } else {
    line += Repeat(hz, w - 1);
  }
  line += tr;
  PrintAt(top, left, line, color);

  std::string middle = vt + Repeat(' ', w - 1) + vt;
  for (int r = top + 1; r <= bottom - 1; ++r) PrintAt(r, left, middle, color);
  PrintAt(bottom, left, bl + Repeat(hz, w - 1) + br, color);

  auto caption = [&](int row, std::string_view text) {
    if (text.empty()) return;
    // The extra 1 makes room for the left cap. With columns 8 to 71 and a 10-character title, the
    // caps land on 33 and 44 and the text on 34 to 43.
    int at = (left + right) / 2 - static_cast<int>(text.size()) / 2 - 1;
    std::string s(1, capL);
    s += text;
    s += capR;
    PrintAt(row, at, s, color);
  };
  caption(top, title);
  caption(bottom, footer);

  // The shadow is recoloured on the console itself, so it is drawn after the
  // batch is written back; drawn inside the batch, the write-back would wipe
  // out its right-hand part.
  if (batch) EndScreenBatch();
  if (shadow) {
    // The side strip is two columns wide and starts one row below the top. The bottom strip starts
    // two columns in and ends at right + 2, so the two meet at the corner.
    for (int r = top + 1; r <= bottom; ++r) ColorAt(r, right + 1, 2, kShadowAttr);
    ColorAt(bottom + 1, left + 2, right - left + 1, kShadowAttr);
  }
}

void ShowMessageWindow(std::string_view text) {
  std::vector<std::string> parts = SplitBar(text);
  const int n = static_cast<int>(parts.size());
  const float whole = static_cast<float>(text.size());
  // A first height from the text length, rounded: 100 characters give 2.67, so 3 rows. It is then
  // raised to the number of parts and of wrapped lines, so the text cannot run over the bottom
  // frame.
  int h = static_cast<int>(std::nearbyint(whole / 60.0f + 1.0f));
  if (n > 1) h = std::max(h, n);

  std::vector<std::string> lines;
  for (const auto& p : parts) WrapPart(p, lines);
  h = std::max(h, static_cast<int>(lines.size()));

  const int top = screen.ScreenTop + 9, bottom = screen.ScreenTop + 12 + h;
  const int left = screen.ScreenLeft + 8, right = screen.ScreenLeft + 71;
  std::string saved = SaveScreenRect(top, left, bottom, right);
  if (screen.GraphicsOn) OpenTextHole(32, top, left, bottom, right);
  // Drawn without a shadow, which would fall outside the saved rectangle and stay behind after the
  // restore.
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "", "", false, false, 0);
  for (size_t i = 0; i < lines.size(); ++i)
    PrintAt(screen.ScreenTop + 11 + static_cast<int>(i), screen.ScreenLeft + 10, lines[i],
            colors.TextColor);
  // Clears waiting input first, so keys typed ahead do not close the message before it is read.
  WaitForKey();
  RestoreScreenRect(saved, top, left, bottom, right);
  if (screen.GraphicsOn) {
    CloseTextHole(32);
    GfxRefresh(0);
  }
}

void PopupMessage(int row, int col, std::string_view text, int color, int seconds, int& key) {
  std::vector<std::string> parts = SplitBar(text);
  const int n = static_cast<int>(parts.size());
  size_t w = 0;
  for (const auto& p : parts) w = std::max(w, p.size());
  const int right = col + static_cast<int>(w) - 1;
  // Over the game screen's photograph the box has a hole of its own.
  const bool hole = screen.GraphicsOn && frame.GameDisplayOn;
  if (hole) OpenTextHole(31, row, col, row + n - 1, right);
  std::string saved = SaveScreenRect(row, col, row + n - 1, right);
  for (int i = 0; i < n; ++i) {
    std::string line = parts[i];
    // Pads each line to the longest one, so the box is a solid block and nothing of the old screen
    // shows through at the right.
    line.resize(w, ' ');
    PrintAt(row + i, col, line, color);
  }
  if (seconds > 0) {
    Sleep(seconds * 1000);
    key = 0;
  } else {
    key = 0;
    while (true) {
      platform::InputEvent e = ReadEvent();
      if (e.kind == platform::InputEvent::Kind::Mouse) {
        if (e.release) continue;
        // Read before the box is taken away below, so a click on a letter in the box returns that
        // letter. The cell is not flashed here.
        key = CharAt(e.row, e.col);
      } else if (e.kind == platform::InputEvent::Kind::Key) {
        key = e.code;
      } else if (e.kind == platform::InputEvent::Kind::Extended) {
        key = 0;
      } else {
        continue;
      }
      break;
    }
  }
  RestoreScreenRect(saved, row, col, row + n - 1, right);
  if (hole) {
    CloseTextHole(31);
    GfxRefreshWindow();
  }
}

// Shows the default at the cursor, then writes the final answer over it. The first key or press
// decides, without Enter. On return the current colours are fgAfter and bgAfter, and the cursor is
// hidden at (1, 1).
std::string AskYesNo(int fg, int bg, int fgAfter, int bgAfter, std::string_view defaultAnswer) {
  const int row = screen.cursorRow, col = screen.cursorCol;
  SetCurrentColor(fg, bg);
  WriteAtCursor(defaultAnswer);
  ShowCursor(true);
  LocateCursor(row, col);

  std::string answer;
  while (answer.empty()) {
    platform::InputEvent e = ReadEvent();
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.release) continue;
      answer = std::string(1, static_cast<char>(UpperKey(ClickedChar(e, 80))));
      LocateCursor(row, col);
    } else if (e.kind == platform::InputEvent::Kind::Key) {
      answer = std::string(1, static_cast<char>(UpperKey(e.code)));
    } else if (e.kind == platform::InputEvent::Kind::Extended) {
      // A string holding one NUL is not empty, so an extended key ends the loop and then falls to
      // the default, as does any other key but Y or N.
      answer = std::string(1, '\0');
    }
  }
  if (answer != "Y" && answer != "N") answer = std::string(defaultAnswer);

  LocateCursor(row, col);
  SetCurrentColor(fg, bg);
  WriteAtCursor(answer);
  SetCurrentColor(fgAfter, bgAfter);
  LocateCursor(1, 1);
  ShowCursor(false);
  return answer;
}

void ClearKeyboard() {
  // Without a device there is no input to drain, so nothing is polled.
  if (!platform::HasDevice()) return;
  while (PollEvent().kind != platform::InputEvent::Kind::None) {
  }
}

void WaitForKey() {
  ClearKeyboard();
  while (true) {
    platform::InputEvent e = ReadEvent();
    if (e.kind == platform::InputEvent::Kind::None) continue;
    if (e.kind == platform::InputEvent::Kind::Mouse && e.release) continue;
    return;
  }
}

void ErrorBeep() {
  ConsoleBell();
}

void FlashText(int row, int col, int length, int times, int delayMs, int attribute) {
  const int a = attribute != 0 ? attribute : AttrAt(row, col);
  // Foreground and background are both set to the cell's background, which makes the text vanish.
  // The steps alternate from hidden, so an even count ends visible and an odd one leaves the text
  // hidden.
  const int hidden = ColorAttr(a / 16, a / 16);
  int current = hidden;
  for (int i = 0; i < times; ++i) {
    ColorAt(row, col, length, current);
    Sleep(delayMs);
    current = current == hidden ? a : hidden;
  }
}

void ButtonText(int row, int col, int color, std::string_view text, bool shadow) {
  PrintAt(row, col, text, color);
  if (!shadow) return;
  // The shadow is black half blocks on the background found below the button, so it blends with
  // what lies there. An attribute of 0x1F below gives b = 1 and shade 16; the mask drops the top
  // attribute bit.
  const int b = (AttrAt(row + 1, col) >> 4) & 7;
  const int shade = 16 * b;
  const int n = static_cast<int>(text.size());
  PrintAt(row + 1, col + 1, std::string(static_cast<size_t>(n), '\xDF'), shade);
  PrintAt(row, col + n, "\xDC", shade);
}

int ClickedChar(const platform::InputEvent& e, int flashDelayMs) {
  if (flashDelayMs > 0) FlashText(e.row, e.col, 1, 2, flashDelayMs, 0);
  return CharAt(e.row, e.col);
}

int ReadKeyCode(bool upper) {
  while (true) {
    platform::InputEvent e = ReadEvent();
    switch (e.kind) {
      case platform::InputEvent::Kind::Key:
        return upper ? UpperKey(e.code) : e.code;
      case platform::InputEvent::Kind::Extended:
        // Extended keys come back negative, so they cannot be mistaken for a character with the
        // same code.
        return -e.code;
      case platform::InputEvent::Kind::Mouse: {
        if (e.release) continue;
        int c = ClickedChar(e, 100);
        // The glyph byte goes through uint8_t because a plain char above 127 may be negative and
        // would then never equal the character code.
        if (c == static_cast<uint8_t>(glyphs.GlyphClose[0])) return KEY_ESC;
        return upper ? UpperKey(c) : c;
      }
      default:
        continue;
    }
  }
}

// Returns after each accepted arrow step as well as on Esc, S or M, so the caller can redraw with
// the new offsets. A key that is not accepted beeps, changes no offset and the wait goes on.
void ScrollKey(int& key, int& rowOffset, int& colOffset) {
  auto glyph = [](const std::string& g) { return static_cast<int>(static_cast<uint8_t>(g[0])); };
  while (true) {
    platform::InputEvent e = ReadEvent();
    if (e.kind == platform::InputEvent::Kind::Key) {
      key = UpperKey(e.code);
    } else if (e.kind == platform::InputEvent::Kind::Extended) {
      key = -e.code;
    } else if (e.kind == platform::InputEvent::Kind::Mouse && !e.release) {
      int c = ClickedChar(e, 100);
      // A clicked small v keeps its case, so it can still match a triangle glyph that is stored as
      // that letter.
      if (c != 'v') c = UpperKey(c);
      if (c == glyph(glyphs.GlyphTriUp))
        key = KEY_UP;
      else if (c == glyph(glyphs.GlyphTriDown))
        key = KEY_DOWN;
      else if (c == glyph(glyphs.GlyphTriLeft))
        key = KEY_LEFT;
      else if (c == glyph(glyphs.GlyphTriRight))
        key = KEY_RIGHT;
      else if (c == glyph(glyphs.GlyphClose))
        key = KEY_ESC;
      else
        key = c;
    } else {
      continue;
    }

    bool accepted = false;
    if (key == KEY_ESC || key == 'S' || key == 'M') {
      accepted = true;
    } else if (key == KEY_LEFT && colOffset > 0) {
      // The test is only for above 0, so the column offset must come in as a multiple of 10; from
      // 5 this step would give -5. To the right, 70 is still below 72 and moves to 80, where the
      // next step is refused.
      colOffset -= 10, accepted = true;
    } else if (key == KEY_RIGHT && colOffset < 72) {
      colOffset += 10, accepted = true;
    } else if (key == KEY_UP && rowOffset > 0) {
      rowOffset -= 1, accepted = true;
    } else if (key == KEY_DOWN && rowOffset < 30) {
      rowOffset += 1, accepted = true;
    }
    if (accepted) break;
    ErrorBeep();
  }
  LocateCursor(1, 1);
}

// Takes both low bounds first, then both high ones; point1 is tested against low1 and high1.
// Without edges the border cells do not count: between 1 and 3 only 2 is inside.
bool PointInRect(int low1, int low2, int high1, int high2, int point1, int point2, bool edges) {
  if (edges) return low1 <= point1 && point1 <= high1 && low2 <= point2 && point2 <= high2;
  return low1 < point1 && point1 < high1 && low2 < point2 && point2 < high2;
}
