#include "platform/journal.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// --- The failure points ----------------------------------------------------------

struct FaultState {
  int steps = 0;
  int nth = 0;  // 0: no fault
  JournalFault kind = JournalFault::Fail;
  int error = ENOSPC;
  std::string only;  // counts only the steps of the file whose path ends so
};
FaultState fault;
// The steps and the flush times are counted from the thread of a journal's
// flush as well.
std::mutex countsMutex;

// Counts one step; TRUE (errno set) when it is to fail.
bool StepFails(const std::string& path) {
  const std::lock_guard<std::mutex> lock(countsMutex);
  if (!fault.only.empty() && !path.ends_with(fault.only)) return false;
  ++fault.steps;
  if (fault.nth <= 0) return false;
  const bool hit =
      fault.steps == fault.nth || (fault.kind == JournalFault::Crash && fault.steps > fault.nth);
  if (hit) errno = fault.error;
  return hit;
}

// --- System calls as steps ---------------------------------------------------------

Status WriteAt(int fd, const std::string& path, const std::string& bytes, int64_t offset) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(path, errno);
    }
    done += static_cast<size_t>(n);
  }
  return Status::Ok();
}

Status SetLength(int fd, const std::string& path, int64_t length) {
  if (StepFails(path) || ::ftruncate(fd, static_cast<off_t>(length)) != 0)
    return Status::FromErrno(path, errno);
  return Status::Ok();
}

JournalFlushTimes flushTimes;

Status Flush(int fd, const std::string& path) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  const auto start = std::chrono::steady_clock::now();
  const int r = ::fdatasync(fd);
  const int error = errno;
  const std::lock_guard<std::mutex> lock(countsMutex);
  flushTimes.count += 1;
  flushTimes.seconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (r != 0) return Status::FromErrno(path, error);
  return Status::Ok();
}

Status Remove(const std::string& path) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::FromErrno(path, errno);
  return Status::Ok();
}

// Makes the names in a folder (files created or removed) durable.
void FlushFolder(const std::string& file) {
  const std::string folder = SplitFolder(file).first;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The folder of a path, absolute and with its links resolved ("" when it
// does not exist).
std::string RealFolder(const std::string& path) {
  const std::string folder = SplitFolder(path).first;
  char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
  if (!real) return "";
  std::string out = real;
  ::free(real);
  return out;
}

// A path as the journal stores it: the bare name for a file in the
// journal's own folder (so that a set read from another current folder, or
// moved, still finds its files), else the absolute path.
std::string StoredPath(const std::string& path, const std::string& journalFolder) {
  const std::string folder = RealFolder(path);
  const std::string name = SplitFolder(path).second;
  if (!folder.empty() && folder == journalFolder) return name;
  return folder.empty() ? path : folder + "/" + name;
}

int OpenFile(const std::string& path, int flags) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// --- The record format ---------------------------------------------------------------

constexpr char kMagic[4] = {'V', 'L', 'J', '2'};
constexpr size_t kRecordHead = 16;
// The records of the first format: no generation in the head, which is
// generation 0.
constexpr char kFirstMagic[4] = {'V', 'L', 'J', '1'};
constexpr size_t kFirstRecordHead = 12;

// Table-driven CRCs, eight bytes a step: CRC-32 (the polynomial of zlib and
// PNG) for the first format, CRC-32C (Castagnoli, the one processors
// compute) for the current one.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

CrcTables MakeCrcTables(uint32_t polynomial) {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? polynomial ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

uint32_t TableCrc(const CrcTables& t, uint32_t crc, const char* data, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (; n >= 8; n -= 8, p += 8) {
    const uint32_t lo = c ^ (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The checksum of bytes that follow those whose checksum is `crc` (0 for
// the first), as zlib's crc32 takes it.
uint32_t Crc32(uint32_t crc, const char* data, size_t n) {
  static const CrcTables t = MakeCrcTables(0xEDB88320u);
  return TableCrc(t, crc, data, n);
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) uint32_t MachineCrc32c(uint32_t crc, const char* data, size_t n) {
  uint64_t c = crc ^ 0xFFFFFFFFu;
  for (; n >= 8; n -= 8, data += 8) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    c = __builtin_ia32_crc32di(c, word);
  }
  auto c32 = static_cast<uint32_t>(c);
  for (; n > 0; --n, ++data) c32 = __builtin_ia32_crc32qi(c32, static_cast<unsigned char>(*data));
  return c32 ^ 0xFFFFFFFFu;
}
#endif

// The same for CRC-32C.
uint32_t Crc32c(uint32_t crc, const char* data, size_t n) {
#if defined(__x86_64__)
  static const bool machine = __builtin_cpu_supports("sse4.2");
  if (machine) return MachineCrc32c(crc, data, n);
#endif
  static const CrcTables t = MakeCrcTables(0x82F63B78u);
  return TableCrc(t, crc, data, n);
}

void PutU(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads `bytes` little-endian bytes at `at`; FALSE past the end.
bool GetU(const std::string& in, size_t& at, int bytes, uint64_t& v) {
  if (at + static_cast<size_t>(bytes) > in.size()) return false;
  v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += static_cast<size_t>(bytes);
  return true;
}

// The changes of the record whose payload is `p`; FALSE when it does not parse.
bool DecodePayload(const std::string& p, std::vector<JournalChange>& changes) {
  size_t at = 0;
  uint64_t count = 0;
  if (!GetU(p, at, 4, count)) return false;
  changes.clear();
  for (uint64_t i = 0; i < count; ++i) {
    JournalChange c;
    uint64_t kind = 0, pathLength = 0, offset = 0, length = 0, size = 0;
    if (!GetU(p, at, 1, kind) || !GetU(p, at, 2, pathLength) || at + pathLength > p.size())
      return false;
    if (kind != 'W' && kind != 'D') return false;
    c.kind = static_cast<JournalChange::Kind>(kind);
    c.path = p.substr(at, pathLength);
    at += pathLength;
    if (!GetU(p, at, 8, offset) || !GetU(p, at, 8, length) || !GetU(p, at, 4, size) ||
        at + size > p.size())
      return false;
    c.offset = static_cast<int64_t>(offset);
    c.length = static_cast<int64_t>(length);
    c.bytes = p.substr(at, size);
    at += size;
    changes.push_back(std::move(c));
  }
  return at == p.size();
}

// The whole record at `at` decoded into `changes`, `at` moved past it; FALSE
// at the journal's end: the file's end, the zeros ahead of the next record, a
// record cut short by the end of a killed run, a damaged one, or one of
// another generation than `generation` (-1: the first record sets it).
bool NextRecord(const std::string& bytes, size_t& at, std::vector<JournalChange>& changes,
                int64_t& generation) {
  const bool first = at + 4 <= bytes.size() && bytes.compare(at, 4, kFirstMagic, 4) == 0;
  const size_t head = first ? kFirstRecordHead : kRecordHead;
  if (at + head > bytes.size() || !(first || bytes.compare(at, 4, kMagic, 4) == 0)) return false;
  size_t p = at + 4;
  uint64_t recordGeneration = 0, size = 0, crc = 0;
  if (!first) GetU(bytes, p, 4, recordGeneration);
  GetU(bytes, p, 4, size);
  GetU(bytes, p, 4, crc);
  if (p + size > bytes.size()) return false;
  if (generation >= 0 && static_cast<uint64_t>(generation) != recordGeneration) return false;
  // The checksum covers the generation too (a record of the first format
  // has none).
  const uint32_t sum = first ? Crc32(0, bytes.data() + p, size)
                             : Crc32c(Crc32c(0, bytes.data() + at + 4, 4), bytes.data() + p, size);
  if (sum != crc) return false;
  if (!DecodePayload(bytes.substr(p, size), changes)) return false;
  generation = static_cast<int64_t>(recordGeneration);
  at = p + size;
  return true;
}

// Writes the changes into their files (created when missing); the paths
// written are added to `touched`.
Status ApplyChanges(const std::vector<JournalChange>& changes, std::set<std::string>& touched,
                    std::set<std::string>& renamed) {
  for (const JournalChange& c : changes) {
    if (c.kind == JournalChange::Kind::Delete) {
      if (Status st = Remove(c.path); !st) return st;
      touched.erase(c.path);
      renamed.insert(c.path);
      continue;
    }
    struct stat info;
    if (::stat(c.path.c_str(), &info) != 0) renamed.insert(c.path);
    const int fd = OpenFile(c.path, O_RDWR | O_CREAT);
    if (fd < 0) return Status::FromErrno(c.path, errno);
    Status st = WriteAt(fd, c.path, c.bytes, c.offset);
    if (st && c.length >= 0) st = SetLength(fd, c.path, c.length);
    ::close(fd);
    if (!st) return st;
    touched.insert(c.path);
  }
  return Status::Ok();
}

// Flushes the files and the folders whose names changed.
Status FlushFiles(const std::set<std::string>& touched, const std::set<std::string>& renamed) {
  for (const std::string& path : touched) {
    const int fd = OpenFile(path, O_RDWR);
    if (fd < 0) continue;  // removed since: nothing to flush
    const Status st = Flush(fd, path);
    ::close(fd);
    if (!st) return st;
  }
  for (const std::string& path : renamed) FlushFolder(path);
  return Status::Ok();
}

}  // namespace

namespace {

// The record of the changes, each under the path given for it.
std::string EncodeRecord(const std::vector<JournalChange>& changes,
                         const std::vector<std::string>& paths, uint32_t generation) {
  size_t size = kRecordHead + 4;
  for (size_t i = 0; i < changes.size(); ++i)
    size += 23 + paths[i].size() + changes[i].bytes.size();
  std::string record(kMagic, 4);
  record.reserve(size);
  PutU(record, generation, 4);
  PutU(record, 0, 8);  // the payload's length and checksum, below
  PutU(record, changes.size(), 4);
  for (size_t i = 0; i < changes.size(); ++i) {
    const JournalChange& c = changes[i];
    PutU(record, static_cast<uint8_t>(c.kind), 1);
    PutU(record, paths[i].size(), 2);
    record += paths[i];
    PutU(record, static_cast<uint64_t>(c.offset), 8);
    PutU(record, static_cast<uint64_t>(c.length), 8);
    PutU(record, c.bytes.size(), 4);
    record += c.bytes;
  }
  std::string sizeAndCrc;
  PutU(sizeAndCrc, record.size() - kRecordHead, 4);
  record.replace(8, 4, sizeAndCrc);
  // The checksum of the generation and the payload.
  std::string crc;
  PutU(crc,
       Crc32c(Crc32c(0, record.data() + 4, 4), record.data() + kRecordHead,
              record.size() - kRecordHead),
       4);
  record.replace(12, 4, crc);
  return record;
}

}  // namespace

std::string EncodeJournalRecord(const std::vector<JournalChange>& changes, uint32_t generation) {
  std::vector<std::string> paths;
  for (const JournalChange& c : changes) paths.push_back(c.path);
  return EncodeRecord(changes, paths, generation);
}

Journal::~Journal() {
  (void)Wait();
  if (worker_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
      called_.store(true, std::memory_order_release);
    }
    wake_.notify_all();
    worker_.join();
  }
  CloseTargets();
  if (fd_ >= 0) ::close(fd_);
}

void Journal::CloseTargets() {
  for (auto& [path, target] : targets_)
    if (target.fd >= 0) ::close(target.fd);
  targets_.clear();
}

void Journal::Attach(const std::string& journalPath) {
  (void)Wait();
  CloseTargets();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  end_ = allocated_ = 0;
  generation_ = 1;
  path_ = journalPath;
  folder_ = journalPath.empty() ? "" : RealFolder(journalPath);
  pending_.clear();
  unapplied_ = false;
}

namespace {

// How long a side watches for the other before it sleeps: in a run at full
// speed the next commit comes within a millisecond and a flush ends within
// half of one, and waking a thread that sleeps costs more than a game's
// bookkeeping on some machines. A run that waits for its player lets the
// thread sleep a millisecond after each game.
constexpr auto kWatchForCommit = std::chrono::microseconds(1000);
constexpr auto kWatchForFlush = std::chrono::microseconds(500);

// Watches the flag until it holds `until` or the time is up; on a machine
// with one processor the watch would only take the time from the other side.
void Watch(const std::atomic<bool>& flag, bool until, std::chrono::microseconds limit) {
  static const bool spare = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
  }();
  if (!spare) return;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (flag.load(std::memory_order_acquire) != until && std::chrono::steady_clock::now() < end) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
}

}  // namespace

void Journal::FlushLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (!requested_ && !stopping_) {
      lock.unlock();
      Watch(called_, true, kWatchForCommit);
      lock.lock();
    }
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    called_.store(false, std::memory_order_relaxed);
    if (!requested_) return;
    requested_ = false;
    lock.unlock();
    Status st;
    try {
      st = FlushLastRecord();
    } catch (const std::exception& e) {
      // Out of memory while writing the files: the journal keeps the commit.
      st = Status::Error(path_, e.what());
    }
    lock.lock();
    flushed_ = st;
    flushing_ = false;
    busy_.store(false, std::memory_order_release);
    done_.notify_all();
  }
}

void Journal::StartFlush() {
  try {
    if (!worker_.joinable()) worker_ = std::thread(&Journal::FlushLoop, this);
  } catch (const std::system_error&) {
    // No thread to spare: the flush is made here.
    flushed_ = FlushLastRecord();
    return;
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    requested_ = flushing_ = true;
    busy_.store(true, std::memory_order_relaxed);
    called_.store(true, std::memory_order_release);
  }
  wake_.notify_all();
}

Status Journal::Wait() {
  if (busy_.load(std::memory_order_acquire)) Watch(busy_, false, kWatchForFlush);
  std::unique_lock<std::mutex> lock(mutex_);
  if (flushing_) {
    const auto start = std::chrono::steady_clock::now();
    done_.wait(lock, [this] { return !flushing_; });
    const std::lock_guard<std::mutex> counts(countsMutex);
    flushTimes.waitSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // A record whose flush failed is still whole in the journal: it is left
  // there for the next Recover, and no file is written before that.
  if (!flushed_) unapplied_ = true;
  return std::exchange(flushed_, Status::Ok());
}

Status Journal::FlushLastRecord() {
  Status st = Flush(fd_, path_);
  if (!st) return st;
  // The record is on disk: its changes go into the files (not flushed).
  if (st = ApplyPendingNow(); !st) return st;
  if (end_ >= kCheckpointBytes) return CheckpointNow();
  // The zeros for the next records are written now, while nothing waits.
  if (allocated_ - end_ < kGrowAhead) (void)Grow(end_ + kGrowAhead);
  return st;
}

Status Journal::CheckTarget(const std::string& path) {
  Target& t = targets_[path];
  if (t.stored.empty()) t.stored = StoredPath(path, folder_);
  if (t.fd >= 0) return Status::Ok();
  t.fd = OpenFile(path, O_RDWR);
  if (t.fd >= 0) return Status::Ok();
  const int error = errno;
  if (error == ENOENT) {
    // A new file: its folder must take it.
    const std::string folder = SplitFolder(path).first;
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0) return Status::Ok();
    return Status::FromErrno(path, errno);
  }
  return Status::FromErrno(path, error);
}

JournalResult Journal::Commit(std::vector<JournalChange> changes, bool applyNow) {
  const auto start = std::chrono::steady_clock::now();
  struct Timer {
    std::chrono::steady_clock::time_point start;
    ~Timer() {
      const std::lock_guard<std::mutex> lock(countsMutex);
      flushTimes.commits += 1;
      flushTimes.commitSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
  } timer{start};
  JournalResult result;
  if (path_.empty()) {
    result.status = Status::Error("", "no journal is open");
    return result;
  }
  if (changes.empty()) return result;
  // The last commit's flush: when it failed, this commit is not made.
  result.status = Wait();
  if (!result.status) return result;
  if (unapplied_) {
    result.status = Status::Error(path_, "an earlier commit is not yet in its files");
    return result;
  }
  // 1. Every file must take its changes (the files stay open for the run).
  std::vector<std::string> stored;
  stored.reserve(changes.size());
  for (const JournalChange& c : changes) {
    result.status = CheckTarget(c.path);
    if (!result.status) return result;
    stored.push_back(targets_[c.path].stored);
  }
  // 2. The record, appended to the journal and flushed: the commit point.
  if (fd_ < 0) {
    fd_ = OpenFile(path_, O_RDWR | O_CREAT);
    if (fd_ < 0) {
      result.status = Status::FromErrno(path_, errno);
      return result;
    }
    result.status = FindEnd();
    if (!result.status) return result;
  }
  const std::string record = EncodeRecord(changes, stored, generation_);
  const int64_t recordEnd = end_ + static_cast<int64_t>(record.size());
  // A disk that cannot take a whole step of zeros may still take the record:
  // it then lengthens the file itself, and its flush makes the length durable.
  if (recordEnd > allocated_) (void)Grow(recordEnd);
  result.status = WriteAt(fd_, path_, record, end_);
  if (result.status && applyNow) result.status = Flush(fd_, path_);
  if (!result.status) {
    // Nothing of this commit may stay behind for a later replay.
    const int64_t zeros = std::min(recordEnd, allocated_) - end_;
    if (zeros > 0) (void)WriteAt(fd_, path_, std::string(static_cast<size_t>(zeros), '\0'), end_);
    if (recordEnd > allocated_) (void)SetLength(fd_, path_, std::max(end_, allocated_));
    return result;
  }
  end_ = recordEnd;
  allocated_ = std::max(allocated_, end_);
  result.stored = true;
  if (!applyNow) {
    // 3. The flush, the changes into the files and a checkpoint of a long
    // journal go on beside the game that follows.
    if (pending_.empty())
      pending_ = std::move(changes);
    else
      pending_.insert(pending_.end(), std::make_move_iterator(changes.begin()),
                      std::make_move_iterator(changes.end()));
    StartFlush();
    return result;
  }
  // 3. The changes, into the files (an earlier commit's are there already:
  // the wait above saw to it). When that fails the journal keeps the commit
  // for the next Recover.
  result.status = Apply(changes);
  if (!result.status) unapplied_ = true;
  // 4. A long journal is emptied.
  if (result.status && end_ >= kCheckpointBytes) result.status = CheckpointNow();
  return result;
}

Status Journal::FindEnd() {
  end_ = allocated_ = 0;
  generation_ = 1;
  std::string bytes;
  if (Status st = ReadFileBytes(path_, bytes); !st) return st;
  size_t at = 0;
  std::vector<JournalChange> changes;
  int64_t generation = -1;
  while (NextRecord(bytes, at, changes, generation)) {
  }
  if (generation >= 0) generation_ = static_cast<uint32_t>(generation);
  end_ = static_cast<int64_t>(at);
  allocated_ = static_cast<int64_t>(bytes.size());
  // What follows the whole records (a record torn by a killed run, or those
  // of an earlier generation) becomes zeros, so that no part of it is read
  // after the records written over it.
  if (bytes.find_first_not_of('\0', at) == std::string::npos) return Status::Ok();
  if (Status st = WriteAt(fd_, path_, std::string(bytes.size() - at, '\0'), end_); !st) return st;
  return Flush(fd_, path_);
}

Status Journal::Grow(int64_t recordEnd) {
  const int64_t size = (recordEnd + kGrowBytes - 1) / kGrowBytes * kGrowBytes;
  Status st =
      WriteAt(fd_, path_, std::string(static_cast<size_t>(size - allocated_), '\0'), allocated_);
  if (st) st = Flush(fd_, path_);
  if (!st) {
    (void)SetLength(fd_, path_, allocated_);
    return st;
  }
  allocated_ = size;
  return Status::Ok();
}

Status Journal::ApplyPending() {
  if (Status st = Wait(); !st) return st;
  return ApplyPendingNow();
}

Status Journal::ApplyPendingNow() {
  if (pending_.empty() || unapplied_)
    return unapplied_ ? Status::Error(path_, "a commit is not yet in its files") : Status::Ok();
  const Status st = Apply(pending_);
  pending_.clear();
  if (!st) unapplied_ = true;
  return st;
}

Status Journal::Apply(const std::vector<JournalChange>& changes) {
  for (const JournalChange& c : changes) {
    Target& t = targets_[c.path];
    if (c.kind == JournalChange::Kind::Delete) {
      if (t.fd >= 0) ::close(t.fd);
      t.fd = -1;
      t.written = false;
      t.named = true;
      if (Status st = Remove(c.path); !st) return st;
      continue;
    }
    if (t.fd < 0) {
      t.fd = OpenFile(c.path, O_RDWR | O_CREAT);
      if (t.fd < 0) return Status::FromErrno(c.path, errno);
      t.named = true;
      t.length = -1;
    }
    if (t.length < 0) {
      struct stat info;
      if (::fstat(t.fd, &info) == 0) t.length = static_cast<int64_t>(info.st_size);
    }
    if (Status st = WriteAt(t.fd, c.path, c.bytes, c.offset); !st) {
      t.length = -1;
      return st;
    }
    if (t.length >= 0)
      t.length = std::max(t.length, c.offset + static_cast<int64_t>(c.bytes.size()));
    // Only a length the file does not have already is set (a file of the
    // set keeps its length game after game but for the records added).
    if (c.length >= 0 && c.length != t.length) {
      const Status st = SetLength(t.fd, c.path, c.length);
      t.length = st ? c.length : -1;
      if (!st) return st;
    }
    t.written = true;
  }
  return Status::Ok();
}

Status Journal::Checkpoint() {
  if (Status st = Wait(); !st) return st;
  return CheckpointNow();
}

Status Journal::CheckpointNow() {
  if (fd_ < 0) return Status::Ok();
  if (Status st = ApplyPendingNow(); !st) return st;
  for (auto& [path, t] : targets_) {
    if (t.written && t.fd >= 0)
      if (Status st = Flush(t.fd, path); !st) return st;
    if (t.named) FlushFolder(path);
    t.written = t.named = false;
  }
  // The journal is emptied by zeros over its first record's head; the
  // records of the next generation are written over the old ones from the
  // start, and an old one after them ends the journal by its generation.
  if (end_ > 0) {
    if (Status st = WriteAt(fd_, path_, std::string(kRecordHead, '\0'), 0); !st) return st;
    if (Status st = Flush(fd_, path_); !st) return st;
  }
  end_ = 0;
  generation_ += 1;
  return Status::Ok();
}

Status Journal::Close() {
  // A flush that failed is told here when no commit came after it.
  Status st = Wait();
  if (unapplied_) {
    // Left for the next Recover, which writes the commit into its files.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  } else if (fd_ >= 0) {
    st = CheckpointNow();
    ::close(fd_);
    fd_ = -1;
    if (st) st = Remove(path_);
  }
  CloseTargets();
  pending_.clear();
  end_ = allocated_ = 0;
  unapplied_ = false;
  return st;
}

Status Journal::Recover(const std::string& journalPath, int& replayed) {
  replayed = 0;
  std::string bytes;
  const Status read = ReadFileBytes(journalPath, bytes);
  if (!read) return read.notFound() ? Status::Ok() : read;
  std::set<std::string> touched, renamed;
  const std::string folder = SplitFolder(journalPath).first;
  size_t at = 0;
  std::vector<JournalChange> changes;
  int64_t generation = -1;
  while (NextRecord(bytes, at, changes, generation)) {
    for (JournalChange& c : changes)
      if (c.path.find('/') == std::string::npos) c.path = JoinPath(folder, c.path);
    if (Status st = ApplyChanges(changes, touched, renamed); !st) return st;
    ++replayed;
  }
  if (Status st = FlushFiles(touched, renamed); !st) return st;
  const std::string path = ResolvePath(journalPath).value_or(journalPath);
  if (Status st = Remove(path); !st) return st;
  FlushFolder(path);
  return Status::Ok();
}

void InjectJournalFault(int nth, JournalFault kind, int error, const std::string& only) {
  const std::lock_guard<std::mutex> lock(countsMutex);
  fault = FaultState{};
  fault.nth = nth;
  fault.kind = kind;
  fault.error = error;
  fault.only = only;
}

void ClearJournalFault() {
  const std::lock_guard<std::mutex> lock(countsMutex);
  fault = FaultState{};
}

int JournalStepsTaken() {
  const std::lock_guard<std::mutex> lock(countsMutex);
  return fault.steps;
}

JournalFlushTimes JournalFlushTotals() {
  const std::lock_guard<std::mutex> lock(countsMutex);
  return flushTimes;
}

}  // namespace platform
