/*
 * Turns pixel positions in the text area into window cells and tracks a left-button drag that
 * marks a block. PressCell and PointerCell share the same row rule but round the column
 * differently, and both pass through ClampFloor, so any input, including NaN, a zero cell size, or
 * a pointer far outside the window, yields a cell inside it. The drag functions are meant in
 * press, move, release order: DragMove does nothing before a press, and DragRelease reports only a
 * drag that a move made active.
 */
#include "blocks/mouse_drag.h"

#include <algorithm>
#include <cmath>

namespace kaldor {

namespace {

// floor(v) as a whole number limited to lo..hi; not-a-number gives lo.
int ClampFloor(double v, int lo, int hi) {
  // An upside-down range collapses to lo, so the result is always within lo..max(lo, hi).
  if (hi < lo) hi = lo;
  // Written as a negated test so that NaN, which fails every comparison, lands on lo.
  if (!(v >= lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  return std::max(lo, std::min(hi, static_cast<int>(std::floor(v))));
}

// At least row 1 even when no text lines are left below the window's top.
int LastRow(const MouseGeometry& g) { return std::max(1, std::min(g.Rows, g.LinesLeft)); }

// A zero or negative cell size gives 0, and so row or column 1, instead of a division by zero.
double Ratio(double v, double size) { return size > 0 ? v / size : 0; }

}  // namespace

WindowCell PressCell(double x, double y, const MouseGeometry& g) {
  WindowCell c;
  c.Row = ClampFloor(Ratio(y, g.CharHeight) + 1, 1, LastRow(g));
  // The extra 0.5 rounds to the nearest caret position: with 8-unit cells, x = 3 gives 1.875 and
  // column 1, x = 12 gives 3 and column 3.
  c.Col = ClampFloor(Ratio(x, g.CharWidth) + 1.5, 1, std::max(g.Cols, 1));
  return c;
}

WindowCell PointerCell(double x, double y, const MouseGeometry& g) {
  WindowCell c;
  c.Row = ClampFloor(Ratio(y, g.CharHeight) + 1, 1, LastRow(g));
  // Plain floor of the cell: with 8-unit cells, x = 12 gives 2.5 and column 2.
  c.Col = ClampFloor(Ratio(x, g.CharWidth) + 1, 1, std::max(g.Cols, 1));
  return c;
}

void DragPress(DragState& d, int line, int col) {
  d.DragActive = false;
  d.DragStartLine = line;
  d.DragStartCol = col;
}

void DragMove(DragState& d, int line, int col) {
  if (d.DragStartLine < 1) return;  // no press recorded
  // Only positive differences count, so moving left or up of the press never starts a drag; once
  // active, a move that fails this test leaves the recorded end where it was.
  if (col - d.DragStartCol > 1 || line - d.DragStartLine > 1) {
    d.DragActive = true;
    d.DragEndCol = col;
    d.DragEndLine = line;
  }
}

bool DragRelease(DragState& d, int& startLine, int& startCol, int& endLine, int& endCol) {
  if (!d.DragActive) return false;
  startLine = d.DragStartLine;
  startCol = d.DragStartCol;
  endLine = d.DragEndLine;
  endCol = d.DragEndCol;
  // Every field returns to its default, so the next move without a new press is judged against the
  // default start.
  d = DragState{};
  return true;
}

}  // namespace kaldor
