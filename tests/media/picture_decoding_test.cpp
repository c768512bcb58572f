// Picture files as users hand them to the program: every kind of BMP, PNG,
// GIF and JPEG the decoders accept comes out with its exact colours (lossless
// formats) or close to them (JPEG); hostile files (other formats under a
// picture's name, sizes past the limits, broken headers, bad tables and codes,
// frames off the screen) are refused without reading out of bounds; files cut
// at every byte or changed at any byte never crash the decoder and never come
// out half drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "media/picture.h"
#include "picture_files_builders.h"
#include "platform/files.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

using namespace picture_builders;
using testing_support::PngChunk;
using testing_support::PngFromRaw;

// Eight colours; the 4 x 2 test picture shows them in this order, row by row.
const Rgb kColours[8] = {{200, 30, 40}, {20, 180, 60},   {30, 60, 210},  {250, 250, 250},
                         {0, 0, 0},     {128, 128, 128}, {230, 200, 20}, {20, 200, 220}};

// On the 4 x 2 picture the eight indices come up once each, 0 to 3 in the top row and 4 to 7 below
// it, so a swapped row or column shows. Larger pictures repeat them: 4 * 2 is 8, so row 2 is the
// same as row 0.
int IndexAt(int x, int y) {
  return (x + 4 * y) % 8;
}
Rgb ColourAt(int x, int y) {
  return kColours[IndexAt(x, y)];
}
// Blue sits in the lowest byte, so the value stored low byte first gives the blue, green, red
// order of a bitmap's pixels: {200, 30, 40} becomes 0xC81E28. The top byte stays zero, which the
// 32-bit cases rely on.
uint32_t Packed24(const Rgb& c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}
std::vector<Rgb> Palette8() {
  return std::vector<Rgb>(std::begin(kColours), std::end(kColours));
}

// Rows of `w` x `h` values, top row first.
std::vector<std::vector<uint32_t>> Rows(int w, int h, const std::function<uint32_t(int, int)>& v) {
  std::vector<std::vector<uint32_t>> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[static_cast<size_t>(y)].push_back(v(x, y));
  return rows;
}

// A fixture that cannot be read is a non-fatal failure: the test is marked as failed but the
// function still returns, so callers go on with whatever bytes there are.
std::string Read(const std::string& fixture) {
  std::string bytes;
  EXPECT_TRUE(
      platform::ReadFileBytes(std::string(VELLAMORE_TEST_DATA) + "/pictures/" + fixture, bytes))
      << fixture;
  return bytes;
}

// ---- The files that decode ----

struct Rgba {
  // The channels are int rather than bytes so that ExpectDecoded can subtract them and get a
  // negative difference instead of a wrapped one.
  int r, g, b, a;
};
using Expected = std::function<Rgba(int x, int y)>;

// The colour function is captured by value because the returned Expected is kept in a case and
// called long after the argument here has gone.
Expected Opaque(const std::function<Rgb(int, int)>& colour) {
  return [colour](int x, int y) {
    const Rgb c = colour(x, y);
    return Rgba{c.r, c.g, c.b, 255};
  };
}

// One picture and what it must decode to. The last two members have defaults of zero, so a case
// that leaves them out is compared exactly and is taken to need its whole file. The pixel function
// is asked for each point rather than holding a stored picture.
struct GoodCase {
  std::string name;
  std::string bytes;
  int width, height;
  Expected pixel;
  int tolerance = 0;  // JPEG is lossy
  size_t unread = 0;  // the bytes at the end that the decoder does not need
};

// The size is taken from the rows, so there must be at least one row. Callers then change single
// fields of the result, such as the height's sign or the header size, before they ask for the
// bytes.
Bitmap Bmp(uint32_t bits, std::vector<std::vector<uint32_t>> rows) {
  Bitmap b;
  b.bits = bits;
  b.width = static_cast<int32_t>(rows[0].size());
  b.height = static_cast<int32_t>(rows.size());
  // The move comes last: the width and height above are read from the same vector, which would be
  // empty afterwards.
  b.rows = std::move(rows);
  return b;
}

std::vector<GoodCase> BitmapCases() {
  std::vector<GoodCase> cases;
  const auto rgb24 = Rows(4, 2, [](int x, int y) { return Packed24(ColourAt(x, y)); });
  const auto indices = Rows(4, 2, [](int x, int y) { return uint32_t(IndexAt(x, y)); });
  {
    cases.push_back({"24-bit, bottom up", Bmp(24, rgb24).Bytes(), 4, 2, Opaque(ColourAt)});
    Bitmap b = Bmp(24, rgb24);
    // A negative height marks rows stored from the top down. The picture expected is the same as
    // in the case before, so only the order of the stored rows may differ.
    b.height = -2;
    cases.push_back({"24-bit, top down", b.Bytes(), 4, 2, Opaque(ColourAt)});
  }
  for (uint32_t bits : {8u, 4u}) {
    // Rows are padded to a multiple of four bytes. Four pixels of 8 bits fill their four bytes,
    // but at 4 bits they take two, so the file ends in two bytes of padding that a decoder can do
    // without; that is the 2 given as unread below.
    Bitmap b = Bmp(bits, indices);
    b.palette = Palette8();
    b.colorsUsed = 8;
    cases.push_back({bits == 8 ? "8-bit colour table" : "4-bit colour table", b.Bytes(), 4, 2,
                     Opaque(ColourAt), 0, bits == 8 ? 0u : 2u});
  }
  {
    // Nine pixels of one bit need a second byte in which a single bit counts, so a decoder that
    // rounds the row length down loses the last column. Each row takes two bytes and two of
    // padding.
    Bitmap b = Bmp(1, Rows(9, 2, [](int x, int y) { return uint32_t((x + y) % 2); }));
    b.palette = {{10, 20, 30}, {240, 230, 220}};
    // The last row's two bytes of padding need not be there.
    cases.push_back({"1-bit, nine pixels a row", b.Bytes(), 9, 2, Opaque([](int x, int y) {
                       return (x + y) % 2 ? Rgb{240, 230, 220} : Rgb{10, 20, 30};
                     }),
                     0, 2});
  }
  // 16 bits: 5-5-5 by default, 5-6-5 by masks; 0x10 of 0x1F is 132 of 255,
  // 0x20 of 0x3F is 130.
  {
    // Each value sets its channels to 0, to the full 0x1F or, in 0x4210, to 0x10 for all three. 16
    // * 255 / 31 is 131.6, hence 132 and not the 128 that a plain shift by three would give.
    const uint32_t v555[8] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0, 0x4210, 0x7FE0, 0x03FF};
    const Rgb c555[8] = {{255, 0, 0}, {0, 255, 0},     {0, 0, 255},   {255, 255, 255},
                         {0, 0, 0},   {132, 132, 132}, {255, 255, 0}, {0, 255, 255}};
    cases.push_back({"16-bit 5-5-5",
                     Bmp(16, Rows(4, 2, [&](int x, int y) { return v555[IndexAt(x, y)]; })).Bytes(),
                     4, 2, Opaque([c555](int x, int y) { return c555[IndexAt(x, y)]; })});
    // 0x0400 tells the two layouts apart. Under the 5-6-5 masks it is 0x20 of green, 32 * 255 / 63
    // or 130; read as 5-5-5 it would be the lowest bit of red and come out nearly black.
    Bitmap b = Bmp(16, Rows(4, 2, [](int x, int) {
                     return x == 0 ? 0xF800u : x == 1 ? 0x0400u : 0x001Fu;
                   }));
    b.compression = 3;
    b.masks = {0xF800, 0x07E0, 0x001F};
    cases.push_back({"16-bit 5-6-5 masks", b.Bytes(), 4, 2, Opaque([](int x, int) {
                       return x == 0 ? Rgb{255, 0, 0} : x == 1 ? Rgb{0, 130, 0} : Rgb{0, 0, 255};
                     })});
  }
  // 32 bits: an alpha byte left at zero everywhere means opaque; masks in a
  // long header carry a real alpha.
  {
    // Packed24 leaves the fourth byte at zero. Taken as alpha it would make the whole picture
    // invisible, so the expected alpha is 255.
    cases.push_back({"32-bit, alpha never set", Bmp(32, rgb24).Bytes(), 4, 2, Opaque(ColourAt)});
    Bitmap b =
        Bmp(32, Rows(4, 2, [](int x, int y) { return 0x80000000u | Packed24(ColourAt(x, y)); }));
    // The 124-byte header has room for a fourth mask, the one for alpha. With it the 0x80 in the
    // top byte is a real alpha of 128, and the picture must keep it rather than be made opaque.
    b.headerSize = 124;
    b.compression = 3;
    b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    cases.push_back({"32-bit masks with alpha", b.Bytes(), 4, 2, [](int x, int y) {
                       const Rgb c = ColourAt(x, y);
                       return Rgba{c.r, c.g, c.b, 128};
                     }});
  }
  // The OS/2 header: 16-bit sizes, three-byte colour table entries.
  {
    Bitmap b = Bmp(24, rgb24);
    b.headerSize = 12;
    cases.push_back({"OS/2 24-bit", b.Bytes(), 4, 2, Opaque(ColourAt)});
    Bitmap p = Bmp(8, indices);
    p.headerSize = 12;
    p.palette = Palette8();
    // The 12-byte header has no field for the number of colours, so an 8-bit picture has to carry
    // its full table of 256 entries even though the pixels use just the first eight.
    p.palette.resize(256);
    cases.push_back({"OS/2 8-bit", p.Bytes(), 4, 2, Opaque(ColourAt)});
  }
  // Colour indices past the colour table are black: a table of four
  // colours; a count of colours past any table, cut by where the pixels start.
  {
    Bitmap b = Bmp(8, indices);
    b.palette = Palette8();
    b.palette.resize(4);
    b.colorsUsed = 4;
    // The lower row holds indices 4 to 7, which the cut table does not have, so the top row keeps
    // its colours and the lower one is expected black, still with an alpha of 255.
    const Expected firstFour = Opaque([](int x, int y) {
      return IndexAt(x, y) < 4 ? ColourAt(x, y) : Rgb{0, 0, 0};
    });
    cases.push_back({"indices past a table of four", b.Bytes(), 4, 2, firstFour});
    // At four bytes an entry this count does not fit in 32 bits, so a table size worked out in
    // that width would wrap. The picture must come out just as with the honest count of four.
    b.colorsUsed = 0xFFFFFFFF;
    cases.push_back({"more colours claimed than stored", b.Bytes(), 4, 2, firstFour});
  }
  return cases;
}

// An 8-bit RGB or RGBA sample of the test picture; 16-bit samples are the
// 8-bit ones times 257, so that any rounding gives the 8-bit value back.
uint32_t Sample(int x, int y, int c, int depth) {
  // Channel 3 is an alpha made from the position. On the 4 x 2 picture it runs 0, 60, 120, 180 and
  // then 15, 75, 135, 195, so no two pixels share a value and a misplaced alpha is noticed.
  const Rgb rgb = ColourAt(x, y);
  const uint32_t v = c == 0   ? rgb.r
                     : c == 1 ? rgb.g
                     : c == 2 ? rgb.b
                              : uint32_t((x * 60 + y * 15) % 256);
  // The byte is repeated in both halves: 200 becomes 51400, which is 0xC8C8. Dropping the low byte
  // or rounding the division by 257 both lead back to 200.
  return depth == 16 ? v * 257 : v;
}

