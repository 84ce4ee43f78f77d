// Commands on whole lines and on the character next to the cursor: Enter, Backspace, Delete,
// delete line, undo change, restore line and Shift+Tab.
#include <cmath>

#include "core/edit_scope.h"
#include "core/editor.h"

namespace kaldor {

void Editor::Enter() {
  state.LastDirection = 0;
  const int n = AbsLine();
  if (n >= Lines.MaxLines()) return;
  EditScope scope(*this);
  if (state.InsertMode) {
    const int p = AbsCol();
    const std::string line = CurrentLine();
    std::string tail = p <= static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(p - 1)) : "";
    Lines.InsertBlankLine(n);
    Lines.WriteLine(n + 1, tail);
    Lines.WriteLine(n, line.substr(0, std::min(line.size(), static_cast<size_t>(p - 1))));
    state.LineOnEntry = Lines.Content(n + 1);
    state.CursorCol = 1;
    state.ColOffset = 0;
  } else if (settings.FlexibleTables) {
    TableRowOnEnter();
  }
  // In overwrite mode Enter is otherwise a move down.
  ++state.CursorRow;
}

void Editor::TableRowOnEnter() {
  const int n = AbsLine();
  const std::string& line = CurrentLine();
  if (line.empty()) return;
  auto isBorder = [](char c) { return c == '\xB3' || c == '\xBA'; };  // │ and ║
  const size_t first = line.find_first_not_of(' ');
  if (!isBorder(line[first]) || !isBorder(line.back())) return;
  // The empty row keeps the plain vertical borders in their columns.
  std::string row(line.size(), ' ');
  for (size_t i = 0; i < line.size(); ++i) {
    if (isBorder(line[i])) row[i] = line[i];
  }
  Lines.InsertBlankLine(n);
  Lines.WriteLine(n + 1, row);
  state.LineOnEntry = Lines.Content(n + 1);
}

void Editor::DeleteCurrentLine() {
  state.LastDirection = 0;
  const int n = AbsLine();
  if (n > Lines.LastLine) return;
  EditScope scope(*this);
  Lines.DeleteLine(n - 1);
}

void Editor::UndoChange() {
  state.LastDirection = 0;
  // Before the first character edit there is nothing to put back: blanking the line instead
  // would destroy text.
  if (!state.LineBeforeEditTaken) {
    Beep();
    return;
  }
  EditScope scope(*this);
  SetCurrentLine(state.LineBeforeEdit);
  scope.RedrawRow();
}

void Editor::RestoreLine() {
  EditScope scope(*this);
  SetCurrentLine(state.LineOnEntry);
  scope.RedrawRow();
}

void Editor::Backspace() {
  const int n = AbsLine();
  const int p = AbsCol();
  const std::string line = CurrentLine();
  EditScope scope(*this, EditScope::Snapshot::CurrentLine);
  if (!state.InsertMode) {
    MoveLeft();
    return;
  }
  if (p >= 2) {
    std::string edited = PadTo(line, p - 2);
    if (p <= static_cast<int>(line.size())) edited += line.substr(static_cast<size_t>(p - 1));
    SetCurrentLine(edited);
    --state.CursorCol;
    scope.MarkModified();
    scope.RedrawRow();
    return;
  }
  if (n == 1) return;
  const std::string above = Lines.Content(n - 1);
  std::string joined = above + line;
  if (static_cast<int>(joined.size()) > settings.MaxLineLen) {
    Beep();
    return;
  }
  state.CursorCol = static_cast<int>(above.size()) + 1 - state.ColOffset;
  if (state.CursorCol > state.Cols) {
    state.ColOffset = state.CursorCol - state.Cols;
    state.CursorCol = state.Cols;
  }
  Lines.WriteLine(n - 1, joined);
  Lines.DeleteLine(n - 1);
  --state.CursorRow;
  state.LineOnEntry = Lines.Content(n - 1);
}

void Editor::DeleteAtCursor() {
  if (!state.InsertMode) return;
  const int n = AbsLine();
  const int p = AbsCol();
  const std::string line = CurrentLine();
  EditScope scope(*this, EditScope::Snapshot::CurrentLine);
  scope.MarkModified();
  if (p > static_cast<int>(line.size())) {
    if (n >= Lines.MaxLines()) return;
    std::string joined = PadTo(line, p - 1) + Lines.Content(n + 1);
    if (static_cast<int>(joined.size()) > settings.MaxLineLen) {
      Beep();
      return;
    }
    if (n < Lines.LastLine) {
      SetCurrentLine(joined);
      Lines.DeleteLine(n);
    }
    return;
  }
  std::string edited = line.substr(0, static_cast<size_t>(p - 1)) + line.substr(static_cast<size_t>(p));
  SetCurrentLine(edited);
  scope.RedrawRow();
}

void Editor::ShiftTab() {
  const int p = AbsCol();
  const double step = settings.TabStep > 0 ? settings.TabStep : 5;
  const double next = (std::floor((p - 1) / step) + 1) * step + 1;
  // Fractional steps round to the nearest column, halves to even.
  const int distance = static_cast<int>(std::nearbyint(next - p));
  if (state.InsertMode) {
    if (distance <= 0) return;
    state.Key = std::string(static_cast<size_t>(distance), ' ');
    InsertOrOverwriteKey();
  } else {
    state.CursorCol += distance;
  }
}

}  // namespace kaldor
