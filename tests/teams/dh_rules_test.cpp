/*
 * Checks the designated-hitter and automatic-runner rules, the pitcher's place in the batting
 * order and the platoon swaps on two made-up teams. SetUp resets the global teams, game, settings,
 * rules and frame objects and builds both rosters; a test then changes what its case needs, calls
 * the rule functions and reads the result back through Player() or rules. Team 1 is the visitors
 * and team 2 the home team, whose league and year decide the "H" option. The functions change
 * line-ups in place, so tests that loop over converted or damaged rosters rebuild them for each
 * case. Keys for a prompt are queued before the call that reads them.
 */
#include "teams/dh_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/device.h"
#include "platform/memory_device.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "teams/team_model.h"

namespace {

// A line-up slot, staff slot or bench slot with a name, a position and a
// batting line that tells the players apart.
void Put(long slot, long team, const std::string& name, long position, const std::string& hand,
         long hits) {
  // Player() gives a reference into the shared roster, so clearing the record first removes what
  // an earlier occupant of the slot left, such as a platoon mark or listed positions.
  PlayerRecord& p = Player(slot, team);
  p = PlayerRecord{};
  p.PlayerName = name;
  p.PlayerPosition = position;
  p.PlayerStatId = slot;
  p.PlayerHand = hand;
  p.DatAtBatsOrInnings = 400;
  p.DatHits = hits;
  // A pitcher gets speed 0 and a fielder 5, so the 3 expected of a made-up pitcher's batting line
  // cannot come from here.
  p.Speed = position > 1 ? 5 : 0;
  // The team's own tables hold name and position a second time under the same slot number, which
  // is also the PlayerStatId, so they have to agree with the record.
  teams.StatName(slot, team) = name;
  teams.PrimaryPosition(slot, team) = position;
}

// Gives each test two complete teams in freshly reset globals, on top of the console fixture.
class DHRulesTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    rules = DHRulesState{};
    frame = FrameState{};
    // The constant tables are filled after the resets above, so none of these can wipe them, and
    // before the teams are built.
    FillConstantTables();
    for (long t = 1; t <= 2; ++t) MakeTeam(t);
  }


  // Batters a..h playing 2..9, the pitcher's entry 9th; pitchers P10..P19;
  // bench X, Y, Z.
  static void MakeTeam(long t) {
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    // Slot s plays position s + 1 and has 100 + s hits: a bats first as catcher with 101, h eighth
    // as right fielder with 108.
    for (long s = 1; s <= 8; ++s) Put(s, t, names[s - 1], s + 1, "R", 100 + s);
    // Slot 9 is only the pitcher's batting entry; his staff record is slot 10 under the same name.
    // Put gives the entry PlayerStatId 9, so a 10 found there later shows that it was built anew
    // from the staff record.
    Put(9, t, "P10", PosPitcher, "R", 0);
    for (long s = 10; s <= 19; ++s) Put(s, t, "P" + std::to_string(s), PosPitcher, "R", 50);
    Put(20, t, "X", PosLeftField, "L", 120);
    Put(21, t, "Y", PosCatcher, "R", 90);
    Put(22, t, "Z", PosShortstop, "S", 80);
    teams.LastPitcherSlot[t] = 19;
    // The pitcher in the game and the starter are stored apart: PutPitcherInBattingSlot goes by
    // PitcherOfTeam, the platoon rule by iyp(1, t).
    game.PitcherOfTeam[t] = 10;
    game.iyp(1, t) = 10;
    Player(10, t).PitcherHittingGrade = "C";
  }

  static std::vector<std::string> Order(long t) {
    std::vector<std::string> v;
    for (long s = 1; s <= 9; ++s) v.push_back(Player(s, t).PlayerName);
    return v;
  }

  static void SetHome(const std::string& league, const std::string& century,
                      const std::string& year, long dhRule = 0) {
    teams.TeamLeague[2] = league;
    teams.TeamCentury[2] = century;
    // The two-digit year stands at the front of the team name and the century in its own field, so
    // 2022 is "20" and "22Harbor Gull".
    teams.TeamName[2] = year + "Harbor Gull";
    // Under option "H", 1 turns the designated hitter off and -1 turns it on against league and
    // year; 0 leaves it to them.
    teams.DHRule[2] = dhRule;
  }
};

TEST_F(DHRulesTest, HomeTeamRules) {
  struct Case {
    const char *league, *century, *year;
    bool dh, runner;
  };
  // The cases sit on both sides of each boundary: league A has the designated hitter from 1974 on
  // and league N from 2022, the automatic runner starts in 2022 for both, and league X has
  // neither.
  const Case cases[] = {
      {"A", "19", "73", false, false}, {"A", "19", "74", true, false},
      {"A", "19", "99", true, false},  {"A", "20", "00", true, false},
      {"A", "20", "21", true, false},  {"A", "20", "22", true, true},
      {"N", "19", "95", false, false}, {"N", "20", "21", false, false},
      {"N", "20", "22", true, true},   {"N", "20", "24", true, true},
      {"X", "20", "24", false, false},
  };
  for (const Case& c : cases) {
    SetHome(c.league, c.century, c.year);
    SCOPED_TRACE(std::string(c.league) + c.century + c.year);
    EXPECT_EQ(HomeRulesDH(), c.dh);
    EXPECT_EQ(HomeRulesAutoRunner(), c.runner);
    EXPECT_EQ(DHDefault(), c.dh ? "Y" : "N");
    EXPECT_EQ(AutoRunnerDefault(), c.runner ? "Y" : "N");
    // With "H" both decisions hand over to the home rule just checked, so the flags have to equal
    // the table's answers.
    settings.DHOption = "H";
    rules.AutoRunnerOption = "H";
    DecideDesignatedHitter();
    DecideAutomaticRunner();
    EXPECT_EQ(rules.DHInUse, c.dh);
    EXPECT_EQ(rules.AutoRunnerInUse, c.runner);
  }
  // Schedule and series-list runs suggest the home-team rules.
  frame.ModeLetter = "S";
  // The last case left league X of 2024 in place, whose own suggestion is "N", so the "H" can only
  // come from the mode letter.
  EXPECT_EQ(DHDefault(), "H");
  frame.ModeLetter = "E";
  EXPECT_EQ(AutoRunnerDefault(), "H");
}

TEST_F(DHRulesTest, DecisionLetters) {
  struct Case {
    const char* option;
    long homeRule;
    bool visitorsHaveDH;
    bool before, after;
  };
  // Except in the last two rows the flag starts as the opposite of the expected result, so a
  // decision that did nothing would fail. "E" follows the visitors' line-up.
  const Case cases[] = {
      {"Y", 0, false, false, true},  {"A", 0, false, false, true},
      {"N", 0, false, true, false},  {"H", 1, false, true, false},  // 1995 AL, "DH=N"
      {"H", -1, false, false, true},                                // "DH=Y" in the NL
      {"E", 0, true, false, true},   {"E", 0, false, true, false},
      {"Q", 0, false, true, true},   {"", 0, false, false, false},  // other letters: as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // The decision rewrites both line-ups, so the teams are built anew for each option; otherwise
    // LineupHasDH would see the order left by the case before.
    teams = TeamModel{};
    for (long t = 1; t <= 2; ++t) MakeTeam(t);
    if (c.homeRule == 1) SetHome("A", "19", "95", 1);
    if (c.homeRule == -1) SetHome("N", "19", "95", -1);
    // The visitors need their designated hitter before the decision, because "E" reads it from
    // their line-up.
    if (c.visitorsHaveDH) SetupDHLineup(1);
    settings.DHOption = c.option;
    rules.DHInUse = c.before;
    DecideDesignatedHitter();
    EXPECT_EQ(rules.DHInUse, c.after);
    // Both line-ups follow the decision.
    for (long t = 1; t <= 2; ++t) EXPECT_EQ(LineupHasDH(t), c.after) << "team " << t;
  }
}

