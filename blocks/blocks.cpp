/*
 * Command handlers for marking the block, moving it through the own buffer and the system
 * clipboard, and turning mouse drags into a block. Marking only sets the corners in e.block
 * through MakeCorner and asks for a redraw. Copy fills e.buffer from the block, while delete and
 * paste change lines inside an EditScope. When settings.UseOwnBuffer is off, Copy, Cut, Remember
 * line and Paste also pass the buffer through the clipboard. Mouse presses, moves and releases
 * feed the drag state in e.drag, and a release that yields a drag sets both corners.
 */
#include "blocks/blocks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/block_text.h"
#include "blocks/clipboard_text.h"
#include "blocks/mouse_drag.h"
#include "core/edit_scope.h"
#include "core/object_names.h"

namespace kaldor::blocks {

namespace {

// Paste accepts no buffer line longer than this.
constexpr int kLongestPastedLine = 1024;

void ShowBadBlock(Editor& e) { e.ShowMessage(MessageId::BadBlock, MsgIcon::Error, MsgButtons::Ok); }

// Any status but Ok gives false; a status not listed gives false with no message.
bool ReportClipboard(Editor& e, ClipboardStatus status) {
  switch (status) {
    case ClipboardStatus::Ok:
      return true;
    case ClipboardStatus::NoText:
      e.ShowMessage(MessageId::ClipboardEmpty, MsgIcon::Information, MsgButtons::Ok);
      return false;
    case ClipboardStatus::Busy:
      e.ShowMessage(MessageId::ClipboardBusy, MsgIcon::Warning, MsgButtons::Ok);
      return false;
  }
  return false;
}

// Columns are counted inclusively, so 3..7 gives 5; an inverted rectangle gives 0 or less.
int BlockWidth(const Editor& e) { return e.block.BlockEnd.Column - e.block.BlockStart.Column + 1; }

MouseGeometry Geometry(const Editor& e) {
  MouseGeometry g;
  g.CharWidth = e.state.CharWidth;
  g.CharHeight = e.state.CharHeight;
  g.Rows = e.state.Rows;
  g.Cols = e.state.Cols;
  // LinesLeft is the number of store lines from the window's top offset to the end of the store.
  g.LinesLeft = e.Lines.MaxLines() - e.state.TopOffset;
  return g;
}

}  // namespace

// --- Helpers --------------------------------------------------------------------------------

bool IsBlockValid(const Editor& e) {
  return kaldor::IsBlockValid(e.block.BlockStart, e.block.BlockEnd, e.block.BlockHorizontal);
}

bool IsBlockSetAndVisible(const Editor& e) {
  // Only set and shown are checked; validity is left to the command, and Position 0 means the
  // corner is not set.
  return e.block.BlockStart.Position != 0 && e.block.BlockEnd.Position != 0 && e.block.BlockVisible;
}

// The first line is clamped to 1..MaxLines and the last to 0..MaxLines, so an unset end gives an
// empty range.
int BlockFirstLine(const Editor& e) { return std::clamp(e.block.BlockStart.Line, 1, e.Lines.MaxLines()); }

int BlockLastLine(const Editor& e) { return std::clamp(e.block.BlockEnd.Line, 0, e.Lines.MaxLines()); }

std::string BlockPart(const Editor& e, int n) {
  if (e.block.BlockHorizontal) return e.Lines.Content(n);
  return CopyColumns(e.Lines.Content(n), e.block.BlockStart.Column, BlockWidth(e));
}

void ReplaceBlockPart(Editor& e, int n, std::string_view text) {
  if (e.block.BlockHorizontal) {
    e.Lines.WriteLine(n, text);
    return;
  }
  const int width = BlockWidth(e);
  // An inverted rectangle replaces nothing.
  if (width <= 0) return;
  std::string part(text.substr(0, std::min(text.size(), static_cast<size_t>(width))));
  part.resize(static_cast<size_t>(width), ' ');
  std::string out;
  // This is an overwrite paste of exactly the block's width; if it does not fit the slot, the line
  // stays as it was.
  if (PasteColumns(e.Lines.Content(n), e.block.BlockStart.Column, part, false, width, out))
    e.Lines.TakeLine(n, std::move(out));
}

void SetBlockStart(Editor& e, int line, int column) {
  // Position is computed from MaxLineLen at the moment the corner is set.
  e.block.BlockStart = MakeCorner(line, column, e.settings.MaxLineLen);
}

void SetBlockEnd(Editor& e, int line, int column) {
  e.block.BlockEnd = MakeCorner(line, column, e.settings.MaxLineLen);
}

// --- Block marking --------------------------------------------------------------------------

void MarkBlockStart(Editor& e) {
  SetBlockStart(e, e.AbsLine(), e.AbsCol());
  e.state.RedrawNeeded = true;
}

void MarkBlockEnd(Editor& e) {
  SetBlockEnd(e, e.AbsLine(), e.AbsCol());
  e.state.RedrawNeeded = true;
}

void SelectAll(Editor& e) {
  SetBlockStart(e, 1, 1);
  // The shape is left as it is; the end corner takes the text's last line and column MaxLineLen.
  SetBlockEnd(e, e.Lines.LastLine, e.settings.MaxLineLen);
  e.state.RedrawNeeded = true;
}

void ToggleBlockShape(Editor& e) {
  e.block.BlockHorizontal = !e.block.BlockHorizontal;
  // The marks on screen change only when the block is shown.
  if (e.block.BlockVisible) e.state.RedrawNeeded = true;
}

void ToggleBlockVisible(Editor& e) {
  e.block.BlockVisible = !e.block.BlockVisible;
  e.state.RedrawNeeded = true;
}

void UnmarkBlock(Editor& e) {
  e.ClearBlockMarks();
  e.RedrawText();
}

// --- Own buffer -----------------------------------------------------------------------------

bool CopyBlockToBuffer(Editor& e) {
  if (!IsBlockValid(e)) {
    ShowBadBlock(e);
    return false;
  }
  const int first = BlockFirstLine(e);
  const int last = BlockLastLine(e);
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(std::max(last - first + 1, 0)));
  if (e.block.BlockHorizontal) {
    for (int n = first; n <= last; ++n) lines.push_back(e.Lines.Content(n));
    // A horizontal buffer is as wide as the whole slot.
    e.buffer.BufferWidth = kSlotWidth;
  } else {
    const int width = BlockWidth(e);
    for (int n = first; n <= last; ++n)
      lines.push_back(CopyColumns(e.Lines.Content(n), e.block.BlockStart.Column, width));
    // A vertical buffer keeps the block's width, which an overwrite paste uses to limit how much
    // of each line it writes.
    e.buffer.BufferWidth = width;
  }
  e.buffer.BufferLines = std::move(lines);
  return true;
}

