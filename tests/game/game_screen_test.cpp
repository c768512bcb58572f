// The game screen's line score, game counter, normalisation note and line-up
// panels, read back from the memory console at the three console sizes.
#include "game/game_screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "game/field_diagram.h"
#include "game/player_panels.h"
#include "game_fixture.h"
#include "media/photos.h"
#include "support/temp_folder.h"
#include "support/tmux.h"
#include "text/format.h"

namespace {

struct ConsoleSize {
  int rows, cols;
};

class GameScreenTest : public GameFixture, public ::testing::WithParamInterface<ConsoleSize> {
 protected:
  // Two shipped teams on a console of the size given, the visitors batting
  // in the first inning, the game screen on.
  void SetUpScreen(int rows, int cols) {
    SetUpGameOnScreen(rows, cols);
    fieldDiagram = FieldDiagramState{};
    playerPanels = PlayerPanelState{};
    photos = PhotoState{};
    StartFirstInning();
  }
  static int Attr(int row, int col) { return AttrAt(row, col); }
};

// The frame reaches the right edge of every console, with the heading and
// the outs where the scoreboard puts them.
TEST_P(GameScreenTest, FrameSpansTheConsoleWidth) {
  const auto [rows, cols] = GetParam();
  SetUpScreen(rows, cols);
  DrawLineScore(true, true);
  EXPECT_EQ(CharAt(1, 1), 213);
  EXPECT_EQ(CharAt(1, 43), 209);
  EXPECT_EQ(CharAt(1, cols - 1), 205);
  EXPECT_EQ(CharAt(1, cols), 184);
  EXPECT_EQ(Row(2, 1, 43), "\xB3             1 2 3 4 5 6 7 8 9 10 R  H  E\xB3");
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(CharAt(r, 1), 179) << r;
    EXPECT_EQ(CharAt(r, 43), 179) << r;
    EXPECT_EQ(CharAt(r, cols), 179) << r;
    EXPECT_EQ(Attr(r, 44), colors.PanelColor) << r;
    EXPECT_EQ(Attr(r, cols - 1), colors.PanelColor) << r;
  }
  EXPECT_EQ(Row(5, 1, 12), "\xD4\xCD\xB5 Out: 0 \xC6");
  EXPECT_EQ(Attr(5, 5), colors.HotkeyColor);
  EXPECT_EQ(CharAt(5, 42), 205);
  EXPECT_EQ(CharAt(5, 43), 207);
  EXPECT_EQ(CharAt(5, cols), 190);
}

// The visitors' first inning in play: their label stands out, the block marks
// their cell; R H E in three-column fields under the heading.
TEST_P(GameScreenTest, InningInPlayShowsTheBlock) {
  const auto [rows, cols] = GetParam();
  SetUpScreen(rows, cols);
  game.LineScore(1, 1) = 2;
  game.TeamRuns[1] = 2;
  game.TeamHits[1] = 3;
  game.TeamErrors[2] = 1;
  game.Outs = 2;
  DrawLineScore(true, true);
  EXPECT_EQ(Row(3, 2, 12), teams.TeamName[1].substr(0, 12));
  EXPECT_EQ(Attr(3, 2), colors.ScoreboardColor);
  EXPECT_EQ(Attr(4, 2), colors.PanelColor);
  EXPECT_EQ(Row(3, 14, 2),
            "\xDB"
            "2");
  EXPECT_EQ(Attr(3, 14), colors.SelectColor);
  EXPECT_EQ(Row(4, 14, 2), "  ");  // the home half has not begun
  EXPECT_EQ(Row(3, 34, 9), "  2  3  0");
  EXPECT_EQ(Row(4, 34, 9), "  0  0  1");
  EXPECT_EQ(Row(5, 9, 2), " 2");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenTest,
                         ::testing::Values(ConsoleSize{25, 80}, ConsoleSize{35, 102},
                                           ConsoleSize{44, 102}),
                         [](const auto& sizeInfo) {
                           return std::to_string(sizeInfo.param.rows) + "x" +
                                  std::to_string(sizeInfo.param.cols);
                         });

