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

// Told of every change of the store's content before it happens (the undo history): lines
// first..first+oldCount-1 are about to be replaced by newCount lines, the lines below moving
// by the difference. The slots below the text are blank, so the text reads as an endless row
// of lines; lines pushed past the last slot are reported as removed first when they hold text.
// LastLine is not reported: it is read before and after.
class LineChangeRecorder {
 public:
  virtual void Replacing(int first, int oldCount, int newCount) = 0;
  // The last `count` lines of the store, from `first` on, are about to be pushed out of it
  // (the store is full and lines go in above them).
  virtual void LosingTail(int first, int count) = 0;

 protected:
  ~LineChangeRecorder() = default;
};

class LineStore {
 public:
  // Creates slots 0..maxLines, all blank; LastLine = 0.
  void Allocate(int maxLines);
  int MaxLines() const { return static_cast<int>(slots_.size()) - 1; }
  // The recorder told of every change from now on (nullptr: none).
  void SetRecorder(LineChangeRecorder* recorder) { recorder_ = recorder; }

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
  // Removes line n; the lines below move up; LastLine decreases by one.
  void DeleteLine(int n);
  // Opens a blank line at after+1; LastLine rises by one, never above MaxLines (the last
  // slot's content is then lost).
  void InsertBlankLine(int after);
  // Blanks slots 1..MaxLines and sets LastLine = 0.
  void BlankAll();

  // Edits slot n in place: `edit(content)` changes the string and returns true when it did;
  // the line is then cut to the slot width and its trailing blanks dropped, the revision moves
  // on and LastLine covers it. For whole-text commands that touch every line once.
  template <typename Edit>
  bool EditLine(int n, Edit&& edit) {
    if (!InRange(n)) return false;
    std::string& slot = slots_[static_cast<size_t>(n)];
    if (recorder_ != nullptr) recorder_->Replacing(n, 1, 1);
    if (!edit(slot)) return false;
    if (slot.size() > static_cast<size_t>(kSlotWidth)) slot.resize(kSlotWidth);
    slot.resize(RTrimmedSize(slot));
    Written(n);
    return true;
  }
  // Replaces the `count` lines from `first` on by `lines`, in one move: the lines below shift by
  // the difference (lines pushed past MaxLines are lost, slots freed at the end become blank).
  // LastLine moves by the difference when the replaced lines lie within the text, as a run of
  // single insertions and deletions would move it, and always covers the new lines.
  void ReplaceLines(int first, int count, std::vector<std::string> lines);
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
  static size_t RTrimmedSize(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? 0 : end + 1;
  }
  // After slot n received content: the revision moves on, LastLine covers the line.
  void Written(int n) {
    ++revision_;
    if (n > LastLine && !slots_[static_cast<size_t>(n)].empty()) LastLine = n;
  }
  // Tells the recorder that lines first..first+oldCount-1 become newCount lines, and first
  // that the lines pushed past the last slot are lost, when any of them holds text.
  void NoteSplice(int first, int oldCount, int newCount);
  std::vector<std::string> slots_;
  std::uint64_t revision_ = 0;
  LineChangeRecorder* recorder_ = nullptr;
};

// Trailing blanks removed.
std::string_view RTrim(std::string_view s);
// s cut or blank-padded to exactly n characters.
std::string PadTo(std::string_view s, int n);

}  // namespace kaldor
