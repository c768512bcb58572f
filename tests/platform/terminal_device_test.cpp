// The terminal device: the pure translations (colours, keys, clicks, mouse
// reports), the device itself on a pseudo terminal (what bytes it sends, what
// input it understands), and the real program path in tmux (the page on a
// real terminal, and the terminal put back on every way out).
#include "platform/terminal_device.h"

#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "support/tmux.h"

// The environment of this process, which the last test copies for the child it spawns. POSIX
// leaves the declaration to the program.
extern char** environ;

namespace {

using namespace platform;
using Kind = InputEvent::Kind;

// Uses the steady clock, so a change of the system time cannot upset the measured intervals.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A page of cells that tests write text into.
struct Page {
  int rows, cols;
  std::vector<Cell> cells;
  Page(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r) * c) {}
  // Rows and columns count from 1, as in the device's interface. On 80 columns, row 10 and column
  // 40 give index 9 * 80 + 39 = 759. Text past the right edge is cut, not wrapped; the row is not
  // checked, so it must lie on the page. Each byte is one cell in code page 437, so the text must
  // not be UTF-8.
  void Put(int row, int col, std::string_view text, uint8_t attr = 7) {
    for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= cols; ++i)
      cells[static_cast<size_t>(row - 1) * cols + col - 1 + i] = {static_cast<uint8_t>(text[i]),
                                                                  attr};
  }
  // The view points into this page and copies nothing: the page must outlive it, and later changes
  // by Put show through a view taken earlier.
  PageView View() const { return {rows, cols, cells.data()}; }
};

// ---------------------------------------------------------------------------
// Pure translations

TEST(TerminalColors, ConsoleColoursSwapRedAndBlueForCurses) {
  // The console has blue in bit 0 and red in bit 2, and curses has them the other way round.
  // Console 1 becomes curses 4, console 4 becomes 1, and yellow goes from 6 to 3. The bright half
  // keeps its offset of 8, so 14 becomes 8 + 3 = 11.
  const std::pair<int, int> cases[] = {
      {0, COLOR_BLACK},      {1, COLOR_BLUE},     {2, COLOR_GREEN},    {3, COLOR_CYAN},
      {4, COLOR_RED},        {5, COLOR_MAGENTA},  {6, COLOR_YELLOW},   {7, COLOR_WHITE},
      {8, 8 + COLOR_BLACK},  {9, 8 + COLOR_BLUE}, {12, 8 + COLOR_RED}, {14, 8 + COLOR_YELLOW},
      {15, 8 + COLOR_WHITE},
  };
  for (const auto& [console, curses] : cases) EXPECT_EQ(CursesColorOf(console), curses) << console;
}

TEST(TerminalColors, AttributesOnSixteenEightAndNoColours) {
  // An attribute is the foreground plus 16 times the background. The wanted choice lists
  // foreground, background, bold and reverse.
  struct Case {
    int attr, colors;
    ColorChoice want;
  };
  // Attribute 31 (15 + 16 * 1) shows the three ways. With 256 colours it is colour 15 on blue,
  // with 8 it is bold white on blue, and with none it is bold and reversed. Attribute 148 (4 + 16
  // * 9) loses the brightness of its background on 8 colours, because bold would brighten the
  // foreground instead.
  const Case cases[] = {
      // 16+ colours: bright colours are curses 8..15.
      {7, 256, {COLOR_WHITE, COLOR_BLACK, false, false}},
      {15 + 16 * 1, 256, {8 + COLOR_WHITE, COLOR_BLUE, false, false}},
      {14 + 16 * 4, 16, {8 + COLOR_YELLOW, COLOR_RED, false, false}},
      {0 + 16 * 12, 256, {COLOR_BLACK, 8 + COLOR_RED, false, false}},
      // 8 colours: bright foreground is bold, bright background the plain one.
      {15 + 16 * 1, 8, {COLOR_WHITE, COLOR_BLUE, true, false}},
      {8, 8, {COLOR_BLACK, COLOR_BLACK, true, false}},
      {4 + 16 * 9, 8, {COLOR_RED, COLOR_BLUE, false, false}},
      // No colours: coloured backgrounds in reverse video.
      {7, 0, {COLOR_WHITE, COLOR_BLACK, false, false}},
      {15 + 16 * 1, 0, {COLOR_WHITE, COLOR_BLACK, true, true}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseColors(static_cast<uint8_t>(c.attr), c.colors), c.want)
        << "attr " << c.attr << " colours " << c.colors;
}

TEST(TerminalColors, EveryAttributeHasItsOwnPairAndPairZeroIsNeverSet) {
  struct Terminal {
    // The number of different pairs expected over the 256 attributes. With 256 attributes in 256
    // pairs, or 64 combinations in 64, no number is spare, so pair 0 has to be used as well. With
    // 8 colours four attributes share a pair, since the two brightness bits are not part of it.
    int colors, pairs, distinct;
  };
  // 256 attributes on a big terminal; 64 fg/bg combinations with 8 colours.
  for (Terminal t : {Terminal{256, 65536, 256}, Terminal{16, 256, 256}, Terminal{8, 64, 64}}) {
    std::vector<int> seen;
    for (int attr = 0; attr < 256; ++attr) {
      int pair = ColorPairOf(static_cast<uint8_t>(attr), t.colors, t.pairs);
      ASSERT_GE(pair, 0);
      // An upper bound of its own is needed, because curses refuses pair numbers from the
      // terminal's limit upwards.
      ASSERT_LT(pair, t.pairs) << "attr " << attr;
      if (std::find(seen.begin(), seen.end(), pair) == seen.end()) seen.push_back(pair);
      // Pair 0 shows the terminal's default colours: only grey on black may use it.
      if (pair == 0) {
        ColorChoice c = ChooseColors(static_cast<uint8_t>(attr), t.colors);
        EXPECT_EQ(c.fg, COLOR_WHITE) << "attr " << attr;
        EXPECT_EQ(c.bg, COLOR_BLACK) << "attr " << attr;
      }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), t.distinct) << t.colors << " colours";
  }
  // Black on black is a real pair, not the default colours.
  EXPECT_NE(ColorPairOf(0, 256, 65536), 0);
  EXPECT_NE(ColorPairOf(0, 8, 64), 0);
  // Without colours there is no pair to choose, and -1 keeps that apart from the real pair 0.
  EXPECT_EQ(ColorPairOf(0x1F, 0, 0), -1);
}

