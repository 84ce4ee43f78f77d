// Drawing of the text area, the cursor mark, the status labels and the title.
#include "core/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/number_format.h"

namespace kaldor {

// --- ScreenModel --------------------------------------------------------------------------

void ScreenModel::Resize(int rows, int cols) {
  // Negative sizes become zero. Every cell is reset to a blank of colour 0, and allChanged_ makes
  // the next TakeChanges report a full change and take a fresh snapshot.
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), Cell{' ', 0});
  written_.assign(static_cast<size_t>(rows_), 0);
  allChanged_ = true;
}

// Rows and columns are 1-based. A screen of size zero leaves the loops empty.
void ScreenModel::Clear(Rgb color) {
  const Cell blank{' ', color};
  for (int r = 1; r <= rows_; ++r) {
    for (int c = 1; c <= cols_; ++c) Set(r, c, blank);
  }
}

// Compares current row `row` with row `takenRow` of the snapshot. Both must lie in 1..rows_, and
// taken_ must be as large as cells_; TakeChanges guarantees this by returning early when the sizes
// differ.
bool ScreenModel::RowsEqual(int row, int takenRow) const {
  const auto cols = static_cast<std::ptrdiff_t>(cols_);
  const auto now = cells_.begin() + (row - 1) * cols;
  return std::equal(now, now + cols, taken_.begin() + (takenRow - 1) * cols);
}

// The best band of rows to move for the changes: for each shift, the rows from the first to the
// last changed row that shows an old row moved by it; rows of the band that show no moved row
// are painted after the move. The band pays when it spares at least three rows' painting more
// than it adds (two rows are painted as fast as they are moved).
ScreenModel::RowMove ScreenModel::BestMove(const std::vector<unsigned char>& changed) const {
  RowMove best;
  // A band is chosen only with a gain of three or more. Because the test is strict, an equal gain
  // keeps the earlier shift, searched from -kMaxShift upward.
  int bestGain = 2;
  for (int k = -kMaxShift; k <= kMaxShift; ++k) {
    // A shift of zero is no move, and a shift as large as the height leaves no row to match.
    if (k == 0 || std::abs(k) >= rows_) continue;
    // Row r now shows old row r-k. When the text scrolls up one line, new row r shows old row r+1,
    // so k = -1.
    const auto moved = [&](int r) { return r - k >= 1 && r - k <= rows_ && RowsEqual(r, r - k); };
    int first = 0, last = 0;
    for (int r = 1; r <= rows_; ++r) {
      // The band's bounds come only from rows that both changed and match a moved old row.
      if (!changed[static_cast<size_t>(r - 1)] || !moved(r)) continue;
      if (first == 0) first = r;
      last = r;
    }
    if (first == 0) continue;
    // Example with 10 rows and k = -1: rows 1..9 changed and moved, and row 10 changed but matches
    // nothing. Then first = 1 and last = 9, and the gain is 9, so the move beats the threshold of
    // 2.
    int gain = 0;
    for (int r = first; r <= last; ++r) {
      const bool isMoved = moved(r), isChanged = changed[static_cast<size_t>(r - 1)] != 0;
      if (isMoved && isChanged) ++gain;          // spared
      else if (!isMoved && !isChanged) --gain;   // painted only because the band went over it
    }
    if (gain > bestGain) {
      bestGain = gain;
      best = {k, first, last};
    }
  }
  return best;
}

bool ScreenModel::TakeChanges(std::vector<int>& changedRows, RowMove* move) {
  // Reset first, so every early return reports no move.
  if (move) *move = RowMove{};
  // After a resize, a background change or a snapshot of the wrong size, the whole picture is
  // taken and true is returned. changedRows is not touched, and the caller repaints everything.
  if (allChanged_ || Background != takenBackground_ || taken_.size() != cells_.size()) {
    taken_ = cells_;
    std::fill(written_.begin(), written_.end(), 0);
    takenBackground_ = Background;
    allChanged_ = false;
    return true;
  }
  // changedRows may already hold entries; only the rows appended here are counted and, if needed,
  // replaced.
  const size_t first = changedRows.size();
  std::vector<unsigned char> changed(static_cast<size_t>(rows_), 0);
  for (int r = 1; r <= rows_; ++r) {
    // Only rows written since the last take that differ from the snapshot count. A row rewritten
    // with the same cells is not reported.
    if (written_[static_cast<size_t>(r - 1)] && !RowsEqual(r, r)) {
      changedRows.push_back(r);
      changed[static_cast<size_t>(r - 1)] = 1;
    }
  }
  // Several rows changed: they may be rows of the old picture moved by a few rows.
  if (move && changedRows.size() - first >= 3) {
    const RowMove best = BestMove(changed);
    if (best.shift != 0) {
      // The list is rebuilt. Inside the band, rows that do not match their shifted old row are
      // listed; outside it, rows that changed are listed.
      changedRows.resize(first);
      for (int r = 1; r <= rows_; ++r) {
        const bool inBand = r >= best.first && r <= best.last;
        const bool shown = inBand ? r - best.shift >= 1 && r - best.shift <= rows_ && RowsEqual(r, r - best.shift)
                                  : !changed[static_cast<size_t>(r - 1)];
        if (!shown) changedRows.push_back(r);
      }
      *move = best;
    }
  }
  // The snapshot is refreshed only when something is reported. Copying into taken_ keeps its
  // storage, since its size already matches.
  if (changedRows.size() > first || (move && move->shift)) std::copy(cells_.begin(), cells_.end(), taken_.begin());
  std::fill(written_.begin(), written_.end(), 0);
  return false;
}

// A row outside 1..rows_ gives an empty string; otherwise the string holds exactly cols_
// characters.
std::string ScreenModel::RowText(int row) const {
  std::string out;
  if (row < 1 || row > rows_) return out;
  out.reserve(static_cast<size_t>(cols_));
  for (int c = 1; c <= cols_; ++c) out.push_back(static_cast<char>(At(row, c).ch));
  return out;
}

// --- Drawing ------------------------------------------------------------------------------

void Editor::HideCursorMark() { screen.Cursor.Visible = false; }

// Positions left of or above the first cell are ignored, and so are rows below the screen. The
// text is clipped at the right edge; when col is past the last column, n is negative and nothing
// is drawn.
void Editor::DrawText(std::string_view text, int row, int col, Rgb color) {
  if (row < 1 || col < 1) return;
  BlinkPause pause(*this, BlinkPause::Resume::IfRunning);
  if (row <= screen.Rows()) {
    int n = std::min(static_cast<int>(text.size()), screen.Cols() - col + 1);
    for (int i = 0; i < n; ++i) {
      screen.Set(row, col + i, Cell{static_cast<unsigned char>(text[static_cast<size_t>(i)]), color});
    }
  }
}

namespace {
// The visible part of a line: Cols characters from column ColOffset+1.
std::string VisiblePart(const std::string& content, int colOffset, int cols) {
  // Example: content "abcdef", offset 4 and cols 5 give "ef   ". An offset past the end gives cols
  // blanks.
  if (cols <= 0) return {};
  std::string out;
  if (colOffset < static_cast<int>(content.size())) {
    out = content.substr(static_cast<size_t>(std::max(colOffset, 0)), static_cast<size_t>(cols));
  }
  out.resize(static_cast<size_t>(cols), ' ');
  return out;
}
}  // namespace

// Redraws only the cursor's row, in the text colour, with no block or found highlighting.
void Editor::RedrawRow() {
  DrawText(std::string(static_cast<size_t>(std::max(state.Cols, 0)), ' '), state.CursorRow, 1,
           settings.TextColor);
  DrawText(VisiblePart(CurrentLine(), state.ColOffset, state.Cols), state.CursorRow, 1, settings.TextColor);
  ui_.ScreenChanged();
}

// A BlockStart.Line of zero or less means no block is marked, so nothing is shown as part of a
// block.
bool Editor::BlockShowsLine(int n) const {
  return block.BlockVisible && block.BlockStart.Line > 0 && n >= block.BlockStart.Line &&
         n <= block.BlockEnd.Line;
}

// Clearing the flag here is what stops ClosingSequence from redrawing again until a command sets
// it anew.
void Editor::RedrawText() {
  screen.Background = settings.BackColor;
  screen.Clear(settings.TextColor);
  state.RedrawNeeded = false;
  const int maxLines = Lines.MaxLines();
  for (int r = 1; r <= state.Rows; ++r) {
    int n = state.TopOffset + r;
    // Rows past the end of the store stay blank from the Clear above.
    if (n > maxLines) break;
    const std::string& content = Lines.Content(n);
    DrawText(VisiblePart(content, state.ColOffset, state.Cols), r, 1, settings.TextColor);
    if (!BlockShowsLine(n)) continue;
    if (block.BlockHorizontal) {
      DrawText(VisiblePart(content, state.ColOffset, state.Cols), r, 1, settings.BlockColor);
      continue;
    }
    // A rectangle whose end column lies before its start column shows no block colour.
    if (block.BlockEnd.Column < block.BlockStart.Column) continue;
    // Example: block columns 5..20, ColOffset 10 and Cols 8 give columns 11..18, drawn from screen
    // column 1.
    int firstVisible = std::max(block.BlockStart.Column, state.ColOffset + 1);
    int lastVisible = std::min(block.BlockEnd.Column, state.ColOffset + state.Cols);
    if (firstVisible > lastVisible) continue;
    std::string part;
    for (int c = firstVisible; c <= lastVisible; ++c) {
      unsigned char ch = Lines.CharAt(n, c);
      if (ch == ' ' && settings.ShowBlockSpaces) ch = 28;  // spaces of a rectangle show as ∟
      part.push_back(static_cast<char>(ch));
    }
    DrawText(part, r, firstVisible - state.ColOffset, settings.BlockColor);
  }
  // Drawn after the block, so a found text inside a block keeps the block colour over it.
  DrawFoundText();
  SetTitle();
  ui_.ScreenChanged();
}

void Editor::DrawFoundText() {
  const ScreenModel::FoundText& found = screen.Found;
  const int row = found.line - state.TopOffset;
  // A length of zero or less means nothing is found; lines above or below the window draw nothing.
  if (found.length <= 0 || row < 1 || row > state.Rows) return;
  const int first = std::max(found.column, state.ColOffset + 1);
  const int last = std::min(found.column + found.length - 1, state.ColOffset + state.Cols);
  if (first > last) return;
  std::string part;
  for (int c = first; c <= last; ++c) part.push_back(static_cast<char>(Lines.CharAt(found.line, c)));
  DrawText(part, row, first - state.ColOffset, settings.BlockColor);
}

void Editor::SetTitle() {
  // Example: a modified text named a.txt gives "KALDOR - *'a.txt'".
  screen.Title = std::string("KALDOR - ") + (state.Modified ? "*" : "") + "'" + state.TitleName + "'";
  if (state.ReadOnly) screen.Title += " [" + ReadOnlyTitleMark(InterfaceLanguage) + "]";
}

void Editor::UpdateStatus() {
  StatusLabels& s = screen.Status;
  s.Line = std::to_string(AbsLine());
  s.Column = std::to_string(AbsCol());
  // Past the line limit there is no character, so the code field shows "EOL".
  s.Code = AbsCol() <= settings.MaxLineLen ? std::to_string(Lines.CharAt(AbsLine(), AbsCol()))
                                              : std::string("EOL");
  s.BlockKind = messages.Text(block.BlockHorizontal ? MessageId::StatusHorizontal : MessageId::StatusVertical);
  // The step seldom changes; formatting it (a logarithm and a printf) on every key does not pay.
  static thread_local std::pair<double, std::string> tabStepText{std::nan(""), ""};
  // The NaN start never compares equal, so the first call always formats. A NaN step reformats on
  // every call, where FormatSettingNumber gives "0".
  if (!(tabStepText.first == settings.TabStep)) tabStepText = {settings.TabStep, FormatSettingNumber(settings.TabStep)};
  s.Tab = messages.Text(MessageId::StatusTab) + tabStepText.second;
  s.Length = messages.Text(MessageId::StatusLength) + std::to_string(settings.MaxLineLen);
  // Four blanks keep the label as wide as " RUS", " GRA" and " LAT".
  if (!settings.BuiltInKeyboard) {
    s.Keyboard = "    ";
  } else {
    s.Keyboard = state.Keyboard == kKeyboardRussian ? " RUS"
                : state.Keyboard == kKeyboardGraphic ? " GRA"
                                                  : " LAT";
  }
  ui_.ScreenChanged();
}

void Editor::BlinkTick() {
  CursorMark& mark = screen.Cursor;
  // Each tick flips the mark: a visible mark is hidden; a hidden one is placed and shown.
  if (mark.Visible) {
    mark.Visible = false;
    ui_.ScreenChanged();
    return;
  }
  Rgb color = settings.TextColor;
  int n = AbsLine();
  if (BlockShowsLine(n)) {
    int p = AbsCol();
    bool inColumns = block.BlockStart.Column < block.BlockEnd.Column && p >= block.BlockStart.Column &&
                     p <= block.BlockEnd.Column;
    // A horizontal block colours the mark on any of its lines; a rectangle colours it only inside
    // its columns.
    if (block.BlockHorizontal || inColumns) color = settings.BlockColor;
  }
  // In insert mode the mark is a bar one eighth of the character height; in overwrite mode it
  // fills the cell.
  mark.Height = state.InsertMode ? state.CharHeight / 8 : state.CharHeight;
  mark.Width = state.CharWidth;
  // Left is (CursorCol-1)*CharWidth. Top puts the mark at the bottom of the cell: for row 3 with
  // height 16 in insert mode, Height is 2 and Top is 46.
  mark.Left = state.CursorCol * state.CharWidth - mark.Width;
  mark.Top = state.CursorRow * state.CharHeight - mark.Height;
  mark.Color = color;
  mark.Visible = true;
  ui_.ScreenChanged();
}

}  // namespace kaldor
