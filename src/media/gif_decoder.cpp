// GIF files: giflib reads the container record by record (screen, colour
// tables, extensions, the frame's descriptor and its data blocks) rather
// than all at once, so that only the first frame is read and no frame of a
// hostile animation is ever allocated. Its LZW data is decoded here, strictly:
// giflib turns a code that is not yet in the table into stray pixels, while
// here any such code, or data that ends before the frame's last pixel,
// leaves the picture undrawn. The first frame is laid onto the logical
// screen the file declares (the parts it does not cover are transparent); a
// frame reaching past the screen is clipped to it.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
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

// The LZW codes of a GIF frame, lowest bit first, turned into colour
// indices. Codes grow from the minimum code size plus one bit up to 12 bits
// as the table fills; a clear code starts the table again.
class LzwDecoder {
 public:
  explicit LzwDecoder(int minCodeSize)
      : min_(minCodeSize), clear_(1 << minCodeSize), end_(clear_ + 1) {
    Restart();
  }

  // Decodes the data until `wanted` indices are out; `emit` gets each in
  // order. False on a code that cannot be there, or when the data or its end
  // code comes before the last index. What follows the last index is not read.
  template <typename Emit>
  bool Decode(const std::vector<unsigned char>& data, size_t wanted, Emit emit) {
    size_t out = 0;
    uint32_t bits = 0;
    int held = 0;
    for (size_t at = 0; out < wanted;) {
      while (held < size_ && at < data.size()) {
        bits |= static_cast<uint32_t>(data[at++]) << held;
        held += 8;
      }
      if (held < size_) return false;  // the data ended before the picture did
      const int code = static_cast<int>(bits & ((1u << size_) - 1));
      bits >>= size_;
      held -= size_;
      if (code == clear_) {
        Restart();
        continue;
      }
      if (code == end_) return false;
      int first;  // the first index of the code's string
      if (previous_ < 0) {
        if (code > clear_) return false;  // after a clear code: an index
        first = code;
        stack_[depth_++] = static_cast<unsigned char>(code);
      } else if (code < next_) {
        first = Unwind(code);
        Add(previous_, first);
      } else if (code == next_ && next_ < kCodes) {
        // The previous code's string and its own first index once more.
        stack_[depth_++] = static_cast<unsigned char>(previousFirst_);
        first = Unwind(previous_);
        Add(previous_, first);
      } else {
        return false;
      }
      previousFirst_ = first;
      previous_ = code;
      while (depth_ > 0 && out < wanted) {
        emit(stack_[--depth_]);
        ++out;
      }
      depth_ = 0;
    }
    return true;
  }

 private:
  static constexpr int kCodes = 4096;

  void Restart() {
    size_ = min_ + 1;
    next_ = clear_ + 2;
    previous_ = -1;
    depth_ = 0;
  }
  // Puts the code's string on the stack, last index first; gives its first.
  int Unwind(int code) {
    while (code >= clear_) {
      stack_[depth_++] = suffix_[code];
      code = prefix_[code];
    }
    stack_[depth_++] = static_cast<unsigned char>(code);
    return code;
  }
  void Add(int prefix, int first) {
    if (next_ >= kCodes) return;  // a full table stays as it is
    prefix_[next_] = static_cast<uint16_t>(prefix);
    suffix_[next_] = static_cast<unsigned char>(first);
    ++next_;
    if (next_ == (1 << size_) && size_ < 12) ++size_;
  }

  const int min_, clear_, end_;
  int size_ = 0, next_ = 0, previous_ = -1, previousFirst_ = 0;
  uint16_t prefix_[kCodes] = {};
  unsigned char suffix_[kCodes] = {};
  // A string is at most one index longer than the table has entries.
  unsigned char stack_[kCodes + 1] = {};
  int depth_ = 0;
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

  // The frame's LZW data, block by block.
  int minCodeSize = 0;
  GifByteType* block = nullptr;
  std::vector<unsigned char> data;
  if (DGifGetCode(gif, &minCodeSize, &block) == GIF_ERROR) return DecodeResult::Damaged;
  while (block) {
    data.insert(data.end(), block + 1, block + 1 + block[0]);
    if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return DecodeResult::Damaged;
  }
  if (minCodeSize < 1 || minCodeSize > 8) return DecodeResult::Damaged;

  PicturePixels pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  const std::vector<int> rows = RowOrder(frame.Height, frame.Interlace);
  size_t sent = 0;
  auto put = [&](unsigned char index) {
    const long long x = frame.Left + static_cast<long long>(sent % frame.Width);
    const long long y = frame.Top + static_cast<long long>(rows[sent / frame.Width]);
    ++sent;
    if (x >= width || y >= height || index == transparent) return;
    unsigned char* px = &pixels.rgba[(static_cast<size_t>(y) * width + x) * 4];
    // A colour index past the table: black.
    if (index < colors->ColorCount) {
      const GifColorType& c = colors->Colors[index];
      px[0] = c.Red, px[1] = c.Green, px[2] = c.Blue;
    }
    px[3] = 255;
  };
  LzwDecoder lzw(minCodeSize);
  const size_t count = static_cast<size_t>(frame.Width) * frame.Height;
  if (!lzw.Decode(data, count, put) || sent < count) return DecodeResult::Damaged;
  out = std::move(pixels);
  return DecodeResult::Ok;
}