TEST(TerminalKeys, CursesKeysBecomeTheGamesCodes) {
  struct Case {
    // True if the value is a curses KEY_ code, false if it is a character. The flag is needed
    // because the two ranges overlap: KEY_ codes start at 257, where Unicode also has characters.
    bool keyCode;
    int value;
    Kind kind;
    int code;
  };
  // Terminals differ in what Enter and Backspace send, so 10 and 13 both give 13, and 8 and 127
  // both give 8. Characters beyond ASCII become their code page 437 number, and special keys
  // become PC scan codes with their own kind. F1 to F10 are 58 plus the number, so F10 is 68. The
  // kind must be compared too: extended 72 is Up, while key 72 is the letter H.
  const Case cases[] = {
      {false, 'a', Kind::Key, 'a'},
      {false, 'Z', Kind::Key, 'Z'},
      {false, ' ', Kind::Key, ' '},
      {false, 13, Kind::Key, 13},
      {false, 10, Kind::Key, 13},
      {false, 9, Kind::Key, 9},
      {false, 8, Kind::Key, 8},
      {false, 127, Kind::Key, 8},
      {false, 27, Kind::Key, 27},
      {false, 1, Kind::Key, 1},        // Ctrl+A
      {false, 0xE9, Kind::Key, 130},   // é
      {false, 0xF1, Kind::Key, 164},   // ñ
      {false, 0x20AC, Kind::None, 0},  // € has no code
      {false, 0, Kind::None, 0},
      {true, KEY_ENTER, Kind::Key, 13},
      {true, KEY_BACKSPACE, Kind::Key, 8},
      {true, KEY_F(1), Kind::Extended, 59},
      {true, KEY_F(2), Kind::Extended, 60},
      {true, KEY_F(3), Kind::Extended, 61},
      {true, KEY_F(4), Kind::Extended, 62},
      {true, KEY_F(10), Kind::Extended, 68},
      {true, KEY_UP, Kind::Extended, 72},
      {true, KEY_DOWN, Kind::Extended, 80},
      {true, KEY_LEFT, Kind::Extended, 75},
      {true, KEY_RIGHT, Kind::Extended, 77},
      {true, KEY_PPAGE, Kind::Extended, 73},
      {true, KEY_NPAGE, Kind::Extended, 81},
      {true, KEY_IC, Kind::Extended, 82},
      {true, KEY_DC, Kind::Extended, 83},
      {true, KEY_HOME, Kind::Extended, 71},
      {true, KEY_END, Kind::Extended, 79},
      {true, KEY_BTAB, Kind::Extended, 15},
      {true, KEY_SUSPEND, Kind::None, 0},
  };
  for (const auto& c : cases) {
    KeyTranslation t = TranslateKey(c.keyCode, c.value);
    // No key in the table may ask for a stop, not even the unknown ones.
    EXPECT_FALSE(t.stop);
    EXPECT_EQ(t.event.kind, c.kind) << (c.keyCode ? "key code " : "char ") << c.value;
    EXPECT_EQ(t.event.code, c.code) << (c.keyCode ? "key code " : "char ") << c.value;
  }
}

TEST(TerminalKeys, CtrlCIsAStopRequestNotAKey) {
  // Ctrl+C arrives as character 3. It must not come through as a key as well, or the caller would
  // act on it besides stopping.
  KeyTranslation t = TranslateKey(false, 3);
  EXPECT_TRUE(t.stop);
  EXPECT_EQ(t.event.kind, Kind::None);
}

TEST(TerminalMouse, DoubleClicksAreTwoPressesOnOneCellWithinTheTime) {
  // The time is in milliseconds, and dbl is the answer expected for that press.
  struct Press {
    int row, col, button;
    int64_t at;
    bool dbl;
  };
  const Press script[] = {
      {5, 10, 1, 1000, false}, {5, 10, 1, 1400, true},  // within 400 ms
      {5, 10, 1, 1500, false},                          // a third press starts over
      {5, 10, 1, 1901, false},                          // 401 ms: too late
      {5, 11, 1, 2000, false},                          // another cell
      {5, 11, 2, 2100, false},                          // another button
      {5, 11, 2, 2200, true},  {7, 7, 1, 3000, false}, {7, 7, 1, 3000, true},
  };
  // One tracker takes the whole script, because each answer depends on the press before it. The
  // press at 1500 comes 100 ms after the one at 1400, but that one already completed a double
  // click, so a new count begins. The limit itself still counts (1000 to 1400), and so does a gap
  // of zero (3000 twice).
  ClickTracker tracker;
  for (const auto& p : script) {
    InputEvent e = tracker.Press(p.row, p.col, p.button, p.at);
    EXPECT_EQ(e.kind, Kind::Mouse);
    EXPECT_EQ(e.row, p.row);
    EXPECT_EQ(e.col, p.col);
    EXPECT_EQ(e.button, p.button);
    EXPECT_EQ(e.doubleClick, p.dbl) << "press at " << p.at;
  }
}

TEST(TerminalMouse, SgrReports) {
  struct Case {
    // What follows ESC [ < in a mouse report.
    const char* body;
    bool ok;
    SgrMouse want;
  };
  // The fields are button, column and row, in that order, so "0;10;5M" is column 10 of row 5. A
  // capital M is a press and a small m a release. The refused bodies lack the final letter, lack a
  // field or have an empty one, use column 0 although counting starts at 1, carry extra bytes, or
  // hold a number too large for an int.
  const Case cases[] = {
      {"0;10;5M", true, {0, 10, 5, false}},
      {"2;300;44m", true, {2, 300, 44, true}},
      {"64;1;1M", true, {64, 1, 1, false}},
      {"0;10;5", false, {}},
      {"0;10M", false, {}},
      {";10;5M", false, {}},
      {"0;0;5M", false, {}},
      {"0;10;5Mx", false, {}},
      {"0;1a;5M", false, {}},
      {"0;99999999999;5M", false, {}},
  };
  for (const auto& c : cases) {
    SgrMouse m;
    ASSERT_EQ(ParseSgrMouse(c.body, m), c.ok) << c.body;
    // For a refused body the contents of m are not part of the contract, so they are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(m.button, c.want.button) << c.body;
    EXPECT_EQ(m.col, c.want.col) << c.body;
    EXPECT_EQ(m.row, c.want.row) << c.body;
    EXPECT_EQ(m.release, c.want.release) << c.body;
  }
}

TEST(TerminalTitle, OnlyTerminalsKnownToTakeATitle) {
  for (const char* t : {"xterm", "xterm-256color", "tmux-256color", "screen.xterm-256color",
                        "rxvt-unicode", "alacritty", "foot", "xterm-kitty", "st-256color"})
    EXPECT_TRUE(TerminalTakesTitle(t)) << t;
  // "sterm" begins like the accepted "st-256color", so comparing the first two letters would not
  // be enough. An empty name must be refused too.
  for (const char* t : {"linux", "vt100", "dumb", "ansi", "sterm", ""})
    EXPECT_FALSE(TerminalTakesTitle(t)) << t;
}

// ---------------------------------------------------------------------------
// The device on a pseudo terminal

