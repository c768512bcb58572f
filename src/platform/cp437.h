// Code page 437: the character set of the console model, and how each code
// is shown on a terminal. With a UTF-8 terminal every code has its Unicode
// glyph; under another locale the frames and blocks use the terminal's
// line-drawing set and everything else plain ASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode character shown for a code. Codes 1..31 and 127 are the classic
// glyphs (smileys, card suits, arrows, the house), never control characters;
// code 0 shows as a blank.
char32_t Cp437ToUnicode(uint8_t code);

// The code page 437 code of a typed character: printable ASCII as itself, the
// letters, symbols, box drawing and Greek of codes 128..255, and the glyphs
// of codes 1..31 and 127. Control characters and characters code page 437
// cannot show give -1.
int UnicodeToCp437(char32_t ch);

// The line-drawing or symbol glyph of the terminal's alternate character set
// that stands in for a code under a non-UTF-8 locale.
enum class AcsGlyph : uint8_t {
  None,
  HLine,
  VLine,
  ULCorner,
  URCorner,
  LLCorner,
  LRCorner,
  LTee,  // ├
  RTee,  // ┤
  TTee,  // ┬
  BTee,  // ┴
  Plus,
  Block,
  Board,
  CkBoard,
  Bullet,
  Degree,
  PlMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
  Diamond,
  UArrow,
  DArrow,
  LArrow,
  RArrow,
};
// Frames (single and double lines alike), blocks and a few symbols; None for
// every other code.
AcsGlyph Cp437ToAcs(uint8_t code);

// The plain ASCII character for a code: printable ASCII as itself, accented
// letters as the letter without its accent, a few symbols as their nearest
// ASCII look-alike, code 0 and 255 as a blank, anything else '?'.
char Cp437ToAscii(uint8_t code);

// Appends the UTF-8 encoding of a character.
void AppendUtf8(std::string& out, char32_t ch);
// The UTF-8 text of code-page-437 bytes (each byte one glyph).
std::string Cp437ToUtf8(std::string_view text);

}  // namespace platform
