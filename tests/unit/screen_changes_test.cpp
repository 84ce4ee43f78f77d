// The screen model's record of the rows that changed since the front end last took them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/screen.h"

namespace kaldor {
namespace {

constexpr int kRows = 6, kCols = 8;

// A model of kRows x kCols with the given rows' text, changes already taken once.
ScreenModel Shown(const std::vector<std::string>& rows = {"first", "second", "third"}) {
  ScreenModel s;
  s.Resize(kRows, kCols);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      s.Set(static_cast<int>(r) + 1, static_cast<int>(c) + 1,
            Cell{static_cast<unsigned char>(rows[r][c]), 0});
  std::vector<int> ignored;
  s.TakeChanges(ignored);
  return s;
}

void Write(ScreenModel& s, int row, const std::string& text, Rgb color = 0) {
  for (size_t c = 0; c < text.size(); ++c)
    s.Set(row, static_cast<int>(c) + 1, Cell{static_cast<unsigned char>(text[c]), color});
}

TEST(ScreenChanges, FirstTakeAndNewSizeAskForEverything) {
  ScreenModel s;
  s.Resize(kRows, kCols);
  std::vector<int> rows;
  EXPECT_TRUE(s.TakeChanges(rows));
  EXPECT_FALSE(s.TakeChanges(rows));
  s.Resize(kRows + 1, kCols);
  EXPECT_TRUE(s.TakeChanges(rows));
  EXPECT_TRUE(rows.empty());
}

struct ChangeCase {
  const char* name;
  std::function<void(ScreenModel&)> change;
  bool all;
  std::vector<int> rows;
};

class ScreenChangeTable : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ScreenChangeTable, ReportsTheRowsThatDiffer) {
  ScreenModel s = Shown();
  GetParam().change(s);
  std::vector<int> rows;
  EXPECT_EQ(s.TakeChanges(rows), GetParam().all);
  EXPECT_EQ(rows, GetParam().rows);
  // Taken once, the same changes are not reported again.
  rows.clear();
  EXPECT_FALSE(s.TakeChanges(rows));
  EXPECT_TRUE(rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenChangeTable,
    ::testing::Values(
        ChangeCase{"Nothing", [](ScreenModel&) {}, false, {}},
        ChangeCase{"OneLetter", [](ScreenModel& s) { Write(s, 2, "x"); }, false, {2}},
        ChangeCase{"TwoRowsApart", [](ScreenModel& s) { Write(s, 5, "x"); Write(s, 1, "y"); }, false, {1, 5}},
        ChangeCase{"SameTextAgain", [](ScreenModel& s) { Write(s, 3, "third"); }, false, {}},
        ChangeCase{"ColourOnly", [](ScreenModel& s) { Write(s, 3, "third", 0xFF0000); }, false, {3}},
        ChangeCase{"ClearedAndDrawnAgain",
                   [](ScreenModel& s) {
                     s.Clear(0);
                     Write(s, 1, "first");
                     Write(s, 2, "second");
                     Write(s, 3, "thirD");
                   },
                   false, {3}},
        ChangeCase{"ChangedAndChangedBack",
                   [](ScreenModel& s) {
                     Write(s, 4, "tmp");
                     Write(s, 4, "   ");
                   },
                   false, {}},
        ChangeCase{"NewBackground", [](ScreenModel& s) { s.Background = 0x000080; }, true, {}},
        ChangeCase{"NewSize", [](ScreenModel& s) { s.Resize(kRows, kCols + 1); }, true, {}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// A model whose rows all differ, taken once: "row 1" ... "row 6".
ScreenModel Numbered() {
  std::vector<std::string> rows;
  for (int r = 1; r <= kRows; ++r) rows.push_back("row " + std::to_string(r));
  return Shown(rows);
}

struct ShiftCase {
  const char* name;
  std::vector<std::string> now;  // the rows' new text
  int shift, first, last;        // the band moved, as it is shown now
  std::vector<int> rows;
};

class ScreenShiftTable : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ScreenShiftTable, ReportsAMoveOfWholeRows) {
  ScreenModel s = Numbered();
  for (size_t r = 0; r < GetParam().now.size(); ++r) Write(s, static_cast<int>(r) + 1, GetParam().now[r]);
  std::vector<int> rows;
  ScreenModel::RowMove move{99, 99, 99};
  EXPECT_FALSE(s.TakeChanges(rows, &move));
  EXPECT_EQ(move.shift, GetParam().shift);
  if (GetParam().shift != 0) {
    EXPECT_EQ(move.first, GetParam().first);
    EXPECT_EQ(move.last, GetParam().last);
  }
  EXPECT_EQ(rows, GetParam().rows);
  rows.clear();
  EXPECT_FALSE(s.TakeChanges(rows, &move));
  EXPECT_EQ(move.shift, 0);
  EXPECT_TRUE(rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenShiftTable,
    ::testing::Values(
        ShiftCase{"UpByOne", {"row 2", "row 3", "row 4", "row 5", "row 6", "row 7"}, -1, 1, 5, {6}},
        ShiftCase{"DownByOne", {"row 0", "row 1", "row 2", "row 3", "row 4", "row 5"}, 1, 2, 6, {1}},
        ShiftCase{"UpByThree", {"row 4", "row 5", "row 6", "new 1", "new 2", "new 3"}, -3, 1, 3, {4, 5, 6}},
        ShiftCase{"UpByOneAndARowEdited", {"row 2", "row 3", "EDIT", "row 5", "row 6", "row 7"}, -1, 1, 5, {3, 6}},
        ShiftCase{"OneRowOnlyIsNoMove", {"row 1", "row 2", "row 4", "row 4", "row 5", "row 6"}, 0, 0, 0, {3}},
        ShiftCase{"EveryRowNew", {"a", "b", "c", "d", "e", "f"}, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
        ShiftCase{"UpByFourIsTooFar", {"row 5", "row 6", "x", "y", "z", "w"}, 0, 0, 0, {1, 2, 3, 4, 5, 6}},
        // Enter in row 2: the rows below the new line move down, the rows above stay.
        ShiftCase{"EnterMovesTheRowsBelow", {"row 1", "ro   ", "w 2", "row 3", "row 4", "row 5"}, 1, 4, 6, {2, 3}},
        // Backspace joining rows 2 and 3: the rows below move up, the last row is new.
        ShiftCase{"JoinMovesTheRowsBelowUp", {"row 1", "row 2row 3", "row 4", "row 5", "row 6", "~~~"}, -1, 3, 5,
                  {2, 6}},
        // Two rows only would move: painting them costs no more.
        ShiftCase{"TwoRowsMovedIsNoMove", {"row 1", "row 2", "row 3", "new", "row 4", "row 5"}, 0, 0, 0, {4, 5, 6}}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaldor
