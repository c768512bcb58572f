// The decoders behind DecodePicture, one for each kind of picture file the
// program accepts. Each takes the whole file in memory, checks the picture's
// size against the limits before it makes a single pixel, and either fills
// `out` with 8-bit RGBA pixels or leaves it empty and says why not.
#pragma once

#include <cstddef>
#include <string_view>

#include "media/picture.h"

enum class DecodeResult {
  Ok,
  TooLarge,     // width, height or pixel count past the limits
  Unsupported,  // a kind of that format this program does not read
  Damaged,      // cut short, inconsistent or corrupt
};

// True when a picture of width x height pixels may be decoded.
bool PictureSizeAllowed(long long width, long long height);

DecodeResult DecodeBmp(std::string_view file, PicturePixels& out);
DecodeResult DecodePng(std::string_view file, PicturePixels& out);
DecodeResult DecodeJpeg(std::string_view file, PicturePixels& out);
DecodeResult DecodeGif(std::string_view file, PicturePixels& out);
