/*
 * Lists the live records of a fixed-length record file in a window, edits one record in a form on
 * top of it, and sorts the file in place. The list is redrawn from the disk after a form, a sort
 * or a deletion, so the file is the shared state between list and form. While a form is open, the
 * screen holds the text of the current field; it reaches the record in memory only when the field
 * passes its check, and the file only when the form ends. Changes to the file go through one
 * replace step that writes all the records anew, with any partial last record behind them.
 */
#include "console/record_browser.h"

#include <algorithm>
#include <cctype>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"

namespace {

// Bounds the table of page starts, which is indexed by page number from 1.
constexpr int kPageLimit = 100;
// Bounds the lines of one page, however large the window is, because the table from line to record
// has this many entries.
constexpr int kLineLimit = 120;

// Both coordinates must be set; an entry with either one 0 is passed over by the cursor and by
// clicks.
bool IsInput(const RecordFields& f, int i) {
  return f.FieldRows[i] != 0 && f.FieldCols[i] != 0;
}

bool OnConsole(int row, int col) {
  return row >= 1 && row <= 25 && col >= 1 && col <= 79;
}

// The next input field after `from` (0: the first), wrapping; 0 when none.
int BrowseNextField(const RecordFields& f, int from) {
  // The modulo wraps from the last field to the first: with 5 fields and `from` 4 the steps try 5,
  // 1, 2, 3 and finally 4. The last step comes back to `from` itself, so a form's only input field
  // is its own successor. With no fields the loop doesn't run, and nothing is divided by 0.
  for (int step = 1; step <= f.Count; ++step) {
    const int i = (from + step - 1) % f.Count + 1;
    if (IsInput(f, i)) return i;
  }
  return 0;
}

// The next input field; for Enter one on another row when there is one (a
// form whose fields share one row takes the next field).
int RecordFormNextField(const RecordFields& f, int current, bool otherRow) {
  // Walks the input fields in table order and takes the first that qualifies. After a full round
  // without another row, the call at the end ignores the row.
  int i = current;
  for (int step = 0; step < f.Count; ++step) {
    i = BrowseNextField(f, i);
    if (!otherRow || f.FieldRows[i] != f.FieldRows[current]) return i;
  }
  return BrowseNextField(f, current);
}

// Steps back in table order, wrapping from 1 to the last field, with no regard to rows. The final
// step reaches `current` again, so a single input field keeps the cursor.
int RecordFormPrevField(const RecordFields& f, int current) {
  int i = current;
  for (int step = 0; step < f.Count; ++step) {
    i = i <= 1 ? f.Count : i - 1;
    if (IsInput(f, i)) return i;
  }
  return current;
}

// The result is padded to the field's width even when the record ends earlier, so that painting it
// covers the whole field. A record column of 0 counts as 1.
std::string FieldText(const std::string& record, const RecordFields& f, int i) {
  const size_t at = static_cast<size_t>(std::max(1, f.RecordCols[i]) - 1);
  std::string text = at < record.size() ? record.substr(at, static_cast<size_t>(f.Widths[i])) : "";
  text.resize(static_cast<size_t>(f.Widths[i]), ' ');
  return text;
}

// The padding overwrites what is left of a longer old value. Bytes that would fall past the end of
// the record are dropped, so the record never changes its length.
void StoreField(std::string& record, const RecordFields& f, int i, std::string text) {
  text.resize(static_cast<size_t>(f.Widths[i]), ' ');
  const size_t at = static_cast<size_t>(std::max(1, f.RecordCols[i]) - 1);
  for (size_t k = 0; k < text.size() && at + k < record.size(); ++k) record[at + k] = text[k];
}

// Rounds down for a negative `a` too, with `b` positive: FloorDiv(-1, 22) is -1, where plain
// division gives 0. The click arithmetic of the list depends on this.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// Table entry i - 1 becomes field i, which leaves 0 free to mean "no field". A count above the
// table's size is cut to it.
RecordFields LoadRecordFields(std::span<const RecordFieldDescription> table, int count) {
  RecordFields f;
  f.Count = std::min<int>(count, static_cast<int>(table.size()));
  const size_t n = static_cast<size_t>(f.Count) + 1;
  f.Labels.assign(n, ""), f.Types.assign(n, "");
  f.LabelRows.assign(n, 0), f.LabelCols.assign(n, 0), f.FieldRows.assign(n, 0);
  f.FieldCols.assign(n, 0), f.Widths.assign(n, 0), f.RecordCols.assign(n, 0);
  for (int i = 1; i <= f.Count; ++i) {
    const RecordFieldDescription& d = table[static_cast<size_t>(i - 1)];
    f.Labels[i] = std::string(d.Label), f.Types[i] = std::string(d.Type);
    f.LabelRows[i] = d.LabelRow, f.LabelCols[i] = d.LabelCol;
    f.FieldRows[i] = d.FieldRow, f.FieldCols[i] = d.FieldCol;
    f.Widths[i] = d.Width, f.RecordCols[i] = d.RecordCol;
  }
  return f;
}

std::vector<std::string> ReadRecords(const std::string& file, size_t recordLength) {
  std::vector<std::string> records;
  std::string bytes;
  // A length of 0 would keep the loop below from advancing. A file that can't be read gives the
  // same empty result as a file without records.
  if (recordLength == 0 || !platform::ReadFileBytes(file, bytes).ok()) return records;
  for (size_t at = 0; at + recordLength <= bytes.size(); at += recordLength)
    records.push_back(bytes.substr(at, recordLength));
  return records;
}

namespace {

// The records are joined without separators, so each must have exactly the record length; a
// shorter one would shift all those behind it.
bool ReplaceRecords(const std::string& file, const std::vector<std::string>& records,
                    const std::string& tail) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  bytes += tail;
  const platform::Status st = platform::AtomicReplaceFile(file, bytes);
  if (!st.ok()) {
    ShowMessageWindow("The file could not be written:|" + st.message());
    return false;
  }
  return true;
}

// The bytes after the last whole record (kept as they are).
std::string Tail(const std::string& file, size_t recordLength) {
  std::string bytes;
  if (!platform::ReadFileBytes(file, bytes).ok()) return "";
  // With 250 bytes and a record length of 100 the remainder is 50, and the bytes from 200 on are
  // returned. The length divides here and must not be 0.
  return bytes.substr(bytes.size() - bytes.size() % recordLength);
}

}  // namespace

