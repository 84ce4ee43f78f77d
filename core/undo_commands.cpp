#include "core/undo_commands.h"

#include "core/editor.h"

namespace kaldor::undo {

namespace {

void Finish(Editor& e, const EditView& view) {
  e.RestoreView(view);
  // Back at the text last saved or loaded, the text is no longer changed.
  e.state.Modified = !e.history().AtSavedPoint();
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
  e.SetTitle();
}

}  // namespace

void Undo(Editor& e) {
  if (auto view = e.history().Undo(e.state.Modified)) {
    Finish(e, *view);
  } else {
    e.Beep();
  }
}

void Redo(Editor& e) {
  if (auto view = e.history().Redo(e.state.Modified)) {
    Finish(e, *view);
  } else {
    e.Beep();
  }
}

}  // namespace kaldor::undo
