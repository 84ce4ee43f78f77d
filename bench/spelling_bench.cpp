// Spelling: a screen of 40 new lines checked after PgDn; the 2.5 MB Russian bench text (32760
// lines of 75 characters) checked whole, beside a minimal loop over Hunspell's own spell() on
// the same words (what `hunspell -l` does per word; bench/spelling/spell_vs_hunspell.py
// compares with the hunspell program itself); the same for a text of real dictionary words with
// one word in twenty misspelt; and the dictionaries' resident memory.
#include <benchmark/benchmark.h>

#include <hunspell/hunspell.hxx>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "core/dos866.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"
#include "spelling/words.h"

namespace kaldor {
namespace {

using spelling::SpellChecker;

constexpr int kLines = 32760;
constexpr int kScreenRows = 40;

const spelling::DictionaryFiles& Files() {
  static const spelling::DictionaryFiles files = spelling::FindDictionaries();
  return files;
}

// The bench text: the Russian line generator the other benchmarks use.
const std::vector<std::string>& BenchText() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    for (int n = 0; n < kLines; ++n) out.push_back(bench::RussianLine(75, n));
    return out;
  }();
  return lines;
}

// A text of real words: stems of the Russian dictionary (every one a right word), chosen by a
// fixed sequence, one word in twenty with two letters swapped; lines of about 75 characters.
const std::vector<std::string>& WordsText() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> stems;
    std::ifstream dic(Files().russianDic);
    std::string entry;
    std::getline(dic, entry);  // the count
    while (std::getline(dic, entry) && stems.size() < 60000) {
      const std::string word = entry.substr(0, entry.find('/'));
      const Dos866Text dos = Utf8ToDos866(word);
      if (dos.exact && word.size() >= 4 && spelling::FindWords(dos.text).size() == 1) stems.push_back(dos.text);
    }
    std::vector<std::string> out;
    unsigned seed = 12345;
    for (int n = 0; n < kLines && !stems.empty(); ++n) {
      std::string line;
      while (line.size() < 70) {
        seed = seed * 1103515245u + 12345u;
        std::string word = stems[(seed >> 8) % stems.size()];
        if ((seed >> 3) % 20 == 0 && word.size() >= 4) std::swap(word[1], word[2]);
        line += (line.empty() ? "" : " ") + word;
      }
      out.push_back(line);
    }
    return out;
  }();
  return lines;
}

SpellChecker& Checker() {
  static SpellChecker* checker = [] {
    auto* c = new SpellChecker;
    c->Load(Files());
    return c;
  }();
  return *checker;
}

bool Ready(benchmark::State& state) {
  if (Checker().Ready()) return true;
  state.SkipWithError("no dictionary installed (hunspell-ru, hunspell-en-us)");
  return false;
}

// A screen of 40 lines the checker has not seen, as after PgDn: cold, every word new to the
// caches too (the first pages of a text); warm, the words met before on other pages.
void SpellScreen(benchmark::State& state, const std::vector<std::string>& text, bool coldWords) {
  if (!Ready(state)) return;
  SpellChecker& checker = Checker();
  checker.ForgetSessionWords();
  int top = 0;
  if (!coldWords) {
    for (const std::string& line : text) checker.Misspelt(line + " ");  // every word seen once
  }
  for (auto _ : state) {
    if (coldWords) {
      state.PauseTiming();
      checker.ForgetSessionWords();
      state.ResumeTiming();
    }
    for (int r = 0; r < kScreenRows; ++r) benchmark::DoNotOptimize(checker.Misspelt(text[static_cast<size_t>(top + r)]));
    top = (top + kScreenRows) % (kLines - kScreenRows);
  }
  state.counters["rows"] = kScreenRows;
}
void BM_SpellScreenAfterPageDownBenchText(benchmark::State& state) { SpellScreen(state, BenchText(), state.range(0) != 0); }
BENCHMARK(BM_SpellScreenAfterPageDownBenchText)->Arg(0)->Arg(1)->ArgName("coldwords")->Unit(benchmark::kMillisecond);
void BM_SpellScreenAfterPageDownRealWords(benchmark::State& state) { SpellScreen(state, WordsText(), state.range(0) != 0); }
BENCHMARK(BM_SpellScreenAfterPageDownRealWords)->Arg(0)->Arg(1)->ArgName("coldwords")->Unit(benchmark::kMillisecond);

// The whole text as `kaldor --spell` checks it, every cache empty at the start.
void SpellWholeText(benchmark::State& state, const std::vector<std::string>& lines) {
  if (!Ready(state)) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  SpellChecker& checker = Checker();
  std::size_t reported = 0;
  for (auto _ : state) {
    checker.ForgetSessionWords();
    std::ostringstream out;
    spelling::ReportMisspelt(checker, text, out);
    reported = out.str().size();
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["report_bytes"] = static_cast<double>(reported);
}

// The reference: each word of the same text in UTF-8 through Hunspell::spell(), no cache.
void HunspellLoop(benchmark::State& state, const std::vector<std::string>& lines) {
  if (!Ready(state)) return;
  Hunspell russian(Files().russianAff.c_str(), Files().russianDic.c_str());
  std::vector<std::vector<std::string>> words;  // found before timing: the loop only spells
  for (const std::string& line : lines) {
    std::vector<std::string> lineWords;
    for (const spelling::WordSpan& w : spelling::FindWords(line))
      lineWords.push_back(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)));
    words.push_back(std::move(lineWords));
  }
  std::size_t wrong = 0;
  for (auto _ : state) {
    wrong = 0;
    for (const auto& lineWords : words)
      for (const std::string& w : lineWords) wrong += russian.spell(DosToDisplayUtf8(w)) ? 0 : 1;
  }
  state.counters["misspelt"] = static_cast<double>(wrong);
}

void BM_SpellBenchText(benchmark::State& state) { SpellWholeText(state, BenchText()); }
BENCHMARK(BM_SpellBenchText)->Unit(benchmark::kMillisecond);
void BM_SpellBenchTextHunspellLoop(benchmark::State& state) { HunspellLoop(state, BenchText()); }
BENCHMARK(BM_SpellBenchTextHunspellLoop)->Unit(benchmark::kMillisecond);
void BM_SpellRealWordsText(benchmark::State& state) { SpellWholeText(state, WordsText()); }
BENCHMARK(BM_SpellRealWordsText)->Unit(benchmark::kMillisecond);
void BM_SpellRealWordsTextHunspellLoop(benchmark::State& state) { HunspellLoop(state, WordsText()); }
BENCHMARK(BM_SpellRealWordsTextHunspellLoop)->Unit(benchmark::kMillisecond);

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// The resident memory the two dictionaries take once read. Run it alone
// (--benchmark_filter=BM_DictionaryMemory): after the other benchmarks the process reuses the
// memory they freed and the growth reads low.
void BM_DictionaryMemory(benchmark::State& state) {
  long grown = 0;
  for (auto _ : state) {
    const long before = ResidentKb();
    auto checker = std::make_unique<SpellChecker>();
    if (!checker->Load(Files())) {
      state.SkipWithError("no dictionary installed");
      return;
    }
    grown = ResidentKb() - before;
    benchmark::DoNotOptimize(checker.get());
  }
  state.counters["resident_MB"] = static_cast<double>(grown) / 1024.0;
}
BENCHMARK(BM_DictionaryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaldor
