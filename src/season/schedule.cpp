/*
 * Steps through a schedule file of fixed-length records: the first is a header with a list of
 * statistics files, each later one a date with 15 or 7 game slots. OpenScheduleFile loads the file
 * once, then NextScheduleGame moves over slots and records while ParseScheduleSlot turns the
 * current slot into settings. Counting games and keeping the header's list read the file afresh
 * instead. All of these share the global schedule state, and except for the editor they find the
 * file through DataPath and ScheduleFile in the settings, which must be set first.
 */
#include "season/schedule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "console/field_editor.h"
#include "console/record_browser.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "platform/files.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/restart_files.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "text/format.h"

ScheduleState schedule;

namespace {

// Unlike TrimRight (text/format.h), also drops trailing NULs: schedule records
// are fixed-width and may be NUL-padded.
std::string TrimRightBlanksNuls(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// A field of NULs counts as blank too, so a NUL-padded slot is passed over like one filled with
// spaces.
bool Blank(const std::string& s) {
  return TrimRightBlanksNuls(s).empty();
}

// Columns from 1 of a record, padded when the record is short.
std::string Cols(const std::string& record, size_t col, size_t width) {
  // The result has exactly `width` characters even when the column lies past the end of the
  // record, so callers can compare fields without checking the record's length.
  std::string s = col - 1 < record.size() ? record.substr(col - 1, width) : "";
  s.resize(width, ' ');
  return s;
}

// "NN/NN/NN"
bool LooksLikeDate(const std::string& s) {
  // Tests the shape only, not the calendar: "99/99/99" passes. That is enough to tell whether a
  // record length lines up with the dates.
  if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Whether every live record from 2 on holds a date in columns 3-10.
bool DatesFit(const std::string& bytes, size_t length) {
  // Starts at the second record because the header holds no date. A file with nothing after its
  // header therefore fits whatever length is tried.
  for (size_t at = length; at + length <= bytes.size(); at += length) {
    if (bytes[at] == 'D') continue;
    const std::string date = bytes.substr(at + 2, 8);
    // A record added in the editor and left blank has no date yet.
    if (date != std::string(8, ' ') && !LooksLikeDate(date)) return false;
  }
  return true;
}

// The leading number of a text (blanks first skipped), as BASIC's VAL reads it.
double LeadingNumber(const std::string& text) {
  // CountScheduleGames hands over the three characters after "/N:", so trailing text has to be
  // tolerated: "3 /" gives 3 and "12X" gives 12. A sign or a point without a digit gives 0.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool point = false, digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c, digit = true;
    } else if (c == '.' && !point) {
      digits += c, point = true;
    } else {
      break;
    }
  }
  return digit ? std::strtod(digits.c_str(), nullptr) : 0.0;
}

std::string SchedulePath() {
  return settings.DataPath + settings.ScheduleFile;
}

// An empty bound is not tested, and a date equal to a bound passes.
bool DatePasses(const std::string& date, const std::string& from, const std::string& to) {
  if (!from.empty() && date < from) return false;
  if (!to.empty() && date > to) return false;
  return true;
}

}  // namespace

// The size alone decides unless it is a multiple of both lengths. For example, 9030 bytes are 21
// records of 430 or 43 of 210; the short length is taken only when the dates line up at 210 and
// not at 430, otherwise the long one wins. An empty file also yields the long length, and 0 means
// the size fits neither, which callers must check before dividing or stepping by it.
size_t ScheduleRecordLength(const std::string& bytes) {
  const size_t n = bytes.size();
  const bool fitsLong = n % ScheduleLongRecord == 0, fitsShort = n % ScheduleShortRecord == 0;
  if (fitsLong && fitsShort && n > 0 && !DatesFit(bytes, ScheduleLongRecord) &&
      DatesFit(bytes, ScheduleShortRecord))
    return ScheduleShortRecord;  // a 210-byte schedule whose size also fits 430
  if (fitsLong) return ScheduleLongRecord;
  if (fitsShort) return ScheduleShortRecord;
  return 0;
}

// The 'D' in column 1 is the mark of a deleted record, so code that passes over deleted records
// passes over the header as well. The blanks from column 19 on read as an empty list of statistics
// files.
std::string NewScheduleHeader(size_t recordLength) {
  std::string header(recordLength, ' ');
  header[0] = 'D';
  for (size_t i = 2; i < 10; ++i) header[i] = '\0';
  return header;
}

// The letter's place depends on whether the stem starts with a four-digit number: "1985NBOS" gives
// N from the fifth character, "BOA85" gives A from the third. Padding to 8 makes both positions
// exist for short stems, which then give a blank.
std::string TeamLeague(const std::string& stem) {
  std::string s = stem;
  s.resize(8, ' ');
  const bool fourDigits = std::all_of(
      s.begin(), s.begin() + 4, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  return Upper(std::string(1, fourDigits ? s[4] : s[2]));
}

// Counts games rather than slots, under the same filter rules as ParseScheduleSlot. It also has
// side effects: SlotsPerDate is set from the record length, and ScheduleDate is left at the last
// live record's date. An unreadable file, or one of no known record length, counts 0.
long CountScheduleGames(const std::string& league, const std::string& team,
                        const std::string& firstDate, const std::string& lastDate, long slotWidth,
                        long visitorCol, long homeCol, long optionsCol) {
  std::string bytes;
  if (!platform::ReadFileBytes(SchedulePath(), bytes).ok()) return 0;
  const size_t length = ScheduleRecordLength(bytes);
  if (length == 0) return 0;
  schedule.SlotsPerDate = length == ScheduleLongRecord ? 15 : 7;
  const std::string lg = Upper(TrimRightBlanksNuls(league)), tm = Upper(TrimRightBlanksNuls(team));
  const std::string from = TrimRightBlanksNuls(firstDate), to = TrimRightBlanksNuls(lastDate);
  double count = 0;
  for (size_t at = length; at + length <= bytes.size(); at += length) {
    const std::string rec = bytes.substr(at, length);
    if (rec[0] == 'D') continue;
    settings.ScheduleDate = Cols(rec, 3, 8);
    for (long k = 1; k <= schedule.SlotsPerDate; ++k) {
      // The first 10 columns belong to the record's mark and date. With a slot width of 28, slot 2
      // has offset 38, so its column 1 is record column 39.
      const size_t offset = static_cast<size_t>(10 + slotWidth * (k - 1));
      const std::string v = Upper(Cols(rec, offset + static_cast<size_t>(visitorCol), 8));
      const std::string h = Upper(Cols(rec, offset + static_cast<size_t>(homeCol), 8));
      if (Blank(v) || Blank(h)) continue;
      // One matching team is enough: with league A, a game between an N team and an A team is
      // counted.
      if (!lg.empty() && TeamLeague(v) != lg && TeamLeague(h) != lg) continue;
      if (!tm.empty() && TrimRightBlanksNuls(v) != tm && TrimRightBlanksNuls(h) != tm) continue;
      if (!DatePasses(settings.ScheduleDate, from, to)) continue;
      const std::string options = Upper(Cols(rec, offset + static_cast<size_t>(optionsCol), 12));
      // A slot can stand for a whole series: "/N:3" adds 3 where a slot without the option adds 1.
      const size_t p = options.find("/N:");
      if (!Blank(options) && p != std::string::npos)
        count += static_cast<long>(LeadingNumber(options.substr(p + 3, 3)));
      else
        count += 1;
    }
  }
  return static_cast<long>(count);
}

// The parser works directly on the global settings, so they are copied beforehand. With
// `keepRunFiles` the run's file names, write path and mode switches are put back afterwards, so
// that a slot's options cannot redirect a run in progress; the other options stay in force.
void ApplyFileOptions(const std::string& text, bool keepRunFiles) {
  Settings& st = settings;
  const Settings before = st;
  int count = SplitOptions(text);
  ParseGameOptions(count);
  if (!keepRunFiles) return;
  st.StatFileBase = before.StatFileBase;
  st.WritePath = before.WritePath;
  st.ScheduleFile = before.ScheduleFile;
  st.SeriesFile = before.SeriesFile;
  st.ScheduleModeOn = before.ScheduleModeOn;
  st.SeriesListModeOn = before.SeriesListModeOn;
}

// Works on ScheduleRecord and ScheduleSlot, and the filter's date test uses settings.ScheduleDate,
// so all three must belong to the same date record before the call. It reports through
// GameSelected and the team names instead of a result, and an empty slot leaves empty names for
// the caller to test.
void ParseScheduleSlot() {
  ScheduleState& s = schedule;
  const std::string& rec = s.ScheduleRecord;
  s.SlotOffset = 10 + SlotWidth * (s.ScheduleSlot - 1);
  const size_t off = static_cast<size_t>(s.SlotOffset);
  settings.VisitorTeamFile = Upper(TrimRightBlanksNuls(Cols(rec, off + SlotVisitorCol, 8)));
  settings.HomeTeamFile = Upper(TrimRightBlanksNuls(Cols(rec, off + SlotHomeCol, 8)));
  // Set before the options are parsed, so that the series length of an earlier slot does not carry
  // over.
  settings.GamesToPlay = 1;
  const std::string options = Cols(rec, off + SlotOptionsCol, 12);
  if (!Blank(options)) {
    // Schedule games are played without sound effects: the options' own
    // reset of the sound setting does not turn them back on.
    const bool sound = settings.SoundEffectsOn;
    ApplyFileOptions(options, true);
    settings.SoundEffectsOn = sound;
  }
  // The options may name teams too; the slot's own stems stand.
  const std::string v = settings.VisitorTeamFile, h = settings.HomeTeamFile;

  // Assumed true until a later slot of the same record has both teams. A field that starts with a
  // blank or a NUL sorts below "!", so it counts as unused.
  settings.LastGameOfDate = true;
  for (long k = s.ScheduleSlot + 1; k <= s.SlotsPerDate; ++k) {
    const size_t o = static_cast<size_t>(10 + SlotWidth * (k - 1));
    if (Cols(rec, o + SlotVisitorCol, 8) > "!" && Cols(rec, o + SlotHomeCol, 8) > "!") {
      settings.LastGameOfDate = false;
      break;
    }
  }
  // League, team and dates must each pass when given, though either team may satisfy the first
  // two. Those two tests are left out when a team name is missing, as NextScheduleGame rejects
  // such a slot anyway.
  s.GameSelected = true;
  const std::string lg = Upper(TrimRightBlanksNuls(s.FilterLeague)),
                    tm = Upper(TrimRightBlanksNuls(s.FilterTeam));
  const bool names = !v.empty() && !h.empty();
  if (names && !lg.empty() && TeamLeague(v) != lg && TeamLeague(h) != lg) s.GameSelected = false;
  if (names && !tm.empty() && Upper(v) != tm && Upper(h) != tm) s.GameSelected = false;
  if (!DatePasses(settings.ScheduleDate, TrimRightBlanksNuls(s.FilterDateFrom),
                  TrimRightBlanksNuls(s.FilterDateTo)))
    s.GameSelected = false;
}

namespace {

// The order of the fields fixes the numbers ScheduleFilter uses, both in form.Values and for the
// field to return to: 1 league, 2 team, 3 first date, 4 last date.
constexpr FormFieldDescription kFilterFields[] = {
    {"8", "20", "Single League [A/N]   :", "8", "43", "1", "X "},
    {"10", "20", "Single Team [filename]:", "10", "43", "8", "X "},
    {"12", "20", "Date Range  [MM/DD/YY]:", "12", "43", "8", "X "},
    {"12", "51", "-", "12", "52", "8", "X "},
};

// Uses row 13, between the last field on row 12 and the hint on row 14, and blanks exactly the
// text's own length so that the form stays intact.
void FilterMessage(int col, const std::string& text) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  ErrorBeep();
  PrintAt(t + 13, l + col, text, colors.TextColor);
  Sleep(1000);
  PrintAt(t + 13, l + col, std::string(text.size(), ' '), colors.TextColor);
}

}  // namespace

// F3 returns before anything is stored, leaving the earlier filter as it was. Any other exit
// stores the values first and then checks them; a bad one brings the form back with `start` on the
// field at fault.
void ScheduleFilter(int& exitKey, int& fieldCount, FormArrays& form) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + 6, l + 16, t + 15, l + 63, colors.TextColor, "Schedule Filter",
                  "ESC:Continue  F3:Abort", false, false, 2);
  PrintAt(t + 14, l + 27, "[Leave Blank for All Games]", colors.MutedColor);
  fieldCount = LoadFormTable(kFilterFields, form, t, l, true);
  int start = 1;
  for (;;) {
    EditForm(exitKey, KEY_F3, 0, KEY_ESC, fieldCount, start, form);
    if (exitKey == KEY_F3) return;
    ScheduleState& s = schedule;
    s.FilterLeague = Upper(TrimRightBlanksNuls(form.Values[1]));
    s.FilterTeam = Upper(TrimRightBlanksNuls(form.Values[2]));
    s.FilterDateFrom = TrimRightBlanksNuls(form.Values[3]);
    s.FilterDateTo = TrimRightBlanksNuls(form.Values[4]);
    if (!s.FilterDateTo.empty() && !IsValidDate(s.FilterDateTo)) {
      FilterMessage(23, "** Date must be in MM/DD/YY form **");
      start = 4;
      continue;
    }
    if (!s.FilterDateFrom.empty() && !IsValidDate(s.FilterDateFrom)) {
      FilterMessage(20, "** Date must be in MM/DD/YY form **");
      start = 3;
      continue;
    }
    // The team is looked up by counting its games with no other filter set, so a valid team
    // outside the chosen dates is still accepted here.
    if (!s.FilterTeam.empty() &&
        CountScheduleGames("", s.FilterTeam, "", "", SlotWidth, SlotVisitorCol, SlotHomeCol,
                           SlotOptionsCol) == 0) {
      FilterMessage(20, "** Team does not appear in .SCH! **");
      start = 2;
      continue;
    }
    // A first date alone means that single day: "04/10/88" with no last date selects only
    // 04/10/88. A last date alone leaves the start open.
    if (!s.FilterDateFrom.empty() && s.FilterDateTo.empty()) s.FilterDateTo = s.FilterDateFrom;
    return;
  }
}

void ReadScheduleStatList() {
  ScheduleState& s = schedule;
  s.ScheduleStatFiles.Clear();
  s.ScheduleStatFileCount = 0;
  std::string bytes;
  if (!platform::ReadFileBytes(SchedulePath(), bytes).ok()) return;
  // The list takes 10 entries of 16 characters from column 19, so it ends at column 18 + 160 =
  // 178.
  bytes.resize(std::max<size_t>(bytes.size(), 178), ' ');
  for (long i = 0; i < ScheduleStatFileLimit; ++i) {
    const std::string entry = Cols(bytes, 19 + 16 * static_cast<size_t>(i), 16);
    // The first blank entry ends the list. This relies on entries being packed from the front,
    // which UpdatedStatList preserves by closing the gap when it removes one.
    if (Blank(entry)) break;
    s.ScheduleStatFiles[++s.ScheduleStatFileCount] = TrimRightBlanksNuls(entry);
  }
}

namespace {

// The header's list is read from the file once every commit of the run has
// been written into it (an earlier game's commit may have changed it and
// still wait for its flush). FALSE when that failed (after the message).
bool CommitsWritten() {
  return !StatJournalOpen() || WriteCommittedGames();
}

// Rewrites the header of the schedule file: through the statistics journal
// while a run's set is open (in place, as one commit), else through the
// atomic replace of the whole file.
bool WriteScheduleHeader(const std::string& bytes, size_t headerLength) {
  // `bytes` must be the whole file with the new header already in place: the journal takes only
  // its first `headerLength` bytes, but the replacement writes all of it.
  if (StatJournalOpen()) {
    const platform::JournalChange change{platform::JournalChange::Kind::Write,
                                         platform::PathForWrite(SchedulePath()), 0,
                                         bytes.substr(0, headerLength), -1};
    return CommitStatChanges({change}, "The schedule header");
  }
  const platform::Status st = platform::AtomicReplaceFile(SchedulePath(), bytes);
  if (!st.ok()) {
    ShowMessageWindow("The schedule header could not be written:|" + st.message());
    return false;
  }
  return true;
}

// Full means that the search passed all ten entries without meeting the name or a blank one.
enum class ListUpdate { Unchanged, Changed, Full };

// The header with StatFileBase added to its list (any mode but "DEL") or
// taken off it ("DEL"); `col` gets the column of the entry.
ListUpdate UpdatedStatList(const std::string& mode, std::string& header, size_t& col) {
  const std::string base = Upper(TrimRightBlanksNuls(settings.StatFileBase));
  // Stops at the entry with the same name, ignoring case, or at the first free one, so a name is
  // not listed twice. With A and B listed, C ends at column 51, after 19 and 35.
  for (col = 19; col <= 163; col += 16) {
    const std::string entry = Cols(header, col, 16);
    if (Blank(entry) || Upper(TrimRightBlanksNuls(entry)) == base) break;
  }
  if (col > 163) return ListUpdate::Full;
  if (mode == "DEL") {
    if (base.empty() || Upper(TrimRightBlanksNuls(Cols(header, col, 16))) != base)
      return ListUpdate::Unchanged;
    // Moves each later entry one place forward and blanks the last. Removing B from A, B, C copies
    // C from column 51 to 35 and leaves no hole, which would hide the entries behind it.
    for (size_t c = col; c < 163; c += 16) header.replace(c - 1, 16, Cols(header, c + 16, 16));
    header.replace(162, 16, std::string(16, ' '));
    return ListUpdate::Changed;
  }
  if (TrimRightBlanksNuls(settings.StatFileBase).empty()) return ListUpdate::Unchanged;
  std::string name = settings.StatFileBase.substr(0, 16);
  name.resize(16, ' ');
  // The search ignores case but this comparison does not, so a name that differs only in case is
  // rewritten as it is now spelled.
  if (Cols(header, col, 16) == name) return ListUpdate::Unchanged;
  header.replace(col - 1, 16, name);
  return ListUpdate::Changed;
}

}  // namespace

// The list in memory is emptied even when the file cannot be changed. Forgetting ListedSet makes
// the next game's commit look at the header again and enter the run's set anew.
bool ClearScheduleStatList() {
  schedule.ScheduleStatFiles.Clear();
  schedule.ScheduleStatFileCount = 0;
  schedule.ListedSet.clear();
  std::string bytes;
  if (!CommitsWritten() || !platform::ReadFileBytes(SchedulePath(), bytes).ok() ||
      bytes.size() < 178)
    return false;
  for (size_t i = 18; i < 178; ++i) bytes[i] = ' ';
  return WriteScheduleHeader(bytes, 178);
}

// True also covers the cases with nothing to write: a protected schedule, a run that is not a
// schedule's, an unchanged list and a full one. False means the file could not be read, has no
// known record length or could not be written.
bool UpdateScheduleStatList(const std::string& mode) {
  // The list is the schedule's: a series list's run has no header to write.
  if (settings.ProtectSchedule || !settings.ScheduleModeOn) return true;
  std::string bytes;
  if (!CommitsWritten() || !platform::ReadFileBytes(SchedulePath(), bytes).ok()) return false;
  const size_t length = ScheduleRecordLength(bytes);
  if (length == 0) return false;
  std::string header = bytes.substr(0, length);
  size_t col = 0;
  const ListUpdate update = UpdatedStatList(mode, header, col);
  if (update == ListUpdate::Full) {
    // A full list leaves the loop one step past the last entry, so the number shown is 163 + 16 =
    // 179.
    PrintAt(22, 50, "i>163  " + std::to_string(col), colors.TextColor);
    WaitForKey();
    return true;
  }
  schedule.ListedSet.clear();
  if (update == ListUpdate::Unchanged) return true;
  schedule.ScheduleRecord = header;
  bytes.replace(0, length, header);
  return WriteScheduleHeader(bytes, length);
}

