// Page-aligned placing of the window, line-number answers, line length and tab step values,
// and the way setting numbers are written.
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "textops/goto_line.h"
#include "textops/jump.h"
#include "textops/line_settings.h"

namespace kaldor::textops {
namespace {

struct PlaceCase {
  int line, col, rows, cols, maxLines;
  WindowPlace place;
};

TEST(PlaceOnPageTest, WholePagesClampedToTheStore) {
  const PlaceCase cases[] = {
      {1, 1, 25, 80, 8192, {0, 1, 0, 1}},
      {25, 80, 25, 80, 8192, {0, 25, 0, 80}},
      {26, 81, 25, 80, 8192, {25, 1, 80, 1}},
      {100, 170, 25, 80, 8192, {75, 25, 160, 10}},
      // The last page would run past a full store: the window stops at the last full page and
      // the cursor is still on the wanted line.
      {4090, 1, 25, 80, 4096, {4071, 19, 0, 1}},
      {4096, 1, 25, 80, 4096, {4071, 25, 0, 1}},
      {4075, 1, 25, 80, 4096, {4050, 25, 0, 1}},
      {4076, 1, 25, 80, 4096, {4071, 5, 0, 1}},
      // A window taller than the store.
      {3, 1, 25, 80, 10, {0, 3, 0, 1}},
      // Out-of-range inputs are pulled into range rather than trusted.
      {0, 0, 0, 0, 10, {0, 1, 0, 1}},
  };
  for (const PlaceCase& c : cases) {
    WindowPlace p = PlaceOnPage(c.line, c.col, c.rows, c.cols, c.maxLines);
    EXPECT_EQ(p, c.place) << c.line << "," << c.col;
    EXPECT_EQ(p.TopOffset + p.CursorRow, std::max(c.line, 1)) << c.line;
  }
}

TEST(GoToLineTest, AcceptsLinesOfTheText) {
  const struct {
    long long answer;
    bool accepted;
  } cases[] = {{0, false}, {-3, false}, {1, true}, {12, true}, {40, true}, {41, false}, {1LL << 40, false}};
  for (auto c : cases) EXPECT_EQ(AcceptLineNumber(c.answer, 40), c.accepted) << c.answer;
}

TEST(LineSettingsTest, LineLength) {
  const struct {
    long long answer;
    bool accepted, shorter;
  } cases[] = {{75, true, false}, {74, true, true}, {100, true, false}, {32, true, true},
               {1024, true, false}, {1025, false, false}, {31, false, false}, {0, false, false},
               {1LL << 33, false, false}};
  for (auto c : cases) {
    LineLengthChange d = DecideLineLength(c.answer, 75);
    EXPECT_EQ(d.accepted, c.accepted) << c.answer;
    EXPECT_EQ(d.shorter, c.shorter) << c.answer;
  }
}

TEST(LineSettingsTest, TabStep) {
  EXPECT_TRUE(AcceptTabStep(4));
  EXPECT_TRUE(AcceptTabStep(32));
  EXPECT_FALSE(AcceptTabStep(3));
  EXPECT_FALSE(AcceptTabStep(33));
  EXPECT_FALSE(AcceptTabStep(-5));
}

TEST(NumberFormatTest, NumbersAsWritten) {
  const struct {
    double value;
    const char* text;
    const char* prompt;
  } cases[] = {{5, "5", " 5"},           {4.5, "4.5", " 4.5"},       {75, "75", " 75"},
               {0.25, "0.25", " 0.25"},   {1024, "1024", " 1024"},    {-2.5, "-2.5", "-2.5"},
               {4.123456789, "4.123457", " 4.123457"}, {12345678, "12345678", " 12345678"},
               {0, "0", " 0"}, {0.001234567, "0.001234567", " 0.001234567"},           {1.0f / 3.0f, "0.3333333", " 0.3333333"}};
  for (auto c : cases) {
    EXPECT_EQ(FormatSettingNumber(c.value), c.text) << c.value;
    EXPECT_EQ(PromptNumber(c.value), c.prompt) << c.value;
  }
}

}  // namespace
}  // namespace kaldor::textops
