// Undo and redo over the whole command vocabulary: every command of the command table runs on
// a prepared text; undo must give back the text byte for byte, the cursor, the window and the
// block as they were before it, and redo the state the command left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

// Commands that leave the text (a new or loaded one starts a new history) or wait for a file.
const std::set<Cmd> kNewHistory = {Cmd::NewText,     Cmd::LoadAsIs,    Cmd::LoadEncrypted,
                                   Cmd::LoadUnicode, Cmd::LoadVariants};
// Commands that must change the prepared text (so the table cannot pass by changing nothing).
const std::set<std::string> kMustChange = {
    "NewLine",         "DeleteLine",       "Backspace",        "DeleteChar",     "TypeTab",
    "DrawDoubleDown",  "DrawSingleRight",  "PasteBlock",       "CutBlock",       "DeleteBlock",
    "SortAscending",   "SortDescending",   "RecodeDosToWin",   "RecodeWinToDos", "TranslitRusToLat",
    "TranslitLatToRus", "ReplaceAll",       "ReplaceQuery",   "FullFormat",
    "DeleteEmptyLines", "DeleteDoubleSpaces", "InsertDateTime", "SumBlock",      "AverageBlock"};

struct Snapshot {
  std::vector<std::string> lines;
  int lastLine = 0;
  EditView view;
  bool modified = false;
};

Snapshot Take(const Editor& e) {
  Snapshot s;
  s.lastLine = e.Lines.LastLine;
  for (int n = 1; n <= e.Lines.MaxLines(); ++n) {
    if (n <= e.Lines.LastLine || e.Lines.Length(n) > 0) s.lines.push_back(e.Lines.Content(n));
  }
  s.view = e.View();
  s.modified = e.state.Modified;
  return s;
}

std::string Differences(const Snapshot& want, const Snapshot& got) {
  std::ostringstream out;
  if (want.lastLine != got.lastLine) out << " LastLine " << want.lastLine << " vs " << got.lastLine << ";";
  if (want.lines != got.lines) {
    for (size_t i = 0; i < std::max(want.lines.size(), got.lines.size()); ++i) {
      const std::string w = i < want.lines.size() ? want.lines[i] : "<none>";
      const std::string g = i < got.lines.size() ? got.lines[i] : "<none>";
      if (w != g) {
        out << " line " << i + 1 << " \"" << w << "\" vs \"" << g << "\";";
        break;
      }
    }
  }
  const EditView& a = want.view;
  const EditView& b = got.view;
  if (a.CursorRow != b.CursorRow || a.CursorCol != b.CursorCol || a.TopOffset != b.TopOffset ||
      a.ColOffset != b.ColOffset)
    out << " cursor/window " << a.TopOffset << "+" << a.CursorRow << "," << a.ColOffset << "+" << a.CursorCol
        << " vs " << b.TopOffset << "+" << b.CursorRow << "," << b.ColOffset << "+" << b.CursorCol << ";";
  if (!SameView(a, b)) out << " block differs;";
  return out.str();
}

class UndoRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("kaldor_undo_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::unique_ptr<Editor> Prepared() {
    auto e = std::make_unique<Editor>(ui_, Commands());
    Settings s;
    s.MaxLines = 4096;
    s.MaxLineLen = 40;
    StartHeadless(*e, s, 60, 10, folder_.string(), "");
    const std::vector<std::string> text = {
        "Привет  мир 12 34", "hello  world   ghbdtn", "", "┌──┬──┐", "│ab│cd│", "└──┴──┘", "",
        "zeta 5",          "alpha 3",                 "gamma 9",   "",       "beta 7 and a rather long line to format"};
    for (size_t i = 0; i < text.size(); ++i) e->Lines.WriteLine(static_cast<int>(i) + 1, DisplayUtf8ToDos(text[i]));
    e->Lines.LastLine = static_cast<int>(text.size());
    e->state.Modified = false;
    // A rectangle over the numbers of lines 8..10, the cursor on line 2, column 3.
    e->block.BlockStart = BlockCorner{8 * 40 + 6, 8, 6};
    e->block.BlockEnd = BlockCorner{10 * 40 + 7, 10, 7};
    e->block.BlockHorizontal = false;
    e->block.BlockVisible = true;
    e->state.CursorRow = 2;
    e->state.CursorCol = 3;
    e->buffer.BufferLines = {"xyz"};
    e->buffer.BufferWidth = 2048;
    e->history().Clear();
    return e;
  }

  void QueueAnswers() {
    ui_.answers.clear();
    ui_.inputs.clear();
    for (int i = 0; i < 8; ++i) ui_.answers.push_back(MsgAnswer::Yes);
    ui_.inputs = {"o", "0", "o", "0"};
    ui_.caseAnswers.clear();
    ui_.caseAnswers.push_back(ScriptedUi::CaseAnswer{true, 0, true, true});
  }

  std::filesystem::path folder_;
  ScriptedUi ui_;
};

