#include "blocks/case_convert.h"

#include <algorithm>

namespace kaldor {

// ASCII letter codes only: 65..90 are 'A'..'Z' and 97..122 are 'a'..'z'.
bool IsLatinLetter(unsigned char c) { return (c >= 65 && c <= 90) || (c >= 97 && c <= 122); }

bool IsRussianLetter(unsigned char c) { return (c >= 128 && c <= 175) || (c >= 224 && c <= 241); }

// Each range moves to its capital partner by a fixed distance: 'b' (98) becomes 66 'B', 161
// becomes 129, 225 becomes 145, and 241 becomes 240; a capital or any other byte comes back
// unchanged.
unsigned char UpperDos(unsigned char c) {
  if (c >= 97 && c <= 122) return static_cast<unsigned char>(c - 32);
  if (c >= 160 && c <= 175) return static_cast<unsigned char>(c - 32);
  if (c >= 224 && c <= 239) return static_cast<unsigned char>(c - 80);
  if (c == 241) return 240;
  return c;
}

// The inverse of UpperDos: 66 gives 98, 129 gives 161, 145 gives 225, 240 gives 241.
unsigned char LowerDos(unsigned char c) {
  if (c >= 65 && c <= 90) return static_cast<unsigned char>(c + 32);
  if (c >= 128 && c <= 143) return static_cast<unsigned char>(c + 32);
  if (c >= 144 && c <= 159) return static_cast<unsigned char>(c + 80);
  if (c == 240) return 241;
  return c;
}

// The table is built once per conversion so the column loop does one lookup per byte; with neither
// letter kind on it maps every byte to itself.
std::array<uint8_t, 256> CaseTable(bool upper, bool russian, bool latin) {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const auto c = static_cast<unsigned char>(i);
    const bool on = (russian && IsRussianLetter(c)) || (latin && IsLatinLetter(c));
    table[static_cast<size_t>(i)] = on ? (upper ? UpperDos(c) : LowerDos(c)) : c;
  }
  return table;
}

// Columns are clamped, not checked: first below 1 starts at column 1 and last past the content
// stops at its end, so first 3, last 10 on a 6-byte content changes indices 2..5; last below first
// changes nothing.
void ConvertCaseColumns(std::string& content, int first, int last, const std::array<uint8_t, 256>& table) {
  if (first < 1) first = 1;
  const long end = std::min<long>(last, static_cast<long>(content.size()));
  for (long i = first - 1; i < end; ++i) {
    content[static_cast<size_t>(i)] =
        static_cast<char>(table[static_cast<unsigned char>(content[static_cast<size_t>(i)])]);
  }
}

namespace {

bool IsSpaceRun(const std::string& line, size_t from, size_t length) {
  // Called only with from inside the line, so the subtraction cannot wrap; a run that would pass
  // the line's end does not count.
  if (line.size() - from < length) return false;
  for (size_t j = from; j < from + length; ++j) {
    if (line[j] != ' ') return false;
  }
  return true;
}

}  // namespace

void SentenceCase(std::vector<std::string>& lines, int tabStep, bool russian, bool latin) {
  // A tab step below 1 is taken as 1, so then every single blank counts as a sentence end.
  const size_t step = tabStep < 1 ? 1 : static_cast<size_t>(tabStep);
  // Kept across lines, so a mark at the end of one line capitalises the first letter of the next.
  bool capitalNext = false;
  for (size_t k = 0; k < lines.size(); ++k) {
    std::string& line = lines[k];
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
      const auto c = static_cast<unsigned char>(line[i]);
      if (c == '.' || c == '!' || c == '?') {
        capitalNext = true;
      } else if (c == ' ' && IsSpaceRun(line, i, step)) {
        // A run of a tab step's spaces counts like a sentence end; the walk goes on after it.
        capitalNext = true;
        i += step;
        continue;
      } else if ((russian && IsRussianLetter(c)) || (latin && IsLatinLetter(c))) {
        line[i] = static_cast<char>(capitalNext ? UpperDos(c) : LowerDos(c));
        capitalNext = false;
      }
      ++i;
    }
  }
}

}  // namespace kaldor
