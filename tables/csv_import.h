// CSV and TSV text coming into the editor as a box table: decoding the bytes (UTF-8, Win1251,
// KOI8-R or CP866 as the code-page detector decides), finding the delimiter, reading the
// records (RFC 4180, tolerant of what spreadsheets write), and drawing the records as the
// Dos866 lines of a box table. Pure functions; the command is in tables/table_commands.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kaldor::tables {

enum class TextCodePage { Dos866, Win1251, Koi8, Utf8 };
// The code page of a file's bytes: UTF-8 when they are well-formed UTF-8 holding any byte above
// 127 (box lines in UTF-8 carry no Russian letters for the detector to go by), otherwise the
// code-page detector's answer, Dos866 when it cannot tell.
TextCodePage ChooseTextCodePage(std::string_view bytes);

// Bytes of a file as UTF-8: well-formed UTF-8 that holds any byte above 127 is taken as UTF-8
// (its signature dropped); anything else is decoded from the code page the detector finds
// (Win1251, KOI8-R), CP866 when it finds that or cannot tell.
std::string CsvBytesToUtf8(std::string_view bytes);

// The delimiter of CSV text: of tab, semicolon and comma, the one that appears outside quotes
// the same number of times (at least once) in each of the first lines; the most frequent one
// when none is that regular; a comma when none appears.
char SniffDelimiter(std::string_view text);

// The records of CSV text with this delimiter. A quoted value may hold delimiters, doubled
// quotes and line breaks (CR LF inside a value becomes LF); a quote inside an unquoted value
// is an ordinary character. Lines end in CR LF, LF or CR; the line end after the last record
// opens no new one; an empty line is a record of one empty value.
using CsvRecord = std::vector<std::string>;
std::vector<CsvRecord> ParseCsv(std::string_view text, char delimiter);

enum class BoxLines { Single, Double };

struct BoxTable {
  std::vector<std::string> lines;  // Dos866, each as wide as the table
  int width = 0;
  int replaced = 0;  // characters code page 866 lacks (or box corners and junctions, which
                     // would break the grid), each written as '?'
};

// Draws the records (UTF-8 values) as a box table: a frame of the chosen lines, one column per
// value (short records padded with empty values), each as wide as its widest value (at least
// one character); a value with line breaks takes several lines of its row, and rows are then
// separated by rules; headerRule draws a header rule after the first row (╞═╪═╡ in a single
// frame, ╟─╫─╢ in a double one). A tab in a value becomes a blank.
BoxTable DrawBoxTable(const std::vector<CsvRecord>& records, BoxLines lines, bool headerRule);

}  // namespace kaldor::tables
