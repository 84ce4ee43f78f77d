/*
 * Keeps the text as a vector of slots 1..MaxLines, with slot 0 held blank. Each slot stores its
 * line cut to kSlotWidth with trailing blanks dropped; LastLine marks the highest line in use and
 * a revision counter moves on with each change. Every change of content is reported to the
 * optional recorder before the slots are touched, so the recorder still sees the old lines;
 * Allocate, which builds a fresh store, reports nothing. Single-line writes end in Written, which
 * raises LastLine. Block operations shift string handles with std::move and set LastLine
 * themselves.
 */
#include "core/line_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kaldor {

namespace {
// Returned by reference for any slot outside 1..MaxLines; its static storage keeps that reference
// valid after the call.
const std::string kEmpty;

// A write outside slots 1..MaxLines is a fault of its caller (slot 0 is the blank guard). The
// sanitizer build stops on it at once; a normal build ignores the write.
void WriteOutsideStore(int n, int maxLines) {
#ifdef KALDOR_CHECK_SLOTS
  std::fprintf(stderr, "LineStore: write to slot %d, outside 1..%d\n", n, maxLines);
  std::abort();
#else
  (void)n, (void)maxLines;
#endif
}
}  // namespace

// Returns a view into s itself; an empty string or one made only of blanks gives an empty view.
std::string_view RTrim(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// Example: PadTo("abc", 5) gives "abc  " and PadTo("abcdef", 4) gives "abcd"; n of zero or less
// gives an empty string.
std::string PadTo(std::string_view s, int n) {
  if (n <= 0) return {};
  std::string out(s.substr(0, std::min(s.size(), static_cast<size_t>(n))));
  out.resize(static_cast<size_t>(n), ' ');
  return out;
}

void LineStore::Allocate(int maxLines) {
  // At least one usable slot is made, so a maxLines of 0 or less gives slots 0 and 1; the old
  // content is dropped unreported, but the revision still moves on so an earlier revision no
  // longer matches.
  slots_.assign(static_cast<size_t>(std::max(maxLines, 1)) + 1, std::string());
  LastLine = 0;
  ++revision_;
}

const std::string& LineStore::Content(int n) const {
  // Slot 0 also reads as the shared empty string, since InRange starts at 1.
  return InRange(n) ? slots_[static_cast<size_t>(n)] : kEmpty;
}

unsigned char LineStore::CharAt(int n, int col) const {
  const std::string& s = Content(n);
  // Columns are 1-based, col 1 being s[0]; a column before 1 or past the content reads as a blank,
  // matching the blank-padded view of a slot.
  if (col < 1 || col > static_cast<int>(s.size())) return ' ';
  return static_cast<unsigned char>(s[static_cast<size_t>(col - 1)]);
}

void LineStore::WriteLine(int n, std::string_view s) {
  // Slot 0 is a guard that always stays blank.
  if (!InRange(n)) return WriteOutsideStore(n, MaxLines());
  if (s.size() > static_cast<size_t>(kSlotWidth)) s = s.substr(0, kSlotWidth);
  s = RTrim(s);
  std::string& slot = slots_[static_cast<size_t>(n)];
  // Cutting comes before trimming, so blanks left at the cut are dropped too; an unchanged slot
  // returns before the recorder or the revision is touched, so rewriting the same text is no
  // change.
  if (slot == s) return;
  if (recorder_ != nullptr) recorder_->Replacing(n, 1, 1);
  slot.assign(s);
  Written(n);
}

void LineStore::TakeLine(int n, std::string&& s) {
  if (!InRange(n)) return WriteOutsideStore(n, MaxLines());
  // Same checks and order as WriteLine, but s is cut and trimmed in place and then moved into the
  // slot.
  if (s.size() > static_cast<size_t>(kSlotWidth)) s.resize(kSlotWidth);
  s.resize(RTrim(s).size());
  std::string& slot = slots_[static_cast<size_t>(n)];
  if (slot == s) return;
  if (recorder_ != nullptr) recorder_->Replacing(n, 1, 1);
  slot = std::move(s);
  Written(n);
}

void LineStore::DeleteLine(int n) {
  const int target = n;
  if (target < 1 || target > MaxLines()) return;
  // Below the text only the slot itself is blanked; the recorder and the revision hear of it only
  // when that slot held something.
  if (target > LastLine) {
    // Below the text there is nothing to move up: the lines in use stay where they are.
    if (!slots_[static_cast<size_t>(target)].empty()) {
      if (recorder_ != nullptr) recorder_->Replacing(target, 1, 1);
      ++revision_;
    }
    slots_[static_cast<size_t>(target)].clear();
    return;
  }
  if (recorder_ != nullptr) recorder_->Replacing(target, 1, 0);
  ++revision_;
  int last = std::min(LastLine, MaxLines());
  auto first = slots_.begin() + target;
  std::move(first + 1, slots_.begin() + last + 1, first);
  slots_[static_cast<size_t>(last)].clear();
  --LastLine;
}

void LineStore::InsertBlankLine(int after) {
  int target = after + 1;
  if (target < 1 || target > MaxLines()) return;
  // Within the text the recorder gets a splice of no lines into one, which also reports a loss
  // when the store is full; below the text only a non-blank target slot is reported, as one line
  // replaced by one.
  if (recorder_ != nullptr) {
    if (target <= LastLine) {
      NoteSplice(target, 0, 1);
    } else if (!slots_[static_cast<size_t>(target)].empty()) {
      recorder_->Replacing(target, 1, 1);
    }
  }
  ++revision_;
  LastLine = std::min(LastLine + 1, MaxLines());
  if (LastLine > target) {
    auto first = slots_.begin() + target;
    std::move_backward(first, slots_.begin() + LastLine, slots_.begin() + LastLine + 1);
  }
  slots_[static_cast<size_t>(target)].clear();
}

void LineStore::ReplaceLines(int first, int count, std::vector<std::string> lines) {
  const int maxLines = MaxLines();
  if (first < 1 || first > maxLines) return;
  count = std::clamp(count, 0, maxLines - first + 1);
  for (auto& line : lines) {
    if (line.size() > static_cast<size_t>(kSlotWidth)) line.resize(kSlotWidth);
    line.resize(RTrimmedSize(line));
  }
  const int added = static_cast<int>(lines.size()) - count;
  auto at = slots_.begin() + first;
  // New lines are cut and trimmed before this comparison, so a same-size replacement by equal text
  // returns without a report or a revision change.
  if (added == 0 && std::equal(lines.begin(), lines.end(), at)) return;
  if (recorder_ != nullptr) NoteSplice(first, count, static_cast<int>(lines.size()));
  ++revision_;
  const bool withinText = first + count - 1 <= LastLine;
  if (added == 0) {
    std::move(lines.begin(), lines.end(), at);
  } else {
    slots_.erase(at, at + count);
    slots_.insert(slots_.begin() + first, std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    // Erase and insert change the vector's size by added; resizing back to maxLines+1 drops lines
    // pushed past the end, or appends blank slots when fewer lines came in.
    slots_.resize(static_cast<size_t>(maxLines) + 1);
  }
  // Example: LastLine 10, first 4, count 2, three new lines: added 1, LastLine 11. A range
  // reaching below LastLine leaves it as it was here.
  if (withinText) LastLine += added;
  LastLine = std::clamp(LastLine, 0, maxLines);
  const int end = std::min(first + static_cast<int>(lines.size()), maxLines + 1);
  // LastLine is then raised to the highest non-blank new line lying below it, so new text past the
  // old end is covered.
  for (int n = end - 1; n >= first && n > LastLine; --n)
    if (!slots_[static_cast<size_t>(n)].empty()) LastLine = n;
}

void LineStore::DeleteLines(int first, int count) {
  const int maxLines = MaxLines();
  if (first < 1 || first > maxLines || count <= 0) return;
  count = std::min(count, maxLines - first + 1);
  const int last = first + count - 1;
  if (recorder_ != nullptr) recorder_->Replacing(first, count, 0);
  // Only the text up to LastLine needs moving; everything below it is blank already.
  const int end = std::max(LastLine, last);
  auto base = slots_.begin();
  std::move(base + last + 1, base + end + 1, base + first);
  for (int n = std::max(end - count + 1, first); n <= end; ++n) slots_[static_cast<size_t>(n)].clear();
  ++revision_;
  if (last <= LastLine) {
    LastLine -= count;
  } else {
    int top = std::min(LastLine, first - 1);
    while (top > 0 && slots_[static_cast<size_t>(top)].empty()) --top;
    LastLine = std::max(top, 0);
  }
}

void LineStore::InsertLines(int before, std::vector<std::string> lines) {
  const int maxLines = MaxLines();
  if (before < 1 || before > maxLines || lines.empty()) return;
  // Lines that would not fit between before and MaxLines are dropped from the end of the list;
  // count is how many go in.
  const int count = static_cast<int>(std::min<size_t>(lines.size(), static_cast<size_t>(maxLines - before + 1)));
  const int oldLast = LastLine;
  if (recorder_ != nullptr) NoteSplice(before, 0, count);
  if (before <= oldLast) {
    // Lines before..oldLast move down by count; what passes MaxLines is lost.
    const int newLast = std::min(oldLast + count, maxLines);
    const int moved = newLast - count - before + 1;  // lines that stay inside the store
    auto base = slots_.begin();
    if (moved > 0) std::move_backward(base + before, base + before + moved, base + newLast + 1);
    LastLine = newLast;
  } else {
    LastLine = before + count - 1;
  }
  for (int i = 0; i < count; ++i) {
    std::string& s = lines[static_cast<size_t>(i)];
    if (s.size() > static_cast<size_t>(kSlotWidth)) s.resize(kSlotWidth);
    s.resize(RTrim(s).size());
    slots_[static_cast<size_t>(before + i)] = std::move(s);
  }
  ++revision_;
}

void LineStore::NoteSplice(int first, int oldCount, int newCount) {
  const int maxLines = MaxLines();
  // kept is how many new lines fit from first on. When they outnumber the old ones, as many slots
  // at the end are pushed out, never starting before first+oldCount, and LosingTail is sent once,
  // only if one of them holds text. Example: MaxLines 10, first 5, oldCount 0, newCount 3:
  // lostFrom 8, slots 8..10 are checked.
  const int kept = std::min(newCount, maxLines - first + 1);
  if (kept > oldCount) {
    const int lostFrom = std::max(maxLines - (kept - oldCount) + 1, first + oldCount);
    for (int n = lostFrom; n <= maxLines; ++n) {
      if (!slots_[static_cast<size_t>(n)].empty()) {
        recorder_->LosingTail(lostFrom, maxLines - lostFrom + 1);
        break;
      }
    }
  }
  recorder_->Replacing(first, oldCount, kept);
}

void LineStore::BlankAll() {
  if (recorder_ != nullptr) {
    // The reported range runs to the highest non-blank slot or to LastLine, whichever is larger,
    // so an empty store reports nothing; the clearing loop below blanks slot 0 as well.
    int last = MaxLines();
    while (last > 0 && slots_[static_cast<size_t>(last)].empty()) --last;
    last = std::max(last, LastLine);
    if (last > 0) recorder_->Replacing(1, last, 0);
  }
  for (auto& s : slots_) s.clear();
  LastLine = 0;
  ++revision_;
}

}  // namespace kaldor
