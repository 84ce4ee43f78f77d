// Time the text area takes to paint its cells into an offscreen image (Qt offscreen platform):
// the whole 80 x 40 area, and one row of it, with the editor's screen font. Run:
// build/bench/paint_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QRegion>
#include <filesystem>
#include <memory>
#include <string>

#include "app/text_area.h"
#include "bench/bench_text.h"
#include "commands/command_table.h"
#include "core/editor.h"
#include "core/dos866.h"
#include "core/keys.h"
#include "script/scripted_ui.h"
#include "spelling/checker.h"

namespace kaldor {
namespace {

constexpr int kCols = 80;
constexpr int kRows = 40;

// A table row of the Dos866 box characters: ║ text │ text ║ and ╟───┼───╢ rules.
std::string TableRow(int row) {
  std::string s;
  if (row % 2 == 0) {
    s.push_back(static_cast<char>(0xC7));  // ╟
    for (int c = 1; c < kCols - 1; ++c) s.push_back(static_cast<char>(c % 20 == 0 ? 0xD7 : 0xC4));  // ╫ ─
    s.push_back(static_cast<char>(0xB6));  // ╢
  } else {
    s = bench::RussianLine(kCols, row);
    s.front() = static_cast<char>(0xBA);  // ║
    for (int c = 20; c < kCols - 1; c += 20) s[static_cast<size_t>(c)] = static_cast<char>(0xBA);
    s.back() = static_cast<char>(0xBA);
  }
  return s;
}

// An 80 x 40 text area in the editor's screen font: 34 rows of Russian text (two of them in
// the block colour) and six rows of a table drawn in box characters.
struct PaintedArea {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<app::TextArea> area;
  QImage image;
  int cw = 0, chh = 0;

  PaintedArea() {
    const auto folder = bench::Folder("kaldor-paint-bench");
    editor = std::make_unique<Editor>(ui, Commands());
    Settings s;
    StartHeadless(*editor, s, kCols, kRows, folder.string(), "");
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPointSize(s.FontSize);
    const QFontMetrics metrics(font);
    cw = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    chh = std::max(1, metrics.height());
    editor->SetCharSize(cw, chh);
    editor->Resize(kCols * cw, kRows * chh);
    for (int r = 1; r <= kRows; ++r) {
      const bool table = r > 30 && r <= 36;
      const Rgb color = r == 10 || r == 11 ? s.BlockColor : s.TextColor;
      editor->DrawText(table ? TableRow(r) : bench::RussianLine(kCols, r), r, 1, color);
    }
    area = std::make_unique<app::TextArea>(*editor, nullptr);
    area->SetTextFont(font);
    area->resize(kCols * cw, kRows * chh);
    image = QImage(area->size(), QImage::Format_RGB32);
  }

  void Paint(const QRect& rect) { area->render(&image, rect.topLeft(), QRegion(rect)); }
};

PaintedArea& Area() {
  static PaintedArea area;
  return area;
}

void BM_PaintFullArea(benchmark::State& state) {
  PaintedArea& a = Area();
  const QRect all(0, 0, kCols * a.cw, kRows * a.chh);
  a.Paint(all);  // the first paint may fill caches
  for (auto _ : state) {
    a.Paint(all);
    benchmark::DoNotOptimize(a.image.constBits());
  }
}
BENCHMARK(BM_PaintFullArea)->Unit(benchmark::kMillisecond);

void BM_PaintOneRow(benchmark::State& state) {
  PaintedArea& a = Area();
  const QRect row(0, 19 * a.chh, kCols * a.cw, a.chh);
  a.Paint(row);
  for (auto _ : state) {
    a.Paint(row);
    benchmark::DoNotOptimize(a.image.constBits());
  }
}
BENCHMARK(BM_PaintOneRow)->Unit(benchmark::kMicrosecond);

// Showing a text scrolled by one row in a window on screen (run under X for the window
// system's part): the whole area painted again from the cache, against the unchanged rows
// moved by QWidget::scroll and only the uncovered row painted. Each is flushed to the screen.
struct ShownArea {
  PaintedArea& area = Area();
  ShownArea() {
    if (!area.area->isVisible()) {
      area.area->show();
      QCoreApplication::processEvents();
    }
  }
  void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }
};

void BM_ShowScrolledRowByRepaint(benchmark::State& state) {
  ShownArea shown;
  for (auto _ : state) {
    shown.area.area->update();
    shown.Flush();
  }
}
BENCHMARK(BM_ShowScrolledRowByRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowScrolledRowByScroll(benchmark::State& state) {
  ShownArea shown;
  for (auto _ : state) {
    shown.area.area->scroll(0, (state.iterations() % 2) ? shown.area.chh : -shown.area.chh);
    shown.Flush();
  }
}
BENCHMARK(BM_ShowScrolledRowByScroll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing with spelling on and off, key to paint: one key (a random letter, or Backspace once
// eight letters stand) through the editor, then the cursor's row painted as the window paints
// it. Each key makes a line the checker has not seen: with checking on, the paint looks the
// line up and hands it to the worker. Real time is the window's thread alone; the process's
// CPU time (second family) counts the worker's checking and the row painted again with its
// result as well.
struct TypingArea {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::unique_ptr<app::TextArea> area;
  QImage image;
  int cw = 0, chh = 0;
  unsigned seed = 7;
  int step = 0;

  TypingArea() {
    const auto folder = bench::Folder("kaldor-typing-bench");
    editor = std::make_unique<Editor>(ui, Commands());
    Settings s;
    StartHeadless(*editor, s, kCols, kRows, folder.string(), "");
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(s.FontSize);
    const QFontMetrics metrics(font);
    cw = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    chh = std::max(1, metrics.height());
    editor->SetCharSize(cw, chh);
    editor->Resize(kCols * cw, kRows * chh);
    const std::string line = DisplayUtf8ToDos("Съешь же ещё этих мягких французских булок, да выпей превет чаю.");
    for (int r = 1; r <= kRows; ++r) editor->Lines.WriteLine(r, line);
    editor->state.RedrawNeeded = true;
    editor->RedrawText();
    area = std::make_unique<app::TextArea>(*editor, nullptr);
    area->SetTextFont(font);
    area->resize(kCols * cw, kRows * chh);
    image = QImage(area->size(), QImage::Format_RGB32);
    editor->KeyDown(kVkEnd, 0);  // the cursor at the end of line 1
    area->WaitForSpelling();     // the dictionaries read
    Paint();
    area->WaitForSpelling();
  }
  void Paint() {
    area->ShowChanges();
    const QRect row(0, (editor->state.CursorRow - 1) * chh, kCols * cw, chh);
    area->render(&image, row.topLeft(), QRegion(row));
  }
  // Eight random letters, then eight Backspaces, and again.
  void Key() {
    if (step < 8) {
      seed = seed * 1103515245u + 12345u;
      editor->KeyDown(0, 0);
      editor->KeyPress('a' + static_cast<int>((seed >> 16) % 26));
    } else {
      editor->KeyDown(kVkBackspace, 0);
    }
    step = (step + 1) % 16;
    Paint();
  }
};

TypingArea& Typing() {
  static TypingArea typing;
  return typing;
}

void BM_TypeKeyToPaint(benchmark::State& state) {
  TypingArea& t = Typing();
  t.editor->settings.CheckSpelling = state.range(0) != 0;
  for (auto _ : state) {
    t.Key();
    benchmark::DoNotOptimize(t.image.constBits());
  }
  t.area->WaitForSpelling();
}
BENCHMARK(BM_TypeKeyToPaint)->Arg(0)->Arg(1)->ArgName("spelling")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TypeKeyProcessCpu(benchmark::State& state) {
  TypingArea& t = Typing();
  t.editor->settings.CheckSpelling = state.range(0) != 0;
  for (auto _ : state) {
    t.Key();
    // The worker's answer, and the row painted again with it, belong to the key.
    t.area->WaitForSpelling();
    t.Paint();
    benchmark::DoNotOptimize(t.image.constBits());
  }
}
BENCHMARK(BM_TypeKeyProcessCpu)->Arg(0)->Arg(1)->ArgName("spelling")->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace kaldor

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
