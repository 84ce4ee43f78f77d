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

// A corner or a junction: a box character with a stroke along the line and one across it.
bool IsJunction(unsigned char c) { return IsBoxChar(c) && !IsPlainHorizontal(c) && !IsVerticalBorder(c); }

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

// Reads the inside of a closed frame in two passes. The first sorts the lines into rows of text
// and rules (a rule may run across only some of the columns), checks each line on its own and
// finds the column lines. The second walks down the grid column by column: a cell goes on
// where its part of a rule is missing and ends where a rule or the frame closes it, so that
// cells spanning rows come out whole, and a cell that is no rectangle is named where it breaks.
class GridReader {
 public:
  GridReader(const LineSource& lines, const Frame& frame) : frame_(frame) {
    for (int n = frame.top; n <= frame.bottom; ++n) views_.push_back(lines(n));
  }

  GridResult Read(RowMode mode) {
    GridResult result;
    if (auto error = ScanLines()) {
      result.error = *error;
      return result;
    }
    Table table;
    table.top = frame_.top;
    table.bottom = frame_.bottom;
    table.left = frame_.left;
    table.right = frame_.right;
    if (auto error = BuildCells(mode, table)) {
      result.error = *error;
      return result;
    }
    if (table.rows.empty()) {
      result.error = GridError{GridProblem::NoTable, 0, 0};
      return result;
    }
    result.table = std::move(table);
    return result;
  }

 private:
  // A stretch of a line between two of its column lines (or the frame): the text of a cell, or
  // a piece of a rule.
  struct Span {
    int from = 0, to = 0;  // the columns of the lines on either side
    bool ruled = false;
  };
  enum LineKind : signed char { kUnknown = -1, kTextLine = 0, kRuleLine = 1 };

  // A span as kept for the second pass: the column of its right end, and whether it is ruled
  // (its left end is the right end of the span before it, or the frame).
  static int SpanEnd(int to, bool ruled) { return to * 2 + (ruled ? 1 : 0); }

  const Span* LineSpans(int n) {
    lineSpans_.clear();
    int from = frame_.left;
    for (size_t k = firstSpan_[Index(n)]; k < firstSpan_[Index(n) + 1]; ++k) {
      const int to = ends_[k] >> 1;
      lineSpans_.push_back(Span{from, to, (ends_[k] & 1) != 0});
      from = to;
    }
    return lineSpans_.data();
  }

  // A cell that the line being read may still go on: where it is in the table and how far.
  struct OpenCell {
    int row = 0, index = 0;  // the row it starts in (the pending row while that is being gathered)
    int lastColumn = 0;      // the last grid column it covers
    int blankParts = 0;      // its empty lines of text not yet taken (kept only between others)
  };

  size_t Index(int line) const { return static_cast<size_t>(line - frame_.top); }
  std::string_view View(int line) const { return views_[Index(line)]; }
  void Mark(int col) { boundary_[static_cast<size_t>(col - frame_.left)] = true; }

  // Characters col and col + 1 of a line are joined along it.
  static bool JoinedAlong(std::string_view line, int col) {
    return StrokesAt(line, col).right != kNone && StrokesAt(line, col + 1).left != kNone;
  }

  // A rule, full or partial: a corner or junction, or the frame, is joined to a neighbour along
  // the line. Any other line is a row of text, where a plain ─ or ═ is text and a lone corner is
  // a stray.
  bool LineIsRule(std::string_view line) const {
    if (JoinedAlong(line, frame_.left)) return true;
    const int end = std::min(frame_.right, static_cast<int>(line.size()) + 1);
    for (int x = frame_.left + 1; x < end; ++x) {
      if (IsJunction(static_cast<unsigned char>(line[static_cast<size_t>(x - 1)])) &&
          (JoinedAlong(line, x - 1) || JoinedAlong(line, x)))
        return true;
    }
    return JoinedAlong(line, frame_.right - 1);
  }

  bool IsRuleLine(int n) {
    signed char& kind = kinds_[Index(n)];
    if (kind == kUnknown) kind = LineIsRule(View(n)) ? kRuleLine : kTextLine;
    return kind == kRuleLine;
  }

