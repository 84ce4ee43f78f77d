// Replacement with and without questions, with and without the line-boundary marker.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "textops/replace.h"

namespace kaldor::textops {
namespace {

// A store of maxLines slots holding `lines`, answering questions from a queue (Cancel when it
// runs dry) and recording what each question was about.
class VectorHost : public ReplaceHost {
 public:
  // Pads the text with empty lines up to maxLines, so lines.size() is the store size that RunOn
  // passes on.
  VectorHost(std::vector<std::string> text, int maxLines) : lines(std::move(text)) {
    lines.resize(static_cast<size_t>(maxLines));
  }
  std::string_view Content(int n) override { return lines.at(static_cast<size_t>(n - 1)); }
  // A text of only blanks becomes empty, because find_last_not_of returns npos and npos + 1 wraps
  // to 0. This is the to_blank_keeps_line case.
  void Store(int n, std::string text) override {
    text.erase(text.find_last_not_of(' ') + 1);
    lines.at(static_cast<size_t>(n - 1)) = std::move(text);
  }
  // The line is copied before the answer is taken, so linesWhenAsked shows only the effects of
  // earlier answers.
  ReplaceAnswer Ask(const ReplaceOccurrence& o) override {
    asked.push_back(o);
    linesWhenAsked.push_back(std::string(Content(o.line)));
    if (answers.empty()) return ReplaceAnswer::Cancel;
    ReplaceAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  // Lines 1..the last non-blank one.
  std::vector<std::string> Text() const {
    std::vector<std::string> out(lines);
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  std::vector<std::string> lines;
  std::deque<ReplaceAnswer> answers;
  std::vector<ReplaceOccurrence> asked;
  std::vector<std::string> linesWhenAsked;
};

ReplaceResult RunOn(VectorHost& host, std::string_view from, std::string_view to, bool ask, int firstLine = 1) {
  int last = static_cast<int>(host.Text().size());
  return RunReplace({from, to, firstLine, last, static_cast<int>(host.lines.size()), ask}, host);
}

struct AllCase {
  const char* name;
  std::vector<std::string> before;
  std::string from, to;
  std::vector<std::string> after;
  int count;
};

class ReplaceAllTest : public ::testing::TestWithParam<AllCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrence) {
  const AllCase& c = GetParam();
  VectorHost host(c.before, 10);
  ReplaceResult r = RunOn(host, c.from, c.to, false);
  EXPECT_EQ(r.end, ReplaceEnd::Done);
  EXPECT_EQ(r.count, c.count);
  EXPECT_EQ(host.Text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        AllCase{"simple", {"a cat", "cat cat"}, "cat", "dog", {"a dog", "dog dog"}, 3},
        AllCase{"none", {"abc"}, "x", "y", {"abc"}, 0},
        AllCase{"new_holds_old", {"aa"}, "a", "aa", {"aaaa"}, 2},
        AllCase{"no_overlaps", {"aaa"}, "aa", "b", {"ba"}, 1},
        AllCase{"case_sensitive", {"Cat cat"}, "cat", "dog", {"Cat dog"}, 1},
        AllCase{"trailing_blanks_not_matched", {"end"}, "end ", "x", {"end"}, 0},
        AllCase{"to_blank_keeps_line", {"a", "b"}, "a", " ", {"", "b"}, 1},
        AllCase{"shorter", {"a--b--c"}, "--", "-", {"a-b-c"}, 2},
        AllCase{"marker_join_lines", {"one", "two"}, "one[:]two", "1[:]2", {"1", "2"}, 1},
        AllCase{"marker_head_only", {"end", "x", "end", "y"}, "end[:]", "END[:]", {"END", "x", "END", "y"}, 2},
        AllCase{"marker_tail_leading_blanks", {"a", "  b"}, "[:]  b", "[:]c", {"a", "c"}, 1},
        AllCase{"marker_new_parts", {"ab", "cd"}, "b[:]c", "B1[:]2C", {"aB1", "2Cd"}, 1},
        AllCase{"marker_next_line_again", {"a", "a", "a"}, "a[:]a", "b[:]a", {"b", "b", "a"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The 35 commas become 35 ", " pairs, and Store trims the final space, leaving 69 characters.
TEST(ReplaceAllTest, GrowingLineReplacesToTheEnd) {
  // 35 commas, each becoming ", ": all of them, even where the line grows past its length limit.
  VectorHost host({std::string(35, ',')}, 5);
  ReplaceResult r = RunOn(host, ",", ", ", false);
  EXPECT_EQ(r.count, 35);
  std::string expected;
  for (int i = 0; i < 35; ++i) expected += ", ";
  expected.pop_back();
  EXPECT_EQ(host.lines[0], expected);
}

TEST(ReplaceAllTest, LineOverSlotStopsAndKeepsThatLine) {
  std::string full(1500, 'a');
  VectorHost host({"a", full, "a"}, 5);
  ReplaceResult r = RunOn(host, "a", "aa", false);
  EXPECT_EQ(r.end, ReplaceEnd::LineTooLong);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(host.lines[0], "aa");
  EXPECT_EQ(host.lines[1], full);
  EXPECT_EQ(host.lines[2], "a");
}

TEST(ReplaceAllTest, MarkerLinesOverSlotChangeNeither) {
  std::string full(2048, 'b');
  VectorHost host({"a", full}, 5);
  ReplaceResult r = RunOn(host, "a[:]", "a[:]x", false);
  EXPECT_EQ(r.end, ReplaceEnd::LineTooLong);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(host.lines[0], "a");
  EXPECT_EQ(host.lines[1], full);
}

TEST(ReplaceAllTest, MarkerNeverReachesPastTheStore) {
  // Line 3 is the last slot: no line after it to rewrite.
  VectorHost host({"x", "end", "end"}, 3);
  ReplaceResult r = RunOn(host, "end[:]", "fin[:]", false);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"x", "fin", "end"}));
}

TEST(ReplaceAllTest, MarkerWritesBelowLastLineOnce) {
  // Appending a new line under every line does not run away down the empty slots.
  VectorHost host({"a", "b"}, 10);
  ReplaceResult r = RunOn(host, "[:]", "![:]+", false);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"a!", "+b!", "+"}));
}

TEST(ReplaceAllTest, MismatchedMarkersChangeNothing) {
  for (auto [from, to] : {std::pair<std::string, std::string>{"a[:]", "b"}, {"a", "b[:]"}}) {
    VectorHost host({"a", "a"}, 5);
    ReplaceResult r = RunOn(host, from, to, false);
    EXPECT_EQ(r.end, ReplaceEnd::MarkerMismatch);
    EXPECT_EQ(host.Text(), (std::vector<std::string>{"a", "a"}));
  }
}

TEST(ReplaceQueryTest, AsksEachOccurrenceAndStoresEachYes) {
  VectorHost host({"x", "a a a", "a"}, 5);
  host.answers = {ReplaceAnswer::Yes, ReplaceAnswer::No, ReplaceAnswer::Yes, ReplaceAnswer::Yes};
  ReplaceResult r = RunOn(host, "a", "bb", true, 2);
  EXPECT_EQ(r.end, ReplaceEnd::Done);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"x", "bb a bb", "bb"}));
  ASSERT_EQ(host.asked.size(), 4u);
  // Each question sees the line as the earlier answers left it, at the occurrence itself.
  EXPECT_EQ(host.asked[1].col, 4);
  EXPECT_EQ(host.linesWhenAsked[1], "bb a a");
  EXPECT_EQ(host.asked[2].col, 6);
  EXPECT_EQ(host.asked[3].line, 3);
  EXPECT_EQ(host.asked[3].length, 1);
}

TEST(ReplaceQueryTest, CancelKeepsAcceptedChanges) {
  VectorHost host({"a a", "a"}, 5);
  host.answers = {ReplaceAnswer::Yes, ReplaceAnswer::Cancel};
  ReplaceResult r = RunOn(host, "a", "b", true);
  EXPECT_EQ(r.end, ReplaceEnd::Cancelled);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"b a", "a"}));
}

TEST(ReplaceQueryTest, NoToEveryQuestionChangesNothing) {
  VectorHost host({"aa"}, 5);
  host.answers = {ReplaceAnswer::No, ReplaceAnswer::No};
  ReplaceResult r = RunOn(host, "a", "b", true);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(host.asked.size(), 2u);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"aa"}));
}

TEST(ReplaceQueryTest, NoOffersAnOverlappingOccurrence) {
  VectorHost host({"aaa"}, 5);
  host.answers = {ReplaceAnswer::No, ReplaceAnswer::Yes};
  // After No at column 1 the scan moves on by one column rather than past the occurrence. So the
  // overlapping "aa" at column 2 is offered and replaced, giving "ab".
  ReplaceResult r = RunOn(host, "aa", "b", true);
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"ab"}));
}

TEST(ReplaceQueryTest, StartsAtCursorLineFromColumnOne) {
  VectorHost host({"a", "a a"}, 5);
  host.answers = {ReplaceAnswer::Yes, ReplaceAnswer::Yes};
  ReplaceResult r = RunOn(host, "a", "b", true, 2);
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(host.Text(), (std::vector<std::string>{"a", "b b"}));
  EXPECT_EQ(host.asked[0].col, 1);
}

TEST(ReplaceQueryTest, BelowLastLineExaminesNothing) {
  VectorHost host({"a"}, 5);
  ReplaceResult r = RunOn(host, "a", "b", true, 3);
  EXPECT_EQ(r.count, 0);
  EXPECT_TRUE(host.asked.empty());
}

TEST(ReplaceQueryTest, YesOverSlotKeepsEarlierYes) {
  std::string line = "a" + std::string(2046, 'x') + "a";
  VectorHost host({line}, 5);
  host.answers = {ReplaceAnswer::Yes, ReplaceAnswer::Yes};
  // The first run keeps the 2048-character line at its length. In the second run, the first Yes
  // would already lengthen it, so the run ends with the line unchanged and count 0.
  ReplaceResult r = RunOn(host, "a", "b", true);  // same length: fine
  EXPECT_EQ(r.count, 2);
  host.answers = {ReplaceAnswer::Yes, ReplaceAnswer::Yes};
  r = RunOn(host, "x", "xx", true);
  EXPECT_EQ(r.end, ReplaceEnd::LineTooLong);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(host.lines[0].size(), 2048u);
}

TEST(ReplaceQueryTest, MarkerQuestionShowsHeadOrTail) {
  VectorHost host({"one end", "start", "x", "tail"}, 10);
  host.answers = {ReplaceAnswer::No, ReplaceAnswer::Yes};
  ReplaceResult r = RunOn(host, "end[:]", "END[:]", true);
  EXPECT_EQ(r.count, 0);  // only line 1 ends with "end"; declined
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(host.asked[0].line, 1);
  EXPECT_EQ(host.asked[0].col, 5);
  EXPECT_EQ(host.asked[0].length, 3);

  VectorHost tail({"one end", "start", "x", "tail"}, 10);
  tail.answers = {ReplaceAnswer::Yes};
  r = RunOn(tail, "[:]tail", "[:]TAIL", true);
  EXPECT_EQ(r.count, 1);
  ASSERT_EQ(tail.asked.size(), 1u);
  EXPECT_EQ(tail.asked[0].line, 4);
  EXPECT_EQ(tail.asked[0].col, 1);
  EXPECT_EQ(tail.asked[0].length, 4);
  EXPECT_EQ(tail.lines[3], "TAIL");
}

TEST(ReplaceLineTest, OnePassRewrite) {
  LineFinder finder("ab");
  LineRewrite r = ReplaceEveryOccurrence("xabyabab", finder, "-");
  // Scanning resumes after each occurrence, so "xabyabab" holds three non-overlapping "ab" and
  // becomes "x-y--".
  EXPECT_EQ(r.text, "x-y--");
  EXPECT_EQ(r.count, 3);
  r = ReplaceEveryOccurrence("none", finder, "-");
  EXPECT_EQ(r.text, "none");
  EXPECT_EQ(r.count, 0);
}

TEST(ReplaceLineTest, MarkerRewriteOfShortLines) {
  // An old tail longer than the next line's text takes what is there.
  MarkerRewrite r = RewriteAtMarker(SplitAtMarker("c[:]  "), SplitAtMarker("C[:]>"), "abc", "");
  EXPECT_EQ(r.line, "abC");
  EXPECT_EQ(r.next, ">");
}

}  // namespace
}  // namespace kaldor::textops
