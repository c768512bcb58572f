// The statistics report, from small statistics files written byte by byte:
// two teams of one league, a few batters and pitchers, four game results.
#include "stats/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::TempFolder;

void I32(std::string& rec, size_t at, long v) {
  platform::PutI32(rec, at, static_cast<int32_t>(v));
}

std::string Key(const std::string& league, const std::string& team, const std::string& name) {
  std::string rec(29, ' ');
  platform::PutText(rec, 0, 1, league);
  platform::PutText(rec, 1, 12, team);
  platform::PutText(rec, 13, 16, name);
  return rec;
}

// A totals file: header (sentinel index at 30), the records, the sentinel.
std::string TotalsFile(size_t length, const std::vector<std::string>& records) {
  std::string header(length, '\0');
  I32(header, 30, static_cast<long>(records.size()) + 1);
  std::string sentinel(length, '\0');
  platform::PutText(sentinel, 0, 29, std::string(29, 'Z'));
  std::string bytes = header;
  for (const std::string& r : records) bytes += r;
  return bytes + sentinel;
}

struct Side {
  const char* league;
  const char* division;
  const char* team;
  long runs, hits, errors, lob, dp;
};
std::string GameRecord(const Side& v, const Side& h) {
  std::string rec(112, ' ');
  for (auto [s, at] : {std::pair{&v, size_t{0}}, std::pair{&h, size_t{34}}}) {
    platform::PutText(rec, at, 1, s->league);
    platform::PutText(rec, at + 1, 1, s->division);
    platform::PutText(rec, at + 2, 12, s->team);
    I32(rec, at + 14, s->runs);
    I32(rec, at + 18, s->hits);
    I32(rec, at + 22, s->errors);
    I32(rec, at + 26, s->lob);
    I32(rec, at + 30, s->dp);
  }
  rec[110] = rec[111] = '\0';
  return rec;
}

// A batting record by field offset.
std::string Batter(const std::string& team, const std::string& name, const std::string& bats,
                   const std::map<size_t, long>& fields) {
  std::string rec(162, '\0');
  platform::PutText(rec, 0, 29, Key("A", team, name));
  platform::PutText(rec, 29, 1, bats);
  for (auto [at, v] : fields) I32(rec, at, v);
  return rec;
}
std::string Pitcher(const std::string& team, const std::string& name, const std::string& hand,
                    const std::map<size_t, long>& fields) {
  std::string rec(126, '\0');
  platform::PutText(rec, 0, 29, Key("A", team, name));
  platform::PutText(rec, 29, 1, hand);
  for (auto [at, v] : fields) I32(rec, at, v);
  return rec;
}
std::string Fielder(const std::string& team, const std::string& name,
                    const std::map<size_t, long>& fields) {
  std::string rec(202, '\0');
  platform::PutText(rec, 0, 29, Key("A", team, name));
  platform::PutText(rec, 29, 1, "R");
  for (auto [at, v] : fields) I32(rec, at, v);
  return rec;
}

class ReportTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    FillConstantTables();
    WriteGames(folder);
    WriteTotals(folder, "SEASON");
  }

  static void WriteGames(const TempFolder& f, const std::string& base = "SEASON") {
    // Hawks win 5-3 at the Owls, 7-2 at home, tie 4-4 at the Owls (a
    // visitors' win), lose 1-6 at home.
    const std::string bytes =
        GameRecord({"A", "E", "98Hawks", 5, 9, 1, 6, 1}, {"A", "E", "98Owls", 3, 7, 0, 5, 2}) +
        GameRecord({"A", "E", "98Owls", 2, 5, 2, 4, 0}, {"A", "E", "98Hawks", 7, 11, 0, 8, 1}) +
        GameRecord({"A", "E", "98Hawks", 4, 8, 1, 7, 0}, {"A", "E", "98Owls", 4, 8, 1, 6, 1}) +
        GameRecord({"A", "E", "98Owls", 6, 10, 0, 9, 1}, {"A", "E", "98Hawks", 1, 4, 2, 3, 0});
    f.Write(base + ".STS", bytes);
  }

  static void WriteTotals(const TempFolder& f, const std::string& base) {
    // Batting: 34 G, 38/42/46 AB, 50 R, 54/58/62 H, 66 RBI, 70/74/78 2B,
    // 82.. 3B, 94/98/102 HR, 106 SB, 110 CS, 114/118/122 BB, 126 HBP,
    // 130/134/138 SO, 142 E, 146 streak, 150 GIDP, 154 SH, 158 SF.
    f.Write(
        base + ".STB",
        TotalsFile(
            162,
            {
                Batter("98Hawks", "Able, Ann", "R",
                       {{34, 4},  {38, 16}, {42, 10},  {46, 6},  {50, 4},  {54, 6},  {58, 4},
                        {62, 2},  {66, 5},  {70, 2},   {74, 1},  {78, 1},  {94, 1},  {98, 1},
                        {106, 2}, {110, 1}, {114, 2},  {118, 2}, {126, 1}, {130, 3}, {134, 2},
                        {138, 1}, {142, 1}, {146, 12}, {150, 1}, {158, 1}}),
                Batter("98Hawks", "Baker, Bob", "L", {{34, 4}, {38, 3}, {54, 1}, {62, 1}, {46, 3}}),
                Batter("98Hawks", "Cole, Cy", "S", {{34, 2}}),
                Batter("98Owls", "Dunn, Dee", "R",
                       {{34, 4},
                        {38, 15},
                        {50, 3},
                        {54, 5},
                        {66, 2},
                        {70, 1},
                        {82, 1},
                        {114, 1},
                        {130, 4},
                        {146, 3},
                        {154, 1}}),
            }));
    // Pitching: 34 G, 38 GS, 42 CG, 46 ShO, 50 IP, 54 extra outs, 58 R,
    // 62 ER, 66 H, 70 2B, 74 3B, 78 HR, 82 BB, 86 HBP, 90 SO, 94 W, 98 L,
    // 102 S, 106 BS, 110 BF.
    f.Write(base + ".STP", TotalsFile(126, {
                                               Pitcher("98Hawks", "Hurler, Hal", "R",
                                                       {{34, 4},
                                                        {38, 4},
                                                        {42, 1},
                                                        {50, 20},
                                                        {54, 4},
                                                        {58, 12},
                                                        {62, 10},
                                                        {66, 20},
                                                        {70, 4},
                                                        {74, 1},
                                                        {78, 2},
                                                        {82, 6},
                                                        {86, 1},
                                                        {90, 15},
                                                        {94, 3},
                                                        {98, 1},
                                                        {110, 90}}),
                                               // Four starts and not one out recorded.
                                               Pitcher("98Owls", "Ohm, Oz", "L",
                                                       {{34, 4},
                                                        {38, 4},
                                                        {58, 3},
                                                        {62, 3},
                                                        {66, 4},
                                                        {70, 1},
                                                        {78, 1},
                                                        {82, 2},
                                                        {94, 1},
                                                        {98, 3},
                                                        {110, 6}}),
                                           }));
    // Fielding: 30 games in the field, 34 + 4(p-1) games at p, 82.. errors,
    // 122.. putouts, 162.. assists.
    f.Write(base + ".STF",
            TotalsFile(202, {
                                Fielder("98Hawks", "Able, Ann",
                                        {{30, 4},
                                         {34 + 8, 3},
                                         {34 + 24, 1},
                                         {82 + 8, 1},
                                         {122 + 8, 20},
                                         {122 + 24, 2},
                                         {162 + 8, 1}}),
                                Fielder("98Owls", "Dunn, Dee",
                                        {{30, 4}, {34 + 20, 4}, {122 + 20, 5}, {162 + 20, 10}}),
                            }));
  }

  // Writes the report with every section and returns its lines.
  std::vector<std::string> Run(StatReportRequest request = {}, const std::string& name = "") {
    reportFile.clear();
    StatReport(name.empty() ? folder.Path("SEASON.STS") : name, reportFile, request);
    std::vector<std::string> lines;
    if (!reportFile.empty()) {
      const std::string bytes = folder.Read("SEASON.PRN");
      EXPECT_NE(bytes.find("\r\n"), std::string::npos);
      lines = platform::SplitTextLines(bytes);
    }
    return lines;
  }

  static long Find(const std::vector<std::string>& lines, const std::string& start, long from = 0) {
    for (size_t i = static_cast<size_t>(from); i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<long>(i);
    return -1;
  }
  static std::string LineStarting(const std::vector<std::string>& lines, const std::string& start,
                                  long from = 0) {
    const long i = Find(lines, start, from);
    return i < 0 ? "(none: " + start + ")" : lines[static_cast<size_t>(i)];
  }

  TempFolder folder;
  std::string reportFile;
};

