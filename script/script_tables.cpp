// Key-script commands for the table export and import dialogs:
//   tabledialog export [file|clipboard] [merge|nomerge]
//   tabledialog import [file|clipboard] [single|double] [header|noheader] [auto|comma|semicolon|tab]
//   tabledialog cancel
//   expect clipboardhtml ... end   (the HTML a table export put beside the clipboard's text)
#include "script/script_commands.h"

namespace kaldor {

namespace {

// Queues the answer of the next table dialog: the controls named are set (the others keep
// what the dialog kept), then Select; or Esc.
bool TableDialog(ScriptRun& run, const ScriptLine& line) {
  ScriptedUi::TableAnswer a;
  const std::string mode = Lower(line.Word(0));
  if (mode == "cancel" && line.size() == 1) {
    run.ui().tableAnswers.push_back(a);
    return true;
  }
  if (mode != "export" && mode != "import") return run.Usage(line);
  a.accept = true;
  a.exportDialog = mode == "export";
  for (size_t k = 1; k < line.size(); ++k) {
    const std::string w = Lower(line.Word(k));
    if (w == "file" || w == "clipboard") {
      a.clipboard = w == "clipboard";
    } else if (a.exportDialog && (w == "merge" || w == "nomerge")) {
      a.merge = w == "merge";
    } else if (!a.exportDialog && (w == "single" || w == "double")) {
      a.doubleLines = w == "double";
    } else if (!a.exportDialog && (w == "header" || w == "noheader")) {
      a.headerRule = w == "header";
    } else if (!a.exportDialog && w == "auto") {
      a.delimiter = '\0';
    } else if (!a.exportDialog && w == "comma") {
      a.delimiter = ',';
    } else if (!a.exportDialog && w == "semicolon") {
      a.delimiter = ';';
    } else if (!a.exportDialog && w == "tab") {
      a.delimiter = '\t';
    } else {
      return run.Usage(line);
    }
  }
  run.ui().tableAnswers.push_back(a);
  return true;
}

// The HTML beside the clipboard's text: exactly these lines, each ending in a line feed.
bool ClipboardHtml(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 0) return run.Usage(line);
  std::string want;
  for (const std::string& l : line.block) want += l + "\n";
  run.CheckEq(run.ui().clipboardHtml, want, "clipboard HTML");
  return true;
}

const ScriptEntry kTableCommands[] = {
    {"tabledialog", TableDialog,
     "cancel | tabledialog export [file|clipboard] [merge|nomerge] | tabledialog import [file|clipboard] "
     "[single|double] [header|noheader] [auto|comma|semicolon|tab]"},
};

const ScriptEntry kTableChecks[] = {
    {"clipboardhtml", ClipboardHtml, "(then the lines, then end)", ScriptEntry::kBlock},
};

}  // namespace

std::span<const ScriptEntry> TableCommands() { return kTableCommands; }
std::span<const ScriptEntry> TableChecks() { return kTableChecks; }

}  // namespace kaldor
