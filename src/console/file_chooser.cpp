/*
 * Lists the files matching one or two patterns in a window and carries out the action keys pressed
 * on them. ChooseFile gathers the names into a list numbered from 1, sorts it, and picks a handler
 * by frame.ModeLetter; after each PickList the handler may act on the entry. Handler and loop talk
 * through key: KEY_REFRESH means "show the same list again", and another value ends the choice and
 * goes back to the caller with index. List entries are bare names, so the handlers put
 * frame.BrowseFolder in front to get a path. The rest starts editors, viewers and outside programs
 * and draws the help boxes.
 */
#include "console/file_chooser.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "console/field_editor.h"
#include "console/pick_list.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "platform/files.h"
#include "platform/process.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "text/format.h"

namespace {

int Top() {
  return screen.ScreenTop;
}
int Left() {
  return screen.ScreenLeft;
}

// The real name on disk of a file that exists, else the name as given.
std::string RealName(const std::string& path) {
  return platform::ResolvePath(path).value_or(platform::NormalizeSlashes(path));
}

// The letter of an action key: the upper-cased character, or a blank.
char ActionLetter(int key) {
  // The range test also keeps negative codes, which extended keys have, away from std::toupper,
  // whose argument must fit an unsigned char. 'e' and 'E' both give 'E'.
  return key > 0 && key < 256 ? static_cast<char>(std::toupper(key)) : ' ';
}

// Asks for the name of a new file in a small window. Returns the name with
// the extension of its last part replaced by `extension`; empty when the
// user left the field with Esc or typed nothing.
std::string AskNewFileName(const std::string& prompt, int fieldCol, const std::string& extension) {
  const int t = Top(), l = Left();
  DrawWindowFrame(t + 10, l + 10, t + 14, l + 71, colors.TextColor, "", "", false, false, 0);
  // The prompt starts at column 12, so fieldCol must be 12 plus the prompt's length: 28 characters
  // give 40, and 37 give 49. The field's 20 cells then still end before the frame's right edge at
  // 71.
  PrintAt(t + 12, l + 12, prompt, colors.TextColor);
  int key = 0, mouseCol = 0, mouseRow = 0;
  // Esc leaves the prompt without a new file.
  const std::string text =
      EditField(false, 0, 0, 0, key, colors.SelectFore, colors.SelectBack, t + 12, l + fieldCol, 20,
                "XE", 0, 0, settings.DataPath + " ", mouseCol, mouseRow);
  // A cancelled edit returns one character 27, not an empty text, so it needs a test of its own
  // besides the one for an empty name.
  if (text == CancelledFieldText) return std::string();
  // EditField pads what it returns to the field's width, so without the trim blanks would stand
  // between the name and its extension.
  const std::string name = TrimRight(text);
  // The cut below is at the first point after the last slash of either kind: with ".SCH",
  // "GAMES.V2/MAY.OLD.TXT" becomes "GAMES.V2/MAY.SCH". A name without a point is kept whole and
  // gets the extension added.
  if (name.empty()) return std::string();
  // Only the extension of the file's own name is replaced: a folder with a
  // point in its name stays as it is.
  return platform::NormalizeSlashes(
      name.substr(0, name.find('.', name.find_last_of("/\\") == std::string::npos
                                        ? 0
                                        : name.find_last_of("/\\") + 1)) +
      extension);
}

// Draws a framed box with one text line per row, starting just under the top edge. The number of
// lines is not checked against the frame, so a caller must keep it within bottom - top - 1: 12 and
// 24 leave room for 11. Each line is padded or cut to 61 cells, columns 10 to 70, which ends just
// short of the right edge at 71.
void HelpBox(int top, int bottom, const std::vector<const char*>& lines) {
  const int t = Top(), l = Left();
  DrawWindowFrame(t + top, l + 8, t + bottom, l + 71, colors.TextColor, "", "", true, false, 0);
  int row = t + top + 1;
  for (const char* text : lines) {
    std::string s = text;
    s.resize(61, ' ');
    PrintAt(row++, l + 10, s, colors.MutedColor);
  }
}

}  // namespace

// Gives a list line its fixed width, padding or cutting the text; ListEntry takes the padding off
// again.
std::string ListLine(const std::string& text) {
  std::string s = text;
  s.resize(kListLineWidth, ' ');
  return s;
}

// Entries count from 1, so index 0 gives an empty text, as does an index past the end. The test is
// against the size of the list, not the number of names found.
std::string ListEntry(const FileList& list, int index) {
  if (index < 1 || static_cast<size_t>(index) >= list.size()) return std::string();
  return TrimRight(list[static_cast<size_t>(index)]);
}

// Adds the matching names after the first count entries, so a second call with the same count
// continues the list. The caller sets count to 0 before the first call.
void CollectFileNames(const std::string& pattern, FileList& list, int limit, int& count) {
  const auto [folder, mask] = platform::SplitFolder(pattern);
  // "*. ": files without a three-letter extension (a name such as "README"
  // or "A.B" is listed, "NOTES.TXT" is not).
  const bool noExtension = mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ". ") == 0;
  // "*. " becomes "*", which lists everything; the loop then drops the names with a three-letter
  // extension.
  const std::string match = noExtension ? mask.substr(0, mask.size() - 2) : mask;
  for (const std::string& found : platform::ListFolder(folder, match)) {
    const std::string name = Upper(found);
    // The point of a three-letter extension is the fourth character from the end: index 5 of the 9
    // in "NOTES.TXT". The size test keeps the subtraction from wrapping around on shorter names.
    if (noExtension && name.size() >= 4 && name[name.size() - 4] == '.') continue;
    ++count;
    // The name over the limit is counted but not stored, so count ends above limit and tells
    // ChooseFile that names were left out. Which names are kept depends on the folder's listing
    // order, as sorting comes later.
    if (count > limit) {
      ShowMessageWindow("Exceeded program limits on number of files");
      return;
    }
    // Entry count needs count + 1 slots because slot 0 is not used for a name. The list only grows
    // here.
    if (list.size() < static_cast<size_t>(count) + 1) list.resize(static_cast<size_t>(count) + 1);
    list[static_cast<size_t>(count)] = ListLine(name);
  }
}

void ChooseFile(const std::string& pattern, int limit, FileList& list, int& key, int& index,
                bool& mouseUsed, int doubleFrame) {
  const std::string mode = frame.ModeLetter;
  const int t = Top(), l = Left();

  // 1. One or two patterns.
  int count = 0;
  const size_t bar = pattern.find('|');
  CollectFileNames(pattern.substr(0, bar), list, limit, count);
  // The same count is passed on, so the second pattern's names follow those of the first.
  if (bar != std::string::npos) CollectFileNames(pattern.substr(bar + 1), list, limit, count);

  // 2-3. A folder entry alone is no file; too many names are cut to the limit.
  if (count == 1) {
    // Only the count is set to 0; the entry itself stays in slot 1 of the list.
    const std::string only = ListEntry(list, 1);
    if (only == ".." || only == "C:\\") count = 0;
  }
  if (count > limit) {
    ErrorBeep();
    ShowMessageWindow("Error: Too Many Files. Limit is " + std::string(limit >= 0 ? " " : "") +
                      std::to_string(limit));
    // This must come before the sort. With a limit of 2 and a count of 3 the list may have just 3
    // slots, and the sort's range would run past its end.
    count = limit;
  }
  // 4. Later letters and higher digits first.
  if (count > 0) std::sort(list.begin() + 1, list.begin() + 1 + count, std::greater<std::string>());

  // 5. Title, footer and help box of the mode.
  std::string title, footer;
  // Stays empty for modes other than S, E and A; the loop below then calls no handler.
  std::function<void(FileList&, int, int&)> action;
  if (mode == "S") {
    title = "Schedule Files", footer = "[E]dit [N]ew  ESC:Menu";
    ScheduleFilesHelp();
    action = ScheduleFileAction;
  } else if (mode == "E") {
    title = "Series Files", footer = "[V]iew [E]dit [N]ew  ESC:Menu";
    SeriesFilesHelp();
    action = DataFileAction;
  } else if (mode == "A") {
    title = "Statistics Files", footer = "DEL:Delete  ESC:Menu";
    StatisticsFilesHelp();
    action = DeleteStatFiles;
  }

  // 6. The window.
  int top = t + 2, left = l + 1, bottom = t + 10, right = l + 47, rows = 7, columns = 2;
  int markRow = t + 4;
  if (mode == "1")
    top = t + 3, left = l + 57, bottom = t + 21, right = l + 79, rows = 17, columns = 1,
    markRow = t + 10;

  // 7-8. Frame with both gadgets, and the paging marks on its right edge.
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, title, footer, false,
                  doubleFrame != 0, 2);
  // The marks overwrite part of the right edge, so they are drawn after the frame; the first and
  // last depend on whether the frame is double.
  const bool dbl = doubleFrame != 0;
  PrintAt(markRow, right, std::string(1, static_cast<char>(dbl ? 208 : 193)), colors.TextColor);
  PrintAt(markRow + 1, right, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(markRow + 2, right, glyphs.GlyphTriDown, colors.TextColor);
  PrintAt(markRow + 3, right, std::string(1, static_cast<char>(dbl ? 210 : 194)), colors.TextColor);

  // 9. The choice; an action that leaves the list as it was goes on with it.
  for (;;) {
    std::string mouseChar;
    PickList(list, count, rows, columns, 20, top, left, bottom, right, colors.MutedColor,
             colors.SelectColor, index, key, "", mouseUsed, mouseChar);
    // A mouse choice of the dot gadget counts as F3. It is translated before the handler runs, so
    // handler and caller both see the key.
    if (mouseChar == glyphs.GlyphDot) key = KEY_F3;
    if (key != 0 && action) action(list, index, key);
    // A handler leaves a key that is not its own unchanged, and that key ends the choice here. On
    // a refresh the names are not collected again.
    if (key != KEY_REFRESH) return;
  }
}

