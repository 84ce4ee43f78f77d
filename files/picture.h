// Export of the text as a black-on-white 1-bit PCX picture drawn with the built-in 8x16 font.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kaldor {

// Text lines one picture holds: its height field is a signed 16-bit number.
constexpr int kPictureMaxLines = 2048;

// The 128-byte header for a picture of width characters by lines text lines.
std::string PcxHeader(int width, int lines);
// Run-length encoding of one scan line (runs never continue into the next scan line).
std::string EncodePcxScanLine(std::string_view scanLine);
// The 16 encoded scan lines of one text line, padded with spaces to width characters.
std::string EncodeTextLine(std::string_view line, int width, const std::array<unsigned char, 4096>& font);

// File name of picture part (1-based) when a text needs several pictures: part 1 keeps the
// chosen name, later parts get _2, _3, ... before the extension.
std::string PicturePartName(const std::string& path, int part);

}  // namespace kaldor
