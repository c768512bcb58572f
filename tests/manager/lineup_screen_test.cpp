// The line-up screen: the roster card's lines and listing, and key scripts
// through scrolling, the swap form with its checks, substitutions during the
// game with their score-card notes, and the double switch.
#include "manager/lineup_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager_fixture.h"
#include "support/shipped_data.h"
#include "teams/team_file.h"

namespace {

// Keys are queued on the test console before the screen runs, so a test writes its whole script
// first and then calls Run. The game stands in the 1st inning with the home team (2) in the field,
// so tests of the rules before the game set the inning to 0 themselves.
class LineupScreenTest : public ManagerFixture {
 protected:
  void SetUp() override {
    ManagerFixture::SetUp();
    // The screen's state is global and would carry the roster lines of one test into the next. It
    // is cleared after the base set-up, which does not reset it.
    lineupScreen = LineupScreenState{};
    ResetSlotHistory();
    game.ScoreCardCount = 0;
  }

  // "S", the two numbers and Escape (a full field moves on by itself).
  void Swap(const std::string& a, const std::string& b) {
    device.Key('S');
    device.Type(a);
    // A number of one digit leaves its two-character field half full, so a Tab has to move on.
    // Without it "3" and "7" would both land in the first field as 37.
    if (a.size() < 2) device.Key('\t');
    device.Type(b);
    device.Key(KEY_ESC);
  }

  // Queues the Escape that leaves the card after the test's own keys, then runs the screen to its
  // end. The flag starts false, so a true result must come from LineUp.
  bool Run(long team) {
    device.Key(KEY_ESC);
    bool changed = false;
    LineUp(team, changed);
    return changed;
  }

