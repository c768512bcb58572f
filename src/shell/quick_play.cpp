/*
 * Lets the user change how a computer-managed run goes on. LoadQuickPlayForm builds the form and
 * decides which fields can be entered; QuickPlayOptions fills in the current settings, repeats the
 * edit until the checks pass and only then writes the answers back. Loading must come first,
 * because the sign of a field's width carries the enable decision to the second step.
 * ConnectQuickPlayDialog hands both steps to the pitch input over one shared form.
 */
#include "shell/quick_play.h"

#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/pitch_input.h"
#include "media/photos.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "shell/settings.h"

namespace {

// Row order gives the field number, from 1, used as a literal index below, so an inserted row
// shifts the enables, checks and stores. Field 2 is a heading without input.
constexpr FormFieldDescription kQuickPlayTable[] = {
    {"8", "24", "Quick-Play game:      [Y/N]", "8", "52", "1", "X "},
    {"9", "24", "Auto Manager:", "0", "0", "0", "  "},
    {"10", "24", "   Visitor            [Y/N]", "10", "52", "1", "XR"},
    {"11", "24", "   Home               [Y/N]", "11", "52", "1", "XR"},
    {"12", "24", "Delay (Play-by-Play)  [0-7]", "12", "52", "1", "NR"},
    {"13", "24", "Color Scheme          [1-6]", "13", "52", "1", "NR"},
    {"14", "24", "Change Background     [Y/N]", "14", "52", "1", "XR"},
    {"15", "24", "Sound                 [Y/N]", "15", "52", "1", "XR"},
    {"16", "24", "Voxlo Audio       [Y/N]", "16", "52", "1", "XR"},
    {"17", "24", "Focusing              [Y/N]", "17", "52", "1", "XR"},
    {"18", "24", "Pause After Each Game [Y/N]", "18", "52", "1", "XR"},
    {"19", "24", "Pause After Each Date [Y/N]", "19", "52", "1", "XR"},
};
constexpr int kQuickPlayFields = 12;
constexpr int kLabelWidth = 28;

void Enable(FormArrays& form, int field, bool on) {
  form.Widths[field] = on ? 1 : -1;
}

}  // namespace

void LoadQuickPlayForm(int& result, int& fieldCount, FormArrays& form) {
  result = 0;
  LoadFormTable(kQuickPlayTable, form, screen.ScreenTop, screen.ScreenLeft, true);
  fieldCount = kQuickPlayFields;
  // Every label is 28 characters, padded with blanks.
  for (int k = 1; k <= kQuickPlayFields; ++k) form.Prompts[k].resize(kLabelWidth, ' ');

  // The enables overwrite loaded widths, so they must follow LoadFormTable. An empty name, or one
  // starting with a blank, sorts below "!" and closes field 10.
  Enable(form, 10, settings.StatFileBase > "!");
  Enable(form, 11, frame.ModeLetter != "M");
  Enable(form, 12,
         frame.ModeLetter == "S" && schedule.FilterTeam.empty() && schedule.FilterLeague.empty());
  if (screen.ConsoleRows == 25 && screen.ConsoleCols == 80) Enable(form, 7, false);
  // These settings already amount to quick play, so the offer is closed.
  if (game.ComputerManages[1] && game.ComputerManages[2] && game.PlayDelay == 0)
    Enable(form, 1, false);
  form.Values = {};
}

void QuickPlayOptions(int fieldCount, FormArrays& form) {
  auto& v = form.Values;
  const bool quickPlayOffered = form.Widths[1] > 0;
  int start = quickPlayOffered ? 1 : 3;

  // Initial values.
  v[1] = "N";
  v[3] = game.ComputerManages[1] ? "Y" : "N";
  v[4] = game.ComputerManages[2] ? "Y" : "N";
  const std::string delay = std::to_string(game.PlayDelay);
  // Only the last digit fits the one-character field: a delay of 12 would show as 2.
  v[5] = delay.substr(delay.size() - 1);
  v[6] = std::to_string(settings.ColorScheme);
  v[7] = "N";
  v[8] = settings.SoundEffectsOn ? "Y" : "N";
  v[9] = settings.SpokenCommentaryOn ? "Y" : "N";
  v[10] = settings.PerformanceFocus;
  v[11] = settings.PauseAfterGame;
  v[12] = settings.PauseAfterDate;

  for (;;) {
    int key = 0;
    EditForm(key, KEY_ESC, 0, KEY_ESC, fieldCount, start, form);

    // 1. Quick-Play game.
    if (quickPlayOffered && !YesOrNo(v[1])) {
      ErrorBeep();
      start = 1;
      continue;
    }
    // 2. The yes/no fields the user can reach.
    start = 0;
    // start doubles as the result: still 0 after the loop means that no reachable answer failed.
    for (int k : {3, 4, 7, 8, 9, 10, 11, 12})
      if (form.Widths[k] > 0 && !YesOrNo(v[k])) {
        start = k;
        break;
      }
    if (start != 0) {
      ErrorBeep();
      continue;
    }
    // The delay and the scheme are one digit each (the field type sees to
    // it; a value the editor never saw is checked here too).
    if (v[5].size() != 1 || v[5][0] < '0' || v[5][0] > '9') {
      ErrorBeep();
      start = 5;
      continue;
    }
    // 3. No delay, no sound (kept even when a later check fails).
    if (v[5] == "0") v[8] = "N";
    // 4. The colour scheme.
    int ignored = 0;
    // The length test matters because texts are compared: "10" sorts between "1" and "6" and would
    // pass.
    if (v[6].size() != 1 || !(v[6] >= "1" && v[6] <= "6")) {
      PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 22,
                   " Color Scheme out of range [1-6]", colors.MessageBoxColor, 2, ignored);
      start = 6;
      continue;
    }
    // 5. A person's team needs a delay.
    if ((v[3] == "N" || v[4] == "N") && v[5] == "0") {
      PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 17,
                   " Delay cannot be 0 if either AutoManager = N ", colors.MessageBoxColor, 2,
                   ignored);
      // With v[3] "N" and delay "0", sound has already become "N"; entering delay 3 now passes,
      // but sound stays off unless answered again.
      start = 5;
      continue;
    }
    break;
  }

  ShowCursor(false);
  game.ComputerManages[1] = v[3] == "Y";
  game.ComputerManages[2] = v[4] == "Y";
  game.PlayDelay = v[5][0] - '0';
  settings.ColorScheme = v[6][0] - '0';
  photos.ChangeBackground = v[7];
  settings.SoundEffectsOn = v[8] == "Y";
  settings.SpokenCommentaryOn = v[9] == "Y";
  settings.PerformanceFocus = v[10];
  settings.PauseAfterGame = v[11];
  settings.PauseAfterDate = v[12];
  // Must follow the stores above, since it overrides four of them; the scheme, commentary and
  // pauses keep their answers.
  if (v[1] == "Y") {
    game.ComputerManages[1] = game.ComputerManages[2] = true;
    game.PlayDelay = 0;
    settings.SoundEffectsOn = false;
  }
}

void ConnectQuickPlayDialog() {
  // Static because the stored lambdas capture nothing and run after this function has returned.
  static FormArrays form;
  static int fieldCount = 0;
  pitchInput.LoadQuickPlayForm = [] {
    int result = 0;
    LoadQuickPlayForm(result, fieldCount, form);
    return fieldCount;
  };
  pitchInput.QuickPlayOptions = [] { QuickPlayOptions(fieldCount, form); };
}
