#include "stats/stat_files.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_loop.h"
#include "platform/files.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "teams/team_model.h"
#include "text/format.h"

StatFileState statFiles;

namespace {

// The journal of the open set (one per program: one set is open at a time).
platform::Journal& Journal() {
  static platform::Journal journal;
  return journal;
}

// The lock of the set this program writes (held from its open, recovery
// included, to the next main-menu pass).
platform::FileSetLock& SetLock() {
  static platform::FileSetLock lock;
  return lock;
}

// The files of the set as they are written, resolved once per open.
std::map<std::string, std::string> writePaths;

// The file of a totals record, by its length.
const char* FileOfRecord(size_t length) {
  if (length == StatBatterRecordLength) return ".STB";
  if (length == StatPitcherRecordLength) return ".STP";
  if (length == StatFielderRecordLength) return ".STF";
  return "";
}

const std::string kSentinelKey(StatKeyLength, 'Z');

std::string SentinelRecord(size_t length) {
  std::string r(length, '\0');
  platform::PutText(r, 0, StatKeyLength, kSentinelKey);
  return r;
}

void CheckElement(const StatTable& t, long k) {
  if (k > t.Capacity || !t.Holds(k)) ThrowTableIndexError(k, 0, t.Capacity);
}

std::string FirstLetter(const std::string& text) {
  return text.empty() ? std::string(" ") : text.substr(0, 1);
}

// The message of a refused file; the run goes back to the main menu.
void RefuseStatFiles(const std::string& text) {
  ErrorBeep();
  ShowMessageWindow(text);
  settings.StatFileBase.clear();
  CloseResultsFile();
  ResetStatTables();
}

}  // namespace

uint64_t NextStatTableWrite() {
  static uint64_t writes = 0;
  return ++writes;
}

StatRecord StatTable::operator[](long k) {
  CheckElement(*this, k);
  Writes = NextStatTableWrite();
  // Reached for writing: the next commit writes it (a record reached again
  // at once is noted once).
  if (!Touched.empty() && Touched.back() == k) {
  } else if (Touched.size() * RecordLength < 4 * Store.size())  // under 4 x Count()
    Touched.push_back(k);
  else
    TouchedAll = true;
  return {Store.data() + static_cast<size_t>(k) * RecordLength, RecordLength};
}
void StatTable::ForgetTouched(bool all) {
  Touched.clear();
  TouchedAll = all;
  Inserted = 0;
  ShiftedFrom = LONG_MAX;
}
std::string_view StatTable::operator[](long k) const {
  CheckElement(*this, k);
  return {Store.data() + static_cast<size_t>(k) * RecordLength, RecordLength};
}
void StatTable::Fill(long count, std::string_view record) {
  Store.clear();
  Store.reserve(static_cast<size_t>(count) * RecordLength);
  for (long k = 0; k < count; ++k) Store.append(record);
}
void StatTable::SetSentinel(long s) {
  SetStatField((*this)[0], StatHeaderSentinel, s);
}

bool StatRunSet() {
  return settings.StatFileBase > "!";
}

namespace {

// The key made in `key` (its buffer kept: keys are made for every search).
void PutStatKey(std::string& key, const std::string& league, const std::string& teamLabel,
                const std::string& statName) {
  // The league's first letter, the label in 12 columns and the name in 16,
  // blank-padded or cut.
  if (key.size() != StatKeyLength) key.resize(StatKeyLength);
  char* k = key.data();
  k[0] = league.empty() ? ' ' : league[0];
  std::memset(k + 1, ' ', 12);
  CopyShortText(k + 1, teamLabel.data(), std::min<size_t>(teamLabel.size(), 12));
  PutStatKeyName(key, statName);
}

}  // namespace

std::string StatKey(const std::string& league, const std::string& teamLabel,
                    const std::string& statName) {
  std::string key;
  PutStatKey(key, league, teamLabel, statName);
  return key;
}

void PutStatKeyName(std::string& key, const std::string& statName) {
  std::memset(key.data() + 13, ' ', 16);
  CopyShortText(key.data() + 13, statName.data(), std::min<size_t>(statName.size(), 16));
}

std::string TeamStatKey(long team, const std::string& statName) {
  return StatKey(teams.TeamLeague[team], teams.TeamName[team], statName);
}

const std::string& ReusedTeamStatKey(long team, const std::string& statName) {
  static std::string keys[3];
  std::string& key = keys[team == 1 || team == 2 ? team : 0];
  PutStatKey(key, teams.TeamLeague[team], teams.TeamName[team], statName);
  return key;
}

std::string BatsLetter(const std::string& hand) {
  const std::string h = FirstLetter(hand);
  if (h == "r") return "L";
  if (h == "l") return "R";
  return h;
}

std::string UpperHandLetter(const std::string& hand) {
  std::string h = FirstLetter(hand);
  h[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(h[0])));
  return h;
}

void NoteStatOverflow(std::string_view record) {
  if (statFiles.OverflowNote.empty())
    statFiles.OverflowNote = "a total of " + TrimRight(std::string(record.substr(13, 16))) + " (" +
                             TrimRight(std::string(record.substr(1, 12))) + ") in " +
                             StatFilePath(FileOfRecord(record.size())) + " would pass 2147483647";
}

namespace {

// A hash of a name from its length and its first and last eight bytes.
size_t NameHash(const std::string& name) {
  const size_t n = name.size();
  uint64_t h = 0x9e3779b97f4a7c15ULL * (n + 1);
  if (n >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
    h = (h ^ head) * 0x100000001b3ULL;
    h = (h ^ tail) * 0x9e3779b97f4a7c15ULL;
  } else {
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    h *= 0x9e3779b97f4a7c15ULL;
  }
  return static_cast<size_t>(h >> 32);
}

}  // namespace

bool CreditedNameSet::Add(const std::string& name) {
  size_t at = NameHash(name) & (kPlaces - 1);
  for (; place_[at] != 0; at = (at + 1) & (kPlaces - 1))
    if (names_[place_[at] - 1U] == name) return false;
  if (count_ < RosterSlots) {
    names_[static_cast<size_t>(count_)] = name;
    count_ += 1;
    place_[at] = static_cast<uint8_t>(count_);
  }
  return true;
}

void CreditedNameSet::Clear() {
  place_.fill(0);
  count_ = 0;
}

std::string EncodeStatGameRecord(const StatGameRecord& r) {
  std::string b(StatGameRecordLength, '\0');
  auto side = [&b](const StatGameRecord::Side& s, size_t at) {
    platform::PutText(b, at + 0, 1, s.League);
    platform::PutText(b, at + 1, 1, s.Division);
    platform::PutText(b, at + 2, 12, s.Label);
    platform::PutI32(b, at + 14, static_cast<int32_t>(s.Runs));
    platform::PutI32(b, at + 18, static_cast<int32_t>(s.Hits));
    platform::PutI32(b, at + 22, static_cast<int32_t>(s.Errors));
    platform::PutI32(b, at + 26, static_cast<int32_t>(s.LeftOnBase));
    platform::PutI32(b, at + 30, static_cast<int32_t>(s.DoublePlays));
  };
  side(r.Visitor, 0);
  side(r.Home, 34);
  platform::PutText(b, 68, 14, r.WinningPitcher);
  platform::PutText(b, 82, 14, r.LosingPitcher);
  platform::PutText(b, 96, 14, r.SavingPitcher);
  // Bytes 110-111 stay zero.
  return b;
}

StatGameRecord DecodeStatGameRecord(const std::string& b) {
  StatGameRecord r;
  auto side = [&b](StatGameRecord::Side& s, size_t at) {
    s.League = platform::GetText(b, at + 0, 1);
    s.Division = platform::GetText(b, at + 1, 1);
    s.Label = platform::GetText(b, at + 2, 12);
    s.Runs = platform::GetI32(b, at + 14);
    s.Hits = platform::GetI32(b, at + 18);
    s.Errors = platform::GetI32(b, at + 22);
    s.LeftOnBase = platform::GetI32(b, at + 26);
    s.DoublePlays = platform::GetI32(b, at + 30);
  };
  side(r.Visitor, 0);
  side(r.Home, 34);
  r.WinningPitcher = platform::GetText(b, 68, 14);
  r.LosingPitcher = platform::GetText(b, 82, 14);
  r.SavingPitcher = platform::GetText(b, 96, 14);
  return r;
}

void NewStatTable(StatTable& table) {
  table.Writes = NextStatTableWrite();
  table.SavedRecords = -1;
  table.ForgetTouched(true);
  table.Capacity = table.Step;
  table.Fill(table.Capacity + 1, std::string(table.RecordLength, '\0'));
  table.SetSentinel(1);
  const std::string sentinel = SentinelRecord(table.RecordLength);
  std::memcpy(table[1].data(), sentinel.data(), sentinel.size());
}

void ResetStatTables() {
  for (StatTable* t : {&statFiles.BatterStats, &statFiles.PitcherStats, &statFiles.FielderStats}) {
    t->Writes = NextStatTableWrite();
    t->Capacity = 1;
    t->Fill(2, std::string(t->RecordLength, '\0'));
    t->SavedRecords = -1;
    t->ForgetTouched(true);
  }
  statFiles.CreditedNames.Clear();
  statFiles.LoadedBase.clear();
  CloseStatJournal();
  SetLock().Release();
  statFiles.PendingResult.clear();
  statFiles.PendingHighlights.clear();
  statFiles.OverflowNote.clear();
  statFiles.SaveFailed = false;
}

bool StatTablesLoaded() {
  return StatRunSet() && statFiles.LoadedBase == StatFilePath("");
}

bool CheckRecLen(const std::string& path, size_t recordLength) {
  const std::optional<int64_t> size = platform::FileSize(path);
  if (!size) return false;
  return *size % static_cast<int64_t>(recordLength) == 0;
}

void FindStatRec(const StatTable& table, long startCol, long keyLength, long low, long high,
                 const std::string& key, long& found, long& position) {
  found = 0;
  long lo = low, hi = high;
  const size_t from = static_cast<size_t>(startCol - 1), n = static_cast<size_t>(keyLength);
  // The steps run at least once; an element outside the table ends the
  // search there (a header that promised more records than were loaded).
  const long count = table.Count();
  do {
    const long mid = (lo + hi) / 2;
    if (mid < 0 || mid >= count) break;
    const std::string_view e = table[mid];
    const int c = e.compare(from, n, std::string_view(key).substr(0, n));
    if (c == 0) {
      found = mid;
      break;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  } while (lo <= hi);
  position = lo;
}

void FindBatterRec(const std::string& key, long& found, long& position) {
  FindStatRec(statFiles.BatterStats, 1, StatKeyLength, 1, statFiles.BatterStats.Sentinel(), key,
              found, position);
}
void FindPitcherRec(const std::string& key, long& found, long& position) {
  FindStatRec(statFiles.PitcherStats, 1, StatKeyLength, 1, statFiles.PitcherStats.Sentinel(), key,
              found, position);
}
void FindFielderRec(const std::string& key, long& found, long& position) {
  FindStatRec(statFiles.FielderStats, 1, StatKeyLength, 1, statFiles.FielderStats.Sentinel(), key,
              found, position);
}

long SearchStatRec(const StatTable& table, const std::string& key) {
  long found = 0, position = 0;
  FindStatRec(table, 1, StatKeyLength, 1, table.Sentinel(), key, found, position);
  return found;
}

namespace {

// The elements last found for the players of the key's club (its first 13
// characters), or nullptr for a key too short to name one.
StatTable::ClubFinds::Finds* ClubFindsOf(const StatTable& table, const std::string& key) {
  if (key.size() < StatKeyLength) return nullptr;
  StatTable::ClubFinds& finds = table.LastFound;
  const auto holds = [&](size_t k) {
    return finds.Last[k] && std::memcmp(key.data(), finds.LastClub[k].data(), 13) == 0;
  };
  if (!holds(0)) {
    // The other club at hand comes first; else the club is looked up.
    std::swap(finds.Last[0], finds.Last[1]);
    std::swap(finds.LastClub[0], finds.LastClub[1]);
    if (!holds(0)) {
      auto [club, added] = finds.ByClub.try_emplace(key.substr(0, 13));
      if (added) club->second.fill(0);
      std::memcpy(finds.LastClub[0].data(), key.data(), 13);
      finds.Last[0] = &club->second;
    }
  }
  return finds.Last[0];
}

// TRUE when element e, one of the players (1..sentinel - 1), has the key.
bool HoldsKey(const StatTable& table, long e, const std::string& key) {
  return e >= 1 && key.size() >= StatKeyLength && table.Holds(e) && e < table.Sentinel() &&
         std::memcmp(table.Store.data() + static_cast<size_t>(e) * table.RecordLength, key.data(),
                     StatKeyLength) == 0;
}

// TRUE when the key, whose record would stand at element p, is still not in
// the table: the players stand in key order, and the element before p (none
// for the first) sorts before the key and element p after it.
bool StillMissingAt(const StatTable& table, long p, const std::string& key) {
  if (p < 1 || p > table.Sentinel() || !table.Holds(p) || key.size() < StatKeyLength) return false;
  const char* const records = table.Store.data();
  const size_t len = table.RecordLength;
  return std::memcmp(records + static_cast<size_t>(p) * len, key.data(), StatKeyLength) > 0 &&
         (p == 1 ||
          std::memcmp(records + static_cast<size_t>(p - 1) * len, key.data(), StatKeyLength) < 0);
}

}  // namespace

ClubPlayerRecs::ClubPlayerRecs(const StatTable& table, const std::string& clubKey)
    : table_(&table), finds_(ClubFindsOf(table, clubKey)) {}

long ClubPlayerRecs::Search(long id, const std::string& key) const {
  const StatTable& table = *table_;
  int32_t* last = LastOf(id);
  if (last && HoldsKey(table, *last, key)) return *last;
  // A player without a record (a pitcher who never bats, a reserve not yet
  // used) is looked for game after game: his place is kept instead.
  if (last && *last < 0 && StillMissingAt(table, -*last, key)) return 0;
  long found = 0, position = 0;
  FindStatRec(table, 1, StatKeyLength, 1, table.Sentinel(), key, found, position);
  if (last) *last = static_cast<int32_t>(found > 0 ? found : -position);
  return found;
}

long ClubPlayerRecs::Known(long id, const std::string& key) const {
  const int32_t* last = LastOf(id);
  return last && HoldsKey(*table_, *last, key) ? *last : 0;
}

long ClubPlayerRecs::FindOrInsert(StatTable& table, long id, const std::string& key,
                                  const std::string& handLetter) const {
  int32_t* last = &table == table_ ? LastOf(id) : nullptr;
  if (last && HoldsKey(table, *last, key)) return *last;
  const long e = FindOrInsertStatRec(table, key, handLetter);
  if (last) *last = static_cast<int32_t>(e);
  return e;
}

long SearchPlayerRec(const StatTable& table, long id, const std::string& key) {
  return ClubPlayerRecs(table, key).Search(id, key);
}

long KnownPlayerRec(const StatTable& table, long id, const std::string& key) {
  return ClubPlayerRecs(table, key).Known(id, key);
}

long FindOrInsertPlayerRec(StatTable& table, long id, const std::string& key,
                           const std::string& handLetter) {
  return ClubPlayerRecs(table, key).FindOrInsert(table, id, key, handLetter);
}

namespace {

// Element p and those after it moved up by one: the finds that name them
// follow, and so does a missing player's place past p. Four at a time (a
// comparison of four gives -1 where it holds), since every record put in
// moves the finds of many clubs.
void MoveFinds(StatTable::ClubFinds::Finds& finds, int32_t p) {
  using Four = int32_t __attribute__((vector_size(16)));
  static_assert(std::tuple_size_v<StatTable::ClubFinds::Finds> % 4 == 0);
  const Four from = {p, p, p, p}, past = -from;
  for (size_t i = 0; i < finds.size(); i += 4) {
    Four e;
    std::memcpy(&e, finds.data() + i, sizeof e);
    e = e - (e >= from) + (e < past);
    std::memcpy(finds.data() + i, &e, sizeof e);
  }
}

}  // namespace

long FindOrInsertStatRec(StatTable& table, const std::string& key, const std::string& handLetter) {
  // 1. Search elements 1..s.
  const long s = table.Sentinel();
  long found = 0, p = 0;
  FindStatRec(table, 1, StatKeyLength, 1, s, key, found, p);
  if (found > 0 && found < s) return found;
  // The sentinel stays last whatever the keys: a league letter that sorts
  // after "Z" is put just before it.
  p = std::clamp(p, 1L, s);
  // 2. A full table grows by one step, keeping every element.
  const size_t len = table.RecordLength;
  if (table.Capacity <= s) {
    table.Capacity += table.Step;
    table.Store.resize(static_cast<size_t>(table.Capacity + 1) * len, '\0');
  }
  // 3-4. Elements p..s move up by one; the sentinel index follows, and the
  // next commit writes every record from p on.
  CheckElement(table, s + 1);
  char* const bytes = table.Store.data();
  std::memmove(bytes + static_cast<size_t>(p + 1) * len, bytes + static_cast<size_t>(p) * len,
               static_cast<size_t>(s + 1 - p) * len);
  table.Writes = NextStatTableWrite();
  table.Inserted += 1;
  table.ShiftedFrom = std::min(table.ShiftedFrom, p);
  // The elements last found move with their records (a player missing at a
  // place past p has his place moved too), so that they are found again at
  // once; every one is checked before it is used. The records from p on are
  // of the key's club and the clubs whose keys sort after it.
  auto& byClub = table.LastFound.ByClub;
  for (auto c = byClub.lower_bound(key.substr(0, 13)); c != byClub.end(); ++c)
    MoveFinds(c->second, static_cast<int32_t>(p));
  table.SetSentinel(s + 1);
  // 5. The new record: its key, its hand letter, zero in every number.
  std::string r(table.RecordLength, '\0');
  platform::PutText(r, 0, StatKeyLength, key);
  platform::PutText(r, StatHandOffset, 1, handLetter);
  std::memcpy(table[p].data(), r.data(), r.size());
  return p;
}

bool LoadStatTable(StatTable& table, const std::string& path, std::string& error) {
  std::string bytes;
  const platform::Status st = platform::ReadFileBytes(path, bytes);
  if (!st) {
    if (st.notFound()) {
      NewStatTable(table);
      return true;
    }
    error = st.what();
    return false;
  }
  if (bytes.size() % table.RecordLength != 0) {
    error = "its length is not a whole number of records";
    return false;
  }
  const long n = static_cast<long>(bytes.size() / table.RecordLength);
  // An empty file (a run that crashed before its first save) starts afresh.
  if (n == 0) {
    NewStatTable(table);
    return true;
  }
  table.Writes = NextStatTableWrite();
  table.Capacity = (n / table.Step + 1) * table.Step;
  bytes.resize(static_cast<size_t>(table.Capacity + 1) * table.RecordLength, '\0');
  table.Store = std::move(bytes);
  // The header must name the last record, and that record must be the
  // sentinel; the players between must stand in key order.
  const long s = table.Sentinel();
  const StatTable& loaded = table;
  if (s != n - 1 || loaded[s].compare(0, StatKeyLength, kSentinelKey) != 0) {
    error = "its header does not match its " + std::to_string(n) + " records";
    NewStatTable(table);
    return false;
  }
  for (long k = 2; k < s; ++k) {
    if (loaded[k - 1].compare(0, StatKeyLength, loaded[k].substr(0, StatKeyLength)) >= 0) {
      error = "its records are out of order at record " + std::to_string(k + 1);
      NewStatTable(table);
      return false;
    }
  }
  table.SavedRecords = n;
  table.ForgetTouched(false);
  return true;
}

std::string StatTableBytes(const StatTable& table) {
  std::string bytes;
  const long s = std::clamp(table.Sentinel(), 0L, table.Capacity);
  bytes.reserve(static_cast<size_t>(s + 1) * table.RecordLength);
  for (long k = 0; k <= s; ++k) bytes += table[k];
  return bytes;
}

std::string StatFilePath(const std::string& extension) {
  return settings.WritePath + settings.StatFileBase + extension;
}

void CloseResultsFile() {
  if (driver.ResultsFile.IsOpen()) (void)driver.ResultsFile.Close();
  startup.ResultsFileOpen = false;
  // Whoever reads the set next finds every game committed in its files.
  (void)WriteCommittedGames();
}

bool WriteCommittedGames() {
  if (!Journal().Attached() || statFiles.SaveFailed) return !statFiles.SaveFailed;
  const platform::Status st = Journal().ApplyPending();
  if (st) return true;
  statFiles.SaveFailed = true;
  ErrorBeep();
  ShowMessageWindow(" The statistics could not be written: | " + st.message() +
                    " | They are written the next time these statistics are opened. | " +
                    "The run stops here. ");
  return false;
}

namespace {

bool OpenResultsFileForRun() {
  // The games committed go into the file before its length is read.
  CloseResultsFile();
  const std::string path = platform::PathForWrite(StatFilePath(".STS"));
  const int64_t length = platform::FileSize(path).value_or(0);
  const platform::Status st =
      driver.ResultsFile.Open(path, StatGameRecordLength, platform::RecordFile::Mode::ReadWrite);
  if (!st) {
    RefuseStatFiles(" The game-results file cannot be opened: | " + st.message() + " | " +
                    "Returning to the main menu.");
    return false;
  }
  // After the last whole record: a torn record left by a crash is written over.
  driver.ResultsNextRecord = ResultsRecordPosition(static_cast<uint64_t>(length));
  startup.ResultsFileOpen = true;
  return true;
}

}  // namespace

bool OpenStatFiles() {
  // 1. Nobody credited yet; a killed run's last commit finished first.
  statFiles.CreditedNames.Clear();
  writePaths.clear();
  if (!RecoverStatSet()) return false;
  // 2-3. The record lengths of ".STP" and ".STB".
  bool ok = true;
  for (const auto& [ext, length] : {std::pair<const char*, size_t>{".STP", StatPitcherRecordLength},
                                    {".STB", StatBatterRecordLength}}) {
    const std::string path = StatFilePath(ext);
    if (platform::FileExists(path) && !CheckRecLen(path, length)) ok = false;
  }
  if (!ok) {
    RefuseStatFiles(
        std::string(" Hmmm. The stat file you selected appears to have been | generated from ") +
        "an older version of VLM and cannot be used | with this version. " +
        "Returning to the main menu.");
    return false;
  }
  // 4. The game results.
  if (!OpenResultsFileForRun()) return false;
  // 5-7. The totals, whole.
  for (StatTable* t : {&statFiles.BatterStats, &statFiles.PitcherStats, &statFiles.FielderStats}) {
    const std::string path = StatFilePath(t->Extension);
    std::string error;
    if (!LoadStatTable(*t, platform::ResolvePath(path).value_or(path), error)) {
      RefuseStatFiles(" The statistics file " + path + " is damaged: | " + error + ". | " +
                      "Returning to the main menu.");
      return false;
    }
  }
  statFiles.LoadedBase = StatFilePath("");
  statFiles.PendingResult.clear();
  statFiles.PendingHighlights.clear();
  statFiles.OverflowNote.clear();
  statFiles.SaveFailed = false;
  statFiles.HighlightsLength = -1;
  AttachStatJournal();
  return true;
}

bool WriteGameResult() {
  if (!startup.ResultsFileOpen || !driver.ResultsFile.IsOpen()) {
    if (!OpenResultsFileForRun()) return false;
  }
  statFiles.PendingResult = statFiles.StatGameBuffer;
  statFiles.PendingResultRecord = driver.ResultsNextRecord;
  return true;
}

const std::string& StatWritePath(const std::string& extension) {
  const std::string path = StatFilePath(extension);
  auto it = writePaths.find(path);
  if (it == writePaths.end()) it = writePaths.emplace(path, platform::PathForWrite(path)).first;
  return it->second;
}

namespace {

// A hidden file beside the set at `base` (a path without extension): its
// journal (".STJ") or its lock file (".STL").
std::string HiddenFileOf(const std::string& base, const char* extension) {
  const auto [folder, name] = platform::SplitFolder(base);
  return platform::PathForWrite(folder + "." + name + extension);
}

std::string JournalPathOf(const std::string& base) {
  return HiddenFileOf(base, ".STJ");
}

std::string LockPathOf(const std::string& base) {
  return HiddenFileOf(base, ".STL");
}

}  // namespace

void AttachStatJournal() {
  statFiles.JournalPath = StatJournalPath();
  Journal().Attach(statFiles.JournalPath);
  Journal().SetFilesLock(&SetLock());
}

bool TakeStatSetLock(bool& busy, platform::Status& error) {
  return SetLock().TakeWriter(LockPathOf(StatFilePath("")), busy, error);
}

std::string StatJournalPath() {
  return JournalPathOf(StatFilePath(""));
}

bool StatJournalOpen() {
  return Journal().Attached() && StatTablesLoaded() && Journal().Path() == statFiles.JournalPath;
}

void CloseStatJournal() {
  if (!Journal().Attached()) return;
  const platform::Status st = Journal().Close();
  Journal().Attach("");
  if (!st) {
    ErrorBeep();
    ShowMessageWindow(" The statistics journal could not be emptied: | " + st.message() +
                      " | It is written into the files the next time they are opened. ");
  }
}

namespace {

// The file a temporary file of the atomic replace, ".NAME.tmp<pid>-<n>",
// was to replace, when its writer is no longer running; "" for any other name.
std::string LeftoverTarget(const std::string& name) {
  const size_t at = name.rfind(".tmp");
  if (name.size() < 2 || name[0] != '.' || at == std::string::npos || at < 2) return "";
  const std::string tail = name.substr(at + 4);
  const size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == tail.size()) return "";
  for (size_t i = 0; i < tail.size(); ++i)
    if (i != dash && !std::isdigit(static_cast<unsigned char>(tail[i]))) return "";
  const long pid = std::stol(tail.substr(0, dash));
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) return "";
  return name.substr(1, at - 1);
}

