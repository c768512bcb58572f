/*
 * Finds a ballpark photograph's camera and caption in the list file, draws the picture through the
 * graphics kit and keeps track of the text holes over it. When the user picks a photograph, the
 * chosen name goes into `photos`, the lookup turns it into camera, caption and `GraphicsOn`, and
 * the drawing step then works from those values, so the lookup has to run before the drawing.
 * `photos` and the `screen.GraphicsOn` flag are the state shared by these steps. The hole and
 * window wrappers test that flag first and do nothing while it is false.
 */
#include "media/photos.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_screen.h"
#include "media/graphics_kit.h"
#include "platform/files.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "text/format.h"

PhotoState photos;

namespace {

// First entry of the picker. It is compared with the chosen name after trailing blanks are
// trimmed, so it must not end in a blank and must fit the 20 name columns.
constexpr const char* kNoPhoto = "--NONE--";

// Characters from column `from` (1-based) over `width`; what the line has of them.
std::string Columns(const std::string& line, size_t from, size_t width) {
  // The test comes before substr, which throws when its start lies past the end; short lines thus
  // give an empty field. A width of npos takes the rest of the line.
  if (from < 1 || from > line.size()) return "";
  return line.substr(from - 1, width);
}

// Both sizes must match: 25 rows by 132 columns is not plain here, although PickStadiumPhoto
// declines it.
bool IsPlainConsole() {
  return screen.ConsoleRows == 25 && screen.ConsoleCols == 80;
}

// Blocks until a key is pressed, so a failing kit call halts the caller at this point.
void HoleMessage(const std::string& label, long hole) {
  PrintAt(2, 50, label + StrText(hole) + " ", colors.TextColor);
  WaitForKey();
}

// Looks at the last three characters in either case and needs no dot before them.
bool IsBitmapName(const std::string& file) {
  const std::string upper = Upper(file);
  return upper.size() >= 3 && upper.compare(upper.size() - 3, 3, "BMP") == 0;
}

// Draws the picture file scaled to the 1024 x 512 units of the area opened.
void DrawPicture(const std::string& file) {
  // The size these calls return is not used: the picture is stretched over the whole area whatever
  // its proportions.
  if (IsBitmapName(file))
    BitmapParam(file, 0);
  else
    ImageParam(file, 0);
  StretchPicture(file, 1024, 512);
}

// The caption of a photograph line longer than 45 characters.
std::string CaptionOfLine(const std::string& line) {
  // The separators are added even when a part is blank, so a line of 50 characters gives a caption
  // of separators alone, not an empty one.
  return TrimRight(Columns(line, 53, 26)) + " - " + TrimRight(Columns(line, 80, 19)) + ":  " +
         TrimRight(Columns(line, 100, std::string::npos));
}

}  // namespace

void StretchPicture(const std::string& file, int width, int height) {
  if (IsBitmapName(file))
    StretchBitmap(file, width, height);
  else
    StretchImage(file, width, height);
}

// Without a home folder the list is looked for in the current directory.
std::string StadiumListPath() {
  const std::string home = startup.HomeFolder.empty() ? "." : startup.HomeFolder;
  return platform::JoinPath(home, "STADIUM.TXT");
}

std::string FindKeyedLine(const std::string& file, const std::string& key, long keyColumn,
                          long keyWidth) {
  std::vector<std::string> lines;
  // A file that exists but cannot be read gives "0" as well, so callers treat it like a missing
  // list.
  if (!platform::FileExists(file) || !platform::ReadTextLines(file, lines).ok()) return "0";
  const std::string wanted = TrimRight(Upper(key));
  for (const std::string& raw : lines) {
    const std::string line = TrimRight(Upper(raw));
    if (!line.empty() && line[0] == '*') continue;
    // The lower bounds keep a negative column or width from turning into a huge size_t in the
    // casts: column 0 or less reads from column 1, and a negative width gives an empty part.
    const std::string part = TrimRight(Columns(line, static_cast<size_t>(std::max(1L, keyColumn)),
                                               static_cast<size_t>(std::max(0L, keyWidth))));
    if (part == wanted) return line;
  }
  return "1";
}

