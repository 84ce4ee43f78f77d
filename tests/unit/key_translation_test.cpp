// Key-down translation into command codes, checked against the key table users rely on.
#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "core/keys.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

// One parameterised case: a key name in the form users write, the command code KeyDown should
// record, and the input kind expected for that code.
struct KeyDownCase {
  const char* key;
  Cmd code;       // expected command code after key-down
  bool extended;  // an extended (scan-code) input
};

// Each case gets a fresh headless editor on an 80x25 screen in the test temp folder, so LastInput
// never carries over from an earlier case.
class KeyDownTranslation : public ::testing::TestWithParam<KeyDownCase> {
 protected:
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  void SetUp() override { StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), ""); }
};

// The parsed virtual key and shift state go straight into KeyDown. The result is read from
// LastInput, not from any change to the text.
TEST_P(KeyDownTranslation, GivesTheCommandCode) {
  const auto& c = GetParam();
  auto stroke = ParseKeyName(c.key);
  ASSERT_TRUE(stroke.has_value()) << c.key;
  editor.KeyDown(stroke->virtualKey, stroke->shift);
  // CodeOf turns the Cmd value into the numeric code that LastInput holds.
  EXPECT_EQ(editor.LastInput().code, CodeOf(c.code)) << c.key;
  // For chords expected to give None, the kind is not checked, so the extended flag of those cases
  // is never read.
  if (c.code == Cmd::None) return;
  EXPECT_EQ(editor.LastInput().kind, c.extended ? CmdKind::Extended : CmdKind::Character) << c.key;
}

// Function keys are covered in every modifier layer, along with navigation and editing keys,
// digits and chords that must give None. Enter, Shift+Enter and Ctrl+Enter give Character-kind
// codes, while Alt+Enter gives an Extended one. Alt+Backspace gives the same code as Backspace.
// Ctrl+9, Ctrl+Shift+9 and Alt+9 are expected at Nth of the digit-1 command with 9.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTranslation,
    ::testing::Values(
        KeyDownCase{"F1", Cmd::F1, true}, KeyDownCase{"F10", Cmd::F10, true}, KeyDownCase{"Shift+F1", Cmd::ClipboardToBuffer, true},
        KeyDownCase{"Shift+F10", Cmd::ShiftF10, true}, KeyDownCase{"Ctrl+F1", Cmd::BufferToClipboard, true}, KeyDownCase{"Ctrl+F9", Cmd::KeyboardRussian, true},
        KeyDownCase{"Ctrl+Shift+F1", Cmd::CtrlShiftF1, true}, KeyDownCase{"Ctrl+Shift+F10", Cmd::CtrlShiftF10, true},
        KeyDownCase{"Alt+F2", Cmd::None, false}, KeyDownCase{"F11", Cmd::ChangeLineLength, true}, KeyDownCase{"F12", Cmd::ChangeTabStep, true},
        KeyDownCase{"Shift+F11", Cmd::FormatNoDoubleSpaces, true}, KeyDownCase{"Shift+F12", Cmd::BlockStart, true},
        KeyDownCase{"Ctrl+F11", Cmd::FullFormat, true}, KeyDownCase{"Ctrl+F12", Cmd::BlockEnd, true},
        KeyDownCase{"Ctrl+Shift+F11", Cmd::AlignAsIs, true}, KeyDownCase{"Ctrl+Shift+F12", Cmd::SelectAll, true},
        KeyDownCase{"Alt+F12", Cmd::None, false}, KeyDownCase{"PgUp", Cmd::PageUp, true}, KeyDownCase{"Shift+PgUp", Cmd::ShiftPageUp, true},
        KeyDownCase{"Ctrl+PgUp", Cmd::TextStart, true}, KeyDownCase{"Alt+PgUp", Cmd::AltPageUp, true},
        KeyDownCase{"Ctrl+Shift+PgUp", Cmd::None, false}, KeyDownCase{"PgDn", Cmd::PageDown, true},
        KeyDownCase{"Ctrl+PgDn", Cmd::TextEnd, true}, KeyDownCase{"End", Cmd::LineEnd, true}, KeyDownCase{"Ctrl+End", Cmd::WindowBottom, true},
        KeyDownCase{"Home", Cmd::LineStart, true}, KeyDownCase{"Ctrl+Home", Cmd::WindowTop, true}, KeyDownCase{"Alt+Home", Cmd::AltHome, true},
        KeyDownCase{"Left", Cmd::Left, true}, KeyDownCase{"Shift+Left", Cmd::ShiftLeft, true}, KeyDownCase{"Ctrl+Left", Cmd::WordLeft, true},
        KeyDownCase{"Alt+Left", Cmd::WindowLeft, true}, KeyDownCase{"Up", Cmd::Up, true}, KeyDownCase{"Ctrl+Up", Cmd::CtrlUp, true},
        KeyDownCase{"Right", Cmd::Right, true}, KeyDownCase{"Ctrl+Right", Cmd::WordRight, true}, KeyDownCase{"Alt+Right", Cmd::WindowRight, true},
        KeyDownCase{"Down", Cmd::Down, true}, KeyDownCase{"Ctrl+Down", Cmd::CtrlDown, true}, KeyDownCase{"Ins", Cmd::ToggleInsert, true},
        KeyDownCase{"Shift+Ins", Cmd::PasteBlock, true}, KeyDownCase{"Ctrl+Ins", Cmd::CopyBlock, true}, KeyDownCase{"Alt+Ins", Cmd::AltIns, true},
        KeyDownCase{"Del", Cmd::DeleteChar, true}, KeyDownCase{"Shift+Del", Cmd::CutBlock, true}, KeyDownCase{"Ctrl+Del", Cmd::DeleteEmptyLines, true},
        KeyDownCase{"Alt+Del", Cmd::DeleteDoubleSpaces, true}, KeyDownCase{"Backspace", Cmd::Backspace, true},
        KeyDownCase{"Alt+Backspace", Cmd::Backspace, true}, KeyDownCase{"Ctrl+Backspace", Cmd::None, false},
        KeyDownCase{"Tab", Cmd::None, false}, KeyDownCase{"Shift+Tab", Cmd::NextTabStop, true}, KeyDownCase{"Enter", Cmd::NewLine, false},
        KeyDownCase{"Shift+Enter", Cmd::NewLine, false}, KeyDownCase{"Ctrl+Enter", Cmd::CtrlEnter, false},
        KeyDownCase{"Alt+Enter", Cmd::AltEnter, true}, KeyDownCase{"Ctrl+Shift+Enter", Cmd::None, false},
        KeyDownCase{"Alt+0", Cmd::AddToGroup, true}, KeyDownCase{"Ctrl+0", Cmd::ReturnFromBookmark, true}, KeyDownCase{"0", Cmd::None, false},
        KeyDownCase{"Ctrl+1", Cmd::GoToBookmark1, true}, KeyDownCase{"Ctrl+9", Nth(Cmd::GoToBookmark1, 9), true}, KeyDownCase{"Ctrl+Shift+1", Cmd::SetBookmark1, true},
        KeyDownCase{"Ctrl+Shift+9", Nth(Cmd::SetBookmark1, 9), true}, KeyDownCase{"Alt+1", Cmd::OpenGroup1, true}, KeyDownCase{"Alt+9", Nth(Cmd::OpenGroup1, 9), true},
        KeyDownCase{"5", Cmd::None, false}, KeyDownCase{"A", Cmd::None, false}, KeyDownCase{"Ctrl+Y", Cmd::None, false},
        KeyDownCase{"Esc", Cmd::None, false}));

// Pressing a modifier on its own must record code 0 and leave the caret blink timer running, with
// no extra stop counted.
TEST(KeyTranslation, ModifierAloneChangesNothingAndKeepsTheBlink) {
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), "");
  // The timer is started first so that any stop caused by KeyDown would show as a higher
  // timerStops count.
  ui.StartBlinkTimer();
  int stops = ui.timerStops;
  editor.KeyDown(kVkShift, kShift);
  EXPECT_EQ(editor.LastInput().code, 0);
  EXPECT_EQ(ui.timerStops, stops);
  EXPECT_TRUE(ui.timerRunning);
}

// Enter acts on key-down, so the character 13 that arrives next for the same stroke must be
// ignored. If it were handled, the line would be split twice and both AbsLine and LastLine would
// read 3 instead of 2.
TEST(KeyTranslation, OneStrokeRunsOneCommand) {
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), "");
  editor.KeyPress('a');
  editor.KeyDown(kVkEnter, 0);  // splits the line once
  editor.KeyPress(13);          // the character that follows is ignored
  EXPECT_EQ(editor.AbsLine(), 2);
  EXPECT_EQ(editor.Lines.LastLine, 2);
  // Ctrl+Backspace gives None on key-down. The following character 127 is what LastInput records,
  // with Character kind.
  editor.KeyDown(kVkBackspace, kCtrl);
  editor.KeyPress(127);  // Ctrl+Backspace arrives as a character: undo change
  EXPECT_EQ(editor.LastInput().code, 127);
  EXPECT_EQ(editor.LastInput().kind, CmdKind::Character);
}

// A character of -1 stands for CharacterForStroke returning no value, since the test compares
// value_or(-1).
struct CharacterCase {
  const char* key;
  int character;  // -1: none
};

class StrokeCharacter : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(StrokeCharacter, MatchesWhatTheKeyboardTypes) {
  auto stroke = ParseKeyName(GetParam().key);
  ASSERT_TRUE(stroke.has_value());
  auto ch = CharacterForStroke(*stroke);
  EXPECT_EQ(ch.value_or(-1), GetParam().character) << GetParam().key;
}

// Ctrl with a letter gives its control code (Ctrl+A 1, Ctrl+Z 26). Shifted digits and punctuation
// give the US keyboard symbols ('!', '@', ':', '~'). Tab and Shift+Tab both give 9, and Alt
// chords, function keys and arrows give no character.
INSTANTIATE_TEST_SUITE_P(
    Keys, StrokeCharacter,
    ::testing::Values(CharacterCase{"A", 'a'}, CharacterCase{"Shift+A", 'A'}, CharacterCase{"1", '1'},
                      CharacterCase{"Shift+1", '!'}, CharacterCase{"Shift+2", '@'}, CharacterCase{"Ctrl+A", 1},
                      CharacterCase{"Ctrl+Y", 25}, CharacterCase{"Ctrl+Z", 26}, CharacterCase{"Ctrl+Backspace", 127},
                      CharacterCase{"Ctrl+Enter", 10}, CharacterCase{"Enter", 13}, CharacterCase{"Esc", 27},
                      CharacterCase{"Tab", 9}, CharacterCase{"Shift+Tab", 9}, CharacterCase{"Space", 32},
                      CharacterCase{"Alt+A", -1}, CharacterCase{"F5", -1}, CharacterCase{"Left", -1},
                      CharacterCase{"Shift+;", ':'}, CharacterCase{"`", '`'}, CharacterCase{"Shift+`", '~'}));

// KeyName must give back exactly the string that was parsed, so these names are the canonical
// spelling. An unknown modifier, F13 and the empty string must fail to parse.
TEST(KeyNames, RoundTrip) {
  for (const char* name : {"F3", "Ctrl+Shift+F12", "Alt+Backspace", "Shift+Tab", "Ctrl+Ins", "A", "7", "Enter"}) {
    auto stroke = ParseKeyName(name);
    ASSERT_TRUE(stroke.has_value()) << name;
    EXPECT_EQ(KeyName(*stroke), name);
  }
  EXPECT_FALSE(ParseKeyName("Hyper+F3").has_value());
  EXPECT_FALSE(ParseKeyName("F13").has_value());
  EXPECT_FALSE(ParseKeyName("").has_value());
}

}  // namespace
}  // namespace kaldor
