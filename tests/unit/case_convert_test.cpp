/*
 * Tests case conversion in code page 866: single-byte UpperDos and LowerDos, column-limited
 * conversion through a table built for the chosen direction and letter kinds, and SentenceCase,
 * which makes letters small except the first letter after a sentence mark or after a run of blanks
 * as long as the tab step.
 */
#include "blocks/case_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;

TEST(CaseConvert, LetterPairsOfTheCodePage) {
  struct Pair {
    // Capitals 128..143 pair with smalls 160..175 and capitals 144..159 with 224..239, plus the
    // single pair 240/241; each conversion also leaves an already converted letter as it is.
    int capital, small;
  } pairs[] = {{'A', 'a'}, {'Z', 'z'}, {128, 160}, {143, 175}, {144, 224}, {159, 239}, {240, 241}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(UpperDos(static_cast<unsigned char>(p.small)), p.capital);
    EXPECT_EQ(LowerDos(static_cast<unsigned char>(p.capital)), p.small);
    EXPECT_EQ(UpperDos(static_cast<unsigned char>(p.capital)), p.capital);
    EXPECT_EQ(LowerDos(static_cast<unsigned char>(p.small)), p.small);
  }
  // Digits, blanks, ASCII punctuation and the codes between and after the letter ranges are not
  // letters and map to themselves.
  for (int c : {48, 32, 64, 91, 96, 123, 176, 200, 223, 242, 247, 255}) {
    EXPECT_EQ(UpperDos(static_cast<unsigned char>(c)), c) << c;
    EXPECT_EQ(LowerDos(static_cast<unsigned char>(c)), c) << c;
  }
}

TEST(CaseConvert, TablesTouchOnlyTheKindsSwitchedOn) {
  struct Case {
    const char* name;
    bool upper, russian, latin;
    std::string before, after;
  } cases[] = {
      {"upper Russian only", true, true, false, "\xA0\xAF\xE0\xEF\xF1 ab", "\x80\x8F\x90\x9F\xF0 ab"},
      {"upper Latin only", true, false, true, "\xA0 ab", "\xA0 AB"},
      {"lower both", false, true, true, "\xF0\xF2 AB\x80", "\xF1\xF2 ab\xA0"},
      {"neither kind", false, false, false, "AB\x80", "AB\x80"},
  };
  for (const Case& c : cases) {
    std::string s = c.before;
    ConvertCaseColumns(s, 1, 2048, CaseTable(c.upper, c.russian, c.latin));
    EXPECT_EQ(s, c.after) << c.name;
  }
}

// Columns are 1-based and inclusive; columns past the end of the string are skipped and the string
// never grows.
TEST(CaseConvert, OnlyTheBlockColumns) {
  std::string s = "HELLO";
  ConvertCaseColumns(s, 3, 5, CaseTable(false, false, true));
  EXPECT_EQ(s, "HEllo");
  std::string t = "abc";
  ConvertCaseColumns(t, 2, 10, CaseTable(true, false, true));
  EXPECT_EQ(t, "aBC");
  std::string u = "abc";
  ConvertCaseColumns(u, 5, 10, CaseTable(true, false, true));
  EXPECT_EQ(u, "abc");
}

TEST(SentenceCase, Table) {
  // "ДОБРЫЙ ДЕНЬ. КАК ДЕЛА?" and "ХОРОШО" in code page 866.
  const std::string dobryi = "\x84\x8E\x81\x90\x9B\x89 \x84\x85\x8D\x9C. \x8A\x80\x8A \x84\x85\x8B\x80?";
  const std::string dobryiDone = "\x84\xAE\xA1\xE0\xEB\xA9 \xA4\xA5\xAD\xEC. \x8A\xA0\xAA \xA4\xA5\xAB\xA0?";
  const std::string horosho = "\x95\x8E\x90\x8E\x98\x8E";
  const std::string horoshoDone = "\x95\xAE\xE0\xAE\xE8\xAE";
  const std::string tekst = "\x92\xA5\xAA\xE1\xE2";      // Текст
  const std::string tekstDone = "\xE2\xA5\xAA\xE1\xE2";  // текст
  struct Case {
    const char* name;
    Lines lines;
    int tabStep;
    bool russian, latin;
    Lines after;
  } cases[] = {
      {"indent, mark over the line end", {"     " + dobryi, horosho}, 5, true, true,
       {"     " + dobryiDone, horoshoDone}},
      {"first letter small without indent", {tekst}, 5, true, true, {tekstDone}},
      {"line end alone is no sentence end", {"Hello", "World"}, 5, false, true, {"hello", "world"}},
      {"mark inside a number", {"3.5 apples"}, 5, false, true, {"3.5 Apples"}},
      {"run of spaces inside a line", {"one     two   three"}, 5, false, true, {"one     Two   three"}},
      {"shorter run is not enough", {"    one"}, 5, false, true, {"    one"}},
      {"tab step 4", {"    one. TWO"}, 4, false, true, {"    One. Two"}},
      {"Latin only: Russian stays and keeps capital-next", {". \x92\xA5 abc"}, 5, false, true,
       {". \x92\xA5 Abc"}},
      {"Russian only: Latin stays", {"! ABC \xA0\xA1"}, 5, true, false, {"! ABC \x80\xA1"}},
      {"neither kind changes nothing", {"aBc. dEf"}, 5, false, false, {"aBc. dEf"}},
      {"marks ! and ?", {"a! b? c"}, 5, false, true, {"a! B? C"}},
      {"empty lines", {"", "x. ", "", "y"}, 5, false, true, {"", "x. ", "", "Y"}},
  };
  // A mark sets capital-next, which holds over digits, blanks and line ends until the next letter
  // of an enabled kind; a run of tabStep blanks also sets it, but a line start alone does not, as
  // "Hello" and "World" show.
  for (const Case& c : cases) {
    Lines lines = c.lines;
    // In "empty lines" the mark in "x. " reaches over an empty line to make "y" a capital.
    SentenceCase(lines, c.tabStep, c.russian, c.latin);
    EXPECT_EQ(lines, c.after) << c.name;
  }
}

}  // namespace
}  // namespace kaldor
