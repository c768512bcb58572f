// The journal's record format and its replay: the bytes of a record field by
// field (its checksum is CRC-32C; zlib's CRC-32 for a record of the first
// format), whole records written into their files again, a torn or damaged
// record and all after it dropped.
#include "platform/journal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

using platform::JournalChange;

std::string U32(uint32_t v) {
  std::string b;
  for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  return b;
}

TEST(JournalRecord, BytesFieldByField) {
  const std::string digits = "123456789";
  std::string big;
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 256; ++i) big += static_cast<char>(i);
  struct Case {
    std::string bytes;
    uint32_t generation;
    uint32_t crc;  // CRC-32C of the generation's four bytes and the payload
  };
  for (const Case& c :
       {Case{digits, 1, 0x2d50d590u}, Case{digits, 7, 0xb71012a3u}, Case{big, 1, 0xfb9e9ee3u}}) {
    const std::string r = platform::EncodeJournalRecord(
        {{JournalChange::Kind::Write, "A", 0, c.bytes, -1}}, c.generation);
    const std::string payload = U32(1) + "W" + std::string("\x01\x00", 2) + "A" +
                                std::string(8, '\0') + std::string(8, '\xFF') +
                                U32(static_cast<uint32_t>(c.bytes.size())) + c.bytes;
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

TEST(JournalRecover, WholeRecordsOnlyInOrder) {
  // Three commits of one file; the third torn (cut, or a byte changed): the
  // file ends as the second left it, whatever it held before.
  const std::string one =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 0, "aaaa", 4},
                                     {JournalChange::Kind::Write, "SET.RES", 0, "1", 1}});
  const std::string two =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 4, "bbbb", 8},
                                     {JournalChange::Kind::Delete, "SET.RES", 0, "", -1}});
  const std::string three =
      platform::EncodeJournalRecord({{JournalChange::Kind::Write, "SET.STS", 0, "cccc", 4}});
  std::string damaged = three;
  damaged[damaged.size() - 2] ^= 1;
  for (const std::string& tail :
       {three.substr(0, three.size() - 1), damaged, std::string("VLJ1")}) {
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "stale bytes of an older write");
    folder.Write("SET.RES", "x");
    folder.Write(".SET.STJ", one + two + tail + one);
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
    EXPECT_EQ(replayed, 2);
    EXPECT_EQ(folder.Read("SET.STS"), "aaaabbbb");
    EXPECT_FALSE(folder.Exists("SET.RES"));
    EXPECT_FALSE(folder.Exists(".SET.STJ"));
  }
}

}  // namespace

namespace {

// The journal as a run killed now leaves it: its file copied to `copy`.
void CopyJournal(const testing_support::TempFolder& folder, const std::string& copy) {
  folder.Write(copy, folder.Read(".SET.STJ"));
}

TEST(JournalGrowth, ZerosAheadOfTheRecordsAndNoOldRecordAfterACheckpoint) {
  // The file is grown with zeros ahead of its records and keeps them at a
  // checkpoint; a killed run's copy replays exactly the commits since the
  // last checkpoint (a record of the generation before, left after the new
  // one, is not), and a record torn by an earlier run is written over, never
  // replayed after the new ones.
  testing_support::TempFolder folder;
  const std::string sts = folder.Path("SET.STS");
  const auto put = [&](int64_t at, const std::string& bytes) {
    return std::vector<JournalChange>{
        {JournalChange::Kind::Write, sts, at, bytes, at + static_cast<int64_t>(bytes.size())}};
  };
  folder.Write(".SET.STJ",
               platform::EncodeJournalRecord(put(0, "aaaa")) + "VLJ1 a torn record's bytes");
  platform::Journal journal;
  journal.Attach(folder.Path(".SET.STJ"));
  ASSERT_TRUE(journal.Commit(put(4, "bbbb"), false).stored);
  EXPECT_GE(folder.Read(".SET.STJ").size(), static_cast<size_t>(platform::Journal::kGrowBytes));
  CopyJournal(folder, ".ONE.STJ");
  ASSERT_TRUE(journal.Checkpoint().ok());
  EXPECT_GE(folder.Read(".SET.STJ").size(), static_cast<size_t>(platform::Journal::kGrowBytes));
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

TEST(JournalPending, CommitsFinishedBesideTheCallerEndAsIfWrittenInTurn) {
  // Commits whose flush and writes are made on the journal's thread, one
  // after another: once the next reader has waited for them, the file ends
  // as if every change were written in turn, whatever a later one replaces.
  const auto write = [](int64_t at, const std::string& bytes, int64_t length) {
    return JournalChange{JournalChange::Kind::Write, "", at, bytes, length};
  };
  struct Case {
    const char* what;
    std::vector<JournalChange> commits;
    std::string file;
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
    ASSERT_TRUE(journal.ApplyPending().ok());
    EXPECT_EQ(folder.Read("SET.STS"), c.file);
    ASSERT_TRUE(journal.Close().ok());
  }
}

}  // namespace

namespace {

TEST(JournalFlush, AFailedFlushIsTheNextCallsErrorAndNoFileIsWrittenBeforeIt) {
  // A commit finished beside the caller returns with its record written and its flush under
  // way. The flush fails: whichever call comes next reports it, writes
  // nothing into the files and leaves the journal for Recover, which brings
  // the commit into them.
  using Next = std::function<platform::Status(platform::Journal&, const std::string&)>;
  const struct {
    const char* what;
    Next next;
  } cases[] = {
      {"a commit",
       [](platform::Journal& j, const std::string& sts) {
         const platform::JournalResult r =
             j.Commit({{JournalChange::Kind::Write, sts, 4, "bbbb", 8}}, false);
         EXPECT_FALSE(r.stored);
         return r.status;
       }},
      {"a commit written at once",
       [](platform::Journal& j, const std::string& sts) {
         return j.Commit({{JournalChange::Kind::Write, sts, 4, "bbbb", 8}}, true).status;
       }},
      {"the next reader",
       [](platform::Journal& j, const std::string&) { return j.ApplyPending(); }},
      {"a checkpoint", [](platform::Journal& j, const std::string&) { return j.Checkpoint(); }},
      {"the end of the run", [](platform::Journal& j, const std::string&) { return j.Close(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    folder.Write("SET.STS", "old");
    const std::string sts = folder.Path("SET.STS");
    // The first commit's steps: the zeros written and flushed, the record
    // written, then its flush.
    platform::InjectJournalFault(4, platform::JournalFault::Fail, EIO);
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
    EXPECT_EQ(folder.Read("SET.STS"), "old");
    int replayed = 0;
    ASSERT_TRUE(platform::Journal::Recover(folder.Path(".SET.STJ"), replayed).ok());
    EXPECT_EQ(replayed, 1);
    EXPECT_EQ(folder.Read("SET.STS"), "aaaa");
  }
}

}  // namespace
