// What the table export and import dialogs ask (the front ends show them: UiServices).
#pragma once

namespace kaldor {

// What the table export dialog asks: where the table goes, and whether the lines between two
// rules make one row (cells of several lines).
struct TableExportChoice {
  bool toClipboard = false;  // false: a file
  bool mergeRows = false;
};

// What the table import dialog asks: where the CSV comes from, the lines of the box table,
// a header rule after the first row, and the delimiter (',', ';', '\t'; 0: found from the text).
struct TableImportChoice {
  bool fromClipboard = false;  // false: a file
  bool doubleLines = false;
  bool headerRule = false;
  char delimiter = 0;
};

}  // namespace kaldor
