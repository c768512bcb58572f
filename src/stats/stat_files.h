// The statistics files of a run: the game results ".STS" and the season
// totals ".STB" (batting), ".STP" (pitching) and ".STF" (fielding), all in
// WritePath under the base StatFileBase. The totals files are held whole in
// memory for the run (`statFiles`), searched by binary search on their key,
// grown by insertion ahead of a sentinel record, and written back whole.
//
// File formats (records of fixed length, numbered from 1; texts blank-padded,
// integers little-endian signed 32-bit; offsets from 0):
//
//   StatKey (29 bytes, the start of every totals record):
//     0 league letter (1), 1 team label (12), 13 statistics name (16,
//     "Surname, First" cut to 16). Records stand in ascending key order,
//     compared byte by byte as unsigned codes.
//   Header = record 1 of each totals file, as long as its other records:
//     30 i32 index of the sentinel element (the players are elements 1 ..
//     that index - 1); 34 i32 (".STB" only) games completed at the last save.
//     Every other byte is zero.
//   Sentinel = the last record: key of 29 "Z", every number zero. It stays
//     last even after keys that sort above it (a league letter after "Z");
//     only the players before it stand in key order.
//   ".STS" (112): 0 visitor league (1), 1 division (1), 2 label (12),
//     14 runs, 18 hits, 22 errors, 26 left on base, 30 double plays (i32);
//     34..67 the same for the home team; 68 winning, 82 losing, 96 saving
//     pitcher (14 each, "Surname, First"; blank without a save); 110 two zero
//     bytes.
//   ".STB" (162): key; 29 bats letter ("r" stored "L", "l" stored "R");
//     i32 from 30: see the Bat* offsets below.
//   ".STP" (126): key; 29 throws letter (upper case); i32 from 30: Pit*.
//   ".STF" (202): key; 29 hand letter (upper case); 30 games in the field;
//     34 + 4(p-1) games at position p = 1..12; 82 + 4(p-1) errors, 122 +
//     4(p-1) putouts, 162 + 4(p-1) assists at p = 1..10.
//
// One commit per game: everything a later run reads of the game just played
// (its ".STS" record, the changed records of the three totals files, its
// highlights in ".STH", and in a schedule run the restart files and the
// schedule header's list, season/game_commit.h) goes to disk as one commit
// through a write-ahead journal (platform/journal.h), WritePath + "." +
// StatFileBase + ".STJ". A game's record is written into the journal before
// its commit returns; the journal is flushed within 100 ms of play or before
// the next wait for a person, and only then are the changes written into the
// files in place, each file keeping the byte layout above. A run killed at
// any instant leaves a set that the next open (RecoverStatSet) completes: it
// holds every game whose commit returned, never a mix; a power loss may take
// the last moments of play, never the set's consistency. One run writes a
// set at a time: it holds the set's lock, WritePath + "." + StatFileBase +
// ".STL", a file that stays beside the set. A commit writes only the totals
// records a game reached for writing (and, once players are put in, every
// record from the first one moved). A commit that fails before its record is
// safe leaves the set as the last commit left it; it is reported once, and
// the run stops (`SaveFailed`). A total that would pass 2147483647 is refused
// the same way, never wrapped. The next open also removes the temporary files
// a killed run of an earlier version left.
//
// Damaged files are refused with a message naming the file: a totals file
// whose length is not a whole number of records, whose header does not name
// its last record as the sentinel, or whose keys are out of order. Nothing is
// ever read past the records loaded.
#pragma once

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal.h"
#include "shell/globals.h"
#include "shell/table.h"

constexpr size_t StatKeyLength = 29;
constexpr size_t StatGameRecordLength = 112;
constexpr size_t StatBatterRecordLength = 162;
constexpr size_t StatPitcherRecordLength = 126;
constexpr size_t StatFielderRecordLength = 202;
constexpr long BatterStatsStep = 1020;
constexpr long PitcherStatsStep = 540;
constexpr long FielderStatsStep = 1020;

