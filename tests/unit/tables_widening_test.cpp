// The widening planner of flexible tables: which lines widen, by what, and when typing onto a
// border is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/widening.h"
#include "tests/unit/tables_box_text.h"

namespace kaldor::tables {
namespace {

using testing::Dos;
using testing::Utf8;

// Holds Dos866 lines with trailing blanks cut and serves as the planner's line source: operator()
// is 1-based and gives an empty view outside 1..LastLine.
struct Text {
  std::vector<std::string> lines;  // Dos866, line 1 first
  explicit Text(std::initializer_list<const char*> utf8) {
    for (const char* s : utf8) {
      std::string line = Dos(s);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
    }
  }
  int LastLine() const { return static_cast<int>(lines.size()); }
  std::string_view operator()(int n) const {
    return n >= 1 && n <= LastLine() ? std::string_view(lines[static_cast<size_t>(n - 1)]) : std::string_view();
  }
};

// Plans and applies one typed text, as the typing path does.
WideningPlan Type(Text& text, int line, int col, const std::string& typed, int maxLineLen = 75) {
  // The writes are gathered first and applied after ForEachWidenedLine returns, so text is not
  // changed while it is still being read.
  const WideningPlan plan = PlanTableWidening(text, text.LastLine(), line, col, static_cast<int>(typed.size()), maxLineLen);
  std::vector<std::pair<int, std::string>> writes;
  ForEachWidenedLine(text, plan, line, col, typed, [&](int n, std::string s) { writes.emplace_back(n, std::move(s)); });
  for (auto& [n, s] : writes) text.lines[static_cast<size_t>(n - 1)] = std::move(s);
  return plan;
}

std::vector<std::string> Readable(const Text& text) {
  std::vector<std::string> out;
  for (const std::string& line : text.lines) out.push_back(Utf8(line));
  return out;
}

// Expected lines pass through Text as well, so they get the same trailing-blank trimming as the
// results.
std::vector<std::string> Readable(std::initializer_list<const char*> utf8) { return Readable(Text(utf8)); }

struct WidenCase {
  const char* name;
  std::initializer_list<const char*> before;
  int line, col;
  const char* typed;
  int maxLineLen;
  // The planned line range; 0 and 0 mean nothing widens.
  int first, last;
  bool beep;
  std::initializer_list<const char*> after;  // empty: unchanged
};

TEST(TableWidening, Cases) {
  const WidenCase cases[] = {
      {"a letter on an inner border widens the whole column",
       {"text", "", "┌───┬───┐", "│ab │cd │", "│ef │gh │", "├───┼───┤", "│ij │kl │", "╞═══╪═══╡", "└───┴───┘", "after"},
       5, 5, "x", 75, 3, 9, false,
       {"text", "", "┌────┬───┐", "│ab  │cd │", "│ef x│gh │", "├────┼───┤", "│ij  │kl │", "╞════╪═══╡", "└────┴───┘", "after"}},
      {"a Tab widens by five",
       {"┌──┬──┐", "│a │b │", "└──┴──┘"},
       2, 4, "     ", 75, 1, 3, false,
       {"┌───────┬──┐", "│a      │b │", "└───────┴──┘"}},
      {"a double border widens its double rule with ═",
       {"╔══╦══╗", "║a ║b ║", "╠══╬══╣", "║c ║d ║", "╚══╩══╝"},
       4, 4, "y", 75, 1, 5, false,
       {"╔═══╦══╗", "║a  ║b ║", "╠═══╬══╣", "║c y║d ║", "╚═══╩══╝"}},
      {"the right border",
       {"┌──┐", "│ab│", "└──┘"},
       2, 4, "c", 75, 1, 3, false,
       {"┌───┐", "│abc│", "└───┘"}},
      {"typing onto the left border pushes the table right",
       {"  ┌─┐", "  │a│", "  └─┘"},
       2, 3, "z", 75, 1, 3, false,
       {"   ┌─┐", "  z│a│", "   └─┘"}},
      {"text right of the table moves with it",
       {"┌─┐ note", "│a│ more", "└─┘"},
       2, 3, "b", 75, 1, 3, false,
       {"┌──┐ note", "│ab│ more", "└──┘"}},
      {"the table ends where the column holds no box character",
       {"│a│", "xyz", "│b│", "│c│", "", "│d│"},
       3, 3, "q", 75, 3, 4, false,
       {"│a│", "xyz", "│bq│", "│c │", "", "│d│"}},
      {"not on a border: ordinary overwrite, no beep",
       {"┌──┐", "│ab│", "└──┘"}, 2, 2, "x", 75, 0, 0, false, {}},
      {"on a junction, not a plain border",
       {"┌──┬──┐", "├──┼──┤"}, 2, 4, "x", 75, 0, 0, false, {}},
      {"a border in column 1 cannot widen: beep",
       {"┌─┐", "│a│", "└─┘"}, 2, 1, "x", 75, 0, 0, true, {}},
      {"the border would reach the line length: beep",
       {"│a│"}, 1, 3, "x", 4, 0, 0, true, {}},
      {"just below the line length it widens",
       {"│a│"}, 1, 3, "x", 5, 1, 1, false, {"│ax│"}},
      {"a Tab near the line length: beep",
       {"│a│"}, 1, 3, "     ", 8, 0, 0, true, {}},
      {"the cursor line at the end of the text",
       {"┌─┐", "│a│"}, 2, 3, "b", 75, 1, 2, false, {"┌──┐", "│ab│"}},
  };
  for (const WidenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Text text(c.before);
    const WideningPlan plan = Type(text, c.line, c.col, Dos(c.typed), c.maxLineLen);
    EXPECT_EQ(plan.first, c.first);
    EXPECT_EQ(plan.last, c.last);
    // The length limit: "│a│" widened by one reaches 4, which beeps with maxLineLen 4 but fits
    // with 5; five blanks make 8, which beeps with 8.
    EXPECT_EQ(plan.beep, c.beep);
    EXPECT_EQ(Readable(text), Readable(c.after.size() ? c.after : c.before));
  }
}

TEST(TableWidening, LinesBelowTheLastLineAreNotPartOfTheTable) {
  Text text({"┌─┐", "│a│", "│b│"});
  const WideningPlan plan = PlanTableWidening(text, 2, 2, 3, 1, 75);
  EXPECT_EQ(plan.first, 1);
  EXPECT_EQ(plan.last, 2);
}

TEST(TableWidening, NoLineGrowsPastTheSlotWidth) {
  // A long note right of the table's last row: widening would cut its end.
  Text text({"┌─┐", "│a│", "└─┘"});
  text.lines[2] += std::string(kMaxWidenedLength - 3, 'n');
  ASSERT_EQ(static_cast<int>(text.lines[2].size()), kMaxWidenedLength);
  const std::vector<std::string> before = text.lines;
  const WideningPlan plan = Type(text, 2, 3, "b");
  EXPECT_TRUE(plan.beep);
  EXPECT_FALSE(plan.Widens());
  EXPECT_EQ(text.lines, before);
  // One character shorter fits exactly.
  text.lines[2].pop_back();
  // With the line one shorter, widening by one lands exactly on the limit and keeps the note's
  // last n.
  const WideningPlan fits = Type(text, 2, 3, "b");
  EXPECT_TRUE(fits.Widens());
  EXPECT_EQ(static_cast<int>(text.lines[2].size()), kMaxWidenedLength);
  EXPECT_EQ(text.lines[2].back(), 'n');
}

TEST(TableWidening, FillByTheCharacterLeftOfTheBorder) {
  struct Case {
    const char* left;
    const char* fill;
  };
  // The fill follows the stroke the left character draws toward the right: single gives ─, double
  // gives ═, and no rightward stroke, as for │, ┐ or a letter, gives a blank.
  const Case cases[] = {{"─", "─"}, {"┌", "─"}, {"╟", "─"}, {"╫", "─"}, {"═", "═"}, {"╞", "═"},
                        {"╪", "═"}, {"│", " "}, {"║", " "}, {"┐", " "}, {"a", " "}, {" ", " "}};
  for (const Case& c : cases) {
    EXPECT_EQ(WideningFill(static_cast<unsigned char>(Dos(c.left)[0])), static_cast<unsigned char>(Dos(c.fill)[0]))
        << c.left;
  }
}

TEST(TableWidening, WidenLine) {
  struct Case {
    const char* content;
    int col;
    const char* insert;
    const char* result;
  };
  // WidenLine inserts before the 1-based column and pads with blanks when the column lies past the
  // end, so "ab" at 5 becomes "ab  X"; blanks alone past the end leave the line unchanged.
  const Case cases[] = {
      {"abc", 2, "XY", "aXYbc"}, {"abc", 4, "X", "abcX"}, {"ab", 5, "X", "ab  X"},
      {"abc", 1, "  ", "  abc"}, {"ab", 5, "  ", "ab"},   {"", 3, "x", "  x"},
  };
  for (const Case& c : cases) EXPECT_EQ(WidenLine(c.content, c.col, c.insert), c.result) << c.content << "/" << c.col;
}

TEST(TableWidening, TallTableIsPlannedInOnePass) {
  Text text({});
  // 32760 identical rows with │ at column 6; a cursor in the middle must give a range that covers
  // every line.
  text.lines.assign(32760, Dos("│cell│"));
  const WideningPlan plan = PlanTableWidening(text, text.LastLine(), 16000, 6, 1, 75);
  EXPECT_EQ(plan.first, 1);
  EXPECT_EQ(plan.last, 32760);
}

}  // namespace
}  // namespace kaldor::tables
