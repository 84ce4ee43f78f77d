/*
 * Fits text onto pages. ChooseLayout picks a letter size within fixed bounds at which the longest
 * line fills the page width, then derives the columns and rows a page holds. PageWalker splits
 * each line into rows of that width and hands out pages of rows in order, one page per NextPage
 * call.
 */
#include "print/page_layout.h"

#include <algorithm>
#include <cmath>

namespace kaldor::print {

PageLayout ChooseLayout(double width, double height, int longestLine, const LetterShape& shape) {
  PageLayout layout;
  const int needed = std::max(1, longestLine);
  const double fitting = width / (needed * shape.advance);
  layout.letterSize = std::clamp(fitting, kSmallestLetter, kLargestLetter);
  // A hair below the exact fit keeps rounding from pushing the longest line's last character
  // onto a row of its own.
  layout.columns = std::max(1, static_cast<int>(std::floor(width / (layout.letterSize * shape.advance) + 1e-6)));
  layout.rowsPerPage = std::max(1, static_cast<int>(std::floor(height / (layout.letterSize * shape.lineHeight))));
  // This is set when the clamped size is still too large for the longest line to fit in one row,
  // so that line wraps.
  layout.continues = longestLine > layout.columns;
  return layout;
}

PageWalker::PageWalker(int count, std::function<int(int)> length, const PageLayout& layout)
    : count_(count), length_(std::move(length)), layout_(layout) {
  long long rows = 0;
  for (int i = 0; i < count_; ++i) rows += RowsOfLine(length_(i), layout_.columns);
  // Ceiling division of rows by rows per page, with at least one page even for no lines.
  pages_ = static_cast<int>(std::max<long long>(1, (rows + layout_.rowsPerPage - 1) / layout_.rowsPerPage));
}

std::vector<PageRow> PageWalker::NextPage() {
  std::vector<PageRow> rows;
  if (given_ >= pages_) return rows;
  ++given_;
  while (line_ < count_ && static_cast<int>(rows.size()) < layout_.rowsPerPage) {
    rows.push_back({line_, piece_});
    if (++piece_ >= RowsOfLine(length_(line_), layout_.columns)) {
      ++line_;
      piece_ = 0;
    }
  }
  return rows;
}

}  // namespace kaldor::print
