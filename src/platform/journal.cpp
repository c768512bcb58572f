#include "platform/journal.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/clock.h"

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

// Counts one step; TRUE (errno set) when it is to fail.
bool StepFails(const std::string& path) {
  if (!fault.only.empty() && !path.ends_with(fault.only)) return false;
  ++fault.steps;
  if (fault.nth <= 0) return false;
  const bool hit =
      fault.steps == fault.nth || (fault.kind == JournalFault::Crash && fault.steps > fault.nth);
  if (hit) errno = fault.error;
  return hit;
}

// --- The power-loss model ----------------------------------------------------------

// A change on disk not yet made durable, with what undoes it.
struct Undo {
  enum class Kind { Bytes, Create, Remove } kind = Kind::Bytes;
  std::string path;
  int64_t offset = 0;     // Bytes: `old` was at offset
  std::string old;        // Bytes: the bytes written over; Remove: the whole file
  int64_t oldLength = 0;  // Bytes: the file's length before
};
struct PowerLossState {
  bool on = false;
  std::vector<Undo> undo;
};
PowerLossState power;

int64_t LengthOf(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

std::string ReadAt(int fd, int64_t offset, int64_t count) {
  std::string bytes(static_cast<size_t>(std::max<int64_t>(count, 0)), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

// Notes the bytes from `offset` on (`count` of them) before they change.
void NoteBytes(int fd, const std::string& path, int64_t offset, int64_t count) {
  if (!power.on) return;
  Undo u;
  u.path = path;
  u.oldLength = LengthOf(fd);
  u.offset = offset;
  u.old = ReadAt(fd, offset, std::min(count, u.oldLength - offset));
  power.undo.push_back(std::move(u));
}

void NoteName(Undo::Kind kind, const std::string& path) {
  if (!power.on) return;
  Undo u;
  u.kind = kind;
  u.path = path;
  if (kind == Undo::Kind::Remove) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;  // nothing to remove
    u.old = ReadAt(fd, 0, LengthOf(fd));
    ::close(fd);
  }
  power.undo.push_back(std::move(u));
}

// A flush made the file's bytes durable, or the folder's names.
void NoteFlush(const std::string& path) {
  if (!power.on) return;
  std::erase_if(power.undo,
                [&](const Undo& u) { return u.kind == Undo::Kind::Bytes && u.path == path; });
}
void NoteFolderFlush(const std::string& folder) {
  if (!power.on) return;
  std::erase_if(power.undo, [&](const Undo& u) {
    return u.kind != Undo::Kind::Bytes && SplitFolder(u.path).first == folder;
  });
}

// --- System calls as steps ---------------------------------------------------------

// Writes the parts one after another from `offset` on, as one step.
Status WriteParts(int fd, const std::string& path, const std::string_view* parts, size_t count,
                  int64_t offset) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  int64_t total = 0;
  for (size_t k = 0; k < count; ++k) total += static_cast<int64_t>(parts[k].size());
  NoteBytes(fd, path, offset, total);
  if (total == 0) return Status::Ok();
  std::array<iovec, 1024> vec;  // as many as one call takes
  size_t first = 0, skip = 0;   // the first part not yet written whole, and its bytes written
  while (first < count) {
    size_t n = 0;
    for (size_t k = first; k < count && n < vec.size(); ++k, ++n) {
      const size_t from = k == first ? skip : 0;
      vec[n].iov_base = const_cast<char*>(parts[k].data() + from);
      vec[n].iov_len = parts[k].size() - from;
    }
    const ssize_t done = ::pwritev(fd, vec.data(), static_cast<int>(n), static_cast<off_t>(offset));
    if (done < 0) {
      if (errno == EINTR) continue;
      return Status::FromErrno(path, errno);
    }
    if (done == 0 && vec[0].iov_len > 0) return Status::FromErrno(path, EIO);
    offset += done;
    for (size_t left = static_cast<size_t>(done); first < count;) {
      const size_t rest = parts[first].size() - skip;
      if (left < rest) {
        skip += left;
        break;
      }
      left -= rest;
      ++first;
      skip = 0;
    }
  }
  return Status::Ok();
}

Status WriteAt(int fd, const std::string& path, std::string_view bytes, int64_t offset) {
  return WriteParts(fd, path, &bytes, 1, offset);
}

Status SetLength(int fd, const std::string& path, int64_t length) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  NoteBytes(fd, path, length, LengthOf(fd) - length);
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0) return Status::FromErrno(path, errno);
  return Status::Ok();
}

JournalFlushTimes flushTimes;
int addedFlushMs = 0;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Status Flush(int fd, const std::string& path) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  const auto start = std::chrono::steady_clock::now();
  int r = ::fdatasync(fd);
  const int error = errno;
  if (addedFlushMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(addedFlushMs));
  flushTimes.count += 1;
  flushTimes.seconds += SecondsSince(start);
  if (r != 0) return Status::FromErrno(path, error);
  NoteFlush(path);
  return Status::Ok();
}

// Makes the names in the folder of `file` durable.
Status FlushFolder(const std::string& file) {
  const std::string folder = SplitFolder(file).first;
  if (StepFails(folder.empty() ? "." : folder)) return Status::FromErrno(folder, errno);
  const auto start = std::chrono::steady_clock::now();
  Status st = FlushFolderOf(file);
  if (addedFlushMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(addedFlushMs));
  flushTimes.count += 1;
  flushTimes.seconds += SecondsSince(start);
  if (st) NoteFolderFlush(folder);
  return st;
}

Status Remove(const std::string& path) {
  if (StepFails(path)) return Status::FromErrno(path, errno);
  NoteName(Undo::Kind::Remove, path);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (power.on && !power.undo.empty() && power.undo.back().path == path) power.undo.pop_back();
    return Status::FromErrno(path, errno);
  }
  return Status::Ok();
}

int OpenFile(const std::string& path, int flags) {
  const bool create = (flags & O_CREAT) != 0 && power.on && ::access(path.c_str(), F_OK) != 0;
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0 && create) NoteName(Undo::Kind::Create, path);
  return fd;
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

// --- The record format ---------------------------------------------------------------

constexpr char kMagic[4] = {'V', 'L', 'J', '3'};
constexpr size_t kRecordHead = 24;
// The records of the earlier formats: "VLJ2" without the durable end, and
// "VLJ1" without the generation either (generation 0).
constexpr char kSecondMagic[4] = {'V', 'L', 'J', '2'};
constexpr size_t kSecondRecordHead = 16;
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
// The processor's CRC-32C instruction takes a few cycles for each eight
// bytes, but a new one can start every cycle: three stretches of a block
// are summed side by side and their sums joined, each moved over the length
// of the next (a stretch summed after a register r gives the sum of as many
// zeros after r, xored with the stretch's own sum from zero), through tables
// made once.
__attribute__((target("sse4.2"))) uint32_t MachineCrc32cRun(uint32_t c, const char* data,
                                                            size_t n) {
  uint64_t c64 = c;
  for (; n >= 8; n -= 8, data += 8) {
    uint64_t word;
    std::memcpy(&word, data, 8);
    c64 = __builtin_ia32_crc32di(c64, word);
  }
  c = static_cast<uint32_t>(c64);
  for (; n > 0; --n, ++data) c = __builtin_ia32_crc32qi(c, static_cast<unsigned char>(*data));
  return c;
}

// The sum's register moved over `length` zero bytes, as four tables of its bytes.
struct CrcShift {
  std::array<std::array<uint32_t, 256>, 4> t{};
  explicit CrcShift(size_t length) {
    const std::string zeros(length, '\0');
    std::array<uint32_t, 32> bit{};
    for (int b = 0; b < 32; ++b) bit[b] = MachineCrc32cRun(1u << b, zeros.data(), length);
    for (int k = 0; k < 4; ++k)
      for (uint32_t v = 0; v < 256; ++v) {
        uint32_t x = 0;
        for (int b = 0; b < 8; ++b)
          if (v & (1u << b)) x ^= bit[8 * k + b];
        t[k][v] = x;
      }
  }
  uint32_t operator()(uint32_t c) const {
    return t[0][c & 0xFF] ^ t[1][(c >> 8) & 0xFF] ^ t[2][(c >> 16) & 0xFF] ^ t[3][c >> 24];
  }
};

// The register (not inverted) moved over the data, three stretches of
// `kBlock` bytes at a time while that many are left.
template <size_t kBlock>
__attribute__((target("sse4.2"))) uint32_t MachineCrc32cBlocks(uint32_t c, const char*& data,
                                                               size_t& n) {
  static const CrcShift shift(kBlock);
  while (n >= 3 * kBlock) {
    uint64_t c0 = c, c1 = 0, c2 = 0;
    for (size_t i = 0; i < kBlock; i += 8) {
      uint64_t w0, w1, w2;
      std::memcpy(&w0, data + i, 8);
      std::memcpy(&w1, data + kBlock + i, 8);
      std::memcpy(&w2, data + 2 * kBlock + i, 8);
      c0 = __builtin_ia32_crc32di(c0, w0);
      c1 = __builtin_ia32_crc32di(c1, w1);
      c2 = __builtin_ia32_crc32di(c2, w2);
    }
    c = shift(static_cast<uint32_t>(c0)) ^ static_cast<uint32_t>(c1);
    c = shift(c) ^ static_cast<uint32_t>(c2);
    data += 3 * kBlock;
    n -= 3 * kBlock;
  }
  return c;
}

uint32_t MachineCrc32c(uint32_t crc, const char* data, size_t n) {
  uint32_t c = crc ^ 0xFFFFFFFFu;
  c = MachineCrc32cBlocks<8192>(c, data, n);
  c = MachineCrc32cBlocks<256>(c, data, n);
  return MachineCrc32cRun(c, data, n) ^ 0xFFFFFFFFu;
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

// --- Packed writes (see journal.h) ---------------------------------------------------

constexpr char kPackedWrite = 'Z';
constexpr char kPatch = static_cast<char>(JournalChange::Kind::Patch);
// No file the journal writes is longer (a change past it is damage).
constexpr uint64_t kMaxFileBytes = uint64_t{1} << 40;
// A change shorter than this is written as it is.
constexpr size_t kPackFrom = 256;
// Bytes a packer may write past its output's end (a whole group at a time).
constexpr size_t kPackSlack = 64;
// The bytes of a change's head in a record but its path's.
constexpr size_t kChangeHead = 23;
// Writes of one file that far apart or nearer go in one patch: the bytes
// between them cost the patch a byte for every 64, less than a change's head.
constexpr size_t kJoinedGap = 1024;

// The number of set bits.
int Bits(uint64_t v) {
  return __builtin_popcountll(v);
}

// Packing (see journal.h): the groups of 64 bytes of `bytes`, each as a
// head naming its bytes that differ from those of `base` (zeros past its
// end: an empty base packs the bytes that are not zero) and those bytes, at
// `out`, which has room for kPackSlack bytes past `limit`. The end of what
// was written, or nullptr once that would pass `limit`. A packed write's
// head is the group's mask; a patch's names the words of eight bytes that
// have bytes set, then gives their masks.

// A bit at the foot of each byte of `v` that is not zero.
inline uint64_t BytesSet(uint64_t v) {
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  return v & 0x0101010101010101ULL;
}

// The head of a group whose bytes `mask` names, at `p`; its length.
size_t PutGroupHead(char* p, uint64_t mask, bool patch) {
  if (!patch) {
    for (int k = 0; k < 8; ++k) p[k] = static_cast<char>(mask >> (8 * k));
    return 8;
  }
  if (mask == 0) {  // the usual group of a patch
    p[0] = 0;
    return 1;
  }
  size_t n = 1;
  unsigned words = 0;
  for (uint64_t set = BytesSet(mask); set != 0; set &= set - 1) {
    const int k = __builtin_ctzll(set) / 8;
    words |= 1u << k;
    p[n++] = static_cast<char>(mask >> (8 * k));
  }
  p[0] = static_cast<char>(words);
  return n;
}

// The length of that head.
int GroupHeadLength(uint64_t mask, bool patch) {
  if (!patch) return 8;
  return 1 + Bits(BytesSet(mask));
}

#if defined(__x86_64__)
// Made by the processor's byte compress.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2"))) char* MachinePack(
    std::string_view bytes, std::string_view base, bool patch, char* out, const char* limit) {
  const char* b = bytes.data();
  const char* o = base.data();
  size_t n = bytes.size(), known = std::min(base.size(), n);
  char* p = out;
  while (n > 0) {
    const size_t take = std::min<size_t>(n, 64), had = std::min<size_t>(known, 64);
    const auto first = [](size_t k) { return k == 64 ? ~__mmask64{0} : (__mmask64{1} << k) - 1; };
    // (Whole groups are loaded whole: a masked load costs more.)
    const __m512i v = take == 64 ? _mm512_loadu_si512(b) : _mm512_maskz_loadu_epi8(first(take), b);
    const __m512i was = had == 64 ? _mm512_loadu_si512(o)
                        : had     ? _mm512_maskz_loadu_epi8(first(had), o)
                                  : _mm512_setzero_si512();
    const __mmask64 set = _mm512_cmpneq_epi8_mask(v, was);
    const uint64_t mask = set;
    if (patch) {
      // The words with bytes set, and their masks, compressed the same way.
      const __m128i masks = _mm_cvtsi64_si128(static_cast<long long>(mask));
      const __mmask16 words = _mm_test_epi8_mask(masks, masks);
      if (p + 1 + Bits(words) + Bits(mask) > limit) return nullptr;
      *p = static_cast<char>(words);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 1), _mm_maskz_compress_epi8(words, masks));
      p += 1 + Bits(words);
    } else {
      if (p + 8 + Bits(mask) > limit) return nullptr;
      p += PutGroupHead(p, mask, false);
    }
    _mm512_storeu_si512(p, _mm512_maskz_compress_epi8(set, v));
    p += Bits(mask);
    b += take;
    o += had;
    n -= take;
    known -= had;
  }
  return p;
}

bool MachinePacks() {
  static const bool machine = __builtin_cpu_supports("avx512vbmi2") &&
                              __builtin_cpu_supports("avx512bw") &&
                              __builtin_cpu_supports("avx512vl");
  return machine;
}
#endif

// The eight bytes of `bytes` from `at` on as a little-endian word, zeros
// past its end.
inline uint64_t WordAt(std::string_view bytes, size_t at) {
  uint64_t w = 0;
  if (at + 8 <= bytes.size()) {
    std::memcpy(&w, bytes.data() + at, 8);
  } else if (at < bytes.size()) {
    std::memcpy(&w, bytes.data() + at, bytes.size() - at);
  }
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Made eight bytes at a time, on any processor.
char* PortablePack(std::string_view bytes, std::string_view base, bool patch, char* out,
                   const char* limit) {
  char* p = out;
  for (size_t group = 0; group < bytes.size(); group += 64) {
    const size_t take = std::min<size_t>(bytes.size() - group, 64);
    uint64_t mask = 0;
    // (A whole group, over whole words of the base or past its end, is read
    // sixteen or eight bytes at a time.)
    const bool baseWhole = group + 64 <= base.size(), basePast = group >= base.size();
    const bool whole = take == 64 && (baseWhole || basePast);
#if defined(__SSE2__)
    if (whole) {
      for (int k = 0; k < 4; ++k) {
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + group + 16 * k));
        const __m128i was =
            baseWhole
                ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(base.data() + group + 16 * k))
                : _mm_setzero_si128();
        const auto same = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, was)));
        mask |= (~same & 0xFFFF) << (16 * k);
      }
    }
    for (size_t word = whole ? 8 : 0; word * 8 < take; ++word) {
#else
    for (size_t word = 0; word * 8 < take; ++word) {
#endif
      uint64_t x = 0, y = 0;
      if (whole && std::endian::native == std::endian::little) {
        std::memcpy(&x, bytes.data() + group + 8 * word, 8);
        if (baseWhole) std::memcpy(&y, base.data() + group + 8 * word, 8);
        x ^= y;
      } else {
        x = WordAt(bytes, group + 8 * word) ^ WordAt(base, group + 8 * word);
      }
      // A bit for each byte that differs, gathered into the word's mask.
      if (x != 0) mask |= ((BytesSet(x) * 0x0102040810204080ULL) >> 56) << (8 * word);
    }
    if (take < 64) mask &= (uint64_t{1} << take) - 1;
    if (p + GroupHeadLength(mask, patch) + Bits(mask) > limit) return nullptr;
    p += PutGroupHead(p, mask, patch);
    for (uint64_t m = mask; m != 0; m &= m - 1)
      *p++ = bytes[group + static_cast<size_t>(__builtin_ctzll(m))];
  }
  return p;
}

bool portablePacking = false;  // the test seam's

// A packed write of `bytes` (no `base`), or a patch of them over `base`.
char* PackWrite(std::string_view bytes, std::string_view base, bool patch, char* out,
                const char* limit) {
#if defined(__x86_64__)
  if (MachinePacks() && !portablePacking) return MachinePack(bytes, base, patch, out, limit);
#endif
  return PortablePack(bytes, base, patch, out, limit);
}

