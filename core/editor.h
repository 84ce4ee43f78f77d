// The editor: the text, cursor, window, block, screen, settings and messages, the closing
// sequence, drawing and the window-system services. The state of the folders above the core
// are parts of it (core/editor_parts.h). Commands are free functions over Editor& in the
// folder of their subsystem (core/ for typing, line editing and movement; files/, lists/, ...
// above it), dispatched with their input through the command table the editor is given
// (commands/command_table.cpp). The core's routines live in separate files:
//   core/line_store.cpp   the text slots
//   core/keys.cpp         key names and key strokes
//   core/key_bindings.cpp the one table of key chords, their commands and menu shortcuts
//   core/key_input.cpp    key-down, key-press and menu codes into command inputs
//   core/processor.cpp    dispatch by command input, the closing sequence, Settle
//   core/typing.cpp       typed characters, insert/overwrite, built-in keyboards
//   core/line_editing.cpp Enter, Backspace, Delete, delete line, undo and restore line
//   core/movement.cpp     cursor keys, page keys, word moves, scroll bars
//   core/screen.cpp       text area drawing, cursor blink, status bar, title
//   core/lifecycle.cpp    resize, clearing the text, focus and window state
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/command_codes.h"
#include "core/editor_parts.h"
#include "core/history.h"
#include "core/line_store.h"
#include "core/messages.h"
#include "core/screen.h"
#include "core/types.h"
#include "core/ui_services.h"

namespace kaldor {

class Editor {
 public:
  // The editor dispatches every command through `commands` (which must outlive it).
  Editor(UiServices& ui, const CommandTable& commands);

  // --- State: the text, cursor, window, block, screen, settings and messages -------------
  Settings settings;
  LineStore Lines;
  EditorState state;
  BlockState block;
  DragState drag;
  OwnBuffer buffer;
  MessageTable messages;
  ScreenModel screen;
  int InterfaceLanguage = kCyrillic;
  // Characters that end a word for the word moves (set by Create).
  const std::string& WordSeparators() const { return wordSeparators_; }

  UiServices& ui() { return ui_; }
  // The undo history of the text (core/history.h; the commands in core/undo_commands.h).
  History& history() { return history_; }
  const History& history() const { return history_; }
  const CommandTable& commands() const { return commands_; }
  // The state a folder above the core keeps for this editor (core/editor_parts.h), reached
  // through that folder's own accessor (textops::State(e), files::State(e), ...).
  template <class State>
  State& Part() {
    return parts_.Get<State>();
  }
  template <class State>
  const State& Part() const {
    return parts_.Get<State>();
  }

  // --- Lifecycle (the whole start and end of a session: commands/session.h) ----------------
  // Prepares the fixed tables and the paths beside the executable.
  void Create(const std::string& exeFolder, const std::string& exeBaseName);
  // The core part of loading the window: the store and the initial state.
  void PrepareSession();
  // Menu items that follow UseOwnBuffer: the captions of copy, paste and cut, and the items
  // that only work with the own buffer. Called whenever the settings or the language apply.
  void ApplyBufferMenus();
  // The text area changed size (in text-area units).
  void Resize(double areaWidth, double areaHeight);
  // The size of one character cell of the text font, in text-area units.
  void SetCharSize(double width, double height) {
    state.CharWidth = width;
    state.CharHeight = height;
  }
  // The window's size in its normal state (1/1440 inch), kept as the size to start with.
  void RememberWindowSize(int widthTwips, int heightTwips) {
    settings.WindowWidth = widthTwips;
    settings.WindowHeight = heightTwips;
  }
  // Main window activation and text-area focus (pause and resume the blink).
  void Activated(bool active);
  void FocusChanged(bool hasFocus);
  void WindowStateChanged(WindowState state);

  // Files beside the executable (set by Create): its folder, the settings file, the recent
  // list (.fil) and the group (.fix).
  const std::string& ExeFolder() const { return exeFolder_; }
  const std::string& SettingsFile() const { return settingsFile_; }
  const std::string& FilPath() const { return filPath_; }
  const std::string& FixPath() const { return fixPath_; }

  // --- Keys and commands --------------------------------------------------------------
  // The window's key input: a key-down (virtual key and modifier sum) runs the command of its
  // code; the character that follows is typed only when the key-down ran no command.
  void KeyDown(int virtualKey, int shift);
  void KeyPress(int character);
  // Runs a command code as a menu item does (the caller pauses the blink around it).
  void RunMenuCode(Cmd code, CmdKind kind);
  // Runs one command and ends it with the closing sequence; the command is one step of the
  // undo history.
  void Run(const CommandInput& input);
  // What the key input or a menu code ran last (code 0: the last key-down ran nothing).
  const CommandInput& LastInput() const { return lastInput_; }
  // Finishes a command, as the processor does after each one: the cursor and the window back
  // in range, the scroll bars, the redraw asked for, the title, the status bar and the undo
  // menus; what changed the text since the last command is one step of the undo history. For
  // routines that change the view outside a key's command (start-up, a direct menu item, a
  // recovered text) and before a message that must show the result.
  void Settle() { Run(CommandInput{}); }

  // --- Scroll bars --------------------------------------------------------------------
  void OnVScroll(int value);
  void OnHScroll(int value);

  // --- Drawing ------------------------------------------------------------------------
  void DrawText(std::string_view text, int row, int col, Rgb color);
  void RedrawText();
  void RedrawRow();  // the cursor's row alone, without the block
  // The text a search found (screen.Found), over the text drawn.
  void DrawFoundText();
  void UpdateStatus();
  void BlinkTick();
  void HideCursorMark();
  void SetTitle();
  // The block is shown and covers line n.
  bool BlockShowsLine(int n) const;

  // --- Text ---------------------------------------------------------------------------
  void ClearText();
  void ClearBlockMarks();
  int AbsLine() const { return state.TopOffset + state.CursorRow; }
  int AbsCol() const { return state.ColOffset + state.CursorCol; }
  const std::string& CurrentLine() const { return Lines.Content(AbsLine()); }
  void SetCurrentLine(std::string_view s) { Lines.WriteLine(AbsLine(), s); }
  void RenewLineOnEntry() { state.LineOnEntry = CurrentLine(); }
  void Beep() { ui_.Beep(); }
  // Where the user stands (cursor, window, block), and back there.
  EditView View() const;
  void RestoreView(const EditView& view);
  // "Отменить" and "Повторить" enabled exactly when there is a step to undo or redo.
  void RefreshUndoMenus();
  // A command that would change a text open only for reading: nothing is done, and the status
  // bar says why.
  void RefuseChange();
  // A message box with text from the message table.
  MsgAnswer ShowMessage(MessageId id, MsgIcon icon, MsgButtons buttons);

 private:
  void ClosingSequence();
  // The closing sequence's parts: the cursor and the window back into range (one line or
  // column of scrolling), then the scroll bars set to the window.
  void KeepCursorInWindow();
  void SyncScrollBars();

  UiServices& ui_;
  const CommandTable& commands_;
  CommandInput lastInput_;
  History history_{Lines};
  mutable EditorParts parts_;
  std::string wordSeparators_;
  std::string exeFolder_, settingsFile_, filPath_, fixPath_;
};

}  // namespace kaldor
