/*
 * Drives the field editor with scripted keys and clicks and checks what it returns, what it draws
 * and how often it beeps. A test first queues its input on the memory device, then calls `Edit`,
 * which runs `EditField` until an accepted key, a cancel or a click ends it, so the whole script
 * must be queued before the call. Text, leaving key and pointer cell come back in an `EditResult`,
 * while bells, cells and cursor are read from the fixture's device and screen. The last tests call
 * the validators directly, without a key script.
 */
#include "console/field_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.h"
#include "support/console_fixture.h"

namespace {

// The field's first cell, counted in screen rows and columns. Expected cells and cursor columns
// are derived from it, so column `kCol + width` is the first one outside the field.
constexpr int kRow = 5, kCol = 10;

// The pointer members start at -1, a value no test expects back, so a 0 or a cell number found
// afterwards must have been written by the editor.
struct EditResult {
  std::string text;
  int key = 0;
  int mouseCol = -1, mouseRow = -1;
};

// `Edit` returns when the editor does. A script that stops too early therefore does not hang:
// reading past the last event throws `InputScriptExhausted` and fails the test.
class FieldEditorTest : public ConsoleFixture {
 protected:
  // Edits the field at (kRow, kCol) with the form's exit keys F3 (cancel),
  // F4 (extra) and Esc (accept) and the forms' bounds, unless given.
  EditResult Edit(bool formMode, std::string_view type, int width, std::string_view preset,
                  long minimum = 0, long maximum = 999999, int exitKey2 = KEY_F4) {
    // The editor fills `key`, `mouseCol` and `mouseRow` of this object through its arguments, and
    // its return value becomes `text`.
    EditResult r;
    r.text =
        EditField(formMode, KEY_F3, exitKey2, KEY_ESC, r.key, colors.SelectFore, colors.SelectBack,
                  kRow, kCol, width, type, minimum, maximum, preset, r.mouseCol, r.mouseRow);
    return r;
  }
};

using Script = std::function<void(platform::MemoryDevice&)>;

// Cases are written as positional lists, so a case may stop after `bells` and take the default
// bounds and extra key. To change `exitKey2`, a case has to spell out both bounds first, as the
// last one does with 0, 999999, 0.
struct KeyCase {
  const char* name;
  bool formMode;
  const char* type;
  int width;
  const char* preset;
  Script script;
  std::string text;  // returned
  int key;           // key out
  int bells;
  long minimum = 0, maximum = 999999;
  int exitKey2 = KEY_F4;  // 0: the form has no extra key
};

// Key scripts through the editor: what comes back, with which key, and how
// many refusals were signalled on the way.
TEST_F(FieldEditorTest, KeyScripts) {
  // The text `EditField` returns for a cancelled edit in place of the field's content; cases
  // compare against it to tell a cancel from an accepted blank field.
  const std::string cancelled = CancelledFieldText;
  // In the two-character type, the first character governs the permitted content and the second
  // how blanks and Esc are treated. A refused Enter leaves text and cursor as they were: "12",
  // Enter, "34" in the four-cell NR field beeps once and goes on at the third cell, giving "1234".
  const KeyCase cases[] = {
      {"typed letters are upper-cased", false, "X ", 5, "",
       [](auto& d) { d.Type("abc"), d.Key(KEY_ENTER); }, "ABC  ", KEY_ENTER, 0},
      {"overwrite replaces the cells under the cursor", false, "X ", 3, "XYZ",
       [](auto& d) { d.Type("ab"), d.Key(KEY_ENTER); }, "ABZ", KEY_ENTER, 0},
      {"y in a one-cell form field answers at once, key as typed", true, "XR", 1, "",
       [](auto& d) { d.Type("y"); }, "Y", 'y', 0},
      {"digits and blanks pass an optional numeric field", false, "N ", 4, "",
       [](auto& d) { d.Type("12"), d.Key(KEY_ENTER); }, "12  ", KEY_ENTER, 0},
      {"a required numeric field takes only its whole width of digits", false, "NR", 4, "",
       [](auto& d) { d.Type("12"), d.Key(KEY_ENTER), d.Type("34"), d.Key(KEY_ENTER); }, "1234",
       KEY_ENTER, 1},
      {"letters are refused in a numeric field", false, "N ", 2, "",
       [](auto& d) {
         // The letter is accepted as typed and refused at Enter. The cursor is then on the second
         // cell, so Backspace blanks that cell and steps back to the first, where "7" replaces the
         // "A".
         d.Type("a"), d.Key(KEY_ENTER), d.Key(KEY_BACKSPACE), d.Type("7"), d.Key(KEY_ENTER);
       },
       "7 ", KEY_ENTER, 1},
      {"a blank numeric field skips the bounds", false, "N ", 3, "",
       [](auto& d) { d.Key(KEY_ENTER); }, "   ", KEY_ENTER, 0, 5, 9},
      {"a number beyond the maximum is refused", false, "N ", 1, "",
       [](auto& d) {
         // The field has one cell, so the cursor stays on it after the "7". With bounds 0 to 5,
         // Enter refuses 7, and the "3" typed after Backspace passes.
         d.Type("7"), d.Key(KEY_ENTER), d.Key(KEY_BACKSPACE), d.Type("3"), d.Key(KEY_ENTER);
       },
       "3", KEY_ENTER, 1, 0, 5},
      {"a number below the minimum is refused", false, "N ", 2, "",
       [](auto& d) {
         // The bounds are 10 to 20, so 1 is refused. Backspace brings the cursor back to the first
         // cell, and "12" then fills both cells.
         d.Type("1"), d.Key(KEY_ENTER), d.Key(KEY_BACKSPACE), d.Type("12"), d.Key(KEY_ENTER);
       },
       "12", KEY_ENTER, 1, 10, 20},
      {"blanks between digits are no number", false, "N ", 3, "",
       [](auto& d) { d.Type("1 2"), d.Key(KEY_ENTER), d.Key(KEY_DEL), d.Key(KEY_ENTER); }, "1  ",
       KEY_ENTER, 1},
      {"Del on the first cell pulls the rest left", false, "X ", 3, "ABC",
       [](auto& d) { d.KeyCode(KEY_DEL), d.Key(KEY_ENTER); }, "BC ", KEY_ENTER, 0},
      {"Backspace on the first cell blanks it and keeps the cursor", false, "X ", 3, "ABC",
       [](auto& d) { d.Key(KEY_BACKSPACE), d.Type("z"), d.Key(KEY_ENTER); }, "ZBC", KEY_ENTER, 0},
      {"Backspace blanks the cell under the cursor", false, "X ", 3, "ABC",
       [](auto& d) { d.KeyCode(KEY_RIGHT), d.Key(KEY_BACKSPACE), d.Key(KEY_ENTER); }, "A C",
       KEY_ENTER, 0},
      {"insert mode pushes the text right, the last cell drops out", false, "X ", 3, "ABC",
       [](auto& d) { d.KeyCode(KEY_RIGHT), d.KeyCode(KEY_INS), d.Type("x"), d.Key(KEY_ENTER); },
       "AXB", KEY_ENTER, 0},
      {"Ins twice is overwrite again", false, "X ", 3, "ABC",
       [](auto& d) { d.KeyCode(KEY_INS), d.KeyCode(KEY_INS), d.Type("x"), d.Key(KEY_ENTER); },
       "XBC", KEY_ENTER, 0},
      {"typing past the last cell outside form mode stays on it", false, "X ", 2, "",
       [](auto& d) { d.Type("abc"), d.Key(KEY_ENTER); }, "AC", KEY_ENTER, 0},
      {"Right past the last cell outside form mode stops there", false, "X ", 2, "AB",
       [](auto& d) {
         // The first Right reaches the second and last cell and the other two change nothing, not
         // even the bell count. The "z" therefore replaces "B".
         d.KeyCode(KEY_RIGHT), d.KeyCode(KEY_RIGHT), d.KeyCode(KEY_RIGHT), d.Type("z"),
             d.Key(KEY_ENTER);
       },
       "AZ", KEY_ENTER, 0},
      {"Left past the first cell outside form mode stops there", false, "X ", 2, "AB",
       [](auto& d) { d.KeyCode(KEY_LEFT), d.Type("z"), d.Key(KEY_ENTER); }, "ZB", KEY_ENTER, 0},
      {"Esc cancels an E field", false, " E", 4, "AB", [](auto& d) { d.Key(KEY_ESC); }, cancelled,
       KEY_ESC, 0},
      {"Esc accepts a ? field", false, "X?", 2, "", [](auto& d) { d.Type("q"), d.Key(KEY_ESC); },
       "Q ", KEY_ESC, 0},
      {"Esc does nothing in a required field outside form mode", false, "XR", 2, "",
       [](auto& d) { d.Key(KEY_ESC), d.Key(KEY_ENTER), d.Type("a"), d.Key(KEY_ENTER); }, "A ",
       KEY_ENTER, 1},
      {"a click outside form mode is Esc", false, " E", 2, "", [](auto& d) { d.Click(1, 1); },
       cancelled, KEY_ESC, 0},
      {"Tab, function keys and Home are refused outside form mode", false, "X ", 2, "",
       [](auto& d) {
         // Four keys, four bells, and none of them ends the edit; Enter then accepts the blank
         // field because its type does not require content.
         d.Key(KEY_TAB), d.KeyCode(KEY_F4), d.KeyCode(KEY_HOME), d.KeyCode(KEY_UP),
             d.Key(KEY_ENTER);
       },
       "  ", KEY_ENTER, 4},
      {"mouse releases are passed over", false, " E", 2, "",
       [](auto& d) { d.PushEvent(platform::InputEvent::Release(1, 1)), d.Key(KEY_ENTER); }, "  ",
       KEY_ENTER, 0},
      {"form mode: Tab accepts", true, "X ", 3, "", [](auto& d) { d.Type("a"), d.Key(KEY_TAB); },
       "A  ", KEY_TAB, 0},
      {"form mode: Shift+Tab accepts with the back-tab code", true, "X ", 3, "",
       [](auto& d) { d.KeyCode(KEY_BACKTAB); }, "   ", KEY_BACKTAB, 0},
      {"form mode: Up and Down accept", true, "X ", 3, "AB", [](auto& d) { d.KeyCode(KEY_DOWN); },
       "AB ", KEY_DOWN, 0},
      {"form mode: the cancel key leaves a required blank field unchecked", true, "XR", 3, "",
       [](auto& d) { d.KeyCode(KEY_F3); }, cancelled, KEY_F3, 0},
      {"form mode: the accept key checks the field", true, "XR", 3, "",
       [](auto& d) { d.Key(KEY_ESC), d.Type("a"), d.Key(KEY_ESC); }, "A  ", KEY_ESC, 1},
      {"form mode: the extra key accepts", true, "X ", 2, "", [](auto& d) { d.KeyCode(KEY_F4); },
       "  ", KEY_F4, 0},
      {"form mode: Right off the last cell leaves with Right", true, "X ", 2, "AB",
       [](auto& d) { d.KeyCode(KEY_RIGHT), d.KeyCode(KEY_RIGHT); }, "AB", KEY_RIGHT, 0},
      {"form mode: Left off the first cell leaves with Left", true, "X ", 2, "AB",
       [](auto& d) { d.KeyCode(KEY_LEFT); }, "AB", KEY_LEFT, 0},
      {"form mode: Backspace off the first cell leaves with Backspace", true, "X ", 2, "AB",
       [](auto& d) { d.Key(KEY_BACKSPACE); }, " B", KEY_BACKSPACE, 0},
      {"form mode: moving out of an invalid field is refused", true, "NR", 2, "",
       [](auto& d) { d.KeyCode(KEY_LEFT), d.Type("42"); }, "42", '2', 1},
      {"form mode: typing into the last cell moves on", true, "X ", 2, "",
       [](auto& d) { d.Type("ab"); }, "AB", 'b', 0},
      {"form mode: with no extra key, a key code 0 does not end the field", true, "X ", 2, "",
       [](auto& d) { d.Key(0), d.Type("+"), d.Key(KEY_TAB); }, "+ ", KEY_TAB, 1, 0, 999999, 0},
  };
  // The trace carries the case's name, since a failure inside the loop would otherwise point at
  // the same lines for all cases.
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Bells and pending events are compared case by case, so a case must not inherit them from the
    // one before.
    Reset(25, 80);
    c.script(device);
    EditResult r = Edit(c.formMode, c.type, c.width, c.preset, c.minimum, c.maximum, c.exitKey2);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(device.BellCount(), c.bells);
    // Catches an edit that ended early with the right text: the unread events would still be
    // queued.
    EXPECT_EQ(device.PendingEvents(), 0u) << "the edit ended before its script did";
    EXPECT_FALSE(screen.cursorVisible);
  }
}

// Starting at column 10, Right moves to 11 and the inserted "x" moves on to 12, which is `kCol +
// 2`. "B" shifts into the third cell and "C" drops out. The half-size cursor marks insert mode;
// overwrite mode has size 99.
TEST_F(FieldEditorTest, InsertMovesTheCursorOneCellAndHalvesIt) {
  device.KeyCode(KEY_RIGHT);
  device.KeyCode(KEY_INS);
  device.Type("x");
  device.Key(KEY_ENTER);
  EditResult r = Edit(false, "X ", 3, "ABC");
  EXPECT_EQ(r.text, "AXB");
  EXPECT_EQ(screen.cursorCol, kCol + 2);  // the third cell
  EXPECT_EQ(screen.cursorSize, 50);
}

TEST_F(FieldEditorTest, FieldIsDrawnInItsColoursAndTheCursorIsABlock) {
  // Eight marked cells lie under a five-cell field, so columns 10 to 14 must be repainted and 15
  // to 17 must keep both character and attribute. The preset also shows that "ab" is drawn as
  // given, since upper-casing applies to typed letters.
  PrintAt(kRow, kCol, "########", 0x1F);
  device.Key(KEY_ENTER);
  Edit(false, "X ", 5, "ab");
  EXPECT_EQ(Row(kRow, kCol, 8), "ab   ###");
  for (int c = kCol; c < kCol + 5; ++c) EXPECT_EQ(AttrAt(kRow, c), colors.SelectColor) << c;
  EXPECT_EQ(AttrAt(kRow, kCol + 5), 0x1F);
  EXPECT_EQ(screen.cursorSize, 99);
}

TEST_F(FieldEditorTest, ClickInFormModeEndsAValidFieldWithThePointersCell) {
  // `Click` takes the row first and the column second, the reverse of the order in which the
  // editor returns them.
  device.Click(7, 33);
  EditResult r = Edit(true, "X ", 2, "A");
  EXPECT_EQ(r.key, KEY_MOUSE_CLICK);
  EXPECT_EQ(r.mouseCol, 33);
  EXPECT_EQ(r.mouseRow, 7);
  EXPECT_EQ(r.text, "A ");
}

TEST_F(FieldEditorTest, ClickOnAnInvalidFieldBeepsAndClearsThePointer) {
  // The required field is still blank, so the click is refused with one bell and its position is
  // reset to 0, 0. The edit goes on, and "a" fills the single cell and ends it: the key stays
  // lower-case while the text is upper-cased.
  device.Click(7, 33);
  device.Type("a");
  EditResult r = Edit(true, "XR", 1, "");
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(r.key, 'a');
  EXPECT_EQ(r.mouseCol, 0);
  EXPECT_EQ(r.mouseRow, 0);
  EXPECT_EQ(r.text, "A");
}

// A preset longer than its field must neither spill over the cells after the
// field (other fields and prompts live there) nor be cut when the field is
// passed through unchanged.
TEST_F(FieldEditorTest, LongPresetStaysInsideTheFieldAndSurvivesUnchanged) {
  // Stands directly after the four-cell field, so a single character of overflow would overwrite
  // its "n".
  PrintAt(kRow, kCol + 4, "next", 0x1F);
  device.Key(KEY_TAB);
  EditResult r = Edit(true, "X ", 4, "/home/player/saves/LIST.TXT");
  EXPECT_EQ(Row(kRow, kCol, 8), "/homnext");
  EXPECT_EQ(r.text, "/home/player/saves/LIST.TXT");

  Reset(25, 80);
  // Del shifts only the visible cells: "/hom" becomes "hom ", and the hidden "e" from the preset
  // does not move in.
  device.KeyCode(KEY_DEL);
  device.Key(KEY_ENTER);
  r = Edit(false, "X ", 4, "/home/player/saves/LIST.TXT");
  EXPECT_EQ(r.text, "hom ");  // once edited, the field is what it shows
}

