// Pictures turned into character cells: a photograph or a logo file is
// decoded and libchafa picks, for every cell of the rectangle it is stretched
// to, the block or shape character and the two colours (xterm 256-colour
// palette) that look most like that part of the picture.
//
// A picture is a file users hand the program, so it is read as untrusted:
// only BMP, PNG, JPEG and GIF are accepted, told apart by their first bytes
// (not by the name); PNG, JPEG and GIF are decoded by libpng, libjpeg-turbo
// and giflib, BMP by a reader of this program's own; the file's size and the
// picture's width and height are checked before any pixel is made. Anything
// else (a missing, cut or damaged file, a directory, another format, a
// picture too large) gives no cells and a one-line reason.
#pragma once

#include <string>
#include <string_view>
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
// The same for a file already read into memory.
bool DecodePictureBytes(std::string_view file, PicturePixels& out, std::string& reason);

// Stretches the pixels over cols x rows cells. Transparent parts are laid on
// black.
PictureCells PixelsToCells(const PicturePixels& pixels, int cols, int rows);
