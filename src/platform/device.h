// The console device: what stands between the game's screen model and a real
// (or pretend) terminal. The screen model in src/console is the truth; a device
// only shows it and delivers input events.
//
// Two devices exist: the terminal device (ncursesw, terminal_device.cpp) and the
// memory device (memory_device.h) that tests script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One cell of a console page: a code-page-437 character and a colour attribute
// (foreground + 16 x background, the console's colour order).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// One cell of the picture plane that lies over the text (a photograph turned
// into cells): a Unicode block or shape character with a foreground and a
// background colour of the xterm 256-colour palette. `shown`: the picture
// covers the text cell here; elsewhere the text shows.
struct PictureCell {
  char32_t ch = U' ';
  uint8_t fg = 16;
  uint8_t bg = 16;
  bool shown = false;
  bool operator==(const PictureCell&) const = default;
};

// A whole page of cells, row 1 first, left to right, and the picture plane
// over it (rows x cols cells too), or none.
struct PageView {
  int rows = 0;
  int cols = 0;
  const Cell* cells = nullptr;
  const PictureCell* picture = nullptr;
};

struct CursorView {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = false;
};

// An input event as the console reports it.
struct InputEvent {
  enum class Kind : uint8_t { None, Key, Extended, Mouse };
  Kind kind = Kind::None;
  // Key: the character code (1..255, code page 437). Extended: the PC scan code
  // (59 F1 ... 68 F10, 72 up, 80 down, 75 left, 77 right, 73 PgUp, 81 PgDn,
  // 82 Ins, 83 Del, 15 Shift+Tab, 71 Home, 79 End).
  int code = 0;
  // Mouse: 1-based console row and column of the pointer, button 1 (left) or
  // 2 (right), and whether this is a double click or a release.
  int row = 0;
  int col = 0;
  int button = 0;
  bool doubleClick = false;
  bool release = false;

  static InputEvent Char(int c) { return {Kind::Key, c}; }
  static InputEvent Scan(int scan) { return {Kind::Extended, scan}; }
  static InputEvent Click(int row, int col, int button = 1, bool dbl = false) {
    InputEvent e{Kind::Mouse, 0, row, col, button, dbl, false};
    return e;
  }
  static InputEvent Release(int row, int col, int button = 1) {
    InputEvent e{Kind::Mouse, 0, row, col, button, false, true};
    return e;
  }
};

struct TerminalSize {
  int rows = 0;
  int cols = 0;
};

// Raised by the memory device when a test's script of input runs out while the
// program waits for input: the test asked for more than it scripted.
struct InputScriptExhausted {};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // Shows the page and the cursor. Called when the program waits (for a key,
  // a sleep, a pop-up timeout) and at the end of a drawing batch. The device
  // sends only what changed since the last call; `full` forces a repaint of
  // every cell (after an external program had the terminal).
  virtual void Present(const PageView& page, const CursorView& cursor, bool full) = 0;

  // Returns the next pending event without waiting; Kind::None when none.
  virtual InputEvent Poll() = 0;
  // Waits for the next event, at most `timeoutMs` milliseconds (-1: no limit).
  // Returns Kind::None on a timeout or when a stop was requested by a signal.
  virtual InputEvent Wait(int timeoutMs) = 0;

  // Mouse reporting: presses and double clicks of both buttons when on;
  // releases as well while `releases` is true.
  virtual void SetMouse(bool on, bool releases) = 0;

  virtual void SetTitle(const std::string& title) = 0;
  virtual void Bell() = 0;
  // The size of the real terminal (for the memory device: the scripted size).
  virtual TerminalSize Size() = 0;
  // The device can show the picture plane: 256 colours and the block
  // characters (a UTF-8 locale).
  virtual bool ShowsPictures() { return false; }

  // Hand the terminal to another program and take it back afterwards.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // Puts the terminal back as it was found. Safe to call more than once.
  virtual void Restore() = 0;
};

// The device the program draws on. Set once by main (terminal) or by a test
// (memory); never null once the console has been set up.
ConsoleDevice& Device();
void SetDevice(ConsoleDevice* device);
bool HasDevice();

// A stop request from SIGINT, SIGTERM, SIGHUP or SIGQUIT: the handler only sets this
// flag; the console's waits notice it and take the program's quit road.
bool StopRequested();
void RequestStop();
void ClearStopRequest();

// Another program had the terminal (an editor, a pager): what the terminal
// shows is no longer the page. The next present repaints every cell.
void NotifyScreenLost();
// True once after NotifyScreenLost; the console's flush reads it.
bool TakeScreenLost();

}  // namespace platform
