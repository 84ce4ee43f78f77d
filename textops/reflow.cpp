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
  // The widths of the gaps between the words after the indentation.
  thread_local std::vector<long> gaps;
  gaps.clear();
  const size_t lead = LeadingSpaces(line);
  for (size_t p = line.find(' ', lead); p != std::string::npos;) {
    size_t next = line.find_first_not_of(' ', p);
    gaps.push_back(static_cast<long>(next - p));
    p = line.find(' ', next);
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
  thread_local std::string out;
  out.clear();
  out.reserve(static_cast<size_t>(maxLineLen));
  size_t p = lead;
  out.append(line, 0, lead);
  for (long w : gaps) {
    size_t end = line.find(' ', p);
    out.append(line, p, end - p);
    out.append(static_cast<size_t>(w), ' ');
    p = line.find_first_not_of(' ', end);
  }
  out.append(line, p, std::string::npos);
  line.swap(out);
}

ParagraphFormat FormatParagraph(const std::vector<std::string>& paragraph, int firstLine,
                                int maxLines, int maxLineLen, int room, FormatMode mode) {
  ParagraphFormat result;
  const size_t count = std::max<size_t>(paragraph.size(), 1);
  auto lineAt = [&](size_t k) -> std::string_view {
    if (k >= paragraph.size()) return {};
    std::string_view s = paragraph[k];
    size_t end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
  };

  // The collapse covers the first line and goes down, stopping before line maxLines or the
  // next paragraph; lines are collapsed as they are read.
  size_t collapsed = 0;
  if (mode != FormatMode::AlignAsIs) {
    int i = firstLine;
    size_t k = 0;
    do {
      ++i;
      ++k;
    } while (i < maxLines && k < count && !StartsParagraph(lineAt(k)));
    collapsed = k;
  }
  auto load = [&](std::string& into, size_t k) {
    into.assign(lineAt(k));
    if (k < collapsed) CollapseSpaces(into);
  };
  auto& out = result.lines;
  if (mode == FormatMode::Collapse) {
    out.resize(collapsed);
    for (size_t k = 0; k < collapsed; ++k) load(out[k], k);
    result.consumed = static_cast<int>(collapsed);
    result.formatEnd = std::min(firstLine + static_cast<int>(collapsed), maxLines);
    return result;
  }

  // Reflow. `cur` is the content of line i; the line below it is either `produced` (a remainder
  // of a break, or an opened empty line) or the paragraph's next unused line.
  const long len = maxLineLen;
  size_t next = 1;
  std::string cur, produced, joined, below;
  load(cur, 0);
  int i = firstLine;
  // Collapsed lines the reflow did not reach are part of the result as well.
  auto finish = [&]() {
    for (; next < collapsed; ++next) {
      out.emplace_back();
      load(out.back(), next);
    }
    result.consumed = static_cast<int>(next);
  };
  auto startsHere = [&](size_t k) { return k >= count || StartsParagraph(lineAt(k)); };
  while (true) {
    bool haveProduced = false;
    if (static_cast<long>(cur.size()) <= len) {
      if (i >= maxLines || startsHere(next)) {
        // The next line ends the paragraph: this one stays as it is.
      } else {
        load(below, next);
        ++next;
        // A word hyphenated at the line's end ("-" but not " -") is rejoined without the
        // hyphen; otherwise the two lines meet with one space.
        const size_t n = cur.size();
        const bool hyphenated = n >= 1 && cur[n - 1] == '-' && !(n >= 2 && cur[n - 2] == ' ');
        joined.assign(cur, 0, hyphenated ? n - 1 : n);
        if (!hyphenated) joined.push_back(' ');
        joined.append(below);
        if (static_cast<long>(joined.size()) <= len) {
          ++room;  // the joined line is gone
          cur.swap(joined);
          if (static_cast<long>(cur.size()) < len) continue;
        } else {
          size_t b = BreakPoint(joined, maxLineLen);
          if (b != std::string::npos) {
            produced.assign(joined, b + 1, std::string::npos);
            joined.resize(b);
            TrimRight(joined);
            cur.swap(joined);
            haveProduced = true;
          } else {
            --next;  // no place to break: both lines stay as they were
          }
          JustifyLine(cur, maxLineLen);
        }
      }
    } else {
      if (room <= 0) {
        out.push_back(cur);
        result.storeFull = true;
        result.formatEnd = i;
        finish();
        return result;
      }
      --room;  // a line opens below
      haveProduced = true;
      size_t b = BreakPoint(cur, maxLineLen);
      if (b == std::string::npos) {
        produced.clear();
      } else {
        produced.assign(cur, b + 1, std::string::npos);
        cur.resize(b);
        TrimRight(cur);
        JustifyLine(cur, maxLineLen);
      }
    }
    out.push_back(cur);
    ++i;
    if (haveProduced) {
      if (i >= maxLines || StartsParagraph(produced)) {
        out.push_back(produced);
        break;
      }
      cur.swap(produced);
    } else {
      if (i >= maxLines || startsHere(next)) break;
      load(cur, next);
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
