// Dos866 and Unicode: the code point that stands for each Dos866 code, and the conversions
// of interface texts (typed input, input boxes, screen, messages) between UTF-8 and Dos866.
// File formats (UTF-16 and UTF-8 files) are in files/unicode.h.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace kaldor {

// The code point that stands for a Dos866 code in UTF-16 files, the clipboard and on screen:
// visible glyphs for the control codes (1 -> U+263A, 28 -> U+221F), the box characters
// (196 -> U+2500), and U+0020 for code 255.
char16_t DosToCodePoint(unsigned char c);
// The first Dos866 code whose DosToCodePoint is cp, or -1 if there is none.
int CodePointToDos(char32_t cp);

// Every byte through DosToCodePoint, as UTF-8 (byte 0 gives U+0000).
std::string DosToDisplayUtf8(std::string_view dos);

// UTF-8 text from the interface (an input box, a typed character) as Dos866, straight from
// the Unicode code points, never through Win1251 (so Ё and ё stay letters): ASCII stays, any
// other code point becomes its first Dos866 code (CodePointToDos). A character Dos866 lacks,
// and every byte of malformed UTF-8, becomes '?' and clears `exact`, so that a caller such as
// search can report "not found" instead of looking for the '?'.
struct Dos866Text {
  std::string text;
  bool exact = true;
};
Dos866Text Utf8ToDos866(std::string_view utf8);
// Utf8ToDos866(utf8).text.
std::string DisplayUtf8ToDos(std::string_view utf8);

// Reads one well-formed UTF-8 sequence at s[pos]; returns its length, or 0 if the bytes there
// are not one (bad lead byte, missing continuation, overlong form, surrogate, beyond U+10FFFF).
int ReadUtf8(std::string_view s, std::size_t pos, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

// A file name (the system's bytes) as text to show: well-formed UTF-8 stays as it is, every
// byte that is not part of one becomes U+FFFD. The bytes themselves are what opens the file.
std::string ReadableFileName(std::string_view bytes);

// The tables behind the conversions, for the file converters.
namespace dos866 {

// Visible glyphs for Dos866 0..31; tab, line feed, form feed and carriage return keep their value.
inline constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x25CF,  //  0..7
    0x2638, 0x0009, 0x000A, 0x2642, 0x000C, 0x000D, 0x266B, 0x273C,  //  8..15
    0x25BA, 0x25C4, 0x2195, 0x2600, 0x00B5, 0x00A7, 0x00AC, 0x21A8,  // 16..23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24..31
};

// Dos866 176..223: shades, single and double box lines, blocks (code page 866).
inline constexpr std::array<char16_t, 48> kBoxSymbols = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176..183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184..191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192..199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200..207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208..215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216..223
};

// Dos866 240..255: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■, and a plain space for 255 (a no-break
// space in code page 866) so that it reads back as a space.
inline constexpr std::array<char16_t, 16> kHighSymbols = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x0020,
};

inline constexpr int kDosCapitalA = 128;        // А..п at 128..175 = U+0410..U+043F
inline constexpr int kDosSmallEr = 224;         // р..я at 224..239 = U+0440..U+044F
inline constexpr char16_t kCapitalA = 0x0410;
inline constexpr char16_t kSmallEr = 0x0440;
inline constexpr char16_t kBoxFirst = 0x2500;   // the box-drawing and block range of Unicode
inline constexpr char16_t kBoxLast = 0x2593;
inline constexpr unsigned char kNoBoxMatch = 126;
inline constexpr unsigned char kNoMatch = 127;

constexpr std::array<char16_t, 256> MakeDosToCodePoint() {
  std::array<char16_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (c < 32) table[c] = kControlGlyphs[c];
    else if (c < 128) table[c] = static_cast<char16_t>(c);
    else if (c < 176) table[c] = static_cast<char16_t>(kCapitalA + (c - kDosCapitalA));
    else if (c < 224) table[c] = kBoxSymbols[c - 176];
    else if (c < 240) table[c] = static_cast<char16_t>(kSmallEr + (c - kDosSmallEr));
    else table[c] = kHighSymbols[c - 240];
  }
  return table;
}
inline constexpr std::array<char16_t, 256> kDosToCodePoint = MakeDosToCodePoint();

// U+2500..U+2593 -> the Dos866 code of that character, 126 where Dos866 has none.
constexpr std::array<unsigned char, kBoxLast - kBoxFirst + 1> MakeBoxBlock() {
  std::array<unsigned char, kBoxLast - kBoxFirst + 1> table{};
  for (auto& entry : table) entry = kNoBoxMatch;
  for (int i = 0; i < static_cast<int>(kBoxSymbols.size()); ++i)
    table[kBoxSymbols[i] - kBoxFirst] = static_cast<unsigned char>(176 + i);
  return table;
}
inline constexpr auto kBoxBlock = MakeBoxBlock();

// (code point, Dos866 code) for all 256 codes, sorted, so that the first entry of a code point
// carries its lowest Dos866 code.
using CodePointEntry = std::pair<char16_t, unsigned char>;
constexpr std::array<CodePointEntry, 256> MakeCodePointIndex() {
  std::array<CodePointEntry, 256> index{};
  for (int c = 0; c < 256; ++c) index[c] = {kDosToCodePoint[c], static_cast<unsigned char>(c)};
  std::sort(index.begin(), index.end());
  return index;
}
inline constexpr auto kCodePointIndex = MakeCodePointIndex();

}  // namespace dos866
}  // namespace kaldor
