/*
 * Runs the dialog that names the output files of a run and clears old ones on request.
 * StatRecordingForm draws the window and fills the form from `settings`; StatRecordingSetup then
 * edits that form in a loop, reopening it while a check fails. Names go back to `settings`, and
 * files are deleted, only after the checks have passed, so cancelling changes neither. A restart
 * file beside the statistics set acts as its lock: it ties the set to one schedule.
 */
#include "season/stat_recording.h"

#include <cctype>

#include "console/file_chooser.h"
#include "console/screen.h"
#include "console/windows.h"
#include "platform/files.h"
#include "platform/process.h"
#include "season/restart_files.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "text/format.h"

namespace {

// Form fields count from 1 in the order of these rows. Rows 1 and 2 are labels without input;
// after them each name (3, 5, 7, 9, 11) is followed by its clear flag (4 to 12, even). The code
// below uses these numbers directly, so a row added or moved here means changing them too.
constexpr FormFieldDescription kStatRecordingTable[] = {
    {"9", "52", " Clear", "0", "0", "0", "X "},
    {"10", "52", "Existing?", "0", "0", "0", "X "},
    {"11", "15", "Statistics File: ", "11", "32", "16", "X "},
    {"0", "0", "", "11", "55", "1", "XR"},
    {"13", "15", "Line Score File: ", "13", "32", "18", "X "},
    {"0", "0", "", "13", "55", "1", "XR"},
    {"15", "15", "Box Score File:   ", "15", "32", "18", "X "},
    {"0", "0", "", "15", "55", "1", "XR"},
    {"17", "15", "Score Card File:  ", "17", "32", "18", "X "},
    {"0", "0", "", "17", "55", "1", "XR"},
    {"19", "15", "StarBox File:     ", "19", "32", "18", "X "},
    {"0", "0", "", "19", "55", "1", "XR"},
};

// The extensions of a statistics set, restart files included.
constexpr const char* kStatSetExtensions[] = {".STS", ".STB", ".STP", ".STF",
                                              ".STH", ".RES", ".ROT", ".STD"};

bool ReadRestartRecord(const std::string& path, RestartRecord& r) {
  std::string bytes;
  const auto real = platform::ResolvePath(path);
  // On failure r is left as the caller passed it.
  if (!real || !platform::ReadFileBytes(*real, bytes).ok()) return false;
  // The record is the first 30 bytes of ".RES"; a shorter file reads as
  // zeros.
  bytes.resize(RestartRecordLength, '\0');
  r = DecodeRestartRecord(bytes);
  return true;
}

// The set belongs to another schedule: says so and waits for a key.
void ShowScheduleLockError(const std::string& restartPath, const RestartRecord& r) {
  PushScreen();
  DrawWindowFrame(9, 14, 22, 64, colors.BoxColor, "*** ERROR ***", "", false, false, 0);
  const int c = colors.MessageBoxColor;
  PrintAt(10, 16, " VLM believes this Stat File is currently ", c);
  PrintAt(11, 16, " being used by another Schedule file.     ", c);
  PrintAt(13, 16, " Selected SCH Name: " + TrimRight(settings.ScheduleFile), c);
  PrintAt(14, 16, " Restart File     : " + restartPath, c);
  PrintAt(15, 16, " Restart SCH Name : " + TrimRight(r.ScheduleFile), c);
  PrintAt(16, 16, " Restart Date     : " + r.ScheduleDate, c);
  PrintAt(17, 16, " Restart Slot     : " + std::to_string(r.ScheduleSlot), c);
  PrintAt(18, 16, " Slot Game        : " + std::to_string(r.SeriesGamesPlayed), c);
  PrintAt(19, 16, "        of        : " + std::to_string(r.GamesToPlay), c);
  PrintAt(20, 16, " Restart Sch Game : " + std::to_string(r.GamesPlayed), c);
  PrintAt(21, 16, " (The SCH names must match)", c);
  WaitForKey();
  PopScreen();
}

// A restart file without a schedule in use: may the set be used anyway?
bool AskUseAnyway() {
  PushScreen();
  DrawWindowFrame(9, 14, 14, 64, colors.BoxColor, "*** WARNING ***", "", false, false, 0);
  const int c = colors.MessageBoxColor;
  PrintAt(10, 16, " VLM believes this Stat File may be currently ", c);
  PrintAt(11, 16, " in use by a Schedule file.     ", c);
  PrintAt(12, 16, " Do you want to use it anyway? [y/N]:", c);
  LocateCursor(12, 54);
  const std::string answer =
      AskYesNo(colors.SelectFore, colors.SelectBack, colors.TextFore, colors.TextBack, "N");
  // The window is taken down before the answer is judged; anything but "Y" counts as no.
  PopScreen();
  return answer == "Y";
}

// F4: the existing statistics files of WritePath; the choice becomes the
// statistics name.
void ChooseExistingStatFile(FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  const std::string saved = SaveScreenRect(top + 3, left + 57, top + 21, left + 79);
  // The mode letter is changed just for the chooser and put back straight after it, whether or not
  // a file was picked.
  const std::string mode = frame.ModeLetter;
  frame.ModeLetter = "1";
  FileList list;
  int key = 0, index = 0;
  bool mouseUsed = false;
  ChooseFile(settings.WritePath + "*.STS", 500, list, key, index, mouseUsed, 0);
  frame.ModeLetter = mode;
  // Index 0 means nothing was chosen, and field 3 keeps its text. Otherwise the four characters of
  // the extension are cut: "SEASON.STS" becomes "SEASON".
  if (index > 0) {
    const std::string name = ListEntry(list, index);
    if (name.size() >= 4) form.Values[3] = name.substr(0, name.size() - 4);
  }
  RestoreScreenRect(saved, top + 3, left + 57, top + 21, left + 79);
}

}  // namespace

std::string StatBaseName(const std::string& typed) {
  std::string name = TrimRight(typed);
  const size_t slash = name.find_last_of("/\\");
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  // The search starts after the last slash, so a dot in a folder name survives:
  // "DATA.98/SEASON.STS" gives "DATA.98/SEASON". It takes the first dot found there, so "A.B.STS"
  // gives "A".
  const size_t dot = name.find('.', from);
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void RemoveFileIfExists(const std::string& name) {
  // The name is joined to WritePath here, so callers pass it without that folder.
  const std::string path = settings.WritePath + name;
  if (platform::FileExists(path)) platform::DeleteFile(path);
}

void StatRecordingForm(int& fieldCount, FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  DrawWindowFrame(top + 2, left + 7, top + 23, left + 73, colors.TextColor, "Statistics Recording",
                  "ESC (or close window) to Continue", true, false, 1);
  struct FixedText {
    int row, col;
    const char* text;
    bool muted;
  };
  static constexpr FixedText kTexts[] = {
      {3, 22, "Specify Files to Save Statistical Data", false},
      {5, 9, "Note: These entries are all optional, but if you want to record ", true},
      {6, 9, "basic statistics in order to generate a stat report, you must   ", true},
      {7, 9, "at least enter a filename for 'Statistics File'. To select an   ", true},
      {8, 9, "existing Statistics file press     .", true},
      {8, 40, "[F4]", false},
      {21, 9, "The STARBOX file contains box scores of outstanding individual  ", true},
      {22, 9, "performances. Leave fields BLANK where data is not desired.     ", true},
      {11, 58, "Caution:       ", true},
      {12, 58, "[Y] will erase ", true},
      {13, 58, "all data in    ", true},
      {14, 58, "specified file.", true},
  };
  for (const FixedText& t : kTexts)
    PrintAt(top + t.row, left + t.col, t.text, t.muted ? colors.MutedColor : colors.TextColor);
  PrintAt(top + 11, left + 49, "+", colors.SelectColor);

  fieldCount = LoadFormTable(kStatRecordingTable, form, top, left, true);
  form.Values[3] = settings.StatFileBase;
  form.Values[5] = settings.LineScoreFile;
  form.Values[7] = settings.BoxScoreFile;
  form.Values[9] = settings.ScoreCardFile;
  form.Values[11] = settings.StarBoxFile;
  // The flags start at "N" each time the form is filled, so an earlier "Y" cannot erase files
  // again unasked.
  for (int k : {4, 6, 8, 10, 12}) form.Values[k] = "N";
}

// Each pass edits the form and then tests it in a fixed order: keys, flags, equal names, schedule
// lock. A failed test sets `start` to the field to reopen on and goes round again. Nothing is
// stored or deleted inside the loop.
void StatRecordingSetup(int& exitKey, int fieldCount, int startField, FormArrays& form) {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  int start = startField;
  auto& v = form.Values;
  for (;;) {
    // 1. Edit.
    int key = 0;
    // The form kind is 2 just while EditForm runs and goes back to 0 before any message or file
    // chooser opens.
    forms.FormKind = 2;
    EditForm(key, KEY_F3, KEY_F4, KEY_ESC, fieldCount, start, form);
    forms.FormKind = 0;

    // 2. Cancelled.
    if (key == KEY_F3) {
      exitKey = KEY_F3;
      return;
    }
    // 3. An existing statistics file.
    if (key == KEY_F4) {
      // The picked name goes through the same checks as a typed one, since the form is edited
      // again first.
      ChooseExistingStatFile(form);
      start = 3;
      continue;
    }
    // 4. The clear flags.
    start = 0;
    // `start` doubles as the result here: 0 means that all five flags are good. The comparison is
    // exact, so a lower-case "y" is refused.
    for (int k : {4, 6, 8, 10, 12})
      if (v[k] != "Y" && v[k] != "N") {
        start = k;
        break;
      }
    if (start != 0) {
      ErrorBeep();
      continue;
    }
    // 5. Equal names.
    const std::string stats = TrimRight(v[3]);
    int ignored = 0;
    bool equal = false;
    // A blank statistics name skips the test, as it would otherwise equal every other field left
    // blank. Names are compared as typed apart from trailing blanks, extension included.
    if (IsSet(stats))
      for (int k : {5, 7, 9, 11})
        if (TrimRight(v[k]) == stats) equal = true;
    if (equal) {
      PopupMessage(top + 18, left + 26, " File names must be different! ", colors.MessageBoxColor,
                   2, ignored);
      start = 3;
      continue;
    }
    const std::string box = TrimRight(v[7]);
    // The box score and score card may share a printer but not a file.
    if (IsSet(box) && !platform::IsPrinterName(box) && box == TrimRight(v[9])) {
      PopupMessage(top + 18, left + 26, " File names must be different! ", colors.MessageBoxColor,
                   2, ignored);
      start = 8;
      continue;
    }
    // 6. The schedule lock. The restart file is looked for under the name
    // that will be stored, so that "SEASON.STS" finds SEASON's lock.
    if (IsSet(stats)) {
      const std::string restart = settings.WritePath + StatBaseName(stats) + ".RES";
      if (platform::FileExists(restart)) {
        if (IsSet(settings.ScheduleFile)) {
          RestartRecord r;
          ReadRestartRecord(restart, r);
          // Trailing blanks and case do not matter: "east.sch" in the record matches a selected
          // "EAST.SCH". With a schedule selected, a mismatch always sends the user back to the
          // name; the question below is asked only when no schedule is selected.
          if (Upper(TrimRight(r.ScheduleFile)) != Upper(TrimRight(settings.ScheduleFile))) {
            ShowScheduleLockError(restart, r);
            start = 3;
            continue;
          }
        } else if (!AskUseAnyway()) {
          start = 3;
          continue;
        }
      }
    }
    break;
  }

  // 7. Store the names and clear what was asked for.
  const std::string stats = TrimRight(v[3]);
  if (IsSet(stats)) {
    // Stored before the clearing, because the removals below build their file names from it.
    settings.StatFileBase = StatBaseName(stats);
    // A set that another run is writing is left alone: its open refuses it.
    bool busy = false;
    platform::Status lockError;
    // The lock is tried only when clearing was asked for. If it is not obtained, no file of the
    // set is removed, but the name stays stored.
    if (v[4] == "Y" && TakeStatSetLock(busy, lockError)) {
      for (const char* ext : kStatSetExtensions) RemoveFileIfExists(settings.StatFileBase + ext);
      // A killed run's journal goes with the set, or the next open would
      // write its games into the new one.
      RemoveFileIfExists("." + settings.StatFileBase + ".STJ");
    }
  } else {
    settings.StatFileBase = "";
  }
  std::string* outputs[] = {&settings.LineScoreFile, &settings.BoxScoreFile,
                            &settings.ScoreCardFile, &settings.StarBoxFile};
  for (int i = 0; i < 4; ++i) {
    // Output i has its name in field 5 + 2i and its flag in 6 + 2i: the score card, i = 2, uses
    // fields 9 and 10. The order of `outputs` must therefore follow the form table.
    const std::string name = TrimRight(v[5 + 2 * i]);
    if (IsSet(name)) {
      *outputs[i] = name;
      // These names keep their extension, unlike the statistics name. A printer name is stored but
      // never deleted as a file, and the flag beside a blank name has no effect.
      if (!platform::IsPrinterName(name) && v[6 + 2 * i] == "Y") RemoveFileIfExists(name);
    } else {
      *outputs[i] = "";
    }
  }
  // KEY_ESC tells the caller that the names were accepted, KEY_F3 that the user cancelled.
  exitKey = KEY_ESC;
}
