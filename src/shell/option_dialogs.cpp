/*
 * Turns three console forms into game and simulation settings. Answers live as text in the
 * caller's form arrays, indexed from 1 in the order of the table rows, while the starting values
 * come from the global game, team and photograph state or from fixed defaults. In each dialog an
 * edit loop hands the arrays to EditForm, tests the answers and starts again at a refused field.
 * The globals are written after the loop, so the conversions there rely on the checks having
 * passed. Reordering a table therefore means renumbering its defaults, checks and writes together.
 */
#include "shell/option_dialogs.h"

#include <vector>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/photos.h"
#include "platform/files.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// Exactly one character is required, so "" and "10" both fail. Callers depend on this when they
// compute the delay as v[0] - '0'.
bool OneDigit(const std::string& v) {
  return v.size() == 1 && v[0] >= '0' && v[0] <= '9';
}

// The length test comes first because an empty answer has no v[0] to look up. Case counts: "y" is
// not found in "YNCF".
bool OneOf(const std::string& v, std::string_view letters) {
  return v.size() == 1 && letters.find(v[0]) != std::string_view::npos;
}

// A field the user cannot enter: its check is passed over, so that a value
// copied from a setting (a "/FOC:" text, say) can never hold the form.
bool Disabled(const FormArrays& form, int field) {
  return form.Widths[field] < 0;
}

constexpr std::string_view kEraMessage =
    "Response must be [H, V, B] or [####L] where ####=Year L=League";

// Each row gives the label's row, column and text, then the row, column and width of its entry.
// Rows 1, 4 and 5 are captions with width 0, which is why the answers sit at indexes 2, 3 and 6 to
// 11.
constexpr FormFieldDescription kManagerOptionsTable[] = {
    {"3", "7", "Automatic Manager:       ", "0", "0", "0", "  "},
    {"4", "7", "   Visitor [Y/N]         ", "4", "32", "1", "XR"},
    {"5", "7", "   Home    [Y/N]         ", "5", "32", "1", "XR"},
    {"7", "7", "Delay seconds:           ", "0", "0", "0", "  "},
    {"8", "7", "[This determines how quickly the play-by-play progresses]", "0", "0", "0", "  "},
    {"9", "7", "   Delay [0-7]           ", "9", "32", "1", "NR"},
    {"11", "7", "Sound Effects [y/n]      ", "11", "32", "1", "XR"},
    {"11", "39", "Background Picture ", "11", "58", "15", "X "},
    {"12", "7", "Audio Voxlo [y/n]    ", "12", "32", "1", "XR"},
    {"13", "7", "Cross-Era Normalization  ", "13", "32", "5", "X "},
    {"13", "39", "Performance Focusing [y/N]", "13", "66", "1", "XR"},
};

// The line-up and batting-order rows must stay last, because two-team mode keeps just the first
// five rows.
constexpr FormFieldDescription kMoreSimulationTable[] = {
    {"2", "23", "Cross-Era Normalization  [YYYYL] ", "2", "57", "5", "X "},
    {"4", "23", "Performance Focusing?      [y/N] ", "4", "57", "1", "XR"},
    {"6", "23", "Pause after every game?    [y/N] ", "6", "57", "1", "XR"},
    {"8", "23", "Pause after date change?   [y/N] ", "8", "57", "1", "XR"},
    {"10", "23", "Delay Factor               [0-7] ", "10", "57", "1", "N "},
    {"12", "23", "Auto-Lineup?               [Y/n] ", "12", "57", "1", "XR"},
    {"14", "23", "Optimize Batting Order?[Y/n/c/f] ", "14", "57", "1", "XR"},
};

constexpr FormFieldDescription kDefaultRotationTable[] = {
    {"8", "25", "Number In Rotation  [2-5]:       ", "8", "58", "1", "X "},
    {"10", "25", "[S]equential or [R]andom Order?: ", "10", "58", "1", "X "},
    {"12", "25", "Use Spot Starters?:              ", "12", "58", "1", "X "},
};

}  // namespace

bool ValidEraNormalization(const std::string& value) {
  // Only the right end is trimmed: "H  " passes as "H", but " H" is refused.
  const std::string v = TrimRight(value);
  if (v.empty() || v == "H" || v == "V" || v == "B") return true;
  // The length is settled before the characters are indexed. "1927A" goes on to the digit and
  // letter tests; "1927" stops here.
  if (v.size() != 5) return false;
  for (int i = 0; i < 4; ++i)
    if (v[static_cast<size_t>(i)] < '0' || v[static_cast<size_t>(i)] > '9') return false;
  // The league letter must be a capital, so "1927a" fails.
  return v[4] >= 'A' && v[4] <= 'Z';
}

