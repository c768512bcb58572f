// PNG files through libpng's simplified reading calls: libpng keeps its
// error jumps inside its own frames and hands back success or failure, so no
// C++ frame is ever jumped over. The header is read first and the size
// checked before the pixel buffer is made; every bit depth, colour type and
// interlacing comes out as 8-bit RGBA.
#include <png.h>

#include <utility>

#include "media/picture_formats.h"

namespace {

// Frees what libpng holds for the picture, however the reading ended.
struct PngReading {
  png_image image{};
  PngReading() { image.version = PNG_IMAGE_VERSION; }
  ~PngReading() { png_image_free(&image); }
  PngReading(const PngReading&) = delete;
  PngReading& operator=(const PngReading&) = delete;
};

}  // namespace

DecodeResult DecodePng(std::string_view file, PicturePixels& out) {
  PngReading reading;
  png_image& image = reading.image;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
    return DecodeResult::Damaged;
  if (!PictureSizeAllowed(image.width, image.height)) return DecodeResult::TooLarge;
  image.format = PNG_FORMAT_RGBA;
  // A 16-bit picture without a gamma of its own is taken as sRGB, as the
  // 8-bit ones are, so that its colours come out as they were drawn.
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  PicturePixels pixels;
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr))
    return DecodeResult::Damaged;
  out = std::move(pixels);
  return DecodeResult::Ok;
}
