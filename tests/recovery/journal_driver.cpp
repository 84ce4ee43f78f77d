// The editor with its recovery journal, fed random keys without a window, for the kill test
// (tests/recovery/kill_test.py). It runs the same editor, history and journal code as the
// program; only the window is the scripted front end.
//
//   journal_driver edit FOLDER SEED LINES   prepares a text of LINES lines, then edits it until
//                                           killed, printing "MS HASH" (the monotonic clock in
//                                           milliseconds, the text's hash) for every state of the
//                                           text: when the journal is told of it, before the
//                                           journal can write it, and again after the command
//   journal_driver recover FOLDER           starts like the program, answers Yes to the
//                                           recovery question, prints "HASH" or "none"
//   journal_driver hold FOLDER FILE TEXT    starts like the program with FILE, types TEXT,
//                                           waits until its journal is written, prints "ready"
//                                           and waits to be killed (another running copy, for
//                                           the tests of the journal's lock)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "commands/command_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "recovery/journal.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kLineLength = 1024;

std::uint64_t TextHash(const Editor& e) {
  int last = e.Lines.LastLine;
  while (last > 0 && e.Lines.Length(last) == 0) --last;
  std::uint64_t h = 1469598103934665603ull;
  for (int n = 1; n <= last; ++n) {
    for (unsigned char c : e.Lines.Content(n)) {
      h ^= c;
      h *= 1099511628211ull;
    }
    h ^= '\n';
    h *= 1099511628211ull;
  }
  return h;
}

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Report(const Editor& e) {
  std::printf("%lld %016llx\n", NowMs(), static_cast<unsigned long long>(TextHash(e)));
  std::fflush(stdout);
}

// Stands between the history and the journal: every state of the text the journal is told of
// is reported first. Whatever the journal writes has then been reported, even when the kill
// comes between the journal's write and the report after the command.
class ReportingListener final : public HistoryListener {
 public:
  ReportingListener(const Editor& e, HistoryListener& journal) : e_(e), journal_(journal) {}
  void TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) override {
    Report(e_);
    journal_.TextSpliced(step, forward);
  }
  void HistoryCleared() override { journal_.HistoryCleared(); }

 private:
  const Editor& e_;
  HistoryListener& journal_;
};

int Edit(const std::string& folder, unsigned seed, int lines) {
  ScriptedUi ui;
  Editor e(ui, Commands());
  recovery::Journal journal(folder + "/journal/");
  journal.Attach(e);
  ReportingListener reporting(e, journal);
  e.history().SetListener(&reporting);
  Settings s;
  s.MaxLines = 32760;
  s.MaxLineLen = kLineLength;
  StartHeadless(e, s, 80, 25, folder, "");
  journal.Poll();
  std::mt19937 rng(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // The text: words and numbers; every line full for the largest texts.
  const int width = lines >= 20000 ? kLineLength : 60;
  for (int n = 1; n <= lines; ++n) {
    std::string line;
    while (static_cast<int>(line.size()) < width) line += (uniform(0, 3) == 0 ? "abc " : "word ") + std::to_string(n % 97) + " ";
    line.resize(static_cast<size_t>(width));
    if (line.back() == ' ') line.back() = 'x';
    e.Lines.WriteLine(n, line);
  }
  e.Lines.LastLine = lines;
  e.history().Clear();
  e.state.Modified = false;
  Report(e);
  auto stroke = [&](int vk, int shift) { RouteKeyStroke(e, ui, KeyStroke{vk, shift}); };
  auto typeChar = [&](int ch) {
    e.KeyDown(0, 0);
    e.KeyPress(ch);
  };
  while (true) {
    while (ui.answers.size() < 4) ui.answers.push_back(MsgAnswer::Yes);
    const int action = uniform(0, 99);
    if (action < 55) {
      typeChar("abcdefgh xyz"[uniform(0, 11)]);
    } else if (action < 62) {
      stroke(kVkEnter, 0);
    } else if (action < 67) {
      stroke(kVkBackspace, 0);
    } else if (action < 75) {
      stroke(uniform(0, 1) ? kVkDown : kVkUp, 0);
    } else if (action < 82) {
      // A block of lines: marked, then deleted, or cut and pasted back elsewhere.
      stroke(kVkF12, kShift);
      for (int i = uniform(0, 3); i > 0; --i) stroke(kVkDown, 0);
      stroke(kVkF12, kCtrl);
      if (uniform(0, 1)) {
        e.RunMenuCode(Cmd::DeleteBlock, CmdKind::Extended);
      } else {
        e.RunMenuCode(Cmd::CutBlock, CmdKind::Extended);
        stroke(kVkUp, 0);
        e.RunMenuCode(Cmd::PasteBlock, CmdKind::Extended);
      }
    } else if (action < 86) {
      ui.inputs = {uniform(0, 1) ? "word" : "abc", uniform(0, 1) ? "w" : "ABCD"};
      ui.answers.push_front(MsgAnswer::Ok);
      e.RunMenuCode(Cmd::ReplaceAll, CmdKind::Extended);
      ui.inputs.clear();
    } else if (action < 90) {
      e.RunMenuCode(Cmd::FullFormat, CmdKind::Extended);
    } else if (action < 95) {
      e.RunMenuCode(Cmd::Undo, CmdKind::Extended);
    } else {
      e.RunMenuCode(Cmd::Redo, CmdKind::Extended);
    }
    ui.messages.clear();
    ui.prompts.clear();
    journal.Poll();
    Report(e);
  }
}

int Recover(const std::string& folder) {
  ScriptedUi ui;
  Editor e(ui, Commands());
  recovery::Journal journal(folder + "/journal/");
  journal.Attach(e);
  Settings s;
  s.MaxLines = 32760;
  s.MaxLineLen = kLineLength;
  StartHeadless(e, s, 80, 25, folder, "");
  ui.answers.push_back(MsgAnswer::Yes);
  journal.Poll();
  if (!e.state.Modified) {
    std::printf("none\n");
  } else {
    std::printf("%016llx\n", static_cast<unsigned long long>(TextHash(e)));
  }
  // The journal is kept for the next round's check only through its aside copy: start clean.
  journal.Discard();
  return 0;
}

int Hold(const std::string& folder, const std::string& file, const std::string& text) {
  ScriptedUi ui;
  Editor e(ui, Commands());
  recovery::Journal journal(folder + "/journal/");
  journal.Attach(e);
  StartHeadless(e, Settings{}, 80, 25, folder, file);
  journal.Poll();
  for (char c : text) {
    e.KeyDown(0, 0);
    e.KeyPress(static_cast<unsigned char>(c));
  }
  journal.Poll();
  journal.Flush();
  std::printf(journal.HoldsDocument() ? "ready\n" : "not held\n");
  std::fflush(stdout);
  while (true) std::this_thread::sleep_for(std::chrono::seconds(60));
}

}  // namespace
}  // namespace kaldor

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "edit")
    return kaldor::Edit(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), std::atoi(argv[4]));
  if (argc >= 3 && std::string(argv[1]) == "recover") return kaldor::Recover(argv[2]);
  if (argc >= 5 && std::string(argv[1]) == "hold") return kaldor::Hold(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: journal_driver edit FOLDER SEED LINES | recover FOLDER | hold FOLDER FILE TEXT\n");
  return 2;
}
