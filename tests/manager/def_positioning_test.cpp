// Defensive positioning: two batting slots exchange their fielding
// positions; a pitcher may only trade places with a player on the staff, and
// that exchange is a pitching change.
#include "manager/def_positioning.h"

#include <gtest/gtest.h>

#include <string>

#include "console/forms.h"
#include "manager_fixture.h"

namespace {

// The home team fields in the top of the 1st (ManagerFixture): slots 1-8 at
// positions 2-9, the pitcher (staff slot 10's name) batting 9th.
class DefPositioningTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The log is filled from entry 1, so the tests can address their own notes as 1, 2 and 3.
    game.ScoreCardCount = 0;
  }

  // One exchange typed into the form, then the form left blank.
  void Exchange(const std::string& a, const std::string& b) {
    device.Type(a);  // a full field moves on to the next
    device.Type(b);
    device.Key(KEY_ESC);
  }
  // Sends off the blank form, which ends the dialogue. It has to be the last key queued, as
  // DefPositioning otherwise comes back for another exchange.
  void Leave() { device.Key(KEY_ESC); }

  static long Pos(long slot) { return Player(slot, 2).PlayerPosition; }
  static std::string Note(long n) { return TrimmedNote(game.ScoreCardLog[n].Text); }
  // Note texts may be padded with blanks on the right; cutting them lets the tests compare with
  // the bare wording.
  static std::string TrimmedNote(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

TEST_F(DefPositioningTest, CardLineAndHeading) {
  // The average is 130 / 500 = .260. Each listed position takes eight columns, so the 24 blanks
  // are the room of three unused ones.
  EXPECT_EQ(DefensiveCardLine(5, 2),
            std::string("5 HBat5, Al     SS 140 .260 500 130 12   0  130 @ 6").append(24, ' '));
  EXPECT_EQ(DefensiveCardHeading(2), "  Name         Pos Gam  Avg  AB Hit HR ERR Games@Pos");
  teams.HasErrorData[2] = false;
  EXPECT_EQ(DefensiveCardHeading(2), "  Name         Pos Gam  Avg  AB Hit HR Def Games@Pos");
  // With no at bats there is nothing to divide by, and the card has to show .000.
  Player(5, 2).DatAtBatsOrInnings = 0;
  Player(5, 2).ListedPosition[2] = PosDesignatedHitter;
  Player(5, 2).ListedPositionGames[2] = 7;
  EXPECT_EQ(DefensiveCardLine(5, 2).substr(23, 4), ".000");
  // Begins at the first listed position and spans two of them; the designated hitter appears as DH
  // where the others show a number.
  EXPECT_EQ(DefensiveCardLine(5, 2).substr(43, 16), " 130 @ 6   7 @DH");
}

TEST_F(DefPositioningTest, ShortstopAndThirdBasemanTradePlacesDuringTheGame) {
  // Slot s starts at position s + 1, so slot 5 is the shortstop (6) and slot 4 the third baseman
  // (5).
  Exchange("5", "4");
  Leave();
  DefPositioning(3, 2);
  EXPECT_EQ(Pos(5), PosThirdBase);
  EXPECT_EQ(Pos(4), PosShortstop);
  EXPECT_EQ(Player(5, 2).PlayerName, "HBat5, Al");  // batting order unchanged
  // Each of the two fielders gets a note of his own; the check stops the test before entries that
  // do not exist are read.
  ASSERT_EQ(game.ScoreCardCount, 2);
  EXPECT_EQ(Note(1), "[DEF]HBat5 to 3B");
  EXPECT_EQ(Note(2), "[DEF]HBat4 to SS");
  EXPECT_EQ(game.ScoreCardLog[1].Code, "X");
  EXPECT_EQ(game.ScoreCardLog[1].Team, 0);
  EXPECT_EQ(game.np[2], 1);  // no pitching change
  EXPECT_NE(device.PresentedText().find("Change DEFENSIVE POSITIONING in Current Lineup"),
            std::string::npos);
}

TEST_F(DefPositioningTest, BeforeTheGameNoNotesAreLogged) {
  game.Inning = 0;
  game.TeamAtBat = 3;
  Exchange("1", "2");
  Leave();
  DefPositioning(3, 2);
  EXPECT_EQ(Pos(1), 3);
  EXPECT_EQ(Pos(2), 2);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(DefPositioningTest, NumbersOutsideTheOrderAndTheSameSlotChangeNothing) {
  Exchange("0", "4");  // the form again, as it stands
  Exchange("3", "3");  // a slot with itself
  // The form still holds the two 3s. A space typed over each one-character field blanks it, so
  // that the next ESC leaves instead of asking for the same exchange again.
  device.Key(' ');
  device.Key(' ');
  Leave();
  DefPositioning(3, 2);
  for (long s = 1; s <= 8; ++s) EXPECT_EQ(Pos(s), s + 1);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(DefPositioningTest, FielderWhoIsNotOnTheStaffCannotPitch) {
  Exchange("9", "8");
  Leave();
  DefPositioning(3, 2);
  // The refusal comes before anything is moved, so both men keep their positions and no pitcher is
  // added.
  EXPECT_EQ(device.Appearances("HBat8 can't pitch."), 1);
  EXPECT_EQ(Pos(9), PosPitcher);
  EXPECT_EQ(Pos(8), PosRightField);
  EXPECT_EQ(game.np[2], 1);
}

TEST_F(DefPositioningTest, CentreFielderOnTheStaffGoesToTheMound) {
  // The centre fielder (slot 7) is also the staff's slot 16; the bench holds
  // a second entry of the pitcher now in.
  const std::string twin = Player(16, 2).PlayerName;
  // The staff is searched by name: carrying the name of staff slot 16 is what lets the man in
  // batting slot 7 pitch.
  Player(7, 2).PlayerName = twin;
  Player(26, 2).PlayerName = Player(9, 2).PlayerName;
  game.PitchCount[2] = 57;
  // A value chosen to be recognized again; the test asks only that the change replaces it, since
  // the new one is drawn at random.
  rotation.StaminaFactor[2] = 9.0f;
  Exchange("9", "7");
  Leave();
  DefPositioning(3, 2);
  EXPECT_EQ(Pos(7), PosPitcher);
  EXPECT_EQ(Pos(9), PosCenterField);
  // The pitcher is recorded by his staff slot, 16, and not by batting slot 7, from which he came.
  EXPECT_EQ(game.CurrentPitcher, 16);
  EXPECT_EQ(game.PitcherOfTeam[2], 16);
  EXPECT_EQ(game.np[2], 2);
  EXPECT_EQ(game.iyp(2, 2), 16);
  EXPECT_EQ(game.PitchCount[2], 0);
  EXPECT_NE(rotation.StaminaFactor[2], 9.0f);  // a reliever's draw
  EXPECT_EQ(game.PlayedPosition(16, 2, 1), 1);
  // The former pitcher plays on in centre field, so his second entry on the bench must be closed,
  // or he could enter the game twice.
  EXPECT_TRUE(Player(26, 2).PlayerUsed);
  // Two notes for the changed positions come first, then the one for the relief.
  ASSERT_EQ(game.ScoreCardCount, 3);
  EXPECT_EQ(Note(3), "[Relief-DefSw]HRelief16");
  EXPECT_EQ(game.ScoreCardLog[3].Team, 1);  // the team at bat
}

struct SaveCase {
  const char* name;
  // Runs by which team 2, the fielding team, is ahead; below zero it is behind.
  long lead;
  long onFirst, onSecond, onThird;
  // The tying run counts as near when the lead is at most the runners on base plus two, for the
  // batter and the man after him. Five runs with the bases loaded is 3 + 2 and gets the mark; five
  // with them empty does not. The three-run mark appears in these cases only for two runs and
  // empty bases.
  bool tying, threeRun;
};

class DefSaveMarkTest : public DefPositioningTest,
                        public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DefSaveMarkTest, TheNewPitcherGetsTheMarksOfTheSituation) {
  const SaveCase& c = GetParam();
  // Counting from 3 keeps the runs above zero even in the case that is one behind.
  game.TeamRuns[2] = 3 + c.lead;
  game.TeamRuns[1] = 3;
  game.RunnerOnFirst = c.onFirst;
  game.RunnerOnSecond = c.onSecond;
  game.RunnerOnThird = c.onThird;
  Player(7, 2).PlayerName = Player(16, 2).PlayerName;
  // The slots are given in the opposite order to the other tests, as either one may be the
  // pitcher's.
  Exchange("7", "9");
  Leave();
  DefPositioning(3, 2);
  // The marks hold the new pitcher's staff slot and his team; 0 in both means no mark.
  EXPECT_EQ(game.TyingRunSavePitcher, c.tying ? 16 : 0);
  EXPECT_EQ(game.TyingRunSaveTeam, c.tying ? 2 : 0);
  EXPECT_EQ(game.ThreeRunSavePitcher, c.threeRun ? 16 : 0);
  EXPECT_EQ(game.ThreeRunSaveTeam, c.threeRun ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Situations, DefSaveMarkTest,
                         ::testing::Values(SaveCase{"UpTwoRunnerOnFirst", 2, 1, 0, 0, true, false},
                                           SaveCase{"UpTwoBasesEmpty", 2, 0, 0, 0, true, true},
                                           SaveCase{"UpFiveBasesLoaded", 5, 1, 2, 3, true, false},
                                           SaveCase{"UpFiveBasesEmpty", 5, 0, 0, 0, false, false},
                                           SaveCase{"Tied", 0, 0, 0, 0, false, false},
                                           SaveCase{"Behind", -1, 1, 0, 0, false, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DefPositioningTest, PitcherExchangeBeforeTheGameIsAChangeWithoutMarks) {
  // During the set-up the team loop is left at 3: no team at bat to compare
  // the runs with, and no note.
  game.Inning = 0;
  game.TeamAtBat = 3;
  Player(7, 2).PlayerName = Player(16, 2).PlayerName;
  Exchange("9", "7");
  Leave();
  DefPositioning(3, 2);
  // The change itself still counts before the game: the second pitcher is listed and becomes the
  // team's pitcher.
  EXPECT_EQ(game.np[2], 2);
  EXPECT_EQ(game.PitcherOfTeam[2], 16);
  EXPECT_EQ(game.TyingRunSavePitcher, 0);
  EXPECT_EQ(game.ThreeRunSavePitcher, 0);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

TEST_F(DefPositioningTest, TwentyFirstPitcherIsRefused) {
  // Starts the game at its limit, so the next pitcher would be one too many. The exchange is
  // refused as a whole: neither the count nor the two positions may change.
  game.np[2] = PitchersPerGameLimit;
  Player(7, 2).PlayerName = Player(16, 2).PlayerName;
  Exchange("9", "7");
  Leave();
  DefPositioning(3, 2);
  EXPECT_EQ(device.Appearances("No more pitchers can be used in this game."), 1);
  EXPECT_EQ(game.np[2], PitchersPerGameLimit);
  EXPECT_EQ(Pos(9), PosPitcher);
  EXPECT_EQ(Pos(7), PosCenterField);
}

struct PromptCase {
  const char* name;
  // Each character is one answer, sent off with ESC. An empty text leaves the prompt to lastKey
  // alone, and a lastKey of 0 adds no key.
  const char* typed;
  int lastKey;
  int exitKey;
  const char* answer;
};

class DefChangePromptTest : public DefPositioningTest,
                            public ::testing::WithParamInterface<PromptCase> {};

TEST_P(DefChangePromptTest, OnlyYesOrNoOrCancelEndsThePrompt) {
  const PromptCase& c = GetParam();
  for (const char* p = c.typed; *p != '\0'; ++p) {
    device.Key(*p);
    device.Key(KEY_ESC);
  }
  if (c.lastKey != 0) device.KeyCode(c.lastKey);
  int exitKey = 0, fieldCount = 0;
  FormArrays form;
  // Taken before the call, to compare with the same row once the prompt is gone.
  const std::string before = Row(22, 1, 80);
  DefChangePrompt(exitKey, fieldCount, form);
  EXPECT_EQ(fieldCount, 1);
  EXPECT_EQ(exitKey, c.exitKey);
  // After a cancel the field's content has no meaning, so it is compared only when the prompt was
  // answered.
  if (c.exitKey != KEY_F3) {
    EXPECT_EQ(form.Values[1], c.answer);
  }
  EXPECT_EQ(Row(22, 1, 80), before);  // the screen is put back
  // Holds for the answers "xy" too: the x is turned down and the prompt waits again, yet its text
  // is counted once.
  EXPECT_EQ(device.Appearances("Want to change defensive positioning? [y/N]"), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, DefChangePromptTest,
                         ::testing::Values(PromptCase{"Yes", "y", 0, KEY_ESC, "Y"},
                                           PromptCase{"DefaultNo", "", KEY_ESC, KEY_ESC, "N"},
                                           PromptCase{"OtherAsksAgain", "xy", 0, KEY_ESC, "Y"},
                                           PromptCase{"Cancel", "", KEY_F3, KEY_F3, ""}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
