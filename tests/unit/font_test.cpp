#include "files/font.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor {
namespace {

using Rows = std::array<unsigned char, 16>;

Rows GlyphRows(int code) {
  Rows rows{};
  for (int r = 0; r < 16; ++r) rows[r] = FontGlyphs()[code * 16 + r];
  return rows;
}

bool Ink(int code, int row, int col) {
  return (FontGlyphs()[code * 16 + row] & (0x80 >> col)) != 0;
}

TEST(FontTest, BuiltInTextFormParsesToTheGlyphTable) {
  FontTable table{};
  std::string error = "untouched";
  ASSERT_TRUE(ParseFontText(BuiltInFontText(), table, error)) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(table, FontGlyphs());
}

TEST(FontTest, FixedGlyphsHoldByteForByte) {
  const Rows letterA = {0x00, 0x00, 0x00, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                        0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(GlyphRows(65), letterA);   // Latin A
  EXPECT_EQ(GlyphRows(128), letterA);  // Cyrillic А

  Rows horizontal{};
  horizontal[7] = 0xFF;
  EXPECT_EQ(GlyphRows(196), horizontal);  // ─

  Rows vertical;
  vertical.fill(0x18);
  EXPECT_EQ(GlyphRows(179), vertical);  // │

  Rows lightShade;
  for (int r = 0; r < 16; ++r) lightShade[r] = r % 2 == 0 ? 0x88 : 0x22;
  EXPECT_EQ(GlyphRows(176), lightShade);  // ░

  const Rows fullBlock = {0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3,
                          0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0x00, 0x00};
  EXPECT_EQ(GlyphRows(219), fullBlock);  // █
}

TEST(FontTest, EveryVisibleCodeHasInkAndTheBlankCodesHaveNone) {
  const Rows empty{};
  for (int code = 0; code < 256; ++code) {
    if (code == 0 || code == 32 || code == 255) {
      EXPECT_EQ(GlyphRows(code), empty) << "code " << code;
    } else {
      EXPECT_NE(GlyphRows(code), empty) << "code " << code << " has no ink";
    }
  }
}

// Strokes of the box characters toward each side, as code page 866 shows them:
// 0 none, 1 single, 2 double.
struct Strokes {
  int up = 0, right = 0, down = 0, left = 0;
};

std::array<Strokes, 256> BoxStrokes() {
  auto mark = [](std::array<Strokes, 256>& s, std::vector<int> codes, int Strokes::*side,
                 int kind) {
    for (int code : codes) s[code].*side = kind;
  };
  std::array<Strokes, 256> s{};
  mark(s, {198, 200, 201, 202, 203, 204, 205, 206, 207, 209, 212, 213, 216}, &Strokes::right, 2);
  mark(s, {192, 193, 194, 195, 196, 197, 199, 208, 210, 211, 214, 215, 218}, &Strokes::right, 1);
  mark(s, {181, 184, 185, 187, 188, 190, 202, 203, 205, 206, 207, 209, 216}, &Strokes::left, 2);
  mark(s, {180, 182, 183, 189, 191, 193, 194, 196, 197, 208, 210, 215, 217}, &Strokes::left, 1);
  mark(s, {182, 183, 185, 186, 187, 199, 201, 203, 204, 206, 210, 214, 215}, &Strokes::down, 2);
  mark(s, {179, 180, 181, 184, 191, 194, 195, 197, 198, 209, 213, 216, 218}, &Strokes::down, 1);
  mark(s, {182, 185, 186, 188, 189, 199, 200, 202, 204, 206, 208, 211, 215}, &Strokes::up, 2);
  mark(s, {179, 180, 181, 190, 192, 193, 195, 197, 198, 207, 212, 216, 217}, &Strokes::up, 1);
  return s;
}

// The single and double lines sit at fixed places so that neighbouring cells join:
// horizontal single on row 7, double on rows 6 and 8; vertical single on columns 3 and 4,
// double on columns 2 and 5.
unsigned char EdgeRow(int kind) { return kind == 1 ? 0x18 : kind == 2 ? 0x24 : 0x00; }
std::vector<int> EdgeColumnInk(int code, int col) {
  std::vector<int> rows;
  for (int r = 0; r < 16; ++r)
    if (Ink(code, r, col)) rows.push_back(r);
  return rows;
}
std::vector<int> LineRows(int kind) {
  if (kind == 1) return {7};
  if (kind == 2) return {6, 8};
  return {};
}
std::vector<int> LineColumns(int kind) {
  if (kind == 1) return {3, 4};
  if (kind == 2) return {2, 5};
  return {};
}

TEST(FontTest, BoxStrokesReachTheCellEdgesSoTablesJoin) {
  const auto strokes = BoxStrokes();
  for (int code = 179; code <= 218; ++code) {
    const Strokes& s = strokes[code];
    ASSERT_TRUE(s.up || s.down || s.left || s.right) << "code " << code;
    SCOPED_TRACE("code " + std::to_string(code));
    // The edges: exactly the line ends of the strokes toward each side, nothing else.
    EXPECT_EQ(FontGlyphs()[code * 16 + 0], EdgeRow(s.up));
    EXPECT_EQ(FontGlyphs()[code * 16 + 15], EdgeRow(s.down));
    EXPECT_EQ(EdgeColumnInk(code, 0), LineRows(s.left));
    EXPECT_EQ(EdgeColumnInk(code, 7), LineRows(s.right));
    // Each stroke runs unbroken from its edge toward the middle of the cell.
    for (int r = 0; r <= 15; ++r) {
      const int kind = r <= 5 ? s.up : r >= 9 ? s.down : 0;
      for (int c : LineColumns(kind)) EXPECT_TRUE(Ink(code, r, c)) << "row " << r << " col " << c;
    }
    for (int c = 0; c <= 7; ++c) {
      const int kind = c <= 1 ? s.left : c >= 6 ? s.right : 0;
      for (int r : LineRows(kind)) EXPECT_TRUE(Ink(code, r, c)) << "row " << r << " col " << c;
    }
  }
}

TEST(FontTest, TextFormHoldsEveryCodeExactlyOnce) {
  std::array<int, 256> count{};
  int headers = 0;
  const std::string_view text = BuiltInFontText();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.substr(0, 5) != "code ") continue;
    ++headers;
    const int code = std::stoi(std::string(line.substr(5)));
    ASSERT_GE(code, 0);
    ASSERT_LE(code, 255);
    ++count[code];
  }
  EXPECT_EQ(headers, 256);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(count[code], 1) << "code " << code;
}

// The built-in text with one edit applied at the header of the given code.
std::string Edited(int code, std::string_view replace, std::string_view with) {
  std::string text(BuiltInFontText());
  const std::size_t header = text.find("\ncode " + std::to_string(code) + " ");
  const std::size_t at =
      header == std::string::npos ? std::string::npos : text.find(replace, header + 1);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << replace << "\" after the header of code " << code;
    return text;
  }
  text.replace(at, replace.size(), with);
  return text;
}

void ExpectRejected(const std::string& text, std::string_view expectedError) {
  FontTable table;
  table.fill(0x5A);
  std::string error;
  EXPECT_FALSE(ParseFontText(text, table, error));
  EXPECT_NE(error.find(expectedError), std::string::npos) << "error was: " << error;
  EXPECT_EQ(error.rfind("line ", 0), 0u) << "error was: " << error;
  FontTable zero{};
  EXPECT_EQ(table, zero) << "a rejected text form must not leave partial glyphs";
}

TEST(FontTest, MalformedTextFormsAreRejectedWithTheLine) {
  // A row of A drawn one pixel short.
  ExpectRejected(Edited(65, "..###...\n", "..###..\n"), "row 3 of code 65 is not exactly 8");
  // A character other than '#' and '.'.
  ExpectRejected(Edited(65, "..###...\n", "..#x#...\n"), "unknown character 'x'");
  // Code 66 renumbered as 65: 65 appears twice.
  ExpectRejected(Edited(66, "code 66", "code 65"), "code 65 appears twice");
  // Code 66 renumbered as 300.
  ExpectRejected(Edited(66, "code 66", "code 300"), "bad code number");
  // A glyph with 15 rows, followed by the next header.
  ExpectRejected(Edited(66, "\n........\n\ncode 67", "\n\ncode 67"), "code 66 has only 15 of 16 rows");
  // A stray line between glyphs.
  ExpectRejected(Edited(67, "code 67", "stray\ncode 67"), "expected a \"code N\" line");

  // Code 255, the last block, removed entirely: it is missing.
  std::string text(BuiltInFontText());
  text.erase(text.find("\ncode 255 ") + 1);
  ExpectRejected(text, "code 255 is missing");
  // The last block cut short by its two last rows.
  text = std::string(BuiltInFontText());
  ASSERT_EQ(text.substr(text.size() - 18), "........\n........\n");
  text.erase(text.size() - 18);
  ExpectRejected(text, "code 255 has only 14 of 16 rows");
}

TEST(FontTest, SmallTextFormParsesExactlyAsDrawn) {
  std::string text = "// a comment line\n\n";
  for (int code = 0; code < 256; ++code) {
    text += "code " + std::to_string(code) + (code == 7 ? " BEL\r\n" : "\n");
    for (int r = 0; r < 16; ++r) {
      std::string row(8, '.');
      if (code == 7) row[r % 8] = '#';  // a diagonal, bit 7 first
      text += row + "\n";
    }
  }
  FontTable table;
  std::string error;
  ASSERT_TRUE(ParseFontText(text, table, error)) << error;
  for (int i = 0; i < 4096; ++i) {
    const int code = i / 16, r = i % 16;
    EXPECT_EQ(table[i], code == 7 ? 0x80 >> (r % 8) : 0) << "code " << code << " row " << r;
  }
}

}  // namespace
}  // namespace kaldor