// Header fields.
constexpr size_t StatHeaderSentinel = 30;
constexpr size_t StatHeaderGamesPlayed = 34;  // ".STB" only

// Shared by the three totals records.
constexpr size_t StatHandOffset = 29;
constexpr size_t StatGamesPlayedAtLastGame = 30;  // batting and pitching

// ".STB" fields.
constexpr size_t BatGames = 34, BatAtBats = 38, BatAtBatsVsR = 42, BatAtBatsVsL = 46, BatRuns = 50,
                 BatHits = 54, BatHitsVsR = 58, BatHitsVsL = 62, BatRbi = 66, BatDoubles = 70,
                 BatDoublesVsR = 74, BatDoublesVsL = 78, BatTriples = 82, BatTriplesVsR = 86,
                 BatTriplesVsL = 90, BatHomeRuns = 94, BatHomeRunsVsR = 98, BatHomeRunsVsL = 102,
                 BatStolenBases = 106, BatCaughtStealing = 110, BatWalks = 114, BatWalksVsR = 118,
                 BatWalksVsL = 122, BatHitByPitch = 126, BatStrikeouts = 130,
                 BatStrikeoutsVsR = 134, BatStrikeoutsVsL = 138, BatErrors = 142,
                 BatHitStreak = 146, BatGidp = 150, BatSacHits = 154, BatSacFlies = 158;

// ".STP" fields.
constexpr size_t PitGames = 34, PitGamesStarted = 38, PitCompleteGames = 42, PitShutouts = 46,
                 PitInnings = 50, PitExtraOuts = 54, PitRuns = 58, PitEarnedRuns = 62, PitHits = 66,
                 PitDoubles = 70, PitTriples = 74, PitHomeRuns = 78, PitWalks = 82,
                 PitHitBatsmen = 86, PitStrikeouts = 90, PitWins = 94, PitLosses = 98,
                 PitSaves = 102, PitBlownSaves = 106, PitBattersFaced = 110, PitRestDays = 114,
                 PitRestDay = 118, PitConsecutiveGames = 122;

// ".STF" fields (position p from 1).
constexpr size_t FldGamesInField = 30;
constexpr size_t FldGamesAt(long p) {
  return 34 + 4 * static_cast<size_t>(p - 1);
}
constexpr size_t FldErrorsAt(long p) {
  return 82 + 4 * static_cast<size_t>(p - 1);
}
constexpr size_t FldPutoutsAt(long p) {
  return 122 + 4 * static_cast<size_t>(p - 1);
}
constexpr size_t FldAssistsAt(long p) {
  return 162 + 4 * static_cast<size_t>(p - 1);
}

// A number no earlier call returned (StatTable::Writes).
uint64_t NextStatTableWrite();

// A record of a totals table where the table holds it (or a record held
// apart, in a string): its bytes are read and written in place. A table's
// record stays where it is until the table grows or a player is put in.
class StatRecord {
 public:
  StatRecord(char* bytes, size_t size) : bytes_(bytes), size_(size) {}
  StatRecord(std::string& record) : bytes_(record.data()), size_(record.size()) {}  // NOLINT
  char* data() const { return bytes_; }
  size_t size() const { return size_; }
  operator std::string_view() const { return {bytes_, size_}; }
  std::string_view substr(size_t at, size_t n = std::string_view::npos) const {
    return std::string_view(*this).substr(at, n);
  }

 private:
  char* bytes_;
  size_t size_;
};

// One totals table in memory: element k is file record k + 1 (element 0 the
// header), elements 0..Capacity exist.
struct StatTable {
  std::string Extension;  // ".STB", ".STP", ".STF"
  size_t RecordLength = 0;
  long Step = 0;
  long Capacity = 1;
  // The elements one after another, RecordLength bytes each: a club's
  // players stand side by side, as in the file.
  std::string Store{};
  // The file's length in records as the last load or commit left it (-1:
  // not known), and the elements reached for writing since (every one with
  // TouchedAll).
  long SavedRecords = -1;
  std::vector<long> Touched{};
  bool TouchedAll = true;
  // The records put in since then, and the first element they moved: every
  // element from it on is another record than the file holds there.
  long Inserted = 0;
  long ShiftedFrom = LONG_MAX;
  // Changes whenever an element may have been written or the table replaced;
  // no two tables share a value.
  uint64_t Writes = NextStatTableWrite();
  // The element last found for each player of a club (the key's league
  // letter and label, by stat id), tried first when he is looked up again:
  // the same players come game after game, and a club's players one after
  // another (the two clubs last asked for, a game's two, are kept at hand; a
  // copy of the table starts without them). A player not in the table has
  // minus the place his record would take: he is still missing while the
  // elements either side of that place bracket his key.
  struct ClubFinds {
    // 32 bits each: a table's elements are far fewer, and a record put in
    // moves many of them at once.
    using Finds = std::array<int32_t, RosterSlots + 1>;
    std::map<std::string, Finds> ByClub;
    std::array<std::array<char, 13>, 2> LastClub{};
    std::array<Finds*, 2> Last{};
    ClubFinds() = default;
    ClubFinds(const ClubFinds& other) : ByClub(other.ByClub) {}
    ClubFinds& operator=(const ClubFinds& other) {
      ByClub = other.ByClub;
      LastClub = {};
      Last = {};
      return *this;
    }
  };
  mutable ClubFinds LastFound{};

  // Nothing reached for writing since the file's bytes were last known, or,
  // with `all`, every element to be written.
  void ForgetTouched(bool all);

  // The number of elements held.
  long Count() const {
    return RecordLength > 0 ? static_cast<long>(Store.size() / RecordLength) : 0;
  }
  // TRUE when element k is held (0 <= k < Count()).
  bool Holds(long k) const {
    return k >= 0 && static_cast<size_t>(k) * RecordLength + RecordLength <= Store.size() &&
           RecordLength > 0;
  }
  // Element k in place (reached for writing) / read.
  StatRecord operator[](long k);
  std::string_view operator[](long k) const;
  // Elements 0..count - 1, every one as `record`.
  void Fill(long count, std::string_view record);
  // The header's sentinel index (0 in a table never loaded, before the
  // first main-menu pass: it holds nobody).
  long Sentinel() const;
  void SetSentinel(long s);
};

// The game result of one game, as ".STS" stores it.
struct StatGameRecord {
  struct Side {
    std::string League, Division, Label;
    long Runs = 0, Hits = 0, Errors = 0, LeftOnBase = 0, DoublePlays = 0;
  };
  Side Visitor, Home;
  std::string WinningPitcher, LosingPitcher, SavingPitcher;
};

// The names credited with a game in one pass over a club's players (at most
// RosterSlots of them), found by a hash of the name: every player of every
// game is looked for.
class CreditedNameSet {
 public:
  // TRUE when the name was not yet credited (it is then added, while there
  // is room).
  bool Add(const std::string& name);
  void Clear();
  long Count() const { return count_; }

 private:
  static constexpr size_t kPlaces = 128;  // a power of two, over twice RosterSlots
  std::array<uint8_t, kPlaces> place_{};  // 0 empty, else names_ index + 1
  std::array<std::string, RosterSlots> names_{};
  long count_ = 0;
};

struct StatFileState {
  StatTable BatterStats{
      .Extension = ".STB", .RecordLength = StatBatterRecordLength, .Step = BatterStatsStep};
  StatTable PitcherStats{
      .Extension = ".STP", .RecordLength = StatPitcherRecordLength, .Step = PitcherStatsStep};
  StatTable FielderStats{
      .Extension = ".STF", .RecordLength = StatFielderRecordLength, .Step = FielderStatsStep};
  std::string StatGameBuffer;  // the ".STS" record of the game just finished
  // Names already credited with a game in the current pass.
  CreditedNameSet CreditedNames;
  // The files the tables were loaded from (WritePath + StatFileBase); empty
  // while no statistics run is open. The tables are written back only to
  // these files, so that tables never loaded cannot empty a set on disk.
  std::string LoadedBase;
  // What the next commit writes besides the changed totals records: the
  // game result (at record PendingResultRecord of ".STS") and the ".STH"
  // lines of the game.
  std::string PendingResult;
  int64_t PendingResultRecord = 0;
  std::string PendingHighlights;
  int64_t HighlightsLength = -1;  // of ".STH" after the last commit; -1 not known
  std::string JournalPath;        // the journal the open set writes through
  // The first total that would have passed 2147483647 ("" when none).
  std::string OverflowNote;
  // A commit failed: nothing more is written until the set is opened again,
  // and the run stops.
  bool SaveFailed = false;
};
extern StatFileState statFiles;

// A statistics run is set: StatFileBase compares greater than "!".
bool StatRunSet();

// The first n bytes of `from` (n <= 16) copied to `to` / compared with the
// first n at `to`, in two fixed-width moves from either end that may overlap,
// with no call: keys and names are made and compared for every player of
// every game, and every plate appearance.
[[gnu::always_inline]] inline void CopyShortText(char* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}
[[gnu::always_inline]] inline bool SameShortText(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8), std::memcpy(&a1, a + n - 8, 8);
    std::memcpy(&b0, b, 8), std::memcpy(&b1, b + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n >= 4) {
    uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4), std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b0, b, 4), std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The key of a player: league letter, team label in 12, name in 16.
std::string StatKey(const std::string& league, const std::string& teamLabel,
                    const std::string& statName);
// The key of a player of team 1 or 2 by his name.
std::string TeamStatKey(long team, const std::string& statName);
// The same key in a buffer of the team's, which the next call for the team
// overwrites: for a key used at once, in the searches of every game.
const std::string& ReusedTeamStatKey(long team, const std::string& statName);
// The name part of a key (StatKeyLength bytes) replaced by another player's:
// the keys of one club's players made one after another.
void PutStatKeyName(std::string& key, const std::string& statName);
// The bats letter of a new ".STB" record: "r" -> "L", "l" -> "R", other
// letters as they are (blank when none).
std::string BatsLetter(const std::string& hand);
// The throws / hand letter of a new ".STP" or ".STF" record: upper-cased.
std::string UpperHandLetter(const std::string& hand);

// Encodes / decodes a game result record (112 bytes).
std::string EncodeStatGameRecord(const StatGameRecord& r);
StatGameRecord DecodeStatGameRecord(const std::string& bytes);

// Reads a number field of a record / adds to it / sets it. A sum that would
// pass the 32-bit range leaves the field as it was and is noted in
// OverflowNote, which refuses the next commit.
// (Read and set in place: a game reads and adds thousands of them.)
inline long StatField(std::string_view record, size_t offset) {
  if (offset > record.size() || record.size() - offset < 4)
    return platform::GetI32(std::string(record), offset);
  uint32_t u;
  std::memcpy(&u, record.data() + offset, 4);
  if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
  return static_cast<int32_t>(u);
}
[[gnu::always_inline]] inline void SetStatField(StatRecord record, size_t offset, long value) {
  if (offset > record.size() || record.size() - offset < 4) {
    std::string outside(record);  // the field lies past the record's end:
    platform::PutI32(outside, offset, static_cast<int32_t>(value));  // this throws
    return;
  }
  auto u = static_cast<uint32_t>(static_cast<int32_t>(value));
  if constexpr (std::endian::native == std::endian::big) u = __builtin_bswap32(u);
  std::memcpy(record.data() + offset, &u, 4);
}
// The sum out of range: noted, the field left as it was.
void NoteStatOverflow(std::string_view record);
[[gnu::always_inline]] inline void AddStatField(StatRecord record, size_t offset, long value) {
  const long long sum = static_cast<long long>(StatField(record, offset)) + value;
  if (sum > INT32_MAX || sum < INT32_MIN) {
    NoteStatOverflow(record);
    return;
  }
  SetStatField(record, offset, static_cast<long>(sum));
}

[[gnu::always_inline]] inline long StatTable::Sentinel() const {
  // The header's field read in place: every look at a player checks it.
  if (Store.size() < RecordLength || RecordLength < StatHeaderSentinel + 4) return 0;
  uint32_t s;
  std::memcpy(&s, Store.data() + StatHeaderSentinel, 4);
  if constexpr (std::endian::native == std::endian::big) s = __builtin_bswap32(s);
  return static_cast<int32_t>(s);
}

// An empty table: capacity one step, header naming element 1, element 1 the
// sentinel.
void NewStatTable(StatTable& table);
// The state every pass of the main menu leaves: two zeroed elements, sentinel
// index 0 (every search finds nothing). Also empties the credited names.
void ResetStatTables();

// TRUE when the file's size is an exact multiple of the record length (the
// file must exist; a missing one gives FALSE).
bool CheckRecLen(const std::string& path, size_t recordLength);

// Binary search of a table: found is the element whose key part (keyLength
// characters from column startCol, from 1) equals the key, 0 when none;
// position is where the key belongs when it is not found.
void FindStatRec(const StatTable& table, long startCol, long keyLength, long low, long high,
                 const std::string& key, long& found, long& position);
void FindBatterRec(const std::string& key, long& found, long& position);
void FindPitcherRec(const std::string& key, long& found, long& position);
void FindFielderRec(const std::string& key, long& found, long& position);
// The element of the key, or 0: a search of elements 1..sentinel.
long SearchStatRec(const StatTable& table, const std::string& key);
// The same for the key of player `id` (a stat id) of the key's club.
long SearchPlayerRec(const StatTable& table, long id, const std::string& key);

// One club's players in a table, for a pass over them (a game's records of
// the club, its season-to-date values): the club's elements last found (the
// key's league letter and label) are looked up once for all of them. Each
// call does what the free function of its name does for the player's key,
// which must be of the same club. Valid while the table is not replaced.
class ClubPlayerRecs {
 public:
  ClubPlayerRecs(const StatTable& table, const std::string& clubKey);
  // SearchPlayerRec / KnownPlayerRec.
  long Search(long id, const std::string& key) const;
  long Known(long id, const std::string& key) const;
  // FindOrInsertPlayerRec in `table`, the table of the pass.
  long FindOrInsert(StatTable& table, long id, const std::string& key,
                    const std::string& handLetter) const;

 private:
  int32_t* LastOf(long id) const {
    return finds_ && id >= 0 && id <= RosterSlots ? &(*finds_)[static_cast<size_t>(id)] : nullptr;
  }
  const StatTable* table_;
  StatTable::ClubFinds::Finds* finds_;
};

// Finds the key, or inserts a new record for it at its place (the table
// grows by one step when full); a new record gets the hand letter and zero in
// every number. Returns the element.
long FindOrInsertStatRec(StatTable& table, const std::string& key, const std::string& handLetter);
// The element last found for player `id` (a stat id) of the key's club when
// it still holds the key, else 0 (FindOrInsertPlayerRec then finds it).
long KnownPlayerRec(const StatTable& table, long id, const std::string& key);
// The same for the key of player `id` (a stat id) of the key's club.
long FindOrInsertPlayerRec(StatTable& table, long id, const std::string& key,
                           const std::string& handLetter);

// Loads one totals file into its table. A missing or empty file gives an
// empty table. `error` gets the reason for a damaged file (FALSE returned).
bool LoadStatTable(StatTable& table, const std::string& path, std::string& error);
// The bytes SaveStats writes for a table: elements 0..sentinel.
std::string StatTableBytes(const StatTable& table);

// The path of a statistics file: WritePath + StatFileBase + extension.
std::string StatFilePath(const std::string& extension);

// Opens the files of a statistics run: checks the record lengths, opens
// ".STS" for the game results and loads the three totals files. FALSE when a
// file is refused: the message has been shown, StatFileBase is cleared and
// every statistics file closed; the caller goes back to the main menu.
bool OpenStatFiles();
// Closes ".STS" (StatGamesFileOpen FALSE); the games committed since the
// files were last written are written into them.
void CloseResultsFile();
// Flushes the journal's last records and writes the games committed into
// the files (the files themselves are flushed at the next checkpoint):
// FALSE, after the message, when that failed (the run stops; the journal
// keeps them).
bool WriteCommittedGames();
// TRUE when the tables hold the files of the current StatFileBase.
bool StatTablesLoaded();
// Makes the game result in StatGameBuffer the next record of ".STS" (opened
// when needed): it is written by the game's commit. FALSE (after a message)
// when ".STS" could not be opened.
bool WriteGameResult();

// Takes the set's writer's lock, then brings the set of the current
// StatFileBase up to date after a run that was killed: its journal is written
// into the files again and removed, and the temporary files an earlier
// version left are deleted. FALSE after a message (StatFileBase cleared) when
// another run writes the set, when the journal is damaged (nothing written,
// the journal kept) or when the files cannot be written. Called before the
// set is read (OpenStatFiles, the restart files).
bool RecoverStatSet();
// The set's lock: the run that writes a set holds its writer's lock from
// RecoverStatSet (the first step of every open) to the next main-menu pass
// (ResetStatTables); a second run on the set is refused with one message
// naming it, and nothing of the set is touched (with "/X" the program then
// ends). TakeStatSetLock takes it for the current StatFileBase without a
// message: FALSE with `busy` when another run holds it.
bool TakeStatSetLock(bool& busy, platform::Status& error);
// The same for a reader of the set at `base` (a path without extension, the
// report's), which holds `reading` while it reads the files. While another
// run writes the set, or while its writer's lock cannot be taken, nothing is
// recovered, written or deleted: the files are read as they stand under the
// files' lock, each game whole. With no run on
// the set, a killed run's journal is written into the files first. FALSE
// after a message when that failed.
bool RecoverStatSetForReading(const std::string& base, platform::FileSetLock& reading);
// A file of the current set as it is written (resolved once per open).
const std::string& StatWritePath(const std::string& extension);
// The journal of the current set: "." + StatFileBase + ".STJ" in WritePath.
std::string StatJournalPath();
// TRUE while a statistics run's journal takes its writes.
bool StatJournalOpen();
// Makes the current set's journal the one commits go to.
void AttachStatJournal();
// Empties the journal into the files and removes it (at the end of a run and
// of the program).
void CloseStatJournal();

// Adds to `changes` what the set has that its files do not yet: the pending
// game result and highlights and every totals record that changed, with
// `gamesPlayed` in the ".STB" header. The records' changes name the tables'
// bytes (JournalChange::view): they are committed before a table changes.
// FALSE, after the message, when a total would have passed 2147483647 (the
// run stops).
bool CollectStatChanges(std::vector<platform::JournalChange>& changes, long gamesPlayed);
// Commits the changes as one: TRUE when they hold. With `applyNow` FALSE the
// journal's flush and the files' writes are made within the next moments of
// play or before the next wait for a person (platform/journal.h), and every
// reader of the set in this program closes the results file first, which
// makes them; a flush that failed is reported by the next commit. On a failure the message names
// `what`, the file and the reason, and the run stops (SaveFailed).
bool CommitStatChanges(std::vector<platform::JournalChange> changes, const std::string& what,
                       bool applyNow = true);
// The same without a message: the caller tells what failed (SaveFailed set).
platform::JournalResult CommitStatChangesQuietly(std::vector<platform::JournalChange> changes,
                                                 bool applyNow = true);

// Removes files of the set one after another once every commit is in the
// files (platform::Journal::RemoveInTurn); stops at the first failure.
platform::Status RemoveStatFilesInTurn(const std::vector<std::string>& paths);

// Shows the pop-up "Saving stats to disk..." (one second) unless this game's
// statistics were saved already.
void ShowSavingNotice();
// Writes what changed in the three tables (and a pending game result and
// highlights) as one commit, with the pop-up rule above. A failure is
// reported in a message naming the file and the reason, leaves the files as
// the last commit left them and stops the run. Nothing without a statistics
// run, or once a commit has failed.
void SaveStats();
// The writing itself: with `notice` the pop-up rule above. FALSE when the
// commit failed (after the message).
bool WriteStatFiles(bool notice);
