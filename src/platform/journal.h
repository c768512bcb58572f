// A write-ahead journal that changes several files as one: the changes of a
// commit are written after the journal's last record as one record, then,
// once that record is on disk, into the files in place. Everything runs on
// the caller's thread; nothing waits in a loop.
//
// The guarantee:
// - A killed process loses no finished commit: a commit's record is written
//   into the journal (pwrite) before Commit returns, and the kernel keeps it
//   whatever becomes of the process.
// - The journal is flushed (fdatasync) at the first commit 100 ms or more of
//   play after the oldest record not yet on disk, before every wait for a
//   person or a pause (BeforeWaiting: prompts, pauses, end screens, the
//   menu), at a checkpoint and at the end of the run. A power loss therefore
//   loses at most the commits of the last 100 ms of play (and of the game
//   then under way), never the files' consistency.
// - No file is written before the records that hold its changes are on disk:
//   the changes of the records written since the last flush wait in memory
//   and go into the files right after it. A process killed while they are
//   written leaves whole records in the journal, and the next Recover writes
//   them all again (each change names its bytes, its offset and the file's
//   length after it, so writing it twice does no harm).
// - A file whose bytes the journal knows is recorded as only what differs
//   from them. It knows them from a whole write of it (onlyWhatDiffers) made
//   by a commit of this journal since it was attached, and keeps them
//   through the later writes of it that allow the same, until any other
//   change, removal or failure of any kind. A file written whole at every
//   commit (a restart table: a club's record or two of it change in a game)
//   is then recorded as the stretches that differ; a write of some records
//   of a totals table as a patch, the bytes of it that differ. The first
//   write of a run is recorded as it is. Every byte left out is then as the
//   records before (or the file flushed at a checkpoint) left it, and the
//   records written again in turn still leave the file exactly as the last
//   one says: each record sets only bytes, and lengths, in order.
// - A damaged record is never replayed and never silently dropped with the
//   records after it: only a torn tail (the last records, cut by a kill or a
//   power loss) is dropped. A record that fails its check and is followed by
//   a whole record of its generation that was written after it was on disk
//   is damage: Recover then writes nothing, keeps the journal and fails with
//   kJournalDamaged.
// - The journal is read a record at a time, in memory bounded by
//   kMaxRecordBytes, the largest record a commit may write; a longer length
//   field, a change of a file with no name or a NUL in it, or one before a
//   file's start or past 1 TiB, is a record that fails its check.
// - The folder is flushed after the journal is created and after files are
//   created or removed (at a checkpoint); a failed folder flush is an error
//   of the commit or checkpoint that asked for it.
//
// Journal file (little-endian; any number of records, one per commit):
//   record:  "VLJ3" | u32 generation | u32 payload length |
//            u32 CRC-32C of the generation's four bytes, the durable end
//                and the payload |
//            i64 durable end: the end of the records of this generation
//                that were on disk when this one was written | payload
//   payload: u32 number of changes, then per change:
//     u8 kind ('W' write, 'Z' packed write, 'P' patch, 'D' delete) |
//     u16 path length |
//     path (a bare name for a file in the journal's folder, else absolute) |
//     i64 offset | i64 length after the write (-1: the length stays) |
//     u32 byte count | bytes
//   A packed write's bytes are u32 the number of bytes it writes, then for
//   each 64 of them (the last group maybe fewer): u64 a mask with bit i set
//   when byte i of the group is not zero, then those bytes in order. The
//   totals records are mostly zero: a long write is packed when the
//   packing makes it shorter. A patch writes only the bytes that differ
//   from the file's known bytes (zeros past their end) and leaves the
//   others as they are: u32 the number of bytes it covers, then runs to
//   the end of the change's bytes, each u32 the bytes left as they are, u32
//   the bytes patched after them, and for each 64 of these: u8 a bit set for
//   each word of eight bytes that has bytes written, u8 the mask of each
//   such word (bit i: byte i of it), then the bytes written, in order. No
//   record unpacks to more than kMaxRecordBytes.
// Records of the earlier formats are still read: "VLJ2" | generation |
// length | CRC-32C of the generation and the payload | payload, and "VLJ1" |
// length | CRC-32 (zlib's) of the payload | payload, of generation 0; their
// writer flushed every record before it wrote the next, so every record of
// theirs but the last was on disk when the next was written.
//
// The records of one generation follow each other from the file's start; the
// journal ends at the file's end, at zeros, or at a record of another
// generation. A record that could not be written whole is overwritten with
// zeros again (or cut off the file's end). A checkpoint writes the files to
// disk, empties the journal by zeros over its first record's head and starts
// the next generation: the file keeps its length, the new records are
// written over the old ones from the start (so that after the first
// checkpoint a flush has no change of the file's length to make durable),
// and an old record left after the new ones is never read as one of them.
// When the journal has grown past kCheckpointBytes, and when it is closed, a
// checkpoint is made (at the close without the zeros: the journal is
// removed next, and until that is on disk its whole records replay what the
// files hold); Recover ends with one and removes the journal.
#pragma once

#include <cerrno>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace platform {

struct JournalChange {
  // Patch: only read back from a record (a commit refuses it); Bytes() are
  // the patch as the record holds it (see the format).
  enum class Kind : uint8_t { Write = 'W', Delete = 'D', Patch = 'P' };
  Kind kind = Kind::Write;
  std::string path;  // the file as it is written (PathForWrite)
  int64_t offset = 0;
  std::string bytes;
  int64_t length = -1;  // the file's length after the write; -1 keeps it
  // Bytes the caller keeps unchanged until Commit returns, in place of a
  // copy in `bytes`: the change's bytes are `view` when view.data() is not
  // null, else `bytes`. Commit keeps nothing of the view after it returns.
  std::string_view view{};

  // A write the journal may record as only what differs from the file's
  // bytes as the commits before leave it, while it knows them (see above):
  // a write of the whole file (offset 0, `length` its bytes' count) teaches
  // it them, and later writes of this kind keep them known.
  bool onlyWhatDiffers = false;

  std::string_view Bytes() const { return view.data() ? view : std::string_view(bytes); }
};

// How the journal records a change of a commit in place of its bytes: as a
// patch (its `size` bytes at `at` of the patches made for the commit; none
// when 0) that leaves the file `length` bytes long (-1: as it is), or not at
// all, being in the patch of a change before it.
struct RecordedPatch {
  size_t at = 0, size = 0;
  int64_t length = -1;
  bool covered = false;
};

// The outcome of a commit: Stored is TRUE once the record is written into the
// journal (the commit holds: a killed process keeps it, and a later Recover
// finishes it even when its flush or writing into the files failed).
struct JournalResult {
  Status status;
  bool stored = false;
};

// The code of the Status of a journal refused as damaged.
constexpr int kJournalDamaged = EBADMSG;

class Journal {
 public:
  Journal();
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The journal's file; nothing is created before the first commit.
  void Attach(const std::string& journalPath);
  const std::string& Path() const { return path_; }
  bool Attached() const { return !path_.empty(); }
  // The lock that readers of the files take: held exclusively while the
  // changes are written into the files (none: no lock).
  void SetFilesLock(FileSetLock* lock) { filesLock_ = lock; }

  // Checks that every file the changes write can be written (an existing file
  // opened for writing, a new one's folder writable) and writes the record
  // into the journal. With `applyNow` the record is flushed and the changes
  // written into the files before Commit returns; without, that happens at
  // the flush the guarantee above names (a flush that fails then is the
  // error of the next call). A failure before the record is stored leaves
  // every file and the journal as they were.
  JournalResult Commit(std::vector<JournalChange> changes, bool applyNow = true);
  // Flushes the records not yet on disk and writes their changes into the
  // files (not flushed): FALSE when that failed now or at an earlier flush.
  Status ApplyPending();
  // TRUE while records or changes wait for the next flush.
  bool Unflushed() const;
  // TRUE while the journal knows the bytes of the file (its path as the
  // changes name it): a write of some of them with onlyWhatDiffers is then
  // recorded as what differs.
  bool KnowsBytesOf(const std::string& path) const;
  // Writes every commit into the files (as ApplyPending), then removes the
  // files one after another (RemoveFilesInTurn): files whose removal needs
  // no replay.
  Status RemoveInTurn(const std::vector<std::string>& paths);

  // Flushes the files written since the last checkpoint and empties the
  // journal.
  Status Checkpoint();
  // A checkpoint, then the journal file removed and every file closed. A
  // journal whose commits could not be written into their files is only
  // closed: the next Recover finishes it.
  Status Close();

  // Writes the whole records of the journal at `journalPath` into their files
  // again, flushes them and removes the journal. A missing journal is no
  // error. A damaged journal (see above) is refused with kJournalDamaged
  // before anything is written, and kept. `replayed` gets the number of
  // records written.
  static Status Recover(const std::string& journalPath, int& replayed);

  // The journal is emptied by a checkpoint once it holds this many bytes:
  // some 1,200 games of a 30-club league, whose records hold only the bytes
  // of the totals that changed. The file stays small (a kill replays
  // little, the close removes little), and its records are written over
  // pages it already has; a checkpoint costs a flush of each file.
  static constexpr int64_t kCheckpointBytes = 4 << 20;
  // The largest payload of a record; a commit that needs more is refused.
  static constexpr int64_t kMaxRecordBytes = 64 << 20;
  // A record waits at most this long (of the platform clock) for its flush
  // when no wait comes first.
  static constexpr int64_t kFlushAfterMs = 100;

 private:
  // A file the journal writes: open for the run (until the next Attach or
  // Close), with the path the records name it by.
  struct Target {
    int fd = -1;
    std::string stored;
    bool written = false;    // written since the last checkpoint
    bool named = false;      // created or removed since the last checkpoint
    int64_t length = -1;     // its length as the journal left it (-1: not known)
    bool creatable = false;  // missing, its folder checked by an earlier commit
    int pending = -1;        // its entry of pending_ that takes its next writes (-1: none)
    // The file's bytes as the stored commits leave it, while they are known
    // (see above); the next whole write of it, kept until the commit is
    // stored.
    bool holdsKnown = false, nextKnown = false;
    std::string known, next;
    // Of the commit that last wrote its known bytes (commitMark_): the
    // stretches its changes wrote, and the shortest length one set.
    uint64_t commitMark = 0;
    std::vector<std::pair<int64_t, int64_t>> commitWrites;
    int64_t commitCut = INT64_MAX;
  };
  using TargetEntry = std::pair<const std::string, Target>;
  // What the changes of the records not yet flushed leave of one file, put
  // together as each commit comes (each byte copied once, whatever the later
  // changes replace), or its removal. The flush writes each in its turn.
  struct PendingFile {
    TargetEntry* target = nullptr;
    bool remove = false;
    // The bytes to write, in blocks of the file (by their number, in
    // order), each with the bytes of it that are set.
    static constexpr int64_t kBlockBytes = 4096;
    // (A bit for each byte, and a bit for each word of those: the words
    // with a bit set, and the words with every bit set.)
    struct Block {
      uint64_t set[kBlockBytes / 64] = {};
      uint64_t anySet = 0, allSet = 0;
      char bytes[kBlockBytes];
    };
    // (A block whose every byte is set says so here too: a change of bytes
    // written before, the usual one, then touches only the bytes.)
    struct Page {
      int64_t number = 0;
      bool full = false;
      std::unique_ptr<Block> block;
    };
    std::vector<Page> blocks;
    // The file's known bytes, while they take every change this holds: the
    // blocks then keep only which bytes are set, and the flush writes those
    // bytes from the known ones.
    const std::string* knownBytes = nullptr;
    // The bytes set so far copied from the known ones, for the changes that
    // the known bytes will not take.
    void TakeBytes();
    // Blocks of earlier flushes, their bits cleared, taken before new ones.
    using Spare = std::vector<std::unique_ptr<Block>>;
    // The file's length, whatever it was before: the largest end of the
    // writes up to the first change that sets a length (and that one's), the
    // length that change sets, and, after it, the shortest length it was cut
    // to and the length at the end.
    int64_t headEnd = 0;
    bool lengthSet = false;
    int64_t firstLength = 0, laterCut = INT64_MAX, length = 0;

    void Add(const JournalChange& c, Spare& spare);
    // The length to cut the file to first (INT64_MAX: none), and its length
    // at the end, for a file `before` bytes long.
    int64_t CutFor(int64_t before) const;
    int64_t LengthFor(int64_t before) const;
    // The next stretch of bytes set from block `k`, byte `i` on (both moved
    // past it): where it starts in the file and its parts, one for each
    // block it spans. FALSE when no byte is set after.
    bool NextStretch(size_t& k, int64_t& i, int64_t& at,
                     std::vector<std::string_view>& parts) const;

   private:
    void Put(int64_t at, std::string_view bytes, Spare& spare);
    void Cut(int64_t to);
  };
  friend void BeforeWaiting();
  // The file's entry, and a check that it can be written.
  Status CheckTarget(const std::string& path, TargetEntry*& entry);
  // The file open for writing (created when missing) and its length known.
  Status OpenTarget(Target& t, const std::string& path);
  // The journal's flush, then the waiting changes into the files.
  Status FlushAndApply();
  // The same, then a checkpoint when the journal has grown past its limit,
  // or the zeros for the next records.
  Status Sync();
  // With `removing`, the journal is removed right after: its records are
  // not emptied (see Close).
  Status CheckpointNow(bool removing = false);
  // The whole writes of files whose bytes are known made into the stretches
  // that differ (views of the targets' next bytes), and the patches of their
  // other writes made in patchBytes_ (patches_ says which change each
  // stands for).
  void KeepOnlyWhatDiffers(std::vector<JournalChange>& changes);
  // The known bytes of every file forgotten (after any failure).
  void ForgetKnownFiles();
  // The changes of a stored record put with those waiting for the flush.
  void AddPending(std::vector<JournalChange>& changes);
  // What pending_ holds, written into the files in its turn.
  Status ApplyPendingFiles();
  void DropPending();
  // Every file closed and forgotten, with the changes that wait for them.
  void CloseTargets();
  // The end of the whole records of the journal just opened; what follows
  // them is cut off.
  Status FindEnd();
  // The failure of a flush made at a wait, given once to the next call.
  Status TakeFailure();

