// The command processor: picks the command by its code, runs it, and always ends with the
// same closing sequence that brings the cursor and the window back into range.
#include <algorithm>

#include "core/editor.h"

namespace kaldor {

namespace {
// One-character keys that are commands rather than typed text.
constexpr int kCommandCharacters[] = {13, 25, 127, 23, 1, 19, 26, 18, 4, 6, 3};
}  // namespace

void Editor::RegisterCommands() {
  RegisterTypingCommands();
  RegisterEditingCommands();
  RegisterMovementCommands();
  RegisterLifecycleCommands();
  RegisterFileCommands();
  RegisterListCommands();
}

void Editor::CommandProcessor() {
  const int code = st.KeyCode;
  if (!st.Key.empty() && code > 0 && code < 256) {
    if (st.Key.size() == 1) {
      bool isCommand = std::find(std::begin(kCommandCharacters), std::end(kCommandCharacters), code) !=
                       std::end(kCommandCharacters);
      if (isCommand) {
        if (CharacterCommands[static_cast<size_t>(code)]) {
          CharacterCommands[static_cast<size_t>(code)](*this);
        } else {
          Beep();  // a command that arrives with a later feature
        }
      } else if (code < 32 && code != 9) {
        Beep();
      } else {
        TypeCharacter();
      }
    } else {
      st.LastDirection = 0;
      if (ExtendedCommands[static_cast<size_t>(code)]) {
        ExtendedCommands[static_cast<size_t>(code)](*this);
      } else {
        Beep();
      }
    }
  } else if (code >= 256) {
    Beep();
  }
  ClosingSequence();
}

void Editor::ClosingSequence() {
  const int maxLines = Lines.MaxLines();
  auto line = [this] { return AbsLine(); };
  // 1. Past the line limit the cursor goes back to the window's first column.
  if (line() >= 1 && AbsCol() > settings.MaxLineLen + 1) st.CursorCol = 1;
  // 2. Left of the window.
  if (st.CursorCol < 1) {
    st.CursorCol = 1;
    if (st.ColOffset > 0) {
      --st.ColOffset;
      st.RedrawNeeded = true;
    } else if (line() > 1) {
      st.CursorCol = Lines.Length(line() - 1) + 1;
      --st.CursorRow;
      RenewLineOnEntry();
    }
  }
  // 3.
  if (st.ColOffset < 0) st.ColOffset = 0;
  // 4. Right of the window.
  if (st.CursorCol > st.Cols) {
    st.ColOffset += st.CursorCol - st.Cols;
    st.CursorCol = st.Cols;
    st.RedrawNeeded = true;
  }
  // 5., 6. One row above or below the window scrolls it by one line.
  if (st.CursorRow < 1) {
    --st.TopOffset;
    st.CursorRow = 1;
    st.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  if (st.CursorRow > st.Rows) {
    ++st.TopOffset;
    st.CursorRow = st.Rows;
    st.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  // 7., 8. The window stays inside the store.
  if (st.TopOffset < 0) {
    st.TopOffset = 0;
    st.CursorRow = 1;
    st.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  if (st.TopOffset > maxLines - st.Rows) {
    st.TopOffset = std::max(maxLines - st.Rows, 0);
    st.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  // Guards for what the steps above cannot fix alone (a window taller than the store, a
  // cursor several rows outside after an unusual command).
  st.CursorRow = std::clamp(st.CursorRow, 1, std::max(std::min(st.Rows, maxLines - st.TopOffset), 1));
  st.CursorCol = std::clamp(st.CursorCol, 1, std::max(st.Cols, 1));
  // 9., 10. Scroll bars.
  if (st.LastHScroll != st.ColOffset) {
    if (st.ColOffset < kHorizontalScrollMax) {
      ui_.SetHScroll(st.ColOffset, kHorizontalScrollMax, std::max(st.Cols - 1, 1));
      OnHScroll(st.ColOffset);
    } else {
      ShowMessage(kMessageLineTooLong, MsgIcon::Error, MsgButtons::Ok);
    }
  }
  if (st.LastVScroll != st.TopOffset) {
    ui_.SetVScroll(st.TopOffset, maxLines, std::max(st.Rows - 1, 1));
    OnVScroll(st.TopOffset);
  }
  // 11.-13.
  if (st.RedrawNeeded) RedrawText();
  UpdateStatus();
  ui_.FocusTextArea();
}

MsgAnswer Editor::ShowMessage(int k, MsgIcon icon, MsgButtons buttons) {
  return ui_.MessageBox(messages.Text(k), icon, buttons);
}

}  // namespace kaldor
