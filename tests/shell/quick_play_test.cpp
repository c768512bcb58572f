#include "shell/quick_play.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "game/game_state.h"
#include "game/pitch_input.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/schedule_filter.h"

namespace {

class QuickPlayTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    settings = Settings{};
    frame = FrameState{};
    game = GameState{};
    photos = PhotoState{};
    schedule = ScheduleState{};
    frame.ModeLetter = "T";
    game.ComputerManages[1] = game.ComputerManages[2] = true;
    game.PlayDelay = 2;
    settings.ColorScheme = 5;
    settings.SoundEffectsOn = true;
    settings.PerformanceFocus = "N";
  }

  // Loads the form, types the keys and Esc, and runs the dialog.
  void Run(const std::string& keys) {
    for (char c : keys) device.Key(static_cast<unsigned char>(c));
    device.Key(KEY_ESC);
    Load();
    QuickPlayOptions(fields, form);
  }
  void Load() {
    int result = -1;
    LoadQuickPlayForm(result, fields, form);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fields, 12);
  }

  FormArrays form;
  int fields = 0;
};

// On a 25 x 80 console in two-team mode without a statistics file the
// fields in reach are: quick-play, visitor, home, delay, colour scheme,
// sound, commentary and the pause after a game.
TEST_F(QuickPlayTest, AnswersAreStored) {
  struct Case {
    const char* keys;
    bool visitor, home;
    long delay;
    int scheme;
    bool sound, voice;
    const char* pauseGame;
  } cases[] = {
      {"", true, true, 2, 5, true, false, "N"},
      {"NNY31NYY", false, true, 3, 1, false, true, "Y"},
      // Delay 9 passes: only a digit is asked for.
      {"NYY96", true, true, 9, 6, true, false, "N"},
      // Quick play: both computer-managed, no delay, no sound, whatever the
      // other answers said.
      {"YNY3", true, true, 0, 5, false, false, "N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    SetUp();
    Run(c.keys);
    EXPECT_EQ(game.ComputerManages[1], c.visitor);
    EXPECT_EQ(game.ComputerManages[2], c.home);
    EXPECT_EQ(game.PlayDelay, c.delay);
    EXPECT_EQ(settings.ColorScheme, c.scheme);
    EXPECT_EQ(settings.SoundEffectsOn, c.sound);
    EXPECT_EQ(settings.SpokenCommentaryOn, c.voice);
    EXPECT_EQ(settings.PauseAfterGame, c.pauseGame);
    EXPECT_EQ(photos.ChangeBackground, "N");
  }
}

TEST_F(QuickPlayTest, FieldsAreEnabledByTheRun) {
  struct Case {
    const char* mode;
    const char* statFile;
    const char* filterTeam;
    int rows, cols;
    bool computerBoth;
    long delay;
    int quick, background, focus, pauseGame, pauseDate;
  } cases[] = {
      {"T", "", "", 25, 80, true, 2, 1, -1, -1, 1, -1},
      {"M", "SEASON", "", 25, 80, false, 3, 1, -1, 1, -1, -1},
      {"S", "SEASON", "", 35, 102, true, 0, -1, 1, 1, 1, 1},
      {"S", "", "CINDER", 35, 102, true, 1, 1, 1, -1, 1, -1},
      {"E", "", "", 44, 102, true, 0, -1, 1, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Reset(c.rows, c.cols);
    frame.ModeLetter = c.mode;
    settings.StatFileBase = c.statFile;
    testing_support::FilterShippedSchedule(device, "", c.filterTeam);  // the filter's own dialog
    game.ComputerManages[1] = game.ComputerManages[2] = c.computerBoth;
    game.PlayDelay = c.delay;
    Load();
    EXPECT_EQ(form.Widths[1], c.quick);
    EXPECT_EQ(form.Widths[7], c.background);
    EXPECT_EQ(form.Widths[10], c.focus);
    EXPECT_EQ(form.Widths[11], c.pauseGame);
    EXPECT_EQ(form.Widths[12], c.pauseDate);
    EXPECT_EQ(form.Widths[2], 0);  // the heading has no input
    EXPECT_EQ(form.Prompts[9].size(), 28u);
    EXPECT_EQ(form.InputRows[5], screen.ScreenTop + 12);
    EXPECT_EQ(form.InputCols[5], screen.ScreenLeft + 52);
  }
}

TEST_F(QuickPlayTest, WithoutDelayAndBothComputerManagedItOpensAtTheVisitor) {
  game.PlayDelay = 0;
  // The first answer goes to the visitor: a person takes the visitors over
  // and a delay is given.
  Run("NY5");
  EXPECT_FALSE(game.ComputerManages[1]);
  EXPECT_TRUE(game.ComputerManages[2]);
  EXPECT_EQ(game.PlayDelay, 5);
}

TEST_F(QuickPlayTest, NoDelayForAPersonsTeamIsRefusedAndSoundIsAlreadyOff) {
  for (char c : std::string("NNY0")) device.Key(c);
  device.Key(KEY_ESC);
  device.Key('4');  // back on the delay field
  device.Key(KEY_ESC);
  Load();
  QuickPlayOptions(fields, form);
  EXPECT_EQ(device.Appearances(" Delay cannot be 0 if either AutoManager = N "), 1);
  EXPECT_FALSE(game.ComputerManages[1]);
  EXPECT_EQ(game.PlayDelay, 4);
  // The sound was set to "N" by the refused try and stays so.
  EXPECT_FALSE(settings.SoundEffectsOn);
}

TEST_F(QuickPlayTest, ColourSchemeOutOfRangeIsRefused) {
  for (const char* scheme : {"0", "7", "8", "9"}) {
    SCOPED_TRACE(scheme);
    SetUp();
    device.ClearPresented();
    for (char c : std::string("NYY2") + scheme) device.Key(c);
    device.Key(KEY_ESC);
    device.Key('3');  // back on the scheme field
    device.Key(KEY_ESC);
    Load();
    QuickPlayOptions(fields, form);
    EXPECT_EQ(device.Appearances(" Color Scheme out of range [1-6]"), 1);
    EXPECT_EQ(settings.ColorScheme, 3);
  }
}

TEST_F(QuickPlayTest, AYesNoAnswerOtherThanYOrNBeepsAndStaysOnTheField) {
  // "X" for the sound: refused with a beep, then answered.
  for (char c : std::string("NYY25X")) device.Key(c);
  device.Key(KEY_ESC);
  device.Key('N');
  device.Key(KEY_ESC);
  Load();
  QuickPlayOptions(fields, form);
  EXPECT_GE(device.BellCount(), 1);
  EXPECT_FALSE(settings.SoundEffectsOn);
}

TEST_F(QuickPlayTest, ADisabledFieldHoldingAnotherTextDoesNotHoldTheUserInTheForm) {
  // "/FOC:" can leave any text in the focusing option; without a statistics
  // file its field is disabled and the user could never change it.
  settings.PerformanceFocus = "MAYBE";
  settings.PauseAfterDate = "?";
  Run("");
  EXPECT_EQ(settings.PerformanceFocus, "MAYBE");
  EXPECT_EQ(settings.PauseAfterDate, "?");
}

TEST_F(QuickPlayTest, ThePitchInputOpensTheDialogThroughItsHooks) {
  pitchInput = PitchInputState{};
  ConnectQuickPlayDialog();
  ASSERT_TRUE(pitchInput.LoadQuickPlayForm);
  ASSERT_TRUE(pitchInput.QuickPlayOptions);
  EXPECT_EQ(pitchInput.LoadQuickPlayForm(), 12);
  device.Key('Y');  // quick play
  device.Key(KEY_ESC);
  pitchInput.QuickPlayOptions();
  EXPECT_EQ(game.PlayDelay, 0);
  EXPECT_FALSE(settings.SoundEffectsOn);
  pitchInput = PitchInputState{};
}

}  // namespace
