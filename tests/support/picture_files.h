// Tiny picture files for tests, made byte by byte: 24-bit and 8-bit BMP,
// PNG (stored, uncompressed deflate blocks, any header) and a grey baseline
// JPEG. Each
// returns the file's bytes; the pixel function gives the colour of (x, y).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};
using PixelFunction = std::function<Rgb(int x, int y)>;

namespace picture_detail {

inline void Le16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Le32(std::string& s, uint32_t v) {
  Le16(s, v & 0xFFFF);
  Le16(s, v >> 16);
}
inline void Be32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}
inline uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}
inline std::string BmpHeader(int w, int h, int bits, uint32_t paletteBytes, uint32_t imageBytes) {
  std::string s = "BM";
  Le32(s, 54 + paletteBytes + imageBytes);
  Le32(s, 0);
  Le32(s, 54 + paletteBytes);
  Le32(s, 40);
  Le32(s, static_cast<uint32_t>(w));
  Le32(s, static_cast<uint32_t>(h));
  Le16(s, 1);
  Le16(s, static_cast<uint32_t>(bits));
  Le32(s, 0);
  Le32(s, imageBytes);
  Le32(s, 2835);
  Le32(s, 2835);
  Le32(s, bits == 8 ? 256 : 0);
  Le32(s, 0);
  return s;
}

}  // namespace picture_detail

// A 24-bit BMP, rows bottom up, each padded to four bytes.
inline std::string Bmp24(int w, int h, const PixelFunction& pixel) {
  using namespace picture_detail;
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string s = BmpHeader(w, h, 24, 0, static_cast<uint32_t>(stride * h));
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const Rgb p = pixel(x, y);
      row += static_cast<char>(p.b);
      row += static_cast<char>(p.g);
      row += static_cast<char>(p.r);
    }
    row.resize(static_cast<size_t>(stride), '\0');
    s += row;
  }
  return s;
}

// An 8-bit BMP: a palette of grey levels, each pixel the grey of its red.
inline std::string Bmp8(int w, int h, const PixelFunction& pixel) {
  using namespace picture_detail;
  const int stride = (w + 3) / 4 * 4;
  std::string s = BmpHeader(w, h, 8, 1024, static_cast<uint32_t>(stride * h));
  for (int i = 0; i < 256; ++i) {
    s += static_cast<char>(i);
    s += static_cast<char>(i);
    s += static_cast<char>(i);
    s += '\0';
  }
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += static_cast<char>(pixel(x, y).r);
    row.resize(static_cast<size_t>(stride), '\0');
    s += row;
  }
  return s;
}

// A PNG chunk: length, type, data and CRC.
inline std::string PngChunk(const std::string& type, const std::string& data) {
  using namespace picture_detail;
  std::string c;
  Be32(c, static_cast<uint32_t>(data.size()));
  c += type + data;
  Be32(c, Crc32(type + data));
  return c;
}

// A PNG with the given header fields whose image data, filter bytes and all,
// is `raw`, kept in stored (uncompressed) deflate blocks. The chunks `extra`
// (a palette, a transparency chunk) stand before the image data.
inline std::string PngFromRaw(int w, int h, int depth, int colorType, int interlace,
                              const std::string& raw, const std::string& extra = "") {
  using namespace picture_detail;
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    Le16(z, static_cast<uint32_t>(n));
    Le16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z += raw.substr(at, n);
    if (raw.empty()) break;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  Be32(z, (b << 16) | a);
  std::string ihdr;
  Be32(ihdr, static_cast<uint32_t>(w));
  Be32(ihdr, static_cast<uint32_t>(h));
  ihdr += static_cast<char>(depth);
  ihdr += static_cast<char>(colorType);
  ihdr += std::string("\x00\x00", 2);
  ihdr += static_cast<char>(interlace);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + extra +
         PngChunk("IDAT", z) + PngChunk("IEND", "");
}

// A PNG of 8-bit RGB pixels.
inline std::string Png(int w, int h, const PixelFunction& pixel) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) {
      const Rgb p = pixel(x, y);
      raw += static_cast<char>(p.r);
      raw += static_cast<char>(p.g);
      raw += static_cast<char>(p.b);
    }
  }
  return PngFromRaw(w, h, 8, 2, 0, raw);
}

// An 8 x 8 baseline JPEG of one grey level (one block: its DC value only).
// The Huffman tables hold one code each: DC category 0 and the end of block.
inline std::string GreyJpeg8x8() {
  std::string s("\xFF\xD8", 2);
  // Quantisation table 0: all ones.
  s += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  // Frame: 8 bits, 8 x 8, one component (id 1, sampling 1x1, table 0).
  s += std::string("\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
  // DC table 0 and AC table 0: one code of length 1, symbol 0.
  for (char tableClass : {'\x00', '\x10'}) {
    s += std::string("\xFF\xC4\x00\x14", 4) + tableClass + '\x01' + std::string(15, '\0') + '\0';
  }
  // Scan of the one component, then the data: DC "0", EOB "0", padded with ones.
  s += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
  s += '\x3F';
  s += std::string("\xFF\xD9", 2);
  return s;
}

}  // namespace testing_support
