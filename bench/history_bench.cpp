// The undo history and the recovery journal beside the same commands without them:
// - typing, Enter and a drawing key on a full text, history on (/1) and off (/0);
// - replace-all on the 33.5 MB text (32760 lines of 1024 characters), its undo and its redo;
// - the history's memory per 1,000 typed characters;
// - the journal's bytes and sync time per second of typing (ten characters a second), in clear
//   (/0) and sealed under a .kdx text's key (/1).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commands/command_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "files/kdx_format.h"
#include "files/strong_text.h"
#include "recovery/journal.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;
// The text fills 32000 of the 32760 slots: a line that wraps pushes no line out of the store
// (when the store is full, every step that adds a line also keeps the lines it pushed out,
// which costs as much as the lines from the cursor to the end).
constexpr int kTextLines = 32000;

std::string Line(int width) {
  std::string s;
  while (static_cast<int>(s.size()) < width) s += "abcdef ";
  s.resize(static_cast<size_t>(width));
  s.back() = 'x';
  return s;
}

struct Text {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  std::string line;

  Text(int width, bool history) : line(Line(width)) {
    Settings s;
    s.MaxLines = kMaxLines;
    s.MaxLineLen = width;
    const auto folder = std::filesystem::temp_directory_path() / "kaldor-bench-history";
    std::filesystem::create_directories(folder);
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, folder.string(), "");
    const int lines = width >= 1024 ? kMaxLines : kTextLines;
    for (int n = 1; n <= lines; ++n) editor->Lines.WriteLine(n, line);
    editor->Lines.LastLine = lines;
    editor->history().SetRecording(history);
    editor->history().Clear();
    editor->Settle();
  }
  Editor& e() { return *editor; }
  void Place(int n, int col) {
    e().state.TopOffset = n - 20;
    e().state.CursorRow = 20;
    e().state.ColOffset = 0;
    e().state.CursorCol = col;
    e().RenewLineOnEntry();
  }
};

constexpr int kMiddle = kTextLines / 2;

void BM_TypeCharacter(benchmark::State& state) {
  Text t(75, state.range(0) != 0);
  t.Place(kMiddle, 10);
  int typed = 0;
  for (auto _ : state) {
    t.e().KeyDown('Q', kShift);
    t.e().KeyPress('Q');
    if (++typed == 50) {
      state.PauseTiming();
      t.e().Lines.WriteLine(kMiddle, t.line);
      t.Place(kMiddle, 10);
      typed = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TypeCharacter)->Arg(0)->Arg(1);

void BM_EnterKey(benchmark::State& state) {
  Text t(75, state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    t.e().Lines.WriteLine(kMiddle, t.line);
    t.e().Lines.DeleteLine(kMiddle + 1);
    t.Place(kMiddle, 30);
    state.ResumeTiming();
    t.e().KeyDown(kVkEnter, 0);
  }
}
BENCHMARK(BM_EnterKey)->Arg(0)->Arg(1);

void BM_DrawingKey(benchmark::State& state) {
  Text t(75, state.range(0) != 0);
  t.e().state.InsertMode = false;
  int drawn = 0;
  t.Place(kMiddle, 5);
  for (auto _ : state) {
    t.e().KeyDown(0, 0);
    t.e().KeyPress(CodeOf(Cmd::DrawDoubleRight));  // Ctrl+S: double line to the right
    if (++drawn == 60) {
      state.PauseTiming();
      t.e().Lines.WriteLine(kMiddle, t.line);
      t.Place(kMiddle, 5);
      drawn = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DrawingKey)->Arg(0)->Arg(1);

// Replace-all on the 33.5 MB text: "abc" becomes "xyz" on every line.
void ReplaceAll(Text& t) {
  t.ui.inputs = {"abc", "xyz"};
  t.ui.answers = {MsgAnswer::Ok};
  t.e().RunMenuCode(Cmd::ReplaceAll, CmdKind::Extended);
  t.ui.messages.clear();
  t.ui.prompts.clear();
}

void BM_ReplaceAllBig(benchmark::State& state) {
  Text t(1024, state.range(0) != 0);
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 1; n <= kMaxLines; ++n) t.e().Lines.WriteLine(n, t.line);
    t.e().history().Clear();
    state.ResumeTiming();
    ReplaceAll(t);
  }
}
BENCHMARK(BM_ReplaceAllBig)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UndoReplaceAllBig(benchmark::State& state) {
  Text t(1024, true);
  ReplaceAll(t);
  for (auto _ : state) {
    t.e().RunMenuCode(Cmd::Undo, CmdKind::Extended);
    state.PauseTiming();
    t.e().RunMenuCode(Cmd::Redo, CmdKind::Extended);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoReplaceAllBig)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RedoReplaceAllBig(benchmark::State& state) {
  Text t(1024, true);
  ReplaceAll(t);
  for (auto _ : state) {
    state.PauseTiming();
    t.e().RunMenuCode(Cmd::Undo, CmdKind::Extended);
    state.ResumeTiming();
    t.e().RunMenuCode(Cmd::Redo, CmdKind::Extended);
  }
}
BENCHMARK(BM_RedoReplaceAllBig)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 characters typed as a user types: runs of 40 on a line, then a move to the next line.
void TypeThousand(Text& t, recovery::Journal* journal) {
  for (int i = 0; i < 1000; ++i) {
    if (i % 40 == 0) t.e().KeyDown(kVkDown, 0);
    t.e().KeyDown('Q', kShift);
    t.e().KeyPress('q');
    if (journal != nullptr && i % 10 == 9) journal->Flush();  // one second of typing
  }
}

void BM_HistoryMemoryPerThousandCharacters(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Text t(75, true);
    t.Place(kMiddle, 10);
    state.ResumeTiming();
    TypeThousand(t, nullptr);
    bytes = static_cast<double>(t.e().history().Bytes());
  }
  state.counters["history_bytes_per_1000_chars"] = bytes;
}
BENCHMARK(BM_HistoryMemoryPerThousandCharacters)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_JournalPerSecondOfTyping(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "kaldor-bench-journal/";
  double bytesPerSecond = 0, syncMsPerSecond = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    Text t(75, true);
    t.Place(kMiddle, 10);
    recovery::Journal journal(folder.string());
    journal.Attach(t.e());
    if (state.range(0) != 0) {
      // A text from a .kdx file (the key made with cheap parameters: its making is not measured).
      files::SetCurrentTextKey(t.e(), kdx::TextKey::DeriveNew("passphrase", kdx::KdfParams{1, 8 * 1024}));
    }
    // The first change writes the whole text once; the seconds after it are what is measured.
    t.e().KeyDown('Q', kShift);
    t.e().KeyPress('q');
    journal.Flush();
    const auto bytes0 = journal.BytesWritten();
    const double sync0 = journal.SyncSeconds();
    state.ResumeTiming();
    TypeThousand(t, &journal);  // 100 seconds of typing at ten characters a second
    journal.Flush();
    bytesPerSecond = static_cast<double>(journal.BytesWritten() - bytes0) / 100.0;
    syncMsPerSecond = (journal.SyncSeconds() - sync0) * 1000.0 / 100.0;
    journal.Discard();
  }
  state.counters["journal_bytes_per_s"] = bytesPerSecond;
  state.counters["sync_ms_per_s"] = syncMsPerSecond;
}
BENCHMARK(BM_JournalPerSecondOfTyping)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor
