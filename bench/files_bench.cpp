// Loading, saving and recoding a full text, measured beside iconv converting the same file.
// Files: 32760 lines of 75 Russian characters (2.5 MB) and 32760 lines of 1022 (33.5 MB), with
// CR LF line ends, and the 33.5 MB text with LF only (no CR anywhere, as Linux programs write).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"
#include "files/codepages.h"
#include "files/unicode.h"
#include "bench/bench_text.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;

std::filesystem::path Folder() { return bench::Folder("kaldor-files-bench"); }
using bench::RussianLine;

// Writes the text file in Dos866 and in UTF-8 once; returns the Dos866 path.
std::string TextFile(int lineLength, bool utf8) {
  const std::string name = "text" + std::to_string(lineLength) + (utf8 ? "-utf8" : "-866") + ".txt";
  const auto path = Folder() / name;
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < kMaxLines; ++n) {
      std::string line = RussianLine(lineLength, n);
      out << (utf8 ? UnicodeConvert(line, kEncodeUtf8) : line) << "\r\n";
    }
  }
  return path.string();
}

// The same text with LF line ends only; returns its path.
std::string LfOnlyFile(int lineLength) {
  const auto path = Folder() / ("text" + std::to_string(lineLength) + "-866-lf.txt");
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < kMaxLines; ++n) out << RussianLine(lineLength, n) << "\n";
  }
  return path.string();
}

struct Bench {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::string target;  // the file every file dialog chooses
  explicit Bench(int maxLineLen) {
    Settings s;
    s.MaxLines = kMaxLines;
    s.MaxLineLen = maxLineLen;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
  }
  // The dialogs of the next call: the file dialog chooses target, the options dialog is
  // accepted as it shows. Assigned, not queued, so that unasked answers do not pile up.
  void AnswerDialogs() {
    const size_t slash = target.rfind('/');
    ui.fileAnswers.assign(1, {false, target.substr(0, slash + 1), target.substr(slash + 1)});
    ScriptedUi::OptionsAnswer unchanged;
    unchanged.accept = true;
    ui.optionsAnswers.assign(1, unchanged);
  }
  bool Save(files::FileKind kind) {
    AnswerDialogs();
    return files::SaveText(*editor, kind);
  }
  int Load(const std::string& path, int kind, int options) {
    editor->state.Modified = false;
    editor->FileOptions = FileOptionsValue::FromCode(options);
    editor->state.FilePath = path;
    AnswerDialogs();
    return files::LoadText(*editor, static_cast<files::FileKind>(kind), files::FileChoice::UseFilePath);
  }
};

int MaxLineLenFor(int lineLength) { return lineLength > 75 ? 1024 : 75; }

void BM_Iconv(benchmark::State& state) {
  const std::string path = TextFile(static_cast<int>(state.range(0)), false);
  const std::string command = "iconv -f CP866 -t UTF-8 '" + path + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
  }
}
BENCHMARK(BM_Iconv)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

// Load kinds: 1 as is, 3 Unicode (options -1 UTF-16, -2 UTF-8), 4 with variants.
void BM_LoadAsIs(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = TextFile(length, false);
  Bench b(MaxLineLenFor(length));
  for (auto _ : state) benchmark::DoNotOptimize(b.Load(path, 1, 0));
}
BENCHMARK(BM_LoadAsIs)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

void BM_LoadUtf8(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = TextFile(length, true);
  Bench b(MaxLineLenFor(length));
  for (auto _ : state) benchmark::DoNotOptimize(b.Load(path, 3, -2));
}
BENCHMARK(BM_LoadUtf8)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

void BM_LoadUtf16(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  Bench b(MaxLineLenFor(length));
  // The UTF-16 file is made by saving the loaded text.
  b.Load(TextFile(length, false), 1, 0);
  b.target = (Folder() / ("text" + std::to_string(length) + "-utf16.txt")).string();
  b.editor->FileOptions = FileOptionsValue::FromCode(-1);
  b.editor->UseSignature = true;
  b.Save(files::FileKind::Unicode);
  for (auto _ : state) benchmark::DoNotOptimize(b.Load(b.target, 3, -1));
}
BENCHMARK(BM_LoadUtf16)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

void BM_LoadVariants(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = TextFile(length, false);
  Bench b(MaxLineLenFor(length));
  for (auto _ : state) benchmark::DoNotOptimize(b.Load(path, 4, 2));
}
BENCHMARK(BM_LoadVariants)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

// Save kinds 1, 3 (UTF-8 and UTF-16) and 4, each into its own file.
void BM_Save(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  const int options = static_cast<int>(state.range(2));
  Bench b(MaxLineLenFor(length));
  b.Load(TextFile(length, false), 1, 0);
  b.target = (Folder() / ("saved" + std::to_string(length) + "-" + std::to_string(kind) + ".txt")).string();
  for (auto _ : state) {
    b.editor->FileOptions = FileOptionsValue::FromCode(options);
    b.editor->state.Modified = true;
    benchmark::DoNotOptimize(b.Save(static_cast<files::FileKind>(kind)));
  }
}
BENCHMARK(BM_Save)
    ->Args({75, 1, 0})->Args({75, 3, -2})->Args({75, 3, -1})->Args({75, 4, 2})
    ->Args({1022, 1, 0})->Args({1022, 3, -2})->Args({1022, 3, -1})->Args({1022, 4, 2})
    ->Unit(benchmark::kMillisecond);

// Loading the LF-only file as is, timed beside iconv converting the same file in the same
// iteration: the time is the load's; the counters give iconv's time and the ratio (load / iconv).
void BM_LoadLfOnlyBesideIconv(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = LfOnlyFile(length);
  const std::string command = "iconv -f CP866 -t UTF-8 '" + path + "' > /dev/null";
  Bench b(MaxLineLenFor(length));
  using Clock = std::chrono::steady_clock;
  double ours = 0, iconv = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(b.Load(path, 1, 0));
    const auto loaded = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
    const auto converted = Clock::now();
    const double load = std::chrono::duration<double>(loaded - start).count();
    ours += load;
    iconv += std::chrono::duration<double>(converted - loaded).count();
    state.SetIterationTime(load);
  }
  if (b.editor->Lines.LastLine != kMaxLines) state.SkipWithError("the file did not load as 32760 lines");
  const double n = static_cast<double>(state.iterations());
  state.counters["iconv_ms"] = iconv / n * 1000;
  state.counters["ours_ms"] = ours / n * 1000;
  state.counters["ratio"] = iconv > 0 ? ours / iconv : 0;
}
BENCHMARK(BM_LoadLfOnlyBesideIconv)->Arg(1022)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RecodeText(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  Bench b(MaxLineLenFor(length));
  b.Load(TextFile(length, false), 1, 0);
  bool back = false;
  for (auto _ : state) {
    RecodeText(b.editor->Lines, back ? kWinToDos : kDosToWin);
    back = !back;
  }
}
BENCHMARK(BM_RecodeText)->Arg(75)->Arg(1022)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor

