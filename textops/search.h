// Finding a text in the lines: the plain look inside one line, the line-boundary marker "[:]"
// that joins the end of one line to the start of the next, and the search step that walks the
// lines up or down from the cursor. Everything here works on Dos866 strings and knows nothing of
// the editor; line contents are given without trailing blanks, and a line reads as its content
// followed by blanks up to the 2048-character slot.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

// A place in the text, 1-based; line 0 means "none".
struct TextPos {
  int line = 0;
  int col = 0;
  bool operator==(const TextPos&) const = default;
};

// The content of line n (no trailing blanks) for n in 1..maxLines.
using LineSource = std::function<std::string_view(int)>;

// The line-boundary marker.
inline constexpr std::string_view kLineMarker = "[:]";

// A text split at its first marker: head before it, tail after it (further markers in the
// tail are plain characters).
struct MarkerParts {
  bool hasMarker = false;
  std::string_view head;
  std::string_view tail;
};
MarkerParts SplitAtMarker(std::string_view text);

// Looks for one fixed text (never empty). Candidates come from a byte scan for the pattern's
// least common character (by a fixed guess: blanks and small letters are common); a line in
// which that character keeps turning up without a match is finished with a Horspool skip table,
// so no look degrades into checking the pattern at every column.
class LineFinder {
 public:
  explicit LineFinder(std::string_view pattern);
  std::size_t Size() const { return pattern_.size(); }
  // Leftmost occurrence at or after 1-based column `from` within `text` exactly as given;
  // 0 when there is none.
  int Find(std::string_view text, int from) const;
  // The same in the 2048-character slot whose content is `content`: an occurrence may run on
  // into the blanks after the content when the pattern ends in blanks.
  int FindInSlot(std::string_view content, int from) const;

 private:
  int Horspool(const char* h, std::size_t n, std::size_t i) const;

  std::string pattern_;
  std::size_t trailingBlanks_ = 0;
  std::size_t anchor_ = 0;  // index of the character the byte scan looks for
  std::array<std::size_t, 256> shift_{};
  mutable std::string padded_;
};

// Whether line i matches a marker text: the line's content ends with the head (or the head is
// empty), and the next line's slot begins with the tail (or the tail is empty). `next` is null
// when line i is the last slot of the store: then only a non-empty head with an empty tail
// matches.
bool MarkerMatches(const MarkerParts& parts, std::string_view line, const std::string_view* next);

// Where a marker match of line i puts the cursor: on the head's first character, or, for an
// empty head, at column 1 of the next line.
TextPos MarkerMatchPos(const MarkerParts& parts, int line, std::string_view content);

struct SearchRequest {
  int line = 1;       // cursor line
  int col = 1;        // cursor column
  int direction = 1;  // 1 down, -1 up; 0 (no search made yet) looks down
  int lastLine = 0;   // the last line examined going down
  int maxLines = 0;   // slots in the store
};

// One search step for `text` (Dos866, not empty): the first match from the cursor in the
// request's direction, or line 0. Without a marker the cursor line is examined right of the
// cursor and every later line from column 1, taking the leftmost occurrence of each line.
TextPos FindText(std::string_view text, const SearchRequest& request, const LineSource& lines);

// The commands. Search down and up ask for the text (proposing the last one), keep it and the
// direction, and look; find again looks with both as kept (down when no search was made yet).
// A match puts the cursor on its first character with JumpTo; none reports "not found". A
// text holding a character Dos866 lacks is never found.
void FindDown(Editor& e);
void FindUp(Editor& e);
void FindAgain(Editor& e);

}  // namespace kaldor::textops