TEST_F(FieldEditorTest, ValidateFormFieldReadsTheScreen) {
  struct Case {
    const char* shown;
    const char* type;
    const char* result;
  };
  // Each text fills all four cells, so it fully replaces the one printed before it. "1.5 " fails
  // as N because the point is not permitted there, and "12  " passes as NE but not as N?.
  const Case cases[] = {
      {"    ", "XR", "N"}, {"  a ", "XR", "Y"}, {"    ", "X ", "Y"}, {"    ", "NR", "N"},
      {"12  ", "NR", "N"}, {"1234", "NR", "Y"}, {"12  ", "N ", "Y"}, {"12  ", "NE", "Y"},
      {"12  ", "N?", "N"}, {"1.5 ", "N ", "N"}, {"12a ", "N ", "N"}, {"12a ", " E", "Y"},
      {"12a ", "Q ", "Y"},  // an unknown first character counts as "X"
  };
  for (const Case& c : cases) {
    PrintAt(3, 5, c.shown, 7);
    // `value` starts empty, so finding the shown text in it proves that it was read from the
    // screen.
    std::string value, result;
    ValidateFormField(3, 5, 4, value, c.type, result);
    EXPECT_EQ(value, c.shown);
    EXPECT_EQ(result, c.result) << "'" << c.shown << "' as '" << c.type << "'";
  }
}

