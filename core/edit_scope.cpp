/*
 * Implements the guards of core/edit_scope.h, each changing editor state on construction and
 * undoing or completing it on destruction. EditScope samples the line store's revision before
 * opening a history scope. On exit it sets Modified and RedrawNeeded before that scope closes.
 */
#include "core/edit_scope.h"

#include "core/editor.h"

namespace kaldor {

EditScope::EditScope(Editor& e, Snapshot snapshot) : e_(e), revision_(e.Lines.Revision()) {
  // Passing Modified lets the history mark this point as saved when the text is unmodified.
  e.history().OpenScope(e.View(), false, e.state.Modified);
  if (snapshot == Snapshot::CurrentLine) {
    e.state.LineBeforeEdit = e.CurrentLine();
    e.state.LineBeforeEditTaken = true;
    e.state.LineBeforeEditNumber = e.AbsLine();
  }
}

EditScope::~EditScope() {
  const bool changed = Changed() || markChanged_;
  if (changed || markModified_) e_.state.Modified = true;
  if (changed && !rowRedrawn_) e_.state.RedrawNeeded = true;
  // The outermost scope makes the undo step.
  e_.history().CloseScope(e_.View());
  // With nested scopes, only the outermost close refreshes the undo menus.
  if (!e_.history().InScope()) e_.RefreshUndoMenus();
}

bool EditScope::Changed() const { return e_.Lines.Revision() != revision_; }

void EditScope::RedrawRow() {
  e_.RedrawRow();
  rowRedrawn_ = true;
}

WaitShown::WaitShown(Editor& e) : e_(e) {
  e.screen.WaitShown = true;
  e.ui().ScreenChanged();
}

WaitShown::~WaitShown() {
  e_.screen.WaitShown = false;
  e_.ui().ScreenChanged();
}

BlinkPause::BlinkPause(Editor& e, Resume resume)
    : e_(e), restart_(resume == Resume::Always || e.ui().BlinkTimerRunning()) {
  e.HideCursorMark();
  e.ui().StopBlinkTimer();
}

BlinkPause::~BlinkPause() {
  if (restart_) e_.ui().StartBlinkTimer();
}

}  // namespace kaldor
