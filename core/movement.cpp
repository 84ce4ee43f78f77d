// Cursor movement and scrolling. Many moves leave a coordinate out of range on purpose: the
// closing sequence of the command processor scrolls the window and wraps at the line limit.
#include <algorithm>

#include "core/editor.h"

namespace kaldor {

void Editor::RegisterMovementCommands() {
  struct Move {
    int code;
    void (Editor::*routine)();
  };
  static constexpr Move kMoves[] = {
      {75, &Editor::MoveLeft},     {77, &Editor::MoveRight},    {72, &Editor::MoveUp},
      {80, &Editor::MoveDown},     {71, &Editor::MoveHome},     {79, &Editor::MoveEnd},
      {73, &Editor::PageUp},       {81, &Editor::PageDown},     {132, &Editor::TextStart},
      {118, &Editor::TextEnd},     {119, &Editor::WindowTop},   {117, &Editor::WindowBottom},
      {155, &Editor::WindowLeft},  {157, &Editor::WindowRight},
  };
  for (const auto& move : kMoves) {
    auto routine = move.routine;
    ExtendedCommands[static_cast<size_t>(move.code)] = [routine](Editor& e) { (e.*routine)(); };
  }
  ExtendedCommands[115] = [](Editor& e) { e.WordMove(false); };
  ExtendedCommands[116] = [](Editor& e) { e.WordMove(true); };
}

void Editor::MoveLeft() {
  --st.CursorCol;
  if (st.CursorCol >= 1) return;
  --st.ColOffset;
  st.CursorCol = 1;
  st.RedrawNeeded = true;
  if (st.ColOffset < 0 && AbsLine() > 1) {
    --st.CursorRow;
    st.ColOffset = 0;
    st.CursorCol = Lines.Length(AbsLine()) + 1;
    if (st.CursorCol > st.Cols) {
      st.ColOffset = st.CursorCol - st.Cols;
      st.CursorCol = st.Cols;
    }
    RenewLineOnEntry();
  }
}

void Editor::MoveRight() { ++st.CursorCol; }

void Editor::MoveUp() {
  --st.CursorRow;
  if (st.CursorRow < 1) {
    st.TopOffset = std::max(st.TopOffset - 1, 0);
    st.CursorRow = 1;
    st.RedrawNeeded = true;
  }
  RenewLineOnEntry();
}

void Editor::MoveDown() {
  ++st.CursorRow;
  if (st.CursorRow > st.Rows) {
    ++st.TopOffset;
    st.CursorRow = st.Rows;
    st.RedrawNeeded = true;
    if (AbsLine() > Lines.MaxLines()) {
      --st.TopOffset;
      st.CursorRow = st.Rows;
      Beep();
    }
  } else if (AbsLine() > Lines.MaxLines()) {
    // A window taller than the rest of the store: stay on the last line.
    --st.CursorRow;
    Beep();
  }
  RenewLineOnEntry();
}

void Editor::MoveHome() {
  st.CursorCol = 1;
  st.ColOffset = 0;
  st.RedrawNeeded = true;
}

void Editor::MoveEnd() {
  st.CursorCol = Lines.Length(AbsLine()) + 1 - st.ColOffset;
  if (st.CursorCol < 1) {
    st.ColOffset = st.CursorCol + st.ColOffset - 1;
    st.CursorCol = 1;
    st.RedrawNeeded = true;
  } else if (st.CursorCol > st.Cols) {
    st.ColOffset = st.CursorCol + st.ColOffset - st.Cols;
    st.CursorCol = st.Cols;
    st.RedrawNeeded = true;
  }
}

void Editor::PageUp() {
  st.TopOffset = std::max(st.TopOffset - st.Rows + 1, 0);
  st.RedrawNeeded = true;
  RenewLineOnEntry();
}

void Editor::PageDown() {
  st.TopOffset = std::max(std::min(st.TopOffset + st.Rows - 1, Lines.MaxLines() - st.Rows), 0);
  st.RedrawNeeded = true;
  RenewLineOnEntry();
}

void Editor::TextStart() {
  st.TopOffset = 0;
  RenewLineOnEntry();
  st.RedrawNeeded = true;
}

void Editor::TextEnd() {
  st.TopOffset = Lines.LastLine - st.Rows;
  if (st.TopOffset < 0) {
    st.TopOffset = 0;
    return;
  }
  RenewLineOnEntry();
  st.RedrawNeeded = true;
}

void Editor::WindowTop() {
  st.CursorRow = 1;
  st.CursorCol = 1;
  RenewLineOnEntry();
}

void Editor::WindowBottom() {
  st.CursorRow = st.Rows;
  // The end position of the line on the last row, also in a window scrolled to the right.
  MoveEnd();
  RenewLineOnEntry();
}

void Editor::WindowLeft() {
  st.ColOffset -= st.Cols;
  st.RedrawNeeded = true;
}

void Editor::WindowRight() {
  if (st.ColOffset + st.Cols < settings.MaxLineLen) {
    st.ColOffset += st.Cols;
    st.RedrawNeeded = true;
  }
}

void Editor::WordMove(bool right) {
  const int s = right ? 1 : -1;
  const std::string& line = CurrentLine();
  const int length = static_cast<int>(line.size());
  const int e = right ? length : 1;
  const int p = AbsCol();
  const int oldColOffset = st.ColOffset;
  const int oldTopOffset = st.TopOffset;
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
    st.CursorCol = target;
    st.ColOffset = 0;
    if (st.CursorCol > st.Cols) {
      st.ColOffset = settings.MaxLineLen - st.Cols;
      st.CursorCol -= st.ColOffset;
    }
  } else if (right) {
    ++st.CursorRow;
    st.ColOffset = 0;
    st.CursorCol = 1;
    if (st.CursorRow > st.Rows) {
      st.CursorRow = st.Rows;
      // Scroll by one line, but not past the end of the text; with nothing left to scroll to
      // the cursor stays on the last row.
      st.TopOffset = std::min(st.TopOffset + 1, std::max(Lines.LastLine - st.Rows, st.TopOffset));
    }
    RenewLineOnEntry();
  } else {
    --st.CursorRow;
    st.ColOffset = 0;
    st.CursorCol = Lines.Length(AbsLine()) + 1;
    if (st.CursorCol > st.Cols) {
      st.ColOffset = settings.MaxLineLen - st.Cols;
      st.CursorCol -= st.ColOffset;
    }
    if (st.CursorRow < 1) {
      st.TopOffset = std::max(st.TopOffset - 1, 0);
      st.CursorRow = 1;
    }
    RenewLineOnEntry();
  }
  if (st.ColOffset != oldColOffset || st.TopOffset != oldTopOffset) st.RedrawNeeded = true;
  if (st.CursorCol < 1) {
    st.ColOffset += st.CursorCol;
    st.CursorCol = 1;
  }
}

// --- Scroll bars ----------------------------------------------------------------------------

void Editor::OnHScroll(int value) {
  st.ColOffset = value;
  st.LastHScroll = value;
  RedrawText();
  UpdateStatus();
}

void Editor::OnVScroll(int value) {
  const int maxTop = std::max(Lines.MaxLines() - st.Rows, 0);
  st.TopOffset = value;
  if (value > maxTop) {
    st.TopOffset = maxTop;
    st.CursorRow = std::clamp(value - st.TopOffset, 1, std::max(st.Rows, 1));
  }
  st.LastVScroll = st.TopOffset;
  RedrawText();
  UpdateStatus();
}

}  // namespace kaldor
