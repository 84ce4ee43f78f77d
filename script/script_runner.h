// Key scripts: a small text format that sets up an editor, presses keys and menu items by the
// names a user sees, queues answers for boxes and dialogs, and checks what must hold.
// Used by the tests and by `kaldor --script FILE [TEXTFILE]` (batch editing).
#pragma once

#include <ostream>
#include <string>

namespace kaldor {

struct ScriptOutcome {
  bool passed = true;  // every check held and every line was understood
  int checks = 0;      // number of checks run
  int failures = 0;
};

// Runs the script in scriptPath. textFile, when not empty, is the file named on the command
// line at start. Failures and errors are written to log, one per line, with the line number.
ScriptOutcome RunScriptFile(const std::string& scriptPath, const std::string& textFile,
                            std::ostream& log);

}  // namespace kaldor

#include <vector>

namespace kaldor {

// The same for a script held in memory; scriptName prefixes the messages in log.
ScriptOutcome RunScriptText(const std::string& script, const std::string& scriptName,
                            const std::string& textFile, std::ostream& log);
ScriptOutcome RunScriptLines(const std::vector<std::string>& lines,
                             const std::string& scriptName, const std::string& textFile,
                             std::ostream& log);

}  // namespace kaldor