std::vector<GoodCase> PngCases() {
  std::vector<GoodCase> cases;
  // The 16-bit cases use this function too. It asks for the 8-bit sample because the decoded
  // picture has one byte a channel whatever the file's depth.
  const Expected withAlpha = [](int x, int y) {
    const Rgb c = ColourAt(x, y);
    return Rgba{c.r, c.g, c.b, int(Sample(x, y, 3, 8))};
  };
  for (int depth : {8, 16})
    for (bool interlaced : {false, true}) {
      // Interlacing works on tiles of 8 x 8 pixels in seven passes. A size of 11 x 9 gives each
      // pass some pixels and reaches past the first tile in both directions, while 4 x 2 would
      // leave three of the passes empty.
      const int w = interlaced ? 11 : 4, h = interlaced ? 9 : 2;
      // PngRaw makes the uncompressed rows and PngFromRaw wraps them in a file. The two have to
      // agree: three samples a pixel go with colour type 2 and four with colour type 6, at the
      // same depth and interlacing.
      const std::string rgb = PngRaw(w, h, depth, 3, interlaced, [depth](int x, int y, int c) {
        return Sample(x, y, c, depth);
      });
      const std::string rgba = PngRaw(w, h, depth, 4, interlaced, [depth](int x, int y, int c) {
        return Sample(x, y, c, depth);
      });
      const std::string what = std::to_string(depth) + "-bit" + (interlaced ? " interlaced" : "");
      cases.push_back(
          {what + " RGB", PngFromRaw(w, h, depth, 2, interlaced, rgb), w, h, Opaque(ColourAt)});
      cases.push_back(
          {what + " RGBA", PngFromRaw(w, h, depth, 6, interlaced, rgba), w, h, withAlpha});
    }
  // A colour table with a transparent entry.
  {
    std::string plte;
    for (const Rgb& c : kColours) plte += std::string{char(c.r), char(c.g), char(c.b)};
    // The length is given because the string ends in a zero byte, which a plain literal would
    // drop. The chunk has three entries for eight colours; those without an entry are opaque, so
    // index 2 alone gets an alpha of 0.
    const std::string trns("\xFF\xFF\x00", 3);  // colour 2 invisible
    const std::string raw =
        PngRaw(4, 2, 8, 1, false, [](int x, int y, int) { return uint32_t(IndexAt(x, y)); });
    cases.push_back(
        {"colour table with transparency",
         PngFromRaw(4, 2, 8, 3, 0, raw, PngChunk("PLTE", plte) + PngChunk("tRNS", trns)), 4, 2,
         [](int x, int y) {
           const Rgb c = ColourAt(x, y);
           return Rgba{c.r, c.g, c.b, IndexAt(x, y) == 2 ? 0 : 255};
         }});
  }
  // Indices past a colour table of four: black.
  {
    std::string plte;
    for (int i = 0; i < 4; ++i)
      plte += std::string{char(kColours[i].r), char(kColours[i].g), char(kColours[i].b)};
    // The pixels still use indices 0 to 7 while the PLTE chunk above stops at four entries. As
    // with bitmaps, such a file is accepted and the lower row turns black.
    const std::string raw =
        PngRaw(4, 2, 8, 1, false, [](int x, int y, int) { return uint32_t(IndexAt(x, y)); });
    cases.push_back({"indices past the colour table",
                     PngFromRaw(4, 2, 8, 3, 0, raw, PngChunk("PLTE", plte)), 4, 2,
                     Opaque([](int x, int y) {
                       return IndexAt(x, y) < 4 ? ColourAt(x, y) : Rgb{0, 0, 0};
                     })});
  }
  // Grey levels at 2 bits (0, 85, 170, 255), grey with alpha at 16 bits.
  {
    // Five pixels of two bits take ten bits, so the fifth sits in a second byte and the next row
    // must start on a fresh byte after it.
    const std::string raw =
        PngRaw(5, 2, 2, 1, false, [](int x, int y, int) { return uint32_t((x + y) % 4); });
    cases.push_back({"2-bit grey", PngFromRaw(5, 2, 2, 0, 0, raw), 5, 2, [](int x, int y) {
                       const int v = 85 * ((x + y) % 4);
                       return Rgba{v, v, v, 255};
                     }});
    // A 3 x 3 picture has no pixels in the second and third interlace passes, which start at
    // column 4 and at row 4. An empty pass stores nothing, not even a filter byte, so a decoder
    // that expects one loses its place.
    const std::string ga = PngRaw(3, 3, 16, 2, true, [](int x, int y, int c) {
      // The grey goes up to 40 * 2 + 7 * 2 = 94 and the alpha down to 255 - 40 = 215, so both stay
      // within a byte before the multiplication by 257 fills 16 bits.
      return uint32_t(c == 0 ? 40 * x + 7 * y : 255 - 20 * y) * 257;
    });
    cases.push_back({"16-bit grey and alpha, interlaced", PngFromRaw(3, 3, 16, 4, 1, ga), 3, 3,
                     [](int x, int y) {
                       const int v = 40 * x + 7 * y;
                       return Rgba{v, v, v, 255 - 20 * y};
                     }});
  }
  return cases;
}

std::vector<GoodCase> GifCases() {
  std::vector<GoodCase> cases;
  std::vector<uint8_t> indices;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) indices.push_back(uint8_t(IndexAt(x, y)));
  Gif gif;
  gif.colors = Palette8();
  gif.frames = {Frame(0, 0, 4, 2, indices)};
  cases.push_back({"89a, global colours", gif.Bytes(), 4, 2, Opaque(ColourAt)});
  gif.version = "GIF87a";
  cases.push_back({"87a", gif.Bytes(), 4, 2, Opaque(ColourAt)});
  // Interlaced rows over nine lines: all four passes.
  {
    // The passes store rows 0 and 8, then 4, then 2 and 6, then the odd ones. Each row's colours
    // are shifted by one from the row above, so a row put in the wrong place shows; only rows 0
    // and 8 look alike, and they share a pass.
    Gif tall;
    tall.width = 3, tall.height = 9;
    tall.colors = Palette8();
    std::vector<uint8_t> rows;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 3; ++x) rows.push_back(uint8_t((x + y) % 8));
    tall.frames = {Frame(0, 0, 3, 9, rows)};
    tall.frames[0].interlaced = true;
    cases.push_back({"interlaced", tall.Bytes(), 3, 9,
                     Opaque([](int x, int y) { return kColours[(x + y) % 8]; })});
  }
  // A frame's own colours; a transparent colour; the second frame unread.
  {
    // The screen's own two colours are changed to ones that the frame's table does not have, so a
    // decoder that uses the wrong table gives wrong pixels rather than the right ones by luck.
    Gif local = gif;
    local.colors = {{1, 2, 3}, {4, 5, 6}};
    local.frames[0].localColors = Palette8();
    local.frames[0].transparent = 5;
    // Measured before the second frame is added, less the one byte of the trailer, this is where
    // the first frame's data stops. Everything after it is counted as unread, so that a cut there
    // may still decode.
    const size_t firstFrameEnds = local.Bytes().size() - 1;
    // This frame covers the whole screen with one index. If it were drawn over the first, no pixel
    // would keep its expected colour.
    local.frames.push_back(Frame(0, 0, 4, 2, std::vector<uint8_t>(8, 0)));
    const std::string bytes = local.Bytes();
    cases.push_back({"local colours, a transparent one", bytes, 4, 2,
                     [](int x, int y) {
                       const Rgb c = ColourAt(x, y);
                       return IndexAt(x, y) == 5 ? Rgba{0, 0, 0, 0} : Rgba{c.r, c.g, c.b, 255};
                     },
                     0, bytes.size() - firstFrameEnds});
  }
  // Real LZW compression: codes of every width up to 12 bits, strings that
  // repeat their own first index, a full table kept or cleared.
  {
    std::vector<Rgb> colours(256);
    for (int i = 0; i < 256; ++i)
      colours[size_t(i)] = Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
    std::vector<uint8_t> noise;
    // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same pixels in
    // each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int i = 0; i < 120 * 100; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Blocks of 600 pixels, five rows each, take turns: the first uses five values and so
      // compresses into long strings, the next uses all 256 and fills the code table quickly.
      noise.push_back(uint8_t((seed >> 16) % ((i / 600) % 2 ? 256 : 5)));
    }
    for (bool clearWhenFull : {false, true}) {
      Gif big;
      big.width = 120, big.height = 100;
      big.colors = colours;
      big.frames = {RawFrame(120, 100, GifCompressed(noise, 8, clearWhenFull))};
      cases.push_back(
          {clearWhenFull ? "compressed, table cleared when full" : "compressed, full table kept",
           big.Bytes(), 120, 100, Opaque([noise](int x, int y) {
             // The pixels are captured by value because the case outlives this block. The three
             // channels are worked out again by the same formula as the colour table: index 100
             // gives 100, 155 and 188, the last being 700 modulo 256.
             const int i = noise[size_t(y * 120 + x)];
             return Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
           })});
    }
    std::vector<uint8_t> runs;
    // The first twenty rows are 800 pixels of index 3, one long run; the last ten step through the
    // eight colours, so the decoder has to come out of the run in the right place.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) runs.push_back(uint8_t(y < 20 ? 3 : x % 8));
    Gif flat;
    flat.width = 40, flat.height = 30;
    flat.colors = Palette8();
    flat.frames = {RawFrame(40, 30, GifCompressed(runs, 3, true))};
    cases.push_back({"compressed runs of one colour", flat.Bytes(), 40, 30,
                     Opaque([](int x, int y) { return kColours[y < 20 ? 3 : x % 8]; })});
  }
  // Frames reaching past the screen are clipped; the screen outside the
  // frame is transparent; indices past the colour table are black.
  {
    Gif off;
    off.colors = {{200, 30, 40}, {20, 180, 60}};
    // Of the 4 x 2 frame placed at (2, 1), just its first two pixels fall on the screen, at (2, 1)
    // and (3, 1), with indices 0 and 1. The index 5 after them is clipped and must not leave a
    // black pixel.
    off.frames = {Frame(2, 1, 4, 2, {0, 1, 5, 0, 1, 1, 1, 1})};
    cases.push_back({"frame past the screen's corner", off.Bytes(), 4, 2, [](int x, int y) {
                       if (x < 2 || y < 1) return Rgba{0, 0, 0, 0};
                       return x == 2 ? Rgba{200, 30, 40, 255} : Rgba{20, 180, 60, 255};
                     }});
    off.frames = {Frame(0, 0, 4, 2, {0, 1, 5, 1, 1, 0, 7, 0})};
    cases.push_back({"indices past the colour table", off.Bytes(), 4, 2, [](int x, int y) {
                       // 9 stands for an index without a colour, here the 5 and the 7 in column 2.
                       // The other pixels alternate, starting with 0 in the top row and 1 in the
                       // lower. A missing colour is opaque black, unlike the transparent screen
                       // outside a frame.
                       const int i = (x == 2 && y == 0) || (x == 2 && y == 1) ? 9 : (x + y) % 2;
                       if (i == 9) return Rgba{0, 0, 0, 255};
                       return i == 0 ? Rgba{200, 30, 40, 255} : Rgba{20, 180, 60, 255};
                     }});
    // A frame that shows nothing is not an error: the file decodes to a picture of the screen's
    // size with an alpha of 0 throughout.
    off.frames = {Frame(100, 50, 4, 2, std::vector<uint8_t>(8, 1))};
    cases.push_back({"frame wholly off the screen", off.Bytes(), 4, 2, [](int, int) {
                       return Rgba{0, 0, 0, 0};
                     }});
  }
  return cases;
}