// Collects the number's characters first and converts them once. For example "  -7.5x" collects
// "-7.5" and gives -8, while "12.5" gives 12, the even neighbour.
long CameraField(const std::string& field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  std::string number;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) number += field[i++];
  bool point = false, digits = false;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
      number += c;
    } else if (c == '.' && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  // A sign or a point alone is no number.
  if (!digits) return 0;
  // A field holds at most six characters, but the value is kept within the
  // 32-bit range whatever it holds.
  const double value = std::nearbyint(std::strtod(number.c_str(), nullptr));
  const double limit = std::numeric_limits<int32_t>::max();
  // Clamped while still a double, because converting a double that does not fit into a long is
  // undefined. The lower end is -2147483647.
  return static_cast<long>(std::clamp(value, -limit, limit));
}

// The key is cut from 20 columns but the photograph's name is not, so a name longer than 20
// characters finds no line. `GraphicsOn` is decided afresh on each call, which also turns graphics
// back on after an earlier photograph switched them off.
void FindStadiumLine() {
  // 1. The photograph's line.
  const std::string line = FindKeyedLine(StadiumListPath(), photos.CurrentPhoto, 1, 20);
  const size_t n = line.size();
  if (line == "0" || line == "1") {
    // 2. No line for it, or no list.
    photos.SetCamera(CameraWithoutLine);
    photos.PhotoCredit.clear();
  } else if (n > 45) {
    // 3. The camera and the caption of the line.
    photos.CameraX = CameraField(Columns(line, 21, 6));
    photos.CameraY = CameraField(Columns(line, 27, 6));
    photos.CameraHeight = CameraField(Columns(line, 33, 6));
    photos.CameraTilt = CameraField(Columns(line, 39, 6));
    // A line reaching this branch has at least 46 characters, so this last field holds at least
    // two, and a field cut short by the line's end is read as far as it goes.
    photos.CameraPan = CameraField(Columns(line, 45, 6));
    photos.PhotoCredit = CaptionOfLine(line);
  } else {
    // 4. A line too short for a camera.
    photos.SetCamera(CameraOfShortLine);
    photos.PhotoCredit.clear();
  }
  // Only where the terminal can show the picture's cells.
  screen.GraphicsOn = PicturesPossible();
  // 5. Never on the plain console or in retro mode.
  if (IsPlainConsole() || Upper(settings.RetroMode) == "Y") screen.GraphicsOn = false;
}

// Reads the list again and leaves `photos` and `GraphicsOn` alone, so it can be asked about a
// photograph other than the current one.
std::string StadiumCaption(const std::string& photo) {
  const std::string line = FindKeyedLine(StadiumListPath(), photo, 1, 20);
  if (line == "0" || line == "1" || line.size() <= 45) return "";
  return CaptionOfLine(line);
}

void ShowStadiumPhoto() {
  const int rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  // 1. A missing picture switches graphics off; so does a file that holds
  // no picture the kit can draw (damaged, too large, a directory).
  if (!platform::FileExists(photos.CurrentPhoto) ||
      (screen.GraphicsOn && !PictureReadable(photos.CurrentPhoto))) {
    if (screen.GraphicsOn) {
      photos.PhotoMissing = true;
      // Holes are closed and the layer hidden while `GraphicsOn` is still true; after it is
      // cleared below, both calls would do nothing.
      CloseAllTextHoles();
      GfxWindowCmd0();
    }
    screen.GraphicsOn = false;
  } else {
    // Also reached with graphics off when the file merely exists, since its contents are checked
    // only with graphics on.
    photos.PhotoMissing = false;
  }
  // 2. Without graphics: the camera of the plain screen.
  if (!screen.GraphicsOn) {
    photos.SetCamera(CameraWithoutGraphics);
    return;
  }
  // 3. The picture under the top rows.
  CloseAllTextHoles();
  // The area covers rows 6 to rows - 1, the same rows OpenTextHole clamps to; change the two
  // together.
  ConsoleGfx(1, 6, cols, rows - 1);
  GfxWindowCmd0();
  DrawPicture(photos.CurrentPhoto);
  // 4. The caption, also when there is none.
  const long y = RowToPixel(rows - 6, rows - 6), x = ColToPixel(2, cols);
  GfxFontName("Arial");
  GfxFontSize(13);
  // The area is rows - 6 rows high, so the caption goes on its last row. With 50 rows, row 44 of
  // 44 starts at 43 * 512 / 44 = 500, and the text is drawn from 499.
  DrawFrom(static_cast<int>(x), static_cast<int>(y - 1));
  DrawTextRow("Photo credit: " + photos.PhotoCredit, 0);
}

void ShowFieldPhoto() {
  const std::string& file = settings.FieldPhoto;
  if (!IsSet(file) || !PictureReadable(file)) return;
  const int rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  ConsoleGfx(1, 1, cols, rows);
  DrawPicture(file);
  // Unlike the stadium photograph, this one gets no caption text when there is no credit.
  if (!IsSet(photos.PhotoCredit)) return;
  const long y = RowToPixel(rows - 1, rows), x = ColToPixel(2, cols);
  GfxFontName("Arial");
  GfxFontSize(14);
  // The area is the whole window here, and the caption goes on the last row but one: with 50 rows,
  // 48 * 512 / 50 = 491, plus 4 is 495.
  DrawFrom(static_cast<int>(x), static_cast<int>(y + 4));
  DrawTextRow("Photo credit:  " + photos.PhotoCredit, 0);
}

void PickStadiumPhoto() {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  // 1.
  photos.ChangeBackground = "N";
  // ChooseStadium writes straight into `CurrentPhoto` and empties it when nothing is chosen, so
  // the old name is kept for that case.
  const std::string remembered = photos.CurrentPhoto;
  // 2. Only on a larger console, and only with a list to choose from.
  if (screen.ConsoleRows == 25 || screen.ConsoleCols == 80) return;
  if (!platform::FileExists(StadiumListPath())) return;
  // 3.
  std::vector<std::string> list;
  long count = 0;
  LoadStadiumList(list, count);
  // 4, 5. The picker, in a hole of its own.
  if (screen.GraphicsOn) OpenTextHole(30, top + 2, left + 3, top + 21, left + 78);
  ChooseStadium(list, count, photos.CurrentPhoto);
  if (screen.GraphicsOn) CloseTextHole(30);
  // 6. Nothing chosen: the photograph stays.
  if (photos.CurrentPhoto.empty()) {
    photos.CurrentPhoto = remembered;
    if (screen.GraphicsOn) GfxRefreshWindow();
    return;
  }
  // 7.
  if (photos.CurrentPhoto != kNoPhoto) {
    PrintAt(top + 17, left + 20, " One moment please, stretching photograph... ", colors.TextColor);
    FindStadiumLine();
  } else {
    photos.PhotoCredit.clear();
    // With graphics already off, ShowStadiumPhoto does not record "--NONE--" as a missing file and
    // just takes the plain screen's camera.
    screen.GraphicsOn = false;
  }
  // 8.
  ShowStadiumPhoto();
  RedrawGameScreen();
}

void LoadStadiumList(std::vector<std::string>& list, long& count) {
  // The unused first element makes list positions run from 1, matching `count` and the index the
  // picker returns.
  list.assign(1, std::string());
  list.push_back(LeftJustify(kNoPhoto, StadiumEntryWidth));
  count = 1;
  std::vector<std::string> lines;
  // An unreadable list still leaves the "--NONE--" entry to choose.
  if (!platform::ReadTextLines(StadiumListPath(), lines).ok()) return;
  for (const std::string& raw : lines) {
    // The list holds StadiumListLimit entries; later photographs are not
    // listed rather than written past its end.
    if (count >= StadiumListLimit) break;
    const std::string line = Upper(raw);
    if (!line.empty() && line[0] == '*') continue;
    // An empty line names no photograph.
    if (TrimRight(line).empty()) continue;
    // Padded to exactly 20 columns because ChooseStadium cuts the file name back out of these
    // columns.
    std::string entry = LeftJustify(Columns(line, 1, 20), 20);
    entry +=
        LeftJustify(TrimRight(Columns(line, 53, 26)) + ", " + TrimRight(Columns(line, 80, 20)), 35);
    entry += TrimRight(Columns(line, 100, 16));
    list.push_back(LeftJustify(entry, StadiumEntryWidth));
    ++count;
  }
}