TEST_F(DHRulesTest, AutoRunnerLetters) {
  SetHome("N", "20", "24");
  const std::pair<const char*, bool> cases[] = {
      {"Y", true}, {"A", true}, {"N", false}, {"H", true}};
  // "N" comes before "H", so "H" has to turn the flag on again by the 2024 home rule.
  for (const auto& [option, inUse] : cases) {
    rules.AutoRunnerOption = option;
    DecideAutomaticRunner();
    EXPECT_EQ(rules.AutoRunnerInUse, inUse) << option;
  }
  // An unknown letter keeps the flag, which the "H" case has just left true.
  rules.AutoRunnerOption = "?";
  DecideAutomaticRunner();
  EXPECT_TRUE(rules.AutoRunnerInUse);
}

TEST_F(DHRulesTest, SetupAndRemoveTheDesignatedHitter) {
  SetupDHLineup(1);
  // X leaves bench slot 20 for fifth place, e to h each move down one slot, and the pitcher's
  // entry P10 drops out of slot 9.
  EXPECT_EQ(Order(1), (std::vector<std::string>{"a", "b", "c", "d", "X", "e", "f", "g", "h"}));
  EXPECT_EQ(Player(5, 1).PlayerPosition, PosDesignatedHitter);
  EXPECT_EQ(Player(20, 1).PlayerName, "Y");  // the bench moved up
  EXPECT_EQ(Player(21, 1).PlayerName, "Z");
  // Moving the bench up frees the last roster slot, 51, which must end as a blank entry: a name of
  // 18 spaces and position 0.
  EXPECT_EQ(Player(51, 1).PlayerName, std::string(18, ' '));
  EXPECT_EQ(Player(51, 1).PlayerPosition, 0);
  EXPECT_TRUE(LineupHasDH(1));
  // A second set-up changes nothing.
  SetupDHLineup(1);
  EXPECT_EQ(Order(1), (std::vector<std::string>{"a", "b", "c", "d", "X", "e", "f", "g", "h"}));

  // Removal runs the shift backwards: e to h move up, the pitcher returns to slot 9, and X goes in
  // at slot 20 with Y and Z pushed down behind him. His own position, left field, comes back too.
  RemoveDHLineup(1);
  EXPECT_EQ(Order(1), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "P10"}));
  EXPECT_EQ(Player(9, 1).PlayerPosition, PosPitcher);
  EXPECT_EQ(Player(9, 1).PlayerStatId, 10);
  EXPECT_EQ(Player(20, 1).PlayerName, "X");
  EXPECT_EQ(Player(20, 1).PlayerPosition, PosLeftField);
  EXPECT_EQ(Player(21, 1).PlayerName, "Y");
  EXPECT_EQ(Player(22, 1).PlayerName, "Z");
  EXPECT_FALSE(LineupHasDH(1));
}

// Faults that a literal reading leaves: each is refused before anything moves.
TEST_F(DHRulesTest, SetupWithoutPitcherOrBenchChangesNothing) {
  struct Case {
    const char* what;
    void (*damage)();
    const char* message;
  };
  // Each damage breaks one precondition: an entry at the pitcher's position in slots 1 to 9, a
  // named player after the staff, or a staff that ends before slot 51. The lambdas capture
  // nothing, so they convert to the plain function pointer in Case.
  const Case cases[] = {
      {"no pitcher in the order", [] { Player(9, 1).PlayerPosition = PosRightField; },
       "No Pitcher Found in .DAT"},
      {"empty bench",
       [] {
         for (long s = 20; s <= 22; ++s) Player(s, 1) = PlayerRecord{};
       },
       "No Bench Player Found in .DAT"},
      {"no room for a bench", [] { teams.LastPitcherSlot[1] = 51; },
       "No Bench Player Found in .DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    teams = TeamModel{};
    MakeTeam(1);
    c.damage();
    const std::vector<std::string> before = Order(1);
    const std::string bench = Player(20, 1).PlayerName;
    // The message waits for a key, so one is queued before the call; the empty queue afterwards
    // shows that it was read.
    device.Key(' ');
    SetupDHLineup(1);
    EXPECT_EQ(device.PendingEvents(), 0u);
    std::string shown;
    shown = device.PresentedText();
    // Two cases expect the same message, so the text is cleared to keep one from passing on what
    // the other showed.
    device.ClearPresented();
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_EQ(Order(1), before);
    EXPECT_EQ(Player(20, 1).PlayerName, bench);
  }
}

TEST_F(DHRulesTest, RemovingTheDesignatedHitterFromAFullRosterKeepsTheBattingOrder) {
  // 51 lines: a designated hitter in the file's own order and a full bench.
  Player(9, 1).PlayerPosition = PosDesignatedHitter;
  Player(9, 1).PlayerName = "i";
  // The bench now fills slots 20 to 51 without a gap: X, Y and Z, then B23 to B51, each in the
  // slot of his number.
  for (long s = 23; s <= 51; ++s) Put(s, 1, "B" + std::to_string(s), PosLeftField, "R", 60);
  RemoveDHLineup(1);
  EXPECT_EQ(Order(1), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "P10"}));
  // The former designated hitter enters at slot 20 and pushes the bench down by one: X goes from
  // 20 to 21, B50 from 50 to 51, and B51 has no slot left.
  EXPECT_EQ(Player(20, 1).PlayerName, "i");
  EXPECT_EQ(Player(21, 1).PlayerName, "X");
  EXPECT_EQ(Player(51, 1).PlayerName, "B50");  // the last bench player sat out
}

