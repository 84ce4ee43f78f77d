// The key-script runner itself: checks that fail are reported with their line, errors stop
// the script, and the scripted front end answers and records boxes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "script/script_runner.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

struct ScriptRun {
  ScriptOutcome outcome;
  std::string log;
};

ScriptRun RunText(const std::string& script) {
  std::ostringstream log;
  ScriptRun r;
  r.outcome = RunScriptText(script, "t.ks", "", log);
  r.log = log.str();
  return r;
}

TEST(ScriptRunner, PassingScriptCountsItsChecks) {
  ScriptRun r = RunText(
      "text\nabc\nend\n"
      "press Right*2\n"
      "type X\n"
      "expect line 1 \"abXc\"\n"
      "expect cursor 1 4\n"
      "expect lines\nabXc\nend\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 3);
  EXPECT_EQ(r.outcome.failures, 0);
  EXPECT_EQ(r.log, "");
}

TEST(ScriptRunner, FailingCheckIsReportedWithItsLine) {
  ScriptRun r = RunText(
      "# a comment\n"
      "type abc\n"
      "expect line 1 \"abd\"\n"
      "expect cursor 1 4\n"
      "expect cursor 1 9\n");
  EXPECT_FALSE(r.outcome.passed);
  EXPECT_EQ(r.outcome.checks, 3);
  EXPECT_EQ(r.outcome.failures, 2);
  EXPECT_NE(r.log.find("t.ks:3:"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("\"abd\""), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("t.ks:5:"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("t.ks:4:"), std::string::npos) << r.log;
}

TEST(ScriptRunner, UnknownLinesAreErrors) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"frobnicate 3\n", "unknown command frobnicate"},
      {"press Ctrl+Nothing\n", "unknown key Ctrl+Nothing"},
      {"expect colour red\n", "unknown expectation colour"},
      {"set Colours 3\n", "unknown setting Colours"},
      {"expect line 1 abc\n", "usage"},
      {"answer Maybe\n", "unknown answer Maybe"},
      {"text\nabc\n", "no `end`"},
      {"start\nset MaxLineLen 40\n", "before the editor starts"},
  };
  for (const Case& c : cases) {
    ScriptRun r = RunText(std::string(c.script) + "expect cursor 1 1\n");
    EXPECT_FALSE(r.outcome.passed) << c.script;
    EXPECT_NE(r.log.find(c.error), std::string::npos) << c.script << " -> " << r.log;
    // The script stops at the error: the check after it never runs.
    EXPECT_EQ(r.outcome.checks, 0) << c.script;
  }
}

TEST(ScriptRunner, UnexpectedMessageBoxAndUnusedAnswersFail) {
  ScriptRun shown = RunText("type x\nanswer Cancel\npress F4\n");
  EXPECT_FALSE(shown.outcome.passed);
  EXPECT_NE(shown.log.find("not expected"), std::string::npos) << shown.log;

  ScriptRun unused = RunText("answer Yes\npress Right\n");
  EXPECT_FALSE(unused.outcome.passed);
  EXPECT_NE(unused.log.find("never asked for"), std::string::npos) << unused.log;
}

TEST(ScriptRunner, BeepsAreCountedSinceTheLastBeepCheck) {
  ScriptRun r = RunText("press Ctrl+Up Ctrl+Up\nexpect beeps 2\npress Shift+Left\nexpect beeps 1\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  ScriptRun wrong = RunText("press Ctrl+Up\nexpect beeps 0\n");
  EXPECT_FALSE(wrong.outcome.passed);
}

TEST(ScriptRunner, MissingScriptFileFails) {
  std::ostringstream log;
  ScriptOutcome o = RunScriptFile("/nonexistent/dir/none.ks", "", log);
  EXPECT_FALSE(o.passed);
  EXPECT_NE(log.str().find("cannot read"), std::string::npos);
}

TEST(ScriptedUi, AnswersComeFromTheQueueThenDefault) {
  ScriptedUi ui;
  ui.answers = {MsgAnswer::No};
  EXPECT_EQ(ui.MessageBox("q", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::No);
  EXPECT_EQ(ui.MessageBox("q2", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::Cancel);
  EXPECT_EQ(ui.MessageBox("e", MsgIcon::Error, MsgButtons::Ok), MsgAnswer::Ok);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_FALSE(ui.messages[0].defaulted);
  EXPECT_TRUE(ui.messages[1].defaulted);
  EXPECT_EQ(ui.messages[2].icon, MsgIcon::Error);
  EXPECT_EQ(ui.unansweredMessages, 2);

  ui.inputs = {"42"};
  EXPECT_EQ(ui.InputBox("p", "t", "d"), "42");
  EXPECT_EQ(ui.InputBox("p2", "t", "d"), "");
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[1].prompt, "p2");
  EXPECT_EQ(ui.unansweredPrompts, 1);
}

TEST(ScriptedUi, RecordsMenuStateAndWindow) {
  ScriptedUi ui;
  EXPECT_FALSE(ui.IsMenuDisabled("mnuLAT"));
  ui.SetMenuEnabled("mnuLAT", false);
  ui.SetMenuChecked("mnuRUS", true);
  ui.SetMenuCaption("mnuRUS", "Русская");
  EXPECT_TRUE(ui.IsMenuDisabled("mnuLAT"));
  EXPECT_TRUE(ui.IsMenuChecked("mnuRUS"));
  EXPECT_EQ(ui.menus["mnuRUS"].caption, "Русская");
  ui.CloseWindow();
  ui.SetWindowState(WindowState::Maximized);
  EXPECT_EQ(ui.closeRequests, 1);
  EXPECT_EQ(ui.GetWindowState(), WindowState::Maximized);
}

}  // namespace
}  // namespace kaldor
