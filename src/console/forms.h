// The form engine: the option dialogs and data-entry screens are forms, a set
// of prompts and input fields at fixed places described by a constant field
// table, edited field by field with the field editor until one of the form's
// exit keys is pressed.
//
// A dialog draws its window, loads its table into the form arrays (adding its
// layout origin), fills in the current values, calls EditForm, then checks the
// values; it shows the form again, starting at a refused field, until they
// pass.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/table.h"

// A form has at most this many fields (numbered 1..13).
constexpr int FormFieldLimit = 13;

// One field of a form's table, every item a text as the table is written:
// rows, columns and the width in decimal digits (leading zeros allowed), 0 for
// "no prompt" or "no input"; the prompt shown as it stands, trailing blanks
// included; the field type code ("XR", "X ", "NR", "N ", or "  " for a label).
struct FormFieldDescription {
  std::string_view PromptRow, PromptCol, Prompt, InputRow, InputCol, Width, Type;
};

// The eight parallel arrays a form is edited in, indexed by field number
// 1..13 (element 0 unused). A negative width shows the field disabled
// (muted, passed over by the cursor); width 0 is a label. Values holds each
// field's current text; EditForm reads and writes it.
struct FormArrays {
  Table<int, 0, FormFieldLimit> Widths;
  Table<int, 0, FormFieldLimit> InputRows;
  Table<int, 0, FormFieldLimit> InputCols;
  Table<std::string, 0, FormFieldLimit> Types;
  Table<std::string, 0, FormFieldLimit> Prompts;
  Table<int, 0, FormFieldLimit> PromptRows;
  Table<int, 0, FormFieldLimit> PromptCols;
  Table<std::string, 0, FormFieldLimit> Values;
};

// The forms' shared state.
struct FormState {
  // Extra click behaviour, set by the owner of the form (0 otherwise):
  // 1 the defensive-positioning screen (a clicked digit or letter answers the
  // field just edited), 2 the statistics-recording form (a click on the four
  // cells at layout row 8, columns 40-43, gives exit key 2).
  int FormKind = 0;
};
extern FormState forms;

// The number of a table item ("03" is 3); 0 for an empty or non-digit text.
int FormNumber(std::string_view digits);
// A [Y/N] field holds exactly "Y" or "N".
bool YesOrNo(const std::string& v);

// Loads a field table into the arrays: every array is emptied first, then
// field k of the table goes to element k. rowAdd and colAdd are added to the
// rows and columns; with onlyAboveZero only to values above 0 (a 0 keeps
// meaning "none"). Values are left empty for the dialog to fill. Returns the
// field count; a table of more than 13 fields is refused (TableIndexError)
// before anything is loaded.
int LoadFormTable(std::span<const FormFieldDescription> table, FormArrays& form, int rowAdd,
                  int colAdd, bool onlyAboveZero);

// Edits the form's fields 1..fieldCount, starting with startField, until an
// exit key: exit key 1 the cancel key (its field is left unchecked and gets
// CancelledFieldText; a click on the dot gadget gives it), exit key 2 an extra
// action key (0: none; a click on a "+" gives it), exit key 3 the accept key
// (a click on the close gadget gives it). exitKeyOut is the key that ended
// the form. The form is left on screen.
void EditForm(int& exitKeyOut, int exitKey1, int exitKey2, int exitKey3, int fieldCount,
              int startField, FormArrays& form);

// The status lines of the manager options form (its first prompt begins with
// "Automatic"): who manages the visitor (field 2) and the home team (field
// 3). Does nothing for any other form.
void ShowManagerChoice(const FormArrays& form);
