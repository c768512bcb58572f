/*
 * Checks how a play becomes a score-card record, how that record turns into bytes and back, and
 * how the totals of a half-inning are printed. AddScoreCardEntry takes only the team, player, code
 * and text as arguments; the inning, the runners and the runs come from the global game state, so
 * each test sets what it needs there first. Entries go into ScoreCardLog from index 1, with
 * ScoreCardCount as the last one in use. HalfInningTotals stores nothing the tests look at, so its
 * result is read from the console rows.
 */
#include "game/score_card.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_state.h"
#include "support/console_fixture.h"
#include "teams/team_model.h"

namespace {

class ScoreCardTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    // Both globals outlive a single test, so without this reset the count, runners and runs of one
    // test would leak into the next.
    game = GameState{};
    teams = TeamModel{};
  }
};

// The record on file, field by field: inning, team, player (16-bit
// little-endian), code, 30 characters of text, three base marks and runs.
TEST_F(ScoreCardTest, RecordBytesFieldByField) {
  game.Inning = 258;  // 0x0102
  game.TeamAtBat = 2;
  game.TeamRuns[2] = 3;
  game.RunsBeforePlay = 1;
  game.RunnerOnFirst = 4;
  game.RunnerOnThird = 7;
  // The code and the text are too long on purpose: one character and thirty are kept. The player
  // -2 checks that a negative number is stored in two's complement, as FE FF.
  AddScoreCardEntry(2, -2, "4xyz", "a text that is longer than thirty characters");
  ASSERT_EQ(game.ScoreCardCount, 1);
  const std::string bytes = EncodeScoreCardRecord(game.ScoreCardLog[1]);
  // The explicit lengths matter: without them the string for the team would end at its zero byte.
  // The whole record comes to 6 + 1 + 30 + 6 + 2 = 45 bytes.
  const std::string expected = std::string("\x02\x01", 2) + std::string("\x02\x00", 2) +
                               std::string("\xFE\xFF", 2) + "4" + "a text that is longer than thi" +
                               " X" + " ." + " X" + " 2";
  ASSERT_EQ(bytes.size(), ScoreCardRecordLength);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(DecodeScoreCardRecord(bytes), game.ScoreCardLog[1]);
  // A record one byte short is refused, not padded.
  EXPECT_THROW(DecodeScoreCardRecord(bytes.substr(1)), std::invalid_argument);
}

TEST_F(ScoreCardTest, RunsFieldAndPadding) {
  struct Case {
    long runs, before;
    const char* field;
  };
  // The field holds the runs scored on the play, the difference of the two figures. No difference
  // leaves it blank, for 5 - 5 as for 0 - 0, and 2 - 5 gives "-3".
  const Case cases[] = {{0, 0, "  "}, {1, 0, " 1"}, {12, 2, " 1"}, {5, 5, "  "}, {2, 5, "-3"}};
  game.TeamAtBat = 1;
  for (const Case& c : cases) {
    // Setting the count back makes each case write to slot 1 again.
    game.ScoreCardCount = 0;
    game.TeamRuns[1] = c.runs;
    game.RunsBeforePlay = c.before;
    AddScoreCardEntry(1, 5, " ", "K");
    EXPECT_EQ(game.ScoreCardLog[1].Runs, c.field) << c.runs << " - " << c.before;
    EXPECT_EQ(game.ScoreCardLog[1].Text, "K" + std::string(29, ' '));
    EXPECT_EQ(game.ScoreCardLog[1].OnFirst, " .");
  }
}

// An entry written into a slot that an earlier game filled (the log is
// emptied by its count alone) is the same as one written into a fresh slot,
// whatever the earlier entry held, or however wide its fields were.
TEST_F(ScoreCardTest, AReusedSlotHoldsOnlyTheNewEntry) {
  ScoreCardRecord oddWidths;
  oddWidths.Code = "";
  oddWidths.Text = "a text that runs well past the thirty characters of the field";
  oddWidths.OnFirst = " X ";
  oddWidths.OnSecond = "";
  oddWidths.OnThird = "X";
  oddWidths.Runs = "123";
  ScoreCardRecord longer;
  longer.Code = "9";
  longer.Text = "HR-7 with a text of 30 chars..";
  longer.OnFirst = longer.OnSecond = longer.OnThird = " X";
  longer.Runs = " 4";
  game.Inning = 3;
  game.TeamAtBat = 1;
  game.RunnerOnSecond = 2;
  for (const ScoreCardRecord& before : {oddWidths, longer}) {
    game.ScoreCardCount = 0;
    // The old record is planted directly, past the widths AddScoreCardEntry would keep.
    game.ScoreCardLog[1] = before;
    AddScoreCardEntry(1, 5, "", "K");
    // Fields not set here keep the defaults of ScoreCardRecord, so those defaults must match what
    // an empty code, an empty base and no runs are stored as.
    ScoreCardRecord expected;
    expected.Inning = 3;
    expected.Team = 1;
    expected.PlayerId = 5;
    expected.Text = "K" + std::string(29, ' ');
    expected.OnSecond = " X";
    EXPECT_EQ(game.ScoreCardLog[1], expected) << before.Text;
  }
}

// A long game: the 301st entry is dropped without a word.
TEST_F(ScoreCardTest, TheLogHoldsThreeHundredEntries) {
  for (int i = 1; i <= 301; ++i) AddScoreCardEntry(1, i % 50, " ", "entry " + std::to_string(i));
  EXPECT_EQ(game.ScoreCardCount, 300);
  // The last slot still holds its own entry, so the extra one did not overwrite it.
  EXPECT_EQ(game.ScoreCardLog[300].Text.substr(0, 9), "entry 300");
}

TEST_F(ScoreCardTest, HalfInningTotalsBlock) {
  game.Inning = 7;
  game.HalfRuns = 2;
  game.HalfHits = 3;
  game.HalfErrors = 0;
  game.HalfLeftOnBase = 1;
  teams.TeamName[1] = "19Cinder Bay";
  teams.TeamName[2] = "19Lakeport  ";
  game.TeamRuns[1] = 4;
  game.TeamRuns[2] = 10;
  HalfInningTotals(9, 34);
  EXPECT_EQ(Row(9, 34, 15), "Inning....... 7");
  EXPECT_EQ(Row(10, 34, 15), std::string(15, ' '));
  EXPECT_EQ(Row(11, 34, 15), "Runs......... 2");
  EXPECT_EQ(Row(12, 34, 15), "Hits......... 3");
  EXPECT_EQ(Row(13, 34, 15), "Errors....... 0");
  EXPECT_EQ(Row(14, 34, 15), "LOB.......... 1");
  // An apostrophe, the twelve-character name and the runs right-aligned in two columns make
  // fifteen, so 4 and 10 end in the same column.
  EXPECT_EQ(Row(16, 34, 15), "'19Cinder Bay 4");
  EXPECT_EQ(Row(17, 34, 15), "'19Lakeport  10");
  EXPECT_EQ(AttrAt(11, 34), colors.MutedColor);
  EXPECT_EQ(AttrAt(9, 34), colors.TextColor);
}

}  // namespace
