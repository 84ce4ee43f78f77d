// The built-in 8x16 bitmap font of all 256 Dos866 codes, used to draw the text when it is
// saved as a 1-bit picture. Its source is the text form resources/font8x16.txt, compiled
// into the program and read once on first use.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kaldor {

// Byte code * 16 + r is pixel row r (0 = top) of the glyph of code; bit 7 is the leftmost
// pixel, a set bit is ink.
using FontTable = std::array<unsigned char, 4096>;

// The glyph table, parsed from the built-in text form on the first call. A malformed
// built-in text form is a build defect: it is reported on stderr and the program aborts.
const FontTable& FontGlyphs();

// Parses the font text form into table. On success returns true and leaves error empty; on
// failure returns false, sets error to "line N: what is wrong" and leaves table zeroed.
// Format: lines "code N" (decimal 0..255, optionally followed by a space and any text),
// each followed by exactly 16 rows of 8 characters '#' (ink) or '.'; empty lines and
// lines starting with "//" are ignored; every code must appear exactly once.
bool ParseFontText(std::string_view text, FontTable& table, std::string& error);

// The text form of the built-in font as compiled into the program (generated at build time
// from resources/font8x16.txt).
std::string_view BuiltInFontText();

}  // namespace kaldor