// Rereads the file first, so the other records are written back as they stand on disk now, not as
// a caller read them earlier. A number outside 1 to count + 1 returns false without a message.
bool WriteRecord(const std::string& file, size_t recordLength, long n, const std::string& record) {
  std::vector<std::string> records = ReadRecords(file, recordLength);
  std::string tail = platform::FileExists(file) ? Tail(file, recordLength) : "";
  std::string r = record;
  // Pads or cuts to the fixed length, which keeps the following records at their offsets.
  r.resize(recordLength, ' ');
  if (n < 1 || n > static_cast<long>(records.size()) + 1) return false;
  if (n == static_cast<long>(records.size()) + 1) {
    records.push_back(r);
    tail.clear();  // a partial last record is overwritten by the new one
  } else {
    records[static_cast<size_t>(n - 1)] = r;
  }
  return ReplaceRecords(file, records, tail);
}

// A record number out of range, or bytes past the end of the record, read as spaces, so callers
// get `count` characters in each case.
std::string ReadRecordField(long n, const std::vector<std::string>& records, int column,
                            int count) {
  if (n < 1 || n > static_cast<long>(records.size()))
    return std::string(static_cast<size_t>(count), ' ');
  const std::string& r = records[static_cast<size_t>(n - 1)];
  const size_t at = static_cast<size_t>(std::max(1, column) - 1);
  std::string text = at < r.size() ? r.substr(at, static_cast<size_t>(count)) : "";
  text.resize(static_cast<size_t>(count), ' ');
  return text;
}