// The packed bytes (of a write, or a patch) set over `out` (for a write:
// zeros; for a patch: the file's), whose length is the number they were made
// from; FALSE when they do not make exactly that many, or a head names more.
bool UnpackWrite(std::string_view packed, bool patch, std::string& out) {
  size_t at = 0;
  const auto next = [&](uint64_t& v, int bytes) {
    if (packed.size() - at < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(packed[at++])) << (8 * i);
    return true;
  };
  // The groups of the `n` bytes from `from` on.
  const auto groups = [&](size_t from, size_t n) {
    for (size_t group = from; group < from + n; group += 64) {
      const size_t take = std::min<size_t>(from + n - group, 64);
      uint64_t mask = 0;
      if (!patch) {
        if (!next(mask, 8)) return false;
      } else {
        uint64_t words = 0;
        if (!next(words, 1) || (words >> ((take + 7) / 8)) != 0) return false;
        for (; words != 0; words &= words - 1) {
          uint64_t word = 0;
          if (!next(word, 1) || word == 0) return false;
          mask |= word << (8 * __builtin_ctzll(words));
        }
      }
      if (take < 64 && (mask >> take) != 0) return false;
      if (packed.size() - at < static_cast<size_t>(Bits(mask))) return false;
      for (; mask != 0; mask &= mask - 1)
        out[group + static_cast<size_t>(__builtin_ctzll(mask))] = packed[at++];
    }
    return true;
  };
  if (!patch) return groups(0, out.size()) && at == packed.size();
  // A patch's runs, each bytes left as they are and then bytes patched.
  size_t done = 0;
  while (at < packed.size()) {
    uint64_t skip = 0, count = 0;
    if (!next(skip, 4) || !next(count, 4) || skip > out.size() - done ||
        count > out.size() - done - skip || !groups(done + skip, count))
      return false;
    done += skip + count;
  }
  return done == out.size();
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

// The changes of the record whose payload is `p`, their bytes views of it;
// FALSE when it does not parse.
bool DecodePayload(const std::string& p, std::vector<JournalChange>& changes) {
  size_t at = 0;
  uint64_t count = 0, unpackedTotal = 0;
  if (!GetU(p, at, 4, count)) return false;
  changes.clear();
  for (uint64_t i = 0; i < count; ++i) {
    JournalChange c;
    uint64_t kind = 0, pathLength = 0, offset = 0, length = 0, size = 0;
    if (!GetU(p, at, 1, kind) || !GetU(p, at, 2, pathLength) || at + pathLength > p.size())
      return false;
    if (kind != 'W' && kind != 'D' && kind != kPackedWrite && kind != kPatch) return false;
    c.kind = kind == 'D'      ? JournalChange::Kind::Delete
             : kind == kPatch ? JournalChange::Kind::Patch
                              : JournalChange::Kind::Write;
    c.path = p.substr(at, pathLength);
    at += pathLength;
    if (c.path.empty() || c.path.find('\0') != std::string::npos) return false;
    if (!GetU(p, at, 8, offset) || !GetU(p, at, 8, length) || !GetU(p, at, 4, size) ||
        at + size > p.size())
      return false;
    c.offset = static_cast<int64_t>(offset);
    c.length = static_cast<int64_t>(length);
    if (kind == kPackedWrite || kind == kPatch) {
      // The bytes unpacked: a record never holds more of them than a commit
      // may write, whatever its packed lengths say. A patch is checked the
      // same way and kept packed: the file's bytes it is set over are read
      // when it is written.
      uint64_t unpacked = 0;
      const size_t from = at;
      if (size < 4 || !GetU(p, at, 4, unpacked) ||
          unpacked > static_cast<uint64_t>(Journal::kMaxRecordBytes) - unpackedTotal)
        return false;
      c.bytes.assign(static_cast<size_t>(unpacked), '\0');
      if (!UnpackWrite(std::string_view(p).substr(at, size - 4), kind == kPatch, c.bytes))
        return false;
      unpackedTotal += unpacked;
      at += size - 4;
      if (kind == kPatch) {
        c.bytes.clear();
        c.view = std::string_view(p).substr(from, size);
      }
      size = unpacked;
    } else {
      c.view = std::string_view(p).substr(at, size);
      at += size;
    }
    // A change no file of a set could take (before its start, past any
    // length a file is given) does not read as one: a record holding it is
    // refused with the journal before anything is written, rather than
    // failing half replayed.
    if (kind != 'D' && (offset > kMaxFileBytes || size > kMaxFileBytes - offset ||
                        (c.length != -1 && length > kMaxFileBytes)))
      return false;
    changes.push_back(std::move(c));
  }
  return at == p.size();
}

// --- Reading records, one at a time --------------------------------------------------

struct RecordHead {
  int format = 0;     // 1, 2, 3; 0: no record's magic
  bool zero = false;  // the head's bytes are all zero (the journal's end, or a hole)
  bool generationKnown = false;
  uint32_t generation = 0;
  int64_t durableEnd = 0;  // format 3
  int64_t next = 0;        // the offset after the record
};

uint64_t GetLE(const char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return v;
}

// The record at `at` of the journal open as `fd` (`size` bytes long): TRUE
// when it is whole (its changes in `changes`), FALSE when it is missing,
// cut short, longer than a commit may write, or damaged (`head` tells what
// its head says). Reads only the record itself.
bool ReadRecord(int fd, int64_t size, int64_t at, RecordHead& head,
                std::vector<JournalChange>* changes, std::string& payload) {
  head = RecordHead{};
  if (at >= size) return false;
  const std::string h = ReadAt(fd, at, std::min<int64_t>(kRecordHead, size - at));
  head.zero = h.find_first_not_of('\0') >= std::min(h.size(), kSecondRecordHead);
  if (h.size() < 4) return false;
  size_t headLength = 0;
  if (h.compare(0, 4, kMagic, 4) == 0)
    head.format = 3, headLength = kRecordHead;
  else if (h.compare(0, 4, kSecondMagic, 4) == 0)
    head.format = 2, headLength = kSecondRecordHead;
  else if (h.compare(0, 4, kFirstMagic, 4) == 0)
    head.format = 1, headLength = kFirstRecordHead;
  else
    return false;
  if (head.format == 1) {
    head.generationKnown = true;  // generation 0
  } else if (h.size() >= 8) {
    head.generationKnown = true;
    head.generation = static_cast<uint32_t>(GetLE(h.data() + 4, 4));
  }
  if (h.size() < headLength) return false;
  const size_t lengthAt = head.format == 1 ? 4 : 8;
  const uint64_t length = GetLE(h.data() + lengthAt, 4);
  const uint32_t crc = static_cast<uint32_t>(GetLE(h.data() + lengthAt + 4, 4));
  if (head.format == 3) head.durableEnd = static_cast<int64_t>(GetLE(h.data() + 16, 8));
  if (length > static_cast<uint64_t>(Journal::kMaxRecordBytes)) return false;
  const int64_t start = at + static_cast<int64_t>(headLength);
  if (start + static_cast<int64_t>(length) > size) return false;
  payload = ReadAt(fd, start, static_cast<int64_t>(length));
  if (payload.size() != length) return false;
  uint32_t sum = 0;
  if (head.format == 1) {
    sum = Crc32(0, payload.data(), payload.size());
  } else {
    sum = Crc32c(0, h.data() + 4, 4);
    if (head.format == 3) sum = Crc32c(sum, h.data() + 16, 8);
    sum = Crc32c(sum, payload.data(), payload.size());
  }
  if (sum != crc) return false;
  std::vector<JournalChange> decoded;
  if (!DecodePayload(payload, changes ? *changes : decoded)) return false;
  head.next = start + static_cast<int64_t>(length);
  return true;
}

// TRUE when a whole record of generation `generation` (-1: of any) lies
// after the bad spot at `at` and was written while the spot was on disk:
// then the spot is damage, not the torn tail a kill or a power loss leaves.
// A record of an earlier format was written after its predecessor's flush;
// one of the current format says how far its generation was on disk.
bool DurableRecordFollows(int fd, int64_t size, int64_t at, int64_t generation) {
  constexpr int64_t kChunk = 1 << 20;
  std::string chunk(static_cast<size_t>(kChunk + 3), '\0');
  std::string payload;
  RecordHead head;
  for (int64_t from = at + 1; from < size;) {
    // Holes of the file (zeros it does not store) hold no record.
    const off_t data = ::lseek(fd, static_cast<off_t>(from), SEEK_DATA);
    if (data < 0) break;  // nothing but a hole up to the end
    from = std::max<int64_t>(from, data);
    // Each chunk overlaps the next by the magic's length but one.
    const int64_t want = std::min<int64_t>(kChunk + 3, size - from);
    ssize_t got = 0;
    do {
      got = ::pread(fd, chunk.data(), static_cast<size_t>(want), static_cast<off_t>(from));
    } while (got < 0 && errno == EINTR);
    if (got < 4) break;
    const char* const begin = chunk.data();
    const char* const end = begin + got;
    for (const char* p = begin;
         (p = static_cast<const char*>(std::memchr(p, 'V', static_cast<size_t>(end - p)))); ++p) {
      if (p - begin >= kChunk) break;
      if (end - p < 4 || p[1] != 'L' || p[2] != 'J') continue;
      const int64_t candidate = from + (p - begin);
      if (!ReadRecord(fd, size, candidate, head, nullptr, payload)) continue;
      if (generation >= 0 && head.generation != static_cast<uint64_t>(generation)) continue;
      if (head.format < 3 || head.durableEnd > at) return true;
    }
    from += kChunk;
  }
  return false;
}

// What a journal holds: its whole records end at `end`, all of `generation`
// (-1: none); `damagedAt` >= 0 where a damaged record stands.
struct JournalScan {
  int64_t end = 0;
  int64_t generation = -1;
  long records = 0;
  int64_t damagedAt = -1;
};

JournalScan ScanJournal(int fd, int64_t size) {
  JournalScan scan;
  std::string payload;
  RecordHead head;
  int64_t at = 0;
  for (;;) {
    if (ReadRecord(fd, size, at, head, nullptr, payload)) {
      // A record of another generation: the journal ended before it.
      if (scan.generation >= 0 && head.generation != static_cast<uint64_t>(scan.generation)) break;
      scan.generation = head.generation;
      scan.records += 1;
      at = head.next;
      continue;
    }
    if (at >= size) break;
    // A bad spot. Zeros at the start: a journal emptied by a checkpoint.
    if (at == 0 && head.zero) break;
    // A record whose head names another generation: an old one, whatever
    // became of its bytes.
    if (scan.generation >= 0 && head.generationKnown &&
        head.generation != static_cast<uint64_t>(scan.generation))
      break;
    const int64_t generation =
        scan.generation >= 0 ? scan.generation
                             : (head.generationKnown ? static_cast<int64_t>(head.generation) : -1);
    if (DurableRecordFollows(fd, size, at, generation)) scan.damagedAt = at;
    break;
  }
  scan.end = at;
  return scan;
}

Status DamagedJournal(const std::string& path, int64_t at) {
  return Status::Error(path,
                       "the journal is damaged: its record at byte " + std::to_string(at) +
                           " fails its check and later records follow it",
                       kJournalDamaged);
}

// Writes the changes into their files (created when missing); the paths
// written are added to `touched`, those created or removed to `renamed`.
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
    Status st;
    if (c.kind == JournalChange::Kind::Patch) {
      // Set over the bytes the file has there (zeros past its end); the
      // record was checked as it was read.
      const std::string_view patch = c.Bytes();
      std::string bytes = ReadAt(fd, c.offset, static_cast<int64_t>(GetLE(patch.data(), 4)));
      bytes.resize(static_cast<size_t>(GetLE(patch.data(), 4)), '\0');
      if (!UnpackWrite(patch.substr(4), true, bytes))
        st = Status::Error(c.path, "a patch does not fit");
      if (st) st = WriteAt(fd, c.path, bytes, c.offset);
    } else {
      st = WriteAt(fd, c.path, c.Bytes(), c.offset);
    }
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
  std::set<std::string> folders;
  for (const std::string& path : renamed)
    if (folders.insert(SplitFolder(path).first).second)
      if (Status st = FlushFolder(path); !st) return st;
  return Status::Ok();
}

// `v` written at `p` as `bytes` little-endian bytes.
void PutLE(char* p, uint64_t v, int bytes) {
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  std::memcpy(p, &v, static_cast<size_t>(bytes));
}

// The bytes of a change that are written from where the caller holds them,
// not copied into the record: fewer would make the checksum slower (it sums
// long stretches three at a time) than the copy costs.
constexpr size_t kViewedBytes = 2048;

// The record of the changes, each under the path given for it, in the
// current format (`durableEnd` >= 0) or the second one, as the pieces it is
// written from in turn: the heads (the record's own and each change's), the
// bytes of the shorter changes and the long writes packed (in the current
// format, where the processor packs them and that makes them shorter) made
// in `made`, the bytes of the other longer ones views of the changes
// themselves. A change with a patch (`patches`, when given: one for each
// change, made in `patchBytes`) is recorded as that patch, and one in the
// patch of a change before it not at all. The checksum is taken over the same pieces in order.
// `size` is the record's length with every change as it is (a packed record
// is shorter). Returns the record's length.
size_t RecordPieces(const std::vector<JournalChange>& changes,
                    const std::vector<const std::string*>& paths,
                    const std::vector<RecordedPatch>* patches, std::string_view patchBytes,
                    uint32_t generation, int64_t durableEnd, std::string& made,
                    std::vector<std::string_view>& parts, size_t& size) {
  const bool current = durableEnd >= 0;
  const size_t headLength = current ? kRecordHead : kSecondRecordHead;
  const auto patchOf = [patches, patchBytes](size_t i) {
    return patches && (*patches)[i].size > 0
               ? patchBytes.substr((*patches)[i].at, (*patches)[i].size)
               : std::string_view{};
  };
  const auto covered = [patches](size_t i) { return patches && (*patches)[i].covered; };
  const auto packable = [current, &patchOf](const JournalChange& c, size_t i, size_t bytes) {
    return current && c.kind == JournalChange::Kind::Write && bytes >= kPackFrom &&
           patchOf(i).empty();
  };
  // Room for every head, the shorter changes and the long writes to pack,
  // and for what a packer writes past its end.
  size_t madeBytes = headLength + 4 + kPackSlack, recordedChanges = 0;
  size = headLength + 4;
  for (size_t i = 0; i < changes.size(); ++i) {
    const size_t bytes = changes[i].Bytes().size();
    size += kChangeHead + paths[i]->size() + bytes;
    if (covered(i)) continue;
    ++recordedChanges;
    const size_t recorded = patchOf(i).empty() ? bytes : patchOf(i).size();
    madeBytes += kChangeHead + paths[i]->size() +
                 (recorded < kViewedBytes || packable(changes[i], i, bytes) ? recorded : 0);
  }
  if (made.size() < madeBytes) made.resize(madeBytes);
  char* const record = made.data();
  std::memcpy(record, current ? kMagic : kSecondMagic, 4);
  PutLE(record + 4, generation, 4);
  if (current) PutLE(record + 16, static_cast<uint64_t>(durableEnd), 8);
  PutLE(record + headLength, recordedChanges, 4);
  parts.clear();
  // What is made in turn is one piece up to the next viewed bytes.
  const char* madeStart = record;
  char* p = record + headLength + 4;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (covered(i)) continue;
    const JournalChange& c = changes[i];
    const std::string_view patch = patchOf(i);
    const std::string_view bytes = patch.empty() ? c.Bytes() : patch;
    const std::string& path = *paths[i];
    char* const kind = p++;
    *kind = patch.empty() ? static_cast<char>(c.kind) : kPatch;
    PutLE(p, path.size(), 2);
    std::memcpy(p + 2, path.data(), path.size());
    p += 2 + path.size();
    PutLE(p, static_cast<uint64_t>(c.offset), 8);
    PutLE(p + 8, static_cast<uint64_t>(patch.empty() ? c.length : (*patches)[i].length), 8);
    p += 20;
    // Packed in the room of its own bytes, only when that is shorter.
    if (packable(c, i, bytes.size())) {
      if (char* const end = PackWrite(bytes, {}, false, p + 4, p + bytes.size() - 1)) {
        *kind = kPackedWrite;
        PutLE(p - 4, static_cast<uint64_t>(end - p), 4);
        PutLE(p, bytes.size(), 4);
        p = end;
        continue;
      }
    }
    PutLE(p - 4, bytes.size(), 4);
    if (bytes.size() < kViewedBytes || packable(c, i, bytes.size())) {
      if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
      p += bytes.size();
      continue;
    }
    parts.emplace_back(madeStart, static_cast<size_t>(p - madeStart));
    parts.push_back(bytes);
    madeStart = p;
  }
  if (p > madeStart) parts.emplace_back(madeStart, static_cast<size_t>(p - madeStart));
  size_t length = 0;
  for (const std::string_view part : parts) length += part.size();
  PutLE(record + 8, length - headLength, 4);
  // The checksum of the generation, the durable end and the payload.
  uint32_t sum = Crc32c(0, record + 4, 4);
  if (current) sum = Crc32c(sum, record + 16, 8);
  sum = Crc32c(sum, parts[0].data() + headLength, parts[0].size() - headLength);
  for (size_t k = 1; k < parts.size(); ++k) sum = Crc32c(sum, parts[k].data(), parts[k].size());
  PutLE(record + 12, sum, 4);
  return length;
}

// The same as a string of its own, each change under its own path.
std::string EncodeRecord(const std::vector<JournalChange>& changes, uint32_t generation,
                         int64_t durableEnd) {
  std::vector<const std::string*> paths;
  paths.reserve(changes.size());
  for (const JournalChange& c : changes) paths.push_back(&c.path);
  std::string made;
  std::vector<std::string_view> parts;
  size_t asItIs = 0;
  const size_t size =
      RecordPieces(changes, paths, nullptr, {}, generation, durableEnd, made, parts, asItIs);
  std::string record;
  record.reserve(size);
  for (const std::string_view part : parts) record += part;
  return record;
}

// The journals open in this program, for BeforeWaiting.
std::vector<Journal*>& OpenJournals() {
  static std::vector<Journal*> journals;
  return journals;
}

int64_t Now() {
  return GetClock().NowMs();
}

// The files' lock of a reader held while the changes are written.
struct FilesLocked {
  FileSetLock* lock;
  Status status;
  explicit FilesLocked(FileSetLock* l) : lock(l) {
    if (lock) status = lock->LockFiles(true);
  }
  ~FilesLocked() {
    if (lock) lock->UnlockFiles();
  }
};

}  // namespace

