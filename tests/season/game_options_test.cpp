/*
 * Turns command line texts into switches and settings, then checks the shared globals they leave
 * behind: settings, gameOptions, managedTeams, screen and colors. A text is first split into a
 * table of switches, and the count from that step is handed to the parser. Since the globals
 * outlive a test, the fixtures put them back beforehand, and a test that parses twice sees what
 * the earlier call left. The last tests go straight to extension stripping and to the managed team
 * list.
 */
#include "season/game_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/screen.h"
#include "season/managed_teams.h"
#include "shell/settings.h"

namespace {

class GameOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = Settings{};
    gameOptions = GameOptionState{};
    ClearManagedTeams();
    colors = ColorState{};
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
  }
  // The split must come first: it fills the switch table and returns the count that the parser is
  // given.
  void Apply(const std::string& text) { ParseGameOptions(SplitOptions(text)); }
};

struct OptionCase {
  const char* text;
  // Runs after the text is parsed; the lambdas capture by reference and so read the settings of
  // that moment, not those present when the table was built.
  std::function<void()> check;
};

TEST_F(GameOptionsTest, OptionTextsGiveTheirSettings) {
  const Settings& s = settings;
  const OptionCase cases[] = {
      {"/v:hawks.dat /h:owls /n:3 /st:season",
       [&] {
         EXPECT_EQ(s.VisitorTeamFile, "hawks");
         EXPECT_EQ(s.HomeTeamFile, "owls");
         EXPECT_EQ(s.GamesToPlay, 3);
         EXPECT_EQ(s.StatFileBase, "season");
       }},
      {"/V:ABCDEFGHIJ", [&] { EXPECT_EQ(s.VisitorTeamFile, "ABCDEFGH"); }},
      {"/SCH:1998AL.XYZ",
       [&] {
         // The typed extension gives way to .SCH; a name without one, as in the /SER case, gains
         // its own.
         EXPECT_EQ(s.ScheduleFile, "1998AL.SCH");
         EXPECT_TRUE(s.ScheduleModeOn);
       }},
      {"/SER:tour",
       [&] {
         EXPECT_EQ(s.SeriesFile, "tour.SER");
         EXPECT_TRUE(s.SeriesListModeOn);
       }},
      // "\" stands for "/", and a folder ends in "/".
      {"/P:C:\\DATA", [&] { EXPECT_EQ(s.DataPath, "C:/DATA/"); }},
      {"/PW:out\\stats\\", [&] { EXPECT_EQ(s.WritePath, "out/stats/"); }},
      // A "/" inside a value starts a new switch.
      {"/P:C:/DATA", [&] { EXPECT_EQ(s.DataPath, "C:/"); }},
      {"/DEBUG", [&] { EXPECT_EQ(s.DebugSwitch, "Y"); }},
      {"/DEBUGGING", [&] { EXPECT_EQ(s.DebugSwitch, "Y"); }},
      {"/NOOPTX", [&] { EXPECT_EQ(s.NoOptSwitch, "Y"); }},
      {"/DH", [&] { EXPECT_EQ(s.DHOption, "Y"); }},
      {"/DHA", [&] { EXPECT_EQ(s.DHOption, ""); }},
      {"/dh:a", [&] { EXPECT_EQ(s.DHOption, "A"); }},
      {"/T", [&] { EXPECT_EQ(s.HomeFieldFactor, 3); }},
      {"/T:N", [&] { EXPECT_EQ(s.HomeFieldFactor, 0); }},
      {"/T:2", [&] { EXPECT_EQ(s.HomeFieldFactor, 2); }},
      {"/N:abc", [&] { EXPECT_EQ(s.GamesToPlay, 0); }},
      {"/N:2.5", [&] { EXPECT_EQ(s.GamesToPlay, 2); }},  // halves to the even number
      {"/DEL:0",
       [&] {
         EXPECT_EQ(s.ManualModeDelay, 0);
         EXPECT_TRUE(s.DelayOptionGiven);
       }},
      {"/C", [&] { EXPECT_EQ(s.FireworksBurstOption, "Y"); }},
      {"/C:3", [&] { EXPECT_EQ(s.FireworksBurstOption, "3"); }},
      {"/S:N",
       [&] {
         EXPECT_EQ(s.ManualModeSound, "N");
         EXPECT_FALSE(s.SoundEffectsOn);
       }},
      {"/PG /PD:x",
       [&] {
         EXPECT_EQ(s.PauseAfterGame, "Y");
         EXPECT_EQ(s.PauseAfterDate, "N");
       }},
      {"/ERA:1927a", [&] { EXPECT_EQ(s.EraNormalization, "1927A"); }},
      {"/SP:r /VP:3 /HP:S4",
       [&] {
         EXPECT_EQ(s.RotationCode, "R");
         EXPECT_EQ(s.VisitorPitcherOption, "3");
         EXPECT_EQ(s.HomePitcherOption, "S4");
       }},
      {"/AUL",
       [&] {
         // Index 1 is the visitor and 2 the home team; /HAL below sets only the second.
         EXPECT_TRUE(s.AutoLineupOn[1]);
         EXPECT_TRUE(s.AutoLineupOn[2]);
       }},
      {"/HAL",
       [&] {
         EXPECT_FALSE(s.AutoLineupOn[1]);
         EXPECT_TRUE(s.AutoLineupOn[2]);
       }},
      {"/ABO:C /VBO:F /HBO:Q",
       [&] {
         // /ABO:C gives both teams C, /VBO:F then replaces the visitor's, and /HBO:Q, a letter
         // that is not taken, leaves the home team's C.
         EXPECT_EQ(s.OptimizeOrder[1], "F");
         EXPECT_EQ(s.OptimizeOrder[2], "C");
       }},
      {"/VAM /HAM:N /FOC /SPT /VSPT:Y /HSPT /X",
       [&] {
         EXPECT_EQ(s.VisitorAutoManager, "Y");
         EXPECT_EQ(s.HomeAutoManager, "N");
         EXPECT_EQ(s.PerformanceFocus, "Y");
         EXPECT_EQ(s.SpotStartersOption, "Y");
         EXPECT_EQ(s.VisitorSpotStarters, "Y");
         EXPECT_EQ(s.HomeSpotStarters, "Y");
         EXPECT_EQ(s.ExitAfterRunSwitch, "Y");
       }},
      {"/STB:box\\star.txt /BX:Box.prn /SC:card.log /LS:lines.txt",
       [&] {
         EXPECT_EQ(s.StarBoxFile, "box/star.txt");
         EXPECT_EQ(s.BoxScoreFile, "Box.prn");
         EXPECT_EQ(s.ScoreCardFile, "card.log");
         EXPECT_EQ(s.LineScoreFile, "lines.txt");
       }},
      // A statistics base in a folder with a point keeps its folder.
      {"/ST:old.runs\\season.sts", [&] { EXPECT_EQ(s.StatFileBase, "old.runs/season"); }},
      {"stray words /Q:1 /", [&] { EXPECT_EQ(s.RotationCode, "S5"); }},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.text);
    // All cases share one fixture object, so the reset is called by hand; otherwise a case could
    // pass on a setting left by the one before.
    SetUp();
    Apply(c.text);
    c.check();
  }
}