  static std::string Name(long slot, long team = 2) { return Player(slot, team).PlayerName; }
  // The log counts from 1. Trailing blanks are cut so that the expected texts need not carry the
  // padding.
  static std::string Note(long n) {
    std::string text = game.ScoreCardLog[n].Text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// The expected lines are put together column by column from the fixture's numbers. Batting slot 5
// plays position 6, hence SS; his 130 hits give 26 doubles (130 / 5) and, in 500 at-bats, the
// average .260.
TEST_F(LineupScreenTest, BatterAndPitcherLines) {
  std::string batter = std::string(" 5") + "  " + "HBat5, Al      " + " " + "SS" + " " + "500" +
                       " " + "130" + " " + " 26" + " " + " 2" + " " + "12" + " " + " 60" + " " +
                       " 50" + " " + " 80" + " " + "R" + " " + "5" + " " + "  5" + " " + " 3" +
                       " " + "  0" + " " + ".260" + " 130 at  6";
  // The line is padded to a fixed 114 characters, so the comparison covers the blanks at the end
  // too.
  batter.resize(114, ' ');
  EXPECT_EQ(BatterLine(5, 2), batter);
  Player(5, 2).PlayerUsed = true;
  Player(5, 2).ListedPosition[2] = PosDesignatedHitter;
  Player(5, 2).ListedPositionGames[2] = 12;
  // Columns 0 and 1 hold the slot number and the name starts at 4; the mark of a used player
  // stands just before the name, at 3.
  EXPECT_EQ(BatterLine(5, 2)[3], 'x');
  // A second listed position is appended after the first. Shortstop appears as the number 6, while
  // the designated hitter appears as letters.
  EXPECT_EQ(BatterLine(5, 2).substr(72, 20), " 130 at  6  12 at DH");

  // The staff line is built from 190 innings: 63 walks (190 / 3) and 126 strikeouts (380 / 3),
  // both cut to whole numbers. The earned run average is stored as 400 and shown as 4.00.
  const std::string pitcher = std::string("10") + "  " + "HStarter10, Jo   " + "  " + "R" + "   " +
                              " 0" + " " + " 0" + " " + " 0" + " " + "30" + "  " + "30" + "  " +
                              " 190" + "  " + " 190" + " " + " 0" + " " + " 63" + " " + "126" +
                              " " + "4.00";
  // The leading :: is needed because the fixture has its own PitcherLine, with three arguments,
  // which hides the screen's function inside the test.
  EXPECT_EQ(::PitcherLine(10, 2), pitcher);
  EXPECT_EQ(BatterHeading(2).substr(64, 3), "ERR");
  // The same heading column reads ERR or Def depending on whether the team has error data.
  teams.HasErrorData[2] = false;
  EXPECT_EQ(BatterHeading(2).substr(64, 3), "Def");
}

// The argument is the team whose card is shown, so 2 gives the pitcher of team 1. His name is
// stored as "VStarter10, Jo" and turned round for this line.
TEST_F(LineupScreenTest, OpposingPitcherLine) {
  const std::string line = OpposingPitcherLine(2);
  ASSERT_EQ(line.size(), 69u);
  EXPECT_EQ(line.substr(0, 12), "24Hawks     ");
  EXPECT_EQ(line.substr(13, 20), "Jo VStarter10       ");
  EXPECT_EQ(line.substr(34, 1), "R");
  EXPECT_EQ(line.substr(36, 11), " 0  0  4.00");
  EXPECT_EQ(line.substr(52, 1), " ");  // no statistics run
  EXPECT_EQ(line.substr(55, 13), "  0   0  0.00");
}

TEST_F(LineupScreenTest, RosterCardOrder) {
  long last = 0;
  BuildRosterView(2, 1, RosterSlots, true, last);
  const auto& lines = lineupScreen.RosterViewLines;
  EXPECT_EQ(last, kLastBench);
  EXPECT_EQ(lines[1].substr(0, 9), "~    Name");
  EXPECT_EQ(lines[2].substr(0, 2), " 1");
  EXPECT_EQ(lines[10].substr(0, 2), " 9");  // the pitcher batting 9th has a batter line
  EXPECT_EQ(lines[10].size(), 114u);
  EXPECT_EQ(lines[11], PitcherHeading());
  EXPECT_EQ(lines[12].substr(0, 2), "10");
  EXPECT_EQ(lines[kLastPitcher + 2].substr(0, 2), "25");
  EXPECT_EQ(lines[kLastPitcher + 3], BatterHeading(2));
  EXPECT_EQ(lines[kLastPitcher + 4].substr(0, 2), "26");
  EXPECT_EQ(lines[kLastPitcher + 9].substr(0, 2), "31");
  EXPECT_TRUE(lines[kLastPitcher + 10].empty());
  // Without headings, and a list that ends at the first empty name.
  Player(28, 2).PlayerName = "";
  BuildRosterView(2, 26, RosterSlots, false, last);
  EXPECT_EQ(last, 27);
  EXPECT_EQ(lines[1].substr(0, 2), "26");
  EXPECT_EQ(lines[2].substr(0, 2), "27");
  EXPECT_TRUE(lines[3].empty());
}

TEST_F(LineupScreenTest, ListingScrollsAndMarksHeadings) {
  long last = 0;
  BuildRosterView(2, 1, RosterSlots, true, last);
  PrintLineupListing(1, 10, 0, 0, 3, 3, 10, 20, 76);
  // The "~" that opens a heading line marks it for the listing, which prints a blank in its place
  // and uses the text colour instead of the muted colour of the player lines.
  EXPECT_EQ(Row(3, 3, 9), "    Name ");  // the "~" is gone
  EXPECT_EQ(AttrAt(3, 3), colors.TextColor);
  EXPECT_EQ(Row(4, 3, 22), " 1  HBat1, Al       C ");
  EXPECT_EQ(AttrAt(4, 3), colors.MutedColor);
  // Ten columns to the right: the part after the name starts at column 31.
  PrintLineupListing(1, 10, 0, 10, 3, 3, 10, 20, 76);
  EXPECT_EQ(Row(4, 3, 20), " 1  HBat1, Al       ");
  // The first 20 characters stay in place while the rest scrolls: screen column 23 is the 21st of
  // the listing and shows index 30 of the line, 20 fixed plus 10 scrolled.
  EXPECT_EQ(Row(4, 23, 8), BatterLine(1, 2).substr(30, 8));
  // The bench, one row down: slot 27 first; the row after the last is blank.
  PrintLineupListing(kLastPitcher + 4, 7, 1, 0, 14, 3, 0, 20, 76);
  EXPECT_EQ(Row(14, 3, 2), "27");
  EXPECT_EQ(Row(18, 3, 2), "31");
  EXPECT_EQ(Row(19, 3, 76), std::string(76, ' '));
}

// The listing stops after the first line whose scrolled part is blank: a
// shipped team's bench scrolled 80 columns shows one row, where its lines
// hold nothing that far right; unscrolled, the five bench players and the
// blank row after them. The rows after the stop are blank, whatever an
// earlier print left there.
TEST_F(LineupScreenTest, ListingStopsAfterTheFirstBlankScrolledPart) {
  // The teams built in memory are dropped before the file is loaded, so nothing of them can remain
  // in the slots being listed. The staff's last slot is then read from the loaded team, not from
  // the fixture's constant.
  teams = TeamModel{};
  InitTeamArrays();
  settings.DataPath = testing_support::ShippedDataPath();
  ASSERT_TRUE(testing_support::LoadTeamFile("CINDER", 2));
  long last = 0;
  BuildRosterView(2, 1, RosterSlots, true, last);
  struct Case {
    long colOffset;
    int rowsPrinted;
  };
  for (const Case c : {Case{0, 6}, Case{80, 1}}) {
    SCOPED_TRACE("scrolled " + std::to_string(c.colOffset));
    // The area is filled with # first, so a blank row proves that the listing wrote blanks there.
    // Row 21 lies just below the seven rows 14 to 20 and must keep its filling.
    for (int r = 14; r <= 21; ++r) PrintAt(r, 3, std::string(76, '#'), colors.TextColor);
    PrintLineupListing(teams.LastPitcherSlot[2] + 4, 7, 0, c.colOffset, 14, 3, 0, 20, 76);
    EXPECT_EQ(Row(14, 3, 20).substr(0, 2), "22");  // the first bench player
    for (int r = 14 + c.rowsPrinted; r <= 20; ++r)
      EXPECT_EQ(Row(r, 3, 76), std::string(76, ' ')) << "row " << r;
    // Unscrolled this checks rows 15 to 18, the four bench players after the first; scrolled by 80
    // the upper bound is 14 and the loop does not run.
    for (int r = 15; r < 14 + c.rowsPrinted - 1; ++r)
      EXPECT_EQ(Row(r, 3, 1), "2") << "row " << r;  // bench slots 22-26
    EXPECT_EQ(Row(21, 3, 1), "#") << "below the listing's seven rows";
    // The first bench row's statistics, or nothing where it holds none.
    EXPECT_EQ(Row(14, 23, 56) == std::string(56, ' '), c.colOffset == 80);
  }
}

// The screen is left at once by Escape, so the text presented is the card as it is first drawn.
TEST_F(LineupScreenTest, ScreenShowsOrderBenchAndOpposingPitcher) {
  game.Inning = 0;
  Run(2);
  const std::string shown = device.PresentedText();
  EXPECT_NE(shown.find("Lineup for '24Owls"), std::string::npos);
  EXPECT_NE(shown.find(":SCROLL  [S]wap  [M]ore Lineups  ESC:Continue"), std::string::npos);
  EXPECT_NE(shown.find(" Bench "), std::string::npos);
  EXPECT_NE(shown.find("Opposing Pitcher                     W  L   ERA"), std::string::npos);
  EXPECT_NE(shown.find("Jo VStarter10"), std::string::npos);
  EXPECT_TRUE(lineupScreen.RosterViewLines[1].empty());  // erased at the end
}

TEST_F(LineupScreenTest, ScrollingDownMovesTheBench) {
  device.KeyCode(KEY_DOWN);
  Run(2);
  // Row 14 is the first bench row: one step down moves slot 26 out of sight and slot 27 up to it.
  EXPECT_EQ(Row(14, 3, 2), "27");
  EXPECT_EQ(Row(5, 3, 2), " 2");  // the batting order does not scroll
}

TEST_F(LineupScreenTest, TeamWithoutABenchShowsAnEmptyBench) {
  for (long s = kFirstBench; s <= kLastBench; ++s) Player(s, 2).PlayerName.clear();
  // Zero means that no pitcher has been chosen for the other team, so a message replaces his line.
  game.PitcherOfTeam[1] = 0;
  Run(2);
  EXPECT_NE(Row(13).find(" Bench "), std::string::npos);
  EXPECT_EQ(Row(14, 3, 70), std::string(70, ' '));
  EXPECT_EQ(device.Appearances("Opposing Pitcher not determined"), 1);
}

// The two swaps build on each other. After the first, slot 3 holds the man from slot 7 at position
// 8 and slot 7 holds the other at position 4. The second sends the man now in slot 3 to the bench,
// and slot 26's player takes over position 8. Nobody is marked as used and nothing is logged,
// because the game has not begun.
TEST_F(LineupScreenTest, BeforeTheGameAnyTwoChangePlaces) {
  game.Inning = 0;
  const std::string three = Name(3), seven = Name(7), bench = Name(26);
  Swap("3", "7");
  Swap("3", "26");
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Name(7), three);
  EXPECT_EQ(Player(7, 2).PlayerPosition, 4);  // each keeps his position
  EXPECT_EQ(Player(3, 2).PlayerPosition, 8);  // ... then the bench player takes it
  EXPECT_EQ(Name(3), bench);
  EXPECT_EQ(Name(26), seven);
  EXPECT_FALSE(Player(26, 2).PlayerUsed);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

// One refused swap: the test's name suffix, the inning (0 is before the game), the two entries as
// typed and the message expected. The entries are text so that a letter can be tried as well.
struct RefusalCase {
  const char* name;
  long inning;
  const char* a;
  const char* b;
  const char* message;
};

class LineupSwapRefusalTest : public LineupScreenTest,
                              public ::testing::WithParamInterface<RefusalCase> {};

// The cases share one set-up, with slot 28 already used and slot 29 named like the starter in slot
// 10, so that a case picks its obstacle by slot number alone.
TEST_P(LineupSwapRefusalTest, RefusedSwapChangesNothing) {
  const RefusalCase& c = GetParam();
  game.Inning = c.inning;
  Player(28, 2).PlayerUsed = true;
  Player(29, 2).PlayerName = Player(10, 2).PlayerName;  // a twin of the pitcher who started
  long last = 0;
  BuildRosterView(2, 1, RosterSlots, true, last);
  // This must be a copy: the screen rebuilds and erases the shared lines while it runs, and a
  // reference would compare them with themselves.
  const auto before = lineupScreen.RosterViewLines;
  Swap(c.a, c.b);
  device.KeyCode(KEY_F3);  // the form again with the entries kept: cancel
  EXPECT_FALSE(Run(2));
  EXPECT_EQ(device.Appearances(c.message), 1) << c.message;
  // The card is built anew from the players and compared line by line, which would reveal a
  // changed name, position or used mark in a slot other than the two entered.
  BuildRosterView(2, 1, RosterSlots, true, last);
  for (long n = 1; n <= RosterViewLineCount; ++n)
    EXPECT_EQ(lineupScreen.RosterViewLines[n], before[n]);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

// Slots 10 to 25 are the staff, so 12 is out of range just like 0 and 40. The pitcher's batting
// slot is tried as the first and as the second number, since the check must not depend on the
// order of entry.
INSTANTIATE_TEST_SUITE_P(
    Checks, LineupSwapRefusalTest,
    ::testing::Values(RefusalCase{"StaffSlot", 0, "3", "12", " Out of range! "},
                      RefusalCase{"Zero", 0, "0", "3", " Out of range! "},
                      RefusalCase{"NotANumber", 0, "X", "3", " Out of range! "},
                      RefusalCase{"PastTheLastSlot", 0, "3", "40", " Out of range! "},
                      RefusalCase{"TwoInTheOrderDuringTheGame", 1, "3", "7",
                                  " Can't change the batting order after the game starts! "},
                      RefusalCase{"PlayerAlreadyOut", 1, "3", "28",
                                  " You already sent that player to the showers. Try again. "},
                      RefusalCase{"BenchForThePitcher", 1, "9", "26",
                                  " Select [Bullpen] option to change pitchers! "},
                      RefusalCase{"BenchForThePitcherBeforeTheGame", 0, "26", "9",
                                  " Select [Bullpen] option to change pitchers! "},
                      RefusalCase{"UsedPitcherOnTheBench", 1, "4", "29",
                                  " The bench player seems to be a used pitcher. Try again. "}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(LineupScreenTest, SubstitutionDuringTheGameIsFinalAndLogged) {
  const std::string four = Name(4), bench = Name(27);
  Swap("4", "27");
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Name(4), bench);
  EXPECT_EQ(Player(4, 2).PlayerPosition, PosThirdBase);
  EXPECT_EQ(Name(27), four);
  // The used mark belongs to the man, not to the slot: it goes to the bench with the player taken
  // out, and his replacement in slot 4 stays unmarked.
  EXPECT_TRUE(Player(27, 2).PlayerUsed);
  EXPECT_FALSE(Player(4, 2).PlayerUsed);
  // The history holds two digits per player, so slot 4 reads 04 for the starter and then 27 for
  // the substitute.
  EXPECT_EQ(teams.BattingSlotHistory(4, 2), "0427");
  ASSERT_EQ(game.ScoreCardCount, 1);
  EXPECT_EQ(Note(1), "[SUB]HBench27(3B) for HBat4");
  EXPECT_EQ(game.ScoreCardLog[1].Code, "X");
}

// Both slots are on the bench, so the names trade places even during the game, but LineUp reports
// no change and the score card stays empty.
TEST_F(LineupScreenTest, BenchPlayersTradingPlacesIsNoSubstitution) {
  const std::string a = Name(26), b = Name(27);
  Swap("26", "27");
  EXPECT_FALSE(Run(2));
  EXPECT_EQ(Name(26), b);
  EXPECT_EQ(Name(27), a);
  EXPECT_EQ(game.ScoreCardCount, 0);
}

// The offer needs a new pitcher and no designated hitter. The substitution comes first and puts
// the bench player in slot 4; the Y then exchanges slots 4 and 9, so the substitute bats 9th at
// third base and the pitcher bats 4th.
TEST_F(LineupScreenTest, DoubleSwitchPutsTheNewPitcherInTheSubstitutesSlot) {
  rules.DHInUse = false;
  game.NewPitcherIn = true;
  const std::string pitcher = Name(9), bench = Name(27);
  Swap("4", "27");
  device.Key('Y');
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Name(9), bench);
  EXPECT_EQ(Name(4), pitcher);
  EXPECT_EQ(Player(4, 2).PlayerPosition, PosPitcher);
  EXPECT_EQ(Player(9, 2).PlayerPosition, PosThirdBase);
  // The flag is used up by the switch, whereas a declined offer leaves it set.
  EXPECT_FALSE(game.NewPitcherIn);
  ASSERT_EQ(game.ScoreCardCount, 3);
  EXPECT_EQ(Note(2), "[DBL-SW]HBench27 bats #9");
  EXPECT_EQ(Note(3), "        HStarter10 bats #4");
  // The pitcher's number takes the place of the substitute's, so slot 4 reads 0410 and not 042710.
  // In the same way slot 9 shows 27 without the pitcher before it.
  EXPECT_EQ(teams.BattingSlotHistory(4, 2), "0410");
  EXPECT_EQ(teams.BattingSlotHistory(9, 2), "27");
  EXPECT_EQ(device.Appearances("Want to Double-Switch with the new pitcher? [y/N]"), 1);
}

// No answer is queued after the swap, because no question may come. The flag stays set as no
// double switch has used it.
TEST_F(LineupScreenTest, NoDoubleSwitchOfferedWithTheDesignatedHitter) {
  rules.DHInUse = true;
  game.NewPitcherIn = true;
  Swap("4", "27");
  EXPECT_TRUE(Run(2));
  EXPECT_TRUE(game.NewPitcherIn);
  EXPECT_EQ(device.Appearances("Want to Double-Switch with the new pitcher? [y/N]"), 0);
}

TEST_F(LineupScreenTest, DeclinedDoubleSwitchKeepsTheSlots) {
  game.NewPitcherIn = true;
  const std::string pitcher = Name(9);
  Swap("4", "27");
  device.Key('N');
  EXPECT_TRUE(Run(2));
  EXPECT_EQ(Name(9), pitcher);
  EXPECT_TRUE(game.NewPitcherIn);
  // The one note is that of the substitution, which stands although the double switch was
  // declined.
  EXPECT_EQ(game.ScoreCardCount, 1);
}

TEST_F(LineupScreenTest, EscapeOnABlankFormLeavesAndF3OnlyClosesIt) {
  device.Key('S');
  device.KeyCode(KEY_F3);  // back to the card
  device.Key('S');
  device.Key(KEY_ESC);  // both blank: LineUp ends at once
  // The flag starts true here, so the false afterwards shows that LineUp sets it itself. LineUp is
  // called directly because Run would queue another Escape, and the script already ends the
  // screen.
  bool changed = true;
  LineUp(2, changed);
  EXPECT_FALSE(changed);
  EXPECT_GE(device.BellCount(), 1);
}

// The fixture's game is in the 1st inning, which is enough for the key to be refused.
TEST_F(LineupScreenTest, MoreLineupsOnlyBeforeTheGame) {
  device.Key('M');
  Run(2);
  EXPECT_EQ(device.Appearances("Sorry. Can't use this feature after the game has started."), 1);
}

TEST_F(LineupScreenTest, MoreLineupsBeforeTheGameLetsTheComputerFillTheCard) {
  game.Inning = 0;
  Swap("2", "26");  // the bench catcher plays first base now ...
  device.Key('M');  // ... until the computer makes the line-up
  Run(2);
  EXPECT_EQ(device.Appearances("Sorry. Can't use this feature after the game has started."), 0);
  // Eleven entries let positions 1 to 10 serve as indexes. The fielding positions 2 to 9 must each
  // be filled once; the ninth man may be the pitcher or the designated hitter, so neither is
  // counted.
  std::vector<int> seen(11, 0);
  for (long s = 1; s <= 9; ++s) {
    const long p = Player(s, 2).PlayerPosition;
    ASSERT_GE(p, 1);
    ASSERT_LE(p, 10);
    seen[p] += 1;
  }
  for (long p = 2; p <= 9; ++p) EXPECT_EQ(seen[p], 1) << "position " << p;
}

TEST_F(LineupScreenTest, PitcherAlsoInTheLineupIsReported) {
  // Slot 3 keeps its own position and statistics and takes over just the pitcher's name, so the
  // warning has to come from comparing names.
  Player(3, 2).PlayerName = Name(9);
  Run(2);
  EXPECT_GE(device.Appearances("WARNING: The current pitcher is also in the lineup!"), 1);
}

}  // namespace
