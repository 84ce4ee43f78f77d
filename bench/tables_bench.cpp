// Pseudographic tables: one drawing key, and one letter typed onto a table border (the whole
// column widens) for a 50-row table inside a full text and for a table of 32760 rows, beside
// awk splitting every line of the same text at one column.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "commands/command_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;
constexpr int kCols = 80;
constexpr int kRows = 40;
constexpr int kBorderCol = 14;  // the inner border of every table row below

// Dos866 table lines: a rule and a row with cells of 12 and 20 characters.
const std::string kRule = "\xC3" + std::string(12, '\xC4') + "\xC5" + std::string(20, '\xC4') + "\xB4";
const std::string kRow = "\xB3" " cell name  " "\xB3" " value of the cell  " "\xB3";
const std::string kPlain = "Plain text around the table, the same on every line of it.";

std::string TableLine(int n) { return n % 2 ? kRule : kRow; }

struct Text {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;

  Text() {
    Settings s;
    s.MaxLines = kMaxLines;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaldor-bench";
    std::filesystem::create_directories(folder);
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, kCols, kRows, folder.string(), "");
    editor->state.InsertMode = false;
  }
  Editor& e() { return *editor; }
  // Lines first..last hold the table, every other line plain text.
  void Fill(int first, int last) {
    for (int n = 1; n <= kMaxLines; ++n) e().Lines.WriteLine(n, n >= first && n <= last ? TableLine(n) : kPlain);
    e().state.RedrawNeeded = true;
    e().Settle();
  }
  void Place(int n, int col) {
    e().state.TopOffset = std::max(n - kRows / 2, 0);
    e().state.CursorRow = n - e().state.TopOffset;
    e().state.ColOffset = 0;
    e().state.CursorCol = col;
    e().state.LastDirection = 0;
    e().RenewLineOnEntry();
  }
};

constexpr int kMiddle = kMaxLines / 2;

// Ctrl+F in the middle of the full text, drawing into a table row (a join on both sides).
void BM_DrawingKey(benchmark::State& state) {
  Text t;
  t.Fill(kMiddle - 25, kMiddle + 24);
  const int row = kMiddle + (kMiddle % 2 ? 1 : 0);  // a cell row
  for (auto _ : state) {
    state.PauseTiming();
    t.e().Lines.WriteLine(row, kRow);
    t.Place(row, 5);
    state.ResumeTiming();
    t.e().KeyDown('F', kCtrl);
    t.e().KeyPress(6);  // Ctrl+F
  }
  if (t.e().Lines.CharAt(row, 5) != 0xC4) state.SkipWithError("nothing was drawn");
}
BENCHMARK(BM_DrawingKey)->Unit(benchmark::kMicrosecond);

// A letter typed onto the border of a 50-row table inside 32760 lines.
void BM_WidenSmallTable(benchmark::State& state) {
  Text t;
  const int first = kMiddle - 25, last = kMiddle + 24;
  t.Fill(first, last);
  const int row = kMiddle + (kMiddle % 2 ? 1 : 0);
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = first; n <= last; ++n) t.e().Lines.WriteLine(n, TableLine(n));
    t.Place(row, kBorderCol);
    state.ResumeTiming();
    t.e().KeyDown('X', 0);
    t.e().KeyPress('x');
  }
  if (t.e().Lines.Content(row).size() != kRow.size() + 1) state.SkipWithError("the table did not widen");
}
BENCHMARK(BM_WidenSmallTable)->Unit(benchmark::kMicrosecond);

// A letter typed onto the border of a table of 32760 rows.
void BM_WidenTallTable(benchmark::State& state) {
  Text t;
  t.Fill(1, kMaxLines);
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 1; n <= kMaxLines; ++n) t.e().Lines.WriteLine(n, TableLine(n));
    t.Place(kMiddle, kBorderCol);
    state.ResumeTiming();
    t.e().KeyDown('X', 0);
    t.e().KeyPress('x');
  }
  if (t.e().Lines.Content(kMaxLines).size() != TableLine(kMaxLines).size() + 1)
    state.SkipWithError("the table did not widen");
}
BENCHMARK(BM_WidenTallTable)->Unit(benchmark::kMillisecond);

// The same 32760 table lines through awk, cut and joined again at one column.
void BM_AwkSplitTallTable(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "kaldor-bench-table.txt").string();
  {
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= kMaxLines; ++n) out << TableLine(n) << "\n";
  }
  const std::string command = "LC_ALL=C awk '{print substr($0,1,20) \" \" substr($0,21)}' '" + path + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("awk failed");
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_AwkSplitTallTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor
