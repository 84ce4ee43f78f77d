/*
 * Turns the font's text form into a 4096-byte table of 16 row bytes per code, and serves the
 * built-in table. ParseFontText reads line by line in two states: between glyphs it skips blank
 * and "//" lines and expects a header, which HeaderCode reads; inside a glyph it turns each of the
 * 16 rows into one byte. Any error zeroes the table and names the line. FontGlyphs parses the
 * built-in text once, on the first call.
 */
#include "files/font.h"

#include <cstdio>
#include <cstdlib>

namespace kaldor {

namespace {

constexpr int kRowsPerGlyph = 16;
constexpr int kPixelsPerRow = 8;

// Always returns false, so a caller can report and return in one statement.
bool Fail(std::string& error, int line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "code N" with an optional " rest"; returns -1 when the line is no header at all and
// -2 when it is a header with a bad number.
int HeaderCode(std::string_view line) {
  // Accepts one to three digits followed by the end of the line or a space. "code 07" gives 7,
  // "code 256" gives -2 and "codex" gives -1.
  constexpr std::string_view kWord = "code ";
  if (line.substr(0, kWord.size()) != kWord) return -1;
  std::string_view rest = line.substr(kWord.size());
  std::size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  if (digits == 0 || digits > 3) return -2;
  if (digits < rest.size() && rest[digits] != ' ') return -2;
  int code = 0;
  for (std::size_t i = 0; i < digits; ++i) code = code * 10 + (rest[i] - '0');
  return code <= 255 ? code : -2;
}

}  // namespace

bool ParseFontText(std::string_view text, FontTable& table, std::string& error) {
  table.fill(0);
  error.clear();
  std::array<bool, 256> seen{};
  int current = -1;    // code whose rows are being read, -1 between glyphs
  int rowsRead = 0;
  int headerLine = 0;  // line number of the current code's header
  int lineNo = 0;
  std::size_t pos = 0;
  // Looping while pos <= size yields a last line that has no newline. Text ending in '\n' yields a
  // final empty line, which is skipped between glyphs.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // A CR left by CR LF line ends is dropped, so such text parses the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (current >= 0) {
      // An empty line or a new header inside a glyph means the glyph ended early and is reported
      // as missing rows; any other wrong length is a bad row.
      if (line.size() != kPixelsPerRow) {
        table.fill(0);
        if (line.empty() || HeaderCode(line) != -1) {
          return Fail(error, lineNo,
                      "code " + std::to_string(current) + " has only " +
                          std::to_string(rowsRead) + " of 16 rows");
        }
        return Fail(error, lineNo,
                    "row " + std::to_string(rowsRead) + " of code " + std::to_string(current) +
                        " is not exactly 8 characters of '#' and '.'");
      }
      unsigned char bits = 0;
      for (int x = 0; x < kPixelsPerRow; ++x) {
        if (line[x] == '#') {
          // Bit 7 is column 0, so "#......#" gives 0x81.
          bits |= static_cast<unsigned char>(0x80 >> x);
        } else if (line[x] != '.') {
          table.fill(0);
          return Fail(error, lineNo,
                      std::string("unknown character '") + line[x] + "' in a row of code " +
                          std::to_string(current));
        }
      }
      // current is at most 255 and rowsRead at most 15, so the index stays below 4096.
      table[current * kRowsPerGlyph + rowsRead] = bits;
      if (++rowsRead == kRowsPerGlyph) current = -1;
      continue;
    }

    // Blank and comment lines are skipped only between glyphs; inside a glyph they count as bad
    // rows.
    if (line.empty() || line.substr(0, 2) == "//") continue;
    int code = HeaderCode(line);
    if (code == -1) {
      table.fill(0);
      return Fail(error, lineNo, "expected a \"code N\" line, found \"" + std::string(line) + "\"");
    }
    if (code == -2) {
      table.fill(0);
      return Fail(error, lineNo, "bad code number in \"" + std::string(line) + "\"");
    }
    if (seen[code]) {
      table.fill(0);
      return Fail(error, lineNo, "code " + std::to_string(code) + " appears twice");
    }
    seen[code] = true;
    current = code;
    rowsRead = 0;
    headerLine = lineNo;
  }
  // Text that ends inside a glyph is reported at that glyph's header line.
  if (current >= 0) {
    table.fill(0);
    return Fail(error, headerLine,
                "code " + std::to_string(current) + " has only " + std::to_string(rowsRead) +
                    " of 16 rows");
  }
  // The lowest missing code is reported, at the last line's number.
  for (int code = 0; code < 256; ++code) {
    if (!seen[code]) {
      table.fill(0);
      return Fail(error, lineNo, "code " + std::to_string(code) + " is missing");
    }
  }
  return true;
}

const FontTable& FontGlyphs() {
  // The static is initialised once, on the first call, even when threads race for it. A bad
  // built-in font aborts rather than draw with blank glyphs.
  static const FontTable table = [] {
    FontTable t{};
    std::string error;
    if (!ParseFontText(BuiltInFontText(), t, error)) {
      std::fprintf(stderr, "KALDOR: the built-in font is malformed: %s\n", error.c_str());
      std::abort();
    }
    return t;
  }();
  return table;
}

}  // namespace kaldor
