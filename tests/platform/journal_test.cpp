// The journal's record format and its replay: the bytes of a record field by
// field (its checksum is CRC-32C; zlib's CRC-32 for a record of the first
// format), whole records written into their files again, a torn tail
// dropped, and a damaged record with whole ones after it refused.
#include "platform/journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "platform/clock.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

using platform::JournalChange;

std::string U32(uint32_t v) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

std::string U64(uint64_t v) {
  return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32));
}

TEST(JournalRecord, BytesFieldByField) {
  const std::string digits = "123456789";
  std::string big;
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 256; ++i) big += static_cast<char>(i);
  // Long enough for the checksum's stretches of every length.
  std::string huge;
  for (int i = 0; i < 100000; ++i) huge += static_cast<char>((i * 7 + i / 251) & 0xFF);
  const auto payloadOf = [](const std::string& bytes) {
    return U32(1) + "W" + std::string("\x01\x00", 2) + "A" + std::string(8, '\0') +
           std::string(8, '\xFF') + U32(static_cast<uint32_t>(bytes.size())) + bytes;
  };
  // The current format: the CRC-32C covers the generation, the durable end
  // and the payload.
  struct Case {
    std::string bytes;
    uint32_t generation;
    int64_t durableEnd;
    uint32_t crc;
  };
  for (const Case& c : {Case{digits, 1, 0, 0xf5125992u}, Case{digits, 7, 4096, 0x76a645aau},
                        Case{big, 1, 123456789012, 0x2ac6c87eu}, Case{huge, 3, 77, 0x63185c1eu}}) {
    const std::string r = platform::EncodeJournalRecord(
        {{JournalChange::Kind::Write, "A", 0, c.bytes, -1}}, c.generation, c.durableEnd);
    const std::string payload = payloadOf(c.bytes);
    EXPECT_EQ(r, "VLJ3" + U32(c.generation) + U32(static_cast<uint32_t>(payload.size())) +
                     U32(c.crc) + U64(static_cast<uint64_t>(c.durableEnd)) + payload);
  }
  // The second format, as an earlier build wrote it: the generation and the payload.
  struct SecondCase {
    std::string bytes;
    uint32_t generation;
    uint32_t crc;
  };
  for (const SecondCase& c :
       {SecondCase{digits, 1, 0x2d50d590u}, SecondCase{digits, 7, 0xb71012a3u},
        SecondCase{big, 1, 0xfb9e9ee3u}}) {
    const std::string r = platform::EncodeSecondFormatRecord(
        {{JournalChange::Kind::Write, "A", 0, c.bytes, -1}}, c.generation);
    const std::string payload = payloadOf(c.bytes);
    EXPECT_EQ(r, "VLJ2" + U32(c.generation) + U32(static_cast<uint32_t>(payload.size())) +
                     U32(c.crc) + payload);
  }
}

TEST(JournalRecord, ARecordOfTheFirstFormatIsStillReplayed) {
  // "VLJ1" | length | CRC-32 of the payload | payload, as a run of the first
  // format left it: the second write of the file goes with it.
  const std::string payload = U32(1) + "W" + std::string("\x07\x00", 2) + "SET.STS" +
                              std::string(8, '\0') + std::string("\x09", 1) + std::string(7, '\0') +
                              U32(9) + "123456789";
  testing_support::TempFolder folder;
  folder.Write("SET.STS", "old");
  folder.Write(".SET.STJ", "VLJ1" + U32(static_cast<uint32_t>(payload.size())) + U32(0xa7e6187fu) +
                               payload + std::string(16, '\0'));
  int replayed = 0;
  ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
  EXPECT_EQ(replayed, 1);
  EXPECT_EQ(folder.Read("SET.STS"), "123456789");
}

// Three commits of one file, each flushed before the next was written, in
// either format (the current one says how far the journal was on disk).
using Encoder = std::function<std::string(const std::vector<JournalChange>&, int64_t)>;
const Encoder kCurrent = [](const std::vector<JournalChange>& c, int64_t durableEnd) {
  return platform::EncodeJournalRecord(c, 1, durableEnd);
};
const Encoder kSecond = [](const std::vector<JournalChange>& c, int64_t) {
  return platform::EncodeSecondFormatRecord(c, 1);
};

struct ThreeCommits {
  std::string one, two, three;
  explicit ThreeCommits(const Encoder& encode) {
    one = encode({{JournalChange::Kind::Write, "SET.STS", 0, "aaaa", 4},
                  {JournalChange::Kind::Write, "SET.RES", 0, "1", 1}},
                 0);
    two = encode({{JournalChange::Kind::Write, "SET.STS", 4, "bbbb", 8},
                  {JournalChange::Kind::Delete, "SET.RES", 0, "", -1}},
                 static_cast<int64_t>(one.size()));
    three = encode({{JournalChange::Kind::Write, "SET.STS", 0, "cccc", 4}},
                   static_cast<int64_t>(one.size() + two.size()));
  }
};

// The ways a record goes bad: a byte of its payload changed, its length
// field made longer than any commit writes, its head overwritten.
std::string Damaged(std::string record, int how) {
  switch (how) {
    case 0:
      record[record.size() - 2] ^= 1;
      break;
    case 1:
      record.replace(8, 4, U32(0xFFFFFFF0u));
      break;
    default:
      record.replace(0, 6, "garbag");
      break;
  }
  return record;
}

TEST(JournalRecover, ATornTailIsDroppedAndTheWholeRecordsReplayed) {
  // The third record torn (cut, damaged, or only its magic written) and
  // nothing of its generation after it: the file ends as the second left
  // it, whatever it held before, and the journal is gone.
  for (const Encoder& encode : {kCurrent, kSecond}) {
    const ThreeCommits r(encode);
    for (const std::string& tail :
         {r.three.substr(0, r.three.size() - 1), Damaged(r.three, 0), Damaged(r.three, 1),
          Damaged(r.three, 2), std::string("VLJ1"), std::string("VLJ3")}) {
      testing_support::TempFolder folder;
      folder.Write("SET.STS", "stale bytes of an older write");
      folder.Write("SET.RES", "x");
      folder.Write(".SET.STJ", r.one + r.two + tail + std::string(64, '\0'));
      int replayed = 0;
      ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
      EXPECT_EQ(replayed, 2);
      EXPECT_EQ(folder.Read("SET.STS"), "aaaabbbb");
      EXPECT_FALSE(folder.Exists("SET.RES"));
      EXPECT_FALSE(folder.Exists(".SET.STJ"));
    }
  }
}

TEST(JournalRecover, ADamagedRecordWithWholeOnesAfterItIsRefusedAndNothingWritten) {
  // The middle record damaged and a whole one of its generation after it:
  // the set is refused with the journal named, every file keeps its bytes
  // and the journal stays for the user.
  for (const Encoder& encode : {kCurrent, kSecond}) {
    const ThreeCommits r(encode);
    for (int how = 0; how < 3; ++how) {
      SCOPED_TRACE("damage " + std::to_string(how));
      testing_support::TempFolder folder;
      folder.Write("SET.STS", "aaaabbbbcc");
      folder.Write("SET.RES", "x");
      const std::string journal = r.one + Damaged(r.two, how) + r.three + std::string(64, '\0');
      folder.Write(".SET.STJ", journal);
      int replayed = 0;
      const platform::Status st = platform::Journal::Recover(folder.Path(".SET.STJ"), replayed);
      ASSERT_FALSE(st.ok());
      EXPECT_EQ(st.code(), platform::kJournalDamaged);
      EXPECT_NE(st.message().find(".SET.STJ"), std::string::npos) << st.message();
      EXPECT_EQ(replayed, 0);
      EXPECT_EQ(folder.Read("SET.STS"), "aaaabbbbcc");
      EXPECT_EQ(folder.Read("SET.RES"), "x");
      EXPECT_EQ(folder.Read(".SET.STJ"), journal);
    }
  }
}

// The bytes of a totals file as a game leaves them: counters of a few
// bytes among long stretches of zeros, `n` of them.
std::string MostlyZeros(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; i += 1 + random() % 23)
    bytes[i] = static_cast<char>(1 + random() % 255);
  return bytes;
}

