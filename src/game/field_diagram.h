// The field diagram of the game screen: the fielders' surnames where they
// play, the runners beside their bases and the batter beside home plate.
//
// Places are console rows and columns (from 1). On a console below 28 rows
// or 85 columns the places are fixed offsets from the centre of the console;
// on larger ones the fielders' places in feet are projected onto the screen
// as the photograph's camera (media/photos.h) sees them. Labels never cover
// the two line-up panels near the bottom corners, nor the team names above
// them: a label that would run into one keeps only its part outside.
//
// State lives in `fieldDiagram` (one instance; a test resets it with
// `fieldDiagram = FieldDiagramState{}`).
#pragma once

#include <string>

#include "shell/table.h"

struct FieldDiagramState {
  // Where the runner label of base 1..3 goes (element 0 unused): set by
  // Defens from the places of the first baseman, the shortstop and the third
  // baseman, and kept until the next Defens.
  Table<long, 0, 3> BaseLabelRow, BaseLabelCol;
  // The one-character text that PlotDiamondDot prints, and where.
  std::string DotText = "\xF9";
  long DotRow = 0, DotCol = 0;
};
extern FieldDiagramState fieldDiagram;

// A rectangle of cells, edges included; empty when left > right or top > bottom.
struct CellRect {
  long Top = 0, Left = 0, Bottom = -1, Right = -1;
};

// The screen place of the fielder at position 1..10 from the camera given
// (the designated hitter stands at home plate; on small consoles he has no
// place, nor has any other position: row 0, column 0). The projected place is held within columns 1..ConsoleCols
// and rows 6..ConsoleRows - 1, also for a camera that looks almost straight
// along the field (where the projection grows without bound).
void DefCoordinates(long position, long& row, long& col, long cameraX, long cameraY,
                    long cameraHeight, long cameraTilt, long cameraPan);
// The same from the camera of the current photograph.
void DefCoordinates(long position, long& row, long& col);

// The rectangles that labels must not cover: the visitors' panel (A), the
// home panel (B), the visitors' name (C) and the home team's name (D).
CellRect VisitorPanelRect();
CellRect HomePanelRect();
CellRect VisitorNameRect();
CellRect HomeNameRect();

// Cuts the label at (row, column) to its part outside rectangle A or, when
// it touches no cell of A, outside B. `first` and `last` are the columns the
// part kept spans; `first` 0 when the label lies wholly inside (print
// nothing). A label that touches neither keeps first = column, last = its
// last column.
void ClipLabel(std::string& label, long row, long column, long aTop, long aLeft, long aBottom,
               long aRight, long bTop, long bLeft, long bBottom, long bRight, long& first,
               long& last);

// The fielders of the fielding team at their places; pause (ms, 0 for none)
// between fielders while the game has a delay. Also sets the runner label
// places. On the plain 25 x 80 console the dots of the diamond come first.
void Defens(long pauseMs);
// The runners' labels ("name/speed") beside their bases.
void DrawBaseRunners();
// The batter's label on his side of the plate; only cleared with no delay.
void ShowBattingSide();
// The batter's label: side "R" ends at the plate's column, "L" starts six
// columns right of it. With clearOnly the places are only blanked.
void DrawBatterLabel(const std::string& name, const std::string& side, bool clearOnly);
// Prints DotText at (DotRow, DotCol) in the field colour.
void PlotDiamondDot();
// Sets the dot's character and place, then prints it.
void PlotDiamondDot(long row, long col, long character);
