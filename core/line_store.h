// The text: line slots 0..MaxLines, each reading as 2048 blank-padded Dos866 characters.
// Slots hold only their content (no trailing blanks), so empty slots cost almost nothing and
// moving lines moves string handles.
#pragma once

#include <cstdint>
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

  // Highest line number in use (0 for an empty text). Every writer keeps it covering every
  // line that holds text: a non-blank line written below it raises it.
  int LastLine = 0;

  // Counts the changes of the text: every write that changes a slot, every line deleted or
  // inserted, every blanking. Equal revisions mean the same text (EditScope, undo of whole-text
  // commands).
  std::uint64_t Revision() const { return revision_; }

  // Slot n without trailing blanks; an empty string for any n outside 1..MaxLines.
  const std::string& Content(int n) const;
  // Length of slot n without trailing blanks.
  int Length(int n) const { return static_cast<int>(Content(n).size()); }
  // Character at 1-based column col of slot n (a blank beyond the content).
  unsigned char CharAt(int n, int col) const;

  // Lays s into slot n from the left: cut to 2048, trailing blanks dropped. A non-blank line
  // below LastLine raises LastLine to n.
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

  // Whole-line blocks, in one pass each.
  // Removes lines first..first+count-1 (limited to the store); the lines below move up and the
  // slots freed at the end become blank. LastLine falls by the lines of the text removed; when
  // the range reaches below LastLine it ends at the highest non-blank line that remains.
  void DeleteLines(int first, int count);
  // Inserts the lines before line `before` (1..MaxLines); the lines from `before` on move down
  // by their number, and lines pushed past MaxLines are lost. Each line is laid in as by
  // TakeLine. LastLine covers the moved text, or ends at the last inserted line when they went
  // in below the text.
  void InsertLines(int before, std::vector<std::string> lines);

 private:
  bool InRange(int n) const { return n >= 1 && n < static_cast<int>(slots_.size()); }
  // After slot n received content: the revision moves on, LastLine covers the line.
  void Written(int n) {
    ++revision_;
    if (n > LastLine && !slots_[static_cast<size_t>(n)].empty()) LastLine = n;
  }
  std::vector<std::string> slots_;
  std::uint64_t revision_ = 0;
};

// Trailing blanks removed.
std::string_view RTrim(std::string_view s);
// s cut or blank-padded to exactly n characters.
std::string PadTo(std::string_view s, int n);

}  // namespace kaldor