// Sets the character-type locale for one test and puts it back.
class LocaleScope {
 public:
  explicit LocaleScope(const char* name) {
    // The string returned by setlocale may be overwritten by the next call, so it is copied before
    // the locale changes.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    saved_ = old ? old : "C";
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~LocaleScope() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  // False if the system lacks the locale; setlocale has then left the old one in force.
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

// A pseudo terminal with the device on its slave side; a thread reads all
// that the device sends.
class PtyTerminal {
 public:
  // If openpty fails, the device stays null and the error empty, so each test checks device()
  // before using it. The two streams get duplicates of the slave descriptor, so that closing a
  // stream leaves slave_ open for its own close.
  PtyTerminal(int rows, int cols, const char* term = "xterm-256color") {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    // The reader starts before the device opens, because a pseudo terminal holds only a limited
    // amount of unread output and a write to a full one would block.
    reader_ = std::thread([this] { ReadLoop(); });
    device_ = TerminalDevice::Open(out_, in_, term, error_);
  }
  ~PtyTerminal() {
    // The device goes first: it still sends its closing sequences, which the reader must take, and
    // it uses the two streams closed below. Only then may the thread stop. After a failed openpty
    // there is no thread to join.
    device_.reset();
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (out_) fclose(out_);
    if (in_) fclose(in_);
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }

  TerminalDevice* device() { return device_.get(); }
  const std::string& error() const { return error_; }

  // Everything sent since the last call, once the device has been quiet for
  // a moment.
  std::string Take() {
    const int64_t deadline = NowMs() + 2000;
    // Quiet means the same size at two looks 30 ms apart. The start value cannot equal a real
    // size, so there are at least two looks, about 60 ms, even when nothing is sent. The deadline
    // ends the wait after about two seconds if output keeps coming.
    size_t last = SIZE_MAX;
    while (NowMs() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      // The lock lasts for this round only, so the reader can add output during the next sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      if (output_.size() == last) break;
      last = output_.size();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::string s;
    s.swap(output_);
    return s;
  }

  // Bytes written to the master side reach the device as if typed. A failed assertion here leaves
  // this method only, and the test goes on.
  void Type(std::string_view bytes) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    ASSERT_EQ(n, static_cast<ssize_t>(bytes.size()));
  }

  // The terminal changes size; the device hears of it through SIGWINCH.
  void Resize(int rows, int cols) {
    struct winsize ws {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
    // The kernel signals only processes that have this pseudo terminal as their controlling
    // terminal, which the test process does not, so the signal is raised by hand. The new size
    // must be set first, because the device looks it up afterwards.
    raise(SIGWINCH);
  }

 private:
  void ReadLoop() {
    char buf[8192];
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      // The timeout of 20 ms lets the loop see stop_ even when no output comes.
      if (poll(&p, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      // Locked only for the append, so Take is not held up while this thread waits for output.
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buf, static_cast<size_t>(n));
    }
  }

  // -1 marks a descriptor that was not opened, which the destructor skips.
  int master_ = -1, slave_ = -1;
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  // Started in the constructor's body, when the flag, the mutex and the buffer declared below it
  // are already built.
  std::thread reader_;
  std::atomic<bool> stop_{false};
  // Guards output_, which the reader thread fills and Take empties.
  std::mutex mutex_;
  std::string output_;
  std::string error_;
  std::unique_ptr<TerminalDevice> device_;
};

class TerminalDeviceOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!locale_.ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    // The stop request and the lost-screen notice are shared by the whole process. Left over from
    // another test, the first would make waits return empty and the second would force a repaint;
    // taking the notice clears it.
    ClearStopRequest();
    TakeScreenLost();
  }
  void TearDown() override { ClearStopRequest(); }

  // A page with text in several colours, the glyphs of codes 0..31 and a frame.
  static Page Varied(int rows, int cols) {
    Page p(rows, cols);
    p.Put(1, 1, "Vellamore Baseball Simulator", 15 + 16 * 1);
    std::string low;
    // The string includes code 0, which std::string can hold; a C string would end there.
    for (int c = 0; c < 32; ++c) low += static_cast<char>(c);
    p.Put(2, 1, low, 14);
    p.Put(3, 1, "\xC9\xCD\xCD\xCD\xBB", 0 + 16 * 7);
    // Byte 0x82 is é in code page 437 and 0x7F is the house glyph. The space also ends the hex
    // escape before it.
    p.Put(4, 1, "Caf\x82 \x7F", 7);
    p.Put(5, 1, "black on black", 0);
    return p;
  }

  // A member, so the locale is in force before a test opens its device and stays until the test
  // object is destroyed.
  LocaleScope locale_{"C.UTF-8"};
};

TEST_F(TerminalDeviceOnPty, OpensOnAPseudoTerminalAtItsSize) {
  // Neither number is the usual 25 or 80, so a default size or swapped rows and columns would be
  // noticed.
  PtyTerminal pty(30, 100);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  EXPECT_TRUE(pty.device()->Utf8());
  EXPECT_EQ(pty.device()->Size().rows, 30);
  EXPECT_EQ(pty.device()->Size().cols, 100);
}

TEST_F(TerminalDeviceOnPty, UnknownTerminalTypeIsRefusedByName) {
  PtyTerminal pty(25, 80, "vellamore-no-such-terminal");
  EXPECT_EQ(pty.device(), nullptr);
  EXPECT_NE(pty.error().find("\"vellamore-no-such-terminal\""), std::string::npos) << pty.error();
  EXPECT_NE(pty.error().find("TERM=xterm-256color"), std::string::npos) << pty.error();
}

TEST_F(TerminalDeviceOnPty, SendsOnlyWhatChanged) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  Page page = Varied(25, 80);
  CursorView cursor;
  pty.device()->Present(page.View(), cursor, false);
  // Each Present is followed by a Take, which empties the buffer, so that the next check sees the
  // bytes of one Present alone.
  std::string first = pty.Take();
  EXPECT_GT(first.size(), 100u);

  // The same page again: nothing at all.
  pty.device()->Present(page.View(), cursor, false);
  EXPECT_EQ(pty.Take().size(), 0u);

  // One cell: a cursor move, a colour, the character and curses' return to
  // plain attributes.
  page.Put(10, 40, "X", 12 + 16 * 1);
  pty.device()->Present(page.View(), cursor, false);
  std::string one = pty.Take();
  EXPECT_NE(one.find('X'), std::string::npos);
  EXPECT_LT(one.size(), 64u) << testing::PrintToString(one);

  // A forced repaint sends the whole page again.
  pty.device()->Present(page.View(), cursor, true);
  std::string full = pty.Take();
  EXPECT_NE(full.find("Vellamore Baseball Simulator"), std::string::npos);
  // So does a lost screen (another program had the terminal).
  NotifyScreenLost();
  // The force argument is false, so this repaint can come only from the notice.
  pty.device()->Present(page.View(), cursor, false);
  EXPECT_NE(pty.Take().find("Vellamore Baseball Simulator"), std::string::npos);
}

TEST_F(TerminalDeviceOnPty, GlyphsAreUnicodeAndNeverControlBytes) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  Page page = Varied(25, 80);
  pty.device()->Present(page.View(), {}, false);
  std::string out = pty.Take();
  // The frame and the word are looked for as unbroken runs: their cells share one attribute, so no
  // colour change comes between them.
  for (const char* glyph : {"\u263A", "\u263B", "\u2665", "\u25BA", "\u25C4", "\u25B2", "\u25BC",
                            "\u2554\u2550\u2550\u2550\u2557", "Caf\u00E9 \u2302"})
    EXPECT_NE(out.find(glyph), std::string::npos) << glyph;
  // Only the bytes of terminal control itself: escape, and the movements.
  for (unsigned char c : out) {
    // Bytes from 128 up belong to the UTF-8 glyphs and are not restricted. A page code sent raw
    // would act on the terminal; code 7, for instance, would ring the bell.
    if (c < 32) {
      EXPECT_TRUE(c == 27 || c == '\r' || c == '\n' || c == '\b') << int(c);
    }
  }
}

