// Formatting and recoding a full text, each beside the standard tool doing the same job on the
// same data (one run of the tool per iteration, process start included; three iterations each):
//   full format of one 32760-line paragraph   fmt -w 75
//   delete double spaces in the whole text     sed 's/  */ /g'
//   delete empty lines                         sed '/^ *$/d'
//   whole-text recode Dos866 -> Win1251        iconv -f CP866 -t CP1251
// and the layout fix of a Select-all block on its own.
// Texts: 32760 lines of about 60 Russian characters, and the worst case of 32760 lines of
// 1022 characters (33.5 MB) with long runs of blanks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "core/editor.h"
#include "script/scripted_ui.h"
#include "blocks/blocks.h"
#include "textops/format.h"
#include "textops/layout_fix.h"
#include "textops/recode_commands.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 32760;

// Says Yes to every question.
class YesUi : public ScriptedUi {
 public:
  MsgAnswer MessageBox(const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Yes; }
};

std::filesystem::path Folder() {
  auto folder = std::filesystem::temp_directory_path() / "kaldor-format-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

// A Russian line of about `length` characters in Dos866. `blanks` > 1 puts runs of that many
// blanks between the words.
std::string RussianLine(int length, int seed, int blanks) {
  static const unsigned char letters[] = {0xAF, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x8C, 0xA8, 0xE0, 0xAD,
                                          0xA0, 0xE8, 0xA5, 0xAB, 0xEF, 0x91, 0xAB, 0xAE, 0xA2, 0xAE};
  std::string s;
  s.reserve(static_cast<size_t>(length) + 16);
  for (int i = 0; static_cast<int>(s.size()) < length; ++i) {
    if ((i + seed) % 7 == 6 && !s.empty()) s.append(static_cast<size_t>(blanks), ' ');
    else s.push_back(static_cast<char>(letters[(i * 7 + seed) % 20]));
  }
  while (s.back() == ' ') s.pop_back();
  return s;
}

enum class Shape { Plain, EveryOtherEmpty };

std::vector<std::string> MakeText(int length, int blanks, Shape shape) {
  std::vector<std::string> text;
  text.reserve(kMaxLines);
  for (int n = 0; n < kMaxLines; ++n) {
    if (shape == Shape::EveryOtherEmpty && n % 2 == 1) text.emplace_back();
    else text.push_back(RussianLine(length, n, blanks));
  }
  return text;
}

std::string WriteFile(const std::vector<std::string>& text, const std::string& name) {
  const auto path = Folder() / name;
  std::ofstream out(path, std::ios::binary);
  for (const auto& line : text) out << line << '\n';
  return path.string();
}

struct Bench {
  YesUi ui;
  std::unique_ptr<Editor> editor;
  explicit Bench(int maxLineLen) {
    Settings s;
    s.MaxLines = kMaxLines;
    s.MaxLineLen = maxLineLen;
    editor = std::make_unique<Editor>(ui, Commands());
    StartHeadless(*editor, s, 80, 40, Folder().string(), "");
  }
  void Fill(const std::vector<std::string>& text) {
    editor->Lines.BlankAll();
    editor->Lines.ReplaceLines(1, static_cast<int>(text.size()), text);
    editor->state.TopOffset = 0;
    editor->state.CursorRow = 1;
    editor->state.CursorCol = 1;
  }
};

void RunTool(benchmark::State& state, const std::string& command) {
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the tool failed");
}

// --- Full format of one paragraph of 32760 lines --------------------------------------------

void BM_FullFormatWholeText(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const auto text = MakeText(length, 1, Shape::Plain);
  Bench b(length > 75 ? 1024 : 75);
  for (auto _ : state) {
    state.PauseTiming();
    b.Fill(text);
    state.ResumeTiming();
    textops::FullFormat(*b.editor);
  }
}
BENCHMARK(BM_FullFormatWholeText)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Fmt(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = WriteFile(MakeText(length, 1, Shape::Plain), "plain" + std::to_string(length) + ".txt");
  RunTool(state, "fmt -w " + std::string(length > 75 ? "1024" : "75") + " '" + path + "' > /dev/null");
}
BENCHMARK(BM_Fmt)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

// An ordinary paragraph of ten lines in a full text.
void BM_FullFormatParagraph(benchmark::State& state) {
  auto text = MakeText(60, 1, Shape::Plain);
  for (size_t n = 0; n < text.size(); n += 10) text[n] = "  " + text[n];
  Bench b(75);
  for (auto _ : state) {
    state.PauseTiming();
    b.Fill(text);
    state.ResumeTiming();
    textops::FullFormat(*b.editor);
  }
}
BENCHMARK(BM_FullFormatParagraph)->Iterations(20)->Unit(benchmark::kMicrosecond);

// --- Whole-text clean-ups ------------------------------------------------------------------

void BM_DeleteDoubleSpaces(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const auto text = MakeText(length, 4, Shape::Plain);
  Bench b(1024);
  for (auto _ : state) {
    state.PauseTiming();
    b.Fill(text);
    state.ResumeTiming();
    textops::DeleteDoubleSpaces(*b.editor);
  }
}
BENCHMARK(BM_DeleteDoubleSpaces)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SedSqueeze(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = WriteFile(MakeText(length, 4, Shape::Plain), "blanks" + std::to_string(length) + ".txt");
  RunTool(state, "sed 's/  */ /g' '" + path + "' > /dev/null");
}
BENCHMARK(BM_SedSqueeze)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeleteEmptyLines(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const auto text = MakeText(length, 1, Shape::EveryOtherEmpty);
  Bench b(1024);
  for (auto _ : state) {
    state.PauseTiming();
    b.Fill(text);
    state.ResumeTiming();
    textops::DeleteEmptyLines(*b.editor);
  }
}
BENCHMARK(BM_DeleteEmptyLines)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SedEmptyLines(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = WriteFile(MakeText(length, 1, Shape::EveryOtherEmpty), "empty" + std::to_string(length) + ".txt");
  RunTool(state, "sed '/^ *$/d' '" + path + "' > /dev/null");
}
BENCHMARK(BM_SedEmptyLines)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Whole-text recode ----------------------------------------------------------------------

void BM_RecodeDosToWin(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  Bench b(1024);
  b.Fill(MakeText(length, 1, Shape::Plain));
  bool back = false;
  for (auto _ : state) {
    if (back) textops::RecodeWinToDos(*b.editor);
    else textops::RecodeDosToWin(*b.editor);
    back = !back;
  }
}
BENCHMARK(BM_RecodeDosToWin)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IconvDosToWin(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const std::string path = WriteFile(MakeText(length, 1, Shape::Plain), "plain" + std::to_string(length) + ".txt");
  RunTool(state, "iconv -f CP866 -t CP1251 '" + path + "' > /dev/null");
}
BENCHMARK(BM_IconvDosToWin)->Arg(60)->Arg(1022)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- Layout fix of a Select-all block ---------------------------------------------------------

void BM_FixLayoutSelectAll(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  const int maxLineLen = length > 75 ? 1024 : 75;
  Bench b(maxLineLen);
  b.Fill(MakeText(length, 1, Shape::Plain));
  blocks::SetBlockStart(*b.editor, 1, 1);
  blocks::SetBlockEnd(*b.editor, b.editor->Lines.LastLine, maxLineLen);
  bool back = false;
  for (auto _ : state) {
    if (back) textops::FixLayoutEnRu(*b.editor);
    else textops::FixLayoutRuEn(*b.editor);
    back = !back;
  }
}
BENCHMARK(BM_FixLayoutSelectAll)->Arg(60)->Arg(1022)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor
