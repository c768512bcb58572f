// The field diagram: fielders' places (fixed on small consoles, projected
// from the camera on larger ones), the clipping that keeps labels off the
// line-up panels, and the fielder, runner and batter labels on the console.
#include "game/field_diagram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_screen.h"
#include "game_fixture.h"
#include "media/photos.h"
#include "text/format.h"

namespace {

class FieldDiagramTest : public GameFixture {
 protected:
  void SetUpScreen(int rows, int cols) {
    SetUpGameOnScreen(rows, cols);
    fieldDiagram = FieldDiagramState{};
    photos = PhotoState{};
    game.Inning = 1;
    game.TeamAtBat = 1;
    game.TeamInField = 2;
    game.CurrentPitcher = game.PitcherOfTeam[2];
    game.BattingSlot = 1;
    game.PlayDelay = 1;
  }
  static std::string Surname(long position) {
    return LastName(Player(SlotOfPosition(position), game.TeamInField).PlayerName).substr(0, 11);
  }
};

struct Place {
  long row, col;
};

TEST_F(FieldDiagramTest, ProjectionFromTheCameraOfAStadiumLine) {
  SetUpScreen(35, 102);
  const Place expected[10] = {{0, 0},   {26, 47}, {33, 49}, {25, 71}, {22, 61},
                              {24, 27}, {22, 40}, {19, 24}, {18, 49}, {19, 78}};
  for (long p = 1; p <= 9; ++p) {
    long row = 0, col = 0;
    DefCoordinates(p, row, col, -100, 0, 70, -10, 0);
    EXPECT_EQ(row, expected[p].row) << p;
    EXPECT_EQ(col, expected[p].col) << p;
  }
  long row = 7, col = 7;
  DefCoordinates(11, row, col, -100, 0, 70, -10, 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
}

// With the plain screen's camera the fielders stand between the line-up
// panels, and no label (clipped where it runs into one) changes a cell of a
// panel or of the team names above them.
TEST_F(FieldDiagramTest, FieldersLeaveThePanelsAlone) {
  for (const auto& [rows, cols] :
       std::vector<std::pair<int, int>>{{25, 80}, {35, 102}, {44, 102}}) {
    SetUpScreen(rows, cols);
    DrawLineupPanels();
    const std::string before = SaveScreenRect(rows - 14, 1, rows - 1, cols);
    auto panelCell = [&](int r, int c) {
      for (const CellRect& k :
           {VisitorPanelRect(), HomePanelRect(), VisitorNameRect(), HomeNameRect()})
        if (r >= k.Top && r <= k.Bottom && c >= k.Left && c <= k.Right) return true;
      return false;
    };
    Defens(0);
    game.RunnerOnFirst = game.RunnerOnSecond = game.RunnerOnThird = 9;
    DrawBaseRunners();
    ShowBattingSide();
    for (long p = 1; p <= 9; ++p) {
      long row = 0, col = 0;
      DefCoordinates(p, row, col);
      if (row >= rows - 14) {
        EXPECT_GT(col, 18) << rows << " " << p;
        EXPECT_LT(col, cols - 17) << rows << " " << p;
      }
    }
    const std::string after = SaveScreenRect(rows - 14, 1, rows - 1, cols);
    ASSERT_EQ(before.size(), after.size());
    // Compare cell by cell inside the rectangles.
    const size_t perCell = before.size() / (static_cast<size_t>(14) * cols);
    for (int r = rows - 14; r <= rows - 1; ++r)
      for (int c = 1; c <= cols; ++c) {
        if (!panelCell(r, c)) continue;
        const size_t at = (static_cast<size_t>(r - (rows - 14)) * cols + (c - 1)) * perCell;
        EXPECT_EQ(before.substr(at, perCell), after.substr(at, perCell))
            << rows << ": " << r << "," << c;
      }
  }
}

TEST_F(FieldDiagramTest, FixedPlacesOnSmallConsoles) {
  // Below 28 rows or 85 columns, whatever the camera.
  for (const auto& [rows, cols] : std::vector<std::pair<int, int>>{{25, 80}, {27, 102}, {40, 84}}) {
    SetUpScreen(rows, cols);
    long row = 0, col = 0;
    DefCoordinates(7, row, col, -100, 0, 70, -10, 0);
    EXPECT_EQ(row, rows / 2 - 3);
    EXPECT_EQ(col, cols / 2 - 26);
    DefCoordinates(2, row, col);
    EXPECT_EQ(row, rows / 2 + 9);
    EXPECT_EQ(col, cols / 2 - 4);
    DefCoordinates(10, row, col);  // the designated hitter has no place here
    EXPECT_EQ(row, 0);
    EXPECT_EQ(col, 0);
  }
}

// Regression: a camera that looks almost straight up or along the ground
// gives tangents far beyond any integer; the place is held at the edge of
// the field area instead of converting an out-of-range value.
TEST_F(FieldDiagramTest, ExtremeCameraValuesStayOnTheConsole) {
  SetUpScreen(44, 102);
  struct Camera {
    long x, y, h, tilt, pan;
  };
  for (const Camera& c :
       std::vector<Camera>{{-100, 0, 70, 90, 0},
                           {-100, 0, 70, -90, 90},
                           {58, -10, 2147483647, 0, 0},
                           {-2147483647, 2147483647, -2147483647, 2147483647, -2147483647},
                           {58, -10, 0, 0, 0}}) {
    for (long p = 1; p <= 9; ++p) {
      long row = 0, col = 0;
      DefCoordinates(p, row, col, c.x, c.y, c.h, c.tilt, c.pan);
      EXPECT_GE(row, 6);
      EXPECT_LE(row, 43);
      EXPECT_GE(col, 1);
      EXPECT_LE(col, 102);
    }
  }
}

struct ClipCase {
  const char* name;
  long col;          // where the 6-character label "ABCDEF" starts (row 5)
  const char* kept;  // what is left of it
  long first, last;  // columns of the part kept; first 0: nothing
};

class ClipLabelTest : public ::testing::TestWithParam<ClipCase> {};

// Rectangle A rows 4..6, columns 10..16; B rows 4..6, columns 30..34.
TEST_P(ClipLabelTest, KeepsThePartOutsideTheFirstRectangleTouched) {
  const ClipCase& c = GetParam();
  std::string label = "ABCDEF";
  long first = -1, last = -1;
  ClipLabel(label, 5, c.col, 4, 10, 6, 16, 4, 30, 6, 34, first, last);
  EXPECT_EQ(first, c.first);
  EXPECT_EQ(last, c.last);
  if (first > 0) {
    EXPECT_EQ(label, c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipLabelTest,
                         ::testing::Values(ClipCase{"Free", 20, "ABCDEF", 20, 25},
                                           ClipCase{"RunsIntoA", 7, "ABC", 7, 9},
                                           ClipCase{"StartsInsideA", 13, "EF", 17, 18},
                                           ClipCase{"WhollyInsideA", 10, "", 0, 15},
                                           ClipCase{"RunsIntoB", 27, "ABC", 27, 29},
                                           ClipCase{"EdgeColumnBelongsToA", 16, "BCDEF", 17, 21},
                                           ClipCase{"EndsOnTheEdge", 5, "ABCDE", 5, 9}),
                         [](const auto& clipInfo) { return std::string(clipInfo.param.name); });

TEST_F(FieldDiagramTest, FieldersAndPitcherHandOnThePlainConsole) {
  SetUpScreen(25, 80);
  Player(game.CurrentPitcher, 2).PlayerHand = "L";
  Defens(0);
  // The diamond's bases and dots.
  EXPECT_EQ(CharAt(12 + 8, 40 - 1), 4);
  EXPECT_EQ(CharAt(12, 39), 4);
  EXPECT_EQ(CharAt(12 - 3, 40 + 32), 249);
  EXPECT_EQ(CharAt(14, 33), 249);
  // Fielders at the fixed offsets, in the home team's colour.
  const std::string cf = Surname(8);
  EXPECT_EQ(Row(7, 36, static_cast<int>(cf.size())), cf);
  EXPECT_EQ(AttrAt(7, 36), teams.TeamColor[2]);
  const std::string lefty = Surname(1) + "[L]";
  EXPECT_EQ(Row(16, 34, static_cast<int>(lefty.size())), lefty);
  // A right-hander's hand goes first.
  Player(game.CurrentPitcher, 2).PlayerHand = "r";
  Defens(0);
  const std::string righty = "[R]" + Surname(1);
  EXPECT_EQ(Row(16, 34, 14), LeftJustify(righty, 14));
  // The runners' label places.
  EXPECT_EQ(fieldDiagram.BaseLabelRow[1], 15);
  EXPECT_EQ(fieldDiagram.BaseLabelCol[1], 48);
  EXPECT_EQ(fieldDiagram.BaseLabelRow[2], 13);
  EXPECT_EQ(fieldDiagram.BaseLabelCol[2], 31);
  EXPECT_EQ(fieldDiagram.BaseLabelRow[3], 15);
  EXPECT_EQ(fieldDiagram.BaseLabelCol[3], 22);
}

TEST_F(FieldDiagramTest, LabelRunningIntoThePanelKeepsItsFreePart) {
  SetUpScreen(35, 102);
  // A camera that puts the left fielder at (24, 14), inside the visitors'
  // panel (columns 2..18): only the part right of the panel is shown.
  photos.SetCamera({-130, 0, 350, -30, 8});
  long row = 0, col = 0;
  DefCoordinates(7, row, col);
  ASSERT_EQ(row, 24);
  ASSERT_EQ(col, 14);
  DrawLineupPanels();
  const std::string panelRow = Row(24, 2, 17);
  Defens(0);
  EXPECT_EQ(Row(24, 2, 17), panelRow);
  const std::string label = Surname(7);
  if (label.size() > 5) {
    const std::string after = label.substr(5);
    EXPECT_EQ(Row(24, 19, static_cast<int>(after.size())), after);
  } else {
    EXPECT_EQ(Row(24, 19, 6), std::string(6, ' '));
  }
}

TEST_F(FieldDiagramTest, PausesBetweenFieldersOnlyWithADelay) {
  SetUpScreen(35, 102);
  const auto before = clock.NowMs();
  Defens(60);
  EXPECT_EQ(clock.NowMs() - before, 10 * 60);
  game.PlayDelay = 0;
  const auto later = clock.NowMs();
  Defens(60);
  EXPECT_EQ(clock.NowMs(), later);
}

TEST_F(FieldDiagramTest, RunnersBesideTheirBases) {
  SetUpScreen(25, 80);
  Defens(0);
  game.RunnerOnFirst = 3;
  game.RunnerOnThird = 5;
  DrawBaseRunners();
  const std::string first =
      DisplayNameBySlot(3, 1).substr(0, 9) + "/" + IntText(Player(3, 1).Speed);
  EXPECT_EQ(Row(15, 48, static_cast<int>(first.size())), first);
  const int ink =
      teams.TeamColor[1] != 0 ? static_cast<int>(teams.TeamColor[1]) : colors.LabelColor;
  EXPECT_EQ(AttrAt(15, 48), ink);
  EXPECT_EQ(Row(13, 31, 15), std::string(15, ' '));
  // The runner scores: his label goes.
  game.RunnerOnThird = 0;
  DrawBaseRunners();
  EXPECT_EQ(Row(15, 22, 15), std::string(15, ' '));
}

struct SideCase {
  const char* name;
  const char* batterHand;
  const char* pitcherHand;
  bool endsAtPlate;  // true: right-handed stance, label ends at the plate
};

class BattingSideTest : public FieldDiagramTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(BattingSideTest, LabelOnTheBattersSide) {
  const SideCase& c = GetParam();
  SetUpScreen(25, 80);
  Player(1, 1).PlayerHand = c.batterHand;
  Player(game.CurrentPitcher, 2).PlayerHand = c.pitcherHand;
  ShowBattingSide();
  // The plate at (21, 36); the label on the row above.
  const std::string label =
      LastName(Player(1, 1).PlayerName).substr(0, 12) + "/" + IntText(Player(1, 1).Speed);
  const int n = static_cast<int>(label.size());
  if (c.endsAtPlate) {
    EXPECT_EQ(Row(20, 36 - n + 1, n), label);
  } else {
    EXPECT_EQ(Row(20, 42, n), label);
  }
  // No delay: the label is only cleared.
  game.PlayDelay = 0;
  ShowBattingSide();
  EXPECT_EQ(Row(20, 23, 14), std::string(14, ' '));
  EXPECT_EQ(Row(20, 42, 14), std::string(14, ' '));
}

INSTANTIATE_TEST_SUITE_P(Hands, BattingSideTest,
                         ::testing::Values(SideCase{"RightHanded", "R", "L", true},
                                           SideCase{"LeftHanded", "L", "R", false},
                                           SideCase{"SwitchAgainstLefty", "S", "l", true},
                                           SideCase{"SwitchAgainstRighty", "B", "R", false}),
                         [](const auto& sideInfo) { return std::string(sideInfo.param.name); });

TEST_F(FieldDiagramTest, DiamondDotAtItsPlace) {
  SetUpScreen(25, 80);
  PlotDiamondDot(17, 30, 249);
  EXPECT_EQ(CharAt(17, 30), 249);
  EXPECT_EQ(AttrAt(17, 30), colors.FieldColor);
}

}  // namespace
