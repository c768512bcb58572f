// The pick lists: every scrolling list of the console interface. PickList
// shows text lines in one or more page columns inside a window its caller has
// framed, moves a highlight bar by keys and clicks, pages, prints or dumps the
// whole list, and returns the chosen line and the key that ended it. PickFrPL
// is the leaner list of entries that carry a roster slot (bullpen, starters,
// pinch hitters and runners).
//
// Neither draws the frame: the caller draws it and passes its corners, which
// set the layout and tell clicks inside, on and outside the frame apart. The
// cells of a page are filled column by column: cell n of a page with `rows`
// cells per column lies in page column c = (n - 1) / rows + 1, at screen row
// top + n - rows * (c - 1) and column left + 2 + (width + 2) * (c - 1).
//
// Line marks of PickList (not of PickFrPL): "%" first marks a disabled line
// (shown without the mark in DisabledItemColor, passed over by the highlight,
// never chosen); "~" marks a heading in the view and draw-only modes; a line
// of `width` characters 196 is a rule, passed over by Up, Down and clicks.
//
// Both lists keep their state between calls, so that a call with KEY_REFRESH
// resumes the list where it stood (page and highlight) without drawing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An entry of the lists that PickFrPL shows: the text (80 characters) and the
// roster slot it stands for. The caller reads the slot of the chosen entry.
struct SlotListEntry {
  std::string Text;
  int16_t Slot = 0;
};

// The remembered state of one list.
struct PickListState {
  static constexpr int kMaxPages = 99;
  std::array<int, kMaxPages + 1> pageStart{};  // first line of each page, 1..99
  int page = 1;
  int cell = 1;          // current cell of the page
  int filled = 0;        // cells holding a line on the page shown
  bool lastPage = true;  // the page shown reached the end of the list
  int highRow = 0;       // screen position of the highlighted cell (0: none)
  int highCol = 0;
  int savedAttr = 0;  // the attribute under the highlight before it came
  int mode = 0;       // 0 ordinary, 1 view, 2 draw only; ordinary on return
};

struct PickListsState {
  PickListState pick;  // PickList's list
  PickListState slot;  // PickFrPL's list
};
extern PickListsState pickLists;

// Shows lines[1..count] (lines[0] is unused; lines missing from the vector
// count as absent) and reads keys until the list ends.
//
// key, in: KEY_REFRESH resumes the previous list without drawing;
// KEY_DRAW_ONLY draws the first page (headings shown, no highlight) and
// returns at once with chosen 0; KEY_VIEW_ONLY shows the list as a viewer
// without a highlight; anything else starts an ordinary list on page 1.
// key, out: the code of the key that ended the list, as pressed.
//
// Enter, Del, V, E, A and a double click choose the highlighted line; N, Q,
// Esc, F3, F10, F4, a click outside the window or on a plain frame character
// and the dot gadget end with chosen 0; the close gadget counts as Enter. A
// page with no line, a disabled line and a window of no rows choose nothing
// (chosen 0). P prints the whole list; F appends it to WritePath + printFile
// when printFile is set (greater than "!").
//
// mouseUsed: the key that ended the list came from the mouse. mouseChar: the
// character under the pointer at the last mouse event.
void PickList(const std::vector<std::string>& lines, int count, int rows, int columns, int width,
              int top, int left, int bottom, int right, int itemColor, int selectColor, int& chosen,
              int& key, const std::string& printFile, bool& mouseUsed, std::string& mouseChar);

// Shows entries[1..count] (entries[0] is unused) as they stand, without marks.
// Enter, a double click and the close gadget choose; Q, Esc, F3, the dot
// gadget and clicks outside or on plain frame characters end with chosen 0.
// keepHighlight non-zero reopens page 1 on the cell of the previous call.
// key, in: KEY_REFRESH resumes; out: the key that ended the list.
//
// A run-time error inside (an entry missing from the vector) shows
// "ERROR: PickFrPL" and its number at row 10, column 30, waits for a key and
// returns; chosen and key keep the values they had then.
void PickFrPL(const std::vector<SlotListEntry>& entries, int count, int rows, int columns,
              int width, int top, int left, int bottom, int right, int itemColor, int selectColor,
              int& chosen, int& key, int keepHighlight);
