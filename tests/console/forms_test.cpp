/*
 * Plays scripted keys and clicks into a form editor, then checks the key it returns, the field
 * values and the painted cells. Load turns a table into field arrays numbered from 1 and keeps the
 * field count, which Run hands to EditForm, so a test loads before it runs. Input is queued on the
 * in-memory device ahead of Run, since the whole edit happens inside that one call. The global
 * form and team state steers some special cases and is reset around each test, so that tests do
 * not depend on their order.
 */
#include "console/forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "support/console_fixture.h"
#include "teams/team_model.h"

namespace {

// Three two-cell fields on rows 3-5, inputs at column 20.
constexpr FormFieldDescription kThreeFields[] = {
    {"03", "05", "First  ", "03", "20", "2", "X "},
    {"04", "05", "Second ", "04", "20", "2", "X "},
    {"05", "05", "Third  ", "05", "20", "2", "X "},
};

// Two yes/no answers, the first one required.
constexpr FormFieldDescription kYesNo[] = {
    {"03", "05", "Quick-Play game:      [Y/N] ", "03", "33", "1", "XR"},
    {"04", "05", "Sound Effects         [y/n] ", "04", "33", "1", "XR"},
};

class FormsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    forms = FormState{};
    teams.TeamName.Clear();
  }
  void TearDown() override {
    forms = FormState{};
    teams.TeamName.Clear();
    ConsoleFixture::TearDown();
  }

  // The origin is (0, 0), so the positions in a table are screen positions as they stand. The
  // count kept here belongs to the latest table loaded, and a later Run uses that one.
  FormArrays Load(std::span<const FormFieldDescription> table) {
    FormArrays a;
    count = LoadFormTable(table, a, 0, 0, true);
    return a;
  }

  // Esc is passed as the accepting key and exitKey1 as the cancel key, so by default KEY_ESC means
  // accepted and KEY_F3 cancelled. An exitKey2 of 0 means that the form has no extra key. The
  // start field counts from 1, and the values are edited in place in the arrays.
  int Run(FormArrays& a, int start, int exitKey1 = KEY_F3, int exitKey2 = 0) {
    int key = 0;
    EditForm(key, exitKey1, exitKey2, KEY_ESC, count, start, a);
    return key;
  }

  int count = 0;
};

using Script = std::function<void(platform::MemoryDevice&)>;