TEST_F(GameOptionsTest, SplitKeepsTwentySwitchesOfTwentyFiveCharacters) {
  std::string text;
  for (int i = 1; i <= 22; ++i) text += "/N:" + std::to_string(i) + " ";
  EXPECT_EQ(SplitOptions(text), 20);
  // The 20th switch has five characters and is padded with 20 blanks to 25; numbers 21 and 22 are
  // dropped.
  EXPECT_EQ(gameOptions.CommandOptions[20], std::string("/N:20").append(20, ' '));

  EXPECT_EQ(SplitOptions("/V:" + std::string(30, 'X')), 1);
  // "/V:" takes three of the 25 places, so 22 of the 30 letters stay.
  EXPECT_EQ(gameOptions.CommandOptions[1], "/V:" + std::string(22, 'X'));
  EXPECT_EQ(SplitOptions(""), 0);
  EXPECT_EQ(gameOptions.CommandOptions[1], "");
}

TEST_F(GameOptionsTest, OnlyALoneCmdSwitchNamesACommandFile) {
  // The name is kept as typed, backslash included, unlike the paths that the parser rewrites with
  // "/".
  SplitOptions("/cmd:Runs\\Tonight.txt");
  EXPECT_EQ(gameOptions.CommandFile, "Runs\\Tonight.txt");
  // With /N:2 beside it the switch names no file, and the name from the call before is cleared as
  // well.
  SplitOptions("/CMD:tonight.txt /N:2");
  EXPECT_EQ(gameOptions.CommandFile, "");
}

TEST_F(GameOptionsTest, EveryCallStartsOverOnlyWhatItMust) {
  Apply("/V:HAWKS /H:OWLS /N:4 /ST:SEASON /DEL:2 /VM:+");
  Apply("/V:EAGLES");
  // Kept from the earlier call.
  EXPECT_EQ(settings.HomeTeamFile, "OWLS");
  EXPECT_EQ(settings.StatFileBase, "SEASON");
  EXPECT_EQ(settings.ManualModeDelay, 2);
  // Started over.
  EXPECT_EQ(settings.VisitorTeamFile, "EAGLES");
  EXPECT_EQ(settings.GamesToPlay, 1);
  EXPECT_FALSE(settings.DelayOptionGiven);
  EXPECT_EQ(settings.VisitorManualOption, "");
  // /VM:+ put HAWKS on the list in the first call. Clearing the option does not take a team off,
  // and EAGLES came without the switch, so one team remains.
  EXPECT_EQ(managedTeams.ManagedTeamCount, 1);
}

// A number of games past the bound of the parser's numbers plays the most
// games that can be counted, and the cut is kept for its message; a count
// inside it is taken as it is.
TEST_F(GameOptionsTest, GameCountsPastTheBoundAreCut) {
  // The bound itself, 2000000000, counts as inside, and one more is cut. The value decides and not
  // the number of digits, so a 7 behind many zeros passes.
  struct {
    const char* text;
    long games;
    // The switch as typed when its number was cut, otherwise empty.
    const char* cut;
  } cases[] = {
      {"/N:99999999999999999999", kMostGames, "/N:99999999999999999999"},
      {"/N:2000000001", kMostGames, "/N:2000000001"},
      {"/N:2147483648", kMostGames, "/N:2147483648"},
      {"/N:-99999999999", -kMostGames, "/N:-99999999999"},
      {"/N:2000000000", kMostGames, ""},
      {"/N:0000000000000007", 7, ""},
      {"/N:1999999999.4", 1999999999, ""},
      {"/N:12", 12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // There is no reset between the cases: uncut rows follow cut ones, so they also show that a
    // new parse clears GameCountCut.
    Apply(c.text);
    EXPECT_EQ(settings.GamesToPlay, c.games);
    EXPECT_EQ(gameOptions.GameCountCut, c.cut);
  }
  // The next options start over.
  Apply("/N:99999999999999999999");
  Apply("/V:HAWKS");
  EXPECT_EQ(gameOptions.GameCountCut, "");
}

TEST_F(GameOptionsTest, ConsoleSizeOnlyWithinTheLayoutArea) {
  struct {
    const char* text;
    int rows, cols;
  } cases[] = {{"/CR:44 /CC:102", 44, 102},
               {"/CR:99 /CC:199", 99, 199},
               {"/CR:100 /CC:200", 25, 80},
               {"/CR:10 /CC:40", 25, 80},
               {"/CR:0 /CC:X", 25, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A refused size leaves the old one standing. Without this reset the 100 by 200 case would end
    // with the 99 by 199 of the case before.
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
    Apply(c.text);
    EXPECT_EQ(screen.ConsoleRows, c.rows);
    EXPECT_EQ(screen.ConsoleCols, c.cols);
  }
}

TEST_F(GameOptionsTest, ManualSwitchesBuildTheManagedTeamList) {
  Apply("/V:HAWKS /H:OWLS /VM:+ /HM:+");
  Apply("/V:HAWKS /H:EAGLES /VM:+");  // already on the list: not added twice
  ASSERT_EQ(managedTeams.ManagedTeamCount, 2);
  EXPECT_EQ(managedTeams.ManagedTeamList[1], "HAWKS   ");
  EXPECT_EQ(managedTeams.ManagedTeamList[2], "OWLS    ");
  // Removal goes by team name and not by side: the two have swapped places since they were added.
  Apply("/V:OWLS /H:HAWKS /VM:- /HM:-");
  EXPECT_EQ(managedTeams.ManagedTeamCount, 0);
}

TEST_F(GameOptionsTest, ColoursAreResetAfterTheSwitches) {
  colors.TextColor = 0;
  colors.MutedColor = 0;
  settings.ColorScheme = 1;
  Apply("/N:1");
  // A colour is the text colour plus 16 times the background, here 15 + 16 = 31; the scheme number
  // serves as the background.
  EXPECT_EQ(colors.TextColor, 15 + 16 * 1);
  EXPECT_EQ(colors.MutedColor, 7 + 16 * 1);
  EXPECT_EQ(colors.DisabledItemColor, 0 + 16 * 1);
}

TEST(StripExtension, CutsOnlyTheFileNamesOwnExtension) {
  EXPECT_EQ(StripExtension("SEASON.STS"), "SEASON");
  // The cut is at the first point of the file name, so both B and STS go.
  EXPECT_EQ(StripExtension("A.B.STS"), "A");
  // Points in the folder part do not count, with either kind of slash.
  EXPECT_EQ(StripExtension("./runs/SEASON"), "./runs/SEASON");
  EXPECT_EQ(StripExtension("j.doe\\x.sch"), "j.doe\\x");
}

class ManagedTeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearManagedTeams(); }
};

TEST_F(ManagedTeamsTest, ANameWithAndWithoutExtensionIsOneTeam) {
  AddHumanTeam("HAWKS.DAT");
  EXPECT_TRUE(IsHumanTeam("HAWKS"));
  EXPECT_TRUE(IsHumanTeam("HAWKS.XYZ"));
  // Team files are found without regard to case, so the list compares so too.
  EXPECT_TRUE(IsHumanTeam("hawks"));
  EXPECT_FALSE(IsHumanTeam("HAWK"));
  EXPECT_FALSE(IsHumanTeam(""));
}

TEST_F(ManagedTeamsTest, TheListHoldsAHundredStemsOfEightCharacters) {
  AddHumanTeam("LONGTEAMNAME");
  EXPECT_EQ(managedTeams.ManagedTeamList[1], "LONGTEAM");
  EXPECT_TRUE(IsHumanTeam("LONGTEAM"));
  // LONGTEAM holds slot 1 and T2 to T100 fill slots 2 to 100, so T101 finds the list full and is
  // dropped without changing the count.
  for (int i = 2; i <= 101; ++i) AddHumanTeam("T" + std::to_string(i));
  EXPECT_EQ(managedTeams.ManagedTeamCount, 100);
  EXPECT_TRUE(IsHumanTeam("T100"));
  EXPECT_FALSE(IsHumanTeam("T101"));
}

TEST_F(ManagedTeamsTest, RemovingClosesTheGap) {
  AddHumanTeam("A");
  AddHumanTeam("B");
  AddHumanTeam("C");
  RemoveHumanTeam("X");
  EXPECT_EQ(managedTeams.ManagedTeamCount, 3);
  RemoveHumanTeam("A.DAT");
  ASSERT_EQ(managedTeams.ManagedTeamCount, 2);
  EXPECT_EQ(managedTeams.ManagedTeamList[1], "B       ");
  EXPECT_EQ(managedTeams.ManagedTeamList[2], "C       ");
  // The slot freed at the end is filled with blanks, so no copy of C stays behind the count.
  EXPECT_EQ(managedTeams.ManagedTeamList[3], "        ");
}

}  // namespace
