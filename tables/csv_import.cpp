/*
 * Turns the bytes of a CSV or TSV file into the Dos866 lines of a box table. CsvBytesToUtf8
 * decodes the bytes to UTF-8, SniffDelimiter picks the separator from that text, and ParseCsv
 * splits it into records. DrawBoxTable then converts every value to Dos866, measures the columns
 * and rows, and emits the frame, the rules and the padded lines. Win1251 and KOI8-R go through
 * iconv; CP866 goes through the project's own conversion. Characters that cannot be shown, or that
 * would read as grid, become '?' and are counted.
 */
#include "tables/csv_import.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "core/dos866.h"
#include "files/codepage_detector.h"
#include "tables/table_formats.h"

namespace kaldor::tables {

namespace {

// Well-formed UTF-8 holding at least one byte above 127.
bool IsUtf8WithHighBytes(std::string_view bytes) {
  bool high = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const int length = ReadUtf8(bytes, pos, cp);
    // The first high byte that ReadUtf8 cannot decode rejects the whole text. Pure ASCII returns
    // false, so it still goes to the code-page detector.
    if (length == 0) return false;
    high = true;
    pos += static_cast<size_t>(length);
  }
  return high;
}

// A single-byte code page decoded through iconv(3); a byte it does not know becomes U+FFFD.
std::string DecodeWithIconv(std::string_view bytes, const char* codePage) {
  iconv_t cd = iconv_open("UTF-8", codePage);
  // When iconv does not know the code page, the bytes come back unchanged rather than decoded.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(bytes);
  std::string out;
  std::array<char, 65536> buffer{};
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buffer.data();
    size_t outLeft = buffer.size();
    const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    // E2BIG only means the 64 KiB buffer filled, which was flushed above. Any other failure leaves
    // in on the offending byte, so one U+FFFD is written and exactly that byte is skipped.
    if (done == static_cast<size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";
      ++in;
      --inLeft;
    }
  }
  iconv_close(cd);
  return out;
}

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr unsigned char kDosNoBreakSpace = 255;

// A UTF-8 value as Dos866; characters code page 866 lacks, control characters and the box
// characters that would read as part of the grid become '?' and are counted.
std::string ValueToDos(std::string_view utf8, int& replaced) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const int length = ReadUtf8(utf8, pos, cp);
    // At least one byte is consumed even when ReadUtf8 rejects the sequence, so one malformed byte
    // becomes one '?' and the scan moves on.
    pos += static_cast<size_t>(std::max(length, 1));
    if (length == 0) {
      out += '?';
      ++replaced;
      continue;
    }
    if (cp == '\t') {
      out += ' ';
      continue;
    }
    if (cp == '\n') {
      out += '\n';
      continue;
    }
    if (cp == kNoBreakSpace) {
      out += static_cast<char>(kDosNoBreakSpace);
      continue;
    }
    // Control characters and DEL are refused before CodePointToDos (tab and line feed were handled
    // above), so a lone CR also becomes '?'. Of the box range 179..218, only the two plain
    // horizontals pass, so a value cannot add a column line or a corner to the drawn grid.
    const int dos = cp < 0x20 || cp == 0x7F ? -1 : CodePointToDos(cp);
    const bool gridChar = dos >= 179 && dos <= 218 && dos != 196 && dos != 205;
    if (dos < 0 || gridChar) {
      out += '?';
      ++replaced;
    } else {
      out += static_cast<char>(dos);
    }
  }
  return out;
}

// Line h (0-based) of a value whose lines are separated by line feeds; empty past its last.
std::string_view LinePart(std::string_view value, int h) {
  size_t start = 0;
  for (int k = 0; k < h; ++k) {
    const size_t nl = value.find('\n', start);
    // Skips h line feeds: for h = 1, "ab\ncd" gives "cd"; for h = 2 it gives an empty view, which
    // DrawBoxTable pads to full width.
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  const size_t end = value.find('\n', start);
  return value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

struct BoxGlyphs {
  char vertical, horizontal;
  char topLeft, topJoin, topRight;
  char ruleLeft, ruleJoin, ruleRight;
  char headLeft, headLine, headJoin, headRight;
  char bottomLeft, bottomJoin, bottomRight;
};

constexpr BoxGlyphs kSingle = {'\xB3', '\xC4', '\xDA', '\xC2', '\xBF', '\xC3', '\xC5', '\xB4',
                               '\xC6', '\xCD', '\xD8', '\xB5', '\xC0', '\xC1', '\xD9'};
constexpr BoxGlyphs kDouble = {'\xBA', '\xCD', '\xC9', '\xCB', '\xBB', '\xCC', '\xCE', '\xB9',
                               '\xC7', '\xC4', '\xD7', '\xB6', '\xC8', '\xCA', '\xBC'};

// For widths {2, 3} the result is left, 2 line characters, join, 3 line characters, right: 8
// characters, which becomes the table's width.
std::string Rule(const std::vector<int>& widths, char left, char line, char join, char right) {
  std::string s(1, left);
  for (size_t k = 0; k < widths.size(); ++k) {
    s.append(static_cast<size_t>(widths[k]), line);
    s += k + 1 < widths.size() ? join : right;
  }
  return s;
}

}  // namespace

TextCodePage ChooseTextCodePage(std::string_view bytes) {
  if (IsUtf8WithHighBytes(bytes)) return TextCodePage::Utf8;
  switch (DetectCodePage(bytes)) {
    case CodePage::Win1251: return TextCodePage::Win1251;
    case CodePage::Koi8: return TextCodePage::Koi8;
    case CodePage::Utf8: return TextCodePage::Utf8;
    default: return TextCodePage::Dos866;
  }
}

std::string CsvBytesToUtf8(std::string_view bytes) {
  // A UTF-8 signature skips detection altogether; the rest is returned as is, with no check that
  // it is well formed.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  switch (ChooseTextCodePage(bytes)) {
    case TextCodePage::Utf8: return std::string(bytes);
    case TextCodePage::Win1251: return DecodeWithIconv(bytes, "CP1251");
    case TextCodePage::Koi8: return DecodeWithIconv(bytes, "KOI8-R");
    case TextCodePage::Dos866: break;
  }
  std::string out;
  out.reserve(bytes.size());
  AppendDosAsUtf8(out, bytes);
  return out;
}

char SniffDelimiter(std::string_view text) {
  constexpr std::array<char, 3> kCandidates = {'\t', ';', ','};
  constexpr int kLinesLooked = 20;
  std::array<std::vector<int>, 3> counts;
  std::array<int, 3> line{};
  bool quoted = false;
  int lines = 0;
  // The quote state carries across line ends, so a line break inside quotes does not end a counted
  // line. Only the first 20 line ends are counted.
  for (size_t pos = 0; pos < text.size() && lines < kLinesLooked; ++pos) {
    const char c = text[pos];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      // CR LF counts as one line end, so a CR LF file does not gain a zero-count line after every
      // line, which would spoil regularity.
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      for (size_t k = 0; k < kCandidates.size(); ++k) counts[k].push_back(line[k]);
      line = {};
      ++lines;
    } else if (!quoted) {
      for (size_t k = 0; k < kCandidates.size(); ++k) line[k] += c == kCandidates[k] ? 1 : 0;
    }
  }
  // A last line without a line end is counted only when it holds some candidate, so an empty tail
  // cannot break regularity.
  if (line != std::array<int, 3>{}) {
    for (size_t k = 0; k < kCandidates.size(); ++k) counts[k].push_back(line[k]);
  }
  int best = -1, bestCount = 0;
  for (size_t k = 0; k < kCandidates.size(); ++k) {
    const std::vector<int>& v = counts[k];
    // Regular means the same nonzero count on every counted line. Only a strictly larger count
    // replaces the best, so ties keep tab before semicolon before comma. For example, 3 semicolons
    // on every line against 1, 2, 1 commas gives ';'.
    const bool regular = !v.empty() && v.front() > 0 && std::all_of(v.begin(), v.end(), [&](int n) { return n == v.front(); });
    if (regular && v.front() > bestCount) {
      best = static_cast<int>(k);
      bestCount = v.front();
    }
  }
  if (best >= 0) return kCandidates[static_cast<size_t>(best)];
  // bestCount is still 0 here, so any candidate seen at least once can win on its total; when none
  // was seen at all, the result is a comma.
  for (size_t k = 0; k < kCandidates.size(); ++k) {
    int total = 0;
    for (int n : counts[k]) total += n;
    if (total > bestCount) {
      best = static_cast<int>(k);
      bestCount = total;
    }
  }
  return best >= 0 ? kCandidates[static_cast<size_t>(best)] : ',';
}

std::vector<CsvRecord> ParseCsv(std::string_view text, char delimiter) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string value;
  bool quoted = false;       // inside a quoted value
  bool recordOpen = false;   // something of the current record has been read
  // The number of blank records since the last non-blank one, so that blank records at the very
  // end can be cut off after the loop.
  size_t trailingBlankLines = 0;
  const size_t n = text.size();
  for (size_t pos = 0; pos < n; ++pos) {
    const char c = text[pos];
    if (quoted) {
      if (c == '"') {
        // A doubled quote is one literal quote. A single quote closes the value, and what follows
        // it before the delimiter is appended as plain text: "ab"c gives abc.
        if (pos + 1 < n && text[pos + 1] == '"') {
          value += '"';
          ++pos;
        } else {
          quoted = false;
        }
      } else if (c == '\r') {
        // A lone CR and CR LF inside quotes both become one LF; a lone LF is kept through the else
        // branch.
        value += '\n';
        if (pos + 1 < n && text[pos + 1] == '\n') ++pos;
      } else {
        value += c;
      }
      continue;
    }
    if (c == delimiter) {
      record.push_back(std::move(value));
      value.clear();
      recordOpen = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && pos + 1 < n && text[pos + 1] == '\n') ++pos;
      // blankLine holds only when nothing at all was read on this line; a line holding just a
      // delimiter is not blank.
      const bool blankLine = !recordOpen && record.empty();
      record.push_back(std::move(value));
      value.clear();
      records.push_back(std::move(record));
      record.clear();
      recordOpen = false;
      trailingBlankLines = blankLine ? trailingBlankLines + 1 : 0;
    } else if (c == '"' && value.empty()) {
      quoted = true;
      recordOpen = true;
    } else {
      value += c;
      recordOpen = true;
    }
  }
  // A last record with no line end is kept, even a lone "" (recordOpen). After a final line end,
  // the trailing blank records are cut: a\n\n\n parses to the single record {a}.
  if (recordOpen || !value.empty()) {
    record.push_back(std::move(value));
    records.push_back(std::move(record));
  } else {
    // Empty lines at the very end close the text; they hold no records.
    records.resize(records.size() - trailingBlankLines);
  }
  return records;
}

BoxTable DrawBoxTable(const std::vector<CsvRecord>& records, BoxLines lines, bool headerRule) {
  BoxTable table;
  if (records.empty()) return table;
  // At least one column, even when every record is empty.
  size_t columns = 1;
  for (const CsvRecord& r : records) columns = std::max(columns, r.size());
  // Every value in Dos866; its lines are the parts between its line feeds.
  std::vector<std::vector<std::string>> cells(records.size());
  // Widths and heights start at 1, so an empty column is still one blank wide and every row takes
  // at least one line.
  std::vector<int> widths(columns, 1);
  std::vector<int> heights(records.size(), 1);
  bool multiLine = false;
  for (size_t r = 0; r < records.size(); ++r) {
    cells[r].resize(columns);
    for (size_t k = 0; k < records[r].size(); ++k) {
      std::string& dos = cells[r][k];
      dos = ValueToDos(records[r][k], table.replaced);
      int height = 1;
      size_t start = 0;
      // Measures each part before a line feed; the part after the last line feed is measured just
      // below. So "a\nbcd" gives width 3 and height 2.
      for (size_t nl = dos.find('\n'); nl != std::string::npos; nl = dos.find('\n', start)) {
        widths[k] = std::max(widths[k], static_cast<int>(nl - start));
        start = nl + 1;
        ++height;
      }
      widths[k] = std::max(widths[k], static_cast<int>(dos.size() - start));
      heights[r] = std::max(heights[r], height);
    }
    // One multi-line value anywhere puts a rule between every pair of rows, not only around its
    // own row.
    multiLine = multiLine || heights[r] > 1;
  }
  const BoxGlyphs& g = lines == BoxLines::Double ? kDouble : kSingle;
  table.lines.push_back(Rule(widths, g.topLeft, g.horizontal, g.topJoin, g.topRight));
  // Every later line has this same width: one border, plus each column's width and one separator
  // per column.
  table.width = static_cast<int>(table.lines.front().size());
  for (size_t r = 0; r < records.size(); ++r) {
    // The header rule takes the place of the ordinary rule before the second row; with a single
    // record, neither rule is drawn.
    if (r == 1 && headerRule) {
      table.lines.push_back(Rule(widths, g.headLeft, g.headLine, g.headJoin, g.headRight));
    } else if (r > 0 && multiLine) {
      table.lines.push_back(Rule(widths, g.ruleLeft, g.horizontal, g.ruleJoin, g.ruleRight));
    }
    for (int h = 0; h < heights[r]; ++h) {
      std::string line(1, g.vertical);
      line.reserve(static_cast<size_t>(table.width));
      for (size_t k = 0; k < columns; ++k) {
        const std::string_view part = LinePart(cells[r][k], h);
        line += part;
        // widths[k] is at least every part's length, so the pad never underflows. The missing
        // values of short records are empty strings and get padding only.
        line.append(static_cast<size_t>(widths[k]) - part.size(), ' ');
        line += g.vertical;
      }
      table.lines.push_back(std::move(line));
    }
  }
  table.lines.push_back(Rule(widths, g.bottomLeft, g.horizontal, g.bottomJoin, g.bottomRight));
  return table;
}

}  // namespace kaldor::tables
