// A write-ahead journal that changes several files as one: the changes of a
// commit are first written after the journal's last record as one record and
// flushed to disk (the commit point, one fdatasync), then written into the
// files in place. A process killed at any instant leaves either the files as
// they were before the commit with the commit's record missing or torn in
// the journal, or a whole record whose changes may be partly in the files;
// the next Recover writes every whole record into the files again (each
// change names its bytes, its offset and the file's length after it, so
// writing it twice does no harm) and drops a torn one.
//
// Journal file (little-endian; any number of records, one per commit):
//   record:  "VLJ2" | u32 generation | u32 payload length |
//            u32 CRC-32C of the generation's four bytes and the payload | payload
//   payload: u32 number of changes, then per change:
//     u8 kind ('W' write, 'D' delete) | u16 path length | path (a bare name
//     for a file in the journal's folder, else absolute) |
//     i64 offset | i64 length after the write (-1: the length stays) |
//     u32 byte count | bytes
// (A record of the first format, "VLJ1" | length | CRC-32 (zlib's) of the
// payload | payload, is read as one of generation 0.) A record that is cut
// short or whose CRC does not match ends the journal, and so do a head that
// is neither and a record of another generation than the first one's: the file
// is grown ahead of its records in steps of kGrowBytes zero bytes (written
// and flushed once per step), so that a commit writes its record over bytes
// already on disk and its flush has no change of the file's length to make
// durable (a disk too full for a step takes the record past the file's end,
// as it is). A record that could not be stored is overwritten with zeros
// again; a journal opened with bytes after its whole records (a record torn
// by a killed run) gets zeros there before the first commit. A checkpoint
// empties the journal by writing zeros over its first record's head and
// starts the next generation: the file keeps its length and its zeros, the
// new records are written over the old ones from the start, and an old
// record left after the new ones is never read as one of them.
//
// The files are not flushed at every commit: the journal's flush keeps the
// commit. A commit may also be finished beside its caller (applyNow FALSE):
// its record is written at once (a killed process leaves it whole in the
// journal), then flushed and its changes written into the files on a thread
// of the journal while the caller goes on (the next game is played
// meanwhile). Every other call waits for that first, so no file is written
// before the record that holds its change is on disk and every reader finds
// the files whole; a flush that failed is the error of the next call: that
// commit is not made and the journal keeps its records for Recover. When the
// journal has grown past its limit, and when it is closed, the files are
// flushed and the journal emptied (a checkpoint); Recover ends with one and
// removes the journal.
#pragma once

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace platform {

struct JournalChange {
  enum class Kind : uint8_t { Write = 'W', Delete = 'D' };
  Kind kind = Kind::Write;
  std::string path;  // the file as it is written (PathForWrite)
  int64_t offset = 0;
  std::string bytes;
  int64_t length = -1;  // the file's length after the write; -1 keeps it
};

// The outcome of a commit: Stored is TRUE once the record is safe in the
// journal (the commit holds, and a later Recover finishes it even when
// writing into the files failed). A commit finished beside its caller is
// stored once its record is written: a killed process leaves it whole, and
// its flush follows at once.
struct JournalResult {
  Status status;
  bool stored = false;
};

class Journal {
 public:
  Journal() = default;
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // The journal's file; nothing is created before the first commit.
  void Attach(const std::string& journalPath);
  const std::string& Path() const { return path_; }
  bool Attached() const { return !path_.empty(); }

  // Checks that every file the changes write can be written (an existing file
  // opened for writing, a new one's folder writable), appends the record,
  // flushes it, then writes the changes into the files: at once, or with
  // `applyNow` FALSE on the journal's thread (the flush, the commit's only
  // one, and the writes are under way when Commit returns; the next call
  // waits for them). A failure before the record is stored leaves every file
  // and the journal as they were; so does a failed flush of the commit
  // before.
  JournalResult Commit(std::vector<JournalChange> changes, bool applyNow = true);
  // Waits for the last commit to be in its files (no flush): FALSE when its
  // flush or its writes failed.
  Status ApplyPending();

  // Flushes the files written since the last checkpoint and empties the
  // journal.
  Status Checkpoint();
  // A checkpoint, then the journal file removed and every file closed. A
  // journal whose last commit could not be written into its files is only
  // closed: the next Recover finishes it.
  Status Close();

  // Writes the whole records of the journal at `journalPath` into their files
  // again, flushes them and removes the journal. A missing journal is no
  // error. `replayed` gets the number of records written.
  static Status Recover(const std::string& journalPath, int& replayed);

  // The journal is emptied by a checkpoint once it holds this many bytes.
  static constexpr int64_t kCheckpointBytes = 8 << 20;
  // The journal file grows by this many zero bytes at a time, after a flush
  // that leaves fewer than kGrowAhead zeros after the records.
  static constexpr int64_t kGrowBytes = 1 << 20;
  static constexpr int64_t kGrowAhead = kGrowBytes / 4;

 private:
  // A file the journal writes: open for the run (until the next Attach or
  // Close), with the path the records name it by.
  struct Target {
    int fd = -1;
    std::string stored;
    bool written = false;  // written since the last checkpoint
    bool named = false;    // created or removed since the last checkpoint
    int64_t length = -1;   // its length as the journal left it (-1: not known)
  };
  Status CheckTarget(const std::string& path);
  // The flush of the last commit's record, handed to the thread that makes
  // it; Wait waits for it to end and gives its outcome, once.
  void StartFlush();
  Status Wait();
  void FlushLoop();
  // The flush of the last commit's record and its changes into the files,
  // then a checkpoint when the journal has grown past its limit, or the zeros
  // for the next records.
  Status FlushLastRecord();
  Status ApplyPendingNow();
  Status CheckpointNow();
  // The changes, in order.
  Status Apply(const std::vector<JournalChange>& changes);
  void CloseTargets();
  // The end of the whole records of the journal just opened; what follows
  // them is made zeros.
  Status FindEnd();
  // Zeros written and flushed after the file's end, to a whole number of
  // kGrowBytes past `recordEnd`; on a failure the file keeps its length.
  Status Grow(int64_t recordEnd);

  std::string path_;
  std::string folder_;  // the journal's folder, absolute
  int fd_ = -1;
  bool unapplied_ = false;  // a stored commit could not be written into its files
  int64_t end_ = 0;         // the end of the last whole record
  int64_t allocated_ = 0;   // the file's length: zeros from end_ on
  std::map<std::string, Target> targets_;
  std::vector<JournalChange> pending_;  // committed, not yet in the files
  uint32_t generation_ = 1;             // of the records since the last checkpoint
  // The thread of the flushes, started with the first; between StartFlush
  // and the end of the flush it owns the journal. The flags under the mutex
  // are the state; the atomic ones follow them, for a short watch before
  // either side sleeps.
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool requested_ = false, flushing_ = false, stopping_ = false;
  std::atomic<bool> called_{false}, busy_{false};
  Status flushed_;  // the outcome of the last flush, until Wait gives it
};

// The bytes of one journal record holding the changes.
std::string EncodeJournalRecord(const std::vector<JournalChange>& changes, uint32_t generation = 1);

// The flushes to disk of every journal and of its files so far and the time
// they took (the speed of a statistics run is mostly the disk's), the time
// the callers waited for a flush still under way, and the commits and the
// time they took in all.
struct JournalFlushTimes {
  long count = 0;
  double seconds = 0;
  double waitSeconds = 0;
  long commits = 0;
  double commitSeconds = 0;
};
JournalFlushTimes JournalFlushTotals();

// --- Test seam -------------------------------------------------------------------

// The failure points of the journal: every step that changes something on
// disk counts as one (a write into the journal, its flush, a write, a length
// change or a removal of a file, the flushes and the emptying of a
// checkpoint). With Fail, step `nth` (1 = the next) fails with `error` and
// later steps work; with Crash, step `nth` and every later one fail, as if
// the process had died before it: nothing more reaches the disk until
// ClearJournalFault. With `only`, only the steps of the file whose path ends
// so are counted (and fail).
enum class JournalFault { Fail, Crash };
void InjectJournalFault(int nth, JournalFault kind, int error = ENOSPC,
                        const std::string& only = "");
void ClearJournalFault();
// The steps counted since the last InjectJournalFault or ClearJournalFault.
int JournalStepsTaken();

}  // namespace platform
