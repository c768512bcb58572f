/*
 * Checks how league averages are looked up, refused or replaced by built-in values, and how park
 * factors become batting and pitching adjustments. Records go into the global leagueAverages
 * table; the functions read them there and write their results to the global leagues tables, where
 * elements 1 and 2 belong to the visitors and the home team and element 3 to the normalisation
 * target. SetUp clears these globals before each test, and loops that change them clear them again
 * where an old value could hide a failure.
 */
#include "teams/league.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/preferences.h"
#include "shell/settings.h"

namespace {

// A record as the preferences reader makes it from a league line's totals.
LeagueAverageRecord Record(const std::string& key, const std::string& league, long ip, long h,
                           long d, long t, long hr, long bb, long so, long teams) {
  const float pa = EstimatePlateAppearances(ip, h, bb, so);
  LeagueAverageRecord r;
  r.Key = key;
  r.League = league;
  // Each rate is guarded against a zero divisor, so a line of zeros gives rates of 0 instead of
  // not-a-number values and can be used as a test case.
  r.WalkRate = pa > 0 ? static_cast<float>(bb) / pa : 0;
  // Strikeouts are set against outs, three an inning, and not against plate appearances as in the
  // next rate. No strikeout total is stored here, so the rates are all that remains of it.
  r.StrikeoutsPerOut = ip > 0 ? static_cast<float>(so) / static_cast<float>(3 * ip) : 0;
  r.StrikeoutRate = pa > 0 ? static_cast<float>(so) / pa : 0;
  r.SingleRate = pa > 0 ? static_cast<float>(h - d - t - hr) / pa : 0;
  r.DoubleRate = pa > 0 ? static_cast<float>(d) / pa : 0;
  r.TripleRate = pa > 0 ? static_cast<float>(t) / pa : 0;
  r.HomeRunRate = pa > 0 ? static_cast<float>(hr) / pa : 0;
  r.TeamCount = static_cast<int16_t>(teams);
  r.Innings = static_cast<int32_t>(ip);
  r.Hits = static_cast<int32_t>(h);
  r.Doubles = static_cast<int16_t>(d);
  r.Triples = static_cast<int16_t>(t);
  r.HomeRuns = static_cast<int16_t>(hr);
  r.Walks = static_cast<int16_t>(bb);
  r.Level = 100;
  return r;
}

// Starts each test with empty league tables and default settings, so that a record counts only if
// the test added it.
class LeagueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    leagues = LeagueTables{};
    leagueAverages = LeagueAverageTable{};
    settings = Settings{};
  }
  void Add(const LeagueAverageRecord& r) {
    // The count is raised before the store, so records start at index 1 and 0 is free to mean that
    // none was found.
    leagueAverages.LeagueAverages[++leagueAverages.LeagueAverageCount] = r;
  }
};

TEST_F(LeagueTest, EstimatePlateAppearances) {
  // By hand: 2.97 x 200 innings + 180 hits + 60 walks + 0.01 x 150 strikeouts = 835.5.
  EXPECT_FLOAT_EQ(EstimatePlateAppearances(200, 180, 60, 150), 835.5f);
  EXPECT_FLOAT_EQ(EstimatePlateAppearances(0, 0, 0, 0), 0.0f);
  EXPECT_NEAR(EstimatePlateAppearances(1, 0, 0, 0), 2.97f, 1e-6);
}

TEST_F(LeagueTest, FindLeagueAveragesYearThenDefaultLine) {
  // The default line has the key "DEF ", padded to the four characters of a year, and stands
  // before the 2024 lines to show that an exact year wins wherever it is.
  Add(Record("2023", "A", 21000, 20000, 4000, 400, 2500, 7500, 19000, 15));
  Add(Record("DEF ", "N", 21000, 20100, 4100, 410, 2400, 7400, 18500, 15));
  Add(Record("2024", "A", 21700, 19800, 3900, 330, 2600, 7600, 20000, 15));
  Add(Record("2024", "A", 1000, 1000, 100, 10, 100, 300, 800, 2));  // a second line: not used
  struct Case {
    std::string key;
    bool found;
    int index;
  };
  // There is no 2024 line for league N, so its default at index 2 serves; league A has no default,
  // so 1950 finds nothing. The league letter must match in case.
  const Case cases[] = {
      {"2024A", true, 3}, {"2023A", true, 1},  {"2024N", true, 2},
      {"1950N", true, 2}, {"1950A", false, 0}, {"2024a", false, 0},
  };
  for (const Case& c : cases) {
    // The key goes in and the result comes out through globals. After the hit for "1950N", the
    // miss for "1950A" has to set the index back to 0.
    leagues.SearchKey = c.key;
    FindLeagueAverages();
    EXPECT_EQ(leagues.AverageFound, c.found) << c.key;
    EXPECT_EQ(leagues.AverageIndex, c.index) << c.key;
  }
}

