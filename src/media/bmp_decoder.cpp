// Windows and OS/2 bitmaps, read by hand: every header field is checked and
// every length measured against the file before a pixel buffer is made, so a
// damaged or hostile file is refused without reading outside it.
//
// Read: the 12-byte OS/2 header and the 40-, 52-, 56-, 108- and 124-byte
// Windows headers; 1, 4 and 8 bits per pixel with a colour table, 16, 24 and
// 32 bits without; uncompressed rows (BI_RGB) and colour masks (BI_BITFIELDS,
// BI_ALPHABITFIELDS); rows stored bottom up (positive height) or top down
// (negative height). Run-length compressed bitmaps and embedded JPEG or PNG
// data are refused. A colour index past the colour table gives black.
#include <bit>
#include <cstdint>

#include "media/picture_formats.h"

namespace {

constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

uint32_t U16(const unsigned char* p) {
  return p[0] | (static_cast<uint32_t>(p[1]) << 8);
}
uint32_t U32(const unsigned char* p) {
  return U16(p) | (U16(p + 2) << 16);
}

// One colour channel of a 16- or 32-bit pixel: its bits in the pixel value.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;  // the largest value of the channel's bits
};

// False when the mask's bits are not one unbroken run.
bool MakeChannel(uint32_t mask, Channel& c) {
  c = Channel{};
  c.mask = mask;
  if (mask == 0) return true;
  c.shift = std::countr_zero(mask);
  const uint32_t run = mask >> c.shift;
  if ((run & (run + 1)) != 0) return false;
  c.max = (uint64_t{1} << std::popcount(run)) - 1;
  return true;
}

// The channel's value scaled to 0..255.
unsigned char Level(uint32_t pixel, const Channel& c) {
  if (c.mask == 0) return 0;
  const uint64_t v = (pixel & c.mask) >> c.shift;
  return static_cast<unsigned char>((v * 255 + c.max / 2) / c.max);
}

}  // namespace

DecodeResult DecodeBmp(std::string_view file, PicturePixels& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  const uint64_t size = file.size();
  // File header (14 bytes), then the info header's own length.
  if (size < 18 || p[0] != 'B' || p[1] != 'M') return DecodeResult::Damaged;
  const uint64_t dataOffset = U32(p + 10);
  const uint32_t headerSize = U32(p + 14);
  const bool core = headerSize == 12;
  if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124)
    return DecodeResult::Unsupported;
  if (14 + uint64_t{headerSize} > size) return DecodeResult::Damaged;

  int64_t width, height;
  uint32_t planes, bits, compression = kBiRgb, colorsUsed = 0;
  if (core) {
    width = U16(p + 18);
    height = U16(p + 20);
    planes = U16(p + 22);
    bits = U16(p + 24);
  } else {
    width = static_cast<int32_t>(U32(p + 18));
    height = static_cast<int32_t>(U32(p + 22));
    planes = U16(p + 26);
    bits = U16(p + 28);
    compression = U32(p + 30);
    colorsUsed = U32(p + 46);
  }
  // A negative height stores the rows top down.
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (planes != 1 || width <= 0 || height <= 0) return DecodeResult::Damaged;
  const bool paletted = bits == 1 || bits == 4 || bits == 8;
  if (!paletted && bits != 24 && !(!core && (bits == 16 || bits == 32)))
    return DecodeResult::Damaged;
  const bool masked = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (compression != kBiRgb && !(masked && (bits == 16 || bits == 32)))
    return DecodeResult::Unsupported;
  if (!PictureSizeAllowed(width, height)) return DecodeResult::TooLarge;

  // The colour masks: in the longer headers, or right after the 40-byte one.
  uint64_t tableStart = 14 + uint64_t{headerSize};
  Channel red, green, blue, alpha;
  bool ok = true;
  if (masked) {
    const unsigned char* masks = p + 14 + 40;
    int count = compression == kBiAlphaBitfields ? 4 : 3;
    if (headerSize == 40) {
      if (tableStart + 4 * count > size) return DecodeResult::Damaged;
      tableStart += 4 * count;
    } else {
      count = headerSize >= 56 ? 4 : 3;
    }
    ok = MakeChannel(U32(masks), red) && MakeChannel(U32(masks + 4), green) &&
         MakeChannel(U32(masks + 8), blue) && MakeChannel(count == 4 ? U32(masks + 12) : 0, alpha);
  } else if (bits == 16) {
    ok = MakeChannel(0x7C00, red) && MakeChannel(0x03E0, green) && MakeChannel(0x001F, blue);
  } else if (bits == 32) {
    ok = MakeChannel(0xFF0000, red) && MakeChannel(0xFF00, green) && MakeChannel(0xFF, blue) &&
         MakeChannel(0xFF000000u, alpha);
  }
  if (!ok) return DecodeResult::Damaged;

  // The colour table lies between the headers and the pixels; it may hold
  // fewer colours than the bit depth allows.
  if (dataOffset < tableStart) return DecodeResult::Damaged;
  const uint64_t entryBytes = core ? 3 : 4;
  uint64_t colors = 0;
  if (paletted) {
    const uint64_t most = uint64_t{1} << bits;
    colors = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    if (colors > (dataOffset - tableStart) / entryBytes)
      colors = (dataOffset - tableStart) / entryBytes;
  }
  const unsigned char* table = p + tableStart;

  // Rows are padded to four bytes; the last row needs no padding.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 7) / 8;
  if (dataOffset > size || (size - dataOffset) < stride * (height - 1) + rowBytes)
    return DecodeResult::Damaged;

  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.assign(w * h * 4, 255);
  bool anyAlpha = false;
  for (size_t y = 0; y < h; ++y) {
    const unsigned char* row = p + dataOffset + stride * (topDown ? y : h - 1 - y);
    unsigned char* px = &out.rgba[y * w * 4];
    for (size_t x = 0; x < w; ++x, px += 4) {
      if (paletted) {
        const uint32_t at = static_cast<uint32_t>(x * bits);
        const uint32_t index = (row[at / 8] >> (8 - bits - at % 8)) & ((1u << bits) - 1);
        if (index < colors) {
          const unsigned char* entry = table + index * entryBytes;
          px[0] = entry[2], px[1] = entry[1], px[2] = entry[0];
        } else {
          px[0] = px[1] = px[2] = 0;
        }
      } else if (bits == 24) {
        px[0] = row[x * 3 + 2], px[1] = row[x * 3 + 1], px[2] = row[x * 3];
      } else {
        const uint32_t v = bits == 16 ? U16(row + x * 2) : U32(row + x * 4);
        px[0] = Level(v, red), px[1] = Level(v, green), px[2] = Level(v, blue);
        if (alpha.mask != 0) {
          px[3] = Level(v, alpha);
          anyAlpha = anyAlpha || px[3] != 0;
        }
      }
    }
  }
  // Many programs leave the alpha byte of 32-bit pixels at zero: a picture
  // whose every pixel would be invisible is taken as opaque.
  if (alpha.mask != 0 && !anyAlpha)
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return DecodeResult::Ok;
}
