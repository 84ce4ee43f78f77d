// The key-script runner itself: checks that fail are reported with their line, errors stop
// the script, and the scripted front end answers and records boxes.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "script/script_commands.h"
#include "script/script_runner.h"
#include "script/script_tokens.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

// Keeps the runner's outcome together with everything it wrote to its log, so a test can check
// both the counts and the reported messages.
struct RunResult {
  ScriptOutcome outcome;
  std::string log;
};

// Runs the script under the name "t.ks", so every reported place reads "t.ks:LINE:"; the log goes
// into a string stream and is copied out once the run ends.
RunResult RunText(const std::string& script) {
  std::ostringstream log;
  RunResult r;
  r.outcome = RunScriptText(script, "t.ks", "", log);
  r.log = log.str();
  return r;
}

TEST(ScriptRunner, PassingScriptCountsItsChecks) {
  // The text block sets the line to "abc". Right*2 moves the cursor from column 1 to column 3, and
  // typing X there gives "abXc" with the cursor at 1 4. Only the three expect lines count as
  // checks, and a passing run logs nothing.
  RunResult r = RunText(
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
  RunResult r = RunText(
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
  // A check that holds leaves no trace in the log.
  EXPECT_EQ(r.log.find("t.ks:4:"), std::string::npos) << r.log;
}

TEST(ScriptRunner, UnknownLinesAreErrors) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Each script ends just before a valid check is appended. Since the checks count must stay 0,
  // the error has to end the run before that check is reached.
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
    RunResult r = RunText(std::string(c.script) + "expect cursor 1 1\n");
    EXPECT_FALSE(r.outcome.passed) << c.script;
    EXPECT_NE(r.log.find(c.error), std::string::npos) << c.script << " -> " << r.log;
    // The script stops at the error: the check after it never runs.
    EXPECT_EQ(r.outcome.checks, 0) << c.script;
  }
}

// A name the window does not have is a typo or a missing item: the line is an error, never a
// silent pass.
TEST(ScriptRunner, UnknownNamesAreErrors) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"menu mnuNOSUCH\n", "no menu item is named mnuNOSUCH"},
      {"expect menu mnuNOSUCH enabled\n", "no menu item is named mnuNOSUCH"},
      {"expect menu mnuNOSUCH disabled\n", "no menu item is named mnuNOSUCH"},
      {"expect status lblNOSUCH \"x\"\n", "unknown status label lblNOSUCH"},
  };
  for (const Case& c : cases) {
    // Each line follows a start line, as the passing run below does, so only the unknown name
    // separates a failing run from a passing one.
    RunResult r = RunText(std::string("start\n") + c.script + "expect cursor 1 1\n");
    EXPECT_FALSE(r.outcome.passed) << c.script;
    EXPECT_NE(r.log.find(c.error), std::string::npos) << c.script << " -> " << r.log;
    EXPECT_EQ(r.outcome.checks, 0) << c.script;
  }
  // The same lines with real names run.
  RunResult known = RunText("start\nmenu mnuVREMA\nexpect menu mnuSAVEOPT enabled\n");
  EXPECT_TRUE(known.outcome.passed) << known.log;
}

TEST(ScriptRunner, UnexpectedMessageBoxAndUnusedAnswersFail) {
  // Even with an answer queued, the box shown after F4 is still logged as not expected, and the
  // run fails.
  RunResult shown = RunText("type x\nanswer Cancel\npress F4\n");
  EXPECT_FALSE(shown.outcome.passed);
  EXPECT_NE(shown.log.find("not expected"), std::string::npos) << shown.log;

  // Moving right shows no box, so the queued Yes is left over at the end and is reported as never
  // asked for.
  RunResult unused = RunText("answer Yes\npress Right\n");
  EXPECT_FALSE(unused.outcome.passed);
  EXPECT_NE(unused.log.find("never asked for"), std::string::npos) << unused.log;
}

