// The real program in tmux at 102 x 44 with the shipped home folder: the game
// screen stands over the home team's ballpark photograph. The capture with
// colours shows picture cells (256-colour block characters) all over the
// field, while the line-up panels, the team names and the line score keep
// their text and their own colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

// One cell of a styled capture: its character (UTF-8) and colours (-1: the
// terminal's default; 0..255 palette indices).
struct StyledCell {
  std::string ch;
  int fg = -1, bg = -1;
};

// Splits a line of capture-pane -e into cells, following the SGR sequences.
std::vector<StyledCell> ParseStyled(const std::string& line, int& fg, int& bg) {
  std::vector<StyledCell> cells;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> ps;
      std::string part;
      for (char c : line.substr(i + 2, end - i - 2) + ";") {
        if (c == ';') {
          ps.push_back(part.empty() ? 0 : std::stoi(part));
          part.clear();
        } else {
          part += c;
        }
      }
      for (size_t k = 0; k < ps.size(); ++k) {
        const int p = ps[k];
        if (p == 0) fg = bg = -1;
        else if ((p == 38 || p == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
          (p == 38 ? fg : bg) = ps[k + 2];
          k += 2;
        } else if (p >= 30 && p <= 37) fg = p - 30;
        else if (p >= 40 && p <= 47) bg = p - 40;
        else if (p >= 90 && p <= 97) fg = p - 90 + 8;
        else if (p >= 100 && p <= 107) bg = p - 100 + 8;
        else if (p == 39) fg = -1;
        else if (p == 49) bg = -1;
      }
      i = end + 1;
      continue;
    }
    size_t n = 1;
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    cells.push_back({line.substr(i, n), fg, bg});
    i += n;
  }
  return cells;
}

bool IsPictureCell(const StyledCell& c) {
  return c.bg >= 16 || c.fg >= 16;
}

// The text of cells from..from + length - 1 (0-based) of a row.
std::string TextOf(const std::vector<StyledCell>& row, size_t from, size_t length) {
  std::string s;
  for (size_t i = from; i < from + length && i < row.size(); ++i) s += row[i].ch;
  return s;
}

TEST(PhotographsInTmux, GameScreenStandsOverTheBallpark) {
  if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::TempFolder home;
  for (const auto& e : std::filesystem::directory_iterator(VELLAMORE_HOME_DATA))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), home.Path(e.path().filename().string()));
  testsupport::Tmux tmux;
  ASSERT_TRUE(tmux.StartCommandLineGame("photo", 44, 102, home.path()));
  ASSERT_TRUE(tmux.WaitForText("Photo credit: HARBOR FIELD, LAKEPORT", 10000));
  const std::vector<std::string> lines = tmux.CaptureStyled();
  ASSERT_GE(lines.size(), 44u);
  std::vector<std::vector<StyledCell>> rows;
  int fg = -1, bg = -1;
  for (const std::string& line : lines) rows.push_back(ParseStyled(line, fg, bg));
  const std::string screen = tmux.CaptureText();

  // Picture cells fill the field between the panels (rows 6 to 43, console
  // rows from 1): hundreds of them outside every panel and label.
  int picture = 0;
  for (size_t r = 5; r <= 42; ++r)
    for (size_t c = 19; c < 84 && c < rows[r].size(); ++c) picture += IsPictureCell(rows[r][c]);
  EXPECT_GT(picture, 1000) << screen;
  // Above the picture the line score is text, in the console's own colours.
  for (size_t c = 0; c < 42; ++c) EXPECT_FALSE(IsPictureCell(rows[1][c])) << c;
  EXPECT_EQ(TextOf(rows[1], 1, 41), "             1 2 3 4 5 6 7 8 9 10 R  H  E");
  // The line-up panels (rows 32 to 42) keep their text and colours.
  EXPECT_EQ(TextOf(rows[32], 1, 17), "\xE2\x94\x82" "CF Marshton   L" "\xE2\x94\x82") << screen;
  EXPECT_EQ(TextOf(rows[32], 84, 17), "\xE2\x94\x82" "CF Stancombe  L" "\xE2\x94\x82") << screen;
  for (size_t r = 31; r <= 41; ++r) {
    for (size_t c = 1; c <= 17; ++c) EXPECT_FALSE(IsPictureCell(rows[r][c])) << r << "," << c;
    for (size_t c = 84; c <= 100; ++c) EXPECT_FALSE(IsPictureCell(rows[r][c])) << r << "," << c;
  }
  // The team names above them.
  EXPECT_EQ(TextOf(rows[29], 3, 12), "19Cinder Bay") << screen;
  EXPECT_EQ(TextOf(rows[29], 86, 11), "19Lakeport") << screen;
  tmux.Kill();
}

}  // namespace