void SortFileRecords(long first, long last, std::vector<std::string>& records, int keyColumn,
                     int keyLength) {
  // The range 1..0 of an empty list gives a middle of 0 and takes the error branch. The recursive
  // calls below are made only for ranges of two or more records, so they don't get there.
  const long middle = (first + last) / 2;
  if (middle < 1) {
    ErrorBeep();
    WriteAtCursor(" Sort Error ");
    return;
  }
  auto key = [&](long n) { return ReadRecordField(n, records, keyColumn, keyLength); };
  // Unsigned byte order: std::string compares char_traits<char>, which compares
  // as unsigned char.
  const std::string pivot = key(middle);
  long i = first, j = last;
  do {
    while (key(i) < pivot) ++i;
    while (pivot < key(j)) --j;
    // Equal keys are swapped as well, so records with the same key may change their order.
    if (i <= j) {
      std::swap(records[static_cast<size_t>(i - 1)], records[static_cast<size_t>(j - 1)]);
      ++i, --j;
    }
  } while (i <= j);
  if (j > first) SortFileRecords(first, j, records, keyColumn, keyLength);
  if (last > i) SortFileRecords(i, last, records, keyColumn, keyLength);
}

bool SortRecordFile(const std::string& file, size_t recordLength, int keyColumn, int keyLength) {
  std::vector<std::string> records = ReadRecords(file, recordLength);
  if (records.empty()) {
    SortFileRecords(1, 0, records, keyColumn, keyLength);  // the empty file's error
    return false;
  }
  // Deleted records and the header take part in the sort like the others.
  SortFileRecords(1, static_cast<long>(records.size()), records, keyColumn, keyLength);
  return ReplaceRecords(file, records, Tail(file, recordLength));
}

