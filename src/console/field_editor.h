// The field editor: the one-line editor every typed entry of the game goes
// through, the field type codes with their check, and two small validators.
//
// A field is `width` cells of one console row. Its text lives in those cells
// while it is edited: the editor reads the field back from the screen when it
// needs the text, and what it returns is what the screen shows.
//
// Field type codes are two characters. The first is "X" (any text) or "N"
// (digits only; any other first character counts as "X"). The second is " "
// (may stay blank), "R" (required), "E" (may stay blank; Esc cancels the edit)
// or "?" (Esc accepts the field like Enter).
#pragma once

#include <string>
#include <string_view>

// The text an edit returns when it was cancelled: one character 27.
inline const std::string CancelledFieldText(1, '\x1B');

// Edits the field at (row, col), `width` cells, shown in fore on back and
// preset with `text`. Typed letters are stored in upper case; Ins toggles
// insert mode (typing overwrites at the start).
//
// Outside form mode only Enter (and Esc, by the type's second character) ends
// the edit; a click acts as Esc. In form mode the edit also ends on the three
// exit keys (exit key 1 cancels without a check; 0 means "no such key"), Tab,
// Shift+Tab, Up, Down, a click (KEY_MOUSE_CLICK, the pointer's cell in the
// mouse outputs) and on moving or typing out of the field.
//
// keyOut: the code of the key that ended the edit, as typed (before the
// upper-casing). Returns the field's text read back from the screen (exactly
// width characters), or CancelledFieldText. A preset text longer than the
// field shows only its first width characters; when the field is accepted
// without being changed the whole preset comes back, so nothing of a long
// value (a path, a file name) is lost by passing through its field.
std::string EditField(bool formMode, int exitKey1, int exitKey2, int exitKey3, int& keyOut,
                      int fore, int back, int row, int col, int width, std::string_view type,
                      long minimum, long maximum, std::string_view text, int& mouseCol,
                      int& mouseRow);

// The acceptance step of EditField: the type check, then for a numeric field
// that is not all blank the bounds minimum..maximum. On success value holds
// the field's text and true is returned; otherwise the editor beeps, value
// holds what the screen shows, and false is returned.
bool AcceptField(int row, int col, int width, std::string_view type, long minimum, long maximum,
                 std::string& value);

// Reads the field's text from the screen into value; result is "Y" when it
// fits the type, else "N". A required field must not be all blanks; a
// numeric field holds digits only, or digits and blanks when its second type
// character is " " or "E".
void ValidateFormField(int row, int col, int width, std::string& value, std::string_view type,
                       std::string& result);

// True when every character of the text is a digit, or a blank when blanks
// are allowed, or "." when points are allowed. An empty text passes.
bool IsNumeric(std::string_view text, bool allowBlank, bool allowPoint);

// True when the text reads as a date "MM/DD/YY": characters 1-2 the month
// "01".."12", 4-5 the day "01".."31", 7-8 any two digits. The separators are
// not examined and a part missing from a shorter text passes; the length of
// the month is not checked.
bool IsValidDate(std::string_view text);