bool DeleteBlockFromText(Editor& e) {
  if (!IsBlockValid(e)) {
    ShowBadBlock(e);
    return false;
  }
  EditScope scope(e);
  const int first = BlockFirstLine(e);
  const int last = BlockLastLine(e);
  if (e.block.BlockHorizontal) {
    e.Lines.DeleteLines(first, last - first + 1);
    // The cursor's line may now hold other text.
    e.RenewLineOnEntry();
  } else {
    const int startCol = e.block.BlockStart.Column;
    const int endCol = e.block.BlockEnd.Column;
    // Below LastLine every line is blank: nothing to take out there.
    const int lastWithText = std::min(last, e.Lines.LastLine);
    for (int n = first; n <= lastWithText; ++n)
      e.Lines.TakeLine(n, DeleteColumns(e.Lines.Content(n), startCol, endCol, e.state.InsertMode));
  }
  scope.MarkChanged();
  // The marks are cleared after every deletion, of either shape.
  e.ClearBlockMarks();
  return true;
}

bool PasteBuffer(Editor& e) {
  const OwnBuffer& buffer = e.buffer;
  const int n = buffer.BufferLineCount();
  const int at = e.AbsLine();
  const int col = e.AbsCol();
  const int maxLines = e.Lines.MaxLines();
  // An empty buffer, or one that would reach the last slot, is refused with a beep before any
  // check of line lengths.
  if (n == 0 || static_cast<long long>(at) + n >= maxLines) {
    e.Beep();
    return false;
  }
  for (const std::string& line : buffer.BufferLines) {
    // Every buffer line is checked before any change, so one long line refuses the whole paste.
    if (static_cast<int>(line.size()) > kLongestPastedLine) {
      e.ShowMessage(MessageId::BufferLineTooLong, MsgIcon::Error, MsgButtons::Ok);
      return false;
    }
  }
  if (!e.block.BlockHorizontal) {
    // Every target line is made first: a paste that does not fit changes nothing.
    std::vector<std::string> made(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      if (!PasteColumns(e.Lines.Content(at + i), col, buffer.BufferLines[static_cast<size_t>(i)],
                        e.state.InsertMode, buffer.BufferWidth, made[static_cast<size_t>(i)])) {
        e.Beep();
        return false;
      }
    }
    EditScope scope(e);
    for (int i = 0; i < n; ++i) e.Lines.TakeLine(at + i, std::move(made[static_cast<size_t>(i)]));
    // LastLine is raised to at + n, but no further than maxLines, when it was lower: at 8, n 3 and
    // LastLine 5 give 11.
    e.Lines.LastLine = std::max(e.Lines.LastLine, std::min(at + n, maxLines));
    scope.MarkChanged();
    return true;
  }
  // The computed LastLine is used here only as a test for refusal.
  if (LastLineAfterLinePaste(at, n, e.Lines.LastLine, maxLines) < 0) {
    e.Beep();
    return false;
  }
  EditScope scope(e);
  e.Lines.InsertLines(at, buffer.BufferLines);
  // The lines moved down, so the cursor's line may now hold other text.
  e.RenewLineOnEntry();
  scope.MarkChanged();
  return true;
}