class LineScoreCellsTest : public GameScreenTest {};

TEST_F(LineScoreCellsTest, TwelveRunsShowTwoDigitsWithoutTheBlock) {
  SetUpScreen(25, 80);
  game.Inning = 3;
  game.ScoreboardColumn = 3;
  game.TeamAtBat = 2;
  game.LineScore(1, 1) = 1;
  game.LineScore(2, 1) = 0;
  game.LineScore(1, 3) = 12;
  game.LineScore(2, 3) = 12;
  DrawLineScore(true, true);
  EXPECT_EQ(Row(3, 14, 6), " 1 012");  // visitors: finished innings right-justified
  EXPECT_EQ(Row(4, 14, 6), " 0 012");  // home: in play, two digits alone
  EXPECT_EQ(Attr(4, 18), colors.SelectColor);
  EXPECT_EQ(Attr(3, 18), colors.PanelColor);
}

TEST_F(LineScoreCellsTest, EleventhInningStartsAFreshPage) {
  SetUpScreen(25, 80);
  game.Inning = 10;
  game.ScoreboardColumn = 10;
  game.TeamAtBat = 2;
  for (long k = 1; k <= 10; ++k) game.LineScore(1, k) = game.LineScore(2, k) = 1;
  DrawLineScore(true, true);
  ASSERT_EQ(Row(4, 14, 20),
            " 1 1 1 1 1 1 1 1 1\xDB"
            "1");
  // The top of the eleventh: the table starts again and the cells are blanked.
  game.Inning = 11;
  game.ScoreboardColumn = 1;
  game.TeamAtBat = 1;
  game.LineScore.Clear();
  DrawLineScore(false, false);
  EXPECT_EQ(Row(3, 14, 20), "\xDB                   ");
  EXPECT_EQ(Row(4, 14, 20), std::string(20, ' '));
}

TEST_F(LineScoreCellsTest, OnlyTheCurrentColumnWithoutRedraw) {
  SetUpScreen(35, 102);
  game.Inning = 4;
  game.ScoreboardColumn = 4;
  game.TeamAtBat = 2;
  DrawLineScore(true, true);
  // A changed earlier inning is not rewritten without redraw; the home
  // team's column before the current one always is.
  game.LineScore(1, 1) = 5;
  game.LineScore(2, 3) = 4;
  game.LineScore(2, 4) = 1;
  DrawLineScore(false, false);
  EXPECT_EQ(Row(3, 14, 2), " 0");
  EXPECT_EQ(Row(4, 18, 2), " 4");
  EXPECT_EQ(Row(4, 20, 2),
            "\xDB"
            "1");
}

TEST_F(LineScoreCellsTest, GameEndingHomeRunKeepsTheNumbersButNotTheOuts) {
  SetUpScreen(25, 80);
  game.Inning = 9;
  game.ScoreboardColumn = 9;
  game.TeamAtBat = 2;
  game.TeamRuns[1] = 3;
  game.TeamRuns[2] = 2;
  DrawLineScore(true, true);
  game.HomeRunHit = true;
  game.TeamRuns[2] = 5;
  game.LineScore(2, 9) = 3;
  game.Outs = 1;
  DrawLineScore(false, true);
  EXPECT_EQ(Row(4, 34, 3), "  2");
  EXPECT_EQ(Row(4, 30, 2), "\xDB ");
  EXPECT_EQ(Row(5, 9, 2), " 1");
}

class StatusLineTest : public GameScreenTest {};

TEST_F(StatusLineTest, GameCounterInAScheduleWithItsDate) {
  SetUpScreen(35, 102);
  settings.ScheduleModeOn = true;
  settings.ScheduleDate = "05/14/19";
  frame.RunGameCount = 12;
  frame.GamesPlayed = 2;
  ShowGameCounter();
  EXPECT_EQ(Row(7, 2, 15), " Game: 3 of 12 ");
  EXPECT_EQ(Row(7, 92, 8), "05/14/19");
  // Standings mode: at the top row, without the leading blank.
  frame.GameDisplayOn = false;
  ShowGameCounter();
  EXPECT_EQ(Row(1, 1, 13), "Game: 3 of 12");
  EXPECT_EQ(Row(1, 94, 8), "05/14/19");
}

