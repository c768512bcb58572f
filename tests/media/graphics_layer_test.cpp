// The picture layer over the console text: pictures of each format decoded
// and turned into cells, the text holes on the memory console (what a person
// sees), the caption, damaged files, and the terminal that cannot show
// pictures.
#include "media/graphics_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "media/photos.h"
#include "platform/palette.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/photo_fixture.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

using testing_support::Rgb;

// Sky above, grass below: a picture with two clear halves.
Rgb SkyAndGrass(int, int y) {
  return y < 8 ? Rgb{90, 150, 230} : Rgb{30, 140, 40};
}

class GraphicsLayerTest : public PhotoFixture {
 protected:
  // The game's photograph at 44 x 102, found in the photograph list.
  void ShowPark(const std::string& name, const std::string& bytes) {
    Reset(44, 102);
    home_.Write(name, bytes);
    home_.Write("STADIUM.TXT", name + "\r\n");
    photos.CurrentPhoto = home_.Path(name);
    FindStadiumLine();
    ShowStadiumPhoto();
    GfxWindowCmd5();
  }
  bool PictureAt(int row, int col) const { return device.ShownPicture(row, col).shown; }
};

struct FormatCase {
  const char* name;
  std::string bytes;
  int width, height;
};

TEST_F(GraphicsLayerTest, EveryFormatDecodesAndBecomesCells) {
  const FormatCase cases[] = {
      {"park.bmp", testing_support::Bmp24(16, 16, SkyAndGrass), 16, 16},
      {"grey.bmp", testing_support::Bmp8(10, 6, [](int x, int) { return Rgb{uint8_t(x * 25)}; }), 10, 6},
      {"park.png", testing_support::Png(16, 16, SkyAndGrass), 16, 16},
      {"grey.jpg", testing_support::GreyJpeg8x8(), 8, 8},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.name);
    home_.Write(c.name, c.bytes);
    PicturePixels pixels;
    std::string reason;
    ASSERT_TRUE(DecodePicture(home_.Path(c.name), pixels, reason)) << reason;
    EXPECT_EQ(pixels.width, c.width);
    EXPECT_EQ(pixels.height, c.height);
    const PictureCells cells = PixelsToCells(pixels, 12, 5);
    ASSERT_EQ(cells.cells.size(), 60u);
    for (const auto& cell : cells.cells) EXPECT_TRUE(cell.shown);
  }
  // Sky blue on top, grass green below: the colours come through.
  PicturePixels pixels;
  std::string reason;
  ASSERT_TRUE(DecodePicture(home_.Path("park.png"), pixels, reason));
  const PictureCells cells = PixelsToCells(pixels, 4, 4);
  int r, g, b;
  platform::PaletteRgb(cells.cells[0].bg, r, g, b);
  EXPECT_GT(b, g);
  platform::PaletteRgb(cells.cells[15].bg, r, g, b);
  EXPECT_GT(g, b);
  EXPECT_GT(g, r);
}

TEST_F(GraphicsLayerTest, HolesLetTheTextThroughUntilFilled) {
  ShowPark("PARK.PNG", testing_support::Png(32, 32, SkyAndGrass));
  ASSERT_TRUE(screen.GraphicsOn);
  PrintAt(20, 30, "Readable through the hole", colors.TextColor);
  FlushScreen();
  // The picture covers the area below the top rows; the text is under it.
  EXPECT_TRUE(PictureAt(20, 30));
  EXPECT_FALSE(PictureAt(5, 30));
  EXPECT_FALSE(PictureAt(44, 30));
  EXPECT_EQ(device.ShownRow(20).find("Readable"), std::string::npos);
  OpenTextHole(3, 20, 30, 20, 54);
  FlushScreen();
  EXPECT_EQ(device.ShownRow(20).substr(29, 25), "Readable through the hole");
  EXPECT_TRUE(PictureAt(20, 29));
  EXPECT_TRUE(PictureAt(21, 30));
  // Filled again: the picture is back over it.
  CloseTextHole(3);
  FlushScreen();
  EXPECT_EQ(device.ShownRow(20).find("Readable"), std::string::npos);
  EXPECT_TRUE(PictureAt(20, 30));
  // Two holes over the same cells: filling one leaves the other's open.
  OpenTextHole(4, 20, 30, 20, 54);
  OpenTextHole(5, 19, 40, 21, 60);
  CloseTextHole(5);
  FlushScreen();
  EXPECT_EQ(device.ShownRow(20).substr(29, 25), "Readable through the hole");
  EXPECT_TRUE(PictureAt(20, 55));
  EXPECT_TRUE(PictureAt(19, 45));
}

TEST_F(GraphicsLayerTest, HolesAreClampedAndOpenedOnce) {
  ShowPark("PARK.BMP", testing_support::Bmp24(16, 16, SkyAndGrass));
  ASSERT_TRUE(screen.GraphicsOn);
  // Rows wholly above row 6 become row 6; below the last area row, rows - 1.
  OpenTextHole(5, 2, 10, 4, 20);
  OpenTextHole(6, 40, 1, 50, 200);
  FlushScreen();
  EXPECT_FALSE(PictureAt(6, 10));
  EXPECT_FALSE(PictureAt(6, 20));
  EXPECT_TRUE(PictureAt(7, 10));
  EXPECT_FALSE(PictureAt(43, 1));
  EXPECT_FALSE(PictureAt(43, 102));
  EXPECT_EQ(graphicsKit.Holes[5].top, 6);
  EXPECT_EQ(graphicsKit.Holes[6].bottom, 43);
  // Opened again elsewhere while open: nothing changes.
  graphicsKit.Recording = true;
  OpenTextHole(5, 30, 30, 31, 60);
  EXPECT_TRUE(graphicsKit.Calls.empty());
  FlushScreen();
  EXPECT_TRUE(PictureAt(30, 40));
}

