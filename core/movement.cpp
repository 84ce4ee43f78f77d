// Cursor movement and scrolling. Many moves leave a coordinate out of range on purpose: the
// closing sequence of the command processor scrolls the window and wraps at the line limit.
#include <algorithm>

#include "core/editing_commands.h"
#include "core/editor.h"

namespace kaldor {
namespace movement {

void Left(Editor& e) {
  --e.state.CursorCol;
  if (e.state.CursorCol >= 1) return;
  --e.state.ColOffset;
  e.state.CursorCol = 1;
  e.state.RedrawNeeded = true;
  if (e.state.ColOffset < 0 && e.AbsLine() > 1) {
    --e.state.CursorRow;
    e.state.ColOffset = 0;
    e.state.CursorCol = e.Lines.Length(e.AbsLine()) + 1;
    if (e.state.CursorCol > e.state.Cols) {
      e.state.ColOffset = e.state.CursorCol - e.state.Cols;
      e.state.CursorCol = e.state.Cols;
    }
    e.RenewLineOnEntry();
  }
}

void Right(Editor& e) { ++e.state.CursorCol; }

void Up(Editor& e) {
  --e.state.CursorRow;
  if (e.state.CursorRow < 1) {
    e.state.TopOffset = std::max(e.state.TopOffset - 1, 0);
    e.state.CursorRow = 1;
    e.state.RedrawNeeded = true;
  }
  e.RenewLineOnEntry();
}

void Down(Editor& e) {
  // A scroll past the last row is taken back when the cursor line would lie beyond MaxLines.
  // Example: MaxLines 100, Rows 20, TopOffset 80, CursorRow 20: the offset goes to 81, the line
  // would be 101, so it returns to 80 and the editor beeps.
  ++e.state.CursorRow;
  if (e.state.CursorRow > e.state.Rows) {
    ++e.state.TopOffset;
    e.state.CursorRow = e.state.Rows;
    e.state.RedrawNeeded = true;
    if (e.AbsLine() > e.Lines.MaxLines()) {
      --e.state.TopOffset;
      e.state.CursorRow = e.state.Rows;
      e.Beep();
    }
  } else if (e.AbsLine() > e.Lines.MaxLines()) {
    // A window taller than the rest of the store: stay on the last line.
    --e.state.CursorRow;
    e.Beep();
  }
  e.RenewLineOnEntry();
}

void LineStart(Editor& e) {
  e.state.CursorCol = 1;
  e.state.ColOffset = 0;
  e.state.RedrawNeeded = true;
}

void LineEnd(Editor& e) {
  // The target is one past the content; when that lies before or after the window, the offset
  // moves so the target sits at the window's edge. Example: length 10, offset 30: CursorCol -19,
  // so the offset becomes 10 and the column 1.
  e.state.CursorCol = e.Lines.Length(e.AbsLine()) + 1 - e.state.ColOffset;
  if (e.state.CursorCol < 1) {
    e.state.ColOffset = e.state.CursorCol + e.state.ColOffset - 1;
    e.state.CursorCol = 1;
    e.state.RedrawNeeded = true;
  } else if (e.state.CursorCol > e.state.Cols) {
    e.state.ColOffset = e.state.CursorCol + e.state.ColOffset - e.state.Cols;
    e.state.CursorCol = e.state.Cols;
    e.state.RedrawNeeded = true;
  }
}

void PageUp(Editor& e) {
  // The window moves by Rows-1, so one line stays in view; the cursor row is kept, so the cursor
  // changes line.
  e.state.TopOffset = std::max(e.state.TopOffset - e.state.Rows + 1, 0);
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
}

void PageDown(Editor& e) {
  e.state.TopOffset = std::max(std::min(e.state.TopOffset + e.state.Rows - 1, e.Lines.MaxLines() - e.state.Rows), 0);
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
}

void TextStart(Editor& e) {
  e.state.TopOffset = 0;
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
}

void TextEnd(Editor& e) {
  // Example: LastLine 50, Rows 20: the top becomes 30 and the cursor row is kept. A text shorter
  // than the window only resets the top to 0 and returns.
  e.state.TopOffset = e.Lines.LastLine - e.state.Rows;
  if (e.state.TopOffset < 0) {
    e.state.TopOffset = 0;
    return;
  }
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
}

void WindowTop(Editor& e) {
  e.state.CursorRow = 1;
  e.state.CursorCol = 1;
  e.RenewLineOnEntry();
}

void WindowBottom(Editor& e) {
  e.state.CursorRow = e.state.Rows;
  // The end position of the line on the last row, also in a window scrolled to the right.
  LineEnd(e);
  e.RenewLineOnEntry();
}

void WindowLeft(Editor& e) {
  e.state.ColOffset -= e.state.Cols;
  e.state.RedrawNeeded = true;
}

void WindowRight(Editor& e) {
  // The window moves right only while its new start stays below MaxLineLen.
  if (e.state.ColOffset + e.state.Cols < e.settings.MaxLineLen) {
    e.state.ColOffset += e.state.Cols;
    e.state.RedrawNeeded = true;
  }
}

void WordMove(Editor& e, bool right) {
  const int s = right ? 1 : -1;
  const std::string& line = e.CurrentLine();
  const int length = static_cast<int>(line.size());
  const int end = right ? length : 1;  // the last column to look at
  const int p = e.AbsCol();
  const int oldColOffset = e.state.ColOffset;
  const int oldTopOffset = e.state.TopOffset;
  auto isSeparator = [&](int col) {
    unsigned char ch = e.Lines.CharAt(e.AbsLine(), col);
    return e.WordSeparators().find(static_cast<char>(ch)) != std::string::npos;
  };
  auto beyond = [&](int col) { return right ? col > end : col < end; };

  int found = 0;
  // Finds the first separator after the cursor column to the right, or before it to the left, up
  // to the line's end or column 1.
  for (int i = p + s; !beyond(i); i += s) {
    if (isSeparator(i)) {
      found = i;
      break;
    }
  }
  if (found != 0) {
    int k = found;
    while (!beyond(k) && isSeparator(k)) k += s;
    const int target = beyond(k) ? end + 2 * s : k;
    e.state.CursorCol = target;
    e.state.ColOffset = 0;
    // The line column is taken as the screen column with offset 0; past the window the offset
    // jumps to MaxLineLen-Cols and the column is reduced by it.
    if (e.state.CursorCol > e.state.Cols) {
      e.state.ColOffset = e.settings.MaxLineLen - e.state.Cols;
      e.state.CursorCol -= e.state.ColOffset;
    }
  } else if (right) {
    ++e.state.CursorRow;
    e.state.ColOffset = 0;
    e.state.CursorCol = 1;
    if (e.state.CursorRow > e.state.Rows) {
      e.state.CursorRow = e.state.Rows;
      // Scroll by one line, but not past the end of the text; with nothing left to scroll to
      // the cursor stays on the last row.
      e.state.TopOffset = std::min(e.state.TopOffset + 1, std::max(e.Lines.LastLine - e.state.Rows, e.state.TopOffset));
    }
    e.RenewLineOnEntry();
  } else {
    --e.state.CursorRow;
    e.state.ColOffset = 0;
    e.state.CursorCol = e.Lines.Length(e.AbsLine()) + 1;
    if (e.state.CursorCol > e.state.Cols) {
      e.state.ColOffset = e.settings.MaxLineLen - e.state.Cols;
      e.state.CursorCol -= e.state.ColOffset;
    }
    if (e.state.CursorRow < 1) {
      e.state.TopOffset = std::max(e.state.TopOffset - 1, 0);
      e.state.CursorRow = 1;
    }
    e.RenewLineOnEntry();
  }
  if (e.state.ColOffset != oldColOffset || e.state.TopOffset != oldTopOffset) e.state.RedrawNeeded = true;
  // A negative column from a left run ending at column 1 folds into the offset. Example: column
  // -1, offset 0 give offset -1 and column 1.
  if (e.state.CursorCol < 1) {
    e.state.ColOffset += e.state.CursorCol;
    e.state.CursorCol = 1;
  }
}

}  // namespace movement

// --- Scroll bars ----------------------------------------------------------------------------

void Editor::OnHScroll(int value) {
  // The value is taken as given, with no range check.
  state.ColOffset = value;
  state.LastHScroll = value;
  RedrawText();
  UpdateStatus();
}

void Editor::OnVScroll(int value) {
  const int maxTop = std::max(Lines.MaxLines() - state.Rows, 0);
  state.TopOffset = value;
  // Past the last full window the top is held at maxTop and the excess moves the cursor row down,
  // within 1..Rows. Example: MaxLines 100, Rows 20: maxTop 80, so value 90 gives top 80 and cursor
  // row 10.
  if (value > maxTop) {
    state.TopOffset = maxTop;
    state.CursorRow = std::clamp(value - state.TopOffset, 1, std::max(state.Rows, 1));
  }
  state.LastVScroll = state.TopOffset;
  RedrawText();
  UpdateStatus();
}

}  // namespace kaldor