TEST_F(TerminalDeviceOnPty, PlainLocaleUsesLineDrawingAndAscii) {
  // Set before the device opens, which decides on UTF-8 from the locale. It is declared before the
  // terminal, so the device is also closed before the old locale returns.
  LocaleScope plain("C");
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  EXPECT_FALSE(pty.device()->Utf8());
  Page page(25, 80);
  page.Put(1, 1, "\xC9\xCD\xBB Caf\x82 \x01");
  pty.device()->Present(page.View(), {}, false);
  std::string out = pty.Take();
  // xterm's line-drawing set: ESC ( 0, then l (corner), q (line), k (corner).
  size_t shift = out.find("\033(0"), frame = out.find("lqk");
  ASSERT_NE(shift, std::string::npos) << testing::PrintToString(out);
  ASSERT_NE(frame, std::string::npos) << testing::PrintToString(out);
  EXPECT_LT(shift, frame);
  // The first return to ASCII after the shift must also be the first after the frame. If the
  // device had shifted back in between, the two searches would find different places.
  EXPECT_EQ(out.find("\033(B", shift), out.find("\033(B", frame)) << "still shifted at the frame";
  // The é falls back to its plain letter, and glyph 1, which has no ASCII likeness, becomes a
  // question mark.
  EXPECT_NE(out.find("Cafe ?"), std::string::npos);
  for (unsigned char c : out) EXPECT_LT(c, 128) << "no byte of another character set";
}

// The picture plane over a page: its cells are drawn in 256 colours where it
// covers the text, the text shows elsewhere, and a present sends only the
// cells whose picture or text changed.
TEST_F(TerminalDeviceOnPty, PicturePlaneIsComposedOverTheText) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  ASSERT_TRUE(pty.device()->ShowsPictures());
  Page page(25, 80);
  // Row 12 lies under the picture, which covers rows 6 to 24; row 3 lies above it.
  page.Put(12, 10, "Under the picture");
  page.Put(3, 10, "Beside the picture");
  std::vector<PictureCell> picture(25 * 80);
  // The picture is laid out like the page, row by row from the top left. Its colours run from 23
  // to 41 and from 34 to 40, all above the 16 basic ones, so they must be sent in the 256-colour
  // form that is looked for below.
  for (int r = 6; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c)
      picture[static_cast<size_t>(r - 1) * 80 + c - 1] = {U'▀', static_cast<uint8_t>(17 + r),
                                                          static_cast<uint8_t>(34 + c % 7), true};
  PageView view = page.View();
  view.picture = picture.data();
  pty.device()->Present(view, {}, false);
  std::string out = pty.Take();
  EXPECT_NE(out.find("Beside the picture"), std::string::npos);
  EXPECT_EQ(out.find("Under the picture"), std::string::npos);
  EXPECT_NE(out.find("\xE2\x96\x80"), std::string::npos);  // the upper half block
  EXPECT_NE(out.find("48;5;"), std::string::npos) << testing::PrintToString(out);
  // A hole over the text: only its cells are sent, and the text shows.
  for (int c = 10; c <= 26; ++c) picture[static_cast<size_t>(11) * 80 + c - 1].shown = false;
  // The hole is columns 10 to 26 of row 12, exactly the 17 characters of the text. The limit of 80
  // bytes leaves room for a cursor move and colours, but not for the rest of the picture.
  pty.device()->Present(view, {}, false);
  out = pty.Take();
  EXPECT_NE(out.find("Under the picture"), std::string::npos);
  EXPECT_LT(out.size(), 80u) << testing::PrintToString(out);
  // Nothing changed: nothing sent.
  pty.device()->Present(view, {}, false);
  EXPECT_EQ(pty.Take().size(), 0u);
  // The picture gone: the page's blanks take its place.
  view.picture = nullptr;
  // The page itself has not changed since the last Present. The device must see that the cells on
  // the screen differ from it.
  pty.device()->Present(view, {}, false);
  out = pty.Take();
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.find("\xE2\x96\x80"), std::string::npos);
  EXPECT_EQ(out.find("48;5;"), std::string::npos) << testing::PrintToString(out);
}

TEST_F(TerminalDeviceOnPty, PicturesNeedTwoHundredFiftySixColoursAndUtf8) {
  {
    // This terminal type has UTF-8 here but too few colours; the second one below has the colours
    // but not UTF-8. The block closes the first device before the next is opened.
    PtyTerminal pty(25, 80, "xterm");
    ASSERT_NE(pty.device(), nullptr) << pty.error();
    EXPECT_FALSE(pty.device()->ShowsPictures());
  }
  LocaleScope plain("C");
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  EXPECT_FALSE(pty.device()->ShowsPictures());
}

TEST_F(TerminalDeviceOnPty, LargerPageIsClipped) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  Page page(44, 102);
  // Column 81 and row 30 lie just outside and well outside the terminal's 80 columns and 25 rows.
  page.Put(1, 81, "RIGHTHIDDEN");
  page.Put(30, 1, "BELOWHIDDEN");
  page.Put(25, 75, "SHOWN!");  // up to the bottom-right cell
  // The cursor lies outside the terminal as well, which must neither fail nor send anything on the
  // second Present.
  pty.device()->Present(page.View(), {44, 102, true}, false);
  std::string out = pty.Take();
  EXPECT_EQ(out.find("HIDDEN"), std::string::npos);
  // The "!" is left out of the search. Writing the bottom-right cell can scroll a terminal, so
  // curses may send that cell apart from its neighbours.
  EXPECT_NE(out.find("SHOWN"), std::string::npos);
  // Changes outside the terminal send nothing.
  page.Put(40, 1, "MORE");
  pty.device()->Present(page.View(), {44, 102, true}, false);
  EXPECT_EQ(pty.Take().size(), 0u);
}

TEST_F(TerminalDeviceOnPty, CursorIsShownPlacedAndHidden) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  Page page(25, 80);
  pty.device()->Present(page.View(), {1, 1, false}, false);
  EXPECT_NE(pty.Take().find("\033[?25l"), std::string::npos) << "hidden";
  // The view counts from 1 and so does the cursor sequence, so row 12 and column 30 appear
  // unchanged in the bytes.
  pty.device()->Present(page.View(), {12, 30, true}, false);
  std::string shown = pty.Take();
  EXPECT_NE(shown.find("\033[?25h"), std::string::npos);
  EXPECT_NE(shown.find("\033[12;30H"), std::string::npos);
  pty.device()->Present(page.View(), {12, 30, false}, false);
  EXPECT_NE(pty.Take().find("\033[?25l"), std::string::npos);
}

TEST_F(TerminalDeviceOnPty, KeysArriveAsTheGamesEvents) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  struct Case {
    const char* bytes;
    Kind kind;
    int code;
  };
  // The arrows, Home and End come here in their ESC [ form, while the terminfo entry for xterm
  // lists them as ESC O, so the device has to know more than terminfo tells it. Both common
  // Backspace bytes are included.
  const Case cases[] = {
      {"a", Kind::Key, 'a'},
      {"\r", Kind::Key, 13},
      {"\t", Kind::Key, 9},
      {"\x7f", Kind::Key, 8},
      {"\b", Kind::Key, 8},
      {"\xC3\xA9", Kind::Key, 130},  // é typed in UTF-8
      {"\x1b[A", Kind::Extended, 72},
      {"\x1b[B", Kind::Extended, 80},
      {"\x1b[D", Kind::Extended, 75},
      {"\x1b[C", Kind::Extended, 77},
      {"\x1bOP", Kind::Extended, 59},
      {"\x1bOQ", Kind::Extended, 60},
      {"\x1bOR", Kind::Extended, 61},
      {"\x1bOS", Kind::Extended, 62},
      {"\x1b[21~", Kind::Extended, 68},
      {"\x1b[5~", Kind::Extended, 73},
      {"\x1b[6~", Kind::Extended, 81},
      {"\x1b[2~", Kind::Extended, 82},
      {"\x1b[3~", Kind::Extended, 83},
      {"\x1b[H", Kind::Extended, 71},
      {"\x1b[F", Kind::Extended, 79},
      {"\x1b[Z", Kind::Extended, 15},
  };
  for (const auto& c : cases) {
    // One sequence is typed and one event read per round. A sequence broken into several events
    // would leave some behind and upset the next row, or the Poll after the loop.
    pty.Type(c.bytes);
    InputEvent e = pty.device()->Wait(1000);
    EXPECT_EQ(e.kind, c.kind) << "bytes " << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(e.code, c.code) << "bytes " << testing::PrintToString(std::string(c.bytes));
  }
  // Nothing is left over.
  EXPECT_EQ(pty.device()->Poll().kind, Kind::None);
}

TEST_F(TerminalDeviceOnPty, ALoneEscapeComesBackQuickly) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  pty.Type("\x1b");
  int64_t start = NowMs();
  // An escape also begins every arrow and function key, so the device has to wait a little for
  // more bytes. The limit of 500 ms rules out the curses default of a full second.
  InputEvent e = pty.device()->Wait(2000);
  EXPECT_EQ(e.kind, Kind::Key);
  EXPECT_EQ(e.code, 27);
  EXPECT_LT(NowMs() - start, 500);
}

TEST_F(TerminalDeviceOnPty, PollReturnsAtOnce) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  int64_t start = NowMs();
  EXPECT_EQ(pty.device()->Poll().kind, Kind::None);
  EXPECT_LT(NowMs() - start, 50);
  pty.Type("z");
  // Poll does not wait, so the byte gets time to pass through the terminal first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  InputEvent e = pty.device()->Poll();
  EXPECT_EQ(e.kind, Kind::Key);
  EXPECT_EQ(e.code, 'z');
}

// Games played at full speed look for a key at every pitch; the terminal is
// looked at only every few milliseconds, but every key typed comes, in the
// order typed, and a key found is followed at once by the next one waiting.
TEST_F(TerminalDeviceOnPty, KeysTypedWhileGamesPlayAtFullSpeedAllComeInOrder) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  pty.Type("ab");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(pty.device()->Poll().code, 'a');
  EXPECT_EQ(pty.device()->Poll().code, 'b');
  EXPECT_EQ(pty.device()->Poll().kind, Kind::None);

  std::string typed, read;
  const int64_t deadline = NowMs() + 5000;
  // The five bursts are "cd", "ef", "gh", "ij" and "kl", so a key lost, doubled or out of order
  // shows in the final comparison.
  for (int burst = 0; burst < 5; ++burst) {
    const std::string keys = std::string(1, static_cast<char>('c' + 2 * burst)) +
                             static_cast<char>('d' + 2 * burst);
    pty.Type(keys);
    typed += keys;
    // Pitches for a few milliseconds, each with its look for a key.
    const int64_t until = NowMs() + 6;
    while (NowMs() < until) {
      const InputEvent e = pty.device()->Poll();
      // Most rounds find nothing, and a key may also turn up in a later burst than its own, so
      // keys are collected in one string for the whole test.
      if (e.kind == Kind::Key) read += static_cast<char>(e.code);
    }
  }
  // Takes what was still on its way after the last burst. The deadline makes a lost key a failed
  // comparison, not an endless loop.
  while (read.size() < typed.size() && NowMs() < deadline) {
    const InputEvent e = pty.device()->Poll();
    if (e.kind == Kind::Key) read += static_cast<char>(e.code);
  }
  EXPECT_EQ(read, typed);
}

TEST_F(TerminalDeviceOnPty, CtrlCAsksTheGameToStop) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  // Two literals, because "\x03a" would be read as the single byte 0x3A.
  pty.Type(
      "\x03"
      "a");
  EXPECT_EQ(pty.device()->Wait(1000).kind, Kind::None);
  EXPECT_TRUE(StopRequested());
  // While the stop is pending every wait returns at once, empty.
  int64_t start = NowMs();
  // The "a" is still unread, so this also shows that a pending stop comes before waiting keys. A
  // wait of -1 has no time limit and would hang here if the stop were not looked at.
  EXPECT_EQ(pty.device()->Wait(-1).kind, Kind::None);
  EXPECT_LT(NowMs() - start, 50);
}

TEST_F(TerminalDeviceOnPty, AStopRequestEndsAWaitWithoutLimitSoon) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    RequestStop();  // what the SIGINT/SIGTERM/SIGHUP handler does
  });
  int64_t start = NowMs();
  // No byte arrives during this wait, so it must look for the stop by itself from time to time.
  EXPECT_EQ(pty.device()->Wait(-1).kind, Kind::None);
  int64_t took = NowMs() - start;
  signaller.join();
  // A little under 150 ms, since the thread may have begun its sleep before the start time was
  // read.
  EXPECT_GE(took, 140);
  EXPECT_LT(took, 400) << "a wait wakes at least every 100 ms";
}

TEST_F(TerminalDeviceOnPty, WaitTimesOut) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  int64_t start = NowMs();
  // Longer than the 100 ms between two wakings, so a wait that ended at its first waking would be
  // caught.
  EXPECT_EQ(pty.device()->Wait(250).kind, Kind::None);
  int64_t took = NowMs() - start;
  EXPECT_GE(took, 240);
  EXPECT_LT(took, 450);
}

TEST_F(TerminalDeviceOnPty, MouseInSgrFormBeyondColumn223) {
  // The older mouse form sends a column as one byte, 32 plus the column, and so ends at 255 - 32 =
  // 223. Column 240 can be reported only in SGR form.
  PtyTerminal pty(30, 250);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  TerminalDevice& d = *pty.device();
  // Reports before the mouse is on are not clicks.
  pty.Type("\x1b[<0;10;3M");
  // The report must also be used up, or its bytes would come out as keys later.
  EXPECT_EQ(d.Wait(200).kind, Kind::None);

  d.SetMouse(true, false);
  EXPECT_NE(pty.Take().find("\033[?1006h"), std::string::npos);
  // The terminal sends the column before the row and counts buttons from 0, so its button 0 is
  // button 1 of the event.
  pty.Type("\x1b[<0;240;7M");
  InputEvent e = d.Wait(1000);
  ASSERT_EQ(e.kind, Kind::Mouse);
  EXPECT_EQ(e.row, 7);
  EXPECT_EQ(e.col, 240);
  EXPECT_EQ(e.button, 1);
  EXPECT_FALSE(e.doubleClick);
  // The release is dropped; the second press on the cell is a double click.
  pty.Type("\x1b[<0;240;7m\x1b[<0;240;7M");
  e = d.Wait(1000);
  ASSERT_EQ(e.kind, Kind::Mouse);
  EXPECT_FALSE(e.release);
  EXPECT_TRUE(e.doubleClick);
  // Right button (the terminal's third); the middle button and the wheel are not read.
  pty.Type("\x1b[<1;5;5M\x1b[<64;5;5M\x1b[<2;12;4M");
  // One wait has to pass over two reports and return the third. Terminal button 2 is the right one
  // and becomes 2; terminal button 1, the middle one, must not be confused with it.
  e = d.Wait(1000);
  ASSERT_EQ(e.kind, Kind::Mouse);
  EXPECT_EQ(e.button, 2);
  EXPECT_EQ(e.col, 12);
  EXPECT_EQ(e.row, 4);
  // With releases asked for.
  d.SetMouse(true, true);
  pty.Type("\x1b[<2;12;4m");
  e = d.Wait(1000);
  ASSERT_EQ(e.kind, Kind::Mouse);
  EXPECT_TRUE(e.release);
  EXPECT_EQ(e.button, 2);
  // Off again.
  d.SetMouse(false, false);
  EXPECT_NE(pty.Take().find("\033[?1006l\033[?1000l"), std::string::npos);
}

