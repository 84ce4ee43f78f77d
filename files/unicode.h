// Conversion of Dos866 text to and from UTF-16 little-endian and UTF-8 byte strings (files and
// clipboard), and the Unicode view of Dos866 used by the interface.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/dos866.h"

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


// Each Dos866 byte's UTF-8 form as kEncodeUtf8 writes it: 0 bytes (dropped), 1 or 2.
struct Utf8Code {
  unsigned char length;
  char bytes[2];
};
const std::array<Utf8Code, 256>& Utf8Codes();

// The Dos866 code a UTF-16 unit decodes to: a space for units 0x8000 and above, 126 for box
// characters Dos866 lacks, 127 for anything else it cannot show.
unsigned char Utf16UnitToDos(char16_t unit);


// The Win1251 byte a keyboard delivers for cp: 1..127 as is, А..я -> 192..255, Ё -> 168,
// ё -> 184, any other code point of Dos866 -> the Win1251 byte its Dos866 code recodes to;
// -1 if none.
int CodePointToWin1251(char32_t cp);

}  // namespace kaldor
