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
  const int code = state.KeyCode;
  if (!state.Key.empty() && code > 0 && code < 256) {
    if (state.Key.size() == 1) {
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
      state.LastDirection = 0;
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
  if (line() >= 1 && AbsCol() > settings.MaxLineLen + 1) state.CursorCol = 1;
  // 2. Left of the window.
  if (state.CursorCol < 1) {
    state.CursorCol = 1;
    if (state.ColOffset > 0) {
      --state.ColOffset;
      state.RedrawNeeded = true;
    } else if (line() > 1) {
      state.CursorCol = Lines.Length(line() - 1) + 1;
      --state.CursorRow;
      RenewLineOnEntry();
    }
  }
  // 3.
  if (state.ColOffset < 0) state.ColOffset = 0;
  // 4. Right of the window.
  if (state.CursorCol > state.Cols) {
    state.ColOffset += state.CursorCol - state.Cols;
    state.CursorCol = state.Cols;
    state.RedrawNeeded = true;
  }
  // 5., 6. One row above or below the window scrolls it by one line.
  if (state.CursorRow < 1) {
    --state.TopOffset;
    state.CursorRow = 1;
    state.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  if (state.CursorRow > state.Rows) {
    ++state.TopOffset;
    state.CursorRow = state.Rows;
    state.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  // 7., 8. The window stays inside the store.
  if (state.TopOffset < 0) {
    state.TopOffset = 0;
    state.CursorRow = 1;
    state.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  if (state.TopOffset > maxLines - state.Rows) {
    state.TopOffset = std::max(maxLines - state.Rows, 0);
    state.RedrawNeeded = true;
    RenewLineOnEntry();
  }
  // Guards for what the steps above cannot fix alone (a window taller than the store, a
  // cursor several rows outside after an unusual command).
  state.CursorRow = std::clamp(state.CursorRow, 1, std::max(std::min(state.Rows, maxLines - state.TopOffset), 1));
  state.CursorCol = std::clamp(state.CursorCol, 1, std::max(state.Cols, 1));
  // 9., 10. Scroll bars.
  if (state.LastHScroll != state.ColOffset) {
    if (state.ColOffset < kHorizontalScrollMax) {
      ui_.SetHScroll(state.ColOffset, kHorizontalScrollMax, std::max(state.Cols - 1, 1));
      OnHScroll(state.ColOffset);
    } else {
      ShowMessage(kMessageLineTooLong, MsgIcon::Error, MsgButtons::Ok);
    }
  }
  if (state.LastVScroll != state.TopOffset) {
    ui_.SetVScroll(state.TopOffset, maxLines, std::max(state.Rows - 1, 1));
    OnVScroll(state.TopOffset);
  }
  // 11.-13.
  if (state.RedrawNeeded) RedrawText();
  UpdateStatus();
  ui_.FocusTextArea();
}

MsgAnswer Editor::ShowMessage(int k, MsgIcon icon, MsgButtons buttons) {
  return ui_.MessageBox(messages.Text(k), icon, buttons);
}

}  // namespace kaldor
