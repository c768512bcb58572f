// Photographs behind the game screen: the photograph list "STADIUM.TXT" (one
// line per ballpark photograph with its camera and caption), the lookup of a
// photograph's line, the drawing of the field and stadium photographs, the
// stadium picker, the mapping of text cells to graphics units, and the text
// holes that keep console text readable over a picture.
//
// "STADIUM.TXT" (home folder; lines end in CR LF or CR; read upper-cased):
//   a line that begins with "*" is a comment; every other line describes one
//   photograph:
//     columns  1-20   the photograph's file name (the key of the line)
//     columns 21-26   CameraX      viewpoint x offset, feet   } each a number
//     columns 27-32   CameraY      viewpoint y offset, feet   } with optional
//     columns 33-38   CameraHeight viewpoint height, feet     } sign and
//     columns 39-44   CameraTilt   vertical view angle, deg.  } blanks,
//     columns 45-50   CameraPan    horizontal view angle      } rounded
//     columns 53-78   caption part 1, 80-98 part 2, 100 on part 3
//   The camera and caption are used only from a line longer than 45
//   characters (trailing blanks removed).
//
// The photographs are drawn by the graphics kit (media/graphics_kit.h) over
// the console text; `GraphicsOn` (console/screen.h) comes on only where the
// terminal can show them (256 colours, UTF-8) and the console is larger than
// 25 x 80, outside retro mode. A photograph file that is missing or holds no
// picture the kit can draw switches them off.
//
// State lives in `photos` (one instance; a test resets it with
// `photos = PhotoState{}`).
#pragma once

#include <string>
#include <vector>

#include "shell/table.h"

constexpr long TextHoleCount = 32;
constexpr long StadiumListLimit = 200;  // entries of the picker, "--NONE--" included
constexpr long StadiumEntryWidth = 120;

// The camera of the photograph, in feet and degrees.
struct CameraValues {
  long CameraX = 0, CameraY = 0, CameraHeight = 0, CameraTilt = 0, CameraPan = 0;
  bool operator==(const CameraValues&) const = default;
};

// The four cameras that do not come from a photograph's own line.
inline constexpr CameraValues CameraWithoutLine{-75, -35, 40, -7, 14};
inline constexpr CameraValues CameraOfShortLine{-100, 0, 70, -10, 0};
inline constexpr CameraValues CameraWithoutGraphics{-130, 0, 350, -50, 0};

struct PhotoState {
  // The view of the current photograph; the field diagram projects the
  // fielders' places with it. The plain screen's view until a photograph is
  // looked up.
  long CameraX = CameraWithoutGraphics.CameraX;
  long CameraY = CameraWithoutGraphics.CameraY;
  long CameraHeight = CameraWithoutGraphics.CameraHeight;
  long CameraTilt = CameraWithoutGraphics.CameraTilt;
  long CameraPan = CameraWithoutGraphics.CameraPan;
  // The file name of the game's photograph; "--NONE--" or empty: none.
  std::string CurrentPhoto;
  // The caption of the current photograph; empty when it has none.
  std::string PhotoCredit;
  // The stadium photograph's file was missing while graphics were on.
  bool PhotoMissing = false;
  // "N" once the picker has run (the background is not changed behind it).
  std::string ChangeBackground;
  // One per text hole 1..32: -1 open, 0 closed.
  Table<long, 0, TextHoleCount> TextHoleState;

  CameraValues Camera() const { return {CameraX, CameraY, CameraHeight, CameraTilt, CameraPan}; }
  void SetCamera(const CameraValues& c) {
    CameraX = c.CameraX;
    CameraY = c.CameraY;
    CameraHeight = c.CameraHeight;
    CameraTilt = c.CameraTilt;
    CameraPan = c.CameraPan;
  }
};
extern PhotoState photos;

// The path of "STADIUM.TXT" in the home folder.
std::string StadiumListPath();

// The first line of the text file, upper-cased and without trailing blanks,
// whose characters keyColumn .. keyColumn + keyWidth - 1 (from 1), without
// trailing blanks, equal the key upper-cased and without trailing blanks;
// lines beginning with "*" are passed over. "0" when the file does not
// exist, "1" when no line matches.
std::string FindKeyedLine(const std::string& file, const std::string& key, long keyColumn,
                          long keyWidth);

// A number field of a photograph line: blanks, an optional sign, digits with
// at most one point; reading stops at the first other character. Rounded to
// the nearest integer (halves to even) and held within the 32-bit range;
// 0 when the field holds no number.
long CameraField(const std::string& field);

// Looks `CurrentPhoto` up in "STADIUM.TXT" and sets the camera, the caption
// and `GraphicsOn`.
void FindStadiumLine();
// The caption that FindStadiumLine gives the photograph: empty when it has
// no line in "STADIUM.TXT" or a line too short for one.
std::string StadiumCaption(const std::string& photo);

// Draws `CurrentPhoto` below the top rows with its caption; a missing file,
// or one that holds no picture the kit can draw, switches graphics off
// (`PhotoMissing`). With graphics off the camera of the
// plain screen is taken.
void ShowStadiumPhoto();
// Draws the "FIELD-PHOTO=" picture over the whole window with its caption;
// nothing when the file is missing or holds no picture the kit can draw. Its callers test `GraphicsOn`.
void ShowFieldPhoto();
// Stretches the picture file over `width` x `height` units of the area
// opened: a bitmap (a name ending in "BMP") as one, any other as an image.
void StretchPicture(const std::string& file, int width, int height);

// Lets the user choose the game's photograph from "STADIUM.TXT", then shows
// it and redraws the game screen. Nothing on a console of 25 rows or 80
// columns, or without "STADIUM.TXT".
void PickStadiumPhoto();

// Fills the picker's entries from "STADIUM.TXT": list[1] = "--NONE--", then
// one entry per photograph line, at most StadiumListLimit entries in all
// (later lines are not listed). list[0] is unused. `count` = entries.
//   entry columns  1-20  the file name; 21-55 caption part 1, ", ", part 2
//   (each without trailing blanks) in 35; from 56 the first 16 characters
//   of part 3 without trailing blanks.
void LoadStadiumList(std::vector<std::string>& list, long& count);

// Shows the entries in a window and returns the chosen file name (entry
// columns 1-20 without trailing blanks), or an empty text when none was
// chosen. The screen is put back afterwards.
void ChooseStadium(const std::vector<std::string>& list, long count, std::string& chosen);

// Graphics units (1024 x 512 over the area opened) of a text cell.
long RowToPixel(long row, long rows);
long ColToPixel(long col, long cols);

// Opens text hole 1..32 over the rectangle (clamped to columns 1..cols and
// rows 6..rows - 1); nothing with graphics off, for a hole already open or
// an empty rectangle. A kit failure shows " Bad Hole: n " at row 2, column 50
// and waits for a key; the hole stays closed.
void OpenTextHole(long hole, long top, long left, long bottom, long right);
// Closes text hole 1..32; nothing with graphics off or for a hole not open.
// A kit failure shows " Bad fill: n " and waits for a key; the hole stays
// open.
void CloseTextHole(long hole);
// Closes every text hole 1..32.
void CloseAllTextHoles();
// Opens text hole `hole` over a window drawn from (top, left) to (bottom,
// right) and, with `shadow`, over the drop shadow that DrawWindowFrame puts
// one row below it and two columns right of it; nothing with graphics off.
void OpenWindowHole(long hole, long top, long left, long bottom, long right, bool shadow);

// The graphics window commands (nothing with graphics off).
void GfxWindowCmd0();
void GfxWindowCmd5();
// Redraws the graphics layer: window -3, refresh, window 2.
void GfxRefreshWindow();

// An entry point that other programs may call; does nothing, returns 0.
int Gfx_OleStringParams();
