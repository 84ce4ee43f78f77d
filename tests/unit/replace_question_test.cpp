// What the user sees while Replace with query asks "Заменить?": the window on the occurrence,
// the cursor on it, and the occurrence alone in the block colour whatever the block kind.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "core/editor.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

struct Seen {
  int line = 0, col = 0, top = 0, left = 0;
  std::string highlight;  // per window column of the cursor's row: '#' in the block colour
};

// Records, each time the replace question is shown, the editor's cursor and window and which
// cursor-row cells use the block colour. It then lets ScriptedUi supply the scripted answer.
class QuestionUi : public ScriptedUi {
 public:
  Editor* editor = nullptr;
  std::vector<Seen> seen;
  MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override {
    if (text == "Заменить?" && editor != nullptr) {
      const Editor& e = *editor;
      Seen s{e.AbsLine(), e.AbsCol(), e.state.TopOffset, e.state.ColOffset, {}};
      // Window columns are 1-based, so character c - 1 of highlight describes column c.
      for (int c = 1; c <= e.screen.Cols(); ++c) {
        s.highlight += e.screen.At(e.state.CursorRow, c).color == e.settings.BlockColor ? '#' : '.';
      }
      seen.push_back(s);
    }
    // Delegating keeps the queued answers flowing for every message box, including the ones not
    // recorded.
    return ScriptedUi::MessageBox(text, icon, buttons);
  }
};

struct QuestionCase {
  const char* name;
  std::vector<std::string> lines;
  std::string from, to;
  bool vertical, hidden;
  int cols;
  Seen first;
};

class ReplaceQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(ReplaceQuestionTest, ShowsTheOccurrence) {
  const QuestionCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QuestionUi ui;
  Editor e{ui, Commands()};
  ui.editor = &e;
  StartHeadless(e, Settings{}, c.cols, 10, dir.path().toStdString() + "/", "");
  // WriteLine takes 1-based line numbers, hence i + 1.
  for (size_t i = 0; i < c.lines.size(); ++i) e.Lines.WriteLine(static_cast<int>(i) + 1, c.lines[i]);
  e.block.BlockHorizontal = !c.vertical;
  e.block.BlockVisible = !c.hidden;
  ui.inputs = {c.from, c.to};
  ui.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
  e.RunMenuCode(Cmd::ReplaceQuery, CmdKind::Extended);

  // Each case has a single occurrence, so the question must be shown exactly once.
  ASSERT_EQ(ui.seen.size(), 1u);
  const Seen& s = ui.seen[0];
  EXPECT_EQ(s.line, c.first.line);
  EXPECT_EQ(s.col, c.first.col);
  EXPECT_EQ(s.top, c.first.top);
  EXPECT_EQ(s.left, c.first.left);
  EXPECT_EQ(s.highlight, c.first.highlight);
  // The question's block does not outlive the command, and the kind is the user's again.
  EXPECT_EQ(e.block.BlockStart.Line, 0);
  EXPECT_EQ(e.block.BlockEnd.Line, 0);
  EXPECT_EQ(e.block.BlockHorizontal, !c.vertical);
  EXPECT_EQ(e.screen.Status.BlockKind, c.vertical ? "ВЕРТ" : "ГОРИ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceQuestionTest,
    ::testing::Values(
        QuestionCase{"horizontal_kind", {"one two"}, "two", "2", false, false, 20, {1, 5, 0, 0, "....###............."}},
        QuestionCase{"vertical_kind", {"one two"}, "two", "2", true, false, 20, {1, 5, 0, 0, "....###............."}},
        QuestionCase{"hidden_block", {"one two"}, "two", "2", false, true, 20, {1, 5, 0, 0, "...................."}},
        QuestionCase{"window_follows", {"x", "x                                 two"}, "two", "2", false, false, 20,
                     {2, 35, 0, 20, "..............###..."}},
        QuestionCase{"page_down", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11 two"}, "two", "2",
                     false, false, 20, {11, 4, 10, 0, "...###.............."}},
        QuestionCase{"marker_head", {"the end", "of it"}, "end[:]of", "E[:]O", false, false, 20,
                     {1, 5, 0, 0, "....###............."}},
        QuestionCase{"marker_tail", {"x", "of it"}, "[:]of", "[:]O", false, false, 20,
                     {2, 1, 0, 0, "##.................."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kaldor
