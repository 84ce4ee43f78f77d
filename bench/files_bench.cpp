// Loading, saving and recoding a full text, measured beside iconv converting the same file.
// Files: 32760 lines of 75 Russian characters (2.5 MB) and 32760 lines of 1022 (33.5 MB), with
// CR LF line ends, and the 33.5 MB text with LF only (no CR anywhere, as Linux programs write).
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_text.h"
#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/codepage_detector.h"
#include "files/codepages.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/unicode.h"
#include "lists/lists.h"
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
    files::State(*editor).FileOptions = FileOptionsValue::FromCode(options);
    AnswerDialogs();
    return files::LoadText(*editor, static_cast<files::FileKind>(kind), path);
  }
};

int MaxLineLenFor(int lineLength) { return lineLength > 75 ? 1024 : 75; }

// iconv recoding the Dos866 file into UTF-8 (second argument 8) or UTF-16LE (16), written to
// /dev/null. Its time is the process's, so it is measured in real time.
void BM_Iconv(benchmark::State& state) {
  const std::string path = TextFile(static_cast<int>(state.range(0)), false);
  const std::string to = state.range(1) == 16 ? "UTF-16LE" : "UTF-8";
  const std::string command = "iconv -f CP866 -t " + to + " '" + path + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
  }
}
BENCHMARK(BM_Iconv)->Args({75, 8})->Args({1022, 8})->Args({1022, 16})->Unit(benchmark::kMillisecond)->UseRealTime();

// Code-page detection of a 2.5 MB Russian text in Win1251, beside iconv converting the same
// bytes: in this process through iconv(3), and as the iconv program on the file. The text is
// the committed Dos866 letter of the detector's tests, repeated, recoded by the editor's map.
std::string WinTextFile() {
  const auto path = Folder() / "letter-2.5MB-win.txt";
  if (!std::filesystem::exists(path)) {
    std::ifstream in(std::string(KALDOR_TEST_FIXTURES) + "/codepages/letter_dos866.txt", std::ios::binary);
    const std::string letter((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string bytes;
    while (!letter.empty() && bytes.size() < 2500000) bytes += letter;
    bytes.resize(2500000);
    RecodeString(bytes, BuildCodeMap(kDosToWin));
    std::ofstream(path, std::ios::binary) << bytes;
  }
  return path.string();
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_DetectCodePage(benchmark::State& state) {
  const std::string bytes = ReadBytes(WinTextFile());
  for (auto _ : state) {
    if (DetectCodePage(bytes) != CodePage::Win1251) state.SkipWithError("not detected");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DetectCodePage)->Unit(benchmark::kMillisecond);

// The worst case: 2.5 MB of pseudo-random bytes are never beyond doubt, so every byte is read.
void BM_DetectCodePageNoise(benchmark::State& state) {
  std::string bytes(ReadBytes(WinTextFile()).size(), '\0');
  unsigned seed = 866;
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>((seed >> 16) & 0xFF);
  }
  for (auto _ : state) {
    if (DetectCodePage(bytes) != CodePage::Unknown) state.SkipWithError("noise detected");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DetectCodePageNoise)->Unit(benchmark::kMillisecond);

void BM_IconvLibraryWin1251(benchmark::State& state) {
  std::string bytes = ReadBytes(WinTextFile());
  std::string out(bytes.size() * 3, '\0');
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  for (auto _ : state) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = bytes.data();
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) state.SkipWithError("iconv failed");
    benchmark::DoNotOptimize(o);
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_IconvLibraryWin1251)->Unit(benchmark::kMillisecond);

void BM_IconvProgramWin1251(benchmark::State& state) {
  const std::string command = "iconv -f CP1251 -t UTF-8 '" + WinTextFile() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
  }
}
BENCHMARK(BM_IconvProgramWin1251)->Unit(benchmark::kMillisecond);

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
  files::State(*b.editor).FileOptions = FileOptionsValue::FromCode(-1);
  files::State(*b.editor).UseSignature = true;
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
  // A file left by an earlier run would be asked about (replace it?) on the first save.
  std::filesystem::remove(b.target);
  for (auto _ : state) {
    files::State(*b.editor).FileOptions = FileOptionsValue::FromCode(options);
    b.editor->state.Modified = true;
    if (!b.Save(static_cast<files::FileKind>(kind))) {
      state.SkipWithError("the save did not complete");
      break;
    }
  }
}
BENCHMARK(BM_Save)
    ->Args({75, 1, 0})->Args({75, 3, -2})->Args({75, 3, -1})->Args({75, 4, 2})
    ->Args({1022, 1, 0})->Args({1022, 3, -2})->Args({1022, 3, -1})->Args({1022, 4, 2})
    ->Unit(benchmark::kMillisecond);

// A Unicode save without the safe write's sync, measured as iconv is: the text (as loaded from
// the Dos866 file) encoded into the file's bytes, piece by piece as a save writes them, and
// written to /dev/null. Second argument: 8
// UTF-8, 16 UTF-16LE.
void BM_SaveUnicodeNoSync(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const UnicodeForm form = state.range(1) == 16 ? UnicodeForm::Utf16 : UnicodeForm::Utf8;
  Bench b(MaxLineLenFor(length));
  b.Load(TextFile(length, false), 1, 0);
  std::FILE* null = std::fopen("/dev/null", "wb");
  const files::ByteWriter write = [null](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), null) == piece.size();
  };
  for (auto _ : state) {
    if (!files::WriteUnicodeText(b.editor->Lines, b.editor->Lines.LastLine, form, true, write))
      state.SkipWithError("write failed");
  }
  std::fclose(null);
}
BENCHMARK(BM_SaveUnicodeNoSync)->Args({1022, 8})->Args({1022, 16})->Unit(benchmark::kMillisecond)->UseRealTime();
// A save with variants recoded to Win1251 (spaces to tabs), without the safe write's sync, timed
// beside iconv converting the same Dos866 file to CP1251 in the same iteration, both written to
// /dev/null: the time is the save's; the counters give iconv's and the ratio (save / iconv).
void BM_SaveVariantsBesideIconv(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  Bench b(MaxLineLenFor(length));
  const std::string path = TextFile(length, false);
  b.Load(path, 1, 0);
  const std::string command = "iconv -f CP866 -t CP1251 '" + path + "' > /dev/null";
  std::FILE* null = std::fopen("/dev/null", "wb");
  const files::ByteWriter write = [null](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), null) == piece.size();
  };
  const FileOptionsValue options = FileOptionsValue::Variants(false, true, false);
  using Clock = std::chrono::steady_clock;
  double ours = 0, iconv = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!files::WriteVariantsText(b.editor->Lines, b.editor->Lines.LastLine, options, 8, write))
      state.SkipWithError("write failed");
    const auto saved = Clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("iconv failed");
    const auto converted = Clock::now();
    const double save = std::chrono::duration<double>(saved - start).count();
    ours += save;
    iconv += std::chrono::duration<double>(converted - saved).count();
    state.SetIterationTime(save);
  }
  std::fclose(null);
  const double n = static_cast<double>(state.iterations());
  state.counters["iconv_ms"] = iconv / n * 1000;
  state.counters["ours_ms"] = ours / n * 1000;
  state.counters["ratio"] = iconv > 0 ? ours / iconv : 0;
}
BENCHMARK(BM_SaveVariantsBesideIconv)->Arg(75)->Arg(1022)->UseManualTime()->Unit(benchmark::kMillisecond);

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

