#include "console/forms.h"

#include <cstdlib>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "teams/team_model.h"
#include "text/format.h"

FormState forms;

namespace {

// The bounds every form gives its numeric fields.
constexpr long kFormMinimum = 0;
constexpr long kFormMaximum = 999999;
constexpr int kClickFlashMs = 100;

std::string LeftJustified(std::string_view text, int n) {
  std::string s(text.substr(0, static_cast<size_t>(n)));
  s.resize(static_cast<size_t>(n), ' ');
  return s;
}

bool OnConsole(int row, int col) {
  return row > 0 && col > 0 && row <= screen.ConsoleRows && col <= screen.ConsoleCols;
}

// A form over its arrays: which fields the cursor may visit, and where.
class Form {
 public:
  Form(FormArrays& a, int count) : a_(a), count_(count) {}

  bool Selectable(int k) const {
    return a_.InputRows[k] != 0 && a_.InputCols[k] != 0 && a_.Widths[k] > 0;
  }

  // The field the cursor returns to when it runs off either end; 0 when the
  // form has nothing to edit.
  int First() const {
    for (int k = 1; k <= count_; ++k)
      if (Selectable(k)) return k;
    return 0;
  }

  int Before(int k) const {
    for (int j = k - 1; j >= 1; --j)
      if (Selectable(j)) return j;
    return First();
  }

  int After(int k) const {
    for (int j = k + 1; j <= count_; ++j)
      if (Selectable(j)) return j;
    return First();
  }

  // The selectable field whose input cells hold the click; 0 when none.
  int InputAt(int row, int col) const {
    for (int k = 1; k <= count_; ++k)
      if (Selectable(k) && a_.InputRows[k] == row && a_.InputCols[k] <= col &&
          col < a_.InputCols[k] + a_.Widths[k])
        return k;
    return 0;
  }

  // The selectable field whose prompt holds the click; 0 when none.
  int PromptAt(int row, int col) const {
    for (int k = 1; k <= count_; ++k) {
      if (!Selectable(k) || a_.PromptRows[k] <= 0 || a_.PromptCols[k] <= 0) continue;
      const int length = static_cast<int>(a_.Prompts[k].size());
      if (a_.PromptRows[k] == row && a_.PromptCols[k] <= col && col < a_.PromptCols[k] + length)
        return k;
    }
    return 0;
  }

  void Draw() const {
    for (int k = 1; k <= count_; ++k) {
      const bool disabled = a_.Widths[k] < 0;
      const int width = std::abs(a_.Widths[k]);
      if (OnConsole(a_.PromptRows[k], a_.PromptCols[k]))
        PrintAt(a_.PromptRows[k], a_.PromptCols[k], a_.Prompts[k],
                disabled ? colors.MutedColor : colors.TextColor);
      if (OnConsole(a_.InputRows[k], a_.InputCols[k]))
        DrawValue(k, disabled ? colors.MutedColor : colors.SelectColor, width);
    }
  }

  void DrawValue(int k, int color, int width) const {
    if (width > 0)
      PrintAt(a_.InputRows[k], a_.InputCols[k], LeftJustified(a_.Values[k], width), color);
  }

 private:
  FormArrays& a_;
  int count_;
};

}  // namespace

bool YesOrNo(const std::string& v) {
  return v == "Y" || v == "N";
}

int FormNumber(std::string_view digits) {
  int n = 0;
  bool any = false;
  for (char c : digits) {
    if (c == ' ' && !any) continue;
    if (c < '0' || c > '9') break;
    any = true;
    if (n < 100000) n = n * 10 + (c - '0');
  }
  return n;
}

int LoadFormTable(std::span<const FormFieldDescription> table, FormArrays& form, int rowAdd,
                  int colAdd, bool onlyAboveZero) {
  const long count = static_cast<long>(table.size());
  if (count > FormFieldLimit) ThrowTableIndexError(count, 1, FormFieldLimit);
  form = FormArrays{};
  auto shifted = [&](std::string_view item, int add) {
    const int v = FormNumber(item);
    return (onlyAboveZero && v <= 0) ? v : v + add;
  };
  for (int k = 1; k <= count; ++k) {
    const FormFieldDescription& d = table[static_cast<size_t>(k - 1)];
    form.PromptRows[k] = shifted(d.PromptRow, rowAdd);
    form.PromptCols[k] = shifted(d.PromptCol, colAdd);
    form.Prompts[k] = std::string(d.Prompt);
    form.InputRows[k] = shifted(d.InputRow, rowAdd);
    form.InputCols[k] = shifted(d.InputCol, colAdd);
    form.Widths[k] = FormNumber(d.Width);
    form.Types[k] = std::string(d.Type);
  }
  return static_cast<int>(count);
}