// CRC-32C, bit by bit: a record made by hand gets a checksum of its own.
uint32_t SlowCrc32c(std::string_view bytes, uint32_t crc = 0) {
  crc = ~crc;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A record of the current format of generation 1 around `payload`.
std::string RecordAround(const std::string& payload) {
  const std::string generation = U32(1), durableEnd = U64(0);
  const uint32_t crc = SlowCrc32c(payload, SlowCrc32c(durableEnd, SlowCrc32c(generation)));
  return "VLJ3" + generation + U32(static_cast<uint32_t>(payload.size())) + U32(crc) + durableEnd +
         payload;
}

// One packed write ("Z") or patch ("P") of `path` at 0 as a payload:
// `unpacked` bytes from the groups given (each a mask and the bytes it
// names).
std::string PackedPayload(uint32_t unpacked, const std::string& groups, const char* kind = "Z") {
  const std::string bytes = U32(unpacked) + groups;
  return U32(1) + kind + std::string("\x07\x00", 2) + "SET.STB" + U64(0) + U64(unpacked) +
         U32(static_cast<uint32_t>(bytes.size())) + bytes;
}

TEST(JournalRecord, LongWritesOfMostlyZerosArePackedAndReplayedByteForByte) {
  // Lengths about the groups of 64: one short of a group, a group's edge,
  // a last group of one byte, a long file; and a write of no zeros at all.
  // Packed by the processor, and a byte at a time: the same records.
  std::map<size_t, std::string> records;
  for (const bool portable : {false, true})
    for (const size_t n : {size_t{255}, size_t{256}, size_t{320}, size_t{321}, size_t{100003}}) {
      SCOPED_TRACE("length " + std::to_string(n) + (portable ? ", a byte at a time" : ""));
      platform::UsePortablePacking(portable);
      const std::string first = MostlyZeros(n, static_cast<unsigned>(n));
      std::string second = MostlyZeros(n / 2 + 7, 3);
      second.back() = '\x01';
      const std::string dense(300, 'x');
      const std::string one = platform::EncodeJournalRecord(
          {{JournalChange::Kind::Write, "SET.STB", 0, first, static_cast<int64_t>(n)}}, 1, 0);
      const std::string two =
          platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STB", 5, second, -1},
                                         {JournalChange::Kind::Write, "SET.STP", 0, dense, 300}},
                                        1, static_cast<int64_t>(one.size()));
      // A long write is shorter packed wherever the processor packs it, and
      // no write is ever longer than as it is.
      platform::UsePortablePacking(false);
      const size_t asItIs = 24 + 4 + 23 + 7 + n;
      EXPECT_LE(one.size(), asItIs);
      if (n >= 256) {
        EXPECT_LT(one.size(), asItIs * 3 / 4);
      }
      if (portable) {
        EXPECT_EQ(one + two, records[n]);
      } else {
        records[n] = one + two;
      }
      testing_support::TempFolder folder;
      folder.Write("SET.STB", std::string(n + 40, 'q'));
      folder.Write(".SET.STJ", one + two + std::string(64, '\0'));
      int replayed = 0;
      ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
      EXPECT_EQ(replayed, 2);
      std::string expected = first;
      expected.replace(5, second.size(), second);
      EXPECT_EQ(folder.Read("SET.STB"), expected);
      EXPECT_EQ(folder.Read("SET.STP"), dense);
    }
}

TEST(JournalRecord, APackedWriteIsReadAsTheFormatSaysOrRefusedAsDamage) {
  // Made by hand, so that every machine reads them: 70 bytes, "A" at 1 and
  // "BC" at 62 and 63 of the first group, "D" at 69 (the last of the second).
  // A packed write leaves zeros between them; a patch leaves the file's
  // bytes ("old", then the zeros past its end).
  const std::string groups =
      U64((1ull << 1) | (1ull << 62) | (1ull << 63)) + "ABC" + U64(1ull << 5) + "D";
  std::string expected(70, '\0');
  expected[1] = 'A', expected[62] = 'B', expected[63] = 'C', expected[69] = 'D';
  std::string patched = expected;
  patched[0] = 'o', patched[2] = 'd';
  // A patch is runs of bytes left as they are and bytes patched; the groups
  // of these name the words of eight bytes that have bytes set (the first
  // and the last word of the first group, the first of the second), then
  // the masks of those words.
  const auto patchGroups = [](const std::string& secondHead) {
    return U32(0) + U32(70) + std::string("\x81\x02\xC0", 3) + "ABC" + secondHead + "D";
  };
  const std::string patch = patchGroups(std::string("\x01\x20", 2));
  // The same as two runs: the first group, then byte 69 after five left.
  const std::string twoRuns = U32(0) + U32(64) + std::string("\x81\x02\xC0", 3) + "ABC" + U32(5) +
                              U32(1) + std::string("\x01\x01", 2) + "D";
  struct Case {
    const char* what;
    std::string payload;
    bool good;
    const std::string* result = nullptr;  // none: `expected`
  };
  const Case cases[] = {
      {"as the format says", PackedPayload(70, groups), true},
      {"a patch as the format says", PackedPayload(70, patch, "P"), true, &patched},
      {"a patch of two runs", PackedPayload(70, twoRuns, "P"), true, &patched},
      {"a patch whose runs pass the bytes it covers", PackedPayload(69, twoRuns, "P"), false},
      {"a patch with a run cut short", PackedPayload(70, twoRuns + U32(0), "P"), false},
      {"a patch with a byte that the masks name missing",
       PackedPayload(70, patch.substr(0, patch.size() - 1), "P"), false},
      {"a patch naming a word past the last byte",
       PackedPayload(70, patchGroups(std::string("\x03\x20\x01", 3)), "P"), false},
      {"a patch naming a word with no byte set",
       PackedPayload(70, patchGroups(std::string("\x01\x00", 2)), "P"), false},
      {"a patch of more bytes than a commit writes", PackedPayload(0xFFFFFFF0u, patch, "P"), false},
      {"a byte that the mask names missing", PackedPayload(70, groups.substr(0, groups.size() - 1)),
       false},
      {"a byte too many", PackedPayload(70, groups + "E"), false},
      {"a mask bit past the last byte", PackedPayload(69, groups), false},
      {"more bytes than a commit writes", PackedPayload(0xFFFFFFF0u, groups), false},
      {"no mask for the second group", PackedPayload(70, groups.substr(0, 11)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    folder.Write("SET.STB", "old");
    folder.Write("SET.STS", "0000");
    const std::string one = RecordAround(c.payload);
    // The next record says the first was on disk: a first that does not
    // read is damage, not a torn tail.
    const std::string two =
        platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 0, "next", 4}}, 1,
                                      static_cast<int64_t>(one.size()));
    folder.Write(".SET.STJ", one + two + std::string(64, '\0'));
    int replayed = 0;
    const platform::Status st = platform::Journal::Recover(folder.Path(".SET.STJ"), replayed);
    if (c.good) {
      ASSERT_TRUE(st.ok()) << st.message();
      EXPECT_EQ(folder.Read("SET.STB"), c.result ? *c.result : expected);
      EXPECT_EQ(folder.Read("SET.STS"), "next");
    } else {
      ASSERT_FALSE(st.ok());
      EXPECT_EQ(st.code(), platform::kJournalDamaged);
      EXPECT_EQ(folder.Read("SET.STB"), "old");
      EXPECT_EQ(folder.Read("SET.STS"), "0000");
    }
  }
}

TEST(JournalRecover, AHoleIsDamageOnlyWhenALaterRecordWasWrittenAfterItWasOnDisk) {
  // Zeros where the second record was (a power loss that kept a later page
  // and not this one) and a whole third record: when the third says its
  // generation was on disk only up to the hole, the hole is the torn tail
  // of that power loss; when it says the disk held more, the hole is damage.
  const std::string one =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 0, "aaaa", 4}}, 1, 0);
  const std::string two =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 4, "bbbb", 8}}, 1, 0);
  const int64_t hole = static_cast<int64_t>(one.size());
  struct Case {
    int64_t durableEnd;  // of the third record
    bool damaged;
  };
  for (const Case& c : {Case{0, false}, Case{hole, false}, Case{hole + 1, true}}) {
    SCOPED_TRACE(c.durableEnd);
    const std::string three = platform::EncodeJournalRecord(
        {{JournalChange::Kind::Write, "SET.STS", 0, "cccc", 4}}, 1, c.durableEnd);
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "old");
    folder.Write(".SET.STJ", one + std::string(two.size(), '\0') + three);
    int replayed = 0;
    const platform::Status st = platform::Journal::Recover(folder.Path(".SET.STJ"), replayed);
    EXPECT_EQ(st.ok(), !c.damaged) << st.message();
    EXPECT_EQ(folder.Read("SET.STS"), c.damaged ? "old" : "aaaa");
    EXPECT_EQ(folder.Exists(".SET.STJ"), c.damaged);
  }
}

TEST(JournalRecover, AHugeJournalIsReadARecordAtATime) {
  // A killed run's journal lengthened to 3 GiB (zeros the file system does
  // not store) replays its records; so does one whose last record's length
  // field claims 3 GiB (more than a commit writes: a torn tail). Reading
  // either does not take its length in memory.
  const std::string one =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 0, "aaaa", 4}}, 1, 0);
  const std::string two =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 4, "bbbb", 8}}, 1, 0);
  std::string longTwo = two;
  longTwo.replace(8, 4, U32(3u << 30));
  struct Case {
    std::string records;
    int replayed;
    const char* sts;
  };
  for (const Case& c : {Case{one + two, 2, "aaaabbbb"}, Case{one + longTwo, 1, "aaaa"}}) {
    testing_support::TempFolder folder;
    folder.Write(".SET.STJ", c.records);
    ASSERT_EQ(::truncate(folder.Path(".SET.STJ").c_str(), 3LL << 30), 0);
    struct rusage before {};
    ::getrusage(RUSAGE_SELF, &before);
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
    struct rusage after {};
    ::getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(replayed, c.replayed);
    EXPECT_EQ(folder.Read("SET.STS"), c.sts);
    EXPECT_FALSE(folder.Exists(".SET.STJ"));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256L << 10) << "kilobytes";
  }
}

}  // namespace

namespace {

// The journal as a run killed now leaves it: its file copied to `copy`.
void CopyJournal(const testing_support::TempFolder& folder, const std::string& copy) {
  folder.Write(copy, folder.Read(".SET.STJ"));
}

TEST(JournalGeneration, ATornRecordIsCutOffAndNoOldRecordIsReadAfterACheckpoint) {
  // A journal left by a killed run (a record, then a torn one) is continued
  // after its whole records, the torn bytes cut off; a checkpoint keeps the
  // file's length. A killed run's copy replays exactly the commits since the
  // last checkpoint: a record of the generation before, left after the new
  // one, is not replayed, and neither is the torn record.
  testing_support::TempFolder folder;
  const std::string sts = folder.Path("SET.STS");
  const auto put = [&](int64_t at, const std::string& bytes) {
    return std::vector<JournalChange>{
        {JournalChange::Kind::Write, sts, at, bytes, at + static_cast<int64_t>(bytes.size())}};
  };
  folder.Write(".SET.STJ",
               platform::EncodeJournalRecord(put(0, "aaaa"), 1, 0) + "VLJ1 a torn record's bytes");
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  ASSERT_TRUE(journal.Commit(put(4, "bbbb"), false).stored);
  const std::string two = folder.Read(".SET.STJ");
  EXPECT_EQ(two.find("VLJ1"), std::string::npos);
  CopyJournal(folder, ".ONE.STJ");
  ASSERT_TRUE(journal.Checkpoint().ok());
  EXPECT_EQ(folder.Read(".SET.STJ").size(), two.size());
  CopyJournal(folder, ".ZERO.STJ");
  ASSERT_TRUE(journal.Commit(put(0, "cccc"), false).stored);
  CopyJournal(folder, ".TWO.STJ");
  ASSERT_TRUE(journal.Close().ok());
  EXPECT_EQ(folder.Read("SET.STS"), "cccc");
  struct Case {
    const char* journal;
    int replayed;
    const char* sts;
  };
  for (const Case& c :
       {Case{".ONE.STJ", 2, "aaaabbbb"}, Case{".ZERO.STJ", 0, ""}, Case{".TWO.STJ", 1, "cccc"}}) {
    SCOPED_TRACE(c.journal);
    folder.Write("SET.STS", "");
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(c.journal), replayed).ok());
    EXPECT_EQ(replayed, c.replayed);
    EXPECT_EQ(folder.Read("SET.STS"), c.sts);
  }
}

}  // namespace

namespace {

TEST(JournalPending, CommitsLeftForALaterFlushEndAsIfWrittenInTurn) {
  // Commits whose flush comes later, one after another: their flush writes
  // each file once with what they leave of it, and the file ends as if every
  // change were written in turn, whatever a later one replaces or cuts.
  // Across the file's pages too, in any order and overlap, every stretch of
  // changed bytes goes with one write (stretches that meet are one).
  const auto write = [](int64_t at, const std::string& bytes, int64_t length) {
    return JournalChange{JournalChange::Kind::Write, "", at, bytes, length};
  };
  const auto file = [](std::vector<std::pair<int64_t, std::string>> parts) {
    std::string f = "0123456789";
    for (const auto& [at, bytes] : parts) {
      if (f.size() < at + bytes.size()) f.resize(at + bytes.size(), '\0');
      f.replace(static_cast<size_t>(at), bytes.size(), bytes);
    }
    return f;
  };
  const std::string a(10000, 'a'), b(4096, 'b');
  struct Case {
    const char* what;
    std::vector<JournalChange> commits;
    std::string file;
    int writes = 0;  // the writes of the file the flush makes (0: not counted)
  };
  const Case cases[] = {
      {"the same bytes written again", {write(2, "aa", -1), write(2, "bb", -1)}, "01bb456789"},
      {"the length set by the write replaced only", {write(0, "aa", 2), write(0, "bb", -1)}, "bb"},
      {"the length set again later",
       {write(0, "aaaa", 4), write(2, "c", -1), write(0, "bbbb", 6)},
       std::string("bbbb\0\0", 6)},
      {"a part written between",
       {write(0, "aaaa", -1), write(1, "c", -1), write(0, "bbbb", -1)},
       "bbbb456789"},
      {"parts over parts",
       {write(1, "aaaa", -1), write(3, "bbbb", -1), write(0, "c", -1)},
       "caabbbb789"},
      {"two parts joined by a write over the end of one and the start of the other",
       {write(0, "aa", -1), write(4, "bb", -1), write(1, "cccc", -1)},
       "accccb6789"},
      {"a part written over whole, with more on either side",
       {write(3, "aa", -1), write(7, "b", -1), write(2, "ccccccc", -1)},
       "01ccccccc9"},
      {"lengthened, cut, then written past the cut",
       {write(0, "aa", 12), write(0, "", 3), write(5, "x", -1)},
       std::string("aa2\0\0x", 6)},
      {"cut short, then written past the cut",
       {write(0, "ab", 2), write(6, "x", -1)},
       std::string("ab\0\0\0\0x", 7)},
      {"cut between bytes written, then made longer again",
       {write(0, "abcd", -1), write(0, "", 2), write(0, "", 6)},
       std::string("ab\0\0\0\0", 6)},
      {"written past the end, then cut between",
       {write(12, "zz", -1), write(0, "", 11)},
       std::string("0123456789\0", 11)},
      {"removed between",
       {write(0, "aa", -1), JournalChange{JournalChange::Kind::Delete, "", 0, "", -1},
        write(1, "b", -1)},
       std::string("\0b", 2)},
      // Changes far apart in a file are kept apart, not as one stretch.
      {"parts far apart",
       {write(1, "a", -1), write(100000, "b", -1), write(1, "c", -1), write(99999, "d", -1)},
       "0c23456789" + std::string(99989, '\0') + "db"},
      {"one stretch over three pages, written again across a page's edge",
       {write(0, a, -1), write(4094, "xyzw", -1)},
       file({{0, a}, {4094, "xyzw"}}),
       1},
      {"two stretches that meet at a page's edge",
       {write(4090, "cccccc", -1), write(4096, "dd", -1)},
       file({{4090, "ccccccdd"}}),
       1},
      {"the later page first", {write(4096, "e", -1), write(0, b, -1)}, file({{0, b + "e"}}), 1},
      {"a byte left between, at a page's edge",
       {write(4090, "fffff", -1), write(4096, "g", -1)},
       file({{4090, "fffff"}, {4096, "g"}}),
       2},
      {"written after a gap, then cut within it",
       {write(70, "xyz", -1), write(0, "", 72)},
       file({{70, "xy"}}),
       1},
      {"pages apart, each written twice",
       {write(5, "h", -1), write(20000, "ii", -1), write(5, "j", -1), write(20001, "k", -1)},
       file({{5, "j"}, {20000, "ik"}}),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "0123456789");
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    for (JournalChange change : c.commits) {
      change.path = folder.Path("SET.STS");
      ASSERT_TRUE(journal.Commit({change}, false).stored);
    }
    // The steps of the file alone: its writes (and any change of its length).
    platform::InjectJournalFault(0, platform::JournalFault::Fail, EIO, "SET.STS");
    ASSERT_TRUE(journal.ApplyPending().ok());
    if (c.writes > 0) {
      EXPECT_EQ(platform::JournalStepsTaken(), c.writes);
    }
    platform::ClearJournalFault();
    EXPECT_EQ(folder.Read("SET.STS"), c.file);
    ASSERT_TRUE(journal.Close().ok());
  }
}

TEST(JournalPending, ManyChangesOverAFewPagesEndAsIfWrittenInTurn) {
  // Changes of every size at every place of a few pages of a file, some of
  // them setting its length, in a fixed random order, flushed now and then:
  // the file always ends as if each were written in turn.
  testing_support::TempFolder folder;
  folder.Write("SET.STS", "");
  const std::string sts = folder.Path("SET.STS");
  std::mt19937 random(20240611);
  const auto below = [&](uint32_t n) { return static_cast<int64_t>(random() % n); };
  std::string expected;
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  for (int n = 0; n < 400; ++n) {
    const int64_t at = below(12000), size = below(2) == 0 ? below(70) : below(5000);
    const int64_t length = below(8) == 0 ? below(14000) : -1;
    const std::string bytes(static_cast<size_t>(size), static_cast<char>('a' + n % 26));
    ASSERT_TRUE(
        journal.Commit({{JournalChange::Kind::Write, sts, at, bytes, length}}, false).stored);
    expected.resize(std::max(expected.size(), static_cast<size_t>(at + size)), '\0');
    expected.replace(static_cast<size_t>(at), bytes.size(), bytes);
    if (length >= 0) expected.resize(static_cast<size_t>(length), '\0');
    if (n % 50 == 49) {
      SCOPED_TRACE("after change " + std::to_string(n));
      ASSERT_TRUE(journal.ApplyPending().ok());
      ASSERT_EQ(folder.Read("SET.STS"), expected);
    }
  }
  ASSERT_TRUE(journal.Close().ok());
  EXPECT_EQ(folder.Read("SET.STS"), expected);
}

TEST(JournalPending, ChangesOfTheCallersBytesAreTakenBeforeCommitReturns) {
  // Changes that name bytes the caller keeps (a view) in place of a copy:
  // adjacent, overlapping, one that sets the length, one whose view wins
  // over its own bytes and one whose empty view writes nothing. The caller
  // changes its bytes as soon as each Commit returns; the files, and a
  // replay of the journal, end as the bytes were at the commit.
  for (const bool applyNow : {false, true}) {
    SCOPED_TRACE(applyNow ? "written at once" : "written at the flush");
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "0123456789");
    const std::string sts = folder.Path("SET.STS");
    std::string held = "abcdefgh";
    const auto view = [&](int64_t at, size_t from, size_t n, int64_t length,
                          const std::string& bytes = "") {
      JournalChange c{JournalChange::Kind::Write, sts, at, bytes, length};
      c.view = std::string_view(held).substr(from, n);
      return c;
    };
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    ASSERT_TRUE(journal.Commit({view(0, 0, 4, -1), view(4, 4, 2, -1), view(3, 2, 3, 12)}, applyNow)
                    .status.ok());
    held.assign(held.size(), '#');
    ASSERT_TRUE(
        journal.Commit({view(8, 0, 2, -1, "zz"), view(10, 0, 0, -1, "yy")}, applyNow).status.ok());
    held.assign(held.size(), '!');
    const std::string expected("abccde67##\0\0", 12);
    ASSERT_TRUE(journal.ApplyPending().ok());
    EXPECT_EQ(folder.Read("SET.STS"), expected);
    CopyJournal(folder, ".COPY.STJ");
    ASSERT_TRUE(journal.Close().ok());
    EXPECT_EQ(folder.Read("SET.STS"), expected);
    folder.Write("SET.STS", "0123456789");
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
    EXPECT_EQ(replayed, 2);
    EXPECT_EQ(folder.Read("SET.STS"), expected);
  }
}

}  // namespace

namespace {

TEST(JournalFlush, AFailedFlushIsAnErrorAndNoFileIsWrittenBeforeIt) {
  // A commit left for a later flush returns with its record written. The
  // flush fails: the call that made it (or, for the flush before a wait, the
  // next call) reports it, writes nothing into the files and leaves the
  // journal for Recover, which brings the commits into them.
  using Next = std::function<platform::Status(platform::Journal&, const std::string&)>;
  const struct {
    const char* what;
    Next next;
    int replayed;
  } cases[] = {
      {"a commit written at once",
       [](platform::Journal& j, const std::string& sts) {
         const platform::JournalResult r =
             j.Commit({{JournalChange::Kind::Write, sts, 4, "bbbb", 8}}, true);
         EXPECT_TRUE(r.stored);  // its record went into the journal
         return r.status;
       },
       2},
      {"the next reader", [](platform::Journal& j, const std::string&) { return j.ApplyPending(); },
       1},
      {"a checkpoint", [](platform::Journal& j, const std::string&) { return j.Checkpoint(); }, 1},
      {"the end of the run", [](platform::Journal& j, const std::string&) { return j.Close(); }, 1},
      {"a wait, then a commit",
       [](platform::Journal& j, const std::string& sts) {
         platform::BeforeWaiting();
         const platform::JournalResult r =
             j.Commit({{JournalChange::Kind::Write, sts, 4, "bbbb", 8}}, false);
         EXPECT_FALSE(r.stored);
         return r.status;
       },
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "old");
    const std::string sts = folder.Path("SET.STS");
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    // The journal's own steps: the first record written (and the second
    // one's, for a second commit); then the flush that fails.
    platform::InjectJournalFault(c.replayed == 2 ? 3 : 2, platform::JournalFault::Fail, EIO,
                                 ".SET.STJ");
    {
      platform::Journal journal;
      journal.Attach(folder.Path(".SET.STJ"));
      ASSERT_TRUE(journal.Commit({{JournalChange::Kind::Write, sts, 0, "aaaa", 4}}, false).stored);
      const platform::Status st = c.next(journal, sts);
      EXPECT_FALSE(st.ok());
      EXPECT_NE(st.message().find(std::strerror(EIO)), std::string::npos) << st.message();
      EXPECT_NE(st.message().find(".SET.STJ"), std::string::npos) << st.message();
      EXPECT_EQ(folder.Read("SET.STS"), "old");
      (void)journal.Close();
    }
    platform::ClearJournalFault();
    platform::SetClock(nullptr);
    EXPECT_EQ(folder.Read("SET.STS"), "old");
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
    EXPECT_EQ(replayed, c.replayed);
    EXPECT_EQ(folder.Read("SET.STS"), c.replayed == 2 ? "aaaabbbb" : "aaaa");
  }
}

TEST(JournalFlush, RecordsWaitForTheirFlushAtMostTheirTimeOfPlay) {
  // Commits left for a later flush: the files take nothing until 100 ms of
  // the clock have passed since the oldest record (then the commit that
  // comes writes them all), or until a wait comes first.
  testing_support::TempFolder folder;
  folder.Write("SET.STS", "");
  const std::string sts = folder.Path("SET.STS");
  platform::VirtualClock clock;
  platform::SetClock(&clock);
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  const auto add = [&](const std::string& bytes) {
    return journal.Commit({{JournalChange::Kind::Write, sts, 0, bytes, -1}}, false);
  };
  ASSERT_TRUE(add("a").status.ok());
  clock.Advance(60);
  ASSERT_TRUE(add("ab").status.ok());
  EXPECT_EQ(folder.Read("SET.STS"), "");
  EXPECT_TRUE(journal.Unflushed());
  clock.Advance(40);
  ASSERT_TRUE(add("abc").status.ok());  // 100 ms after the first record
  EXPECT_EQ(folder.Read("SET.STS"), "abc");
  EXPECT_FALSE(journal.Unflushed());
  ASSERT_TRUE(add("abcd").status.ok());
  EXPECT_EQ(folder.Read("SET.STS"), "abc");
  platform::BeforeWaiting();
  EXPECT_EQ(folder.Read("SET.STS"), "abcd");
  EXPECT_FALSE(journal.Unflushed());
  ASSERT_TRUE(journal.Close().ok());
  platform::SetClock(nullptr);
  EXPECT_FALSE(folder.Exists(".SET.STJ"));
}

TEST(JournalFlush, AFailedFolderFlushIsTheErrorOfTheCommitThatCreatedTheJournal) {
  // The journal's name must be on disk before a record in it counts: when
  // its folder cannot be flushed the commit is not made.
  testing_support::TempFolder folder;
  folder.Write("SET.STS", "old");
  const std::string sts = folder.Path("SET.STS");
  platform::InjectJournalFault(1, platform::JournalFault::Fail, EIO);  // the folder's flush
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  const platform::JournalResult r =
      journal.Commit({{JournalChange::Kind::Write, sts, 0, "aaaa", 4}}, true);
  platform::ClearJournalFault();
  EXPECT_FALSE(r.stored);
  EXPECT_NE(r.status.message().find(std::strerror(EIO)), std::string::npos) << r.status.message();
  EXPECT_EQ(folder.Read("SET.STS"), "old");
  // The next commit creates nothing anew and holds.
  ASSERT_TRUE(journal.Commit({{JournalChange::Kind::Write, sts, 0, "bbbb", 4}}, true).stored);
  EXPECT_EQ(folder.Read("SET.STS"), "bbbb");
  ASSERT_TRUE(journal.Close().ok());
}

TEST(JournalFlush, WhereverTheWritingFailsRecoverLeavesTheFilesAsTheStoredCommitsInTurn) {
  // Commits of two files left for a later flush, whose changes replace, cut
  // and remove what the earlier ones wrote. Each step of the run fails in
  // its turn (that step alone, or every step from it on as in a crash): a
  // commit whose record was not written counts for nothing, and Recover
  // brings the files to what the stored commits, written in turn, leave.
  using Commit = std::vector<JournalChange>;
  const auto write = [](const char* file, int64_t at, const std::string& bytes, int64_t length) {
    return JournalChange{JournalChange::Kind::Write, file, at, bytes, length};
  };
  const JournalChange removeB{JournalChange::Kind::Delete, "SET.STB", 0, "", -1};
  const std::vector<Commit> commits = {
      {write("SET.STS", 0, "aaaa", 4), write("SET.STB", 0, "1111", 4)},
      {write("SET.STS", 2, "bbbb", 6), write("SET.STB", 8, "22", -1)},
      {write("SET.STS", 0, "c", 2), removeB},
      {write("SET.STB", 1, "3", -1), write("SET.STS", 5, "dd", -1)},  // after the flush
      {write("SET.STS", 1, "eeee", -1), write("SET.STB", 0, "", 1)},
  };
  constexpr size_t kFlushedBefore = 3;
  // The files as the commits written in turn leave them (absent: nullopt).
  using Files = std::map<std::string, std::optional<std::string>>;
  const auto inTurn = [](Files files, const Commit& commit) {
    for (const JournalChange& c : commit) {
      std::optional<std::string>& file = files[c.path];
      if (c.kind == JournalChange::Kind::Delete) {
        file.reset();
        continue;
      }
      std::string bytes = file.value_or("");
      const size_t end = static_cast<size_t>(c.offset) + c.bytes.size();
      if (bytes.size() < end) bytes.resize(end, '\0');
      bytes.replace(static_cast<size_t>(c.offset), c.bytes.size(), c.bytes);
      if (c.length >= 0) bytes.resize(static_cast<size_t>(c.length), '\0');
      file = bytes;
    }
    return files;
  };
  const Files before = {{"SET.STS", "old bytes"}, {"SET.STB", std::nullopt}};
  // The run: the steps it takes, and the commits it stored.
  const auto run = [&](testing_support::TempFolder& folder) {
    std::vector<bool> stored;
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    for (size_t k = 0; k < commits.size(); ++k) {
      if (k == kFlushedBefore) (void)journal.ApplyPending();
      Commit commit = commits[k];
      for (JournalChange& c : commit) c.path = folder.Path(c.path);
      stored.push_back(journal.Commit(commit, false).stored);
    }
    (void)journal.Close();
    return stored;
  };
  int steps = 0;
  {
    testing_support::TempFolder folder;
    folder.Write("SET.STS", *before.at("SET.STS"));
    platform::InjectJournalFault(0, platform::JournalFault::Fail);
    const std::vector<bool> stored = run(folder);
    steps = platform::JournalStepsTaken();
    platform::ClearJournalFault();
    ASSERT_EQ(stored, std::vector<bool>(commits.size(), true));
    Files expected = before;
    for (const Commit& c : commits) expected = inTurn(expected, c);
    EXPECT_EQ(folder.Read("SET.STS"), *expected.at("SET.STS"));
    EXPECT_EQ(folder.Read("SET.STB"), *expected.at("SET.STB"));
  }
  ASSERT_GT(steps, 10);
  for (const platform::JournalFault kind :
       {platform::JournalFault::Fail, platform::JournalFault::Crash}) {
    for (int n = 1; n <= steps; ++n) {
      SCOPED_TRACE((kind == platform::JournalFault::Crash ? "a crash at step " : "step ") +
                   std::to_string(n));
      testing_support::TempFolder folder;
      folder.Write("SET.STS", *before.at("SET.STS"));
      platform::InjectJournalFault(n, kind, EIO);
      const std::vector<bool> stored = run(folder);
      platform::ClearJournalFault();
      int replayed = 0;
      ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
      Files expected = before;
      for (size_t k = 0; k < commits.size(); ++k)
        if (stored[k]) expected = inTurn(expected, commits[k]);
      for (const auto& [name, bytes] : expected) {
        ASSERT_EQ(folder.Exists(name), bytes.has_value()) << name;
        if (bytes) {
          EXPECT_EQ(folder.Read(name), *bytes) << name;
        }
      }
      EXPECT_FALSE(folder.Exists(".SET.STJ"));
    }
  }
}

}  // namespace

namespace {

// --- A power loss ----------------------------------------------------------------------

// The commits of a run in the folder, commit `n` made by `commit`, with the
// power lost after commit `lossAfter` (every write not yet flushed undone);
// then the journal's Recover.
void PlayToAPowerLoss(const testing_support::TempFolder& folder, int lossAfter,
                      const std::function<void(platform::Journal&, int)>& commit) {
  platform::VirtualClock clock;
  platform::SetClock(&clock);
  platform::StartPowerLossModel();
  {
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    for (int n = 1; n <= lossAfter && !testing::Test::HasFatalFailure(); ++n) commit(journal, n);
    platform::PowerLoss();
  }
  platform::SetClock(nullptr);
  int replayed = 0;
  ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
}

TEST(JournalPowerLoss, EveryWriteSinceTheLastFlushLostLeavesAWholeSetAfterRecover) {
  // Commits of two files that must agree (each commit adds one record to
  // both), flushed at waits now and then; the power fails after commit n:
  // every write not yet flushed is lost. Recover then finds every commit up
  // to the last flush at least, and both files always agree.
  constexpr int kCommits = 12;
  for (int lossAfter = 1; lossAfter <= kCommits; ++lossAfter) {
    SCOPED_TRACE("power lost after commit " + std::to_string(lossAfter));
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "");
    int flushedCommits = 0;
    PlayToAPowerLoss(folder, lossAfter, [&](platform::Journal& journal, int n) {
      const std::string record(8, static_cast<char>('a' + n));
      const int64_t at = (n - 1) * 8;
      ASSERT_TRUE(
          journal
              .Commit({{JournalChange::Kind::Write, folder.Path("SET.STS"), at, record, at + 8},
                       {JournalChange::Kind::Write, folder.Path("SET.STB"), at, record, at + 8}},
                      false)
              .status.ok());
      if (n % 3 == 0) {
        platform::BeforeWaiting();  // a pause of play: the journal flushed
        flushedCommits = n;
      }
    });
    ASSERT_FALSE(HasFatalFailure());
    const std::string sts = folder.Exists("SET.STS") ? folder.Read("SET.STS") : "";
    const std::string stb = folder.Exists("SET.STB") ? folder.Read("SET.STB") : "";
    EXPECT_EQ(sts, stb);
    EXPECT_EQ(sts.size() % 8, 0u);
    EXPECT_GE(static_cast<int>(sts.size() / 8), flushedCommits);
    for (size_t k = 0; k < sts.size(); ++k)
      ASSERT_EQ(sts[k], static_cast<char>('a' + 1 + k / 8)) << k;
  }
}

}  // namespace

namespace {

TEST(JournalPowerLoss, AJournalClosedJustBeforeAPowerLossOpensToAWholeSet) {
  // The run ends: the close writes the files to disk and removes the
  // journal, and the power fails before the removal is on disk. The journal
  // comes back with its whole records, whose replay writes what the files
  // already hold; a file removed in turn before the close (the restart
  // files of a schedule played to its end) is not made anew.
  for (const bool removeInTurn : {false, true}) {
    SCOPED_TRACE(removeInTurn ? "a file removed before the close" : "commits only");
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "");
    const std::string sts = folder.Path("SET.STS"), res = folder.Path("SET.RES");
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    platform::StartPowerLossModel();
    constexpr int kCommits = 4;
    std::string expected;
    {
      platform::Journal journal;
      journal.Attach(folder.Path(".SET.STJ"));
      for (int n = 1; n <= kCommits; ++n) {
        const std::string record(8, static_cast<char>('a' + n));
        const int64_t at = static_cast<int64_t>(expected.size());
        expected += record;
        ASSERT_TRUE(journal
                        .Commit({{JournalChange::Kind::Write, sts, at, record, at + 8},
                                 {JournalChange::Kind::Write, res, 0, std::to_string(n), 1}},
                                n % 2 == 0)
                        .status.ok());
      }
      if (removeInTurn) {
        ASSERT_TRUE(journal.RemoveInTurn({res}).ok());
      }
      ASSERT_TRUE(journal.Close().ok());
      platform::PowerLoss();
    }
    platform::SetClock(nullptr);
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
    EXPECT_EQ(replayed, removeInTurn ? 0 : kCommits);
    EXPECT_EQ(folder.Read("SET.STS"), expected);
    ASSERT_EQ(folder.Exists("SET.RES"), !removeInTurn);
    if (!removeInTurn) {
      EXPECT_EQ(folder.Read("SET.RES"), std::to_string(kCommits));
    }
    EXPECT_FALSE(folder.Exists(".SET.STJ"));
  }
}

}  // namespace

namespace {

TEST(JournalRemoval, ACheckpointAfterFilesRemovedInTurnFlushesTheirFolderNoMore) {
  // The files' folder was flushed right after their removal: the checkpoint
  // that follows (the close of a finished schedule) has no name of theirs
  // to make durable, and a slow disk pays for every flush.
  testing_support::TempFolder folder;
  const std::string res = folder.Path("SET.RES"), sts = folder.Path("SET.STS");
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  ASSERT_TRUE(journal
                  .Commit({{JournalChange::Kind::Write, res, 0, "1", 1},
                           {JournalChange::Kind::Write, sts, 0, "game", 4}})
                  .status.ok());
  ASSERT_TRUE(journal.RemoveInTurn({res}).ok());
  platform::InjectJournalFault(1, platform::JournalFault::Fail, EIO,
                               platform::SplitFolder(res).first);
  EXPECT_TRUE(journal.Checkpoint().ok());
  platform::ClearJournalFault();
  EXPECT_FALSE(folder.Exists("SET.RES"));
  EXPECT_EQ(folder.Read("SET.STS"), "game");
  EXPECT_TRUE(journal.Close().ok());
}

}  // namespace