std::vector<GoodCase> JpegCases() {
  const Expected skyAndGrass = Opaque([](int, int y) {
    return y < 8 ? Rgb{90, 150, 230} : Rgb{30, 140, 40};
  });
  // Away from the border between sky and grass, where the blocks blur it.
  const Expected grey = [](int, int) { return Rgba{128, 128, 128, 255}; };
  // The tolerance does two jobs. A value above 1 also makes ExpectDecoded leave out rows 6 to 9
  // around the border, while the grey block, at 1, has all its rows compared.
  return {
      {"baseline 4:2:0", Read("park.jpg"), 32, 16, skyAndGrass, 12},
      {"progressive", Read("park-progressive.jpg"), 32, 16, skyAndGrass, 12},
      {"CMYK with an Adobe marker", Read("park-cmyk.jpg"), 32, 16, skyAndGrass, 12},
      {"one grey block", testing_support::GreyJpeg8x8(), 8, 8, grey, 1},
  };
}

// The fatal checks leave this function but not the loop of the calling test, so one bad case does
// not hide the ones after it. The trace names the case in each message.
void ExpectDecoded(const GoodCase& c) {
  SCOPED_TRACE(c.name);
  PicturePixels pixels;
  std::string reason;
  ASSERT_TRUE(DecodePictureBytes(c.bytes, pixels, reason)) << reason;
  ASSERT_EQ(pixels.width, c.width);
  ASSERT_EQ(pixels.height, c.height);
  // This check has to be fatal and come before the loops, which index the pixels by the expected
  // width and height and would otherwise read past a smaller buffer.
  ASSERT_EQ(pixels.rgba.size(), size_t(c.width) * c.height * 4);
  for (int y = 0; y < c.height; ++y) {
    // JPEG blocks blur the rows next to the border between the halves.
    if (c.tolerance > 1 && (y == 7 || y == 8 || y == 6 || y == 9)) continue;
    for (int x = 0; x < c.width; ++x) {
      const unsigned char* px = &pixels.rgba[(size_t(y) * c.width + x) * 4];
      const Rgba want = c.pixel(x, y);
      const int got[4] = {px[0], px[1], px[2], px[3]};
      const int wanted[4] = {want.r, want.g, want.b, want.a};
      for (int k = 0; k < 4; ++k)
        EXPECT_LE(std::abs(got[k] - wanted[k]), c.tolerance)
            << "pixel (" << x << ", " << y << ") channel " << k << ": " << got[k] << " for "
            << wanted[k];
    }
  }
}

TEST(PictureDecoding, EveryKindOfBitmapComesOutExactly) {
  for (const GoodCase& c : BitmapCases()) ExpectDecoded(c);
}

TEST(PictureDecoding, EveryKindOfPngComesOutExactly) {
  for (const GoodCase& c : PngCases()) ExpectDecoded(c);
}

TEST(PictureDecoding, GifFirstFrameIsLaidOnItsScreen) {
  for (const GoodCase& c : GifCases()) ExpectDecoded(c);
}

TEST(PictureDecoding, JpegColoursComeThrough) {
  for (const GoodCase& c : JpegCases()) ExpectDecoded(c);
}

// The format is told by the file's first bytes, whatever its name says.
TEST(PictureDecoding, TheFirstBytesDecideNotTheName) {
  testing_support::TempFolder home;
  home.Write("PARK.BMP", testing_support::Png(4, 2, ColourAt));
  home.Write("LOGO.GIF",
             Bmp(24, Rows(4, 2, [](int x, int y) { return Packed24(ColourAt(x, y)); })).Bytes());
  home.Write("FIELD.PNG", "P6\n4096 4096\n65535\n");
  // The same two objects serve all three calls. The last check depends on that: after two good
  // pictures, the refused file must leave no pixels of the earlier one behind.
  PicturePixels pixels;
  std::string reason;
  EXPECT_TRUE(DecodePicture(home.Path("PARK.BMP"), pixels, reason)) << reason;
  EXPECT_TRUE(DecodePicture(home.Path("LOGO.GIF"), pixels, reason)) << reason;
  EXPECT_EQ(pixels.width, 4);
  EXPECT_FALSE(DecodePicture(home.Path("FIELD.PNG"), pixels, reason));
  EXPECT_EQ(reason, "it is not a picture this program can read");
  EXPECT_TRUE(pixels.rgba.empty());
}

// ---- Hostile files ----

constexpr const char* kTooLarge = "the picture is too large";
// The tests compare the reason word for word, so these texts must match the decoder's. A format
// that is not known, or a kind of bitmap that is not supported, is not a picture; a known format
// with impossible contents is damaged.
constexpr const char* kDamaged = "the picture is damaged";
constexpr const char* kNotAPicture = "it is not a picture this program can read";

struct HostileCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

// The bytes are written over the old ones, not inserted, so the fields after them keep their
// offsets and the file keeps its length. The offset must lie within the string, or replace throws.
std::string With(std::string s, size_t at, const std::string& bytes) {
  s.replace(at, bytes.size(), bytes);
  return s;
}
std::string Be32(uint32_t v) {
  std::string s;
  testing_support::picture_detail::Be32(s, v);
  return s;
}
std::string Le32(uint32_t v) {
  std::string s;
  // The namespace has to be written out: the one-argument function of the same name hides the
  // other one here, and the call would not compile without it.
  picture_builders::Le32(s, v);
  return s;
}
std::string Le16(uint32_t v) {
  std::string s;
  picture_builders::Le16(s, v);
  return s;
}
// JPEG stores its sizes with the high byte first: 9000 is 0x2328 and becomes 0x23, 0x28. The value
// must fit in 16 bits.
std::string Be16(uint32_t v) {
  return std::string{char(v >> 8), char(v & 0xFF)};
}

// The PNG file with its header chunk's fields replaced (and its CRC made
// right again, so that only the field is wrong).
std::string PngHeader(uint32_t w, uint32_t h, int depth, int colorType) {
  // The header's data is 13 bytes: two sizes of four, the depth, the colour type, and three zero
  // bytes for compression, filter and no interlacing.
  std::string ihdr = Be32(w) + Be32(h);
  ihdr += char(depth);
  ihdr += char(colorType);
  ihdr += std::string(3, '\0');
  const std::string png = testing_support::Png(4, 2, ColourAt);
  // The signature takes 8 bytes and the header chunk 25: length, type, 13 of data and the CRC. So
  // the next chunk starts at 33. The image data behind it remains that of the 4 x 2 picture.
  return png.substr(0, 8) + PngChunk("IHDR", ihdr) + png.substr(33);
}

// A GIF screen of the eight colours with these frames.
std::string EightColourGif(std::vector<GifFrame> frames, int width = 4, int height = 2) {
  Gif g;
  g.width = width, g.height = height;
  g.colors = Palette8();
  g.frames = std::move(frames);
  return g.Bytes();
}

std::vector<HostileCase> HostileCases() {
  const std::string png = testing_support::Png(4, 2, ColourAt);
  const auto rgb24 = Rows(4, 2, [](int x, int y) { return Packed24(ColourAt(x, y)); });
  // The offsets used below follow from the 14-byte file header: 10 is where the pixels start, 14
  // the header size, 18 the width, 22 the height, 26 the planes, 28 the bits and 30 the
  // compression. Files claiming a huge size still hold eight pixels and yet are expected to be too
  // large, so the limits must be tested before the data's length.
  const std::string bmp = Bmp(24, rgb24).Bytes();
  const std::string jpeg = Read("park.jpg");
  // A 4 x 2 RGB PNG needs two rows of a filter byte and 12 samples, 26 bytes; 13 are a row short.
  // For GIF codes of size 8, 256 clears the table, 257 ends the data and new strings start at 258.
  // So 450 after two pixels, or 300 straight after a clear, names a string that does not exist
  // yet. Size 12 would start with codes of 13 bits, past the format's limit of 12.
  std::vector<HostileCase> cases = {
      // Other formats under a picture's name.
      {"16-bit PNM", "P6\n4096 4096\n65535\n", kNotAPicture},
      {"8-bit PNM with pixels", std::string("P6\n2 1\n255\n\xFF\0\0\0\xFF\0", 17), kNotAPicture},
      {"Photoshop", std::string("8BPS\0\x01", 6) + std::string(40, '\x7F'), kNotAPicture},
      {"Radiance HDR", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4096 +X 4096\n", kNotAPicture},
      {"TGA", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x00\x10\x00\x10\x18\x20", 18), kNotAPicture},
      {"TIFF", std::string("II*\0\x08\0\0\0", 8), kNotAPicture},
      {"text", "a letter, not a picture", kNotAPicture},
      {"PNG signature alone", png.substr(0, 8), kDamaged},
      // PNG headers.
      {"PNG 60000 x 60000", PngHeader(60000, 60000, 8, 2), kTooLarge},
      {"PNG 9000 x 1", PngHeader(9000, 1, 8, 2), kTooLarge},
      {"PNG 5000 x 5000", PngHeader(5000, 5000, 8, 2), kTooLarge},
      {"PNG width 0", PngHeader(0, 2, 8, 2), kDamaged},
      {"PNG height 2^31", PngHeader(4, 0x80000000u, 8, 2), kDamaged},
      {"PNG bit depth 3", PngHeader(4, 2, 3, 2), kDamaged},
      {"PNG 16-bit colour table", PngHeader(4, 2, 16, 3), kDamaged},
      {"PNG colour type 5", PngHeader(4, 2, 8, 5), kDamaged},
      {"PNG colour table missing", PngHeader(4, 2, 8, 3), kDamaged},
      {"PNG header CRC wrong", With(png, 29, std::string(4, '\0')), kDamaged},
      {"PNG chunk of 2 GB", With(png, 33, Be32(0x7FFFFFF0u)), kDamaged},
      {"PNG image data missing", png.substr(0, 33) + PngChunk("IEND", ""), kDamaged},
      {"PNG image data not deflate", png.substr(0, 33) + PngChunk("IDAT", "garbage!") +
                                         PngChunk("IEND", ""),
       kDamaged},
      {"PNG too little image data",
       PngFromRaw(4, 2, 8, 2, 0, std::string(13, '\0')), kDamaged},
      {"PNG unknown filter type",
       PngFromRaw(4, 2, 8, 2, 0, std::string(1, '\x09') + std::string(25, '\0')), kDamaged},
      // Bitmap headers.
      {"BMP height 0", With(bmp, 22, Le32(0)), kDamaged},
      {"BMP height -2^31", With(bmp, 22, Le32(0x80000000u)), kTooLarge},
      {"BMP width -4", With(bmp, 18, Le32(uint32_t(-4))), kDamaged},
      {"BMP 60000 x 60000", With(With(bmp, 18, Le32(60000)), 22, Le32(60000)), kTooLarge},
      {"BMP 5000 x -5000", With(With(bmp, 18, Le32(5000)), 22, Le32(uint32_t(-5000))), kTooLarge},
      {"BMP bit depth 0", With(bmp, 28, Le16(0)), kDamaged},
      {"BMP bit depth 2", With(bmp, 28, Le16(2)), kDamaged},
      {"BMP bit depth 7", With(bmp, 28, Le16(7)), kDamaged},
      {"BMP bit depth 64", With(bmp, 28, Le16(64)), kDamaged},
      {"BMP bit depth 65535", With(bmp, 28, Le16(0xFFFF)), kDamaged},
      {"BMP 0 planes", With(bmp, 26, Le16(0)), kDamaged},
      {"BMP run-length 8", With(bmp, 30, Le32(1)), kNotAPicture},
      {"BMP run-length 4", With(bmp, 30, Le32(2)), kNotAPicture},
      {"BMP holding a JPEG", With(bmp, 30, Le32(4)), kNotAPicture},
      {"BMP holding a PNG", With(bmp, 30, Le32(5)), kNotAPicture},
      {"BMP masks on 24 bits", With(bmp, 30, Le32(3)), kNotAPicture},
      {"BMP header size 0", With(bmp, 14, Le32(0)), kNotAPicture},
      {"BMP header size 41", With(bmp, 14, Le32(41)), kNotAPicture},
      {"BMP header size 2^32 - 1", With(bmp, 14, Le32(0xFFFFFFFFu)), kNotAPicture},
      {"BMP header cut short", bmp.substr(0, 40), kDamaged},
      {"BMP header of 124 bytes in 100", With(bmp, 14, Le32(124)).substr(0, 100), kDamaged},
      {"BMP pixels start past the end", With(bmp, 10, Le32(5000)), kDamaged},
      {"BMP pixels start at 2^32 - 1", With(bmp, 10, Le32(0xFFFFFFFFu)), kDamaged},
      {"BMP pixels start inside the header", With(bmp, 10, Le32(20)), kDamaged},
      {"BMP pixels a byte short", bmp.substr(0, bmp.size() - 1), kDamaged},
      {"BMP OS/2 header with 16 bits", [] {
         // Each half is accepted elsewhere: the 12-byte header with 24 or 8 bits, and 16 bits with
         // a longer header. It is the two together that must be refused.
         Bitmap b = Bmp(24, Rows(2, 2, [](int, int) { return 0u; }));
         b.headerSize = 12;
         b.bits = 16;
         return b.Bytes();
       }(),
       kDamaged},
      {"BMP masks with gaps", [] {
         // The red mask 0xF0F0 has two separate runs of ones, so its channel cannot be taken out
         // as one number by a shift and a width.
         Bitmap b = Bmp(16, Rows(2, 2, [](int, int) { return 0u; }));
         b.compression = 3;
         b.masks = {0xF0F0, 0x0F00, 0x000F};
         return b.Bytes();
       }(),
       kDamaged},
      {"BMP masks past the end", [] {
         // This one is filled in by hand because Bmp needs at least one row. Compression 3
         // promises masks, but neither masks nor pixels are given, so the decoder must notice the
         // end of the file before it reads them.
         Bitmap b;
         b.width = b.height = 1;
         b.bits = 32;
         b.compression = 3;
         return b.Bytes();
       }(),
       kDamaged},
      // GIF screens, frames and LZW codes.
      {"GIF header alone", "GIF89a", kDamaged},
      {"GIF screen 0 x 0", EightColourGif({Frame(0, 0, 1, 1, {1})}, 0, 0), kDamaged},
      {"GIF screen 65535 x 65535", EightColourGif({Frame(0, 0, 1, 1, {1})}, 65535, 65535),
       kTooLarge},
      {"GIF frame 65535 x 65535 on a small screen",
       EightColourGif({RawFrame(65535, 65535, GifLiterals({1, 2, 3}))}), kTooLarge},
      {"GIF frame of width 0", EightColourGif({RawFrame(0, 2, GifLiterals({}))}), kDamaged},
      {"GIF without any colour table", [] {
         Gif g;
         g.frames = {Frame(0, 0, 4, 2, std::vector<uint8_t>(8, 0))};
         return g.Bytes();
       }(),
       kDamaged},
      {"GIF without a frame", EightColourGif({}), kDamaged},
      {"GIF code not yet in the table",
       EightColourGif({RawFrame(4, 2, GifCodes(8, {256, 1, 2, 450, 3, 257}, 9))}), kDamaged},
      {"GIF first code a table entry",
       EightColourGif({RawFrame(4, 2, GifCodes(8, {256, 300, 257}, 9))}), kDamaged},
      {"GIF end code before the last pixel",
       EightColourGif({RawFrame(4, 2, GifCodes(8, {256, 1, 2, 3, 257, 4, 5, 6, 7, 0}, 9))}),
       kDamaged},
      {"GIF codes end before the pixels", EightColourGif({RawFrame(4, 2, GifLiterals({1, 2, 3}))}),
       kDamaged},
      {"GIF code size 12", EightColourGif({RawFrame(4, 2, GifCodes(12, {4096, 1, 4097}, 13))}),
       kDamaged},
      {"GIF code size 0", EightColourGif({RawFrame(4, 2, GifCodes(0, {1, 0, 0, 0, 2}, 1))}),
       kDamaged},
      {"GIF unknown record", [] {
         const std::string s = EightColourGif({});
         // The last byte is the trailer. In its place comes a value that starts neither an image,
         // nor an extension, nor the end of the file.
         return s.substr(0, s.size() - 1) + "\x77";
       }(),
       kDamaged},
      // JPEG tables and frames.
      {"JPEG start marker alone", "\xFF\xD8\xFF", kDamaged},
      {"JPEG 300 bytes of noise", "\xFF\xD8\xFF" + std::string(300, '\x5A'), kDamaged},
  };
  // The JPEG's frame header: precision, height, width.
  const size_t sof = jpeg.find("\xFF\xC0");
  // Behind this marker come two bytes of length and one for the table's number, so the sixteen
  // counts start at 5 and the symbols at 21. One bit allows two codes, so a first count of 3 is
  // impossible; sixteen counts of 127 add up to 2032.
  const size_t dht = jpeg.find("\xFF\xC4");
  // Without this check a marker that is not found would give the largest size_t, and adding 5
  // would wrap it to 4: the change would land near the start of the file and test something else.
  if (sof != std::string::npos && dht != std::string::npos) {
    std::vector<HostileCase> more = {
        {"JPEG 65500 x 65500", With(jpeg, sof + 5, Be16(65500) + Be16(65500)), kTooLarge},
        {"JPEG 9000 x 16", With(jpeg, sof + 7, Be16(9000)), kTooLarge},
        {"JPEG height 0", With(jpeg, sof + 5, Be16(0)), kDamaged},
        {"JPEG width 0", With(jpeg, sof + 7, Be16(0)), kDamaged},
        {"JPEG 12-bit samples", With(jpeg, sof + 4, "\x0C"), kDamaged},
        {"JPEG 200 components", With(jpeg, sof + 9, "\xC8"), kDamaged},
        // The first table's code counts: three codes of one bit cannot be.
        {"JPEG Huffman codes that overflow", With(jpeg, dht + 5, "\x03\x01\x02"), kDamaged},
        // Counts adding up past 256 codes.
        {"JPEG Huffman table of too many codes", With(jpeg, dht + 5, std::string(16, '\x7F')),
         kDamaged},
        // A DC table symbol past 15 bits.
        {"JPEG DC symbol out of range", With(jpeg, dht + 21, "\xC8"), kDamaged},
        {"JPEG scan data garbled",
         [&] {
           std::string s = jpeg;
           const size_t sos = s.find("\xFF\xDA");
           // The scan header of three components takes 14 bytes with its marker, so the tables
           // stay whole and the coded data alone is hit, one byte in three. The bound spares the
           // last two bytes, which hold the end marker.
           for (size_t i = sos + 14; i + 2 < s.size(); i += 3) s[i] = '\x00';
           return s;
         }(),
         kDamaged},
    };
    cases.insert(cases.end(), more.begin(), more.end());
  } else {
    // An unsuitable fixture is reported as a failure; otherwise the nine JPEG cases above would
    // drop out unnoticed and the test would still pass.
    ADD_FAILURE() << "park.jpg has no baseline frame header or Huffman table";
  }
  return cases;
}

TEST(PictureDecoding, HostileFilesAreRefused) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    PicturePixels pixels;
    std::string reason;
    EXPECT_FALSE(DecodePictureBytes(c.bytes, pixels, reason));
    EXPECT_EQ(reason, c.reason);
    // A refusal must also leave the picture empty, so that a caller who overlooks the result has
    // nothing half decoded to draw.
    EXPECT_EQ(pixels.width, 0);
    EXPECT_TRUE(pixels.rgba.empty());
  }
}

// ---- Cut and changed files ----

struct Fixture {
  std::string name;
  std::string bytes;
  size_t needed;  // the first bytes a decoder must have (the rest: an end marker)
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> fixtures;
  // The larger of the two counts wins: a GIF can spare its one-byte trailer, but the one with a
  // second frame can spare that whole frame too. For PNG and JPEG the count is 0, so losing even
  // the last byte must lead to a refusal.
  auto add = [&](const GoodCase& c, size_t notNeeded) {
    fixtures.push_back({c.name, c.bytes, c.bytes.size() - std::max(notNeeded, c.unread)});
  };
  for (const GoodCase& c : BitmapCases()) add(c, 0);
  for (const GoodCase& c : PngCases()) add(c, 0);
  for (const GoodCase& c : GifCases()) add(c, 1);  // the trailer
  for (const GoodCase& c : JpegCases()) add(c, 0);
  return fixtures;
}

TEST(PictureDecoding, CutFilesAreNeverDrawnHalf) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    // The lengths run from the empty file to one byte short of the whole; the whole files are
    // compared pixel by pixel in the tests above.
    for (size_t length = 0; length < f.bytes.size(); ++length) {
      PicturePixels pixels;
      std::string reason;
      const bool decoded =
          DecodePictureBytes(std::string_view(f.bytes).substr(0, length), pixels, reason);
      // Between the needed length and the full one either answer is accepted. What holds at any
      // length is the check below: a refused file leaves no pixels.
      if (length < f.needed) {
        EXPECT_FALSE(decoded) << "cut to " << length << " bytes";
      }
      if (!decoded) {
        EXPECT_TRUE(pixels.rgba.empty());
      }
    }
  }
}

