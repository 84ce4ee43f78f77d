// Conversion of Dos866 text to and from UTF-16 little-endian and UTF-8 byte strings (files and
// clipboard), and the Unicode view of Dos866 used by the interface.
#pragma once

#include <string>
#include <string_view>

namespace kaldor {

enum UnicodeMode : int {
  kDecodeUtf16 = 9,   // UTF-16LE bytes -> Dos866, one character per two bytes
  kEncodeUtf16 = 10,  // Dos866 -> UTF-16LE bytes, two bytes per character
  kDecodeUtf8 = 11,   // UTF-8 bytes -> Dos866
  kEncodeUtf8 = 12,   // Dos866 -> UTF-8 bytes (letters, ASCII and box substitutes only)
};

// Bytes in, bytes out. A final odd byte given to kDecodeUtf16 is ignored. Any other mode returns
// the text unchanged.
std::string UnicodeConvert(std::string_view text, int mode);

// The code point that stands for a Dos866 code in UTF-16 files, the clipboard and on screen:
// visible glyphs for the control codes (1 -> U+263A, 28 -> U+221F), the box characters
// (196 -> U+2500), and U+0020 for code 255.
char16_t DosToCodePoint(unsigned char c);

// The Dos866 code a UTF-16 unit decodes to: a space for units 0x8000 and above, 126 for box
// characters Dos866 lacks, 127 for anything else it cannot show.
unsigned char Utf16UnitToDos(char16_t unit);

// The first Dos866 code whose DosToCodePoint is cp, or -1 if there is none.
int CodePointToDos(char32_t cp);

// For the interface (screen, typed input, message texts), not for files:
// every byte through DosToCodePoint, as UTF-8 (byte 0 gives U+0000).
std::string DosToDisplayUtf8(std::string_view dos);
// The inverse: ASCII stays, any other code point becomes its first Dos866 code, or '?' if it
// has none; every byte of malformed UTF-8 becomes '?'.
std::string DisplayUtf8ToDos(std::string_view utf8);

// The Win1251 byte a keyboard delivers for cp: 1..127 as is, А..я -> 192..255, Ё -> 168,
// ё -> 184, any other code point of Dos866 -> the Win1251 byte its Dos866 code recodes to;
// -1 if none.
int CodePointToWin1251(char32_t cp);

}  // namespace kaldor
