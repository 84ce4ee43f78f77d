// Cursor movement and scrolling. Many moves leave a coordinate out of range on purpose: the
// closing sequence of the command processor scrolls the window and wraps at the line limit.
#include <algorithm>

#include "core/editor.h"

namespace kaldor {

void Editor::MoveLeft() {
  --state.CursorCol;
  if (state.CursorCol >= 1) return;
  --state.ColOffset;
  state.CursorCol = 1;
  state.RedrawNeeded = true;
  if (state.ColOffset < 0 && AbsLine() > 1) {
    --state.CursorRow;
    state.ColOffset = 0;
    state.CursorCol = Lines.Length(AbsLine()) + 1;
    if (state.CursorCol > state.Cols) {
      state.ColOffset = state.CursorCol - state.Cols;
      state.CursorCol = state.Cols;
    }
    RenewLineOnEntry();
  }
}

void Editor::MoveRight() { ++state.CursorCol; }

void Editor::MoveUp() {
  --state.CursorRow;
  if (state.CursorRow < 1) {
    state.TopOffset = std::max(state.TopOffset - 1, 0);
    state.CursorRow = 1;
    state.RedrawNeeded = true;
  }
  RenewLineOnEntry();
}

void Editor::MoveDown() {
  ++state.CursorRow;
  if (state.CursorRow > state.Rows) {
    ++state.TopOffset;
    state.CursorRow = state.Rows;
    state.RedrawNeeded = true;
    if (AbsLine() > Lines.MaxLines()) {
      --state.TopOffset;
      state.CursorRow = state.Rows;
      Beep();
    }
  } else if (AbsLine() > Lines.MaxLines()) {
    // A window taller than the rest of the store: stay on the last line.
    --state.CursorRow;
    Beep();
  }
  RenewLineOnEntry();
}

void Editor::MoveHome() {
  state.CursorCol = 1;
  state.ColOffset = 0;
  state.RedrawNeeded = true;
}

void Editor::MoveEnd() {
  state.CursorCol = Lines.Length(AbsLine()) + 1 - state.ColOffset;
  if (state.CursorCol < 1) {
    state.ColOffset = state.CursorCol + state.ColOffset - 1;
    state.CursorCol = 1;
    state.RedrawNeeded = true;
  } else if (state.CursorCol > state.Cols) {
    state.ColOffset = state.CursorCol + state.ColOffset - state.Cols;
    state.CursorCol = state.Cols;
    state.RedrawNeeded = true;
  }
}

void Editor::PageUp() {
  state.TopOffset = std::max(state.TopOffset - state.Rows + 1, 0);
  state.RedrawNeeded = true;
  RenewLineOnEntry();
}

void Editor::PageDown() {
  state.TopOffset = std::max(std::min(state.TopOffset + state.Rows - 1, Lines.MaxLines() - state.Rows), 0);
  state.RedrawNeeded = true;
  RenewLineOnEntry();
}

void Editor::TextStart() {
  state.TopOffset = 0;
  RenewLineOnEntry();
  state.RedrawNeeded = true;
}

void Editor::TextEnd() {
  state.TopOffset = Lines.LastLine - state.Rows;
  if (state.TopOffset < 0) {
    state.TopOffset = 0;
    return;
  }
  RenewLineOnEntry();
  state.RedrawNeeded = true;
}

void Editor::WindowTop() {
  state.CursorRow = 1;
  state.CursorCol = 1;
  RenewLineOnEntry();
}

void Editor::WindowBottom() {
  state.CursorRow = state.Rows;
  // The end position of the line on the last row, also in a window scrolled to the right.
  MoveEnd();
  RenewLineOnEntry();
}

void Editor::WindowLeft() {
  state.ColOffset -= state.Cols;
  state.RedrawNeeded = true;
}

void Editor::WindowRight() {
  if (state.ColOffset + state.Cols < settings.MaxLineLen) {
    state.ColOffset += state.Cols;
    state.RedrawNeeded = true;
  }
}

void Editor::WordMove(bool right) {
  const int s = right ? 1 : -1;
  const std::string& line = CurrentLine();
  const int length = static_cast<int>(line.size());
  const int e = right ? length : 1;
  const int p = AbsCol();
  const int oldColOffset = state.ColOffset;
  const int oldTopOffset = state.TopOffset;
  auto isSeparator = [&](int col) {
    unsigned char ch = Lines.CharAt(AbsLine(), col);
    return WordSeparators.find(static_cast<char>(ch)) != std::string::npos;
  };
  auto beyond = [&](int col) { return right ? col > e : col < e; };

  int found = 0;
  for (int i = p + s; !beyond(i); i += s) {
    if (isSeparator(i)) {
      found = i;
      break;
    }
  }
  if (found != 0) {
    int k = found;
    while (!beyond(k) && isSeparator(k)) k += s;
    const int target = beyond(k) ? e + 2 * s : k;
    state.CursorCol = target;
    state.ColOffset = 0;
    if (state.CursorCol > state.Cols) {
      state.ColOffset = settings.MaxLineLen - state.Cols;
      state.CursorCol -= state.ColOffset;
    }
  } else if (right) {
    ++state.CursorRow;
    state.ColOffset = 0;
    state.CursorCol = 1;
    if (state.CursorRow > state.Rows) {
      state.CursorRow = state.Rows;
      // Scroll by one line, but not past the end of the text; with nothing left to scroll to
      // the cursor stays on the last row.
      state.TopOffset = std::min(state.TopOffset + 1, std::max(Lines.LastLine - state.Rows, state.TopOffset));
    }
    RenewLineOnEntry();
  } else {
    --state.CursorRow;
    state.ColOffset = 0;
    state.CursorCol = Lines.Length(AbsLine()) + 1;
    if (state.CursorCol > state.Cols) {
      state.ColOffset = settings.MaxLineLen - state.Cols;
      state.CursorCol -= state.ColOffset;
    }
    if (state.CursorRow < 1) {
      state.TopOffset = std::max(state.TopOffset - 1, 0);
      state.CursorRow = 1;
    }
    RenewLineOnEntry();
  }
  if (state.ColOffset != oldColOffset || state.TopOffset != oldTopOffset) state.RedrawNeeded = true;
  if (state.CursorCol < 1) {
    state.ColOffset += state.CursorCol;
    state.CursorCol = 1;
  }
}

// --- Scroll bars ----------------------------------------------------------------------------

void Editor::OnHScroll(int value) {
  state.ColOffset = value;
  state.LastHScroll = value;
  RedrawText();
  UpdateStatus();
}

void Editor::OnVScroll(int value) {
  const int maxTop = std::max(Lines.MaxLines() - state.Rows, 0);
  state.TopOffset = value;
  if (value > maxTop) {
    state.TopOffset = maxTop;
    state.CursorRow = std::clamp(value - state.TopOffset, 1, std::max(state.Rows, 1));
  }
  state.LastVScroll = state.TopOffset;
  RedrawText();
  UpdateStatus();
}

}  // namespace kaldor
