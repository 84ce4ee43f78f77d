// What the main window shows, as a model: the text area's cells, the cursor mark, the status
// labels and the title. The core writes it; the front end only paints it.
#pragma once

#include <string>
#include <vector>

#include "core/types.h"

namespace kaldor {

struct Cell {
  unsigned char ch = ' ';  // Dos866 byte
  Rgb color = 0;
  bool operator==(const Cell&) const = default;
};

// The blinking mark at the cursor, in text-area units.
struct CursorMark {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  Rgb Color = 0;
  bool Visible = false;
};

struct StatusLabels {
  // The fields of the status bar: line, column, character code, block kind, tab step, line
  // length, built-in keyboard, file name.
  std::string Line, Column, Code, BlockKind, Tab, Length, Keyboard, File;
  // A passing note in the status bar (what a load did, the first start's hint): shown until
  // the next key stroke or menu command.
  std::string Note;
};

class ScreenModel {
 public:
  void Resize(int rows, int cols);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Cell at 1-based row and column; both must be in range.
  const Cell& At(int row, int col) const {
    return cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
  }
  // Writes the cell at 1-based row and column (both in range); the row is noted as written.
  void Set(int row, int col, Cell cell) {
    Cell& target = cells_[static_cast<size_t>((row - 1) * cols_ + (col - 1))];
    if (target == cell) return;
    target = cell;
    written_[static_cast<size_t>(row - 1)] = 1;
  }
  // Fills every cell with a blank in the given colour.
  void Clear(Rgb color);
  // What must be painted again since the previous call: appends to changedRows the 1-based
  // rows whose cells now differ from what they were then, and returns true when the whole
  // area must be painted (the first call, a new size or a new background), rows then left out.
  // With move given, rows that moved whole (a band of rows scrolled by up to kMaxShift rows:
  // the whole area after a scroll, the rows below the cursor after Enter or a joined line)
  // are reported as that move instead, and changedRows then holds the rows that differ from
  // the moved picture.
  struct RowMove {
    int shift = 0;            // rows down (negative: up); 0: nothing moved
    int first = 0, last = 0;  // the rows that show the moved band, as they are now
  };
  bool TakeChanges(std::vector<int>& changedRows, RowMove* move = nullptr);
  static constexpr int kMaxShift = 3;
  // The Dos866 bytes of one row (all Cols of them).
  std::string RowText(int row) const;

  Rgb Background = 0xFFFFFF;
  CursorMark Cursor;
  StatusLabels Status;
  std::string Title;
  bool WaitShown = false;
  // The text a search found, shown in the block colour until the next key (length 0: none).
  struct FoundText {
    int line = 0, column = 0, length = 0;
  } Found;

 private:
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> cells_;
  // The cells as the previous TakeChanges saw them, and the rows written since.
  std::vector<Cell> taken_;
  std::vector<unsigned char> written_;
  Rgb takenBackground_ = 0;
  bool RowsEqual(int row, int takenRow) const;
  RowMove BestMove(const std::vector<unsigned char>& changed) const;
  bool allChanged_ = true;
};

}  // namespace kaldor
