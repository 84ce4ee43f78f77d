/*
 * Turns the own buffer's code page 866 lines into UTF-16 clipboard text and clipboard text back
 * into such lines. The way out trims optionally and ends every line with CR LF; the way back
 * accepts CR LF, CR or LF, so text from other programs splits into the same lines. Character
 * mapping in both ways is left to the files/unicode.h helpers.
 */
#include "blocks/clipboard_text.h"

#include <algorithm>

#include "files/unicode.h"

namespace kaldor {

std::u16string LinesToClipboardText(const std::vector<std::string>& lines, bool trimLines) {
  size_t total = 0;
  // Two units per line for CR LF; with trimming the real size can only be smaller.
  for (const std::string& line : lines) total += line.size() + 2;
  std::u16string out;
  out.reserve(total);
  for (const std::string& line : lines) {
    size_t length = line.size();
    if (trimLines) {
      size_t end = line.find_last_not_of(' ');
      length = end == std::string::npos ? 0 : end + 1;
    }
    for (size_t i = 0; i < length; ++i) out.push_back(DosToCodePoint(static_cast<unsigned char>(line[i])));
    // The last line gets CR LF too, which ClipboardTextToLines treats as closing that line rather
    // than opening an empty one.
    out.push_back(u'\r');
    out.push_back(u'\n');
  }
  return out;
}

// Empty text gives no lines and a width of 0.
std::vector<std::string> ClipboardTextToLines(std::u16string_view text, int& width) {
  std::vector<std::string> lines;
  size_t longest = 0;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    // One line: the units up to the next CR or LF.
    size_t end = i;
    while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
    std::string line(end - i, ' ');
    for (size_t k = i; k < end; ++k) {
      const unsigned char c = Utf16UnitToDos(text[k]);
      // The tab test is made on the converted byte, so any unit the decoder turns into a tab also
      // becomes a blank.
      line[k - i] = c == '\t' ? ' ' : static_cast<char>(c);
    }
    longest = std::max(longest, line.size());
    lines.push_back(std::move(line));
    // Text without a final line end stops here; text ending in a line end leaves i at n, and the
    // loop ends without pushing an empty line, while "a\r\n\r\n" gives "a" and one empty line.
    if (end == n) break;
    // The line end: CR LF counts as one, a lone CR or LF as one.
    i = end + 1;
    if (text[end] == u'\r' && i < n && text[i] == u'\n') ++i;
  }
  // The longest length is clamped to the largest int, which it is then cast to.
  width = static_cast<int>(std::min<size_t>(longest, 0x7FFFFFFF));
  return lines;
}

}  // namespace kaldor