// A leftover of a killed run on this set: one of the set's files, or one of
// the work files the game keeps in the write folder ("~BOX.PRN", "~LIST.TMP").
bool LeftoverTempFile(const std::string& name, const std::string& base) {
  const std::string target = Upper(LeftoverTarget(name));
  if (target.empty()) return false;
  if (target[0] == '~') return true;
  static const char* kExtensions[] = {".STS", ".STB", ".STP", ".STF",
                                      ".STH", ".RES", ".ROT", ".STD"};
  for (const char* ext : kExtensions)
    if (target == Upper(base) + ext) return true;
  return false;
}

}  // namespace

namespace {

// The journal of the set at `base` (a path without extension) written into
// its files, and the temporary files of killed runs removed; `lock` holds
// the set's writer's lock, and takes the files' lock while they are written.
platform::Status RecoverSetAt(const std::string& base, platform::FileSetLock& lock) {
  const auto [folder, name] = platform::SplitFolder(base);
  for (const std::string& entry : platform::ListFolder(folder, ".*.tmp*"))
    if (LeftoverTempFile(entry, name)) platform::DeleteFile(folder + entry);
  if (platform::Status st = lock.LockFiles(true); !st) return st;
  int replayed = 0;
  const platform::Status st = platform::Journal::Recover(JournalPathOf(base), replayed);
  lock.UnlockFiles();
  return st;
}

// The message of a set that could not be brought up to date.
std::string RecoveryFailure(const platform::Status& st) {
  if (st.code() == platform::kJournalDamaged)
    return " The statistics journal | " + st.path() +
           " | is damaged: a record in its middle fails its check. | Nothing has been " +
           "written, and the journal is kept: | the README says what can be done. ";
  return " The statistics files could not be brought up to date: | " + st.message() + " ";
}

}  // namespace

