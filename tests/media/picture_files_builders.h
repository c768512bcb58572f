// Picture files with every header field in the test's hand, for the decoding
// tests: bitmaps of any header, bit depth and row order; PNG image data of
// any bit depth, colour type and interlacing; GIFs with frames anywhere on
// their screen and LZW codes of the test's choosing. The pictures are tiny
// and their pixels known, so that the decoded colours can be checked exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/picture_files.h"

namespace picture_builders {

using testing_support::Rgb;
using testing_support::picture_detail::Le16;
using testing_support::picture_detail::Le32;

// ---- Bitmaps ----

// Packs one stored row of values of `bits` each (1, 4, 8: colour indices,
// high bits first; 16, 32: pixel values; 24: 0xRRGGBB), padded to four bytes.
inline std::string BmpRow(const std::vector<uint32_t>& values, int bits) {
  std::string row;
  uint32_t acc = 0;
  int filled = 0;
  for (uint32_t v : values) {
    if (bits < 8) {
      acc = (acc << bits) | (v & ((1u << bits) - 1));
      filled += bits;
      if (filled == 8) row += static_cast<char>(acc), acc = 0, filled = 0;
    } else if (bits == 8) {
      row += static_cast<char>(v);
    } else if (bits == 16) {
      Le16(row, v);
    } else if (bits == 24) {
      row += static_cast<char>(v & 0xFF);
      row += static_cast<char>((v >> 8) & 0xFF);
      row += static_cast<char>((v >> 16) & 0xFF);
    } else {
      Le32(row, v);
    }
  }
  if (filled > 0) row += static_cast<char>(acc << (8 - filled));
  while (row.size() % 4 != 0) row += '\0';
  return row;
}

struct Bitmap {
  uint32_t headerSize = 40;       // 12: the OS/2 header
  int32_t width = 4, height = 2;  // a negative height: rows stored top down
  uint32_t planes = 1, bits = 24, compression = 0, colorsUsed = 0;
  std::vector<uint32_t> masks;  // in the header (52 bytes and more) or after it
  std::vector<Rgb> palette;
  std::vector<std::vector<uint32_t>> rows;  // top row first, as seen
  int64_t dataOffset = -1;                  // -1: right after the colour table

  std::string Bytes() const {
    std::string info;
    if (headerSize == 12) {
      Le16(info, static_cast<uint32_t>(width));
      Le16(info, static_cast<uint32_t>(height));
      Le16(info, planes);
      Le16(info, bits);
    } else {
      Le32(info, static_cast<uint32_t>(width));
      Le32(info, static_cast<uint32_t>(height));
      Le16(info, planes);
      Le16(info, bits);
      Le32(info, compression);
      Le32(info, 0);
      Le32(info, 2835);
      Le32(info, 2835);
      Le32(info, colorsUsed);
      Le32(info, 0);
      if (headerSize > 40)
        for (uint32_t m : masks) Le32(info, m);
      info.resize(headerSize - 4, '\0');
    }
    std::string after;  // masks after a 40-byte header, then the colour table
    if (headerSize == 40)
      for (uint32_t m : masks) Le32(after, m);
    for (const Rgb& c : palette) {
      after += static_cast<char>(c.b);
      after += static_cast<char>(c.g);
      after += static_cast<char>(c.r);
      if (headerSize != 12) after += '\0';
    }
    std::string pixels;
    const bool topDown = height < 0;
    for (size_t i = 0; i < rows.size(); ++i)
      pixels += BmpRow(rows[topDown ? i : rows.size() - 1 - i], static_cast<int>(bits));
    const uint32_t offset =
        static_cast<uint32_t>(dataOffset >= 0 ? dataOffset : 14 + 4 + info.size() + after.size());
    std::string s = "BM";
    Le32(s, static_cast<uint32_t>(14 + 4 + info.size() + after.size() + pixels.size()));
    Le32(s, 0);
    Le32(s, offset);
    Le32(s, headerSize);
    return s + info + after + pixels;
  }
};

// ---- PNG image data ----

// The raw image data (filter byte 0 before every row) of w x h pixels whose
// samples `sample(x, y, channel)` are packed at `depth` bits, in Adam7 passes
// when `interlaced`.
inline std::string PngRaw(int w, int h, int depth, int channels, bool interlaced,
                          const std::function<uint32_t(int, int, int)>& sample) {
  struct Pass {
    int x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<Pass>{{0, 0, 1, 1}};
  std::string raw;
  for (const Pass& p : passes) {
    if (p.x0 >= w || p.y0 >= h) continue;  // an empty pass has no rows at all
    for (int y = p.y0; y < h; y += p.dy) {
      raw += '\0';
      uint32_t acc = 0;
      int filled = 0;
      for (int x = p.x0; x < w; x += p.dx)
        for (int c = 0; c < channels; ++c) {
          const uint32_t v = sample(x, y, c);
          if (depth == 16) {
            raw += static_cast<char>(v >> 8);
            raw += static_cast<char>(v & 0xFF);
          } else if (depth == 8) {
            raw += static_cast<char>(v);
          } else {
            acc = (acc << depth) | (v & ((1u << depth) - 1));
            filled += depth;
            if (filled == 8) raw += static_cast<char>(acc), acc = 0, filled = 0;
          }
        }
      if (filled > 0) raw += static_cast<char>(acc << (8 - filled));
    }
  }
  return raw;
}

// ---- GIF ----

// Codes of a given number of bits each, lowest bit first.
struct LsbBits {
  std::string bytes;
  uint32_t acc = 0;
  int filled = 0;
  void Put(int code, int bits) {
    acc |= static_cast<uint32_t>(code) << filled;
    filled += bits;
    while (filled >= 8) bytes += static_cast<char>(acc & 0xFF), acc >>= 8, filled -= 8;
  }
  // A frame's image data: the minimum code size, the codes in sub-blocks of
  // up to 255 bytes, and the zero-length block that ends them.
  std::string GifData(int minCodeSize) {
    if (filled > 0) bytes += static_cast<char>(acc & 0xFF), acc = 0, filled = 0;
    std::string s(1, static_cast<char>(minCodeSize));
    for (size_t at = 0; at < bytes.size(); at += 255) {
      const std::string block = bytes.substr(at, 255);
      s += static_cast<char>(block.size());
      s += block;
    }
    return s + '\0';
  }
};

// LZW codes of `bits` bits each, as they are given.
inline std::string GifCodes(int minCodeSize, const std::vector<int>& codes, int bits) {
  LsbBits out;
  for (int code : codes) out.Put(code, bits);
  return out.GifData(minCodeSize);
}

// The LZW data of colour indices sent as plain codes: minimum code size 8,
// so every code is 9 bits, with a clear code often enough that the table
// never grows past them.
inline std::string GifLiterals(const std::vector<uint8_t>& indices) {
  std::vector<int> codes = {256};
  for (size_t i = 0; i < indices.size(); ++i) {
    if (i > 0 && i % 200 == 0) codes.push_back(256);
    codes.push_back(indices[i]);
  }
  codes.push_back(257);
  return GifCodes(8, codes, 9);
}

// Real LZW compression of the indices, as GIF encoders write it: the codes
// grow with the table; at 4096 entries the table is cleared again or, when
// `clearWhenFull` is false, kept as it is to the end.
inline std::string GifCompressed(const std::vector<uint8_t>& indices, int minCodeSize,
                                 bool clearWhenFull) {
  const int clear = 1 << minCodeSize;
  std::map<std::pair<int, int>, int> table;
  int next = clear + 2, size = minCodeSize + 1;
  LsbBits out;
  auto put = [&](int code) { out.Put(code, size); };
  put(clear);
  int string = -1;
  for (uint8_t k : indices) {
    if (string < 0) {
      string = k;
      continue;
    }
    const auto it = table.find({string, k});
    if (it != table.end()) {
      string = it->second;
      continue;
    }
    put(string);
    if (next < 4096) {
      table[{string, k}] = next++;
      // The decoder adds each entry one code later: it widens its codes
      // when the entry after this one is made.
      if (next > (1 << size) && size < 12) ++size;
    } else if (clearWhenFull) {
      put(clear);
      table.clear();
      next = clear + 2;
      size = minCodeSize + 1;
    }
    string = k;
  }
  if (string >= 0) put(string);
  put(clear + 1);
  return out.GifData(minCodeSize);
}

inline std::string GifColorTable(const std::vector<Rgb>& colors, int& sizeField) {
  size_t n = 2;
  sizeField = 0;
  while (n < colors.size()) n *= 2, ++sizeField;
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    const Rgb c = i < colors.size() ? colors[i] : Rgb{};
    s += static_cast<char>(c.r);
    s += static_cast<char>(c.g);
    s += static_cast<char>(c.b);
  }
  return s;
}

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  std::vector<Rgb> localColors;  // none: the global table
  std::vector<uint8_t> indices;  // width x height, top row first, as seen
  int transparent = -1;
  std::string lzw;  // given: the frame's LZW data as it is
};