TEST_F(GraphicsLayerTest, CaptionIsWrittenOnThePicture) {
  Reset(44, 102);
  const std::string line =
      std::string("LAKE.PNG") + std::string(12, ' ') + "   -75   -35    40    -7    14  " +
      "LAKEPORT HARBOR FIELD      " + "OUR OWN CAMERA      " + "EVENING GAME";
  home_.Write("LAKE.PNG", testing_support::Png(20, 20, SkyAndGrass));
  home_.Write("STADIUM.TXT", line + "\r\n");
  // The list names the file without its folder: the game runs in the home
  // folder.
  photos.CurrentPhoto = "LAKE.PNG";
  const std::string saved = std::filesystem::current_path();
  std::filesystem::current_path(home_.path());
  FindStadiumLine();
  ShowStadiumPhoto();
  GfxWindowCmd5();
  FlushScreen();
  std::filesystem::current_path(saved);
  ASSERT_TRUE(screen.GraphicsOn);
  // y = RowToPixel(38, 38) - 1 of the 38 rows under the top five: the
  // last of them, row 43; x = ColToPixel(2, 102): column 2.
  EXPECT_EQ(device.ShownRow(43).substr(1, 14), "Photo credit: ");
  EXPECT_TRUE(PictureAt(43, 2));
  EXPECT_NE(device.ShownRow(43).find("LAKEPORT HARBOR FIELD - OUR OWN CAMERA:  EVENING GAME"),
            std::string::npos);
}

TEST_F(GraphicsLayerTest, PictureIsConvertedOncePerShowing) {
  ShowPark("PARK.PNG", testing_support::Png(32, 32, SkyAndGrass));
  EXPECT_EQ(graphicsKit.Conversions, 1);
  for (int i = 0; i < 20; ++i) {
    OpenTextHole(7, 10 + i, 10, 10 + i, 30);
    PrintAt(10 + i, 10, "pitch", colors.TextColor);
    FlushScreen();
    CloseTextHole(7);
    GfxRefreshWindow();
    FlushScreen();
  }
  EXPECT_EQ(graphicsKit.Conversions, 1);
  // The same photograph again (the picker, the next game): no new work.
  ShowStadiumPhoto();
  EXPECT_EQ(graphicsKit.Conversions, 1);
}

TEST_F(GraphicsLayerTest, HiddenLayerAndGraphicsOffShowTheText) {
  ShowPark("PARK.PNG", testing_support::Png(32, 32, SkyAndGrass));
  PrintAt(20, 10, "Under the picture", colors.TextColor);
  GfxWindowCmd0();
  FlushScreen();
  EXPECT_EQ(device.ShownPictureCells(), 0);
  EXPECT_EQ(device.ShownRow(20).substr(9, 17), "Under the picture");
  GfxWindowCmd5();
  FlushScreen();
  EXPECT_GT(device.ShownPictureCells(), 30 * 100);
  screen.GraphicsOn = false;
  FlushScreen();
  EXPECT_EQ(device.ShownPictureCells(), 0);
}

struct DamagedCase {
  const char* name;
  std::string bytes;  // empty: a folder of that name
};

TEST_F(GraphicsLayerTest, DamagedPicturesSwitchTheGraphicsOff) {
  const std::string png = testing_support::Png(16, 16, SkyAndGrass);
  // A PNG header that claims a picture of 60000 x 60000 pixels.
  std::string huge = png;
  huge[16] = huge[20] = 0;
  huge[17] = huge[21] = static_cast<char>(0xEA);
  huge[18] = huge[22] = 0x60;
  huge[19] = huge[23] = 0;
  const DamagedCase cases[] = {
      {"TRUNC.PNG", png.substr(0, png.size() / 2)},
      {"NOISE.JPG", std::string(300, '\x5A')},
      {"EMPTY.GIF", ""},
      {"HUGE.PNG", huge},
      {"TEXT.BMP", "BM this is a letter, not a picture"},
      {"FOLDER.PNG", std::string()},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(44, 102);
    graphicsKit = GraphicsKitState{};
    if (std::string(c.name) == "FOLDER.PNG")
      home_.MakeFolder(c.name);
    else
      home_.Write(c.name, c.bytes);
    photos.CurrentPhoto = home_.Path(c.name);
    FindStadiumLine();
    ASSERT_TRUE(screen.GraphicsOn);
    ShowStadiumPhoto();
    EXPECT_FALSE(screen.GraphicsOn);
    EXPECT_TRUE(photos.PhotoMissing);
    EXPECT_EQ(photos.Camera(), CameraWithoutGraphics);
    FlushScreen();
    EXPECT_EQ(device.ShownPictureCells(), 0);
    // As the field photograph: nothing is drawn.
    settings.FieldPhoto = home_.Path(c.name);
    screen.GraphicsOn = true;
    graphicsKit.Recording = true;
    ShowFieldPhoto();
    EXPECT_TRUE(graphicsKit.Calls.empty());
    screen.GraphicsOn = false;
  }
}

TEST_F(GraphicsLayerTest, NoGraphicsOnATerminalThatCannotShowPictures) {
  Reset(44, 102);
  device.SetShowsPictures(false);
  home_.Write("PARK.PNG", testing_support::Png(8, 8, SkyAndGrass));
  photos.CurrentPhoto = home_.Path("PARK.PNG");
  FindStadiumLine();
  EXPECT_FALSE(screen.GraphicsOn);
  ShowStadiumPhoto();
  EXPECT_EQ(photos.Camera(), CameraWithoutGraphics);
}

}  // namespace
