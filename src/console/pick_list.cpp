#include "console/pick_list.h"

#include <algorithm>
#include <stdexcept>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "shell/settings.h"
#include "text/format.h"

PickListsState pickLists;

namespace {

constexpr int kOrdinary = 0, kView = 1, kDrawOnly = 2;
constexpr char kRuleChar = '\xC4';

// The text cut or padded with blanks to exactly width characters.
std::string LeftJustify(const std::string& text, int width) {
  if (width <= 0) return "";
  std::string s = text.substr(0, std::min(text.size(), static_cast<size_t>(width)));
  s.resize(static_cast<size_t>(width), ' ');
  return s;
}

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Flashes a clicked cell: twice, 100 ms, in its own attribute.
void FlashCell(const platform::InputEvent& e) {
  FlashText(e.row, e.col, 1, 2, 100, 0);
}

// A page is drawn in one batch on a 25 x 80 console; the batch is written out
// also when the drawing fails half-way (an entry missing from the list).
class PageBatch {
 public:
  PageBatch() : on_(screen.ConsoleRows == 25 && screen.ConsoleCols == 80 && !BatchOpen()) {
    if (on_) BeginScreenBatch();
  }
  ~PageBatch() { End(); }
  PageBatch(const PageBatch&) = delete;
  PageBatch& operator=(const PageBatch&) = delete;
  void End() {
    if (on_) EndScreenBatch();
    on_ = false;
  }

 private:
  bool on_;
};

// What the two lists share: the layout of the cells, the page table and the
// key rules that are the same for both.
class ListRun {
 public:
  ListRun(PickListState& st, int rows, int columns, int width, int top, int left, int bottom,
          int right, int itemColor, int selectColor)
      : st_(st),
        rows_(rows),
        width_(width),
        top_(top),
        left_(left),
        bottom_(bottom),
        right_(right),
        itemColor_(itemColor),
        selectColor_(selectColor) {
    // A window of no rows (or no columns) has no cells at all.
    cells_ = (rows > 0 && columns > 0) ? rows * columns : 0;
  }
  virtual ~ListRun() = default;

  int CellRow(int n) const { return top_ + n - rows_ * ((n - 1) / rows_); }
  int CellCol(int n) const { return left_ + 2 + (width_ + 2) * ((n - 1) / rows_); }
  int FirstLine() const { return std::max(1, st_.pageStart[std::clamp(st_.page, 1, 99)]); }
  bool CellFilled(int n) const { return n >= 1 && n <= st_.filled; }

  void StartFresh(int cell) {
    st_.pageStart.fill(0);
    st_.pageStart[1] = 1;
    st_.page = 1;
    st_.cell = cell;
    st_.highRow = st_.highCol = 0;
  }

  // After a resume the caller may pass a smaller window: keep the state
  // inside this one.
  void ClampState() {
    st_.filled = std::clamp(st_.filled, 0, cells_);
    st_.page = std::clamp(st_.page, 1, PickListState::kMaxPages);
    if (st_.cell < 1) st_.cell = 1;
  }

  virtual void Draw() = 0;
  virtual void MoveHighlight() = 0;
  // Passing over disabled lines and rules (PickList only).
  virtual void PassOver(int direction) {}

  // The index the choosing keys return: nothing on a page without lines, on
  // an empty cell or in a window without cells.
  virtual int Choose(int count) const {
    if (cells_ == 0 || !CellFilled(st_.cell)) return 0;
    return std::min(FirstLine() + st_.cell - 1, count);
  }

  // The cursor and page keys; true when the key was one of them.
  bool MoveKey(int k) {
    switch (k) {
      case KEY_UP:
        if (st_.cell > 1 && cells_ > 0) {
          --st_.cell;
          MoveHighlight();
          PassOver(-1);
        }
        return true;
      case KEY_DOWN:
        if (st_.cell < st_.filled) {
          ++st_.cell;
          MoveHighlight();
          PassOver(+1);
        }
        return true;
      case KEY_LEFT:
        if (cells_ > 0 && st_.cell > rows_) {
          st_.cell -= rows_;
          MoveHighlight();
        }
        return true;
      case KEY_RIGHT:
        if (cells_ > 0 && CellFilled(st_.cell + rows_)) {
          st_.cell += rows_;
          MoveHighlight();
        }
        return true;
      case KEY_PGUP:
        if (st_.page > 1) --st_.page;
        st_.cell = 1;
        Draw();
        return true;
      case KEY_PGDN:
        if (!st_.lastPage) {
          const int next = FirstLine() + st_.filled;
          if (st_.page < PickListState::kMaxPages) ++st_.page;
          st_.pageStart[st_.page] = next;
          st_.cell = 1;
          Draw();
        }
        return true;
      default:
        return false;
    }
  }

  bool StrictlyInside(int row, int col) const {
    return left_ < col && col < right_ && top_ < row && row < bottom_;
  }
  bool Outside(int row, int col) const {
    return row < top_ || row > bottom_ || col < left_ || col > right_;
  }

  // A click inside the frame: moves the current cell to the cell under the
  // pointer (limited to the filled cells). False when the click lands on no
  // line: the page shows none, or the pointer is below the last row of cells.
  bool ClickCell(int row, int col) {
    if (cells_ == 0 || st_.filled == 0) return false;
    if (row - top_ > rows_) return false;
    int n = (row - top_) + rows_ * FloorDiv(col - left_ - 2, width_ + 2);
    st_.cell = std::clamp(n, 1, st_.filled);
    return true;
  }

 protected:
  PickListState& st_;
  int rows_, width_, top_, left_, bottom_, right_;
  int itemColor_, selectColor_;
  int cells_ = 0;
};

class PickListRun final : public ListRun {
 public:
  PickListRun(const std::vector<std::string>& lines, int count, int rows, int columns, int width,
              int top, int left, int bottom, int right, int itemColor, int selectColor)
      : ListRun(pickLists.pick, rows, columns, width, top, left, bottom, right, itemColor,
                selectColor),
        lines_(lines),
        count_(count) {}

  const std::string& LineOf(int i) const {
    static const std::string kNone;
    return (i >= 1 && i < static_cast<int>(lines_.size())) ? lines_[static_cast<size_t>(i)] : kNone;
  }

  void Draw() override {
    PageBatch batch;
    st_.savedAttr = itemColor_;
    st_.highRow = st_.highCol = 0;
    const int first = FirstLine();
    int cur = st_.cell;
    int n = 1;
    for (; n <= cells_ && first + n - 1 <= count_; ++n) {
      std::string text = LineOf(first + n - 1);
      int color = itemColor_;
      const int row = CellRow(n), col = CellCol(n);
      if (st_.mode == kOrdinary && n == cur) {
        color = selectColor_;
        st_.highRow = row;
        st_.highCol = col;
      }
      if (st_.mode != kOrdinary && !text.empty() && text[0] == '~') {
        color = colors.TextColor;
        text.erase(0, 1);
      } else if (!text.empty() && text[0] == '%') {
        color = colors.DisabledItemColor;
        text.erase(0, 1);
        if (n == cur) {
          // The highlight lands on the next line drawn.
          ++cur;
          if (st_.highRow == row && st_.highCol == col) st_.highRow = st_.highCol = 0;
        }
      }
      PrintAt(row, col, LeftJustify(text, width_), color);
    }
    st_.filled = n - 1;
    st_.lastPage = st_.filled < cells_ || cells_ == 0;
    for (; n <= cells_; ++n)
      PrintAt(CellRow(n), CellCol(n), std::string(width_ > 0 ? width_ : 0, ' '), itemColor_);
    st_.cell = cur;
    batch.End();

    // The disabled lines ran to the end of the page: the highlight goes round
    // to the first line that can be chosen (or nowhere, when none can).
    if (st_.mode == kOrdinary && st_.filled > 0 && st_.cell > st_.filled) {
      st_.cell = 1;
      MoveHighlight();
      PassOver(+1);
    }
  }

  void MoveHighlight() override {
    if (st_.mode != kOrdinary || !CellFilled(st_.cell)) return;
    if (st_.highRow > 0) ColorAt(st_.highRow, st_.highCol, width_, st_.savedAttr);
    const int row = CellRow(st_.cell), col = CellCol(st_.cell);
    st_.savedAttr = AttrAt(row, col);
    ColorAt(row, col, width_, selectColor_);
    st_.highRow = row;
    st_.highCol = col;
  }

  bool PassedOver() const {
    if (st_.savedAttr == colors.DisabledItemColor) return true;
    if (width_ <= 0) return false;
    return TextAt(CellRow(st_.cell), CellCol(st_.cell), width_) ==
           std::string(static_cast<size_t>(width_), kRuleChar);
  }

  // Steps over disabled lines and rules, round the page; stops after one full
  // round, so a page with nothing to choose cannot hold the list for ever.
  void PassOver(int direction) override {
    if (st_.mode != kOrdinary || !CellFilled(st_.cell)) return;
    for (int steps = 0; steps < st_.filled && PassedOver(); ++steps) {
      st_.cell += direction;
      if (st_.cell < 1) st_.cell = st_.filled;
      if (st_.cell > st_.filled) st_.cell = 1;
      MoveHighlight();
    }
    if (PassedOver() && st_.highRow > 0) {
      // Nothing on this page can be chosen: no highlight at all.
      ColorAt(st_.highRow, st_.highCol, width_, st_.savedAttr);
      st_.highRow = st_.highCol = 0;
    }
  }

  int Choose(int count) const override {
    int index = ListRun::Choose(count);
    if (index > 0) {
      const std::string& line = LineOf(index);
      if (!line.empty() && line[0] == '%') return 0;  // a disabled line is never chosen
    }
    return index;
  }

 private:
  const std::vector<std::string>& lines_;
  int count_;
};

class SlotListRun final : public ListRun {
 public:
  SlotListRun(const std::vector<SlotListEntry>& entries, int count, int rows, int columns,
              int width, int top, int left, int bottom, int right, int itemColor, int selectColor)
      : ListRun(pickLists.slot, rows, columns, width, top, left, bottom, right, itemColor,
                selectColor),
        entries_(entries),
        count_(count) {}

  void Draw() override {
    PageBatch batch;
    st_.highRow = st_.highCol = 0;
    const int first = FirstLine();
    int n = 1;
    for (; n <= cells_ && first + n - 1 <= count_; ++n) {
      const std::string& text = entries_.at(static_cast<size_t>(first + n - 1)).Text;
      int color = itemColor_;
      if (n == st_.cell) {
        color = selectColor_;
        st_.highRow = CellRow(n);
        st_.highCol = CellCol(n);
      }
      PrintAt(CellRow(n), CellCol(n), LeftJustify(text, width_), color);
    }
    st_.filled = n - 1;
    st_.lastPage = st_.filled < cells_ || cells_ == 0;
    for (; n <= cells_; ++n)
      PrintAt(CellRow(n), CellCol(n), std::string(width_ > 0 ? width_ : 0, ' '), itemColor_);
  }

  void MoveHighlight() override {
    if (!CellFilled(st_.cell)) return;
    if (st_.highRow > 0) ColorAt(st_.highRow, st_.highCol, width_, itemColor_);
    st_.highRow = CellRow(st_.cell);
    st_.highCol = CellCol(st_.cell);
    ColorAt(st_.highRow, st_.highCol, width_, selectColor_);
  }

 private:
  const std::vector<SlotListEntry>& entries_;
  int count_;
};

}  // namespace

void PickList(const std::vector<std::string>& lines, int count, int rows, int columns, int width,
              int top, int left, int bottom, int right, int itemColor, int selectColor, int& chosen,
              int& key, const std::string& printFile, bool& mouseUsed, std::string& mouseChar) {
  PickListState& st = pickLists.pick;
  count = std::clamp(count, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  PickListRun list(lines, count, rows, columns, width, top, left, bottom, right, itemColor,
                   selectColor);
  chosen = 0;
  mouseUsed = false;

  auto finish = [&]() {
    LocateCursor(1, 1);
    st.mode = kOrdinary;
  };

  if (key == KEY_REFRESH) {
    // Resume where the list stood; the caller has put the screen back.
    st.mode = kOrdinary;
    list.ClampState();
  } else {
    st.mode = key == KEY_DRAW_ONLY ? kDrawOnly : key == KEY_VIEW_ONLY ? kView : kOrdinary;
    list.StartFresh(1);
    list.Draw();
    if (st.mode == kDrawOnly) {
      finish();
      return;
    }
  }

  const int dot = GlyphCode(glyphs.GlyphDot), close = GlyphCode(glyphs.GlyphClose);
  const int triUp = GlyphCode(glyphs.GlyphTriUp), triDown = GlyphCode(glyphs.GlyphTriDown);
  while (true) {
    mouseUsed = false;
    ClearKeyboard();
    platform::InputEvent e = ReadEvent();
    int k = 0;
    if (e.kind == platform::InputEvent::Kind::Key) {
      k = e.code;
    } else if (e.kind == platform::InputEvent::Kind::Extended) {
      k = -e.code;
    } else if (e.kind == platform::InputEvent::Kind::Mouse && !e.release) {
      mouseUsed = true;
      const int ch = CharAt(e.row, e.col);
      mouseChar = std::string(1, static_cast<char>(ch));
      if (ch == dot) {
        FlashCell(e);
        k = KEY_ESC;
      } else if (ch == close) {
        FlashCell(e);
        k = KEY_ENTER;
      } else if (list.StrictlyInside(e.row, e.col)) {
        if (!list.ClickCell(e.row, e.col)) continue;
        list.MoveHighlight();
        list.PassOver(+1);
        if (!e.doubleClick) continue;
        k = KEY_ENTER;
      } else if (list.Outside(e.row, e.col)) {
        k = KEY_ESC;
      } else if (std::string("VEANFPQ").find(static_cast<char>(ch)) != std::string::npos &&
                 ch != 0) {
        FlashCell(e);
        k = ch;
      } else if (ch == triDown) {
        FlashCell(e);
        k = KEY_PGDN;
      } else if (ch == triUp) {
        FlashCell(e);
        k = KEY_PGUP;
      } else {
        k = KEY_ESC;
      }
    } else {
      continue;
    }

    const int u = UpperKey(k);
    if (u == KEY_ENTER || u == KEY_DEL || u == 'V' || u == 'E' || u == 'A') {
      chosen = list.Choose(count);
      key = k;
      break;
    }
    if (u == 'N' || u == 'Q' || u == KEY_ESC || u == KEY_F3 || u == KEY_F10 || u == KEY_F4) {
      chosen = 0;
      key = k;
      break;
    }
    if (list.MoveKey(k)) continue;
    if (u == 'P') {
      PrintList(lines, count, "LPT1", false);
    } else if (u == 'F' && printFile > std::string("!")) {
      const std::string path = settings.WritePath + printFile;
      if (PrintList(lines, count, path, true)) {
        int ignored = 0;
        PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 26, " Screen dumped to: " + path,
                     colors.MessageBoxColor, 2, ignored);
      }
    }
    // Any other key is ignored.
  }
  finish();
}

void PickFrPL(const std::vector<SlotListEntry>& entries, int count, int rows, int columns,
              int width, int top, int left, int bottom, int right, int itemColor, int selectColor,
              int& chosen, int& key, int keepHighlight) {
  PickListState& st = pickLists.slot;
  try {
    SlotListRun list(entries, count, rows, columns, width, top, left, bottom, right, itemColor,
                     selectColor);
    if (key == KEY_REFRESH) {
      list.ClampState();
    } else {
      list.StartFresh(keepHighlight != 0 ? std::max(1, st.cell) : 1);
      list.Draw();
      if (st.filled > 0 && st.cell > st.filled) {
        // The kept cell is past the entries of a shorter list.
        st.cell = st.filled;
        list.MoveHighlight();
      }
    }

    const int dot = GlyphCode(glyphs.GlyphDot), close = GlyphCode(glyphs.GlyphClose);
    const int triUp = GlyphCode(glyphs.GlyphTriUp), triDown = GlyphCode(glyphs.GlyphTriDown);
    while (true) {
      platform::InputEvent e = ReadEvent();
      int k = 0;
      if (e.kind == platform::InputEvent::Kind::Key) {
        k = e.code;
      } else if (e.kind == platform::InputEvent::Kind::Extended) {
        k = -e.code;
      } else if (e.kind == platform::InputEvent::Kind::Mouse && !e.release) {
        const int ch = CharAt(e.row, e.col);
        if (ch == dot) {
          k = KEY_ESC;
        } else if (ch == close) {
          k = KEY_ENTER;
        } else if (list.StrictlyInside(e.row, e.col)) {
          if (!list.ClickCell(e.row, e.col)) continue;
          list.MoveHighlight();
          if (!e.doubleClick) continue;
          k = KEY_ENTER;
        } else if (list.Outside(e.row, e.col)) {
          k = KEY_ESC;
        } else if (std::string("VEANFP").find(static_cast<char>(ch)) != std::string::npos &&
                   ch != 0) {
          FlashCell(e);
          continue;  // keys this list does not have
        } else if (ch == 'Q') {
          FlashCell(e);
          k = 'Q';
        } else if (ch == triDown) {
          FlashCell(e);
          k = KEY_PGDN;
        } else if (ch == triUp) {
          FlashCell(e);
          k = KEY_PGUP;
        } else {
          k = KEY_ESC;
        }
      } else {
        continue;
      }

      const int u = UpperKey(k);
      if (u == KEY_ENTER) {
        chosen = list.Choose(count);
        key = k;
        break;
      }
      if (u == 'Q' || u == KEY_ESC || u == KEY_F3) {
        chosen = 0;
        key = k;
        break;
      }
      list.MoveKey(k);  // any other key is ignored
    }
  } catch (const std::exception& ex) {
    // An entry missing from the caller's list is a subscript out of range.
    const int number = dynamic_cast<const std::out_of_range*>(&ex) != nullptr ? 9 : 5;
    PrintAt(10, 30, "ERROR: PickFrPL " + std::to_string(number), colors.TextColor);
    WaitForKey();
  }
  LocateCursor(1, 1);
  st.mode = kOrdinary;
}
