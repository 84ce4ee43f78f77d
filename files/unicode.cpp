/*
 * Converts text between the editor's one-byte Dos866 code and UTF-16 little endian or UTF-8 file
 * bytes, and maps Unicode values to Dos866 and Win1251 codes. UnicodeConvert picks one of four
 * converters by mode, and DecodeUtf16 goes through Utf16UnitToDos for each unit. Utf8Codes builds
 * its table by running EncodeUtf8 on every byte, so the table and the encoder cannot disagree. The
 * converters first size their output for the most they could write, then trim it to what was
 * written.
 */
#include "files/unicode.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/dos866.h"
#include "files/codepages.h"

namespace kaldor {
namespace {

// ASCII stand-ins for Dos866 176..220 in UTF-8 files; 221..223 have none and are dropped.
constexpr std::array<unsigned char, 45> kUtf8Substitutes = {
    79, 79, 79, 124, 123, 123, 123, 92, 123, 33, 92, 47, 47, 47, 92, 45,   // 176..191
    45, 125, 45, 43, 125, 125, 92, 47, 61, 61, 125, 61, 35, 61, 45, 61,    // 192..207
    45, 92, 47, 47, 43, 43, 47, 47, 79, 111, 73, 73, 111,                  // 208..220
};

using namespace dos866;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Each pair of bytes is one unit, low byte first; an odd last byte is ignored, so 5 bytes give 2
// characters.
std::string DecodeUtf16(std::string_view bytes) {
  std::string out(bytes.size() / 2, '\0');
  char* o = out.data();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(Byte(bytes[i]) | (Byte(bytes[i + 1]) << 8));
    *o++ = static_cast<char>(Utf16UnitToDos(unit));
  }
  return out;
}

// Each character becomes its code point's low byte, then its high byte: U+0410 gives 10 04.
std::string EncodeUtf16(std::string_view dos) {
  std::string out(dos.size() * 2, '\0');
  char* o = out.data();
  for (char c : dos) {
    const char16_t cp = kDosToCodePoint[Byte(c)];
    *o++ = static_cast<char>(cp & 0xFF);
    *o++ = static_cast<char>(cp >> 8);
  }
  return out;
}

// Only the two-byte forms of А..п (D0 90..D0 BF) and р..я (D1 80..D1 8F) are letters.
unsigned char Utf8PairToDos(unsigned char first, unsigned char second) {
  // For example, D0 92 gives kDosCapitalA + 2 and D1 81 gives kDosSmallEr + 1.
  if (first == 0xD0 && second >= 0x90 && second <= 0xBF) return kDosCapitalA + (second - 0x90);
  if (first == 0xD1 && second >= 0x80 && second <= 0x8F) return kDosSmallEr + (second - 0x80);
  return kNoMatch;
}

// A non-ASCII byte always takes the byte after it, so the output never grows past the input.
std::string DecodeUtf8(std::string_view bytes) {
  std::string out(bytes.size(), '\0');
  char* o = out.data();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char b = Byte(bytes[i]);
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      ++i;
    } else if (i + 1 == bytes.size()) {
      *o++ = static_cast<char>(kNoMatch);
      ++i;
    } else {
      // Two bytes at a time, whatever the second one is.
      *o++ = static_cast<char>(Utf8PairToDos(b, Byte(bytes[i + 1])));
      i += 2;
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

std::string EncodeUtf8(std::string_view dos) {
  // Two bytes per character is the most any character needs: letters take two, substitutes one,
  // and dropped codes none.
  std::string out(dos.size() * 2, '\0');
  char* o = out.data();
  for (char ch : dos) {
    const unsigned char c = Byte(ch);
    if (c < 32) continue;  // control codes have no place in a UTF-8 text file
    if (c < 128) {
      *o++ = static_cast<char>(c);
    } else if (c < 176 || (c >= 224 && c < 240)) {
      // Cyrillic letters U+0410..U+044F: two bytes.
      const char16_t cp = kDosToCodePoint[c];
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (c <= 220) {
      *o++ = static_cast<char>(kUtf8Substitutes[c - 176]);
    }  // 221..223 and 240..255 are dropped
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace

std::string UnicodeConvert(std::string_view text, int mode) {
  switch (mode) {
    case kDecodeUtf16: return DecodeUtf16(text);
    case kEncodeUtf16: return EncodeUtf16(text);
    case kDecodeUtf8: return DecodeUtf8(text);
    case kEncodeUtf8: return EncodeUtf8(text);
    // Any other mode returns the text unchanged.
    default: return std::string(text);
  }
}

const std::array<Utf8Code, 256>& Utf8Codes() {
  // The table is built once, on the first call. Each entry's length is 0, 1 or 2, and 0 marks a
  // code that a UTF-8 file drops.
  static const std::array<Utf8Code, 256> codes = [] {
    std::array<Utf8Code, 256> table{};
    for (int c = 0; c < 256; ++c) {
      const std::string form = EncodeUtf8(std::string(1, static_cast<char>(c)));
      table[c].length = static_cast<unsigned char>(form.size());
      for (size_t i = 0; i < form.size(); ++i) table[c].bytes[i] = form[i];
    }
    return table;
  }();
  return codes;
}

unsigned char Utf16UnitToDos(char16_t unit) {
  // Units from 0x8000 up become a blank rather than kNoMatch.
  if (unit >= 0x8000) return ' ';  // a negative 16-bit unit, e.g. a stray FE FF
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  if (unit >= kCapitalA && unit < kSmallEr) return kDosCapitalA + (unit - kCapitalA);
  if (unit >= kSmallEr && unit < kSmallEr + 16) return kDosSmallEr + (unit - kSmallEr);
  if (unit >= kBoxFirst && unit <= kBoxLast) return kBoxBlock[unit - kBoxFirst];
  // After the ranges, a unit found in kHighSymbols maps to 240 plus its index, and one in
  // kControlGlyphs maps to its index.
  for (int n = 0; n < static_cast<int>(kHighSymbols.size()); ++n)
    if (kHighSymbols[n] == unit) return static_cast<unsigned char>(240 + n);
  for (int n = 0; n < static_cast<int>(kControlGlyphs.size()); ++n)
    if (kControlGlyphs[n] == unit) return static_cast<unsigned char>(n);
  return kNoMatch;
}

int CodePointToWin1251(char32_t cp) {
  constexpr int kWinCapitalA = 192;
  constexpr int kWinCapitalYo = 168;
  constexpr int kWinSmallYo = 184;
  // Zero is excluded. A code point that CodePointToDos cannot map gives -1.
  if (cp >= 1 && cp <= 127) return static_cast<int>(cp);
  if (cp >= kCapitalA && cp < kSmallEr + 16) return kWinCapitalA + static_cast<int>(cp - kCapitalA);
  if (cp == 0x0401) return kWinCapitalYo;
  if (cp == 0x0451) return kWinSmallYo;
  if (cp == 0x2116) return 185;  // № (the Dos866 map has no Win1251 code for it)
  const int dos = CodePointToDos(cp);
  if (dos < 0) return -1;
  return BuildCodeMap(kDosToWin)[dos];
}

}  // namespace kaldor
