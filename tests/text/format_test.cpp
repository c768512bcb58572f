/*
 * Pins, character for character, the text the game shows: numbers under a mask, padded fields,
 * split names, and the composed lines for the line score and the list of pitchers. The basic
 * helpers take all they need as arguments. The display names and the composed lines read globals
 * among `teams`, `game` and `settings`, so their tests fill these before the call and put defaults
 * back afterwards.
 */
#include "text/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/screen.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "shell/settings.h"
#include "teams/team_model.h"

namespace {

TEST(FormatTest, FormatReal) {
  struct Case {
    float value;
    const char* mask;
    const char* text;
  };
  // The text has the length of the mask. A value is rounded to the mask's decimals and then cut on
  // the right if too wide: 9.999 under `#.##` becomes 10.00 and shows as 10.0. A fraction gets its
  // leading zero from `0.##` but not from `#0.##`. A mask without a point does not round, so 2.5
  // under `##` shows as `2.`.
  const Case cases[] = {
      {0.2857f, "#.###", " .286"}, {0.0f, "#.###", " .000"},    {0.0f, "##0.#", "  0.0"},
      {1.0f, ".###", "1.00"},      {0.3333f, ".###", ".333"},   {3.456f, "#0.##", " 3.46"},
      {0.25f, "#0.##", "  .25"},   {0.25f, "0.##", "0.25"},     {12.5f, "#.##", "12.5"},
      {-0.5f, "#.##", "-.50"},     {2.5f, "##", "2."},          {7.0f, "##", " 7"},
      {123.45f, "##.#", "123."},   {9.999f, "#.##", "10.0"},    {3.5f, "#.##", "3.50"},
      {0.0f, "#.##", " .00"},      {2.0f, "###.#", "  2.0"},    {-3.25f, "###.##", " -3.25"},
      {0.001f, "#.###", " .001"},  {0.0004f, "#.###", " .000"},  // rounds to 0: no digit before the
                                                                 // point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.mask), c.text) << c.value << " with " << c.mask;
  }
}

TEST(FormatTest, FormatIntKeepsTheFirstCharactersOfAWideNumber) {
  struct Case {
    long value;
    const char* mask;
    const char* text;
  };
  // A number too wide loses its last digits without any sign of it: 123 under `##` reads 12. The
  // mask has to fit the largest value and a minus sign.
  const Case cases[] = {
      {5, "###", "  5"},  {123, "##", "12"},      {-12, "##", "-1"}, {0, "##", " 0"},
      {-7, "###", " -7"}, {1234, "####", "1234"}, {42, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInt(c.value, c.mask), c.text) << c.value << " with " << c.mask;
  }
}

TEST(FormatTest, NumberTexts) {
  struct RealCase {
    float value;
    const char* text;
  };
  // No zero stands before the point, whole numbers have no point, negative zero loses its sign,
  // and a third stops at seven digits.
  const RealCase reals[] = {
      {3.0f, "3"},
      {2.5f, "2.5"},
      {0.25f, ".25"},
      {-0.5f, "-.5"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1234567.0f, "1234567"},
      {0.286f, ".286"},
      {100.0f, "100"},
      {-12.75f, "-12.75"},
      {1.0f / 3.0f, ".3333333"},
  };
  for (const RealCase& c : reals) EXPECT_EQ(RealText(c.value), c.text) << c.value;
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-52), "-52");
  // StrText puts a blank where a minus sign would stand; IntText does not.
  EXPECT_EQ(StrText(0), " 0");
  EXPECT_EQ(StrText(52), " 52");
  EXPECT_EQ(StrText(-1), "-1");
}

TEST(FormatTest, Justification) {
  EXPECT_EQ(RightJustify("ab", 4), "  ab");
  // Both justifiers keep the left end of a text that is too long, while ZeroPad keeps the right
  // end: 123 in two places is 23.
  EXPECT_EQ(RightJustify("abcdef", 4), "abcd");
  EXPECT_EQ(RightJustify("ab", 0), "");
  EXPECT_EQ(LeftJustify("ab", 4), "ab  ");
  EXPECT_EQ(LeftJustify("abcdef", 4), "abcd");
  EXPECT_EQ(LeftJustify("", 3), "   ");
  struct Case {
    const char* text;
    long n;
    const char* padded;
  };
  const Case cases[] = {{"7", 3, "007"}, {"123", 2, "23"}, {"", 2, "00"},
                        {"12", 2, "12"}, {"5", 1, "5"},    {"abc", 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(ZeroPad(c.text, c.n), c.padded) << c.text;
}

TEST(FormatTest, RoundToTakesHalvesUp) {
  struct Case {
    float value;
    long n;
    float rounded;
  };
  // The results match adding a half and rounding down: -1.25 to one place is -12.5 + 0.5 = -12, so
  // -1.2 and not -1.3. A negative count of places works as 0, since 7.4 gives 7 and not 10.
  const Case cases[] = {
      {2.345f, 2, 2.35f}, {-1.25f, 1, -1.2f}, {2.5f, 0, 3.0f},      {-2.5f, 0, -2.0f},
      {1.25f, 1, 1.3f},   {7.4f, -1, 7.0f},   {0.2857f, 3, 0.286f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(RoundTo(c.value, c.n), c.rounded) << c.value << " to " << c.n;
  }
}

TEST(FormatTest, FieldingPctTextRoundsHalvesToEven) {
  // The fraction times 1000, padded with zeros to four digits. Halves go another way than in
  // RoundTo, which would take 62.5 up to 63.
  EXPECT_EQ(FieldingPctText(.975f), "0975");
  EXPECT_EQ(FieldingPctText(1.0f), "1000");
  EXPECT_EQ(FieldingPctText(.9f), "0900");
  EXPECT_EQ(FieldingPctText(.0625f), "0062");  // 62.5 goes to the even 62
  EXPECT_EQ(FieldingPctText(.0635f), "0064");  // 63.5 goes to 64
  EXPECT_EQ(FieldingPctText(0.0f), "0000");
}

TEST(FormatTest, FieldingPctTextKeepsTheLastFourCharactersOutsideItsRange) {
  struct Case {
    float fraction;
    const char* text;
  };
  // The rounded number is padded and cut as plain text, minus sign included: -0.005 gives -5 and
  // then 00-5, -1.5 gives -1500 and loses its sign, and 10.0 gives 10000 and loses its first
  // digit.
  const Case cases[] = {{9.999f, "9999"},  {10.0f, "0000"},    {12.3456f, "2346"},
                        {-0.005f, "00-5"}, {-0.0004f, "0000"}, {-1.5f, "1500"}};
  for (const Case& c : cases) EXPECT_EQ(FieldingPctText(c.fraction), c.text) << c.fraction;
}

TEST(FormatTest, NameParts) {
  struct Case {
    const char* name;
    const char* last;
    const char* first;
    const char* full;
  };
  // The comma splits the name, and the blanks after it and at the end go. With no comma, or one in
  // first place, the whole text is the last name and the full name gets no blank in front.
  const Case cases[] = {
      {"Smith, John", "Smith", "John", "John Smith"},
      {"Smith,John", "Smith", "John", "John Smith"},
      {"Smith,   John   ", "Smith", "John", "John Smith"},
      {"Smith   ", "Smith", "", "Smith"},
      {"Smith", "Smith", "", "Smith"},
      {",John  ", ",John", "", ",John"},  // a name that begins with a comma
      {"Van Dyke, Jo Ann", "Van Dyke", "Jo Ann", "Jo Ann Van Dyke"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastName(c.name), c.last) << c.name;
    EXPECT_EQ(FirstName(c.name), c.first) << c.name;
    EXPECT_EQ(FullName(c.name), c.full) << c.name;
  }
}

TEST(FormatTest, DisplayNamesUseTheInitialForASharedSurname) {
  teams = TeamModel{};
  teams.StatName(3, 1) = "Smith, John";
  teams.StatName(4, 1) = "Smith, Walt";
  teams.StatName(5, 1) = "Jones, Bob";
  teams.SameLastName(3, 1) = true;
  teams.SameLastName(4, 1) = true;
  EXPECT_EQ(DisplayNameById(3, 1), "J.Smith");
  EXPECT_EQ(DisplayNameById(4, 1), "W.Smith");
  EXPECT_EQ(DisplayNameById(5, 1), "Jones");

  // By slot: the slot's name, tested with its player's stat id.
  teams.Roster(8, 1).PlayerName = "Smith, Walt";
  // Slot 8 points to id 4, whose surname flag is set. Were the flag looked up by slot, entry 8
  // would be false and the result plain Smith.
  teams.Roster(8, 1).PlayerStatId = 4;
  teams.Roster(9, 1).PlayerName = "Jones, Bob";
  teams.Roster(9, 1).PlayerStatId = 5;
  EXPECT_EQ(DisplayNameBySlot(8, 1), "W.Smith");
  EXPECT_EQ(DisplayNameBySlot(9, 1), "Jones");
  teams = TeamModel{};
}

TEST(FormatTest, DayOfYear) {
  struct Case {
    const char* date;
    long day;
  };
  // February counts 28 days whatever the year: 03/15 is 31 + 28 + 15 = 74, and 02/29 and 03/01
  // both come to 60. The year may be absent. A month outside 1 to 12 or unreadable gives 0.
  const Case cases[] = {
      {"01/01/24", 1},     {"03/15/24", 74}, {"12/31/24", 365}, {"02/29/24", 60}, {"03/01", 60},
      {"07/04/1999", 185}, {"13/01/24", 0},  {"00/05/24", 0},   {"", 0},          {"ab/cd", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DayOfYear(c.date), c.day) << c.date;
}

TEST(FormatTest, WrapAngle) {
  struct Case {
    float angle;
    float wrapped;
  };
  // Angles within one full turn either way stay as they are, so -1 remains negative. Beyond that,
  // whole turns are applied until the result is positive: 7 - 6.2832 is 0.7168, while -7 needs two
  // turns, -7 + 12.5664 = 5.5664.
  const Case cases[] = {
      {7.0f, 0.7168147f},
      {-7.0f, 5.566371f},
      {-1.0f, -1.0f},
      {6.2831853071f, 6.2831853071f},
      {-6.2831853071f, -6.2831853071f},
      {0.0f, 0.0f},
      {20.0f, 1.150444f},
  };
  for (const Case& c : cases) {
    float a = c.angle;
    const float result = WrapAngle(a);
    EXPECT_NEAR(result, c.wrapped, 1e-4) << c.angle;
    EXPECT_FLOAT_EQ(a, result) << c.angle;  // the caller's variable follows
  }
}

TEST(FormatTest, RandomIntOfOneIsAlwaysOne) {
  // A fixed seed repeats the same draws on each run. The checks cover the range, both ends
  // allowed, not how often each number comes.
  platform::SeedRandom(99);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(RandomInt(1), 1);
  for (int i = 0; i < 500; ++i) {
    const int r = RandomInt(6);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 6);
  }
}

class LineScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    teams.TeamName[1] = "24Harbor";
    // Cut to its first 12 characters, which end in the blank before Co, and followed by one more
    // blank; that is why two blanks precede the innings.
    teams.TeamName[2] = "24Ridgeline Co";  // longer than 12
  }
  void TearDown() override {
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
  }
};

// One character per inning: # stands for the 11 runs that do not fit, * for a half in progress
// with no run yet, - for a last half the winning home team did not need, and a blank for an inning
// not reached. If the visitors have won, a home half without runs shows 0.
TEST_F(LineScoreTest, InningsScoreAndTotals) {
  struct Case {
    const char* what;
    long inning, atBat, winner;
    long visitorRuns, homeRuns;  // runs of the current inning
    const char* visitor;
    const char* home;
  };
  // Innings 1-4 are played: visitors 0,2,0,11 and home 1,0,0,3.
  const Case cases[] = {
      {"top of the fifth, no run yet", 5, 1, 0, 0, 0, "24Harbor     020 #*  ",
       "24Ridgeline  100 3   "},
      {"top of the fifth, two runs", 5, 1, 0, 2, 0, "24Harbor     020 #2  ",
       "24Ridgeline  100 3   "},
      {"bottom of the fifth, no run yet", 5, 2, 0, 1, 0, "24Harbor     020 #1  ",
       "24Ridgeline  100 3*  "},
      {"bottom of the fifth, one run", 5, 2, 0, 1, 1, "24Harbor     020 #1  ",
       "24Ridgeline  100 31  "},
      {"home half not needed", 5, 2, 2, 1, 0, "24Harbor     020 #1  ", "24Ridgeline  100 3-  "},
      {"home half played out, visitors won", 5, 2, 1, 1, 0, "24Harbor     020 #1  ",
       "24Ridgeline  100 30  "},
  };
  settings.RegulationInnings = 6;
  // Entry 0 is filler, so that the index is the inning number.
  const long visitor[] = {0, 0, 2, 0, 11};
  const long home[] = {0, 1, 0, 0, 3};
  for (const Case& c : cases) {
    game = GameState{};
    for (long i = 1; i <= 4; ++i) {
      game.InningRuns(1, i) = visitor[i];
      game.InningRuns(2, i) = home[i];
    }
    game.Inning = c.inning;
    game.TeamAtBat = c.atBat;
    game.WinningTeam = c.winner;
    game.InningRuns(1, 5) = c.visitorRuns;
    game.InningRuns(2, 5) = c.homeRuns;
    // Totals are printed as stored, not summed from the innings: with two runs in the fifth the
    // visitors' innings add to 15, yet the line shows 13.
    game.TeamRuns[1] = 13;
    game.TeamHits[1] = 15;
    game.TeamErrors[1] = 0;
    game.TeamRuns[2] = 4;
    game.TeamHits[2] = 9;
    game.TeamErrors[2] = 2;
    // Six innings (a blank after the third and sixth), then the totals.
    EXPECT_EQ(LineScoreText(1), std::string(c.visitor) + " 13 15  0") << c.what;
    EXPECT_EQ(LineScoreText(2), std::string(c.home) + "  4  9  2") << c.what;
  }
}

// Past the regulation length the columns run to the current inning. A blank follows each full
// group of three, so none follows the eleventh.
TEST_F(LineScoreTest, ExtraInningsAndLongGames) {
  settings.RegulationInnings = 9;
  game.Inning = 11;
  game.TeamAtBat = 1;
  game.InningRuns(1, 10) = 1;
  game.TeamRuns[1] = 123;  // three characters kept of " 123"
  // 11 innings shown: 9 regulation, the 10th played and the 11th in play.
  EXPECT_EQ(LineScoreText(1), "24Harbor     000 000 000 1* 12  0  0");

  // Thirty-one innings and more: no inning columns at all.
  game.Inning = 31;
  EXPECT_EQ(LineScoreText(1), "24Harbor      12  0  0");
}

// A long regulation setting is cut to 30 columns, in contrast to a game that has itself reached
// inning 31, which shows none.
TEST_F(LineScoreTest, RegulationLongerThanTheRunTableStopsAtThirty) {
  settings.RegulationInnings = 40;
  game.Inning = 2;
  game.TeamAtBat = 2;
  game.InningRuns(1, 1) = 3;
  game.InningRuns(1, 2) = 1;
  const std::string line = LineScoreText(1);
  // 30 innings: 30 characters and 10 blanks after the name, then the totals.
  EXPECT_EQ(line.size(), 13u + 30u + 10u + 9u);
  EXPECT_EQ(line.substr(13, 4), "31  ");
}

class PitcherListLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    // The shared fields hold a pitcher's values here: 14 wins, 9 losses, 0 saves, 205 innings. The
    // earned-run average is stored times 100, so 342 prints as 3.42.
    PlayerRecord& p = teams.Roster(12, 1);
    p.PlayerName = "Cardenas, Miguel Angel";  // longer than the 18 columns
    p.PlayerHand = "r";
    p.DatDefenseOrWins = 14;
    p.DatStolenBasesOrLosses = 9;
    p.DatCaughtStealingOrSaves = 0;
    p.DatGames = 33;
    p.ListedPositionGames[1] = 32;
    p.DatAtBatsOrInnings = 205;
    p.DatHits = 188;
    p.DatWalks = 61;
    p.DatStrikeouts = 174;
    p.DatRbiOrEra = 342;
  }
  void TearDown() override {
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
  }
};

TEST_F(PitcherListLineTest, FieldsAtTheirColumns) {
  // Column 1 is the status mark, here blank, and the name fills columns 3 to 20; the hand prints
  // as stored, in lower case.
  const std::string line = PitcherListLine(12, 1, false);
  //                  1234567890123456789012345678901234567890123456789012345678901234567
  EXPECT_EQ(line, "  Cardenas, Miguel A r   14  9  0 33  32   205   188   61 174 3.42");
  EXPECT_EQ(line.size(), 66u);
}

TEST_F(PitcherListLineTest, StatusMark) {
  struct Case {
    const char* what;
    bool used;
    long pitcherOfTeam, restDays, warmup;
    bool daysOff, warmupRule, view;
    char mark;
  };
  // The first condition that holds decides. A used or current pitcher gets x, even with rest days
  // and warm-up set; then comes the first digit of the rest days, so 12 shows 1; then the warm-up,
  // T at 11 and W at 1 or 9. The view flag turns 9 into T. Rest days and warm-up are ignored while
  // their rules are off.
  const Case cases[] = {
      {"nothing", false, 10, 0, 0, false, false, false, ' '},
      {"used", true, 10, 0, 0, true, true, false, 'x'},
      {"pitching now", false, 12, 3, 12, true, true, false, 'x'},
      {"rest days", false, 10, 3, 12, true, true, false, '3'},
      {"two-digit rest days", false, 10, 12, 0, true, false, false, '1'},
      {"rest days without the rule", false, 10, 3, 0, false, false, false, ' '},
      {"warming up", false, 10, 0, 11, false, true, false, 'T'},
      {"nine: warm", false, 10, 0, 9, false, true, false, 'W'},
      {"nine in the warm-up view", false, 10, 0, 9, false, true, true, 'T'},
      {"warm", false, 10, 0, 1, false, true, false, 'W'},
      {"cold", false, 10, 0, 0, false, true, false, ' '},
      {"warm-up state without the rule", false, 10, 0, 11, false, false, false, ' '},
  };
  for (const Case& c : cases) {
    teams.Roster(12, 1).PlayerUsed = c.used;
    game.PitcherOfTeam[1] = c.pitcherOfTeam;
    game.RestDays(12, 1) = c.restDays;
    game.WarmupState(12, 1) = c.warmup;
    settings.DaysOffRule = c.daysOff;
    settings.WarmupRule = c.warmupRule;
    EXPECT_EQ(PitcherListLine(12, 1, c.view)[0], c.mark) << c.what;
  }
}

TEST_F(PitcherListLineTest, HighEraKeepsTheFirstCharacters) {
  teams.Roster(12, 1).DatRbiOrEra = 1050;
  // The average has the last four columns, and 10.50 is cut to fit them.
  EXPECT_EQ(PitcherListLine(12, 1, false).substr(62), "10.5");
}

}  // namespace

namespace {

// The plain-text helpers every module shares: a setting counts as set only
// when it compares greater than "!", keys are raised for comparison only,
// and code-page-437 bytes never change.
TEST(PlainTextTest, SettingsKeysAndBlanks) {
  struct SetCase {
    std::string text;
    bool set;
  };
  // Whole strings are compared: `  Y` starts with a blank, which sorts below "!", and so counts as
  // unset; "!" alone is equal and not greater; `!A` is greater by its length.
  const SetCase sets[] = {{"", false}, {" ", false}, {"  Y", false}, {"!", false},
                          {"!A", true}, {"N", true},  {"HAWKS", true}};
  for (const auto& c : sets) EXPECT_EQ(IsSet(c.text), c.set) << "[" << c.text << "]";

  EXPECT_EQ(TrimRight("Smith, Al   "), "Smith, Al");
  EXPECT_EQ(TrimRight("tab\t"), "tab\t");  // only blanks go
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("    "));
  EXPECT_FALSE(IsBlank("  x "));

  EXPECT_EQ(UpperAscii("hawks.dat \x82\xA4"), "HAWKS.DAT \x82\xA4");
  EXPECT_EQ(UpperKey('y'), 'Y');
  EXPECT_EQ(UpperKey('Y'), 'Y');
  // A key code that is no letter passes through, so a caller may raise a key before comparing it
  // with KEY_F3.
  EXPECT_EQ(UpperKey(KEY_F3), KEY_F3);
  EXPECT_EQ(UpperKey(0xA4), 0xA4);
}

}  // namespace