void EditRecordForm(const std::string& file, long& recordNumber, size_t recordLength,
                    const RecordFields& f) {
  SetCurrentColor(colors.MutedFore, colors.MutedBack);
  std::vector<std::string> records = ReadRecords(file, recordLength);
  const long n = static_cast<long>(records.size());
  std::string record;
  if (recordNumber == 0) {
    // The blank record is in the file before any field is typed. Its first byte is a space, not
    // "D", so the list shows it.
    record = std::string(recordLength, ' ');
    if (!WriteRecord(file, recordLength, n + 1, record)) {
      SetCurrentColor(colors.TextFore, colors.TextBack);
      return;
    }
    recordNumber = n + 1;
  } else if (recordNumber < 1 || recordNumber > n) {
    ErrorBeep();
    return;
  } else {
    record = records[static_cast<size_t>(recordNumber - 1)];
  }
  // An entry with row 0 fails the console test, so labels without a field, and fields without a
  // label, need no test of their own.
  for (int i = 1; i <= f.Count; ++i) {
    if (!f.Labels[i].empty() && OnConsole(f.LabelRows[i], f.LabelCols[i]))
      PrintAt(f.LabelRows[i], f.LabelCols[i], f.Labels[i], colors.MutedColor);
    if (OnConsole(f.FieldRows[i], f.FieldCols[i]))
      PrintAt(f.FieldRows[i], f.FieldCols[i], FieldText(record, f, i), colors.SelectColor);
  }
  int cur = BrowseNextField(f, 0);
  // The cursor needs a field to stand in, so a form of labels alone ends here; a record just
  // appended stays blank.
  if (cur == 0) {
    SetCurrentColor(colors.TextFore, colors.TextBack);
    return;
  }
  // A screen column, not an offset into the field: subtract start() to index the text.
  int cc = f.FieldCols[cur];
  bool insert = false;
  SetCursorSize(100);
  ShowCursor(true);
  SetCurrentColor(colors.SelectFore, colors.SelectBack);

  // These read `cur` at each call, so they follow the cursor to a new field without being updated.
  auto row = [&] { return f.FieldRows[cur]; };
  auto start = [&] { return f.FieldCols[cur]; };
  auto width = [&] { return f.Widths[cur]; };
  // The current field checked; true when it passed and was stored.
  auto accept = [&]() {
    // The typed text exists only on the screen until it is stored here. When the check fails, the
    // record stays unchanged and the cursor returns to the start of the same field.
    std::string value, result;
    ValidateFormField(row(), start(), width(), value, f.Types[cur], result);
    if (result != "Y") {
      cc = start();
      ErrorBeep();
      return false;
    }
    StoreField(record, f, cur, TextAt(row(), start(), width()));
    return true;
  };
  bool done = false;
  // The check must come before `cur` moves, because it reads the field that `cur` names. A field
  // that fails therefore also holds back ESC, and the form stays open. Only Enter asks for another
  // row.
  auto forward = [&](int key) {
    if (!accept()) return;
    cur = RecordFormNextField(f, cur, key == KEY_ENTER);
    cc = start();
    if (key == KEY_ESC) {
      WriteRecord(file, recordLength, recordNumber, record);
      done = true;
    }
  };
  auto backward = [&]() {
    if (!accept()) return;
    cur = RecordFormPrevField(f, cur);
    cc = start();
  };

  while (!done) {
    LocateCursor(row(), cc);
    const platform::InputEvent e = ReadEvent();
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.release) continue;
      const std::string ch(1, static_cast<char>(CharAt(e.row, e.col)));
      if (ch == glyphs.GlyphClose) {
        forward(KEY_ESC);
      } else if (ch == glyphs.GlyphDot) {
        // Unlike the close gadget, this leaves without checking the current field: the record is
        // written with the fields accepted so far, and the text standing in the current one is not
        // taken over.
        WriteRecord(file, recordLength, recordNumber, record);
        done = true;
      } else {
        for (int i = 1; i <= f.Count; ++i) {
          // A field at column 10 of width 5 takes clicks on columns 10 to 14. The field being left
          // must pass its check before the cursor goes to the clicked cell.
          if (!IsInput(f, i) || e.row != f.FieldRows[i] || e.col < f.FieldCols[i] ||
              e.col > f.FieldCols[i] + f.Widths[i] - 1)
            continue;
          if (accept()) {
            cur = i;
            cc = e.col;
          }
          break;
        }
      }
      continue;
    }
    int key = KeyCodeOf(e);
    if (key == 0) continue;
    // Letters a to z are entered as capitals.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // For a field at column 10 of width 5 this is 15: typing into cell 14 moves the cursor there,
    // which passes on to the next field.
    const int end = start() + width();  // the column just after the field
    switch (key) {
      case KEY_ESC:
      case KEY_ENTER:
      case KEY_TAB:
      case KEY_DOWN:
        forward(key);
        break;
      case KEY_BACKTAB:
      case KEY_UP:
        backward();
        break;
      case KEY_DEL: {
        std::string text = TextAt(row(), start(), width());
        const size_t at = static_cast<size_t>(cc - start());
        // The added space keeps the text at full width, so the repaint also clears the last cell.
        if (at < text.size()) text.erase(at, 1), text += ' ';
        PrintAt(row(), start(), text, colors.SelectColor);
        break;
      }
      case KEY_INS:
        insert = !insert;
        SetCursorSize(insert ? 50 : 100);
        break;
      // Stepping off the first cell goes to the start of the previous field, not its end.
      case KEY_LEFT:
        if (cc > 1) --cc;
        if (cc < start()) backward();
        break;
      case KEY_RIGHT:
        if (cc < 80) ++cc;
        if (cc == end) forward(key);
        break;
      // Blanks the cell under the cursor and then steps left; the text to the right isn't pulled
      // in.
      case KEY_BACKSPACE:
        PrintAt(row(), cc, " ", colors.SelectColor);
        --cc;
        if (cc < start()) backward();
        break;
      default:
        if (key < 32 || key > 127) {
          ErrorBeep();
          break;
        }
        if (insert) {
          std::string text = TextAt(row(), start(), width());
          // The rest moves right and the last character falls off: in a field of width 5, "ABCDE"
          // with X typed at the second cell becomes "AXBCD".
          text.insert(static_cast<size_t>(std::max(0, cc - start())), 1, static_cast<char>(key));
          text.resize(static_cast<size_t>(width()));
          PrintAt(row(), start(), text, colors.SelectColor);
        } else {
          PrintAt(row(), cc, std::string(1, static_cast<char>(key)), colors.SelectColor);
        }
        ++cc;
        if (cc == end) forward(key);
        break;
    }
  }
  SetCurrentColor(colors.TextFore, colors.TextBack);
  ShowCursor(false);
}

