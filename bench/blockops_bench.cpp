// Sorting, block sums, case conversion and buffer files on a full text of 32760 lines, each
// measured beside the standard tool doing the same work on the same data: sort, awk, tr and
// iconv. Times are wall-clock times, as the tools run as processes of their own. The text: 10 columns of a line label, a right-aligned number in columns 11..20 (the
// key and the summed column), then Russian and Latin words in capitals.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blocks/arithmetic.h"
#include "blocks/buffer_files.h"
#include "blocks/case_convert.h"
#include "blocks/sort.h"
#include "files/codepages.h"

namespace kaldor {
namespace {

constexpr int kLines = 32760;

std::filesystem::path Folder() {
  auto folder = std::filesystem::temp_directory_path() / "kaldor-blockops-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

const std::vector<std::string>& Text() {
  static const std::vector<std::string> text = [] {
    static const char* const words[] = {"\x8F\x90\x88\x8C\x85\x90", "TEXT", "\x91\x92\x90\x8E\x8A\x80",
                                        "LINE", "\x8A\x8E\x8B\x8E\x8D\x8A\x80.", "WORD"};
    std::vector<std::string> lines;
    lines.reserve(kLines);
    unsigned seed = 12345;
    for (int n = 0; n < kLines; ++n) {
      seed = seed * 1103515245u + 12345u;
      std::string label = "row " + std::to_string(n + 1);
      label.resize(10, ' ');
      std::string number = std::to_string((seed >> 8) % 10000000);
      std::string line = label + std::string(10 - number.size(), ' ') + number;
      for (int w = 0; w < 8; ++w) line += std::string(" ") + words[(n + w * 5) % 6];
      lines.push_back(line);
    }
    return lines;
  }();
  return text;
}

// The text as a file with CR LF line ends (Dos866), written once.
std::string TextFile() {
  const auto path = Folder() / "text866.txt";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : Text()) out << line << "\r\n";
  }
  return path.string();
}

// The same text in Win1251, as a buffer file recoded on reading.
std::string WinTextFile() {
  const auto path = Folder() / "text1251.txt";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (std::string line : Text()) {
      DosToWinString(line);
      out << line << "\r\n";
    }
  }
  return path.string();
}

void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
  }
}

// Sorting by the 10-column key in columns 11..20.
void BM_SortTool(benchmark::State& state) {
  RunTool(state, "LC_ALL=C sort -s -k1.11,1.20 '" + TextFile() + "' > /dev/null");
}
BENCHMARK(BM_SortTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SortBlock(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::string> text = Text();
    state.ResumeTiming();
    text = SortLinesByColumns(std::move(text), 11, 20, false);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SortBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sum of the column 11..20.
void BM_SumTool(benchmark::State& state) {
  RunTool(state, "awk '{s+=substr($0,11,10)} END{print s}' '" + TextFile() + "' > /dev/null");
}
BENCHMARK(BM_SumTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SumBlock(benchmark::State& state) {
  const std::vector<std::string>& text = Text();
  for (auto _ : state) {
    std::vector<std::string> cells;
    cells.reserve(text.size());
    for (const std::string& line : text) cells.push_back(BlockCellText(line, 11, 20));
    benchmark::DoNotOptimize(BlockArithmetic(cells, false));
  }
}
BENCHMARK(BM_SumBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// Upper-casing Latin and Russian letters of the whole text.
void BM_UpperTool(benchmark::State& state) {
  RunTool(state, "LC_ALL=C tr 'a-z\\240-\\257\\340-\\357\\361' 'A-Z\\200-\\217\\220-\\237\\360' < '" +
                     TextFile() + "' > /dev/null");
}
BENCHMARK(BM_UpperTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpperBlock(benchmark::State& state) {
  const auto table = CaseTable(true, true, true);
  std::vector<std::string> text = Text();
  for (auto _ : state) {
    for (std::string& line : text) ConvertCaseColumns(line, 1, 1024, table);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_UpperBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SentenceBlock(benchmark::State& state) {
  std::vector<std::string> text = Text();
  for (auto _ : state) {
    SentenceCase(text, 5, true, true);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_SentenceBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// Buffer files: reading a 32760-line Win1251 file with recoding, appending the text recoded to
// Win1251; iconv recodes the same file.
void BM_BufferFileTool(benchmark::State& state) {
  RunTool(state, "iconv -f CP1251 -t CP866 '" + WinTextFile() + "' > /dev/null");
}
BENCHMARK(BM_BufferFileTool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BufferFileRead(benchmark::State& state) {
  const std::string path = WinTextFile();
  for (auto _ : state) {
    BufferFileContent content;
    if (!ReadBufferFile(path, kLines, content)) state.SkipWithError("read failed");
    for (std::string& line : content.lines) WinToDosString(line);
    benchmark::DoNotOptimize(content.lines.data());
  }
}
BENCHMARK(BM_BufferFileRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BufferFileAppend(benchmark::State& state) {
  const std::string path = (Folder() / "append.txt").string();
  const CodeMap& map = BuildCodeMap(kDosToWin);
  for (auto _ : state) {
    std::filesystem::remove(path);
    if (!AppendBufferFile(path, BufferFileBytes(Text(), map.data()))) state.SkipWithError("append failed");
  }
}
BENCHMARK(BM_BufferFileAppend)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kaldor
