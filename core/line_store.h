// The text: line slots 0..MaxLines, each reading as 2048 blank-padded Dos866 characters.
// Slots hold only their content (no trailing blanks), so empty slots cost almost nothing and
// moving lines moves string handles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace kaldor {

class LineStore {
 public:
  // Creates slots 0..maxLines, all blank; LastLine = 0.
  void Allocate(int maxLines);
  int MaxLines() const { return static_cast<int>(slots_.size()) - 1; }

  // Highest line number in use (0 for an empty text).
  int LastLine = 0;

  // Slot n without trailing blanks; an empty string for any n outside 1..MaxLines.
  const std::string& Content(int n) const;
  // Length of slot n without trailing blanks.
  int Length(int n) const { return static_cast<int>(Content(n).size()); }
  // Character at 1-based column col of slot n (a blank beyond the content).
  unsigned char CharAt(int n, int col) const;

  // Lays s into slot n from the left: cut to 2048, trailing blanks dropped.
  void WriteLine(int n, std::string_view s);
  // The same, taking over the string's storage.
  void TakeLine(int n, std::string&& s);
  // Removes line after+1; the lines below move up; LastLine decreases by one.
  void DeleteLine(int after);
  // Opens a blank line at after+1; LastLine rises by one, never above MaxLines (the last
  // slot's content is then lost).
  void InsertBlankLine(int after);
  // Blanks slots 1..MaxLines and sets LastLine = 0.
  void BlankAll();

 private:
  bool InRange(int n) const { return n >= 1 && n < static_cast<int>(slots_.size()); }
  std::vector<std::string> slots_;
};

// Trailing blanks removed.
std::string_view RTrim(std::string_view s);
// s cut or blank-padded to exactly n characters.
std::string PadTo(std::string_view s, int n);

}  // namespace kaldor