TEST_F(LeagueTest, TeamTablesFromTheRecordOrTheBuiltInValues) {
  Add(Record("2024", "A", 21700, 19800, 3900, 330, 2600, 7600, 20000, 15));
  // The return value is the index of the record used, or 0 when the built-in values were taken.
  EXPECT_EQ(SetTeamLeagueAverages(1, "2024A"), 1);
  const LeagueAverageRecord& r = leagueAverages.LeagueAverages[1];
  EXPECT_FLOAT_EQ(leagues.LeagueWalkRate[1], r.WalkRate);
  // 21700 innings are 65100 outs, so 20000 strikeouts give about .307 an out.
  EXPECT_FLOAT_EQ(leagues.LeagueStrikeoutsPerOut[1], 20000.0f / 65100.0f);
  EXPECT_EQ(leagues.LeagueTeamCount[1], 15);
  EXPECT_EQ(leagues.LeagueLevel[1], 100);
  EXPECT_EQ(leagues.LeagueInnings[1], 21700);
  EXPECT_EQ(leagues.LeagueWalks[1], 7600);
  // The shares are parts of the hits, not of plate appearances: 19800 - 3900 - 330 - 2600 leaves
  // 12970 singles.
  EXPECT_NEAR(leagues.LeagueSingleShare[1], 12970.0 / 19800.0, 1e-6);
  EXPECT_NEAR(leagues.LeagueHomeRunShare[1], 2600.0 / 19800.0, 1e-6);

  // No line for the season and no default line: the built-in values.
  EXPECT_EQ(SetTeamLeagueAverages(2, "1931N"), 0);
  EXPECT_FLOAT_EQ(leagues.LeagueWalkRate[2], .0815f);
  EXPECT_FLOAT_EQ(leagues.LeagueStrikeoutsPerOut[2], .23f);
  EXPECT_EQ(leagues.LeagueTeamCount[2], 0);
  EXPECT_EQ(leagues.LeagueLevel[2], 100);
  EXPECT_EQ(leagues.LeagueInnings[2], 23107);
  EXPECT_EQ(leagues.LeagueHits[2], 23624);
  EXPECT_EQ(leagues.LeagueDoubles[2], 4622);
  EXPECT_EQ(leagues.LeagueTriples[2], 516);
  EXPECT_EQ(leagues.LeagueHomeRuns[2], 2997);
  EXPECT_EQ(leagues.LeagueWalks[2], 9847);
  // The four built-in shares add up to 1; the tolerance allows for their being written to four
  // decimals.
  EXPECT_NEAR(leagues.LeagueSingleShare[2], .7149, 5e-5);
  EXPECT_NEAR(leagues.LeagueDoubleShare[2], .1748, 5e-5);
  EXPECT_NEAR(leagues.LeagueTripleShare[2], .0241, 5e-5);
  EXPECT_NEAR(leagues.LeagueHomeRunShare[2], .0862, 5e-5);
}

// A league line with a zero or impossible total is not played with: the
// built-in values stand in for it.
TEST_F(LeagueTest, UnusableLeagueLinesAreRefused) {
  struct Case {
    const char* what;
    LeagueAverageRecord record;
  };
  // Each record spoils one condition. The doubles, triples and home runs of the fourth add up to
  // 6830 against 5000 hits; the fifth has 20000 strikeouts in 2000 innings, which hold only 6000
  // outs.
  const Case cases[] = {
      {"no triples", Record("2024", "A", 21700, 19800, 3900, 0, 2600, 7600, 20000, 15)},
      {"no innings", Record("2024", "A", 0, 19800, 3900, 330, 2600, 7600, 20000, 15)},
      {"all zero", Record("2024", "A", 0, 0, 0, 0, 0, 0, 0, 15)},
      {"more extra-base hits than hits",
       Record("2024", "A", 21700, 5000, 3900, 330, 2600, 7600, 20000, 15)},
      {"more strikeouts than outs",
       Record("2024", "A", 2000, 19800, 3900, 330, 2600, 7600, 20000, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The bad line is then the only record, so the search has no other line to fall back on and
    // the 0 below comes from the refusal.
    leagueAverages = LeagueAverageTable{};
    Add(c.record);
    EXPECT_FALSE(LeagueRecordUsable(c.record));
    EXPECT_EQ(SetTeamLeagueAverages(1, "2024A"), 0);
    EXPECT_FLOAT_EQ(leagues.LeagueWalkRate[1], .0815f);
    EXPECT_EQ(leagues.LeagueTeamCount[1], 0);
    EXPECT_EQ(leagues.LeagueHits[1], 23624);
    // Nor is it a normalisation target.
    leagues.LeagueHits[3] = 777;
    // The 777 just stored marks element 3: it survives only if the refused line is not copied
    // there.
    settings.EraNormalization = "2024A";
    LoadNormAverages();
    EXPECT_EQ(leagues.NormHRRate, 0.0f);
    EXPECT_EQ(leagues.LeagueHits[3], 777);
  }
  // The same totals without a spoiled value pass, so the refusals above come from the changed
  // numbers.
  EXPECT_TRUE(
      LeagueRecordUsable(Record("2024", "A", 21700, 19800, 3900, 330, 2600, 7600, 20000, 15)));
}

TEST_F(LeagueTest, LoadNormAverages) {
  Add(Record("1927", "A", 10900, 12500, 2100, 600, 440, 4200, 3400, 8));
  // The setting is itself the search key, four digits of the year and the league letter.
  settings.EraNormalization = "1927A";
  LoadNormAverages();
  EXPECT_FLOAT_EQ(leagues.NormHRRate, leagueAverages.LeagueAverages[1].HomeRunRate);
  EXPECT_EQ(leagues.LeagueInnings[3], 10900);
  EXPECT_EQ(leagues.LeagueHits[3], 12500);
  EXPECT_EQ(leagues.LeagueDoubles[3], 2100);
  EXPECT_EQ(leagues.LeagueTriples[3], 600);
  EXPECT_EQ(leagues.LeagueHomeRuns[3], 440);
  EXPECT_EQ(leagues.LeagueWalks[3], 4200);

  // "H" (or any text that is not a year and a league) only clears the rate;
  // a key that finds nothing leaves element 3 as it was.
  for (const char* era : {"H", "", "1927", "1888N"}) {
    // "1927" lacks the league letter and so is no key, although its year is in the table; "1888N"
    // is one, but has neither a line nor a default.
    settings.EraNormalization = era;
    LoadNormAverages();
    EXPECT_EQ(leagues.NormHRRate, 0.0f) << era;
    EXPECT_EQ(leagues.LeagueHits[3], 12500) << era;
  }
}

TEST_F(LeagueTest, ParkFactorDamping) {
  struct Case {
    float x, damped;
  };
  // A factor keeps four fifths of its distance from 1: 1.10 becomes 1 + 0.8 x 0.10 = 1.08. The
  // result is held between 0.2 and 5, so -3 (which would give -2.2) and 10 (8.2) end at the
  // limits.
  const Case cases[] = {{1.10f, 1.08f}, {0.95f, 0.96f}, {1.05f, 1.04f}, {1.0f, 1.0f},
                        {0.0f, 0.2f},   {-3.0f, 0.2f},  {10.0f, 5.0f}};
  for (const Case& c : cases) EXPECT_NEAR(DampParkFactor(c.x), c.damped, 1e-6) << c.x;
}

TEST_F(LeagueTest, AdjustParkEffectsWorkedExample) {
  // PE=110 at home, PE=95 for the visitors, both in 14-team leagues.
  leagues.LeagueTeamCount[1] = leagues.LeagueTeamCount[2] = 14;
  // Both factors of a team are the same here, so its batting and pitching adjustments have to come
  // out alike.
  SetTeamParkFactors(1, 95, 95);
  SetTeamParkFactors(2, 110, 110);
  AdjustParkEffects();
  // The factor 1.10 is damped to 1.08 and the 13 other parks average (14 - 1.08) / 13 = 0.9938.
  // The home team's mean over both is 1.0369, and 1.08 / 1.0369 - 1 = 0.0415.
  EXPECT_NEAR(leagues.ParkBattingAdjust[2], 0.0415f, 5e-5);
  // The visitors' 0.95 becomes 0.96, the other parks average 1.0031 and the mean is 0.9815;
  // playing in the 1.08 park gives 1.08 / 0.9815 - 1 = 0.1003.
  EXPECT_NEAR(leagues.ParkBattingAdjust[1], 0.1003f, 5e-5);
  EXPECT_NEAR(leagues.ParkPitchingAdjust[2], 0.0415f, 5e-5);
  EXPECT_NEAR(leagues.ParkPitchingAdjust[1], 0.1003f, 5e-5);
}

TEST_F(LeagueTest, NoParkAdjustmentWithoutBothFactorsOrWithoutALeague) {
  struct Case {
    const char* what;
    bool visitorsPark, homePark;
    long visitorTeams, homeTeams;
    bool visitorAdjusted, homeAdjusted;
  };
  // The average of the other parks divides by the team count less one, so a one-team league cannot
  // be adjusted. That stops only the team concerned, while a missing park factor stops both.
  const Case cases[] = {
      {"only the visitors give PE=", true, false, 14, 14, false, false},
      {"only the home team gives PE=", false, true, 14, 14, false, false},
      {"a one-team league line", true, true, 1, 14, false, true},
      {"no league line (built-in values)", true, true, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Factors and adjustments live in the same tables, so they are cleared here; otherwise a
    // factor from the case before would count as given.
    leagues = LeagueTables{};
    leagues.LeagueTeamCount[1] = c.visitorTeams;
    leagues.LeagueTeamCount[2] = c.homeTeams;
    if (c.visitorsPark) SetTeamParkFactors(1, 95, 105);
    if (c.homePark) SetTeamParkFactors(2, 110, 90);
    AdjustParkEffects();
    EXPECT_EQ(leagues.ParkBattingAdjust[1] != 0, c.visitorAdjusted);
    EXPECT_EQ(leagues.ParkBattingAdjust[2] != 0, c.homeAdjusted);
    EXPECT_EQ(leagues.ParkPitchingAdjust[1] != 0, c.visitorAdjusted);
  }
}

}  // namespace
