/*
 * Takes a picture from a file path to coloured character cells in two separate steps.
 * DecodePicture checks the size and reads the file, then hands the bytes to DecodePictureBytes,
 * which picks a decoder by signature and turns its result into a reason. PixelsToCells lets a
 * chafa canvas choose a character and two palette colours for each cell. A failed decode leaves
 * the output empty, and empty pixels give no cells.
 */
#include "media/picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "media/picture_formats.h"
#include "platform/files.h"

namespace {

// The kinds of picture file the program accepts, told apart by their first
// bytes (their signature); the name plays no part.
struct PictureKind {
  std::string_view signature;
  DecodeResult (*decode)(std::string_view file, PicturePixels& out);
};
// No signature here is the start of another, so the order of the entries does not matter; one that
// shared a prefix would have to come before the shorter one.
constexpr PictureKind kPictureKinds[] = {
    {"\x89PNG\r\n\x1a\n", DecodePng},
    {"\xFF\xD8\xFF", DecodeJpeg},
    {"GIF87a", DecodeGif},
    {"GIF89a", DecodeGif},
    {"BM", DecodeBmp},
};

}  // namespace

bool DecodePicture(const std::string& path, PicturePixels& out, std::string& reason) {
  out = PicturePixels{};
  const std::optional<int64_t> size = platform::FileSize(path);
  if (!size) {
    reason = platform::FolderExists(path) ? "it is not a file" : "the file is missing";
    return false;
  }
  // Tested before the read, so that an oversized file is not loaded into memory; a file of exactly
  // the limit passes.
  if (*size > static_cast<int64_t>(kPictureMaxFileBytes)) {
    reason = "the file is too large";
    return false;
  }
  std::string file;
  if (!platform::ReadFileBytes(path, file)) {
    reason = "the file cannot be read";
    return false;
  }
  return DecodePictureBytes(file, out, reason);
}

bool DecodePictureBytes(std::string_view file, PicturePixels& out, std::string& reason) {
  out = PicturePixels{};
  if (file.empty()) {
    reason = "the file is empty";
    return false;
  }
  // The decoder works on a local object that is moved to out only on Ok. A file that matches no
  // signature keeps the result Unsupported.
  PicturePixels pixels;
  DecodeResult result = DecodeResult::Unsupported;
  for (const PictureKind& kind : kPictureKinds) {
    if (!file.starts_with(kind.signature)) continue;
    result = kind.decode(file, pixels);
    break;
  }
  switch (result) {
    case DecodeResult::Ok:
      out = std::move(pixels);
      return true;
    case DecodeResult::TooLarge:
      reason = "the picture is too large";
      break;
    case DecodeResult::Unsupported:
      reason = "it is not a picture this program can read";
      break;
    case DecodeResult::Damaged:
      reason = "the picture is damaged";
      break;
  }
  return false;
}

// The sides are tested before the product, which therefore stays within 8192 x 8192 and cannot
// overflow. The pixel limit is 16,777,216: 4096 x 4096 passes, 8192 x 2049 does not, though both
// its sides are allowed.
bool PictureSizeAllowed(long long width, long long height) {
  return width > 0 && height > 0 && width <= kPictureMaxSide && height <= kPictureMaxSide &&
         width * height <= kPictureMaxPixels;
}

PictureCells PixelsToCells(const PicturePixels& pixels, int cols, int rows) {
  PictureCells out;
  if (cols <= 0 || rows <= 0 || pixels.width <= 0 || pixels.height <= 0) return out;
  out.cols = cols;
  out.rows = rows;
  out.cells.assign(static_cast<size_t>(cols) * rows, platform::PictureCell{});
  // Transparent parts on black, so that every cell has two real colours.
  std::vector<unsigned char> flat(pixels.rgba);
  // Each colour is scaled by its alpha: 200 at alpha 128 becomes 200 * 128 / 255 = 100.
  for (size_t i = 0; i + 3 < flat.size(); i += 4) {
    const unsigned a = flat[i + 3];
    for (int k = 0; k < 3; ++k) flat[i + k] = static_cast<unsigned char>(flat[i + k] * a / 255);
    flat[i + 3] = 255;
  }
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, cols, rows);
  // The 240 colours of the palette that terminals do not change.
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_240);
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, flat.data(), pixels.width,
                               pixels.height, pixels.width * 4);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      platform::PictureCell& cell = out.cells[static_cast<size_t>(y) * cols + x];
      // The palette indices of the two colours (-1: a colour the cell's
      // character does not use).
      gint fg = 0, bg = 0;
      chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
      cell.ch = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, x, y));
      if (cell.ch == 0) cell.ch = U' ';
      // A missing colour takes the value of the other: fg = 30 with bg = -1 gives 30 for both.
      // When both are missing they stay -1 and end as 16, black in the xterm palette.
      if (bg < 0 || bg > 255) bg = fg;
      if (fg < 0 || fg > 255) fg = bg;
      cell.fg = static_cast<uint8_t>(fg >= 0 && fg <= 255 ? fg : 16);
      cell.bg = static_cast<uint8_t>(bg >= 0 && bg <= 255 ? bg : 16);
      cell.shown = true;
    }
  }
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return out;
}
