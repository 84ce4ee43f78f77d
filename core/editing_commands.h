// The core's own command handlers: typing, line editing, movement and the window commands.
// The command table (commands/command_table.cpp) names them; each takes the editor and, when
// it acts on the key that ran it, the command's input. Moves may leave a coordinate out of range on
// purpose: the closing sequence scrolls the window and wraps at the line limit.
#pragma once

#include "core/editor.h"

namespace kaldor {

// Typing (core/typing.cpp) and line editing (core/line_editing.cpp).
namespace editing {
// The typed character (the input's code) through the built-in keyboard (Tab types five
// spaces), then inserted or overwritten.
void TypeCharacter(Editor& e, const CommandInput& input);
// The Dos866 text a typed character (its Win1251 code, as KeyPress receives it) gives: through
// the built-in keyboard chosen when they are on, else as the system's layout typed it. The
// editor's prompts type through it too.
std::string TypedText(int character, bool builtInKeyboard, int keyboard);
// Types text (Dos866) at the cursor as it stands, inserted or overwritten as a typed character
// is (Shift+Tab, the date, the Sum result): wraps a line that grows past the line length at
// its last space; in overwrite mode onto a table border the table widens.
void TypeText(Editor& e, std::string_view text);
void ToggleInsert(Editor& e);
// Chooses a built-in keyboard (kKeyboardLatin, ...) when the built-in keyboards are on.
void ChooseKeyboard(Editor& e, int keyboard);
inline void KeyboardLatin(Editor& e) { ChooseKeyboard(e, kKeyboardLatin); }
inline void KeyboardRussian(Editor& e) { ChooseKeyboard(e, kKeyboardRussian); }
inline void KeyboardGraphic(Editor& e) { ChooseKeyboard(e, kKeyboardGraphic); }
void NewLine(Editor& e);
void DeleteLine(Editor& e);
void UndoChange(Editor& e);
void RestoreLine(Editor& e);
void Backspace(Editor& e);
void DeleteChar(Editor& e);
void NextTabStop(Editor& e);
}  // namespace editing

// Cursor movement (core/movement.cpp).
namespace movement {
void Left(Editor& e);
void Right(Editor& e);
void Up(Editor& e);
void Down(Editor& e);
void LineStart(Editor& e);
void LineEnd(Editor& e);
void PageUp(Editor& e);
void PageDown(Editor& e);
void TextStart(Editor& e);
void TextEnd(Editor& e);
void WindowTop(Editor& e);
void WindowBottom(Editor& e);
void WindowLeft(Editor& e);
void WindowRight(Editor& e);
void WordMove(Editor& e, bool right);
inline void WordLeft(Editor& e) { WordMove(e, false); }
inline void WordRight(Editor& e) { WordMove(e, true); }
}  // namespace movement

namespace window {
inline void Minimize(Editor& e) { e.ui().SetWindowState(WindowState::Minimized); }
inline void Maximize(Editor& e) { e.ui().SetWindowState(WindowState::Maximized); }
inline void Restore(Editor& e) { e.ui().SetWindowState(WindowState::Normal); }
inline void Close(Editor& e) { e.ui().CloseWindow(); }
}  // namespace window

}  // namespace kaldor
