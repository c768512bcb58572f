/*
 * Checks how the key of a play becomes a line in the play-by-play queue. Most tests fill the
 * shared messages table, call PlayByPlayMessage with the key parts and player slots, and read the
 * line back from game.PlayByPlayQueue. On that path the key is looked up, an alternative is drawn,
 * codes give way to names or places, and the line is worded for its team and stored. Queue entries
 * count from 1 and PendingPlayByPlay says how many are waiting, so setting it to 0 makes the next
 * line land in entry 1.
 */
#include "text/narration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/globals.h"
#include "support/console_fixture.h"
#include "teams/team_model.h"

namespace {

class NarrationTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    FillConstantTables();
    teams = TeamModel{};
    game = GameState{};
    messages = MessageTables{};
    // With a delay above 0 the codes are replaced although the computer manages both teams;
    // QuickPlayKeepsTheCodes sets it to 0 to reach the other case.
    game.PlayDelay = 3;
    game.ComputerManages[1] = game.ComputerManages[2] = true;
    // Names are stored last name first, so "@" turns this one into "Dele Okafor" and "*" into
    // "Okafor".
    teams.Roster(4, 1).PlayerName = "Okafor, Dele";
    teams.Roster(7, 2).PlayerName = "Lindqvist, Mari";
  }
  void TearDown() override {
    teams = TeamModel{};
    game = GameState{};
    messages = MessageTables{};
    ConsoleFixture::TearDown();
  }

  static void Load(const std::vector<std::string>& lines) {
    // A failed ASSERT leaves just this helper, so the calling test still runs on.
    ASSERT_EQ(BuildMessageTable(lines, messages), MessageLoadResult::Complete);
  }

  // Queue line n without its padding.
  static std::string Line(long n) {
    std::string s = game.PlayByPlayQueue[n];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(NarrationTest, SubstitutionCodes) {
  struct Case {
    const char* text;
    long slot, team, slot2, team2, ballLocation;
    const char* queued;
  };
  // A text gets one replacement for the ball or the first player, and a separate one for the
  // second player. # wins over * and @; when both * and @ occur, the star receives the full name
  // and @ stays. % is replaced once, so "% and %" keeps the second. Ball location 0 puts nothing
  // in place of #, while a missing player leaves the code standing.
  const Case cases[] = {
      {"Now batting: @", 4, 1, 0, 0, 0, "Now batting: Dele Okafor"},
      {"Up steps *", 4, 1, 0, 0, 0, "Up steps Okafor"},
      {"@ lines out, says *", 4, 1, 0, 0, 0, "@ lines out, says Dele Okafor"},
      {"Grounder to #, * runs", 4, 1, 0, 0, 6, "Grounder to short, * runs"},
      {"Hit to # by @", 4, 1, 0, 0, 9, "Hit to right by @"},
      {"Ball to #!", 0, 0, 0, 0, 0, "Ball to !"},
      {"# has it", 4, 1, 0, 0, 1, "the mound has it"},
      {"* in for %", 4, 1, 7, 2, 0, "Okafor in for Lindqvist"},
      {"* in for %", 4, 1, 0, 0, 0, "Okafor in for %"},
      {"@ up", 0, 1, 0, 0, 0, "@ up"},   // no player: the code stays
      {"@ up", 60, 1, 0, 0, 0, "@ up"},  // no such slot
      {"@ up", 4, 3, 0, 0, 0, "@ up"},   // no such team
      {"% and %", 0, 0, 7, 2, 0, "Lindqvist and %"},
      {"@", 4, 1, 0, 0, 0, "Dele Okafor"},
      {"*!", 4, 1, 0, 0, 0, "Okafor!"},
  };
  for (const Case& c : cases) {
    messages = MessageTables{};
    game.PendingPlayByPlay = 0;
    game.BallLocation = c.ballLocation;
    Load({"C=01", std::string("      ") + c.text});
    // Lists absent from the file are stored as zeros, so a text under C=01 alone is asked for as
    // "01", "0", "0", "00".
    PlayByPlayMessage("01", "0", "0", "00", c.slot, c.team, c.slot2, c.team2);
    ASSERT_EQ(game.PendingPlayByPlay, 1) << c.text;
    EXPECT_EQ(Line(1), c.queued) << c.text;
  }
}

TEST_F(NarrationTest, QuickPlayKeepsTheCodes) {
  Load({"C=01", "      @ * # %"});
  game.PlayDelay = 0;
  game.BallLocation = 6;
  PlayByPlayMessage("01", "0", "0", "00", 4, 1, 7, 2);
  EXPECT_EQ(Line(1), "@ * # %");
  // With a person managing a team the codes are replaced even without delay.
  game.ComputerManages[2] = false;
  game.PendingPlayByPlay = 0;
  PlayByPlayMessage("01", "0", "0", "00", 4, 1, 7, 2);
  EXPECT_EQ(Line(1), "@ * short Lindqvist");
}

TEST_F(NarrationTest, MissingKeyQueuesTheKey) {
  Load({"C=01", "      Here"});
  PlayByPlayMessage("10", "0", "0", "00", 4, 1, 0, 0);
  PlayByPlayMessage("01", "0", "0", "00", 4, 1, 0, 0);
  PlayByPlayMessage("02", "6", "3", "00", 4, 1, 0, 0);
  // The line shows the six columns asked for plus 001, the number of a group's first record.
  EXPECT_EQ(Line(1), "Not found in baseball.msg:100000001");
  EXPECT_EQ(Line(2), "Here");
  EXPECT_EQ(Line(3), "Not found in baseball.msg:026300001");
}

TEST_F(NarrationTest, NoTableEveryKeyIsNotFound) {
  PlayByPlayMessage("01", "0", "0", "00", 4, 1, 0, 0);
  EXPECT_EQ(Line(1), "Not found in baseball.msg:010000001");
}

TEST_F(NarrationTest, TheLastKeyOfTheTableIsFoundAndItsGroupEndsWithTheTable) {
  Load({"C=01", "      First", "C=40", "      Last one", "      Last two"});
  std::map<std::string, int> seen;
  for (int i = 0; i < 200; ++i) {
    game.PendingPlayByPlay = 0;
    PlayByPlayMessage("40", "0", "0", "00", 0, 0, 0, 0);
    ++seen[Line(1)];
  }
  // Has to come before the lookups below, since operator[] of a map adds an entry for a text that
  // was not seen.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen["Last one"], 0);
  EXPECT_GT(seen["Last two"], 0);
}

TEST_F(NarrationTest, AlternativesAreDrawnEvenlyFromTheFirstFifteen) {
  std::vector<std::string> lines{"C=03", "P=6", "S=2", "D=01"};
  for (int i = 1; i <= 20; ++i) lines.push_back("      Alt " + std::to_string(100 + i));
  // This C line clears P, S and D, so the single text is stored under 010000.
  lines.push_back("C=01");
  lines.push_back("      One only");
  Load(lines);
  std::map<std::string, int> seen;
  // 6000 draws over 15 alternatives average 400 each with a standard deviation of about 19. The
  // limits of 300 and 500 lie some five deviations away, so an even draw practically cannot miss
  // them.
  const int draws = 15 * 400;
  for (int i = 0; i < draws; ++i) {
    game.PendingPlayByPlay = 0;
    PlayByPlayMessage("03", "6", "2", "01", 0, 0, 0, 0);
    ++seen[Line(1)];
  }
  // Which 15 are the first depends on the sort; exactly 15 are ever used.
  EXPECT_EQ(seen.size(), 15u);
  for (const auto& [text, n] : seen) {
    EXPECT_GT(n, 300) << text;
    EXPECT_LT(n, 500) << text;
  }
  // A key with one alternative always gives it.
  for (int i = 0; i < 20; ++i) {
    game.PendingPlayByPlay = 0;
    PlayByPlayMessage("01", "0", "0", "00", 0, 0, 0, 0);
    EXPECT_EQ(Line(1), "One only");
  }
}

TEST_F(NarrationTest, SilentAlternativesQueueNothing) {
  Load({"C=32", "S=4", "D=02", "      ~", "      ~ quiet too"});
  // Both alternatives begin with "~", so whichever is drawn, nothing may be queued; the repeats
  // make it likely that both come up.
  for (int i = 0; i < 20; ++i) PlayByPlayMessage("32", "0", "4", "02", 0, 0, 0, 0);
  EXPECT_EQ(game.PendingPlayByPlay, 0);
}

TEST_F(NarrationTest, LinesAreCutToThePanel) {
  const std::string text(71, 'n');
  Load({"C=01", "      " + text});
  struct Case {
    int cols;
    size_t length;
  };
  const Case cases[] = {{80, 38}, {102, 49}, {60, 38}};
  for (const Case& c : cases) {
    // ScreenLeft becomes 0, 11 and -10 for the three widths. A positive margin widens the panel,
    // 38 + 11 = 49, but a negative one does not narrow it below 38.
    screen.ScreenLeft = c.cols / 2 - 40;
    game.PendingPlayByPlay = 0;
    PlayByPlayMessage("01", "0", "0", "00", 0, 0, 0, 0);
    EXPECT_EQ(Line(1), std::string(c.length, 'n')) << c.cols;
    EXPECT_EQ(game.PlayByPlayQueue[1].size(), 50u);
  }
}

TEST_F(NarrationTest, TheQueueHoldsTwelveLines) {
  for (int i = 1; i <= 14; ++i) AddPlayByPlay(0, "Line " + std::to_string(i));
  EXPECT_EQ(game.PendingPlayByPlay, 12);
  EXPECT_EQ(Line(12), "Line 12");
  EXPECT_EQ(Line(1), "Line 1");
  // A count set out of its range by a caller never writes outside the queue.
  game.PendingPlayByPlay = 40;
  EXPECT_NO_THROW(AddPlayByPlay(0, "Lost"));
  EXPECT_EQ(game.PendingPlayByPlay, 40);
  // A negative count is taken as an empty queue, so the line goes to entry 1.
  game.PendingPlayByPlay = -3;
  AddPlayByPlay(0, "Fresh start");
  EXPECT_EQ(game.PendingPlayByPlay, 1);
  EXPECT_EQ(Line(1), "Fresh start");
}

TEST_F(NarrationTest, LinesAreStoredAtFiftyCharacters) {
  AddPlayByPlay(0, std::string(60, 'a'));
  AddPlayByPlay(0, "short");
  EXPECT_EQ(game.PlayByPlayQueue[1], std::string(50, 'a'));
  EXPECT_EQ(game.PlayByPlayQueue[2], "short" + std::string(45, ' '));
}

TEST_F(NarrationTest, WomensTeamWords) {
  struct Case {
    const char* text;
    const char* women;
  };
  // Whole words are changed and their capitals kept: HIM becomes HER, while "The", "helmet" and
  // "Hector" stay although they contain "he". An apostrophe ends a word, so He'll becomes She'll.
  const Case cases[] = {
      {"He swings and misses", "She swings and misses"},
      {"He's out! He'll sit down", "She's out! She'll sit down"},
      {"And he is safe", "And she is safe"},
      {"Now he's got it", "Now she's got it"},
      {"They walk him", "They walk her"},
      {"GET HIM", "GET HER"},
      {"What a guy", "What a gal"},
      {"Off his glove", "Off her glove"},
      {"That fellow runs", "That gal runs"},
      {"He hurt himself", "She hurt herself"},
      {"The helmet, Hector", "The helmet, Hector"},
      {"Chester he said", "Chester she said"},
  };
  for (const Case& c : cases) {
    game.PendingPlayByPlay = 0;
    teams.FemaleTeam[2] = true;
    AddPlayByPlay(2, c.text);
    EXPECT_EQ(Line(1), c.women) << c.text;
    // Team 0 and men's teams keep the text.
    game.PendingPlayByPlay = 0;
    AddPlayByPlay(1, c.text);
    EXPECT_EQ(Line(1), c.text);
    game.PendingPlayByPlay = 0;
    // Even with its flag set, team 0 is left alone.
    teams.FemaleTeam[0] = true;
    AddPlayByPlay(0, c.text);
    EXPECT_EQ(Line(1), c.text);
  }
}

TEST_F(NarrationTest, TheLineIsQueuedForTheTeamGiven) {
  teams.FemaleTeam[2] = true;
  Load({"C=01", "      He steps in: *"});
  // The first player's team decides the wording too, separately for the two queued lines.
  PlayByPlayMessage("01", "0", "0", "00", 7, 2, 0, 0);
  PlayByPlayMessage("01", "0", "0", "00", 4, 1, 0, 0);
  EXPECT_EQ(Line(1), "She steps in: Lindqvist");
  EXPECT_EQ(Line(2), "He steps in: Okafor");
}

TEST_F(NarrationTest, BinarySearchRecords) {
  Table<std::string, 0, MessageRecordLimit> records;
  const char* keys[] = {"", "AA", "BB", "CC", "DD", "EE"};
  for (long i = 1; i <= 5; ++i) records[i] = std::string(keys[i]) + "-record";
  struct Case {
    const char* key;
    long low, high, found;
  };
  const Case cases[] = {
      {"AA", 1, 5, 1}, {"CC", 1, 5, 3}, {"EE", 1, 5, 5}, {"BC", 1, 5, 0},
      {"ZZ", 1, 5, 0}, {"AA", 2, 5, 0}, {"CC", 1, 0, 0},  // an empty range: one look at record 0
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a search which does not set found cannot pass for 0, the result for a
    // missing key.
    long found = -1, position = -1;
    // 1 and 2 are the first column and the number of columns compared; low and high bound the
    // records searched.
    BinarySearchRecords(records, 1, 2, c.low, c.high, c.key, found, position);
    EXPECT_EQ(found, c.found) << c.key;
  }
  long found = 0, position = 0;
  BinarySearchRecords(records, 1, 2, 1, 5, "BC", found, position);
  EXPECT_EQ(position, 3);  // where "BC" would stand
  BinarySearchRecords(records, 4, 3, 1, 5, "rec", found, position);
  EXPECT_NE(found, 0);  // columns 4-6 of every record
}

TEST_F(NarrationTest, ReplaceMessageCode) {
  struct Case {
    const char* text;
    size_t position;
    const char* replacement;
    const char* result;
  };
  // Positions count from 1. The one character there gives way to a text of any length, even none,
  // and a position past the end (5 in "ab") changes nothing.
  const Case cases[] = {
      {"a*b", 2, "XYZ", "aXYZb"}, {"*ab", 1, "X", "Xab"}, {"ab*", 3, "XY", "abXY"},
      {"*", 1, "Name", "Name"},   {"a*b", 2, "", "ab"},   {"ab", 5, "X", "ab"},
  };
  for (const Case& c : cases) {
    std::string s = c.text;
    ReplaceMessageCode(s, c.position, c.replacement);
    EXPECT_EQ(s, c.result) << c.text;
  }
}

}  // namespace
