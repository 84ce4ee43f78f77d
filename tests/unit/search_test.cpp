// The look inside a line, the line-boundary marker and the search step over lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textops/search.h"

namespace kaldor::textops {
namespace {

// Lines 1..n of a small text in a store of maxLines slots.
struct Text {
  std::vector<std::string> lines;
  int maxLines = 0;
  // The lambda captures this, so the Text must outlive every call of the returned source. A number
  // outside 1..lines.size() reads as an empty view, which is how the slots after the text appear.
  LineSource Source() const {
    return [this](int n) -> std::string_view {
      return n >= 1 && n <= static_cast<int>(lines.size()) ? std::string_view(lines[n - 1]) : std::string_view();
    };
  }
};

// Columns are 1-based, and 0 means no match.
struct FindCase {
  const char* name;
  std::string line;
  std::string pattern;
  int from;
  int slotCol;   // FindInSlot
  int plainCol;  // Find in the content as given
};

class LineFinderTest : public ::testing::TestWithParam<FindCase> {};

// FindInSlot treats the line as padded with blanks to 2048 columns, so a pattern may run into
// blanks past the content, while Find sees only the content: in blank_after_text, "end  " matches
// at 1 in the slot and nowhere in the three characters.
TEST_P(LineFinderTest, FindsLeftmostFromColumn) {
  const FindCase& c = GetParam();
  LineFinder finder(c.pattern);
  EXPECT_EQ(finder.FindInSlot(c.line, c.from), c.slotCol);
  EXPECT_EQ(finder.Find(c.line, c.from), c.plainCol);
}

// In blanks_slot_end, "  " from 2047 fills columns 2047 and 2048, the last two of the slot, but
// from 2048 one column remains, hence 0. In overlap_skip, "ababx" fails at 1 on x and is found at
// columns 3..7.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineFinderTest,
    ::testing::Values(
        FindCase{"first", "abc abc", "abc", 1, 1, 1},
        FindCase{"from_second", "abc abc", "abc", 2, 5, 5},
        FindCase{"one_char", "xxa", "a", 1, 3, 3},
        FindCase{"absent", "abcdef", "abd", 1, 0, 0},
        FindCase{"case_differs", "Hello", "hello", 1, 0, 0},
        FindCase{"at_end", "hello world", "world", 1, 7, 7},
        FindCase{"past_end", "abc", "abc", 2, 0, 0},
        FindCase{"longer_than_line", "ab", "abc", 1, 0, 0},
        FindCase{"blank_after_text", "end", "end  ", 1, 1, 0},
        FindCase{"blank_inside_only", "a b", "a ", 1, 1, 1},
        FindCase{"all_blanks_in_padding", "ab", "   ", 1, 3, 0},
        FindCase{"all_blanks_from_far", "ab", " ", 100, 100, 0},
        FindCase{"blanks_slot_end", "ab", "  ", 2047, 2047, 0},
        FindCase{"blanks_past_slot", "ab", "  ", 2048, 0, 0},
        FindCase{"periodic", "aaaaab", "aab", 1, 4, 4},
        FindCase{"overlap_skip", "abababx", "ababx", 1, 3, 3},
        FindCase{"many_near_misses", std::string(1500, 'a') + "b", "aab", 1, 1499, 1499},
        FindCase{"many_near_misses_from", std::string(1500, 'a') + "b", "aab", 1400, 1499, 1499},
        FindCase{"anchor_on_capital", "xx Abc abC", "abC", 1, 8, 8},
        FindCase{"high_bytes", "\x8F\xE0\xA8\xA2\xA5\xE2", "\xA2\xA5", 1, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// 2046 x's put "ab" in the slot's last two columns, so "ab " would need column 2049, and "cd" at
// 2049 lies outside.
TEST(LineFinderTest, SlotIs2048Wide) {
  std::string line(2046, 'x');
  line += "ab";
  EXPECT_EQ(LineFinder("ab").FindInSlot(line, 1), 2047);
  EXPECT_EQ(LineFinder("ab ").FindInSlot(line, 1), 0);  // the slot ends right after "ab"
  std::string longer = line + "cd";                       // beyond the slot: never seen
  EXPECT_EQ(LineFinder("cd").FindInSlot(longer, 1), 0);
}

TEST(LineFinderTest, WorstCaseStaysFast) {
  // A periodic text and pattern: each look ends within the line, far from quadratic time in a
  // full store (checked here only for the right answer; the speed is in the benchmark).
  std::string line(2048, 'a');
  // 999 'a' then 'b': against an all-'a' line every start agrees for 999 characters and then
  // fails, so none matches.
  std::string pattern(1000, 'a');
  pattern[999] = 'b';
  LineFinder finder(pattern);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(finder.FindInSlot(line, 1), 0);
}

struct SplitCase {
  std::string text;
  bool marker;
  std::string head, tail;
};

// Only the first "[:]" splits, later ones stay in the tail, and an unfinished "[:" leaves the
// whole text as head.
TEST(MarkerTest, SplitsAtFirstMarker) {
  const SplitCase cases[] = {
      {"abc", false, "abc", ""},      {"ab[:]cd", true, "ab", "cd"}, {"[:]", true, "", ""},
      {"[:]x", true, "", "x"},        {"x[:]", true, "x", ""},       {"a[:]b[:]c", true, "a", "b[:]c"},
      {"[:", false, "[:", ""},
  };
  for (const SplitCase& c : cases) {
    MarkerParts p = SplitAtMarker(c.text);
    EXPECT_EQ(p.hasMarker, c.marker) << c.text;
    EXPECT_EQ(p.head, c.head) << c.text;
    EXPECT_EQ(p.tail, c.tail) << c.text;
  }
}

// hasNext false models a line with no following line, and null is passed instead of next.
struct MarkerCase {
  const char* name;
  std::string text;
  std::string line;
  bool hasNext;
  std::string next;
  bool matches;
};

class MarkerMatchTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerMatchTest, Matches) {
  const MarkerCase& c = GetParam();
  MarkerParts parts = SplitAtMarker(c.text);
  std::string_view next = c.next;
  EXPECT_EQ(MarkerMatches(parts, c.line, c.hasNext ? &next : nullptr), c.matches);
}

// The head must end the line and the tail must start the next one. The next line counts as padded
// with blanks, so a tail of blanks matches an empty line, while a head ending in a blank never
// matches. Without a next line only an empty tail can match, and even then last_slot_both_empty
// fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerMatchTest,
    ::testing::Values(MarkerCase{"head_and_tail", "end[:]start", "the end", true, "start here", true},
                      MarkerCase{"head_not_at_end", "end[:]start", "end of it", true, "start", false},
                      MarkerCase{"tail_not_at_start", "end[:]start", "end", true, " start", false},
                      MarkerCase{"tail_leading_blanks", "end[:]  x", "end", true, "  x", true},
                      MarkerCase{"tail_of_blanks_on_blank_line", "end[:]  ", "end", true, "", true},
                      MarkerCase{"head_trailing_blank_never", "end [:]", "end", true, "x", false},
                      MarkerCase{"empty_head", "[:]start", "anything", true, "start", true},
                      MarkerCase{"empty_tail", "end[:]", "end", true, "anything", true},
                      MarkerCase{"both_empty", "[:]", "", true, "", true},
                      MarkerCase{"last_slot_head_only", "end[:]", "end", false, "", true},
                      MarkerCase{"last_slot_tail", "end[:]x", "end", false, "", false},
                      MarkerCase{"last_slot_both_empty", "[:]", "end", false, "", false},
                      MarkerCase{"tail_longer_than_line", "[:]abcd", "", true, "abc", false}),
    [](const auto& info) { return std::string(info.param.name); });

// found defaults to TextPos{}, the not-found result; direction 1 is down and -1 up.
struct StepCase {
  const char* name;
  std::vector<std::string> lines;
  std::string text;
  int line, col, direction;
  TextPos found;
};

class SearchStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SearchStepTest, FindsFromCursor) {
  const StepCase& c = GetParam();
  // A 100-slot store leaves empty slots after each text here.
  Text t{c.lines, 100};
  // In order: cursor line, cursor column, direction, line count of the text, store size.
  SearchRequest r{c.line, c.col, c.direction, static_cast<int>(c.lines.size()), t.maxLines};
  EXPECT_EQ(FindText(c.text, r, t.Source()), c.found);
}

// "abc" matches at (1,1), (1,5) and (3,1).
const std::vector<std::string> kAbc = {"abc abc", "xyz", "abc"};

// Down skips a match at the cursor, so from (1,5) it reaches (3,1). Up looks right of the cursor
// in its own line, then takes the leftmost match of each line above. An empty head reports column
// 1 of the tail's line, so up from (3,3) gives (3,1), but from (3,1) it gives (2,1).
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchStepTest,
    ::testing::Values(
        StepCase{"down_right_of_cursor", kAbc, "abc", 1, 1, 1, {1, 5}},
        StepCase{"down_skips_match_under_cursor", kAbc, "abc", 1, 5, 1, {3, 1}},
        StepCase{"down_none", kAbc, "qqq", 1, 1, 1, {}},
        StepCase{"down_below_last_line", kAbc, "abc", 4, 1, 1, {}},
        StepCase{"up_cursor_line_first", kAbc, "abc", 3, 1, -1, {1, 1}},
        StepCase{"up_right_of_cursor_in_own_line", kAbc, "abc", 1, 1, -1, {1, 5}},
        StepCase{"up_leftmost_in_line", {"abc abc", "x"}, "abc", 2, 1, -1, {1, 1}},
        StepCase{"direction_zero_looks_down", kAbc, "abc", 2, 1, 0, {3, 1}},
        StepCase{"blank_after_text", {"end", "x"}, "end  ", 2, 1, -1, {1, 1}},
        StepCase{"marker_head", {"one end", "start"}, "end[:]start", 1, 1, 1, {1, 5}},
        StepCase{"marker_head_under_cursor_skipped", {"end", "start", "end", "start"}, "end[:]start", 1,
                 1, 1, {3, 1}},
        StepCase{"marker_head_right_of_cursor", {"xx end", "start"}, "end[:]", 1, 2, 1, {1, 4}},
        StepCase{"marker_empty_head_down", {"a", "tail", "b"}, "[:]tail", 1, 1, 1, {2, 1}},
        StepCase{"marker_empty_head_down_from_match", {"a", "tail", "tail"}, "[:]tail", 2, 1, 1, {3, 1}},
        StepCase{"marker_empty_head_up_col1", {"tail", "tail", "tail"}, "[:]tail", 3, 1, -1, {2, 1}},
        StepCase{"marker_empty_head_up_col3", {"tail", "tail", "tail"}, "[:]tail", 3, 3, -1, {3, 1}},
        StepCase{"marker_empty_head_up_none", {"tail", "x"}, "[:]tail", 1, 1, -1, {}},
        StepCase{"marker_alone", {"a", "b", "c"}, "[:]", 1, 1, 1, {2, 1}},
        StepCase{"marker_head_up", {"end", "x", "end"}, "end[:]", 3, 1, -1, {1, 1}},
        StepCase{"marker_in_tail_is_plain", {"a", "b[:]c"}, "a[:]b[:]c", 1, 1, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchStepTest, LastSlotHasNoFollowingLine) {
  Text t{{"x", "", "end"}, 3};
  SearchRequest down{1, 1, 1, 3, 3};
  EXPECT_EQ(FindText("end[:]", down, t.Source()), (TextPos{3, 1}));
  EXPECT_EQ(FindText("end[:]", {3, 1, 1, 3, 3}, t.Source()), TextPos{});
  EXPECT_EQ(FindText("end[:]x", down, t.Source()), TextPos{});
  // A tail of blanks would match the blank slot after the last one: it is never read.
  EXPECT_EQ(FindText("end[:] ", down, t.Source()), TextPos{});
}

TEST(SearchStepTest, RepeatedSearchesUpWalkTheLineThenAbove) {
  Text t{{"ab", "ab ab ab"}, 10};
  SearchRequest r{2, 1, -1, 2, 10};
  std::vector<TextPos> seen;
  for (int i = 0; i < 4; ++i) {
    TextPos p = FindText("ab", r, t.Source());
    seen.push_back(p);
    r.line = p.line;
    r.col = p.col;
  }
  EXPECT_EQ(seen, (std::vector<TextPos>{{2, 4}, {2, 7}, {1, 1}, {}}));  // nothing above line 1
}

}  // namespace
}  // namespace kaldor::textops