TEST_F(StatusLineTest, GameCounterOfATwoTeamSeriesAndNoneWithoutCount) {
  SetUpScreen(25, 80);
  settings.GamesToPlay = 7;
  frame.GamesPlayed = 0;
  ShowGameCounter();
  EXPECT_EQ(Row(7, 2, 13), " Game: 1 of 7");
  // A series list whose count is not known yet shows nothing.
  SetUpScreen(25, 80);
  settings.SeriesListModeOn = true;
  frame.RunGameCount = 0;
  ShowGameCounter();
  EXPECT_EQ(Row(7, 1), std::string(80, ' '));
}

TEST_F(StatusLineTest, NormLineNamesTheFieldingTeamWithoutANormRecord) {
  SetUpScreen(35, 102);
  settings.EraNormalization = "B";
  leagues.NormHRRate = 0;
  ShowNormLine();
  EXPECT_EQ(Row(6, 85, 17), "NORM YR/L = " + teams.TeamSeason[2] + teams.TeamLeague[2]);
  EXPECT_EQ(Attr(6, 85), colors.FieldColor);
  game.TeamInField = 1;
  ShowNormLine();
  EXPECT_EQ(Row(6, 85, 17), "NORM YR/L = " + teams.TeamSeason[1] + teams.TeamLeague[1]);
  // With a record found the setting itself is named; "N" shows nothing.
  leagues.NormHRRate = 0.02f;
  settings.EraNormalization = "1987A";
  ShowNormLine();
  EXPECT_EQ(Row(6, 85, 17), "NORM YR/L = 1987A");
  SetUpScreen(35, 102);
  settings.EraNormalization = "N";
  ShowNormLine();
  EXPECT_EQ(Row(6, 1), std::string(102, ' '));
}

class LineupPanelTest : public GameScreenTest {};

TEST_F(LineupPanelTest, HomePanelOnEightyColumns) {
  SetUpScreen(25, 80);
  DrawLineupPanels();
  // Frames at rows 13..23: visitors 2..18, home 63..79.
  EXPECT_EQ(CharAt(13, 2), 218);
  EXPECT_EQ(CharAt(13, 18), 191);
  EXPECT_EQ(CharAt(13, 63), 218);
  EXPECT_EQ(CharAt(23, 79), 217);
  EXPECT_EQ(Attr(13, 2), colors.BoxColor);
  EXPECT_NE(Row(23, 3, 15).find("VISI"), std::string::npos);
  EXPECT_NE(Row(23, 64, 15).find("HOME"), std::string::npos);
  EXPECT_NE(Row(13, 3, 15).find(teams.TeamWonLost[1]), std::string::npos);
  // Team names above the panels.
  EXPECT_EQ(Row(11, 4, 12), teams.TeamName[1]);
  EXPECT_EQ(Row(11, 65, 12), teams.TeamName[2]);
  // The batting orders: position, blank, name in 12 with the hand last.
  for (long s = 1; s <= 9; ++s) {
    const PlayerRecord& p = Player(s, 2);
    std::string name = LeftJustify(DisplayNameBySlot(s, 2), 12);
    name[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(p.PlayerHand[0])));
    EXPECT_EQ(Row(13 + static_cast<int>(s), 64, 15),
              LeftJustify(constants.PositionAbbrev[p.PlayerPosition], 2) + " " + name)
        << s;
  }
}

TEST_F(LineupPanelTest, BattersMarkedWithADelayAndOrdersRewrittenInPlace) {
  SetUpScreen(44, 102);
  game.PlayDelay = 2;
  game.LastBattingSlot[1] = 4;
  game.LastBattingSlot[2] = 9;
  DrawLineupPanels();
  const int r0 = 32;
  EXPECT_EQ(Attr(r0 + 4, 3), colors.PanelColor);
  EXPECT_EQ(Attr(r0 + 4, 17), colors.PanelColor);
  EXPECT_EQ(Attr(r0 + 9, 86), colors.AccentColor);
  EXPECT_EQ(Attr(r0 + 5, 3), colors.BoxColor);
  // Later in the game with the frames in place only the orders are
  // rewritten: a name written over the frame's title stays.
  game.Inning = 2;
  PrintAt(r0, 5, "XX", colors.BoxColor);
  game.LastBattingSlot[1] = 5;
  DrawLineupPanels();
  EXPECT_EQ(Row(r0, 5, 2), "XX");
  EXPECT_EQ(Attr(r0 + 4, 3), colors.BoxColor);
  EXPECT_EQ(Attr(r0 + 5, 3), colors.PanelColor);
}

