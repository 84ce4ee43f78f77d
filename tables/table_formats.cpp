#include "tables/table_formats.h"

#include <array>
#include <cstring>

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

// The values of a row laid out on the grid: a merged cell's value, then empty values for the
// other columns it covers.
template <class Emit>
void ForEachValue(const TableRow& row, const Emit& emit) {
  for (const TableCell& cell : row.cells) {
    emit(std::string_view(cell.text));
    for (int k = 1; k < cell.colspan; ++k) emit(std::string_view());
  }
}

void WriteCsv(const Table& table, std::string& out) {
  for (const TableRow& row : table.rows) {
    bool first = true;
    int values = 0;
    ForEachValue(row, [&](std::string_view value) {
      if (!first) out += ',';
      first = false;
      ++values;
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
    });
    if (values == 1 && row.cells.front().text.empty()) out += "\"\"";
    out += "\r\n";
  }
}

void WriteTsv(const Table& table, std::string& out) {
  for (const TableRow& row : table.rows) {
    bool first = true;
    ForEachValue(row, [&](std::string_view value) {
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
    });
    out += "\r\n";
  }
}

// The values of a row on the grid, one per column.
std::vector<std::string> GridValues(const TableRow& row) {
  std::vector<std::string> values;
  ForEachValue(row, [&](std::string_view value) { values.emplace_back(value); });
  return values;
}

bool SameLayout(const TableRow& a, const TableRow& b) {
  if (a.cells.size() != b.cells.size()) return false;
  for (size_t k = 0; k < a.cells.size(); ++k) {
    if (a.cells[k].colspan != b.cells[k].colspan) return false;
  }
  return true;
}

// The one header row of a Markdown table: the rows above the header rule, joined column by
// column when they share one layout (a header of several lines of text), else the last of
// them; without a header rule the first row.
std::vector<std::string> MarkdownHeader(const Table& table) {
  if (table.headerRows <= 1) return GridValues(table.rows.front());
  const TableRow& first = table.rows.front();
  for (int r = 1; r < table.headerRows; ++r) {
    if (!SameLayout(first, table.rows[static_cast<size_t>(r)])) {
      return GridValues(table.rows[static_cast<size_t>(table.headerRows - 1)]);
    }
  }
  std::vector<std::string> joined = GridValues(first);
  for (int r = 1; r < table.headerRows; ++r) {
    const std::vector<std::string> more = GridValues(table.rows[static_cast<size_t>(r)]);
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
  WriteMarkdownRow(MarkdownHeader(table), table.columns, out);
  out += '|';
  for (int k = 0; k < table.columns; ++k) out += " --- |";
  out += '\n';
  const size_t bodyStart = static_cast<size_t>(table.headerRows > 0 ? table.headerRows : 1);
  for (size_t r = bodyStart; r < table.rows.size(); ++r) WriteMarkdownRow(GridValues(table.rows[r]), table.columns, out);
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
    out += '>';
    AppendHtmlText(out, cell.text);
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\n";
}

void WriteHtml(const Table& table, std::string& out) {
  const size_t headerRows = static_cast<size_t>(table.headerRows > 0 ? table.headerRows : 1);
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
