/*
 * Sorts lines by the text in a column range of a block. SortOrderByColumns copies each line's key,
 * blank-padded, into one shared buffer of equal-width slots and stable-sorts line indices by
 * comparing slots with memcmp; SortLinesByColumns then moves the lines into that order. The range
 * is clamped to columns 1..2048 before any key is built.
 */
#include "blocks/sort.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kaldor {

namespace {

// The widest key compared; columns past 2048 are ignored by the sort.
constexpr int kSlotWidth = 2048;

}  // namespace

std::vector<int> SortOrderByColumns(const std::vector<std::string>& lines, int first, int last, bool descending) {
  const size_t n = lines.size();
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  if (first < 1) first = 1;
  if (last > kSlotWidth) last = kSlotWidth;
  // Fewer than two lines or an empty range give the identity order without building keys.
  if (n < 2 || last < first) return order;
  const size_t width = static_cast<size_t>(last - first + 1);
  const size_t from = static_cast<size_t>(first - 1);
  // All keys side by side in one blank-filled buffer: comparing two is one memcmp.
  std::string keys(n * width, ' ');
  for (size_t i = 0; i < n; ++i) {
    const std::string& line = lines[i];
    if (from < line.size()) {
      // Example: first 3, last 5 gives a 3-byte key starting at index 2; "abcdefg" gives "cde",
      // "abcd" gives "cd ", and "ab" leaves the slot all blanks.
      std::memcpy(&keys[i * width], line.data() + from, std::min(width, line.size() - from));
    }
  }
  const char* base = keys.data();
  if (descending) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      // Swapping the arguments reverses the order while the stable sort still keeps equal keys in
      // their original order; memcmp compares bytes as unsigned values, so codes above 127 sort
      // after ASCII.
      return std::memcmp(base + static_cast<size_t>(b) * width, base + static_cast<size_t>(a) * width, width) < 0;
    });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return std::memcmp(base + static_cast<size_t>(a) * width, base + static_cast<size_t>(b) * width, width) < 0;
    });
  }
  return order;
}

// Taken by value so the lines can be moved, not copied, into their new places.
std::vector<std::string> SortLinesByColumns(std::vector<std::string> lines, int first, int last, bool descending) {
  const std::vector<int> order = SortOrderByColumns(lines, first, last, descending);
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (int i : order) sorted.push_back(std::move(lines[static_cast<size_t>(i)]));
  return sorted;
}

}  // namespace kaldor
