// The text viewer and list printing. ViewTextFile shows a text file of any
// size (up to 815,000 lines) on the whole console, pages and scrolls through
// it, prints it and saves a copy under another name. PrintList writes a list
// held in memory, behind a header with the date, the game number and the line
// score, to a file or to the printer.
//
// Files written here: "~LIST.TMP" (the spool file of a printed list, in the
// current folder, rewritten by every printer job and not deleted), the list
// files of the pick lists' F command and the score-card files such as
// "SCORECRD.LOG" (one block appended per printing), and Save As copies.
// Rewritten files and copies are replaced atomically: a crash or a full disk
// leaves the old file or the new one, never a torn one. An appended block that
// fails part-way may leave part of that block; the blocks before it stay.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// What the list header shows of the game in progress. The program's frame
// connects these once at its start; left empty, the header shows game 1, no
// schedule date and empty line-score rows, with the system's local date and
// time.
struct ListHeaderSource {
  std::function<long()> GamesPlayed;                   // games completed in this run
  std::function<std::string()> ScheduleDate;           // "" when no schedule date is set
  std::function<std::string(int team)> LineScoreText;  // team 1 visitor, 2 home
  std::function<std::tm()> LocalTime;                  // the local date and time
};
extern ListHeaderSource listHeaderSource;

// Shows the file until the user leaves it with Esc. The name is used as given
// (relative to the current folder, matched case-blind). A missing file prints
// the name and " not found in the current directory." at the cursor and
// returns at once. The screen is not restored; the caller redraws.
void ViewTextFile(const std::string& fileName);

// Writes the header and lines[1..count] (lines[0] unused; right-trimmed, a
// leading "~" dropped), each ended by CR LF. target: a file name (appended to
// when append is set, else rewritten), or a printer name beginning "LPT": the
// list then goes to "~LIST.TMP" in the current folder, which is handed to the
// print command. An empty target, or one beginning with a blank, writes
// nothing. Returns true when the list was written (and, for a printer, taken
// by the print command); a failure is shown in a message window, or, when
// `failure` is given, put there for the caller to report.
bool PrintList(const std::vector<std::string>& lines, int count, const std::string& target,
               bool append, std::string* failure = nullptr);

// The header block PrintList writes before the lines, without line ends.
std::vector<std::string> ListHeaderLines();

// The text with every apostrophe replaced by a double quote.
std::string QuoteApostrophes(const std::string& text);
