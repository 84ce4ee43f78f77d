#include "blocks/mouse_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kaldor {
namespace {

// Cells of 10 × 20 in a window of 30 rows and 80 columns, far from the end of the text.
constexpr MouseGeometry kWindow{10, 20, 30, 80, 1000};

struct CellCase {
  double x, y;
  int row, col;
};

TEST(MouseCells, PressGoesToTheRowUnderThePointerAndTheNearestCaretColumn) {
  const CellCase cases[] = {
      {4, 5, 1, 1},      // left half of the first cell
      {6, 5, 1, 2},      // right half: the next column
      {0, 0, 1, 1},
      {14, 19.9, 1, 2},  // lower half of a row stays on that row
      {14, 20, 2, 2},
      {95, 45, 3, 11},
      {-50, -50, 1, 1},  // outside the widget: clamped to the window
      {5000, 5000, 30, 80},
      {796, 599, 30, 80},  // right half of the last cell cannot give column 81
  };
  for (const CellCase& c : cases) {
    WindowCell cell = PressCell(c.x, c.y, kWindow);
    EXPECT_EQ(cell.Row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(cell.Col, c.col) << c.x << "," << c.y;
  }
}

TEST(MouseCells, PointerCellCountsFromTheCellsEdges) {
  const CellCase cases[] = {
      {4, 5, 1, 1},  {6, 5, 1, 1},  {9.99, 19.99, 1, 1}, {10, 20, 2, 2},
      {-1, -1, 1, 1}, {1e9, 1e9, 30, 80}, {-1e12, 1e12, 30, 1},
  };
  for (const CellCase& c : cases) {
    WindowCell cell = PointerCell(c.x, c.y, kWindow);
    EXPECT_EQ(cell.Row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(cell.Col, c.col) << c.x << "," << c.y;
  }
}

TEST(MouseCells, RowsNeverPassTheLastLineAndOddInputStaysInside) {
  MouseGeometry nearEnd = kWindow;
  nearEnd.LinesLeft = 12;  // only 12 lines remain below the window's top
  EXPECT_EQ(PressCell(0, 25 * 20, nearEnd).Row, 12);
  EXPECT_EQ(PointerCell(0, 25 * 20, nearEnd).Row, 12);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(PressCell(nan, nan, kWindow).Row, 1);
  EXPECT_EQ(PressCell(inf, inf, kWindow).Col, 80);
  MouseGeometry noCells{0, 0, 30, 80, 1000};
  EXPECT_EQ(PressCell(100, 100, noCells).Col, 1);
}

TEST(MouseDrag, StartsOnlyPastOneColumnRightOrOneLineDown) {
  struct Case {
    int line, col;
    bool active;
  } cases[] = {
      {5, 11, false}, {5, 12, true}, {6, 10, false}, {7, 10, true}, {4, 30, true}, {3, 3, false},
  };
  for (const Case& c : cases) {
    DragState d;
    DragPress(d, 5, 10);
    DragMove(d, c.line, c.col);
    EXPECT_EQ(d.DragActive, c.active) << c.line << "," << c.col;
  }
}

TEST(MouseDrag, ReleaseGivesTheCornersAndGoesIdle) {
  DragState d;
  DragPress(d, 5, 10);
  DragMove(d, 5, 12);
  int sl = 0, sc = 0, el = 0, ec = 0;
  ASSERT_TRUE(DragRelease(d, sl, sc, el, ec));
  EXPECT_EQ(sl, 5);
  EXPECT_EQ(sc, 10);
  EXPECT_EQ(el, 5);
  EXPECT_EQ(ec, 12);
  EXPECT_FALSE(d.DragActive);
  EXPECT_EQ(d.DragStartLine, 0);
  EXPECT_EQ(d.DragEndCol, 0);
  EXPECT_FALSE(DragRelease(d, sl, sc, el, ec));
}

TEST(MouseDrag, MovingBackKeepsTheLastAcceptedEnd) {
  DragState d;
  DragPress(d, 5, 10);
  DragMove(d, 7, 10);  // two lines down
  DragMove(d, 3, 10);  // back above the press
  DragMove(d, 6, 11);  // within one line and column: ignored
  EXPECT_TRUE(d.DragActive);
  EXPECT_EQ(d.DragEndLine, 7);
  EXPECT_EQ(d.DragEndCol, 10);
}

TEST(MouseDrag, NoPressNoDragAndANewPressStartsAfresh) {
  DragState d;
  DragMove(d, 20, 40);
  EXPECT_FALSE(d.DragActive);
  DragPress(d, 5, 10);
  DragMove(d, 9, 20);
  DragPress(d, 2, 2);  // a release was lost: the next press begins a new drag
  EXPECT_FALSE(d.DragActive);
  int sl = 0, sc = 0, el = 0, ec = 0;
  EXPECT_FALSE(DragRelease(d, sl, sc, el, ec));
}

}  // namespace
}  // namespace kaldor
