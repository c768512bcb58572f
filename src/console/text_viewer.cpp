#include "console/text_viewer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/format.h"

ListHeaderSource listHeaderSource;

namespace {

constexpr int kBlockLines = 815;  // lines of one block of the viewer
constexpr int kMaxBlocks = 1000;  // blocks the viewer can index
constexpr int kLineWidth = 210;   // characters kept of each line
constexpr char kFormFeed = '\x0C';
constexpr const char* kPrintingNote = "Sending to the printer.";

// Characters from..from+n-1 (counted from 1) of the line, padded with blanks
// to n, so that a console wider than the kept line never reads past it.
std::string Slice(const std::string& line, int from, int n) {
  std::string s;
  if (n <= 0) return s;
  const size_t start = static_cast<size_t>(std::max(from, 1) - 1);
  if (start < line.size()) s = line.substr(start, static_cast<size_t>(n));
  s.resize(static_cast<size_t>(n), ' ');
  return s;
}

std::string Pad(std::string s, int n) {
  s.resize(static_cast<size_t>(std::max(n, 0)), ' ');
  return s;
}

// A text file read line by line from any recorded position. Lines end at LF,
// CR LF or CR; only the first kLineWidth characters of a line are kept.
class BlockFile {
 public:
  bool Open(const std::string& path) {
    in_.open(path, std::ios::binary);
    pos_ = 0;
    return in_.is_open();
  }
  int64_t Position() const { return pos_; }
  void Seek(int64_t pos) {
    in_.clear();
    in_.rdbuf()->pubseekpos(pos);
    pos_ = pos;
  }
  bool NextLine(std::string& line) {
    line.clear();
    std::streambuf* sb = in_.rdbuf();
    int c = sb->sbumpc();
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof()) {
      ++pos_;
      if (c == '\n') break;
      if (c == '\r') {
        if (sb->sgetc() == '\n') {
          sb->sbumpc();
          ++pos_;
        }
        break;
      }
      if (line.size() < static_cast<size_t>(kLineWidth)) line.push_back(static_cast<char>(c));
      c = sb->sbumpc();
    }
    return true;
  }

 private:
  std::ifstream in_;
  int64_t pos_ = 0;
};

// Mouse reporting with releases while the viewer runs; back to presses and
// double clicks when it ends, however it ends.
struct ReleaseReporting {
  ReleaseReporting() { SetMouseInput(true, true); }
  ~ReleaseReporting() { SetMouseInput(true, false); }
};

class Viewer {
 public:
  explicit Viewer(std::string shownName) : name_(std::move(shownName)) {}

  bool Open(const std::string& path) {
    path_ = path;
    return file_.Open(path);
  }

  // Records the position of the first line of each block and keeps block 1.
  void Index() {
    std::string line;
    total_ = 0;
    while (true) {
      const int64_t at = file_.Position();
      if (!file_.NextLine(line)) break;
      const long n = total_ + 1;
      if ((n - 1) % kBlockLines == 0) {
        if (static_cast<long>(blockStart_.size()) >= kMaxBlocks) {
          limit_ = true;
          break;
        }
        blockStart_.push_back(at);
      }
      if (n <= kBlockLines) buffer_.push_back(line);
      total_ = n;
    }
    heldBlock_ = 1;
  }

  void BuildBar() {
    std::string bar = "[X]:Close [";
    bar += '\x1E';
    bar += ' ';
    bar += '\x1F';
    bar += "]:PageUp/Dn  [< >] [u d] [T]op [B]ot [P]rint [S]aveAs ";
    bar += '\xC3';
    bar += BareName(name_);
    auto put = [&](int pos, const std::string& glyph) {
      if (!glyph.empty()) bar[static_cast<size_t>(pos - 1)] = glyph[0];
    };
    put(2, glyphs.GlyphClose);
    put(12, glyphs.GlyphTriUp);
    put(14, glyphs.GlyphTriDown);
    put(29, glyphs.GlyphTriLeft);
    put(31, glyphs.GlyphTriRight);
    put(35, glyphs.GlyphArrowUp);
    put(37, glyphs.GlyphArrowDown);
    bar_ = Pad(bar, screen.ConsoleCols);
  }

  void Run() {
    BuildBar();
    PrintAt(screen.ConsoleRows, 1, bar_, ColorAttr(0, 7));
    SetCurrentColor(colors.MutedFore, colors.MutedBack);
    ShowCursor(false);
    ReleaseReporting releases;

    bool redraw = true;
    bool autoRepeat = false;
    int lastKey = 0;
    while (true) {
      if (redraw) {
        Draw();
        if (autoRepeat) {
          // Holding the button: the first event (the release) ends the repeat
          // and is dropped. Waiting here also takes the place of dropping one
          // pending event, so a release that came at once is never lost.
          AutoRepeat(lastKey);
        } else {
          PollEvent();  // one key typed ahead is dropped
        }
      }
      autoRepeat = false;

      platform::InputEvent e = ReadEvent();
      int k = 0;
      if (e.kind == platform::InputEvent::Kind::Key) {
        k = e.code;
      } else if (e.kind == platform::InputEvent::Kind::Extended) {
        k = -e.code;
      } else if (e.kind == platform::InputEvent::Kind::Mouse) {
        if (e.release) {
          redraw = false;
          continue;
        }
        if (e.row == screen.ConsoleRows) FlashText(e.row, e.col, 1, 2, 100, colors.SelectColor);
        k = KeyOfClick(CharAt(e.row, e.col));
        autoRepeat = true;
      } else {
        redraw = false;
        continue;
      }
      lastKey = k;

      redraw = true;
      const int u = UpperKey(k);
      if (k == KEY_PGDN || k == KEY_PGUP || k == KEY_DOWN || k == KEY_UP) {
        if (!Move(k)) {
          ErrorBeep();
          redraw = false;
        }
      } else if (k == KEY_LEFT) {
        if (firstCol_ - 10 > 0) firstCol_ -= 10;
      } else if (k == KEY_RIGHT) {
        if (firstCol_ + 10 < kLineWidth - screen.ConsoleCols) firstCol_ += 10;
      } else if (u == 'T') {
        first_ = 1;
      } else if (u == 'B') {
        first_ = total_ - (TextRows() - 1);
        if (first_ <= 0) first_ = 1;
      } else if (u == 'P') {
        Print();
        autoRepeat = false;
      } else if (u == 'S') {
        SaveAs();
      } else if (k == KEY_ESC) {
        break;
      }
    }
  }