// Adds the header to a game's commit instead of writing it itself, so the set's name and its
// statistics reach the disk together.
void AddScheduleListChange(std::vector<platform::JournalChange>& changes) {
  if (settings.ProtectSchedule || !settings.ScheduleModeOn) return;
  const std::string set = settings.WritePath + settings.StatFileBase;
  // ListedSet remembers the set last checked, so the schedule file is read once per set and not
  // with every game. A failed read returns before it is stored, and the next commit tries again.
  if (schedule.ListedSet == set) return;
  std::string bytes;
  if (!CommitsWritten() || !platform::ReadFileBytes(SchedulePath(), bytes).ok()) return;
  const size_t length = ScheduleRecordLength(bytes);
  if (length == 0) return;
  std::string header = bytes.substr(0, length);
  size_t col = 0;
  // A full list is shown when the run stops or is left (UpdateScheduleStatList).
  if (UpdatedStatList(" ", header, col) == ListUpdate::Changed)
    changes.push_back({platform::JournalChange::Kind::Write, platform::PathForWrite(SchedulePath()),
                       0, header, -1});
  schedule.ListedSet = set;
}

// Leaves ScheduleSlot alone. The current record is now the header, so the slot must be at
// SlotsPerDate or beyond before NextScheduleGame is called; otherwise slots would be parsed out of
// the header.
bool OpenScheduleFile() {
  ScheduleState& s = schedule;
  s.ScheduleFileOpen = false;
  s.FileBytes.clear();
  s.RecordCount = 0;
  s.RecordNumber = 0;
  s.ScheduleFinished = false;
  const platform::Status st = platform::ReadFileBytes(SchedulePath(), s.FileBytes);
  if (!st.ok()) {
    ShowMessageWindow("The schedule file could not be read:|" + st.message());
    return false;
  }
  s.RecordLength = ScheduleRecordLength(s.FileBytes);
  // A size that fits no record length still opens, with no records; NextScheduleGame then ends the
  // schedule as soon as it looks for the next record.
  if (s.RecordLength > 0) {
    s.SlotsPerDate = s.RecordLength == ScheduleLongRecord ? 15 : 7;
    s.RecordCount = static_cast<long>(s.FileBytes.size() / s.RecordLength);
    s.ScheduleRecord = s.FileBytes.substr(0, s.RecordLength);
    s.RecordNumber = 1;
  }
  s.ScheduleFileOpen = true;
  return true;
}

// Once closed, a further search for a record ends as if the schedule were finished, because
// NextScheduleGame tests ScheduleFileOpen first.
void CloseScheduleFile() {
  schedule.ListedSet.clear();
  schedule.ScheduleFileOpen = false;
  schedule.FileBytes.clear();
}

// Continues after the current slot and returns at the first one with both teams that the filter
// selects. Slots passed over are parsed as well, so their options still take effect on the
// settings.
bool NextScheduleGame() {
  ScheduleState& s = schedule;
  frame.SeriesGamesPlayed = 0;
  settings.VisitorTeamFile.clear();
  settings.HomeTeamFile.clear();
  for (;;) {
    while (s.ScheduleSlot < s.SlotsPerDate) {
      ++s.ScheduleSlot;
      // Comes after the slot has advanced and SeriesGamesPlayed has been cleared, so the saved
      // place is the start of this slot and not the end of the previous game.
      if (managedTeams.ManagedTeamCount > 0) SaveRestartFiles();
      ParseScheduleSlot();
      if (!settings.VisitorTeamFile.empty() && !settings.HomeTeamFile.empty() && s.GameSelected) {
        SetBothComputerManaged();
        return true;
      }
    }
    // The next date record; deleted ones are passed over.
    std::string rec;
    for (;;) {
      ++s.RecordNumber;
      if (!s.ScheduleFileOpen || s.RecordLength == 0 || s.RecordNumber > s.RecordCount) {
        // The order matters: the schedule is marked finished before SaveRestartFiles, which
        // deletes the restart files of a schedule played to its end. The statistics file then
        // leaves the header's list, and closing comes last.
        s.ScheduleFinished = true;
        settings.VisitorTeamFile.clear();
        settings.HomeTeamFile.clear();
        SaveRestartFiles();
        UpdateScheduleStatList("DEL");
        CloseScheduleFile();
        return false;
      }
      rec = s.FileBytes.substr(static_cast<size_t>(s.RecordNumber - 1) * s.RecordLength,
                               s.RecordLength);
      if (rec[0] != 'D') break;
    }
    s.ScheduleRecord = rec;
    // Has to be set before the slots are parsed, because the date filter reads it. Slot 0 makes
    // the next pass of the loop begin at slot 1.
    settings.ScheduleDate = Cols(rec, 3, 8);
    s.ScheduleSlot = 0;
  }
}

namespace {

// The record form of a date record: the date, then per slot the visitor, the
// "AT" label, the home team and the options.
std::vector<RecordFieldDescription> ScheduleFormFields() {
  std::vector<RecordFieldDescription> f;
  f.push_back({"Date:", 5, 22, 5, 28, " X", 8, 3});
  f.push_back({"Options:", 6, 43, 0, 0, "  ", 0, 0});
  for (int k = 1; k <= 15; ++k) {
    // Slot 2 starts at column 39: visitor 39-46, home 47-54, options 55-66. Slot 15 starts at 403
    // and its options end at 430, the last column of a long record.
    const int row = 6 + k, col = 11 + 28 * (k - 1);
    f.push_back({"", 0, 0, row, 22, " X", 8, col});
    f.push_back({"AT", row, 31, 0, 0, "  ", 0, 0});
    f.push_back({"", 0, 0, row, 34, " X", 8, col + 8});
    f.push_back({"", 0, 0, row, 43, " X", 12, col + 16});
  }
  return f;
}

}  // namespace

// Takes the name as given, without DataPath. A file that does not exist yet gets the long record
// length.
void EditScheduleFile(const std::string& givenName) {
  const std::string name = TrimRightBlanksNuls(givenName);
  std::string bytes;
  const bool exists = platform::FileExists(name);
  if (exists && !platform::ReadFileBytes(name, bytes).ok()) {
    ShowMessageWindow("The schedule file could not be read.");
    return;
  }
  size_t length = ScheduleLongRecord;
  if (exists && bytes.empty()) {
    platform::DeleteFile(name);  // the browser makes it anew with its header
  } else if (exists) {
    length = ScheduleRecordLength(bytes);
    // When the size fits both lengths but the dates fit neither, ScheduleRecordLength still
    // answers with the long one. The file is refused here, before it can be edited with misplaced
    // columns.
    const bool ambiguous = bytes.size() % ScheduleLongRecord == 0 &&
                           bytes.size() % ScheduleShortRecord == 0 && !DatesFit(bytes, length);
    if (length == 0 || ambiguous) {
      ShowMessageWindow("This is not a schedule file:|its size fits no record length.");
      return;
    }
  }
  const std::vector<RecordFieldDescription> table = ScheduleFormFields();
  // The table is built for 15 slots and cut by count: 2 entries for the date and the options
  // heading plus 4 per slot, so 2 + 4 x 15 = 62, or 2 + 4 x 7 = 30 for a short record.
  const RecordFields fields = LoadRecordFields(table, length == ScheduleLongRecord ? 62 : 30);
  const WindowRect list{5, 4, 21, 76};
  const WindowRect form{3, 18, 22, 58};
  DrawWindowFrame(list.Top, list.Left, list.Bottom, list.Right, colors.MutedColor,
                  "Highlight Record  F2=Sort By Date",
                  std::string("Hit <") + "\xC4\xD9" + ", Ins, or ESC", true, false, 2);
  BrowseRecordFile(list, form, name, length, fields);
  SetCurrentColor(colors.TextFore, colors.TextBack);
}
