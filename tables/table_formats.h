// The formats a box table leaves the editor in: CSV (RFC 4180), TSV, a Markdown pipe table and
// an HTML table. Pure functions from a read grid (tables/grid.h) to UTF-8 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tables/grid.h"

namespace kaldor::tables {

enum class TableFormat { Csv, Tsv, Markdown, Html };

// "csv", "tsv", "md", "html" (as the command line names them); nothing for any other name.
std::optional<TableFormat> TableFormatByName(std::string_view name);
// The usual extension: ".csv", ".tsv", ".md", ".html".
std::string_view TableFormatExtension(TableFormat format);

// The table in the format, UTF-8. Each value is its cell's text; a cell merged across k grid
// columns gives its value and k - 1 empty values (CSV, TSV, Markdown) or colspan="k" (HTML),
// and one spanning m rows gives its value in the first of them and empty values in the columns
// it covers in the others (CSV, TSV, Markdown) or rowspan="m" (HTML).
//   CSV: values separated by commas, a value holding a comma, a quote or a line break in
//        quotes with its quotes doubled, a line break inside a value as CR LF; every record
//        ends in CR LF; a record of one empty value is written "" so that it is not lost.
//   TSV: values separated by tabs, a line break or a tab inside a value as a blank; CR LF.
//   Markdown: a header row, the delimiter row and the body rows, each "| a | b |" and a line
//        feed; the header is the row above the header rule (the rows above it joined, when it
//        has several lines of text; the last of them, with the cells spanning rows into it,
//        when their cells differ), or the first row; "|" in a value is written "\|", a line
//        break as a blank.
//   HTML: <table>, the header rows (those above the header rule, or the first row and the rows
//        its cells span into) in <thead> as <th>, the others in <tbody> as <td>; & < > "
//        escaped; a line break as <br>.
std::string WriteTable(const Table& table, TableFormat format);

// Between two tables of one output: an empty line in the format's line end.
std::string_view TableSeparator(TableFormat format);

// Dos866 text as UTF-8, every character as the screen shows it ('\n' stays a line feed).
void AppendDosAsUtf8(std::string& out, std::string_view dos);

}  // namespace kaldor::tables
