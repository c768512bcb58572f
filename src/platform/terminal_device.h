// The terminal device: shows the console model on a real terminal through
// ncursesw and turns what the terminal sends into the game's input events.
//
// Only cells that changed since the last present are sent; a picture plane
// over the page (photographs) is composed here: its cells show where the
// picture covers the text, drawn in 256 colours. Code page 437 is
// shown as Unicode under a UTF-8 locale, else with the terminal's line-drawing
// set and plain ASCII. The console's sixteen colours map to curses colours
// (bright backgrounds need a 16-colour terminal; with eight colours a bright
// foreground is bold and a bright background the plain one).
//
// The terminal is put back as it was found on every way out: Restore (also
// from the destructor), exit(), an uncaught exception, the stop signals
// SIGINT (Ctrl+C, which the terminal turns into it), SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGUSR2 and SIGALRM (which only ask the game to stop; the game then
// ends normally, its sleeps cut short) and the fatal signals (a fixed reset
// sequence, then the default action). SIGPIPE and SIGXFSZ end nothing: the
// write that met them fails with its error.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

// ncurses' screen type, kept out of this header.
struct screen;

namespace platform {

// --- Pure pieces of the device, testable without a terminal ---------------

// The curses colour of a console colour (0 black, 1 blue, 2 green, 3 cyan,
// 4 red, 5 magenta, 6 brown, 7 grey, 8..15 their bright forms): curses counts
// red as 1 and blue as 4, so bits 0 and 2 swap; bit 3 (bright) stays.
int CursesColorOf(int consoleColor);

// How one console attribute (fg + 16 x bg) is drawn on a terminal with
// `colors` colours (0: a terminal without colours).
struct ColorChoice {
  int fg = 7;  // curses colour numbers
  int bg = 0;
  bool bold = false;     // bright foreground on an 8-colour terminal
  bool reverse = false;  // a coloured background on a terminal without colours
  bool operator==(const ColorChoice&) const = default;
};
ColorChoice ChooseColors(uint8_t attr, int colors);

// The curses colour pair an attribute is drawn with, given the terminal's
// number of colours and of pairs. Pair 0 cannot be set (it is the terminal's
// default colours): with room for it every attribute gets pair attr + 1;
// otherwise grey on black takes pair 0 and black on black the pair grey on
// black would have had. -1: no colours at all.
int ColorPairOf(uint8_t attr, int colors, int pairs);

// What one key read from curses means. `isKeyCode` is true for curses key
// codes (KEY_F(1), KEY_UP, ...), false for characters (`value` is then the
// Unicode character). Ctrl+C (byte 3, where the terminal does not turn it
// into SIGINT) is a stop request.
struct KeyTranslation {
  InputEvent event;  // Kind::None: nothing the game reads
  bool stop = false;
};
KeyTranslation TranslateKey(bool isKeyCode, int value);

// Builds double clicks out of presses: the second press of one button on one
// cell within kDoubleClickMs of the first is reported as a double click. A
// third press starts over.
class ClickTracker {
 public:
  static constexpr int64_t kDoubleClickMs = 400;
  InputEvent Press(int row, int col, int button, int64_t nowMs);

 private:
  bool armed_ = false;
  int row_ = 0, col_ = 0, button_ = 0;
  int64_t atMs_ = 0;
};

// An xterm SGR mouse report after its "ESC [ <" lead-in: "b;x;yM" (press) or
// "b;x;ym" (release). Button numbers 0 left, 1 middle, 2 right; 64 and up the
// wheel; 32 added for motion; 4/8/16 for Shift/Alt/Ctrl.
struct SgrMouse {
  int button = 0;
  int col = 0;  // 1-based
  int row = 0;
  bool release = false;
};
// False when the text is not a complete, well-formed report.
bool ParseSgrMouse(std::string_view body, SgrMouse& out);

// True for terminal types known to take an OSC 0 window title.
bool TerminalTakesTitle(std::string_view termName);

// --- The device -----------------------------------------------------------

class TerminalDevice final : public ConsoleDevice {
 public:
  static constexpr int kMinRows = 25;
  static constexpr int kMinCols = 80;

  // The real terminal on standard input and output. Sets the character-type
  // locale from the environment and installs the signal, exit and terminate
  // hooks that restore the terminal. Null with a one-line `error` when there
  // is no terminal, TERM is unset or unknown, or the terminal is too small.
  static std::unique_ptr<TerminalDevice> Open(std::string& error);

  // A terminal of type `termName` on the given streams (tests and the
  // benchmark: a pseudo terminal or a file). Installs no hooks and does not
  // check the size; rows/cols > 0 set the size when `out` is no terminal.
  static std::unique_ptr<TerminalDevice> Open(FILE* out, FILE* in, const char* termName,
                                              std::string& error, int rows = 0, int cols = 0);

  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  void Present(const PageView& page, const CursorView& cursor, bool full) override;
  InputEvent Poll() override;
  InputEvent Wait(int timeoutMs) override;
  void SetMouse(bool on, bool releases) override;
  void SetTitle(const std::string& title) override;
  void Bell() override;
  TerminalSize Size() override;
  bool ShowsPictures() override;
  void Suspend() override;
  void Resume() override;
  void Restore() override;

  // True while the terminal is under the minimum size and shows the request
  // for a larger window instead of the page.
  bool TooSmall() const { return tooSmall_; }
  bool Utf8() const { return utf8_; }

 private:
  TerminalDevice() = default;
  bool Start(FILE* out, FILE* in, const char* termName, std::string& error);

  // Reads and handles one thing from the terminal, waiting at most sliceMs.
  // False when nothing came. `out` is the event for the game, or Kind::None
  // (a resize, input held back, a stop request).
  bool ReadOnce(int sliceMs, InputEvent& out);
  InputEvent ReadSgrMouse();
  InputEvent MouseEvent(int row, int col, int button, bool release);
  void HandleResize();
  void ShowTooSmall();
  void Repaint();
  void DrawCell(int row, int col, Cell cell);
  void DrawPictureCell(int row, int col, const PictureCell& cell);
  // The cell at index i of the last page: the picture's where it shows.
  void DrawPageCell(int row, int col, size_t i);
  void PlaceCursor();
  void EnsurePair(int pair, uint8_t attr);
  void WriteRaw(std::string_view bytes);
  void SendMouseMode(bool on);

  struct screen* screen_ = nullptr;
  FILE* out_ = nullptr;
  bool utf8_ = false;
  bool restored_ = false;
  bool suspended_ = false;
  // When a look for a key last found none (unset after a look that found one).
  std::chrono::steady_clock::time_point lastQuietLook_{};
  bool lastLookQuiet_ = false;
  bool titleOk_ = false;
  bool sgrMouse_ = false;  // mouse reports read here, not by curses
  int colors_ = 0, pairs_ = 0;
  std::vector<bool> pairReady_;
  // Colour pairs of the picture cells (256-colour foreground and
  // background), made as they are first needed, after the text's pairs.
  std::vector<int> picturePairs_;  // by fg * 256 + bg; 0: none yet
  int nextPicturePair_ = 0;
  bool picturePairsReset_ = false;

  // The last page given to Present: what the terminal shows of it while
  // screenValid_ (clipped to the terminal).
  std::vector<Cell> page_;
  std::vector<PictureCell> picture_;  // empty: no picture plane shown
  int pageRows_ = 0, pageCols_ = 0;
  CursorView cursor_;
  bool screenValid_ = false;
  int cursorState_ = -1;  // curs_set state sent last; -1 unknown

  int termRows_ = 0, termCols_ = 0;
  bool tooSmall_ = false;

  bool mouseOn_ = false, mouseReleases_ = false;
  ClickTracker clicks_;
};

}  // namespace platform