void CopyBlock(Editor& e) {
  // In clipboard mode the block goes on to the clipboard, but only after the buffer was filled.
  if (CopyBlockToBuffer(e) && !e.settings.UseOwnBuffer) SendBufferToClipboard(e);
}

void CutBlock(Editor& e) {
  if (!IsBlockSetAndVisible(e)) {
    e.Beep();
    return;
  }
  if (!CopyBlockToBuffer(e)) return;
  // If the clipboard refuses the block, the cut stops before the delete, so the text stays.
  if (!e.settings.UseOwnBuffer && !SendBufferToClipboard(e)) return;
  DeleteBlockFromText(e);
}

void PasteBlock(Editor& e) {
  // In clipboard mode the clipboard is loaded into the buffer first; if that fails, nothing is
  // pasted.
  if (!e.settings.UseOwnBuffer && !TakeClipboardIntoBuffer(e)) return;
  PasteBuffer(e);
}

void DeleteBlock(Editor& e) {
  if (!IsBlockSetAndVisible(e)) {
    e.Beep();
    return;
  }
  DeleteBlockFromText(e);
}

void RememberLine(Editor& e) {
  const int line = e.AbsLine();
  SetBlockStart(e, line, 1);
  // The shape is not changed, so with a vertical block setting this copies a rectangle 2048
  // columns wide.
  SetBlockEnd(e, line, kSlotWidth);
  e.state.RedrawNeeded = true;
  if (CopyBlockToBuffer(e) && !e.settings.UseOwnBuffer) SendBufferToClipboard(e);
}

void ClearOwnBuffer(Editor& e) {
  e.buffer.BufferLines.clear();
  e.ClearBlockMarks();
  e.RedrawText();
}

// --- System clipboard -----------------------------------------------------------------------

bool SendBufferToClipboard(Editor& e) {
  if (e.buffer.BufferLineCount() < 1) return true;
  // The current block shape, not the shape the buffer was copied with, decides how the lines are
  // written to the clipboard.
  const std::u16string text = LinesToClipboardText(e.buffer.BufferLines, e.block.BlockHorizontal);
  return ReportClipboard(e, e.ui().PutClipboardText(text));
}

bool TakeClipboardIntoBuffer(Editor& e) {
  std::u16string text;
  ClipboardStatus status = e.ui().GetClipboardText(text);
  // An empty clipboard text is reported the same way as no text.
  if (status == ClipboardStatus::Ok && text.empty()) status = ClipboardStatus::NoText;
  if (!ReportClipboard(e, status)) return false;
  int width = 0;
  // The width comes from the clipboard conversion and replaces the buffer's old width.
  e.buffer.BufferLines = ClipboardTextToLines(text, width);
  e.buffer.BufferWidth = width;
  return true;
}

void BufferToClipboard(Editor& e) {
  // In clipboard mode the copy commands already send the buffer, so this command works only with
  // the own buffer.
  if (e.settings.UseOwnBuffer) SendBufferToClipboard(e);
}

void ClipboardToBuffer(Editor& e) {
  if (e.settings.UseOwnBuffer) TakeClipboardIntoBuffer(e);
}

void ClearClipboard(Editor& e) {
  // In clipboard mode the buffer is emptied as well; the clipboard is cleared in both modes.
  if (!e.settings.UseOwnBuffer) {
    e.buffer.BufferLines.clear();
    e.ClearBlockMarks();
    e.RedrawText();
  }
  ReportClipboard(e, e.ui().ClearClipboard());
}

// --- Mouse ----------------------------------------------------------------------------------

void MouseDown(Editor& e, MouseButton button, double x, double y) {
  // The right button opens the edit menu at the pointer and leaves the cursor where it is.
  if (button == MouseButton::Right) {
    e.ui().PopupMenu(object_names::menu::kEditMenu, x, y);
    return;
  }
  if (button != MouseButton::Left) return;
  const int lineBefore = e.AbsLine();
  // The cursor moves to the window cell under the press.
  const WindowCell cell = PressCell(x, y, Geometry(e));
  e.state.CursorRow = cell.Row;
  e.state.CursorCol = cell.Col;
  e.state.LastDirection = 0;
  // The line is renewed only when the press moved the cursor to another line.
  if (e.AbsLine() != lineBefore) e.RenewLineOnEntry();
  // The drag starts from the cursor's absolute line and column.
  DragPress(e.drag, e.AbsLine(), e.AbsCol());
  e.HideCursorMark();
  e.UpdateStatus();
}

void MouseMove(Editor& e, bool leftOnly, double x, double y) {
  if (!leftOnly) return;
  const WindowCell cell = PointerCell(x, y, Geometry(e));
  // The window cell plus the scroll offsets gives the absolute line and column.
  DragMove(e.drag, e.state.TopOffset + cell.Row, e.state.ColOffset + cell.Col);
}

void MouseUp(Editor& e, MouseButton button, double x, double y) {
  (void)x, (void)y;
  if (button != MouseButton::Left) return;
  int startLine = 0, startCol = 0, endLine = 0, endCol = 0;
  // A release that yields no drag leaves the block as it was.
  if (!DragRelease(e.drag, startLine, startCol, endLine, endCol)) return;
  SetBlockStart(e, startLine, startCol);
  SetBlockEnd(e, endLine, endCol);
  // The block is shown only when both new corners have a positive Position.
  if (e.block.BlockStart.Position > 0 && e.block.BlockEnd.Position > 0) {
    e.block.BlockVisible = true;
    e.RedrawText();
  }
}

}  // namespace kaldor::blocks
