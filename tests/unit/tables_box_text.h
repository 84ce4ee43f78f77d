// Test helper: writes table texts readably. Box characters in UTF-8 become their Dos866
// bytes; ASCII stays as it is.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kaldor::tables::testing {

// The Unicode code points of Dos866 179..218.
constexpr std::array<char32_t, 40> kBoxCodePoints = {
    0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D,
    0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
    0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
};

inline std::string Dos(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // Box characters are three-byte sequences.
    char32_t cp = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                  (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
    i += 3;
    char c = '?';
    for (size_t k = 0; k < kBoxCodePoints.size(); ++k) {
      if (kBoxCodePoints[k] == cp) c = static_cast<char>(179 + k);
    }
    out += c;
  }
  return out;
}

inline unsigned char DosChar(std::string_view utf8) { return static_cast<unsigned char>(Dos(utf8).at(0)); }

// Back to UTF-8, for readable failure messages.
inline std::string Utf8(std::string_view dos) {
  std::string out;
  for (char ch : dos) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c >= 179 && c <= 218) {
      const char32_t cp = kBoxCodePoints[c - 179];
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += "\\x" + std::to_string(c);
    }
  }
  return out;
}

}  // namespace kaldor::tables::testing