std::string EncodeJournalRecord(const std::vector<JournalChange>& changes, uint32_t generation,
                                int64_t durableEnd) {
  return EncodeRecord(changes, generation, std::max<int64_t>(durableEnd, 0));
}

std::string EncodeSecondFormatRecord(const std::vector<JournalChange>& changes,
                                     uint32_t generation) {
  return EncodeRecord(changes, generation, -1);
}

Journal::Journal() {
  OpenJournals().push_back(this);
}

Journal::~Journal() {
  std::erase(OpenJournals(), this);
  CloseTargets();
  if (fd_ >= 0) ::close(fd_);
}

void Journal::CloseTargets() {
  for (auto& [path, target] : targets_)
    if (target.fd >= 0) ::close(target.fd);
  // What waits for them goes with them.
  pending_.clear();
  spareBlocks_.clear();
  changeTargets_.clear();
  commitTargets_.clear();
  targets_.clear();
}

void Journal::Attach(const std::string& journalPath) {
  CloseTargets();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  end_ = durableEnd_ = allocated_ = 0;
  unflushedSince_ = -1;
  generation_ = 1;
  path_ = journalPath;
  folder_ = journalPath.empty() ? "" : RealFolder(journalPath);
  unapplied_ = removedInTurn_ = false;
  failed_ = Status::Ok();
}

bool Journal::Unflushed() const {
  return fd_ >= 0 && (end_ > durableEnd_ || !pending_.empty());
}

Status Journal::TakeFailure() {
  return std::exchange(failed_, Status::Ok());
}

Status Journal::CheckTarget(const std::string& path, TargetEntry*& entry) {
  const auto it = targets_.try_emplace(path).first;
  entry = &*it;
  Target& t = it->second;
  if (t.stored.empty()) t.stored = StoredPath(path, folder_);
  // A new file is made at the flush: until then it is checked once.
  if (t.fd >= 0 || t.creatable) return Status::Ok();
  t.fd = OpenFile(path, O_RDWR);
  if (t.fd >= 0) return Status::Ok();
  const int error = errno;
  if (error == ENOENT) {
    // A new file: its folder must take it.
    const std::string folder = SplitFolder(path).first;
    t.creatable = ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
    if (t.creatable) return Status::Ok();
    return Status::FromErrno(path, errno);
  }
  return Status::FromErrno(path, error);
}

JournalResult Journal::Commit(std::vector<JournalChange> changes, bool applyNow) {
  struct Timer {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ~Timer() {
      flushTimes.commits += 1;
      flushTimes.commitSeconds += SecondsSince(start);
    }
  } timer;
  JournalResult result;
  // Whatever failed, no file's bytes are taken as known after it.
  struct ForgetOnFailure {
    Journal& journal;
    const JournalResult& result;
    ~ForgetOnFailure() {
      if (!result.status) journal.ForgetKnownFiles();
    }
  } forget{*this, result};
  if (path_.empty()) {
    result.status = Status::Error("", "no journal is open");
    return result;
  }
  if (changes.empty()) return result;
  // A flush made at a wait that failed: this commit is not made.
  result.status = TakeFailure();
  if (!result.status) return result;
  if (unapplied_) {
    result.status = Status::Error(path_, "an earlier commit is not yet in its files");
    return result;
  }
  // 1. Every file must take its changes (the files stay open for the run).
  // A run writes a few files: those of the commits before are known (and
  // need no new check while open or known to be creatable).
  changeTargets_.clear();
  storedPaths_.clear();
  std::vector<TargetEntry*>& seen = commitTargets_;
  for (const JournalChange& c : changes) {
    if (c.kind == JournalChange::Kind::Patch) {
      result.status = Status::Error(c.path, "a patch is made only by the journal");
      return result;
    }
    TargetEntry* entry = nullptr;
    if (!changeTargets_.empty() && changeTargets_.back()->first == c.path) {
      entry = changeTargets_.back();
    } else {
      for (TargetEntry* e : seen)
        if (e->first == c.path) {
          entry = e;
          break;
        }
      if (!entry || (entry->second.fd < 0 && !entry->second.creatable)) {
        const bool known = entry != nullptr;
        result.status = CheckTarget(c.path, entry);
        if (!result.status) return result;
        if (!known) seen.push_back(entry);
      }
    }
    changeTargets_.push_back(entry);
    storedPaths_.push_back(&entry->second.stored);
  }
  KeepOnlyWhatDiffers(changes);
  // 2. The record, written after the last one: the commit holds.
  if (fd_ < 0) {
    const bool existed = ::access(path_.c_str(), F_OK) == 0;
    fd_ = OpenFile(path_, O_RDWR | O_CREAT);
    if (fd_ < 0) {
      result.status = Status::FromErrno(path_, errno);
      return result;
    }
    // A new journal's name must be on disk before any record in it counts.
    if (!existed) result.status = FlushFolder(path_);
    if (result.status) result.status = FindEnd();
    if (!result.status) {
      ::close(fd_);
      fd_ = -1;
      return result;
    }
  }
  // The record is written from its pieces: those made in the buffer of the
  // commits before it (the long writes packed there), and the other longer
  // changes' bytes where the caller holds them. A commit is measured with
  // its changes as they are.
  size_t asItIs = 0;
  const size_t size = RecordPieces(changes, storedPaths_, &patches_, patchBytes_, generation_,
                                   durableEnd_, recordMade_, recordParts_, asItIs);
  if (static_cast<int64_t>(asItIs - kRecordHead) > kMaxRecordBytes) {
    result.status = Status::Error(path_, "a commit is larger than the journal takes");
    return result;
  }
  const int64_t recordEnd = end_ + static_cast<int64_t>(size);
  result.status = WriteParts(fd_, path_, recordParts_.data(), recordParts_.size(), end_);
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
  // The known bytes take the stored changes that were made into patches.
  for (size_t i = 0; i < changes.size(); ++i) {
    if (!inKnown_[i]) continue;
    std::string& known = changeTargets_[i]->second.known;
    const JournalChange& c = changes[i];
    const std::string_view bytes = c.Bytes();
    const auto at = static_cast<size_t>(c.offset);
    if (known.size() < at + bytes.size()) known.resize(at + bytes.size(), '\0');
    if (!bytes.empty()) std::memcpy(known.data() + at, bytes.data(), bytes.size());
    if (c.length >= 0) known.resize(static_cast<size_t>(c.length), '\0');
  }
  try {
    AddPending(changes);
  } catch (const std::exception& e) {
    // Out of memory: the journal keeps the commits for Recover.
    DropPending();
    unapplied_ = true;
    ForgetKnownFiles();
    result.status = Status::Error(path_, e.what());
    return result;
  }
  // The files written whole now hold their next bytes (the record's views
  // of them are done with).
  for (TargetEntry* entry : changeTargets_) {
    Target& t = entry->second;
    if (!t.nextKnown) continue;
    std::swap(t.known, t.next);
    t.holdsKnown = true;
    t.nextKnown = false;
  }
  const int64_t now = Now();
  if (unflushedSince_ < 0) unflushedSince_ = now;
  // 3. The flush and the changes into the files: now, or once the oldest
  // record has waited its time (else at the next wait).
  if (applyNow || now - unflushedSince_ >= kFlushAfterMs) result.status = Sync();
  return result;
}

namespace {

// The first byte from `from` on where the two runs of `n` bytes differ (n:
// none): equal stretches passed a line at a time, then eight bytes a step.
size_t FirstDifference(const char* a, const char* b, size_t from, size_t n) {
  constexpr size_t kLine = 64;
  while (from + kLine <= n && std::memcmp(a + from, b + from, kLine) == 0) from += kLine;
  if constexpr (std::endian::native == std::endian::little) {
    for (; from + 8 <= n; from += 8) {
      uint64_t x, y;
      std::memcpy(&x, a + from, 8);
      std::memcpy(&y, b + from, 8);
      if (x != y) return from + static_cast<size_t>(std::countr_zero(x ^ y) / 8);
    }
  }
  for (; from < n; ++from)
    if (a[from] != b[from]) return from;
  return n;
}

}  // namespace

