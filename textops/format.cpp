#include "textops/format.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/object_names.h"
#include "textops/reflow.h"
#include "textops/textops_state.h"

namespace kaldor::textops {
namespace {

// Puts the cursor on line `line` (its column stays), scrolling by whole windows when the line
// is below the window.
void MoveCursorToLine(Editor& e, int line) {
  EditorState& s = e.state;
  const int rows = std::max(s.Rows, 1);
  int row = line - s.TopOffset;
  if (row > rows) {
    const int top = (line - 1) / rows * rows;
    // The window never starts below MaxLines - Rows, so the cursor row follows the clamped top.
    s.TopOffset = std::clamp(top, 0, std::max(e.Lines.MaxLines() - rows, 0));
    row = line - s.TopOffset;
  }
  s.CursorRow = row;
  e.RenewLineOnEntry();
}

void FormatAtCursor(Editor& e, FormatMode mode) {
  EditScope scope(e);
  scope.MarkChanged();  // a format marks the text changed even when it was already formatted
  LineStore& lines = e.Lines;
  const int maxLines = lines.MaxLines();
  const int first = std::clamp(e.AbsLine(), 1, maxLines);
  const int last =
      ParagraphEnd([&](int n) -> const std::string& { return lines.Content(n); }, first, maxLines);

  ParagraphSave& saved = textops::State(e).paragraph;
  saved.SavedParagraph.clear();
  for (int n = first; n <= last; ++n) saved.SavedParagraph.push_back(lines.Content(n));
  saved.ParagraphFirst = first;
  saved.ParagraphLast = last;

  // Room: the slots below the last line that holds text.
  int used = std::min(lines.LastLine, maxLines);
  while (used > 0 && lines.Content(used).empty()) --used;
  ParagraphFormat result = FormatParagraph(saved.SavedParagraph, first, maxLines,
                                           e.settings.MaxLineLen, maxLines - used, mode);
  saved.LinesAdded = static_cast<int>(result.lines.size()) - result.consumed;
  lines.ReplaceLines(first, result.consumed, std::move(result.lines));
  saved.FormatEnd = result.formatEnd;
  saved.Revision = lines.Revision();
  saved.Saved = true;
  e.ui().SetMenuEnabled(object_names::menu::kRestoreParagraph, true);
  if (result.storeFull) e.Beep();

  MoveCursorToLine(e, result.formatEnd);
  e.state.RedrawNeeded = true;
}

bool Confirmed(Editor& e) {
  return e.ShowMessage(MessageId::AreYouSure, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}


}  // namespace

void FullFormat(Editor& e) { FormatAtCursor(e, FormatMode::Full); }
void FormatNoDoubleSpaces(Editor& e) { FormatAtCursor(e, FormatMode::Collapse); }
void AlignAsIs(Editor& e) { FormatAtCursor(e, FormatMode::AlignAsIs); }

void RestoreParagraph(Editor& e) {
  ParagraphSave& saved = textops::State(e).paragraph;
  const bool usable = saved.Saved && saved.Revision == e.Lines.Revision();
  if (!usable) {
    // The text changed since the format: the saved lines no longer belong where they were.
    e.Beep();
  } else {
    EditScope scope(e);
    scope.MarkChanged();
    const int count = saved.ParagraphLast - saved.ParagraphFirst + 1 + saved.LinesAdded;
    e.Lines.ReplaceLines(saved.ParagraphFirst, count, std::move(saved.SavedParagraph));
    e.RenewLineOnEntry();
    e.state.RedrawNeeded = true;
  }
  saved.SavedParagraph.clear();
  saved.Saved = false;
  e.ui().SetMenuEnabled(object_names::menu::kRestoreParagraph, false);
  e.Settle();
}

void DeleteEmptyLines(Editor& e) {
  if (!Confirmed(e)) return;
  e.state.LastDirection = 0;
  EditScope scope(e);
  LineStore& lines = e.Lines;
  const int last = std::min(lines.LastLine, lines.MaxLines());
  int empty = 0;
  for (int n = 1; n <= last; ++n) empty += lines.Content(n).empty() ? 1 : 0;
  if (empty == 0) return;
  std::vector<std::string> kept;
  kept.reserve(static_cast<size_t>(last - empty));
  for (int n = 1; n <= last; ++n)
    if (!lines.Content(n).empty()) kept.push_back(lines.Content(n));
  lines.ReplaceLines(1, last, std::move(kept));
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
}

void DeleteDoubleSpaces(Editor& e) {
  if (!Confirmed(e)) return;
  EditScope scope(e);
  scope.MarkChanged();  // also when no line held a double space
  LineStore& lines = e.Lines;
  const int last = std::min(lines.LastLine, lines.MaxLines());
  for (int n = 1; n <= last; ++n) lines.EditLine(n, [](std::string& s) { return CollapseSpaces(s); });
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
}

}  // namespace kaldor::textops