TEST(FieldValidators, IsNumeric) {
  struct Case {
    const char* text;
    bool blank, point, expected;
  };
  // `blank` and `point` are separate permissions, and "1 ." needs both. Empty text counts as
  // numeric, so a caller that needs a digit must check for that itself. A minus sign is refused
  // even with both permissions.
  const Case cases[] = {
      {"", false, false, true},   {"0123456789", false, false, true}, {"1 2", false, false, false},
      {"1 2", true, false, true}, {"1.2", false, false, false},       {"1.2", false, true, true},
      {"1 .", true, true, true},  {"-1", true, true, false},          {"1a", true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNumeric(c.text, c.blank, c.point), c.expected)
        << "'" << c.text << "' blank " << c.blank << " point " << c.point;
}

TEST(FieldValidators, IsValidDate) {
  struct Case {
    const char* text;
    bool expected;
  };
  // The parts are taken from fixed positions, two digits each, so a one-digit part must be written
  // with its zero: "04/ 5/25" fails on the blank. Month 00 and day 00 are refused, but year 00 is
  // valid.
  const Case cases[] = {
      {"04/15/25", true},  {"02/31/25", true},  // no month-length check
      {"12/01/99", true},  {"01/31/00", true},  {"13/01/25", false}, {"00/10/25", false},
      {"04/00/25", false}, {"04/32/25", false}, {"4/15/25", false},  // "4/" is no month
      {"04/15", true},                                               // the year may be missing
      {"04-15-25", true},                                            // separators unexamined
      {"04/15/2X", false}, {"04/ 5/25", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidDate(c.text), c.expected) << "'" << c.text << "'";
}

}  // namespace
