/*
 * Works out where labels belong on the game screen and prints them clear of the line-up panels.
 * Fielders, runners and the batter go the same way: a place is found, the text is cut to its
 * uncovered part, and in graphics mode a text hole is opened for the columns kept before printing.
 * Defens also stores the places of the runners' labels in fieldDiagram, so DrawBaseRunners depends
 * on an earlier Defens. A row, column or first column of 0 means "no place", and the label is then
 * left out.
 */
#include "game/field_diagram.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/table.h"
#include "teams/team_model.h"
#include "text/format.h"

FieldDiagramState fieldDiagram;

namespace {

struct FieldPlace {
  float x, y;  // feet: x from home plate toward centre field, y toward right field
};
// Positions 1..10 (element 0 unused); every place lies on the ground.
constexpr FieldPlace kFieldPlaces[11] = {{0, 0},     {58, -10},  {-3, -3},   {73, 53},
                                         {128, 32},  {73, -63},  {128, -38}, {250, -150},
                                         {350, -15}, {250, 150}, {0, 0}};

// Cells relative to the centre of the console: a negative row lies above it, a negative column to
// its left.
struct Offset {
  long row, col;
};
// Places on small consoles, from the centre of the console (positions 1..10).
constexpr Offset kFixedOffsets[11] = {{0, 0},   {4, -6},   {9, -4},  {2, 11},  {0, 4}, {2, -16},
                                      {0, -12}, {-3, -26}, {-5, -4}, {-3, 16}, {0, 0}};

constexpr int kDiamondChar = 4;  // a small diamond: the bases
constexpr int kDotChar = 249;    // a small dot
// In this order: home plate, second base, first base, third base.
constexpr Offset kBaseMarks[] = {{8, -1}, {0, -1}, {4, 11}, {4, -13}};
constexpr Offset kDiamondDots[] = {{2, -19}, {2, 17},   {1, 20},  {2, -7}, {2, 5},
                                   {1, -15}, {-1, -11}, {-2, -5}, {-2, 3}, {-1, 9},
                                   {1, 13},  {-3, 32},  {-3, -34}};

// The dots are hand-placed for exactly this size without graphics; on any other console they would
// miss the diamond.
bool PlainConsole() {
  return screen.ConsoleRows == 25 && screen.ConsoleCols == 80 && !screen.GraphicsOn;
}

std::string Char(int code) {
  return std::string(1, static_cast<char>(code));
}

// An empty text stays empty, so a player without a hand matches no letter. The cast to unsigned
// char is needed because toupper is undefined for negative values.
std::string UpperFirst(const std::string& s) {
  return s.empty()
             ? std::string()
             : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))));
}

// A bad table index is reported as 9, any other exception as 5.
long ErrorNumber(const std::exception& e) {
  return dynamic_cast<const TableIndexError*>(&e) ? 9 : 5;
}

// Blocks until a key is pressed, so the message can be read before the game draws over it.
void ReportError(const std::string& label, const std::exception& e) {
  PrintAt(10, 30, label + StrText(ErrorNumber(e)), colors.TextColor);
  LocateCursor(11, 30);
  WaitForKey();
}

// The label colour of a team: its own colour, or the fallback when it has none.
int TeamInk(long team, int fallback) {
  const long c = teams.TeamColor[team];
  return c != 0 ? static_cast<int>(c) : fallback;
}

// Edges count as inside. A rectangle with Right < Left holds no cell, which is how an empty team
// name covers nothing.
bool Inside(const CellRect& r, long row, long col) {
  return row >= r.Top && row <= r.Bottom && col >= r.Left && col <= r.Right;
}

// Clips against A and B, then, when neither touched it, against C and D.
void ClipAgainstAll(std::string& label, long row, long col, long& first, long& last) {
  // The untouched text is kept, because ClipLabel changes the label in place and the test below
  // needs the original.
  const CellRect a = VisitorPanelRect(), b = HomePanelRect();
  const std::string whole = label;
  ClipLabel(label, row, col, a.Top, a.Left, a.Bottom, a.Right, b.Top, b.Left, b.Bottom, b.Right,
            first, last);
  // True when neither panel touched the label. A wholly covered one has first = 0, and one cut on
  // the right keeps its first column but is shorter, hence both tests.
  if (first == col && label == whole) {
    const CellRect c = VisitorNameRect(), d = HomeNameRect();
    ClipLabel(label, row, col, c.Top, c.Left, c.Bottom, c.Right, d.Top, d.Left, d.Bottom, d.Right,
              first, last);
  }
}

