// Block commands on a full text (32760 lines of 75 characters), each beside the standard tool
// that does the same work on the same text as a file:
//   whole-line delete and paste of 30000 lines      sed '1000,31000d'
//   copy of a 32760 x 10 rectangle                 cut -c11-20
//   delete and insert-paste of a 32760 x 4 rect.   awk substr splice
//   the whole text out to and in from the clipboard iconv -f CP866 -t UTF-8
// and single block commands through the real keys (with the redraw they cause).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "blocks/blocks.h"
#include "commands/command_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;
constexpr int kLength = 75;

// A Russian line of 75 characters in Dos866: words of Cyrillic letters and spaces.
std::string RussianLine(int seed) {
  static const unsigned char letters[] = {0xAF, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x8C, 0xA8, 0xE0, 0xAD,
                                          0xA0, 0xE8, 0xA5, 0xAB, 0xEF, 0x91, 0xAB, 0xAE, 0xA2, 0xAE};
  std::string s;
  for (int i = 0; static_cast<int>(s.size()) < kLength; ++i)
    s.push_back((i + seed) % 8 == 7 ? ' ' : static_cast<char>(letters[(i * 7 + seed) % 20]));
  s.back() = static_cast<char>(0xEF);
  return s;
}

std::filesystem::path Folder() {
  auto folder = std::filesystem::temp_directory_path() / "kaldor-blocks-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// The same text as a Dos866 file with LF line ends, for the tools.
std::string TextFile() {
  const auto path = Folder() / "text75.txt";
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    for (int n = 1; n <= kMaxLines; ++n) out << RussianLine(n) << '\n';
  }
  return path.string();
}

void Tool(benchmark::State& state, const std::string& command) {
  const std::string line = command + " > /dev/null";
  for (auto _ : state) {
    if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
}

struct FullText {
  ScriptedUi ui;
  std::unique_ptr<Editor> editor;
  FullText() {
    Settings s;
    s.MaxLines = kMaxLines;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
    for (int n = 1; n <= kMaxLines; ++n) editor->Lines.WriteLine(n, RussianLine(n));
    editor->Settle();
  }
  Editor& e() { return *editor; }
  // A key stroke as the window delivers it (menu shortcuts run their menu item).
  void Press(int vk, int shift) { RouteKeyStroke(e(), ui, KeyStroke{vk, shift}); }
  void Corners(int l1, int c1, int l2, int c2, bool horizontal) {
    e().block.BlockHorizontal = horizontal;
    e().block.BlockVisible = true;
    blocks::SetBlockStart(e(), l1, c1);
    blocks::SetBlockEnd(e(), l2, c2);
  }
  void Cursor(int line, int col) {
    e().state.TopOffset = line - 1;
    e().state.CursorRow = 1;
    e().state.ColOffset = 0;
    e().state.CursorCol = col;
  }
};

// --- Whole lines ----------------------------------------------------------------------------

void BM_Sed_Delete30000Lines(benchmark::State& state) { Tool(state, "sed '1000,31000d' " + TextFile()); }
BENCHMARK(BM_Sed_Delete30000Lines)->Unit(benchmark::kMillisecond);

// Lines 1000..30999 deleted, then pasted back at line 1000: the text is as before.
void BM_DeleteAndPaste30000Lines(benchmark::State& state) {
  FullText t;
  t.Corners(1000, 1, 30999, 1, true);
  blocks::CopyBlockToBuffer(t.e());
  for (auto _ : state) {
    t.Corners(1000, 1, 30999, 1, true);
    blocks::DeleteBlockFromText(t.e());
    t.Cursor(1000, 1);
    blocks::PasteBuffer(t.e());
  }
  if (t.e().Lines.LastLine != kMaxLines) state.SkipWithError("the text did not come back");
}
BENCHMARK(BM_DeleteAndPaste30000Lines)->Unit(benchmark::kMillisecond);

// --- Rectangles -----------------------------------------------------------------------------

void BM_Cut_Columns11To20(benchmark::State& state) { Tool(state, "cut -c11-20 " + TextFile()); }
BENCHMARK(BM_Cut_Columns11To20)->Unit(benchmark::kMillisecond);

void BM_CopyRectangle32760x10(benchmark::State& state) {
  FullText t;
  t.Corners(1, 11, kMaxLines, 20, false);
  for (auto _ : state) blocks::CopyBlockToBuffer(t.e());
  if (t.e().buffer.BufferLineCount() != kMaxLines) state.SkipWithError("copy failed");
}
BENCHMARK(BM_CopyRectangle32760x10)->Unit(benchmark::kMillisecond);

// awk takes columns 11..14 out of every line (a substr splice); cut takes the same bytes (the
// file is Dos866, one byte per character).
void BM_Awk_Splice4Columns(benchmark::State& state) {
  Tool(state, "LC_ALL=C awk '{print substr($0,1,10) substr($0,15)}' " + TextFile());
}
BENCHMARK(BM_Awk_Splice4Columns)->Unit(benchmark::kMillisecond);

// Columns 11..14 of every line deleted in insert mode, then the buffer pasted back at column
// 11 in insert mode: the text is as before.
void BM_DeleteAndInsertPasteRectangle32760x4(benchmark::State& state) {
  FullText t;
  t.Corners(1, 11, kMaxLines - 2, 14, false);
  blocks::CopyBlockToBuffer(t.e());
  for (auto _ : state) {
    t.Corners(1, 11, kMaxLines - 2, 14, false);
    blocks::DeleteBlockFromText(t.e());
    t.Cursor(1, 11);
    blocks::PasteBuffer(t.e());
  }
  if (t.e().Lines.Content(5) != RussianLine(5)) state.SkipWithError("the text did not come back");
}
BENCHMARK(BM_DeleteAndInsertPasteRectangle32760x4)->Unit(benchmark::kMillisecond);

// --- Clipboard ------------------------------------------------------------------------------

void BM_Iconv_WholeText(benchmark::State& state) { Tool(state, "iconv -f CP866 -t UTF-8 " + TextFile()); }
BENCHMARK(BM_Iconv_WholeText)->Unit(benchmark::kMillisecond);

// The whole text in the buffer, sent to the (scripted) clipboard and read back into the buffer.
void BM_ClipboardOutAndIn(benchmark::State& state) {
  FullText t;
  t.Corners(1, 1, kMaxLines, kLength, true);
  blocks::CopyBlockToBuffer(t.e());
  for (auto _ : state) {
    blocks::SendBufferToClipboard(t.e());
    blocks::TakeClipboardIntoBuffer(t.e());
  }
  if (t.e().buffer.BufferLineCount() != kMaxLines) state.SkipWithError("lines lost");
}
BENCHMARK(BM_ClipboardOutAndIn)->Unit(benchmark::kMillisecond);

// --- Single commands through their keys -----------------------------------------------------

void BM_KeyBlockStart(benchmark::State& state) {
  FullText t;
  t.Cursor(kMaxLines / 2, 10);
  for (auto _ : state) t.Press(kVkF12, kShift);
}
BENCHMARK(BM_KeyBlockStart)->Unit(benchmark::kMicrosecond);

void BM_KeyToggleShape(benchmark::State& state) {
  FullText t;
  t.Corners(kMaxLines / 2, 5, kMaxLines / 2 + 30, 40, true);
  t.Cursor(kMaxLines / 2, 10);
  for (auto _ : state) t.Press(kVkF4, kShift);
}
BENCHMARK(BM_KeyToggleShape)->Unit(benchmark::kMicrosecond);

// Ctrl+Q and Shift+Ins, then Ctrl+Y takes the pasted line out again.
void BM_KeyRememberPasteDelete(benchmark::State& state) {
  FullText t;
  t.Cursor(kMaxLines / 2, 1);
  for (auto _ : state) {
    t.Press('Q', kCtrl);
    t.Press(kVkInsert, kShift);
    t.Press('Y', kCtrl);
  }
}
BENCHMARK(BM_KeyRememberPasteDelete)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaldor
