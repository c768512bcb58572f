// The photograph list "STADIUM.TXT", the camera values it gives the field
// diagram, the picker, the cell-to-graphics mapping and the text holes (over
// the graphics stand-in, which records its calls).
#include "media/photos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/graphics_kit.h"
#include "media/picture.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/photo_fixture.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// A photograph line: the name in 20 columns, the five camera fields of six
// columns, two blanks, then the caption parts at columns 53, 80 and 100.
std::string PhotoLine(const std::string& name, const std::string& camera,
                      const std::string& part1 = "", const std::string& part2 = "",
                      const std::string& part3 = "") {
  std::string line = LeftJustify(name, 20) + camera;
  if (part1.empty() && part2.empty() && part3.empty()) return line;
  line =
      LeftJustify(line, 52) + LeftJustify(part1, 26) + " " + LeftJustify(part2, 19) + " " + part3;
  return line;
}

class PhotosTest : public PhotoFixture {
 protected:
  static CameraValues Camera() { return photos.Camera(); }
};

TEST_F(PhotosTest, KeyedLineIgnoresCaseTrailingBlanksAndComments) {
  WriteList({"* park1.jpg is only mentioned in a comment",
             LeftJustify("park1.jpg", 20) + std::string(30, 'x') + "   ", "Other.bmp  "});
  const std::string path = StadiumListPath();
  EXPECT_EQ(FindKeyedLine(path, "PARK1.JPG  ", 1, 20),
            "PARK1.JPG           " + std::string(30, 'X'));
  EXPECT_EQ(FindKeyedLine(path, "other.BMP", 1, 20), "OTHER.BMP");
  EXPECT_EQ(FindKeyedLine(path, "missing.jpg", 1, 20), "1");
  EXPECT_EQ(FindKeyedLine(home_.Path("nothing.txt"), "park1.jpg", 1, 20), "0");
}

struct StadiumCase {
  const char* name;
  const char* photo;
  CameraValues camera;
  const char* credit;
};

class StadiumLineTest : public PhotosTest, public ::testing::WithParamInterface<StadiumCase> {};

TEST_P(StadiumLineTest, CameraAndCaption) {
  const StadiumCase& c = GetParam();
  WriteList({"* photographs",
             PhotoLine("bayside.jpg", "  -120    10    65   -12     3", "Bayside Park",
                       "North stand", "Photo by the club"),
             // 46 characters: the pan is read from columns 45-46 alone.
             PhotoLine("short46.jpg", "   -90  12.5  55.5 -12.5") + "14",
             // 45 characters: too short for a camera.
             PhotoLine("short45.jpg", "   -90    12    55   -12") + "1", "tiny.jpg"});
  photos.CurrentPhoto = c.photo;
  FindStadiumLine();
  EXPECT_EQ(Camera(), c.camera);
  EXPECT_EQ(photos.PhotoCredit, c.credit);
  EXPECT_FALSE(screen.GraphicsOn);  // this build shows no photographs
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StadiumLineTest,
    ::testing::Values(StadiumCase{"FullLine",
                                  "BAYSIDE.JPG",
                                  {-120, 10, 65, -12, 3},
                                  "BAYSIDE PARK - NORTH STAND:  PHOTO BY THE CLUB"},
                      StadiumCase{
                          "FortySixCharacters", "short46.jpg", {-90, 12, 56, -12, 14}, " - :  "},
                      StadiumCase{"FortyFiveCharacters", "short45.jpg", {-100, 0, 70, -10, 0}, ""},
                      StadiumCase{"NameOnly", "tiny.jpg", {-100, 0, 70, -10, 0}, ""},
                      StadiumCase{"NoLine", "elsewhere.jpg", {-75, -35, 40, -7, 14}, ""}),
    [](const auto& lineInfo) { return std::string(lineInfo.param.name); });

