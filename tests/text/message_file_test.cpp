/*
 * Checks how the lines of a message file become a sorted table of 80-column records, first from
 * line vectors given to BuildMessageTable, then from real files through LoadPlayByPlayFrom and
 * LoadPlayByPlay. A record holds category (columns 1-2), fielder (3), step (4), detail (5-6),
 * alternative number (7-9) and text (10-80). The C, P, S and D lists in force supply the first
 * four, and a text line is stored once per combination of their items. The builder tests use a
 * local table; the file tests share the messages table, which their fixture clears before and
 * after.
 */
#include "text/message_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

// Columns 1-9 of records 1..count, in table order.
std::vector<std::string> Keys(const MessageTables& t) {
  // Records count from 1 but the returned vector from 0, so Keys(t)[4] is the key of record 5.
  std::vector<std::string> keys;
  for (long i = 1; i <= t.MessageCount; ++i) keys.push_back(t.MessageTable[i].substr(0, 9));
  return keys;
}

// The text (columns 10-80, trailing blanks removed) of the record with the key.
std::string TextOf(const MessageTables& t, const std::string& key) {
  for (long i = 1; i <= t.MessageCount; ++i) {
    const std::string& r = t.MessageTable[i];
    // Compares as many columns as the key has, so a partial key such as "01b0" stands for a whole
    // group and yields its first record.
    if (r.compare(0, key.size(), key) == 0) {
      std::string text = r.substr(9);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text;
    }
  }
  return "<none>";
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void; a test therefore goes
// on with t even after an incomplete load.
MessageTables Built(const std::vector<std::string>& lines) {
  MessageTables t;
  EXPECT_EQ(BuildMessageTable(lines, t), MessageLoadResult::Complete);
  return t;
}

TEST(MessageFileTest, ParseCodeList) {
  struct Case {
    const char* line;
    std::vector<std::string> items;
  };
  // After "=" the list ends at the first blank and the rest is a comment; with a blank in column 2
  // it runs to the end of the line. A missing item counts as an empty string, so "C" gives one
  // item, not none. Quotes shield a comma, and characters between the closing quote and the next
  // comma are lost.
  const Case cases[] = {
      {"C=01,02", {"01", "02"}},
      {"C=01,02 a comment, with a comma", {"01", "02"}},
      {"C=", {""}},
      {"C", {""}},
      {"P=,4", {"", "4"}},
      {"P=1,", {"1", ""}},
      {"D=\"0,1\",02", {"0,1", "02"}},
      {"D=\"12\"x,3", {"12", "3"}},
      {"C 07", {"07"}},
      {"C 07 word", {"07 word"}},  // a blank in column 2: the rest of the line
      {"C 07  ,  08  ", {"07", "08"}},
      {"C= 07", {""}},  // the list ends at the blank in column 3
      {"S=1,2,3,4,5,6,7,8,9,10,11,12",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCodeList(c.line), c.items) << c.line;
}

TEST(MessageFileTest, KeysFromTheListsInForce) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> keys;  // sorted, numbered
  };
  // The lists rank C, P, S, D: a new one clears those after it and keeps those before it. A
  // cleared or absent list fills its columns with zeros. Categories and details are cut to their
  // last two characters (123 gives 23), fielder and step to their first. An empty fielder item
  // becomes a blank, which sorts ahead of the digits.
  const Case cases[] = {
      {"no list yet", {"      Hello"}, {"000000001"}},
      {"a C line empties the later lists",
       {"P=5", "S=2", "D=03", "C=07", "      Text"},
       {"070000001"}},
      {"a D line keeps the earlier lists",
       {"C=02", "P=6", "S=1", "D=01", "      One", "D=02,03", "      Two"},
       {"026101001", "026102001", "026103001"}},
      {"an S line empties the D list", {"C=02", "D=04", "S=3", "      X"}, {"020300001"}},
      {"a P line empties the S and D lists",
       {"C=02", "S=3", "D=04", "P=1", "      X"},
       {"021000001"}},
      {"categories padded and cut",
       {"C=1,2,123,", "      X"},
       {"000000001", "010000001", "020000001", "230000001"}},
      {"first characters of fielder and step",
       {"C=03", "P=12,,4", "S=34", "      X"},
       {"03 300001", "031300001", "034300001"}},
      {"detail of three digits keeps the last two", {"C=10", "D=123", "      X"}, {"100023001"}},
      {"a C list with a blank in column 2 and a word", {"C 07 word", "      X"}, {"rd0000001"}},
      {"two lines under the same lists: two alternatives",
       {"C=05", "      First", "      Second"},
       {"050000001", "050000002"}},
      {"lines that are skipped",
       {"c=09", "\tC=09", "", "xC=09", ";C=09", "C=01", "      Kept", "c=09", "      Also"},
       {"010000001", "010000002"}},
      {"comments and lists only", {"; nothing", "C=01", "P=2"}, {}},
      {"empty file", {}, {}},
  };
  for (const Case& c : cases) {
    const MessageTables t = Built(c.lines);
    EXPECT_EQ(Keys(t), c.keys) << c.what;
  }
}

TEST(MessageFileTest, CombinationsAreStoredForEveryItem) {
  // 2 categories x 3 fielders x 4 details make 24 records; the absent step list counts as a single
  // 0.
  const MessageTables t = Built({"C=01,02", "P=1,2,3", "D=01,02,03,04", "      Twenty-four of me"});
  EXPECT_EQ(t.MessageCount, 24);
  EXPECT_EQ(TextOf(t, "023004001"), "Twenty-four of me");
  // Sorted on the key and numbered per key.
  for (long i = 2; i <= t.MessageCount; ++i) {
    EXPECT_LT(t.MessageTable[i - 1].substr(0, 9), t.MessageTable[i].substr(0, 9));
  }
}

TEST(MessageFileTest, TextFromColumnSevenCutAt71) {
  const std::string long80(80, 'x');
  // Columns 1-6 of a text line are dropped even when they hold characters, so " 23456Short text"
  // gives "Short text".
  const MessageTables t = Built(
      {"C=01", "  ign", "C=02", " 2345" + std::string("6") + long80, "C=03", " 23456Short text  "});
  EXPECT_EQ(TextOf(t, "010000001"), "");  // shorter than 7: empty text
  EXPECT_EQ(TextOf(t, "020000001"), std::string(71, 'x'));
  EXPECT_EQ(TextOf(t, "030000001"), "Short text");
  for (long i = 1; i <= t.MessageCount; ++i) EXPECT_EQ(t.MessageTable[i].size(), 80u);
  // The trailing blanks of the text are kept in the record.
  EXPECT_EQ(t.MessageTable[3].substr(9, 12), "Short text  ");
}

TEST(MessageFileTest, AlternativesAreNumberedAndSortedAfterOtherKeys) {
  // When a category returns later in the file its numbers continue instead of restarting at 001.
  const MessageTables t = Built(
      {"C=02", "      B1", "C=01", "      A1", "C=02", "      B2", "C=01", "      A2", "      A3"});
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"010000001", "010000002", "010000003", "020000001",
                                               "020000002"}));
}

TEST(MessageFileTest, AKeyOfMoreThan999AlternativesNeverGetsASecond001) {
  std::vector<std::string> lines{"C=09"};
  for (int i = 0; i < 1200; ++i) lines.push_back("      Line " + std::to_string(i));
  const MessageTables t = Built(lines);
  ASSERT_EQ(t.MessageCount, 1200);
  long firsts = 0;
  for (long i = 1; i <= t.MessageCount; ++i) {
    if (t.MessageTable[i].substr(6, 3) == "001") ++firsts;
    if (i > 1) {
      // Less or equal here, because records 999 to 1200 share the number 999.
      EXPECT_LE(t.MessageTable[i - 1].substr(0, 9), t.MessageTable[i].substr(0, 9));
    }
  }
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(t.MessageTable[999].substr(6, 3), "999");
  EXPECT_EQ(t.MessageTable[1200].substr(6, 3), "999");
}

TEST(MessageFileTest, ListsLongerThanTheirCapacityKeepTheirFirstItems) {
  const MessageTables t =
      Built({"C=01", "P=1,2,3,4,5,6,7,8,9,a,b,c",
             "D=01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22", "      X"});
  // Of 12 fielders the first 10 (1 to 9 and a) are kept, and of 22 details the first 20.
  EXPECT_EQ(t.MessageCount, 10 * 20);
  EXPECT_EQ(TextOf(t, "01a020001"), "X");
  EXPECT_EQ(TextOf(t, "01b0"), "<none>");
  EXPECT_EQ(TextOf(t, "011021"), "<none>");
}