// Field 2 disabled: the cursor passes over it, forward moves wrap to the
// first field, backward moves stop there.
TEST_F(FormsTest, MovesPassOverADisabledFieldAndWrapOnlyForward) {
  struct Case {
    const char* name;
    int start;
    Script script;
    const char* first;
    const char* third;
  };
  // Each letter typed overwrites one cell and is stored as a capital, so "a" typed over "33" gives
  // "A3", which shows where the cursor was. Left leaves a field at once because the cursor starts
  // on its first cell, while Right needs two presses in a two-cell field. In the "xy" case the
  // second letter fills field 1, the cursor passes over field 2, and "z" turns "33" into "Z3".
  const Case cases[] = {
      {"Tab from field 1 goes to field 3", 1,
       [](auto& d) { d.Key(KEY_TAB), d.Type("a"), d.Key(KEY_ESC); }, "11", "A3"},
      {"Tab from field 3 wraps to field 1", 3,
       [](auto& d) { d.Key(KEY_TAB), d.Type("a"), d.Key(KEY_ESC); }, "A1", "33"},
      {"Down is a forward move", 1,
       [](auto& d) { d.KeyCode(KEY_DOWN), d.Type("b"), d.Key(KEY_ESC); }, "11", "B3"},
      {"Up from field 3 goes to field 1", 3,
       [](auto& d) { d.KeyCode(KEY_UP), d.Type("c"), d.Key(KEY_ESC); }, "C1", "33"},
      {"Up from field 1 stays on field 1", 1,
       [](auto& d) { d.KeyCode(KEY_UP), d.Type("d"), d.Key(KEY_ESC); }, "D1", "33"},
      {"Shift+Tab from field 1 stays on field 1", 1,
       [](auto& d) { d.KeyCode(KEY_BACKTAB), d.Type("e"), d.Key(KEY_ESC); }, "E1", "33"},
      {"Left out of field 3 goes back to field 1", 3,
       [](auto& d) { d.KeyCode(KEY_LEFT), d.Type("f"), d.Key(KEY_ESC); }, "F1", "33"},
      {"Right out of field 1 goes on to field 3", 1,
       [](auto& d) { d.KeyCode(KEY_RIGHT), d.KeyCode(KEY_RIGHT), d.Type("g"), d.Key(KEY_ESC); },
       "11", "G3"},
      {"typing into the last cell moves on", 1,
       [](auto& d) { d.Type("xy"), d.Type("z"), d.Key(KEY_ESC); }, "XY", "Z3"},
      {"a disabled start field starts at the first field", 2,
       [](auto& d) { d.Type("q"), d.Key(KEY_ESC); }, "Q1", "33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's SetUp runs once for the whole loop, so every case has to reset the console for
    // itself.
    Reset(25, 80);
    FormArrays a = Load(kThreeFields);
    // A negative width disables the field but still gives its size, here two cells.
    a.Widths[2] = -2;
    a.Values[1] = "11", a.Values[2] = "22", a.Values[3] = "33";
    c.script(device);
    EXPECT_EQ(Run(a, c.start), KEY_ESC);
    EXPECT_EQ(a.Values[1], c.first);
    EXPECT_EQ(a.Values[2], "22");
    EXPECT_EQ(a.Values[3], c.third);
    // An empty queue shows that the form ended on the scripted Esc and not on an earlier event.
    EXPECT_EQ(device.PendingEvents(), 0u);
  }
}

TEST_F(FormsTest, DrawsPromptsAndValuesInTheirColours) {
  FormArrays a = Load(kThreeFields);
  a.Widths[2] = -2;
  a.Values[1] = "ABCDEF";  // shown cut to the field
  a.Values[3] = "";        // blanks
  a.PromptRows[3] = 30;    // below the console: not drawn, still a field
  // Marks the cells of field 3 beforehand. Without this, the check for blanks below would also
  // pass if the empty value were not painted at all.
  PrintAt(5, 20, "##", 7);
  device.Key(KEY_ESC);
  Run(a, 1);
  EXPECT_EQ(Row(3, 5, 7), "First  ");
  EXPECT_EQ(AttrAt(3, 5), colors.TextColor);
  // Reads one cell more than the field has: the blank third cell proves that "ABCDEF" was cut at
  // two.
  EXPECT_EQ(Row(3, 20, 3), "AB ");
  EXPECT_EQ(AttrAt(3, 20), colors.SelectColor);
  // A disabled field has both its prompt and its value in the muted colour.
  EXPECT_EQ(AttrAt(4, 5), colors.MutedColor);
  EXPECT_EQ(AttrAt(4, 20), colors.MutedColor);
  EXPECT_EQ(Row(5, 20, 2), "  ");
  EXPECT_EQ(Row(5, 5, 7), std::string(7, ' '));
  // Passed through unchanged, a value longer than its field is kept whole.
  EXPECT_EQ(a.Values[1], "ABCDEF");
  // Left as the game's text screens expect: cursor parked and off.
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorCol, 1);
  EXPECT_FALSE(screen.cursorVisible);
  EXPECT_EQ(CurrentColor(), colors.TextColor);
}

// With a width of 1 each letter fills its field, so "y" answers field 1, "n" lands in field 2
// without a Tab between them, and Esc then accepts from wherever the cursor has gone.
TEST_F(FormsTest, AOneCellAnswerMovesOnAtOnce) {
  FormArrays a = Load(kYesNo);
  device.Type("yn");
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  EXPECT_EQ(a.Values[1], "Y");
  EXPECT_EQ(a.Values[2], "N");
}

TEST_F(FormsTest, CancelKeyLeavesItsFieldUncheckedAndKeepsTheOthers) {
  FormArrays a = Load(kThreeFields);
  device.Type("a");
  device.Key(KEY_TAB);
  device.Type("b");
  device.KeyCode(KEY_F3);
  EXPECT_EQ(Run(a, 1), KEY_F3);
  // Leaving a field by Tab stores it padded to its width, hence "A" and a blank. Field 2 was being
  // edited when F3 came and gets the cancel text in place of "B", and field 3 was not reached, so
  // it keeps its unpadded empty value.
  EXPECT_EQ(a.Values[1], "A ");
  EXPECT_EQ(a.Values[2], CancelledFieldText);
  EXPECT_EQ(a.Values[3], "");
}

// The window frame's gadgets: close at (2, 12), dot at (2, 14).
class FormGadgetsTest : public FormsTest {
 protected:
  // The frame starts at column 10, which puts the close gadget two columns in, at 12, and the dot
  // four columns in, at 14. It is drawn before the form runs, so that the clicks have gadgets to
  // hit.
  void SetUp() override {
    FormsTest::SetUp();
    DrawWindowFrame(2, 10, 12, 60, colors.TextColor, "", "", false, false, 2);
  }
  static constexpr int kRow = 2, kClose = 12, kDot = 14;
};

TEST_F(FormGadgetsTest, CloseGadgetWaitsForAValidField) {
  FormArrays a = Load(kYesNo);
  // Field 2 is answered beforehand, so the blank field 1 is the one thing that can hold up the
  // first click. That click rings the bell and leaves the form open, "y" then fills field 1, and
  // the second click is accepted, so the bell count stays at 1.
  a.Values[2] = "N";
  device.Click(kRow, kClose);  // the required field is blank: refused
  device.Type("y");
  device.Click(kRow, kClose);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(a.Values[1], "Y");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

TEST_F(FormGadgetsTest, DotGadgetGivesTheCancelKey) {
  FormArrays a = Load(kYesNo);
  a.Values[1] = "N", a.Values[2] = "N";
  device.Click(kRow, kDot);
  EXPECT_EQ(Run(a, 1), KEY_F3);
  // A form that cannot be cancelled passes Esc as its cancel key: the dot
  // then accepts.
  device.Click(kRow, kDot);
  // The dot returns whatever exitKey1 holds, so here the cancel key and the accepting key are the
  // same.
  EXPECT_EQ(Run(a, 1, KEY_ESC), KEY_ESC);
}

TEST_F(FormsTest, ClickOnAPromptAnswersWithTheClickedLetter) {
  FormArrays a = Load(kYesNo);
  a.Values[1] = "Y", a.Values[2] = "Y";
  // The prompt starts at column 5 and its "N" is at index 25, so the click goes to column 30.
  const int n = 5 + static_cast<int>(a.Prompts[1].find('N'));
  device.Click(3, n);  // while field 2 is edited
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 2), KEY_ESC);
  EXPECT_EQ(a.Values[1], "N");
  EXPECT_EQ(a.Values[2], "Y");
  // The clicked answer also has to be repainted, although its field was not the current one.
  EXPECT_EQ(Row(3, 33, 1), "N");
}

TEST_F(FormsTest, ClickOnAFieldMakesItCurrent) {
  FormArrays a = Load(kThreeFields);
  // Column 21 is the second cell of field 3, yet "k" ends up in the first: the click selects the
  // field, not the cell within it.
  device.Click(5, 21);
  device.Type("k");
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  // Field 1 was left without typing, so its empty value comes back as two blanks.
  EXPECT_EQ(a.Values[1], "  ");
  EXPECT_EQ(a.Values[3], "K ");
}

TEST_F(FormsTest, ClickElsewhereMovesOn) {
  FormArrays a = Load(kThreeFields);
  // Nothing is drawn at this spot, so the click counts as a forward move from field 1 to field 2,
  // where "m" is typed.
  device.Click(20, 40);
  device.Type("m");
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  EXPECT_EQ(a.Values[2], "M ");
}

