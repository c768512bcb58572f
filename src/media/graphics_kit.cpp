#include "media/graphics_kit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "console/screen.h"
#include "platform/cp437.h"
#include "platform/files.h"

GraphicsKitState graphicsKit;

namespace {

// Pictures kept read at once; more are read again when drawn again.
constexpr size_t kPicturesKept = 12;
// The caption's colours: white on black.
constexpr uint8_t kCaptionFore = 231, kCaptionBack = 16;

int Done(const char* call, int result = 0) {
  if (graphicsKit.Recording) graphicsKit.Calls.emplace_back(call);
  return result;
}

// The cell (from 0) nearest a position in graphics units, `units` of which
// span `cells` cells.
int UnitsToCells(int position, int cells, int units) {
  return static_cast<int>((int64_t{position} * cells + units / 2) / units);
}

int AreaCols() {
  return graphicsKit.AreaRight - graphicsKit.AreaLeft + 1;
}
int AreaRows() {
  return graphicsKit.AreaBottom - graphicsKit.AreaTop + 1;
}

// The area is open with its cells, and not hidden.
bool LayerShown() {
  const GraphicsKitState& k = graphicsKit;
  return k.AreaOpen && !k.Hidden &&
         k.AreaCells.size() == static_cast<size_t>(AreaCols()) * AreaRows();
}

// Marks the cells of the hole that lie inside rows top..bottom and columns
// left..right (clamped to the console) as letting the text through.
void CutHole(const GfxHole& hole, int top, int left, int bottom, int right) {
  const int rows = screen.bufferRows, cols = screen.bufferCols;
  for (int r = std::max({hole.top, top, 1}); r <= std::min({hole.bottom, bottom, rows}); ++r)
    for (int c = std::max({hole.left, left, 1}); c <= std::min({hole.right, right, cols}); ++c)
      screen.picture[static_cast<size_t>(r - 1) * cols + (c - 1)].shown = false;
}

// Puts the layer into the console model: the area's cells at their place,
// the open holes cut out. A hidden layer or no area leaves the text alone.
void Compose() {
  GraphicsKitState& k = graphicsKit;
  screen.dirty = true;
  if (!LayerShown()) {
    screen.picture.clear();
    return;
  }
  const int rows = screen.bufferRows, cols = screen.bufferCols;
  screen.picture.assign(static_cast<size_t>(rows) * cols, platform::PictureCell{});
  for (int r = k.AreaTop; r <= std::min(k.AreaBottom, rows); ++r)
    for (int c = k.AreaLeft; c <= std::min(k.AreaRight, cols); ++c)
      screen.picture[static_cast<size_t>(r - 1) * cols + (c - 1)] =
          k.AreaCells[static_cast<size_t>(r - k.AreaTop) * AreaCols() + (c - k.AreaLeft)];
  for (int h = 1; h <= kGfxHoleCount; ++h)
    if (k.Holes[h].open) CutHole(k.Holes[h], 1, 1, rows, cols);
}

// Whether the console model holds the layer as last composed, so that a
// hole's change needs only the hole's own cells (the labels on the field
// open and fill a score of holes each pitch). When it does not (the layer
// was hidden or shown, the console resized), the layer is composed whole.
bool PlaneComposed() {
  const size_t cells = static_cast<size_t>(screen.bufferRows) * screen.bufferCols;
  if (LayerShown() && screen.picture.size() == cells) return true;
  if (LayerShown() || !screen.picture.empty()) Compose();
  return false;
}

// The hole just opened lets the text through.
void ShowHole(const GfxHole& hole) {
  if (!PlaneComposed()) return;
  CutHole(hole, 1, 1, screen.bufferRows, screen.bufferCols);
  screen.dirty = true;
}

// The picture covers the hole just filled again, except where another open
// hole lies over the same cells.
void CoverHole(const GfxHole& hole) {
  if (!PlaneComposed()) return;
  const GraphicsKitState& k = graphicsKit;
  const int rows = screen.bufferRows, cols = screen.bufferCols;
  const int top = std::max(hole.top, 1), bottom = std::min(hole.bottom, rows);
  const int left = std::max(hole.left, 1), right = std::min(hole.right, cols);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      const bool inArea =
          r >= k.AreaTop && r <= k.AreaBottom && c >= k.AreaLeft && c <= k.AreaRight;
      screen.picture[static_cast<size_t>(r - 1) * cols + (c - 1)] =
          inArea ? k.AreaCells[static_cast<size_t>(r - k.AreaTop) * AreaCols() + (c - k.AreaLeft)]
                 : platform::PictureCell{};
    }
  for (int h = 1; h <= kGfxHoleCount; ++h)
    if (k.Holes[h].open) CutHole(k.Holes[h], top, left, bottom, right);
  screen.dirty = true;
}

int64_t FileStamp(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return -1;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return -1;
  return static_cast<int64_t>(size) * 1000003 + time.time_since_epoch().count();
}

// The picture of a file, read once (again when the file changed).
DecodedPicture& Picture(const std::string& file) {
  auto& pictures = graphicsKit.Pictures;
  const std::string path = platform::ResolvePath(file).value_or(file);
  const int64_t stamp = FileStamp(path);
  auto it = pictures.find(file);
  if (it != pictures.end() && it->second.stamp == stamp) return it->second;
  if (it == pictures.end() && pictures.size() >= kPicturesKept) pictures.clear();
  DecodedPicture& p = pictures[file];
  p = DecodedPicture{};
  p.stamp = stamp;
  std::string reason;
  p.ok = DecodePicture(path, p.pixels, reason);
  return p;
}

int PictureSize(const std::string& file) {
  const DecodedPicture& p = Picture(file);
  if (!p.ok) return 0;
  return std::min(p.pixels.width, 0xFFFF) | (std::min(p.pixels.height, 0x7FFF) << 16);
}

// Draws the picture over width x height units from the drawing position.
int Stretch(const std::string& file, int width, int height) {
  GraphicsKitState& k = graphicsKit;
  if (!k.AreaOpen) return 1;
  DecodedPicture& p = Picture(file);
  if (!p.ok) return 2;
  const int cols = AreaCols(), rows = AreaRows();
  const int c0 = std::clamp(UnitsToCells(k.DrawX, cols, 1024), 0, cols - 1);
  const int r0 = std::clamp(UnitsToCells(k.DrawY, rows, 512), 0, rows - 1);
  const int c1 = std::clamp(UnitsToCells(k.DrawX + width, cols, 1024), c0 + 1, cols);
  const int r1 = std::clamp(UnitsToCells(k.DrawY + height, rows, 512), r0 + 1, rows);
  const std::pair<int, int> size{c1 - c0, r1 - r0};
  auto it = p.cells.find(size);
  if (it == p.cells.end()) {
    it = p.cells.emplace(size, PixelsToCells(p.pixels, size.first, size.second)).first;
    ++k.Conversions;
  }
  const PictureCells& cells = it->second;
  for (int r = 0; r < cells.rows; ++r)
    for (int c = 0; c < cells.cols; ++c)
      k.AreaCells[static_cast<size_t>(r0 + r) * cols + (c0 + c)] =
          cells.cells[static_cast<size_t>(r) * cells.cols + c];
  Compose();
  return 0;
}

}  // namespace

bool PicturesPossible() {
  return platform::HasDevice() && platform::Device().ShowsPictures();
}

bool PictureReadable(const std::string& file) {
  return Picture(file).ok;
}

int ConsoleGfx(int leftCol, int topRow, int rightCol, int bottomRow) {
  GraphicsKitState& k = graphicsKit;
  k.AreaLeft = std::max(leftCol, 1);
  k.AreaTop = std::max(topRow, 1);
  k.AreaRight = std::min(rightCol, screen.bufferCols);
  k.AreaBottom = std::min(bottomRow, screen.bufferRows);
  k.AreaOpen = k.AreaLeft <= k.AreaRight && k.AreaTop <= k.AreaBottom;
  k.AreaCells.assign(k.AreaOpen ? static_cast<size_t>(AreaCols()) * AreaRows() : 0,
                     platform::PictureCell{});
  k.DrawX = k.DrawY = 0;
  Compose();
  return Done("ConsoleGfx", k.AreaOpen ? 0 : 1);
}

int GfxTextHole(int hole, int leftCol, int topRow, int rightCol, int bottomRow) {
  if (graphicsKit.TextHoleResult != 0) return Done("GfxTextHole", graphicsKit.TextHoleResult);
  if (hole < 1 || hole > kGfxHoleCount) return Done("GfxTextHole", 1);
  GfxHole& h = graphicsKit.Holes[hole];
  if (h.open) {  // opened again elsewhere: its old cells are covered first
    h.open = false;
    CoverHole(h);
  }
  h = {true, leftCol, topRow, rightCol, bottomRow};
  ShowHole(h);
  return Done("GfxTextHole");
}

int FillHole(int hole) {
  if (graphicsKit.FillHoleResult != 0) return Done("FillHole", graphicsKit.FillHoleResult);
  if (hole < 1 || hole > kGfxHoleCount) return Done("FillHole", 1);
  graphicsKit.Holes[hole].open = false;
  CoverHole(graphicsKit.Holes[hole]);
  return Done("FillHole");
}

int GfxWindow(int code) {
  if (code == 0) graphicsKit.Hidden = true;
  if (code == 5) graphicsKit.Hidden = false;
  PlaneComposed();
  return Done("GfxWindow");
}

int GfxRefresh(int) {
  // Every change of the layer is in the console model at once: only a
  // model left behind (the console resized) is composed again.
  PlaneComposed();
  return Done("GfxRefresh");
}

int BitmapParam(const std::string& file, int) {
  return Done("BitmapParam", PictureSize(file));
}
int ImageParam(const std::string& file, int) {
  return Done("ImageParam", PictureSize(file));
}
int StretchBitmap(const std::string& file, int width, int height) {
  return Done("StretchBitmap", Stretch(file, width, height));
}
int StretchImage(const std::string& file, int width, int height) {
  return Done("StretchImage", Stretch(file, width, height));
}
int GfxFontName(const std::string& name) {
  graphicsKit.FontName = name;
  return Done("GfxFontName");
}
int GfxFontSize(int size) {
  graphicsKit.FontSize = size;
  return Done("GfxFontSize");
}
int DrawFrom(int x, int y) {
  graphicsKit.DrawX = x;
  graphicsKit.DrawY = y;
  return Done("DrawFrom");
}

int DrawTextRow(const std::string& text, int) {
  GraphicsKitState& k = graphicsKit;
  if (!k.AreaOpen) return Done("DrawTextRow", 1);
  const int cols = AreaCols(), rows = AreaRows();
  const int row = std::clamp(UnitsToCells(k.DrawY, rows, 512), 0, rows - 1);
  const int col = std::clamp(UnitsToCells(k.DrawX, cols, 1024), 0, cols - 1);
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) < cols; ++i) {
    platform::PictureCell& cell = k.AreaCells[static_cast<size_t>(row) * cols + col + i];
    cell = {platform::Cp437ToUnicode(static_cast<uint8_t>(text[i])), kCaptionFore, kCaptionBack,
            true};
  }
  Compose();
  return Done("DrawTextRow");
}

void Delay(double seconds) {
  if (!(seconds > 0)) return;
  Sleep(static_cast<int>(std::lround(seconds * 1000)));
}
