// The message file shipped in the home folder: it must load completely and
// hold every key the game asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "text/message_file.h"

namespace {

// Puts a shared prefix before the tails: "1400" and "02" make 140002, which is category 14,
// fielder 0, step 0, detail 02.
std::vector<std::string> Expand(const std::string& prefix, const std::vector<std::string>& tails) {
  std::vector<std::string> keys;
  for (const std::string& t : tails) keys.push_back(prefix + t);
  return keys;
}

// Every key (category, fielder, step, detail) that a play, the managers or
// the game driver narrates with.
std::vector<std::string> KeysTheGameAsksFor() {
  // Six columns without the alternative number, which Has adds. A column that a key does not use
  // must be 0, as the loader stores it.
  std::vector<std::string> keys{
      "010000", "330000", "040000", "050100", "050200", "050300", "060100", "060200", "060300",
      "080100", "080200", "080300", "080400", "090101", "090201", "090202", "090301", "090302",
      "100400", "100500", "220000", "260001", "260002", "280001", "400000"};
  const std::string infield = "123456";
  for (char p : infield) {
    // Wrapped in std::string because a range-for over the bare literal would also visit its
    // terminating null and build a key with it.
    for (char s : std::string("123")) keys.push_back(std::string("02") + p + s + "00");
    for (char s : std::string("1234")) {
      // Per fielder there are 3 keys of category 02 and 4 x 4 of category 03, so the six fielders
      // give 18 + 96 = 114 keys.
      for (const char* v : {"01", "02", "03", "04"}) keys.push_back(std::string("03") + p + s + v);
    }
  }
  for (char s : std::string("12345")) {
    for (const char* d : {"01", "02"}) keys.push_back(std::string("070") + s + d);
  }
  for (char s : std::string("123")) {
    for (const char* d : {"01", "02", "03", "04"}) {
      keys.push_back(std::string("100") + s + d);
      keys.push_back(std::string("110") + s + d);
      for (char f : std::string("789")) keys.push_back(std::string("12") + f + s + d);
    }
  }
  // Category 11 also needs step 4 with these details; the loop above stops at step 3 because
  // category 10 has step 4 with detail 00 alone.
  for (const char* d : {"01", "02", "03", "04"}) keys.push_back(std::string("1104") + d);
  auto add = [&keys](const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
  };
  add(Expand("1400", {"02", "03", "04", "07"}));
  add(Expand("1500", {"04", "05", "06", "07", "09"}));
  add(Expand("1600", {"02", "03"}));
  add(Expand("1700", {"02", "03", "04"}));
  add(Expand("1800", {"01", "02"}));
  add({"190101", "190102", "190201", "190202"});
  add(Expand("2000", {"01", "04", "05"}));
  add({"211000", "212000", "213001", "213002", "214001", "214002", "215001", "215002", "216001",
       "216002"});
  add(Expand("2300", {"01", "02"}));
  add(Expand("2400", {"01", "02", "03", "04", "06", "07", "08", "09", "10", "11"}));
  add(Expand("2500", {"01", "02", "03", "04", "05", "06", "07", "08"}));
  add(Expand("2700", {"01", "02", "03", "04"}));
  add(Expand("2900", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "11",
                      "13", "14", "15", "16", "17", "18", "19", "20", "21", "22"}));
  add(Expand("3000", {"01", "02", "03", "04", "05", "09"}));
  add(Expand("3100",
             {"01", "02", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15"}));
  add({"320100", "320201", "320202", "320301", "320302", "320401", "320402"});
  return keys;
}

class ShippedMessagesTest : public ::testing::Test {
 protected:
  // Runs before each test, so the file is read anew. A fatal failure here keeps gtest from running
  // the test body, so no test looks at a table that did not load.
  void SetUp() override {
    std::vector<std::string> lines;
    ASSERT_TRUE(
        platform::ReadTextLines(std::string(VELLAMORE_HOME_DATA) + "/BASEBALL.MSG", lines).ok());
    ASSERT_EQ(BuildMessageTable(lines, table), MessageLoadResult::Complete);
  }
  bool Has(const std::string& key) const {
    for (long i = 1; i <= table.MessageCount; ++i) {
      // Numbering starts at 001, so a key with at least one alternative has this record.
      if (table.MessageTable[i].compare(0, 9, key + "001") == 0) return true;
    }
    return false;
  }
  MessageTables table;
};

TEST_F(ShippedMessagesTest, EveryKeyTheGameAsksForIsThere) {
  const std::vector<std::string> keys = KeysTheGameAsksFor();
  // The list comes to 317 keys; this floor notices a large part going missing, which the loop
  // below could not.
  EXPECT_GT(keys.size(), 300u);
  for (const std::string& key : keys) EXPECT_TRUE(Has(key)) << key;
}

TEST_F(ShippedMessagesTest, FitsTheTableAndThePanel) {
  // Without this check an empty table would pass the loop below.
  EXPECT_GT(table.MessageCount, 0);
  EXPECT_LE(table.MessageCount, MessageRecordLimit);
  for (long i = 1; i <= table.MessageCount; ++i) {
    std::string text = table.MessageTable[i].substr(9);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // A code becomes a name of up to 12 characters ("@" a full name of 20).
    size_t shown = text.size();
    for (char c : text) {
      // The code itself is already counted in size(), hence one less than the name: "Now batting:
      // @" comes to 14 + 19 = 33.
      if (c == '*' || c == '%') shown += 11;
      if (c == '@') shown += 19;
      if (c == '#') shown += 10;
    }
    // 38 is the shortest cut in the narration tests' panel widths; a longer text would lose its
    // end there.
    EXPECT_LE(shown, 38u) << table.MessageTable[i];
  }
}

TEST_F(ShippedMessagesTest, FirstBaseGroundersCanFlipToThePitcher) {
  // The score card tells a flip to the covering pitcher by these words.
  bool found = false;
  for (long i = 1; i <= table.MessageCount; ++i) {
    const std::string& r = table.MessageTable[i];
    // Category 02, fielder 3, step 2, with any detail. The search is case-sensitive, so rewording
    // the phrase in the file makes this test fail.
    if (r.compare(0, 4, "0232") == 0 && r.find("He flips") != std::string::npos) found = true;
  }
  EXPECT_TRUE(found);
}

}  // namespace
