// Every pop-up window over the game's photograph opens a text hole of its
// own: a person sees its text while it waits for a key (on the memory
// console, which records the screen with the picture composed over the
// text), and the picture covers the place again once it is closed. A window
// that forgot its hole would be hidden under the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/windows.h"
#include "game/end_of_game.h"
#include "game/next_game.h"
#include "manager/bullpen.h"
#include "manager/pinch.h"
#include "manager_fixture.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "shell/preferences.h"
#include "stats/highlights.h"
#include "stats/report_options.h"
#include "stats/score_card.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

struct PopupCase {
  const char* name;
  std::function<void(platform::MemoryDevice&)> script;  // the keys a person presses
  std::function<void()> open;                           // the road that opens it
  const char* text;                                      // a line of the window
  int row, col;                                          // a cell of the window
};

class PopupsOverPhotoTest : public ManagerFixture {
 public:
  void SetUp() override {
    ManagerFixture::SetUp();
    Reset(44, 102);
    ComputeLayoutOrigin();
    photos = PhotoState{};
    graphicsKit = GraphicsKitState{};
    game.ComputerManages[1] = game.ComputerManages[2] = false;
    folder_.Write("PARK.PNG", testing_support::Png(32, 24, [](int, int y) {
                    return testing_support::Rgb{40, static_cast<uint8_t>(100 + 4 * y), 50};
                  }));
    settings.WritePath = folder_.Path("") + "/";
    ShowPark();
  }
  // The game's photograph behind the game screen, as the set-up shows it.
  void ShowPark() {
    photos.CurrentPhoto = folder_.Path("PARK.PNG");
    FindStadiumLine();
    ShowStadiumPhoto();
    GfxWindowCmd5();
  }
  // Whether a person saw the text on any screen the program presented.
  bool Seen(const std::string& text) const { return device.Appearances(text) > 0; }
  void TearDown() override {
    screen.GraphicsOn = false;
    graphicsKit = GraphicsKitState{};
    ManagerFixture::TearDown();
  }
  testing_support::TempFolder folder_;
};

TEST_F(PopupsOverPhotoTest, EveryPopupIsReadableOverThePicture) {
  const int t = 10, l = 11;  // the layout origin at 44 x 102
  const PopupCase cases[] = {
      {"bullpen", [](auto& d) { d.Key(KEY_ESC); },
       [] {
         long pitcher = 0;
         Bullpen(pitcher, 2, 0, false);
       },
       "Name              L/R   W  L  S  G  St   Inn  Hits   BB  SO  ERA", t + 8, l + 20},
      {"pinch hitter", [](auto& d) { d.Key(KEY_ESC); },
       [] {
         long slot = 0;
         PinchH(slot);
       },
       "Name              P  AB HIT  2B 3B  HR RBI", t + 7, l + 20},
      {"pinch runner: the bases", [](auto& d) { d.Key(KEY_ESC); },
       [] {
         game.RunnerOnFirst = 3;
         game.RunnerOnThird = 5;
         long slot = 0, runner = 0;
         PinchR(slot, runner);
       },
       "The Baserunners are:", t + 4, l + 30},
      {"pinch runner: the bench", [](auto& d) { d.Type("1\r"); d.Key(KEY_ESC); },
       [] {
         game.RunnerOnFirst = 3;
         game.RunnerOnThird = 5;
         long slot = 0, runner = 0;
         PinchR(slot, runner);
       },
       "Name              P  AB HIT  2B 3B  HR RBI", t + 12, l + 20},
      {"message window", [](auto& d) { d.Key(KEY_ENTER); },
       [] { ShowMessageWindow("The bullpen phone is ringing."); }, "The bullpen phone is ringing.",
       t + 11, l + 12},
      {"message box", [](auto& d) { d.Key(KEY_ENTER); },
       [] {
         int key = 0;
         PopupMessage(t + 18, l + 12, " He's not quite warm yet! ", colors.MessageBoxColor, 0, key);
       },
       " He's not quite warm yet! ", t + 18, l + 14},
      {"score card", [](auto& d) { d.Key(KEY_ESC); }, [] { ShowScoreCard(); }, "Score Card", 20,
       30},
      {"report options", [](auto& d) { d.KeyCode(KEY_F3); }, [] { StatReportOptions(); },
       "Statistics Report Options", t + 14, l + 30},
      {"play again", [](auto& d) { d.KeyCode(KEY_F3); },
       [] {
         FormArrays form;
         int key = 0, fields = 0;
         AskPlayAgain(key, fields, form);
       },
       "Play again with same teams? [y/N]", t + 20, l + 30},
      // Last: the answer resets the run.
      {"return to the main menu", [](auto& d) { d.Type("y"); }, [] { AskReturnToMainMenu(); },
       " Return to Main Menu? [y/N]", t + 17, l + 30},
  };
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.name);
    game.RunnerOnFirst = game.RunnerOnThird = 0;
    c.script(device);
    const size_t waitsBefore = device.WaitCount();
    c.open();
    ASSERT_GT(device.WaitCount(), waitsBefore);
    // The screen a person looked at when pressing the last key.
    const size_t wait = device.WaitCount() - 1;
    bool seen = false;
    for (int r = 1; r <= 44 && !seen; ++r)
      seen = device.WaitRow(wait, r).find(c.text) != std::string::npos;
    EXPECT_TRUE(seen) << "\"" << c.text << "\" is under the picture";
    // Closed: the picture is back over the window's place.
    FlushScreen();
    EXPECT_TRUE(device.ShownPicture(c.row, c.col).shown);
    for (long h = 1; h <= TextHoleCount; ++h) EXPECT_EQ(photos.TextHoleState[h], 0) << h;
  }
}