TEST(PictureDecoding, ChangedBytesNeverReachOutOfTheFile) {
  // Every byte set to each of three values in turn: the decoders either
  // refuse the file or give a whole picture within the limits. Of the large
  // files, the headers, tables and first codes.
  int decodedCount = 0, refusedCount = 0;
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.name);
    // Each position means three full decodes, so the limit keeps the large compressed files from
    // taking most of the time.
    for (size_t at = 0; at < std::min<size_t>(f.bytes.size(), 768); ++at)
      for (const unsigned char value : {0x00, 0xFF, 0x80}) {
        // Each change starts from a new copy, so exactly one byte differs from the good file and
        // changes do not add up.
        std::string changed = f.bytes;
        // 0x00 and 0xFF replace the byte, while 0x80 flips its top bit and keeps the rest: 0x28
        // becomes 0xA8. The byte thus differs from the original at least for that third value.
        changed[at] = static_cast<char>(value ^ (value == 0x80 ? changed[at] : 0));
        PicturePixels pixels;
        std::string reason;
        if (DecodePictureBytes(changed, pixels, reason)) {
          ++decodedCount;
          ASSERT_GT(pixels.width, 0) << "byte " << at;
          ASSERT_LE(pixels.width, kPictureMaxSide);
          ASSERT_LE(pixels.height, kPictureMaxSide);
          // A changed header may well give another size than the original, so the pixels are not
          // compared; the buffer has to match whatever size was reported. The first factor is
          // widened so that the product is worked out in size_t.
          ASSERT_EQ(pixels.rgba.size(), size_t(pixels.width) * pixels.height * 4) << "byte " << at;
        } else {
          ++refusedCount;
          EXPECT_FALSE(reason.empty());
        }
      }
  }
  // Both happen: changed colours still decode, changed headers do not.
  EXPECT_GT(decodedCount, 0);
  EXPECT_GT(refusedCount, 0);
}

}  // namespace
