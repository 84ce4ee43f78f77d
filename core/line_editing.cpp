// Commands on whole lines and on the character next to the cursor: Enter, Backspace, Delete,
// delete line, undo change, restore line and Shift+Tab.
#include <cmath>

#include "core/edit_scope.h"
#include "core/editing_commands.h"
#include "core/editor.h"

namespace kaldor {
namespace editing {

namespace {
// Enter in overwrite mode on a table row: an empty row with the same vertical borders opens
// below it.
void TableRowOnEnter(Editor& e) {
  const int n = e.AbsLine();
  const std::string& line = e.CurrentLine();
  if (line.empty()) return;
  auto isBorder = [](char c) { return c == '\xB3' || c == '\xBA'; };  // │ and ║
  const size_t first = line.find_first_not_of(' ');
  if (!isBorder(line[first]) || !isBorder(line.back())) return;
  // The empty row keeps the plain vertical borders in their columns.
  std::string row(line.size(), ' ');
  for (size_t i = 0; i < line.size(); ++i) {
    if (isBorder(line[i])) row[i] = line[i];
  }
  e.Lines.InsertBlankLine(n);
  e.Lines.WriteLine(n + 1, row);
  e.state.LineOnEntry = e.Lines.Content(n + 1);
}
}  // namespace

void NewLine(Editor& e) {
  e.state.LastDirection = 0;
  const int n = e.AbsLine();
  if (n >= e.Lines.MaxLines()) return;
  EditScope scope(e);
  if (e.state.InsertMode) {
    const int p = e.AbsCol();
    const std::string line = e.CurrentLine();
    std::string tail = p <= static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(p - 1)) : "";
    e.Lines.InsertBlankLine(n);
    e.Lines.WriteLine(n + 1, tail);
    e.Lines.WriteLine(n, line.substr(0, std::min(line.size(), static_cast<size_t>(p - 1))));
    e.state.LineOnEntry = e.Lines.Content(n + 1);
    e.state.CursorCol = 1;
    e.state.ColOffset = 0;
  } else if (e.settings.FlexibleTables) {
    TableRowOnEnter(e);
  }
  // In overwrite mode Enter is otherwise a move down.
  ++e.state.CursorRow;
}

void DeleteLine(Editor& e) {
  e.state.LastDirection = 0;
  const int n = e.AbsLine();
  if (n > e.Lines.LastLine) return;
  EditScope scope(e);
  e.Lines.DeleteLine(n);
}

void UndoChange(Editor& e) {
  e.state.LastDirection = 0;
  // Before the first character edit there is nothing to put back: blanking the line instead
  // would destroy text. The copy belongs to its own line: on any other it would overwrite
  // that line with another's text.
  if (!e.state.LineBeforeEditTaken || e.state.LineBeforeEditNumber != e.AbsLine()) {
    e.Beep();
    return;
  }
  EditScope scope(e);
  e.SetCurrentLine(e.state.LineBeforeEdit);
  scope.RedrawRow();
}

void RestoreLine(Editor& e) {
  EditScope scope(e);
  e.SetCurrentLine(e.state.LineOnEntry);
  scope.RedrawRow();
}

void Backspace(Editor& e) {
  const int n = e.AbsLine();
  const int p = e.AbsCol();
  const std::string line = e.CurrentLine();
  EditScope scope(e, EditScope::Snapshot::CurrentLine);
  if (!e.state.InsertMode) {
    movement::Left(e);
    return;
  }
  if (p >= 2) {
    std::string edited = PadTo(line, p - 2);
    if (p <= static_cast<int>(line.size())) edited += line.substr(static_cast<size_t>(p - 1));
    e.SetCurrentLine(edited);
    --e.state.CursorCol;
    scope.MarkModified();
    scope.RedrawRow();
    return;
  }
  if (n == 1) return;
  const std::string above = e.Lines.Content(n - 1);
  std::string joined = above + line;
  if (static_cast<int>(joined.size()) > e.settings.MaxLineLen) {
    e.Beep();
    return;
  }
  e.state.CursorCol = static_cast<int>(above.size()) + 1 - e.state.ColOffset;
  if (e.state.CursorCol > e.state.Cols) {
    e.state.ColOffset = e.state.CursorCol - e.state.Cols;
    e.state.CursorCol = e.state.Cols;
  }
  e.Lines.WriteLine(n - 1, joined);
  e.Lines.DeleteLine(n);
  --e.state.CursorRow;
  e.state.LineOnEntry = e.Lines.Content(n - 1);
}

void DeleteChar(Editor& e) {
  if (!e.state.InsertMode) return;
  const int n = e.AbsLine();
  const int p = e.AbsCol();
  const std::string line = e.CurrentLine();
  EditScope scope(e, EditScope::Snapshot::CurrentLine);
  scope.MarkModified();
  if (p > static_cast<int>(line.size())) {
    if (n >= e.Lines.MaxLines()) return;
    std::string joined = PadTo(line, p - 1) + e.Lines.Content(n + 1);
    if (static_cast<int>(joined.size()) > e.settings.MaxLineLen) {
      e.Beep();
      return;
    }
    if (n < e.Lines.LastLine) {
      e.SetCurrentLine(joined);
      e.Lines.DeleteLine(n + 1);
    }
    return;
  }
  std::string edited = line.substr(0, static_cast<size_t>(p - 1)) + line.substr(static_cast<size_t>(p));
  e.SetCurrentLine(edited);
  scope.RedrawRow();
}

void NextTabStop(Editor& e) {
  const int p = e.AbsCol();
  const double step = e.settings.TabStep > 0 ? e.settings.TabStep : 5;
  const double next = (std::floor((p - 1) / step) + 1) * step + 1;
  // Fractional steps round to the nearest column, halves to even.
  const int distance = static_cast<int>(std::nearbyint(next - p));
  if (e.state.InsertMode) {
    if (distance <= 0) return;
    TypeText(e, std::string(static_cast<size_t>(distance), ' '));
  } else {
    e.state.CursorCol += distance;
  }
}

}  // namespace editing
}  // namespace kaldor