void ClipAgainstPanels(std::string& label, long row, long col, long& first, long& last) {
  const CellRect a = VisitorPanelRect(), b = HomePanelRect();
  ClipLabel(label, row, col, a.Top, a.Left, a.Bottom, a.Right, b.Top, b.Left, b.Bottom, b.Right,
            first, last);
}

// Blanks of `width` at the place, in the field colour, kept off the panels
// (and the team names when `names`), so that clearing a label never erases
// a panel.
void BlankPlace(long row, long col, long width, bool names) {
  // A negative width turned into size_t would ask for an enormous string.
  if (width <= 0) return;
  std::string blanks(static_cast<size_t>(width), ' ');
  long first = 0, last = 0;
  if (names)
    ClipAgainstAll(blanks, row, col, first, last);
  else
    ClipAgainstPanels(blanks, row, col, first, last);
  // first is 0 when the whole strip lies under a panel or name.
  if (first > 0) PrintAt(static_cast<int>(row), static_cast<int>(first), blanks, colors.FieldColor);
}

void PauseBetweenFielders(long pauseMs) {
  if (game.PlayDelay > 0 && pauseMs > 0) {
    // The window is refreshed before the wait, so the label just drawn is seen during it. Delay
    // takes seconds: 60 ms becomes 0.06.
    if (screen.GraphicsOn) GfxRefreshWindow();
    Delay(static_cast<double>(pauseMs) / 1000.0);
  }
}

// A projected coordinate made a whole screen place: held within lo..hi before
// it becomes an integer (a camera that looks along the field gives values
// far beyond any integer, or none at all), then rounded, halves to even.
long ScreenPlace(float value, long lo, long hi, long centre) {
  // NaN and the infinities have no usable side, so they go to the centre, itself held within
  // lo..hi.
  if (!std::isfinite(value)) return std::clamp(centre, lo, hi);
  // The clamp must come before the cast: converting a float beyond the range of long is undefined.
  const float held = std::clamp(value, static_cast<float>(lo), static_cast<float>(hi));
  return static_cast<long>(std::nearbyint(held));
}

}  // namespace

// On 25 rows this is rows 13..23, columns 2..18.
CellRect VisitorPanelRect() {
  return {screen.ConsoleRows - 12, 2, screen.ConsoleRows - 2, 18};
}

// On 80 columns this spans columns 63..79, the mirror of the visitors' 2..18.
CellRect HomePanelRect() {
  return {screen.ConsoleRows - 12, screen.ConsoleCols - 17, screen.ConsoleRows - 2,
          screen.ConsoleCols - 1};
}

// One row, two above the panel. Trailing blanks of the name are not protected: a six-letter name
// covers columns 4..9.
CellRect VisitorNameRect() {
  const long n = static_cast<long>(TrimRight(teams.TeamName[1]).size());
  return {screen.ConsoleRows - 14, 4, screen.ConsoleRows - 14, 3 + n};
}

// With 80 columns a six-letter name covers columns 65..70.
CellRect HomeNameRect() {
  const long n = static_cast<long>(TrimRight(teams.TeamName[2]).size());
  const long left = screen.ConsoleCols - 15;
  return {screen.ConsoleRows - 14, left, screen.ConsoleRows - 14, left + n - 1};
}

// Callers must test for row 0 or column 0 before printing. The camera arguments matter on large
// consoles and are ignored on small ones.
void DefCoordinates(long position, long& row, long& col, long cameraX, long cameraY,
                    long cameraHeight, long cameraTilt, long cameraPan) {
  const long rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  if (position < 1 || position > 10) {
    row = col = 0;
    return;
  }
  // 1. Small consoles: the fixed places (the designated hitter has none).
  if (rows < 28 || cols < 85) {
    // His table entry is {0, 0}, so without this test he would land on the centre of the console.
    if (position == PosDesignatedHitter) {
      row = col = 0;
      return;
    }
    row = screen.ScreenCenterRow + kFixedOffsets[position].row;
    col = screen.ScreenCenterCol + kFixedOffsets[position].col;
    return;
  }
  // 2. The place in feet as the camera sees it.
  const float X = kFieldPlaces[position].x, Y = kFieldPlaces[position].y, Z = 0;
  const float cx = static_cast<float>(cameraX), cy = static_cast<float>(cameraY);
  const float ch = static_cast<float>(cameraHeight);
  // Distance along the ground from the point below the camera to the fielder; the height enters
  // only in the vertical angle.
  const float d = std::sqrt((cx - X) * (cx - X) + (cy - Y) * (cy - Y));
  float av = 0, ah = 0;
  // With the camera straight above the place d is 0 and the sideways angle would be 0/0, so both
  // angles stay 0.
  if (!(X == cx && Y == cy)) {
    av = std::atan((ch - Z) / d);
    WrapAngle(av);
    ah = std::atan((cy - Y) / d);
    WrapAngle(ah);
  }
  // Degrees to radians: a tilt of 10 becomes 0.1745.
  float tilt = 0.01745f * static_cast<float>(cameraTilt);
  float pan = 0.01745f * static_cast<float>(cameraPan);
  float v = WrapAngle(tilt) + av;
  float h = WrapAngle(pan) + ah;
  WrapAngle(v);
  WrapAngle(h);
  const float sv = v > 3.14159f ? 1.0f : -1.0f;
  const float sh = h > 3.14159f ? 1.0f : -1.0f;
  // The tangent is scaled to the console: 0.1 gives 4 rows on 50 rows, and below 6.8 columns on
  // 100 columns.
  const float yv = std::tan(v) * sv * 0.8f * static_cast<float>(rows);
  const float xh = std::tan(h) * sh * 0.8f * (0.85f * static_cast<float>(cols));
  // The middle of the rows used for the field, below the five kept free at the top: 50 rows give 5
  // + 22 = 27.
  const long middleRow = 5 + (rows - 6) / 2;
  col =
      ScreenPlace(static_cast<float>(screen.ScreenCenterCol) + xh, 1, cols, screen.ScreenCenterCol);
  // Rows count downwards, so the upward distance is subtracted: yv = 4 with a middle of 27 gives
  // row 23.
  row = ScreenPlace(static_cast<float>(middleRow) - yv, 6, rows - 1, middleRow);
}

void DefCoordinates(long position, long& row, long& col) {
  DefCoordinates(position, row, col, photos.CameraX, photos.CameraY, photos.CameraHeight,
                 photos.CameraTilt, photos.CameraPan);
}

void ClipLabel(std::string& label, long row, long column, long aTop, long aLeft, long aBottom,
               long aRight, long bTop, long bLeft, long bBottom, long bRight, long& first,
               long& last) {
  // e is the label's last column. An empty label has e = c - 1, so the walks below visit nothing
  // and it counts as uncovered.
  const long c = column, e = column + static_cast<long>(label.size()) - 1;
  first = 0;
  last = e;
  long coveredStart = 0, freeStart = 0;
  // Notes the leftmost covered and the leftmost free column of the label. Columns count from 1, so
  // 0 can stand for "none found".
  auto walk = [&](const CellRect& r) {
    coveredStart = freeStart = 0;
    for (long k = c; k <= e; ++k) {
      if (Inside(r, row, k)) {
        if (coveredStart == 0) coveredStart = k;
      } else if (freeStart == 0) {
        freeStart = k;
      }
    }
  };
  walk({aTop, aLeft, aBottom, aRight});
  // The second rectangle is tried only when the first is untouched, so a label is never cut twice
  // here.
  if (coveredStart == 0) walk({bTop, bLeft, bBottom, bRight});
  if (coveredStart == 0) {
    // Nothing covered: the label as it is.
    first = c;
    return;
  }
  // first is still 0 here, which tells the caller to print nothing; the text itself is left
  // unchanged.
  if (freeStart == 0) return;  // all covered: nothing to print
  first = freeStart;
  // Ten characters at column 60 against a panel starting at 63 keep three, with last = 62. A label
  // sticking out on both sides of a rectangle also ends up here and keeps just its left part.
  if (freeStart < coveredStart) {
    // The free part comes first: up to the covered start.
    label = label.substr(0, static_cast<size_t>(coveredStart - c));
    last = coveredStart - 1;
  } else {
    // The free part comes after the covered one.
    label = label.substr(static_cast<size_t>(freeStart - c));
    // Ten characters at column 15 against a panel ending at 18 lose four and span columns 19..24.
    last = e;
  }
}