TEST_F(PhotosTest, WithoutAListTheDefaultCamera) {
  photos.CurrentPhoto = "bayside.jpg";
  FindStadiumLine();
  EXPECT_EQ(Camera(), CameraWithoutLine);
  EXPECT_EQ(photos.PhotoCredit, "");
}

TEST_F(PhotosTest, ShippedListNamesTheShippedPhotographs) {
  startup.HomeFolder = VELLAMORE_HOME_DATA;
  std::vector<std::string> list;
  long count = 0;
  LoadStadiumList(list, count);
  // The four parks of the small league, the field photograph and a park for
  // each of the sixteen clubs.
  ASSERT_EQ(count, 22);
  EXPECT_EQ(list[1].substr(0, 9), "--NONE-- ");
  EXPECT_EQ(list[2].substr(0, 20) + list[2].substr(20, 35) + TrimRight(list[2].substr(55)),
            LeftJustify("HARBOR.PNG", 20) + LeftJustify("HARBOR FIELD, LAKEPORT, VLM ART", 35) +
                "EVENING GAME");
  // The picker shows caption parts 1 and 2 in 35 columns and part 3 after
  // them: every entry keeps a blank between them, so they never run together.
  for (long i = 2; i <= count; ++i) {
    const std::string& entry = list[static_cast<size_t>(i)];
    SCOPED_TRACE(entry);
    EXPECT_EQ(entry[54], ' ');
    EXPECT_NE(entry[55], ' ');
  }
  // Each photograph of the list has its camera and caption, and is a picture.
  for (long i = 2; i <= count; ++i) {
    photos.CurrentPhoto = TrimRight(list[static_cast<size_t>(i)].substr(0, 20));
    SCOPED_TRACE(photos.CurrentPhoto);
    FindStadiumLine();
    EXPECT_NE(photos.PhotoCredit.find(" - VLM ART:  "), std::string::npos);
    PicturePixels pixels;
    std::string reason;
    EXPECT_TRUE(DecodePicture(platform::JoinPath(VELLAMORE_HOME_DATA, photos.CurrentPhoto),
                              pixels, reason))
        << reason;
  }
}

TEST(CameraFieldTest, NumbersOfAPhotographLine) {
  EXPECT_EQ(CameraField("   -75"), -75);
  EXPECT_EQ(CameraField("  12.5"), 12);  // halves to the even neighbour
  EXPECT_EQ(CameraField("  13.5"), 14);
  EXPECT_EQ(CameraField("  +7x9"), 7);  // reading stops at the first other character
  EXPECT_EQ(CameraField("  abc "), 0);
  EXPECT_EQ(CameraField(""), 0);
  // Held within the 32-bit range rather than overflowing.
  EXPECT_EQ(CameraField("99999999999999"), 2147483647L);
  EXPECT_EQ(CameraField("-99999999999999"), -2147483647L);
}

TEST_F(PhotosTest, StadiumPhotoWithGraphicsOffTakesThePlainCamera) {
  photos.SetCamera({-120, 10, 65, -12, 3});
  photos.CurrentPhoto = "bayside.jpg";
  ShowStadiumPhoto();
  EXPECT_EQ(Camera(), CameraWithoutGraphics);
  EXPECT_FALSE(photos.PhotoMissing);
}

TEST_F(PhotosTest, MissingPhotographSwitchesGraphicsOff) {
  Reset(35, 102);
  screen.GraphicsOn = true;
  graphicsKit.Recording = true;
  OpenTextHole(4, 10, 10, 12, 40);
  photos.CurrentPhoto = home_.Path("gone.jpg");
  ShowStadiumPhoto();
  EXPECT_TRUE(photos.PhotoMissing);
  EXPECT_FALSE(screen.GraphicsOn);
  EXPECT_EQ(photos.TextHoleState[4], 0);
  EXPECT_EQ(Camera(), CameraWithoutGraphics);
  EXPECT_EQ(graphicsKit.Calls, (std::vector<std::string>{"GfxTextHole", "FillHole", "GfxWindow"}));
  // The file there: the picture is drawn under the top rows with its caption.
  home_.Write("here.bmp", testing_support::Bmp24(4, 4, [](int, int) {
                return testing_support::Rgb{0, 128, 0};
              }));
  photos.CurrentPhoto = home_.Path("here.bmp");
  screen.GraphicsOn = true;
  graphicsKit.Calls.clear();
  ShowStadiumPhoto();
  EXPECT_FALSE(photos.PhotoMissing);
  EXPECT_EQ(graphicsKit.Calls,
            (std::vector<std::string>{"ConsoleGfx", "GfxWindow", "BitmapParam", "StretchBitmap",
                                      "GfxFontName", "GfxFontSize", "DrawFrom", "DrawTextRow"}));
}

TEST_F(PhotosTest, TextHolesOpenAndCloseOnce) {
  Reset(35, 102);
  graphicsKit.Recording = true;
  // With graphics off nothing reaches the kit.
  OpenTextHole(3, 10, 10, 12, 40);
  CloseTextHole(3);
  EXPECT_TRUE(graphicsKit.Calls.empty());
  screen.GraphicsOn = true;
  OpenTextHole(3, 10, 10, 12, 40);
  OpenTextHole(3, 10, 10, 12, 40);  // already open
  EXPECT_EQ(photos.TextHoleState[3], -1);
  CloseTextHole(3);
  CloseTextHole(3);  // already closed
  EXPECT_EQ(photos.TextHoleState[3], 0);
  EXPECT_EQ(graphicsKit.Calls, (std::vector<std::string>{"GfxTextHole", "FillHole"}));
  // Rows above the picture are taken as row 6; a rectangle left empty by the
  // clamping opens nothing.
  OpenTextHole(1, 1, 2, 3, 20);
  EXPECT_EQ(photos.TextHoleState[1], -1);
  OpenTextHole(2, 1, 50, 3, 40);
  EXPECT_EQ(photos.TextHoleState[2], 0);
  OpenTextHole(33, 10, 10, 12, 40);  // no such hole
  EXPECT_EQ(graphicsKit.Calls.size(), 3u);
}

TEST_F(PhotosTest, KitFailuresAreShownAndRecorded) {
  Reset(35, 102);
  screen.GraphicsOn = true;
  graphicsKit.TextHoleResult = 1;
  device.Type("x");
  OpenTextHole(5, 10, 10, 12, 40);
  EXPECT_EQ(photos.TextHoleState[5], 0);
  EXPECT_EQ(Row(2, 50, 13), " Bad Hole: 5 ");
  graphicsKit.TextHoleResult = 0;
  OpenTextHole(5, 10, 10, 12, 40);
  graphicsKit.FillHoleResult = 1;
  device.Type("x");
  CloseTextHole(5);
  EXPECT_EQ(photos.TextHoleState[5], -1);
  EXPECT_EQ(Row(2, 50, 13), " Bad fill: 5 ");
}

TEST(PixelTest, CellsToGraphicsUnits) {
  EXPECT_EQ(RowToPixel(1, 29), 0);
  EXPECT_EQ(ColToPixel(1, 102), 0);
  EXPECT_EQ(ColToPixel(2, 102), 10);
  EXPECT_EQ(ColToPixel(102, 102), 1013);
  EXPECT_EQ(RowToPixel(29, 29), 494);
  EXPECT_EQ(RowToPixel(13, 44), 139);
}

