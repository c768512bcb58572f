// Standings and highlights: the ranking key, the records found or added, the
// screen places of the narrow and wide layouts, the "Hi-Lites" window, and
// the highlight log, the game's list and the ".STH" file.
#include "stats/standings.h"

#include <gtest/gtest.h>

#include "stats/highlights.h"
#include "stats_fixture.h"

namespace {

class StandingsTest : public StatsFixture {
 protected:
  long Add(const std::string& league, const std::string& division, const std::string& team,
           long wins, long losses) {
    long i = 0;
    SearchSta(league, division, team, i);
    standings.StandingsTable[i].Wins += wins;
    standings.StandingsTable[i].Losses += losses;
    return i;
  }
};

TEST_F(StandingsTest, RankingKeyAndPercentage) {
  struct Case {
    long w, l;
    const char* key;
    const char* pct;
  };
  const Case cases[] = {{0, 0, "0000", ".000"},   {2, 1, "0667", ".667"}, {1, 2, "0333", ".333"},
                        {999, 1, "0999", "1.00"}, {3, 0, "1000", "1.00"}, {1, 14, "0067", ".067"},
                        {1, 1, "0500", ".500"}};
  for (const Case& c : cases) {
    EXPECT_EQ(StandingsKey(c.w, c.l), c.key) << c.w << "-" << c.l;
    EXPECT_EQ(StandingsPct(c.key), c.pct);
  }
}

TEST_F(StandingsTest, RecordsByLeagueAndLabel) {
  const long a = Add("A", "E", "98Hawks     ", 0, 0);
  EXPECT_EQ(Add("N", "E", "98Hawks", 0, 0), a + 1);  // another league: another team
  EXPECT_EQ(Add("A", "W", "98Hawks", 0, 0), a);      // another division: the same one
  EXPECT_EQ(standings.StandingsCount, 2);
  EXPECT_EQ(standings.StandingsTable[a].Division, "E");
  const std::string bytes = EncodeStandingsRecord(standings.StandingsTable[a]);
  EXPECT_EQ(bytes, std::string("98Hawks     ") + std::string("\0\0\0\0\0\0\0\0", 8) + "AE0000");
  // A full table takes no new team.
  standings.StandingsCount = StandingsLimit;
  long i = 7;
  SearchSta("A", "E", "98Nobody", i);
  EXPECT_EQ(i, 0);
}

TEST_F(StandingsTest, NarrowLayoutWithTwoDivisions) {
  Add("A", "E", "98Hawks", 2, 1);
  Add("A", "E", "98Owls", 1, 2);
  Add("A", "W", "98Wrens", 3, 0);
  Standings(false);
  EXPECT_EQ(Row(1, 35, 9), "Standings");
  EXPECT_EQ(Row(2, 1, 4), "A.L.");
  EXPECT_EQ(Row(3, 1, 4), "West");  // W before E
  EXPECT_EQ(Row(4, 1, 24), "            Won Lost Pct");
  EXPECT_EQ(Row(5, 1, 24), "98Wrens       3   0 1.00");
  EXPECT_EQ(Row(12, 1, 4), "East");
  EXPECT_EQ(Row(13, 1, 24), "98Hawks       2   1 .667");
  EXPECT_EQ(Row(14, 1, 24), "98Owls        1   2 .333");
}

TEST_F(StandingsTest, HighlightsWindowOnlyWhenNew) {
  Add("A", "E", "98Hawks", 1, 0);
  frame.GamesPlayed = 11;
  highlights.HighlightText = "Al Hawk1, 5 hits";
  RecordHighlight();
  Standings(false);
  // Two rows below the lowest team row (5).
  EXPECT_NE(Row(7).find("Hi-Lites"), std::string::npos);
  EXPECT_EQ(Row(8, 4, 22), "12    Al Hawk1, 5 hits");
  // Interactive with nothing new: no window, one key.
  ClearPage();
  device.Key('x');
  Standings(true);
  EXPECT_EQ(Row(7).find("Hi-Lites"), std::string::npos);
}

TEST_F(StandingsTest, HighlightLogGameListAndFile) {
  StartRun();
  frame.GamesPlayed = 11;
  const std::string longText(45, 'x');
  for (int i = 1; i <= 6; ++i) {
    highlights.HighlightText = i == 1 ? longText : "Al Hawk1," + std::to_string(i);
    RecordHighlight();
  }
  // The log cuts to 40, the game keeps five whole texts, the file all six.
  EXPECT_EQ(highlights.HighlightCount, 6);
  EXPECT_EQ(highlights.HighlightLog[1].Text, std::string(40, 'x'));
  EXPECT_EQ(highlights.HighlightLog[1].GameNumber, 12);
  EXPECT_EQ(highlights.GameHighlightCount, 5);
  EXPECT_EQ(highlights.GameHighlights[1], longText);
  ASSERT_TRUE(WriteStatFiles(false));  // the game's commit writes the lines
  const std::vector<std::string> lines = platform::SplitTextLines(folder.Read("RUN.STH"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "12    " + longText);
  // The 401st of a run goes to the file only and marks no StarBox game.
  highlights.HighlightCount = HighlightLogLimit;
  highlights.StarBoxGame = false;
  RecordHighlight();
  EXPECT_EQ(highlights.HighlightCount, HighlightLogLimit);
  EXPECT_FALSE(highlights.StarBoxGame);
  ASSERT_TRUE(WriteStatFiles(false));
  EXPECT_EQ(platform::SplitTextLines(folder.Read("RUN.STH")).size(), 7u);
}

}  // namespace