void Journal::KeepOnlyWhatDiffers(std::vector<JournalChange>& changes) {
  patches_.assign(changes.size(), {});
  inKnown_.assign(changes.size(), false);
  fromKnown_.assign(changes.size(), false);
  ++commitMark_;
  size_t patchesEnd = 0;
  // The known bytes that the patches are made from and written into are
  // asked of memory all at once first: a game's changes are records spread
  // over the tables, not read since the game before, and each wait for
  // memory in turn would cost more than making the patches.
  for (size_t i = 0; i < changes.size(); ++i) {
    const JournalChange& c = changes[i];
    const Target& t = changeTargets_[i]->second;
    if (!c.onlyWhatDiffers || !t.holdsKnown || c.offset < 0) continue;
    const auto at = static_cast<size_t>(c.offset);
    const size_t end = std::min(t.known.size(), at + c.Bytes().size());
    for (size_t line = at & ~size_t{63}; line < end; line += 64)
      __builtin_prefetch(t.known.data() + line, 1, 3);
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    JournalChange& c = changes[i];
    Target& t = changeTargets_[i]->second;
    t.nextKnown = false;
    const std::string_view bytes = c.Bytes();
    const bool mayDiffer = c.onlyWhatDiffers && c.kind == JournalChange::Kind::Write;
    const bool whole = mayDiffer && c.offset == 0 && c.length == static_cast<int64_t>(bytes.size());
    const bool alone =
        std::count(changeTargets_.begin(), changeTargets_.end(), changeTargets_[i]) == 1;
    const auto some = [&](size_t k) {
      const JournalChange& d = changes[k];
      return d.onlyWhatDiffers && d.kind == JournalChange::Kind::Write && d.offset >= 0 &&
             d.offset + static_cast<int64_t>(d.Bytes().size()) <= kMaxRecordBytes &&
             d.length <= kMaxRecordBytes &&
             !(d.offset == 0 && d.length == static_cast<int64_t>(d.Bytes().size()));
    };
    if (t.holdsKnown && t.commitMark != commitMark_) {
      t.commitMark = commitMark_;
      t.commitWrites.clear();
      t.commitCut = INT64_MAX;
    }
    // The patches are made from the known bytes as the commits before left
    // them (they take this commit's changes once it is stored): a change of
    // bytes that an earlier change of this commit wrote, or cut off, is
    // recorded as it is.
    const auto clear = [&](size_t k) {
      const int64_t from = changes[k].offset,
                    to = from + static_cast<int64_t>(changes[k].Bytes().size());
      if (to > t.commitCut) return false;
      for (const auto& [a, b] : t.commitWrites)
        if (from < b && a < to) return false;
      return true;
    };
    const auto taken = [&](size_t k) {
      inKnown_[k] = fromKnown_[k] = true;
      const JournalChange& d = changes[k];
      t.commitWrites.emplace_back(d.offset, d.offset + static_cast<int64_t>(d.Bytes().size()));
      if (d.length >= 0) t.commitCut = std::min(t.commitCut, d.length);
    };
    if (t.holdsKnown && some(i) && !clear(i)) {
      taken(i);
      continue;
    }
    if (t.holdsKnown && some(i)) {
      // Some of the known bytes: the patch of those that differ, when it is
      // shorter, and the known bytes written as the changes write the file.
      // The next changes of the file up to a short gap after each go in the
      // same patch (the bytes between them are left as they are).
      const auto at = static_cast<size_t>(c.offset);
      size_t last = i, end = at + bytes.size();
      while (last + 1 < changes.size() && changeTargets_[last + 1] == changeTargets_[i] &&
             changes[last].length < 0 && some(last + 1) && clear(last + 1) &&
             !changes[last + 1].Bytes().empty() && !bytes.empty() &&
             static_cast<size_t>(changes[last + 1].offset) >= end &&
             static_cast<size_t>(changes[last + 1].offset) - end <= kJoinedGap) {
        ++last;
        end = static_cast<size_t>(changes[last].offset) + changes[last].Bytes().size();
      }
      // The patch must be shorter than the changes as they are.
      size_t asTheyAre = (last - i) * kChangeHead;
      for (size_t k = i; k <= last; ++k) asTheyAre += changes[k].Bytes().size();
      if (asTheyAre > 0) {
        if (patchBytes_.size() < patchesEnd + asTheyAre + kPackSlack)
          patchBytes_.resize(std::max(2 * patchBytes_.size(), patchesEnd + asTheyAre + kPackSlack));
        char* const out = patchBytes_.data() + patchesEnd;
        const char* const limit = out + asTheyAre - 1;
        // A run for each change: the bytes from the end of the one before,
        // then the change's own.
        char* p = out + 4;
        for (size_t k = i, from = at; k <= last && p; ++k) {
          const auto to = static_cast<size_t>(changes[k].offset);
          const std::string_view is = changes[k].Bytes();
          const std::string_view was =
              to < t.known.size() ? std::string_view(t.known).substr(to, is.size()) : "";
          if (p + 8 > limit) {
            p = nullptr;
            break;
          }
          PutLE(p, to - from, 4);
          PutLE(p + 4, is.size(), 4);
          p = PackWrite(is, was, true, p + 8, limit);
          from = to + is.size();
        }
        if (p) {
          PutLE(out, end - at, 4);
          const auto size = static_cast<size_t>(p - out);
          patches_[i] = {patchesEnd, size, changes[last].length, false};
          for (size_t k = i + 1; k <= last; ++k) patches_[k].covered = true;
          patchesEnd += size;
        }
      }
      for (size_t k = i; k <= last; ++k) taken(k);
      i = last;
      continue;
    }
    // Any other change of the file leaves bytes the journal does not hold.
    if (!whole || !alone) {
      t.holdsKnown = false;
      continue;
    }
    // The file's next bytes, taken from the change (its own bytes moved,
    // not copied); the record views them.
    if (c.view.data())
      t.next.assign(bytes);
    else
      t.next.swap(c.bytes);
    c.view = t.next;
    t.nextKnown = true;
    fromKnown_[i] = true;
    if (!t.holdsKnown || t.known.size() != t.next.size()) continue;
    // The stretches that differ, joined across gaps shorter than a change's
    // head; none at all leaves the length alone.
    constexpr size_t kGap = 32;
    const size_t n = t.next.size();
    const char* const was = t.known.data();
    const char* const is = t.next.data();
    stretches_.clear();
    for (size_t at = FirstDifference(was, is, 0, n); at < n;) {
      size_t end = at + 1;
      for (size_t k;
           (k = FirstDifference(was, is, end, std::min(n, end + kGap))) < n && k < end + kGap;)
        end = k + 1;
      stretches_.emplace_back(at, end);
      at = FirstDifference(was, is, end, n);
    }
    if (stretches_.empty()) stretches_.emplace_back(0, 0);
    c.offset = static_cast<int64_t>(stretches_[0].first);
    c.view = std::string_view(t.next).substr(stretches_[0].first,
                                             stretches_[0].second - stretches_[0].first);
    for (size_t k = 1; k < stretches_.size(); ++k) {
      const auto [from, to] = stretches_[k];
      JournalChange piece{JournalChange::Kind::Write, changes[i].path, static_cast<int64_t>(from),
                          "", changes[i].length};
      piece.view = std::string_view(t.next).substr(from, to - from);
      const auto at = static_cast<std::ptrdiff_t>(i + k);
      changes.insert(changes.begin() + at, std::move(piece));
      changeTargets_.insert(changeTargets_.begin() + at, changeTargets_[i]);
      storedPaths_.insert(storedPaths_.begin() + at, storedPaths_[i]);
      patches_.insert(patches_.begin() + at, RecordedPatch{});
      inKnown_.insert(inKnown_.begin() + at, false);
      fromKnown_.insert(fromKnown_.begin() + at, true);
    }
    i += stretches_.size() - 1;
  }
}

bool Journal::KnowsBytesOf(const std::string& path) const {
  const auto it = targets_.find(path);
  return it != targets_.end() && it->second.holdsKnown;
}

void Journal::ForgetKnownFiles() {
  for (auto& [path, t] : targets_) t.holdsKnown = t.nextKnown = false;
}

Status Journal::FlushAndApply() {
  if (fd_ < 0) return Status::Ok();
  if (unapplied_) return Status::Error(path_, "a commit is not yet in its files");
  if (end_ > durableEnd_) {
    if (Status st = Flush(fd_, path_); !st) {
      // The records may not be on disk: no file is written, and the journal
      // keeps them for Recover.
      DropPending();
      unapplied_ = true;
      ForgetKnownFiles();
      return st;
    }
    durableEnd_ = end_;
  }
  unflushedSince_ = -1;
  if (pending_.empty()) return Status::Ok();
  Status st;
  try {
    const FilesLocked locked(filesLock_);
    st = locked.status;
    if (st) st = ApplyPendingFiles();
  } catch (const std::exception& e) {
    // Out of memory while writing the files: the journal keeps the commits.
    st = Status::Error(path_, e.what());
  }
  DropPending();
  if (!st) {
    unapplied_ = true;
    ForgetKnownFiles();
  }
  return st;
}

Status Journal::Sync() {
  if (Status st = FlushAndApply(); !st) return st;
  if (end_ >= kCheckpointBytes) return CheckpointNow();
  return Status::Ok();
}

Status Journal::ApplyPending() {
  if (Status st = TakeFailure(); !st) return st;
  if (unapplied_) return Status::Error(path_, "a commit is not yet in its files");
  return FlushAndApply();
}

Status Journal::RemoveInTurn(const std::vector<std::string>& paths) {
  if (Status st = ApplyPending(); !st) return st;
  // The records may still write these files: a replay would make them anew.
  removedInTurn_ = true;
  for (const std::string& path : paths) {
    auto it = targets_.find(path);
    if (it == targets_.end()) continue;
    if (it->second.fd >= 0) ::close(it->second.fd);
    it->second.fd = -1;
    it->second.written = false;
    it->second.named = true;
    it->second.length = -1;
    it->second.holdsKnown = false;
  }
  Status st = RemoveFilesInTurn(paths);
  if (!st) ForgetKnownFiles();
  if (st) {
    // Their folders were flushed after the removals: every name made or
    // removed in them is on disk, and the next checkpoint has none of these
    // folders to flush again.
    std::set<std::string> flushed;
    for (const std::string& path : paths) flushed.insert(SplitFolder(path).first);
    for (auto& [path, t] : targets_)
      if (flushed.count(SplitFolder(path).first)) t.named = false;
  }
  return st;
}

void BeforeWaiting() {
  for (Journal* j : OpenJournals()) {
    if (!j->Unflushed() || j->unapplied_ || !j->failed_.ok()) continue;
    if (Status st = j->Sync(); !st) {
      j->failed_ = st;
      j->ForgetKnownFiles();
    }
  }
}

Status Journal::FindEnd() {
  end_ = durableEnd_ = allocated_ = 0;
  generation_ = 1;
  const int64_t size = LengthOf(fd_);
  if (size == 0) return Status::Ok();
  const JournalScan scan = ScanJournal(fd_, size);
  if (scan.damagedAt >= 0) return DamagedJournal(path_, scan.damagedAt);
  if (scan.generation >= 0) generation_ = static_cast<uint32_t>(scan.generation);
  end_ = scan.end;
  allocated_ = size;
  // What follows the whole records (a torn record, or those of an earlier
  // generation) is cut off, so that no part of it is read after the records
  // written over it; the whole ones go to disk with it.
  if (end_ < size) {
    if (Status st = SetLength(fd_, path_, end_); !st) return st;
    allocated_ = end_;
  }
  if (Status st = Flush(fd_, path_); !st) return st;
  durableEnd_ = end_;
  return Status::Ok();
}

Status Journal::OpenTarget(Target& t, const std::string& path) {
  if (t.fd < 0) {
    t.fd = OpenFile(path, O_RDWR | O_CREAT);
    if (t.fd < 0) return Status::FromErrno(path, errno);
    t.named = true;
    t.creatable = false;
    t.length = -1;
  }
  if (t.length < 0) t.length = LengthOf(t.fd);
  return Status::Ok();
}

void Journal::PendingFile::Add(const JournalChange& c, Spare& spare) {
  const std::string_view bytes = c.Bytes();
  const int64_t end = c.offset + static_cast<int64_t>(bytes.size());
  if (lengthSet)
    length = std::max(length, end);
  else
    headEnd = std::max(headEnd, end);
  Put(c.offset, bytes, spare);
  if (c.length < 0) return;
  // No byte is kept past the length set (a write after it may leave zeros
  // between).
  Cut(c.length);
  if (!lengthSet) {
    lengthSet = true;
    firstLength = length = c.length;
    return;
  }
  if (c.length < length) laterCut = std::min(laterCut, c.length);
  length = c.length;
}

int64_t Journal::PendingFile::CutFor(int64_t before) const {
  if (lengthSet && firstLength < std::max(before, headEnd)) return std::min(laterCut, firstLength);
  return laterCut;
}

int64_t Journal::PendingFile::LengthFor(int64_t before) const {
  return lengthSet ? length : std::max(before, headEnd);
}

namespace {

// The bits of the bytes [from, to) of a block set, or cleared (from < to),
// and the words' bits with them.
template <bool kValue, class Block>
inline void SetBits(Block& b, int64_t from, int64_t to) {
  static_assert(sizeof(b.set) == 64 * sizeof(uint64_t), "a bit for each word of the block's bits");
  const auto start = static_cast<uint64_t>(from), end = static_cast<uint64_t>(to) - 1;
  const size_t first = start / 64, last = end / 64;
  const uint64_t head = ~uint64_t{0} << (start % 64), tail = ~uint64_t{0} >> (63 - end % 64);
  const auto apply = [&](size_t word, uint64_t mask) {
    b.set[word] = kValue ? b.set[word] | mask : b.set[word] & ~mask;
  };
  if (first == last) {
    apply(first, head & tail);
  } else {
    apply(first, head);
    for (size_t word = first + 1; word < last; ++word) b.set[word] = kValue ? ~uint64_t{0} : 0;
    apply(last, tail);
  }
  const uint64_t words = (~uint64_t{0} << first) & (~uint64_t{0} >> (63 - last));
  // The words between are now all set (or clear); the first and the last
  // may be either.
  const uint64_t ends = (uint64_t{1} << first) | (uint64_t{1} << last);
  const uint64_t unlike =
      ((b.set[first] != (kValue ? ~uint64_t{0} : 0)) ? uint64_t{1} << first : 0) |
      ((b.set[last] != (kValue ? ~uint64_t{0} : 0)) ? uint64_t{1} << last : 0);
  if (kValue) {
    b.anySet |= words;
    b.allSet = (b.allSet | words) & ~(unlike & ends);
  } else {
    b.allSet &= ~words;
    b.anySet = (b.anySet & ~words) | (unlike & ends);
  }
}

// The first byte of a block from `from` on whose bit is `kValue` (the
// block's length: none).
template <bool kValue, class Block>
inline int64_t FindBit(const Block& b, int64_t from) {
  constexpr int64_t kBits = 64 * 64;
  if (from >= kBits) return kBits;
  const auto start = static_cast<uint64_t>(from);
  size_t word = start / 64;
  uint64_t w = (kValue ? b.set[word] : ~b.set[word]) & (~uint64_t{0} << (start % 64));
  if (w == 0) {
    // The next word that holds such a bit.
    const uint64_t later = word == 63 ? 0 : ~uint64_t{0} << (word + 1);
    const uint64_t words = (kValue ? b.anySet : ~b.allSet) & later;
    if (words == 0) return kBits;
    word = static_cast<size_t>(std::countr_zero(words));
    w = kValue ? b.set[word] : ~b.set[word];
  }
  return static_cast<int64_t>(word * 64) + std::countr_zero(w);
}

}  // namespace

void Journal::PendingFile::Put(int64_t at, std::string_view bytes, Spare& spare) {
  if (bytes.empty()) return;
  const int64_t end = at + static_cast<int64_t>(bytes.size());
  const int64_t firstBlock = at / kBlockBytes;
  // The blocks are in order: a change after every block so far (the usual
  // case) is found at the end.
  auto it = blocks.empty() || blocks.back().number < firstBlock
                ? blocks.end()
                : std::lower_bound(blocks.begin(), blocks.end(), firstBlock,
                                   [](const Page& p, int64_t n) { return p.number < n; });
  for (int64_t from = at; from < end; ++it) {
    const int64_t number = from / kBlockBytes, start = number * kBlockBytes;
    if (it == blocks.end() || it->number != number) {
      std::unique_ptr<Block> fresh;
      if (spare.empty()) {
        fresh = std::make_unique<Block>();
      } else {
        fresh = std::move(spare.back());
        spare.pop_back();
      }
      it = blocks.insert(it, Page{number, false, std::move(fresh)});
    }
    Block& b = *it->block;
    const int64_t to = std::min(end, start + kBlockBytes);
    if (!knownBytes)
      std::memcpy(b.bytes + (from - start), bytes.data() + (from - at),
                  static_cast<size_t>(to - from));
    if (!it->full) {
      SetBits<true>(b, from - start, to - start);
      it->full = b.allSet == ~uint64_t{0};
    }
    from = to;
  }
}

void Journal::PendingFile::TakeBytes() {
  for (Page& page : blocks) {
    const auto start = static_cast<size_t>(page.number * kBlockBytes);
    if (start < knownBytes->size())
      std::memcpy(page.block->bytes, knownBytes->data() + start,
                  std::min<size_t>(kBlockBytes, knownBytes->size() - start));
  }
  knownBytes = nullptr;
}

void Journal::PendingFile::Cut(int64_t to) {
  const int64_t number = to / kBlockBytes;
  auto it = std::lower_bound(blocks.begin(), blocks.end(), number,
                             [](const Page& p, int64_t n) { return p.number < n; });
  if (it != blocks.end() && it->number == number) {
    SetBits<false>(*it->block, to - number * kBlockBytes, kBlockBytes);
    it->full = false;
    ++it;
  }
  blocks.erase(it, blocks.end());
}

bool Journal::PendingFile::NextStretch(size_t& k, int64_t& i, int64_t& at,
                                       std::vector<std::string_view>& parts) const {
  parts.clear();
  for (; k < blocks.size(); ++k, i = 0)
    if ((i = FindBit<true>(*blocks[k].block, i)) < kBlockBytes) break;
  if (k == blocks.size()) return false;
  at = blocks[k].number * kBlockBytes + i;
  for (;;) {
    const Block& b = *blocks[k].block;
    const int64_t j = FindBit<false>(b, i);
    if (knownBytes) {
      const auto start = static_cast<size_t>(blocks[k].number * kBlockBytes + i);
      parts.push_back(std::string_view(*knownBytes)
                          .substr(std::min(start, knownBytes->size()), static_cast<size_t>(j - i)));
    } else {
      parts.emplace_back(b.bytes + i, static_cast<size_t>(j - i));
    }
    if (j < kBlockBytes) {
      i = j;
      return true;
    }
    // The stretch runs on into the next block when that one follows in the
    // file and its first byte is set.
    const bool on = k + 1 < blocks.size() && blocks[k + 1].number == blocks[k].number + 1 &&
                    (blocks[k + 1].block->set[0] & 1) != 0;
    ++k;
    i = 0;
    if (!on) return true;
  }
}

