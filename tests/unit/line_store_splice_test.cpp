// Whole-line blocks in the line store: many lines removed or inserted in one pass, with
// LastLine kept over every line that holds text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_store.h"

namespace kaldor {
namespace {

// A store of maxLines slots holding the given lines from line 1 on.
LineStore Store(int maxLines, const std::vector<std::string>& lines) {
  LineStore s;
  s.Allocate(maxLines);
  for (size_t i = 0; i < lines.size(); ++i) s.WriteLine(static_cast<int>(i) + 1, lines[i]);
  return s;
}

std::vector<std::string> Text(const LineStore& s) {
  std::vector<std::string> out;
  for (int n = 1; n <= s.MaxLines(); ++n) out.push_back(s.Content(n));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

struct DeleteCase {
  std::vector<std::string> text;
  int first, count;
  std::vector<std::string> expected;
  int lastLine;
};

TEST(LineStoreSplice, DeleteLines) {
  const DeleteCase cases[] = {
      {{"1", "2", "3", "4", "5"}, 2, 2, {"1", "4", "5"}, 3},
      {{"1", "2", "3", "4", "5"}, 1, 5, {}, 0},
      {{"1", "2", "3"}, 3, 4, {"1", "2"}, 2},        // reaches below the text
      {{"1", "", "", "4"}, 4, 3, {"1"}, 1},          // blank lines left at the end do not count
      {{"1", "2"}, 5, 2, {"1", "2"}, 2},             // wholly below the text
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, 7, 5, {"1", "2", "3", "4", "5", "6"}, 6},  // past the store
  };
  for (const DeleteCase& c : cases) {
    LineStore s = Store(8, c.text);
    const auto revision = s.Revision();
    s.DeleteLines(c.first, c.count);
    EXPECT_EQ(Text(s), c.expected) << c.first << "+" << c.count;
    EXPECT_EQ(s.LastLine, c.lastLine) << c.first << "+" << c.count;
    EXPECT_NE(s.Revision(), revision);
  }
}

struct InsertCase {
  std::vector<std::string> text;
  int before;
  std::vector<std::string> lines;
  std::vector<std::string> expected;
  int lastLine;
};

TEST(LineStoreSplice, InsertLines) {
  const InsertCase cases[] = {
      {{"1", "2", "3"}, 2, {"a", "b"}, {"1", "a", "b", "2", "3"}, 5},
      {{"1", "2", "3"}, 1, {"a"}, {"a", "1", "2", "3"}, 4},
      {{"1", "2"}, 5, {"a", "b"}, {"1", "2", "", "", "a", "b"}, 6},  // below the text
      {{"1", "2"}, 3, {"a", ""}, {"1", "2", "a"}, 4},                // ends at the last inserted line
      {{"1", "2", "3", "4", "5", "6", "7"}, 2, {"a", "b"}, {"1", "a", "b", "2", "3", "4", "5", "6"}, 8},  // 7 lost
      {{"1"}, 1, {"x   "}, {"x", "1"}, 2},                           // trailing blanks dropped
  };
  for (const InsertCase& c : cases) {
    LineStore s = Store(8, c.text);
    s.InsertLines(c.before, c.lines);
    EXPECT_EQ(Text(s), c.expected) << "before " << c.before;
    EXPECT_EQ(s.LastLine, c.lastLine) << "before " << c.before;
  }
}

TEST(LineStoreSplice, LongLinesAreCutToTheSlot) {
  LineStore s = Store(4, {});
  s.InsertLines(1, {std::string(3000, 'q')});
  EXPECT_EQ(s.Length(1), 2048);
  EXPECT_EQ(s.LastLine, 1);
}

}  // namespace
}  // namespace kaldor
