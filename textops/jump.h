// Placing the window and the cursor on a line and column: the window moves in whole pages of
// Rows lines and Cols columns counted from line 1 and column 1, and never past the store's end.
#pragma once

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

struct WindowPlace {
  int TopOffset = 0;
  int CursorRow = 1;
  int ColOffset = 0;
  int CursorCol = 1;
  bool operator==(const WindowPlace&) const = default;
};

// Line 1..maxLines and column >= 1 (smaller values count as 1); rows and cols at least 1.
WindowPlace PlaceOnPage(int line, int col, int rows, int cols, int maxLines);

// Puts the cursor on line, column (1-based) with the window placed by PlaceOnPage, renews
// LineOnEntry and asks for a redraw. Search, the replace questions, go to line, go back and
// formatting all move the cursor this way.
void JumpTo(Editor& e, int line, int column);

}  // namespace kaldor::textops