 private:
  static std::string BareName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
  }

  int TextRows() const { return screen.ConsoleRows - 1; }

  int KeyOfClick(int ch) const {
    if (ch == GlyphCode(glyphs.GlyphClose)) return KEY_ESC;
    if (ch == GlyphCode(glyphs.GlyphTriDown)) return KEY_PGDN;
    if (ch == GlyphCode(glyphs.GlyphTriUp)) return KEY_PGUP;
    if (ch == GlyphCode(glyphs.GlyphArrowDown)) return KEY_DOWN;
    if (ch == GlyphCode(glyphs.GlyphArrowUp)) return KEY_UP;
    if (ch == GlyphCode(glyphs.GlyphTriLeft)) return KEY_LEFT;
    if (ch == GlyphCode(glyphs.GlyphTriRight)) return KEY_RIGHT;
    return ch;
  }

  // The page and line moves; false when the move would leave the file.
  bool Move(int k) {
    const int page = TextRows();
    switch (k) {
      case KEY_PGDN:
        if (first_ + page > total_) return false;
        first_ += page;
        return true;
      case KEY_PGUP:
        if (first_ == 1) return false;
        first_ = std::max(1L, first_ - page);
        return true;
      case KEY_DOWN:
        if (first_ + 1 > total_) return false;
        ++first_;
        return true;
      case KEY_UP:
        if (first_ <= 1) return false;
        --first_;
        return true;
      default:
        return false;
    }
  }

  // Repeats the last page or line move while the button is held. It stops at
  // the first event, and when the move has reached the end of the file (the
  // release that follows is then passed over by the key loop).
  void AutoRepeat(int k) {
    if (k != KEY_PGDN && k != KEY_PGUP && k != KEY_DOWN && k != KEY_UP) return;
    if (ReadEvent(200).kind != platform::InputEvent::Kind::None) return;
    while (true) {
      if (ReadEvent(180).kind != platform::InputEvent::Kind::None) return;
      if (!Move(k)) return;
      Draw();
    }
  }

  const std::string& LineAt(long n) {
    const int block = static_cast<int>((n - 1) / kBlockLines) + 1;
    if (block != heldBlock_) {
      buffer_.clear();
      file_.Seek(blockStart_[static_cast<size_t>(block - 1)]);
      std::string line;
      for (int i = 0; i < kBlockLines && file_.NextLine(line); ++i) buffer_.push_back(line);
      heldBlock_ = block;
    }
    static const std::string kNone;
    const size_t i = static_cast<size_t>((n - 1) % kBlockLines);
    return i < buffer_.size() ? buffer_[i] : kNone;
  }

  void Draw() {
    const int cols = screen.ConsoleCols;
    const bool batch = screen.ConsoleRows == 25 && cols == 80;
    if (batch) BeginScreenBatch();
    for (int row = 1; row <= TextRows(); ++row) {
      const long n = first_ + row - 1;
      if (n > total_) {
        // The end marker, and blank rows down to the command bar.
        PrintAt(row, 1, Pad(limit_ ? "<File Size Limit Exceeded>" : "<End of File>", cols),
                colors.TextColor);
        for (int r = row + 1; r <= TextRows(); ++r)
          PrintAt(r, 1, std::string(static_cast<size_t>(cols), ' '), colors.MutedColor);
        break;
      }
      // Every byte of the line is shown as its character cell, control
      // codes too: the console device draws them as glyphs.
      const std::string& line = LineAt(n);
      if (!line.empty() && line[0] == kFormFeed) {
        PrintAt(row, 1, Pad("<New Page>", cols), colors.TextColor);
      } else if (!line.empty() && line[0] == '~') {
        PrintAt(row, 1, Slice(line, firstCol_ + 1, cols), colors.SelectColor);
      } else {
        PrintAt(row, 1, Slice(line, firstCol_, cols), colors.MutedColor);
      }
    }
    if (batch) EndScreenBatch();
  }

  void Print() {
    int ignored = 0;
    PopupMessage(screen.ScreenTop + 13, screen.ScreenLeft + 30, kPrintingNote,
                 colors.MessageBoxColor, 1, ignored);
    std::string message;
    if (!platform::PrintFile(path_, &message)) ShowMessageWindow(message);
  }

  // The same file on disk, whatever the spelling ("./X", another case, a link).
  static bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
  }

  void SaveAs() {
    const int top = screen.ScreenTop, left = screen.ScreenLeft;
    DrawWindowFrame(top + 12, left + 22, top + 14, left + 58, colors.TextColor, "Save As...",
                    "ENTER:Save   ESC:Cancel", true, false, 0);
    int keyOut = 0, mouseCol = 0, mouseRow = 0;
    const std::string typed =
        EditField(false, KEY_ENTER, 0, 0, keyOut, colors.SelectFore, colors.SelectBack, top + 13,
                  left + 24, 32, " E", 0, 0, TrimRight(name_), mouseCol, mouseRow);
    ShowCursor(false);
    if (typed == CancelledFieldText) return;
    const std::string newName = TrimRight(typed);
    if (newName.empty() || UpperAscii(newName) == UpperAscii(TrimRight(name_))) return;

    // Another spelling of the file shown: copying it onto itself would only
    // risk the file, so nothing is done.
    if (std::optional<std::string> existing = platform::ResolvePath(newName);
        existing && SameFile(*existing, path_)) {
      ShowMessageWindow(newName + " is the file shown: nothing was saved.");
      return;
    }
    Sleep(500);
    std::string bytes;
    platform::Status status = platform::ReadFileBytes(path_, bytes);
    if (status) status = platform::AtomicReplaceFile(newName, bytes);
    Sleep(500);
    if (!status) ShowMessageWindow("Save As failed: " + status.message());
  }

  std::string name_;
  std::string path_;
  BlockFile file_;
  std::vector<int64_t> blockStart_;  // position of the first line of blocks 1..
  std::vector<std::string> buffer_;  // the lines of the block held
  int heldBlock_ = 0;
  long total_ = 0;
  long first_ = 1;
  int firstCol_ = 1;
  bool limit_ = false;
  std::string bar_;
};

std::tm LocalNow() {
  if (listHeaderSource.LocalTime) return listHeaderSource.LocalTime();
  std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace

void ViewTextFile(const std::string& fileName) {
  std::optional<std::string> path = platform::ResolvePath(fileName);
  if (!path || !platform::FileExists(*path)) {
    WriteAtCursor(fileName + " not found in the current directory.");
    return;
  }
  Viewer viewer(fileName);
  if (!viewer.Open(*path)) {
    WriteAtCursor(fileName + " not found in the current directory.");
    return;
  }
  viewer.Index();
  viewer.Run();
}

std::vector<std::string> ListHeaderLines() {
  const std::tm now = LocalNow();
  const long games = listHeaderSource.GamesPlayed ? listHeaderSource.GamesPlayed() : 0;
  const std::string date =
      listHeaderSource.ScheduleDate ? TrimRight(listHeaderSource.ScheduleDate()) : "";
  auto lineScore = [](int team) {
    return listHeaderSource.LineScoreText ? listHeaderSource.LineScoreText(team) : std::string();
  };

  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d", now.tm_mon + 1, now.tm_mday,
                now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
  std::string dateLine =
      std::string(stamp) + "  # " + std::to_string(games + 1) + " " + std::string(25, '-');
  dateLine += date.empty() ? std::string(10, '-') + " " : " " + date;

  const std::string visitor = lineScore(1), home = lineScore(2);
  const size_t lead = visitor.size() > 7 ? visitor.size() - 7 : 0;
  return {" ", dateLine, " ", std::string(lead, ' ') + "R  H  E", visitor, home, " "};
}

bool PrintList(const std::vector<std::string>& lines, int count, const std::string& target,
               bool append, std::string* failure) {
  const auto fail = [failure](const std::string& message) {
    if (failure)
      *failure = message;
    else
      ShowMessageWindow(message);
    return false;
  };
  if (target < std::string("!")) return false;
  const bool printer = UpperAscii(target.substr(0, 3)) == "LPT";
  const std::string path = printer ? std::string("~LIST.TMP") : target;

  std::string bytes;
  for (const std::string& h : ListHeaderLines()) bytes += h + "\r\n";
  count = std::clamp(count, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  for (int i = 1; i <= count; ++i) {
    std::string line = TrimRight(lines[static_cast<size_t>(i)]);
    if (!line.empty() && line[0] == '~') line.erase(0, 1);
    bytes += line + "\r\n";
  }

  platform::Status status;
  if (append && !printer) {
    platform::TextWriter writer;
    status = writer.Open(path, platform::WriteMode::Append);
    if (status) status = writer.Write(bytes);
    const platform::Status closed = writer.Close();
    if (status) status = closed;
  } else {
    status = platform::AtomicReplaceFile(path, bytes);
  }
  if (!status) return fail("The list was not written: " + status.message());
  if (!printer) return true;

  int ignored = 0;
  PopupMessage(screen.ScreenTop + 13, screen.ScreenLeft + 30, kPrintingNote, colors.MessageBoxColor,
               1, ignored);
  std::string message;
  if (!platform::PrintFile(platform::PathForWrite(path), &message)) return fail(message);
  return true;
}

std::string QuoteApostrophes(const std::string& text) {
  std::string s = text;
  std::replace(s.begin(), s.end(), '\'', '"');
  return s;
}