// A "+" on screen (or a NUL typed with Ctrl+Space) must not end a form that
// has no extra key: its exit key 2 is 0, which no key may produce.
TEST_F(FormsTest, PlusEndsTheFormOnlyWhenItHasAnExtraKey) {
  struct Case {
    int exitKey2;
    int expected;
    const char* secondValue;
  };
  // Without an extra key the click on "+" is an ordinary click that moves on, so "p" goes into
  // field 2. With F4 as the extra key the same click ends the form at once and field 2 keeps its
  // empty value.
  const Case cases[] = {{0, KEY_ESC, "P "}, {KEY_F4, KEY_F4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitKey2);
    Reset(25, 80);
    FormArrays a = Load(kThreeFields);
    PrintAt(20, 10, "+", colors.TextColor);
    device.Click(20, 10);
    // Keys are queued just for the case that goes on after the click, because the other one would
    // leave them unread and fail the check for pending events.
    if (c.exitKey2 == 0) device.Type("p"), device.Key(KEY_ESC);
    EXPECT_EQ(Run(a, 1, KEY_F3, c.exitKey2), c.expected);
    EXPECT_EQ(a.Values[2], c.secondValue);
    EXPECT_EQ(device.PendingEvents(), 0u);
  }
}

TEST_F(FormsTest, KeyCodeZeroDoesNotEndAFormWithoutAnExtraKey) {
  FormArrays a = Load(kThreeFields);
  device.Key(0);
  device.Type("r");
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 1, KEY_F3, 0), KEY_ESC);
  // The zero key is refused with one bell and the cursor stays in field 1, where "r" is then
  // stored.
  EXPECT_EQ(device.BellCount(), 1);
  EXPECT_EQ(a.Values[1], "R ");
}

TEST_F(FormsTest, DefensivePositioningClickAnswersTheFieldJustEdited) {
  forms.FormKind = 1;
  constexpr FormFieldDescription kTwoNumbers[] = {
      {"03", "05", "Player number ", "03", "20", "1", "N "},
      {"04", "05", "New place     ", "04", "20", "1", "N "},
  };
  FormArrays a = Load(kTwoNumbers);
  // The answer is taken from the screen: the click hits the "7" at column 10, and that character
  // becomes the value of field 1, which was being edited.
  PrintAt(15, 10, "7 x", colors.TextColor);
  device.Click(15, 10);
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  EXPECT_EQ(a.Values[1], "7");
  EXPECT_EQ(Row(3, 20, 1), "7");

  // Any other form keeps its value.
  forms.FormKind = 0;
  a.Values[1] = "";
  device.Click(15, 10);
  device.Key(KEY_ESC);
  Run(a, 1);
  // With the kind back at 0 the same click just moves on, and the empty value is stored as one
  // blank.
  EXPECT_EQ(a.Values[1], " ");
}