TEST_F(UndoRoundTrip, EveryCommandUndoesAndRedoesExactly) {
  int changed = 0;
  std::set<std::string> changedNames;
  for (const bool insertMode : {true, false})
  for (const CommandEntry& entry : Commands().Entries()) {
    if (entry.handler == nullptr || entry.code == Cmd::Undo || entry.code == Cmd::Redo) continue;
    if (kNewHistory.count(entry.code) > 0) continue;
    SCOPED_TRACE(std::string(entry.name) + (insertMode ? " (insert)" : " (overwrite)"));
    auto e = Prepared();
    e->state.InsertMode = insertMode;
    QueueAnswers();
    const Snapshot before = Take(*e);
    e->RunMenuCode(entry.code, entry.kind);
    const Snapshot after = Take(*e);
    if (e->history().UndoCount() == 0) {
      // No step: the command left the text as it was.
      EXPECT_EQ(before.lines, after.lines);
      continue;
    }
    ++changed;
    changedNames.insert(std::string(entry.name));
    EXPECT_EQ(e->history().UndoCount(), 1u) << "one command, one step";
    ui_.answers.clear();
    e->RunMenuCode(Cmd::Undo, CmdKind::Extended);
    const Snapshot undone = Take(*e);
    EXPECT_EQ(Differences(before, undone), "") << "after undo";
    EXPECT_FALSE(undone.modified) << "back at the loaded text";
    e->RunMenuCode(Cmd::Redo, CmdKind::Extended);
    const Snapshot redone = Take(*e);
    EXPECT_EQ(Differences(after, redone), "") << "after redo";
    EXPECT_TRUE(redone.modified);
  }
  for (const std::string& name : kMustChange) EXPECT_TRUE(changedNames.count(name) > 0) << name << " made no step";
  EXPECT_GE(changed, 2 * static_cast<int>(kMustChange.size()) - 8);
}

// A text open only for reading: every command and menu item that changes the prepared text is
// marked as changing it in the command table, and every marked one is refused there (the text,
// its changed mark and its history stay as they were; the status bar says why). Typing too.
TEST_F(UndoRoundTrip, EveryCommandThatChangesTheTextIsMarkedAndRefusedWhenReadOnly) {
  const std::string note = ReadOnlyNote(kCyrillic);
  int refused = 0;
  auto check = [&](TextUse use, const std::function<void(Editor&)>& run) {
    for (const bool insertMode : {true, false}) {
      SCOPED_TRACE(insertMode ? "insert" : "overwrite");
      auto e = Prepared();
      e->state.InsertMode = insertMode;
      QueueAnswers();
      const Snapshot before = Take(*e);
      run(*e);
      if (use == TextUse::Reads) {
        EXPECT_EQ(Take(*e).lines, before.lines) << "changes the text, but the command table says it only reads it";
      }
      auto r = Prepared();
      r->state.InsertMode = insertMode;
      r->state.ReadOnly = true;
      QueueAnswers();
      run(*r);
      const Snapshot after = Take(*r);
      EXPECT_EQ(after.lines, before.lines);
      EXPECT_EQ(after.lastLine, before.lastLine);
      EXPECT_FALSE(after.modified);
      EXPECT_FALSE(r->history().CanUndo());
      if (use == TextUse::Changes) {
        EXPECT_EQ(r->screen.Status.Note, note);
        ++refused;
      }
    }
  };
  for (const CommandEntry& entry : Commands().Entries()) {
    if (entry.handler == nullptr || kNewHistory.count(entry.code) > 0) continue;
    SCOPED_TRACE(std::string(entry.name));
    check(entry.use, [&entry](Editor& e) { e.RunMenuCode(entry.code, entry.kind); });
  }
  for (const MenuAction& action : Commands().MenuActions()) {
    if (action.handler == nullptr || action.menu == "mnuEXIT") continue;
    SCOPED_TRACE(std::string(action.menu));
    check(action.use, [&action](Editor& e) { MenuClick(e, std::string(action.menu)); });
  }
  SCOPED_TRACE("typing");
  check(TextUse::Changes, [](Editor& e) {
    e.KeyDown(0, 0);
    e.KeyPress('q');
  });
  EXPECT_GE(refused, 2 * static_cast<int>(kMustChange.size()));
}