TEST_F(ReportTest, WritesBesideTheStatisticsFilesWithHeading) {
  const auto lines = Run();
  EXPECT_EQ(reportFile, folder.Path("SEASON") + ".PRN");
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "VLM 4.9.4                         Vellamore Baseball Statistics");
  EXPECT_EQ(lines[2].substr(0, 6), "Date: ");
  EXPECT_EQ(lines[2].size(), 16u);  // MM-DD-YYYY
  EXPECT_EQ(lines[3].substr(0, 6), "Time: ");
  EXPECT_EQ(lines[4], "File: " + folder.Path("SEASON"));
}

TEST_F(ReportTest, StandingsFromTheGameResults) {
  const auto lines = Run();
  EXPECT_NE(Find(lines, "A.L."), -1);  // league "A" is stored "a" and named A.L.
  EXPECT_EQ(LineStarting(lines, "E Division"), "E Division");
  // Pct, games behind, home/road splits, per-game runs (4.25 shows 4.3).
  EXPECT_EQ(LineStarting(lines, "98Hawks      "),
            "98Hawks          3     1  .750    -     1     1      8      8     2     0      9      "
            "7       17     15     32     4     24     2  4.3-3.8 ");
  EXPECT_EQ(LineStarting(lines, "98Owls       "),
            "98Owls           1     3  .250    2     0     2      7      9     1     1      8      "
            "8       15     17     30     3     24     4  3.8-4.3 ");
  EXPECT_EQ(LineStarting(lines, "League Totals"),
            "League Totals                           1     3     15     17     3     1     17     "
            "15       32     32     62     7     48     6  4.0-4.0 ");
  // The leader comes first; one league has no grand totals.
  EXPECT_LT(Find(lines, "98Hawks      "), Find(lines, "98Owls       "));
  EXPECT_EQ(Find(lines, "**** Grand Totals ****"), -1);
}

TEST_F(ReportTest, HighlightsAndStreaks) {
  folder.Write("SEASON.STH", "1     Able, Ann 3 home runs\r\n2     Dunn, Dee 5 hits\r\n");
  const auto lines = Run();
  const long h = Find(lines, "Highlights of this Simulation");
  ASSERT_NE(h, -1);
  EXPECT_EQ(lines[static_cast<size_t>(h + 2)], "Game/Event");
  EXPECT_EQ(lines[static_cast<size_t>(h + 3)], "1     Able, Ann 3 home runs");
  EXPECT_EQ(lines[static_cast<size_t>(h + 4)], "2     Dunn, Dee 5 hits");
  const long s = Find(lines, "Batting Streaks in Progress (at least 10 games)");
  ASSERT_NE(s, -1);
  // Only the streak of 12 qualifies; the number is written after a blank.
  EXPECT_EQ(lines[static_cast<size_t>(s + 2)], "98Hawks      Able, Ann         12");
  EXPECT_EQ(lines[static_cast<size_t>(s + 3)], "");
}

TEST_F(ReportTest, BatterLinesWithBreakdownAndNoAtBats) {
  StatReportRequest request;
  request.Breakdown = true;
  const auto lines = Run(request);
  EXPECT_EQ(LineStarting(lines, "League: "), "League: A.L.");
  EXPECT_EQ(LineStarting(lines, "98HAWKS "), "98HAWKS " + std::string(173, '-'));
  const long able = Find(lines, "Able, Ann       R");
  ASSERT_NE(able, -1);
  EXPECT_EQ(lines[static_cast<size_t>(able)],
            "Able, Ann       R  .375      4     16      4      6     11     2     0      1      5 "
            "    0     1     1      2      3     2     1  66.7     1     1  .474  .688  6.3 1.161 "
            "1.455  9.70 Able         ");
  // The split against right-handers; its hit-by-pitch estimate is 1 of 1 x
  // 10 / 16 at-bats.
  EXPECT_EQ(
      lines[static_cast<size_t>(able + 1)],
      "  .vs RHP          .400            10             4      8     1     0      1        "
      "                       2      2                                .538  .800 10.0 1.338 ");
  EXPECT_EQ(lines[static_cast<size_t>(able + 2)].substr(0, 9), "  .vs LHP");
  // No at-bats at all: a blank average and every rate zero, nothing divided by 0.
  EXPECT_EQ(LineStarting(lines, "Cole, Cy "),
            "Cole, Cy        S            2      0      0      0      0     0     0      0      0 "
            "    0     0     0      0      0     0     0   0.0     0     0  .000  .000  0.0  .000 "
            " .000  0.00 Cole         ");
  EXPECT_EQ(lines[static_cast<size_t>(able)].size(), 195u);
}

TEST_F(ReportTest, BattersBelowMinAtBatsJoinOther) {
  StatReportRequest request;
  request.MinAtBats = 5;
  const auto lines = Run(request);
  EXPECT_EQ(Find(lines, "Baker, Bob "), -1);
  EXPECT_EQ(Find(lines, "Cole, Cy "), -1);
  const std::string other = LineStarting(lines, "[Other]  ");
  ASSERT_EQ(other.size(), 195u);
  EXPECT_EQ(other.substr(15, 2), "  ");      // no hand letter
  EXPECT_EQ(other.substr(18, 5), " .333");   // 1 hit in 3 at-bats
  EXPECT_EQ(other.substr(24, 6), "     0");  // no games
  EXPECT_EQ(other.substr(31, 6), "     3");
  // The team totals still count them: 19 at-bats, 7 hits.
  const std::string totals = LineStarting(lines, "TEAM TOTALS:", Find(lines, "98HAWKS"));
  ASSERT_EQ(totals.size(), 185u);
  EXPECT_EQ(totals.substr(19, 5), ".3684");
  EXPECT_EQ(totals.substr(30, 7), "     19");
  EXPECT_EQ(totals.substr(44, 7), "      7");
  // Min. AB 0: every batter has his own line and there is no "[Other]".
  EXPECT_EQ(Find(Run(), "[Other]"), -1);
}

TEST_F(ReportTest, PitcherWithoutOutsAndTeamInnings) {
  const auto lines = Run();
  // No out recorded: 0.1 innings for the rates (ERA capped at 99.99), 0.0 shown.
  EXPECT_EQ(
      LineStarting(lines, "Ohm, Oz "),
      "Ohm, Oz         L    1     3     0    0 99.990     4     4     0    0      0.0      4 "
      "     3      3      1     0      2      0  0.00 1.000 2.000 1.000 3.000 Ohm             "
      "  ");
  const std::string hurler = LineStarting(lines, "Hurler, Hal ");
  EXPECT_EQ(hurler.substr(40, 6), " 4.219");  // 10 earned runs in 20 + 4/3 innings
  EXPECT_EQ(hurler.substr(70, 8), "    21.3");
  // The Owls' team total of no outs counts as 0.33 innings.
  const std::string owlsTotals =
      LineStarting(lines, "TEAM TOTALS:", Find(lines, "Pitching", Find(lines, "98OWLS")));
  EXPECT_EQ(owlsTotals.substr(69, 9), "       .3");
  EXPECT_EQ(owlsTotals.substr(40, 6), "81.818");
}

TEST_F(ReportTest, FielderLinesAndDetail) {
  StatReportRequest request;
  request.FieldingDetail = true;
  const auto lines = Run(request);
  const long able = Find(lines, "Able, Ann            4");
  ASSERT_NE(able, -1);
  EXPECT_EQ(lines[static_cast<size_t>(able)],
            "Able, Ann            4      -      -      3      -      -      -      1      -      - "
            "     -         1       1      22  .9583  Able            ");
  EXPECT_EQ(lines[static_cast<size_t>(able + 1)],
            "   1B                                     3                                          "
            "                1       1      20  .9545 ");
  EXPECT_EQ(lines[static_cast<size_t>(able + 2)],
            "   LF                                                                 1              "
            "                0       0       2 1.0000 ");
  // One position only: no detail lines.
  const long dunn = Find(lines, "Dunn, Dee            4");
  ASSERT_NE(dunn, -1);
  EXPECT_EQ(lines[static_cast<size_t>(dunn + 1)].substr(0, 12), "TEAM TOTALS:");
  EXPECT_EQ(Find(lines, "File Synchronization Problem"), -1);
}

TEST_F(ReportTest, LeagueSummariesSortedByTheirColumn) {
  const auto lines = Run();
  const long bat = Find(lines, "LEAGUE BATTING SUMMARY BY TEAM");
  ASSERT_NE(bat, -1);
  // Most runs first: the Hawks scored 4, the Owls 3.
  EXPECT_EQ(lines[static_cast<size_t>(bat + 3)].substr(0, 12), "98Hawks     ");
  EXPECT_EQ(lines[static_cast<size_t>(bat + 4)].substr(0, 12), "98Owls      ");
  const std::string leagueBat = LineStarting(lines, "LEAGUE BAT.:");
  EXPECT_EQ(leagueBat.substr(13, 1), "A");
  EXPECT_EQ(leagueBat.substr(29, 8), "      34");
  const long pit = Find(lines, "LEAGUE PITCHING SUMMARY BY TEAM");
  // Fewest runs allowed first: the Owls' 3 before the Hawks' 12.
  EXPECT_EQ(lines[static_cast<size_t>(pit + 4)].substr(0, 12), "98Owls      ");
  EXPECT_EQ(lines[static_cast<size_t>(pit + 5)].substr(0, 12), "98Hawks     ");
  const long fld = Find(lines, "LEAGUE FIELDING SUMMARY BY TEAM");
  // Best percentage first: the Owls 1.0000, the Hawks .9583; then the league.
  EXPECT_EQ(lines[static_cast<size_t>(fld + 3)], "98Owls                0      10       5 1.0000");
  EXPECT_EQ(lines[static_cast<size_t>(fld + 4)], "98Hawks               1       1      22  .9583");
  EXPECT_EQ(lines[static_cast<size_t>(fld + 5)], "                      1      11      27  .9744");
}

TEST_F(ReportTest, LeagueLeaders) {
  const auto lines = Run();
  // Four games: 12 plate appearances and 4 innings qualify.
  const long avg = Find(lines, "Batting Avg (Based on    12 PA) ====    Runs ");
  ASSERT_NE(avg, -1);
  EXPECT_EQ(lines[static_cast<size_t>(avg + 1)],
            "98Hawks      Able, Ann          .375    98Hawks      Able, Ann              4   ");
  EXPECT_EQ(lines[static_cast<size_t>(avg + 2)],
            "98Owls       Dunn, Dee          .333    98Owls       Dunn, Dee              3   ");
  // Baker has not enough plate appearances and no runs: no third row.
  EXPECT_EQ(lines[static_cast<size_t>(avg + 3)], "");
  const long era = Find(lines, "ERA (Based on     4 Inn) ===========    Strike Outs ");
  ASSERT_NE(era, -1);
  EXPECT_EQ(lines[static_cast<size_t>(era + 1)],
            "98Hawks      Hurler, Hal        4.22    98Hawks      Hurler, Hal           15   ");
  EXPECT_EQ(lines[static_cast<size_t>(era + 2)],
            "");  // Ohm does not qualify, nobody else struck out
  // Innings: the pitcher without an out still enters with 0.1.
  const long inn = Find(lines, "Innings ====");
  EXPECT_EQ(lines[static_cast<size_t>(inn + 2)].substr(0, 36),
            "98Owls       Ohm, Oz              .1");
}

TEST_F(ReportTest, LeadersOnlyWritesNoTeamLists) {
  StatReportRequest request;
  request.TeamLists = false;
  const auto lines = Run(request);
  EXPECT_EQ(Find(lines, "98HAWKS"), -1);
  EXPECT_EQ(Find(lines, "LEAGUE BAT.:"), -1);
  ASSERT_NE(Find(lines, "LEAGUE FIELDING SUMMARY BY TEAM"), -1);
  // The fielding league line is written whatever the options.
  EXPECT_NE(Find(lines, "                      0       0       0 1.0000"), -1);
  EXPECT_NE(Find(lines, "League Batting Leaders - A.L."), -1);
}

TEST_F(ReportTest, MissingAndOldFilesWriteNoReport) {
  struct Case {
    const char* name;
    const char* remove;  // file to take away
    const char* damage;  // file to lengthen by a byte
    const char* shown;   // text on the screen
  };
  const Case cases[] = {
      {"no results", "SEASON.STS", "", "SEASON.STS not found."},
      {"no pitching", "SEASON.STP", "", "No Pitcher File Found."},
      {"no batting", "SEASON.STB", "", "No Batter File Found."},
      {"old batting", "", "SEASON.STB", "is an old format."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(25, 80);
    TempFolder f;
    WriteGames(f);
    WriteTotals(f, "SEASON");
    if (*c.remove) platform::DeleteFile(f.Path(c.remove));
    if (*c.damage) f.Write(c.damage, f.Read(c.damage) + "x");
    // No key is scripted: the pop-up's wait ends the script, with the
    // pop-up on the screen.
    std::string out = "unchanged";
    EXPECT_THROW(StatReport(f.Path("SEASON"), out, StatReportRequest{}),
                 platform::InputScriptExhausted);
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(f.Exists("SEASON.PRN"));
    bool seen = false;
    for (int r = 1; r <= 25; ++r) seen = seen || Row(r).find(c.shown) != std::string::npos;
    EXPECT_TRUE(seen);
  }
}

TEST_F(ReportTest, FolderWithPointKeepsItsName) {
  TempFolder f;
  f.MakeFolder("season.2024");
  TempFolder* unused = nullptr;
  (void)unused;
  WriteGames(f, "season.2024/SEASON");
  WriteTotals(f, "season.2024/SEASON");
  std::string out;
  StatReport(f.Path("season.2024/SEASON.STS"), out, StatReportRequest{});
  EXPECT_EQ(out, f.Path("season.2024/SEASON") + ".PRN");
  EXPECT_TRUE(f.Exists("season.2024/SEASON.PRN"));
  EXPECT_EQ(StatReportBase("a.b/c.d/SET.STS"), "a.b/c.d/SET");
  EXPECT_EQ(StatReportBase("SET  "), "SET");
}

TEST_F(ReportTest, TornLastGameRecordIsNoGame) {
  std::string bytes = folder.Read("SEASON.STS");
  // 60 bytes of a fifth game: more than half a record, still no game.
  bytes += GameRecord({"A", "E", "98Bats", 9, 9, 9, 9, 9}, {"A", "E", "98Owls", 0, 0, 0, 0, 0})
               .substr(0, 60);
  folder.Write("SEASON.STS", bytes);
  const auto lines = Run();
  EXPECT_EQ(Find(lines, "98Bats"), -1);
  EXPECT_EQ(LineStarting(lines, "98Owls       ").substr(12, 12), "     1     3");
}

TEST_F(ReportTest, TeamsBeyondAFullStandingsTableAreBookedOnTheLastEntry) {
  // A fifth game brings a third team: the Bats win 9-0 at the Hawks.
  folder.Write("SEASON.STS",
               folder.Read("SEASON.STS") + GameRecord({"A", "E", "98Bats", 9, 12, 0, 5, 1},
                                                      {"A", "E", "98Hawks", 0, 3, 2, 6, 0}));
  settings.StatTeamLimit = 2;
  device.Type(" ");  // the key after the message
  auto lines = Run();
  // The message names the program's limit, whatever the preference says,
  // and is shown once.
  EXPECT_EQ(device.Appearances(" ERR: Number of Teams in a Stat printout may not exceed 750"), 1);
  EXPECT_EQ(device.PresentedText().find("may not exceed 2"), std::string::npos);
  // The Bats are left out; their road win goes on the last entry, the Owls'
  // (1-3, road 1-1 and 8-8 before), and the Hawks keep their own line.
  EXPECT_EQ(Find(lines, "98Bats"), -1);
  EXPECT_EQ(LineStarting(lines, "98Owls       ").substr(12, 12), "     2     3");
  EXPECT_EQ(LineStarting(lines, "98Owls       ").substr(61, 26), "     2     1     17      8");
  EXPECT_EQ(LineStarting(lines, "98Hawks      ").substr(12, 12), "     3     2");

  // A table of one: every game's figures land on the one team there is.
  WriteGames(folder);
  settings.StatTeamLimit = 1;
  device.Type(" ");
  lines = Run();
  const std::string hawks = LineStarting(lines, "98Hawks      ");
  const std::string totals = LineStarting(lines, "League Totals");
  EXPECT_EQ(hawks.substr(12, 12), "     4     4");
  EXPECT_EQ(hawks.substr(35, 94), totals.substr(35, 94));
  EXPECT_EQ(hawks.substr(35, 12), "     1     3");  // the Owls' home games too
  const long owls = Find(lines, "98Owls       ");  // only in the team lists
  EXPECT_TRUE(owls == -1 || owls > Find(lines, "Batting Streaks"));

  // A limit of 0 means 750, kept for the rest of the run.
  settings.StatTeamLimit = 0;
  Run();
  EXPECT_EQ(settings.StatTeamLimit, 750);
}

TEST_F(ReportTest, TiedPercentagesAndTwoLeagues) {
  TempFolder f;
  // A 2-3 team and a 1-0 team in the N.L. East, one A.L. team: the A.L.
  // comes first and grand totals follow.
  f.Write("TWO.STS",
          GameRecord({"N", "E", "Cats", 1, 0, 0, 0, 0}, {"N", "E", "Dogs", 2, 0, 0, 0, 0}) +
              GameRecord({"N", "E", "Cats", 1, 0, 0, 0, 0}, {"A", "W", "Emus", 2, 0, 0, 0, 0}) +
              GameRecord({"N", "E", "Cats", 3, 0, 0, 0, 0}, {"A", "W", "Emus", 2, 0, 0, 0, 0}) +
              GameRecord({"N", "E", "Cats", 3, 0, 0, 0, 0}, {"A", "W", "Emus", 3, 0, 0, 0, 0}) +
              GameRecord({"A", "W", "Emus", 5, 0, 0, 0, 0}, {"N", "E", "Cats", 1, 0, 0, 0, 0}) +
              GameRecord({"N", "E", "Cats", 0, 0, 0, 0, 0}, {"A", "W", "Emus", 1, 0, 0, 0, 0}));
  WriteTotals(f, "TWO");
  std::string out;
  StatReportRequest request;
  request.TeamLists = request.Leaders = false;
  StatReport(f.Path("TWO"), out, request);
  ASSERT_FALSE(out.empty());
  const auto lines = platform::SplitTextLines(f.Read("TWO.PRN"));
  const long al = Find(lines, "A.L.");
  const long nl = Find(lines, "N.L.");
  ASSERT_NE(al, -1);
  EXPECT_LT(al, nl);
  EXPECT_EQ(LineStarting(lines, "W Division"), "W Division");
  // Emus 3-2; Dogs 1-0 lead the East, Cats 2-4 are one and a half behind.
  EXPECT_EQ(LineStarting(lines, "Emus").substr(12, 23), "     3     2  .600    -");
  EXPECT_EQ(LineStarting(lines, "Dogs").substr(12, 23), "     1     0 1.000    -");
  EXPECT_EQ(LineStarting(lines, "Cats").substr(12, 23), "     2     4  .333  1.5");
  EXPECT_NE(Find(lines, "**** Grand Totals ****"), -1);
}

TEST_F(ReportTest, EscAbortsAfterTheTeamInHand) {
  device.TypeAhead(std::string(1, static_cast<char>(KEY_ESC)));
  const auto lines = Run();
  bool shown = false;
  for (int r = 1; r <= 25; ++r)
    shown = shown || Row(r).find("Report Aborted!") != std::string::npos;
  EXPECT_TRUE(shown);
  // The Hawks are finished (totals, pitching, fielding), the league's
  // summaries and leaders written; the Owls' lists are not.
  EXPECT_NE(Find(lines, "Hurler, Hal "), -1);
  EXPECT_NE(Find(lines, "LEAGUE FIELDING SUMMARY BY TEAM"), -1);
  EXPECT_NE(Find(lines, "League Pitching Leaders - A.L."), -1);
  EXPECT_EQ(Find(lines, "98OWLS"), -1);
}

TEST_F(ReportTest, FilesOutOfStepAreReported) {
  // The Hawks' pitcher is missing from the pitching file.
  folder.Write("SEASON.STP",
               TotalsFile(126, {Pitcher("98Owls", "Ohm, Oz", "L", {{34, 4}, {94, 1}})}));
  const auto lines = Run();
  const long hawks = Find(lines, "98HAWKS");
  const long sync = Find(lines, "File Synchronization Problem", hawks);
  ASSERT_NE(sync, -1);
  // The Hawks' pitching part lists the team its file holds there.
  EXPECT_LT(sync, Find(lines, "Ohm, Oz ", hawks));
  EXPECT_LT(Find(lines, "Ohm, Oz ", hawks), Find(lines, "98OWLS"));
  // The Owls' part finds no pitcher left.
  EXPECT_NE(Find(lines, "File Synchronization Problem", Find(lines, "98OWLS")), -1);
}

TEST_F(ReportTest, ALastPlayerWithoutSentinelIsListed) {
  // A batting file whose last record is a player, not the sentinel.
  std::string bytes = folder.Read("SEASON.STB");
  bytes.resize(bytes.size() - 162);
  folder.Write("SEASON.STB", bytes);
  const auto lines = Run();
  EXPECT_NE(Find(lines, "Dunn, Dee       R"), -1);
  EXPECT_NE(Find(lines, "98OWLS"), -1);
}

TEST_F(ReportTest, AFailedWriteKeepsTheOldReport) {
  folder.Write("SEASON.PRN", "old report\r\n");
  platform::InjectWriteFault(1);
  device.Type(" ");  // closes the message
  Run();
  platform::ClearWriteFault();
  EXPECT_TRUE(reportFile.empty());
  EXPECT_EQ(folder.Read("SEASON.PRN"), "old report\r\n");
}

}  // namespace
