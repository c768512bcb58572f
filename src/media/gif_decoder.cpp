// GIF files through giflib, read record by record rather than all at once,
// so that only the first frame is decoded and no frame of a hostile
// animation is ever allocated. The first frame is laid onto the logical
// screen the file declares (the parts it does not cover are transparent);
// a frame reaching past the screen is clipped to it. A bad LZW code, data
// cut short or a frame without a colour table leaves the picture undrawn.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "media/picture_formats.h"

namespace {

struct GifSource {
  const unsigned char* data;
  size_t size;
  size_t at;
};

int ReadGifBytes(GifFileType* gif, GifByteType* to, int wanted) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  if (wanted <= 0) return 0;
  const size_t n = std::min(static_cast<size_t>(wanted), source->size - source->at);
  std::memcpy(to, source->data + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

struct GifReading {
  GifFileType* gif = nullptr;
  GifReading() = default;
  ~GifReading() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
  GifReading(const GifReading&) = delete;
  GifReading& operator=(const GifReading&) = delete;
};

// The order an interlaced frame sends its rows in: every eighth row from
// row 0, every eighth from row 4, every fourth from row 2, every second from
// row 1.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
  return rows;
}

}  // namespace

DecodeResult DecodeGif(std::string_view file, PicturePixels& out) {
  GifSource source{reinterpret_cast<const unsigned char*>(file.data()), file.size(), 0};
  GifReading reading;
  int error = 0;
  reading.gif = DGifOpen(&source, ReadGifBytes, &error);
  GifFileType* gif = reading.gif;
  if (!gif) return DecodeResult::Damaged;
  const int width = gif->SWidth, height = gif->SHeight;
  if (width <= 0 || height <= 0) return DecodeResult::Damaged;
  if (!PictureSizeAllowed(width, height)) return DecodeResult::TooLarge;

  // Extensions up to the first frame; a graphic control block may name its
  // transparent colour.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return DecodeResult::Damaged;
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) return DecodeResult::Damaged;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return DecodeResult::Damaged;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
    }
    while (block)
      if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return DecodeResult::Damaged;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return DecodeResult::Damaged;
  const GifImageDesc frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) return DecodeResult::Damaged;
  if (!PictureSizeAllowed(frame.Width, frame.Height)) return DecodeResult::TooLarge;
  const ColorMapObject* colors = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colors || !colors->Colors) return DecodeResult::Damaged;

  PicturePixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  for (const int row : RowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return DecodeResult::Damaged;
    const long long y = static_cast<long long>(frame.Top) + row;
    if (y >= height) continue;
    for (int x = 0; x < frame.Width && frame.Left + x < width; ++x) {
      const int index = line[static_cast<size_t>(x)];
      if (index == transparent) continue;
      unsigned char* px = &pixels.rgba[(static_cast<size_t>(y) * width + frame.Left + x) * 4];
      // A colour index past the table: black.
      if (index < colors->ColorCount) {
        const GifColorType& c = colors->Colors[index];
        px[0] = c.Red, px[1] = c.Green, px[2] = c.Blue;
      }
      px[3] = 255;
    }
  }
  out = std::move(pixels);
  return DecodeResult::Ok;
}
