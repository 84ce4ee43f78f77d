// Reading a key script into steps and running them: as one story, or, when the script holds
// `case` lines, as independent cases that each start afresh.
#include "script/script_runner.h"

#include <fstream>
#include <sstream>

#include "script/script_commands.h"

namespace kaldor {
namespace {

// One command of the script, read with its block.
struct Step {
  int line = 0;             // where it starts (the report's line)
  ScriptLine parsed;
  bool check = false;       // an `expect` line
  bool caseStart = false;   // a `case` line
  std::string error;        // the line cannot be run: reported when it is reached
};

// The command word and its entry; `expect` looks its second word up among the checks.
void Classify(Step& step, const std::vector<Token>& tokens, const std::string& line) {
  const std::string& name = tokens[0].text;
  ScriptLine& p = step.parsed;
  size_t first = 1;
  if (name == "case") {
    step.caseStart = true;
  } else if (name == "expect") {
    step.check = true;
    if (tokens.size() < 2) {
      step.error = "usage: expect WHAT ...";
      return;
    }
    first = 2;
    p.entry = FindCheck(tokens[1].text);
    if (!p.entry) step.error = "unknown expectation " + tokens[1].text;
  } else {
    p.entry = FindCommand(name);
    if (!p.entry) step.error = "unknown command " + name;
  }
  p.command = first == 2 ? name + " " + tokens[1].text : name;
  p.args.assign(tokens.begin() + static_cast<long>(first), tokens.end());
  // The raw text after the command's first word (type, input and password read it).
  size_t sp = line.find_first_of(" \t");
  if (sp != std::string::npos) p.rest = line.substr(line.find_first_not_of(" \t", sp));
}

bool ReadsBlock(const ScriptLine& p) {
  if (!p.entry) return false;
  return p.entry->shape == ScriptEntry::kBlock ||
         (p.entry->shape == ScriptEntry::kBareBlock && p.args.empty());
}

// Lines from i + 1 up to `end`; i is left on the `end` line (or past the last line).
bool ReadBlock(const std::vector<std::string>& lines, size_t& i, std::vector<std::string>& block) {
  for (++i; i < lines.size(); ++i) {
    std::string raw = lines[i];
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (TrimRight(raw) == "end") return true;
    block.push_back(raw);
  }
  return false;
}

std::vector<Step> ReadSteps(const std::vector<std::string>& lines) {
  std::vector<Step> steps;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = TrimRight(lines[i]);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    Step step;
    step.line = static_cast<int>(i) + 1;
    std::vector<Token> tokens;
    if (Tokenize(line, tokens, step.error)) Classify(step, tokens, line);
    // A case starts here even when its line cannot be read.
    if (line.rfind("case", 0) == 0 && (line.size() == 4 || line[4] == ' ' || line[4] == '\t'))
      step.caseStart = true;
    if (step.error.empty() && ReadsBlock(step.parsed) && !ReadBlock(lines, i, step.parsed.block))
      step.error = "no `end` for the block";
    steps.push_back(std::move(step));
  }
  return steps;
}

bool RunStep(ScriptRun& run, const Step& step) {
  run.SetLine(step.line);
  if (!step.error.empty()) return run.Error(step.error);
  const ScriptEntry& entry = *step.parsed.entry;
  if (step.check && entry.startsEditor && !run.EnsureStarted()) return false;
  return entry.run(run, step.parsed);
}

// --- The case form ------------------------------------------------------------------------

// Words [from, to) of a one-line case: quoted ones are typed, runs of the others pressed.
bool PlayCaseKeys(ScriptRun& run, const std::vector<Token>& t, size_t from, size_t to) {
  for (size_t k = from; k < to;) {
    if (t[k].quoted) {
      if (!TypeText(run, t[k++].text)) return false;
      continue;
    }
    size_t end = k;
    while (end < to && !t[end].quoted) ++end;
    std::vector<Token> keys(t.begin() + static_cast<long>(k), t.begin() + static_cast<long>(end));
    if (!PressKeys(run, keys, 0)) return false;
    k = end;
  }
  return true;
}

// `case "START" KEYS... => "EXPECTED"`: the start text with its cursor, keys (quoted words are
// typed), and the text expected with its cursor. Other `case` lines only start a case.
bool RunCaseLine(ScriptRun& run, const Step& step) {
  run.SetLine(step.line);
  if (!step.error.empty()) return run.Error(step.error);
  const std::vector<Token>& t = step.parsed.args;
  size_t arrow = 0;
  while (arrow < t.size() && !(t[arrow].text == "=>" && !t[arrow].quoted)) ++arrow;
  if (arrow == t.size()) return true;
  if (arrow == 0 || !t[0].quoted || arrow + 2 != t.size() || !t[arrow + 1].quoted)
    return run.Error("usage: case \"START\" [KEY|\"typed\"]... => \"EXPECTED\" (| the cursor)");
  CursorText start, want;
  std::string error;
  if (!ParseCursorText(t[0].raw, start, error) || !ParseCursorText(t[arrow + 1].raw, want, error))
    return run.Error(error);
  if (!run.SetText(start.lines, start.line, start.col) || !PlayCaseKeys(run, t, 1, arrow)) return false;
  CheckCursorText(run, want);
  return true;
}

void Add(ScriptOutcome& total, const ScriptOutcome& part) {
  total.passed = total.passed && part.passed;
  total.checks += part.checks;
  total.failures += part.failures;
}

// Runs steps [from, to) after the shared setup [0, setupEnd) in a fresh run; what nobody
// checked is reported at finishLine.
ScriptOutcome RunPart(const std::vector<Step>& steps, size_t setupEnd, size_t from, size_t to,
                      int finishLine, const std::string& name, const std::string& textFile,
                      std::ostream& log) {
  ScriptRun run(name, textFile, log);
  const bool isCase = from < to && steps[from].caseStart;
  if (isCase) run.SetCaseLine(steps[from].line);
  bool ok = true;
  for (size_t k = 0; ok && k < setupEnd; ++k) ok = RunStep(run, steps[k]);
  if (ok && isCase) ok = RunCaseLine(run, steps[from++]);
  for (size_t k = from; ok && k < to; ++k) ok = RunStep(run, steps[k]);
  if (ok) {
    run.SetLine(finishLine);
    run.Finish();
  }
  return run.outcome();
}

}  // namespace

ScriptOutcome RunScriptLines(const std::vector<std::string>& lines, const std::string& scriptName,
                             const std::string& textFile, std::ostream& log) {
  const std::vector<Step> steps = ReadSteps(lines);
  const int endLine = static_cast<int>(lines.size());
  size_t firstCase = 0;
  while (firstCase < steps.size() && !steps[firstCase].caseStart) ++firstCase;
  if (firstCase == steps.size())
    return RunPart(steps, 0, 0, steps.size(), endLine, scriptName, textFile, log);
  // Steps before the first case are the setup of every case.
  ScriptOutcome total;
  for (size_t from = firstCase; from < steps.size();) {
    size_t to = from + 1;
    while (to < steps.size() && !steps[to].caseStart) ++to;
    Add(total, RunPart(steps, firstCase, from, to, steps[from].line, scriptName, textFile, log));
    from = to;
  }
  return total;
}

ScriptOutcome RunScriptText(const std::string& script, const std::string& scriptName,
                            const std::string& textFile, std::ostream& log) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return RunScriptLines(lines, scriptName, textFile, log);
}

ScriptOutcome RunScriptFile(const std::string& scriptPath, const std::string& textFile,
                            std::ostream& log) {
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    log << scriptPath << ": cannot read the script\n";
    ScriptOutcome failed;
    failed.passed = false;
    failed.failures = 1;
    return failed;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return RunScriptLines(lines, scriptPath, textFile, log);
}

}  // namespace kaldor