// A frame of these indices at (left, top) on the screen.
inline GifFrame Frame(int left, int top, int width, int height, std::vector<uint8_t> indices) {
  GifFrame f;
  f.left = left, f.top = top, f.width = width, f.height = height;
  f.indices = std::move(indices);
  return f;
}
// A frame at the screen's corner whose LZW data is given as it is.
inline GifFrame RawFrame(int width, int height, std::string lzw) {
  GifFrame f = Frame(0, 0, width, height, {});
  f.lzw = std::move(lzw);
  return f;
}

struct Gif {
  int width = 4, height = 2;
  std::vector<Rgb> colors;  // the global table; none: no global table
  std::vector<GifFrame> frames;
  std::string version = "GIF89a";

  std::string Bytes() const {
    std::string s = version;
    Le16(s, static_cast<uint32_t>(width));
    Le16(s, static_cast<uint32_t>(height));
    int sizeField = 0;
    const std::string table = colors.empty() ? "" : GifColorTable(colors, sizeField);
    s += static_cast<char>(colors.empty() ? 0 : 0x80 | 0x70 | sizeField);
    s += std::string("\0\0", 2);  // background colour, aspect ratio
    s += table;
    for (const GifFrame& f : frames) {
      if (f.transparent >= 0) {
        s += std::string("\x21\xF9\x04\x01\x00\x00", 6);
        s += static_cast<char>(f.transparent);
        s += '\0';
      }
      s += '\x2C';
      Le16(s, static_cast<uint32_t>(f.left));
      Le16(s, static_cast<uint32_t>(f.top));
      Le16(s, static_cast<uint32_t>(f.width));
      Le16(s, static_cast<uint32_t>(f.height));
      int localSize = 0;
      const std::string local =
          f.localColors.empty() ? "" : GifColorTable(f.localColors, localSize);
      s += static_cast<char>((local.empty() ? 0 : 0x80 | localSize) | (f.interlaced ? 0x40 : 0));
      s += local;
      if (!f.lzw.empty()) {
        s += f.lzw;
        continue;
      }
      std::vector<uint8_t> sent;
      std::vector<int> order;
      if (f.interlaced) {
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
          for (int y = start[pass]; y < f.height; y += step[pass]) order.push_back(y);
      } else {
        for (int y = 0; y < f.height; ++y) order.push_back(y);
      }
      for (int y : order)
        for (int x = 0; x < f.width; ++x)
          sent.push_back(f.indices[static_cast<size_t>(y * f.width + x)]);
      s += GifLiterals(sent);
    }
    return s + ';';
  }
};

}  // namespace picture_builders
