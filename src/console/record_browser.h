// The record editor: a list of the live records of a file of fixed-length
// records (one field of each shown), a form to edit one record, and an
// in-file sort. A record whose first byte is "D" is hidden (a deleted record,
// or the file's header); records are never removed, deletion only sets the
// mark. Rows and columns are absolute console positions (the top-left 25 x 80
// area), not offsets from the layout origin.
//
// Every write replaces the file atomically; a failed write is reported in a
// message window and the file stays as it was.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One field of a record form: a label and/or an input field.
struct RecordFieldDescription {
  std::string_view Label;
  int LabelRow = 0;  // 0: no label
  int LabelCol = 0;
  int FieldRow = 0;  // 0: a label only
  int FieldCol = 0;
  std::string_view Type;  // the field editor's type code (" X": anything)
  int Width = 0;
  int RecordCol = 0;  // first byte of the field in the record, from 1
};

// The description loaded into parallel arrays, fields 1..Count (element 0
// unused).
struct RecordFields {
  int Count = 0;
  std::vector<std::string> Labels;
  std::vector<int> LabelRows, LabelCols, FieldRows, FieldCols;
  std::vector<std::string> Types;
  std::vector<int> Widths, RecordCols;
};
// The first `count` entries of the description.
RecordFields LoadRecordFields(std::span<const RecordFieldDescription> table, int count);

struct WindowRect {
  int Top = 0, Left = 0, Bottom = 0, Right = 0;
};

// The list of the file's live records in the list window (drawn by the
// caller): arrows, pages, Enter edits, Ins adds, Del marks deleted, F2 sorts
// by record columns 3-10, ESC leaves. A missing file is created with a header
// record (a beep first).
void BrowseRecordFile(const WindowRect& list, const WindowRect& formWindow, const std::string& file,
                      size_t recordLength, const RecordFields& fields);

// The form of record `recordNumber` (0: a new record, appended at once;
// recordNumber then holds its number). The record is written once, when the
// form is left with ESC or a gadget. A number past the end: a beep.
void EditRecordForm(const std::string& file, long& recordNumber, size_t recordLength,
                    const RecordFields& fields);

// Sorts all records of the file ascending by the key (keyLength bytes from
// keyColumn, from 1, unsigned byte order). An empty file: a beep and
// " Sort Error " at the cursor, nothing changed. False when nothing was
// sorted or the file could not be written.
bool SortRecordFile(const std::string& file, size_t recordLength, int keyColumn, int keyLength);
// The quicksort of records first..last (from 1) of the records in memory.
void SortFileRecords(long first, long last, std::vector<std::string>& records, int keyColumn,
                     int keyLength);

// The `count` bytes of record n (from 1) that start at the column (from 1).
std::string ReadRecordField(long n, const std::vector<std::string>& records, int column, int count);

// The file's whole records (a partial last record is not counted); empty when
// the file cannot be read.
std::vector<std::string> ReadRecords(const std::string& file, size_t recordLength);
// Writes record n (from 1; n = count + 1 appends) through the atomic replace.
// False after a message when it fails.
bool WriteRecord(const std::string& file, size_t recordLength, long n, const std::string& record);