TEST_F(PopupsOverPhotoTest, MainMenuOverTheFieldPhotograph) {
  settings.FieldPhoto = photos.CurrentPhoto;
  frame.FromTitleScreen = false;
  device.Key(KEY_ESC);
  frame.ModeLetter = MainMenu();
  EXPECT_EQ(frame.ModeLetter, "Q");
  bool seen = false;
  for (int r = 1; r <= 44 && !seen; ++r)
    seen = device.WaitRow(0, r).find("Manual [Single Game] Mode") != std::string::npos;
  EXPECT_TRUE(seen);
}

// The questions and notes after a game: the end screen asks its questions
// over the game's photograph, and what it shows for a moment can be read.
TEST_F(PopupsOverPhotoTest, QuestionsAfterAGameAreReadableOverThePicture) {
  struct AfterGameCase {
    const char* name;
    std::function<void()> prepare;
    std::function<void(platform::MemoryDevice&)> script;
    const char* text;
  };
  const AfterGameCase cases[] = {
      {"continue the run",
       [] {
         settings.GamesToPlay = 3;
         frame.UserManagedGame = true;
       },
       [](auto& d) {
         d.Key(KEY_ESC);
         d.Type("n");
       },
       " Want to continue the Simulation? [Y/n]"},
      {"play again", [] { settings.GamesToPlay = 0; },
       [](auto& d) {
         d.Type(" n");
         d.Key(KEY_ESC);
       },
       "Play again with same teams? [y/N]"},
      {"no statistics file", [] { settings.GamesToPlay = 0; },
       [](auto& d) {
         d.Type("S n");
         d.Key(KEY_ESC);
       },
       " You didn't specify a statistics file during setup. "},
  };
  for (const AfterGameCase& c : cases) {
    SCOPED_TRACE(c.name);
    frame = FrameState{};
    settings.SoundEffectsOn = false;
    game.WinningTeam = 1;
    ShowPark();
    device.ClearPresented();
    c.prepare();
    c.script(device);
    EXPECT_EQ(NextGameStep(), NextStep::MainMenuLoop);
    EXPECT_TRUE(Seen(c.text)) << "\"" << c.text << "\" is under the picture";
    EXPECT_TRUE(Seen("That's the ballgame!"));
  }
}