void ChooseStadium(const std::vector<std::string>& list, long count, std::string& chosen) {
  // This is the rectangle PickStadiumPhoto opens hole 30 over. If only one of them moves, the
  // picture covers part of the window.
  const int top = screen.ScreenTop + 2, left = screen.ScreenLeft + 3;
  const int bottom = screen.ScreenTop + 21, right = screen.ScreenLeft + 78;
  PushScreen();
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "",
                  "Where ya wanna go today? [PgUp/PgDown]", false, false, 2);
  // A small scroll marker on the right edge of the frame.
  const int markRow = screen.ScreenTop + 9;
  PrintAt(markRow, right, "\xC1", colors.TextColor);
  PrintAt(markRow + 1, right, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(markRow + 2, right, glyphs.GlyphTriDown, colors.TextColor);
  PrintAt(markRow + 3, right, "\xC2", colors.TextColor);
  int index = 0, key = 0;
  bool mouseUsed = false;
  std::string mouseChar;
  PickList(list, static_cast<int>(count), 18, 1, 73, top, left, bottom, right, colors.MutedColor,
           colors.SelectColor, index, key, "", mouseUsed, mouseChar);
  // The index starts at 0 and counts as a choice only within 1 to `count`; the size test also
  // guards against a list shorter than `count`.
  if (index >= 1 && index <= count && static_cast<size_t>(index) < list.size())
    chosen = TrimRight(Columns(list[static_cast<size_t>(index)], 1, 20));
  else
    chosen.clear();
  PopScreen();
}

// Gives the top edge of the row, rounded down; multiplying first keeps the precision. Row 13 of 25
// gives 12 * 512 / 25 = 245, and a count of zero rows gives 0 instead of a division by zero.
long RowToPixel(long row, long rows) {
  return rows > 0 ? (row - 1) * 512 / rows : 0;
}
long ColToPixel(long col, long cols) {
  return cols > 0 ? (col - 1) * 1024 / cols : 0;
}

void OpenTextHole(long hole, long top, long left, long bottom, long right) {
  if (!screen.GraphicsOn || hole < 1 || hole > TextHoleCount) return;
  // An open hole is not moved or resized; it has to be closed before its number can take another
  // rectangle.
  if (photos.TextHoleState[hole] != 0) return;
  left = std::clamp<long>(left, 1, screen.ConsoleCols);
  right = std::clamp<long>(right, 1, screen.ConsoleCols);
  // The inner maximum keeps the upper bound from falling below 6 on a very low console, as
  // std::clamp requires. A rectangle wholly above row 6 is pulled down to row 6, not dropped.
  top = std::clamp<long>(top, 6, std::max(6, screen.ConsoleRows - 1));
  bottom = std::clamp<long>(bottom, 6, std::max(6, screen.ConsoleRows - 1));
  if (left > right || top > bottom) return;
  // The kit takes left before top and right before bottom, the reverse of this function's own
  // order.
  if (GfxTextHole(static_cast<int>(hole), static_cast<int>(left), static_cast<int>(top),
                  static_cast<int>(right), static_cast<int>(bottom)) == 0) {
    photos.TextHoleState[hole] = -1;
  } else {
    photos.TextHoleState[hole] = 0;
    HoleMessage(" Bad Hole:", hole);
  }
}

// A hole still open when graphics go off keeps its open state, and OpenTextHole passes over that
// number until it is closed with graphics on.
void CloseTextHole(long hole) {
  if (!screen.GraphicsOn || hole < 1 || hole > TextHoleCount) return;
  if (photos.TextHoleState[hole] == 0) return;
  if (FillHole(static_cast<int>(hole)) == 0)
    photos.TextHoleState[hole] = 0;
  else
    HoleMessage(" Bad fill:", hole);
}

void CloseAllTextHoles() {
  for (long h = 1; h <= TextHoleCount; ++h) CloseTextHole(h);
}

void OpenWindowHole(long hole, long top, long left, long bottom, long right, bool shadow) {
  if (!screen.GraphicsOn) return;
  // A window from (10, 5) to (15, 40) with a shadow gets a hole down to row 16 and across to
  // column 42; OpenTextHole trims what passes the screen's edge.
  OpenTextHole(hole, top, left, shadow ? bottom + 1 : bottom, shadow ? right + 2 : right);
}

void GfxWindowCmd0() {
  if (screen.GraphicsOn) GfxWindow(0);
}

void GfxWindowCmd5() {
  if (screen.GraphicsOn) GfxWindow(5);
}

void GfxRefreshWindow() {
  if (!screen.GraphicsOn) return;
  GfxWindow(-3);
  GfxRefresh(0);
  GfxWindow(2);
}

int Gfx_OleStringParams() {
  return 0;
}
