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
#include "files/file_options.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

using Status = LeadingNumber::Status;

// One case for ReadLeadingNumber: the input, the expected status and the value, which is 0
// whenever the status is not Ok.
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

// Leading spaces and tabs are skipped, and reading stops at the first character that cannot
// continue the number. Fractions round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2,
// while 2.51 gives 3. The range is checked after rounding, so 2147483646.5 rounds to the even
// 2147483646 and fits, but 2147483647.5 rounds up to 2147483648 and is OutOfRange. A sign must
// touch its digits, so "- 5" is NoNumber.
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

// One case for Utf8ToDos866: the UTF-8 input, the expected Dos866 bytes and whether the conversion
// is exact.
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

// Each code point without a Dos866 form, and each stretch of bytes that is not valid UTF-8,
// becomes one ? and makes exact false. 日本 therefore gives two question marks, one per character,
// not one per byte. A ? in the input is copied and keeps the result exact.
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

// File names as shown: UTF-8 stays, each stray byte of a name that is not UTF-8 becomes U+FFFD.
TEST(ReadableFileName, ShowsEveryStrayByteAsAReplacementCharacter) {
  // Each case pairs the raw bytes of a name with the UTF-8 text expected to be shown for it.
  struct Case {
    std::string bytes, shown;
  };
  // Valid UTF-8, Cyrillic included, is kept byte for byte. An encoded surrogate counts as invalid,
  // so its three bytes give three replacement characters, and an empty name stays empty.
  const Case cases[] = {
      {"notes.txt", "notes.txt"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt"},
      {"\x8F\xE0.txt", "\xEF\xBF\xBD\xEF\xBF\xBD.txt"},                 // CP866 "Пр"
      {"/tmp/\xF0\xD2\xC9", "/tmp/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // KOI8-R "При"
      {"a\xD0", "a\xEF\xBF\xBD"},                                          // cut sequence
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},            // a surrogate
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(kaldor::ReadableFileName(c.bytes), c.shown) << c.bytes;
}

// Revision moves only when stored content changes. Trailing blanks are not part of the content, so
// writing "abc" over "abc   " leaves it unchanged, and so does TakeLine with "abc  ".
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
  // Each structural change below, insert, delete and blank-all, is expected to move the revision.
  store.InsertBlankLine(1);
  EXPECT_NE(store.Revision(), r);
  r = store.Revision();
  store.DeleteLine(2);
  EXPECT_NE(store.Revision(), r);
  r = store.Revision();
  store.BlankAll();
  EXPECT_NE(store.Revision(), r);
}

// Starting from LastLine 2, a non-blank write below raises LastLine to that slot. A blank write
// below, or any write above, leaves LastLine at 2.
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
#ifndef KALDOR_CHECK_SLOTS  // there a write to slot 0 stops the program
      {"slot 0 stays blank", [](LineStore& s) { s.WriteLine(0, "z"); }, 2},
#endif
  };
  // A fresh store per case keeps one writer's effect from reaching the next case.
  for (const Case& c : cases) {
    LineStore store;
    store.Allocate(10);
    store.WriteLine(1, "a");
    store.WriteLine(2, "b");
    ASSERT_EQ(store.LastLine, 2);
    c.write(store);
    EXPECT_EQ(store.LastLine, c.lastLine) << c.name;
    // Slot 0 must read empty after every case, not only after the one that writes to it.
    EXPECT_TRUE(store.Content(0).empty()) << c.name;
  }
}

// The fixture's editor holds one line, hello, with Modified and RedrawNeeded cleared in SetUp, so
// each test sees only what its own EditScope sets.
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

// Writing the same text back counts as no change. The flags are checked once the scope's block has
// closed, and they are set only after a real change.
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

// Snapshot::CurrentLine keeps the line as it was before the edit in LineBeforeEdit and sets
// LineBeforeEditTaken. RedrawRow draws the row itself, so the scope still marks the text modified
// but leaves RedrawNeeded false.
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

// MarkModified sets Modified even though the text did not change, and it asks for no redraw.
TEST_F(EditScopeTest, MarkModifiedWithoutChange) {
  {
    EditScope scope(e);
    scope.MarkModified();
  }
  EXPECT_TRUE(e.state.Modified);
  EXPECT_FALSE(e.state.RedrawNeeded);
}

// By default BlinkPause stops a running timer and starts it again when it ends. With
// Resume::IfRunning, a timer that was stopped at the start stays stopped. KeepStopped cancels the
// restart even for a timer that was running.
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

// Each command must appear once per number-and-kind pair and once by name, and Find and FindByName
// must return a pointer to that same entry.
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
  // CtrlUp has no extended-key entry, so Find returns nullptr for it.
  EXPECT_EQ(Commands().Find(CodeOf(Cmd::CtrlUp), CmdKind::Extended), nullptr);
  EXPECT_EQ(Commands().FindByName("LoadAsIs")->code, Cmd::LoadAsIs);
  EXPECT_EQ(CodeOf(Cmd::LoadAsIs), 61);
  EXPECT_EQ(CodeOf(Cmd::DeleteLine), 25);
  // Nth picks a member of a numbered run counted from its first: OpenRecent1 is 231, and the 16th
  // member, OpenRecent16, is 246.
  EXPECT_EQ(Nth(Cmd::OpenRecent1, 16), Cmd::OpenRecent16);
}

// The numbers of the vocabulary as the key translation, the menus and old key scripts know
// them: a name must never drift from its code.
TEST(CommandVocabulary, NamesKeepTheirCodes) {
  // Pins a command to the number that must never change.
  struct Pin {
    Cmd code;
    int number;
  };
  // Some numbers appear twice, such as 18 for DrawSingleUp and SortDescending, or 3 for
  // DrawSingleDown and ReturnFromBookmark. The pins check numbers only; the table test above keeps
  // each number-and-kind pair unique. For runs such as OpenRecent and GoToBookmark, only the first
  // and last members are pinned.
  const Pin pins[] = {
      {Cmd::None, 0}, {Cmd::NewLine, 13}, {Cmd::DeleteLine, 25}, {Cmd::UndoChange, 127},
      {Cmd::TypeTab, 9}, {Cmd::DrawDoubleUp, 23}, {Cmd::DrawDoubleLeft, 1},
      {Cmd::DrawDoubleRight, 19}, {Cmd::DrawDoubleDown, 26}, {Cmd::DrawSingleUp, 18},
      {Cmd::DrawSingleLeft, 4}, {Cmd::DrawSingleRight, 6}, {Cmd::DrawSingleDown, 3},
      {Cmd::CtrlEnter, 10}, {Cmd::Backspace, 8}, {Cmd::RestoreLine, 14}, {Cmd::NextTabStop, 15},
      {Cmd::ToggleInsert, 82}, {Cmd::DeleteChar, 83}, {Cmd::KeyboardLatin, 67},
      {Cmd::KeyboardRussian, 102}, {Cmd::KeyboardGraphic, 92}, {Cmd::LineStart, 71},
      {Cmd::LineEnd, 79}, {Cmd::Left, 75}, {Cmd::Right, 77}, {Cmd::Up, 72}, {Cmd::Down, 80},
      {Cmd::PageUp, 73}, {Cmd::PageDown, 81}, {Cmd::WindowTop, 119}, {Cmd::WindowBottom, 117},
      {Cmd::TextStart, 132}, {Cmd::TextEnd, 118}, {Cmd::WordLeft, 115}, {Cmd::WordRight, 116},
      {Cmd::WindowLeft, 155}, {Cmd::WindowRight, 157}, {Cmd::NewText, 62}, {Cmd::LoadAsIs, 61},
      {Cmd::LoadEncrypted, 86}, {Cmd::LoadUnicode, 96}, {Cmd::LoadVariants, 106},
      {Cmd::SaveAsIs, 60}, {Cmd::SaveEncrypted, 85}, {Cmd::SaveUnicode, 95},
      {Cmd::SaveVariants, 105}, {Cmd::OpenRecent1, 231}, {Cmd::OpenRecent16, 246},
      {Cmd::OpenGroup1, 120}, {Cmd::OpenGroup9, 128}, {Cmd::AddToGroup, 129},
      {Cmd::SetBookmark1, 211}, {Cmd::SetBookmark9, 219}, {Cmd::GoToBookmark1, 221},
      {Cmd::GoToBookmark9, 229}, {Cmd::ReturnFromBookmark, 3}, {Cmd::BlockStart, 136},
      {Cmd::BlockEnd, 138}, {Cmd::SelectAll, 140}, {Cmd::ToggleBlockShape, 87},
      {Cmd::ToggleBlockVisible, 97}, {Cmd::CopyBlock, 146}, {Cmd::CutBlock, 189},
      {Cmd::PasteBlock, 188}, {Cmd::DeleteBlock, 109}, {Cmd::RememberLine, 16},
      {Cmd::ClipboardToBuffer, 84}, {Cmd::BufferToClipboard, 94}, {Cmd::ReadBufferFile, 89},
      {Cmd::WriteBufferFile, 99}, {Cmd::SumBlock, 50}, {Cmd::AverageBlock, 36},
      {Cmd::SortDescending, 18}, {Cmd::SortAscending, 45}, {Cmd::ConvertCase, 48},
      {Cmd::FindDown, 90}, {Cmd::FindUp, 100}, {Cmd::FindAgain, 65}, {Cmd::ReplaceQuery, 66},
      {Cmd::ReplaceAll, 101}, {Cmd::FullFormat, 137}, {Cmd::FormatNoDoubleSpaces, 135},
      {Cmd::AlignAsIs, 139}, {Cmd::DeleteEmptyLines, 147}, {Cmd::DeleteDoubleSpaces, 163},
      {Cmd::RecodeWinToDos, 32}, {Cmd::RecodeDosToWin, 17}, {Cmd::RecodeKoiToDos, 30},
      {Cmd::RecodeDosToKoi, 37}, {Cmd::RecodeWinToKoi, 23}, {Cmd::RecodeKoiToWin, 49},
      {Cmd::TranslitLatToRus, 19}, {Cmd::TranslitRusToLat, 38}, {Cmd::FixLayoutEnRu, 34},
      {Cmd::FixLayoutRuEn, 35}, {Cmd::GoToLine, 91}, {Cmd::GoBack, 111},
      {Cmd::ChangeLineLength, 133}, {Cmd::ChangeTabStep, 134}, {Cmd::InsertDateTime, 112},
      {Cmd::ToggleKeyboardPicture, 64}, {Cmd::MinimizeWindow, 63}, {Cmd::MaximizeWindow, 98},
      {Cmd::RestoreWindow, 88}, {Cmd::AltEnter, 28}, {Cmd::F1, 59}, {Cmd::F10, 68},
      {Cmd::ShiftF10, 93}, {Cmd::CtrlF10, 103}, {Cmd::CtrlShiftF1, 104}, {Cmd::CtrlShiftF4, 107},
      {Cmd::CtrlShiftF5, 108}, {Cmd::CtrlShiftF7, 110}, {Cmd::CtrlShiftF10, 113}, {Cmd::CtrlUp, 141},
      {Cmd::CtrlDown, 145}, {Cmd::AltHome, 151}, {Cmd::AltUp, 152}, {Cmd::AltPageUp, 153},
      {Cmd::AltEnd, 159}, {Cmd::AltDown, 160}, {Cmd::AltPageDown, 161}, {Cmd::AltIns, 162},
      {Cmd::ShiftUp, 180}, {Cmd::ShiftDown, 181}, {Cmd::ShiftLeft, 182}, {Cmd::ShiftRight, 183},
      {Cmd::ShiftHome, 184}, {Cmd::ShiftEnd, 185}, {Cmd::ShiftPageUp, 186},
      {Cmd::ShiftPageDown, 187}
  };
  for (const Pin& pin : pins) EXPECT_EQ(CodeOf(pin.code), pin.number);
}

}  // namespace
}  // namespace kaldor

namespace kaldor {
namespace {

// Codes of 0 and below choose a Unicode form: -2 is UTF-8, while 0 and -1 both give UTF-16 with
// every switch off. Positive codes are bit sets: 1 is the tab step, 2 is recoding and 4 is
// paragraphs. So 7 turns all three on, and Variants(true, false, true) gives 1 + 4 = 5.
TEST(FileOptionsValueTest, CodesAndSwitches) {
  struct Case {
    int code;
    UnicodeForm form;
    bool tabStep, recode, paragraphs;
  };
  const Case cases[] = {
      {0, UnicodeForm::Utf16, false, false, false},  {-1, UnicodeForm::Utf16, false, false, false},
      {-2, UnicodeForm::Utf8, false, false, false},  {1, UnicodeForm::Utf16, true, false, false},
      {2, UnicodeForm::Utf16, false, true, false},   {4, UnicodeForm::Utf16, false, false, true},
      {7, UnicodeForm::Utf16, true, true, true},
  };
  for (const Case& c : cases) {
    const FileOptionsValue v = FileOptionsValue::FromCode(c.code);
    // Code must give back the very code the value was made from, so 0 is not folded into -1 even
    // though both mean UTF-16.
    EXPECT_EQ(v.Code(), c.code);
    EXPECT_EQ(v.Form(), c.form) << c.code;
    EXPECT_EQ(v.CurrentTabStep(), c.tabStep) << c.code;
    EXPECT_EQ(v.Recode(), c.recode) << c.code;
    EXPECT_EQ(v.Paragraphs(), c.paragraphs) << c.code;
  }
  EXPECT_EQ(FileOptionsValue::Unicode(UnicodeForm::Utf8).Code(), -2);
  EXPECT_EQ(FileOptionsValue::Unicode(UnicodeForm::Utf16).Code(), -1);
  EXPECT_EQ(FileOptionsValue::Variants(true, false, true).Code(), 5);
}

}  // namespace
}  // namespace kaldor