TEST_F(TerminalDeviceOnPty, TooSmallWindowShowsAMessageAndHoldsInputBack) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  TerminalDevice& d = *pty.device();
  Page page = Varied(25, 80);
  d.Present(page.View(), {}, false);
  // Throws away the first painting, so that the text looked for later must have been sent again.
  pty.Take();

  pty.Resize(20, 70);
  // The signal only announces the change; this wait takes up the new size and shows the message,
  // and it still returns no event.
  EXPECT_EQ(d.Wait(300).kind, Kind::None);
  EXPECT_TRUE(d.TooSmall());
  EXPECT_EQ(d.Size().rows, 20);
  EXPECT_EQ(d.Size().cols, 70);
  EXPECT_NE(pty.Take().find("Please make the window at least 80 columns by 25 rows."),
            std::string::npos);
  // Keys are not for a game the player cannot see; drawing waits.
  pty.Type("a");
  // The key is discarded, not kept for later: after the window has grown, a wait returns empty and
  // the next key read is "b".
  EXPECT_EQ(d.Wait(200).kind, Kind::None);
  page.Put(6, 1, "drawn while small");
  // Nothing of this page may be drawn now, but the device has to remember it for the time when the
  // window is large enough.
  d.Present(page.View(), {}, false);
  EXPECT_EQ(pty.Take().find("drawn while small"), std::string::npos);

  // Big enough again: the whole page comes back, and keys flow.
  pty.Resize(25, 80);
  EXPECT_EQ(d.Wait(300).kind, Kind::None);
  EXPECT_FALSE(d.TooSmall());
  // Present was not called after the window grew, so the device repaints by itself from the page
  // it was last given.
  std::string back = pty.Take();
  EXPECT_NE(back.find("Vellamore Baseball Simulator"), std::string::npos);
  EXPECT_NE(back.find("drawn while small"), std::string::npos);
  pty.Type("b");
  EXPECT_EQ(d.Wait(1000).code, 'b');
}

TEST_F(TerminalDeviceOnPty, TitleIsSentWithoutControlBytes) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  // Passed on unchanged, the bell would end the title early and the escape would begin a second
  // sequence. With both bytes removed, "]2;x" is ordinary text inside the one title, and byte 0x82
  // is sent as é.
  pty.device()->SetTitle("Vellamore\x07\x1b]2;x Baseball \x82");
  EXPECT_NE(pty.Take().find("\033]0;Vellamore]2;x Baseball \u00E9\a"), std::string::npos);
}

TEST_F(TerminalDeviceOnPty, NoTitleForATerminalThatCannotTakeOne) {
  PtyTerminal pty(25, 80, "vt100");
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  // Drops what was sent on opening, so that the next Take shows the effect of SetTitle alone.
  pty.Take();
  pty.device()->SetTitle("Vellamore");
  EXPECT_EQ(pty.Take().find("Vellamore"), std::string::npos);
  // A terminal without colours still draws.
  Page page = Varied(25, 80);
  pty.device()->Present(page.View(), {}, false);
  EXPECT_NE(pty.Take().find("Vellamore Baseball Simulator"), std::string::npos);
}

TEST_F(TerminalDeviceOnPty, SuspendHandsTheTerminalBackAndResumeRepaints) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  TerminalDevice& d = *pty.device();
  Page page = Varied(25, 80);
  d.SetMouse(true, false);
  d.Present(page.View(), {}, false);
  pty.Take();
  d.Suspend();
  std::string away = pty.Take();
  EXPECT_NE(away.find("\033[?1049l"), std::string::npos) << "main screen";
  EXPECT_NE(away.find("\033[?1000l"), std::string::npos) << "mouse off";
  // No Present or SetMouse follows, so the device must bring back both the page and the mouse mode
  // from what it remembers.
  d.Resume();
  std::string back = pty.Take();
  EXPECT_NE(back.find("\033[?1000h"), std::string::npos) << "mouse on again";
  EXPECT_NE(back.find("Vellamore Baseball Simulator"), std::string::npos) << "repainted";
}

TEST_F(TerminalDeviceOnPty, RestoreIsSafeTwiceAndEndsEverything) {
  PtyTerminal pty(25, 80);
  ASSERT_NE(pty.device(), nullptr) << pty.error();
  TerminalDevice& d = *pty.device();
  d.SetMouse(true, false);
  // The page is a temporary. It lives until the end of this statement, so the view is valid during
  // the call and not after it.
  d.Present(Varied(25, 80).View(), {}, false);
  pty.Take();
  d.Restore();
  std::string out = pty.Take();
  EXPECT_NE(out.find("\033[?1000l"), std::string::npos);
  EXPECT_NE(out.find("\033[?1049l"), std::string::npos);
  // The Take at the end also covers this second call, which must not send the closing sequences
  // again.
  d.Restore();
  // After Restore the device sends nothing more.
  d.Present(Varied(25, 80).View(), {}, true);
  d.SetTitle("late");
  d.Bell();
  EXPECT_EQ(d.Wait(10).kind, Kind::None);
  EXPECT_EQ(pty.Take().size(), 0u);
}

// ---------------------------------------------------------------------------
// The real program path, in tmux. The test binary, started again with
// VELLAMORE_TERMINAL_CHILD set, becomes a small program that opens the real
// terminal, shows a page, and writes each event it reads onto row 6.

