// The box score: the exact text of "~BOX.PRN" for a small game, the season
// totals of a statistics run, the copy with its header, and the score-card
// listing.
#include "stats/box_score.h"

#include <gtest/gtest.h>

#include "console/text_viewer.h"
#include "game/score_card.h"
#include "stats/game_stats.h"
#include "stats/score_card.h"
#include "stats_fixture.h"

namespace {

class BoxScoreTest : public StatsFixture {
 protected:
  void SetUp() override {
    StatsFixture::SetUp();
    FixListHeaderTime();
    // Nine innings; the Owls won 2-1 without batting in the ninth.
    GameState& g = game;
    g.Inning = 9, g.TeamAtBat = 2, g.WinningTeam = 2;
    g.InningRuns(1, 4) = 1, g.InningRuns(2, 2) = 2;
    g.TeamRuns[1] = 1, g.TeamHits[1] = 5, g.TeamErrors[1] = 2;
    g.TeamRuns[2] = 2, g.TeamHits[2] = 6, g.TeamErrors[2] = 0;
    g.TeamLeftOnBase[1] = 7, g.TeamDoublePlays[2] = 1;
    // Hawk1 4 AB 2 H 1 HR 1 RBI; Hawk6 two errors; Owl3 10 AB (one digit shown).
    g.GameAtBats(1, 1) = 4, g.GameHits(1, 1) = 2, g.GameHomeRuns(1, 1) = 1, g.GameRbi(1, 1) = 1;
    g.GameRuns(1, 1) = 1;
    g.GameErrors(6, 1) = 2;
    g.GameAtBats(3, 2) = 10, g.GameHits(3, 2) = 3, g.GameStrikeouts(3, 2) = 1;
    // The Hawks' starter lasted 5 outs; the reliever 19.
    g.np[1] = 2, g.iyp(2, 1) = 11;
    g.GameOutsPitched(10, 1) = 5, g.GameHitsAllowed(10, 1) = 4, g.GameRunsAllowed(10, 1) = 2;
    g.GameEarnedRuns(10, 1) = 2, g.GameWalksAllowed(10, 1) = 1;
    g.GameOutsPitched(11, 1) = 19, g.GamePitcherStrikeouts(11, 1) = 6;
    g.GameOutsPitched(10, 2) = 27, g.GameHitsAllowed(10, 2) = 5, g.GameRunsAllowed(10, 2) = 1;
    g.GameEarnedRuns(10, 2) = 1, g.GamePitcherStrikeouts(10, 2) = 8;
    g.WinningPitcherTeam = 2, g.WinningPitcher = 10;
    g.LosingPitcherTeam = 1, g.LosingPitcher = 10;
    g.WildPitchList[1] = "11";
    g.HitBatsmanList[2] = "1004";
  }
};

TEST_F(BoxScoreTest, BoxScoreTextExact) {
  BoxScore();
  // Columns: position 1 / 46, name 3-13 / 48-58, the first digit of AB R H
  // RBI BB K at 15-25 / 60-70, notes 27-44 / 72-89; pitchers at 1 / 46 with
  // innings at 19-20, thirds 22-24 and H R ER BB SO in two columns each.
  const std::string expected =
      "~98Hawks      AB R H B W K                    98Owls       AB R H B W K\r\n"
      "1 Hawk1       4 1 2 1 0 0 Errors:            1 Owl1        0 0 0 0 0 0 Double Play: 1     "
      "\r\n"
      "2 Hawk2       0 0 0 0 0 0  Hawk6 2           2 Owl2        0 0 0 0 0 0                    "
      "\r\n"
      "3 Hawk3       0 0 0 0 0 0 Home Runs:         3 Owl3        1 0 3 0 0 1                    "
      "\r\n"
      "4 Hawk4       0 0 0 0 0 0  Hawk1             4 Owl4        0 0 0 0 0 0                    "
      "\r\n"
      "5 Hawk5       0 0 0 0 0 0 LOB: 7             5 Owl5        0 0 0 0 0 0                    "
      "\r\n"
      "6 Hawk6       0 0 0 0 0 0                    6 Owl6        0 0 0 0 0 0                    "
      "\r\n"
      "7 Hawk7       0 0 0 0 0 0                    7 Owl7        0 0 0 0 0 0                    "
      "\r\n"
      "8 Hawk8       0 0 0 0 0 0                    8 Owl8        0 0 0 0 0 0                    "
      "\r\n"
      "9 Hawk9       0 0 0 0 0 0                    9 Owl9        0 0 0 0 0 0                    "
      "\r\n"
      "\r\n"
      "~Pitcher           IP      H  R ER BB SO      Pitcher           IP      H  R ER BB SO\r\n"
      "HawkP10 L          1 2/3  4  2  2  1  0      OwlP10 W           9      5  1  1  0  8\r\n"
      "HawkP11            6 1/3  0  0  0  0  6      \r\n"
      "\r\n"
      "WP:                                          HBP:                                   \r\n"
      " HawkP11                                      OwlP10(Hawk4)                         \r\n"
      "\r\n"
      "                           R  H  E\r\n"
      "98Hawks      000 100 000   1  5  2\r\n"
      "98Owls       020 000 00-   2  6  0\r\n"
      "\r\n";
  EXPECT_EQ(folder.Read("~BOX.PRN"), expected);
}

TEST_F(BoxScoreTest, SeasonTotalsInNotesAndDecisions) {
  // 12-5 before this game's win: the name is cut so that name, " W" and
  // "(13-5)" fit 18 characters; a season of 11 errors follows his 2 today.
  StartRun();
  teams.StatName(10, 2) = Player(10, 2).PlayerName = "Owlingtonsworth, Bo";
  const long e =
      FindOrInsertStatRec(statFiles.PitcherStats, TeamStatKey(2, teams.StatName(10, 2)), "R");
  SetStatField(statFiles.PitcherStats[e], PitWins, 12);
  SetStatField(statFiles.PitcherStats[e], PitLosses, 5);
  const long b =
      FindOrInsertStatRec(statFiles.BatterStats, TeamStatKey(1, teams.StatName(6, 1)), "R");
  SetStatField(statFiles.BatterStats[b], BatErrors, 9);
  RecordGameStats();
  const std::vector<std::string> lines = BoxScoreLines();
  EXPECT_EQ(lines[2].substr(26, 18), " Hawk6 2 (11)     ");
  EXPECT_EQ(lines[12].substr(45, 18), "Owlingtons W(13-5)");
}

TEST_F(BoxScoreTest, AppendedCopyHasItsHeaderAndDropsTheMarks) {
  BoxScore();
  highlights.GameHighlightCount = 1;
  highlights.GameHighlights[1] = "Al Hawk1, 5 hits";
  frame.GamesPlayed = 4;
  ASSERT_TRUE(AppendBoxScore("STARBOX.TXT", true));
  std::vector<std::string> lines = platform::SplitTextLines(folder.Read("STARBOX.TXT"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "05-07-2026 19:05:09  # 5 " + std::string(52, '-') + " ");
  EXPECT_EQ(lines[1], "Al Hawk1, 5 hits");
  EXPECT_EQ(lines[2].substr(0, 8), "98Hawks ");
  settings.ScheduleDate = "06/14/98";
  EXPECT_EQ(GameHeaderLine(42), "05-07-2026 19:05:09  # 5 " + std::string(42, '-') + " 06/14/98");
}

TEST_F(BoxScoreTest, ScoreCardListing) {
  // Line-up entries before the first play make no heading; a pitching change
  // logged for the visitors names the home team's pitcher.
  game.Inning = 1;
  game.TeamAtBat = 1;
  game.TeamRuns.Clear();
  AddScoreCardEntry(0, 0, "X", "~Lineup: 98Hawks");
  AddScoreCardEntry(1, 1, "0", "CF");
  AddScoreCardEntry(1, 10, "A", "[Starter] ");
  AddScoreCardEntry(1, 1, " ", "1B-8");
  AddScoreCardEntry(1, 2, "6", "SB2");
  game.TeamAtBat = 2;
  AddScoreCardEntry(2, 3, "8", "K");
  std::vector<std::string> lines;
  long count = 0;
  BuildScoreCard(lines, count);
  ASSERT_EQ(count, 8);
  auto trimmed = [&](long i) {
    std::string s = lines[static_cast<size_t>(i)];
    EXPECT_EQ(s.size(), 120u);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  EXPECT_EQ(trimmed(1), "~Lineup: 98Hawks");
  EXPECT_EQ(trimmed(2), "Hawk1             CF");
  EXPECT_EQ(trimmed(3), "~     Inn. 1: 98Hawks");
  EXPECT_EQ(trimmed(4), "[Starter] OwlP10");
  EXPECT_EQ(trimmed(5), "Hawk1             1B-8       . . .");
  EXPECT_EQ(trimmed(6), "*SB:Hawk2         SB2        . . .");
  EXPECT_EQ(trimmed(7), "~     Inn. 1: 98Owls");
  EXPECT_EQ(trimmed(8), "*PH:Owl3          K          . . .");
  // More than 300 lines: the first 300.
  game.ScoreCardCount = 0;
  for (int i = 0; i < 300; ++i) AddScoreCardEntry(1, 1, " ", "1B");
  BuildScoreCard(lines, count);
  EXPECT_EQ(count, 300);
}

}  // namespace