bool RecoverStatSet() {
  if (!StatRunSet()) return true;
  // This program's own journal of the set is emptied first.
  if (Journal().Attached() && Journal().Path() == StatJournalPath()) CloseStatJournal();
  // One writer per set: nothing of a set another run is writing is touched.
  // A set that cannot be used ends a run that was to leave at its end
  // ("/X"), and sends any other back to the main menu.
  const bool leave = settings.ExitAfterRunSwitch == "Y";
  const std::string next = leave ? "The program ends." : "Returning to the main menu.";
  auto refuse = [&](const std::string& message) {
    RefuseStatFiles(message + "| " + next + " ");
    if (leave) ExitProgram();
    return false;
  };
  bool busy = false;
  platform::Status error;
  if (!TakeStatSetLock(busy, error))
    return refuse(busy ? " The statistics set | " + StatFilePath("") +
                             " | is being used by another run. "
                       : " The statistics set | " + StatFilePath("") + " | cannot be locked: | " +
                             error.message() + " ");
  const platform::Status st = RecoverSetAt(StatFilePath(""), SetLock());
  if (!st) return refuse(RecoveryFailure(st));
  return true;
}

bool RecoverStatSetForReading(const std::string& base, platform::FileSetLock& reading) {
  // The open run's own set: its files hold every game once the games
  // committed are written (the end screens have done so before any report).
  if (Journal().Attached() && Journal().Path() == JournalPathOf(base)) return WriteCommittedGames();
  const std::string lockPath = LockPathOf(base);
  if (SetLock().HoldsWriter() && SetLock().Path() == lockPath) return true;
  bool busy = false;
  platform::Status error;
  // A run writes the set, or its writer's lock cannot be taken (a lock file
  // this user cannot make or write, looked at read-only): its files are read
  // as they stand, each game whole, and nothing is recovered, written or
  // deleted, since only the holder of that lock may do so.
  if (!reading.TakeWriter(lockPath, busy, error)) {
    (void)reading.WriterBusy(lockPath);
    if (const platform::Status st = reading.LockFiles(false); !st) {
      reading.Release();
      ErrorBeep();
      ShowMessageWindow(" The statistics files could not be read: | " + st.message() + " ");
      return false;
    }
    return true;
  }
  // No run writes the set: a killed run's last games go into its files
  // first, then it is read as any reader reads it.
  const platform::Status st = RecoverSetAt(base, reading);
  if (!st) {
    reading.Release();
    ErrorBeep();
    ShowMessageWindow(RecoveryFailure(st));
    return false;
  }
  (void)reading.LockFiles(false);
  reading.DropWriter();
  return true;
}

namespace {

// The tables whose records a commit writes, with the file's length in
// records after it.
struct TableChange {
  StatTable* table;
  long records;
};
std::vector<TableChange> pendingTableChanges;

// The runs of records reached for writing since the last commit (every
// record from the first one moved when players were put in; every record
// when the file's length is not known, or its bytes are not known to the
// journal), and the file's length set by the last. Records next to each
// other are written as one change. The journal records them as what differs
// from the file's bytes as it knows them: a game changes a few numbers of
// each record it reaches, and moves records by a whole one.
void CollectTableChanges(StatTable& t, std::vector<platform::JournalChange>& changes) {
  const std::string& path = StatWritePath(t.Extension);
  const long s = std::clamp(t.Sentinel(), 0L, t.Capacity);
  const size_t n = static_cast<size_t>(s + 1), len = t.RecordLength;
  const size_t first = changes.size();
  // One change for the records [k, end), naming the table's own bytes: the
  // commit that takes the changes copies them before the table changes again.
  auto write = [&](size_t k, size_t end) {
    platform::JournalChange& c = changes.emplace_back();
    c.path = path;
    c.offset = static_cast<int64_t>(k * len);
    c.view = std::string_view(t.Store).substr(k * len, (end - k) * len);
    c.onlyWhatDiffers = true;
  };
  if (!t.TouchedAll && t.SavedRecords >= 0 && t.Inserted <= s && Journal().KnowsBytesOf(path) &&
      t.SavedRecords == static_cast<long>(n) - t.Inserted) {
    const size_t shiftedFrom =
        t.Inserted > 0 ? static_cast<size_t>(std::clamp(t.ShiftedFrom, 0L, s + 1)) : n;
    std::sort(t.Touched.begin(), t.Touched.end());
    // Runs of touched records before the first one moved, then every record
    // from that one on; a run that comes within a few records of the next
    // is joined to it (a club's players stand together, and the journal
    // records only the bytes that differ: each change costs more than the
    // records between).
    constexpr size_t kJoinedRecords = 4;
    size_t runStart = 0, runEnd = 0;
    auto add = [&](size_t k, size_t end) {
      if (runEnd > runStart && k <= runEnd + kJoinedRecords) {
        runEnd = std::max(runEnd, end);
        return;
      }
      if (runEnd > runStart) write(runStart, runEnd);
      runStart = k;
      runEnd = end;
    };
    for (const long touched : t.Touched) {
      if (touched < 0) continue;
      const auto k = static_cast<size_t>(touched);
      if (k >= shiftedFrom) break;
      add(k, k + 1);
    }
    if (shiftedFrom < n) add(shiftedFrom, n);
    if (runEnd > runStart) write(runStart, runEnd);
  } else if (n > 0) {
    write(0, n);
  }
  const bool lengthChanges = t.SavedRecords != static_cast<long>(n);
  t.ForgetTouched(false);
  if (changes.size() > first) {
    changes.back().length = static_cast<int64_t>(n * len);
  } else if (lengthChanges) {
    changes.push_back(
        {platform::JournalChange::Kind::Write, path, 0, "", static_cast<int64_t>(n * len)});
    changes.back().onlyWhatDiffers = true;
  }
  if (changes.size() > first) pendingTableChanges.push_back({&t, static_cast<long>(n)});
}

}  // namespace

bool CollectStatChanges(std::vector<platform::JournalChange>& changes, long gamesPlayed) {
  pendingTableChanges.clear();
  if (!statFiles.OverflowNote.empty()) {
    statFiles.SaveFailed = true;
    ErrorBeep();
    ShowMessageWindow(" The statistics of this game were not saved: | " + statFiles.OverflowNote +
                      ". | The run stops here. ");
    return false;
  }
  // 1. The game result.
  if (!statFiles.PendingResult.empty()) {
    const int64_t at = (statFiles.PendingResultRecord - 1) * StatGameRecordLength;
    changes.push_back({platform::JournalChange::Kind::Write, StatWritePath(".STS"), at,
                       statFiles.PendingResult, at + static_cast<int64_t>(StatGameRecordLength)});
  }
  // 2. The highlights, after the file's last line.
  if (!statFiles.PendingHighlights.empty()) {
    const std::string& path = StatWritePath(".STH");
    if (statFiles.HighlightsLength < 0)
      statFiles.HighlightsLength = platform::FileSize(path).value_or(0);
    const int64_t at = statFiles.HighlightsLength;
    changes.push_back({platform::JournalChange::Kind::Write, path, at, statFiles.PendingHighlights,
                       at + static_cast<int64_t>(statFiles.PendingHighlights.size())});
  }
  // 3. The totals records that changed.
  SetStatField(statFiles.BatterStats[0], StatHeaderGamesPlayed, gamesPlayed);
  for (StatTable* t : {&statFiles.BatterStats, &statFiles.PitcherStats, &statFiles.FielderStats})
    CollectTableChanges(*t, changes);
  return true;
}

