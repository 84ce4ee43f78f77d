// The editor: the line store, the editing state and every routine that acts on them. One
// object owns the whole state of a run; the routines live in separate files by subsystem:
//   core/line_store.cpp   the text slots
//   core/keys.cpp         key names and key strokes
//   core/key_input.cpp    key-down, key-press and menu translation into command codes
//   core/processor.cpp    dispatch by command code and the closing sequence
//   core/typing.cpp       typed characters, insert/overwrite, built-in keyboards
//   core/line_editing.cpp Enter, Backspace, Delete, delete line, undo and restore line
//   core/movement.cpp     cursor keys, page keys, word moves, scroll bars
//   core/screen.cpp       text area drawing, cursor blink, status bar, title
//   core/lifecycle.cpp    start, resize, new text, closing
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/line_store.h"
#include "core/screen.h"
#include "core/types.h"
#include "core/ui_services.h"
#include "files/dialogs.h"
#include "files/lists.h"
#include "texts/messages.h"

namespace kaldor {

class Editor {
 public:
  explicit Editor(UiServices& ui);

  // --- State (names as the rest of the program uses them) -------------------------------
  Settings settings;
  LineStore Lines;
  EditorState state;
  BlockState block;
  MessageTable messages;
  ScreenModel screen;
  int InterfaceLanguage = kCyrillic;
  std::string WordSeparators;

  UiServices& ui() { return ui_; }

  // --- Lifecycle ----------------------------------------------------------------------
  // Prepares the fixed tables and the paths beside the executable.
  void Create(const std::string& exeFolder, const std::string& exeBaseName);
  // Loads the window: language tables, settings, store, initial state, then the file named
  // on the command line (raw argument, quotes allowed). Runs one closing sequence.
  void Load(const std::string& commandLine);
  // The text area changed size (in text-area units).
  void Resize(double areaWidth, double areaHeight);
  // The window is about to close: asks to save changes. False keeps the window open.
  bool QueryUnload();
  // The window goes: writes the lists.
  void Unload();
  // Main window activation and text-area focus (pause and resume the blink).
  void Activated(bool active);
  void FocusChanged(bool hasFocus);
  void WindowStateChanged(WindowState state);

  std::string ExeFolder, SettingsFile, FilPath, FixPath, MakPath;

  // --- Keys and commands --------------------------------------------------------------
  void KeyDown(int virtualKey, int shift);
  void KeyPress(int character);
  // A click on a menu item by its object name.
  void MenuClick(const std::string& name);
  void CommandProcessor();

  // --- Scroll bars --------------------------------------------------------------------
  void OnVScroll(int value);
  void OnHScroll(int value);

  // --- Drawing ------------------------------------------------------------------------
  void DrawText(std::string_view text, int row, int col, Rgb color);
  void RedrawText();
  void RedrawRow();  // the cursor's row alone, without the block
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
  // A message box with text from the message table.
  MsgAnswer ShowMessage(int k, MsgIcon icon, MsgButtons buttons);
  // "Записать изменения?" when modified; false when the user cancelled (or the save that
  // Yes asked for did not complete).
  bool AskSaveChanges();
  void NewFile();

  // --- Files (files/) -----------------------------------------------------------------
  int FileOptions = 0;        // kind 4: bits 1 tab step, 2 recode, 4 paragraph; kind 3: -1/-2
  bool UseSignature = false;  // write a byte-order signature
  int MaxTextWidth = 0;       // widest line, recomputed by every save
  std::string PictureFile;
  FileDialogRequest FileDialog;
  OptionsDialogModel OptionsDialog;
  FileLists lists;

  // Loads a file: kind 1 as is, 2 encrypted, 3 Unicode, 4 with variants; +10 when FilePath
  // already names the file (no dialog). Returns the plain kind, or -1 when nothing was loaded.
  int LoadText(int kind);
  // Saves the text: kinds as for loading, 5 picture. True when the save completed.
  bool SaveText(int kind);
  // The file selection dialog: FilePath = the chosen file, or "" when cancelled.
  void ChooseFile();
  // The options dialog with tag "uni" or "alt"; false when cancelled.
  bool RunOptionsDialog(const std::string& tag);
  // Stores one line read from a file, breaking it at the line length; false when the store is
  // full (message shown).
  bool StoreLoadedLine(std::string line);
  // Writes bytes to path through a temporary file, keeping the previous version as name.bak.
  // False (message shown) when anything failed; the previous text is then still on disk.
  bool WriteWithBackup(const std::string& path, const std::string& bytes);
  // Writes the text as a picture (PictureFile); false when it could not be written.
  bool ExportPicture();

  // --- Recent files, group, bookmarks (files/recent_lists.cpp) --------------------------
  void LoadRecentList();
  void LoadGroupList();
  void SaveLists();
  void AddRecentFile();
  void RefreshRecentMenu();
  void StoreGroupPosition(int direction);
  void OpenRecentFile(int index);
  void OpenGroupFile(int slot);
  void AddToGroup();
  void SetBookmark(int index);
  void GoToBookmark(int index);
  void GoBack();
  void ClearBookmarks();
  FileParamsValue CurrentFileParams(int kind) const;
  int LoadListEntry(const ListEntry& entry);

  // Typing path from the translated Key on (used by typing, Shift+Tab and date insertion).
  void InsertOrOverwriteKey();

  // --- Command table ------------------------------------------------------------------
  using Handler = std::function<void(Editor&)>;
  // Extended codes 0..255 and one-character codes 0..255.
  std::array<Handler, 256> ExtendedCommands;
  std::array<Handler, 256> CharacterCommands;

 private:
  void RegisterCommands();
  void RegisterTypingCommands();
  void RegisterEditingCommands();
  void RegisterMovementCommands();
  void RegisterLifecycleCommands();
  void RegisterFileCommands();
  void RegisterListCommands();
  void ClosingSequence();
  void RunMenuCode(int code, bool oneCharacter);
  void RunDirectMenuItem(const std::string& name);

  // Typing and editing
  void TypeCharacter();
  void ToggleInsert();
  void ChooseKeyboard(int keyboard);
  void Enter();
  void TableRowOnEnter();
  void DeleteCurrentLine();
  void UndoChange();
  void RestoreLine();
  void Backspace();
  void DeleteAtCursor();
  void ShiftTab();

  // Movement
  void MoveLeft();
  void MoveRight();
  void MoveUp();
  void MoveDown();
  void MoveHome();
  void MoveEnd();
  void PageUp();
  void PageDown();
  void TextStart();
  void TextEnd();
  void WindowTop();
  void WindowBottom();
  void WindowLeft();
  void WindowRight();
  void WordMove(bool right);

  UiServices& ui_;
};

}  // namespace kaldor
