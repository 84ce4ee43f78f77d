// Paragraph formatting as plain functions over lines (Dos866 byte strings without trailing
// blanks): collapsing runs of spaces, joining, breaking and justifying the lines of one
// paragraph to the line length, and the whole-text clean-ups.
//
// A paragraph starts at a given line and runs down to the line before the next line whose
// first character is a space; an empty line counts as starting with a space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

// True when a line starts a new paragraph: it is empty or begins with a space.
inline bool StartsParagraph(std::string_view line) { return line.empty() || line[0] == ' '; }

// Every run of spaces after the line's first non-space character shrinks to one space;
// leading spaces stay, trailing spaces go. True when the line changed.
bool CollapseSpaces(std::string& line);

// Widens the gaps between words (never the indentation) until the line is exactly
// `maxLineLen` characters long. Each pass goes over the gaps from left to right and at most
// doubles each one, so wider gaps grow faster; the line is left as it is when it holds no gap
// or is already long enough.
void JustifyLine(std::string& line, int maxLineLen);

enum class FormatMode {
  Full,         // collapse spaces, then rejoin, break and justify
  Collapse,     // only collapse spaces
  AlignAsIs,    // rejoin, break and justify, keeping the spaces as they are
};

// Lines of the paragraph that a format would save: from `first` down while the next line does
// not start a new paragraph, never past `maxLines`. `line(n)` gives line n's content.
template <typename LineAt>
int ParagraphEnd(LineAt&& line, int first, int maxLines) {
  int k = first + 1;
  while (k <= maxLines && !StartsParagraph(line(k))) ++k;
  return k - 1;
}

struct ParagraphFormat {
  // New content of the lines firstLine .. firstLine + lines.size() - 1; they replace the first
  // `consumed` lines of the paragraph (the rest of it is unchanged).
  std::vector<std::string> lines;
  int consumed = 0;
  // The line after the formatted part, in the new numbering; never above maxLines.
  int formatEnd = 0;
  // The reflow had to open a line in a full store and stopped at that line (formatEnd).
  bool storeFull = false;
};

// Formats the paragraph whose lines (from firstLine down, as ParagraphEnd finds them) are
// `paragraph`. `room` is how many lines the store can still take without losing text. The
// paragraph is worked on aside; the caller splices the result in once.
ParagraphFormat FormatParagraph(const std::vector<std::string>& paragraph, int firstLine,
                                int maxLines, int maxLineLen, int room, FormatMode mode);

// Removes the empty lines in one pass, keeping the order of the others. Returns how many went.
size_t RemoveEmptyLines(std::vector<std::string>& lines);

}  // namespace kaldor
