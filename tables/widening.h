// Flexible tables: typing in overwrite mode onto a vertical border of a table widens the
// whole column of the table instead of overwriting the border. The plan (which lines, what
// goes into each) is computed from the lines on the fly; nothing is kept between key strokes.
#pragma once

#include <string>
#include <string_view>

#include "tables/box_strokes.h"

namespace kaldor::tables {

// Longest line content the store holds.
constexpr int kMaxWidenedLength = 2048;

struct WideningPlan {
  int first = 0, last = 0;  // the table's lines around the cursor; both 0: no widening
  bool beep = false;        // a widening was due but is impossible: ordinary overwrite, with a beep
  bool Widens() const { return first != 0; }
};

// The character at 1-based column col of a line's content (a blank beyond it).
inline unsigned char CharAtColumn(std::string_view content, int col) {
  return col >= 1 && col <= static_cast<int>(content.size()) ? static_cast<unsigned char>(content[static_cast<size_t>(col - 1)])
                                                             : ' ';
}

// A plain vertical border, │ or ║.
inline bool IsVerticalBorder(unsigned char c) { return c == kSingleVertical || c == kDoubleVertical; }

// What a line other than the cursor line gets before its border: the line of its rule (─ or
// ═, by the stroke of the character left of the border), or a blank for a cell row.
unsigned char WideningFill(unsigned char leftOfBorder);

// The content with insert laid in before column col: the characters from col on move right
// by the length of insert. Trailing blanks are dropped.
std::string WidenLine(std::string_view content, int col, std::string_view insert);

// Plans the widening for typing k characters at (line, col) in overwrite mode. lineAt(n)
// gives the content of line n (no trailing blanks) for 1 <= n <= lastLine.
//   - Not on │ or ║: no widening, silently.
//   - On a border but col = 1, col + k >= maxLineLen, or a line of the table would grow past
//     2048 characters: no widening, beep (the text is overwritten as usual).
//   - Otherwise the table's lines: upward and downward from the cursor line, every line whose
//     character in column col is a box character.
template <class LineAt>
WideningPlan PlanTableWidening(const LineAt& lineAt, int lastLine, int line, int col, int k, int maxLineLen) {
  WideningPlan plan;
  if (!IsVerticalBorder(CharAtColumn(lineAt(line), col))) return plan;
  if (col == 1 || col + k >= maxLineLen) {
    plan.beep = true;
    return plan;
  }
  auto fits = [&](std::string_view content) { return static_cast<int>(content.size()) + k <= kMaxWidenedLength; };
  bool allFit = fits(lineAt(line));
  int first = line;
  while (first > 1) {
    std::string_view above = lineAt(first - 1);
    if (!IsBoxChar(CharAtColumn(above, col))) break;
    allFit = allFit && fits(above);
    --first;
  }
  int last = line;
  while (last < lastLine) {
    std::string_view below = lineAt(last + 1);
    if (!IsBoxChar(CharAtColumn(below, col))) break;
    allFit = allFit && fits(below);
    ++last;
  }
  if (!allFit) {
    plan.beep = true;
    return plan;
  }
  plan.first = first;
  plan.last = last;
  return plan;
}

// Calls write(n, newContent) for every line of the plan, in order, with the line widened:
// the cursor line by the typed text, the others by their rule character or blanks.
template <class LineAt, class Write>
void ForEachWidenedLine(const LineAt& lineAt, const WideningPlan& plan, int line, int col, std::string_view typed,
                        const Write& write) {
  const size_t k = typed.size();
  std::string fill;
  for (int n = plan.first; n <= plan.last && plan.Widens(); ++n) {
    std::string_view content = lineAt(n);
    if (n == line) {
      write(n, WidenLine(content, col, typed));
    } else {
      fill.assign(k, static_cast<char>(WideningFill(CharAtColumn(content, col - 1))));
      write(n, WidenLine(content, col, fill));
    }
  }
}

}  // namespace kaldor::tables
