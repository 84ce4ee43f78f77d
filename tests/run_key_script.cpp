// Runs one key script against the editor core with the scripted front end.
// Usage: run_key_script SCRIPT [TEXTFILE]
#include <iostream>

#include "script/script_runner.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: " << argv[0] << " SCRIPT [TEXTFILE]\n";
    return 2;
  }
  kaldor::ScriptOutcome outcome =
      kaldor::RunScriptFile(argv[1], argc == 3 ? argv[2] : "", std::cerr);
  int failedChecks = outcome.failures;
  int passedChecks = outcome.checks - failedChecks;
  if (passedChecks < 0) passedChecks = 0;
  std::cout << passedChecks << " passed, " << failedChecks << " failed\n";
  return outcome.passed ? 0 : 1;
}
