#include "shell/option_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "game/game_state.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/console_fixture.h"
#include "support/schedule_filter.h"
#include "support/temp_folder.h"
#include "teams/team_model.h"

namespace {

using testing_support::TempFolder;

class OptionDialogsTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    game = GameState{};
    game.PlayDelay = 3;
    photos = PhotoState{};
    schedule = ScheduleState{};
    startup = StartupState{};
    // A home folder without "STADIUM.TXT".
    startup.HomeFolder = home.path();
    teams.TeamSeason.Clear();
  }
  void TearDown() override {
    teams.TeamSeason.Clear();
    ConsoleFixture::TearDown();
  }

  // Types each character as a key, then Esc (which accepts every dialog).
  void Answer(const std::string& keys) {
    for (char c : keys) device.Key(static_cast<unsigned char>(c));
    device.Key(KEY_ESC);
  }

  TempFolder home;
  FormArrays form;
  int fields = 0;
};

// --- The cross-era answer -------------------------------------------------

TEST(EraNormalizationTest, AcceptsOnlyTheTargetsTheGameKnows) {
  struct Case {
    const char* value;
    bool valid;
  } cases[] = {
      {"", true},      {"     ", true}, {"H", true},      {"V", true},      {"B", true},
      {"1927A", true}, {"1999N", true}, {"H    ", true},  {"1999", false},  {"19A9N", false},
      {"X", false},    {"AB", false},   {"19999", false}, {"1999a", false}, {"1999NN", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidEraNormalization(c.value), c.valid) << c.value;
}

// --- Manager Options and other Preferences --------------------------------

// Answers for the visitor, home, delay and sound fields (the form starts on
// the visitor), then Esc.
TEST_F(OptionDialogsTest, ManagerOptionsWriteWhoManagesTheDelayAndSound) {
  struct Case {
    const char* keys;
    bool visitor, home;
    long delay;
    bool sound;
  } cases[] = {
      {"NY3Y", false, true, 3, true},
      {"YN5N", true, false, 5, false},
      {"NN9Y", false, false, 9, true},  // 9 passes although the prompt says 0-7
      {"YY0Y", true, true, 0, false},   // no delay: no sound, whatever was asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Reset(25, 80);
    game = GameState{};
    settings = Settings{};
    Answer(c.keys);
    ManagerOptionsForm(fields, form);
    EXPECT_EQ(fields, 11);
    EXPECT_EQ(game.ComputerManages[1], c.visitor);
    EXPECT_EQ(game.ComputerManages[2], c.home);
    EXPECT_EQ(game.PlayDelay, c.delay);
    EXPECT_EQ(settings.SoundEffectsOn, c.sound);
    EXPECT_TRUE(settings.SpokenCommentaryOn);  // "Y" by default
    EXPECT_EQ(settings.EraNormalization, "");
    EXPECT_EQ(settings.PerformanceFocus, "N");
  }
}

TEST_F(OptionDialogsTest, ManagerOptionsStartFromTheCurrentDelayAndSound) {
  game.PlayDelay = 4;
  settings.ManualModeSound = "N";
  settings.SoundEffectsOn = true;
  device.Key(KEY_ESC);
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(form.Values[6], "4");
  EXPECT_EQ(game.PlayDelay, 4);
  EXPECT_FALSE(settings.SoundEffectsOn);
  EXPECT_FALSE(game.ComputerManages[1]);
  EXPECT_FALSE(game.ComputerManages[2]);
}

TEST_F(OptionDialogsTest, NoDelayWithAPersonManagingIsRefusedAtTheDelayField) {
  Answer("NY0Y");
  Answer("4");  // back on the delay field
  ManagerOptionsForm(fields, form);
  EXPECT_GE(device.BellCount(), 1);
  EXPECT_EQ(
      device.Appearances("Do not choose Delay = 0 UNLESS the computer is managing BOTH sides!"), 1);
  // The warning is taken down again.
  EXPECT_EQ(Row(12).find("Do not choose"), std::string::npos);
  EXPECT_EQ(game.PlayDelay, 4);
  EXPECT_FALSE(game.ComputerManages[1]);
  EXPECT_TRUE(game.ComputerManages[2]);
}

TEST_F(OptionDialogsTest, ManagerOptionsRefuseAnEraValueWithTheFiveSecondMessage) {
  const char* refused[] = {"1999", "19A9N", "X", "AB"};
  for (const char* era : refused) {
    SCOPED_TRACE(era);
    Reset(25, 80);
    settings = Settings{};
    // Visitor, home, delay, sound; Tab over the picture; commentary; era.
    for (char c : std::string("NN3Y")) device.Key(c);
    device.Key(KEY_TAB);
    device.Key('Y');
    Answer(era);
    Answer("1987A");  // back on the era field: a year and a league letter
    ManagerOptionsForm(fields, form);
    EXPECT_EQ(device.Appearances("Response must be [H, V, B] or [####L] where ####=Year L=League"),
              1);
    EXPECT_EQ(settings.EraNormalization, "1987A");
  }
}

TEST_F(OptionDialogsTest, ManagerOptionsOfferCrossEraOnlyForTeamsOfDifferentSeasons) {
  teams.TeamSeason[1] = "1927";
  teams.TeamSeason[2] = "1998";
  device.Key(KEY_ESC);
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(settings.EraNormalization, "H");

  teams.TeamSeason[2] = "1927";
  device.Key(KEY_ESC);
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(settings.EraNormalization, "");
}

TEST_F(OptionDialogsTest, PerformanceFocusingNeedsAStatisticsFile) {
  // Without a statistics file the field is passed over: the last key goes
  // round to the visitor field.
  for (char c : std::string("NN3Y")) device.Key(c);
  device.Key(KEY_TAB);
  device.Key('Y');
  device.Key(KEY_TAB);
  Answer("Y");
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(form.Widths[11], -1);
  EXPECT_EQ(settings.PerformanceFocus, "N");
  EXPECT_TRUE(game.ComputerManages[1]);

  settings.StatFileBase = "SEASON";
  for (char c : std::string("NN3Y")) device.Key(c);
  device.Key(KEY_TAB);
  device.Key('Y');
  device.Key(KEY_TAB);
  Answer("Y");
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(form.Widths[11], 1);
  EXPECT_EQ(settings.PerformanceFocus, "Y");
}

TEST_F(OptionDialogsTest, F4WithoutAPhotographListAcceptsTheForm) {
  photos.CurrentPhoto = "PARK1.JPG";
  for (char c : std::string("YY5N")) device.Key(c);
  device.KeyCode(KEY_F4);
  ManagerOptionsForm(fields, form);
  EXPECT_TRUE(game.ComputerManages[1]);
  EXPECT_EQ(game.PlayDelay, 5);
  // Without "STADIUM.TXT" the picture field starts empty: no photograph.
  EXPECT_EQ(photos.CurrentPhoto, "");
}

TEST_F(OptionDialogsTest, ManagerOptionsKeepALongPhotographNameThatWasNotEdited) {
  home.Write("STADIUM.TXT", "* photographs\r\n");
  photos.CurrentPhoto = "VERYLONGPARKNAME.JPG";  // 20 characters, the field shows 15
  for (char c : std::string("NN3Y")) device.Key(c);
  device.Key(KEY_TAB);  // through the picture field
  device.Key(KEY_ESC);
  ManagerOptionsForm(fields, form);
  EXPECT_EQ(photos.CurrentPhoto, "VERYLONGPARKNAME.JPG");
}

// --- More Simulation Options ------------------------------------------------

TEST_F(OptionDialogsTest, MoreSimulationOptionsDefaultsOutsideTwoTeamMode) {
  frame.ModeLetter = "E";
  game.PlayDelay = 5;
  device.Key(KEY_ESC);
  MoreSimulationOptions(3, fields, form);
  EXPECT_EQ(fields, 7);
  EXPECT_EQ(settings.EraNormalization, "");
  EXPECT_EQ(settings.PerformanceFocus, "N");
  EXPECT_EQ(settings.PauseAfterGame, "N");
  EXPECT_EQ(settings.PauseAfterDate, "N");
  EXPECT_EQ(game.PlayDelay, 0);
  EXPECT_EQ(settings.SimulationDelay, 0);
  EXPECT_TRUE(settings.AutoLineupOn[1]);
  EXPECT_TRUE(settings.AutoLineupOn[2]);
  EXPECT_EQ(settings.OptimizeOrder[1], "Y");
  EXPECT_EQ(settings.OptimizeOrder[2], "Y");
  // Rows are below the caller's offset.
  EXPECT_EQ(form.InputRows[1], screen.ScreenTop + 3 + 2);
}

TEST_F(OptionDialogsTest, MoreSimulationOptionsInTwoTeamModeLeaveLineupsAlone) {
  frame.ModeLetter = "T";
  teams.TeamSeason[1] = "1950";
  teams.TeamSeason[2] = "1990";
  settings.AutoLineupOn[1] = settings.AutoLineupOn[2] = false;
  settings.OptimizeOrder[1] = settings.OptimizeOrder[2] = "N";
  // Era (accepted as shown), focusing is disabled, pause game, pause date
  // is disabled outside a schedule, delay.
  device.Key(KEY_TAB);
  Answer("Y7");
  MoreSimulationOptions(5, fields, form);
  EXPECT_EQ(fields, 5);
  EXPECT_EQ(settings.EraNormalization, "H");
  EXPECT_EQ(settings.PauseAfterGame, "Y");
  EXPECT_EQ(game.PlayDelay, 7);
  EXPECT_EQ(settings.SimulationDelay, 7);
  EXPECT_FALSE(settings.AutoLineupOn[1]);
  EXPECT_FALSE(settings.AutoLineupOn[2]);
  EXPECT_EQ(settings.OptimizeOrder[1], "N");
}

TEST_F(OptionDialogsTest, MoreSimulationOptionsCancelledWithF3WriteNothing) {
  frame.ModeLetter = "S";
  settings.PauseAfterGame = "Q";
  game.PlayDelay = 6;
  device.Key(KEY_TAB);
  device.Key('Y');
  device.KeyCode(KEY_F3);
  MoreSimulationOptions(3, fields, form);
  EXPECT_EQ(settings.PauseAfterGame, "Q");
  EXPECT_EQ(game.PlayDelay, 6);
  EXPECT_FALSE(settings.AutoLineupOn[1]);
}

// The filter is set in its own dialog, as the schedule choice sets it.
TEST_F(OptionDialogsTest, MoreSimulationOptionsOfferThePauseAfterADateOnlyInAnUnfilteredSchedule) {
  struct Case {
    const char* mode;
    const char* team;
    const char* league;
    int width;
  } cases[] = {
      {"S", "", "", 1},
      {"S", "CINDER", "", -1},
      {"S", "", "A", -1},
      {"E", "", "", -1},
  };
  for (const Case& c : cases) {
    frame.ModeLetter = c.mode;
    testing_support::FilterShippedSchedule(device, c.league, c.team);
    device.Key(KEY_ESC);
    MoreSimulationOptions(3, fields, form);
    EXPECT_EQ(form.Widths[4], c.width) << c.mode << "/" << c.team << "/" << c.league;
  }
}

TEST_F(OptionDialogsTest, MoreSimulationOptionsRefuseAnUnknownBattingOrderLetter) {
  frame.ModeLetter = "E";
  // Tab to the last field, refuse "X", then "C".
  for (int i = 0; i < 3; ++i) device.Key(KEY_TAB);  // era, pause after game, delay
  device.Key('N');                                  // auto-lineup
  Answer("X");
  Answer("C");
  MoreSimulationOptions(3, fields, form);
  EXPECT_FALSE(settings.AutoLineupOn[1]);
  EXPECT_EQ(settings.OptimizeOrder[1], "C");
  EXPECT_EQ(settings.OptimizeOrder[2], "C");
}

// --- Default Pitching Rotation Method ---------------------------------------

TEST_F(OptionDialogsTest, RotationMethodCodes) {
  struct Case {
    const char* keys;
    const char* code;
    const char* spot;
  } cases[] = {
      {"", "S5", "Y"},
      {"4RN", "R4", "N"},
      {"2S", "S2", "Y"},
      // A digit as the order names the rotation entry that starts: the code
      // is that digit alone, never a two-digit staff number.
      {"13", "3", "Y"},
  };
  for (const Case& c : cases) {
    Answer(c.keys);
    DefaultRotationOptions(fields, form);
    EXPECT_EQ(settings.RotationCode, c.code) << c.keys;
    EXPECT_EQ(settings.SpotStartersOption, c.spot) << c.keys;
  }
  EXPECT_EQ(fields, 3);
}

TEST_F(OptionDialogsTest, RotationMethodRefusesAnswersUntilTheyPass) {
  Answer("6");   // number in rotation 6: refused
  Answer("3X");  // order letter X: refused, back at the order
  Answer("RQ");  // spot starters Q: refused
  Answer("N");
  DefaultRotationOptions(fields, form);
  EXPECT_EQ(settings.RotationCode, "R3");
  EXPECT_EQ(settings.SpotStartersOption, "N");
}

TEST_F(OptionDialogsTest, RotationMethodCancelledEmptiesTheCode) {
  settings.RotationCode = "S5";
  settings.SpotStartersOption = "Y";
  device.Key('3');
  device.KeyCode(KEY_F3);
  DefaultRotationOptions(fields, form);
  EXPECT_EQ(settings.RotationCode, "");
  EXPECT_EQ(settings.SpotStartersOption, "Y");
}

}  // namespace
