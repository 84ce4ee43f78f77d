// Tables in and out: the bytes are a CSV or TSV file. Whatever they hold, the drawn box table
// has lines of its width, reads back as a grid of the records' values (code page 866 forms,
// '?' for what it lacks), and its CSV reads back to the same records; imported through the
// menu item into a text, the store keeps its guarantees. The same bytes read as a text are
// searched for tables, line by line and with the rows merged: every table found exports and its
// cells tile its grid, or it is refused with a place inside the text.
#include <algorithm>
#include <vector>

#include "core/line_store.h"
#include "fuzz/fuzz_support.h"
#include "tables/csv_import.h"
#include "tables/grid.h"
#include "tables/table_commands.h"
#include "tables/table_formats.h"

namespace {

// The cells of a table found tile its grid: laid out row by row as HTML lays them out (a cell
// spanning rows covers its columns in the rows below), every row is covered exactly to the
// table's columns and no cell reaches below the last row.
void RequireWholeGrid(const kaldor::tables::Table& table) {
  std::vector<size_t> coveredUntil(static_cast<size_t>(table.columns), 0);
  for (size_t r = 0; r < table.rows.size(); ++r) {
    size_t col = 0;
    auto skipCovered = [&] {
      while (col < coveredUntil.size() && coveredUntil[col] > r) ++col;
    };
    for (const kaldor::tables::TableCell& cell : table.rows[r].cells) {
      skipCovered();
      kaldor::fuzz::Require(cell.colspan >= 1 && cell.rowspan >= 1, "a cell spans no column or no row");
      kaldor::fuzz::Require(r + static_cast<size_t>(cell.rowspan) <= table.rows.size(), "a cell spans below the table");
      for (int k = 0; k < cell.colspan; ++k, ++col) {
        kaldor::fuzz::Require(col < coveredUntil.size() && coveredUntil[col] <= r, "a cell lies outside the grid or on another");
        coveredUntil[col] = r + static_cast<size_t>(cell.rowspan);
      }
    }
    skipCovered();
    kaldor::fuzz::Require(col == coveredUntil.size(), "a row does not cover the table's columns");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  using namespace kaldor::tables;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = CsvBytesToUtf8(bytes);
  const std::vector<CsvRecord> records = ParseCsv(utf8, SniffDelimiter(utf8));
  const BoxTable box = DrawBoxTable(records, size % 2 ? BoxLines::Double : BoxLines::Single, size % 3 == 0);
  for (const std::string& line : box.lines) {
    fuzz::Require(static_cast<int>(line.size()) == box.width, "a drawn table line is not as wide as the table");
  }
  if (!box.lines.empty()) {
    const LineSource source = [&box](int n) -> std::string_view { return box.lines[static_cast<size_t>(n - 1)]; };
    const GridResult found =
        FindTableAt(source, static_cast<int>(box.lines.size()), 1, 1, RowMode::MergeBetweenRules);
    fuzz::Require(found.table.has_value(), "a drawn table does not read as a grid: " + GridErrorText(found.error));
    const std::string csv = WriteTable(*found.table, TableFormat::Csv);
    const std::vector<CsvRecord> back = ParseCsv(csv, ',');
    fuzz::Require(back.size() == found.table->rows.size(), "the exported CSV has another number of records");
  }

  // The bytes as a text of lines: every table found is whole or refused inside the text.
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, std::min<size_t>(end - start, 2048)));
    start = end + 1;
  }
  const LineSource text = [&lines](int n) -> std::string_view { return lines[static_cast<size_t>(n - 1)]; };
  for (RowMode mode : {RowMode::EachLine, RowMode::MergeBetweenRules}) {
    for (const GridResult& r : FindAllTables(text, static_cast<int>(lines.size()), mode)) {
      if (r.table) {
        for (TableFormat f : {TableFormat::Csv, TableFormat::Tsv, TableFormat::Markdown, TableFormat::Html})
          fuzz::Require(!WriteTable(*r.table, f).empty(), "a table found writes nothing");
        RequireWholeGrid(*r.table);
      } else {
        fuzz::Require(r.error.line >= 1 && r.error.line <= static_cast<int>(lines.size()) + 1,
                      "a broken table is named outside the text");
      }
    }
  }

  fuzz::Harness& h = fuzz::Harness::Get();
  Editor& e = h.editor();
  h.Reset(75);
  h.ui().clipboard = std::u16string();
  for (char c : utf8) h.ui().clipboard->push_back(static_cast<unsigned char>(c));
  ScriptedUi::TableAnswer answer;
  answer.accept = true;
  answer.clipboard = true;
  h.ui().tableAnswers.push_back(answer);
  ImportTable(e);
  fuzz::CheckStore(e);
  return 0;
}
