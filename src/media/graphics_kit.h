// The graphics kit: the picture layer that lies over the console text (a
// photograph behind the game screen or the main menu, the team logos, the
// caption), the text holes that let the console text through it, and the
// console kit's pause.
//
// The layer is a plane of picture cells (media/picture.h) over an area of
// console cells opened by ConsoleGfx; pictures are drawn into it stretched
// to a rectangle of the area's 1024 x 512 graphics units. The kit composes
// the plane with its open holes cut out into the console model
// (`screen.picture`), which the console devices show over the text while
// `GraphicsOn` is TRUE. A picture file is decoded and turned into cells once
// for each size it is drawn at; later draws reuse the cells.
//
// What the window commands do here:
//   GfxWindow(0)   hides the layer: only the text shows (before a view that
//                  takes the whole screen, and while a new picture is drawn)
//   GfxWindow(5)   shows the layer again
//   GfxWindow(2)   holds the window while labels are drawn, and
//   GfxWindow(-3)  releases it: the layer is composed with the text at each
//                  present, so nothing half-drawn can be seen and these two
//                  change nothing
//   GfxRefresh(0)  composes the layer again with its open holes when the
//                  console model lost it (a resize); every other change is
//                  put into the model at once, a hole's on its cells alone
//
// Tests can record the calls made and make the hole calls fail, to see what
// the screens do then.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media/picture.h"

constexpr int kGfxHoleCount = 32;

struct GfxHole {
  bool open = false;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A picture file as read once: its pixels, or why it cannot be shown, and
// the cells it was turned into at each size.
struct DecodedPicture {
  bool ok = false;
  int64_t stamp = 0;  // size and modification time of the file read
  PicturePixels pixels;
  std::map<std::pair<int, int>, PictureCells> cells;
};

struct GraphicsKitState {
  // Names of the kit calls made, in order, while `Recording` is set.
  bool Recording = false;
  std::vector<std::string> Calls;
  // The results the two hole calls report (0 = success).
  int TextHoleResult = 0;
  int FillHoleResult = 0;

  // The area opened (console cells, inclusive) and what is drawn on it.
  bool AreaOpen = false;
  int AreaLeft = 1, AreaTop = 1, AreaRight = 0, AreaBottom = 0;
  std::vector<platform::PictureCell> AreaCells;
  bool Hidden = false;
  std::array<GfxHole, kGfxHoleCount + 1> Holes;  // 1..32 used
  // Where the next picture or caption goes, in graphics units.
  int DrawX = 0, DrawY = 0;
  std::string FontName;
  int FontSize = 0;
  // Pictures read, by file name; how many times a picture was turned into
  // cells.
  std::map<std::string, DecodedPicture> Pictures;
  int Conversions = 0;
};
extern GraphicsKitState graphicsKit;

// The device can show pictures (256 colours and a UTF-8 locale).
bool PicturesPossible();
// The file holds a picture the kit can draw.
bool PictureReadable(const std::string& file);

// Opens the graphics area over a rectangle of console cells (nothing drawn
// on it yet: the text shows through) and puts the drawing position at its
// top left corner.
int ConsoleGfx(int leftCol, int topRow, int rightCol, int bottomRow);
// Opens a text hole over console cells: 0 when it was opened.
int GfxTextHole(int hole, int leftCol, int topRow, int rightCol, int bottomRow);
// Closes a text hole (the picture covers it again): 0 when closed.
int FillHole(int hole);
// The graphics window commands 0 (hide), 5 (show), 2 (hold), -3 (release).
int GfxWindow(int code);
// Composes the layer again.
int GfxRefresh(int code);
// Width of the picture in the low 16 bits, height in the high 16 bits; 0
// when it cannot be read.
int BitmapParam(const std::string& file, int code);
int ImageParam(const std::string& file, int code);
// Draws the picture scaled to width x height graphics units at the drawing
// position: 0 when drawn.
int StretchBitmap(const std::string& file, int width, int height);
int StretchImage(const std::string& file, int width, int height);
// Caption font and text: the text row is written on the picture at the
// drawing position, light on black.
int GfxFontName(const std::string& name);
int GfxFontSize(int size);
int DrawFrom(int x, int y);
int DrawTextRow(const std::string& text, int code);

// The console kit's pause, in seconds (fractions allowed): a sleep on the
// game's clock.
void Delay(double seconds);