void Journal::AddPending(std::vector<JournalChange>& changes) {
  for (size_t i = 0; i < changes.size(); ++i) {
    TargetEntry* entry = changeTargets_[i];
    Target& t = entry->second;
    if (changes[i].kind == JournalChange::Kind::Delete) {
      // The writes after a removal make the file anew.
      PendingFile& removal = pending_.emplace_back();
      removal.target = entry;
      removal.remove = true;
      t.pending = -1;
      continue;
    }
    // The bytes of a file whose known bytes take every change of it are
    // written from those at the flush; a change they do not take has the
    // bytes so far copied first.
    if (t.pending < 0) {
      t.pending = static_cast<int>(pending_.size());
      pending_.emplace_back().target = entry;
      if (fromKnown_[i]) pending_.back().knownBytes = &t.known;
    }
    PendingFile& f = pending_[static_cast<size_t>(t.pending)];
    if (f.knownBytes && !fromKnown_[i]) f.TakeBytes();
    f.Add(changes[i], spareBlocks_);
  }
}

void Journal::DropPending() {
  // The blocks are kept for the next flush's changes, up to 4 MiB of them
  // (a flush of a statistics run takes a few hundred KiB); never more than
  // the room made for them, as this runs after a failure for want of memory
  // too.
  constexpr size_t kSpareBlocks = 1024;
  if (spareBlocks_.capacity() < kSpareBlocks && !pending_.empty()) {
    try {
      spareBlocks_.reserve(kSpareBlocks);
    } catch (const std::exception&) {
    }
  }
  for (PendingFile& f : pending_) {
    f.target->second.pending = -1;
    for (PendingFile::Page& page : f.blocks) {
      std::unique_ptr<PendingFile::Block>& block = page.block;
      if (spareBlocks_.size() >= spareBlocks_.capacity()) break;
      std::fill(std::begin(block->set), std::end(block->set), 0);
      block->anySet = block->allSet = 0;
      spareBlocks_.push_back(std::move(block));
    }
  }
  pending_.clear();
}

Status Journal::ApplyPendingFiles() {
  for (const PendingFile& f : pending_) {
    const std::string& path = f.target->first;
    Target& t = f.target->second;
    if (f.remove) {
      if (t.fd >= 0) ::close(t.fd);
      t.fd = -1;
      t.written = false;
      t.named = true;
      if (Status st = Remove(path); !st) return st;
      continue;
    }
    if (Status st = OpenTarget(t, path); !st) return st;
    const int64_t cut = f.CutFor(t.length), length = f.LengthFor(t.length);
    if (cut < t.length) {
      const Status st = SetLength(t.fd, path, cut);
      t.length = st ? cut : -1;
      if (!st) return st;
    }
    size_t k = 0;
    int64_t i = 0, at = 0;
    while (f.NextStretch(k, i, at, stretch_)) {
      if (Status st = WriteParts(t.fd, path, stretch_.data(), stretch_.size(), at); !st) {
        t.length = -1;
        return st;
      }
      for (const std::string_view part : stretch_) at += static_cast<int64_t>(part.size());
      t.length = std::max(t.length, at);
    }
    // Only a length the file does not have already is set (a file of the
    // set keeps its length game after game but for the records added).
    if (length != t.length) {
      const Status st = SetLength(t.fd, path, length);
      t.length = st ? length : -1;
      if (!st) return st;
    }
    t.written = true;
  }
  return Status::Ok();
}

Status Journal::Checkpoint() {
  Status st = TakeFailure();
  if (st) st = CheckpointNow();
  if (!st) ForgetKnownFiles();
  return st;
}

Status Journal::CheckpointNow(bool removing) {
  if (fd_ < 0) return Status::Ok();
  if (Status st = FlushAndApply(); !st) return st;
  std::set<std::string> folders;
  for (auto& [path, t] : targets_) {
    if (t.written && t.fd >= 0)
      if (Status st = Flush(t.fd, path); !st) return st;
    if (t.named && folders.insert(SplitFolder(path).first).second)
      if (Status st = FlushFolder(path); !st) return st;
    t.written = t.named = false;
  }
  // The journal is emptied by zeros over its first record's head; the
  // records of the next generation are written over the old ones from the
  // start, and an old one after them ends the journal by its generation.
  // A journal removed next needs none: until its removal is on disk it
  // holds whole records, and replaying them writes what the files now hold
  // (unless files were removed since without a record of it).
  if (end_ > 0 && (!removing || removedInTurn_)) {
    if (Status st = WriteAt(fd_, path_, std::string(kRecordHead, '\0'), 0); !st) return st;
    if (Status st = Flush(fd_, path_); !st) return st;
  }
  end_ = durableEnd_ = 0;
  generation_ += 1;
  removedInTurn_ = false;
  return Status::Ok();
}

Status Journal::Close() {
  // A flush that failed at a wait is told here when no commit came after it.
  Status st = TakeFailure();
  if (st && !unapplied_ && fd_ >= 0) {
    st = CheckpointNow(true);
    ::close(fd_);
    fd_ = -1;
    if (st) st = Remove(path_);
  } else if (fd_ >= 0) {
    // Left for the next Recover, which writes the commits into their files.
    ::close(fd_);
    fd_ = -1;
    if (st && unapplied_) st = Status::Error(path_, "a commit is not yet in its files");
  }
  CloseTargets();
  recordMade_ = std::string();
  recordParts_ = {};
  end_ = durableEnd_ = allocated_ = 0;
  unflushedSince_ = -1;
  unapplied_ = removedInTurn_ = false;
  return st;
}

Status Journal::Recover(const std::string& journalPath, int& replayed) {
  replayed = 0;
  const std::string path = ResolvePath(journalPath).value_or(journalPath);
  const int fd = OpenFile(path, O_RDONLY);
  if (fd < 0) return errno == ENOENT ? Status::Ok() : Status::FromErrno(path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  const int64_t size = LengthOf(fd);
  // 1. The whole journal checked before anything is written.
  const JournalScan scan = ScanJournal(fd, size);
  if (scan.damagedAt >= 0) return DamagedJournal(path, scan.damagedAt);
  // 2. Its records, one at a time, into the files.
  std::set<std::string> touched, renamed;
  const std::string folder = SplitFolder(journalPath).first;
  std::vector<JournalChange> changes;
  std::string payload;
  RecordHead head;
  for (int64_t at = 0; at < scan.end; at = head.next) {
    if (!ReadRecord(fd, size, at, head, &changes, payload))
      return Status::Error(path, "the journal changed while it was read");
    for (JournalChange& c : changes)
      if (c.path.find('/') == std::string::npos) c.path = JoinPath(folder, c.path);
    if (Status st = ApplyChanges(changes, touched, renamed); !st) return st;
    ++replayed;
  }
  if (Status st = FlushFiles(touched, renamed); !st) return st;
  if (Status st = Remove(path); !st) return st;
  return FlushFolder(path);
}

Status RemoveFilesInTurn(const std::vector<std::string>& paths) {
  std::set<std::string> renamed;
  for (const std::string& path : paths) {
    if (Status st = Remove(path); !st) return st;
    renamed.insert(path);
  }
  return FlushFiles({}, renamed);
}

void UsePortablePacking(bool on) {
  portablePacking = on;
}

void SetAddedFlushDelay(int ms) {
  addedFlushMs = std::max(ms, 0);
}

void InjectJournalFault(int nth, JournalFault kind, int error, const std::string& only) {
  fault = FaultState{};
  fault.nth = nth;
  fault.kind = kind;
  fault.error = error;
  fault.only = only;
}

void ClearJournalFault() {
  fault = FaultState{};
}

int JournalStepsTaken() {
  return fault.steps;
}

JournalFlushTimes JournalFlushTotals() {
  return flushTimes;
}

void StartPowerLossModel() {
  power = PowerLossState{};
  power.on = true;
}

void PowerLoss() {
  power.on = false;
  for (auto u = power.undo.rbegin(); u != power.undo.rend(); ++u) {
    switch (u->kind) {
      case Undo::Kind::Bytes: {
        const int fd = ::open(u->path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) break;
        if (::ftruncate(fd, static_cast<off_t>(u->oldLength)) == 0 && !u->old.empty())
          (void)::pwrite(fd, u->old.data(), u->old.size(), static_cast<off_t>(u->offset));
        ::close(fd);
        break;
      }
      case Undo::Kind::Create:
        (void)::unlink(u->path.c_str());
        break;
      case Undo::Kind::Remove: {
        const int fd = ::open(u->path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) break;
        (void)::pwrite(fd, u->old.data(), u->old.size(), 0);
        ::close(fd);
        break;
      }
    }
  }
  power.undo.clear();
}

}  // namespace platform
