// The journal's record format and its replay: the bytes of a record field by
// field (its checksum is the CRC-32 of zlib and PNG), whole records written
// into their files again, a torn or damaged record and all after it dropped.
#include "platform/journal.h"

#include <gtest/gtest.h>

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
    uint32_t crc;  // zlib.crc32 of the payload
  };
  for (const Case& c : {Case{digits, 0xdb0198e7u}, Case{big, 0xbabcc2c3u}}) {
    const std::string r =
        platform::EncodeJournalRecord({{JournalChange::Kind::Write, "A", 0, c.bytes, -1}});
    const std::string payload = U32(1) + "W" + std::string("\x01\x00", 2) + "A" +
                                std::string(8, '\0') + std::string(8, '\xFF') +
                                U32(static_cast<uint32_t>(c.bytes.size())) + c.bytes;
    EXPECT_EQ(r, "VLJ1" + U32(static_cast<uint32_t>(payload.size())) + U32(c.crc) + payload);
  }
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