int ChildMain() {
  // The return value is the exit status the tests check: 0 for an ordinary quit, 2 if the terminal
  // is refused, 3 after a stop request.
  std::string error;
  auto device = TerminalDevice::Open(error);
  if (!device) {
    std::printf("%s\n", error.c_str());
    return 2;
  }
  Page page(25, 80);
  page.Put(1, 1, "Vellamore terminal check", 15 + 16 * 1);
  page.Put(2, 1, "\x01\x02\x03\x1E\x1F\x10\x11\x7F", 14);
  page.Put(3, 1, "\xC9\xCD\xCD\xBB", 0 + 16 * 7);
  page.Put(25, 1, "bottom");
  page.Put(25, 80, "Z");
  device->SetTitle("Vellamore check");
  device->SetMouse(true, false);
  // Numbers the events, so that a test waiting for "#2" cannot be satisfied by the text of an
  // earlier event with the same key.
  int count = 0;
  for (;;) {
    // Drawn at the top of the round, so the line written for one event is on the screen before the
    // next wait begins.
    device->Present(page.View(), {6, 1, true}, false);
    InputEvent e = device->Wait(-1);
    // Looked at before the event, which is empty when a stop ends the wait. The signals raised by
    // the keys below also end here: the switch is left, and the next wait returns at once.
    if (StopRequested()) {
      device->Restore();
      std::printf("stopped\n");
      return 3;
    }
    // A row of 80 columns and the closing null.
    char line[81];
    if (e.kind == Kind::Key)
      std::snprintf(line, sizeof line, "#%d key %d", ++count, e.code);
    else if (e.kind == Kind::Extended)
      std::snprintf(line, sizeof line, "#%d ext %d", ++count, e.code);
    else if (e.kind == Kind::Mouse)
      std::snprintf(line, sizeof line, "#%d click %d %d %d%s", ++count, e.row, e.col, e.button,
                    e.doubleClick ? " double" : "");
    else
      continue;
    // Blanked first, as a shorter line would leave the end of the longer one before it.
    page.Put(6, 1, std::string(80, ' '));
    page.Put(6, 1, line);
    if (e.kind != Kind::Key) continue;
    switch (e.code) {
      case 'q':
        // Restore is not called here; the device's destructor puts the terminal back when the
        // function returns.
        return 0;
      case 'e':
        // Unlike a return, std::exit does not destroy local objects, so the device's destructor
        // does not run and the terminal must be put back in another way.
        std::exit(5);
      case 'x':
        throw std::runtime_error("uncaught");
      case 'k':
        raise(SIGSEGV);
        break;
      case 't':
        raise(SIGTERM);
        break;
      case 'u':
        raise(SIGQUIT);
        break;
      case '1':
        raise(SIGUSR1);
        break;
      case '2':
        raise(SIGUSR2);
        break;
      case 'w': {
        // A write to a pipe that nobody reads any more.
        int fds[2];
        if (pipe(fds) != 0) break;
        // With the reading end closed, a write raises SIGPIPE, which by default kills the process.
        // The text on row 7 appears only if the signal is not left at that default.
        close(fds[0]);
        const ssize_t n = write(fds[1], "x", 1);
        // Kept at once, because close may change errno.
        const int failure = errno;
        close(fds[1]);
        page.Put(7, 1, n < 0 && failure == EPIPE ? "pipe EPIPE" : "pipe written");
        break;
      }
      case 's': {
        // A pause of the game: the real clock's sleep, long enough that only
        // a stop can end it in time.
        page.Put(7, 1, "sleeping");
        // Shown now, because the Present at the top of the loop would come only after the sleep,
        // and the test waits for this text before it types Ctrl+C.
        device->Present(page.View(), {6, 1, true}, false);
        SystemClock().SleepMs(20000);
        // Checked here as well, so the message tells a stop during the sleep from one during a
        // wait for input.
        if (StopRequested()) {
          device->Restore();
          std::printf("stopped while sleeping\n");
          return 3;
        }
        // Padded to the eight characters of "sleeping", which it overwrites.
        page.Put(7, 1, "slept   ");
        break;
      }
      case 'r':
        device->Restore();
        std::printf("restored\n");
        std::fflush(stdout);
        // Keeps the program alive for a while, so that the test can look at the terminal before
        // the process ends.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return 0;
      default:
        break;
    }
  }
}

// Runs before the tests when this binary is the child (and not the tmux
// helper's status wrapper, which runs first).
const bool childRan = [] {
  // Runs while this file's constants are set up, before main. The child leaves through std::exit,
  // so no test runs in it. With the status file variable also set, the process is the wrapper and
  // must go on.
  if (std::getenv("VELLAMORE_TERMINAL_CHILD") && !std::getenv("VELLAMORE_TMUX_STATUS_FILE"))
    std::exit(ChildMain());
  return false;
}();

std::string SelfPath() {
  char buf[4096];
  // readlink adds no closing null, so the string is built from the length returned. On failure the
  // path is empty.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)childRan;
    if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  }
  // The environment is taken by value, so the variable that turns the binary into the child can be
  // added without touching the caller's list.
  testing::AssertionResult StartChild(int rows, int cols,
                                      std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("VELLAMORE_TERMINAL_CHILD", "1");
    return tmux.Start("child", rows, cols, "/tmp", {SelfPath()}, env);
  }
  // What a person sees once the program ended: the main screen, no mouse
  // reports, the keypad in its normal mode. (tmux hides the cursor of a dead pane, so the cursor is
  // checked while the program still runs, below.)
  void ExpectRestored() {
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Query("#{mouse_any_flag}"), "0");
    EXPECT_EQ(tmux.Query("#{keypad_cursor_flag} #{keypad_flag}"), "0 0");
    EXPECT_EQ(tmux.CaptureText().find("Vellamore terminal check"), std::string::npos);
  }
  testsupport::Tmux tmux;
};

TEST_F(TerminalInTmux, ShowsThePageAndPutsTheTerminalBack) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  std::vector<std::string> lines = tmux.Capture();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "Vellamore terminal check");
  // Row 2 holds codes 1, 2, 3, 30, 31, 16, 17 and 127; these are their glyphs in the same order.
  EXPECT_EQ(lines[1], "\u263A\u263B\u2665\u25B2\u25BC\u25BA\u25C4\u2302");
  EXPECT_EQ(lines[2], "\u2554\u2550\u2550\u2557");
  // The bottom-right cell is drawn and nothing scrolled.
  EXPECT_EQ(lines[24], "bottom" + std::string(73, ' ') + "Z");
  // Checked while the child is running, so that the zeros found after the exit are known to be a
  // change.
  EXPECT_EQ(tmux.Query("#{alternate_on} #{mouse_sgr_flag} #{mouse_any_flag}"), "1 1 1");
  EXPECT_EQ(tmux.Query("#{pane_title}"), "Vellamore check");
  ASSERT_TRUE(tmux.SendKeys({"q"}));
  EXPECT_EQ(tmux.WaitForExit(), 0);
  ExpectRestored();
}

TEST_F(TerminalInTmux, RestoreShowsTheCursorAndLeavesTheScreen) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  ASSERT_TRUE(tmux.SendKeys({"r"}));
  ASSERT_TRUE(tmux.WaitForText("restored"));
  // The pane must still be alive, which holds only during the child's three seconds of sleep, so
  // all four values are asked for in one query.
  EXPECT_EQ(tmux.Query("#{pane_dead} #{alternate_on} #{mouse_any_flag} #{cursor_flag}"), "0 0 0 1");
  EXPECT_EQ(tmux.CaptureText().find("Vellamore terminal check"), std::string::npos);
  tmux.Kill();
}

