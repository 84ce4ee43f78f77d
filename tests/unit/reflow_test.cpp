/*
 * Checks the textops paragraph routines against a slow model. SlotStore keeps lines in slots
 * 1..maxLines and leaves slot 0 unused. FormatStepwise edits those slots one join, deletion or
 * insertion at a time. FormatSpliced feeds the same store through ParagraphEnd and FormatParagraph
 * and splices the result in at once. Fixed cases pin the expected text and formatEnd, and a seeded
 * random test requires both paths to agree on text, formatEnd and storeFull; CollapseSpaces,
 * JustifyLine and RemoveEmptyLines are tested on their own.
 */
#include "textops/reflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// A line-slot store that formats step by step, one line insertion or deletion at a time, as the
// command is described to users: the fast routines must give exactly its results.

struct SlotStore {
  int maxLines;
  std::vector<std::string> slot;  // 0..maxLines, no trailing blanks

  // Because slot 0 stays unused, a line number is also its slot index. Lines past maxLines are
  // dropped, and missing lines stay empty.
  SlotStore(int maxLines, const Lines& text) : maxLines(maxLines), slot(maxLines + 1) {
    for (size_t k = 0; k < text.size() && static_cast<int>(k) < maxLines; ++k) slot[k + 1] = text[k];
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string Get(int n) const { return n >= 1 && n <= maxLines ? Trim(slot[n]) : std::string(); }
  void Set(int n, const std::string& s) { slot[n] = Trim(s); }
  bool Indented(int n) const {
    std::string s = Get(n);
    return s.empty() || s[0] == ' ';
  }
  // Delete and Insert both keep the vector at maxLines + 1 entries: erasing appends an empty slot
  // at the bottom, and inserting drops the bottom slot.
  void Delete(int after) {  // removes line after+1
    slot.erase(slot.begin() + after + 1);
    slot.emplace_back();
  }
  void Insert(int after) {  // opens a blank line at after+1, the last slot falls off
    slot.insert(slot.begin() + after + 1, std::string());
    slot.pop_back();
  }
};

// formatEnd is the line where a run stopped, clamped to maxLines. storeFull means an overlong line
// needed a new slot while the last slot still held text.
struct Stepwise {
  int formatEnd = 0;
  bool storeFull = false;
};

// Lines are read trimmed, so trailing blanks never count toward the width m. Full and Collapse
// first collapse spaces from cursor down to the paragraph end, which is the next empty or indented
// line. Full and AlignAsIs then join, break and justify.
Stepwise FormatStepwise(SlotStore& st, int cursor, int m, FormatMode mode) {
  Stepwise r;
  if (mode != FormatMode::AlignAsIs) {
    int i = cursor;
    while (true) {
      std::string t = st.Get(i);
      // Only the text after the indentation is searched, and each search restarts at p0, so "a
      // b" needs two erasures to become "a b".
      size_t p0 = t.find_first_not_of(' ');
      if (p0 == std::string::npos) p0 = t.size();
      size_t pair;
      while ((pair = t.find("  ", p0)) != std::string::npos) t.erase(pair, 1);
      st.Set(i, t);
      ++i;
      // The cursor line is handled even if it is indented. For a cursor on the last slot, i
      // reaches maxLines + 1, hence the min below.
      if (i >= st.maxLines || st.Indented(i)) break;
    }
    r.formatEnd = std::min(i, st.maxLines);
    if (mode == FormatMode::Collapse) return r;
  }
  int i = cursor;
  while (true) {
    std::string t = st.Get(i);
    std::string s;
    bool toEnd = false;
    // A line that fits absorbs the next line unless that one is empty or indented. In that case
    // the paragraph ends here (toEnd), and this line is neither broken nor justified.
    if (static_cast<int>(t.size()) <= m) {
      std::string u = i + 1 <= st.maxLines ? st.Get(i + 1) : std::string();
      if (u.empty() || u[0] == ' ') {
        toEnd = true;
      } else {
        // A hyphen glued to its word is dropped and the next line is joined with no space, so
        // "hyphen-" + "ated" gives "hyphenated". A lone " -" keeps its space.
        bool hyphen = !t.empty() && t.back() == '-' && !(t.size() >= 2 && t[t.size() - 2] == ' ');
        s = hyphen ? t.substr(0, t.size() - 1) + u : t + " " + u;
        if (static_cast<int>(s.size()) <= m) {
          st.Delete(i);
          st.Set(i, s);
          // While the joined line is shorter than m, the same line i tries the following line
          // again; at exactly m it needs no justifying. A join longer than m is not stored here
          // but is broken across lines i and i + 1 below.
          if (static_cast<int>(s.size()) < m) continue;
          toEnd = true;
        }
      }
    } else {
      if (!st.Get(st.maxLines).empty()) {  // opening a line would lose the last one
        r.storeFull = true;
        r.formatEnd = i;
        return r;
      }
      // The blank line opened here receives the remainder. If no break point exists it stays
      // blank, so "abcdefghijklmno" with m = 10 is followed by an empty line that ends the
      // paragraph.
      st.Insert(i);
      s = t;
    }
    if (!toEnd) {
      // Break at the last space at a position up to m + 1 that lies after the indentation.
      size_t lead = s.find_first_not_of(' ');
      size_t b = std::string::npos;
      // p > lead keeps the indentation out of the break points, and p may equal m because the
      // space itself is dropped. For example, "aaaaaaa bb   cc" with m = 10 breaks at 10 into
      // "aaaaaaa bb" and "  cc", and that indentation ends the paragraph.
      for (size_t p = 0; p < s.size() && p <= static_cast<size_t>(m); ++p)
        if (s[p] == ' ' && p > lead) b = p;
      if (b != std::string::npos) {
        st.Set(i, s.substr(0, b));
        st.Set(i + 1, s.substr(b + 1));
      }
      // Justify line i, one inserted space at a time.
      std::string j = st.Get(i);
      int n = m - static_cast<int>(j.size());
      if (j.find(' ') != std::string::npos && n > 0) {
        // Each pass adds one space to each gap, left to right, until n is used up. A pass that
        // finds no gap after the first non-blank ends the loop, so indentation is never widened.
        while (n > 0) {
          size_t k = j.find_first_not_of(' ');  // 1-based: the last leading space
          bool inserted = false;
          while (true) {
            size_t pos = j.find(' ', k + 1);
            if (pos == std::string::npos) break;
            j.insert(pos, " ");
            j = SlotStore::Trim(j);
            --n;
            inserted = true;
            // The next search starts past both spaces of the gap just widened, but a gap that was
            // already wider is met again at its remaining spaces. So "aa bb cc" justified to 12
            // becomes "aa    bb  cc" after two passes.
            k = pos + 1;
            if (n == 0) break;
          }
          if (!inserted) break;
        }
        st.Set(i, j);
      }
    }
    ++i;
    if (i >= st.maxLines || st.Indented(i)) break;
  }
  r.formatEnd = std::min(i, st.maxLines);
  return r;
}

// The fast routine applied to a store: lines firstLine .. of the paragraph replaced at once.
Stepwise FormatSpliced(SlotStore& st, int cursor, int m, FormatMode mode) {
  auto line = [&](int n) { return st.Get(n); };
  int last = ParagraphEnd(line, cursor, st.maxLines);
  Lines paragraph;
  for (int n = cursor; n <= last; ++n) paragraph.push_back(st.Get(n));
  int used = st.maxLines;
  while (used > 0 && st.Get(used).empty()) --used;
  ParagraphFormat f =
      FormatParagraph(paragraph, cursor, st.maxLines, m, st.maxLines - used, mode);
  // Slot index equals line number, so the f.consumed slots from cursor are exactly the paragraph
  // lines being replaced. The resize then drops lines pushed past the store or pads with empty
  // slots, as Insert and Delete do.
  st.slot.erase(st.slot.begin() + cursor, st.slot.begin() + cursor + f.consumed);
  st.slot.insert(st.slot.begin() + cursor, f.lines.begin(), f.lines.end());
  st.slot.resize(static_cast<size_t>(st.maxLines) + 1);
  return {f.formatEnd, f.storeFull};
}

Lines Text(const SlotStore& st) {
  Lines out;
  for (int n = 1; n <= st.maxLines; ++n) out.push_back(st.Get(n));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// ---------------------------------------------------------------------------------------------

struct CollapseCase {
  std::string in, out;
  bool changed;
};

TEST(CollapseSpaces, KeepsIndentationAndShrinksEveryOtherRun) {
  const CollapseCase cases[] = {
      {"a  b   c", "a b c", true},
      {"   a  b", "   a b", true},
      {"a b c", "a b c", false},
      {"word   ", "word", true},
      {"    ", "", true},
      {"", "", false},
      {"  x", "  x", false},
      {"\xAC\xA8\xE0  \xA4\xAE\xAC", "\xAC\xA8\xE0 \xA4\xAE\xAC", true},  // мир  дом
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(CollapseSpaces(s), c.changed) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

struct JustifyCase {
  std::string in;
  int len;
  std::string out;
};

TEST(JustifyLine, WidensGapsFromTheLeftNeverTheIndentation) {
  const JustifyCase cases[] = {
      {"aa bb cc", 10, "aa  bb  cc"},
      {"aa bb cc", 9, "aa  bb cc"},
      {"aa bb cc", 12, "aa    bb  cc"},  // a wider gap gains more per pass
      {"  aa bb", 10, "  aa    bb"},
      {"aa  bb cc", 11, "aa    bb cc"},
      {"word", 10, "word"},
      {"   word", 10, "   word"},    // only the indentation: nothing to widen
      {"aa bb", 5, "aa bb"},
      {"aaaaaa bb", 5, "aaaaaa bb"},  // longer than the line: left alone
      {"a b", 32, "a                              b"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    JustifyLine(s, c.len);
    EXPECT_EQ(s, c.out) << c.in << " / " << c.len;
  }
}

struct FormatCase {
  const char* name;
  FormatMode mode;
  int maxLineLen;
  Lines text;
  int cursor;
  Lines expected;
  int formatEnd;
};

TEST(FormatParagraph, Cases) {
  // Trace of "empty line pulls...": the empty cursor line fits and the next line is not indented,
  // so it joins as "" + " " + "abc def" and then takes "ghi". The result is " abc def ghi" with
  // formatEnd 2.
  const FormatCase cases[] = {
      {"full: collapse, join, break, justify", FormatMode::Full, 20,
       {"aaa  bbb", "ccc ddd eee fff ggg", "hhh", "", "next"}, 1,
       {"aaa  bbb ccc ddd eee", "fff ggg hhh", "", "next"}, 3},
      {"hyphenated word rejoined", FormatMode::Full, 20, {"word hyphen-", "ated rest"}, 1,
       {"word hyphenated rest"}, 2},
      {"spaced dash keeps its space", FormatMode::Full, 20, {"word -", "dash"}, 1,
       {"word - dash"}, 2},
      {"empty line pulls the paragraph up behind one space", FormatMode::Full, 20,
       {"", "abc def", "ghi"}, 1, {" abc def ghi"}, 2},
      {"unbreakable line gets an empty line after it", FormatMode::Full, 10,
       {"abcdefghijklmno", "next"}, 1, {"abcdefghijklmno", "", "next"}, 2},
      {"indentation is no place to break", FormatMode::Full, 10,
       {"   abcdefghijkl", "xy"}, 1, {"   abcdefghijkl", "", "xy"}, 2},
      {"indented one-word line stays unjustified", FormatMode::Full, 10,
       {"   word", "abcdefghij", "", "z"}, 1, {"   word", "abcdefghij", "", "z"}, 3},
      {"cursor in the middle formats from there", FormatMode::Full, 20,
       {"  first  line", "second  one", "third"}, 2, {"  first  line", "second one third"}, 3},
      {"next indented paragraph untouched", FormatMode::Full, 20,
       {"a  b", "c", "  d  e", "f"}, 1, {"a b c", "  d  e", "f"}, 2},
      {"align as is keeps double spaces", FormatMode::AlignAsIs, 20,
       {"a  b", "c"}, 1, {"a  b c"}, 2},
      {"align: a break leaving a leading space stops there", FormatMode::AlignAsIs, 10,
       {"aaaaaaa bb   cc", "dd"}, 1, {"aaaaaaa bb", "  cc", "dd"}, 2},
      {"collapse only", FormatMode::Collapse, 20,
       {"a  b   c", "d  e", "  f  g"}, 1, {"a b c", "d e", "  f  g"}, 3},
      {"remainder joined and broken again", FormatMode::Full, 12,
       {"one two three four", "five six seven eight nine"}, 1,
       {"one      two", "three   four", "five     six", "seven  eight", "nine"}, 6},
  };
  for (const auto& c : cases) {
    SlotStore st(100, c.text);
    Stepwise r = FormatSpliced(st, c.cursor, c.maxLineLen, c.mode);
    EXPECT_EQ(Text(st), c.expected) << c.name;
    EXPECT_EQ(r.formatEnd, c.formatEnd) << c.name;
    EXPECT_FALSE(r.storeFull) << c.name;
  }
}

TEST(FormatParagraph, FullStoreStopsAtTheLineThatNeedsRoom) {
  SlotStore st(3, {"aaa bbb ccc ddd", "x", "y"});
  Stepwise r = FormatSpliced(st, 1, 10, FormatMode::Full);
  EXPECT_TRUE(r.storeFull);
  EXPECT_EQ(r.formatEnd, 1);
  EXPECT_EQ(Text(st), (Lines{"aaa bbb ccc ddd", "x", "y"}));
}

TEST(FormatParagraph, RoomFreedByJoinsIsUsedLater) {
  // The join of lines 1 and 2 frees a slot, which the long third line then needs.
  SlotStore st(4, {"a", "b", "ccc ddd eee fff", "g"});
  // "a b" joined with the third line is 19 long, so it breaks at 7 into "a b ccc", which is
  // justified to "a   b  ccc". "ddd eee fff" is 11 long and then takes the slot the first join
  // emptied.
  Stepwise r = FormatSpliced(st, 1, 10, FormatMode::Full);
  EXPECT_FALSE(r.storeFull);
  EXPECT_EQ(Text(st), (Lines{"a   b  ccc", "ddd    eee", "fff g"}));
}

TEST(FormatParagraph, NeverPastTheLastSlot) {
  SlotStore st(5, {"x", "", "", "", "aa  bb"});
  Stepwise r = FormatSpliced(st, 5, 20, FormatMode::Full);
  EXPECT_EQ(r.formatEnd, 5);
  EXPECT_EQ(st.Get(5), "aa bb");
  SlotStore st2(5, {"x", "", "", "a", "b"});
  r = FormatSpliced(st2, 4, 20, FormatMode::Full);
  EXPECT_EQ(r.formatEnd, 5);
  EXPECT_EQ(st2.Get(4), "a b");
}

TEST(FormatParagraph, SplicedEqualsStepwiseOnRandomParagraphs) {
  std::mt19937 rng(12345);
  // The words include hyphen-ended ones to exercise rejoining, and one of 28 letters. That word is
  // longer than any m drawn (at most 27), so it can never be broken.
  const char* words[] = {"a", "bb", "ccc", "dddd", "eeeeeee", "ffffffffffffff", "-", "gg-",
                         "\xAC\xA8\xE0", "\xA4\xAE\xAC\xA0", "hhhhhhhhhhhhhhhhhhhhhhhhhhhh"};
  for (int trial = 0; trial < 4000; ++trial) {
    int maxLines = 4 + static_cast<int>(rng() % 12);
    int m = 8 + static_cast<int>(rng() % 20);
    Lines text;
    int count = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLines));
    for (int k = 0; k < count; ++k) {
      std::string line;
      int lead = rng() % 6 == 0 ? 1 + static_cast<int>(rng() % 4) : 0;
      line.append(static_cast<size_t>(lead), ' ');
      int n = static_cast<int>(rng() % 7);
      for (int w = 0; w < n; ++w) {
        if (w > 0) line.append(1 + (rng() % 4 == 0 ? rng() % 3 : 0), ' ');
        line += words[rng() % (sizeof words / sizeof *words)];
      }
      text.push_back(line);
    }
    int cursor = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxLines));
    auto mode = static_cast<FormatMode>(rng() % 3);
    SlotStore a(maxLines, text), b(maxLines, text);
    Stepwise ra = FormatStepwise(a, cursor, m, mode);
    Stepwise rb = FormatSpliced(b, cursor, m, mode);
    ASSERT_EQ(Text(a), Text(b)) << "trial " << trial << " maxLines " << maxLines << " m " << m << " cursor " << cursor << " mode " << static_cast<int>(mode);
    ASSERT_EQ(ra.formatEnd, rb.formatEnd) << "trial " << trial;
    ASSERT_EQ(ra.storeFull, rb.storeFull) << "trial " << trial;
  }
}

TEST(FormatParagraph, OneLongParagraphIsOnePass) {
  // 32760 short lines of one paragraph: joined and broken aside, in one splice.
  Lines para(32760, "lorem ipsum dolor");
  // With no empty slots given, one call must consume all 32760 lines, and every output line but
  // the last must be exactly 75 wide.
  ParagraphFormat f = FormatParagraph(para, 1, 32760, 75, 0, FormatMode::Full);
  EXPECT_EQ(f.consumed, 32760);
  EXPECT_LT(f.lines.size(), para.size() / 3);
  for (size_t k = 0; k + 1 < f.lines.size(); ++k) ASSERT_EQ(f.lines[k].size(), 75u) << k;
}

TEST(RemoveEmptyLines, RemovesEveryRunAtOnce) {
  Lines text{"", "a", "", "", "   ", "b", "", ""};
  // A line of blanks counts as empty: the six removed are the five "" and the "   ", wherever they
  // stand.
  EXPECT_EQ(RemoveEmptyLines(text), 6u);
  EXPECT_EQ(text, (Lines{"a", "b"}));
  Lines none{"a", " b"};
  EXPECT_EQ(RemoveEmptyLines(none), 0u);
  EXPECT_EQ(none, (Lines{"a", " b"}));
}

}  // namespace
}  // namespace kaldor
