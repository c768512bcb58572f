// The real program in tmux at 102 x 44 with a home folder whose field
// photograph, park photograph or logo is a hostile file: a 16-bit PNM header
// saved under the picture's .PNG name. The game starts, reaches its game
// screen and plays on; the file is simply not drawn, and the pictures that
// are sound still are.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

// Picture cells: backgrounds from the 256-colour palette past the 16 basic
// colours, in the styled capture of the rows under the line score.
int PictureCells(const std::vector<std::string>& styled) {
  static const std::regex background("48;5;([0-9]+)");
  int count = 0;
  for (size_t r = 5; r < styled.size() && r < 43; ++r)
    for (std::sregex_iterator it(styled[r].begin(), styled[r].end(), background), end; it != end;
         ++it)
      count += std::stoi((*it)[1]) >= 16;
  return count;
}

struct HostileHomeCase {
  const char* file;
  bool parkPhotographShown;
};

TEST(HostilePicturesInTmux, TheGamePlaysOnWithoutThem) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const HostileHomeCase cases[] = {
      {"FIELD.PNG", true},        // the main menu's photograph
      {"PRAIRIE.PNG", false},     // the home team's park: no photograph at all
      {"LOGO-CINDER.PNG", true},  // the home team's logo
  };
  for (const HostileHomeCase& c : cases) {
    SCOPED_TRACE(c.file);
    testing_support::TempFolder home;
    for (const auto& e : std::filesystem::directory_iterator(VELLAMORE_HOME_DATA))
      if (e.is_regular_file())
        std::filesystem::copy_file(e.path(), home.Path(e.path().filename().string()));
    home.Write(c.file, "P6\n4096 4096\n65535\n");
    testsupport::Tmux tmux;
    ASSERT_TRUE(tmux.Start(
        "hostile", 44, 102, home.path(),
        {VELLAMORE_BINARY, "/V:LAKEPORT", "/H:CINDER", "/N:1", "/VAM", "/HAM", "/DEL:1", "/X"},
        {{"TERM", "xterm-256color"}}));
    // The first-pitch ceremony waits for a key after each anthem.
    ASSERT_TRUE(tmux.WaitForText("Click or hit any key to continue...", 10000));
    ASSERT_TRUE(tmux.SendKeys({"x"}));
    ASSERT_TRUE(tmux.SendKeys({"x"}));
    ASSERT_TRUE(tmux.WaitForText("G Inn Hit  BB  SO  W  L  S   ERA", 10000));
    // The first pitches are thrown, and the program is still there.
    ASSERT_TRUE(tmux.WaitForText("Game: 1 of 1", 10000));
    EXPECT_EQ(tmux.Query("#{pane_dead}"), "0") << tmux.CaptureText();
    const int pictures = PictureCells(tmux.CaptureStyled());
    if (c.parkPhotographShown)
      EXPECT_GT(pictures, 500) << tmux.CaptureText();
    else
      EXPECT_EQ(pictures, 0) << tmux.CaptureText();
    tmux.Kill();
  }
}

}  // namespace
