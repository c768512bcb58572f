/*
 * Turns palette indices into red, green and blue, and reduces a picture cell to one character byte
 * and one attribute byte. For the attribute, each of the cell's two colours goes through
 * PaletteRgb and then a nearest-colour search. Nothing is kept between calls.
 */
#include "platform/palette.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

void PaletteRgb(int index, int& r, int& g, int& b) {
  static constexpr int kSystem[16][3] = {
      {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
      {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
      {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  index = std::clamp(index, 0, 255);
  if (index < 16) {
    r = kSystem[index][0], g = kSystem[index][1], b = kSystem[index][2];
  } else if (index < 232) {
    static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
    const int i = index - 16;
    // Indices 16..231 form a 6x6x6 cube with blue changing fastest: 208 gives i = 192, digits 5,
    // 2, 0, hence 255, 135, 0.
    r = kLevel[i / 36], g = kLevel[(i / 6) % 6], b = kLevel[i % 6];
  } else {
    // The greys run from 8 at index 232 to 238 at 255.
    r = g = b = 8 + 10 * (index - 232);
  }
}

namespace {

// The console colour (its own order: 1 blue, 4 red) nearest a palette colour.
int NearestConsoleColorOf(int index) {
  static constexpr int kConsole[16][3] = {
      {0, 0, 0},     {0, 0, 170},   {0, 170, 0},   {0, 170, 170},
      {170, 0, 0},   {170, 0, 170}, {170, 85, 0},  {170, 170, 170},
      {85, 85, 85},  {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  int r, g, b;
  PaletteRgb(index, r, g, b);
  int best = 0;
  long bestDistance = -1;
  for (int c = 0; c < 16; ++c) {
    const long dr = r - kConsole[c][0], dg = g - kConsole[c][1], db = b - kConsole[c][2];
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lower colour number on a tie.
    if (bestDistance < 0 || d < bestDistance) best = c, bestDistance = d;
  }
  return best;
}

}  // namespace

uint8_t PictureCellCp437(const PictureCell& cell) {
  const int code = UnicodeToCp437(cell.ch);
  return static_cast<uint8_t>(code > 0 ? code : 0xB1);
}

uint8_t PictureCellAttr(const PictureCell& cell) {
  // At most 15 + 16 * 15 = 255, so the sum fits the byte.
  return static_cast<uint8_t>(NearestConsoleColorOf(cell.fg) + 16 * NearestConsoleColorOf(cell.bg));
}

}  // namespace platform
