#include "textops/jump.h"

#include <algorithm>

#include "core/editor.h"

namespace kaldor::textops {

WindowPlace PlaceOnPage(int line, int col, int rows, int cols, int maxLines) {
  rows = std::max(rows, 1);
  cols = std::max(cols, 1);
  line = std::clamp(line, 1, std::max(maxLines, 1));
  col = std::max(col, 1);
  WindowPlace place;
  place.TopOffset = (line - 1) / rows * rows;
  // Near the end of the store the last page would reach past it: the window stops at the last
  // full page and the cursor row follows, so the cursor stays on the wanted line.
  place.TopOffset = std::clamp(place.TopOffset, 0, std::max(maxLines - rows, 0));
  place.CursorRow = line - place.TopOffset;
  place.ColOffset = (col - 1) / cols * cols;
  place.CursorCol = col - place.ColOffset;
  return place;
}

void JumpTo(Editor& e, int line, int column) {
  WindowPlace place = PlaceOnPage(line, column, e.state.Rows, e.state.Cols, e.Lines.MaxLines());
  e.state.TopOffset = place.TopOffset;
  e.state.CursorRow = place.CursorRow;
  e.state.ColOffset = place.ColOffset;
  e.state.CursorCol = place.CursorCol;
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
}

}  // namespace kaldor::textops
