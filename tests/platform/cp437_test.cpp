// Code page 437 as the terminal shows it and as typed characters come back.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

namespace {

using namespace platform;

// Pairs a code with a character, read in both directions by the tests. The code is an int so that
// a failure message prints it as a number; a uint8_t would be printed as a character.
struct GlyphCase {
  int code;
  char32_t unicode;
};

TEST(Cp437, CodesShowAsTheirGlyphs) {
  const GlyphCase cases[] = {
      {0, U' '},        // blank, never a NUL on the terminal
      {1, U'\u263A'},   // ☺
      {3, U'\u2665'},   // ♥
      {7, U'\u2022'},   // •
      {13, U'\u266A'},  // ♪ (not a carriage return)
      {16, U'\u25BA'},  // ►
      {17, U'\u25C4'},  // ◄
      {27, U'\u2190'},  // ← (not an escape)
      {30, U'\u25B2'},  // ▲
      {31, U'\u25BC'},  // ▼
      {'A', U'A'},      {'z', U'z'}, {' ', U' '}, {'~', U'~'}, {127, U'\u2302'},  // ⌂
      {128, U'\u00C7'},                                                           // Ç
      {130, U'\u00E9'},                                                           // é
      {179, U'\u2502'},                                                           // │
      {196, U'\u2500'},                                                           // ─
      {201, U'\u2554'},                                                           // ╔
      {205, U'\u2550'},                                                           // ═
      {219, U'\u2588'},                                                           // █
      {225, U'\u00DF'},                                                           // ß
      {249, U'\u2219'},                                                           // ∙
      {254, U'\u25A0'},                                                           // ■
      {255, U'\u00A0'},                                                           // no-break space
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.code)), c.unicode) << "code " << c.code;
}

TEST(Cp437, NoCodeShowsAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(code));
    // Rules out the control ranges 0 to 31 and 0x80 to 0x9F as well as 127. U+00A0 is just past
    // the second range and must pass, since code 255 shows as it.
    EXPECT_TRUE(u >= 32 && u != 127 && !(u >= 0x80 && u < 0xA0)) << "code " << code;
  }
}

TEST(Cp437, EveryGlyphTakesOneColumn) {
  // A glyph two columns wide (or of no width) would shift the rest of the row.
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  // Copied because a later setlocale call may overwrite the string that the returned pointer
  // refers to.
  std::string saved = old ? old : "C";
  // wcwidth depends on LC_CTYPE. A setlocale call that fails changes nothing, so skipping here
  // leaves no locale to restore.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(code)))), 1)
        << "code " << code;
  std::setlocale(LC_CTYPE, saved.c_str());
}

// Code 0 is left out because it shows as a blank, and a blank comes back as 32.
TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
  // Every glyph of codes 1..255 comes back as its code.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << "code " << code;
  // The way back accepts more characters than the way out: both U+00DF and U+03B2 give 225, though
  // 225 shows only as U+00DF.
  const GlyphCase lookAlikes[] = {
      {225, U'\u03B2'},  // β typed for ß
      {230, U'\u03BC'},  // Greek mu for the micro sign
      {234, U'\u2126'},  // ohm sign for omega
  };
  for (const auto& c : lookAlikes) EXPECT_EQ(UnicodeToCp437(c.unicode), c.code);
}

TEST(Cp437, UnmappableAndControlCharactersAreDropped) {
  // A control character is not taken for the code of the same number: U+0001 gives -1, while code
  // 1 is reached through its glyph U+263A. Likewise U+0085 does not become code 133.
  for (char32_t u : {U'\0', U'\x01', U'\x1B', U'\x7F', U'\x85', U'\u20AC' /* € */,
                     U'\u00E3' /* ã */, U'\u4E2D' /* 中 */, U'\U0001F600' /* emoji */})
    EXPECT_EQ(UnicodeToCp437(u), -1) << static_cast<uint32_t>(u);
}

TEST(Cp437, LineDrawingStandsInForFramesUnderOtherLocales) {
  // Single and double lines fall together, so 218 and 201 are both ULCorner. None marks a code
  // with no line-drawing counterpart, such as a letter.
  const std::pair<int, AcsGlyph> cases[] = {
      {179, AcsGlyph::VLine},    {186, AcsGlyph::VLine},    {196, AcsGlyph::HLine},
      {205, AcsGlyph::HLine},    {218, AcsGlyph::ULCorner}, {201, AcsGlyph::ULCorner},
      {187, AcsGlyph::URCorner}, {200, AcsGlyph::LLCorner}, {217, AcsGlyph::LRCorner},
      {188, AcsGlyph::LRCorner}, {195, AcsGlyph::LTee},     {185, AcsGlyph::RTee},
      {203, AcsGlyph::TTee},     {193, AcsGlyph::BTee},     {206, AcsGlyph::Plus},
      {219, AcsGlyph::Block},    {177, AcsGlyph::CkBoard},  {249, AcsGlyph::Bullet},
      {248, AcsGlyph::Degree},   {30, AcsGlyph::UArrow},    {31, AcsGlyph::DArrow},
      {'A', AcsGlyph::None},     {130, AcsGlyph::None},     {1, AcsGlyph::None},
  };
  for (const auto& [code, glyph] : cases)
    EXPECT_EQ(Cp437ToAcs(static_cast<uint8_t>(code)), glyph) << "code " << code;
}

TEST(Cp437, PlainAsciiFallback) {
  // Accented letters lose their accent (130 gives 'e'), frames become '|', '-' and '+', and what
  // has no likeness becomes '?'.
  const std::pair<int, char> cases[] = {
      {0, ' '},   {'A', 'A'}, {'~', '~'}, {128, 'C'}, {129, 'u'}, {130, 'e'}, {142, 'A'},
      {154, 'U'}, {164, 'n'}, {165, 'N'}, {179, '|'}, {205, '-'}, {201, '+'}, {197, '+'},
      {219, '#'}, {176, '#'}, {1, '?'},   {3, '?'},   {127, '?'}, {236, '?'}, {255, ' '},
  };
  for (const auto& [code, ch] : cases)
    EXPECT_EQ(Cp437ToAscii(static_cast<uint8_t>(code)), ch) << "code " << code;
  // Goes over the whole table, so that a code missing from the cases above still has to give a
  // printable character.
  for (int code = 0; code < 256; ++code) {
    char c = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(c >= 32 && c < 127) << "code " << code;
  }
}

TEST(Cp437, Utf8Text) {
  EXPECT_EQ(Cp437ToUtf8("A\x01\xC9\xCD"), "A\u263A\u2554\u2550");
  std::string s;
  // A character above U+FFFF takes four bytes, more than the three needed by the glyphs above;
  // AppendUtf8 is not limited to code page 437.
  AppendUtf8(s, U'\U0001F600');
  EXPECT_EQ(s, "\xF0\x9F\x98\x80");
}

}  // namespace
