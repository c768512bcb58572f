// The pitcher and batter panels (placement by console size, the narrow and
// wide forms, the season figures of a statistics run) and the player
// statistics pop-up, read back from the memory console.
#include "game/player_panels.h"

#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "stats/stat_files.h"
#include "text/format.h"

namespace {

class PlayerPanelTest : public GameFixture {
 protected:
  void SetUpScreen(int rows, int cols) {
    SetUpGameOnScreen(rows, cols);
    playerPanels = PlayerPanelState{};
    Bat(1);
    game.BattingSlot = 1;
  }
  // The half-inning with `team` at bat.
  static void Bat(long team) {
    game.TeamAtBat = team;
    game.TeamInField = 3 - team;
    game.CurrentPitcher = game.PitcherOfTeam[game.TeamInField];
  }
  static PlayerRecord& Pitcher() { return Player(game.CurrentPitcher, game.TeamInField); }
  static PlayerRecord& Batter() { return Player(game.BattingSlot, game.TeamAtBat); }
  static long PitcherId() { return Pitcher().PlayerStatId; }
  static long BatterId() { return Batter().PlayerStatId; }
  static void SetPitcherLine(PlayerRecord& p) {
    p.DatGames = 0;
    p.DatAtBatsOrInnings = 200;
    p.DatHits = 180;
    p.DatWalks = 50;
    p.DatStrikeouts = 150;
    p.DatDefenseOrWins = 12;
    p.DatStolenBasesOrLosses = 9;
    p.DatCaughtStealingOrSaves = 0;
    p.DatRbiOrEra = 345;
  }
  static void StartStatRun() {
    settings.StatFileBase = "SAMPLE";
    NewStatTable(statFiles.BatterStats);
  }
  static int TeamInk(long team) {
    return teams.TeamColor[team] != 0 ? static_cast<int>(teams.TeamColor[team]) : colors.FieldColor;
  }
};

const char* const kPitcherNarrow = "       G Inn Hit  BB  SO  W  L  S   ERA";
const char* const kBatterNarrow = "       G  AB Hit  BB  SO  HR RBI  Avg";

TEST_F(PlayerPanelTest, CentredOnThePlainConsole) {
  SetUpScreen(25, 80);
  SetPitcherLine(Pitcher());
  ShowPlayerPanel();
  EXPECT_EQ(Row(17, 21, 39), kPitcherNarrow);
  EXPECT_EQ(Row(18, 21, 39), ".DAT   - 200 180  50 150 12  9  0  3.45");
  EXPECT_EQ(AttrAt(17, 21), colors.FieldInkColor);
  EXPECT_EQ(AttrAt(18, 25), colors.FieldInkColor);
  EXPECT_EQ(AttrAt(18, 26), colors.SelectColor);
  EXPECT_EQ(Row(22, 22, 37), kBatterNarrow);
  EXPECT_EQ(Row(23, 22, 5), ".DAT ");
  EXPECT_EQ(Row(24, 22, 5), "     ");  // no " Sim " line outside a statistics run
}

TEST_F(PlayerPanelTest, SidePlacementsFollowTheTeamsOnLargeConsoles) {
  for (int rows : {35, 44}) {
    SetUpScreen(rows, 102);
    ShowPlayerPanel();
    // Visitors bat: the batter on the left, the home pitcher on the right.
    EXPECT_EQ(Row(9, 2, 37), kBatterNarrow) << rows;
    EXPECT_EQ(Row(9, 63, 39), kPitcherNarrow) << rows;
    EXPECT_EQ(AttrAt(9, 63), TeamInk(2)) << rows;
    EXPECT_EQ(AttrAt(9, 2), TeamInk(1)) << rows;
  }
}

TEST_F(PlayerPanelTest, MediumConsoleUsesTheCentredNarrowForms) {
  SetUpScreen(35, 88);
  ShowPlayerPanel();
  // ScreenTop 5, ScreenLeft 4.
  EXPECT_EQ(Row(22, 25, 39), kPitcherNarrow);
  EXPECT_EQ(Row(27, 26, 37), kBatterNarrow);
}

TEST_F(PlayerPanelTest, PitcherWithoutInningsGetsAThirdOfAnInning) {
  SetUpScreen(35, 102);
  StartStatRun();
  const long p = PitcherId();
  for (const auto& [earned, era] :
       std::vector<std::pair<long, std::string>>{{1, "27.27"}, {4, "99.99"}}) {
    game.SimEarnedRuns(p, game.TeamInField) = earned;
    ShowPlayerPanel();
    EXPECT_EQ(Row(11, 63, 10), " Sim   1  ");
    EXPECT_EQ(Row(11, 63 + 34, 5), era);
  }
}

TEST_F(PlayerPanelTest, BatterPanelWidensAtAThousandAtBatsAndStaysWide) {
  SetUpScreen(35, 102);
  StartStatRun();
  const long b = BatterId();
  game.SimAtBats(b, 1) = 999;
  game.SimHits(b, 1) = 300;
  game.GameAtBats(b, 1) = 1;
  game.GameHits(b, 1) = 1;
  ShowPlayerPanel();
  EXPECT_EQ(game.BatterSeasonAB, 1000);
  EXPECT_EQ(game.BatterSeasonHits, 301);
  EXPECT_TRUE(playerPanels.BatterPanelWide);
  EXPECT_EQ(Row(9, 2, 43), "        G   AB  Hit   BB   SO  HR  RBI  Avg");
  EXPECT_EQ(Row(11, 2, 20), " Sim    1 1000  301 ");
  EXPECT_EQ(Row(11, 41, 4), ".301");
  // The next batter, with few at-bats, keeps the wide form.
  game.BattingSlot = 2;
  ShowPlayerPanel();
  EXPECT_EQ(Row(9, 2, 43), "        G   AB  Hit   BB   SO  HR  RBI  Avg");
  EXPECT_EQ(Row(11, 41, 4), ".000");
}

TEST_F(PlayerPanelTest, PerfectAverageShowsAsPointNineNineNine) {
  SetUpScreen(35, 102);
  StartStatRun();
  Batter().DatHits = 3;
  Batter().DatAtBatsOrInnings = 3;
  Batter().DatGames = 0;
  game.SimAtBats(BatterId(), 1) = 3;
  game.SimHits(BatterId(), 1) = 3;
  ShowPlayerPanel();
  EXPECT_EQ(Row(10, 2 + 5, 3), "  -");
  EXPECT_EQ(Row(10, 2 + 33, 4), ".999");
  EXPECT_EQ(Row(11, 2 + 33, 4), ".999");
}

TEST_F(PlayerPanelTest, StandingsModeDrawsNothingButCountsTheSeason) {
  SetUpScreen(35, 102);
  StartStatRun();
  frame.GameDisplayOn = false;
  game.SimAtBats(BatterId(), 1) = 40;
  game.SimHomeRuns(BatterId(), 1) = 6;
  ShowPlayerPanel();
  EXPECT_EQ(game.BatterSeasonAB, 40);
  EXPECT_EQ(game.BatterSeasonHR, 6);
  EXPECT_EQ(Row(9, 1), std::string(102, ' '));
  // Without a statistics file the figures are 0.
  settings.StatFileBase.clear();
  ShowPlayerPanel();
  EXPECT_EQ(game.BatterSeasonAB, 0);
  EXPECT_EQ(game.BatterSeasonHR, 0);
}

// Regression: the panels change sides at every half-inning; a wide pitcher
// panel (46 columns) on the left used to leave its last columns (the ERA)
// behind when the narrower batter panel took its place.
TEST_F(PlayerPanelTest, SideSwapLeavesNoOldPanelText) {
  SetUpScreen(35, 102);
  StartStatRun();
  Bat(2);  // the visitors' pitcher on the left
  game.SimSaves(PitcherId(), 1) = 100;
  ShowPlayerPanel();
  ASSERT_TRUE(playerPanels.PitcherPanelWide);
  ASSERT_EQ(Row(9, 2, 46), "       G  Inn  Hit   BB   SO   W   L   S   ERA");
  Bat(1);  // the narrow batter panel on the left now, 37 columns
  ShowPlayerPanel();
  EXPECT_EQ(Row(9, 2, 37), kBatterNarrow);
  for (int r = 9; r <= 11; ++r) EXPECT_EQ(Row(r, 39, 9), std::string(9, ' ')) << r;
  EXPECT_EQ(Row(9, 56, 46), "       G  Inn  Hit   BB   SO   W   L   S   ERA");
}

// The wide forms cut to fit: the centred pitcher panel loses two heading
// columns and shortens its labels; on a medium console the side panels drop
// the labels altogether.
TEST_F(PlayerPanelTest, WideFormsAreCutWhereTheyDoNotFit) {
  const std::string heading = "       G  Inn  Hit   BB   SO   W   L   S   ERA";
  SetUpScreen(25, 80);
  StartStatRun();
  game.SimSaves(PitcherId(), 2) = 100;
  ShowPlayerPanel();
  EXPECT_EQ(Row(17, 19, 44), heading.substr(2));
  EXPECT_EQ(Row(18, 19, 3), "DT ");
  EXPECT_EQ(Row(19, 19, 3), "Sm ");
  EXPECT_EQ(AttrAt(18, 19), colors.FieldInkColor);
  EXPECT_EQ(AttrAt(18, 21), colors.FieldInkColor);
  EXPECT_EQ(AttrAt(18, 22), colors.SelectColor);
  EXPECT_EQ(Row(19, 19 + 39, 5), " 0.00");  // no earned runs over a third of an inning

  SetUpScreen(35, 88);
  StartStatRun();
  game.SimSaves(PitcherId(), 2) = 100;
  game.SimAtBats(BatterId(), 1) = 1200;
  ShowPlayerPanel();
  EXPECT_EQ(Row(9, 88 - 41, 41), heading.substr(5));
  EXPECT_EQ(Row(9, 2, 38), std::string("        G   AB  Hit   BB   SO  HR  RBI  Avg").substr(5));
  EXPECT_EQ(Row(11, 2, 4), "   1");  // the " Sim " label cut away: games first
}

TEST_F(PlayerPanelTest, PopupWithoutAStatisticsFile) {
  SetUpScreen(25, 80);
  PlayerRecord& p = Player(3, 1);
  p.DatGames = 150;
  p.DatAtBatsOrInnings = 500;
  p.DatHits = 150;
  p.DatDoubles = 30;
  p.DatTriples = 4;
  p.DatHomeRuns = 20;
  p.DatRbiOrEra = 80;
  p.DatWalks = 60;
  p.DatStrikeouts = 100;
  p.Speed = 6;
  p.DatStolenBasesOrLosses = 12;
  p.DatCaughtStealingOrSaves = 5;
  PrintAt(15, 10, "under the window", colors.TextColor);
  const std::string before = SaveScreenRect(8, 9, 15, 74);
  ShowPlayerPopup(1, 3);
  EXPECT_EQ(Row(10, 35, 9), ".DAT File");
  EXPECT_EQ(Row(11, 11, 58), " Avg    G    AB  Hit   2B  3B  HR  RBI   BB   SO S  SB  CS");
  EXPECT_EQ(Row(12, 11, 58), ".300  150   500  150   30   4  20   80   60  100 6  12   5");
  EXPECT_EQ(AttrAt(12, 11), colors.MutedColor);
  EXPECT_EQ(CharAt(14, 9), 192);  // the window ends at row 14
  ClosePlayerPopup();
  EXPECT_EQ(SaveScreenRect(8, 9, 15, 74), before);
}

TEST_F(PlayerPanelTest, PopupWithTheSeasonRecord) {
  SetUpScreen(25, 80);
  StartStatRun();
  const long id = Player(3, 1).PlayerStatId;
  const long k =
      FindOrInsertStatRec(statFiles.BatterStats, TeamStatKey(1, teams.StatName(id, 1)), "R");
  const StatRecord r = statFiles.BatterStats[k];
  SetStatField(r, BatGames, 9);
  SetStatField(r, BatAtBats, 40);
  SetStatField(r, BatHits, 10);
  SetStatField(r, BatDoubles, 2);
  SetStatField(r, BatTriples, 1);
  SetStatField(r, BatHomeRuns, 3);
  SetStatField(r, BatWalks, 5);
  SetStatField(r, BatHitByPitch, 1);
  SetStatField(r, BatStolenBases, 2);
  game.GameAtBats(id, 1) = 4;
  game.GameHits(id, 1) = 1;
  ShowPlayerPopup(1, 3);
  EXPECT_EQ(Row(14, 35, 9), "Sim Stats");
  EXPECT_EQ(Row(16, 11, 18), ".250   10    44   ");
  // TB 10 + 2 + 2 + 9 = 23; OB 16/46; SLG 23/40.
  EXPECT_EQ(Row(19, 11, 5), "   23");
  EXPECT_EQ(Row(19, 11 + 26, 5), FormatReal(16.0f / 46.0f, "#.###"));
  EXPECT_EQ(Row(19, 11 + 32, 5), FormatReal(23.0f / 40.0f, "#.###"));
  EXPECT_EQ(CharAt(21, 9), 192);  // the taller window
  ClosePlayerPopup();
  // No record for the player: only the team-file part, in the taller window.
  ShowPlayerPopup(1, 4);
  EXPECT_EQ(Row(14, 35, 9), std::string(9, ' '));
  EXPECT_EQ(CharAt(21, 9), 192);
}

}  // namespace
