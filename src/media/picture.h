// Pictures turned into character cells: a photograph or a logo file is
// decoded (BMP, PNG, JPEG, GIF and the other formats stb_image reads) and
// libchafa picks, for every cell of the rectangle it is stretched to, the
// block or shape character and the two colours (xterm 256-colour palette)
// that look most like that part of the picture.
//
// Anything that is not a picture the decoder knows (a missing, truncated or
// damaged file, a directory, an unknown format, a picture too large to
// decode safely) gives no cells and a one-line reason.
#pragma once

#include <string>
#include <vector>

#include "platform/device.h"

// The largest picture decoded: width and height in pixels, and file size.
constexpr int kPictureMaxSide = 8192;
constexpr long long kPictureMaxPixels = 16LL * 1024 * 1024;
constexpr long long kPictureMaxFileBytes = 64LL * 1024 * 1024;

// Pixels of a decoded picture: 8-bit red, green, blue, alpha, row by row.
struct PicturePixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// A picture as cells: cols x rows, row by row; each cell marked `shown`.
struct PictureCells {
  int cols = 0, rows = 0;
  std::vector<platform::PictureCell> cells;
};

// Reads and decodes the picture file. False (and a reason) when it is not a
// picture that can be shown.
bool DecodePicture(const std::string& path, PicturePixels& out, std::string& reason);

// Stretches the pixels over cols x rows cells. Transparent parts are laid on
// black.
PictureCells PixelsToCells(const PicturePixels& pixels, int cols, int rows);
