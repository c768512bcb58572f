// The pictures of the shipped home folder: every team's photograph and logo
// are there and decode, the field photograph too, all of them small; and the
// fielders' places that the field diagram projects with a park's camera fall
// on the drawn field (grass or dirt), not on the stands or the sky.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/field_diagram.h"
#include "media/photos.h"
#include "media/picture.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/shipped_data.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

class ShippedPicturesTest : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    photos = PhotoState{};
    settings = Settings{};
    savedHome_ = startup.HomeFolder;
    startup.HomeFolder = VELLAMORE_HOME_DATA;
    savedFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(VELLAMORE_HOME_DATA);
    settings.DataPath = testing_support::ShippedDataPath();
  }
  void TearDown() override {
    std::filesystem::current_path(savedFolder_);
    startup.HomeFolder = savedHome_;
    ConsoleFixture::TearDown();
  }
  static PicturePixels Decoded(const std::string& file) {
    PicturePixels pixels;
    std::string reason;
    EXPECT_TRUE(DecodePicture(file, pixels, reason)) << file << ": " << reason;
    return pixels;
  }

  std::string savedHome_;
  std::filesystem::path savedFolder_;
};

TEST_F(ShippedPicturesTest, EveryTeamHasItsPhotographAndLogo) {
  for (const std::string& file : testing_support::ShippedTeamFiles()) {
    SCOPED_TRACE(file);
    photos.CurrentPhoto.clear();
    teams = TeamModel{};
    ASSERT_TRUE(testing_support::LoadTeamFile(file, 2));
    const std::string base = Upper(file.substr(0, file.size() - 4));
    EXPECT_EQ(Upper(teams.TeamLogoFile[2]), "LOGO-" + base + ".PNG");
    const PicturePixels logo = Decoded(teams.TeamLogoFile[2]);
    EXPECT_EQ(logo.width, 96);
    EXPECT_EQ(logo.height, 64);
    ASSERT_FALSE(photos.CurrentPhoto.empty());
    Decoded(photos.CurrentPhoto);
  }
  // The field photograph of the preferences file.
  const std::string cfg = testing_support::ShippedFileBytes("BASEBALL.CFG");
  EXPECT_NE(cfg.find("FIELD-PHOTO=FIELD.PNG"), std::string::npos);
  Decoded("FIELD.PNG");
  // A few hundred kilobytes in all.
  uintmax_t bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (Upper(e.path().extension().string()) == ".PNG") bytes += e.file_size();
  EXPECT_LT(bytes, 300u * 1024);
}

// Every club plays in a park of its own: its photograph has a line of its
// own in the photograph list, whose caption names a park no other club has,
// in the club's town (the drawings may be shared).
TEST_F(ShippedPicturesTest, EveryClubHasAParkOfItsOwn) {
  Reset(44, 102);
  std::set<std::string> photographs, parks;
  for (const std::string& file : testing_support::ShippedTeamFiles()) {
    SCOPED_TRACE(file);
    photos.CurrentPhoto.clear();
    teams = TeamModel{};
    ASSERT_TRUE(testing_support::LoadTeamFile(file, 2));
    EXPECT_TRUE(photographs.insert(Upper(photos.CurrentPhoto)).second)
        << photos.CurrentPhoto << " is another club's photograph";
    FindStadiumLine();
    const std::string park = photos.PhotoCredit.substr(0, photos.PhotoCredit.find(" - "));
    EXPECT_TRUE(parks.insert(park).second) << park << " is another club's park";
    // The town after the park's name: the club's label without its season.
    const std::string town = park.substr(park.find(", ") + 2);
    EXPECT_EQ(town.substr(0, 6), Upper(teams.TeamName[2].substr(2, 6))) << park;
  }
  EXPECT_EQ(parks.size(), testing_support::ShippedTeamFiles().size());
}

// Grass and dirt are warm or green; the sky is blue and the stands are
// striped in the park's seat colour with light and red fans.
bool OnTheField(const PicturePixels& p, int x, int y) {
  const unsigned char* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  const int r = px[0], g = px[1], b = px[2];
  const bool grass = g > r + 30 && g > b + 30;
  const bool dirt = r > 140 && r > g && g > b && b < 110;
  const bool chalk = r > 230 && g > 230 && b > 220;
  return grass || dirt || chalk;
}

TEST_F(ShippedPicturesTest, FieldersStandOnTheDrawnField) {
  Reset(44, 102);
  ComputeLayoutOrigin();
  std::vector<std::string> list;
  long count = 0;
  LoadStadiumList(list, count);
  for (long i = 2; i <= count; ++i) {
    photos.CurrentPhoto = TrimRight(list[static_cast<size_t>(i)].substr(0, 20));
    SCOPED_TRACE(photos.CurrentPhoto);
    FindStadiumLine();
    const PicturePixels picture = Decoded(photos.CurrentPhoto);
    for (long position = 1; position <= 9; ++position) {
      long row = 0, col = 0;
      DefCoordinates(position, row, col, photos.CameraX, photos.CameraY, photos.CameraHeight,
                     photos.CameraTilt, photos.CameraPan);
      // The picture fills rows 6 to 43 and every column.
      const int x = static_cast<int>((col - 0.5) * picture.width / 102);
      const int y = static_cast<int>((row - 5.5) * picture.height / 38);
      EXPECT_TRUE(OnTheField(picture, x, y))
          << "position " << position << " at row " << row << ", column " << col;
    }
  }
}

}  // namespace