// Typed characters on one line make one step; Enter and a move end the run.
TEST_F(UndoRoundTrip, TypingRunsAreOneStepEach) {
  auto e = Prepared();
  auto type = [&](char c) {
    e->KeyDown(0, 0);
    e->KeyPress(static_cast<unsigned char>(c));
  };
  const Snapshot start = Take(*e);
  type('a');
  type('b');
  type('c');
  EXPECT_EQ(e->history().UndoCount(), 1u);
  e->KeyDown(0x25, 0);  // Left
  const Snapshot typed = Take(*e);
  type('d');
  EXPECT_EQ(e->history().UndoCount(), 2u);
  e->RunMenuCode(Cmd::Undo, CmdKind::Extended);
  EXPECT_EQ(Differences(typed, Take(*e)), "");
  e->RunMenuCode(Cmd::Undo, CmdKind::Extended);
  EXPECT_EQ(Differences(start, Take(*e)), "");
  EXPECT_FALSE(e->history().CanUndo());
}

// A new change after undo drops what could have been redone; F4 starts a new history.
TEST_F(UndoRoundTrip, NewChangeDropsRedoAndNewTextClears) {
  auto e = Prepared();
  e->RunMenuCode(Cmd::DeleteLine, CmdKind::Character);
  e->RunMenuCode(Cmd::DeleteLine, CmdKind::Character);
  e->RunMenuCode(Cmd::Undo, CmdKind::Extended);
  EXPECT_EQ(e->history().RedoCount(), 1u);
  e->RunMenuCode(Cmd::NewLine, CmdKind::Character);
  EXPECT_EQ(e->history().RedoCount(), 0u);
  EXPECT_EQ(e->history().UndoCount(), 2u);
  ui_.answers = {MsgAnswer::No};
  e->RunMenuCode(Cmd::NewText, CmdKind::Extended);
  EXPECT_FALSE(e->history().CanUndo());
  EXPECT_FALSE(e->history().CanRedo());
}

// The history keeps within its bound: the oldest steps go; one step above it stays alone.
TEST(History, OldestStepsGoFirstAndABigStepStaysAlone) {
  LineStore lines;
  lines.Allocate(1000);
  History history(lines);
  auto change = [&](int n, const std::string& text) {
    history.OpenScope(EditView{}, false, true);
    lines.WriteLine(n, text);
    history.CloseScope(EditView{});
  };
  for (int i = 1; i <= 50; ++i) change(i, std::string(1000, 'a'));
  const size_t all = history.Bytes();
  history.SetLimit(all / 2);
  EXPECT_LE(history.Bytes(), all / 2);
  EXPECT_LT(history.UndoCount(), 50u);
  EXPECT_GT(history.UndoCount(), 10u);
  history.SetLimit(100);
  EXPECT_EQ(history.UndoCount(), 1u);
  ASSERT_TRUE(history.Undo(true));
  EXPECT_EQ(lines.Content(50), "");
  EXPECT_EQ(lines.Content(49), std::string(1000, 'a'));
}

// Splices at the end of a full store: lines pushed past the last slot come back.
TEST(History, InsertIntoAFullStoreUndoesExactly) {
  LineStore lines;
  lines.Allocate(5);
  for (int n = 1; n <= 5; ++n) lines.WriteLine(n, "line" + std::to_string(n));
  History history(lines);
  history.OpenScope(EditView{}, false, true);
  lines.InsertLines(2, {"new1", "new2"});
  lines.InsertBlankLine(0);
  history.CloseScope(EditView{});
  ASSERT_TRUE(history.Undo(true));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(lines.Content(n), "line" + std::to_string(n));
  EXPECT_EQ(lines.LastLine, 5);
  ASSERT_TRUE(history.Redo(true));
  EXPECT_EQ(lines.Content(1), "");
  EXPECT_EQ(lines.Content(2), "line1");
  EXPECT_EQ(lines.Content(3), "new1");
  EXPECT_EQ(lines.Content(5), "line2");
}

}  // namespace
}  // namespace kaldor
