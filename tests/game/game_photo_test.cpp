// The game screen over the home team's photograph, with the shipped teams in
// the shipped home folder: the team file names the park and the logo, the
// screen shows the picture on the field with the logos above the line-up
// panels and every panel readable, and the picker changes the photograph in
// the middle of the game (camera, picture and the fielders' places with it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/field_diagram.h"
#include "game/game_fixture.h"
#include "game/game_screen.h"
#include "game/player_panels.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/palette.h"
#include "text/format.h"

namespace {

class GamePhotoTest : public GameFixture {
 protected:
  void SetUp() override {
    savedFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(VELLAMORE_HOME_DATA);
    GameFixture::SetUp();
    photos = PhotoState{};
    graphicsKit = GraphicsKitState{};
    SetUpGameOnScreen(44, 102);
    fieldDiagram = FieldDiagramState{};
    playerPanels = PlayerPanelState{};
    StartFirstInning();
    // The game's photograph as the set-up shows it.
    FindStadiumLine();
    ShowStadiumPhoto();
    RedrawGameScreen();
    FlushScreen();
  }
  void TearDown() override {
    screen.GraphicsOn = false;
    graphicsKit = GraphicsKitState{};
    std::filesystem::current_path(savedFolder_);
    GameFixture::TearDown();
  }
  // The reddest picture cell of a rectangle: how far its red stands above
  // its green and blue.
  int Redness(int top, int left, int bottom, int right) const {
    int best = -255;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) {
        const platform::PictureCell cell = device.ShownPicture(r, c);
        if (!cell.shown) continue;
        for (int index : {cell.fg, cell.bg}) {
          int red, green, blue;
          platform::PaletteRgb(index, red, green, blue);
          best = std::max(best, red - std::max(green, blue));
        }
      }
    return best;
  }
  std::filesystem::path savedFolder_;
};

TEST_F(GamePhotoTest, GameScreenStandsOnTheHomeParkWithBothLogos) {
  ASSERT_TRUE(screen.GraphicsOn);
  EXPECT_EQ(photos.CurrentPhoto, "HARBOR.PNG");
  EXPECT_EQ(photos.PhotoCredit, "HARBOR FIELD, LAKEPORT - VLM ART:  EVENING GAME");
  // The field is picture; the panels and the team names are text.
  EXPECT_TRUE(device.ShownPicture(20, 51).shown);
  EXPECT_NE(device.ShownRow(33).find("CF Marshton   L"), std::string::npos);
  EXPECT_NE(device.ShownRow(33).find("CF Stancombe  L"), std::string::npos);
  EXPECT_EQ(device.ShownRow(30).substr(3, 12), "19Cinder Bay");
  // The visitors' red badge above their panel (columns 4 on, rows 25 to
  // 28); nothing as red on the home side, whose badge is blue.
  EXPECT_GT(Redness(25, 4, 28, 13), 100);
  EXPECT_LT(Redness(25, 87, 28, 96), 60);
  // The caption on the last picture row.
  EXPECT_NE(device.ShownRow(43).find("Photo credit: HARBOR FIELD"), std::string::npos);
}

TEST_F(GamePhotoTest, PickerChangesThePhotographDuringTheGame) {
  const platform::PictureCell skyBefore = device.ShownPicture(7, 51);
  // The list: --NONE--, HARBOR, PRAIRIE, GRANITE, SUMMIT, FIELD.
  for (int i = 0; i < 4; ++i) device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_ENTER);
  PickStadiumPhoto();
  FlushScreen();
  EXPECT_EQ(photos.CurrentPhoto, "SUMMIT.PNG");
  EXPECT_EQ(photos.Camera(), (CameraValues{-120, 0, 110, -18, 0}));
  ASSERT_TRUE(screen.GraphicsOn);
  EXPECT_NE(device.ShownPicture(7, 51), skyBefore);
  // The centre fielder's label stands where the new camera puts him.
  long row = 0, col = 0;
  DefCoordinates(8, row, col);
  const std::string centre =
      LastName(Player(SlotOfPosition(8), game.TeamInField).PlayerName).substr(0, 11);
  EXPECT_EQ(device.ShownRow(static_cast<int>(row)).find(TrimRight(centre)),
            static_cast<size_t>(col - 1))
      << device.ShownRow(static_cast<int>(row));
}

// On every shipped photograph, at both console heights that show pictures,
// the fielders' names stand clear of the two logos: each logo is picture in
// every cell it covers, and it stays above its team's name.
TEST_F(GamePhotoTest, FieldersNamesLeaveTheLogosWhole) {
  std::vector<std::string> list;
  long count = 0;
  LoadStadiumList(list, count);
  ASSERT_GT(count, 1);
  for (int rows : {35, 44}) {
    for (long e = 2; e <= count; ++e) {
      const std::string photo = TrimRight(list[static_cast<size_t>(e)].substr(0, 20));
      SCOPED_TRACE(photo + " at " + std::to_string(rows) + " rows");
      SetUpGameOnScreen(rows, 102);
      StartFirstInning();
      photos.CurrentPhoto = photo;
      FindStadiumLine();
      ShowStadiumPhoto();
      ASSERT_TRUE(screen.GraphicsOn);
      RedrawGameScreen();
      FlushScreen();
      for (long t = 1; t <= 2; ++t) {
        const CellRect logo = TeamLogoCells(t);
        EXPECT_LT(logo.Bottom, rows - 14) << t;
        for (long r = logo.Top; r <= logo.Bottom; ++r)
          for (long c = logo.Left; c <= logo.Right; ++c)
            EXPECT_TRUE(device.ShownPicture(static_cast<int>(r), static_cast<int>(c)).shown)
                << "team " << t << " at " << r << "," << c << ": "
                << device.ShownRow(static_cast<int>(r));
      }
    }
  }
}

}  // namespace
