/*
 * These tests write team files into a temporary folder, load them through LoadTeamData and compare
 * the global model, league, photo and rule state with what the file should give. SmallTeam
 * supplies a sound file as a list of lines, a test changes single columns or lines, Join turns the
 * list into bytes, and Load queues the keys for the expected message windows before it runs the
 * loader. As the state is global, SetUp replaces it before each test, and loops over several cases
 * must reset whatever an earlier case could leave behind. Later tests use the shipped teams and
 * preferences, and loading a file twice.
 */
#include "teams/team_file.h"

#include "media/photos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/memory_device.h"
#include "shell/globals.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/team_model.h"

namespace {

using testing_support::TempFolder;

// A team-file line put together column by column (columns from 1).
class Line {
 public:
  // The start text may be an existing team line, so a test can alter one field of it:
  // Line(f[11]).At(83, "-70") keeps everything before column 83 as it was.
  explicit Line(std::string start = "") : text_(std::move(start)) {}
  // The text with its first character at column `col`.
  Line& At(size_t col, const std::string& s) {
    // The text grows only when the new field ends beyond it, and the gap is filled with blanks.
    // At(62, "ER") on the 26-character header gives 63 characters with columns 27-61 blank. The
    // field overwrites what stood there and shifts nothing, so later columns keep their places.
    if (text_.size() < col - 1 + s.size()) text_.resize(col - 1 + s.size(), ' ');
    text_.replace(col - 1, s.size(), s);
    return *this;
  }
  // A number right-aligned so that it ends at column `last`.
  Line& Num(size_t last, long v) {
    // Num(30, 600) writes three characters from column 28. A minus sign takes a column too. The
    // number must not have more characters than `last`, because the start column is unsigned and
    // would wrap round.
    const std::string s = std::to_string(v);
    return At(last + 1 - s.size(), s);
  }
  // The conversion is implicit so that a chain of At and Num calls can be returned, or assigned to
  // an element of a line list, without a closing call.
  operator std::string() const { return text_; }

 private:
  std::string text_;
};

// The values are given as brace lists, so the order of the fields matters: it follows the columns
// of the line from left to right. games1 and pos1 form the first pair of games and position, while
// g is the games of the whole season.
struct Bat {
  long pos;
  std::string name;
  long ab, h, d, t, hr, bb, so, rbi;
  std::string hand;
  long e, sb, cs, g;
  long games1;
  char pos1;
};

// Each Num names the last column of its field, which fixes the layout the damage cases rely on:
// at-bats end at 30, hits at 34, doubles at 38, stolen bases at 67, caught stealing at 70. In
// 0-based string offsets, at-bats therefore start at 27 and stolen bases at 64.
std::string BatterLine(const Bat& b) {
  Line l;
  l.Num(8, b.pos).At(10, b.name).Num(30, b.ab).Num(34, b.h).Num(38, b.d).Num(42, b.t);
  l.Num(46, b.hr).Num(50, b.bb).At(51, "E").Num(54, b.so).Num(58, b.rbi).At(60, b.hand);
  l.Num(64, b.e).Num(67, b.sb).Num(70, b.cs).Num(74, b.g);
  // With games1 at 0 the pair is left blank instead of being written as 0 games. The pitcher's
  // batting entry, slot 9 of the small team, uses this and carries no position pair.
  if (b.games1 > 0) l.Num(78, b.games1).At(80, std::string(1, b.pos1));
  return l;
}

// The staff shares the batters' columns with other meanings: innings stand where at-bats do, the
// earned run average at runs batted in, then wins, losses and saves at errors, steals and caught
// stealing. Games started end at column 78, where a batter has the games of his first pair, so the
// tests read them from ListedPositionGames[1].
std::string PitcherLine(const std::string& name, long ip, long h, long hr, long bb, long so,
                        long era, const std::string& hand, long w, long lo, long sv, long g,
                        long gs, const std::string& grade = "C") {
  Line l;
  l.Num(8, 1).At(10, name).Num(30, ip).Num(34, h).Num(38, h / 5).Num(42, 3).Num(46, hr);
  l.Num(50, bb).At(51, "E").Num(54, so).Num(58, era).At(60, hand).Num(64, w).Num(67, lo);
  l.Num(70, sv).Num(74, g).Num(78, gs).At(81, grade);
  return l;
}

// Column 2 holds the league, column 10 the division, columns 11-14 the season and column 15 the
// start of the name. The marks at 62, 65 and 68 say which of errors, steals and caught stealing
// the player lines carry; tests drop marks to change how the same columns are read.
std::string Header() {
  return Line("*A       E2024Harbor Gulls").At(62, "ER").At(65, "SB").At(68, "CS");
}

// A complete small team: 9 batters (the pitcher bats 9th), 10 pitchers, the
// closing "*", 3 bench players and an options line.
std::vector<std::string> SmallTeam() {
  std::vector<std::string> f;
  f.push_back("; Harbor Gulls, a test team");
  f.push_back(Header());
  const Bat batters[] = {
      {8, "Ames,Ted", 600, 170, 30, 8, 12, 60, 100, 60, "L", 3, 30, 8, 150, 150, '8'},
      {6, "Brook,Ray", 560, 150, 28, 4, 10, 40, 90, 55, "R", 15, 10, 4, 148, 148, '6'},
      {3, "Cole,Max", 570, 160, 35, 1, 30, 70, 130, 100, "R", 6, 1, 1, 155, 155, '3'},
      {9, "Dunn,Abe", 540, 145, 25, 3, 25, 55, 140, 85, "S", 4, 5, 3, 140, 140, '9'},
      {5, "Eads,Lou", 520, 135, 27, 2, 20, 45, 110, 75, "R", 14, 3, 2, 145, 145, '5'},
      {7, "Fox,Ned", 480, 125, 22, 5, 15, 50, 120, 60, "L", 2, 12, 5, 130, 130, '7'},
      {2, "Gray,Sam", 430, 105, 20, 0, 14, 35, 100, 50, "R", 7, 0, 1, 120, 120, '2'},
      {4, "Hale,Jim", 500, 130, 24, 3, 8, 42, 85, 48, "R", 10, 9, 4, 138, 138, '4'},
      {1, "Irwin,Joe", 1, 0, 0, 0, 0, 0, 0, 0, "R", 0, 0, 0, 32, 0, ' '},
  };
  for (const Bat& b : batters) f.push_back(BatterLine(b));
  f.push_back(PitcherLine("Irwin,Joe", 190, 170, 22, 50, 190, 345, "R", 13, 8, 0, 32, 32));
  f.push_back(PitcherLine("Judd,Al", 180, 175, 20, 55, 160, 380, "L", 11, 10, 0, 31, 31));
  f.push_back(PitcherLine("Kent,Bo", 170, 168, 19, 48, 150, 402, "R", 10, 11, 0, 30, 30));
  f.push_back(PitcherLine("Lane,Cy", 160, 160, 18, 50, 140, 421, "R", 9, 10, 0, 29, 29));
  f.push_back(PitcherLine("Moss,Dee", 150, 150, 17, 45, 130, 440, "l", 8, 10, 0, 28, 28));
  f.push_back(PitcherLine("Nash,Ed", 65, 50, 5, 20, 80, 250, "R", 4, 3, 38, 66, 0));
  f.push_back(PitcherLine("Orr,Fay", 70, 60, 7, 25, 70, 330, "L", 5, 4, 3, 62, 0));
  f.push_back(PitcherLine("Pike,Gus", 68, 62, 8, 24, 66, 360, "R", 3, 4, 2, 60, 0));
  f.push_back(PitcherLine("Quinn,Hal", 60, 58, 6, 22, 55, 390, "R", 2, 3, 1, 55, 0));
  f.push_back(PitcherLine("Ross,Ian", 75, 80, 10, 30, 60, 480, "L", 3, 5, 0, 40, 4));
  // This star ends the staff. Without it the loader refuses the file, and its place fixes
  // LastPitcherSlot at 19, since ten pitchers start at slot 10.
  f.push_back("*");
  f.push_back(
      BatterLine({2, "Stone,Kip", 180, 40, 8, 0, 5, 15, 45, 20, "R", 3, 0, 0, 60, 55, '2'}));
  f.push_back(BatterLine({4, "Tate,Lee", 200, 50, 9, 2, 3, 18, 40, 19, "S", 6, 6, 2, 80, 70, '4'}));
  f.push_back(BatterLine({7, "Ames,Roy", 150, 38, 6, 1, 4, 12, 35, 15, "R", 1, 4, 1, 70, 60, '7'}));
  f.push_back("*WL=88-74, PE=110/95, DH=Y, GEN=F, COL=YELLOW");
  return f;
}

// The line end also follows the last line. The default is the two-character end; other tests pass
// "\n" or "\r" to check that the loader takes those as well.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string s;
  for (const auto& l : lines) s += l + end;
  return s;
}

class TeamFileTest : public ConsoleFixture {
 protected:
  // The globals are replaced first and the two set-up calls come last, because replacing a
  // structure afterwards would throw away whatever they had put into it.
  void SetUp() override {
    ConsoleFixture::SetUp();
    teams = TeamModel{};
    leagues = LeagueTables{};
    leagueAverages = LeagueAverageTable{};
    settings = Settings{};
    game = GameState{};
    photos = PhotoState{};
    rules = DHRulesState{};
    FillConstantTables();
    InitTeamArrays();
  }

  // Loads the file as team `team`, answering `messages` message windows.
  void Load(const std::string& name, long team = 1, int messages = 0) {
    // The keys must be queued before the load, as the message windows take their keys while
    // LoadTeamData runs. The team number goes in through TeamAtBat: 1 for the visitors, 2 for the
    // home team.
    for (int i = 0; i < messages; ++i) device.Key(' ');
    game.TeamAtBat = team;
    teams.TeamFile[team] = name;
    LoadTeamData();
    // A key left over means the loader showed fewer windows than the test expected. With
    // `messages` at 0 there is no key to be left, so tests that expect silence also look at the
    // shown text.
    EXPECT_EQ(device.PendingEvents(), 0u) << "message windows shown for " << name;
  }

  // Every page shown since the last call.
  std::string ShownText() {
    // Taking the text also clears it, so a second call sees only newer pages. Anything counted
    // with Appearances must be counted before this call.
    std::string s;
    s = device.PresentedText();
    device.ClearPresented();
    return s;
  }

  // The temporary folder is also entered, so a bare name such as "GULLS" is looked for there as
  // long as no DataPath is set.
  TempFolder folder{TempFolder::Enter::Yes};
};

// The values in the fixture differ from field to field for the most part, so a column read one
// place off shows up as a wrong number. Three kinds of line are covered: a batter, a staff pitcher
// and the bench.
TEST_F(TeamFileTest, ReadsEveryColumnOfBatterAndPitcherLines) {
  folder.Write("GULLS.DAT", Join(SmallTeam()));
  Load("GULLS");
  ASSERT_FALSE(teams.TeamLoadFailed);
  EXPECT_EQ(teams.TeamFile[1], "GULLS.DAT");
  EXPECT_EQ(teams.TeamLeague[1], "A");
  EXPECT_EQ(teams.TeamDivision[1], "E");
  EXPECT_EQ(teams.TeamCentury[1], "20");
  EXPECT_EQ(teams.TeamSeason[1], "2024");
  // The name begins with the last two digits of the season and is cut at twelve characters: "24"
  // and the first ten characters of "Harbor Gulls".
  EXPECT_EQ(teams.TeamName[1], "24Harbor Gul");
  EXPECT_TRUE(teams.HasErrorData[1]);
  // HasSBData has three values: -1 when the header marks both steals and caught stealing, 1 when
  // it marks steals alone, and 0 when it marks neither.
  EXPECT_EQ(teams.HasSBData[1], -1);
  EXPECT_EQ(teams.LastPitcherSlot[1], 19);

  const PlayerRecord& a = Player(1, 1);
  EXPECT_EQ(a.PlayerName, "Ames, Ted");
  EXPECT_EQ(a.PlayerPosition, 8);
  EXPECT_EQ(a.PlayerStatId, 1);
  EXPECT_EQ(a.DatAtBatsOrInnings, 600);
  EXPECT_EQ(a.DatHits, 170);
  EXPECT_EQ(a.DatDoubles, 30);
  EXPECT_EQ(a.DatTriples, 8);
  EXPECT_EQ(a.DatHomeRuns, 12);
  EXPECT_EQ(a.DatWalks, 60);
  EXPECT_EQ(a.HitByPitchGrade, "E");
  EXPECT_EQ(a.DatStrikeouts, 100);
  EXPECT_EQ(a.DatRbiOrEra, 60);
  EXPECT_EQ(a.PlayerHand, "L");
  EXPECT_EQ(a.DatDefenseOrWins, 3);
  EXPECT_EQ(a.DatStolenBasesOrLosses, 30);
  EXPECT_EQ(a.DatCaughtStealingOrSaves, 8);
  EXPECT_EQ(a.DatGames, 150);
  EXPECT_EQ(a.ListedPosition[1], 8);
  EXPECT_EQ(a.ListedPositionGames[1], 150);
  EXPECT_EQ(a.ListedPosition[2], 0);
  EXPECT_EQ(teams.StatName(1, 1), "Ames, Ted");
  EXPECT_EQ(teams.PrimaryPosition(1, 1), 8);
  EXPECT_EQ(teams.StatHand(1, 1), "L");

  // Slot 14 is the fifth pitcher line. His hand is given as a small "l" and must stay so in the
  // record, so code that compares hands cannot count on capitals.
  const PlayerRecord& p = Player(14, 1);
  EXPECT_EQ(p.PlayerName, "Moss, Dee");
  EXPECT_EQ(p.PlayerPosition, 1);
  EXPECT_EQ(p.DatAtBatsOrInnings, 150);
  EXPECT_EQ(p.DatRbiOrEra, 440);
  EXPECT_EQ(p.PlayerHand, "l");
  EXPECT_EQ(p.DatDefenseOrWins, 8);
  EXPECT_EQ(p.DatStolenBasesOrLosses, 10);
  EXPECT_EQ(p.DatCaughtStealingOrSaves, 0);
  EXPECT_EQ(p.ListedPositionGames[1], 28);
  EXPECT_EQ(p.PitcherHittingGrade, "C");
  EXPECT_EQ(p.Speed, 0);
  EXPECT_EQ(Player(15, 1).DatCaughtStealingOrSaves, 38);
  EXPECT_EQ(Player(20, 1).PlayerName, "Stone, Kip");
  // Slot 23 is the first one after the three bench players. An empty name is what marks an unused
  // slot, and the loops over a roster further down stop at it.
  EXPECT_EQ(Player(23, 1).PlayerName, "");
}

TEST_F(TeamFileTest, DerivedValues) {
  folder.Write("GULLS.DAT", Join(SmallTeam()));
  Load("GULLS.DAT");
  ASSERT_FALSE(teams.TeamLoadFailed);
  EXPECT_TRUE(teams.HasPitcherHRData[1]);
  EXPECT_TRUE(teams.HasStartsData[1]);
  EXPECT_TRUE(teams.HasSavesData[1]);
  // 433 games, 154 starts.
  EXPECT_FLOAT_EQ(teams.GamesPerStart[1], 433.0f / 154.0f);
  // Ames: 30 SB, 8 CS, 180 singles and walks, 8 triples in 600 AB with 12 HR, 100 SO.
  EXPECT_EQ(Player(1, 1).Speed, SpeedFromSteals(30, 8, 180, 8, 600, 12, 100));
  EXPECT_EQ(Player(9, 1).Speed, 0);  // the pitcher's batting entry
  // Only players at position 2 or above count for the team's speed: eight of the nine batters and
  // the three bench players, 11 in all. The pitcher's batting entry and the staff keep speed 0 and
  // would pull the average down if they were counted.
  long sum = 0, count = 0;
  for (long s = 1; s <= 22; ++s)
    if (Player(s, 1).PlayerPosition >= 2) {
      EXPECT_GE(Player(s, 1).Speed, 1);
      EXPECT_LE(Player(s, 1).Speed, 9);
      sum += Player(s, 1).Speed;
      ++count;
    }
  EXPECT_EQ(count, 11);
  EXPECT_FLOAT_EQ(teams.TeamSpeed[1], static_cast<float>(sum) / 11.0f);
  // Ames, Ted and Ames, Roy share a surname; Irwin bats and pitches.
  EXPECT_TRUE(teams.SameLastName(1, 1));
  // The mark is set on both sides of a match, wherever the two stand: slots 1 and 22 for Ames,
  // slots 9 and 10 for Irwin. The same man in two slots counts as a match too.
  EXPECT_TRUE(teams.SameLastName(22, 1));
  EXPECT_TRUE(teams.SameLastName(9, 1));
  EXPECT_TRUE(teams.SameLastName(10, 1));
  EXPECT_FALSE(teams.SameLastName(2, 1));
  EXPECT_TRUE(teams.HasDuplicateNames[1]);
}

TEST_F(TeamFileTest, SpeedFromStealsWorkedExample) {
  // 30 SB, 10 CS, 100 singles and walks, 5 triples, 500 AB, 20 HR, 80 SO.
  EXPECT_EQ(SpeedFromSteals(30, 10, 100, 5, 500, 20, 80), 7);
  // No balls in play: c is 11; a very fast and a very slow runner are held to 1..9.
  EXPECT_EQ(SpeedFromSteals(80, 5, 20, 10, 100, 50, 50), 9);
  // 150 times on first without one attempt to steal gives the lowest rating. The result is held at
  // 1, so 0 remains the sign of an entry without a speed.
  EXPECT_EQ(SpeedFromSteals(0, 0, 150, 0, 600, 40, 100), 1);
  // No times on first counts as 1.
  EXPECT_EQ(SpeedFromSteals(0, 0, 0, 0, 10, 0, 0), SpeedFromSteals(0, 0, 1, 0, 10, 0, 0));
}

TEST_F(TeamFileTest, CaughtStealingEstimatedWhenTheLineupGivesNone) {
  std::vector<std::string> f = SmallTeam();
  // Blank out columns 68-70 of the nine batting lines.
  for (size_t i = 2; i <= 10; ++i) f[i].replace(67, 3, "   ");
  folder.Write("GULLS.DAT", Join(f));
  Load("GULLS");
  ASSERT_FALSE(teams.TeamLoadFailed);
  // Ames steals 30: caught 0.27 x 30 = 8.1, so 8.
  EXPECT_EQ(Player(1, 1).Speed, SpeedFromSteals(30, 8, 180, 8, 600, 12, 100));
  // Brook steals 10: caught 3 (2.7 rounded).
  EXPECT_EQ(Player(2, 1).Speed, SpeedFromSteals(10, 3, 148, 4, 560, 10, 90));
}

TEST_F(TeamFileTest, OptionsLine) {
  folder.Write("GULLS.DAT", Join(SmallTeam()));
  Load("GULLS", 2);
  ASSERT_FALSE(teams.TeamLoadFailed);
  EXPECT_EQ(teams.TeamWonLost[2], "88-74");
  // DHRule is -1 for "DH=Y", 1 for "DH=N" and 0 when the options do not mention it, so a plain
  // test for non-zero cannot tell yes from no.
  EXPECT_EQ(teams.DHRule[2], -1);
  EXPECT_TRUE(teams.FemaleTeam[2]);
  EXPECT_EQ(teams.TeamColor[2], 224);  // black on yellow
  // A park percentage counts for four fifths of its distance from 100: 110 gives 1 + 0.8 x 0.10 =
  // 1.08 and 95 gives 1 - 0.8 x 0.05 = 0.96. The first figure is for batting, the second for
  // pitching.
  EXPECT_NEAR(leagues.ParkBattingFactor[2], 1.08f, 1e-6);
  EXPECT_NEAR(leagues.ParkPitchingFactor[2], 0.96f, 1e-6);
  EXPECT_NEAR(leagues.HomeParkBattingFactor, 1.08f, 1e-6);
  EXPECT_NEAR(leagues.HomeParkPitchingFactor, 0.96f, 1e-6);
}

TEST_F(TeamFileTest, OptionItems) {
  struct Case {
    std::string options;
    long team;
    std::function<void()> check;
  };
  // Colours are one number, 16 times the background plus the foreground: BLUE is 16 x 1 + 15 = 31
  // and BRIGHT GREEN 16 x 10 + 0 = 160. An unknown colour gives 0. A single park figure serves
  // batting and pitching alike, and keywords may be in small letters.
  const Case cases[] = {
      {"*pe=105", 1,
       [] {
         EXPECT_NEAR(leagues.ParkBattingFactor[1], 1.04f, 1e-6);
         EXPECT_NEAR(leagues.ParkPitchingFactor[1], 1.04f, 1e-6);
         EXPECT_EQ(leagues.HomeParkBattingFactor, 0.0f);  // only the home team's park counts
       }},
      {"*PE=0", 1, [] { EXPECT_NEAR(leagues.ParkBattingFactor[1], 0.2f, 1e-6); }},
      {"*COL=BLUE", 1, [] { EXPECT_EQ(teams.TeamColor[1], 31); }},
      {"*COL=BRIGHT GREEN ,DH=N", 1,
       [] {
         EXPECT_EQ(teams.TeamColor[1], 0 + 16 * 10);
         EXPECT_EQ(teams.DHRule[1], 1);
       }},
      {"*COL=PLAID", 1, [] { EXPECT_EQ(teams.TeamColor[1], 0); }},
      {"*", 1,
       [] {
         EXPECT_EQ(teams.DHRule[1], 0);
         EXPECT_FALSE(teams.FemaleTeam[1]);
         EXPECT_EQ(leagues.ParkBattingFactor[1], 0.0f);
       }},
  };
  // The model is not reset between the cases. The last one, a bare star, therefore also shows that
  // a load clears the options of the loads before it; a park factor kept from "*PE=0" would still
  // be 0.2.
  for (const Case& c : cases) {
    std::vector<std::string> f = SmallTeam();
    f.back() = c.options;
    folder.Write("GULLS.DAT", Join(f));
    Load("GULLS", c.team);
    SCOPED_TRACE(c.options);
    ASSERT_FALSE(teams.TeamLoadFailed);
    c.check();
  }
}

TEST_F(TeamFileTest, HomeColourEqualToTheVisitorsTurnsTheVisitorsBlackOnGrey) {
  std::vector<std::string> f = SmallTeam();
  f.back() = "*COL=BLUE";
  folder.Write("GULLS.DAT", Join(f));
  // The order of the loads matters. The visitors get blue while no home team is there to clash
  // with, and it is the later load of the home team that changes the visitors' entry to 112, which
  // is 16 x 7 + 0.
  Load("GULLS", 1);
  EXPECT_EQ(teams.TeamColor[1], 31);
  Load("GULLS", 2);
  EXPECT_EQ(teams.TeamColor[2], 31);
  EXPECT_EQ(teams.TeamColor[1], 112);
}

TEST_F(TeamFileTest, LogoAndPhotoFiles) {
  folder.MakeFolder("logos");
  folder.Write("logos/club.bmp", "x");
  folder.Write("field.jpg", "x");
  settings.OverrideLogoDir = folder.Path("logos");
  struct Case {
    std::string item;
    std::string logo;
  };
  // A folder given in the options is dropped and only the file name is looked up in the override
  // folder. The disk has "club.bmp" while the options say "CLUB.BMP": the file must be found
  // whatever the case, yet the stored path keeps the spelling of the options. A logo that does not
  // exist leaves the entry empty.
  const Case cases[] = {
      {"*LOGO=C:\\PICS\\CLUB.BMP", folder.Path("logos") + "/CLUB.BMP"},
      {"*LOGO=CLUB.BMP", folder.Path("logos") + "/CLUB.BMP"},
      {"*LOGO=NONE.BMP", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> f = SmallTeam();
    f.back() = c.item;
    folder.Write("GULLS.DAT", Join(f));
    Load("GULLS", 1);
    EXPECT_EQ(teams.TeamLogoFile[1], c.logo) << c.item;
  }
  // "PH=" counts for the home team only, and only for a picture that exists.
  std::vector<std::string> f = SmallTeam();
  f.back() = "*PH=field.jpg";
  folder.Write("GULLS.DAT", Join(f));
  Load("GULLS", 1);
  EXPECT_EQ(photos.CurrentPhoto, "");
  Load("GULLS", 2);
  // The stored name is in capitals although both the options line and the disk have small letters,
  // so code that opens the picture must not depend on the exact case.
  EXPECT_EQ(photos.CurrentPhoto, "FIELD.JPG");
}

TEST_F(TeamFileTest, LineEndsAndFileNameCase) {
  struct Case {
    std::string end;
    std::string diskName;
    std::string teamFile;
  };
  const Case cases[] = {
      {"\n", "gulls.dat", "GULLS"},
      {"\r\n", "Gulls.Dat", "gulls"},
      {"\r", "GULLS.DAT", "Gulls.dat"},
      {"\n", "gulls.txt", "GULLS.TXT"},
  };
  for (const Case& c : cases) {
    // Each case gets a folder of its own. Names that differ only in case could otherwise lie side
    // by side, and the loader might find the file of an earlier case. ".DAT" is added only to a
    // name without an extension; "GULLS.TXT" is taken as it is.
    TempFolder own(TempFolder::Enter::Yes);
    own.Write(c.diskName, Join(SmallTeam(), c.end));
    teams = TeamModel{};
    InitTeamArrays();
    Load(c.teamFile, 1);
    SCOPED_TRACE(c.diskName);
    ASSERT_FALSE(teams.TeamLoadFailed);
    EXPECT_EQ(teams.LastPitcherSlot[1], 19);
    EXPECT_EQ(Player(22, 1).PlayerName, "Ames, Roy");
    EXPECT_EQ(teams.TeamWonLost[1], "88-74");
  }
}

TEST_F(TeamFileTest, MissingFileIsReportedAndFailsTheLoad) {
  // The one queued key answers the window that ends the load. The extension is added to the name
  // before the search, so both the message and TeamFile show "NOPE.DAT".
  Load("NOPE", 1, 1);
  EXPECT_TRUE(teams.TeamLoadFailed);
  EXPECT_EQ(teams.TeamFile[1], "NOPE.DAT");
  const std::string shown = ShownText();
  EXPECT_NE(shown.find("Team Data-File: NOPE.DAT not found!"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Hit any key to Abort."), std::string::npos);
  EXPECT_EQ(device.BellCount(), 1);
}

// Damaged files the game cannot play with: each is refused with the file and
// the line named, and the load fails.
TEST_F(TeamFileTest, DamagedFilesAreRefusedNamingTheLine) {
  struct Case {
    const char* fault;
    std::function<void(std::vector<std::string>&)> damage;
    const char* line;
    const char* words;
  };
  const Case cases[] = {
      {"no header", [](auto& f) { f.erase(f.begin() + 1); }, "Line 2:", "header"},
      {"no closing star", [](auto& f) { f.erase(f.begin() + 21, f.end()); },
       "Line 21:", "no closing '*'"},
      {"only nine lines and no staff", [](auto& f) { f.erase(f.begin() + 11, f.end()); },
       "Line 11:", "no closing '*'"},
      {"staff past slot 35",
       [](auto& f) {
         std::vector<std::string> more;
         for (int i = 0; i < 17; ++i)
           more.push_back(PitcherLine("Extra,P" + std::to_string(i), 10, 10, 1, 4, 8, 500, "R", 0,
                                      1, 0, 8, 0));
         f.insert(f.begin() + 21, more.begin(), more.end());
       },
       "Line 38:", "past slot 35"},
      {"negative at-bats", [](auto& f) { f[3].replace(27, 3, "-50"); },
       "Line 4:", "negative number in columns 28-30"},
      {"negative stolen bases in a file with steal data",
       [](auto& f) { f[4].replace(64, 3, " -4"); }, "Line 5:", "negative number in columns 65-67"},
      {"negative games started on a staff line", [](auto& f) { f[12].replace(75, 3, " -2"); },
       "Line 13:", "negative number in columns 76-78"},
      {"negative own at-bats of a staff pitcher",
       [](auto& f) { f[11] = Line(f[11]).At(83, "-70"); },
       "Line 12:", "negative number in columns 83-85"},
      {"a player line without a name", [](auto& f) { f[6].replace(9, 18, std::string(18, ' ')); },
       "Line 7:", "no player name in columns 10-27"},
      {"a first name without a surname", [](auto& f) { f[7].replace(9, 18, " ,Lou             "); },
       "Line 8:", "no player name in columns 10-27"},
      {"position code 12", [](auto& f) { f[5].replace(6, 2, "12"); },
       "Line 6:", "position code 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<std::string> f = SmallTeam();
    c.damage(f);
    folder.Write("BAD.DAT", Join(f, "\n"));
    // The flag is cleared by hand because the model is kept from case to case. A true left by the
    // refusal before would let the check pass without this load having refused anything.
    teams.TeamLoadFailed = false;
    Load("BAD", 1, 1);
    EXPECT_TRUE(teams.TeamLoadFailed);
    const std::string shown = ShownText();
    EXPECT_NE(shown.find("Team Data-File: BAD.DAT"), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.line), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
  }
}

// Odd files that the game reads as they stand.
TEST_F(TeamFileTest, OddFilesAreReadAsTheyStand) {
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> change;
    std::function<void()> check;
  };
  // In the first case the bench already holds slots 20-22, so "No0" goes to 23 and "No28" to 51,
  // the last slot; the other eleven are dropped. The blank line in the second case takes no slot,
  // so the player after it moves up to 21 and his stat id with him. A bench player listed as a
  // pitcher is given position 9.
  const Case cases[] = {
      {"more than 51 player lines are passed over",
       [](auto& f) {
         std::vector<std::string> bench;
         for (int i = 0; i < 40; ++i)
           bench.push_back(BatterLine({7, "Spare,No" + std::to_string(i), 10, 2, 0, 0, 0, 1, 3, 1,
                                       "R", 0, 0, 0, 5, 5, '7'}));
         f.insert(f.end() - 1, bench.begin(), bench.end());
       },
       [] {
         EXPECT_EQ(Player(51, 1).PlayerName, "Spare, No28");
         EXPECT_EQ(Player(51, 1).PlayerStatId, 51);
         EXPECT_EQ(teams.TeamWonLost[1], "88-74");  // the options line still counts
       }},
      {"a name without a comma, a line of blanks passed over, a bench pitcher",
       [](auto& f) {
         f[22] =
             BatterLine({2, "Stone Kip", 180, 40, 8, 0, 5, 15, 45, 20, "R", 3, 0, 0, 60, 55, '2'});
         f[23] = std::string(300, ' ');
         f[24].replace(7, 1, "1");
       },
       [] {
         EXPECT_EQ(Player(20, 1).PlayerName, "Stone Kip");
         EXPECT_EQ(Player(21, 1).PlayerName, "Ames, Roy");
         EXPECT_EQ(Player(21, 1).PlayerStatId, 21);
         EXPECT_EQ(Player(21, 1).PlayerPosition, 9);
         EXPECT_EQ(Player(22, 1).PlayerName, "");
       }},
      {"negative numbers where the loader has a meaning for them or reads nothing",
       [](auto& f) {
         // A batter's pair of -3 games is no pair; a pitcher's third pair is
         // not read.
         f[2] = Line(f[2]).At(82, " -3").At(86, "7");
         f[13] = Line(f[13]).At(88, " -1");
       },
       [] {
         EXPECT_EQ(Player(1, 1).ListedPosition[2], 0);
         EXPECT_EQ(Player(1, 1).ListedPositionGames[2], 0);
         EXPECT_EQ(Player(12, 1).PlayerName, "Kent, Bo");
       }},
      {"fractional park percentages keep their fractions",
       [](auto& f) { f.back() = "*PE=102.5/97.5"; },
       [] {
         EXPECT_NEAR(leagues.ParkBattingFactor[1], 1.02f, 1e-6);
         EXPECT_NEAR(leagues.ParkPitchingFactor[1], 0.98f, 1e-6);
       }},
      {"non-numeric fields read 0, at-bats 1, fractions round to even",
       [](auto& f) {
         f[3].replace(27, 3, "abc");
         f[3].replace(31, 3, "2.5");
         f[3].replace(35, 3, "3.5");
       },
       [] {
         EXPECT_EQ(Player(2, 1).DatAtBatsOrInnings, 1);
         EXPECT_EQ(Player(2, 1).DatHits, 2);
         EXPECT_EQ(Player(2, 1).DatDoubles, 4);
       }},
      {"pairs at the pitcher's place are dropped, D is the designated hitter",
       [](auto& f) {
         // The first pair, 123 games at place 1, is dropped and the later pairs move up: 20 games
         // at 8 become pair 1 and 15 games at "d" become pair 2 with position 10. Code that reads
         // pairs can therefore stop at the first position of 0.
         f[2] = Line(f[2]).Num(78, 123).At(80, "1").Num(84, 20).At(86, "8").Num(90, 15).At(92, "d");
       },
       [] {
         EXPECT_EQ(Player(1, 1).ListedPosition[1], 8);
         EXPECT_EQ(Player(1, 1).ListedPositionGames[1], 20);
         EXPECT_EQ(Player(1, 1).ListedPosition[2], 10);
         EXPECT_EQ(Player(1, 1).ListedPosition[3], 0);
         EXPECT_EQ(Player(1, 1).ListedPositionGames[4], 0);
       }},
      {"the ## line ends the data",
       [](auto& f) { f.insert(f.begin() + 22, "## the rest is notes"); },
       [] {
         EXPECT_EQ(Player(22, 1).PlayerName, "");
         EXPECT_EQ(teams.TeamWonLost[1], "");
       }},
      {"a second header before the players replaces the first; a star among the batters is "
       "passed over",
       [](auto& f) {
         f.insert(f.begin() + 2, "*N       W1995Old Gulls");
         // After the second header went in at index 2, index 5 is the place after two batters.
         // LastPitcherSlot staying at 19 shows that this star neither ends the staff nor takes a
         // slot. HasErrorData is false because the marks come from the second header alone, which
         // has none.
         f.insert(f.begin() + 5, "*");
       },
       [] {
         EXPECT_EQ(teams.TeamLeague[1], "N");
         EXPECT_EQ(teams.TeamSeason[1], "1995");
         EXPECT_FALSE(teams.HasErrorData[1]);
         EXPECT_EQ(teams.LastPitcherSlot[1], 19);
       }},
      {"a pitcher's own batting line",
       [](auto& f) {
         f[11] = Line(f[11]).Num(85, 70).Num(89, 12).Num(92, 1).Num(96, 3).Num(100, 30);
       },
       [] {
         EXPECT_EQ(teams.PitcherBatAtBats(10, 1), 70);
         EXPECT_EQ(teams.PitcherBatHits(10, 1), 12);
         EXPECT_EQ(teams.PitcherBatHomeRuns(10, 1), 1);
         EXPECT_EQ(teams.PitcherBatWalks(10, 1), 3);
         EXPECT_EQ(teams.PitcherBatStrikeouts(10, 1), 30);
         EXPECT_EQ(teams.PitcherBatAtBats(11, 1), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> f = SmallTeam();
    c.change(f);
    folder.Write("ODD.DAT", Join(f));
    // A fresh model for each case, since several checks expect an empty name, a pair of 0 or empty
    // options that an earlier case could have filled.
    teams = TeamModel{};
    InitTeamArrays();
    Load("ODD", 1);
    ASSERT_FALSE(teams.TeamLoadFailed);
    c.check();
  }
}

TEST_F(TeamFileTest, SpeedRatingsOfAFileWithoutStealData) {
  std::vector<std::string> f = SmallTeam();
  // Without the marks, columns 65-67 are read as a finished speed rating, not as stolen bases.
  // This is why a negative number there is no fault here, while the same column is refused in a
  // file with steal data.
  f[1] = "*A       E2024Harbor Gulls";
  // Columns 65-70: speed 12 for Ames, 0 for Brook, 6 for Cole, -4 for Dunn
  // (with -1 caught stealing, a column that is emptied).
  f[2].replace(64, 6, " 12 30");
  f[3].replace(64, 6, "  0  4");
  f[4].replace(64, 6, "  6  1");
  f[5].replace(64, 6, " -4 -1");
  folder.Write("GULLS.DAT", Join(f));
  Load("GULLS");
  ASSERT_FALSE(teams.TeamLoadFailed);
  EXPECT_FALSE(teams.HasErrorData[1]);
  EXPECT_EQ(teams.HasSBData[1], 0);
  EXPECT_EQ(Player(1, 1).Speed, 9);  // above 9 is taken as 9
  EXPECT_EQ(Player(2, 1).Speed, 1);
  EXPECT_EQ(Player(3, 1).Speed, 6);
  EXPECT_EQ(Player(4, 1).Speed, 1);  // at least 1
  EXPECT_EQ(Player(4, 1).DatCaughtStealingOrSaves, 0);
  EXPECT_EQ(Player(1, 1).DatStolenBasesOrLosses, 0);
  EXPECT_EQ(Player(1, 1).DatCaughtStealingOrSaves, 0);
}

TEST_F(TeamFileTest, StealsOnlyHeader) {
  std::vector<std::string> f = SmallTeam();
  f[1] = Line("*A       E2024Harbor Gulls").At(62, "ER").At(65, "SB");
  folder.Write("GULLS.DAT", Join(f));
  Load("GULLS");
  EXPECT_EQ(teams.HasSBData[1], 1);
}

TEST_F(TeamFileTest, LineupWithoutPitcherOrDesignatedHitterIsWarnedAndKept) {
  std::vector<std::string> f = SmallTeam();
  f[10].replace(6, 2, " 7");
  folder.Write("GULLS.DAT", Join(f));
  // This fault brings one message, but the load goes on to the end, unlike the faults that set
  // TeamLoadFailed. The second load below is given no key, so it must run without a window.
  Load("GULLS", 1, 1);
  EXPECT_FALSE(teams.TeamLoadFailed);
  const std::string shown = ShownText();
  EXPECT_NE(shown.find("No pitcher or DH in Lineup"), std::string::npos) << shown;
  EXPECT_NE(shown.find("This is a problem. Please correct the .DAT file."), std::string::npos);
  EXPECT_EQ(teams.LastPitcherSlot[1], 19);
  // A designated hitter in the order is fine.
  f[10].replace(6, 2, "10");
  folder.Write("GULLS.DAT", Join(f));
  Load("GULLS", 1, 0);
  EXPECT_FALSE(teams.TeamLoadFailed);
}

TEST_F(TeamFileTest, EveryFlagAndLeagueValueStartsOverOnEachLoad) {
  // A league line for the first file's season.
  LeagueAverageRecord r;
  // The loader finds this line by the season and league of the header, 2024 and A. Entries count
  // from 1, hence index 1 together with a count of 1.
  r.Key = "2024";
  r.League = "A";
  r.WalkRate = .09f;
  r.StrikeoutsPerOut = .27f;
  r.StrikeoutRate = .22f;
  r.SingleRate = .14f;
  r.DoubleRate = .045f;
  r.TripleRate = .004f;
  r.HomeRunRate = .03f;
  r.TeamCount = 15;
  r.Innings = 21700;
  r.Hits = 19800;
  r.Doubles = 3900;
  r.Triples = 330;
  r.HomeRuns = 2600;
  r.Walks = 7600;
  r.Level = 100;
  leagueAverages.LeagueAverages[1] = r;
  leagueAverages.LeagueAverageCount = 1;

  folder.Write("GULLS.DAT", Join(SmallTeam()));
  Load("GULLS", 2);
  EXPECT_FLOAT_EQ(leagues.LeagueWalkRate[2], .09f);
  EXPECT_EQ(leagues.LeagueTeamCount[2], 15);
  EXPECT_TRUE(teams.HasErrorData[2]);
  EXPECT_EQ(teams.DHRule[2], -1);

  // A plain file of another season in the same team place.
  std::vector<std::string> plain = SmallTeam();
  // Season 1999 of league N has no line in the table, so the built-in rates must come back and the
  // team count must be 0, not the 15 that the first file left.
  plain[1] = "*N       W1999Old Gulls";
  // The first call removes the options line and the second the last bench player, so slot 22 is
  // used by the first file only. His name and his shared-surname mark would betray values carried
  // over.
  plain.pop_back();
  plain.pop_back();
  folder.Write("OLD.DAT", Join(plain));
  Load("OLD", 2);
  ASSERT_FALSE(teams.TeamLoadFailed);
  EXPECT_FALSE(teams.HasErrorData[2]);
  EXPECT_EQ(teams.HasSBData[2], 0);
  EXPECT_EQ(teams.DHRule[2], 0);
  EXPECT_FALSE(teams.FemaleTeam[2]);
  EXPECT_EQ(teams.TeamColor[2], 0);
  EXPECT_EQ(teams.TeamWonLost[2], "");
  EXPECT_EQ(leagues.ParkBattingFactor[2], 0.0f);
  EXPECT_EQ(leagues.HomeParkBattingFactor, 0.0f);
  EXPECT_FLOAT_EQ(leagues.LeagueWalkRate[2], league_defaults::WalkRate);
  EXPECT_EQ(leagues.LeagueTeamCount[2], 0);
  EXPECT_EQ(Player(22, 2).PlayerName, "");  // the last bench line of the file before
  EXPECT_FALSE(teams.SameLastName(22, 2));
}

}  // namespace

namespace {

// The shipped home folder: the season of sixteen clubs and the small league
// of four. Every team file loads through the loader without a message (its
// pictures need not exist yet), finds its own season's league line in
// "BASEBALL.CFG", and carries a 162-game season in step with that line.
TEST_F(TeamFileTest, ShippedTeamFilesLoadWithoutAWarning) {
  const std::string home = VELLAMORE_HOME_DATA;
  ASSERT_TRUE(ReadPreferencesFile(home + "/BASEBALL.CFG"));
  EXPECT_EQ(ShownText().find("Warning"), std::string::npos);
  // The loader joins DataPath and the file name directly, so the closing slash belongs to the
  // path.
  settings.DataPath = home + "/";
  settings.OverrideLogoDir.clear();

  const std::vector<std::string> files = platform::ListFolder(home, "*.DAT");
  ASSERT_GE(files.size(), 20u);
  std::set<std::string> leaguesSeen;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    teams = TeamModel{};
    InitTeamArrays();
    Load(file, 1);
    ASSERT_FALSE(teams.TeamLoadFailed);
    EXPECT_EQ(ShownText().find("Team Data-File"), std::string::npos);

    const std::string league = teams.TeamLeague[1];
    leaguesSeen.insert(league);
    leagues.SearchKey = teams.TeamSeason[1] + league;
    FindLeagueAverages();
    ASSERT_TRUE(leagues.AverageFound);
    // Finding a line is not enough: the key of the line found is compared as well, so that a line
    // of another season cannot stand in for the right one.
    EXPECT_EQ(leagueAverages.LeagueAverages[leagues.AverageIndex].Key, teams.TeamSeason[1])
        << "no league line of its own season";
    const long clubs = leagues.LeagueTeamCount[1];
    const long last = teams.LastPitcherSlot[1];
    // The staff starts at slot 10, so last - 9 is its size; a last slot of 20 means 11 pitchers.
    EXPECT_GE(last - 9, 11) << "a staff of at least 11";
    EXPECT_TRUE(teams.HasStartsData[1]);
    EXPECT_TRUE(teams.HasSavesData[1]);
    EXPECT_GE(teams.TeamSpeed[1], 1.0f);
    EXPECT_LE(teams.TeamSpeed[1], 9.0f);
    long bench = 0;
    for (long s = last + 1; s <= RosterSlots && !Player(s, 1).PlayerName.empty(); ++s) ++bench;
    EXPECT_GE(bench, 5) << "a bench of five or more";

    // Nine batters; the designated hitter in league A, the pitcher in N.
    std::set<long> positions;
    for (long s = 1; s <= 9; ++s) positions.insert(Player(s, 1).PlayerPosition);
    EXPECT_EQ(positions.size(), 9u);
    EXPECT_TRUE(positions.count(league == "A" ? PosDesignatedHitter : PosPitcher));

    // A 162-game season in step with the league line.
    long ab = 0, ip = 0, hitsAllowed = 0, starts = 0, saves = 0, closerSaves = 0;
    // The slot decides how a record is read: from 10 to `last` its numbers are innings, hits
    // allowed, starts and saves, elsewhere they are batting figures. A pitcher's entry in the
    // batting order is left out, because his at-bats are taken from his staff line and would
    // otherwise count twice.
    for (long s = 1; s <= RosterSlots; ++s) {
      const PlayerRecord& p = Player(s, 1);
      if (p.PlayerName.empty()) break;
      if (s >= 10 && s <= last) {
        ip += p.DatAtBatsOrInnings;
        hitsAllowed += p.DatHits;
        starts += p.ListedPositionGames[1];
        saves += p.DatCaughtStealingOrSaves;
        closerSaves = std::max(closerSaves, p.DatCaughtStealingOrSaves);
        if (s <= PitcherSlotLimit) ab += teams.PitcherBatAtBats(s, 1);  // his own batting
      } else if (p.PlayerPosition != PosPitcher) {
        ab += p.DatAtBatsOrInnings;
        EXPECT_LE(p.DatHits, p.DatAtBatsOrInnings);
        EXPECT_LE(p.DatDoubles + p.DatTriples + p.DatHomeRuns, p.DatHits);
      }
    }
    EXPECT_EQ(starts, 162);
    EXPECT_GE(closerSaves, 20);
    EXPECT_GT(ab, 5000);
    EXPECT_LT(ab, 6200);
    // The league line holds totals of the whole league, so its innings are divided by the number
    // of clubs before they are compared with those of one club.
    EXPECT_NEAR(static_cast<double>(ip), leagues.LeagueInnings[1] / clubs, 0.08 * ip);
    EXPECT_NEAR(static_cast<double>(hitsAllowed), leagues.LeagueHits[1] / clubs, 0.12 * ip);
  }
  EXPECT_EQ(leaguesSeen, (std::set<std::string>{"A", "N"}));
}

// The season of sixteen clubs: two leagues of eight, each of two divisions
// of four, whose league lines in "BASEBALL.CFG" are the totals of the clubs'
// pitching lines as the loader reads them, and agree with their batting
// lines under the league's rules, so that a league-average player is average.
TEST_F(TeamFileTest, SampleSeasonLeagueLinesAreTheTotalsOfItsClubs) {
  const std::string home = VELLAMORE_HOME_DATA;
  ASSERT_TRUE(ReadPreferencesFile(home + "/BASEBALL.CFG"));
  settings.DataPath = home + "/";
  struct Totals {
    long clubs = 0, ip = 0, h = 0, d = 0, t = 0, hr = 0, bb = 0, so = 0;
    long batH = 0, batHR = 0, batBB = 0, batSO = 0;
    long pitchersAB = 0;  // the pitchers' own at-bats
    std::map<std::string, int> divisions;
  };
  std::map<std::string, Totals> byLeague;
  for (const std::string& file : platform::ListFolder(home, "2021*.DAT")) {
    SCOPED_TRACE(file);
    teams = TeamModel{};
    InitTeamArrays();
    Load(file, 1);
    ASSERT_FALSE(teams.TeamLoadFailed);
    EXPECT_EQ(teams.TeamSeason[1], "2021");
    // The map makes an entry with all sums at 0 when a league is first met, so the leagues need no
    // list of their own; the check for two entries after the loop catches a wrong league letter.
    Totals& sum = byLeague[teams.TeamLeague[1]];
    sum.clubs += 1;
    sum.divisions[teams.TeamDivision[1]] += 1;
    const long last = teams.LastPitcherSlot[1];
    for (long s = 1; s <= RosterSlots && !Player(s, 1).PlayerName.empty(); ++s) {
      const PlayerRecord& p = Player(s, 1);
      if (s >= 10 && s <= last) {
        sum.ip += p.DatAtBatsOrInnings;
        sum.h += p.DatHits;
        sum.d += p.DatDoubles;
        sum.t += p.DatTriples;
        sum.hr += p.DatHomeRuns;
        sum.bb += p.DatWalks;
        sum.so += p.DatStrikeouts;
        // The tables of the pitchers' own batting are read only up to PitcherSlotLimit, while the
        // staff itself may reach further. Keep this test before any use of them.
        if (s <= PitcherSlotLimit) {  // the pitchers' own batting
          sum.pitchersAB += teams.PitcherBatAtBats(s, 1);
          sum.batH += teams.PitcherBatHits(s, 1);
          sum.batHR += teams.PitcherBatHomeRuns(s, 1);
          sum.batBB += teams.PitcherBatWalks(s, 1);
          sum.batSO += teams.PitcherBatStrikeouts(s, 1);
        }
      } else if (p.PlayerPosition != PosPitcher) {
        sum.batH += p.DatHits;
        sum.batHR += p.DatHomeRuns;
        sum.batBB += p.DatWalks;
        sum.batSO += p.DatStrikeouts;
      }
    }
  }
  ASSERT_EQ(byLeague.size(), 2u);
  for (const auto& [league, sum] : byLeague) {
    SCOPED_TRACE("league " + league);
    EXPECT_EQ(sum.clubs, 8);
    EXPECT_EQ(sum.divisions, (std::map<std::string, int>{{"E", 4}, {"W", 4}}));
    leagues.SearchKey = "2021" + league;
    FindLeagueAverages();
    ASSERT_TRUE(leagues.AverageFound);
    const LeagueAverageRecord& line = leagueAverages.LeagueAverages[leagues.AverageIndex];
    ASSERT_EQ(line.Key, "2021");
    EXPECT_EQ(line.TeamCount, sum.clubs);
    EXPECT_EQ(line.Innings, sum.ip);
    EXPECT_EQ(line.Hits, sum.h);
    EXPECT_EQ(line.Doubles, sum.d);
    EXPECT_EQ(line.Triples, sum.t);
    EXPECT_EQ(line.HomeRuns, sum.hr);
    EXPECT_EQ(line.Walks, sum.bb);
    // The strikeout rate is kept per plate appearance, and pitching lines have no such count. It
    // is estimated from innings, hits, walks and strikeouts, and the line must have been worked
    // out from the same estimate for the two to agree.
    const float pa = EstimatePlateAppearances(sum.ip, sum.h, sum.bb, sum.so);
    EXPECT_FLOAT_EQ(line.StrikeoutRate, static_cast<float>(sum.so) / pa);
    // What the league's batters did is what its pitchers allowed, under the
    // league's rules: in league N, without the designated hitter, the
    // pitchers' own batting counts (a few thousand at-bats); in league A
    // they do not bat.
    if (league == "N") {
      EXPECT_GT(sum.pitchersAB, 2000);
    } else {
      EXPECT_EQ(sum.pitchersAB, 0);
    }
    // The pitching totals must match the line exactly, but batting is only held near them: within
    // 1 per cent for hits and 2 per cent for home runs, walks and strikeouts.
    EXPECT_NEAR(sum.batH, sum.h, 0.01 * sum.h);
    EXPECT_NEAR(sum.batHR, sum.hr, 0.02 * sum.hr);
    EXPECT_NEAR(sum.batBB, sum.bb, 0.02 * sum.bb);
    EXPECT_NEAR(sum.batSO, sum.so, 0.02 * sum.so);
  }
}

}  // namespace

namespace {

// Copies of the shipped team files, damaged as a user's editor might leave
// them, through the loader: what is refused names the file and the line or
// the place, once; what is read keeps every player.
TEST_F(TeamFileTest, DamagedCopiesOfTheShippedTeams) {
  const std::string home = VELLAMORE_HOME_DATA;
  ASSERT_TRUE(ReadPreferencesFile(home + "/BASEBALL.CFG"));
  settings.DataPath = folder.path() + "/";
  struct Case {
    const char* what;
    const char* file;
    std::function<void(std::vector<std::string>&)> damage;
    const char* refusal;  // "" when the file loads
    std::function<void()> check;
  };
  const Case cases[] = {
      {"the catcher's line deleted", "CINDER.DAT", [](auto& f) { f.erase(f.begin() + 10); },
       "The batting order has nobody at C.", [] {}},
      {"the catcher's and the shortstop's lines deleted", "CINDER.DAT",
       [](auto& f) { f.erase(f.begin() + 10, f.begin() + 12); },
       "The batting order has nobody at C, SS.", [] {}},
      {"300 blanks as line 13", "CINDER.DAT",
       [](auto& f) { f.insert(f.begin() + 12, std::string(300, ' ')); }, "",
       [] {
         EXPECT_EQ(Player(10, 1).PlayerName, "Birchfield, Ansel");
         EXPECT_EQ(teams.LastPitcherSlot[1], 21);
       }},
      {"-1 in a pitcher's third pair of games", "CINDER.DAT",
       [](auto& f) { f[19] = Line(f[19]).At(88, " -1"); }, "",
       [] { EXPECT_EQ(Player(17, 1).PlayerName, "Goldfield, Ike"); }},
      {"-1 games of a pitcher's season", "CINDER.DAT", [](auto& f) { f[19].replace(71, 3, " -1"); },
       "Line 20: negative number in columns 72-74.", [] {}},
      {"fractional park percentages", "CINDER.DAT",
       [](auto& f) { f.back() = "*WL=78-84,PE=102.5/97.5,COL=RED"; }, "",
       [] {
         EXPECT_NEAR(leagues.ParkBattingFactor[1], 1.02f, 1e-6);
         EXPECT_NEAR(leagues.ParkPitchingFactor[1], 0.98f, 1e-6);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> f;
    ASSERT_TRUE(platform::ReadTextLines(home + "/" + c.file, f).ok());
    c.damage(f);
    folder.Write(c.file, Join(f));
    teams = TeamModel{};
    InitTeamArrays();
    // The pages so far, those of the case before included, are thrown away so that the text
    // checked below comes from this load alone.
    ShownText();
    const bool refused = *c.refusal != '\0';
    Load(c.file, 1, refused ? 1 : 0);
    EXPECT_EQ(teams.TeamLoadFailed, refused);
    const std::string shown = ShownText();
    if (refused) {
      // The message shows the path the loader used, DataPath included, so the temporary folder
      // must appear in front of the file name.
      EXPECT_NE(shown.find(std::string("Team Data-File: ") + folder.path() + "/" + c.file),
                std::string::npos)
          << shown;
      EXPECT_NE(shown.find(c.refusal), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown.find("Team Data-File"), std::string::npos) << shown;
      c.check();
    }
  }
}

// The shipped preferences with the league line of the shipped teams' season
// damaged: a line that cannot be played with is named in one message, and
// the team loaded afterwards plays with the built-in league values; a line
// that is only doubtful is named and used.
TEST_F(TeamFileTest, DamagedLeagueLineOfTheShippedPreferences) {
  const std::string home = VELLAMORE_HOME_DATA;
  std::string cfg;
  ASSERT_TRUE(platform::ReadFileBytes(home + "/BASEBALL.CFG", cfg).ok());
  // The line break is part of the search so that "2019A" matches only at the start of a line;
  // adding 2 steps over it to the key.
  const size_t at = cfg.find("\r\n2019A") + 2;
  // The 2 has already been added, so a failed search does not show as npos but as npos + 2, which
  // wraps round to 1.
  ASSERT_NE(at, std::string::npos + 2);
  struct Case {
    size_t column;  // of the field changed, from 1
    const char* value;
    const char* message;  // "" when the line is used
    long hits;            // LeagueHits of the team afterwards
  };
  // 23624 is the hit total of the built-in values, so it shows that the line was turned down. A
  // line with 50000 hits brings a warning but is used, and 20152 goes through without a word.
  const Case cases[] = {
      {17, " 999999", "Line 2019A of BASEBALL.CFG: more hits than outs.", 23624},
      {17, "     -1", "Line 2019A of BASEBALL.CFG: a negative total.", 23624},
      {10, "      0", "Line 2019A of BASEBALL.CFG: a total of 0.", 23624},
      {31, "      0", "Warning: Problem with League Average data in", 23624},
      {17, "  50000", "Warning: Possible problem with League Average data", 50000},
      {17, "  20152", "", 20152},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " in column " + std::to_string(c.column));
    std::string damaged = cfg;
    // Every value is seven characters wide, the width that is replaced, so the fields after it
    // keep their columns. Column 17 covers columns 17-23.
    damaged.replace(at + c.column - 1, 7, c.value);
    folder.Write("BASEBALL.CFG", damaged);
    leagueAverages = LeagueAverageTable{};
    ShownText();
    const int messages = *c.message ? 1 : 0;
    for (int i = 0; i < messages; ++i) device.Key(' ');
    ASSERT_TRUE(ReadPreferencesFile(folder.Path("BASEBALL.CFG")));
    EXPECT_EQ(device.PendingEvents(), 0u);
    // Counted before ShownText, which clears the pages. The season must appear once for each
    // message and not at all for a line that is used quietly.
    const int appearances = device.Appearances("2019A");
    const std::string shown = ShownText();
    EXPECT_EQ(appearances, messages) << shown;
    if (messages > 0) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
      if (c.hits == 23624 && c.column != 31) {
        EXPECT_NE(shown.find("The built-in league averages are used."), std::string::npos);
      }
    }
    // The team itself comes undamaged from the shipped folder, while the league table in memory
    // still holds what the damaged preferences gave. The load therefore shows what a game would
    // play with.
    settings.DataPath = home + "/";
    teams = TeamModel{};
    InitTeamArrays();
    Load("CINDER", 1);
    ASSERT_FALSE(teams.TeamLoadFailed);
    EXPECT_EQ(leagues.LeagueHits[1], c.hits);
    // The built-in values carry no team count, so 0 goes with 23624 hits; 15 can only come from
    // the line of the preferences.
    EXPECT_EQ(leagues.LeagueTeamCount[1], c.hits == 23624 ? 0 : 15);
  }
}

// Interleague games of the sample league follow the home park's rule: the
// designated hitter in league A parks, the pitcher bats in league N parks.
TEST_F(TeamFileTest, ShippedTeamsUnderTheHomeTeamRules) {
  const std::string home = VELLAMORE_HOME_DATA;
  ASSERT_TRUE(ReadPreferencesFile(home + "/BASEBALL.CFG"));
  settings.DataPath = home + "/";
  struct Case {
    const char *visitors, *hosts;
    bool dh;
  };
  const Case cases[] = {{"LAKEPORT", "MARROW", false}, {"EASTMOOR", "CINDER", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.visitors) + " at " + c.hosts);
    teams = TeamModel{};
    InitTeamArrays();
    Load(c.visitors, 1);
    Load(c.hosts, 2);
    ASSERT_FALSE(teams.TeamLoadFailed);
    // Both teams need a pitcher before the decision, because without the designated hitter he has
    // to be put into the batting order. Slot 11 is the second man of the staff, so the check of
    // slot 9 below shows that the chosen pitcher bats and not simply the first one listed.
    game.PitcherOfTeam[1] = game.PitcherOfTeam[2] = 11;
    settings.DHOption = "H";
    DecideDesignatedHitter();
    EXPECT_EQ(rules.DHInUse, c.dh);
    for (long t = 1; t <= 2; ++t) {
      EXPECT_EQ(LineupHasDH(t), c.dh) << "team " << t;
      long pitchers = 0;
      // Each comparison adds 0 or 1, so this counts the pitchers in the order: none with the
      // designated hitter, exactly one without him, for the visitors as well as for the hosts.
      for (long s = 1; s <= 9; ++s) pitchers += Player(s, t).PlayerPosition == PosPitcher;
      EXPECT_EQ(pitchers, c.dh ? 0 : 1) << "team " << t;
      if (!c.dh) {
        EXPECT_EQ(Player(9, t).PlayerName, Player(11, t).PlayerName);
      }
    }
    EXPECT_EQ(ShownText().find("Found in .DAT"), std::string::npos);
  }
}

}  // namespace

// --- A team file loaded again ------------------------------------------------

namespace {

// Dates a file: its modification (and access) time, seconds from now.
void DateFile(const std::string& path, long secondsFromNow) {
  // A negative number dates the file back: -3600 is an hour ago. The time has whole seconds only,
  // with the fraction at 0, so two files dated within the same second get the same stamp.
  const struct timespec t {
    ::time(nullptr) + secondsFromNow, 0
  };
  const struct timespec times[2] = {t, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Every league and park value a load sets.
bool SameLeagueValues(const LeagueTables& a, const LeagueTables& b) {
  // The numbers are compared exactly, as a repeated load must give the very same values and not
  // merely close ones. The fields used for the search, such as SearchKey and AverageIndex, are
  // left out. A value added to the load needs a line here, or a difference in it goes unseen.
  return a.LeagueWalkRate == b.LeagueWalkRate &&
         a.LeagueStrikeoutsPerOut == b.LeagueStrikeoutsPerOut &&
         a.LeagueStrikeoutRate == b.LeagueStrikeoutRate &&
         a.LeagueSingleRate == b.LeagueSingleRate && a.LeagueDoubleRate == b.LeagueDoubleRate &&
         a.LeagueTripleRate == b.LeagueTripleRate && a.LeagueHomeRunRate == b.LeagueHomeRunRate &&
         a.LeagueSingleShare == b.LeagueSingleShare &&
         a.LeagueDoubleShare == b.LeagueDoubleShare &&
         a.LeagueTripleShare == b.LeagueTripleShare &&
         a.LeagueHomeRunShare == b.LeagueHomeRunShare && a.LeagueTeamCount == b.LeagueTeamCount &&
         a.LeagueLevel == b.LeagueLevel && a.LeagueInnings == b.LeagueInnings &&
         a.LeagueHits == b.LeagueHits && a.LeagueDoubles == b.LeagueDoubles &&
         a.LeagueTriples == b.LeagueTriples && a.LeagueHomeRuns == b.LeagueHomeRuns &&
         a.LeagueWalks == b.LeagueWalks && a.NormHRRate == b.NormHRRate &&
         a.ParkBattingFactor == b.ParkBattingFactor &&
         a.ParkPitchingFactor == b.ParkPitchingFactor &&
         a.ParkBattingAdjust == b.ParkBattingAdjust &&
         a.ParkPitchingAdjust == b.ParkPitchingAdjust &&
         a.HomeParkBattingFactor == b.HomeParkBattingFactor &&
         a.HomeParkPitchingFactor == b.HomeParkPitchingFactor;
}

}  // namespace

// A file loaded before, and unchanged since, gives every value a first read
// of it gives, for the visitors and for the home team, whatever team was
// loaded in between: the players, the tables by stat id, the flags the loader
// works out, the league and park values and the options (a colour the home
// team shares with the visitors, a logo on disk, a photograph).
TEST_F(TeamFileTest, AnUnchangedFileLoadsAsAFirstReadOfIt) {
  ReadPreferencesFile(std::string(VELLAMORE_TEST_DATA) + "/seeded_runs/BASEBALL.CFG");
  folder.Write("club.bmp", "x");
  folder.Write("park.jpg", "x");
  std::vector<std::string> logo = SmallTeam();
  logo.back() = "*WL=70-92,PE=95.5/105,LOGO=club.bmp,PH=park.jpg,COL=YELLOW,DH=N";
  std::vector<std::string> noSteals = SmallTeam();
  noSteals[1] = Line("*N       W2024Harbor Gulls").At(62, "ER");
  std::string shipped;
  ASSERT_TRUE(platform::ReadFileBytes(std::string(VELLAMORE_TEST_DATA) + "/seeded_runs/2024NBRA.DAT",
                                      shipped)
                  .ok());
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The four files differ in what they could leave behind: full options, a logo with a photograph
  // and a colour, a header that marks errors but no steals, and a shipped team with a league line
  // of its own.
  const Case cases[] = {
      {"GULLS", Join(SmallTeam())},
      {"LOGO", Join(logo, "\n")},
      {"SLOW", Join(noSteals)},
      {"NBRA", shipped},
  };
  for (const Case& c : cases) folder.Write(std::string(c.name) + ".DAT", c.bytes);
  // Dated back: a stamp that old is trusted without a look at the bytes.
  for (const Case& c : cases) DateFile(folder.Path(std::string(c.name) + ".DAT"), -3600);

  struct Loaded {
    TeamModel model;
    LeagueTables league;
    std::string photo;
  };
  // A game's set-up of `name` as team `team` (after the visitors when it is
  // the home team), with `before` loaded into the same team first.
  auto setUp = [&](const std::string& name, long team, const std::string& before) {
    // The league values and the photograph start empty, so what is found in them afterwards comes
    // from the loads in this function. The result is copied because the next call overwrites the
    // globals.
    InitTeamArrays();
    leagues = LeagueTables{};
    photos = PhotoState{};
    if (team == 2) Load("LOGO", 1);
    if (!before.empty()) Load(before, team);
    Load(name, team);
    return Loaded{teams, leagues, photos.CurrentPhoto};
  };
  for (const Case& c : cases) {
    for (long team = 1; team <= 2; ++team) {
      ForgetLoadedTeamFiles();
      const Loaded first = setUp(c.name, team, "");
      ASSERT_FALSE(first.model.TeamLoadFailed) << c.name;
      // The team loaded in between is another file than the one tested: SLOW for the others and
      // NBRA for SLOW itself. Its values fill the same team place first, so anything the repeated
      // load fails to set shows up as a difference.
      const Loaded again = setUp(c.name, team, c.name == std::string("SLOW") ? "NBRA" : "SLOW");
      EXPECT_TRUE(again.model == first.model) << c.name << " as team " << team;
      EXPECT_TRUE(SameLeagueValues(again.league, first.league)) << c.name << " as team " << team;
      EXPECT_EQ(again.photo, first.photo) << c.name << " as team " << team;
    }
  }
  // The options were worked out afresh: the logo and the photograph, and
  // the visitors' colour given up to the home team's.
  setUp("LOGO", 2, "");
  EXPECT_EQ(photos.CurrentPhoto, "PARK.JPG");
  // Both teams come from the same file and ask for yellow, so the visitors are turned to black on
  // grey, the 112 of the colour test.
  EXPECT_EQ(teams.TeamColor[1], ColorAttr(0, 7));
  folder.Write("club.bmp", "");
  ::unlink(folder.Path("club.bmp").c_str());
  // The team file has not changed, only the picture is gone. The logo must come out empty, so the
  // search for it has to be made at each load and not be kept with the file's contents.
  setUp("LOGO", 1, "");
  EXPECT_EQ(teams.TeamLogoFile[1], "");
}

// A file changed on disk after a load is read again, however it changed.
TEST_F(TeamFileTest, AFileChangedOnDiskIsReadAgain) {
  // The lead-off man's hits, 170 in the first version, 171 in the second:
  // a change that keeps the file's length.
  std::vector<std::string> second = SmallTeam();
  second[2] = Line(second[2]).Num(34, 171);
  const std::string first = Join(SmallTeam()), changed = Join(second);
  // Equal lengths matter here: if they differed, comparing file sizes alone would be enough to
  // notice each change, and the cases below would prove much less.
  ASSERT_EQ(first.size(), changed.size());
  struct Case {
    const char* how;
    std::function<void(TempFolder&)> change;
  };
  // Each case takes away another sign of change. The first has a new date, the second an old date
  // that differs from the first version's, the third has the same length and date but is another
  // file moved into place, and in the fourth the name on disk differs in case.
  const Case cases[] = {
      {"written again at once", [&](TempFolder& f) { f.Write("GULLS.DAT", changed); }},
      {"written again, both versions dated back",
       [&](TempFolder& f) {
         f.Write("GULLS.DAT", changed);
         DateFile(f.Path("GULLS.DAT"), -1800);
       }},
      {"replaced by a file of the same length and date",
       [&](TempFolder& f) {
         f.Write("NEW.DAT", changed);
         DateFile(f.Path("NEW.DAT"), -3600);
         ASSERT_EQ(::rename(f.Path("NEW.DAT").c_str(), f.Path("GULLS.DAT").c_str()), 0);
       }},
      {"written again under another case of its name",
       [&](TempFolder& f) {
         ::unlink(f.Path("GULLS.DAT").c_str());
         f.Write("gulls.dat", changed);
       }},
  };
  for (const Case& c : cases) {
    ForgetLoadedTeamFiles();
    // The folder is emptied first, so that a file left under another spelling by a case before
    // cannot be found in place of this one.
    for (const std::string& name : folder.Entries()) ::unlink(folder.Path(name).c_str());
    folder.Write("GULLS.DAT", first);
    DateFile(folder.Path("GULLS.DAT"), -3600);
    Load("GULLS");
    // The second load gives the loader the chance to answer from what it kept of the first. Only
    // then does the change test whether it notices that the copy is out of date.
    Load("GULLS");
    ASSERT_EQ(Player(1, 1).DatHits, 170) << c.how;
    c.change(folder);
    Load("GULLS");
    EXPECT_FALSE(teams.TeamLoadFailed) << c.how;
    EXPECT_EQ(Player(1, 1).DatHits, 171) << c.how;
  }
}

// A file that was loaded and is then damaged or removed is refused as a
// first load of it would be, never taken from the earlier load.
TEST_F(TeamFileTest, AFileDamagedOrRemovedAfterALoadIsRefused) {
  std::vector<std::string> damaged = SmallTeam();
  damaged.erase(damaged.begin() + 21, damaged.end());  // no closing "*"
  struct Case {
    const char* how;
    std::function<void(TempFolder&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"damaged", [&](TempFolder& f) { f.Write("GULLS.DAT", Join(damaged)); },
       "no closing '*'"},
      {"removed", [](TempFolder& f) { ::unlink(f.Path("GULLS.DAT").c_str()); },
       "GULLS.DAT not found!"},
  };
  for (const Case& c : cases) {
    ForgetLoadedTeamFiles();
    // The sound file is written again for each case, as the case before has damaged or removed it.
    folder.Write("GULLS.DAT", Join(SmallTeam()));
    DateFile(folder.Path("GULLS.DAT"), -3600);
    // TeamLoadFailed may still be true from the refusal that ended the case before, so it is
    // cleared for the sound load here to be judged by itself.
    teams.TeamLoadFailed = false;
    Load("GULLS");
    ASSERT_FALSE(teams.TeamLoadFailed) << c.how;
    (void)ShownText();
    c.change(folder);
    // One key for the one window. The message must be the one a first load gives, which shows that
    // the file on disk was looked at again although a good copy had been loaded a moment earlier.
    Load("GULLS", 1, 1);
    EXPECT_TRUE(teams.TeamLoadFailed) << c.how;
    EXPECT_NE(ShownText().find(c.message), std::string::npos) << c.how;
  }
}
