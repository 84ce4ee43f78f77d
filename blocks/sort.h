// Reordering lines by the text in a block's columns.
#pragma once

#include <string>
#include <vector>

namespace kaldor {

// The order of `lines` (contents without trailing blanks) sorted by their key: the
// characters in columns first..last, blank-padded. Keys compare byte by byte as
// unsigned code-page codes; equal keys keep their order (a stable sort) in both
// directions. Returns the indices of `lines` in their new order.
std::vector<int> SortOrderByColumns(const std::vector<std::string>& lines, int first, int last, bool descending);

// The lines, moved into the order SortOrderByColumns gives.
std::vector<std::string> SortLinesByColumns(std::vector<std::string> lines, int first, int last, bool descending);

}  // namespace kaldor