  // A column line of a row of text goes on into line n: a rule or a border there (a line may
  // meet one without a junction: one drawn down from a border in the window's top row gets
  // none), or a column line with a stroke toward it.
  bool Joins(int n, int x, Side side) {
    const unsigned char c = CharAtColumn(View(n), x);
    if (IsVerticalBorder(c)) return true;
    const Strokes s = StrokesOf(c);
    if ((side == Side::Down ? s.down : s.up) != kNone) return true;
    return IsRuleLine(n);
  }

  std::optional<GridError> ScanLines() {
    const int width = frame_.right - frame_.left + 1;
    boundary_.assign(static_cast<size_t>(width), false);
    kinds_.assign(views_.size(), kUnknown);
    kinds_.front() = kinds_.back() = kRuleLine;
    firstSpan_.assign(views_.size() + 1, 0);
    ends_.clear();
    for (int x = frame_.left + 1; x < frame_.right; ++x) {
      if (StrokesAt(View(frame_.top), x).down != kNone) Mark(x);
      if (StrokesAt(View(frame_.bottom), x).up != kNone) Mark(x);
    }
    for (int n = frame_.top + 1; n < frame_.bottom; ++n) {
      firstSpan_[Index(n)] = ends_.size();
      std::optional<GridError> error;
      bool rule = kinds_[Index(n)] == kRuleLine;
      if (!rule) error = ScanText(n, rule);
      if (rule) {
        kinds_[Index(n)] = kRuleLine;
        error = ScanRule(n);
      } else {
        kinds_[Index(n)] = kTextLine;
      }
      if (error) return error;
      if (n == frame_.top + 1) ends_.reserve(ends_.size() * views_.size() + 16);  // as many on each line
    }
    firstSpan_[Index(frame_.bottom)] = ends_.size();
    firstSpan_.back() = ends_.size();
    return std::nullopt;
  }

  // A row of text: its column lines, each going on into the line above and the line below.
  // When a corner or junction in it is joined along the line, the line is a rule instead: sets
  // `rule` and checks nothing.
  std::optional<GridError> ScanText(int n, bool& rule) {
    const std::string_view line = View(n);
    const size_t first = ends_.size();
    rule = JoinedAlong(line, frame_.left);
    if (rule) return std::nullopt;
    int stray = 0;
    const int end = std::min(frame_.right, static_cast<int>(line.size()) + 1);
    for (int x = frame_.left + 1; x < end; ++x) {
      const unsigned char c = static_cast<unsigned char>(line[static_cast<size_t>(x - 1)]);
      if (!IsBoxChar(c) || IsPlainHorizontal(c)) continue;
      if (IsVerticalBorder(c)) {
        ends_.push_back(SpanEnd(x, false));
        continue;
      }
      if (JoinedAlong(line, x - 1) || JoinedAlong(line, x)) {
        rule = true;
        break;
      }
      if (stray == 0) stray = x;
    }
    if (rule || JoinedAlong(line, frame_.right - 1)) {
      rule = true;
      ends_.resize(first);
      return std::nullopt;
    }
    // The left frame turning into a rule that is not there.
    if (StrokesAt(line, frame_.left).right != kNone) return GridError{GridProblem::BrokenRule, n, frame_.left + 1};
    ends_.push_back(SpanEnd(frame_.right, false));
    for (size_t k = first; k + 1 < ends_.size(); ++k) {
      const int x = ends_[k] >> 1;
      if (stray != 0 && x > stray) break;
      if (!Joins(n - 1, x, Side::Down)) return GridError{GridProblem::BrokenColumn, n - 1, x};
      if (!Joins(n + 1, x, Side::Up)) return GridError{GridProblem::BrokenColumn, n + 1, x};
      Mark(x);
    }
    if (stray != 0) return GridError{GridProblem::StrayBoxChar, n, stray};
    const Strokes rightFrame = StrokesAt(line, frame_.right);
    if (rightFrame.left != kNone || rightFrame.right != kNone) {
      return GridError{GridProblem::BrokenFrame, n, frame_.right};
    }
    return std::nullopt;
  }

  // A rule: between each two of its column lines (every character with a stroke up or down,
  // and the frame) either a piece of the rule joined from one to the other, or the text of a
  // cell that goes on across the rule, where nothing joins the column lines on either side (a
  // junction's own stroke into it is left over from drawing: a rule drawn from a column line
  // starts with ┼). A rule that leaves a column line and stops inside a cell is named where it
  // stops.
  std::optional<GridError> ScanRule(int n) {
    const std::string_view line = View(n);
    bool full = true;
    int from = frame_.left;
    for (int x = frame_.left + 1; x <= frame_.right; ++x) {
      if (x < frame_.right) {
        const Strokes s = StrokesAt(line, x);
        if (s.up == kNone && s.down == kNone) continue;
      }
      bool ruled = false;
      if (JoinedAlong(line, from)) {
        for (int k = from + 1; k <= x; ++k) {
          if (!JoinedAlong(line, k - 1)) return GridError{GridProblem::BrokenRule, n, k};
        }
        ruled = true;
      } else if (JoinedAlong(line, x - 1)) {
        for (int k = x - 1;; --k) {
          if (!JoinedAlong(line, k)) return GridError{GridProblem::BrokenRule, n, k};
        }
      }
      full = full && ruled;
      if (x < frame_.right) Mark(x);
      ends_.push_back(SpanEnd(x, ruled));
      from = x;
    }
    if (full) rules_.push_back(n);
    return std::nullopt;
  }

  // The header rule: the only full rule of the table, or where the full rules are drawn with
  // two kinds of line, the first rule of the rarer kind (╞═╪═╡ among ├─┼─┤, ╟─╫─╢ among
  // ╠═╬═╣; the first rule when both kinds are as frequent). Rules all of one kind mark no
  // header; a rule across only some of the columns is never one.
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

  // --- The second pass ----------------------------------------------------------------------
  //
  // Rows are the bands between row edges: the rules (each an edge where it is drawn), the
  // borders and, a row per line of text, the places between two lines of text. A cell covers
  // the rows from the edge above its first line to the edge below its last. Two rules on
  // neighbouring lines leave a band without text; it is no row unless a cell lies in it alone
  // (then the columns it leaves, ruled on both lines, are empty cells of that row).

  int Column(int x) const { return columnAt_[static_cast<size_t>(x - frame_.left)]; }

  TableCell& CellOf(const OpenCell& open, Table& table) {
    const size_t row = static_cast<size_t>(open.row);
    return row < table.rows.size() ? table.rows[row].cells[static_cast<size_t>(open.index)]
                                   : pending_.cells[static_cast<size_t>(open.index)];
  }

  void AddPending(std::string_view text, int colspan, int column) {
    if (!pendingColumns_.empty() && column < pendingColumns_.back()) pendingSorted_ = false;
    pending_.cells.emplace_back(std::string(text), colspan, 1);
    pendingColumns_.push_back(column);
  }

  // The next edge starts a row: the pending row (its cells left to right) joins the table.
  void NewRow(Table& table) {
    if (!pendingSorted_) {
      const size_t count = pending_.cells.size();
      std::vector<size_t> order(count);
      for (size_t k = 0; k < count; ++k) order[k] = k;
      std::stable_sort(order.begin(), order.end(),
                       [this](size_t a, size_t b) { return pendingColumns_[a] < pendingColumns_[b]; });
      std::vector<int> place(count);
      TableRow sorted;
      for (size_t k = 0; k < count; ++k) {
        place[order[k]] = static_cast<int>(k);
        sorted.cells.push_back(std::move(pending_.cells[order[k]]));
      }
      for (OpenCell& open : open_) {
        if (open.row == currentRow_) open.index = place[static_cast<size_t>(open.index)];
      }
      pending_ = std::move(sorted);
      pendingSorted_ = true;
    }
    table.rows.push_back(std::move(pending_));
    pending_ = TableRow();
    pending_.cells.reserve(static_cast<size_t>(table.columns));
    pendingColumns_.clear();
    ++currentRow_;
  }

  // A line of text of an open cell: empty lines are kept only between lines with text.
  static void AddPart(TableCell& cell, OpenCell& open, std::string_view part) {
    if (part.empty()) {
      if (!cell.text.empty()) ++open.blankParts;
      return;
    }
    if (!cell.text.empty()) cell.text.append(static_cast<size_t>(open.blankParts) + 1, '\n');
    cell.text += part;
    open.blankParts = 0;
  }

  // The stretch of text between two column lines on line n: the cell above goes on when it has
  // the same columns, a cell starts when every column above is ruled, and anything else is a
  // cell that is no rectangle.
  std::optional<GridError> TextSpan(int n, const Span& span, Table& table) {
    const int first = Column(span.from), last = Column(span.to) - 1;
    const std::string_view part = Between(View(n), span.from, span.to);
    const int above = coverStart_[static_cast<size_t>(first)];
    if (above == first && open_[static_cast<size_t>(first)].lastColumn == last) {
      OpenCell& open = open_[static_cast<size_t>(first)];
      AddPart(CellOf(open, table), open, part);
      return std::nullopt;
    }
    for (int c = first; c <= last; ++c) {
      const int start = coverStart_[static_cast<size_t>(c)];
      if (start < 0) continue;
      const int end = open_[static_cast<size_t>(start)].lastColumn;
      if (start < first) return GridError{GridProblem::BrokenColumn, n - 1, span.from};
      if (start > first) return GridError{GridProblem::BrokenColumn, n, columnX_[static_cast<size_t>(start)]};
      if (end > last) return GridError{GridProblem::BrokenColumn, n - 1, span.to};
      return GridError{GridProblem::BrokenColumn, n, columnX_[static_cast<size_t>(end) + 1]};
    }
    OpenCell& open = open_[static_cast<size_t>(first)];
    open = OpenCell{currentRow_, static_cast<int>(pending_.cells.size()), last, 0};
    AddPending(part, last - first + 1, first);
    std::fill(coverStart_.begin() + first, coverStart_.begin() + last + 1, first);
    mayBeOpen_ = true;
    return std::nullopt;
  }

  // An open cell ends at the edge that starts the current row.
  void EndCell(const OpenCell& open, Table& table) {
    const int rows = currentRow_ - open.row;
    if (rows != 1) CellOf(open, table).rowspan = rows;
  }

  // Every open cell ends at an edge between two lines of text.
  void EndAllCells(Table& table) {
    NewRow(table);
    if (!mayBeOpen_) return;
    for (size_t c = 0; c < coverStart_.size(); ++c) {
      if (coverStart_[c] == static_cast<int>(c)) EndCell(open_[c], table);
    }
    std::fill(coverStart_.begin(), coverStart_.end(), -1);
    mayBeOpen_ = false;
  }

  // A line of text between two others, each a row: its cells, each of one line.
  void AddLineRow(int n, const Span* spans, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      const int first = Column(spans[k].from);
      AddPending(Between(View(n), spans[k].from, spans[k].to), Column(spans[k].to) - first, first);
    }
  }

  // A rule (or the bottom border): its pieces end the cells above them, its gaps carry cells
  // on or start them.
  std::optional<GridError> RuleSpans(int n, const Span* spans, size_t count, bool afterRule, Table& table) {
    // A band without text between this rule and the one on the line above: no row of its own,
    // unless a cell lies in it alone.
    bool keepBand = false, bandLeavesColumns = false;
    if (afterRule) {
      for (size_t k = 0; k < count; ++k) {
        if (!spans[k].ruled) continue;
        for (int c = Column(spans[k].from), last = Column(spans[k].to) - 1; c <= last; ++c) {
          const int start = coverStart_[static_cast<size_t>(c)];
          if (start < 0) {
            bandLeavesColumns = true;
          } else if (open_[static_cast<size_t>(start)].row == currentRow_) {
            keepBand = true;
          }
        }
      }
    }
    const bool newRow = !afterRule || keepBand || !bandLeavesColumns;
    ending_.clear();
    for (size_t k = 0; k < count; ++k) {
      const Span& span = spans[k];
      if (!span.ruled) {
        if (auto error = TextSpan(n, span, table)) return error;
        continue;
      }
      const int first = Column(span.from), last = Column(span.to) - 1;
      for (int c = first; c <= last; ++c) {
        const int start = coverStart_[static_cast<size_t>(c)];
        if (start == c) {
          ending_.push_back(c);
        } else if (start < 0 && afterRule && newRow) {
          AddPending({}, 1, c);  // ruled on both lines: an empty cell of the band's row
        }
      }
      std::fill(coverStart_.begin() + first, coverStart_.begin() + last + 1, -1);
    }
    if (newRow) NewRow(table);
    for (int c : ending_) EndCell(open_[static_cast<size_t>(c)], table);
    return std::nullopt;
  }

  std::optional<GridError> BuildCells(RowMode mode, Table& table) {
    const int width = frame_.right - frame_.left + 1;
    columnAt_.assign(static_cast<size_t>(width), 0);
    columnX_.clear();
    for (int x = frame_.left; x <= frame_.right; ++x) {
      columnAt_[static_cast<size_t>(x - frame_.left)] = static_cast<int>(columnX_.size());
      if (x == frame_.left || x == frame_.right || boundary_[static_cast<size_t>(x - frame_.left)]) columnX_.push_back(x);
    }
    table.columns = static_cast<int>(columnX_.size()) - 1;
    coverStart_.assign(static_cast<size_t>(table.columns), -1);
    open_.assign(static_cast<size_t>(table.columns), OpenCell{});
    table.rows.reserve(views_.size());
    pending_ = TableRow();
    pending_.cells.reserve(static_cast<size_t>(table.columns));
    pendingColumns_.clear();
    pendingSorted_ = true;
    mayBeOpen_ = false;
    currentRow_ = 0;
    const int headerRule = HeaderRule();
    bool afterRule = true;  // the line above is a rule or the top border
    for (int n = frame_.top + 1; n < frame_.bottom; ++n) {
      const Span* spans = LineSpans(n);
      const size_t count = lineSpans_.size();
      if (kinds_[Index(n)] == kRuleLine) {
        if (auto error = RuleSpans(n, spans, count, afterRule, table)) return error;
        if (n == headerRule) table.headerRows = currentRow_;
        afterRule = true;
        continue;
      }
      if (mode == RowMode::EachLine && !afterRule) {
        EndAllCells(table);
        if (kinds_[Index(n + 1)] == kTextLine) {  // a row of one line: nothing goes on into it or out of it
          AddLineRow(n, spans, count);
          afterRule = false;
          continue;
        }
      }
      for (size_t k = 0; k < count; ++k) {
        if (auto error = TextSpan(n, spans[k], table)) return error;
      }
      afterRule = false;
    }
    const Span border{frame_.left, frame_.right, true};
    return RuleSpans(frame_.bottom, &border, 1, afterRule, table);
  }

  Frame frame_;
  std::vector<std::string_view> views_;
  std::vector<bool> boundary_;     // by column from the left frame: a column line runs there
  std::vector<signed char> kinds_;  // by line from the top: LineKind
  std::vector<int> ends_;          // every line's spans, line after line, as SpanEnd
  std::vector<size_t> firstSpan_;  // by line from the top: where its spans start in ends_
  std::vector<Span> lineSpans_;    // the spans of the line being read
  std::vector<int> rules_;         // the full rules

  std::vector<int> columnAt_;    // by column from the left frame: the grid column starting there
  std::vector<int> columnX_;     // by grid column: the column of the line on its left (and the frame)
  std::vector<int> coverStart_;  // by grid column: the first grid column of the cell open there, or -1
  std::vector<OpenCell> open_;   // by the first grid column of an open cell
  std::vector<int> ending_;
  TableRow pending_;             // the cells starting in the row being gathered
  std::vector<int> pendingColumns_;
  bool pendingSorted_ = true;
  bool mayBeOpen_ = false;       // some cell may be open (none when false)
  int currentRow_ = 0;           // the row being gathered: the table's rows so far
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
