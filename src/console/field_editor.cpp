#include "console/field_editor.h"

#include "console/screen.h"
#include "console/windows.h"

namespace {

constexpr int kFullCursor = 99;  // overwrite mode: a block over the whole cell
constexpr int kHalfCursor = 50;  // insert mode

char TypeChar(std::string_view type, size_t i) {
  return i < type.size() ? type[i] : ' ';
}

bool NumericType(std::string_view type) {
  return TypeChar(type, 0) == 'N';
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool AllBlank(std::string_view s) {
  return s.find_first_not_of(' ') == std::string_view::npos;
}

// The value of a numeric field's text (digits, blanks around them). Returns
// false when blanks stand between the digits ("1 2" is no number) or the
// number is too long to be anywhere near a field's bounds.
bool NumberOf(std::string_view text, long& number) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  if (first == std::string_view::npos) return false;
  number = 0;
  for (size_t i = first; i <= last; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    if (number > 99999999L) return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// One edit: the field's place, its colours and the cursor.
class FieldEdit {
 public:
  FieldEdit(int fore, int back, int row, int col, int width)
      : fore_(fore), back_(back), row_(row), col_(col), width_(width), cursor_(col) {}

  std::string Read() const { return TextAt(row_, col_, width_); }

  // Writes text at the field's first cell in the field's colours; nothing
  // past the field's last cell.
  void Draw(std::string_view text, bool hideCursor) {
    if (hideCursor) ShowCursor(false);
    SetCurrentColor(fore_, back_);
    LocateCursor(row_, col_);
    WriteAtCursor(text.substr(0, static_cast<size_t>(width_)));
    if (hideCursor) ShowCursor(true);
    Place();
  }

  void PutAtCursor(char c) {
    SetCurrentColor(fore_, back_);
    LocateCursor(row_, cursor_);
    WriteAtCursor(std::string_view(&c, 1));
  }

  void Place() { LocateCursor(row_, cursor_); }

  bool Outside() const { return cursor_ < col_ || cursor_ >= col_ + width_; }
  // Brings a cursor that went out of the field back onto its nearest cell.
  void BackInside() {
    if (cursor_ >= col_ + width_) cursor_ = col_ + width_ - 1;
    if (cursor_ < col_) cursor_ = col_;
    Place();
  }

  int& cursor() { return cursor_; }
  int col() const { return col_; }
  int width() const { return width_; }

 private:
  int fore_, back_, row_, col_, width_;
  int cursor_;
};

}  // namespace

bool IsNumeric(std::string_view text, bool allowBlank, bool allowPoint) {
  for (char c : text) {
    if (c >= '0' && c <= '9') continue;
    if (allowBlank && c == ' ') continue;
    if (allowPoint && c == '.') continue;
    return false;
  }
  return true;
}

bool IsValidDate(std::string_view text) {
  auto part = [&](size_t from) {
    return from < text.size() ? text.substr(from, 2) : std::string_view();
  };
  std::string_view month = part(0), day = part(3), year = part(6);
  if (!IsNumeric(month, false, false) || !IsNumeric(day, false, false) ||
      !IsNumeric(year, false, false))
    return false;
  // Compared as texts, as the dates are stored.
  if (month < "01" || month > "12") return false;
  if (day < "01" || day > "31") return false;
  return true;
}

void ValidateFormField(int row, int col, int width, std::string& value, std::string_view type,
                       std::string& result) {
  value = TextAt(row, col, width);
  result = "Y";
  const char rule = TypeChar(type, 1);
  if (rule == 'R' && AllBlank(value)) result = "N";
  if (NumericType(type)) {
    const bool blanksAllowed = rule == 'E' || rule == ' ';
    if (!IsNumeric(value, blanksAllowed, false)) result = "N";
  }
}

bool AcceptField(int row, int col, int width, std::string_view type, long minimum, long maximum,
                 std::string& value) {
  std::string result;
  ValidateFormField(row, col, width, value, type, result);
  if (result == "N") {
    ErrorBeep();
    return false;
  }
  if (NumericType(type) && !AllBlank(value)) {
    long number = 0;
    if (!NumberOf(value, number) || number < minimum || number > maximum) {
      ErrorBeep();
      return false;
    }
  }
  return true;
}

std::string EditField(bool formMode, int exitKey1, int exitKey2, int exitKey3, int& keyOut,
                      int fore, int back, int row, int col, int width, std::string_view type,
                      long minimum, long maximum, std::string_view text, int& mouseCol,
                      int& mouseRow) {
  if (width < 0) width = 0;
  FieldEdit field(fore, back, row, col, width);

  // 1. The field in its colours, blank, then the preset text (cut at the
  // field's edge: cells past it belong to other fields and prompts).
  field.Draw(std::string(static_cast<size_t>(width), ' '), false);
  if (!text.empty()) field.Draw(text, false);
  SetCursorSize(kFullCursor);
  ShowCursor(true);
  field.Place();
  bool insertMode = false;
  bool changed = false;

  // An exit key of 0 stands for "none": no key (not even a NUL typed with
  // Ctrl+Space) may act as it.
  auto isExit = [](int code, int exitKey) { return exitKey != 0 && code == exitKey; };

  std::string value;
  bool done = false;
  auto accept = [&]() {
    if (AcceptField(row, col, width, type, minimum, maximum, value)) done = true;
  };
  auto cancel = [&]() {
    value = CancelledFieldText;
    done = true;
  };
  // The cursor went out of the field: form mode leaves it (when it is
  // valid); otherwise, or when refused, the cursor comes back inside.
  auto leftTheField = [&]() {
    if (formMode) accept();
    if (!done) field.BackInside();
  };

  while (!done) {
    // 2.1 Wait for one event.
    mouseCol = 0;
    mouseRow = 0;
    platform::InputEvent e = ReadEvent();
    int code = 0;
    switch (e.kind) {
      case platform::InputEvent::Kind::Key:
        code = e.code;
        break;
      case platform::InputEvent::Kind::Extended:
        code = -e.code;
        break;
      case platform::InputEvent::Kind::Mouse:
        if (e.release) continue;
        mouseCol = e.col;
        mouseRow = e.row;
        code = formMode ? KEY_MOUSE_CLICK : KEY_ESC;
        break;
      default:
        continue;
    }
    keyOut = code;
    const char typed = code >= 32 && code <= 127 ? Upper(static_cast<char>(code)) : 0;

    // 2.3 Dispatch, first match wins.
    if (!formMode && code == KEY_ESC) {
      const char rule = TypeChar(type, 1);
      if (rule == 'E')
        cancel();
      else if (rule == '?')
        accept();
    } else if (formMode && (isExit(code, exitKey3) || code == KEY_TAB || code == KEY_BACKTAB ||
                            code == KEY_UP || code == KEY_DOWN || code == KEY_MOUSE_CLICK ||
                            isExit(code, exitKey2))) {
      accept();
    } else if (formMode && isExit(code, exitKey1)) {
      cancel();
    } else if (code == KEY_ENTER) {
      accept();
    } else if (code == KEY_DEL) {
      std::string s = field.Read();
      const int p = field.cursor() - col + 1;
      if (p >= 1 && p <= width) {
        s.erase(static_cast<size_t>(p - 1), 1);
        s += ' ';
        changed = true;
      }
      field.Draw(s, true);
    } else if (code == KEY_INS) {
      insertMode = !insertMode;
      SetCursorSize(insertMode ? kHalfCursor : kFullCursor);
    } else if (code == KEY_LEFT && field.cursor() > 1) {
      --field.cursor();
      field.Place();
      if (field.Outside()) leftTheField();
    } else if (code == KEY_RIGHT && field.cursor() < screen.ConsoleCols) {
      ++field.cursor();
      field.Place();
      if (field.Outside()) leftTheField();
    } else if (code == KEY_BACKSPACE) {
      if (!field.Outside()) field.PutAtCursor(' ');
      changed = true;
      --field.cursor();
      field.Place();
      if (field.Outside()) leftTheField();
    } else if (typed == 0) {
      ErrorBeep();
    } else {
      changed = true;
      if (insertMode) {
        std::string s = field.Read();
        const size_t p = static_cast<size_t>(field.cursor() - col);
        if (p <= s.size()) s.insert(p, 1, typed);
        s.resize(static_cast<size_t>(width), ' ');
        field.Draw(s, true);
      } else if (!field.Outside()) {
        field.PutAtCursor(typed);
      }
      ++field.cursor();
      field.Place();
      if (field.Outside()) leftTheField();
    }
  }

  // 3. Cursor off; a long preset that was never touched comes back whole.
  ShowCursor(false);
  if (value != CancelledFieldText && !changed && static_cast<int>(text.size()) > width)
    return std::string(text);
  return value;
}