void BrowseRecordFile(const WindowRect& lw, const WindowRect& fw, const std::string& file,
                      size_t recordLength, const RecordFields& f) {
  SetCurrentColor(colors.MutedFore, colors.MutedBack);
  if (!platform::FileExists(file)) {
    ErrorBeep();
    std::string header(recordLength, ' ');
    // The mark hides the header from the list. The zero bytes fill columns 3 to 10, the key that
    // F2 sorts by, so no record's key sorts before the header's.
    header[0] = 'D';
    for (size_t i = 2; i < 10 && i < header.size(); ++i) header[i] = '\0';
    if (!WriteRecord(file, recordLength, 1, header)) return;
  }
  // The first input field of the form is the one listed, and its width sets the layout.
  const int listField = BrowseNextField(f, 0);
  if (listField == 0) return;
  const int w = f.Widths[listField];
  const int t = lw.Top, l = lw.Left, b = lw.Bottom, r = lw.Right;
  // With corners 4, 2, 20 and 78 and a width of 20 this gives 15 rows, 75 / 22 = 3 columns and 45
  // lines a page.
  const int rows = std::max(1, b - t - 1);
  const int columns = std::max(1, (r - l - 1) / (w + 2));
  const int perPage = std::min(kLineLimit, columns * rows);

  int page = 1, highlight = 1, lastLine = 0;
  long lastShown = 0;
  bool endFlag = false;
  // The record number at which the scan for each page starts, filled in as pages are first
  // reached; going back relies on it.
  std::vector<long> pageFirst(kPageLimit + 1, 1);
  // Hidden records are skipped, so a line number says nothing about its record; this table gives
  // the record number, 0 for an unused line.
  std::vector<long> lineRecord(kLineLimit + 1, 0);
  auto place = [&](int k, int& row, int& col) {
    const int c = (k - 1) / rows + 1;
    row = t + k - rows * (c - 1);
    col = l + 2 + (w + 2) * (c - 1);
  };
  std::vector<std::string> records;
  auto show = [&](int k, int color) {
    int row = 0, col = 0;
    place(k, row, col);
    PrintAt(row, col, FieldText(records[static_cast<size_t>(lineRecord[k] - 1)], f, listField),
            color);
  };
  // Drawing paints only the lines it has, so a shorter page would leave old lines standing without
  // this.
  auto clearList = [&] {
    for (int row = t + 1; row <= b - 1; ++row)
      PrintAt(row, l + 1, std::string(static_cast<size_t>(std::max(0, r - l - 1)), ' '),
              colors.MutedColor);
  };
  auto draw = [&] {
    LocateCursor(1, 1);
    ShowCursor(false);
    records = ReadRecords(file, recordLength);
    const long n = static_cast<long>(records.size());
    std::fill(lineRecord.begin(), lineRecord.end(), 0);
    lastLine = 0;
    // Set only when the scan meets the end before the page is full. If the last live record fills
    // the last line it stays false, and PgDn then opens one empty page.
    endFlag = false;
    long rec = pageFirst[static_cast<size_t>(page)];
    for (int k = 1; k <= perPage; ++k) {
      if (rec > n) {
        endFlag = true;
        break;
      }
      while (records[static_cast<size_t>(rec - 1)][0] == 'D' && rec < n) ++rec;
      // The skipping stops at the last record even if that one is deleted, so it has to be tested
      // once more.
      if (records[static_cast<size_t>(rec - 1)][0] == 'D') {
        endFlag = true;
        break;
      }
      lineRecord[static_cast<size_t>(k)] = rec;
      lastLine = k;
      lastShown = rec;
      ++rec;
    }
    // After the last line of a page is deleted, the highlight falls back to the new last one. An
    // empty page is left out because the clamp needs a valid range.
    if (lastLine > 0) highlight = std::clamp(highlight, 1, lastLine);
    for (int k = 1; k <= lastLine; ++k)
      show(k, k == highlight ? colors.SelectColor : colors.MutedColor);
  };
  auto moveHighlight = [&](int to) {
    // Callers pass targets unchecked; a move off the page is ignored here.
    if (to < 1 || to > lastLine || to == highlight) return;
    show(highlight, colors.MutedColor);
    highlight = to;
    show(highlight, colors.SelectColor);
  };
  auto openForm = [&](long number) {
    // Saving and restoring must use the same corners, which reach one row and two columns beyond
    // the frame. The redraw follows the restore, since the saved picture shows the list as it was
    // before the edit.
    const std::string saved = SaveScreenRect(fw.Top, fw.Left, fw.Bottom + 1, fw.Right + 2);
    DrawWindowFrame(fw.Top, fw.Left, fw.Bottom, fw.Right, colors.TextColor, "", "Hit ESC When Done",
                    true, false, 1);
    EditRecordForm(file, number, recordLength, f);
    SetCurrentColor(colors.MutedFore, colors.MutedBack);
    RestoreScreenRect(saved, fw.Top, fw.Left, fw.Bottom + 1, fw.Right + 2);
    draw();
  };

  draw();
  for (;;) {
    const platform::InputEvent e = ReadEvent();
    int key = 0;
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.release) continue;
      // Mouse events are turned into keys so that both share the switch below. The page triangles
      // count only on the frame; inside it, the same character is part of a line.
      const std::string ch(1, static_cast<char>(CharAt(e.row, e.col)));
      if (ch == glyphs.GlyphDot) {
        key = KEY_ESC;
      } else if (ch == glyphs.GlyphClose) {
        key = KEY_ENTER;
      } else if (e.row > t && e.row < b && e.col > l && e.col < r) {
        if (lastLine == 0) continue;
        const int line =
            std::clamp((e.row - t) + rows * FloorDiv(e.col - l - 2, w + 2), 1, lastLine);
        moveHighlight(line);
        if (!e.doubleClick) continue;
        key = KEY_ENTER;
      } else if (e.row < t || e.row > b || e.col < l || e.col > r) {
        key = KEY_ESC;
      } else if (ch == glyphs.GlyphTriDown) {
        key = KEY_PGDN;
      } else if (ch == glyphs.GlyphTriUp) {
        key = KEY_PGUP;
      } else {
        key = KEY_ESC;
      }
    } else {
      key = KeyCodeOf(e);
    }
    switch (key) {
      case KEY_UP:
        moveHighlight(highlight - 1);
        break;
      case KEY_DOWN:
        moveHighlight(highlight + 1);
        break;
      case KEY_LEFT:
        if (highlight > rows) moveHighlight(highlight - rows);
        break;
      case KEY_RIGHT:
        moveHighlight(highlight + rows);
        break;
      case KEY_PGUP:
        if (page > 1) {
          --page;
          highlight = 1;
          clearList();
          draw();
        }
        break;
      case KEY_PGDN:
        // The page table holds 100 pages; a page without lines has no next.
        if (!endFlag && page < kPageLimit && lastLine > 0) {
          ++page;
          // The next page starts after the last record shown; if that one is deleted, drawing
          // skips it.
          pageFirst[static_cast<size_t>(page)] = lastShown + 1;
          highlight = 1;
          clearList();
          draw();
        }
        break;
      case KEY_ENTER:
        if (lastLine > 0) openForm(lineRecord[static_cast<size_t>(highlight)]);
        break;
      case KEY_INS:
        openForm(0);
        break;
      case KEY_F2:
        SortRecordFile(file, recordLength, 3, 8);
        draw();
        break;
      case KEY_DEL: {
        if (lastLine == 0) break;  // no line shown: nothing to delete
        PrintAt(b, 5, "[ Are you sure? Y/N ]", colors.TextColor);
        const int answer = ReadKeyCode(true);
        // Puts back the 21 characters of the bottom frame line that the question covered.
        PrintAt(b, 5, std::string(21, '\xC4'), colors.TextColor);
        if (answer == 'Y') {
          // Works on a copy; the list's own records are renewed by the redraw. The highlight keeps
          // its line number and so lands on the next live record, if there is one.
          std::string rec =
              records[static_cast<size_t>(lineRecord[static_cast<size_t>(highlight)] - 1)];
          rec[0] = 'D';
          WriteRecord(file, recordLength, lineRecord[static_cast<size_t>(highlight)], rec);
          clearList();
          draw();
        }
        break;
      }
      case KEY_ESC:
        return;
      default:
        break;
    }
  }
}