// Regression: a list of more photographs than the picker holds used to be
// written past the end of its 200 entries.
TEST_F(PhotosTest, PickerListStopsAtTwoHundredEntries) {
  std::vector<std::string> lines{"* many photographs"};
  for (int i = 1; i <= 250; ++i)
    lines.push_back(PhotoLine("p" + std::to_string(i) + ".jpg", "  -100     0    70   -10     0",
                              "Part one " + std::to_string(i), "Part two",
                              "A third part longer than sixteen"));
  lines.push_back("");
  WriteList(lines);
  std::vector<std::string> list;
  long count = 0;
  LoadStadiumList(list, count);
  EXPECT_EQ(count, StadiumListLimit);
  ASSERT_EQ(list.size(), static_cast<size_t>(StadiumListLimit + 1));
  EXPECT_EQ(list[1].substr(0, 20), LeftJustify("--NONE--", 20));
  EXPECT_EQ(list[2].size(), static_cast<size_t>(StadiumEntryWidth));
  EXPECT_EQ(
      list[2].substr(0, 71),
      LeftJustify("P1.JPG", 20) + LeftJustify("PART ONE 1, PART TWO", 35) + "A THIRD PART LON");
  EXPECT_EQ(list[200].substr(0, 8), "P199.JPG");
}

TEST_F(PhotosTest, PickerDoesNothingOnSmallConsoles) {
  WriteList({PhotoLine("bayside.jpg", "  -120    10    65   -12     3", "A", "B", "C")});
  for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{25, 102}, {35, 80}}) {
    Reset(rows, cols);
    photos.CurrentPhoto = "old.jpg";
    PickStadiumPhoto();
    EXPECT_EQ(photos.CurrentPhoto, "old.jpg");
    EXPECT_EQ(device.WaitCount(), 0u);
  }
}

class PickerTest : public PhotosTest {
 protected:
  void SetUp() override {
    PhotosTest::SetUp();
    Reset(35, 102);
    screen.ScreenCenterRow = 17;
    screen.ScreenCenterCol = 51;
    screen.ScreenTop = 5;
    screen.ScreenLeft = 11;
    WriteList({"* photographs", PhotoLine("bayside.jpg", "  -120    10    65   -12     3",
                                          "Bayside Park", "North stand", "Photo by the club")});
    photos.CurrentPhoto = "old.jpg";
  }
};

TEST_F(PickerTest, LeavingWithoutAChoiceKeepsThePhotograph) {
  device.KeyCode(KEY_ESC);
  PickStadiumPhoto();
  EXPECT_EQ(photos.CurrentPhoto, "old.jpg");
  EXPECT_EQ(photos.ChangeBackground, "N");
  // The picker's window with its footer was shown, and the screen put back.
  EXPECT_EQ(device.Appearances("Where ya wanna go today? [PgUp/PgDown]"), 1);
  EXPECT_EQ(Row(7, 14, 20), std::string(20, ' '));
}

TEST_F(PickerTest, ChoosingAPhotographLooksItUp) {
  device.KeyCode(KEY_DOWN);
  device.KeyCode(KEY_ENTER);
  PickStadiumPhoto();
  EXPECT_EQ(photos.CurrentPhoto, "BAYSIDE.JPG");
  EXPECT_EQ(photos.PhotoCredit, "BAYSIDE PARK - NORTH STAND:  PHOTO BY THE CLUB");
  // The picture file is not there and graphics are off: the plain camera.
  EXPECT_EQ(Camera(), CameraWithoutGraphics);
  EXPECT_FALSE(screen.GraphicsOn);
  // The game screen was drawn again.
  EXPECT_EQ(CharAt(1, 1), 213);
}

TEST_F(PickerTest, ChoosingNoneDropsTheCaption) {
  photos.PhotoCredit = "OLD CAPTION";
  device.KeyCode(KEY_ENTER);
  PickStadiumPhoto();
  EXPECT_EQ(photos.CurrentPhoto, "--NONE--");
  EXPECT_EQ(photos.PhotoCredit, "");
  EXPECT_FALSE(screen.GraphicsOn);
}

TEST(OleEntryTest, DoesNothing) {
  EXPECT_EQ(Gfx_OleStringParams(), 0);
}

}  // namespace
