#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal_device.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/cp437.h"

namespace platform {

// --- Pure pieces --------------------------------------------------------------

int CursesColorOf(int consoleColor) {
  int c = consoleColor & 15;
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

ColorChoice ChooseColors(uint8_t attr, int colors) {
  int fg = attr & 15, bg = attr >> 4;
  ColorChoice choice;
  if (colors <= 0) {
    // No colours: a coloured background shows as reverse video, a bright
    // foreground as bold.
    choice.fg = COLOR_WHITE;
    choice.bg = COLOR_BLACK;
    choice.bold = (fg & 8) != 0;
    choice.reverse = bg != 0;
    return choice;
  }
  if (colors >= 16) {
    choice.fg = CursesColorOf(fg);
    choice.bg = CursesColorOf(bg);
    return choice;
  }
  choice.fg = CursesColorOf(fg & 7);
  choice.bg = CursesColorOf(bg & 7);
  choice.bold = (fg & 8) != 0;
  return choice;
}

int ColorPairOf(uint8_t attr, int colors, int pairs) {
  if (colors <= 0) return -1;
  if (colors >= 16 && pairs > 256) return attr + 1;
  int index = colors >= 16 && pairs >= 256 ? attr : (attr & 7) + 8 * ((attr >> 4) & 7);
  // Grey on black is what pair 0 shows; black on black takes its place.
  constexpr int kGreyOnBlack = 7;
  if (index == kGreyOnBlack) return 0;
  if (index == 0) return kGreyOnBlack;
  return index < pairs ? index : 0;
}

KeyTranslation TranslateKey(bool isKeyCode, int value) {
  KeyTranslation t;
  if (isKeyCode) {
    if (value >= KEY_F(1) && value <= KEY_F(10)) {
      t.event = InputEvent::Scan(59 + value - KEY_F(1));
      return t;
    }
    int scan = 0;
    switch (value) {
      case KEY_ENTER:
        t.event = InputEvent::Char(13);
        return t;
      case KEY_BACKSPACE:
        t.event = InputEvent::Char(8);
        return t;
      case KEY_F(11):
        scan = 133;
        break;
      case KEY_F(12):
        scan = 134;
        break;
      case KEY_UP:
        scan = 72;
        break;
      case KEY_DOWN:
        scan = 80;
        break;
      case KEY_LEFT:
        scan = 75;
        break;
      case KEY_RIGHT:
        scan = 77;
        break;
      case KEY_PPAGE:
      case KEY_A3:
        scan = 73;
        break;
      case KEY_NPAGE:
      case KEY_C3:
        scan = 81;
        break;
      case KEY_HOME:
      case KEY_A1:
        scan = 71;
        break;
      case KEY_END:
      case KEY_C1:
        scan = 79;
        break;
      case KEY_IC:
        scan = 82;
        break;
      case KEY_DC:
        scan = 83;
        break;
      case KEY_BTAB:
        scan = 15;
        break;
      default:
        return t;
    }
    t.event = InputEvent::Scan(scan);
    return t;
  }
  switch (value) {
    case 0:
      return t;  // Ctrl+Space: nothing the game reads
    case 3:
      t.stop = true;
      return t;  // Ctrl+C
    case 10:
    case 13:
      t.event = InputEvent::Char(13);
      return t;
    case 8:
    case 127:
      t.event = InputEvent::Char(8);
      return t;
    default:
      break;
  }
  if (value > 0 && value < 32) {  // Tab, Esc and the other control keys as they are
    t.event = InputEvent::Char(value);
    return t;
  }
  int code = UnicodeToCp437(static_cast<char32_t>(value));
  if (code > 0) t.event = InputEvent::Char(code);
  return t;
}

InputEvent ClickTracker::Press(int row, int col, int button, int64_t nowMs) {
  bool dbl = armed_ && row == row_ && col == col_ && button == button_ && nowMs - atMs_ >= 0 &&
             nowMs - atMs_ <= kDoubleClickMs;
  if (dbl) {
    armed_ = false;
  } else {
    armed_ = true;
    row_ = row, col_ = col, button_ = button, atMs_ = nowMs;
  }
  return InputEvent::Click(row, col, button, dbl);
}

bool ParseSgrMouse(std::string_view body, SgrMouse& out) {
  int values[3] = {0, 0, 0};
  int n = 0;
  bool digits = false;
  for (size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c >= '0' && c <= '9') {
      if (values[n] > 100000) return false;
      values[n] = values[n] * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      if (!digits || n == 2) return false;
      ++n;
      digits = false;
    } else if (c == 'M' || c == 'm') {
      if (!digits || n != 2 || i + 1 != body.size()) return false;
      if (values[1] < 1 || values[2] < 1) return false;
      out = {values[0], values[1], values[2], c == 'm'};
      return true;
    } else {
      return false;
    }
  }
  return false;
}

bool TerminalTakesTitle(std::string_view term) {
  static constexpr std::string_view kFamilies[] = {
      "xterm", "tmux",    "screen", "rxvt",  "alacritty", "foot",   "kitty",   "st-",
      "vte",   "konsole", "gnome",  "putty", "wezterm",   "mintty", "contour", "iterm",
  };
  if (term == "st") return true;
  for (std::string_view f : kFamilies)
    if (term.substr(0, f.size()) == f) return true;
  return false;
}

// Whether the terminfo database knows the terminal type (defined at the end
// of this file, where term.h and its macros can do no harm).
bool TerminfoKnows(const char* termName, int fd);

// --- Hooks that restore the terminal on every way out -------------------------

namespace {

// Key codes of our own for the mouse reports we read ourselves.
constexpr int kSgrMouseKey = KEY_MAX + 1;
constexpr int kX10MouseKey = KEY_MAX + 2;

TerminalDevice* activeDevice = nullptr;
std::terminate_handler previousTerminate = nullptr;
bool hooksInstalled = false;
int ttyOutFd = -1;
int ttyInFd = -1;
struct termios savedTermios;
bool haveSavedTermios = false;

// The signals that ask the game to stop: what a person types or a system
// sends to end a program, and the user signals, whose default would end it
// with the terminal left raw.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};

void OnStopSignal(int) {
  RequestStop();
}

// A write to a pipe nobody reads, or past the file-size limit, fails with its
// error and is reported where it was made. A handler that does nothing stands
// in for ignoring the signal: an ignored signal would stay ignored in every
// program the game starts, a caught one is set back to its default there.
void OnWriteSignal(int) {}

// Async-signal-safe: put the terminal modes back, send a fixed reset
// sequence (mouse off, plain attributes, cursor on, keypad off, main screen), then die
// the way the signal would have killed us.
void OnFatalSignal(int sig) {
  if (haveSavedTermios) tcsetattr(ttyInFd, TCSANOW, &savedTermios);
  static const char kReset[] =
      "\033[?1006l\033[?1002l\033[?1000l\033[0m\033[?25h\033[?1l\033>\033[?1049l";
  if (ttyOutFd >= 0) {
    ssize_t ignored = write(ttyOutFd, kReset, sizeof kReset - 1);
    (void)ignored;
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void RestoreAtExit() {
  if (activeDevice) activeDevice->Restore();
}

[[noreturn]] void OnTerminate() {
  if (activeDevice) activeDevice->Restore();
  if (previousTerminate) previousTerminate();
  std::abort();
}

// Ctrl+C interrupts: the terminal sends SIGINT for it, so that it reaches the
// game at once, during its sleeps as well as at a key read. Raw mode stays
// otherwise: the quit and suspend keys (Ctrl+\, Ctrl+Z) remain plain keys.
void LetCtrlCInterrupt(int fd) {
  struct termios t {};
  if (tcgetattr(fd, &t) != 0) return;
  t.c_lflag |= ISIG;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = _POSIX_VDISABLE;
  t.c_cc[VSUSP] = _POSIX_VDISABLE;
  if (tcsetattr(fd, TCSANOW, &t) != 0) return;
  // curses' own copy of the program's modes, which it puts back after
  // handing the terminal to another program.
  def_prog_mode();
}

void InstallHooks() {
  if (hooksInstalled) return;
  hooksInstalled = true;
  // Every signal whose default would end the program takes the stop road
  // (Ctrl+C among them, see LetCtrlCInterrupt), the write signals are caught
  // and forgotten, and the fatal ones put the terminal back before they end
  // it.
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  sigemptyset(&stop.sa_mask);
  for (int sig : kStopSignals) sigaction(sig, &stop, nullptr);
  struct sigaction write {};
  write.sa_handler = OnWriteSignal;
  sigemptyset(&write.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &write, nullptr);
  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGSYS, SIGXCPU})
    sigaction(sig, &fatal, nullptr);
  std::atexit(RestoreAtExit);
  previousTerminate = std::set_terminate(OnTerminate);
}

std::string SizeText(int rows, int cols) {
  return std::to_string(cols) + " columns by " + std::to_string(rows) + " rows";
}

std::string TooSmallError(int rows, int cols) {
  return "The terminal is " + SizeText(rows, cols) +
         "; Vellamore Baseball Simulator needs at least " +
         SizeText(TerminalDevice::kMinRows, TerminalDevice::kMinCols) + ".";
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const cchar_t* WideAcs(AcsGlyph g) {
  switch (g) {
    case AcsGlyph::HLine:
      return WACS_HLINE;
    case AcsGlyph::VLine:
      return WACS_VLINE;
    case AcsGlyph::ULCorner:
      return WACS_ULCORNER;
    case AcsGlyph::URCorner:
      return WACS_URCORNER;
    case AcsGlyph::LLCorner:
      return WACS_LLCORNER;
    case AcsGlyph::LRCorner:
      return WACS_LRCORNER;
    case AcsGlyph::LTee:
      return WACS_LTEE;
    case AcsGlyph::RTee:
      return WACS_RTEE;
    case AcsGlyph::TTee:
      return WACS_TTEE;
    case AcsGlyph::BTee:
      return WACS_BTEE;
    case AcsGlyph::Plus:
      return WACS_PLUS;
    case AcsGlyph::Block:
      return WACS_BLOCK;
    case AcsGlyph::Board:
      return WACS_BOARD;
    case AcsGlyph::CkBoard:
      return WACS_CKBOARD;
    case AcsGlyph::Bullet:
      return WACS_BULLET;
    case AcsGlyph::Degree:
      return WACS_DEGREE;
    case AcsGlyph::PlMinus:
      return WACS_PLMINUS;
    case AcsGlyph::LessEqual:
      return WACS_LEQUAL;
    case AcsGlyph::GreaterEqual:
      return WACS_GEQUAL;
    case AcsGlyph::Pi:
      return WACS_PI;
    case AcsGlyph::Sterling:
      return WACS_STERLING;
    case AcsGlyph::Diamond:
      return WACS_DIAMOND;
    case AcsGlyph::UArrow:
      return WACS_UARROW;
    case AcsGlyph::DArrow:
      return WACS_DARROW;
    case AcsGlyph::LArrow:
      return WACS_LARROW;
    case AcsGlyph::RArrow:
      return WACS_RARROW;
    case AcsGlyph::None:
      break;
  }
  return nullptr;
}

}  // namespace

// --- Opening and closing --------------------------------------------------------

std::unique_ptr<TerminalDevice> TerminalDevice::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "Vellamore Baseball Simulator must be run in a terminal.";
    return nullptr;
  }
  // Only the character type follows the environment: numbers keep the "C"
  // form whatever the user's locale writes as a decimal point.
  std::setlocale(LC_CTYPE, "");
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    error = "TERM is not set; set it to the terminal's type, for example TERM=xterm-256color.";
    return nullptr;
  }
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row < kMinRows || ws.ws_col < kMinCols)) {
    error = TooSmallError(ws.ws_row, ws.ws_col);
    return nullptr;
  }
  haveSavedTermios = tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  ttyInFd = STDIN_FILENO;
  ttyOutFd = STDOUT_FILENO;

  std::unique_ptr<TerminalDevice> device(new TerminalDevice);
  if (!device->Start(stdout, stdin, term, error)) return nullptr;
  if (device->termRows_ < kMinRows || device->termCols_ < kMinCols) {
    error = TooSmallError(device->termRows_, device->termCols_);
    device->Restore();
    return nullptr;
  }
  activeDevice = device.get();
  InstallHooks();
  LetCtrlCInterrupt(STDIN_FILENO);
  return device;
}

std::unique_ptr<TerminalDevice> TerminalDevice::Open(FILE* out, FILE* in, const char* termName,
                                                     std::string& error, int rows, int cols) {
  std::unique_ptr<TerminalDevice> device(new TerminalDevice);
  if (!device->Start(out, in, termName, error)) return nullptr;
  if (rows > 0 && cols > 0 && !isatty(fileno(out))) {
    resizeterm(rows, cols);
    getmaxyx(stdscr, device->termRows_, device->termCols_);
  }
  return device;
}

bool TerminalDevice::Start(FILE* out, FILE* in, const char* termName, std::string& error) {
  out_ = out;
  if (!termName) termName = std::getenv("TERM");
  // Asked first: curses' own failure to open an unknown type leaks memory.
  if (termName && *termName && TerminfoKnows(termName, fileno(out)))
    screen_ = newterm(termName, out, in);
  if (!screen_) {
    error = std::string("The terminal type \"") + (termName ? termName : "") +
            "\" (TERM) is not in the terminfo database; try TERM=xterm-256color.";
    return false;
  }
  set_term(screen_);
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  raw();
  nonl();
  noecho();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(50);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  idcok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) {
    colors_ = COLORS;
    pairs_ = COLOR_PAIRS;
    // A 16-colour terminal without a pair for every attribute draws with the
    // eight plain colours.
    if (colors_ >= 16 && pairs_ < 256) colors_ = 8;
    pairReady_.assign(258, false);
  }
  // Mouse reports of xterm and its kin are read here, in the SGR form that
  // has no limit on the column (the older form stops at column 223, and a
  // terminfo entry such as tmux's names only that one).
  const char* kmous = tigetstr("kmous");
  sgrMouse_ = kmous && kmous != reinterpret_cast<char*>(-1) && std::strncmp(kmous, "\033[", 2) == 0;
  // The keys as terminals send them outside the keypad mode that terminfo
  // describes, or as their kin do (rxvt, the Linux console, PuTTY).
  static const std::pair<const char*, int> kAlternates[] = {
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
      {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE}, {"\033[Z", KEY_BTAB},
      {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},
      {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},
      {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)},
  };
  for (const auto& [seq, key] : kAlternates)
    if (key_defined(seq) == 0) define_key(seq, key);
  if (sgrMouse_) {
    define_key(nullptr, KEY_MOUSE);
    define_key("\033[<", kSgrMouseKey);
    define_key("\033[M", kX10MouseKey);
  } else {
    mouseinterval(0);
  }
  titleOk_ = termName && TerminalTakesTitle(termName);
  getmaxyx(stdscr, termRows_, termCols_);
  tooSmall_ = false;
  return true;
}

