// Mouse positions in the text area turned into window cells, and the left-button drag that
// marks a block. Every cell is clamped to the visible window, so no mouse position (also one
// outside the widget while the button is held) can name a line or column outside the text.
#pragma once

#include "core/types.h"

namespace kaldor {

// Window geometry for the mouse: cell size in the text area's units, the window's rows and
// columns, and how many text lines are left from the window's first row on (MaxLines −
// TopOffset), so that a row never names a line past MaxLines.
struct MouseGeometry {
  double CharWidth = 8;
  double CharHeight = 16;
  int Rows = 25;
  int Cols = 80;
  int LinesLeft = 25;
};

struct WindowCell {
  int Row = 1;
  int Col = 1;
};

// Where a left-button press puts the cursor: the row under the pointer, and the caret column
// nearest the pointer (the right half of a cell gives the next column).
WindowCell PressCell(double x, double y, const MouseGeometry& g);

// The cell under the pointer, counted from the cell's left and top edges (the drag's end).
WindowCell PointerCell(double x, double y, const MouseGeometry& g);

// A press records where the drag starts (and ends any drag that lost its release).
void DragPress(DragState& d, int line, int col);
// A move with the left button: starts or extends the drag once the pointer is more than one
// column right of, or more than one line below, the press; otherwise nothing changes.
void DragMove(DragState& d, int line, int col);
// The release: true when a drag was active, with its start and end; the drag state goes idle.
bool DragRelease(DragState& d, int& startLine, int& startCol, int& endLine, int& endCol);

}  // namespace kaldor