TEST(MessageFileTest, ExactlyTheLimitLoadsOneMoreLeavesNoTable) {
  // 15 x 100 = 1500 records.
  std::vector<std::string> lines{"C=01,02,03,04,05", "P=1,2,3"};
  for (int i = 0; i < 100; ++i) lines.push_back("      Line " + std::to_string(i));
  MessageTables t;
  EXPECT_EQ(BuildMessageTable(lines, t), MessageLoadResult::Complete);
  EXPECT_EQ(t.MessageCount, 1500);

  // The new C line clears P, so the extra text adds exactly one record, the 1501st. t still holds
  // the 1500 of the first call, which shows that a failed build empties a filled table.
  lines.push_back("C=40");
  lines.push_back("      One too many");
  EXPECT_EQ(BuildMessageTable(lines, t), MessageLoadResult::TooManyLines);
  EXPECT_EQ(t.MessageCount, 0);
}

class MessageFileLoadTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    messages = MessageTables{};
  }
  void TearDown() override {
    messages = MessageTables{};
    ConsoleFixture::TearDown();
  }
  testing_support::TempFolder folder;
};

TEST_F(MessageFileLoadTest, AnyLineEndReadsTheSame) {
  struct Case {
    const char* what;
    const char* end;
  };
  const Case cases[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  for (const Case& c : cases) {
    const std::string e = c.end;
    folder.Write("BASEBALL.MSG", "; batter up" + e + "C=01" + e + "      Now batting: @" + e +
                                     "C=02" + e + "P=1,2" + e + "S=1" + e + "      Grounder to #" +
                                     e + "      Chopper to #");
    // Emptied between cases so that a load which did nothing could not pass on the records of the
    // case before.
    messages = MessageTables{};
    LoadPlayByPlayFrom(folder.Path("BASEBALL.MSG"));
    // C=01 gives one record; C=02 with two fielders and two texts gives four. The last line has no
    // line end and must still count.
    EXPECT_EQ(messages.MessageCount, 5) << c.what;
    EXPECT_EQ(TextOf(messages, "010000001"), "Now batting: @") << c.what;
    EXPECT_EQ(Keys(messages)[4].substr(0, 6), "022100") << c.what;
  }
}

TEST_F(MessageFileLoadTest, TheFileIsFoundWhateverItsCase) {
  testing_support::TempFolder home(testing_support::TempFolder::Enter::Yes);
  home.Write("BASEBALL.MSG", "C=01\n      Up: *\n");
  LoadPlayByPlay();
  EXPECT_EQ(messages.MessageCount, 1);
}

TEST_F(MessageFileLoadTest, TooManyLinesLeavesNoNarrationAndSaysSo) {
  std::string text = "C=01,02,03,04,05,06,07,08,09,10\nP=1,2,3,4,5,6,7,8,9,0\n";
  for (int i = 0; i < 15; ++i) text += "      Line\n";  // 1500 records: fine so far
  text += "C=40\n      The one too many\n";
  folder.Write("BASEBALL.MSG", text);
  // The warning is expected at the cursor, so its place is fixed before the load.
  LocateCursor(5, 3);
  const int64_t before = clock.NowMs();
  LoadPlayByPlayFrom(folder.Path("BASEBALL.MSG"));
  EXPECT_EQ(messages.MessageCount, 0);
  EXPECT_EQ(Row(5, 3, 28), "Too many Play-by-Play lines!");
  EXPECT_GE(clock.NowMs() - before, 1000);
}

TEST_F(MessageFileLoadTest, AReadErrorIsTrappedAndLeavesNoTable) {
  // A table from an earlier load does not survive a failed one.
  folder.Write("BASEBALL.MSG", "C=01\n      Up\n");
  LoadPlayByPlayFrom(folder.Path("BASEBALL.MSG"));
  ASSERT_EQ(messages.MessageCount, 1);

  // Supplied before the load because the test cannot press a key while the call is running.
  device.Key(13);
  LoadPlayByPlayFrom(folder.Path("MISSING.MSG"));
  EXPECT_EQ(messages.MessageCount, 0);
  EXPECT_EQ(device.ShownRow(10).substr(29, 12), "LPP_Error 53");
}

}  // namespace