namespace {

// --- The record written from its pieces -----------------------------------------------

TEST(JournalRecord, ACommitWritesTheRecordItsChangesEncodeTo) {
  // Changes short and long (the long ones written from the caller's bytes,
  // not copied), empty ones and removals, more of them than one write of
  // the system takes pieces: the journal holds the record byte for byte as
  // it is encoded, and a replay writes every change.
  testing_support::TempFolder folder;
  std::vector<JournalChange> changes;
  std::string expected;
  for (int i = 0; i < 3300; ++i) {
    const size_t n = i % 3 == 0 ? 2048 + i % 100 : i % 3 == 1 ? static_cast<size_t>(i % 50) : 2047;
    const std::string bytes(n, static_cast<char>('a' + i % 26));
    changes.push_back(
        {JournalChange::Kind::Write, "SET.STF", static_cast<int64_t>(expected.size()), bytes, -1});
    expected += bytes;
  }
  changes.push_back({JournalChange::Kind::Delete, "SET.RES", 0, "", -1});
  changes.push_back({JournalChange::Kind::Write, "SET.STS", 0, "", 0});
  std::vector<JournalChange> named = changes;
  for (JournalChange& c : named) c.path = folder.Path(c.path);
  folder.Write("SET.RES", "place");
  {
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    ASSERT_TRUE(journal.Commit(named, false).status.ok());
    EXPECT_EQ(folder.Read(".SET.STJ"), platform::EncodeJournalRecord(changes, 1, 0));
    CopyJournal(folder, ".COPY.STJ");
    ASSERT_TRUE(journal.Close().ok());
  }
  EXPECT_EQ(folder.Read("SET.STF"), expected);
  folder.Write("SET.STF", "");
  folder.Write("SET.RES", "place");
  int replayed = 0;
  ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
  EXPECT_EQ(replayed, 1);
  EXPECT_EQ(folder.Read("SET.STF"), expected);
  EXPECT_FALSE(folder.Exists("SET.RES"));
  EXPECT_EQ(folder.Read("SET.STS"), "");
}

// --- A file written whole at every commit ---------------------------------------------

// A table's file of 40 records of 25 bytes, record `k` of version `v`.
std::string TableBytes(int version, int changedRecords = 2) {
  std::string bytes;
  for (int k = 0; k < 40; ++k) {
    const int v = k < changedRecords ? version : 0;
    bytes += std::string(20, static_cast<char>('A' + k % 26)) + std::to_string(10000 + v);
  }
  return bytes;
}

JournalChange WholeWrite(const std::string& path, const std::string& bytes) {
  JournalChange c{JournalChange::Kind::Write, path, 0, bytes, static_cast<int64_t>(bytes.size())};
  c.onlyWhatDiffers = true;
  return c;
}

TEST(JournalWholeFile, ACommitRecordsOnlyTheBytesThatDifferFromTheLastOne) {
  // The rotation table of a run, written whole after every game (its bytes
  // the change's own or, every other game, the caller's, changed as soon as
  // the commit returns): the first commit records it whole, the next ones
  // only the records that changed, and the file, and a replay of the
  // journal over the file as it was, end as the last commit wrote it.
  testing_support::TempFolder folder;
  folder.Write("SET.ROT", "an earlier run's table");
  const std::string rot = folder.Path("SET.ROT");
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  std::vector<int64_t> grew;
  int64_t size = 0;
  std::string held;
  for (int game = 1; game <= 4; ++game) {
    JournalChange change = WholeWrite(rot, TableBytes(game));
    if (game % 2 == 0) {
      held = change.bytes;
      change.bytes = "not these";
      change.view = held;
    }
    ASSERT_TRUE(journal.Commit({change}, false).status.ok());
    held.assign(held.size(), '#');
    const int64_t now = platform::FileSize(folder.Path(".SET.STJ")).value_or(0);
    grew.push_back(now - size);
    size = now;
  }
  EXPECT_GT(grew[0], 1000);
  for (size_t k = 1; k < grew.size(); ++k) EXPECT_LT(grew[k], 100) << k;
  CopyJournal(folder, ".COPY.STJ");
  ASSERT_TRUE(journal.ApplyPending().ok());
  EXPECT_EQ(folder.Read("SET.ROT"), TableBytes(4));
  ASSERT_TRUE(journal.Close().ok());
  folder.Write("SET.ROT", "an earlier run's table");
  int replayed = 0;
  ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
  EXPECT_EQ(replayed, 4);
  EXPECT_EQ(folder.Read("SET.ROT"), TableBytes(4));
}

TEST(JournalWholeFile, AfterAnythingElseTouchesTheFileTheNextCommitWritesItWhole) {
  // Between two whole writes of the same table, something the journal's
  // last whole write does not account for: the next whole write must leave
  // the file exactly as it says, not only the bytes that differ from the
  // write before.
  enum class Between {
    Nothing,
    PlainWrite,
    Removal,
    RemovedInTurn,
    OtherRun,
    FailedCommit,
    FailedFlush,
    ShorterFile,
    WithAnotherChange
  };
  struct Case {
    const char* what;
    Between between;
  };
  const Case cases[] = {
      {"nothing", Between::Nothing},
      {"a write of some of its bytes", Between::PlainWrite},
      {"its removal in a commit", Between::Removal},
      {"its removal in turn", Between::RemovedInTurn},
      {"another run that wrote it", Between::OtherRun},
      {"a commit that was not stored", Between::FailedCommit},
      {"a flush that failed", Between::FailedFlush},
      {"a whole write of another length", Between::ShorterFile},
      {"whole writes and another change in one commit", Between::WithAnotherChange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    const std::string rot = folder.Path("SET.ROT"), sts = folder.Path("SET.STS");
    const std::string journalPath = folder.Path(".SET.STJ");
    auto journal = std::make_unique<platform::Journal>();
    journal->Attach(journalPath);
    ASSERT_TRUE(journal->Commit({WholeWrite(rot, TableBytes(1))}).status.ok());
    switch (c.between) {
      case Between::Nothing:
        break;
      case Between::PlainWrite:
        ASSERT_TRUE(journal->Commit({{JournalChange::Kind::Write, rot, 3, "xyz", -1}}).status.ok());
        break;
      case Between::Removal:
        ASSERT_TRUE(journal->Commit({{JournalChange::Kind::Delete, rot, 0, "", -1}}).status.ok());
        break;
      case Between::RemovedInTurn:
        ASSERT_TRUE(journal->RemoveInTurn({rot}).ok());
        break;
      case Between::OtherRun:
        ASSERT_TRUE(journal->Close().ok());
        folder.Write("SET.ROT", TableBytes(2, 40));
        journal = std::make_unique<platform::Journal>();
        journal->Attach(journalPath);
        break;
      case Between::FailedCommit:
        // The record of the game is not written: the file keeps the first
        // table, but the journal may not count on the one it was given.
        platform::InjectJournalFault(1, platform::JournalFault::Fail, EIO, ".SET.STJ");
        EXPECT_FALSE(journal->Commit({WholeWrite(rot, TableBytes(2, 40))}).stored);
        platform::ClearJournalFault();
        break;
      case Between::FailedFlush:
        // The record is stored, its flush fails: the journal is left for the
        // next run to finish, and that run writes the file whole again.
        platform::InjectJournalFault(2, platform::JournalFault::Fail, EIO, ".SET.STJ");
        EXPECT_FALSE(journal->Commit({WholeWrite(rot, TableBytes(2, 40))}).status.ok());
        platform::ClearJournalFault();
        (void)journal->Close();
        {
          int replayed = 0;
          ASSERT_TRUE(platform::Journal::Recover(journalPath, replayed).ok());
        }
        EXPECT_EQ(folder.Read("SET.ROT"), TableBytes(2, 40));
        journal = std::make_unique<platform::Journal>();
        journal->Attach(journalPath);
        break;
      case Between::ShorterFile:
        ASSERT_TRUE(
            journal->Commit({WholeWrite(rot, TableBytes(2, 40).substr(0, 500))}).status.ok());
        break;
      case Between::WithAnotherChange:
        ASSERT_TRUE(journal
                        ->Commit({WholeWrite(rot, TableBytes(2, 40).substr(0, 500)),
                                  {JournalChange::Kind::Write, rot, 3, "xyz", -1},
                                  WholeWrite(rot, TableBytes(1))})
                        .status.ok());
        break;
    }
    ASSERT_TRUE(journal
                    ->Commit({WholeWrite(rot, TableBytes(2)),
                              {JournalChange::Kind::Write, sts, 0, "game", 4}})
                    .status.ok());
    EXPECT_EQ(folder.Read("SET.ROT"), TableBytes(2));
    CopyJournal(folder, ".COPY.STJ");
    ASSERT_TRUE(journal->Close().ok());
    EXPECT_EQ(folder.Read("SET.ROT"), TableBytes(2));
  }
}

TEST(JournalWholeFile, APowerLossLeavesTheTableOfACommitFlushed) {
  // Whole writes of a table, each changing a few records, flushed at waits
  // now and then and at a checkpoint; the power fails after commit n.
  // Recover brings the table to exactly one commit's, the last flushed one
  // or a later one.
  constexpr int kCommits = 9;
  for (int lossAfter = 1; lossAfter <= kCommits; ++lossAfter) {
    SCOPED_TRACE("power lost after commit " + std::to_string(lossAfter));
    testing_support::TempFolder folder;
    folder.Write("SET.ROT", TableBytes(0, 40));
    const std::string rot = folder.Path("SET.ROT");
    int flushed = 0;
    PlayToAPowerLoss(folder, lossAfter, [&](platform::Journal& journal, int n) {
      // Records of the first n clubs change: a stretch that grows.
      ASSERT_TRUE(journal.Commit({WholeWrite(rot, TableBytes(n, n))}, false).status.ok());
      if (n % 3 == 0) {
        platform::BeforeWaiting();
        flushed = n;
      }
      if (n == 4) {
        ASSERT_TRUE(journal.Checkpoint().ok());
        flushed = n;
      }
    });
    ASSERT_FALSE(HasFatalFailure());
    const std::string table = folder.Read("SET.ROT");
    bool known = false;
    for (int n = flushed; n <= lossAfter && !known; ++n)
      known = table == (n == 0 ? TableBytes(0, 40) : TableBytes(n, n));
    EXPECT_TRUE(known) << table;
  }
}

}  // namespace

namespace {

// --- Some records of a file whose bytes are known ----------------------------------------

// A record of a totals table: a key of 20 letters, then five counters of
// four bytes, most of them zero.
std::string TotalsRecord(int player, uint32_t games) {
  std::string key = "PLAYER " + std::to_string(1000 + player);
  key.resize(20, ' ');
  return key + U32(games) + U32(games * 3) + U32(0) + U32(0) + U32(games % 7);
}
constexpr size_t kTotalsRecord = 40;

JournalChange SomeRecords(const std::string& path, size_t at, std::string bytes,
                          int64_t length = -1) {
  JournalChange c{JournalChange::Kind::Write, path, static_cast<int64_t>(at), std::move(bytes),
                  length};
  c.onlyWhatDiffers = true;
  return c;
}

// The file as a change leaves it.
void WriteInto(std::string& file, const JournalChange& c) {
  const auto at = static_cast<size_t>(c.offset);
  const std::string_view bytes = c.Bytes();
  if (file.size() < at + bytes.size()) file.resize(at + bytes.size(), '\0');
  file.replace(at, bytes.size(), bytes);
  if (c.length >= 0) file.resize(static_cast<size_t>(c.length), '\0');
}

TEST(JournalKnownFile, SomeRecordsAreRecordedAsWhatDiffersAndReplayOverEveryEarlierState) {
  // A totals table written whole once, then game after game: a few records
  // with their counters raised, now and then a player put in (every record
  // after him moved by one) and once the last record cut off. Each game's
  // record holds little more than the bytes that changed; the file ends as
  // the last game left it. The journal as a run killed after any game leaves
  // it, replayed over the file as that game or any earlier one left it (the
  // flush before the kill), makes the file that game's.
  // Both ways of making the patches make the same records.
  std::vector<std::string> journals[2];
  for (const bool portable : {false, true}) {
    SCOPED_TRACE(portable ? "patches made a byte at a time" : "patches made by the processor");
    platform::UsePortablePacking(portable);
    testing_support::TempFolder folder;
    const std::string stb = folder.Path("SET.STB");
    std::vector<std::string> states = {"an earlier run's table"};
    folder.Write("SET.STB", states[0]);
    std::vector<uint32_t> games(60, 0);
    std::vector<int> players(60);
    for (int k = 0; k < 60; ++k) players[static_cast<size_t>(k)] = 2 * k;
    const auto tableBytes = [&] {
      std::string bytes;
      for (size_t k = 0; k < players.size(); ++k) bytes += TotalsRecord(players[k], games[k]);
      return bytes;
    };
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    EXPECT_FALSE(journal.KnowsBytesOf(stb));
    ASSERT_TRUE(
        journal.Commit({SomeRecords(stb, 0, tableBytes(), 60 * kTotalsRecord)}).status.ok());
    states.push_back(tableBytes());
    std::vector<std::string> killed = {"", folder.Read(".SET.STJ")};
    EXPECT_TRUE(journal.KnowsBytesOf(stb));
    std::mt19937 random(7);
    int64_t size = platform::FileSize(folder.Path(".SET.STJ")).value_or(0);
    for (int game = 1; game <= 14; ++game) {
      SCOPED_TRACE("game " + std::to_string(game));
      std::vector<JournalChange> changes;
      if (game % 4 == 0) {
        // A player put in: his record and every one after it.
        const size_t at = random() % players.size();
        players.insert(players.begin() + static_cast<std::ptrdiff_t>(at), 2 * game + 1);
        games.insert(games.begin() + static_cast<std::ptrdiff_t>(at), 1);
        const std::string bytes = tableBytes();
        changes.push_back(SomeRecords(stb, at * kTotalsRecord, bytes.substr(at * kTotalsRecord),
                                      static_cast<int64_t>(bytes.size())));
      } else if (game == 10) {
        // The last record cut off, with two records near the end raised: one
        // patch for both, which then cuts the file.
        players.pop_back();
        games.pop_back();
        const size_t last = players.size() - 1;
        games[last - 3] += 1, games[last - 1] += 2;
        changes.push_back(SomeRecords(stb, (last - 3) * kTotalsRecord,
                                      TotalsRecord(players[last - 3], games[last - 3])));
        changes.push_back(SomeRecords(stb, (last - 1) * kTotalsRecord,
                                      TotalsRecord(players[last - 1], games[last - 1]),
                                      static_cast<int64_t>(tableBytes().size())));
      } else if (game == 11) {
        changes.push_back(SomeRecords(stb, 0, "", static_cast<int64_t>(tableBytes().size())));
      } else {
        for (int k = 0; k < 5; ++k) {
          const size_t at = random() % players.size();
          games[at] += 1 + random() % 3;
          changes.push_back(
              SomeRecords(stb, at * kTotalsRecord, TotalsRecord(players[at], games[at])));
        }
      }
      size_t written = 0;
      for (const JournalChange& c : changes) written += c.Bytes().size();
      ASSERT_TRUE(journal.Commit(changes, false).status.ok());
      states.push_back(tableBytes());
      killed.push_back(folder.Read(".SET.STJ"));
      if (game % 5 == 0) platform::BeforeWaiting();
      const int64_t now = platform::FileSize(folder.Path(".SET.STJ")).value_or(0);
      // The head of the record and of each change, and the bytes that differ
      // (a few of each record, and of the moved ones those that are not the
      // same as the record before's) with the masks that name them.
      if (written >= 400) {
        EXPECT_LT(now - size, static_cast<int64_t>(written / 2));
      }
      size = now;
    }
    platform::SetClock(nullptr);
    ASSERT_TRUE(journal.ApplyPending().ok());
    EXPECT_EQ(folder.Read("SET.STB"), states.back());
    ASSERT_TRUE(journal.Close().ok());
    for (size_t game = 1; game < states.size(); ++game)
      for (size_t k = 0; k <= game; ++k) {
        SCOPED_TRACE("killed after commit " + std::to_string(game) + ", the table of commit " +
                     std::to_string(k));
        folder.Write("SET.STB", states[k]);
        folder.Write(".COPY.STJ", killed[game]);
        int replayed = 0;
        ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
        EXPECT_EQ(replayed, static_cast<int>(game));
        EXPECT_EQ(folder.Read("SET.STB"), states[game]);
      }
    journals[portable] = killed;
  }
  platform::UsePortablePacking(false);
  EXPECT_EQ(journals[0], journals[1]);
}

TEST(JournalKnownFile, APatchIsMadeOnlyFromBytesTheJournalStillKnows) {
  // The table is written whole (the journal learns its bytes), then
  // something happens to the file (most of the cases write "xyz" over its
  // first bytes, or would have), then a write of its first 200 bytes: the
  // whole write's first three, the "xyz" of the others, the whole write's
  // again, and one more changed further on. Where the journal cannot know the
  // file's bytes after what happened, that write must be recorded as it is: a patch made from bytes
  // the file does not hold would leave out some that the write sets, and a
  // replay of the journal over the file as its records found it would keep
  // what the file had there.
  enum class Between { Nothing, PlainWrite, Removal, FailedCommit, FailedFlush, OtherRun };
  struct Case {
    const char* what;
    Between between;
  };
  const Case cases[] = {
      {"nothing", Between::Nothing},
      {"a write that does not say what differs", Between::PlainWrite},
      {"its removal in a commit", Between::Removal},
      {"a write of some of its bytes that was not stored", Between::FailedCommit},
      {"a write of some of its bytes whose flush failed", Between::FailedFlush},
      {"another run that wrote it", Between::OtherRun},
  };
  const std::string first = TableBytes(1, 40);
  std::string back = first.substr(0, 200);
  back.replace(3, 3, "xyz");
  back[150] = '!';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    const std::string stb = folder.Path("SET.STB"), journalPath = folder.Path(".SET.STJ");
    folder.Write("SET.STB", "an earlier run's table");
    // The file as the journal's records found it, and as it is now.
    std::string start = folder.Read("SET.STB");
    auto journal = std::make_unique<platform::Journal>();
    journal->Attach(journalPath);
    ASSERT_TRUE(journal->Commit({SomeRecords(stb, 0, first, 1000)}).status.ok());
    std::string file = first;
    const JournalChange overFirst = SomeRecords(stb, 0, "xyzxyzxyz");
    switch (c.between) {
      case Between::Nothing:
        break;
      case Between::PlainWrite:
        ASSERT_TRUE(
            journal->Commit({{JournalChange::Kind::Write, stb, 0, "xyzxyzxyz", -1}}).status.ok());
        WriteInto(file, overFirst);
        break;
      case Between::Removal:
        ASSERT_TRUE(journal->Commit({{JournalChange::Kind::Delete, stb, 0, "", -1}}).status.ok());
        file.clear();
        break;
      case Between::FailedCommit:
        platform::InjectJournalFault(1, platform::JournalFault::Fail, EIO, ".SET.STJ");
        EXPECT_FALSE(journal->Commit({overFirst}).stored);
        platform::ClearJournalFault();
        break;
      case Between::FailedFlush:
        // Stored, not flushed: the next run's Recover writes it.
        platform::InjectJournalFault(2, platform::JournalFault::Fail, EIO, ".SET.STJ");
        EXPECT_FALSE(journal->Commit({overFirst}).status.ok());
        platform::ClearJournalFault();
        (void)journal->Close();
        {
          int replayed = 0;
          ASSERT_TRUE(platform::Journal::Recover(journalPath, replayed).ok());
        }
        WriteInto(file, overFirst);
        start = file;
        journal = std::make_unique<platform::Journal>();
        journal->Attach(journalPath);
        break;
      case Between::OtherRun:
        ASSERT_TRUE(journal->Close().ok());
        folder.Write("SET.STB", "xyzxyzxyz" + first.substr(9));
        file = start = folder.Read("SET.STB");
        journal = std::make_unique<platform::Journal>();
        journal->Attach(journalPath);
        break;
    }
    const JournalChange putBack = SomeRecords(stb, 0, back);
    ASSERT_TRUE(journal->Commit({putBack}).status.ok());
    WriteInto(file, putBack);
    EXPECT_EQ(folder.Read("SET.STB"), file);
    CopyJournal(folder, ".COPY.STJ");
    ASSERT_TRUE(journal->Close().ok());
    EXPECT_EQ(folder.Read("SET.STB"), file);
    folder.Write("SET.STB", start);
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
    EXPECT_EQ(folder.Read("SET.STB"), file);
  }
}

}  // namespace

namespace {

TEST(JournalKnownFile, ChangesWaitingForTheirFlushEndAsTheStoredCommitsLeaveTheFile) {
  // The table is learnt (a whole write, flushed), then commits wait for one
  // flush: writes whose bytes the known bytes take (written from those at
  // the flush), mixed with changes they cannot take, a commit that is not
  // stored, and changes of one commit over each other. The flush leaves the
  // file as the stored commits in turn, and so does a replay of the journal
  // over the table as it was learnt.
  const std::string learnt = TableBytes(1, 40);
  const auto bytes = [](char letter, size_t n) { return std::string(n, letter); };
  struct Step {
    std::vector<JournalChange> changes;
    bool stored = true;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const std::string stb = "SET.STB";  // made absolute below
  const auto some = [&](size_t at, const std::string& b, int64_t length = -1) {
    return SomeRecords(stb, at, b, length);
  };
  const auto plain = [&](size_t at, const std::string& b) {
    return JournalChange{JournalChange::Kind::Write, stb, static_cast<int64_t>(at), b, -1};
  };
  const Case cases[] = {
      {"known writes, then a write that does not say what differs, then known ones",
       {{{some(100, bytes('a', 300))}},
        {{plain(250, bytes('f', 100))}},
        {{some(320, bytes('b', 50))}}}},
      {"a commit that was not stored between known writes",
       {{{some(100, bytes('a', 300))}},
        {{some(200, bytes('c', 300))}, false},
        {{some(600, bytes('b', 50))}}}},
      {"a whole write of another length between known writes",
       {{{some(100, bytes('a', 300))}},
        {{SomeRecords(stb, 0, bytes('w', 700), 700)}},
        {{some(650, bytes('b', 100))}}}},
      {"writes of one commit out of order and over each other",
       {{{some(500, bytes('a', 200)), some(0, bytes('b', 300)), some(250, bytes('c', 300)),
          some(900, bytes('d', 64))}}}},
      {"a write that does not say what differs first, then known ones",
       {{{plain(250, bytes('f', 100))}}, {{some(600, bytes('a', 300))}}}},
      // Past the cut the file holds zeros, not the bytes learnt: a write of
      // those there must be recorded whole.
      {"a cut and a write past it in one commit, after a known write",
       {{{some(100, bytes('a', 300))}},
        {{some(0, "", 300), some(400, learnt.substr(400, 200)), some(50, bytes('g', 100))}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    const std::string path = folder.Path("SET.STB");
    folder.Write("SET.STB", "an earlier run's table");
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    platform::Journal journal;
    journal.Attach(folder.Path(".SET.STJ"));
    ASSERT_TRUE(journal.Commit({SomeRecords(path, 0, learnt, 1000)}).status.ok());
    std::string file = learnt;
    for (const Step& step : c.steps) {
      std::vector<JournalChange> changes = step.changes;
      for (JournalChange& change : changes) change.path = path;
      if (!step.stored)
        platform::InjectJournalFault(1, platform::JournalFault::Fail, EIO, ".SET.STJ");
      const platform::JournalResult r = journal.Commit(changes, false);
      platform::ClearJournalFault();
      EXPECT_EQ(r.stored, step.stored);
      if (!step.stored) continue;
      for (const JournalChange& change : changes) WriteInto(file, change);
    }
    CopyJournal(folder, ".COPY.STJ");
    ASSERT_TRUE(journal.ApplyPending().ok());
    EXPECT_EQ(folder.Read("SET.STB"), file);
    ASSERT_TRUE(journal.Close().ok());
    platform::SetClock(nullptr);
    folder.Write("SET.STB", "an earlier run's table");
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".COPY.STJ"), replayed).ok());
    EXPECT_EQ(folder.Read("SET.STB"), file);
  }
}

}  // namespace

namespace {

TEST(JournalKnownFile, AJournalOfPatchesChangedByHandIsReplayedOrRefusedWithNothingWritten) {
  // A killed run's journal of patches, its records' bytes then changed at
  // random and each record given a right checksum again (a file handed over
  // by hand, not a disk's damage): every patch is read as the format says,
  // and Recover either replays the journal or refuses it, then leaving the
  // table as it was: a change past any length a file takes is refused, not
  // left to fail half replayed. Under the sanitizers nothing reads or writes
  // astray.
  testing_support::TempFolder folder;
  const std::string stb = folder.Path("SET.STB");
  std::mt19937 random(17);
  std::string table(6000, '\0');
  for (size_t i = 0; i < table.size(); i += 7) table[i] = static_cast<char>('a' + i % 26);
  std::string journal;
  {
    platform::Journal j;
    j.Attach(folder.Path(".SET.STJ"));
    ASSERT_TRUE(j.Commit({SomeRecords(stb, 0, table, static_cast<int64_t>(table.size()))}).stored);
    for (int game = 0; game < 12; ++game) {
      std::vector<JournalChange> changes;
      for (int k = 0; k < 3; ++k) {
        const size_t at = random() % 5000;
        std::string bytes = table.substr(at, 300);
        for (int b = 0; b < 8; ++b) bytes[random() % bytes.size()] ^= 1;
        table.replace(at, bytes.size(), bytes);
        changes.push_back(SomeRecords(stb, at, bytes));
      }
      // Each flushed: a record that does not read is damage, not a torn tail.
      ASSERT_TRUE(j.Commit(changes).stored);
    }
    journal = folder.Read(".SET.STJ");
  }
  ASSERT_NE(journal.find('P'), std::string::npos);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::string changed = journal;
    for (size_t at = 0; at + 24 <= changed.size() && changed.compare(at, 4, "VLJ3") == 0;) {
      uint32_t length = 0;
      std::memcpy(&length, changed.data() + at + 8, 4);
      if (at + 24 + length > changed.size()) break;
      for (int k = 0; k < 3 && length > 0; ++k)
        changed[at + 24 + random() % length] ^= static_cast<char>(1 + random() % 255);
      const uint32_t crc =
          SlowCrc32c(std::string_view(changed).substr(at + 24, length),
                     SlowCrc32c(std::string_view(changed).substr(at + 16, 8),
                                SlowCrc32c(std::string_view(changed).substr(at + 4, 4))));
      std::memcpy(changed.data() + at + 12, &crc, 4);
      at += 24 + length;
    }
    folder.Write("SET.STB", "the table as it was");
    folder.Write(".SET.STJ", changed);
    int replayed = 0;
    const platform::Status st = platform::Journal::Recover(folder.Path(".SET.STJ"), replayed);
    if (!st.ok()) {
      ++refused;
      EXPECT_EQ(folder.Read("SET.STB"), "the table as it was")
          << "round " << round << ": " << st.message();
      EXPECT_EQ(folder.Read(".SET.STJ"), changed) << "round " << round;
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
