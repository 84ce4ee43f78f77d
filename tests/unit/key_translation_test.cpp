// Key-down translation into command codes, checked against the key table users rely on.
#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "core/keys.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

struct KeyDownCase {
  const char* key;
  int code;       // expected KeyCode after key-down
  bool extended;  // Key is NUL + character
};

class KeyDownTranslation : public ::testing::TestWithParam<KeyDownCase> {
 protected:
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  void SetUp() override { StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), ""); }
};

TEST_P(KeyDownTranslation, GivesTheCommandCode) {
  const auto& c = GetParam();
  auto stroke = ParseKeyName(c.key);
  ASSERT_TRUE(stroke.has_value()) << c.key;
  editor.KeyDown(stroke->virtualKey, stroke->shift);
  EXPECT_EQ(editor.state.KeyCode, c.code) << c.key;
  // Shift+Tab rewrites Key into the spaces it types; its code is what identifies it.
  if (c.code == 0 || c.code == 15) return;
  if (c.extended) {
    ASSERT_EQ(editor.state.Key.size(), 2u) << c.key;
    EXPECT_EQ(editor.state.Key[0], '\0');
  } else {
    EXPECT_EQ(editor.state.Key, std::string(1, static_cast<char>(c.code))) << c.key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyDownTranslation,
    ::testing::Values(
        KeyDownCase{"F1", 59, true}, KeyDownCase{"F10", 68, true}, KeyDownCase{"Shift+F1", 84, true},
        KeyDownCase{"Shift+F10", 93, true}, KeyDownCase{"Ctrl+F1", 94, true}, KeyDownCase{"Ctrl+F9", 102, true},
        KeyDownCase{"Ctrl+Shift+F1", 104, true}, KeyDownCase{"Ctrl+Shift+F10", 113, true},
        KeyDownCase{"Alt+F2", 0, false}, KeyDownCase{"F11", 133, true}, KeyDownCase{"F12", 134, true},
        KeyDownCase{"Shift+F11", 135, true}, KeyDownCase{"Shift+F12", 136, true},
        KeyDownCase{"Ctrl+F11", 137, true}, KeyDownCase{"Ctrl+F12", 138, true},
        KeyDownCase{"Ctrl+Shift+F11", 139, true}, KeyDownCase{"Ctrl+Shift+F12", 140, true},
        KeyDownCase{"Alt+F12", 0, false}, KeyDownCase{"PgUp", 73, true}, KeyDownCase{"Shift+PgUp", 186, true},
        KeyDownCase{"Ctrl+PgUp", 132, true}, KeyDownCase{"Alt+PgUp", 153, true},
        KeyDownCase{"Ctrl+Shift+PgUp", 0, false}, KeyDownCase{"PgDn", 81, true},
        KeyDownCase{"Ctrl+PgDn", 118, true}, KeyDownCase{"End", 79, true}, KeyDownCase{"Ctrl+End", 117, true},
        KeyDownCase{"Home", 71, true}, KeyDownCase{"Ctrl+Home", 119, true}, KeyDownCase{"Alt+Home", 151, true},
        KeyDownCase{"Left", 75, true}, KeyDownCase{"Shift+Left", 182, true}, KeyDownCase{"Ctrl+Left", 115, true},
        KeyDownCase{"Alt+Left", 155, true}, KeyDownCase{"Up", 72, true}, KeyDownCase{"Ctrl+Up", 141, true},
        KeyDownCase{"Right", 77, true}, KeyDownCase{"Ctrl+Right", 116, true}, KeyDownCase{"Alt+Right", 157, true},
        KeyDownCase{"Down", 80, true}, KeyDownCase{"Ctrl+Down", 145, true}, KeyDownCase{"Ins", 82, true},
        KeyDownCase{"Shift+Ins", 188, true}, KeyDownCase{"Ctrl+Ins", 146, true}, KeyDownCase{"Alt+Ins", 162, true},
        KeyDownCase{"Del", 83, true}, KeyDownCase{"Shift+Del", 189, true}, KeyDownCase{"Ctrl+Del", 147, true},
        KeyDownCase{"Alt+Del", 163, true}, KeyDownCase{"Backspace", 8, true},
        KeyDownCase{"Alt+Backspace", 8, true}, KeyDownCase{"Ctrl+Backspace", 0, false},
        KeyDownCase{"Tab", 0, false}, KeyDownCase{"Shift+Tab", 15, true}, KeyDownCase{"Enter", 13, false},
        KeyDownCase{"Shift+Enter", 13, false}, KeyDownCase{"Ctrl+Enter", 10, false},
        KeyDownCase{"Alt+Enter", 28, true}, KeyDownCase{"Ctrl+Shift+Enter", 0, false},
        KeyDownCase{"Alt+0", 129, true}, KeyDownCase{"Ctrl+0", 3, true}, KeyDownCase{"0", 0, false},
        KeyDownCase{"Ctrl+1", 221, true}, KeyDownCase{"Ctrl+9", 229, true}, KeyDownCase{"Ctrl+Shift+1", 211, true},
        KeyDownCase{"Ctrl+Shift+9", 219, true}, KeyDownCase{"Alt+1", 120, true}, KeyDownCase{"Alt+9", 128, true},
        KeyDownCase{"5", 0, false}, KeyDownCase{"A", 0, false}, KeyDownCase{"Ctrl+Y", 0, false},
        KeyDownCase{"Esc", 0, false}));

TEST(KeyTranslation, ModifierAloneChangesNothingAndKeepsTheBlink) {
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), "");
  ui.StartBlinkTimer();
  int stops = ui.timerStops;
  editor.KeyDown(kVkShift, kShift);
  EXPECT_EQ(editor.state.KeyCode, 0);
  EXPECT_TRUE(editor.state.Key.empty());
  EXPECT_EQ(ui.timerStops, stops);
  EXPECT_TRUE(ui.timerRunning);
}

TEST(KeyTranslation, OneStrokeRunsOneCommand) {
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  StartHeadless(editor, Settings{}, 80, 25, ::testing::TempDir(), "");
  editor.KeyPress('a');
  editor.KeyDown(kVkEnter, 0);  // splits the line once
  editor.KeyPress(13);          // the character that follows is ignored
  EXPECT_EQ(editor.AbsLine(), 2);
  EXPECT_EQ(editor.Lines.LastLine, 2);
  editor.KeyDown(kVkBackspace, kCtrl);
  editor.KeyPress(127);  // Ctrl+Backspace arrives as a character: undo change
  EXPECT_EQ(editor.state.KeyCode, 127);
  EXPECT_EQ(editor.state.Key, std::string(1, '\x7f'));
}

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

INSTANTIATE_TEST_SUITE_P(
    Keys, StrokeCharacter,
    ::testing::Values(CharacterCase{"A", 'a'}, CharacterCase{"Shift+A", 'A'}, CharacterCase{"1", '1'},
                      CharacterCase{"Shift+1", '!'}, CharacterCase{"Shift+2", '@'}, CharacterCase{"Ctrl+A", 1},
                      CharacterCase{"Ctrl+Y", 25}, CharacterCase{"Ctrl+Z", 26}, CharacterCase{"Ctrl+Backspace", 127},
                      CharacterCase{"Ctrl+Enter", 10}, CharacterCase{"Enter", 13}, CharacterCase{"Esc", 27},
                      CharacterCase{"Tab", 9}, CharacterCase{"Shift+Tab", 9}, CharacterCase{"Space", 32},
                      CharacterCase{"Alt+A", -1}, CharacterCase{"F5", -1}, CharacterCase{"Left", -1},
                      CharacterCase{"Shift+;", ':'}, CharacterCase{"`", '`'}, CharacterCase{"Shift+`", '~'}));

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
