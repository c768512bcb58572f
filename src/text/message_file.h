// The message file "BASEBALL.MSG": every text the play-by-play narration can
// say, keyed by event.
//
// A key has four parts: category (2 characters, the event group), fielder
// (1), step (1, the line of a narration of several lines) and detail (2).
// The file sets lists of values for the parts and stores each message line
// once for every combination of the lists in force:
//
//   ;...           a comment
//   C=01,02 ...    category list (at most 10 items); empties the P, S, D lists
//   P=1,2,3        fielder list (10); empties the S and D lists
//   S=1            step list (10); empties the D list
//   D=01,02        detail list (20)
//   " "            a message line: column 1 blank, columns 2-6 not read, the
//                  text from column 7 (cut at 71 characters)
//   anything else  skipped (empty lines, tabs, lower-case letters)
//
// Column 2 of a list line is a separator and not read; the list runs from
// column 3 to the first blank (the rest of the line is a comment), or to the
// end of the line when it has no blank or its first blank is in column 2.
// Items are split at commas; blanks before an item are skipped, an item in
// double quotes may hold commas, trailing blanks of an unquoted item are
// dropped. Category and detail items are zero-padded to 2 characters (a longer
// item keeps its last 2), fielder and step items give their first character;
// a part without a list in force is "00", "0", "0", "00". Lines end in LF,
// CR LF or CR.
//
// In memory each text is an 80-character record: columns 1-6 the key,
// 7-9 the alternative's number "001".. within its key, 10-80 the text. The
// table is sorted on the key so that a binary search finds a key's first
// alternative.
//
// State lives in `messages` (one instance; a test resets it with
// `messages = MessageTables{}`).
#pragma once

#include <string>
#include <vector>

#include "shell/table.h"

constexpr long MessageRecordLimit = 1500;  // records the table holds (1..1500)
constexpr size_t MessageRecordWidth = 80;
constexpr size_t MessageKeyWidth = 9;    // columns 1-9: the four key parts and the number
constexpr size_t MessageGroupWidth = 6;  // columns 1-6: the key of a group of alternatives
constexpr size_t MessageTextColumn = 10;
constexpr size_t MessageTextWidth = 71;
constexpr long MessageCategoryListLimit = 10;  // items of a C, P or S list
constexpr long MessageDetailListLimit = 20;    // items of a D list

struct MessageTables {
  // Records 1..MessageCount, each 80 characters; entry 0 is never used.
  Table<std::string, 0, MessageRecordLimit> MessageTable;
  // 0 until a load has completed.
  long MessageCount = 0;
};
extern MessageTables messages;

// Reads "baseball.msg" (found without regard to case) in the current folder,
// which is the home folder, into the message table. More than 1500 records:
// "Too many Play-by-Play lines!" at the cursor for a second, and no table
// (MessageCount 0). A read error: "LPP_Error" and the error number at row 10,
// column 30, a wait for a key, and no table.
void LoadPlayByPlay();
// The same for the file at `path`.
void LoadPlayByPlayFrom(const std::string& path);

// What building the table from a file's lines came to.
enum class MessageLoadResult {
  Complete,     // MessageCount records, sorted and numbered
  TooManyLines  // the 1501st record would have been stored: no table
};
// Builds the table from the lines of a message file (no screen output).
MessageLoadResult BuildMessageTable(const std::vector<std::string>& lines, MessageTables& out);

// The items of a list line (its first character C, P, S or D).
std::vector<std::string> ParseCodeList(const std::string& line);
