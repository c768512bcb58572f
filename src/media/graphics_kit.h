// The graphics kit: the calls that draw a photograph behind the console text
// (the picture itself, its caption, the text holes that keep console text
// readable over it) and the console kit's pause.
//
// This build draws no photographs: every drawing call does nothing and
// reports success (0), so the text holes and the graphics window calls of
// the screens go through their normal paths. Tests can record the calls made
// and make the hole calls fail, to see what the screens do then.
#pragma once

#include <string>
#include <vector>

struct GraphicsKitState {
  // Names of the kit calls made, in order, while `Recording` is set.
  bool Recording = false;
  std::vector<std::string> Calls;
  // The results the two hole calls report (0 = success).
  int TextHoleResult = 0;
  int FillHoleResult = 0;
};
extern GraphicsKitState graphicsKit;

// Opens the graphics area over a rectangle of console cells.
int ConsoleGfx(int leftCol, int topRow, int rightCol, int bottomRow);
// Opens a text hole over console cells: 0 when it was opened.
int GfxTextHole(int hole, int leftCol, int topRow, int rightCol, int bottomRow);
// Closes a text hole (draws the picture over it again): 0 when closed.
int FillHole(int hole);
// The graphics window commands 0, 5, -3 (hold) and 2 (release).
int GfxWindow(int code);
// Redraws the graphics layer.
int GfxRefresh(int code);
// Width of the picture in the low 16 bits, height in the high 16 bits.
int BitmapParam(const std::string& file, int code);
int ImageParam(const std::string& file, int code);
// Draws the picture scaled to width x height graphics units.
int StretchBitmap(const std::string& file, int width, int height);
int StretchImage(const std::string& file, int width, int height);
// Caption font and text.
int GfxFontName(const std::string& name);
int GfxFontSize(int size);
int DrawFrom(int x, int y);
int DrawTextRow(const std::string& text, int code);

// The console kit's pause, in seconds (fractions allowed): a sleep on the
// game's clock.
void Delay(double seconds);
