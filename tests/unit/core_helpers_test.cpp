// The core's shared helpers: the leading-number reader, UTF-8 input to Dos866, the line
// store's revision counter and LastLine rule, the edit scope and the command table.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "commands/command_table.h"
#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/line_store.h"
#include "core/number_reader.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

using Status = LeadingNumber::Status;

struct NumberCase {
  const char* text;
  Status status;
  int value;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  const LeadingNumber n = ReadLeadingNumber(GetParam().text);
  EXPECT_EQ(n.status, GetParam().status) << GetParam().text;
  EXPECT_EQ(n.value, GetParam().value) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(NumberCase{"12", Status::Ok, 12}, NumberCase{"12abc", Status::Ok, 12},
                      NumberCase{"   75", Status::Ok, 75}, NumberCase{"\t 8 9", Status::Ok, 8},
                      NumberCase{"+5", Status::Ok, 5}, NumberCase{"-7.2x", Status::Ok, -7},
                      NumberCase{"2.5", Status::Ok, 2}, NumberCase{"3.5", Status::Ok, 4},
                      NumberCase{"2.51", Status::Ok, 3}, NumberCase{"2.500", Status::Ok, 2},
                      NumberCase{"2.49999", Status::Ok, 2}, NumberCase{"0.5", Status::Ok, 0},
                      NumberCase{"-2.5", Status::Ok, -2}, NumberCase{"-3.5", Status::Ok, -4},
                      NumberCase{".5", Status::Ok, 0}, NumberCase{".6", Status::Ok, 1},
                      NumberCase{"7.", Status::Ok, 7}, NumberCase{"007", Status::Ok, 7},
                      NumberCase{"2147483647", Status::Ok, INT_MAX},
                      NumberCase{"-2147483648", Status::Ok, INT_MIN},
                      NumberCase{"2147483646.5", Status::Ok, 2147483646},
                      NumberCase{"2147483647.5", Status::OutOfRange, 0},
                      NumberCase{"2147483648", Status::OutOfRange, 0},
                      NumberCase{"-2147483649", Status::OutOfRange, 0},
                      NumberCase{"99999999999999999999999999", Status::OutOfRange, 0},
                      NumberCase{"", Status::NoNumber, 0}, NumberCase{"   ", Status::NoNumber, 0},
                      NumberCase{"abc", Status::NoNumber, 0}, NumberCase{"-", Status::NoNumber, 0},
                      NumberCase{"+.", Status::NoNumber, 0}, NumberCase{"- 5", Status::NoNumber, 0},
                      NumberCase{"x12", Status::NoNumber, 0}));

struct Dos866Case {
  const char* utf8;
  const char* dos;
  bool exact;
};

class Utf8ToDos866Test : public ::testing::TestWithParam<Dos866Case> {};

TEST_P(Utf8ToDos866Test, ConvertsFromCodePoints) {
  const Dos866Text out = Utf8ToDos866(GetParam().utf8);
  EXPECT_EQ(out.text, GetParam().dos) << GetParam().utf8;
  EXPECT_EQ(out.exact, GetParam().exact) << GetParam().utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ToDos866Test,
    ::testing::Values(Dos866Case{"", "", true}, Dos866Case{"abc 123", "abc 123", true},
                      Dos866Case{"Привет", "\x8F\xE0\xA8\xA2\xA5\xE2", true},
                      // Ё and ё are letters of Dos866 (240, 241), not the Win1251 route's ╪ and °.
                      Dos866Case{"Ёё", "\xF0\xF1", true}, Dos866Case{"№", "\xFC", true},
                      Dos866Case{"│═", "\xB3\xCD", true}, Dos866Case{"∟", "\x1C", true},
                      Dos866Case{"a€b", "a?b", false}, Dos866Case{"日本", "??", false},
                      Dos866Case{"x\xFFy", "x?y", false}, Dos866Case{"\xD0", "?", false},
                      Dos866Case{"?", "?", true}));

TEST(LineStoreRevision, CountsOnlyRealChanges) {
  LineStore store;
  store.Allocate(10);
  const auto start = store.Revision();
  store.WriteLine(3, "abc   ");
  EXPECT_NE(store.Revision(), start);
  auto r = store.Revision();
  store.WriteLine(3, "abc");  // the same text: no change
  EXPECT_EQ(store.Revision(), r);
  store.TakeLine(3, std::string("abc  "));
  EXPECT_EQ(store.Revision(), r);
  store.InsertBlankLine(1);
  EXPECT_NE(store.Revision(), r);
  r = store.Revision();
  store.DeleteLine(1);
  EXPECT_NE(store.Revision(), r);
  r = store.Revision();
  store.BlankAll();
  EXPECT_NE(store.Revision(), r);
}

TEST(LineStoreLastLine, EveryWriterRaisesLastLineOverNonBlankLines) {
  struct Case {
    const char* name;
    void (*write)(LineStore&);
    int lastLine;
  };
  const Case cases[] = {
      {"WriteLine below", [](LineStore& s) { s.WriteLine(7, "x"); }, 7},
      {"TakeLine below", [](LineStore& s) { s.TakeLine(9, std::string("y")); }, 9},
      {"blank line below", [](LineStore& s) { s.WriteLine(8, "   "); }, 2},
      {"line above", [](LineStore& s) { s.WriteLine(1, "z"); }, 2},
      {"slot 0 stays blank", [](LineStore& s) { s.WriteLine(0, "z"); }, 2},
  };
  for (const Case& c : cases) {
    LineStore store;
    store.Allocate(10);
    store.WriteLine(1, "a");
    store.WriteLine(2, "b");
    ASSERT_EQ(store.LastLine, 2);
    c.write(store);
    EXPECT_EQ(store.LastLine, c.lastLine) << c.name;
    EXPECT_TRUE(store.Content(0).empty()) << c.name;
  }
}

class EditScopeTest : public ::testing::Test {
 protected:
  ScriptedUi ui;
  Editor e{ui, Commands()};
  void SetUp() override {
    e.Lines.Allocate(100);
    e.Lines.WriteLine(1, "hello");
    e.state.Modified = false;
    e.state.RedrawNeeded = false;
  }
};

TEST_F(EditScopeTest, MarksModifiedAndRedrawOnlyWhenTheTextChanged) {
  {
    EditScope scope(e);
    e.SetCurrentLine("hello");
  }
  EXPECT_FALSE(e.state.Modified);
  EXPECT_FALSE(e.state.RedrawNeeded);
  {
    EditScope scope(e);
    e.SetCurrentLine("world");
    EXPECT_TRUE(scope.Changed());
  }
  EXPECT_TRUE(e.state.Modified);
  EXPECT_TRUE(e.state.RedrawNeeded);
}

TEST_F(EditScopeTest, SnapshotAndRowRedraw) {
  {
    EditScope scope(e, EditScope::Snapshot::CurrentLine);
    e.SetCurrentLine("changed");
    scope.RedrawRow();
  }
  EXPECT_EQ(e.state.LineBeforeEdit, "hello");
  EXPECT_TRUE(e.state.LineBeforeEditTaken);
  EXPECT_TRUE(e.state.Modified);
  EXPECT_FALSE(e.state.RedrawNeeded);  // the row was drawn already
}

TEST_F(EditScopeTest, MarkModifiedWithoutChange) {
  {
    EditScope scope(e);
    scope.MarkModified();
  }
  EXPECT_TRUE(e.state.Modified);
  EXPECT_FALSE(e.state.RedrawNeeded);
}

TEST(BlinkPauseTest, StopsAndRestarts) {
  ScriptedUi ui;
  Editor e{ui, Commands()};
  ui.StartBlinkTimer();
  {
    BlinkPause pause(e);
    EXPECT_FALSE(ui.BlinkTimerRunning());
  }
  EXPECT_TRUE(ui.BlinkTimerRunning());
  ui.StopBlinkTimer();
  {
    BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  }
  EXPECT_FALSE(ui.BlinkTimerRunning());
  ui.StartBlinkTimer();
  {
    BlinkPause pause(e);
    pause.KeepStopped();
  }
  EXPECT_FALSE(ui.BlinkTimerRunning());
}

TEST(CommandTableTest, EveryCodeOnceAndFoundByKindAndName) {
  std::set<std::pair<int, CmdKind>> seen;
  std::set<std::string_view> names;
  for (const CommandEntry& entry : Commands().Entries()) {
    EXPECT_TRUE(seen.insert({CodeOf(entry.code), entry.kind}).second) << entry.name;
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_EQ(Commands().Find(CodeOf(entry.code), entry.kind), &entry) << entry.name;
    EXPECT_EQ(Commands().FindByName(entry.name), &entry) << entry.name;
  }
  // The same number as a character and as an extended key: two commands.
  EXPECT_EQ(Commands().Find(23, CmdKind::Character)->code, Cmd::DrawDoubleUp);
  EXPECT_EQ(Commands().Find(23, CmdKind::Extended)->code, Cmd::RecodeWinToKoi);
  EXPECT_EQ(Commands().Find(CodeOf(Cmd::CtrlUp), CmdKind::Extended), nullptr);
  EXPECT_EQ(Commands().FindByName("LoadAsIs")->code, Cmd::LoadAsIs);
  EXPECT_EQ(CodeOf(Cmd::LoadAsIs), 61);
  EXPECT_EQ(CodeOf(Cmd::DeleteLine), 25);
  EXPECT_EQ(Nth(Cmd::OpenRecent1, 16), Cmd::OpenRecent16);
}

}  // namespace
}  // namespace kaldor