TEST_F(TerminalInTmux, KeysAndClicksBeyondColumn223) {
  ASSERT_TRUE(StartChild(30, 250));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  struct Step {
    std::vector<std::string> keys;
    // Raw bytes for what tmux has no key name for. Where this is null, the key names are sent
    // instead.
    const char* bytes;
    const char* shown;
  };
  // The numbers run on, so a lost or extra event spoils the steps after it. Mouse bytes have the
  // column first and the shown line has the row first: "0;240;7" becomes "click 7 240 1".
  const Step steps[] = {
      {{"a"}, nullptr, "#1 key 97"},
      {{"Up"}, nullptr, "#2 ext 72"},
      {{"F2"}, nullptr, "#3 ext 60"},
      {{"BTab"}, nullptr, "#4 ext 15"},
      {{"Escape"}, nullptr, "#5 key 27"},
      {{"BSpace"}, nullptr, "#6 key 8"},
      {{"Enter"}, nullptr, "#7 key 13"},
      {{}, "\x1b[<0;240;7M", "#8 click 7 240 1"},
      {{}, "\x1b[<0;240;7m\x1b[<0;240;7M", "#9 click 7 240 1 double"},
      {{}, "\x1b[<2;3;12M", "#10 click 12 3 2"},
      // Only Ctrl+C interrupts; Ctrl+\ and Ctrl+Z stay keys.
      {{}, "\x1c", "#11 key 28"},
      {{}, "\x1a", "#12 key 26"},
  };
  for (const auto& s : steps) {
    if (s.bytes)
      ASSERT_TRUE(tmux.SendBytes(s.bytes));
    else
      ASSERT_TRUE(tmux.SendKeys(s.keys));
    // Each step must be on the screen before the next is sent, since a later event overwrites the
    // same row.
    ASSERT_TRUE(tmux.WaitForText(s.shown, 3000));
  }
  ASSERT_TRUE(tmux.SendKeys({"q"}));
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(TerminalInTmux, TooSmallWhileRunningAsksForMoreRoom) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  ASSERT_TRUE(tmux.Resize(20, 70));
  ASSERT_TRUE(tmux.WaitForText("Please make the window at least 80 columns by 25 rows.", 3000));
  ASSERT_TRUE(tmux.SendKeys({"a"}));  // held back
  ASSERT_TRUE(tmux.Resize(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check", 3000));
  ASSERT_TRUE(tmux.SendKeys({"b"}));
  // Number 1 with code 98, the "b", proves that the "a" typed in the small window was never
  // counted as an event.
  ASSERT_TRUE(tmux.WaitForText("#1 key 98", 3000));
  ASSERT_TRUE(tmux.SendKeys({"q"}));
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

TEST_F(TerminalInTmux, RefusesATerminalTooSmall) {
  ASSERT_TRUE(StartChild(20, 70));
  // A terminal too small at the start is refused with status 2, whereas one that shrinks later
  // only gets a message.
  EXPECT_EQ(tmux.WaitForExit(), 2);
  EXPECT_TRUE(tmux.WaitForText(
      "The terminal is 70 columns by 20 rows; Vellamore Baseball Simulator needs at least 80 "
      "columns by 25 rows.",
      1000));
}

TEST_F(TerminalInTmux, RefusesAnUnknownTerminalType) {
  ASSERT_TRUE(StartChild(25, 80, {{"TERM", "vellamore-unknown"}}));
  EXPECT_EQ(tmux.WaitForExit(), 2);
  EXPECT_TRUE(tmux.WaitForText("\"vellamore-unknown\"", 1000));
  EXPECT_TRUE(tmux.WaitForText("TERM=xterm-256color", 1000));
}

// Every way out leaves the terminal as it was found.
struct ExitCase {
  // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  std::vector<std::string> keys;
  // A death by signal is given as 128 plus the signal, as shells do: 128 + 6 = 134 for SIGABRT and
  // 128 + 11 = 139 for SIGSEGV.
  int status;
};

// Joins the tmux fixture to a parameter, so each way out gets its own test, its own child and its
// own terminal.
class TerminalExits : public TerminalInTmux, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(TerminalExits, TerminalIsRestored) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  ASSERT_TRUE(tmux.SendKeys(GetParam().keys));
  EXPECT_EQ(tmux.WaitForExit(), GetParam().status);
  ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, TerminalExits,
                         ::testing::Values(ExitCase{"Quit", {"q"}, 0},
                                           ExitCase{"CtrlC", {"C-c"}, 3},
                                           ExitCase{"SigTerm", {"t"}, 3},
                                           ExitCase{"SigQuit", {"u"}, 3},
                                           ExitCase{"SigUsr1", {"1"}, 3},
                                           ExitCase{"SigUsr2", {"2"}, 3},
                                           ExitCase{"Exit", {"e"}, 5},
                                           ExitCase{"UncaughtException", {"x"}, 128 + SIGABRT},
                                           ExitCase{"Crash", {"k"}, 128 + SIGSEGV}),
                         [](const auto& p) { return std::string(p.param.name); });

// Ctrl+C reaches the program as SIGINT, so that it ends a pause of the game
// at once instead of waiting in the keyboard queue for the next key read.
TEST_F(TerminalInTmux, CtrlCEndsASleepWithinASecond) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  ASSERT_TRUE(tmux.SendKeys({"s"}));
  // Ctrl+C must arrive during the sleep; sent earlier, it would end the wait for input and print
  // the other message.
  ASSERT_TRUE(tmux.WaitForText("sleeping", 3000));
  ASSERT_TRUE(tmux.SendKeys({"C-c"}));
  const int64_t typed = NowMs();
  EXPECT_EQ(tmux.WaitForExit(5000), 3);
  // The sleep lasts 20 seconds, so an end within one second cannot be the sleep running out.
  EXPECT_LT(NowMs() - typed, 1000);
  EXPECT_TRUE(tmux.WaitForText("stopped while sleeping", 1000));
  ExpectRestored();
}

TEST_F(TerminalInTmux, BrokenPipeFailsTheWrite) {
  ASSERT_TRUE(StartChild(25, 80));
  ASSERT_TRUE(tmux.WaitForText("Vellamore terminal check"));
  ASSERT_TRUE(tmux.SendKeys({"w"}));
  ASSERT_TRUE(tmux.WaitForText("pipe EPIPE", 3000));
  // The child still answers a key and ends with 0, so the broken pipe did not kill it.
  ASSERT_TRUE(tmux.SendKeys({"q"}));
  EXPECT_EQ(tmux.WaitForExit(), 0);
  ExpectRestored();
}

TEST(TerminalOpen, RefusesWhenNotInATerminal) {
  // The child with its input and output on a pipe.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: input from /dev/null, output into the pipe, and
  // then its copy of the reading end is closed.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> envWords;
  for (char** e = environ; *e; ++e) envWords.emplace_back(*e);
  envWords.emplace_back("VELLAMORE_TERMINAL_CHILD=1");
  std::vector<char*> envp;
  // The pointers lead into the strings of envWords, so they are collected only once that list is
  // complete; adding to it could move the strings. The list must also live until the spawn.
  for (auto& w : envWords) envp.push_back(w.data());
  envp.push_back(nullptr);
  std::string self = SelfPath();
  char* argv[] = {self.data(), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the writing end must go, or the read below would never see the end of the
  // output.
  close(fds[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waits only after the output has been read to its end, since a child blocked on a full pipe
  // would not exit. This also collects the child.
  waitpid(pid, &status, 0);
  EXPECT_EQ(out, "Vellamore Baseball Simulator must be run in a terminal.\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