  std::string path_;
  std::string folder_;  // the journal's folder, absolute
  int fd_ = -1;
  FileSetLock* filesLock_ = nullptr;
  bool unapplied_ = false;       // a stored commit could not be written into its files
  bool removedInTurn_ = false;   // files removed outside the records since the last checkpoint
  int64_t end_ = 0;              // the end of the last whole record
  int64_t durableEnd_ = 0;       // the end of the records on disk
  int64_t allocated_ = 0;        // the file's length (old bytes or zeros from end_ on)
  int64_t unflushedSince_ = -1;  // the clock when the oldest record not on disk was written
  std::map<std::string, Target> targets_;
  std::vector<PendingFile> pending_;  // committed, not yet in the files
  PendingFile::Spare spareBlocks_;
  // Kept from commit to commit: what of the record is made (its heads, the
  // bytes of its shorter changes) and the pieces it is written from, the
  // files of the changes with the paths the record names them by, and every
  // file the commits since the journal was attached have named.
  std::string recordMade_;
  std::vector<std::string_view> recordParts_;
  std::vector<TargetEntry*> changeTargets_, commitTargets_;
  std::vector<const std::string*> storedPaths_;
  std::vector<std::string_view> stretch_;             // the parts of a stretch the flush writes
  std::vector<std::pair<size_t, size_t>> stretches_;  // of a whole write that differ
  // The patches a record holds in place of its changes' bytes, one for each
  // change (made in patchBytes_), each maybe covering the changes after it
  // too, with the length its last one sets.
  std::string patchBytes_;
  std::vector<RecordedPatch> patches_;
  // Of each change of a commit: its bytes go into the known ones once it is
  // stored (made into a patch), or it is in the known bytes at the flush
  // (those, or a whole write that they take).
  std::vector<bool> inKnown_, fromKnown_;
  uint64_t commitMark_ = 0;
  uint32_t generation_ = 1;  // of the records since the last checkpoint
  Status failed_;            // a flush made at a wait that failed
};

// Removes the files one after another (each a step of the journal's
// failure points, a missing one no error), then flushes their folders: for
// files whose removal needs no replay because every first part of it leaves
// a whole state. Stops at the first failure.
Status RemoveFilesInTurn(const std::vector<std::string>& paths);

// Flushes every open journal that has records not yet on disk and writes
// their changes into the files: the console calls it before it waits for a
// key or sleeps. A failure is the error of that journal's next call.
void BeforeWaiting();

// The bytes of one journal record holding the changes, in the current format,
// with `durableEnd` the end of the records of its generation on disk.
std::string EncodeJournalRecord(const std::vector<JournalChange>& changes, uint32_t generation,
                                int64_t durableEnd);
// The same in the second format ("VLJ2"), as a run of an earlier build wrote it.
std::string EncodeSecondFormatRecord(const std::vector<JournalChange>& changes,
                                     uint32_t generation = 1);

// The flushes to disk of every journal and of its files so far and the time
// they took (the speed of a statistics run is mostly the disk's), and the
// commits and the time they took in all (their flushes included).
struct JournalFlushTimes {
  long count = 0;
  double seconds = 0;
  long commits = 0;
  double commitSeconds = 0;
};
JournalFlushTimes JournalFlushTotals();

// A slow disk: every flush of the journal and of its files takes `ms`
// milliseconds (of real time) longer. 0 puts the disk's own speed back.
void SetAddedFlushDelay(int ms);

// --- Test seam -------------------------------------------------------------------

// Packed writes and patches made without the processor's byte compress, as
// on a processor that has none (the records are the same).
void UsePortablePacking(bool on);

// The failure points of the journal: every step that changes something on
// disk counts as one (a write into the journal, its flush, the flush of its
// folder once it is created, a write, a length change or a removal of a
// file, the flushes, folder flushes and the emptying of a checkpoint). With
// Fail, step `nth` (1 = the next) fails with `error` and later steps work;
// with Crash, step `nth` and every later one fail, as if the process had
// died before it: nothing more reaches the disk until ClearJournalFault.
// With `only`, only the steps of the file whose path ends so are counted
// (and fail).
enum class JournalFault { Fail, Crash };
void InjectJournalFault(int nth, JournalFault kind, int error = ENOSPC,
                        const std::string& only = "");
void ClearJournalFault();
// The steps counted since the last InjectJournalFault or ClearJournalFault.
int JournalStepsTaken();

// A power loss, modelled through the journal's writes: from
// StartPowerLossModel on, every write, length change, creation and removal
// of a file is noted until a flush makes it durable (the file's flush for
// its bytes, its folder's flush for its name). PowerLoss undoes every one
// not yet durable, newest first, as the disk would have lost them, and ends
// the model.
void StartPowerLossModel();
void PowerLoss();

}  // namespace platform
