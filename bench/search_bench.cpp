// Search and replace on a full text of 32760 lines, each through its real command (prompt
// answers queued, closing sequence and message included), measured beside grep and sed doing
// the same on the same text written as a file. Go to line, line length and tab step as well.
// Texts: 32760 lines of 75 Russian characters (2.5 MB) and 32760 lines of 1022 (33.5 MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "commands/command_table.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "script/scripted_ui.h"
#include "textops/textops_state.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;

std::filesystem::path Folder() { return bench::Folder("kaldor-search-bench"); }
using bench::RussianLine;

std::vector<std::string> FullText(int lineLength) {
  std::vector<std::string> lines;
  lines.reserve(kMaxLines);
  for (int n = 0; n < kMaxLines; ++n) lines.push_back(RussianLine(lineLength, n));
  return lines;
}

// The same text as a file of Dos866 lines ending in LF, for grep and sed.
std::string TextFile(int lineLength) {
  const auto path = Folder() / ("text" + std::to_string(lineLength) + ".txt");
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : FullText(lineLength)) out << line << '\n';
  }
  return path.string();
}

// "ш" in Dos866 (0xE8): 90909 times in the 75-character text, 1.2 million in the wide one.
const std::string kLetter = "\xE8";
const std::string kLetterUtf8 = "ш";

struct Session {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::vector<std::string> text;
  explicit Session(int lineLength) : text(FullText(lineLength)) {
    Settings s;
    s.MaxLines = kMaxLines;
    s.MaxLineLen = 1024;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
    Restore();
  }
  void Restore() {
    Editor& e = *editor;
    for (int n = 1; n <= kMaxLines; ++n) e.Lines.WriteLine(n, text[static_cast<size_t>(n - 1)]);
    e.state.TopOffset = 0;
    e.state.CursorRow = 1;
    e.state.CursorCol = 1;
    e.state.ColOffset = 0;
  }
  void Run(Cmd code) {
    editor->RunMenuCode(code, CmdKind::Extended);
    ui.messages.clear();
    ui.prompts.clear();
  }
};

Session& Narrow() {
  static Session s(75);
  return s;
}
Session& Wide() {
  static Session s(1022);
  return s;
}

void Search(benchmark::State& state, const char* text) {
  Session& s = Narrow();
  textops::State(*s.editor).SearchText = text;
  textops::State(*s.editor).SearchDirection = 1;
  for (auto _ : state) {
    s.Run(Cmd::FindAgain);  // not found: the cursor stays on line 1
  }
  if (s.editor->AbsLine() != 1) state.SkipWithError("the text was found");
}
void BM_SearchAbsent(benchmark::State& state) { Search(state, "qwerty"); }
void BM_SearchAbsentMarker(benchmark::State& state) { Search(state, "qwe[:]rty"); }
BENCHMARK(BM_SearchAbsent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAbsentMarker)->Unit(benchmark::kMillisecond);

void Replace(benchmark::State& state, Session& s) {
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Restore();
    s.ui.inputs = {kLetterUtf8, kLetterUtf8 + kLetterUtf8};
    state.ResumeTiming();
    s.editor->RunMenuCode(Cmd::ReplaceAll, CmdKind::Extended);
    state.PauseTiming();
    if (!s.ui.messages.empty()) count = std::atoi(s.ui.messages.back().text.c_str() + 17);
    s.ui.messages.clear();
    s.ui.prompts.clear();
    state.ResumeTiming();
  }
  state.counters["replacements"] = count;
}
void BM_ReplaceAllLetter(benchmark::State& state) { Replace(state, Narrow()); }
void BM_ReplaceAllLetterWide(benchmark::State& state) { Replace(state, Wide()); }
BENCHMARK(BM_ReplaceAllLetter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReplaceAllLetterWide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The standard tools on the same text, each one process per run as a user would start it.
void Tool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) == -1) state.SkipWithError("could not run the tool");
  }
}
void BM_GrepCountAbsent(benchmark::State& state) {
  Tool(state, "LC_ALL=C grep -c qwerty " + TextFile(75) + " > /dev/null");
}
void BM_SedReplaceLetter(benchmark::State& state) {
  Tool(state, "LC_ALL=C sed 's/" + kLetter + "/" + kLetter + kLetter + "/g' " + TextFile(75) + " > /dev/null");
}
void BM_SedReplaceLetterWide(benchmark::State& state) {
  Tool(state, "LC_ALL=C sed 's/" + kLetter + "/" + kLetter + kLetter + "/g' " + TextFile(1022) + " > /dev/null");
}
BENCHMARK(BM_GrepCountAbsent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SedReplaceLetter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SedReplaceLetterWide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Go to line and the two settings prompts, answer to closing sequence.
void Prompted(benchmark::State& state, Cmd code, std::vector<std::string> answers) {
  Session& s = Narrow();
  size_t i = 0;
  for (auto _ : state) {
    s.ui.inputs = {answers[i++ % answers.size()]};
    s.Run(code);
  }
}
void BM_GoToLine(benchmark::State& state) { Prompted(state, Cmd::GoToLine, {"16000", "20"}); }
void BM_ChangeLineLength(benchmark::State& state) { Prompted(state, Cmd::ChangeLineLength, {"100", "1024"}); }
void BM_ChangeTabStep(benchmark::State& state) { Prompted(state, Cmd::ChangeTabStep, {"8", "5"}); }
BENCHMARK(BM_GoToLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeLineLength)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeTabStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaldor
