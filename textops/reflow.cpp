#include "textops/reflow.h"

#include <algorithm>
#include <utility>

namespace kaldor {
namespace {

size_t LeadingSpaces(std::string_view s) {
  size_t p = s.find_first_not_of(' ');
  return p == std::string_view::npos ? s.size() : p;
}

void TrimRight(std::string& s) {
  size_t end = s.find_last_not_of(' ');
  s.resize(end == std::string::npos ? 0 : end + 1);
}

// The joined line: a word hyphenated at the end of `first` ("-" but not " -") is rejoined
// without the hyphen; otherwise the two lines meet with one space.
std::string Join(const std::string& first, const std::string& second) {
  size_t n = first.size();
  bool hyphenated = n >= 1 && first[n - 1] == '-' && !(n >= 2 && first[n - 2] == ' ');
  std::string s;
  s.reserve(n + 1 + second.size());
  if (hyphenated) {
    s.append(first, 0, n - 1);
  } else {
    s.append(first);
    s.push_back(' ');
  }
  s.append(second);
  return s;
}

// 0-based index of the last space of s at 1-based position <= maxLineLen + 1 that lies after
// the indentation; npos when there is none.
size_t BreakPoint(std::string_view s, int maxLineLen) {
  size_t lead = LeadingSpaces(s);
  size_t limit = std::min(s.size(), static_cast<size_t>(maxLineLen) + 1);
  for (size_t p = limit; p > lead; --p)
    if (s[p - 1] == ' ') return p - 1;
  return std::string_view::npos;
}

}  // namespace

bool CollapseSpaces(std::string& line) {
  size_t lead = LeadingSpaces(line);
  size_t out = lead;
  bool previousSpace = false;
  for (size_t in = lead; in < line.size(); ++in) {
    char c = line[in];
    if (c == ' ' && previousSpace) continue;
    previousSpace = c == ' ';
    line[out++] = c;
  }
  if (out > lead && line[out - 1] == ' ') --out;
  if (lead == line.size()) out = 0;  // only spaces: an empty line
  bool changed = out != line.size();
  line.resize(out);
  return changed;
}

void JustifyLine(std::string& line, int maxLineLen) {
  TrimRight(line);
  long n = static_cast<long>(maxLineLen) - static_cast<long>(line.size());
  if (n <= 0) return;
  // Words and the widths of the gaps between them, after the indentation.
  size_t lead = LeadingSpaces(line);
  std::vector<std::pair<size_t, size_t>> words;  // begin, end
  std::vector<long> gaps;
  size_t p = lead;
  while (p < line.size()) {
    size_t end = line.find(' ', p);
    if (end == std::string::npos) end = line.size();
    words.emplace_back(p, end);
    if (end == line.size()) break;
    size_t next = line.find_first_not_of(' ', end);
    gaps.push_back(static_cast<long>(next - end));
    p = next;
  }
  if (gaps.empty()) return;
  // Every pass inserts one space at each space it meets, so a gap of width w gains w.
  while (n > 0) {
    for (long& w : gaps) {
      long add = std::min(w, n);
      w += add;
      n -= add;
      if (n == 0) break;
    }
  }
  std::string out;
  out.reserve(static_cast<size_t>(maxLineLen));
  out.append(lead, ' ');
  for (size_t k = 0; k < words.size(); ++k) {
    out.append(line, words[k].first, words[k].second - words[k].first);
    if (k < gaps.size()) out.append(static_cast<size_t>(gaps[k]), ' ');
  }
  line = std::move(out);
}

ParagraphFormat FormatParagraph(std::vector<std::string> paragraph, int firstLine,
                                int maxLines, int maxLineLen, int room, FormatMode mode) {
  ParagraphFormat result;
  if (paragraph.empty()) paragraph.emplace_back();
  for (auto& line : paragraph) TrimRight(line);
  const size_t count = paragraph.size();

  size_t collapsed = 0;  // lines 0..collapsed-1 of the paragraph were collapsed
  if (mode != FormatMode::AlignAsIs) {
    // Collapse from the first line down, stopping before line maxLines or the next paragraph.
    int i = firstLine;
    size_t k = 0;
    while (true) {
      CollapseSpaces(paragraph[k]);
      ++i;
      ++k;
      if (i >= maxLines || k >= count || StartsParagraph(paragraph[k])) break;
    }
    collapsed = k;
    if (mode == FormatMode::Collapse) {
      result.consumed = static_cast<int>(k);
      result.lines.assign(std::make_move_iterator(paragraph.begin()),
                          std::make_move_iterator(paragraph.begin() + static_cast<long>(k)));
      result.formatEnd = std::min(i, maxLines);
      return result;
    }
  }

  // Reflow. `cur` is the content of line i; the line below it is either `produced` (a remainder
  // of a break, or an opened empty line) or the paragraph's next unused line paragraph[next].
  const long len = maxLineLen;
  size_t next = 1;
  std::string cur = std::move(paragraph[0]);
  int i = firstLine;
  auto& out = result.lines;
  // Collapsed lines the reflow did not reach are part of the result as well.
  auto finish = [&]() {
    for (; next < collapsed; ++next) out.push_back(std::move(paragraph[next]));
    result.consumed = static_cast<int>(next);
  };
  while (true) {
    bool haveProduced = false;
    std::string produced;
    if (static_cast<long>(cur.size()) <= len) {
      if (i >= maxLines || next >= count || StartsParagraph(paragraph[next])) {
        // The next line ends the paragraph: this one stays as it is.
      } else {
        std::string joined = Join(cur, paragraph[next]);
        ++next;
        if (static_cast<long>(joined.size()) <= len) {
          ++room;  // the joined line is gone
          cur = std::move(joined);
          if (static_cast<long>(cur.size()) < len) continue;
        } else {
          size_t b = BreakPoint(joined, maxLineLen);
          if (b != std::string::npos) {
            produced.assign(joined, b + 1, std::string::npos);
            joined.resize(b);
            TrimRight(joined);
            cur = std::move(joined);
            haveProduced = true;
          } else {
            --next;  // no place to break: both lines stay as they were
          }
          JustifyLine(cur, maxLineLen);
        }
      }
    } else {
      if (room <= 0) {
        out.push_back(std::move(cur));
        result.storeFull = true;
        result.formatEnd = i;
        finish();
        return result;
      }
      --room;  // a line opens below
      haveProduced = true;
      size_t b = BreakPoint(cur, maxLineLen);
      if (b != std::string::npos) {
        produced.assign(cur, b + 1, std::string::npos);
        cur.resize(b);
        TrimRight(cur);
        JustifyLine(cur, maxLineLen);
      }
    }
    out.push_back(std::move(cur));
    ++i;
    if (haveProduced) {
      if (i >= maxLines || StartsParagraph(produced)) {
        out.push_back(std::move(produced));
        break;
      }
      cur = std::move(produced);
    } else {
      if (i >= maxLines || next >= count || StartsParagraph(paragraph[next])) break;
      cur = std::move(paragraph[next]);
      ++next;
    }
  }
  finish();
  result.formatEnd = std::min(i, maxLines);
  return result;
}

size_t RemoveEmptyLines(std::vector<std::string>& lines) {
  auto end = std::remove_if(lines.begin(), lines.end(),
                            [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; });
  size_t removed = static_cast<size_t>(lines.end() - end);
  lines.erase(end, lines.end());
  return removed;
}

}  // namespace kaldor
