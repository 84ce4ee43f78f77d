/*
 * Checks that sorting lines by a block of columns orders them by the bytes in those columns taken
 * as unsigned values, pads short lines with blanks, keeps equal keys in their first order in both
 * directions and moves each whole line. The second test checks the returned index order on a
 * thousand generated lines.
 */
#include "blocks/sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;

TEST(SortLinesByColumns, OrdersByTheBlockColumnsInByteOrder) {
  // Columns first..last are 1-based and inclusive: in "1 b" column 3 is 'b'.
  struct Case {
    const char* name;
    Lines lines;
    int first, last;
    bool descending;
    Lines sorted;
  } cases[] = {
      {"ascending", {"1 b", "2 a", "3 c"}, 3, 3, false, {"2 a", "1 b", "3 c"}},
      {"descending", {"1 b", "2 a", "3 c"}, 3, 3, true, {"3 c", "1 b", "2 a"}},
      {"equal keys keep order up", {"x1 k", "x2 a", "x3 k", "x4 a"}, 4, 4, false, {"x2 a", "x4 a", "x1 k", "x3 k"}},
      {"equal keys keep order down", {"x1 k", "x2 a", "x3 k", "x4 a"}, 4, 4, true, {"x1 k", "x3 k", "x2 a", "x4 a"}},
      {"blank key first", {"ab", "a", "aa"}, 2, 2, false, {"a", "aa", "ab"}},
      {"short line pads with blanks", {"abc", "ab", "abd"}, 2, 3, false, {"ab", "abc", "abd"}},
      {"digits as characters", {"10", "9", "2"}, 1, 2, false, {"10", "2", "9"}},
      {"right-aligned numbers", {"10", " 9", " 2"}, 1, 2, false, {" 2", " 9", "10"}},
      {"pe before er before yo", {"\xE0", "\xF1", "\xAF"}, 1, 1, false, {"\xAF", "\xE0", "\xF1"}},
      {"capital Russian after Latin small", {"\x80", "z", "Z", "5"}, 1, 1, false, {"5", "Z", "z", "\x80"}},
      {"one line", {"hello"}, 3, 5, false, {"hello"}},
      {"key past the text", {"b", "a"}, 5, 8, false, {"b", "a"}},
      {"rest of the line travels", {"zz 2", "aa 1"}, 4, 4, false, {"aa 1", "zz 2"}},
  };
  // For "short line pads with blanks", "ab" gets the key "b " over columns 2..3, which sorts
  // before "bc" and "bd".
  for (const Case& c : cases) {
    EXPECT_EQ(SortLinesByColumns(c.lines, c.first, c.last, c.descending), c.sorted) << c.name;
  }
}

TEST(SortOrderByColumns, IsAPermutationOfTheLines) {
  Lines lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(std::to_string((i * 7919) % 257));
  const std::vector<int> order = SortOrderByColumns(lines, 1, 3, false);
  std::vector<bool> seen(lines.size(), false);
  for (int i : order) seen[static_cast<size_t>(i)] = true;
  for (bool s : seen) EXPECT_TRUE(s);
  for (size_t i = 1; i < order.size(); ++i) {
    // Padding with three blanks and keeping three characters rebuilds the key of columns 1..3, so
    // the checks ask for ascending keys and, on ties, ascending indices.
    const std::string a = (lines[static_cast<size_t>(order[i - 1])] + "   ").substr(0, 3);
    const std::string b = (lines[static_cast<size_t>(order[i])] + "   ").substr(0, 3);
    EXPECT_LE(a, b);
    if (a == b) {
      EXPECT_LT(order[i - 1], order[i]);
    }
  }
}

}  // namespace
}  // namespace kaldor
