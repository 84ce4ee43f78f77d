// What a print or a print preview asks of the front end's print dialog, and how it ended.
#pragma once

#include <string>

namespace kaldor {

class LineStore;

// A print of the text through the system's print dialog: the text, the shown block the dialog
// offers as the selection (BlockFirstLine 0: none; columns 0: whole lines), and the name the
// page footer shows.
struct PrintRequest {
  const LineStore* Lines = nullptr;
  int LastLine = 0;
  int BlockFirstLine = 0, BlockLastLine = 0;
  int BlockFirstColumn = 0, BlockLastColumn = 0;
  std::string DocumentName;  // UTF-8
  int InterfaceLanguage = 0;
  bool Preview = false;  // the print preview window instead of the print dialog
};
enum class PrintOutcome { Printed, Cancelled, Stopped, Failed };

}  // namespace kaldor
