#include "blocks/block_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kaldor {
namespace {

TEST(BlockCorners, PositionIsLineTimesLineLengthPlusColumn) {
  EXPECT_EQ(MakeCorner(3, 5, 75).Position, 230);
  EXPECT_EQ(MakeCorner(32760, 2048, 1024).Position, 32760 * 1024 + 2048);
  BlockCorner c = MakeCorner(7, 2, 40);
  EXPECT_EQ(c.Line, 7);
  EXPECT_EQ(c.Column, 2);
}

struct ValidityCase {
  int startLine, startCol, endLine, endCol;
  bool horizontal;
  bool valid;
};

TEST(BlockCorners, Validity) {
  const ValidityCase cases[] = {
      {3, 5, 3, 5, true, false},    // one cell is never a block
      {3, 5, 3, 5, false, false},
      {3, 5, 7, 2, false, false},   // rectangle with the end column left of the start
      {3, 5, 7, 2, true, true},     // the same corners as whole lines
      {3, 5, 3, 9, true, true},     // one line, end right of start
      {3, 5, 3, 9, false, true},
      {3, 5, 6, 5, false, true},    // one column over four lines
      {3, 5, 0, 0, true, false},    // end never set
      {0, 0, 5, 5, true, false},    // start never set
      {5, 1, 3, 9, true, false},    // end line above the start line
      {3, 9, 3, 5, true, false},    // one line, end left of start
      {1, 1, 0, 75, true, false},   // select all on an empty text
      {7, 1, 7, 2048, false, true}, // remember line
  };
  for (const ValidityCase& c : cases) {
    BlockCorner s = c.startLine ? MakeCorner(c.startLine, c.startCol, 75) : BlockCorner{};
    BlockCorner e = c.endLine ? MakeCorner(c.endLine, c.endCol, 75) : BlockCorner{};
    EXPECT_EQ(IsBlockValid(s, e, c.horizontal), c.valid)
        << c.startLine << "," << c.startCol << " .. " << c.endLine << "," << c.endCol
        << (c.horizontal ? " horizontal" : " vertical");
  }
}

TEST(BlockCorners, PositionsCompareAsStored) {
  // The start was set with line length 75, the end after a change to 32: the stored
  // Positions decide, not the ones the current length would give.
  BlockCorner s = MakeCorner(3, 70, 75);  // 295
  BlockCorner e = MakeCorner(4, 80, 32);  // 208
  EXPECT_FALSE(IsBlockValid(s, e, true));
  EXPECT_TRUE(IsBlockValid(MakeCorner(4, 80, 32), MakeCorner(5, 1, 75), true));
}

struct CopyCase {
  const char* content;
  int start, width;
  std::string expected;
};

TEST(BlockColumns, Copy) {
  const CopyCase cases[] = {
      {"abcdefghij", 5, 4, "efgh"},
      {"    ab", 5, 4, "ab  "},      // trailing blanks of the rectangle are kept
      {"abc", 5, 4, "    "},        // past the content: blanks
      {"", 1, 3, "   "},
      {"abcdef", 1, 1, "a"},
  };
  for (const CopyCase& c : cases) EXPECT_EQ(CopyColumns(c.content, c.start, c.width), c.expected);
  // The slot ends at column 2048: a rectangle reaching past it is shorter.
  EXPECT_EQ(CopyColumns("x", 2040, 20).size(), 9u);
  EXPECT_EQ(CopyColumns(std::string(2048, 'q'), 2048, 5), "q");
}

struct DeleteCase {
  const char* content;
  int start, end;
  bool shift;
  const char* expected;
};

TEST(BlockColumns, Delete) {
  const DeleteCase cases[] = {
      {"abcdefghij", 5, 8, true, "abcdij"},
      {"abcdefghij", 5, 8, false, "abcd    ij"},
      {"abcdefg", 5, 8, true, "abcd"},       // the rectangle reaches past the content
      {"abcdefg", 5, 8, false, "abcd"},      // blanks at the end are no content
      {"abc", 5, 8, true, "abc"},            // nothing in those columns
      {"abcdefghij", 1, 1, true, "bcdefghij"},
      {"abcdefghij", 1, 10, false, ""},
      {"ab  cd", 1, 2, true, "  cd"},
  };
  for (const DeleteCase& c : cases) {
    EXPECT_EQ(DeleteColumns(c.content, c.start, c.end, c.shift), c.expected)
        << c.content << " " << c.start << ".." << c.end << (c.shift ? " shift" : " blank");
  }
}

struct PasteCase {
  const char* content;
  int col;
  const char* text;
  bool insert;
  int width;
  const char* expected;
};

TEST(BlockColumns, Paste) {
  const PasteCase cases[] = {
      {"abcdefghij", 3, "XY", true, 2, "abXYcdefghij"},
      {"abcdefghij", 3, "XY", false, 2, "abXYefghij"},
      {"abc", 6, "XY", true, 2, "abc  XY"},
      {"abc", 6, "XY", false, 2, "abc  XY"},
      {"abcdefghij", 3, "X", false, 4, "abXdefghij"},   // shorter line changes only its characters
      {"abcdefghij", 3, "XYZW", false, 2, "abXYefghij"}, // no more than the width
      {"abcdef", 2, "  ", true, 2, "a  bcdef"},
      {"abcdef", 2, "  ", false, 2, "a  def"},
      {"", 1, "abc  ", true, 5, "abc"},                  // trailing blanks are no content
      {"abcdef", 1, "", true, 0, "abcdef"},
  };
  for (const PasteCase& c : cases) {
    std::string out;
    ASSERT_TRUE(PasteColumns(c.content, c.col, c.text, c.insert, c.width, out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.content << " @" << c.col << " " << c.text;
  }
}

TEST(BlockColumns, PasteThatWouldNotFitTheSlotIsRefused) {
  std::string out;
  const std::string full(2040, 'a');
  EXPECT_FALSE(PasteColumns(full, 10, "123456789", true, 9, out));  // 2049 characters
  EXPECT_TRUE(PasteColumns(full, 10, "12345678", true, 8, out));    // exactly 2048
  EXPECT_EQ(out.size(), 2048u);
  // Inserted at the end of the content: only the text's own characters count.
  EXPECT_TRUE(PasteColumns(std::string(2000, 'a'), 2001, std::string(48, 'b') + "    ", true, 52, out));
  EXPECT_EQ(out.size(), 2048u);
  // Overwriting near the end of the slot: only blanks may fall off.
  EXPECT_FALSE(PasteColumns("", 2047, "abc", false, 3, out));
  EXPECT_TRUE(PasteColumns("", 2047, "ab ", false, 3, out));
  EXPECT_EQ(out, std::string(2046, ' ') + "ab");
}

struct LinePasteCase {
  int at, n, lastLine, maxLines, expected;
};

TEST(BlockLines, LastLineAfterWholeLinePaste) {
  const LinePasteCase cases[] = {
      {10, 3, 20, 100, 23},   // inside the text: the text grows by n
      {30, 3, 20, 100, 32},   // below the text: it ends at the last pasted line
      {21, 3, 20, 100, 23},
      {97, 3, 20, 100, -1},   // at + n reaches MaxLines
      {96, 3, 20, 100, 98},
      {99, 1, 20, 100, -1},   // MaxLines − 1 with one line
      {10, 3, 98, 100, -1},   // text would be pushed past the last slot
      {10, 2, 98, 100, 100},
      {1, 0, 5, 100, -1},     // nothing to paste
  };
  for (const LinePasteCase& c : cases) {
    EXPECT_EQ(LastLineAfterLinePaste(c.at, c.n, c.lastLine, c.maxLines), c.expected)
        << c.at << " +" << c.n << " last " << c.lastLine;
  }
}

}  // namespace
}  // namespace kaldor
