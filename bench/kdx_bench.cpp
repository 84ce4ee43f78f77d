// The strong encrypted format (.kdx) on the full text of 32760 lines of 1022 Russian characters
// (33.5 MB), measured beside age (X25519 key file, ChaCha20-Poly1305) sealing and opening the
// same text in the same iteration; and the key derivation by itself.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/bench_text.h"
#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "files/kdx_format.h"
#include "files/strong_text.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kLines = 32760;
constexpr int kLength = 1022;
constexpr char kPassphrase[] = "длинный пароль для замера";
// A file sealed with the cheapest parameters: its load derives the key in well under a
// millisecond, so the load's time is that of reading, opening and storing the text.
constexpr kdx::KdfParams kCheapKdf{1, 8};

std::filesystem::path Folder() { return bench::Folder("kaldor-kdx-bench"); }

struct Bench {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  Bench() {
    Settings s;
    s.MaxLines = kLines;
    s.MaxLineLen = 1024;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
    for (int n = 1; n <= kLines; ++n) editor->Lines.WriteLine(n, bench::RussianLine(kLength, n));
    editor->Lines.LastLine = kLines;
  }
};

// The same text as a plain file in Dos866 with CR LF, for age.
std::string PlainFile(const Editor& e) {
  const auto path = Folder() / "text1022-866.txt";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= e.Lines.LastLine; ++n) out << e.Lines.Content(n) << "\r\n";
  }
  return path.string();
}

// age's key file, made once.
std::string AgeKey() {
  const auto path = Folder() / "age-key.txt";
  if (!std::filesystem::exists(path)) {
    const std::string command = "age-keygen -o '" + path.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
  }
  return path.string();
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// Processor time, which a busy shared machine distorts far less than elapsed time: this
// process's, and that of the finished child processes (age, with the shell that starts it).
double OwnCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double ChildrenCpu() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Elapsed and processor times of both sides, per iteration, and their ratios (ours / age).
struct Sides {
  double ours = 0, age = 0, oursCpu = 0, ageCpu = 0;
};

void Report(benchmark::State& state, const Sides& t) {
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = t.ours / n * 1000;
  state.counters["age_ms"] = t.age / n * 1000;
  state.counters["ratio"] = t.age > 0 ? t.ours / t.age : 0;
  state.counters["ours_cpu_ms"] = t.oursCpu / n * 1000;
  state.counters["age_cpu_ms"] = t.ageCpu / n * 1000;
  state.counters["cpu_ratio"] = t.ageCpu > 0 ? t.oursCpu / t.ageCpu : 0;
}

// A save without the key derivation and without the safe write's sync, as age writes: the text
// in the store encoded, sealed chunk by chunk and written to /dev/null; beside it age encrypts
// the plain file to /dev/null with the key file.
void BM_KdxSaveBesideAge(benchmark::State& state) {
  Bench b;
  const std::string plain = PlainFile(*b.editor);
  const std::string key = AgeKey();
  if (key.empty()) return state.SkipWithError("age-keygen failed");
  const std::string command = "age -e -i '" + key + "' -o /dev/null '" + plain + "'";
  const std::unique_ptr<kdx::TextKey> textKey = kdx::TextKey::DeriveNew(kPassphrase);
  std::FILE* null = std::fopen("/dev/null", "wb");
  const files::ByteWriter write = [null](std::string_view piece) {
    return std::fwrite(piece.data(), 1, piece.size(), null) == piece.size();
  };
  using Clock = std::chrono::steady_clock;
  Sides t;
  for (auto _ : state) {
    const double cpu = OwnCpu();
    const auto start = Clock::now();
    if (!files::WriteStrongText(b.editor->Lines, kLines, *textKey, write)) state.SkipWithError("write failed");
    std::fflush(null);
    const auto saved = Clock::now();
    t.oursCpu += OwnCpu() - cpu;
    const double childCpu = ChildrenCpu();
    if (std::system(command.c_str()) != 0) state.SkipWithError("age failed");
    const auto done = Clock::now();
    t.ageCpu += ChildrenCpu() - childCpu;
    t.ours += Seconds(start, saved);
    t.age += Seconds(saved, done);
    state.SetIterationTime(Seconds(start, saved));
  }
  std::fclose(null);
  Report(state, t);
}
BENCHMARK(BM_KdxSaveBesideAge)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole save as the menu item does it after the passphrase: sealed through the safe write
// (temporary file, sync, rename, backup) into a real file.
void BM_KdxSaveSafeWrite(benchmark::State& state) {
  Bench b;
  const std::unique_ptr<kdx::TextKey> textKey = kdx::TextKey::DeriveNew(kPassphrase);
  const std::string target = (Folder() / "saved.kdx").string();
  for (auto _ : state) {
    if (!files::WriteWithBackup(*b.editor, target, [&](const files::ByteWriter& write) {
          return files::WriteStrongText(b.editor->Lines, kLines, *textKey, write);
        }))
      state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_KdxSaveSafeWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// A load through the menu item's path (file read, opened, split, stored) of a file whose key
// derivation is negligible; beside it age decrypts the same text (sealed by age with the key
// file) to /dev/null.
void BM_KdxLoadBesideAge(benchmark::State& state) {
  Bench b;
  const std::string plain = PlainFile(*b.editor);
  const std::string key = AgeKey();
  if (key.empty()) return state.SkipWithError("age-keygen failed");
  const std::string ageFile = (Folder() / "text1022.age").string();
  const std::string seal = "age -e -i '" + key + "' -o '" + ageFile + "' '" + plain + "'";
  if (std::system(seal.c_str()) != 0) return state.SkipWithError("age failed");
  const std::string command = "age -d -i '" + key + "' -o /dev/null '" + ageFile + "'";
  const std::string kdxFile = (Folder() / "text1022-cheap.kdx").string();
  {
    const std::unique_ptr<kdx::TextKey> cheap = kdx::TextKey::DeriveNew(kPassphrase, kCheapKdf);
    std::ofstream out(kdxFile, std::ios::binary);
    files::WriteStrongText(b.editor->Lines, kLines, *cheap, [&out](std::string_view piece) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      return static_cast<bool>(out);
    });
  }
  using Clock = std::chrono::steady_clock;
  Sides t;
  for (auto _ : state) {
    b.editor->state.Modified = false;
    b.ui.passphraseAnswers.assign(1, {false, kPassphrase, ""});
    const double cpu = OwnCpu();
    const auto start = Clock::now();
    if (!files::LoadText(*b.editor, files::FileKind::Strong, kdxFile)) {
      state.SkipWithError("load failed");
    }
    const auto loaded = Clock::now();
    t.oursCpu += OwnCpu() - cpu;
    const double childCpu = ChildrenCpu();
    if (std::system(command.c_str()) != 0) state.SkipWithError("age failed");
    const auto done = Clock::now();
    t.ageCpu += ChildrenCpu() - childCpu;
    t.ours += Seconds(start, loaded);
    t.age += Seconds(loaded, done);
    state.SetIterationTime(Seconds(start, loaded));
  }
  if (b.editor->Lines.LastLine != kLines) state.SkipWithError("the file did not load as 32760 lines");
  Report(state, t);
}
BENCHMARK(BM_KdxLoadBesideAge)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opening the sealed text alone (in memory, no file, no store): the cipher's share of a load.
void BM_KdxOpenBuffer(benchmark::State& state) {
  Bench b;
  const std::unique_ptr<kdx::TextKey> key = kdx::TextKey::DeriveNew(kPassphrase, kCheapKdf);
  std::string file;
  files::WriteStrongText(b.editor->Lines, kLines, *key, [&file](std::string_view piece) {
    file += piece;
    return true;
  });
  std::string plain;
  for (auto _ : state) {
    if (kdx::DecryptBuffer(*key, file, plain) != kdx::Status::Ok) state.SkipWithError("did not open");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_KdxOpenBuffer)->Unit(benchmark::kMillisecond);

// The key derivation alone with the parameters every save writes: the cost of one guess.
void BM_KdxKeyDerivation(benchmark::State& state) {
  for (auto _ : state) {
    if (!kdx::TextKey::DeriveNew(kPassphrase)) state.SkipWithError("derivation failed");
  }
  state.counters["passes"] = kdx::kDefaultKdf.operations;
  state.counters["memory_MiB"] = kdx::kDefaultKdf.memoryKiB / 1024.0;
}
BENCHMARK(BM_KdxKeyDerivation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace kaldor
