/*
 * Tests the pure helpers behind block arithmetic. They cut a column range out of a line, decide
 * whether a cell counts as a number, read that number, format the result, and combine cells into a
 * sum or an average. Each test runs a table of cases and prints the failing input next to the
 * mismatch.
 */
#include "blocks/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kaldor {
namespace {

// first and last are 1-based inclusive columns, and a reversed range gives an empty cell. Columns
// beyond 2048 give nothing rather than blanks: 2047..2050 on a 2048-character line gives "xx".
TEST(BlockCellText, TakesTheBlockColumnsBlankPadded) {
  struct Case {
    std::string content;
    int first, last;
    std::string cell;
  } cases[] = {
      {"abcdef", 2, 4, "bcd"},  {"abc", 2, 5, "bc  "}, {"abc", 5, 7, "   "},
      {"", 1, 3, "   "},       {"abc", 3, 2, ""},     {std::string(2048, 'x'), 2047, 2050, "xx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockCellText(c.content, c.first, c.last), c.cell) << c.content.substr(0, 10) << " " << c.first;
  }
}

// A point or comma makes a cell non-numeric, while "5-3" passes because only the character set is
// checked.
TEST(IsNumericCell, OnlySpacesSignsDigitsAndExponentLetters) {
  struct Case {
    std::string cell;
    bool numeric;
  } cases[] = {
      {"  42", true}, {"-7", true},   {"", true},     {"    ", true}, {"1e2", true},  {"1D3", true},
      {"1d3", true},  {"+5", true},   {"1.5", false}, {"1,5", false}, {"12a", false}, {"\t1", false},
      {"x", false},   {"5-3", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNumericCell(c.cell), c.numeric) << '"' << c.cell << '"';
}

// Blanks inside a cell are skipped, so " - 1 2" reads -12. Reading stops at the first misplaced
// character, so "5-3" reads 5 and "--5" reads 0. D works as an exponent letter, and an exponent
// without digits is ignored ("1E-" reads 1).
TEST(ReadCellNumber, ReadsFromTheLeftUntilTheFirstMisfit) {
  struct Case {
    std::string cell;
    double value;
  } cases[] = {
      {"  42", 42},     {"-7", -7},      {"1E3", 1000},  {"1D3", 1000}, {"1e2", 100},  {"5-3", 5},
      {"--5", 0},       {"    ", 0},     {"", 0},        {"1 2", 12},   {" - 1 2", -12}, {"+8", 8},
      {"2E-2", 0.02},   {"1E 2", 100},   {"E5", 0},      {"1E", 1},     {"1E-", 1},    {"007", 7},
      {"3E+2", 300},    {"1E-999", 0},   {"0E999", 0},   {"12+3", 12},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadCellNumber(c.cell), c.value) << '"' << c.cell << '"';
}

TEST(ReadCellNumber, HugeValuesAreInfinite) {
  EXPECT_TRUE(std::isinf(ReadCellNumber("1E999")));
  EXPECT_TRUE(std::isinf(ReadCellNumber("2E308")));
  EXPECT_TRUE(std::isinf(ReadCellNumber("-9E9999999999999999")));
  EXPECT_DOUBLE_EQ(ReadCellNumber("1E308"), 1e308);
}

// Fifteen significant digits are kept. 123456789012345 has 15 digits and stays plain, while 1e15
// needs 16 and switches to exponent form with a sign and at least two exponent digits.
TEST(FormatArithmeticResult, FifteenDigitsNoZeroBeforeThePoint) {
  struct Case {
    double value;
    std::string text;
  } cases[] = {
      {12, "12"},           {-12, "-12"},       {2.5, "2.5"},         {0.5, ".5"},
      {-0.5, "-.5"},        {0, "0"},           {-0.0, "0"},          {10.5, "10.5"},
      {1e15, "1E+15"},      {1e-5, "1E-05"},    {0.0001, ".0001"},    {123456789012345, "123456789012345"},
      {1.0 / 3, ".333333333333333"}, {2.0 / 3, ".666666666666667"}, {-100.25, "-100.25"},
      {1234567890123456789.0, "1.23456789012346E+18"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatArithmeticResult(c.value), c.text) << c.value;
  EXPECT_EQ(FormatArithmeticResult(INFINITY), "");
  EXPECT_EQ(FormatArithmeticResult(NAN), "");
}

// Blank cells count as zero in the average, while non-numeric ones are skipped: 10+20+30 over four
// cells gives 15. "2.5" is dropped, so both results are 10, and no cells give 0.
TEST(BlockArithmetic, SumAndAverageOfTheNumericCells) {
  struct Case {
    std::vector<std::string> cells;
    std::string sum, average;
  } cases[] = {
      {{"10", "20", "  ", "30"}, "60", "15"},
      {{"10", "2.5"}, "10", "10"},
      {{"-3", " 1"}, "-2", "-1"},
      {{"1", "2"}, "3", "1.5"},
      {{"1", "0"}, "1", ".5"},
      {{"12a", "1e2"}, "100", "100"},
      {{"abc", "x.y"}, "0", "0"},
      {{}, "0", "0"},
      {{"-1", "-2"}, "-3", "-1.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockArithmetic(c.cells, false), std::optional<std::string>(c.sum));
    EXPECT_EQ(BlockArithmetic(c.cells, true), std::optional<std::string>(c.average));
  }
}

// Both an infinite input and a sum that overflows give no result, but 1E308 and -1E308 cancel to
// "0".
TEST(BlockArithmetic, NothingWhenAValueOrTheResultIsNotFinite) {
  EXPECT_EQ(BlockArithmetic({"1", "1E999"}, false), std::nullopt);
  EXPECT_EQ(BlockArithmetic({"1E308", "1E308"}, false), std::nullopt);
  EXPECT_EQ(BlockArithmetic({"1E308", "1E308"}, true), std::nullopt);
  EXPECT_EQ(BlockArithmetic({"1E308", "-1E308"}, false), std::optional<std::string>("0"));
}

}  // namespace
}  // namespace kaldor