TEST_F(DHRulesTest, MadeUpPitcherBattingLines) {
  struct Case {
    const char* grade;
    long h, d, t, hr, so, rbi;
  };
  // The lines are for 100 at bats. Doubles and runs batted in fit the factors used for a real line
  // in the next test: with 25 hits, 0.14 x 25 = 3.5 gives 4 and 25 / 2.4 = 10.4 gives 10. The
  // small "c" must work like a capital.
  const Case cases[] = {
      {"A", 25, 4, 0, 1, 27, 10}, {"B", 20, 3, 0, 1, 31, 8}, {"c", 15, 2, 0, 0, 36, 6},
      {"D", 10, 1, 0, 0, 40, 4},  {"E", 5, 1, 0, 0, 45, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    Player(10, 1).PitcherHittingGrade = c.grade;
    Player(10, 1).PlayerHand = "r";
    // The mark goes on batting slot 9, not on the pitcher in slot 10, to show that filling the
    // slot leaves it alone.
    Player(9, 1).PlatoonMark = "3";
    PutPitcherInBattingSlot(9, 1);
    const PlayerRecord& p = Player(9, 1);
    EXPECT_EQ(p.PlayerName, "P10");
    EXPECT_EQ(p.PlayerStatId, 10);
    EXPECT_EQ(p.PlayerPosition, PosPitcher);
    EXPECT_EQ(p.DatAtBatsOrInnings, 100);
    EXPECT_EQ(p.DatHits, c.h);
    EXPECT_EQ(p.DatDoubles, c.d);
    EXPECT_EQ(p.DatTriples, c.t);
    EXPECT_EQ(p.DatHomeRuns, c.hr);
    EXPECT_EQ(p.DatWalks, 5);
    EXPECT_EQ(p.DatStrikeouts, c.so);
    EXPECT_EQ(p.DatRbiOrEra, c.rbi);
    EXPECT_EQ(p.DatDefenseOrWins, 0);
    EXPECT_EQ(p.DatStolenBasesOrLosses, 1);
    EXPECT_EQ(p.DatCaughtStealingOrSaves, 1);
    EXPECT_EQ(p.Speed, 3);
    EXPECT_EQ(p.PlayerHand, "L");   // throws right, bats left
    EXPECT_EQ(p.PlatoonMark, "3");  // the slot's own values stay
    EXPECT_EQ(p.ListedPosition[1], 0);
  }
  // No letter: 16 or 17 hits.
  Player(10, 1).PitcherHittingGrade = " ";
  Player(10, 1).PlayerHand = "l";
  // The line may differ from call to call, so it is made twenty times; hits and strikeouts have to
  // match as a pair, adding up to 51.
  for (int i = 0; i < 20; ++i) {
    PutPitcherInBattingSlot(9, 1);
    const PlayerRecord& p = Player(9, 1);
    EXPECT_TRUE((p.DatHits == 16 && p.DatStrikeouts == 35) ||
                (p.DatHits == 17 && p.DatStrikeouts == 34));
    // Both hit totals round to the same values: 0.14 x 16 = 2.24 and 0.14 x 17 = 2.38 give 2, 16 /
    // 2.4 = 6.7 and 17 / 2.4 = 7.1 give 7.
    EXPECT_EQ(p.DatDoubles, 2);
    EXPECT_EQ(p.DatRbiOrEra, 7);
    EXPECT_EQ(p.PlayerHand, "R");
  }
}

TEST_F(DHRulesTest, OwnBattingLineAndBenchEntry) {
  // At bats of his own replace the made-up line; grade C from MakeTeam would have given 15 hits in
  // 100 at bats.
  teams.PitcherBatAtBats(10, 1) = 60;
  teams.PitcherBatHits(10, 1) = 12;
  teams.PitcherBatHomeRuns(10, 1) = 1;
  teams.PitcherBatWalks(10, 1) = 2;
  teams.PitcherBatStrikeouts(10, 1) = 25;
  PutPitcherInBattingSlot(9, 1);
  const PlayerRecord& p = Player(9, 1);
  EXPECT_EQ(p.DatAtBatsOrInnings, 60);
  EXPECT_EQ(p.DatHits, 12);
  EXPECT_EQ(p.DatDoubles, 2);  // 0.14 x 12
  EXPECT_EQ(p.DatTriples, 0);
  EXPECT_EQ(p.DatHomeRuns, 1);
  EXPECT_EQ(p.DatWalks, 2);
  EXPECT_EQ(p.DatStrikeouts, 25);
  EXPECT_EQ(p.DatRbiOrEra, 5);  // 12 / 2.4

  // A bench line of his own name gives his real batting line.
  Put(23, 1, "P10", PosRightField, "L", 77);
  // The bench record wins over both the 60 at bats above and the grade, but its position, right
  // field, is not taken over.
  PutPitcherInBattingSlot(9, 1);
  EXPECT_EQ(Player(9, 1).DatHits, 77);
  EXPECT_EQ(Player(9, 1).DatAtBatsOrInnings, 400);
  EXPECT_EQ(Player(9, 1).PlayerPosition, PosPitcher);

  // A bad slot or team: the beep and nothing else.
  const int bells = device.BellCount();
  PutPitcherInBattingSlot(0, 1);
  PutPitcherInBattingSlot(9, 3);
  EXPECT_EQ(device.BellCount(), bells + 2);
}

TEST_F(DHRulesTest, PitcherBeforeAStarterIsChosen) {
  // No starter yet: the first pitcher of the staff bats, never a nameless entry.
  game.PitcherOfTeam[1] = 0;
  // With PitcherOfTeam at 0 the choice falls back to slot 10, where the staff begins.
  PutPitcherInBattingSlot(9, 1);
  EXPECT_EQ(Player(9, 1).PlayerName, "P10");
  EXPECT_EQ(Player(9, 1).PlayerStatId, 10);
}

TEST_F(DHRulesTest, PutPitchersInLineups) {
  game.PitcherOfTeam[1] = 12;
  game.PitcherOfTeam[2] = 13;
  Player(3, 2).PlayerPosition = PosPitcher;  // the first slot at position 1 takes him
  // The search runs for each team and stops at the first match: P13 lands in team 2's slot 3, and
  // the old entry P10 in slot 9 stays.
  PutPitchersInLineups();
  EXPECT_EQ(Player(9, 1).PlayerName, "P12");
  EXPECT_EQ(Player(3, 2).PlayerName, "P13");
  EXPECT_EQ(Player(9, 2).PlayerName, "P10");
}

TEST_F(DHRulesTest, PlatoonPartners) {
  // Team 1's left-handed left fielder f (slot 6) with mark "1" faces the
  // home team's left-handed starter; bench Y (right-handed, mark "1") has
  // left field among his listed positions.
  Put(6, 1, "f", PosLeftField, "L", 100);
  Player(6, 1).PlatoonMark = "1";
  Player(21, 1).PlatoonMark = "1";
  Player(21, 1).ListedPosition[1] = PosCatcher;
  Player(21, 1).ListedPositionGames[1] = 30;
  // Y's main position is catcher, so his right to play left field has to come from the second
  // listed position.
  Player(21, 1).ListedPosition[2] = PosLeftField;
  Player(21, 1).ListedPositionGames[2] = 20;
  // A second partner who cannot play left field, and one who bats left.
  Player(22, 1).PlatoonMark = "1";
  Player(22, 1).ListedPosition[1] = PosShortstop;
  Player(22, 1).ListedPositionGames[1] = 50;
  Player(20, 1).PlatoonMark = "1";
  Player(14, 2).PlayerHand = "L";
  // PitcherOfTeam[2] still names the right-handed P10, so the swap below shows that the starter is
  // read from iyp(1, 2).
  game.iyp(1, 2) = 14;
  ApplyPlatoonPartners();
  // The two trade places: Y takes batting slot 6 with f's position, and f takes bench slot 21.
  EXPECT_EQ(Player(6, 1).PlayerName, "Y");
  EXPECT_EQ(Player(6, 1).PlayerPosition, PosLeftField);
  EXPECT_EQ(Player(21, 1).PlayerName, "f");
  // Against a right-handed starter nothing changes.
  teams = TeamModel{};
  MakeTeam(1);
  // This sets iyp(1, 2) back to slot 10, who throws right, so mark "1" no longer applies.
  MakeTeam(2);
  Put(6, 1, "f", PosLeftField, "L", 100);
  Player(6, 1).PlatoonMark = "1";
  Player(21, 1).PlatoonMark = "1";
  ApplyPlatoonPartners();
  EXPECT_EQ(Player(6, 1).PlayerName, "f");
}

TEST_F(DHRulesTest, PlatoonWithoutListedPositionsUsesThePositionRule) {
  // Right-handed b (first base) with mark "2" against a right-handed starter.
  // Without listed positions the position rule decides: shortstop Z and
  // catcher U may not take first base, third baseman W and first baseman V
  // may; the last suitable one in roster order plays.
  Player(2, 1).PlatoonMark = "2";
  Put(23, 1, "W", PosThirdBase, "L", 95);
  Put(24, 1, "V", PosFirstBase, "L", 85);
  Put(25, 1, "U", PosCatcher, "L", 75);
  for (long s : {22L, 23L, 24L, 25L}) Player(s, 1).PlatoonMark = "2";
  // Each suitable partner swaps in turn: W and b trade slots 2 and 23, then V and W trade slots 2
  // and 24. That leaves V playing, b in 23 and W in 24.
  ApplyPlatoonPartners();
  EXPECT_EQ(Player(2, 1).PlayerName, "V");
  EXPECT_EQ(Player(2, 1).PlayerPosition, PosFirstBase);
  EXPECT_EQ(Player(22, 1).PlayerName, "Z");
  EXPECT_EQ(Player(23, 1).PlayerName, "b");
  EXPECT_EQ(Player(24, 1).PlayerName, "W");
  EXPECT_EQ(Player(25, 1).PlayerName, "U");
}

TEST_F(DHRulesTest, AskTheQuestions) {
  SetHome("A", "20", "24");
  // The x is refused and the question waits for another answer; the e is stored as a capital. Key
  // 13 is Enter.
  device.Type("x");
  device.Key(13);
  device.Type("e");
  device.Key(13);
  AskDH();
  EXPECT_EQ(settings.DHOption, "E");
  device.Key(13);  // the suggestion stands
  AskAutoRunner();
  EXPECT_EQ(rules.AutoRunnerOption, "Y");
  // DecideAutomaticRunner treats "A" like "Y", but the question does not take it and reads on to
  // the n.
  device.Type("a");
  device.Key(13);
  device.Type("n");
  device.Key(13);
  AskAutoRunner();
  EXPECT_EQ(rules.AutoRunnerOption, "N");
  EXPECT_EQ(device.PendingEvents(), 0u);
}

}  // namespace