void ManagerOptionsForm(int& fieldCount, FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  // 1. The window, and the "+" that opens the photograph list.
  DrawWindowFrame(top + 2, left + 5, top + 15, left + 76, colors.TextColor,
                  "Manager Options and other Preferences", "ESC (or close window) to Continue",
                  true, false, 1);
  // The picture entry starts at column 58 and is 15 wide, ending at column 72, so the mark at 74
  // stays clear of it.
  PrintAt(top + 11, left + 74, "+", colors.SelectColor);

  // 2. The table and the initial values.
  fieldCount = LoadFormTable(kManagerOptionsTable, form, top, left, true);
  // Tested once, before the loop: the same answer decides whether the list is loaded, whether the
  // picture field is filled and whether F4 opens the list.
  const bool stadiumList = platform::FileExists(StadiumListPath());
  std::vector<std::string> photoList;
  long photoCount = 0;
  if (stadiumList) LoadStadiumList(photoList, photoCount);
  form.Values[2] = "N";
  form.Values[3] = "N";
  form.Values[6] = std::to_string(game.PlayDelay);
  form.Values[7] = settings.ManualModeSound;
  form.Values[8] = stadiumList ? photos.CurrentPhoto : "";
  form.Values[9] = "Y";
  // Teams from different seasons start with "H"; teams of the same season start with an empty
  // answer, which also passes the check.
  form.Values[10] = teams.TeamSeason[1] != teams.TeamSeason[2] ? "H" : "";
  form.Values[11] = "N";
  // Without a statistics file base the field is closed, and the "N" set above is what gets written
  // to the setting.
  if (!IsSet(settings.StatFileBase)) form.Widths[11] = -1;

  // Editing begins at 2 because row 1 is a caption.
  int start = 2;
  for (;;) {
    // 3. Edit (no cancel: Esc and the close gadget accept).
    int key = 0;
    EditForm(key, KEY_ESC, KEY_F4, KEY_ESC, fieldCount, start, form);

    // 4. The photograph list.
    if (key == KEY_F4 && stadiumList) {
      std::string chosen;
      ChooseStadium(photoList, photoCount, chosen);
      // An empty choice leaves the earlier picture in place. The jump back to the form skips the
      // checks, so the list can be opened while other answers are still unfinished.
      if (!chosen.empty()) form.Values[8] = chosen;
      start = 8;
      continue;
    }

    // 5. The checks, in order; the first that fails names the field to
    // start at.
    const auto& v = form.Values;
    if (!YesOrNo(v[2])) {
      ErrorBeep();
      start = 2;
      continue;
    }
    if (!YesOrNo(v[3])) {
      ErrorBeep();
      start = 3;
      continue;
    }
    if (!OneDigit(v[6])) {
      ErrorBeep();
      start = 6;
      continue;
    }
    if (!YesOrNo(v[7])) {
      ErrorBeep();
      start = 7;
      continue;
    }
    if (!ValidEraNormalization(v[10])) {
      int ignored = 0;
      PopupMessage(top + 14, left + 7, kEraMessage, colors.MessageBoxColor, 5, ignored);
      start = 10;
      continue;
    }
    if (!YesOrNo(v[9])) {
      ErrorBeep();
      start = 9;
      continue;
    }
    if (!Disabled(form, 11) && !YesOrNo(v[11])) {
      ErrorBeep();
      start = 11;
      continue;
    }
    // This test spans three fields, so it waits until each has passed alone. "Y", "Y" and delay 0
    // are accepted; "N", "Y" and delay 0 return to the delay field.
    if ((v[2] == "N" || v[3] == "N") && v[6] == "0") {
      ErrorBeep();
      PrintAt(top + 12, left + 7,
              "Do not choose Delay = 0 UNLESS the computer is managing BOTH sides!",
              colors.TextColor);
      Sleep(3000);
      PrintAt(top + 12, left + 7, std::string(68, ' '), colors.TextColor);
      start = 6;
      continue;
    }
    break;
  }

  // 6. Write the settings.
  const auto& v = form.Values;
  // Index 1 is the visitor and 2 the home team, in step with fields 2 and 3.
  game.ComputerManages[1] = v[2] == "Y";
  game.ComputerManages[2] = v[3] == "Y";
  game.PlayDelay = v[6][0] - '0';
  settings.SoundEffectsOn = v[7] == "Y";
  photos.CurrentPhoto = TrimRight(v[8]);
  settings.SpokenCommentaryOn = v[9] == "Y";
  // The check trimmed its own copy, so the blanks must be removed again before storing.
  settings.EraNormalization = TrimRight(v[10]);
  settings.PerformanceFocus = v[11];
  // Must follow the sound assignment above: with delay 0, a "Y" for sound still ends as false.
  if (game.PlayDelay == 0) settings.SoundEffectsOn = false;
  ShowCursor(false);
}

void MoreSimulationOptions(int rowOffset, int& fieldCount, FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  // Besides the window height, this decides whether fields 6 and 7 are filled, checked and
  // written; the three places must agree.
  const bool twoTeam = frame.ModeLetter == "T";
  // 1. The window.
  DrawWindowFrame(top + rowOffset, left + 21, top + rowOffset + (twoTeam ? 12 : 16), left + 63,
                  colors.TextColor, "More Simulation Options", "ESC (or close window) to Continue",
                  true, false, 1);

  // 2. The table (5 fields in two-team mode) and the initial values.
  std::span<const FormFieldDescription> table(kMoreSimulationTable);
  if (twoTeam) table = table.first(5);
  fieldCount = LoadFormTable(table, form, top + rowOffset, left, true);
  form.Values[1] = twoTeam && teams.TeamSeason[1] != teams.TeamSeason[2] ? "H" : "";
  form.Values[2] = "N";
  if (!IsSet(settings.StatFileBase)) form.Widths[2] = -1;
  form.Values[3] = "N";
  form.Values[4] = "N";
  // The date pause can be answered only in mode "S" with neither a team nor a league filter.
  // Otherwise its "N" is stored unchanged.
  if (frame.ModeLetter != "S" || !schedule.FilterTeam.empty() || !schedule.FilterLeague.empty())
    form.Widths[4] = -1;
  form.Values[5] = "0";
  if (!twoTeam) {
    form.Values[6] = "Y";
    form.Values[7] = "Y";
  }

  int start = 1;
  for (;;) {
    // 3, 4. Edit; F3 leaves without writing anything.
    int key = 0;
    EditForm(key, KEY_F3, 0, KEY_ESC, fieldCount, start, form);
    if (key == KEY_F3) return;

    // 5. The checks (no beep); fields 6 and 7 exist only outside two-team mode.
    const auto& v = form.Values;
    if (!ValidEraNormalization(v[1])) {
      int ignored = 0;
      PopupMessage(top + rowOffset + 3, left + 7, kEraMessage, colors.MessageBoxColor, 5, ignored);
      start = 1;
      continue;
    }
    // From here 0 means that nothing has been refused. Later tests run only while it is 0, so the
    // first bad field wins: if 3 and 5 are both wrong, editing resumes at 3.
    start = 0;
    for (int k : {2, 3, 4})
      if (!Disabled(form, k) && !YesOrNo(v[k])) {
        start = k;
        break;
      }
    if (start == 0 && !OneDigit(v[5])) start = 5;
    if (start == 0 && !twoTeam) {
      if (!YesOrNo(v[6]))
        start = 6;
      else if (!OneOf(v[7], "YNCF"))
        start = 7;
    }
    if (start != 0) continue;
    break;
  }

  // 6. Write the settings.
  const auto& v = form.Values;
  settings.EraNormalization = TrimRight(v[1]);
  settings.PerformanceFocus = v[2];
  settings.PauseAfterGame = v[3];
  settings.PauseAfterDate = v[4];
  game.PlayDelay = v[5][0] - '0';
  // The delay is kept twice: as the current play delay and as the simulation's own setting.
  settings.SimulationDelay = static_cast<int>(game.PlayDelay);
  if (!twoTeam) {
    settings.AutoLineupOn[1] = settings.AutoLineupOn[2] = v[6] == "Y";
    // The letter itself is stored, not a flag, since "C" and "F" are answers besides "Y" and "N".
    settings.OptimizeOrder[1] = settings.OptimizeOrder[2] = v[7];
  }
}

void DefaultRotationOptions(int& fieldCount, FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  DrawWindowFrame(top + 6, left + 16, top + 15, left + 64, colors.TextColor,
                  "Default Pitching Rotation Method", "ESC:Continue  F3:Abort", true, false, 2);
  fieldCount = LoadFormTable(kDefaultRotationTable, form, top, left, false);
  form.Values[1] = "5";
  form.Values[2] = "S";
  form.Values[3] = "Y";

  int start = 1;
  for (;;) {
    int key = 0;
    EditForm(key, KEY_F3, 0, KEY_ESC, fieldCount, start, form);
    if (key == KEY_F3) {
      // Aborting changes the rotation code alone; the spot-starter setting keeps its earlier
      // value.
      settings.RotationCode.clear();
      return;
    }
    const auto& v = form.Values;
    // A failed test only sets the field to resume at, and the loop then edits again; the final
    // else is the way out to the writes.
    if (!OneOf(v[1], "12345"))
      start = 1;
    else if (!OneOf(v[2], "RS12345"))
      start = 2;
    else if (!YesOrNo(v[3]))
      start = 3;
    else
      break;
  }
  const auto& v = form.Values;
  settings.SpotStartersOption = v[3];
  // An order letter takes the number in rotation after it; a digit names
  // the rotation entry that starts every game and is read alone (a second
  // digit would make it a two-digit staff number).
  settings.RotationCode = (v[2] == "R" || v[2] == "S") ? v[2] + v[1] : v[2];
}
