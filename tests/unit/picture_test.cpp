// The PCX picture format: header fields and run-length encoding, byte for byte.
#include "files/picture.h"

#include <gtest/gtest.h>

#include "files/font.h"

namespace kaldor {
namespace {

int Field16(const std::string& h, size_t offset) {
  return static_cast<unsigned char>(h[offset]) | (static_cast<unsigned char>(h[offset + 1]) << 8);
}

TEST(PcxHeader, FixedAndSizedFields) {
  const std::string h = PcxHeader(75, 3);
  ASSERT_EQ(h.size(), 128u);
  EXPECT_EQ(h.substr(0, 4), std::string("\x0A\x05\x01\x01", 4));
  EXPECT_EQ(Field16(h, 4), 0);
  EXPECT_EQ(Field16(h, 6), 0);
  EXPECT_EQ(Field16(h, 8), 599);
  EXPECT_EQ(Field16(h, 10), 47);
  EXPECT_EQ(Field16(h, 12), 144);
  EXPECT_EQ(Field16(h, 14), 144);
  EXPECT_EQ(h.substr(16, 6), std::string("\0\0\0\xFF\xFF\xFF", 6));
  EXPECT_EQ(h.substr(22, 42), std::string(42, '\0'));
  EXPECT_EQ(h[64], 0);
  EXPECT_EQ(h[65], 1);
  EXPECT_EQ(Field16(h, 66), 75);
  EXPECT_EQ(Field16(h, 68), 1);
  EXPECT_EQ(Field16(h, 70), 1024);
  EXPECT_EQ(Field16(h, 72), 768);
  EXPECT_EQ(h.substr(74), std::string(54, '\0'));
  // An empty text: Xmax and Ymax are -1.
  const std::string empty = PcxHeader(0, 0);
  EXPECT_EQ(Field16(empty, 8), 0xFFFF);
  EXPECT_EQ(Field16(empty, 10), 0xFFFF);
}

struct RunCase {
  std::string scan;
  std::string encoded;
};

class PcxRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(PcxRuns, EncodeAsTheFormatSays) { EXPECT_EQ(EncodePcxScanLine(GetParam().scan), GetParam().encoded); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PcxRuns,
    ::testing::Values(RunCase{std::string(1, '\xFF'), "\xC1\xFF"},            // high byte alone: a run of 1
                      RunCase{std::string(63, '\xFF'), "\xFF\xFF"},           // 192 + 63, then FF
                      RunCase{std::string(64, '\xFF'), "\xFF\xFF\xC1\xFF"},   // 63 + 1
                      RunCase{std::string(1, '\x3C'), "\x3C"},                // low byte alone: plain
                      RunCase{std::string(2, '\x3C'), "\x3C\x3C"},            // two low bytes: plain
                      RunCase{std::string(3, '\x3C'), "\xC3\x3C"},            // three: a run
                      RunCase{std::string(2, '\xC0'), "\xC2\xC0"},            // 192 is never plain
                      RunCase{std::string("\x01\x02\x02\xEE", 4), "\x01\x02\x02\xC1\xEE"},
                      RunCase{"", ""}));

TEST(PcxPicture, LetterAIsSixteenScanLinesOfOneByte) {
  const std::string encoded = EncodeTextLine("A", 1, FontGlyphs());
  // Rows 0..2 are background: FF, written as C1 FF. Row 3 is 38 inverted: C7, written as C1 C7.
  EXPECT_EQ(encoded.substr(0, 8), std::string("\xC1\xFF\xC1\xFF\xC1\xFF\xC1\xC7", 8));
  int rows = 0;
  for (size_t i = 0; i < encoded.size();) {
    const unsigned char b = static_cast<unsigned char>(encoded[i]);
    i += b >= 192 ? 2 : 1;
    ++rows;
  }
  EXPECT_EQ(rows, 16);
}

TEST(PcxPicture, LinesArePaddedToTheWidestLine) {
  // A blank padded line is all background: each of its 16 rows is one run of FF.
  const std::string encoded = EncodeTextLine("", 63, FontGlyphs());
  std::string expected;
  for (int r = 0; r < 16; ++r) expected += "\xFF\xFF";
  EXPECT_EQ(encoded, expected);
}

TEST(PcxPicture, PartNamesForLongTexts) {
  EXPECT_EQ(PicturePartName("/tmp/t.pcx", 1), "/tmp/t.pcx");
  EXPECT_EQ(PicturePartName("/tmp/t.pcx", 2), "/tmp/t_2.pcx");
}

}  // namespace
}  // namespace kaldor