// Draws in three passes: dots, removal of old labels, then the new ones. The old labels go first
// because a name of the other team may be longer or start at another column after clipping.
void Defens(long pauseMs) {
  try {
    const long cr = screen.ScreenCenterRow, cc = screen.ScreenCenterCol;
    const long field = game.TeamInField;
    // 1. The diamond's dots on the plain console.
    if (PlainConsole()) {
      for (const Offset& o : kBaseMarks)
        PrintAt(static_cast<int>(cr + o.row), static_cast<int>(cc + o.col), Char(kDiamondChar),
                colors.FieldColor);
      for (const Offset& o : kDiamondDots)
        PrintAt(static_cast<int>(cr + o.row), static_cast<int>(cc + o.col), Char(kDotChar),
                colors.FieldColor);
    }
    // 2. The old labels away.
    if (screen.GraphicsOn) {
      // These are the numbers 20 + position under which the fielders' holes are opened below.
      for (long hole = 21; hole <= 29; ++hole) CloseTextHole(hole);
    } else {
      // The pitcher is left out: his wider place is blanked in the fielder loop just before his
      // label is printed.
      for (long p = 2; p <= 9; ++p) {
        long row = 0, col = 0;
        DefCoordinates(p, row, col);
        if (row > 0 && col > 0) BlankPlace(row, col, 11, true);
      }
    }
    // 3.
    PauseBetweenFielders(pauseMs);
    // Without a delay the pauses refresh nothing, so the window call here and its counterpart
    // after the loop enclose the whole drawing.
    const bool held = game.PlayDelay == 0 && screen.GraphicsOn;
    if (held) GfxWindow(2);
    // 4. The fielders.
    for (long p = 1; p <= 9; ++p) {
      long row = 0, col = 0;
      DefCoordinates(p, row, col);
      if (row <= 0 || col <= 0) continue;
      std::string label = LastName(Player(SlotOfPosition(p), field).PlayerName).substr(0, 11);
      long width = 11;
      // The hand marker adds three characters to a surname of at most eleven, hence width 14. It
      // stands before the name of a right-hander and after any other name.
      if (p == 1) {
        const bool right = UpperFirst(Player(game.CurrentPitcher, field).PlayerHand) == "R";
        label = right ? "[R]" + label : label + "[L]";
        width = 14;
      }
      long first = 0, last = 0;
      ClipAgainstAll(label, row, col, first, last);
      if (screen.GraphicsOn) {
        if (first > 0) OpenTextHole(20 + p, row, first, row, last);
      } else {
        // The full width is blanked, not just the label's length, so no tail of a longer old name
        // remains.
        BlankPlace(row, col, width, true);
      }
      if (first > 0)
        PrintAt(static_cast<int>(row), static_cast<int>(first), label,
                TeamInk(field, colors.FieldColor));
      // 4.5. Where the runners' labels go.
      if (p == 3) {
        // Taken from the unclipped place, so a fielder's label cut by a panel does not shift the
        // runner's.
        fieldDiagram.BaseLabelRow[1] = row + 1;
        fieldDiagram.BaseLabelCol[1] = col - 3;
      } else if (p == 6) {
        fieldDiagram.BaseLabelRow[2] = row + 1;
        fieldDiagram.BaseLabelCol[2] = col + 3;
      } else if (p == 5) {
        // The plain console has less height, so the label at third sits one row closer.
        fieldDiagram.BaseLabelRow[3] = PlainConsole() ? row + 1 : row + 2;
        fieldDiagram.BaseLabelCol[3] = col - 2;
      }
      PauseBetweenFielders(pauseMs);
    }
    if (held) GfxWindow(-3);
    // 5. The dot the labels may have covered.
    if (PlainConsole())
      PrintAt(screen.ScreenTop + 14, screen.ScreenLeft + 33, Char(kDotChar), colors.FieldColor);
  } catch (const std::exception& e) {
    ReportError("ERROR: Defens ", e);
  }
}

void DrawBaseRunners() {
  // 1. The old labels away.
  for (long b = 1; b <= 3; ++b) {
    if (screen.GraphicsOn) {
      // Holes 14..16 belong to bases 1..3, matching the numbers opened below.
      CloseTextHole(13 + b);
    } else {
      const long row = fieldDiagram.BaseLabelRow[b];
      // Skips a base whose place has not been set (row 0) and rows outside the screen, for
      // instance after the console became smaller.
      if (row >= 1 && row <= screen.ConsoleRows - 1)
        BlankPlace(row, fieldDiagram.BaseLabelCol[b], 15, false);
    }
  }
  // 2. The runners.
  const long bat = game.TeamAtBat;
  // Element 0 is a filler so that the index equals the base number; a slot of 0 means the base is
  // empty.
  const long runners[4] = {0, game.RunnerOnFirst, game.RunnerOnSecond, game.RunnerOnThird};
  for (long b = 1; b <= 3; ++b) {
    if (runners[b] == 0) continue;
    const long row = fieldDiagram.BaseLabelRow[b], col = fieldDiagram.BaseLabelCol[b];
    std::string label = DisplayNameBySlot(runners[b], bat).substr(0, 9) + "/" +
                        IntText(Player(runners[b], bat).Speed);
    long first = 0, last = 0;
    ClipAgainstPanels(label, row, col, first, last);
    if (first <= 0) continue;
    if (screen.GraphicsOn) OpenTextHole(13 + b, row, first, row, last);
    PrintAt(static_cast<int>(row), static_cast<int>(first), label, TeamInk(bat, colors.LabelColor));
  }
}

void ShowBattingSide() {
  const long bat = game.TeamAtBat;
  const std::string surname = LastName(Player(game.BattingSlot, bat).PlayerName);
  // Without a delay no label is shown, so the side is not worked out and the old label is merely
  // removed.
  if (game.PlayDelay == 0) {
    DrawBatterLabel(surname, "", true);
    return;
  }
  const std::string hand = UpperFirst(Player(game.BattingSlot, bat).PlayerHand);
  std::string side = "R";
  // A switch hitter takes the side opposite the pitcher's hand: "L" against "R", otherwise "R". A
  // batter with an unknown hand keeps the default "R".
  if (hand == "S" || hand == "B") {
    side = UpperFirst(Player(game.CurrentPitcher, game.TeamInField).PlayerHand) == "R" ? "L" : "R";
  } else if (hand == "L") {
    side = "L";
  }
  DrawBatterLabel(surname, side, false);
}

void DrawBatterLabel(const std::string& name, const std::string& side, bool clearOnly) {
  // 1. The plate.
  long plateRow = 0, plate = 0;
  // The catcher's place serves as home plate; the label goes one row above it.
  DefCoordinates(2, plateRow, plate);
  if (plateRow < 1 || plate < 1) return;
  const long row = plateRow - 1;
  // 2. The old label away, on both sides.
  if (screen.GraphicsOn) {
    CloseTextHole(19);
    CloseTextHole(20);
  } else {
    // Both sides are blanked because the previous batter may have stood on the other one. A strip
    // that would leave the screen is skipped: for plate 40 they are columns 27..40 and 46..59.
    if (plate - 13 > 0) BlankPlace(row, plate - 13, 14, false);
    if (plate + 6 + 14 <= screen.ConsoleCols) BlankPlace(row, plate + 6, 14, false);
  }
  // 3.
  if (clearOnly) return;
  // 4. The label on the batter's side.
  std::string label =
      name.substr(0, 12) + "/" + IntText(Player(game.BattingSlot, game.TeamAtBat).Speed);
  long col = 0, hole = 0;
  if (side == "R") {
    // Right-aligned on the plate: 14 characters with the plate at 40 start at column 27. A long
    // label near the left edge starts at column 1 instead.
    col = std::max(1L, plate - static_cast<long>(label.size()) + 1);
    hole = 19;
  } else {
    col = plate + 6;
    // Cells left up to the right edge: 80 columns and col 75 leave 6, and a longer label is cut to
    // that.
    const long room = screen.ConsoleCols - col + 1;
    if (room <= 0) return;
    if (static_cast<long>(label.size()) > room) label.resize(static_cast<size_t>(room));
    hole = 20;
  }
  // 5.
  long first = 0, last = 0;
  ClipAgainstPanels(label, row, col, first, last);
  if (first <= 0) return;
  if (screen.GraphicsOn) OpenTextHole(hole, row, first, row, last);
  PrintAt(static_cast<int>(row), static_cast<int>(first), label,
          TeamInk(game.TeamAtBat, colors.LabelColor));
}

void PlotDiamondDot() {
  PrintAt(static_cast<int>(fieldDiagram.DotRow), static_cast<int>(fieldDiagram.DotCol),
          fieldDiagram.DotText, colors.FieldColor);
}

// The values are stored before printing, so the version without arguments can print the same dot
// again.
void PlotDiamondDot(long row, long col, long character) {
  fieldDiagram.DotRow = row;
  fieldDiagram.DotCol = col;
  fieldDiagram.DotText = std::string(1, static_cast<char>(character));
  PlotDiamondDot();
}
