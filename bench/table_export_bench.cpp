// Tables out and in on a table of 32760 lines and 10 columns: the export to CSV through its
// menu item (finding the grid, writing CSV, the clipboard's text) beside Python's csv module
// writing the same values from a list, and the import of that CSV file through its menu item
// (decoding, reading the records, drawing and inserting the table) beside Python's csv module
// reading the same file into a list. Python runs once per benchmark, in the same run. Both
// sides are timed in CPU time (this process's thread, Python's process_time), so that other
// work on a shared machine does not weigh on one side only; Python's time (best of five) and
// the ratio ours / Python's are counters of the benchmark.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "core/object_names.h"
#include "script/scripted_ui.h"
#include "tables/csv_import.h"
#include "tables/table_formats.h"

namespace kaldor {
namespace {

constexpr int kTableLines = 32760;
constexpr int kRows = kTableLines - 2;  // between the top and bottom borders
constexpr int kColumns = 10;

std::filesystem::path Folder() {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaldor-bench-tables";
  std::filesystem::create_directories(folder);
  return folder;
}

// The values of the table (UTF-8): numbers, Russian names, values with a comma or a quote.
std::string Value(int row, int col) {
  switch (col % 5) {
    case 0: return std::to_string(row * 7 + col);
    case 1: return "Иванов " + std::to_string(row % 97);
    case 2: return "a,b" + std::to_string(col);
    case 3: return "x\"y";
    default: return std::to_string(row % 1000) + "." + std::to_string(col);
  }
}

std::vector<tables::CsvRecord> Records() {
  std::vector<tables::CsvRecord> records(kRows);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) records[static_cast<size_t>(r)].push_back(Value(r, c));
  }
  return records;
}

// Runs a Python script and reads the number it prints (seconds); negative when it failed.
double RunPython(const std::string& script) {
  const std::filesystem::path path = Folder() / "bench.py";
  std::ofstream(path) << script;
  std::FILE* p = ::popen(("python3 '" + path.string() + "'").c_str(), "r");
  if (p == nullptr) return -1;
  char buffer[128] = {};
  const bool read = std::fgets(buffer, sizeof buffer, p) != nullptr;
  const int status = ::pclose(p);
  return read && status == 0 ? std::stod(buffer) : -1;
}

struct Session {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  Session() {
    Settings s;
    s.MaxLines = kTableLines;
    s.MaxLineLen = 1024;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
  }
  Editor& e() { return *editor; }
};

// CPU seconds of this thread.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SetRatio(benchmark::State& state, double ourSeconds, double pythonSeconds) {
  state.counters["python_ms"] = pythonSeconds * 1e3;
  state.counters["ratio"] = pythonSeconds > 0 ? ourSeconds / pythonSeconds : -1;
}

const char* const kPythonRows =
    "import csv, io, time\n"
    "def value(row, col):\n"
    "    k = col % 5\n"
    "    if k == 0: return str(row * 7 + col)\n"
    "    if k == 1: return 'Иванов ' + str(row % 97)\n"
    "    if k == 2: return 'a,b' + str(col)\n"
    "    if k == 3: return 'x\"y'\n"
    "    return str(row % 1000) + '.' + str(col)\n"
    "rows = [[value(r, c) for c in range(10)] for r in range(32758)]\n";

// Export: the table at the cursor to the clipboard as CSV.
void BM_ExportCsv(benchmark::State& state) {
  Session s;
  const tables::BoxTable box = tables::DrawBoxTable(Records(), tables::BoxLines::Single, false);
  s.e().Lines.InsertLines(1, box.lines);
  std::u16string text;
  double seconds = 0;
  for (auto _ : state) {
    s.ui.tableAnswers.push_back(ScriptedUi::TableAnswer{true, true, true, false, std::nullopt, std::nullopt, std::nullopt});
    const double start = ThreadSeconds();
    MenuClick(s.e(), object_names::menu::kTableToCsv);
    seconds += ThreadSeconds() - start;
  }
  if (!s.ui.clipboard) {
    state.SkipWithError("nothing was exported");
    return;
  }
  // The export must be what Python's csv module writes for the same values.
  const std::filesystem::path ours = Folder() / "ours.csv";
  {
    std::string utf8;
    for (char16_t u : *s.ui.clipboard) AppendUtf8(utf8, u);
    std::ofstream(ours, std::ios::binary) << utf8;
  }
  const double python = RunPython(std::string(kPythonRows) +
                                  "best = 1e9\n"
                                  "for _ in range(5):\n"
                                  "    t = time.process_time()\n"
                                  "    out = io.StringIO(newline='')\n"
                                  "    csv.writer(out).writerows(rows)\n"
                                  "    best = min(best, time.process_time() - t)\n"
                                  "same = out.getvalue() == open('" + ours.string() + "', encoding='utf-8', newline='').read()\n"
                                  "print(best if same else -1)\n");
  if (python < 0) state.SkipWithError("python3 failed, or its CSV differs from ours");
  SetRatio(state, seconds / static_cast<double>(state.iterations()), python);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// Import: the CSV file of the same values, drawn as a single table into an empty text.
void BM_ImportCsv(benchmark::State& state) {
  const std::filesystem::path path = Folder() / "import.csv";
  {
    tables::Table table;
    table.columns = kColumns;
    for (const tables::CsvRecord& r : Records()) {
      tables::TableRow row;
      for (const std::string& v : r) row.cells.push_back(tables::TableCell{DisplayUtf8ToDos(v), 1});
      table.rows.push_back(std::move(row));
    }
    std::ofstream(path, std::ios::binary) << tables::WriteTable(table, tables::TableFormat::Csv);
  }
  Session s;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.e().ClearText();
    s.ui.tableAnswers.push_back(ScriptedUi::TableAnswer{true, false, false, std::nullopt, false, false, '\0'});
    s.ui.fileAnswers.push_back(ScriptedUi::FileAnswer{false, Folder().string(), "import.csv"});
    state.ResumeTiming();
    const double start = ThreadSeconds();
    MenuClick(s.e(), object_names::menu::kTableFromCsv);
    seconds += ThreadSeconds() - start;
  }
  if (s.e().Lines.LastLine != kTableLines) {
    state.SkipWithError("the table was not inserted");
    return;
  }
  const double python = RunPython(
      "import csv, time\n"
      "best = 1e9\n"
      "for _ in range(5):\n"
      "    t = time.process_time()\n"
      "    with open('" + path.string() + "', encoding='utf-8', newline='') as f:\n"
      "        rows = list(csv.reader(f))\n"
      "    best = min(best, time.process_time() - t)\n"
      "print(best if len(rows) == 32758 and len(rows[0]) == 10 else -1)\n");
  if (python < 0) state.SkipWithError("python3 failed");
  SetRatio(state, seconds / static_cast<double>(state.iterations()), python);
}
BENCHMARK(BM_ImportCsv)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor
