#include "tables/grid.h"

#include <algorithm>

#include "tables/box_strokes.h"
#include "tables/widening.h"

namespace kaldor::tables {

namespace {

Strokes StrokesAt(std::string_view line, int col) { return StrokesOf(CharAtColumn(line, col)); }

bool IsTopLeftCorner(unsigned char c) {
  const Strokes s = StrokesOf(c);
  return s.right != kNone && s.down != kNone && s.up == kNone && s.left == kNone;
}

bool IsPlainHorizontal(unsigned char c) { return c == kSingleHorizontal || c == kDoubleHorizontal; }

struct Frame {
  int top = 0, bottom = 0, left = 0, right = 0;
  bool Holds(int line, int col) const { return line >= top && line <= bottom && col >= left && col <= right; }
};

// The frame that starts at a top-left corner. No frame when its top or left edge does not
// reach a corner (the corner is then text); a frame and an error when those two edges close but
// the bottom or right one does not.
struct Trace {
  std::optional<Frame> frame;
  std::optional<GridError> error;
};

Trace TraceFrame(const LineSource& lines, int lastLine, int top, int left) {
  Trace trace;
  const std::string_view topLine = lines(top);
  int right = left;
  while (StrokesAt(topLine, right).right != kNone && StrokesAt(topLine, right + 1).left != kNone) ++right;
  const Strokes topRight = StrokesAt(topLine, right);
  if (right == left || topRight.right != kNone || topRight.down == kNone) return trace;
  int bottom = top;
  while (bottom < lastLine && StrokesAt(lines(bottom), left).down != kNone &&
         StrokesAt(lines(bottom + 1), left).up != kNone)
    ++bottom;
  const Strokes bottomLeft = StrokesAt(lines(bottom), left);
  if (bottom == top || bottomLeft.down != kNone || bottomLeft.right == kNone) return trace;
  trace.frame = Frame{top, bottom, left, right};
  const std::string_view bottomLine = lines(bottom);
  for (int x = left; x < right; ++x) {
    if (StrokesAt(bottomLine, x).right == kNone || StrokesAt(bottomLine, x + 1).left == kNone) {
      trace.error = GridError{GridProblem::BrokenFrame, bottom, x + 1};
      return trace;
    }
  }
  for (int y = top; y < bottom; ++y) {
    if (StrokesAt(lines(y), right).down == kNone || StrokesAt(lines(y + 1), right).up == kNone) {
      trace.error = GridError{GridProblem::BrokenFrame, y + 1, right};
      return trace;
    }
  }
  const Strokes bottomRight = StrokesAt(bottomLine, right);
  if (bottomRight.up == kNone || bottomRight.left == kNone) {
    trace.error = GridError{GridProblem::BrokenFrame, bottom, right};
  }
  return trace;
}

std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// The text of columns from+1 .. to-1 of a line (blanks beyond its content), trimmed.
std::string_view Between(std::string_view line, int from, int to) {
  const size_t begin = static_cast<size_t>(from);  // column from+1 is index from
  if (begin >= line.size()) return {};
  const size_t end = std::min(line.size(), static_cast<size_t>(to - 1));
  return end > begin ? Trimmed(line.substr(begin, end - begin)) : std::string_view{};
}

// Reads the inside of a closed frame.
class GridReader {
 public:
  GridReader(const LineSource& lines, const Frame& frame) : frame_(frame) {
    for (int n = frame.top; n <= frame.bottom; ++n) views_.push_back(lines(n));
  }

  GridResult Read(RowMode mode) {
    GridResult result;
    if (auto error = Classify()) {
      result.error = *error;
      return result;
    }
    Table table;
    table.rows.reserve(views_.size());
    table.top = frame_.top;
    table.bottom = frame_.bottom;
    table.left = frame_.left;
    table.right = frame_.right;
    table.columns = 1 + static_cast<int>(std::count(boundary_.begin(), boundary_.end(), true));
    const int headerRule = HeaderRule();
    std::vector<int> group;  // the text lines of the row being gathered (merged rows)
    auto flush = [&] {
      if (!group.empty()) AddMergedRow(group, table);
      group.clear();
    };
    for (int n = frame_.top + 1; n < frame_.bottom; ++n) {
      if (n == headerRule) {
        flush();
        table.headerRows = static_cast<int>(table.rows.size());
      }
      if (isRule_[Index(n)]) {
        flush();
        continue;
      }
      if (mode == RowMode::EachLine) {
        AddRow(n, table);
      } else {
        group.push_back(n);
      }
    }
    flush();
    if (table.rows.empty()) {
      result.error = GridError{GridProblem::NoTable, 0, 0};
      return result;
    }
    result.table = std::move(table);
    return result;
  }

 private:
  size_t Index(int line) const { return static_cast<size_t>(line - frame_.top); }
  std::string_view View(int line) const { return views_[Index(line)]; }

  // Sorts the lines into rules and rows of text, checks each, and finds the column lines.
  std::optional<GridError> Classify() {
    const int width = frame_.right - frame_.left + 1;
    boundary_.assign(static_cast<size_t>(width), false);
    isRule_.assign(views_.size(), false);
    splits_.assign(views_.size(), {});
    auto mark = [&](int col) { boundary_[static_cast<size_t>(col - frame_.left)] = true; };
    for (int x = frame_.left + 1; x < frame_.right; ++x) {
      if (StrokesAt(View(frame_.top), x).down != kNone) mark(x);
      if (StrokesAt(View(frame_.bottom), x).up != kNone) mark(x);
    }
    // The borders and the rules: lines a column line may end at, with or without a junction
    // (a line drawn down from a border in the window's top row gets none).
    isRule_.front() = isRule_.back() = true;
    for (int n = frame_.top + 1; n < frame_.bottom; ++n) {
      isRule_[Index(n)] = StrokesAt(View(n), frame_.left).right != kNone;
    }
    // A column line in a row of text goes on into the line above and the line below: a rule, a
    // border, or the same column line in the next row of text.
    auto joins = [&](int n, int x, Side side) {
      if (isRule_[Index(n)]) return true;
      const Strokes s = StrokesAt(View(n), x);
      return (side == Side::Down ? s.down : s.up) != kNone;
    };
    for (int n = frame_.top + 1; n < frame_.bottom; ++n) {
      const std::string_view line = View(n);
      if (isRule_[Index(n)]) {
        for (int x = frame_.left + 1; x <= frame_.right; ++x) {
          const Strokes s = StrokesAt(line, x);
          if (s.left == kNone || (x < frame_.right && s.right == kNone)) return GridError{GridProblem::BrokenRule, n, x};
          if (x < frame_.right && (s.up != kNone || s.down != kNone)) mark(x);
        }
        rules_.push_back(n);
        continue;
      }
      std::vector<int>& splits = splits_[Index(n)];
      splits.reserve(16);
      splits.push_back(frame_.left);
      const int end = std::min(frame_.right, static_cast<int>(line.size()) + 1);
      for (int x = frame_.left + 1; x < end; ++x) {
        const unsigned char c = CharAtColumn(line, x);
        if (!IsBoxChar(c) || IsPlainHorizontal(c)) continue;
        if (!IsVerticalBorder(c)) return GridError{GridProblem::StrayBoxChar, n, x};
        if (!joins(n - 1, x, Side::Down)) return GridError{GridProblem::BrokenColumn, n - 1, x};
        if (!joins(n + 1, x, Side::Up)) return GridError{GridProblem::BrokenColumn, n + 1, x};
        splits.push_back(x);
        mark(x);
      }
      const Strokes rightFrame = StrokesAt(line, frame_.right);
      if (rightFrame.left != kNone || rightFrame.right != kNone) return GridError{GridProblem::BrokenFrame, n, frame_.right};
      splits.push_back(frame_.right);
    }
    return std::nullopt;
  }

  // The header rule: the only rule of the table, or where the rules are drawn with two kinds of
  // line, the first rule of the rarer kind (╞═╪═╡ among ├─┼─┤, ╟─╫─╢ among ╠═╬═╣; the first
  // rule when both kinds are as frequent). Rules all of one kind mark no header.
  int HeaderRule() const {
    if (rules_.size() == 1) return rules_.front();
    std::vector<Stroke> kinds;
    for (int n : rules_) kinds.push_back(StrokesAt(View(n), frame_.left).right);
    const auto singles = std::count(kinds.begin(), kinds.end(), kSingle);
    const auto doubles = static_cast<std::ptrdiff_t>(kinds.size()) - singles;
    if (singles == 0 || doubles == 0) return 0;
    const Stroke rarer = singles < doubles ? kSingle : doubles < singles ? kDouble : kinds.front();
    for (size_t k = 0; k < rules_.size(); ++k) {
      if (kinds[k] == rarer) return rules_[k];
    }
    return 0;
  }

  int Colspan(int from, int to) const {
    int span = 1;
    for (int x = from + 1; x < to; ++x) span += boundary_[static_cast<size_t>(x - frame_.left)] ? 1 : 0;
    return span;
  }

  void AddRow(int n, Table& table) const {
    const std::vector<int>& splits = splits_[Index(n)];
    TableRow row;
    row.cells.reserve(splits.size() - 1);
    for (size_t k = 0; k + 1 < splits.size(); ++k) {
      row.cells.push_back(TableCell{std::string(Between(View(n), splits[k], splits[k + 1])), Colspan(splits[k], splits[k + 1])});
    }
    table.rows.push_back(std::move(row));
  }

  // The lines of one row between two rules share their column lines: a column line in a row of
  // text must go on into the line below, so Classify has checked that already.
  void AddMergedRow(const std::vector<int>& group, Table& table) const {
    const std::vector<int>& splits = splits_[Index(group.front())];
    TableRow row;
    for (size_t k = 0; k + 1 < splits.size(); ++k) {
      std::vector<std::string_view> parts;
      for (int n : group) parts.push_back(Between(View(n), splits[k], splits[k + 1]));
      size_t first = 0, last = parts.size();
      while (first < last && parts[first].empty()) ++first;
      while (last > first && parts[last - 1].empty()) --last;
      std::string text;
      for (size_t p = first; p < last; ++p) {
        if (p > first) text += '\n';
        text += parts[p];
      }
      row.cells.push_back(TableCell{std::move(text), Colspan(splits[k], splits[k + 1])});
    }
    table.rows.push_back(std::move(row));
  }

  Frame frame_;
  std::vector<std::string_view> views_;
  std::vector<bool> boundary_;            // by column from the left frame: a column line runs there
  std::vector<bool> isRule_;              // by line from the top
  std::vector<std::vector<int>> splits_;  // by line: the columns of its frame and column lines
  std::vector<int> rules_;
};

GridResult ReadFrame(const LineSource& lines, const Trace& trace, RowMode mode) {
  if (trace.error) return GridResult{std::nullopt, *trace.error};
  GridResult result = GridReader(lines, *trace.frame).Read(mode);
  return result;
}

}  // namespace

GridResult FindTableAt(const LineSource& lines, int lastLine, int line, int col, RowMode mode) {
  for (int n = std::min(line, lastLine); n >= 1; --n) {
    const std::string_view text = lines(n);
    for (int x = std::min(col, static_cast<int>(text.size())); x >= 1; --x) {
      if (!IsTopLeftCorner(CharAtColumn(text, x))) continue;
      const Trace trace = TraceFrame(lines, lastLine, n, x);
      if (trace.frame && trace.frame->Holds(line, col)) return ReadFrame(lines, trace, mode);
    }
  }
  return GridResult{std::nullopt, GridError{GridProblem::NoTable, 0, 0}};
}

std::vector<GridResult> FindAllTables(const LineSource& lines, int lastLine, RowMode mode) {
  std::vector<GridResult> results;
  std::vector<Frame> found;
  for (int n = 1; n <= lastLine; ++n) {
    const std::string_view text = lines(n);
    for (int x = 1; x <= static_cast<int>(text.size()); ++x) {
      if (!IsTopLeftCorner(CharAtColumn(text, x))) continue;
      const bool inside = std::any_of(found.begin(), found.end(), [&](const Frame& f) { return f.Holds(n, x); });
      if (inside) continue;
      const Trace trace = TraceFrame(lines, lastLine, n, x);
      if (!trace.frame) continue;
      found.push_back(*trace.frame);
      GridResult result = ReadFrame(lines, trace, mode);
      if (!result.table && result.error.problem == GridProblem::NoTable) continue;  // an empty box
      results.push_back(std::move(result));
    }
  }
  return results;
}

std::string GridErrorText(const GridError& error) {
  const char* what = "";
  switch (error.problem) {
    case GridProblem::NoTable: return "Курсор не в таблице";
    case GridProblem::BrokenFrame: what = "рамка не замкнута"; break;
    case GridProblem::BrokenRule: what = "линия между строками оборвана"; break;
    case GridProblem::BrokenColumn: what = "линия столбца оборвана"; break;
    case GridProblem::StrayBoxChar: what = "лишний знак рамки внутри строки"; break;
  }
  return "Таблица нарушена в строке " + std::to_string(error.line) + ", колонке " + std::to_string(error.col) +
         ": " + what;
}

std::string_view GridProblemName(GridProblem problem) {
  switch (problem) {
    case GridProblem::NoTable: return "no table there";
    case GridProblem::BrokenFrame: return "the frame does not close";
    case GridProblem::BrokenRule: return "a rule between rows breaks off";
    case GridProblem::BrokenColumn: return "a column line breaks off";
    case GridProblem::StrayBoxChar: return "a stray box character inside a row";
  }
  return {};
}

}  // namespace kaldor::tables