void ShowManagerChoice(const FormArrays& form) {
  static constexpr std::string_view kComputer = "Computer will manage '";
  static constexpr std::string_view kPlayer = "Player will manage '";
  if (form.Prompts[1].rfind("Automatic", 0) != 0) return;
  for (int team = 1; team <= 2; ++team) {
    const int field = team + 1;
    const std::string& name = teams.TeamName[team];
    std::string line(form.Values[field] == "Y" ? kComputer : kPlayer);
    line += name;
    // Padded to the longer of the two lines, so a "Player" line leaves
    // nothing of a "Computer" line behind.
    line.resize(kComputer.size() + name.size(), ' ');
    PrintAt(screen.ScreenTop + 3 + team, screen.ScreenLeft + 34, line, colors.MutedColor);
  }
}

void EditForm(int& exitKeyOut, int exitKey1, int exitKey2, int exitKey3, int fieldCount,
              int startField, FormArrays& a) {
  if (fieldCount > FormFieldLimit) fieldCount = FormFieldLimit;
  if (fieldCount < 0) fieldCount = 0;
  Form form(a, fieldCount);
  // An exit key of 0 is "none": nothing may produce it.
  auto isExit = [&](int key) {
    return key != 0 && (key == exitKey1 || key == exitKey2 || key == exitKey3);
  };

  // 1. Draw the prompts and values.
  form.Draw();

  // 2, 3. The first field, and the field to start at.
  const int first = form.First();
  int current = (startField >= 1 && startField <= fieldCount && form.Selectable(startField))
                    ? startField
                    : first;
  SetCurrentColor(colors.SelectFore, colors.SelectBack);

  int key = exitKey3;
  // A form with no field to edit has nothing to wait for: it is accepted.
  while (current > 0) {
    // 4.1, 4.2 Edit the current field.
    ShowManagerChoice(a);
    int mouseCol = 0, mouseRow = 0;
    a.Values[current] = EditField(true, exitKey1, exitKey2, exitKey3, key, colors.SelectFore,
                                  colors.SelectBack, a.InputRows[current], a.InputCols[current],
                                  std::abs(a.Widths[current]), a.Types[current], kFormMinimum,
                                  kFormMaximum, a.Values[current], mouseCol, mouseRow);

    // 4.3 The edit ended on a click: act on what was clicked.
    if (mouseCol > 0 && mouseRow > 0) {
      const int ch = ClickedChar(platform::InputEvent::Click(mouseRow, mouseCol), kClickFlashMs);
      const int upper = UpperKey(ch);
      if (ch == GlyphCode(glyphs.GlyphClose)) {
        key = exitKey3;
        break;
      }
      if (ch == GlyphCode(glyphs.GlyphDot)) {
        key = exitKey1;
        break;
      }
      if (int hit = form.InputAt(mouseRow, mouseCol); hit > 0) {
        current = hit;
        continue;
      }
      if (int hit = form.PromptAt(mouseRow, mouseCol); hit > 0) {
        current = hit;
        // A click on the "Y" of "[Y/N]" answers Y.
        if (upper >= '0' && upper <= 'Z') a.Values[hit] = std::string(1, static_cast<char>(upper));
        continue;
      }
      if (forms.FormKind == 1 && upper >= '0' && upper <= 'Z') {
        a.Values[current] = std::string(1, static_cast<char>(upper));
        form.DrawValue(current, colors.SelectColor, std::abs(a.Widths[current]));
      }
      if (forms.FormKind == 2 && exitKey2 != 0 && mouseRow == screen.ScreenTop + 8 &&
          mouseCol >= screen.ScreenLeft + 40 && mouseCol <= screen.ScreenLeft + 43)
        key = exitKey2;
      if (ch == '+' && exitKey2 != 0) key = exitKey2;
    }

    // 4.4 Move: backward keys stop at the first field, the others wrap.
    if (key == KEY_BACKTAB || key == KEY_UP || key == KEY_LEFT)
      current = form.Before(current);
    else
      current = form.After(current);

    // 4.5 Leave on an exit key.
    if (isExit(key)) break;
  }

  // 5. The key that ended the form; the console as the game's text screens use it.
  exitKeyOut = key;
  SetCurrentColor(colors.TextFore, colors.TextBack);
  LocateCursor(1, 1);
  ShowCursor(false);
}
