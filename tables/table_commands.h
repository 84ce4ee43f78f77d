// The table export and import commands of the menu "Таблица": the box table at the cursor (or
// in the shown block) to CSV, TSV, Markdown or HTML, into a file or the clipboard; and a CSV
// or TSV file, or the clipboard's text, drawn as a box table at the cursor.
#pragma once

#include <string>

#include "core/editor.h"
#include "tables/table_formats.h"

namespace kaldor::tables {

// Exports the table at the cursor, or the first table in the shown block: asks where to (a file
// through the file dialog, or the clipboard) and whether the lines between two rules make one
// row; a drawing that is no grid gives a message naming the line and column and exports nothing.
void ExportTable(Editor& e, TableFormat format);
void ExportCsv(Editor& e);
void ExportTsv(Editor& e);
void ExportMarkdown(Editor& e);
void ExportHtml(Editor& e);

// Asks for the source (a file or the clipboard), the lines, the header rule and the delimiter,
// then inserts the table as new lines at the cursor line, starting in the cursor's column, in
// one edit. A table wider than the line length (or 1024) or longer than the free lines is
// refused with the reason before anything changes; characters code page 866 lacks are counted
// and reported.
void ImportTable(Editor& e);

// The texts of the two dialogs in the interface language (0 Cyrillic, 1 Latin).
struct TableDialogTexts {
  std::string ExportCaption, Where, ToFile, ToClipboard, MergeRows;
  std::string ImportCaption, Source, FromFile, FromClipboard, Lines, SingleLines, DoubleLines, HeaderRule;
  std::string Delimiter, DelimiterAuto, DelimiterComma, DelimiterSemicolon, DelimiterTab;
  std::string Ok, Cancel;
};
TableDialogTexts TableDialogTextsFor(int interfaceLanguage);

// A text of the table commands (written in Russian) in the interface language.
std::string TableText(int interfaceLanguage, const std::string& cyrillic);

}  // namespace kaldor::tables
