// The PNG picture: the same pixels as the PCX picture read through its own palette, one
// picture for any length of text, black ink on white as ImageMagick reads it; and the name box
// following the picture type chosen in the file dialog.
#include "files/png_picture.h"

#include <png.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/dialogs.h"
#include "files/font.h"
#include "files/picture.h"

namespace kaldor {
namespace {

// Decoded picture, row by row, width × height bytes, so that a PCX and a PNG can be compared
// directly.
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // one byte per pixel, 0 black .. 255 white
};

// Reads a little-endian 16-bit field, as the PCX header stores them.
int Field16(const std::string& b, size_t offset) {
  return static_cast<unsigned char>(b[offset]) | (static_cast<unsigned char>(b[offset + 1]) << 8);
}

// A 1-bit PCX file read the way its header says: run-length scan lines of bytes-per-line
// bytes, every pixel the grey of its palette entry (0 or 1).
Gray DecodePcx(const std::string& file) {
  Gray g;
  // Xmax and Ymax hold the last pixel index, so the size is one more.
  g.width = Field16(file, 8) + 1;
  g.height = Field16(file, 10) + 1;
  const int bytesPerLine = Field16(file, 66);
  const auto entry = [&](int k) {
    // Palette entry k starts at offset 16 + 3k and is averaged to grey. With the header PcxHeader
    // writes, entry 0 (00 00 00) gives 0 and entry 1 (FF FF FF) gives 765 / 3 = 255.
    const size_t at = 16 + 3 * static_cast<size_t>(k);
    const int sum = static_cast<unsigned char>(file[at]) + static_cast<unsigned char>(file[at + 1]) +
                    static_cast<unsigned char>(file[at + 2]);
    return static_cast<unsigned char>(sum / 3);
  };
  // The scan lines begin after the 128-byte header.
  size_t pos = 128;
  for (int y = 0; y < g.height; ++y) {
    std::string scan;
    while (static_cast<int>(scan.size()) < bytesPerLine && pos < file.size()) {
      const auto b = static_cast<unsigned char>(file[pos++]);
      // A byte of 192 or more is a count: C3 3C expands to three 3C bytes. A run may overshoot
      // bytesPerLine; the extra bytes are never read as pixels.
      if (b >= 192) {
        scan.append(b - 192, file[pos++]);
      } else {
        scan.push_back(static_cast<char>(b));
      }
    }
    for (int x = 0; x < g.width; ++x) {
      // Pixels are packed most significant bit first. For example x = 10 reads byte 1, shifted
      // right by 7 − 2 = 5.
      const int bit = (static_cast<unsigned char>(scan[static_cast<size_t>(x / 8)]) >> (7 - x % 8)) & 1;
      g.pixels.push_back(entry(bit));
    }
  }
  return g;
}

Gray DecodePng(const std::string& file) {
  Gray g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On any libpng failure the result has width 0, which makes the size assertions fail.
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return g;
  // PNG_FORMAT_GRAY asks libpng for 8-bit grey, so the 1-bit values 0 and 1 come back as 0 and
  // 255.
  image.format = PNG_FORMAT_GRAY;
  g.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 asks for tightly packed rows, which matches the PNG_IMAGE_SIZE buffer.
  if (!png_image_finish_read(&image, nullptr, g.pixels.data(), 0, nullptr)) {
    g.pixels.clear();
    return g;
  }
  g.width = static_cast<int>(image.width);
  g.height = static_cast<int>(image.height);
  return g;
}

std::string Png(const std::vector<std::string>& lines, int width) {
  std::string out;
  const bool ok = EncodePngPicture(
      width, static_cast<int>(lines.size()),
      [&lines](int n) -> std::string_view { return lines[static_cast<size_t>(n - 1)]; }, FontGlyphs(),
      [&out](const char* data, size_t size) {
        out.append(data, size);
        return true;
      });
  EXPECT_TRUE(ok);
  return out;
}

std::string Pcx(const std::vector<std::string>& lines, int width) {
  std::string out = PcxHeader(width, static_cast<int>(lines.size()));
  // Every line is padded to the same width, so the scan lines match the header's bytes per line.
  for (const auto& line : lines) out += EncodeTextLine(line, width, FontGlyphs());
  return out;
}

// Letters, Cyrillic (Dos866 А, я), box lines, a shade, a full block, lines of different length.
const std::vector<std::string> kText = {"Ab 12", "\x80\xEF \xC9\xCD\xBB", "", "\xB0\xB1\xDB\xB3 x y z"};

TEST(PngPicture, PixelsEqualThePcxReadThroughItsPalette) {
  const Gray pcx = DecodePcx(Pcx(kText, 10));
  const Gray png = DecodePng(Png(kText, 10));
  // 10 characters of 8 pixels give 80 columns; 4 lines of 16 rows give 64.
  ASSERT_EQ(png.width, 80);
  ASSERT_EQ(png.height, 64);
  ASSERT_EQ(pcx.width, png.width);
  ASSERT_EQ(pcx.height, png.height);
  EXPECT_EQ(pcx.pixels, png.pixels);
  // Both hold ink and background.
  EXPECT_NE(std::count(png.pixels.begin(), png.pixels.end(), 0), 0);
  EXPECT_NE(std::count(png.pixels.begin(), png.pixels.end(), 255), 0);
}

TEST(PngPicture, OneBitGrayscaleBlackInkOnWhite) {
  const std::string file = Png({"A"}, 1);
  // 33 bytes are the 8-byte signature plus the IHDR chunk (4 length, 4 type, 13 data, 4 CRC). Bit
  // depth sits at 8 + 4 + 4 + 4 + 4 = 24, colour type at 25.
  ASSERT_GE(file.size(), 33u);
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  EXPECT_EQ(file[24], 1);  // bit depth
  EXPECT_EQ(file[25], 0);  // colour type: grayscale, 0 black, 1 white
  const Gray g = DecodePng(file);
  ASSERT_EQ(g.width, 8);
  ASSERT_EQ(g.height, 16);
  // Row 3 of A is 38: pixels 2..4 ink.
  EXPECT_EQ(g.pixels[3 * 8 + 1], 255);
  EXPECT_EQ(g.pixels[3 * 8 + 2], 0);
  EXPECT_EQ(g.pixels[3 * 8 + 4], 0);
  EXPECT_EQ(g.pixels[0], 255);
}

TEST(PngPicture, ALongTextIsOnePicture) {
  const std::vector<std::string> lines(2100, "x");
  const Gray g = DecodePng(Png(lines, 1));
  EXPECT_EQ(g.width, 8);
  // 2100 lines give 33600 rows in one file.
  EXPECT_EQ(g.height, 16 * 2100);
}

TEST(PngPicture, AnEmptyTextIsOneWhitePixel) {
  const Gray g = DecodePng(Png({}, 0));
  ASSERT_EQ(g.width, 1);
  ASSERT_EQ(g.height, 1);
  EXPECT_EQ(g.pixels[0], 255);
}

TEST(PngPicture, AFailedWriteStops) {
  int calls = 0;
  const bool ok = EncodePngPicture(
      1, 3, [](int) -> std::string_view { return "x"; }, FontGlyphs(), [&calls](const char*, size_t) {
        ++calls;
        return false;
      });
  EXPECT_FALSE(ok);
  // The writer refuses the first chunk; the encoder reports failure after at least one call.
  EXPECT_GE(calls, 1);
}

// ImageMagick reads the PNG as black ink on white (it shows a 1-bit PCX inverted).
TEST(PngPicture, ImageMagickSeesBlackInkOnWhite) {
  // A nonzero status from the shell lookup means convert cannot be run, so the test is skipped.
  if (std::system("command -v convert > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's convert is missing";
  // The process id in the folder name keeps parallel runs apart.
  const auto folder = std::filesystem::temp_directory_path() / ("kaldor-png-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto png = folder / "a.png";
  const auto txt = folder / "a.txt";
  std::ofstream(png, std::ios::binary) << Png({"A"}, 1);
  const std::string command = "convert '" + png.string() + "' txt:- > '" + txt.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(txt);
  std::string line;
  std::string corner, ink;
  while (std::getline(in, line)) {
    // The txt: format starts each line with "x,y:", so a prefix match picks the corner pixel and
    // pixel 2 of row 3, which is ink in the letter A.
    if (line.rfind("0,0:", 0) == 0) corner = line;
    if (line.rfind("2,3:", 0) == 0) ink = line;
  }
  // The folder is removed before the expectations run, so a failed expectation still cleans up.
  std::filesystem::remove_all(folder);
  EXPECT_NE(corner.find("#FFFFFF"), std::string::npos) << corner;
  EXPECT_NE(ink.find("#000000"), std::string::npos) << ink;
}

struct NameCase {
  const char* name;
  int chosen;
  const char* result;
};

class NameFollowsFilter : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameFollowsFilter, TheOtherTypesExtensionIsReplaced) {
  // The chosen index selects a filter. Only a name ending in the other filter's extension is
  // changed; the case of the extension does not matter, and an index past the list leaves the name
  // as it is.
  EXPECT_EQ(NameForFilter(GetParam().name, {"*.pcx", "*.png"}, GetParam().chosen), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, NameFollowsFilter,
                         ::testing::Values(NameCase{"a.pcx", 1, "a.png"}, NameCase{"a.png", 0, "a.pcx"},
                                           NameCase{"a.PCX", 1, "a.png"}, NameCase{"a.pcx", 0, "a.pcx"},
                                           NameCase{"a.txt", 1, "a.txt"}, NameCase{"report", 1, "report"},
                                           NameCase{"*.pcx", 1, "*.png"}, NameCase{".pcx", 1, ".pcx"},
                                           NameCase{"a.pcx", 5, "a.pcx"}));

TEST(PngName, EndsInPngInAnyCase) {
  EXPECT_TRUE(IsPngName("/tmp/a.png"));
  EXPECT_TRUE(IsPngName("A.PNG"));
  EXPECT_FALSE(IsPngName("a.pcx"));
  EXPECT_FALSE(IsPngName("png"));
  // Only the last extension counts, and "png" without a dot is not a PNG name.
  EXPECT_FALSE(IsPngName("a.png.pcx"));
}

}  // namespace
}  // namespace kaldor
