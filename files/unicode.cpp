#include "files/unicode.h"

#include <algorithm>
#include <array>
#include <utility>

#include "files/codepages.h"

namespace kaldor {
namespace {

// Visible glyphs for Dos866 0..31; tab, line feed, form feed and carriage return keep their value.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x25CF,  //  0..7
    0x2638, 0x0009, 0x000A, 0x2642, 0x000C, 0x000D, 0x266B, 0x273C,  //  8..15
    0x25BA, 0x25C4, 0x2195, 0x2600, 0x00B5, 0x00A7, 0x00AC, 0x21A8,  // 16..23
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24..31
};

// Dos866 176..223: shades, single and double box lines, blocks (code page 866).
constexpr std::array<char16_t, 48> kBoxSymbols = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176..183
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184..191
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192..199
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200..207
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208..215
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216..223
};

// Dos866 240..255: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■, and a plain space for 255 (a no-break
// space in code page 866) so that it reads back as a space.
constexpr std::array<char16_t, 16> kHighSymbols = {
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x0020,
};

// ASCII stand-ins for Dos866 176..220 in UTF-8 files; 221..223 have none and are dropped.
constexpr std::array<unsigned char, 45> kUtf8Substitutes = {
    79, 79, 79, 124, 123, 123, 123, 92, 123, 33, 92, 47, 47, 47, 92, 45,   // 176..191
    45, 125, 45, 43, 125, 125, 92, 47, 61, 61, 125, 61, 35, 61, 45, 61,    // 192..207
    45, 92, 47, 47, 43, 43, 47, 47, 79, 111, 73, 73, 111,                  // 208..220
};

constexpr int kDosCapitalA = 128;        // А..п at 128..175 = U+0410..U+043F
constexpr int kDosSmallEr = 224;         // р..я at 224..239 = U+0440..U+044F
constexpr char16_t kCapitalA = 0x0410;
constexpr char16_t kSmallEr = 0x0440;
constexpr char16_t kBoxFirst = 0x2500;   // the box-drawing and block range of Unicode
constexpr char16_t kBoxLast = 0x2593;
constexpr unsigned char kNoBoxMatch = 126;
constexpr unsigned char kNoMatch = 127;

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
constexpr std::array<char16_t, 256> kDosToCodePoint = MakeDosToCodePoint();

// U+2500..U+2593 -> the Dos866 code of that character, 126 where Dos866 has none.
constexpr std::array<unsigned char, kBoxLast - kBoxFirst + 1> MakeBoxBlock() {
  std::array<unsigned char, kBoxLast - kBoxFirst + 1> table{};
  for (auto& entry : table) entry = kNoBoxMatch;
  for (int i = 0; i < static_cast<int>(kBoxSymbols.size()); ++i)
    table[kBoxSymbols[i] - kBoxFirst] = static_cast<unsigned char>(176 + i);
  return table;
}
constexpr auto kBoxBlock = MakeBoxBlock();

// (code point, Dos866 code) for all 256 codes, sorted, so that the first entry of a code point
// carries its lowest Dos866 code.
using CodePointEntry = std::pair<char16_t, unsigned char>;
constexpr std::array<CodePointEntry, 256> MakeCodePointIndex() {
  std::array<CodePointEntry, 256> index{};
  for (int c = 0; c < 256; ++c) index[c] = {kDosToCodePoint[c], static_cast<unsigned char>(c)};
  std::sort(index.begin(), index.end());
  return index;
}
constexpr auto kCodePointIndex = MakeCodePointIndex();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads one well-formed UTF-8 sequence at s[pos]; returns its length, or 0 if the bytes there
// are not one (bad lead byte, missing continuation, overlong form, surrogate, beyond U+10FFFF).
int ReadUtf8(std::string_view s, std::size_t pos, char32_t& cp) {
  const unsigned char lead = Byte(s[pos]);
  int length;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, cp = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > s.size()) return 0;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = Byte(s[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

std::string DecodeUtf16(std::string_view bytes) {
  std::string out(bytes.size() / 2, '\0');
  char* o = out.data();
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(Byte(bytes[i]) | (Byte(bytes[i + 1]) << 8));
    *o++ = static_cast<char>(Utf16UnitToDos(unit));
  }
  return out;
}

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
  if (first == 0xD0 && second >= 0x90 && second <= 0xBF) return kDosCapitalA + (second - 0x90);
  if (first == 0xD1 && second >= 0x80 && second <= 0x8F) return kDosSmallEr + (second - 0x80);
  return kNoMatch;
}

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
    default: return std::string(text);
  }
}

char16_t DosToCodePoint(unsigned char c) { return kDosToCodePoint[c]; }

unsigned char Utf16UnitToDos(char16_t unit) {
  if (unit >= 0x8000) return ' ';  // a negative 16-bit unit, e.g. a stray FE FF
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  if (unit >= kCapitalA && unit < kSmallEr) return kDosCapitalA + (unit - kCapitalA);
  if (unit >= kSmallEr && unit < kSmallEr + 16) return kDosSmallEr + (unit - kSmallEr);
  if (unit >= kBoxFirst && unit <= kBoxLast) return kBoxBlock[unit - kBoxFirst];
  for (int n = 0; n < static_cast<int>(kHighSymbols.size()); ++n)
    if (kHighSymbols[n] == unit) return static_cast<unsigned char>(240 + n);
  for (int n = 0; n < static_cast<int>(kControlGlyphs.size()); ++n)
    if (kControlGlyphs[n] == unit) return static_cast<unsigned char>(n);
  return kNoMatch;
}

int CodePointToDos(char32_t cp) {
  if (cp > 0xFFFF) return -1;
  const auto unit = static_cast<char16_t>(cp);
  const auto it = std::lower_bound(kCodePointIndex.begin(), kCodePointIndex.end(),
                                   CodePointEntry{unit, 0});
  if (it == kCodePointIndex.end() || it->first != unit) return -1;
  return it->second;
}

std::string DosToDisplayUtf8(std::string_view dos) {
  std::string out;
  out.reserve(dos.size() * 3);
  for (char c : dos) AppendUtf8(out, kDosToCodePoint[Byte(c)]);
  return out;
}

std::string DisplayUtf8ToDos(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const int length = ReadUtf8(utf8, pos, cp);
    if (length == 0) {
      out += '?';
      ++pos;
      continue;
    }
    pos += length;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      const int dos = CodePointToDos(cp);
      out += dos < 0 ? '?' : static_cast<char>(dos);
    }
  }
  return out;
}

int CodePointToWin1251(char32_t cp) {
  constexpr int kWinCapitalA = 192;
  constexpr int kWinCapitalYo = 168;
  constexpr int kWinSmallYo = 184;
  if (cp >= 1 && cp <= 127) return static_cast<int>(cp);
  if (cp >= kCapitalA && cp < kSmallEr + 16) return kWinCapitalA + static_cast<int>(cp - kCapitalA);
  if (cp == 0x0401) return kWinCapitalYo;
  if (cp == 0x0451) return kWinSmallYo;
  const int dos = CodePointToDos(cp);
  if (dos < 0) return -1;
  return BuildCodeMap(kDosToWin)[dos];
}

}  // namespace kaldor
