// Reading a box-drawn table as a grid of cells. A pure function over the lines of a text: it
// finds the outer frame from its corners, the row rules and the column lines from the box
// characters of code page 866 (single, double and mixed), and gives back the cells' texts, or
// the line and column where the drawing stops being a grid. Text beside the frame is never read.
// A row rule may run across only some of the columns: a cell whose part of it is missing goes
// on into the rows below (a rowspan), as a missing piece of a column line makes a colspan.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor::tables {

// One cell: its text (Dos866, trimmed; the lines of a cell of several lines joined with '\n'),
// the grid columns it covers (more than one where a column line is missing) and the rows it
// covers (more than one where its part of a row rule is missing).
struct TableCell {
  std::string text;
  int colspan = 1;
  int rowspan = 1;
};

// The cells that start in a row, left to right; a cell covering several rows belongs to the
// first of them, and the columns it covers in the others hold no cell there (as in HTML).
struct TableRow {
  std::vector<TableCell> cells;
};

struct Table {
  int top = 0, bottom = 0, left = 0, right = 0;  // the frame: its lines and columns (1-based)
  int columns = 0;                               // grid columns
  int headerRows = 0;  // rows above the header rule (a full rule); 0 when the table has none
  std::vector<TableRow> rows;
};

// Where and why a drawing is not a grid.
enum class GridProblem {
  NoTable,        // no frame around the place asked for
  BrokenFrame,    // the outer frame does not close
  BrokenRule,     // a row rule stops inside a cell instead of at a column line or the frame
  BrokenColumn,   // a column line does not reach the rule, border or line above or below it
                  // (or a cell is no rectangle: a column line stops at the side of one)
  StrayBoxChar,   // a corner or junction inside a row of text
};

struct GridError {
  GridProblem problem = GridProblem::NoTable;
  int line = 0, col = 0;  // 1-based; 0 for NoTable
};

struct GridResult {
  std::optional<Table> table;
  GridError error;  // when there is no table
};

// The content of line n (no trailing blanks needed) for 1 <= n <= lastLine.
using LineSource = std::function<std::string_view(int)>;

// How the lines between two rules become rows: each line a row of its own (as in most DOS
// tables, where only the header is ruled off), or all of them one row whose cells hold several
// lines. Either way a cell whose part of a rule is missing runs on across it, over the rows on
// both sides, its lines of text joined.
enum class RowMode { EachLine, MergeBetweenRules };

// The table whose frame holds (line, col).
GridResult FindTableAt(const LineSource& lines, int lastLine, int line, int col, RowMode mode);

// Every table of the text, in order of their top lines (then their left columns). A corner
// that starts no closed frame is text, not a table; a frame that closes but holds no grid is
// given with its error.
std::vector<GridResult> FindAllTables(const LineSource& lines, int lastLine, RowMode mode);

// A message naming the problem and the place, in Russian: "Таблица нарушена в строке 5,
// колонке 12: ...".
std::string GridErrorText(const GridError& error);
// The problem in English, for the command line: "the frame does not close".
std::string_view GridProblemName(GridProblem problem);

}  // namespace kaldor::tables