TerminalDevice::~TerminalDevice() {
  if (activeDevice == this) activeDevice = nullptr;
  Restore();
  if (screen_) delscreen(screen_);
}

void TerminalDevice::Restore() {
  if (restored_ || !screen_) return;
  restored_ = true;
  set_term(screen_);
  if (suspended_) return;  // endwin already ran
  if (mouseOn_) SendMouseMode(false);
  curs_set(1);
  endwin();
  if (activeDevice == this) activeDevice = nullptr;
}

void TerminalDevice::Suspend() {
  if (restored_ || suspended_) return;
  set_term(screen_);
  if (mouseOn_) SendMouseMode(false);
  curs_set(1);
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalDevice::Resume() {
  if (restored_ || !suspended_) return;
  set_term(screen_);
  suspended_ = false;
  reset_prog_mode();
  cursorState_ = -1;
  if (mouseOn_) SendMouseMode(true);
  // The other program may have left any picture and any size behind.
  HandleResize();
}

// --- Output ---------------------------------------------------------------------

void TerminalDevice::WriteRaw(std::string_view bytes) {
  fflush(out_);
  int fd = fileno(out_);
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TerminalDevice::EnsurePair(int pair, uint8_t attr) {
  if (pair <= 0 || pair >= static_cast<int>(pairReady_.size()) || pairReady_[pair]) return;
  ColorChoice c = ChooseColors(attr, colors_);
  init_pair(static_cast<short>(pair), static_cast<short>(c.fg), static_cast<short>(c.bg));
  pairReady_[pair] = true;
}

void TerminalDevice::DrawCell(int row, int col, Cell cell) {
  int pair = ColorPairOf(cell.attr, colors_, pairs_);
  if (pair > 0) EnsurePair(pair, cell.attr);
  ColorChoice c = ChooseColors(cell.attr, colors_);
  attr_t attrs = A_NORMAL;
  if (c.bold) attrs |= A_BOLD;
  if (c.reverse) attrs |= A_REVERSE;
  wchar_t wide[CCHARW_MAX] = {};
  if (utf8_) {
    wide[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
  } else if (const cchar_t* acs = WideAcs(Cp437ToAcs(cell.ch))) {
    attr_t acsAttrs = 0;
    short acsPair = 0;
    getcchar(acs, wide, &acsAttrs, &acsPair, nullptr);
    attrs |= acsAttrs & A_ALTCHARSET;
  } else {
    wide[0] = static_cast<unsigned char>(Cp437ToAscii(cell.ch));
  }
  cchar_t out;
  setcchar(&out, wide, attrs, static_cast<short>(pair > 0 ? pair : 0), nullptr);
  // The last cell of the screen returns an error (the cursor cannot move on
  // past it) but is drawn; scrolling is off, so nothing scrolls.
  mvadd_wch(row, col, &out);
}

namespace {
// The first colour pair of the picture cells: the text's pairs come first.
constexpr int kFirstPicturePair = 258;
// The fewest pairs with which pictures are shown.
constexpr int kPicturePairsNeeded = 4096;
}  // namespace

bool TerminalDevice::ShowsPictures() {
  return utf8_ && colors_ >= 256 && pairs_ >= kPicturePairsNeeded;
}

void TerminalDevice::DrawPictureCell(int row, int col, const PictureCell& cell) {
  if (picturePairs_.empty()) {
    picturePairs_.assign(256 * 256, 0);
    nextPicturePair_ = kFirstPicturePair;
  }
  int& pair = picturePairs_[static_cast<size_t>(cell.fg) * 256 + cell.bg];
  if (pair == 0) {
    if (nextPicturePair_ >= pairs_) {
      // Every pair is taken: start over, and paint the page again afterwards
      // (cells drawn with a pair given anew may show the wrong colours).
      std::fill(picturePairs_.begin(), picturePairs_.end(), 0);
      nextPicturePair_ = kFirstPicturePair;
      picturePairsReset_ = true;
    }
    pair = nextPicturePair_++;
    init_extended_pair(pair, cell.fg, cell.bg);
  }
  wchar_t wide[CCHARW_MAX] = {};
  wide[0] = static_cast<wchar_t>(cell.ch);
  cchar_t out;
  int extendedPair = pair;
  setcchar(&out, wide, A_NORMAL, 0, &extendedPair);
  mvadd_wch(row, col, &out);
}

void TerminalDevice::DrawPageCell(int row, int col, size_t i) {
  if (!picture_.empty() && picture_[i].shown)
    DrawPictureCell(row, col, picture_[i]);
  else
    DrawCell(row, col, page_[i]);
}

void TerminalDevice::PlaceCursor() {
  bool visible = cursor_.visible && cursor_.row >= 1 && cursor_.col >= 1 &&
                 cursor_.row <= std::min(pageRows_, termRows_) &&
                 cursor_.col <= std::min(pageCols_, termCols_);
  int want = visible ? 1 : 0;
  if (want != cursorState_) {
    curs_set(want);
    cursorState_ = want;
  }
  leaveok(stdscr, visible ? FALSE : TRUE);
  if (visible) move(cursor_.row - 1, cursor_.col - 1);
}

void TerminalDevice::Repaint() {
  erase();
  int rows = std::min(pageRows_, termRows_), cols = std::min(pageCols_, termCols_);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) DrawPageCell(r, c, static_cast<size_t>(r) * pageCols_ + c);
  PlaceCursor();
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  screenValid_ = true;
}

void TerminalDevice::Present(const PageView& page, const CursorView& cursor, bool full) {
  if (restored_) return;
  set_term(screen_);
  bool lost = TakeScreenLost();
  size_t count = static_cast<size_t>(std::max(page.rows, 0)) * std::max(page.cols, 0);
  bool sameShape = page.rows == pageRows_ && page.cols == pageCols_;
  bool repaint = full || lost || !screenValid_ || !sameShape;
  // A picture only where the terminal can show it.
  const PictureCell* picture = ShowsPictures() ? page.picture : nullptr;
  if (repaint || suspended_ || tooSmall_) {
    page_.assign(page.cells, page.cells + count);
    if (picture)
      picture_.assign(picture, picture + count);
    else
      picture_.clear();
    pageRows_ = page.rows;
    pageCols_ = page.cols;
    cursor_ = cursor;
    if (repaint) screenValid_ = false;
    if (!suspended_ && !tooSmall_) Repaint();
    return;
  }
  // Send what changed only: whole rows compare first, then their cells. A
  // cell changed when its text or its picture cell did (or the picture came
  // or went).
  bool changed = false;
  const bool hadPicture = !picture_.empty();
  int rows = std::min(pageRows_, termRows_), cols = std::min(pageCols_, termCols_);
  for (int r = 0; r < rows; ++r) {
    const size_t start = static_cast<size_t>(r) * pageCols_;
    const Cell* now = page.cells + start;
    Cell* shown = page_.data() + start;
    const PictureCell* nowPicture = picture ? picture + start : nullptr;
    PictureCell* shownPicture = hadPicture ? picture_.data() + start : nullptr;
    const bool textSame = std::memcmp(now, shown, sizeof(Cell) * cols) == 0;
    bool pictureSame = !nowPicture && !shownPicture;
    if (nowPicture && shownPicture)
      pictureSame = std::equal(nowPicture, nowPicture + cols, shownPicture);
    if (textSame && pictureSame) continue;
    for (int c = 0; c < cols; ++c) {
      const PictureCell none{};
      const PictureCell& p = nowPicture ? nowPicture[c] : none;
      const PictureCell& q = shownPicture ? shownPicture[c] : none;
      // What the cell shows now and showed before.
      const bool samePicture = p.shown == q.shown && (!p.shown || p == q);
      const bool sameText = now[c] == shown[c] || (p.shown && q.shown);
      if (samePicture && sameText) continue;
      if (p.shown)
        DrawPictureCell(r, c, p);
      else
        DrawCell(r, c, now[c]);
      changed = true;
    }
  }
  std::copy(page.cells, page.cells + count, page_.begin());
  if (picture)
    picture_.assign(picture, picture + count);
  else
    picture_.clear();
  if (!(cursor.row == cursor_.row && cursor.col == cursor_.col &&
        cursor.visible == cursor_.visible)) {
    cursor_ = cursor;
    changed = true;
  }
  if (picturePairsReset_) {
    picturePairsReset_ = false;
    Repaint();
    return;
  }
  if (!changed) return;
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDevice::ShowTooSmall() {
  static constexpr std::string_view kMessage =
      "Please make the window at least 80 columns by 25 rows.";
  erase();
  // Break the message into lines that fit, at spaces.
  std::vector<std::string_view> lines;
  std::string_view rest = kMessage;
  size_t width = static_cast<size_t>(std::max(termCols_, 1));
  while (!rest.empty()) {
    size_t take = rest.size();
    if (take > width) {
      size_t space = rest.rfind(' ', width);
      take = space == std::string_view::npos || space == 0 ? width : space;
    }
    lines.push_back(rest.substr(0, take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  int top = std::max(0, (termRows_ - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < termRows_; ++i) {
    int left = std::max(0, (termCols_ - static_cast<int>(lines[i].size())) / 2);
    mvaddnstr(top + static_cast<int>(i), left, lines[i].data(), static_cast<int>(lines[i].size()));
  }
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  leaveok(stdscr, TRUE);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalDevice::HandleResize() {
  getmaxyx(stdscr, termRows_, termCols_);
  if (termRows_ < kMinRows || termCols_ < kMinCols) {
    tooSmall_ = true;
    screenValid_ = false;
    ShowTooSmall();
    return;
  }
  tooSmall_ = false;
  Repaint();
}

void TerminalDevice::SetTitle(const std::string& title) {
  if (!titleOk_ || restored_ || suspended_) return;
  std::string seq = "\033]0;";
  size_t shown = 0;
  for (unsigned char c : title) {
    // Control bytes would end or change the sequence: they never get through.
    if (c < 32 || c == 127) continue;
    if (++shown > 200) break;
    if (utf8_)
      AppendUtf8(seq, Cp437ToUnicode(c));
    else
      seq += Cp437ToAscii(c);
  }
  seq += '\a';
  WriteRaw(seq);
}

void TerminalDevice::Bell() {
  if (restored_ || suspended_) return;
  set_term(screen_);
  beep();
}

TerminalSize TerminalDevice::Size() {
  return {termRows_, termCols_};
}

// --- Input ----------------------------------------------------------------------

void TerminalDevice::SendMouseMode(bool on) {
  if (sgrMouse_) {
    // 1000: presses and releases; 1006: reported as "ESC [ < b ; x ; y M/m".
    WriteRaw(on ? "\033[?1000h\033[?1006h" : "\033[?1006l\033[?1000l");
    return;
  }
  mmask_t mask = 0;
  if (on) {
    mask = BUTTON1_PRESSED | BUTTON3_PRESSED;
    if (mouseReleases_) mask |= BUTTON1_RELEASED | BUTTON3_RELEASED;
  }
  mousemask(mask, nullptr);
}

void TerminalDevice::SetMouse(bool on, bool releases) {
  if (restored_) return;
  set_term(screen_);
  bool releasesChanged = releases != mouseReleases_;
  mouseReleases_ = releases;
  if (on == mouseOn_ && !(on && releasesChanged && !sgrMouse_)) return;
  mouseOn_ = on;
  if (!suspended_) SendMouseMode(on);
}

InputEvent TerminalDevice::MouseEvent(int row, int col, int button, bool release) {
  if (!mouseOn_ || row < 1 || col < 1) return {};
  if (release) return mouseReleases_ ? InputEvent::Release(row, col, button) : InputEvent{};
  return clicks_.Press(row, col, button, NowMs());
}

InputEvent TerminalDevice::ReadSgrMouse() {
  // The rest of the report is already on its way: read it byte by byte.
  std::string body;
  wtimeout(stdscr, 50);
  while (body.size() < 32) {
    int c = wgetch(stdscr);
    if (c == ERR) return {};
    body += static_cast<char>(c);
    if (c == 'M' || c == 'm') break;
  }
  SgrMouse m;
  if (!ParseSgrMouse(body, m)) return {};
  if (m.button & (32 | 64 | 128)) return {};  // motion and the wheel
  int button = m.button & 3;
  if (button == 1 || button == 3) return {};  // the middle button
  return MouseEvent(m.row, m.col, button == 0 ? 1 : 2, m.release);
}

bool TerminalDevice::ReadOnce(int sliceMs, InputEvent& out) {
  out = {};
  wtimeout(stdscr, sliceMs);
  wint_t wch = 0;
  int r = wget_wch(stdscr, &wch);
  if (r == ERR) return false;
  InputEvent event;
  if (r == KEY_CODE_YES) {
    int key = static_cast<int>(wch);
    if (key == KEY_RESIZE) {
      HandleResize();
      return true;
    }
    if (key == kSgrMouseKey) {
      event = ReadSgrMouse();
    } else if (key == kX10MouseKey) {
      // The older report: three bytes, each 32 more than its value.
      wtimeout(stdscr, 50);
      int b = wgetch(stdscr), x = wgetch(stdscr), y = wgetch(stdscr);
      if (b != ERR && x != ERR && y != ERR && !((b - 32) & (32 | 64))) {
        int button = (b - 32) & 3;
        if (button == 3)
          event = MouseEvent(y - 32, x - 32, 1, true);  // the old form does not say which
        else if (button != 1)
          event = MouseEvent(y - 32, x - 32, button == 0 ? 1 : 2, false);
      }
    } else if (key == KEY_MOUSE) {
      MEVENT m;
      if (getmouse(&m) == OK) {
        if (m.bstate & BUTTON1_PRESSED)
          event = MouseEvent(m.y + 1, m.x + 1, 1, false);
        else if (m.bstate & BUTTON3_PRESSED)
          event = MouseEvent(m.y + 1, m.x + 1, 2, false);
        else if (m.bstate & BUTTON1_RELEASED)
          event = MouseEvent(m.y + 1, m.x + 1, 1, true);
        else if (m.bstate & BUTTON3_RELEASED)
          event = MouseEvent(m.y + 1, m.x + 1, 2, true);
      }
    } else {
      event = TranslateKey(true, key).event;
    }
  } else {
    KeyTranslation t = TranslateKey(false, static_cast<int>(wch));
    if (t.stop) {
      RequestStop();
      return true;
    }
    event = t.event;
  }
  // While the window is too small the game gets nothing it could act on
  // unseen.
  if (!tooSmall_) out = event;
  return true;
}

InputEvent TerminalDevice::Poll() {
  if (restored_ || suspended_) return {};
  // A person types a few keys a second: after a look that found nothing the
  // terminal is looked at again only some milliseconds later, not at every
  // pitch of a game played at full speed. Keys typed in between wait in the
  // terminal's input and are read in order; after a look that found a key
  // the next one looks at once.
  constexpr auto kQuietInterval = std::chrono::milliseconds(4);
  const auto now = std::chrono::steady_clock::now();
  if (lastLookQuiet_ && now - lastQuietLook_ < kQuietInterval) return {};
  set_term(screen_);
  InputEvent e;
  while (!StopRequested() && ReadOnce(0, e))
    if (e.kind != InputEvent::Kind::None) {
      lastLookQuiet_ = false;
      return e;
    }
  lastLookQuiet_ = true;
  lastQuietLook_ = now;
  return {};
}

InputEvent TerminalDevice::Wait(int timeoutMs) {
  if (restored_ || suspended_) return {};
  set_term(screen_);
  const int64_t deadline = NowMs() + std::max(timeoutMs, 0);
  bool first = true;
  for (;;) {
    if (StopRequested()) return {};
    // Wake at least every 100 ms to see a stop request.
    int slice = 100;
    if (timeoutMs >= 0) {
      int64_t left = deadline - NowMs();
      if (left <= 0 && !first) return {};
      slice = static_cast<int>(std::clamp<int64_t>(left, 0, 100));
    }
    first = false;
    InputEvent e;
    if (ReadOnce(slice, e) && e.kind != InputEvent::Kind::None) return e;
  }
}

}  // namespace platform

// term.h defines short macros (lines, columns, ...): it comes last.
#include <term.h>

bool platform::TerminfoKnows(const char* termName, int fd) {
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(termName, fd, &status) != OK) {
    set_curterm(previous);
    return false;
  }
  TERMINAL* probe = set_curterm(previous);
  del_curterm(probe);
  return true;
}