// The StarBox note after a game with a highlight is shown for a moment over
// the photograph, and the picture covers its place again.
TEST_F(PopupsOverPhotoTest, StarBoxNoteIsReadableOverThePicture) {
  settings.StarBoxFile = "STARBOX.TXT";
  game.PlayDelay = 1;
  game.GameHits(1, 1) = 5;  // a five-hit game: a highlight
  device.ClearPresented();
  EndOfGame();
  EXPECT_TRUE(Seen("The Box Score will be saved in STARBOX.TXT"));
  FlushScreen();
  EXPECT_TRUE(device.ShownPicture(12, 30).shown);
  EXPECT_EQ(photos.TextHoleState[30], 0);
}

// After a game the main menu stands on the field photograph with the field
// photograph's own caption, not on the last game's park with its caption;
// without a field photograph it shows no picture at all.
TEST_F(PopupsOverPhotoTest, MainMenuAfterAGameShowsTheFieldPhotographOrNone) {
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(folder_.Path(""));
  startup.HomeFolder = folder_.Path("");  // where the photograph list is
  folder_.Write("FIELD.PNG", testing_support::Png(32, 24, [](int x, int) {
                  return testing_support::Rgb{static_cast<uint8_t>(100 + 4 * x), 60, 40};
                }));
  auto line = [](const std::string& name, const std::string& caption) {
    std::string l = name;
    l.resize(20, ' ');
    l += "  -100     0    70   -10     0  ";
    return l + caption;
  };
  folder_.Write(
      "STADIUM.TXT",
      line("PARK.PNG", "GREEN PARK, SOMEWHERE      DRAWN BY HAND       EVENING") + "\r\n" +
          line("FIELD.PNG", "THE FIELD                  DRAWN BY HAND       MORNING") + "\r\n");
  struct MenuCase {
    const char* name;
    const char* fieldPhoto;
    bool picture;
    const char* caption;  // on the last row, "" for none
  };
  const MenuCase cases[] = {
      {"field photograph", "FIELD.PNG", true, "Photo credit:  THE FIELD - DRAWN BY HAND:  MORNING"},
      {"none", "", false, ""},
      {"a missing file", "GONE.PNG", false, ""},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.FieldPhoto = c.fieldPhoto;
    // The game's park behind the game screen.
    photos.CurrentPhoto = "PARK.PNG";
    FindStadiumLine();
    ShowStadiumPhoto();
    GfxWindowCmd5();
    ASSERT_TRUE(screen.GraphicsOn);
    ASSERT_EQ(photos.PhotoCredit, "GREEN PARK, SOMEWHERE - DRAWN BY HAND:  EVENING");
    ResetRun();
    EXPECT_EQ(photos.CurrentPhoto, c.fieldPhoto);
    frame.FromTitleScreen = false;
    // The person looks at the menu (and types nothing).
    EXPECT_THROW(MainMenuLoop(), platform::InputScriptExhausted);
    const size_t wait = device.WaitCount() - 1;
    bool seen = false;
    for (int r = 1; r <= 44 && !seen; ++r)
      seen = device.WaitRow(wait, r).find("Manual [Single Game] Mode") != std::string::npos;
    EXPECT_TRUE(seen);
    // A corner of the screen outside the menu window.
    EXPECT_EQ(device.ShownPicture(3, 3).shown, c.picture);
    EXPECT_EQ(device.WaitRow(wait, 43).find("GREEN PARK"), std::string::npos);
    if (*c.caption) {
      EXPECT_NE(device.WaitRow(wait, 43).find(c.caption), std::string::npos)
          << device.WaitRow(wait, 43);
    }
    screen.GraphicsOn = true;
  }
  std::filesystem::current_path(saved);
}

}  // namespace
