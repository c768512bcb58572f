/*
 * Converts code page 437 bytes to Unicode, UTF-8, line-drawing glyphs and plain ASCII, and Unicode
 * back to bytes. The two forward tables are the source for both directions, since the reverse
 * table is built from them on first use. The ASCII fallback leans on the glyph table to tell
 * frames from blocks, so a change in the glyph groups can change its answers too.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

namespace {

// Codes 0..31, then 127, then 128..255; 32..126 are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Indexed by code minus 128. A std::array accepts fewer values than its size and fills the rest
// with zeros, so a dropped entry would shift the codes after it without a compile error.
constexpr std::array<char32_t, 128> kHigh = {
    // 128..143
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    // 144..159
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    // 160..175
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    // 176..191
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    // 192..207
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    // 208..223
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    // 224..239
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    // 240..255
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// Reverse table, sorted by Unicode once: the glyphs of codes 1..31, 127 and
// 128..255, plus a few look-alikes a keyboard may produce.
struct ReverseEntry {
  char32_t ch;
  uint8_t code;
};

// The size counts codes 1 to 31, code 127, the 128 high codes and 3 look-alikes, 163 in all;
// another look-alike needs the last number raised, or it would be written past the end. Code 0 is
// left out because its glyph is the space, which belongs to code 32. No character occurs twice, so
// a search has one answer at most.
std::array<ReverseEntry, 31 + 1 + 128 + 3> BuildReverse() {
  std::array<ReverseEntry, 31 + 1 + 128 + 3> table{};
  size_t n = 0;
  for (int c = 1; c < 32; ++c) table[n++] = {kLow[c], static_cast<uint8_t>(c)};
  table[n++] = {U'\u2302', 127};
  for (int c = 0; c < 128; ++c) table[n++] = {kHigh[c], static_cast<uint8_t>(128 + c)};
  table[n++] = {U'\u03B2', 225};  // beta typed for sharp s
  table[n++] = {U'\u03BC', 230};  // Greek mu for the micro sign
  table[n++] = {U'\u2126', 234};  // ohm sign for omega
  std::sort(table.begin(), table.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.ch < b.ch; });
  return table;
}

// The local static is built once, on the first call, and shared by later lookups.
const auto& Reverse() {
  static const auto table = BuildReverse();
  return table;
}

// Plain letters for codes 128..255 ('?' where no letter is near).
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"    // 128..143
    "EaAooouuyOUcLYPf"    // 144..159
    "aiounNao?--\?\?!<>"  // 160..175
    "################"    // 176..191 (blocks and frames: '+', '|', '-' below)
    "################"    // 192..207
    "################"    // 208..223
    "aBGpSsutFTOd?fe?"    // 224..239
    "=+><||/~o..Vn2# ";   // 240..255
static_assert(kHighAscii.size() == 128);

}  // namespace

// Gives a character for each of the 256 codes. Code 127 has its own line because neither table
// holds it.
char32_t Cp437ToUnicode(uint8_t code) {
  if (code < 32) return kLow[code];
  if (code < 127) return code;
  if (code == 127) return U'\u2302';
  return kHigh[code - 128];
}

// Returns -1 for a character with no code. Control characters and 127 are refused before the
// search, so a real control character is not taken for the picture glyph that has the same number.
int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch < 32 || ch == 127) return -1;
  const auto& table = Reverse();
  auto it = std::lower_bound(table.begin(), table.end(), ch,
                             [](const ReverseEntry& e, char32_t c) { return e.ch < c; });
  // lower_bound stops at the first entry not below ch, which may be a different character: U+20AC
  // lands on U+2126 and so gives -1.
  if (it != table.end() && it->ch == ch) return it->code;
  return -1;
}

AcsGlyph Cp437ToAcs(uint8_t code) {
  // Each glyph with the codes it stands in for; double frames draw as single.
  struct Group {
    AcsGlyph glyph;
    std::string_view codes;
  };
  // A code belongs in one group only, since a later group would overwrite an earlier one.
  static const Group kGroups[] = {
      {AcsGlyph::VLine, "\xB3\xBA"},
      {AcsGlyph::HLine, "\xC4\xCD"},
      {AcsGlyph::ULCorner, "\xDA\xC9\xD5\xD6"},
      {AcsGlyph::URCorner, "\xBF\xBB\xB8\xB7"},
      {AcsGlyph::LLCorner, "\xC0\xC8\xD4\xD3"},
      {AcsGlyph::LRCorner, "\xD9\xBC\xBE\xBD"},
      {AcsGlyph::LTee, "\xC3\xCC\xC6\xC7"},
      {AcsGlyph::RTee, "\xB4\xB9\xB5\xB6"},
      {AcsGlyph::TTee, "\xC2\xCB\xD1\xD2"},
      {AcsGlyph::BTee, "\xC1\xCA\xCF\xD0"},
      {AcsGlyph::Plus, "\xC5\xCE\xD8\xD7"},
      {AcsGlyph::Block, "\xDB\xDC\xDD\xDE\xDF\xFE"},
      {AcsGlyph::Board, "\xB0"},
      {AcsGlyph::CkBoard, "\xB1\xB2"},
      {AcsGlyph::Bullet, "\x07\xF9\xFA"},
      {AcsGlyph::Degree, "\xF8"},
      {AcsGlyph::PlMinus, "\xF1"},
      {AcsGlyph::LessEqual, "\xF3"},
      {AcsGlyph::GreaterEqual, "\xF2"},
      {AcsGlyph::Pi, "\xE3"},
      {AcsGlyph::Sterling, "\x9C"},
      {AcsGlyph::Diamond, "\x04"},
      {AcsGlyph::UArrow, "\x12\x18\x1E"},
      {AcsGlyph::DArrow, "\x19\x1F"},
      {AcsGlyph::LArrow, "\x11\x1B"},
      {AcsGlyph::RArrow, "\x10\x1A"},
  };
  // Turns the groups into one entry per byte value, once, so that any code can index it directly.
  // Codes in no group keep the zero value of AcsGlyph.
  static const auto kTable = [] {
    std::array<AcsGlyph, 256> table{};
    // The codes are read as unsigned char because a plain char may be negative from 0x80 up and
    // would index before the table.
    for (const Group& g : kGroups)
      for (unsigned char c : g.codes) table[c] = g.glyph;
    return table;
  }();
  return kTable[code];
}

// Codes 1 to 31 and 127 become '?', and code 0 a space. High codes take their letter from
// kHighAscii, or a frame or block sign chosen by glyph when the entry is '#'.
char Cp437ToAscii(uint8_t code) {
  if (code == 0) return ' ';
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code < 128) return '?';
  char c = kHighAscii[code - 128];
  if (c != '#') return c;
  switch (Cp437ToAcs(code)) {
    case AcsGlyph::VLine:
      return '|';
    case AcsGlyph::HLine:
      return '-';
    // The codes marked '#' (176 to 223 and 254) all have a glyph in kGroups, so this case is
    // reached only if one is removed there.
    case AcsGlyph::None:
      return '?';
    default:
      // What remains is shading and blocks, drawn as '#', or corners, tees and crossings, drawn as
      // '+': 219 gives '#', 201 gives '+'.
      return (code >= 176 && code <= 178) || code >= 219 ? '#' : '+';
  }
}

// The lead byte tells the length and each following byte carries six bits: U+2502 becomes E2 94
// 82.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Each byte of text becomes one character of one to three UTF-8 bytes, so the reserved size is a
// minimum. Control bytes come out as their glyphs; a line feed does not survive as one.
std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) AppendUtf8(out, Cp437ToUnicode(c));
  return out;
}

}  // namespace platform
