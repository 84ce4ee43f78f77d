// Export of the text as a PNG picture: the same pixels as the PCX export (the built-in 8x16
// font, black ink on white), as a 1-bit grayscale image (0 black, 1 white) that every viewer
// shows the same way, in one picture however long the text is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "files/font.h"

namespace kaldor {

// One pixel row of a text line of width characters (padded with spaces): a byte per
// character, bit 7 the leftmost pixel, a set bit white (background), a clear bit ink. The PCX
// and the PNG export both write these rows.
std::string PictureScanLine(std::string_view line, int width, int row, const FontTable& font);

// Writes a PNG of `lines` text lines of width characters through `write` (called with each
// piece of the file; false stops the export). line(n) gives text line n (1-based);
// afterLine() runs after each text line's 16 rows. A text of no line or no column gives one
// white pixel. Returns false when writing failed.
bool EncodePngPicture(int width, int lines, const std::function<std::string_view(int)>& line,
                      const FontTable& font, const std::function<bool(const char*, size_t)>& write,
                      const std::function<void()>& afterLine = {});

// The file name asks for a PNG picture: it ends in ".png", in any letter case.
bool IsPngName(const std::string& path);

}  // namespace kaldor
