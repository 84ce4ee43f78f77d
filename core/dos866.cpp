/*
 * Converts interface text between Dos866 bytes and UTF-8 using the header's tables: DosToCodePoint
 * indexes kDosToCodePoint, and CodePointToDos binary-searches the sorted kCodePointIndex. ReadUtf8
 * is the one validator, shared by Utf8ToDos866 and ReadableFileName, which both step past
 * malformed input one byte at a time. AppendUtf8 is the encoder behind DosToDisplayUtf8 and the
 * U+FFFD replacement.
 */
#include "core/dos866.h"

namespace kaldor {

using namespace dos866;

namespace {
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
}  // namespace

// Encodes without checks, so the caller must pass a valid code point. Example: U+0416 gives
// 0xC0|0x10 and 0x80|0x16, the bytes D0 96.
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
  // This read is unchecked, so callers must keep pos below s.size().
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
  // A sequence cut off by the end of s counts as malformed rather than being read past.
  if (pos + length > s.size()) return 0;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = Byte(s[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Example: E0 80 80 builds 0, below the 0x800 minimum, so it is rejected as overlong. F4 90 80
  // 80 passes the lead test but builds 0x110000.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

char16_t DosToCodePoint(unsigned char c) { return kDosToCodePoint[c]; }

int CodePointToDos(char32_t cp) {
  // The index holds only 16-bit code points, so anything above U+FFFF has no Dos866 code.
  if (cp > 0xFFFF) return -1;
  const auto unit = static_cast<char16_t>(cp);
  // Searching with code 0 lands on the code point's first entry, which is its lowest Dos866 code:
  // U+0020 gives 32, not 255.
  const auto it = std::lower_bound(kCodePointIndex.begin(), kCodePointIndex.end(),
                                   CodePointEntry{unit, 0});
  if (it == kCodePointIndex.end() || it->first != unit) return -1;
  return it->second;
}

std::string DosToDisplayUtf8(std::string_view dos) {
  std::string out;
  // Every table value is below U+10000, so each byte needs at most three UTF-8 bytes.
  out.reserve(dos.size() * 3);
  for (char c : dos) AppendUtf8(out, kDosToCodePoint[Byte(c)]);
  return out;
}

Dos866Text Utf8ToDos866(std::string_view utf8) {
  Dos866Text out;
  out.text.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    const int length = ReadUtf8(utf8, pos, cp);
    if (length == 0) {
      // Each malformed byte yields its own '?', and skipping only one byte lets the next byte
      // start a valid sequence.
      out.text += '?';
      out.exact = false;
      ++pos;
      continue;
    }
    pos += static_cast<std::size_t>(length);
    // ASCII passes through directly. U+0001 is not in the index (code 1 stands for U+263A), so a
    // lookup would turn it into '?'.
    const int dos = cp < 0x80 ? static_cast<int>(cp) : CodePointToDos(cp);
    if (dos < 0) {
      out.text += '?';
      out.exact = false;
    } else {
      out.text += static_cast<char>(dos);
    }
  }
  return out;
}

std::string DisplayUtf8ToDos(std::string_view utf8) { return Utf8ToDos866(utf8).text; }

std::string ReadableFileName(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t cp = 0;
    const int length = ReadUtf8(bytes, pos, cp);
    if (length > 0) {
      out.append(bytes.substr(pos, static_cast<std::size_t>(length)));
      pos += static_cast<std::size_t>(length);
    } else {
      AppendUtf8(out, 0xFFFD);
      ++pos;
    }
  }
  return out;
}

}  // namespace kaldor
