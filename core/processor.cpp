// The command processor: picks the command by its input's code, runs it with that input, and
// always ends with the same closing sequence that brings the cursor and the window back into range.
#include <algorithm>

#include "core/editing_commands.h"
#include "core/editor.h"
#include "core/object_names.h"

namespace kaldor {

namespace menu = object_names::menu;

void Editor::Run(const CommandInput& input) {
  const int code = input.code;
  const bool character = input.kind == CmdKind::Character;
  // Whatever the command changes is one step of the undo history.
  const bool typing = character && code >= 32 && code < 256 && commands_.Find(code, CmdKind::Character) == nullptr;
  history_.CommandStarted(View(), typing, state.Modified);
  if (code > 0 && code < 256) {
    if (character) {
      // A one-character key is a command when the table lists it; otherwise control
      // characters beep and everything else is typed.
      if (const CommandEntry* entry = commands_.Find(code, CmdKind::Character)) {
        if (entry->handler && state.ReadOnly && entry->use == TextUse::Changes) {
          RefuseChange();
        } else if (entry->handler) {
          entry->handler(*this, input);
        } else {
          Beep();  // a command that arrives with a later feature
        }
      } else if (code < 32) {
        Beep();
      } else if (state.ReadOnly) {
        RefuseChange();
      } else {
        editing::TypeCharacter(*this, input);
      }
    } else {
      state.LastDirection = 0;
      const CommandEntry* entry = commands_.Find(code, CmdKind::Extended);
      if (entry != nullptr && entry->handler && state.ReadOnly && entry->use == TextUse::Changes) {
        RefuseChange();
      } else if (entry != nullptr && entry->handler) {
        entry->handler(*this, input);
      } else {
        Beep();
      }
    }
  } else if (code >= 256) {
    Beep();
  }
  ClosingSequence();
  history_.CommandEnded(View());
  RefreshUndoMenus();
}

void Editor::ClosingSequence() {
  KeepCursorInWindow();
  SyncScrollBars();
  // Redraw if asked, refresh the status bar and give the text area the focus.
  if (state.RedrawNeeded) RedrawText();
  // The title's "*" follows the changed mark at once, not only at a full redraw.
  SetTitle();
  UpdateStatus();
  ui_.FocusTextArea();
}

void Editor::KeepCursorInWindow() {
  const int maxLines = Lines.MaxLines();
  auto line = [this] { return AbsLine(); };
  // Past the line limit the cursor goes back to the window's first column.
  if (line() >= 1 && AbsCol() > settings.MaxLineLen + 1) state.CursorCol = 1;
  // Left of the window: scroll one column back, or go to the end of the line above.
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
  // The window never starts left of column one.
  if (state.ColOffset < 0) state.ColOffset = 0;
  // Right of the window: scroll so that the cursor is in the last column.
  if (state.CursorCol > state.Cols) {
    state.ColOffset += state.CursorCol - state.Cols;
    state.CursorCol = state.Cols;
    state.RedrawNeeded = true;
  }
  // One row above or below the window scrolls it by one line.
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
  // The window stays inside the store.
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
}

void Editor::SyncScrollBars() {
  const int maxLines = Lines.MaxLines();
  // The scroll bars follow the window; past the horizontal bar's range the line is too long.
  if (state.LastHScroll != state.ColOffset) {
    if (state.ColOffset < kHorizontalScrollMax) {
      ui_.SetHScroll(state.ColOffset, kHorizontalScrollMax, std::max(state.Cols - 1, 1));
      OnHScroll(state.ColOffset);
    } else {
      ShowMessage(MessageId::LineTooLong, MsgIcon::Error, MsgButtons::Ok);
    }
  }
  if (state.LastVScroll != state.TopOffset) {
    ui_.SetVScroll(state.TopOffset, maxLines, std::max(state.Rows - 1, 1));
    OnVScroll(state.TopOffset);
  }
}

EditView Editor::View() const {
  return EditView{state.CursorRow, state.CursorCol, state.TopOffset, state.ColOffset, block};
}

void Editor::RestoreView(const EditView& view) {
  state.CursorRow = view.CursorRow;
  state.CursorCol = view.CursorCol;
  state.TopOffset = view.TopOffset;
  state.ColOffset = view.ColOffset;
  block = view.block;
}

void Editor::RefreshUndoMenus() {
  ui_.SetMenuEnabled(menu::kUndo, history_.CanUndo());
  ui_.SetMenuEnabled(menu::kRedo, history_.CanRedo());
}

void Editor::RefuseChange() {
  screen.Status.Note = ReadOnlyNote(InterfaceLanguage);
  ui_.ScreenChanged();
}

MsgAnswer Editor::ShowMessage(MessageId id, MsgIcon icon, MsgButtons buttons) {
  return ui_.MessageBox(messages.Text(id), icon, buttons);
}

}  // namespace kaldor