// Handles V, E, N and A for the entry shown; with another key it returns before touching the
// screen or key. The cases leave the switch by break, not return, so that PopScreen always matches
// PushScreen.
void DataFileAction(FileList& list, int index, int& key) {
  const char letter = ActionLetter(key);
  if (letter != 'V' && letter != 'E' && letter != 'N' && letter != 'A') return;
  PushScreen();
  const std::string entry = frame.BrowseFolder + ListEntry(list, index);
  switch (letter) {
    case 'V':
      ViewTextFile(RealName(entry));
      break;
    case 'N': {
      const std::string name = AskNewFileName("Enter filename of NEW File: ", 40,
                                              frame.ModeLetter == "E" ? ".SER" : ".DAT");
      if (!name.empty()) RunEditor(platform::PathForWrite(name));
      break;
    }
    case 'E':
      RunEditor(RealName(entry));
      break;
    case 'A':
      // Without an AUX= program there is nothing to run: the file itself is
      // never started as a program.
      if (TrimRight(settings.AuxCommand).empty())
        ShowMessageWindow("No auxiliary program is set up (AUX= in BASEBALL.CFG).");
      else if (!RunProgram(settings.AuxCommand, RealName(entry), 1))
        ShowMessageWindow("The auxiliary program could not be started: " + settings.AuxCommand);
      break;
  }
  SetCurrentColor(colors.TextFore, colors.TextBack);
  PopScreen();
  key = KEY_REFRESH;
}

void ScheduleFileAction(FileList& list, int index, int& key) {
  const char letter = ActionLetter(key);
  if (letter != 'E' && letter != 'N') return;
  PushScreen();
  if (letter == 'N') {
    const std::string name = AskNewFileName("Enter filename of NEW Schedule File: ", 49, ".SCH");
    if (!name.empty()) EditScheduleFile(name);
  } else {
    EditScheduleFile(RealName(frame.BrowseFolder + ListEntry(list, index)));
  }
  SetCurrentColor(colors.TextFore, colors.TextBack);
  PopScreen();
  // After N the key stays as it was, so ChooseFile returns to its caller instead of going on with
  // a list gathered before the new file was made.
  if (letter == 'E') key = KEY_REFRESH;
}

// Deletes the set of statistics files that the chosen entry belongs to, once the user has
// confirmed. key is left as KEY_DEL whether the files were deleted or not.
void DeleteStatFiles(FileList& list, int index, int& key) {
  if (key != KEY_DEL) return;
  const int t = Top(), l = Left();
  DrawWindowFrame(t + 6, l + 25, t + 8, l + 43, colors.TextColor, "", "", false, false, 0);
  PrintAt(t + 7, l + 26, " Are you sure? ", colors.TextColor);
  LocateCursor(t + 7, l + 41);
  if (AskYesNo(7, 0, colors.TextFore, colors.TextBack, "N") == "N") return;
  // The set of the file shown: its folder, and its name without the last
  // extension only ("A.B.STS" is the set "A.B", not "A").
  const std::string entry = ListEntry(list, index);
  // Without a name the base would be the bare folder, and the loop would look for files called
  // just ".STS" and so on.
  if (entry.empty()) return;
  const size_t dot = entry.rfind('.');
  const std::string base =
      frame.BrowseFolder + (dot == std::string::npos ? entry : entry.substr(0, dot));
  // A set need not be complete, so each of its files is looked for before it is deleted.
  for (const char* ext : {".STS", ".STB", ".STF", ".STP", ".STH", ".RES", ".ROT", ".STD"})
    if (platform::FileExists(base + ext)) platform::DeleteFile(base + ext);
}

void DeleteIfExists(const std::string& name) {
  // The two parts are joined as they are, so WritePath must bring its own closing slash.
  const std::string path = settings.WritePath + name;
  if (platform::FileExists(path)) platform::DeleteFile(path);
}

bool RunProgram(const std::string& command, const std::string& argument, int showFlag) {
  (void)showFlag;
  // Only the command is split into words. The argument is added afterwards as one word, so a path
  // with blanks in it stays whole.
  std::vector<std::string> argv = platform::SplitCommandWords(command);
  if (argv.empty()) return false;
  if (!argument.empty()) argv.push_back(argument);
  return platform::StartProgram(argv, platform::LaunchMode::Detached);
}

// Starts the configured editor on the file in terminal mode. Unlike RunProgram it reports a
// failure to the user itself, so callers may ignore the result.
bool RunEditor(const std::string& file) {
  std::vector<std::string> argv = platform::EditorCommand(settings.EditorCommand);
  argv.push_back(file);
  std::string error;
  if (platform::StartProgram(argv, platform::LaunchMode::Terminal, &error)) return true;
  ShowMessageWindow("The editor could not be started:|" + error);
  return false;
}

// Opens a document by the first way that applies: the configured word processor, the built-in
// viewer for plain text, then the platform's own program for the file. If a configured word
// processor fails to start, that is reported and the other ways are not tried.
void OpenWithWordProcessor(const std::string& file) {
  const std::string path = RealName(file);
  if (!TrimRight(settings.WordPadCommand).empty()) {
    if (!RunProgram(settings.WordPadCommand, path, 1))
      ShowMessageWindow("The word processor could not be started: " + settings.WordPadCommand);
    return;
  }
  std::string bytes;
  platform::ReadFileBytes(path, bytes);
  const bool rtf = bytes.rfind("{\\rtf", 0) == 0;
  // A file counts as text when it holds no zero byte, so an empty one does too. RTF passes this
  // test as well, hence the separate check of its opening characters.
  const bool text = bytes.find('\0') == std::string::npos;
  if (text && !rtf) {
    ViewTextFile(path);
    return;
  }
  if (platform::OpenDocument(path)) return;
  // Only RTF can still be text here: its raw source is shown as a last resort, while a binary file
  // gets the message below.
  if (text) {
    ViewTextFile(path);
    return;
  }
  ShowMessageWindow("No program is set up to open " + file + "|(WORDPAD= in BASEBALL.CFG).");
}

// Opens the first of the three files found in the current folder, in the order listed. With none
// there, a message is put up and held for two seconds.
void OpenDocumentation() {
  for (const char* name : {"BASEBALL.RTF", "BASEBALL.DOC", "BASEBALL.TXT"}) {
    if (platform::FileExists(name)) {
      OpenWithWordProcessor(name);
      return;
    }
  }
  int key = 0;
  PopupMessage(Top() + 18, Left() + 12,
               " BASEBALL.RTF or BASEBALL.DOC not found in current directory",
               colors.MessageBoxColor, 2, key);
  Sleep(2000);
}

// The box starts at row 12, below the file window's bottom edge at row 10, so both can be seen
// together. Its 11 lines fill it exactly; a line added here needs a larger bottom row.
void ScheduleFilesHelp() {
  HelpBox(12, 24,
          {"   SCH files are a database of games played by date. You can",
           "interrupt a SCH and the stats and re-start data are saved",
           "so you can continue later (but be sure to specify the same", "stat file).",
           "   To manage one or more teams yourself, press E to edit the",
           "schedule. Then select the starting date when YOU want to",
           "manage your team(s). In the Options column, type in /vm:+ (to",
           "indicate you wish to manage the visiting team) or /hm:+ (to",
           "indicate the home team). To remove your team(s) from manual",
           "control type in /vm:- or /hm:- on the date when you want the",
           "computer to take over. See documentation for details."});
}

// Ten lines fill the ten rows between 12 and 23.
void SeriesFilesHelp() {
  HelpBox(12, 23,
          {"   SER files are just a simple text listing of games to be",
           "played. A simulation based on a SER file CANNOT be restarted",
           "at the point it was interrupted, so you usually want to let",
           "them finish once you start one. Generally you want VLM to",
           "manage all the teams and crank through the simulation as", "quickly as possible.",
           "   Hit [V] or [E] to view or edit. Notice that /H: and /V:",
           "specify home and visitor and /n: specifies the number of",
           "games to run. Those are usually the only options that a SER",
           "file uses. See documentation for details."});
}

// Seven lines fill the seven rows between 14 and 22.
void StatisticsFilesHelp() {
  HelpBox(14, 22,
          {"   These are the statistics files that have been specified by",
           "the user in the [Statistics Recording Options] window. No",
           "matter which simulation type you choose (manual, two-team,",
           "SCH or SER) you have the option of saving the statistics that",
           "are generated. You can then build a report at any time by",
           "selecting the file. Or hit the [Delete] key to permanently", "discard the file."});
}
