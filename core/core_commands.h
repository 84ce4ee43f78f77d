// The core's own command handlers: typing, line editing, movement and the window commands.
// The command table (commands/command_table.cpp) names them; each takes the editor and reads
// what it needs (Key, KeyCode, the text) from it.
#pragma once

#include "core/editor.h"

namespace kaldor {

namespace editing {
inline void TypeCharacter(Editor& e) { e.TypeCharacter(); }
inline void ToggleInsert(Editor& e) { e.ToggleInsert(); }
inline void KeyboardLatin(Editor& e) { e.ChooseKeyboard(kKeyboardLatin); }
inline void KeyboardRussian(Editor& e) { e.ChooseKeyboard(kKeyboardRussian); }
inline void KeyboardGraphic(Editor& e) { e.ChooseKeyboard(kKeyboardGraphic); }
inline void NewLine(Editor& e) { e.Enter(); }
inline void DeleteLine(Editor& e) { e.DeleteCurrentLine(); }
inline void UndoChange(Editor& e) { e.UndoChange(); }
inline void RestoreLine(Editor& e) { e.RestoreLine(); }
inline void Backspace(Editor& e) { e.Backspace(); }
inline void DeleteChar(Editor& e) { e.DeleteAtCursor(); }
inline void NextTabStop(Editor& e) { e.ShiftTab(); }
}  // namespace editing

namespace movement {
inline void Left(Editor& e) { e.MoveLeft(); }
inline void Right(Editor& e) { e.MoveRight(); }
inline void Up(Editor& e) { e.MoveUp(); }
inline void Down(Editor& e) { e.MoveDown(); }
inline void LineStart(Editor& e) { e.MoveHome(); }
inline void LineEnd(Editor& e) { e.MoveEnd(); }
inline void PageUp(Editor& e) { e.PageUp(); }
inline void PageDown(Editor& e) { e.PageDown(); }
inline void TextStart(Editor& e) { e.TextStart(); }
inline void TextEnd(Editor& e) { e.TextEnd(); }
inline void WindowTop(Editor& e) { e.WindowTop(); }
inline void WindowBottom(Editor& e) { e.WindowBottom(); }
inline void WindowLeft(Editor& e) { e.WindowLeft(); }
inline void WindowRight(Editor& e) { e.WindowRight(); }
inline void WordLeft(Editor& e) { e.WordMove(false); }
inline void WordRight(Editor& e) { e.WordMove(true); }
}  // namespace movement

namespace window {
inline void Minimize(Editor& e) { e.ui().SetWindowState(WindowState::Minimized); }
inline void Maximize(Editor& e) { e.ui().SetWindowState(WindowState::Maximized); }
inline void Restore(Editor& e) { e.ui().SetWindowState(WindowState::Normal); }
inline void Close(Editor& e) { e.ui().CloseWindow(); }
}  // namespace window

}  // namespace kaldor
