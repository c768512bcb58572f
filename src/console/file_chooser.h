// The file chooser of the main menu (schedule, series and statistics files of
// a folder, with the actions on them), the folder scan behind it, and the
// small services that start other programs and delete written files.
//
// File lists are the pick lists' line buffers: lines indexed from 1 (line 0
// unused), one upper-cased file name each, blank-padded to 120 characters.
// Files are opened by their real names: the names shown are resolved without
// regard to case.
//
// Other programs start from argument vectors, never through a shell: the
// configured command is split into words, the file is one more word.
#pragma once

#include <string>
#include <vector>

constexpr int kListLineWidth = 120;

using FileList = std::vector<std::string>;

// Collects the names matching the pattern(s) ("folder/*.SCH", or two
// patterns joined by "|") and lets the user choose one. The title, footer,
// help box and action depend on the main menu's mode ("S" schedule files,
// "E" series files, "A" statistics files, "1" the compact window of the
// statistics recording form). `list` is resized to hold the names; on return
// `key` is the key that ended the choice, `index` the entry chosen (0 none)
// and `mouseUsed` whether a click ended it. doubleFrame 1: double-line frame.
void ChooseFile(const std::string& pattern, int limit, FileList& list, int& key, int& index,
                bool& mouseUsed, int doubleFrame);

// Appends the upper-cased names of the regular files matching the pattern
// after entry `count`, advancing count. More than `limit` names: a message,
// and count is left at limit + 1. A pattern ending in ". " lists the names
// without a three-letter extension.
void CollectFileNames(const std::string& pattern, FileList& list, int limit, int& count);

// The actions on entry `index` of the list by key; key is in and out
// (KEY_REFRESH when the caller shows its list again).
// V view, E edit, A the auxiliary program, N a new file (".SER" in the series
// window, ".DAT" for team files).
void DataFileAction(FileList& list, int index, int& key);
// E edit the schedule, N a new schedule.
void ScheduleFileAction(FileList& list, int index, int& key);
// Del: deletes the set of statistics files of the entry after a question.
void DeleteStatFiles(FileList& list, int index, int& key);

// Deletes the file WritePath + name when it exists.
void DeleteIfExists(const std::string& name);

// Starts a program without waiting for it: the command's words, then the
// argument as one more word (none when empty). showFlag 0 asks for a hidden
// window (nothing differs here). True when the program started.
bool RunProgram(const std::string& command, const std::string& argument, int showFlag);

// Runs the text editor (EDITOR=, or the system's) on the file; it takes over
// the terminal and is waited for. A message when it cannot be started.
bool RunEditor(const std::string& file);

// Opens a document: with WORDPAD= the configured program; otherwise a text
// file in the game's own viewer, anything else with the desktop's opener.
void OpenWithWordProcessor(const std::string& file);

// Opens the game's documentation of the current folder ("BASEBALL.RTF",
// "BASEBALL.DOC" or "BASEBALL.TXT"); a note when there is none.
void OpenDocumentation();

// The help boxes below the file window.
void ScheduleFilesHelp();
void SeriesFilesHelp();
void StatisticsFilesHelp();

// A list line: the text blank-padded (or cut) to 120 characters.
std::string ListLine(const std::string& text);
// A list line without its trailing blanks.
std::string ListEntry(const FileList& list, int index);
