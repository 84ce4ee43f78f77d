// Time the core spends on the commonest commands with a full text: 32760 lines of 75
// characters each, an 80 x 40 window, and the memory an empty store of 32760 slots takes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

// The text's length and the store's capacity at once: Settings.MaxLines gets it, and every text is
// filled to exactly this many lines.
constexpr int kMaxLines = 32760;
constexpr int kCols = 80;
constexpr int kRows = 40;

// 75 characters: words of six letters and a space, ending in a letter.
std::string FullLine() {
  // Trace: "abcdef " is 7 characters, so eleven copies give 77; the resize keeps ten copies plus
  // "abcde", and the last letter becomes 'x', ending "abcdx".
  std::string s;
  while (s.size() < 75) s += "abcdef ";
  s.resize(75);
  s.back() = 'x';
  return s;
}

struct FullText {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::string line = FullLine();

  // The default 75 makes every line already full, so one more typed character exceeds the maximum
  // line length.
  explicit FullText(int maxLineLen = 75) {
    Settings s;
    s.MaxLines = kMaxLines;
    s.MaxLineLen = maxLineLen;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "kaldor-bench";
    std::filesystem::create_directories(folder);
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, kCols, kRows, folder.string(), "");
    for (int n = 1; n <= kMaxLines; ++n) editor->Lines.WriteLine(n, line);
    editor->Lines.LastLine = kMaxLines;
    editor->state.RedrawNeeded = true;
    editor->Settle();
  }
  Editor& e() { return *editor; }
  // Cursor on absolute line n (window in the middle of the text), window column col.
  void Place(int n, int col) {
    // Puts the cursor on row 20 of the 40-row window; with TopOffset n - 20 the cursor lands on
    // line n, e.g. n = 16380 gives TopOffset 16360.
    e().state.TopOffset = n - kRows / 2;
    e().state.CursorRow = kRows / 2;
    e().state.ColOffset = 0;
    e().state.CursorCol = col;
    e().RenewLineOnEntry();
  }
  void Press(int vk, int shift = 0) { RouteKeyStroke(e(), ui, KeyStroke{vk, shift}); }
};

constexpr int kMiddle = kMaxLines / 2;

void BM_TypeWithWrap(benchmark::State& state) {
  FullText t;
  for (auto _ : state) {
    // The previous keystroke changed these two lines and the cursor; restoring them with the timer
    // paused keeps only the key's own work in the time.
    state.PauseTiming();
    t.e().Lines.WriteLine(kMiddle, t.line);
    t.e().Lines.WriteLine(kMiddle + 1, t.line);
    t.Place(kMiddle, 76);
    state.ResumeTiming();
    // The key-down and the character arrive separately, as from a window; the cursor sits at
    // column 76, just past the 75-character line.
    t.e().KeyDown('Q', kShift);
    t.e().KeyPress('Q');  // the line grows to 76 and wraps onto a new line
  }
}
BENCHMARK(BM_TypeWithWrap);

void BM_Enter(benchmark::State& state) {
  FullText t;
  for (auto _ : state) {
    state.PauseTiming();
    t.e().Lines.WriteLine(kMiddle, t.line);
    t.e().Lines.WriteLine(kMiddle + 1, t.line);
    t.Place(kMiddle, 40);
    state.ResumeTiming();
    t.Press(kVkEnter);
  }
}
BENCHMARK(BM_Enter);

void BM_BackspaceJoin(benchmark::State& state) {
  // Two 75-character lines joined make 150, within the 200 allowed here.
  FullText t(200);  // two full lines fit into one
  for (auto _ : state) {
    state.PauseTiming();
    // Each join removes a line; inserting one back keeps the text at 32760 lines. On the first
    // pass LastLine is still 32760, so nothing is inserted.
    if (t.e().Lines.LastLine < kMaxLines) t.e().Lines.InsertBlankLine(kMiddle - 1);
    t.e().Lines.WriteLine(kMiddle - 1, t.line);
    t.e().Lines.WriteLine(kMiddle, t.line);
    t.Place(kMiddle, 1);
    state.ResumeTiming();
    t.Press(kVkBackspace);
  }
}
BENCHMARK(BM_BackspaceJoin);

void BM_DeleteLine(benchmark::State& state) {
  FullText t;
  for (auto _ : state) {
    state.PauseTiming();
    if (t.e().Lines.LastLine < kMaxLines) t.e().Lines.InsertBlankLine(kMiddle - 1);
    t.e().Lines.WriteLine(kMiddle, t.line);
    t.Place(kMiddle, 1);
    state.ResumeTiming();
    t.e().KeyDown('Y', kCtrl);
    // 25 is the control code Ctrl+Y produces.
    t.e().KeyPress(25);
  }
}
BENCHMARK(BM_DeleteLine);

void BM_PageDown(benchmark::State& state) {
  FullText t;
  t.Place(kRows / 2, 1);
  for (auto _ : state) {
    // Past 32760 - 80 = 32680 fewer than two pages remain, so the window goes back near the top
    // and every timed PageDown still moves a full page.
    if (t.e().state.TopOffset > kMaxLines - 2 * kRows) {
      state.PauseTiming();
      t.Place(kRows / 2, 1);
      state.ResumeTiming();
    }
    t.Press(kVkPageDown);
  }
}
BENCHMARK(BM_PageDown);

void BM_TextEnd(benchmark::State& state) {
  FullText t;
  for (auto _ : state) {
    state.PauseTiming();
    t.Place(kRows / 2, 1);
    state.ResumeTiming();
    t.Press(kVkPageDown, kCtrl);
  }
}
BENCHMARK(BM_TextEnd);

void BM_RedrawText(benchmark::State& state) {
  FullText t;
  t.Place(kMiddle, 1);
  for (auto _ : state) {
    t.e().RedrawText();
    benchmark::DoNotOptimize(t.e().screen.At(1, 1));
  }
}
BENCHMARK(BM_RedrawText);

// Heap bytes an empty store of 32760 slots adds.
void BM_EmptyStoreMemory(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    auto store = std::make_unique<LineStore>();
    // uordblks counts heap bytes in use; reading it around Allocate alone leaves the store object,
    // made just before, out of the difference.
    size_t before = mallinfo2().uordblks;
    store->Allocate(kMaxLines);
    size_t after = mallinfo2().uordblks;
    bytes = static_cast<double>(after - before);
    benchmark::DoNotOptimize(store->MaxLines());
  }
  state.counters["store_bytes"] = bytes;
  // The divisor is kMaxLines + 1, that is 32761 slots.
  state.counters["bytes_per_slot"] = bytes / (kMaxLines + 1);
}
BENCHMARK(BM_EmptyStoreMemory)->Iterations(3);

}  // namespace
}  // namespace kaldor

BENCHMARK_MAIN();
