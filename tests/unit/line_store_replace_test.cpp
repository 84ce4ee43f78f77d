// Splicing a run of lines into the store at once, and editing a line in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_store.h"

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;

LineStore Store(int maxLines, const Lines& text) {
  LineStore s;
  s.Allocate(maxLines);
  for (size_t k = 0; k < text.size(); ++k) s.WriteLine(static_cast<int>(k) + 1, text[k]);
  s.LastLine = static_cast<int>(text.size());
  return s;
}

// Returns every slot from 1 to MaxLines, blank ones included, so a case can see lines that were
// pushed down or left blank.
Lines Slots(const LineStore& s) {
  Lines out;
  for (int n = 1; n <= s.MaxLines(); ++n) out.push_back(s.Content(n));
  return out;
}

struct SpliceCase {
  const char* name;
  int maxLines;
  Lines text;
  int first, count;
  Lines lines;
  Lines slots;  // every slot afterwards
  int lastLine;
};

TEST(LineStoreReplaceLines, Cases) {
  const SpliceCase cases[] = {
      {"same number", 5, {"a", "b", "c"}, 2, 1, {"x"}, {"a", "x", "c", "", ""}, 3},
      {"fewer lines move the rest up", 6, {"a", "b", "c", "d", "e"}, 2, 3, {"bcd"}, {"a", "bcd", "e", "", "", ""}, 3},
      {"more lines move the rest down", 6, {"a", "b", "c"}, 2, 1, {"b1", "b2", ""}, {"a", "b1", "b2", "", "c", ""}, 5},
      {"lines pushed past the end are lost", 4, {"a", "b", "c", "d"}, 1, 1, {"a1", "a2"}, {"a1", "a2", "b", "c"}, 4},
      {"trailing blanks dropped", 3, {"a"}, 1, 1, {"a   "}, {"a", "", ""}, 1},
      {"below the text", 5, {"a"}, 3, 1, {"z"}, {"a", "", "z", "", ""}, 3},
      {"all lines at once", 5, {"", "a", "", "b"}, 1, 4, {"a", "b"}, {"a", "b", "", "", ""}, 2},
  };
  for (const auto& c : cases) {
    LineStore s = Store(c.maxLines, c.text);
    s.ReplaceLines(c.first, c.count, c.lines);
    EXPECT_EQ(Slots(s), c.slots) << c.name;
    EXPECT_EQ(s.LastLine, c.lastLine) << c.name;
    // Slot 0 must stay blank after every splice.
    EXPECT_EQ(s.Content(0), "") << c.name;
  }
}

// Replacing lines with identical text leaves Revision as it was. Splices starting at slot 0 or
// past the last slot (6 in a 5-slot store) change nothing at all.
TEST(LineStoreReplaceLines, RevisionMovesOnlyOnAChange) {
  LineStore s = Store(5, {"a", "b"});
  auto before = s.Revision();
  s.ReplaceLines(1, 2, {"a", "b"});
  EXPECT_EQ(s.Revision(), before);
  s.ReplaceLines(1, 2, {"a", "c"});
  EXPECT_NE(s.Revision(), before);
  before = s.Revision();
  s.ReplaceLines(0, 1, {"x"});  // slot 0 is no text line
  s.ReplaceLines(6, 1, {"x"});
  EXPECT_EQ(s.Revision(), before);
  EXPECT_EQ(Slots(s), (Lines{"a", "c", "", "", ""}));
}

TEST(LineStoreEditLine, InPlaceWithRevisionAndLastLine) {
  LineStore s = Store(5, {"ab"});
  auto before = s.Revision();
  EXPECT_FALSE(s.EditLine(1, [](std::string&) { return false; }));
  EXPECT_EQ(s.Revision(), before);
  EXPECT_TRUE(s.EditLine(1, [](std::string& t) { t += "c   "; return true; }));
  EXPECT_EQ(s.Content(1), "abc");
  EXPECT_NE(s.Revision(), before);
  EXPECT_TRUE(s.EditLine(4, [](std::string& t) { t = "x"; return true; }));
  EXPECT_EQ(s.LastLine, 4);
  EXPECT_TRUE(s.EditLine(2, [](std::string& t) { t.assign(3000, 'y'); return true; }));
  EXPECT_EQ(s.Length(2), kSlotWidth);
  EXPECT_FALSE(s.EditLine(0, [](std::string& t) { t = "x"; return true; }));
  EXPECT_EQ(s.Content(0), "");
}

}  // namespace
}  // namespace kaldor