TEST_F(FormsTest, StatisticsRecordingClickOnItsButtonGivesTheExtraKey) {
  screen.ScreenTop = 3, screen.ScreenLeft = 5;
  struct Case {
    int kind, col, expected;
  };
  // Row 11 lies 8 below ScreenTop, and column 45 lies 40 to the right of ScreenLeft. Column 48
  // still belongs to the button and 49 does not. Kind 0 clicks inside that range and still gets no
  // extra key.
  const Case cases[] = {{2, 45, KEY_F4}, {2, 48, KEY_F4}, {2, 49, KEY_ESC}, {0, 46, KEY_ESC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    forms.FormKind = c.kind;
    FormArrays a = Load(kThreeFields);
    device.Click(11, c.col);
    if (c.expected == KEY_ESC) device.Key(KEY_ESC);
    EXPECT_EQ(Run(a, 1, KEY_F3, KEY_F4), c.expected);
    EXPECT_EQ(device.PendingEvents(), 0u);
  }
}

TEST_F(FormsTest, FormWithNothingToEditIsAcceptedWithoutWaiting) {
  // A width of 0 makes the row a plain label. No event is queued here, so the form has to return
  // the accepting key without reading any.
  constexpr FormFieldDescription kLabels[] = {{"03", "05", "Only a label", "0", "0", "0", "  "}};
  FormArrays a = Load(kLabels);
  EXPECT_EQ(Run(a, 1), KEY_ESC);
  EXPECT_EQ(Row(3, 5, 12), "Only a label");
}

TEST_F(FormsTest, ManagerChoiceLinesReplaceEachOtherWhole) {
  constexpr FormFieldDescription kManagers[] = {
      {"03", "07", "Automatic Manager:       ", "0", "0", "0", "  "},
      {"04", "07", "   Visitor [Y/N]         ", "04", "32", "1", "XR"},
      {"05", "07", "   Home    [Y/N]         ", "05", "32", "1", "XR"},
  };
  screen.ScreenTop = 1, screen.ScreenLeft = 2;
  teams.TeamName[1] = "Riverton Hawks";
  teams.TeamName[2] = "Bay";
  FormArrays a;
  // Load is not used because this form needs the origin (1, 2), so the count that Run relies on is
  // set by hand.
  count = LoadFormTable(kManagers, a, screen.ScreenTop, screen.ScreenLeft, true);
  a.Values[2] = "Y", a.Values[3] = "N";
  PrintAt(5, 36 + 36, "#", 7);  // just past the longest line
  device.Type("n");             // the visitor now managed by a player
  device.Type("y");             // the home team by the computer; back to the visitor
  device.Key(KEY_ESC);
  EXPECT_EQ(Run(a, 2, KEY_ESC, KEY_F4), KEY_ESC);
  // The first line, "Computer will manage 'Riverton Hawks", takes 36 cells and the "Player" one
  // 34. The two blanks before "#" show that the rest of the longer line was erased, and the "#"
  // that nothing beyond it was touched.
  EXPECT_EQ(Row(5, 36, 37), "Player will manage 'Riverton Hawks  #");
  EXPECT_EQ(Row(6, 36, 26), "Computer will manage 'Bay ");
  EXPECT_EQ(AttrAt(5, 36), colors.MutedColor);

  // Any other form draws no such lines.
  Reset(25, 80);
  FormArrays b = Load(kYesNo);
  b.Values[1] = "Y";
  device.Key(KEY_ESC);
  Run(b, 1);
  EXPECT_EQ(Row(4, 34, 20), std::string(20, ' '));
}

TEST_F(FormsTest, LoadFormTableAddsTheOriginAndEmptiesTheArrays) {
  constexpr FormFieldDescription kTable[] = {
      {"0", "0", "", "02", "57", "5", "X "},
      {"04", "023", "Focus ", "04", "57", "1", "XR"},
  };
  FormArrays a;
  a.Values[2] = "stale";
  a.Widths[5] = 9;
  EXPECT_EQ(LoadFormTable(kTable, a, 10, 20, true), 2);
  EXPECT_EQ(a.PromptRows[1], 0);  // "none" stays none
  EXPECT_EQ(a.PromptCols[1], 0);
  EXPECT_EQ(a.InputRows[1], 12);
  EXPECT_EQ(a.InputCols[1], 77);
  // Positions are read as decimal in spite of leading zeros: "023" is 23, and the origin of 20
  // makes it 43.
  EXPECT_EQ(a.PromptCols[2], 43);
  EXPECT_EQ(a.Prompts[2], "Focus ");
  EXPECT_EQ(a.Types[2], "XR");
  EXPECT_EQ(a.Widths[1], 5);
  EXPECT_EQ(a.Values[2], "");
  // Entry 5 lies beyond the two rows loaded, so a load empties the whole arrays and not just the
  // entries it fills.
  EXPECT_EQ(a.Widths[5], 0);

  // With the last argument false a position of 0 is no longer kept as "none" but gets the origin
  // added: 0 + 10 = 10.
  LoadFormTable(kTable, a, 10, 20, false);
  EXPECT_EQ(a.PromptRows[1], 10);

  std::vector<FormFieldDescription> tooMany(14, kTable[1]);
  EXPECT_THROW(LoadFormTable(tooMany, a, 0, 0, true), TableIndexError);
  EXPECT_EQ(a.PromptRows[1], 10) << "a refused table loads nothing";
}

}  // namespace