platform::JournalResult CommitStatChangesQuietly(std::vector<platform::JournalChange> changes,
                                                 bool applyNow) {
  platform::JournalResult r;
  if (statFiles.SaveFailed) {
    r.status = platform::Status::Error(statFiles.JournalPath, "an earlier commit failed");
    return r;
  }
  if (changes.empty()) {
    if (applyNow) r.status = Journal().Attached() ? Journal().ApplyPending() : platform::Status();
    if (!r.status) statFiles.SaveFailed = true;
    return r;
  }
  if (!StatJournalOpen()) AttachStatJournal();
  r = Journal().Commit(std::move(changes), applyNow);
  // The files' lengths as the commit leaves them; a table whose commit is not
  // stored is written whole next time (its file's bytes are then not known).
  for (const TableChange& c : pendingTableChanges) {
    c.table->SavedRecords = r.stored ? c.records : -1;
    if (!r.stored) c.table->TouchedAll = true;
  }
  if (r.stored) {
    if (!statFiles.PendingResult.empty()) driver.ResultsNextRecord += 1;
    statFiles.HighlightsLength += static_cast<int64_t>(statFiles.PendingHighlights.size());
    statFiles.PendingResult.clear();
    statFiles.PendingHighlights.clear();
  }
  pendingTableChanges.clear();
  if (!r.status) statFiles.SaveFailed = true;
  return r;
}

bool CommitStatChanges(std::vector<platform::JournalChange> changes, const std::string& what,
                       bool applyNow) {
  if (statFiles.SaveFailed) return false;
  if (changes.empty()) return !applyNow || WriteCommittedGames();
  const platform::JournalResult r = CommitStatChangesQuietly(std::move(changes), applyNow);
  if (r.status) return true;
  ErrorBeep();
  if (r.stored)
    ShowMessageWindow(" " + what + " could not be written: | " + r.status.message() +
                      " | They are written the next time these statistics are opened. | " +
                      "The run stops here. ");
  else
    ShowMessageWindow(" " + what + " were not saved: | " + r.status.message() +
                      " | The run stops here. ");
  return false;
}

platform::Status RemoveStatFilesInTurn(const std::vector<std::string>& paths) {
  if (StatJournalOpen()) return Journal().RemoveInTurn(paths);
  return platform::RemoveFilesInTurn(paths);
}

void ShowSavingNotice() {
  if (driver.StatsSavedThisGame) return;
  int key = 0;
  PopupMessage(screen.ScreenTop + 17, screen.ScreenLeft + 29, "Saving stats to disk...",
               colors.TextColor, 1, key);
}

bool WriteStatFiles(bool notice) {
  // Only tables loaded from this base go back to it.
  if (!StatTablesLoaded() || statFiles.SaveFailed) return !statFiles.SaveFailed;
  if (notice) ShowSavingNotice();
  std::vector<platform::JournalChange> changes;
  if (!CollectStatChanges(changes, frame.GamesPlayed)) return false;
  return CommitStatChanges(std::move(changes), "The statistics");
}

void SaveStats() {
  (void)WriteStatFiles(true);
}
