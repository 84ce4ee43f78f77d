#include "tables/table_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/dos866.h"

namespace kaldor::tables {

namespace {

struct Utf8Form {
  unsigned char length = 0;
  char bytes[3] = {};
};

// Each Dos866 code's UTF-8 bytes, as the screen shows the code.
const std::array<Utf8Form, 256>& Utf8Forms() {
  static const std::array<Utf8Form, 256> forms = [] {
    std::array<Utf8Form, 256> table{};
    for (int c = 0; c < 256; ++c) {
      std::string s;
      AppendUtf8(s, c == '\n' ? U'\n' : static_cast<char32_t>(DosToCodePoint(static_cast<unsigned char>(c))));
      table[static_cast<size_t>(c)].length = static_cast<unsigned char>(s.size());
      for (size_t k = 0; k < s.size() && k < 3; ++k) table[static_cast<size_t>(c)].bytes[k] = s[k];
    }
    return table;
  }();
  return forms;
}

// The rows laid out on the grid, as an HTML table lays them out: a cell covers its columns in
// its first row and, when it spans rows, the same columns in the rows below, where those rows
// hold no cell of their own.
class GridLayout {
 public:
  // Visits each grid column of row r (rows in order from the first): visit(cell, first,
  // firstColumn), where first says the column is the cell's first one in its first row and
  // firstColumn that it is its first column in any of its rows.
  template <class Visit>
  void Row(const TableRow& row, int r, const Visit& visit) {
    size_t col = 0;
    if (r >= coveredUntil_) {  // no cell from above reaches this row: its cells side by side
      for (const TableCell& cell : row.cells) {
        if (cell.rowspan > 1) Cover(cell, r, col);
        for (int k = 0; k < cell.colspan; ++k) visit(cell, k == 0, k == 0);
        col += static_cast<size_t>(cell.colspan);
      }
      return;
    }
    auto covered = [&] {
      while (col < below_.size() && below_[col].until > r) {
        visit(*below_[col].cell, false, col == below_[col].firstColumn);
        ++col;
      }
    };
    for (const TableCell& cell : row.cells) {
      covered();
      if (cell.rowspan > 1) Cover(cell, r, col);
      for (int k = 0; k < cell.colspan; ++k) visit(cell, k == 0, k == 0);
      col += static_cast<size_t>(cell.colspan);
    }
    covered();
  }

 private:
  struct Covering {
    int until = 0;  // the first row below the cell
    const TableCell* cell = nullptr;
    size_t firstColumn = 0;
  };
  void Cover(const TableCell& cell, int r, size_t firstColumn) {
    const size_t end = firstColumn + static_cast<size_t>(cell.colspan);
    if (below_.size() < end) below_.resize(end);
    for (size_t col = firstColumn; col < end; ++col) below_[col] = Covering{r + cell.rowspan, &cell, firstColumn};
    coveredUntil_ = std::max(coveredUntil_, r + cell.rowspan);
  }

  std::vector<Covering> below_;  // by grid column: the cell spanning rows over it
  int coveredUntil_ = 0;      // the first row no cell spanning rows reaches
};

// The values of each row on the grid: a cell's value in its first row and column, empty values
// in the other columns and rows it covers.
template <class Emit, class EndRow>
void ForEachValue(const Table& table, const Emit& emit, const EndRow& endRow) {
  GridLayout layout;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    layout.Row(table.rows[r], static_cast<int>(r), [&](const TableCell& cell, bool first, bool) {
      emit(first ? std::string_view(cell.text) : std::string_view());
    });
    endRow();
  }
}

void WriteCsv(const Table& table, std::string& out) {
  bool first = true, lastEmpty = false;
  int values = 0;
  ForEachValue(
      table,
      [&](std::string_view value) {
        if (!first) out += ',';
        first = false;
        ++values;
        lastEmpty = value.empty();
        if (value.find_first_of(",\"\n\r") == std::string_view::npos) {
          AppendDosAsUtf8(out, value);
          return;
        }
        out += '"';
        for (char c : value) {
          if (c == '"') {
            out += "\"\"";
          } else if (c == '\n') {
            out += "\r\n";
          } else {
            AppendDosAsUtf8(out, std::string_view(&c, 1));
          }
        }
        out += '"';
      },
      [&] {
        if (values == 1 && lastEmpty) out += "\"\"";
        out += "\r\n";
        first = true;
        values = 0;
      });
}

void WriteTsv(const Table& table, std::string& out) {
  bool first = true;
  ForEachValue(
      table,
      [&](std::string_view value) {
        if (!first) out += '\t';
        first = false;
        if (value.find_first_of("\t\n\r") == std::string_view::npos) {
          AppendDosAsUtf8(out, value);
          return;
        }
        std::string plain(value);
        for (char& c : plain) {
          if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        }
        AppendDosAsUtf8(out, plain);
      },
      [&] {
        out += "\r\n";
        first = true;
      });
}

// Each row on the grid as in CSV (the values of spanning cells in their first row), and for the
// header, the values as a row shows them (a cell spanning rows into it from above giving its
// value there too).
struct MarkdownRows {
  std::vector<std::vector<std::string>> values, shown;
};

MarkdownRows LayOutForMarkdown(const Table& table) {
  MarkdownRows rows;
  GridLayout layout;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    std::vector<std::string>& values = rows.values.emplace_back();
    std::vector<std::string>& shown = rows.shown.emplace_back();
    layout.Row(table.rows[r], static_cast<int>(r), [&](const TableCell& cell, bool first, bool firstColumn) {
      values.push_back(first ? cell.text : std::string());
      shown.push_back(firstColumn ? cell.text : std::string());
    });
  }
  return rows;
}

// Rows of one layout: the same cells in the same columns, none spanning rows.
bool SameLayout(const TableRow& a, const TableRow& b) {
  if (a.cells.size() != b.cells.size()) return false;
  for (size_t k = 0; k < a.cells.size(); ++k) {
    if (a.cells[k].colspan != b.cells[k].colspan || a.cells[k].rowspan != 1 || b.cells[k].rowspan != 1) return false;
  }
  return true;
}

// The one header row of a Markdown table: the rows above the header rule, joined column by
// column when they share one layout (a header of several lines of text), else the last of
// them as it shows (with the cells spanning rows into it); without a header rule the first
// row.
std::vector<std::string> MarkdownHeader(const Table& table, const MarkdownRows& rows) {
  if (table.headerRows <= 1) return rows.values.front();
  const TableRow& first = table.rows.front();
  for (int r = 0; r < table.headerRows; ++r) {
    if (!SameLayout(first, table.rows[static_cast<size_t>(r)])) {
      return rows.shown[static_cast<size_t>(table.headerRows - 1)];
    }
  }
  std::vector<std::string> joined = rows.values.front();
  for (int r = 1; r < table.headerRows; ++r) {
    const std::vector<std::string>& more = rows.values[static_cast<size_t>(r)];
    for (size_t k = 0; k < joined.size() && k < more.size(); ++k) {
      if (more[k].empty()) continue;
      if (!joined[k].empty()) joined[k] += ' ';
      joined[k] += more[k];
    }
  }
  return joined;
}

void WriteMarkdownRow(const std::vector<std::string>& values, int columns, std::string& out) {
  out += '|';
  for (int k = 0; k < columns; ++k) {
    out += ' ';
    if (k < static_cast<int>(values.size())) {
      for (char c : values[static_cast<size_t>(k)]) {
        if (c == '|') {
          out += "\\|";
        } else if (c == '\n') {
          out += ' ';
        } else {
          AppendDosAsUtf8(out, std::string_view(&c, 1));
        }
      }
    }
    out += " |";
  }
  out += '\n';
}

void WriteMarkdown(const Table& table, std::string& out) {
  const MarkdownRows rows = LayOutForMarkdown(table);
  WriteMarkdownRow(MarkdownHeader(table, rows), table.columns, out);
  out += '|';
  for (int k = 0; k < table.columns; ++k) out += " --- |";
  out += '\n';
  const size_t bodyStart = static_cast<size_t>(table.headerRows > 0 ? table.headerRows : 1);
  for (size_t r = bodyStart; r < table.rows.size(); ++r) WriteMarkdownRow(rows.values[r], table.columns, out);
}

void AppendHtmlText(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: AppendDosAsUtf8(out, std::string_view(&c, 1));
    }
  }
}

void WriteHtmlRow(const TableRow& row, const char* tag, std::string& out) {
  out += "<tr>";
  for (const TableCell& cell : row.cells) {
    out += '<';
    out += tag;
    if (cell.colspan > 1) out += " colspan=\"" + std::to_string(cell.colspan) + "\"";
    if (cell.rowspan > 1) out += " rowspan=\"" + std::to_string(cell.rowspan) + "\"";
    out += '>';
    AppendHtmlText(out, cell.text);
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\n";
}

// The rows in <thead>: those above the header rule, or without one the first row together with
// the rows its cells span into (a cell never spans from <thead> into <tbody>).
size_t HtmlHeaderRows(const Table& table) {
  if (table.headerRows > 0) return static_cast<size_t>(table.headerRows);
  size_t rows = 1;
  for (size_t r = 0; r < rows && r < table.rows.size(); ++r) {
    for (const TableCell& cell : table.rows[r].cells) rows = std::max(rows, r + static_cast<size_t>(cell.rowspan));
  }
  return rows;
}

void WriteHtml(const Table& table, std::string& out) {
  const size_t headerRows = HtmlHeaderRows(table);
  out += "<table>\n<thead>\n";
  for (size_t r = 0; r < headerRows && r < table.rows.size(); ++r) WriteHtmlRow(table.rows[r], "th", out);
  out += "</thead>\n";
  if (table.rows.size() > headerRows) {
    out += "<tbody>\n";
    for (size_t r = headerRows; r < table.rows.size(); ++r) WriteHtmlRow(table.rows[r], "td", out);
    out += "</tbody>\n";
  }
  out += "</table>\n";
}

}  // namespace

void AppendDosAsUtf8(std::string& out, std::string_view dos) {
  const auto& forms = Utf8Forms();
  const size_t start = out.size();
  out.resize(start + 3 * dos.size());
  char* p = out.data() + start;
  for (char c : dos) {
    const Utf8Form& f = forms[static_cast<unsigned char>(c)];
    std::memcpy(p, f.bytes, 3);
    p += f.length;
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

std::optional<TableFormat> TableFormatByName(std::string_view name) {
  if (name == "csv") return TableFormat::Csv;
  if (name == "tsv") return TableFormat::Tsv;
  if (name == "md") return TableFormat::Markdown;
  if (name == "html") return TableFormat::Html;
  return std::nullopt;
}

std::string_view TableFormatExtension(TableFormat format) {
  switch (format) {
    case TableFormat::Csv: return ".csv";
    case TableFormat::Tsv: return ".tsv";
    case TableFormat::Markdown: return ".md";
    case TableFormat::Html: return ".html";
  }
  return ".txt";
}

std::string WriteTable(const Table& table, TableFormat format) {
  std::string out;
  if (table.rows.empty()) return out;
  switch (format) {
    case TableFormat::Csv: WriteCsv(table, out); break;
    case TableFormat::Tsv: WriteTsv(table, out); break;
    case TableFormat::Markdown: WriteMarkdown(table, out); break;
    case TableFormat::Html: WriteHtml(table, out); break;
  }
  return out;
}

std::string_view TableSeparator(TableFormat format) {
  return format == TableFormat::Csv || format == TableFormat::Tsv ? "\r\n" : "\n";
}

}  // namespace kaldor::tables