TEST_F(LineupPanelTest, RedrawGameScreenDrawsEveryPart) {
  SetUpScreen(35, 102);
  game.PlayDelay = 1;
  game.LineScore(1, 1) = 1;
  game.TeamRuns[1] = 1;
  RedrawGameScreen();
  EXPECT_EQ(CharAt(1, 102), 184);
  EXPECT_EQ(Row(3, 34, 3), "  1");
  EXPECT_EQ(Attr(23, 2), colors.BoxColor);                    // line-up panels
  EXPECT_NE(Row(9, 1).find("G Inn Hit"), std::string::npos);  // the pitcher panel
  EXPECT_NE(Row(9, 1).find("G  AB Hit"), std::string::npos);  // the batter panel
  long row = 0, col = 0;
  DefCoordinates(8, row, col);
  const std::string centre = LastName(Player(SlotOfPosition(8), 2).PlayerName).substr(0, 11);
  EXPECT_EQ(Row(static_cast<int>(row), static_cast<int>(col), static_cast<int>(centre.size())),
            centre);
  EXPECT_EQ(game.PendingPlayByPlay, 0);
}

}  // namespace

// The real program in a real terminal: a command-line game between two
// computer-managed teams shows the line score, the player panels and both
// line-up panels where the game screen puts them.
namespace {

TEST(GameScreenInTmux, CommandLineGameShowsLineScoreAndPanels) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder home;
  testing_support::CopyShippedFiles(
      home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "CINDER.DAT", "LAKEPORT.DAT"});
  testsupport::Tmux tmux;
  ASSERT_TRUE(tmux.StartCommandLineGame("screen", 35, 102, home.path()));
  const std::vector<std::string> rows = tmux.Capture();
  ASSERT_GE(rows.size(), 34u) << tmux.CaptureText();
  const std::string bar = "\xE2\x94\x82";  // the frame's vertical line
  // The line score: frame, heading, the two teams, the outs.
  EXPECT_EQ(rows[0].rfind("\xE2\x95\x92\xE2\x95\x90", 0), 0u) << tmux.CaptureText();
  EXPECT_EQ(rows[1].rfind(bar + "             1 2 3 4 5 6 7 8 9 10 R  H  E" + bar, 0), 0u)
      << tmux.CaptureText();
  EXPECT_EQ(rows[2].rfind(bar + "19Cinder Bay", 0), 0u) << tmux.CaptureText();
  EXPECT_EQ(rows[3].rfind(bar + "19Lakeport  ", 0), 0u) << tmux.CaptureText();
  EXPECT_NE(rows[4].find("Out:"), std::string::npos) << tmux.CaptureText();
  // The player panels at row 9: the batter (visitors) left, the pitcher right.
  EXPECT_EQ(rows[8].rfind("        G  AB Hit  BB  SO  HR RBI  Avg", 0), 0u) << tmux.CaptureText();
  EXPECT_NE(rows[9].find(".DAT "), std::string::npos) << tmux.CaptureText();
  // The line-up panels: both frames with their footers, the first batters.
  EXPECT_NE(rows[32].find("VISI"), std::string::npos) << tmux.CaptureText();
  EXPECT_NE(rows[32].find("HOME"), std::string::npos) << tmux.CaptureText();
  EXPECT_NE(rows[23].find("CF Marshton   L"), std::string::npos) << tmux.CaptureText();
  EXPECT_NE(rows[23].find("CF Stancombe  L"), std::string::npos) << tmux.CaptureText();
  tmux.Kill();
}

}  // namespace
