/*
 * Handlers that sum, average, sort and recase the marked block. Arithmetic and Sort first pass
 * VisibleVerticalBlock, then read the block's lines through Range. Arithmetic types its result
 * through the editing path, while Sort and ConvertCase rewrite lines inside an EditScope. Sort
 * stores the lines it replaced, their first line and the text's LastLine in BlocksState and
 * enables the Undo sort menu item; UndoSort writes those lines back, and it and ForgetSort empty
 * that state and disable the item.
 */
#include "blocks/block_operations.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "blocks/arithmetic.h"
#include "blocks/blocks.h"
#include "blocks/blocks_state.h"
#include "blocks/case_convert.h"
#include "blocks/sort.h"
#include "core/editing_commands.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/object_names.h"

namespace kaldor::blocks {

namespace {

// The block as the commands read it: lines first..last (cut to the store), columns
// left..right.
struct BlockRange {
  // first and last are clamped to the store by BlockFirstLine and BlockLastLine; left and right
  // are the corners' columns as set.
  int first = 0, last = 0, left = 0, right = 0;
};

bool BlockValid(const Editor& e) { return IsBlockValid(e); }

BlockRange Range(const Editor& e) {
  BlockRange r;
  r.first = BlockFirstLine(e);
  r.last = BlockLastLine(e);
  r.left = e.block.BlockStart.Column;
  r.right = e.block.BlockEnd.Column;
  return r;
}

// The checks of the commands that need a visible vertical block; false after the message.
bool VisibleVerticalBlock(Editor& e) {
  // Shape and visibility are checked before validity, so a hidden or horizontal block gets this
  // message even when its corners are bad. BlinkPause pauses blinking while the message box is
  // open and resumes it if it was running.
  if (!e.block.BlockVisible || e.block.BlockHorizontal) {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    e.ShowMessage(MessageId::VisibleVerticalBlockOnly, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  if (!BlockValid(e)) {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    e.ShowMessage(MessageId::BadBlock, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  return true;
}

void Arithmetic(Editor& e, bool average) {
  // A refused command types nothing: the handler returns without reaching the typing path.
  if (!VisibleVerticalBlock(e)) return;
  const BlockRange r = Range(e);
  std::vector<std::string> cells;
  // The max with 0 keeps a negative line count from reaching reserve as a huge size.
  cells.reserve(static_cast<size_t>(std::max(r.last - r.first + 1, 0)));
  // Each cell is exactly right - left + 1 columns wide, clipped to the slot, so a line shorter
  // than the block gives a blank cell, which counts as 0.
  for (int n = r.first; n <= r.last; ++n) cells.push_back(BlockCellText(e.Lines.Content(n), r.left, r.right));
  const std::optional<std::string> result = BlockArithmetic(cells, average);
  if (!result) {
    // A value or the result too large to write: nothing is typed.
    e.Beep();
    return;
  }
  editing::TypeText(e, *result);
}

void Sort(Editor& e, bool descending) {
  if (!VisibleVerticalBlock(e)) return;
  const BlockRange r = Range(e);
  // The scope is opened before any line is read or replaced, so the whole sort becomes one change.
  EditScope scope(e);
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(r.last - r.first + 1));
  for (int n = r.first; n <= r.last; ++n) lines.push_back(e.Lines.Content(n));
  BlocksState& state = State(e);
  // The original lines, their first line and LastLine are saved before sorting; UndoSort writes
  // them back from SortUndoFirstLine and trims LastLine back to the saved value.
  state.SortUndoLines = lines;
  state.SortUndoFirstLine = r.first;
  state.SortUndoLastLine = e.Lines.LastLine;
  // Whole lines move; only the columns left..right decide their order.
  std::vector<std::string> sorted = SortLinesByColumns(std::move(lines), r.left, r.right, descending);
  for (size_t i = 0; i < sorted.size(); ++i) e.Lines.TakeLine(r.first + static_cast<int>(i), std::move(sorted[i]));
  // A sort counts as a change even when the order stays.
  scope.MarkChanged();
  e.ui().SetMenuEnabled(object_names::menu::kUndoSort, true);
}

}  // namespace

void SumBlock(Editor& e) { Arithmetic(e, false); }
void AverageBlock(Editor& e) { Arithmetic(e, true); }
void SortDescending(Editor& e) { Sort(e, true); }
void SortAscending(Editor& e) { Sort(e, false); }

// SortUndoFirstLine 0 is the mark UndoSort reads as nothing to undo.
void ForgetSort(Editor& e) {
  BlocksState& state = State(e);
  state.SortUndoLines.clear();
  state.SortUndoFirstLine = 0;
  e.ui().SetMenuEnabled(object_names::menu::kUndoSort, false);
}

void UndoSort(Editor& e) {
  BlocksState& state = State(e);
  // With nothing saved, the command does nothing and leaves the menu item as it is.
  if (state.SortUndoFirstLine < 1) return;
  {
    EditScope scope(e);
    const int first = state.SortUndoFirstLine;
    const int maxLines = e.Lines.MaxLines();
    // Restoring stops at MaxLines, so saved lines never write past the store.
    for (size_t i = 0; i < state.SortUndoLines.size() && first + static_cast<int>(i) <= maxLines; ++i) {
      e.Lines.TakeLine(first + static_cast<int>(i), std::move(state.SortUndoLines[i]));
    }
    // Text the sort moved down is back up: the text ends where it ended before, unless it
    // now reaches further.
    while (e.Lines.LastLine > state.SortUndoLastLine && e.Lines.Length(e.Lines.LastLine) == 0) --e.Lines.LastLine;
    scope.MarkChanged();
  }
  state.SortUndoLines.clear();
  state.SortUndoFirstLine = 0;
  e.ui().SetMenuEnabled(object_names::menu::kUndoSort, false);
  // Many lines may have changed, so the whole text is redrawn.
  e.RedrawText();
}

void ConvertCase(Editor& e) {
  // Unlike sort and arithmetic, any visible valid block is accepted, horizontal or vertical.
  if (!BlockValid(e) || !e.block.BlockVisible) {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    e.ShowMessage(MessageId::VisibleBlockOnly, MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  int choice;
  {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    // The dialog packs its answer: the option in the bits of kCaseOptionMask, plus separate
    // Russian and Latin flags.
    choice = e.ui().ShowCaseDialog(e.InterfaceLanguage);
  }
  if (choice == kCaseNone) return;
  const int option = choice & kCaseOptionMask;
  const bool russian = (choice & kCaseRussian) != 0;
  const bool latin = (choice & kCaseLatin) != 0;
  const bool vertical = !e.block.BlockHorizontal;
  // Sentence case needs whole lines, so a vertical block is refused before anything changes.
  if (vertical && option == kCaseSentence) {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
    e.ShowMessage(MessageId::HorizontalBlockOnly, MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  const BlockRange r = Range(e);
  EditScope scope(e);
  if (option == kCaseSentence) {
    std::vector<std::string> lines;
    for (int n = r.first; n <= r.last; ++n) lines.push_back(e.Lines.Content(n));
    // A tab step that is not positive is replaced by 5, and the step is rounded to an integer, so
    // 4.6 becomes 5.
    const int tabStep = static_cast<int>(std::nearbyint(e.settings.TabStep > 0 ? e.settings.TabStep : 5));
    SentenceCase(lines, tabStep, russian, latin);
    for (size_t i = 0; i < lines.size(); ++i) e.Lines.TakeLine(r.first + static_cast<int>(i), std::move(lines[i]));
  } else if (option == kCaseUpper || option == kCaseLower) {
    // The table is built once and used for every line of the block.
    const auto table = CaseTable(option == kCaseUpper, russian, latin);
    // A horizontal block covers columns 1..MaxLineLen of each line, a vertical one only its
    // rectangle.
    const int left = vertical ? r.left : 1;
    const int right = vertical ? r.right : e.settings.MaxLineLen;
    for (int n = r.first; n <= r.last; ++n) {
      // A line shorter than the left column has no character in range, so it is not rewritten.
      if (e.Lines.Length(n) < left) continue;
      std::string line = e.Lines.Content(n);
      ConvertCaseColumns(line, left, right, table);
      e.Lines.TakeLine(n, std::move(line));
    }
  }
  // The conversion counts as a change even when no letter changed.
  scope.MarkChanged();
}

}  // namespace kaldor::blocks
