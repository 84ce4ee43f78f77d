// The settings file read and written on disk, and the menu captions of an interface language
// worked out for a switch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "settings/settings_file.h"
#include "texts/interface_language.h"

namespace kaldor {
namespace {

// Times writing and reading the settings file on disk, and working out menu captions for an
// interface language. BenchSettingsPath creates a folder under the temp directory and returns one
// fixed path, so the write and read benchmarks share the same file. The read benchmark writes a
// default settings file before timing, so every timed read finds a file.
std::string BenchSettingsPath() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaldor-bench";
  std::filesystem::create_directories(folder);
  return (folder / "kaldor.ini").string();
}

void BM_SettingsFileWrite(benchmark::State& state) {
  const std::string path = BenchSettingsPath();
  Settings s;
  s.TabStep = 4.5;
  for (auto _ : state) benchmark::DoNotOptimize(WriteSettingsFile(path, s));
}
BENCHMARK(BM_SettingsFileWrite)->Unit(benchmark::kMicrosecond);

void BM_SettingsFileRead(benchmark::State& state) {
  const std::string path = BenchSettingsPath();
  WriteSettingsFile(path, Settings{});
  for (auto _ : state) benchmark::DoNotOptimize(ReadSettingsFile(path));
}
BENCHMARK(BM_SettingsFileRead)->Unit(benchmark::kMicrosecond);

void BM_LanguageSwitchCaptions(benchmark::State& state) {
  int language = 0;
  for (auto _ : state) {
    // Flips between 0 and 1 on each pass, so every call asks for the other language than the call
    // before it.
    language = 1 - language;
    benchmark::DoNotOptimize(MenuCaptionsFor(language, true));
  }
}
BENCHMARK(BM_LanguageSwitchCaptions)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaldor
