/*
 * Turns the constant binding table into a lookup that is built on first use. Each chord's text is
 * parsed into a key stroke, and a grid indexed by virtual key and modifier sum points at the
 * binding for that stroke. KeyBindings hands out the parsed copy in table order, and
 * FindKeyBinding answers a stroke with one read of that grid. ShortcutOfMenuItem goes by the menu
 * item's name, so it scans the constant table itself and needs neither the parsing nor the grid.
 */
#include "core/key_bindings.h"

#include <array>
#include <vector>

#include "core/object_names.h"

namespace kaldor {

namespace {

namespace menu = object_names::menu;

// These short aliases keep each table row on one line. Char marks the rows whose command arrives
// as a character input (Enter, Shift+Enter, Ctrl+Enter); every other row is Extended.
constexpr CmdKind Char = CmdKind::Character;
constexpr CmdKind Ext = CmdKind::Extended;

// A chord without a command (Cmd::None) is a menu item's alone: Ctrl with a letter reaches the
// key input as a control character, not as a command. A command without a menu item is the key
// input's alone. Codes named after their keys (Cmd::F1, Cmd::ShiftUp) run nothing: they beep.
constexpr KeyBinding kBindings[] = {
    // --- Function keys ---------------------------------------------------------------------
    {"F1", Cmd::F1, Ext, menu::kShortHelp},
    {"F2", Cmd::SaveAsIs, Ext, menu::kSaveAsIs},
    {"F3", Cmd::LoadAsIs, Ext, menu::kLoadAsIs},
    {"F4", Cmd::NewText, Ext, menu::kNewText},
    {"F5", Cmd::MinimizeWindow, Ext, menu::kMinimizeWindow},
    {"F6", Cmd::ToggleKeyboardPicture, Ext, menu::kKeyboardPicture},
    {"F7", Cmd::FindAgain, Ext, menu::kFindAgain},
    {"F8", Cmd::ReplaceQuery, Ext, menu::kReplaceQuery},
    {"F9", Cmd::KeyboardLatin, Ext, menu::kLatinKeyboard},
    {"F10", Cmd::F10, Ext},
    {"F11", Cmd::ChangeLineLength, Ext, menu::kChangeLineLength},
    {"F12", Cmd::ChangeTabStep, Ext, menu::kChangeTabStep},
    {"Shift+F1", Cmd::ClipboardToBuffer, Ext, menu::kClipboardToBuffer},
    {"Shift+F2", Cmd::SaveEncrypted, Ext, menu::kSaveEncrypted},
    {"Shift+F3", Cmd::LoadEncrypted, Ext, menu::kLoadEncrypted},
    {"Shift+F4", Cmd::ToggleBlockShape, Ext, menu::kBlockShape},
    {"Shift+F5", Cmd::RestoreWindow, Ext, menu::kRestoreWindow},
    {"Shift+F6", Cmd::ReadBufferFile, Ext, menu::kReadBufferFile},
    {"Shift+F7", Cmd::FindDown, Ext, menu::kFindDown},
    {"Shift+F8", Cmd::GoToLine, Ext, menu::kGoToLine},
    {"Shift+F9", Cmd::KeyboardGraphic, Ext, menu::kGraphicKeyboard},
    {"Shift+F10", Cmd::ShiftF10, Ext},
    {"Shift+F11", Cmd::FormatNoDoubleSpaces, Ext, menu::kFormatNoDoubleSpaces},
    {"Shift+F12", Cmd::BlockStart, Ext, menu::kBlockStart},
    {"Ctrl+F1", Cmd::BufferToClipboard, Ext, menu::kBufferToClipboard},
    {"Ctrl+F2", Cmd::SaveUnicode, Ext, menu::kSaveUnicode},
    {"Ctrl+F3", Cmd::LoadUnicode, Ext, menu::kLoadUnicode},
    {"Ctrl+F4", Cmd::ToggleBlockVisible, Ext, menu::kShowHideBlock},
    {"Ctrl+F5", Cmd::MaximizeWindow, Ext, menu::kMaximizeWindow},
    {"Ctrl+F6", Cmd::WriteBufferFile, Ext, menu::kWriteBufferFile},
    {"Ctrl+F7", Cmd::FindUp, Ext, menu::kFindUp},
    {"Ctrl+F8", Cmd::ReplaceAll, Ext, menu::kReplaceAll},
    {"Ctrl+F9", Cmd::KeyboardRussian, Ext, menu::kRussianKeyboard},
    {"Ctrl+F10", Cmd::CtrlF10, Ext},
    {"Ctrl+F11", Cmd::FullFormat, Ext, menu::kFullFormat},
    {"Ctrl+F12", Cmd::BlockEnd, Ext, menu::kBlockEnd},
    {"Ctrl+Shift+F1", Cmd::CtrlShiftF1, Ext},
    {"Ctrl+Shift+F2", Cmd::SaveVariants, Ext, menu::kSaveVariants},
    {"Ctrl+Shift+F3", Cmd::LoadVariants, Ext, menu::kLoadVariants},
    {"Ctrl+Shift+F4", Cmd::CtrlShiftF4, Ext},
    {"Ctrl+Shift+F5", Cmd::CtrlShiftF5, Ext},
    {"Ctrl+Shift+F6", Cmd::DeleteBlock, Ext, menu::kDeleteBlock},
    {"Ctrl+Shift+F7", Cmd::CtrlShiftF7, Ext, menu::kSpelling},
    {"Ctrl+Shift+F8", Cmd::GoBack, Ext, menu::kGoBack},
    {"Ctrl+Shift+F9", Cmd::InsertDateTime, Ext, menu::kInsertDateTime},
    {"Ctrl+Shift+F10", Cmd::CtrlShiftF10, Ext, menu::kNextMisspelt},
    {"Ctrl+Shift+F11", Cmd::AlignAsIs, Ext, menu::kAlignAsIs},
    {"Ctrl+Shift+F12", Cmd::SelectAll, Ext, menu::kSelectAll},
    // The window system's: the front end closes the window before the key input sees it.
    {"Alt+F4", Cmd::CloseWindow, Ext},

    // --- Cursor and editing keys --------------------------------------------------------------
    {"Left", Cmd::Left, Ext},
    {"Right", Cmd::Right, Ext},
    {"Up", Cmd::Up, Ext},
    {"Down", Cmd::Down, Ext},
    {"Home", Cmd::LineStart, Ext},
    {"End", Cmd::LineEnd, Ext},
    {"PgUp", Cmd::PageUp, Ext},
    {"PgDn", Cmd::PageDown, Ext},
    {"Ctrl+Left", Cmd::WordLeft, Ext},
    {"Ctrl+Right", Cmd::WordRight, Ext},
    {"Ctrl+Up", Cmd::CtrlUp, Ext},
    {"Ctrl+Down", Cmd::CtrlDown, Ext},
    {"Ctrl+Home", Cmd::WindowTop, Ext},
    {"Ctrl+End", Cmd::WindowBottom, Ext},
    {"Ctrl+PgUp", Cmd::TextStart, Ext},
    {"Ctrl+PgDn", Cmd::TextEnd, Ext},
    {"Alt+Left", Cmd::WindowLeft, Ext},
    {"Alt+Right", Cmd::WindowRight, Ext},
    {"Alt+Up", Cmd::AltUp, Ext},
    {"Alt+Down", Cmd::AltDown, Ext},
    {"Alt+Home", Cmd::AltHome, Ext},
    {"Alt+End", Cmd::AltEnd, Ext},
    {"Alt+PgUp", Cmd::AltPageUp, Ext},
    {"Alt+PgDn", Cmd::AltPageDown, Ext},
    {"Shift+Left", Cmd::ShiftLeft, Ext},
    {"Shift+Right", Cmd::ShiftRight, Ext},
    {"Shift+Up", Cmd::ShiftUp, Ext},
    {"Shift+Down", Cmd::ShiftDown, Ext},
    {"Shift+Home", Cmd::ShiftHome, Ext},
    {"Shift+End", Cmd::ShiftEnd, Ext},
    {"Shift+PgUp", Cmd::ShiftPageUp, Ext},
    {"Shift+PgDn", Cmd::ShiftPageDown, Ext},
    {"Ins", Cmd::ToggleInsert, Ext},
    {"Ctrl+Ins", Cmd::CopyBlock, Ext, menu::kCopyBlock},
    {"Shift+Ins", Cmd::PasteBlock, Ext, menu::kPasteBlock},
    {"Alt+Ins", Cmd::AltIns, Ext},
    {"Del", Cmd::DeleteChar, Ext},
    {"Shift+Del", Cmd::CutBlock, Ext, menu::kCutBlock},
    {"Ctrl+Del", Cmd::DeleteEmptyLines, Ext},
    {"Alt+Del", Cmd::DeleteDoubleSpaces, Ext},
    // Backspace deletes left with any modifiers but Ctrl alone (Ctrl+Backspace arrives as the
    // character 127: undo change).
    {"Backspace", Cmd::Backspace, Ext},
    {"Shift+Backspace", Cmd::Backspace, Ext},
    {"Alt+Backspace", Cmd::Backspace, Ext, menu::kRestoreLine},
    {"Shift+Alt+Backspace", Cmd::Backspace, Ext},
    {"Ctrl+Shift+Backspace", Cmd::Backspace, Ext},
    {"Ctrl+Alt+Backspace", Cmd::Backspace, Ext},
    {"Ctrl+Shift+Alt+Backspace", Cmd::Backspace, Ext},
    {"Shift+Tab", Cmd::NextTabStop, Ext},
    {"Enter", Cmd::NewLine, Char},
    {"Shift+Enter", Cmd::NewLine, Char},
    {"Ctrl+Enter", Cmd::CtrlEnter, Char},
    {"Alt+Enter", Cmd::AltEnter, Ext},
    // Undo and redo: their menu items take the chords while there is a step; when there is none
    // (the item disabled) the key input beeps instead of typing.
    {"Ctrl+Shift+Z", Cmd::Undo, Ext, menu::kUndo},
    {"Ctrl+Shift+Y", Cmd::Redo, Ext, menu::kRedo},

    // --- Group and bookmarks --------------------------------------------------------------------
    {"Alt+0", Cmd::AddToGroup, Ext},
    {"Alt+1", Nth(Cmd::OpenGroup1, 1), Ext}, {"Alt+2", Nth(Cmd::OpenGroup1, 2), Ext},
    {"Alt+3", Nth(Cmd::OpenGroup1, 3), Ext}, {"Alt+4", Nth(Cmd::OpenGroup1, 4), Ext},
    {"Alt+5", Nth(Cmd::OpenGroup1, 5), Ext}, {"Alt+6", Nth(Cmd::OpenGroup1, 6), Ext},
    {"Alt+7", Nth(Cmd::OpenGroup1, 7), Ext}, {"Alt+8", Nth(Cmd::OpenGroup1, 8), Ext},
    {"Alt+9", Nth(Cmd::OpenGroup1, 9), Ext},
    {"Ctrl+0", Cmd::ReturnFromBookmark, Ext},
    {"Ctrl+1", Nth(Cmd::GoToBookmark1, 1), Ext}, {"Ctrl+2", Nth(Cmd::GoToBookmark1, 2), Ext},
    {"Ctrl+3", Nth(Cmd::GoToBookmark1, 3), Ext}, {"Ctrl+4", Nth(Cmd::GoToBookmark1, 4), Ext},
    {"Ctrl+5", Nth(Cmd::GoToBookmark1, 5), Ext}, {"Ctrl+6", Nth(Cmd::GoToBookmark1, 6), Ext},
    {"Ctrl+7", Nth(Cmd::GoToBookmark1, 7), Ext}, {"Ctrl+8", Nth(Cmd::GoToBookmark1, 8), Ext},
    {"Ctrl+9", Nth(Cmd::GoToBookmark1, 9), Ext},
    {"Ctrl+Shift+1", Nth(Cmd::SetBookmark1, 1), Ext}, {"Ctrl+Shift+2", Nth(Cmd::SetBookmark1, 2), Ext},
    {"Ctrl+Shift+3", Nth(Cmd::SetBookmark1, 3), Ext}, {"Ctrl+Shift+4", Nth(Cmd::SetBookmark1, 4), Ext},
    {"Ctrl+Shift+5", Nth(Cmd::SetBookmark1, 5), Ext}, {"Ctrl+Shift+6", Nth(Cmd::SetBookmark1, 6), Ext},
    {"Ctrl+Shift+7", Nth(Cmd::SetBookmark1, 7), Ext}, {"Ctrl+Shift+8", Nth(Cmd::SetBookmark1, 8), Ext},
    {"Ctrl+Shift+9", Nth(Cmd::SetBookmark1, 9), Ext},

    // --- Menu items alone ------------------------------------------------------------------------
    {"Ctrl+Q", Cmd::None, Ext, menu::kRememberLine},
    {"Ctrl+O", Cmd::None, Ext, menu::kWinToDos},
    {"Ctrl+V", Cmd::None, Ext, menu::kDosToWin},
    {"Ctrl+T", Cmd::None, Ext, menu::kKoiToDos},
    {"Ctrl+K", Cmd::None, Ext, menu::kDosToKoi},
    {"Ctrl+I", Cmd::None, Ext, menu::kWinToKoi},
    {"Ctrl+N", Cmd::None, Ext, menu::kKoiToWin},
    {"Ctrl+Shift+K", Cmd::None, Ext, menu::kDetectCodePage},
    {"Ctrl+U", Cmd::None, Ext, menu::kTranslitLatToRus},
    {"Ctrl+L", Cmd::None, Ext, menu::kTranslitRusToLat},
    {"Ctrl+G", Cmd::None, Ext, menu::kFixLayoutEnRu},
    {"Ctrl+H", Cmd::None, Ext, menu::kFixLayoutRuEn},
    {"Ctrl+M", Cmd::None, Ext, menu::kSumBlock},
    {"Ctrl+J", Cmd::None, Ext, menu::kAverageBlock},
    {"Ctrl+E", Cmd::None, Ext, menu::kSortDescending},
    {"Ctrl+X", Cmd::None, Ext, menu::kSortAscending},
    {"Ctrl+B", Cmd::None, Ext, menu::kConvertCase},
};

// The modifier sum adds Shift 1, Ctrl 2 and Alt 4, so it runs from 0 to 7. For example,
// Ctrl+Shift+F3 has the sum 3 and lands in column 3 of row 114.
constexpr int kModifierSets = 8;

// The bindings are copied here because kBindings is constexpr and its stroke fields cannot be
// filled in place. byStroke has one slot for each virtual key 0..255 and each modifier sum, and
// its value-initialization leaves every slot without a binding at nullptr.
struct Index {
  std::vector<KeyBinding> bindings;
  std::array<std::array<const KeyBinding*, kModifierSets>, 256> byStroke{};
};

// A function-local static is initialized once, on the first call, even when several threads call
// at the same time. No caller has to build the index or order its calls around it.
const Index& TheIndex() {
  static const Index index = [] {
    Index built;
    built.bindings.assign(std::begin(kBindings), std::end(kBindings));
    // A chord that fails to parse keeps the stroke {0, 0}. The check below then drops it, so
    // KeyBindings still lists it but FindKeyBinding never finds it.
    for (KeyBinding& b : built.bindings) {
      // Every chord of the table is a name ParseKeyName reads (checked by the tests).
      if (std::optional<KeyStroke> stroke = ParseKeyName(b.chord)) b.stroke = *stroke;
    }
    // The grid is filled in a second pass, after every stroke is parsed. When two chords parse to
    // the same stroke, the later row overwrites the earlier one's slot.
    for (const KeyBinding& b : built.bindings) {
      const KeyStroke s = b.stroke;
      // Strokes whose key or modifier sum falls outside the grid are skipped, so the index never
      // writes past either array.
      if (s.virtualKey <= 0 || s.virtualKey > 255 || s.shift < 0 || s.shift >= kModifierSets) continue;
      built.byStroke[static_cast<size_t>(s.virtualKey)][static_cast<size_t>(s.shift)] = &b;
    }
    return built;
  }();
  return index;
}

}  // namespace

// The span covers the parsed copy, so each entry's stroke is filled in, unlike the entries of
// kBindings.
std::span<const KeyBinding> KeyBindings() { return TheIndex().bindings; }

// The same bounds check as in the build means a stray code from a front end, such as -1 or 300,
// yields nullptr instead of an out-of-range read. As an example, Shift+F7 has key 118 and sum 1,
// so it reads byStroke[118][1], the FindDown row.
const KeyBinding* FindKeyBinding(KeyStroke stroke) {
  if (stroke.virtualKey <= 0 || stroke.virtualKey > 255 || stroke.shift < 0 || stroke.shift >= kModifierSets)
    return nullptr;
  return TheIndex().byStroke[static_cast<size_t>(stroke.virtualKey)][static_cast<size_t>(stroke.shift)];
}

std::string_view ShortcutOfMenuItem(std::string_view menuItem) {
  // Rows without a menu item hold "", so an empty name would otherwise match the first such row,
  // F10.
  if (menuItem.empty()) return {};
  // The first match in table order wins, and the chord returned views a string literal of the
  // table. For example, kRestoreLine yields "Alt+Backspace" even though other Backspace rows share
  // its command.
  for (const KeyBinding& b : kBindings) {
    if (b.menuItem == menuItem) return b.chord;
  }
  return {};
}

}  // namespace kaldor
