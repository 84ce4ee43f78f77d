/*
 * Builds the new content of each widened line and the fill placed before the border in lines other
 * than the cursor line.
 */
#include "tables/widening.h"

#include <algorithm>

namespace kaldor::tables {

unsigned char WideningFill(unsigned char leftOfBorder) {
  // A single stroke is checked first, so a character that has both kinds of stroke to its right
  // yields the single line.
  if (HasStroke(leftOfBorder, Side::Right, kSingle)) return kSingleHorizontal;
  if (HasStroke(leftOfBorder, Side::Right, kDouble)) return kDoubleHorizontal;
  return ' ';
}

std::string WidenLine(std::string_view content, int col, std::string_view insert) {
  const size_t before = static_cast<size_t>(std::max(col - 1, 0));
  std::string result;
  result.reserve(std::max(content.size(), before) + insert.size());
  result.append(content.substr(0, std::min(before, content.size())));
  // Blank padding means a col beyond the content still gets the insert at col: "ab", col 5, "x"
  // gives "ab  x".
  result.resize(before, ' ');
  result.append(insert);
  if (content.size() > before) result.append(content.substr(before));
  while (!result.empty() && result.back() == ' ') result.pop_back();
  if (result.size() > static_cast<size_t>(kMaxWidenedLength)) result.resize(static_cast<size_t>(kMaxWidenedLength));
  return result;
}

}  // namespace kaldor::tables
