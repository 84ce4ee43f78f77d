// Where the text's lines go on paper: the letter size, the columns and rows of a page, and
// which piece of which line every row of every page shows. Pure arithmetic over the lines'
// lengths, so that the page count is known before the first page is drawn.
#pragma once

#include <functional>
#include <vector>

namespace kaldor::print {

// The letter sizes a page may use, in points: the largest when the longest line fits at it,
// otherwise the size at which it just fits, but never below the smallest.
inline constexpr double kLargestLetter = 10.0;
inline constexpr double kSmallestLetter = 7.0;

struct LetterShape {
  double advance = 0.6;     // width of one character, per point of letter size
  double lineHeight = 1.2;  // height of one row, per point of letter size
};

struct PageLayout {
  double letterSize = kLargestLetter;  // points
  int columns = 1;                     // characters on a row
  int rowsPerPage = 1;
  bool continues = false;  // some lines are longer than a row and go on in the next rows
};

// The layout for a text area of width x height points whose longest line has longestLine
// characters.
PageLayout ChooseLayout(double width, double height, int longestLine, const LetterShape& shape);

// The rows a line of this length takes (an empty line takes one).
inline int RowsOfLine(int length, int columns) {
  return length <= columns ? 1 : (length + columns - 1) / columns;
}

// One row of a page: line (0-based index into the text) and the first column shown (0-based);
// piece > 0 marks a row that continues the line of the row before.
struct PageRow {
  int line = 0;
  int piece = 0;
};

// Walks the text row by row, page by page, in order: each page asked for once, from the first.
class PageWalker {
 public:
  // length(i) is the length of line i of count lines.
  PageWalker(int count, std::function<int(int)> length, const PageLayout& layout);
  // The number of pages (at least one, for an empty text too).
  int PageCount() const { return pages_; }
  // The rows of the next page; empty once every page was given.
  std::vector<PageRow> NextPage();

 private:
  int count_;
  std::function<int(int)> length_;
  PageLayout layout_;
  int pages_ = 1;
  int line_ = 0, piece_ = 0;  // where the next page starts
  int given_ = 0;
};

}  // namespace kaldor::print
