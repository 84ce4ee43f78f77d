/*
 * String routines for the block commands, working on one line at a time within a 2048-character
 * slot. They build and check block corners, copy columns out of a line, and delete columns from it
 * or lay text into it. DeleteColumns and PasteColumns trim trailing blanks from the line they
 * receive and return lines without trailing blanks. LastLineAfterLinePaste does only the
 * line-count arithmetic of a whole-line paste.
 */
#include "blocks/block_text.h"

#include <algorithm>

namespace kaldor {

namespace {

constexpr int kSlot = 2048;

// An empty or all-blank string gives an empty view.
std::string_view TrimRight(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// s with trailing blanks removed, in place.
void TrimInPlace(std::string& s) { s.resize(TrimRight(s).size()); }

}  // namespace

BlockCorner MakeCorner(int line, int column, int maxLineLen) {
  BlockCorner c;
  c.Line = line;
  c.Column = column;
  c.Position = line * maxLineLen + column;
  return c;
}

bool IsBlockValid(const BlockCorner& start, const BlockCorner& end, bool horizontal) {
  // Line or column 0 means the start corner is not set.
  if (start.Line == 0 || start.Column == 0) return false;
  if (!horizontal && end.Column < start.Column) return false;
  if (end.Line < start.Line) return false;
  // Equal Positions are refused, so a block whose two corners are the same point is not valid.
  return start.Position < end.Position;
}

std::string CopyColumns(std::string_view content, int startCol, int width) {
  if (startCol < 1 || width <= 0 || startCol > kSlot) return {};
  // The slot cuts the copy short: startCol 2040 with width 20 gives take 9.
  const int take = std::min(width, kSlot - startCol + 1);
  std::string out;
  out.reserve(static_cast<size_t>(take));
  const size_t from = static_cast<size_t>(startCol - 1);
  if (from < content.size()) out.append(content.substr(from, static_cast<size_t>(take)));
  out.resize(static_cast<size_t>(take), ' ');
  return out;
}

std::string DeleteColumns(std::string_view content, int startCol, int endCol, bool shift) {
  content = TrimRight(content);
  startCol = std::max(startCol, 1);
  // An inverted range gives the line back unchanged, apart from its trailing blanks.
  if (endCol < startCol) return std::string(content);
  const size_t from = static_cast<size_t>(startCol - 1);
  // The range begins past the text, so there is nothing to remove.
  if (from >= content.size()) return std::string(content);
  // The count is clipped to the text, so a range running past the end removes only what exists.
  const size_t count = std::min(static_cast<size_t>(endCol - startCol + 1), content.size() - from);
  std::string out(content);
  if (shift) {
    out.erase(from, count);
  } else {
    out.replace(from, count, count, ' ');
  }
  TrimInPlace(out);
  return out;
}

bool PasteColumns(std::string_view content, int col, std::string_view text, bool insert,
                  int width, std::string& out) {
  content = TrimRight(content);
  if (col < 1 || col > kSlot) return false;
  const size_t at = static_cast<size_t>(col - 1);
  if (insert) {
    std::string_view rest = at < content.size() ? content.substr(at) : std::string_view();
    // The line after the paste: the part before col, the text, then the rest of the line.
    size_t length = rest.empty() ? at + TrimRight(text).size() : at + text.size() + rest.size();
    if (length > static_cast<size_t>(kSlot)) return false;
    out.clear();
    out.reserve(length);
    out.append(content.substr(0, std::min(at, content.size())));
    // When col lies past the end of the line, the gap is filled with blanks.
    out.resize(at, ' ');
    out.append(text);
    out.append(rest);
    TrimInPlace(out);
    return true;
  }
  // A negative width writes nothing.
  size_t n = std::min(text.size(), static_cast<size_t>(std::max(width, 0)));
  std::string_view put = text.substr(0, n);
  // room is the number of columns from col to the end of the slot.
  const size_t room = static_cast<size_t>(kSlot) - at;
  if (put.size() > room) {
    // Only blanks may fall past the end of the slot.
    if (!TrimRight(put.substr(room)).empty()) return false;
    put = put.substr(0, room);
  }
  out.assign(content);
  // The line is extended with blanks when the text reaches past its end.
  if (out.size() < at + put.size()) out.resize(at + put.size(), ' ');
  out.replace(at, put.size(), put);
  TrimInPlace(out);
  return true;
}

// Examples with maxLines 100: at 5, n 3 and lastLine 10 give 13; at 20, n 3 and lastLine 10 (a
// paste below the text) give 22; at 98 with n 2 is refused.
int LastLineAfterLinePaste(int at, int n, int lastLine, int maxLines) {
  if (n <= 0 || at < 1) return -1;
  if (static_cast<long long>(at) + n >= maxLines) return -1;
  if (at > lastLine) return at + n - 1;
  if (static_cast<long long>(lastLine) + n > maxLines) return -1;
  return lastLine + n;
}

}  // namespace kaldor