TEST(ScriptRunner, BeepsAreCountedSinceTheLastBeepCheck) {
  // Each beep check resets the count. The first check sees the two Ctrl+Up beeps, and the second
  // sees only the one from Shift+Left, not 3.
  RunResult r = RunText("press Ctrl+Up Ctrl+Up\nexpect beeps 2\npress Shift+Left\nexpect beeps 1\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  RunResult wrong = RunText("press Ctrl+Up\nexpect beeps 0\n");
  EXPECT_FALSE(wrong.outcome.passed);
}

TEST(ScriptRunner, MissingScriptFileFails) {
  std::ostringstream log;
  // A path that cannot be opened fails the run with "cannot read" in the log instead of running
  // nothing and passing.
  ScriptOutcome o = RunScriptFile("/nonexistent/dir/none.ks", "", log);
  EXPECT_FALSE(o.passed);
  EXPECT_NE(log.str().find("cannot read"), std::string::npos);
}

TEST(ScriptedUi, AnswersComeFromTheQueueThenDefault) {
  ScriptedUi ui;
  ui.answers = {MsgAnswer::No};
  // The queued No is used by the first box. The next two boxes find the queue empty and fall back
  // to a default: Cancel for Yes/No/Cancel, Ok for an Ok box. Each box is recorded, marked when
  // defaulted, and counted in unansweredMessages, here 2.
  EXPECT_EQ(ui.MessageBox("q", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::No);
  EXPECT_EQ(ui.MessageBox("q2", MsgIcon::Question, MsgButtons::YesNoCancel), MsgAnswer::Cancel);
  EXPECT_EQ(ui.MessageBox("e", MsgIcon::Error, MsgButtons::Ok), MsgAnswer::Ok);
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_FALSE(ui.messages[0].defaulted);
  EXPECT_TRUE(ui.messages[1].defaulted);
  EXPECT_EQ(ui.messages[2].icon, MsgIcon::Error);
  EXPECT_EQ(ui.unansweredMessages, 2);

  ui.inputs = {"42"};
  // Prompts work the same way. With the queue empty, the answer is "", not the default text "d"
  // that was passed in, and the prompt is counted as unanswered.
  EXPECT_EQ(ui.InputBox("p", "t", "d"), "42");
  EXPECT_EQ(ui.InputBox("p2", "t", "d"), "");
  ASSERT_EQ(ui.prompts.size(), 2u);
  EXPECT_EQ(ui.prompts[1].prompt, "p2");
  EXPECT_EQ(ui.unansweredPrompts, 1);
}

TEST(ScriptedUi, RecordsMenuStateAndWindow) {
  ScriptedUi ui;
  // A menu name that was never set up reads as not disabled. State is kept per name, so setting
  // mnuLAT has no effect on mnuRUS.
  EXPECT_FALSE(ui.IsMenuDisabled("mnuLAT"));
  ui.SetMenuEnabled("mnuLAT", false);
  ui.SetMenuChecked("mnuRUS", true);
  ui.SetMenuCaption("mnuRUS", "Русская");
  EXPECT_TRUE(ui.IsMenuDisabled("mnuLAT"));
  EXPECT_TRUE(ui.IsMenuChecked("mnuRUS"));
  EXPECT_EQ(ui.menus["mnuRUS"].caption, "Русская");
  // Closing is only counted as a request, while the window state is stored and read back as given.
  ui.CloseWindow();
  ui.SetWindowState(WindowState::Maximized);
  EXPECT_EQ(ui.closeRequests, 1);
  EXPECT_EQ(ui.GetWindowState(), WindowState::Maximized);
}


// --- Files and dialogs ------------------------------------------------------------------

TEST(ScriptRunnerFiles, FileFixtureLoadAndWrittenFileChecks) {
  // The file line queues the name that the next file dialog returns: F3 reads a.txt, and F2 writes
  // b.txt. The file-size of 12 is the 10 characters of "Привет мир" at one byte each, plus the two
  // bytes 0D 0A that end the line.
  RunResult r = RunText(
      "file-write a.txt\nПривет\\tмир\nend\n"
      "file a.txt\npress F3\n"
      "expect filedialog title \"Читать файл\" pattern \"*.txt\"\n"
      "expect line 1 \"Привет мир\"\n"
      "file b.txt\npress F2\n"
      "expect file b.txt\nПривет мир\nend\n"
      "expect file-bytes b.txt \"Привет мир\" 0D0A\n"
      "expect file-size b.txt 12\n"
      "expect no-file c.txt\n"
      "expect document \"b.txt\"\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 8);
}

TEST(ScriptRunnerFiles, WrongFileContentsFailWithTheLine) {
  struct Case {
    const char* check;
    const char* inLog;
  };
  const Case cases[] = {
      {"expect file a.txt\nabd\nend\n", "line 1: expected \"abd\", got \"abc\""},
      {"expect file-bytes a.txt 61 62 63\n", "expected 61 62 63, got 61 62 63 0D 0A"},
      {"expect file-size a.txt 4\n", "expected 4, got 5"},
      {"expect no-file a.txt\n", "file a.txt exists"},
      {"expect file b.txt\nabc\nend\n", "file b.txt does not exist"},
  };
  for (const Case& c : cases) {
    RunResult r = RunText(std::string("file-write a.txt\nabc\nend\n") + c.check);
    EXPECT_FALSE(r.outcome.passed) << c.check;
    EXPECT_EQ(r.outcome.failures, 1) << c.check;
    EXPECT_NE(r.log.find("t.ks:4: "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(c.inLog), std::string::npos) << r.log;
  }
}

TEST(ScriptRunnerFiles, UnansweredDialogsAndUnusedAnswersFail) {
  struct Case {
    const char* script;
    const char* inLog;
  };
  const Case cases[] = {
      {"press F3\n", "1 file dialog(s) found no queued answer"},
      {"press Ctrl+F3\n", "1 options dialog(s) found no queued answer"},
      {"press Alt+0\n", "1 group chooser(s) found no queued answer"},
      {"file a.txt\n", "1 queued file answer(s) never asked for"},
      {"options cancel\n", "1 queued options answer(s) never asked for"},
      {"password abcd\n", "1 queued password(s) never asked for"},
      {"group 1\n", "1 queued group answer(s) never asked for"},
      {"text\nx\nend\nfile a.kd!\npress Shift+F2\n", "1 password prompt(s) found no queued answer"},
  };
  for (const Case& c : cases) {
    RunResult r = RunText(c.script);
    EXPECT_FALSE(r.outcome.passed) << c.script;
    EXPECT_NE(r.log.find(c.inLog), std::string::npos) << c.script << "\n" << r.log;
  }
}

TEST(ScriptRunnerFiles, PasswordNeverAppearsInTheLog) {
  // A failing encrypted round trip and a malformed password line: the log names the rule only.
  RunResult r = RunText(
      "text\nsecret\nend\n"
      "file s.kd!\npassword Qw7z\npress Shift+F2\n"
      "file s.kd!\npassword Qw7z\npress Shift+F3\n"
      "expect line 1 \"other\"\n"
      "expect passwords 5\n"
      "password Qw7zz\n");
  EXPECT_FALSE(r.outcome.passed);
  EXPECT_NE(r.log.find("exactly four characters"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("Qw7z"), std::string::npos) << r.log;
}

TEST(ScriptRunnerFiles, OptionsDialogSetsControlsAndRecordsThePreset) {
  ScriptedUi ui;
  OptionsDialogModel model;
  model.Tag = "alt";
  model.FileOptions = 2;  // recode was chosen last time
  // This answer sets the fifth field. The recorded dialog shows recode chosen, FileOptions goes
  // from 2 to 2 | 4 = 6, the tab choice is disabled, and the tag is left as it was.
  ui.optionsAnswers.push_back({true, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt});
  ui.ShowOptionsDialog(model);
  ASSERT_EQ(ui.optionsDialogs.size(), 1u);
  EXPECT_TRUE(ui.optionsDialogs[0].recode);
  EXPECT_FALSE(ui.optionsDialogs[0].paragraphPerLine);
  EXPECT_EQ(model.FileOptions, 2 | 4);
  EXPECT_FALSE(model.TabChoiceEnabled);
  EXPECT_EQ(model.Tag, "alt");

  // Tabs cannot be chosen while paragraph mode greys them out: the dialog is cancelled.
  model.FileOptions = 4;
  // Starting from FileOptions 4, this answer asks for tabs. The dialog refuses, records the
  // reason, and clears the tag to "".
  ui.optionsAnswers.push_back({true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true});
  ui.ShowOptionsDialog(model);
  EXPECT_EQ(model.Tag, "");
  EXPECT_FALSE(ui.optionsDialogs[1].refusal.empty());

  model.Tag = "uni";
  model.FileOptions = -2;
  // With the third field set, UTF-8 is recorded and the signature flag turns on, while the
  // negative FileOptions value stays unchanged.
  ui.optionsAnswers.push_back({true, std::nullopt, true, std::nullopt, std::nullopt, std::nullopt});
  ui.ShowOptionsDialog(model);
  EXPECT_TRUE(ui.optionsDialogs[2].utf8);
  EXPECT_EQ(model.FileOptions, -2);
  EXPECT_TRUE(model.UseSignature);
}

TEST(ScriptRunnerFiles, FileAnswerNamesFolderAndFile) {
  ScriptedUi ui;
  FileDialogRequest request;
  request.DialogTitle = "Записать файл";
  request.DialogStartFolder = "/start";
  request.DialogFileName = "*.txt";
  request.FilterPatterns = {"*.txt"};
  request.FilterNames = {"Text (.txt)"};
  // The first answer accepts, filling in both folder and file name. The second answer has its
  // first field true, and after it the file name is cleared to "".
  ui.fileAnswers.push_back({false, "/data/sub", "a.txt"});
  ui.fileAnswers.push_back({true, "", ""});
  ui.ShowFileDialog(request);
  EXPECT_EQ(request.DialogFolder, "/data/sub");
  EXPECT_EQ(request.DialogFileName, "a.txt");
  request.DialogFileName = "b.txt";
  ui.ShowFileDialog(request);
  EXPECT_EQ(request.DialogFileName, "");
  // Each dialog records its title, its first pattern, and the file name as it stood when the
  // dialog opened ("*.txt", then "b.txt"), not the name that was chosen.
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  EXPECT_EQ(ui.fileDialogs[0].title, "Записать файл");
  EXPECT_EQ(ui.fileDialogs[0].fileName, "*.txt");
  EXPECT_EQ(ui.fileDialogs[0].pattern, "*.txt");
  EXPECT_EQ(ui.fileDialogs[1].fileName, "b.txt");
  EXPECT_EQ(ui.unansweredFileDialogs, 0);
}

TEST(ScriptRunnerFiles, GroupAnswers) {
  ScriptedUi ui;
  std::vector<std::string> items = {"  (отмена)", "1)", "2)", "3)", "4)", "5)", "6)", "7)", "8)", "9)"};
  ui.groupAnswers.push_back({3, false});
  ui.groupAnswers.push_back({5, true});
  UiServices::GroupListAnswer a = ui.ShowGroupList(items);
  EXPECT_EQ(a.item, 3);
  EXPECT_FALSE(a.byDigit);
  a = ui.ShowGroupList(items);
  EXPECT_EQ(a.item, 5);
  EXPECT_TRUE(a.byDigit);
  // With the queue empty, the chooser returns item 0, the first entry in the list, and counts one
  // unanswered chooser. All three calls are still recorded.
  a = ui.ShowGroupList(items);
  EXPECT_EQ(a.item, 0);
  EXPECT_EQ(ui.unansweredGroupLists, 1);
  EXPECT_EQ(ui.groupLists.size(), 3u);
}

TEST(ScriptRunnerFiles, StartFileAndRestart) {
  // start followed by a name opens that file when the editor starts, and restart starts it again.
  // The five expect lines are the five checks.
  RunResult r = RunText(
      "file-write a.txt\nabc\nend\n"
      "start a.txt\n"
      "expect line 1 \"abc\"\n"
      "expect recent 1 \"a.txt\" \"1/0/5/75\"\n"
      "restart\n"
      "expect lastline 0\n"
      "expect recent 1 \"a.txt\"\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 5);
}


// --- Tokenizer ----------------------------------------------------------------------------

TEST(ScriptTokens, WordsAndQuotedTexts) {
  struct Case {
    const char* line;
    std::vector<std::string> texts;
    std::vector<bool> quoted;
  };
  const Case cases[] = {
      {"press Left*3  Del", {"press", "Left*3", "Del"}, {false, false, false}},
      {"\ttype\t\"a b\"", {"type", "a b"}, {false, true}},
      {"expect line 1 \"say \\\"hi\\\"\"", {"expect", "line", "1", "say \"hi\""}, {false, false, false, true}},
      {"x \"a\\\\b\\nc\\x7Fd\\x4\"", {"x", "a\\b\nc\x7F" "dx4"}, {false, true}},
      {"\"\" end", {"", "end"}, {true, false}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Token> tokens;
    std::string error;
    ASSERT_TRUE(Tokenize(c.line, tokens, error)) << c.line;
    ASSERT_EQ(tokens.size(), c.texts.size()) << c.line;
    for (size_t k = 0; k < tokens.size(); ++k) {
      EXPECT_EQ(tokens[k].text, c.texts[k]) << c.line;
      EXPECT_EQ(tokens[k].quoted, c.quoted[k]) << c.line;
    }
  }
  std::vector<Token> tokens;
  std::string error;
  EXPECT_FALSE(Tokenize("type \"open", tokens, error));
  EXPECT_EQ(error, "unterminated quoted text");
}

TEST(ScriptTokens, QuotedTextKeepsItsRawForm) {
  std::vector<Token> tokens;
  std::string error;
  // raw keeps the quoted text exactly as written, so "\|" can still be told apart from the cursor
  // mark "|", while text holds the decoded characters.
  ASSERT_TRUE(Tokenize("case \"a\\|b|\\n\"", tokens, error));
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].raw, "a\\|b|\\n");
  EXPECT_EQ(tokens[1].text, "a|b|\n");
}

TEST(ScriptTokens, CursorTexts) {
  struct Case {
    const char* raw;
    std::vector<std::string> lines;
    int line, col;
  };
  // "|" marks the cursor, with line and column counted from 1 and by characters, so "Приве|т"
  // gives column 6. Without a mark, the cursor is 0 0. Spaces between a line's end and the mark
  // are dropped, but the column still counts them: "ab  |" gives "ab" at column 5. Text after the
  // mark keeps its spaces: "a |b " gives "a b ".
  const Case cases[] = {
      {"ab|c", {"abc"}, 1, 3},
      {"|", {}, 1, 1},
      {"", {}, 0, 0},
      {"abc", {"abc"}, 0, 0},
      {"ab\\n|cd", {"ab", "cd"}, 2, 1},
      {"ab\\n\\n", {"ab", "", ""}, 0, 0},
      {"Приве|т", {"Привет"}, 1, 6},
      {"a\\|b|", {"a|b"}, 1, 4},
      {"ab  |", {"ab"}, 1, 5},
      {"ab  |\\ncd", {"ab", "cd"}, 1, 5},
      {"  |", {}, 1, 3},
      {"a |b ", {"a b "}, 1, 3},
      {"a\\x41|", {"aA"}, 1, 3},
  };
  for (const Case& c : cases) {
    CursorText text;
    std::string error;
    ASSERT_TRUE(ParseCursorText(c.raw, text, error)) << c.raw;
    EXPECT_EQ(text.lines, c.lines) << c.raw;
    EXPECT_EQ(text.line, c.line) << c.raw;
    EXPECT_EQ(text.col, c.col) << c.raw;
  }
  CursorText text;
  std::string error;
  // Only one cursor mark is allowed. A second one is an error, not a choice between the two.
  EXPECT_FALSE(ParseCursorText("a|b|", text, error));
  EXPECT_NE(error.find("more than one |"), std::string::npos) << error;
}

// --- Cases --------------------------------------------------------------------------------

TEST(ScriptCases, OneLineCasesPassAndCountOneCheckEach) {
  RunResult r = RunText(
      "set MaxLineLen 20\n"
      "case \"ab|c\" Left Del => \"a|c\"\n"
      "case \"ab|c\" Enter => \"ab\\n|c\"\n"
      "case \"|\" \"hello\" Enter \"x\" => \"hello\\nx|\"\n"
      "case \"|\" \"The quick brown fox jumps\" => \"The quick brown fox\\njumps|\"\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 4);
  EXPECT_EQ(r.log, "");
}

TEST(ScriptCases, AFailingCaseDoesNotSpoilTheNext) {
  // Cases 1, 3 and 5 run their checks, making 3 checks. Case 1 fails, and cases 2 and 4 end in
  // errors. Errors count as failures but not as checks, so failures is 3, and the cases after an
  // error still run.
  RunResult r = RunText(
      "case \"ab|c\" Left => \"abc|\"\n"      // fails: the cursor is at 2
      "case \"ab|c\" Nokey => \"abc\"\n"      // an error ends this case only
      "case \"a|\" Backspace => \"|\"\n"
      "case \"a|b|\" Left => \"a\"\n"         // two cursors: an error
      "case \"ab|\" Home => \"|ab\"\n");
  EXPECT_FALSE(r.outcome.passed);
  EXPECT_EQ(r.outcome.checks, 3) << r.log;
  EXPECT_EQ(r.outcome.failures, 3) << r.log;
  EXPECT_NE(r.log.find("t.ks:1: text differs:\n    cursor (line column): expected 1 4, got 1 2"),
            std::string::npos) << r.log;
  EXPECT_NE(r.log.find("t.ks:2: error: unknown key Nokey"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("t.ks:4: error: more than one |"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("t.ks:3:"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("t.ks:5:"), std::string::npos) << r.log;
}

TEST(ScriptCases, BlockCaseFailuresNameTheCase) {
  RunResult r = RunText(
      "case typing marks the text modified\n"   // 1
      "text \"ab|\"\n"                          // 2
      "type c\n"                                  // 3
      "expect modified no\n"                      // 4: fails
      "expect text \"abc|\"\n"                  // 5
      "case an answer nobody asks for\n"         // 6
      "answer Yes\n"                              // 7
      "case \"x|\" Backspace => \"|\"\n"      // 8
      "expect beeps 1\n");                        // 9: fails, belongs to case 8
  EXPECT_FALSE(r.outcome.passed);
  EXPECT_EQ(r.outcome.checks, 4) << r.log;
  EXPECT_NE(r.log.find("t.ks:4: (case at line 1) modified: expected no, got yes"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("t.ks:6: 1 queued answer(s) never asked for"), std::string::npos) << r.log;
  EXPECT_NE(r.log.find("t.ks:9: (case at line 8) beeps: expected 1, got 0"), std::string::npos) << r.log;
  EXPECT_EQ(r.outcome.failures, 3) << r.log;
}

TEST(ScriptCases, EveryCaseStartsAfresh) {
  // The setup before the first case runs again for each; files and texts of one case are gone
  // in the next.
  RunResult r = RunText(
      "size 20 5\n"
      "file-write shared.txt\nabc\nend\n"
      "case one\n"
      "file-write own.txt\nx\nend\n"
      "type typed\n"
      "expect size 20 5\n"
      "case two\n"
      "expect no-file own.txt\n"
      "expect file-size shared.txt 5\n"
      "expect lastline 0\n"
      "expect modified no\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 5);
}

TEST(ScriptCases, CursorPlacedBeyondTheWindowScrollsItIntoView) {
  std::string text;
  for (int n = 1; n <= 30; ++n) text += "line " + std::to_string(n) + (n == 30 ? "|" : "\\n");
  RunResult r = RunText(
      "size 5 10\n"
      "text \"" + text + "\"\n"
      "expect cursor 30 8\n"
      "expect window 20 3\n"
      "expect row 10 5\n"
      "press Home\n"
      "expect text \"" + text.substr(0, text.size() - 8) + "|line 30\"\n");
  EXPECT_TRUE(r.outcome.passed) << r.log;
  EXPECT_EQ(r.outcome.checks, 4);
}

TEST(ScriptCases, MalformedCaseLinesAreErrorsOfTheirCase) {
  struct Case {
    const char* line;
    const char* inLog;
  };
  const Case cases[] = {
      {"case abc Left => \"abc\"\n", "usage: case"},
      {"case \"abc\" Left =>\n", "usage: case"},
      {"case \"abc\" => \"a\" \"b\"\n", "usage: case"},
      {"case \"abc\n", "unterminated quoted text"},
  };
  for (const Case& c : cases) {
    // A malformed case is an error of its own line, 1. The valid case appended after it still runs
    // and holds: 1 check and 1 failure, the error.
    RunResult r = RunText(std::string(c.line) + "case \"a|\" End => \"a|\"\n");
    EXPECT_FALSE(r.outcome.passed) << c.line;
    EXPECT_NE(r.log.find("t.ks:1: error: "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find(c.inLog), std::string::npos) << r.log;
    // The next case still ran, and held.
    EXPECT_EQ(r.outcome.checks, 1) << c.line << "\n" << r.log;
    EXPECT_EQ(r.outcome.failures, 1) << r.log;
  }
}

TEST(ScriptCases, ExpectTextReportsEveryDifference) {
  // Every line that differs is listed, and a line missing from the text is compared as "". The
  // cursor is reported last: 3 2 after "z" was expected, but 2 3 after "cd" was found.
  RunResult r = RunText("text \"ab\\ncd|\"\nexpect text \"ab\\nxy\\nz|\"\n");
  EXPECT_FALSE(r.outcome.passed);
  EXPECT_EQ(r.outcome.checks, 1);
  EXPECT_NE(r.log.find("t.ks:2: text differs:\n"
                       "    line 2: expected \"xy\", got \"cd\"\n"
                       "    line 3: expected \"z\", got \"\"\n"
                       "    cursor (line column): expected 3 2, got 2 3\n"),
            std::string::npos) << r.log;
}


// --- Command tables -----------------------------------------------------------------------

TEST(ScriptCommands, NamesAreUniqueAndFoundInTheirTables) {
  auto check = [](std::initializer_list<std::span<const ScriptEntry>> tables,
                  const ScriptEntry* (*find)(const std::string&)) {
    // Names are collected across all the tables searched by one lookup, so a name may appear only
    // once among them. The lookup must return the entry's own address, not just an entry with the
    // same name.
    std::set<std::string_view> names;
    for (std::span<const ScriptEntry> table : tables) {
      for (size_t k = 0; k < table.size(); ++k) {
        EXPECT_TRUE(names.insert(table[k].name).second) << table[k].name;
        EXPECT_NE(table[k].run, nullptr) << table[k].name;
        EXPECT_EQ(find(std::string(table[k].name)), &table[k]) << table[k].name;
        // Kept in name order, so that entries added at once by several people fall apart.
        if (k > 0) {
          EXPECT_LT(table[k - 1].name, table[k].name);
        }
      }
    }
  };
  check({FixtureCommands(), ActionCommands(), AnswerCommands(), BlockActionCommands()}, FindCommand);
  check({StateChecks(), FileChecks(), DialogChecks(), BlockChecks()}, FindCheck);
  // "expect" and "case" are not in the command tables. These words never resolve to a command
  // entry.
  EXPECT_EQ(FindCommand("expect"), nullptr);
  EXPECT_EQ(FindCommand("case"), nullptr);
}

TEST(ScriptCommands, UsageErrorsNameTheCommandAndItsForm) {
  struct Case {
    const char* line;
    const char* inLog;
  };
  // Each usage error gives the command and its full form on the offending line. An expect followed
  // by an unknown check word is reported as having no such command.
  const Case cases[] = {
      {"press\n", "error: usage: press KEY [KEY...]"},
      {"expect cursor 1\n", "error: usage: expect cursor LINE COL"},
      {"window tiny\n", "error: usage: window normal|minimized|maximized"},
      {"expect\n", "error: usage: expect WHAT ..."},
      {"file-write\nend\n", "error: usage: file-write NAME"},
      {"expect keycode Nothing\n", "error: no command is named Nothing"},
  };
  for (const Case& c : cases) {
    RunResult r = RunText(c.line);
    EXPECT_FALSE(r.outcome.passed) << c.line;
    EXPECT_NE(r.log.find(std::string("t.ks:1: ") + c.inLog), std::string::npos) << r.log;
  }
}

}  // namespace
}  // namespace kaldor
