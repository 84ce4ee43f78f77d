// The command vocabulary: every code a key stroke or a menu item can run, by name, the input a
// command acts on, and the types of the one table that says what each code does. The table
// itself lives in commands/command_table.cpp, above every subsystem; the core only dispatches
// through it. Which chord runs which code is in core/key_bindings.cpp.
//
// A code is either a one-character key (Character: the character's own code, for example
// Enter = 13) or an extended key (Extended: a DOS scan code, for example F3 = 61). The same number can name two different commands, one of each kind: Character 23 is
// Ctrl+W (double line up) while Extended 23 is the Win1251 -> Koi8 recoding.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace kaldor {

class Editor;

enum class CmdKind { Character, Extended };

enum class Cmd : int {
  None = 0,

  // --- One-character codes --------------------------------------------------------------
  NewLine = 13,      // Enter, Shift+Enter
  DeleteLine = 25,   // Ctrl+Y
  UndoChange = 127,  // Ctrl+Backspace
  TypeTab = 9,       // Tab: types five spaces
  DrawDoubleUp = 23, DrawDoubleLeft = 1, DrawDoubleRight = 19, DrawDoubleDown = 26,  // Ctrl+W A S Z
  DrawSingleUp = 18, DrawSingleLeft = 4, DrawSingleRight = 6, DrawSingleDown = 3,    // Ctrl+R D F C
  CtrlEnter = 10,    // no command: beeps

  // --- Extended codes: editing and typing ------------------------------------------------
  Backspace = 8,
  RestoreLine = 14,   // Alt+Backspace
  NextTabStop = 15,   // Shift+Tab
  ToggleInsert = 82,  // Ins
  DeleteChar = 83,    // Del
  KeyboardLatin = 67, KeyboardRussian = 102, KeyboardGraphic = 92,  // F9, Ctrl+F9, Shift+F9

  // --- Movement -------------------------------------------------------------------------
  LineStart = 71, LineEnd = 79,                      // Home, End
  Left = 75, Right = 77, Up = 72, Down = 80,
  PageUp = 73, PageDown = 81,
  WindowTop = 119, WindowBottom = 117,               // Ctrl+Home, Ctrl+End
  TextStart = 132, TextEnd = 118,                    // Ctrl+PgUp, Ctrl+PgDn
  WordLeft = 115, WordRight = 116,                   // Ctrl+Left, Ctrl+Right
  WindowLeft = 155, WindowRight = 157,               // Alt+Left, Alt+Right

  // --- Files ----------------------------------------------------------------------------
  NewText = 62,                                                                // F4
  LoadAsIs = 61, LoadEncrypted = 86, LoadUnicode = 96, LoadVariants = 106,    // F3 family
  SaveAsIs = 60, SaveEncrypted = 85, SaveUnicode = 95, SaveVariants = 105,    // F2 family

  // --- Recent files, group, bookmarks ---------------------------------------------------
  OpenRecent1 = 231, OpenRecent16 = 246,       // the recent files' menu items 1..16: 230 + index
  OpenGroup1 = 120, OpenGroup9 = 128,          // Alt+1..9: 119 + slot
  AddToGroup = 129,                            // Alt+0
  SetBookmark1 = 211, SetBookmark9 = 219,      // Ctrl+Shift+1..9: 210 + index
  GoToBookmark1 = 221, GoToBookmark9 = 229,    // Ctrl+1..9: 220 + index
  ReturnFromBookmark = 3,                      // Ctrl+0

  // --- Block and own buffer -------------------------------------------------------------
  BlockStart = 136, BlockEnd = 138, SelectAll = 140,          // Shift/Ctrl/Ctrl+Shift+F12
  ToggleBlockShape = 87, ToggleBlockVisible = 97,             // Shift+F4, Ctrl+F4
  CopyBlock = 146, CutBlock = 189, PasteBlock = 188, DeleteBlock = 109,
  RememberLine = 16,                                          // Ctrl+Q
  ClipboardToBuffer = 84, BufferToClipboard = 94,             // Shift+F1, Ctrl+F1
  ReadBufferFile = 89, WriteBufferFile = 99,                  // Shift+F6, Ctrl+F6

  // --- Block operations -----------------------------------------------------------------
  SumBlock = 50, AverageBlock = 36,          // Ctrl+M, Ctrl+J
  SortDescending = 18, SortAscending = 45,   // Ctrl+E, Ctrl+X
  ConvertCase = 48,                          // Ctrl+B

  // --- Search, replace, formatting ------------------------------------------------------
  FindDown = 90, FindUp = 100, FindAgain = 65,              // Shift+F7, Ctrl+F7, F7
  ReplaceQuery = 66, ReplaceAll = 101,                      // F8, Ctrl+F8
  FullFormat = 137, FormatNoDoubleSpaces = 135, AlignAsIs = 139,  // Ctrl/Shift/Ctrl+Shift+F11
  DeleteEmptyLines = 147,                                   // Ctrl+Del
  DeleteDoubleSpaces = 163,                                 // Alt+Del

  // --- Recoding, transliteration, layout fix --------------------------------------------
  RecodeWinToDos = 32, RecodeDosToWin = 17, RecodeKoiToDos = 30,
  RecodeDosToKoi = 37, RecodeWinToKoi = 23, RecodeKoiToWin = 49,
  TranslitLatToRus = 19, TranslitRusToLat = 38,
  FixLayoutEnRu = 34, FixLayoutRuEn = 35,
  DetectCodePage = 25,  // Ctrl+Shift+K: find the text's code page and recode it to Dos866

  // --- Go to line, line length, tab step, window ----------------------------------------
  GoToLine = 91, GoBack = 111,                         // Shift+F8, Ctrl+Shift+F8
  ChangeLineLength = 133, ChangeTabStep = 134,         // F11, F12
  InsertDateTime = 112,                                // Ctrl+Shift+F9
  Undo = 248, Redo = 249,                              // Ctrl+Shift+Z, Ctrl+Shift+Y (menu shortcuts)
  ToggleKeyboardPicture = 64,                          // F6
  MinimizeWindow = 63, MaximizeWindow = 98, RestoreWindow = 88,  // F5, Ctrl+F5, Shift+F5

  // --- Extended codes the key translation produces that have no command (they beep) -----
  AltEnter = 28, F1 = 59, F10 = 68, ShiftF10 = 93, CtrlF10 = 103,
  CtrlShiftF1 = 104, CtrlShiftF4 = 107, CtrlShiftF5 = 108, CtrlShiftF7 = 110, CtrlShiftF10 = 113,
  CtrlUp = 141, CtrlDown = 145,
  AltHome = 151, AltUp = 152, AltPageUp = 153, AltEnd = 159, AltDown = 160, AltPageDown = 161,
  AltIns = 162,
  ShiftUp = 180, ShiftDown = 181, ShiftLeft = 182, ShiftRight = 183,
  ShiftHome = 184, ShiftEnd = 185, ShiftPageUp = 186, ShiftPageDown = 187,

  // --- The window system's (outside the codes the processor runs) -----------------------
  CloseWindow = 256,  // Alt+F4: the front end closes the window before the key input sees it
};

constexpr int CodeOf(Cmd c) { return static_cast<int>(c); }
// The n-th of a numbered family: Nth(Cmd::OpenRecent1, 3) is OpenRecent3.
constexpr Cmd Nth(Cmd first, int n) { return static_cast<Cmd>(static_cast<int>(first) + n - 1); }

// What a command acts on: the code that ran it and its kind. For a typed character (a
// one-character code no command takes) the code is the character as the key delivered it.
struct CommandInput {
  int code = 0;  // 0: no command (the closing sequence alone)
  CmdKind kind = CmdKind::Character;
  Cmd command() const { return static_cast<Cmd>(code); }
};

// Runs one command against the editor; the caller ends it (Editor::Run runs the closing
// sequence). A handler takes the editor alone, or the editor and the input it acts on.
class CommandHandler {
 public:
  using Plain = void (*)(Editor&);
  using WithInput = void (*)(Editor&, const CommandInput&);
  constexpr CommandHandler() = default;
  constexpr CommandHandler(std::nullptr_t) {}
  constexpr CommandHandler(Plain plain) : plain_(plain) {}
  constexpr CommandHandler(WithInput withInput) : withInput_(withInput) {}
  explicit constexpr operator bool() const { return plain_ != nullptr || withInput_ != nullptr; }
  friend constexpr bool operator==(const CommandHandler& h, std::nullptr_t) { return !h; }
  void operator()(Editor& e, const CommandInput& input) const {
    if (withInput_ != nullptr) {
      withInput_(e, input);
    } else {
      plain_(e);
    }
  }

 private:
  Plain plain_ = nullptr;
  WithInput withInput_ = nullptr;
};

// Whether a command may change the text: a text opened only for reading refuses such a
// command before it runs (the status bar says why).
enum class TextUse : bool { Reads, Changes };

struct CommandEntry {
  Cmd code;
  CmdKind kind;
  std::string_view name;   // the name users, menus and key scripts know
  CommandHandler handler;  // nullptr: the feature is not built yet, the code beeps
  TextUse use = TextUse::Reads;
};

// A menu item that runs its own routine instead of a command code.
struct MenuAction {
  std::string_view menu;     // the item's object name
  void (*handler)(Editor&);  // nullptr: not built yet, the item beeps
  bool pausesBlink = true;   // hide the cursor mark and stop the blink around the work
  TextUse use = TextUse::Reads;
};

// Steps of the core's own routines that subsystems above it provide.
struct CoreSteps {
  // Text typed in overwrite mode onto a table border widens the table (tables/). True when the
  // step typed the text itself.
  bool (*overwriteTyping)(Editor&, std::string_view typed) = nullptr;
  // The block marks were cleared: what belonged to the block goes (blocks/: the sort's undo).
  void (*blockMarksCleared)(Editor&) = nullptr;
};

// The vocabulary indexed for dispatch: built once from the entries (which must outlive it).
class CommandTable {
 public:
  CommandTable(std::span<const CommandEntry> entries, std::span<const MenuAction> menuActions,
               CoreSteps steps = {});
  // The entry for a code of this kind, or nullptr when the code is no command.
  const CommandEntry* Find(int code, CmdKind kind) const;
  // The entry of this name, or nullptr.
  const CommandEntry* FindByName(std::string_view name) const;
  // The direct menu item of this object name, or nullptr.
  const MenuAction* FindMenuAction(std::string_view menu) const;
  std::span<const CommandEntry> Entries() const { return entries_; }
  std::span<const MenuAction> MenuActions() const { return menuActions_; }
  const CoreSteps& Steps() const { return steps_; }

 private:
  std::span<const CommandEntry> entries_;
  std::span<const MenuAction> menuActions_;
  CoreSteps steps_;
  std::array<const CommandEntry*, 256> character_{};
  std::array<const CommandEntry*, 256> extended_{};
};

}  // namespace kaldor
