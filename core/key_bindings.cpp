#include "core/key_bindings.h"

#include <array>
#include <vector>

namespace kaldor {

namespace {

constexpr CmdKind Char = CmdKind::Character;
constexpr CmdKind Ext = CmdKind::Extended;

// A chord without a command (Cmd::None) is a menu item's alone: Ctrl with a letter reaches the
// key input as a control character, not as a command. A command without a menu item is the key
// input's alone. Codes named after their keys (Cmd::F1, Cmd::ShiftUp) run nothing: they beep.
constexpr KeyBinding kBindings[] = {
    // --- Function keys ---------------------------------------------------------------------
    {"F1", Cmd::F1, Ext, "mnuHELPMAIN"},
    {"F2", Cmd::SaveAsIs, Ext, "mnuSAVEDOS"},
    {"F3", Cmd::LoadAsIs, Ext, "mnuLOADDOS"},
    {"F4", Cmd::NewText, Ext, "mnuFILENEW"},
    {"F5", Cmd::MinimizeWindow, Ext, "mnuOKNOMIN"},
    {"F6", Cmd::ToggleKeyboardPicture, Ext, "mnuKLAVIEW"},
    {"F7", Cmd::FindAgain, Ext, "mnuFINDPERED"},
    {"F8", Cmd::ReplaceQuery, Ext, "mnuZAPROS"},
    {"F9", Cmd::KeyboardLatin, Ext, "mnuLAT"},
    {"F10", Cmd::F10, Ext},
    {"F11", Cmd::ChangeLineLength, Ext, "mnuDLISTRO"},
    {"F12", Cmd::ChangeTabStep, Ext, "mnuSTEPTAB"},
    {"Shift+F1", Cmd::ClipboardToBuffer, Ext, "mnuIZCLIP"},
    {"Shift+F2", Cmd::SaveEncrypted, Ext, "mnuSAVEKD"},
    {"Shift+F3", Cmd::LoadEncrypted, Ext, "mnuLOADKD"},
    {"Shift+F4", Cmd::ToggleBlockShape, Ext, "mnuVERTGORI"},
    {"Shift+F5", Cmd::RestoreWindow, Ext, "mnuOKNOSRED"},
    {"Shift+F6", Cmd::ReadBufferFile, Ext, "mnuEDITREAD"},
    {"Shift+F7", Cmd::FindDown, Ext, "mnuFINDVNIZ"},
    {"Shift+F8", Cmd::GoToLine, Ext, "mnuPEREXOD"},
    {"Shift+F9", Cmd::KeyboardGraphic, Ext, "mnuGRA"},
    {"Shift+F10", Cmd::ShiftF10, Ext},
    {"Shift+F11", Cmd::FormatNoDoubleSpaces, Ext, "mnuFORMANET"},
    {"Shift+F12", Cmd::BlockStart, Ext, "mnuBEGBLO"},
    {"Ctrl+F1", Cmd::BufferToClipboard, Ext, "mnuTOCLIP"},
    {"Ctrl+F2", Cmd::SaveUnicode, Ext, "mnuSAVEUNI"},
    {"Ctrl+F3", Cmd::LoadUnicode, Ext, "mnuLOADUNI"},
    {"Ctrl+F4", Cmd::ToggleBlockVisible, Ext, "mnuEDITVIEW"},
    {"Ctrl+F5", Cmd::MaximizeWindow, Ext, "mnuOKNOMAX"},
    {"Ctrl+F6", Cmd::WriteBufferFile, Ext, "mnuEDITSAVE"},
    {"Ctrl+F7", Cmd::FindUp, Ext, "mnuFINDVERX"},
    {"Ctrl+F8", Cmd::ReplaceAll, Ext, "mnuZAMENA"},
    {"Ctrl+F9", Cmd::KeyboardRussian, Ext, "mnuRUS"},
    {"Ctrl+F10", Cmd::CtrlF10, Ext},
    {"Ctrl+F11", Cmd::FullFormat, Ext, "mnuFORMAT"},
    {"Ctrl+F12", Cmd::BlockEnd, Ext, "mnuENDBLO"},
    {"Ctrl+Shift+F1", Cmd::CtrlShiftF1, Ext},
    {"Ctrl+Shift+F2", Cmd::SaveVariants, Ext, "mnuSAVEWIN"},
    {"Ctrl+Shift+F3", Cmd::LoadVariants, Ext, "mnuLOADWIN"},
    {"Ctrl+Shift+F4", Cmd::CtrlShiftF4, Ext},
    {"Ctrl+Shift+F5", Cmd::CtrlShiftF5, Ext},
    {"Ctrl+Shift+F6", Cmd::DeleteBlock, Ext, "mnuEDITDEL"},
    {"Ctrl+Shift+F7", Cmd::CtrlShiftF7, Ext, "mnuSPELL"},
    {"Ctrl+Shift+F8", Cmd::GoBack, Ext, "mnuVOZVRAT"},
    {"Ctrl+Shift+F9", Cmd::InsertDateTime, Ext, "mnuVREMA"},
    {"Ctrl+Shift+F10", Cmd::CtrlShiftF10, Ext, "mnuSPELLNEXT"},
    {"Ctrl+Shift+F11", Cmd::AlignAsIs, Ext, "mnuFORMADA"},
    {"Ctrl+Shift+F12", Cmd::SelectAll, Ext, "mnuVYDELVSE"},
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
    {"Ctrl+Ins", Cmd::CopyBlock, Ext, "mnuEDITCOPY"},
    {"Shift+Ins", Cmd::PasteBlock, Ext, "mnuEDITPASTE"},
    {"Alt+Ins", Cmd::AltIns, Ext},
    {"Del", Cmd::DeleteChar, Ext},
    {"Shift+Del", Cmd::CutBlock, Ext, "mnuEDITCUT"},
    {"Ctrl+Del", Cmd::DeleteEmptyLines, Ext},
    {"Alt+Del", Cmd::DeleteDoubleSpaces, Ext},
    // Backspace deletes left with any modifiers but Ctrl alone (Ctrl+Backspace arrives as the
    // character 127: undo change).
    {"Backspace", Cmd::Backspace, Ext},
    {"Shift+Backspace", Cmd::Backspace, Ext},
    {"Alt+Backspace", Cmd::Backspace, Ext, "mnuEDITOTMENA"},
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
    {"Ctrl+Shift+Z", Cmd::Undo, Ext, "mnuUNDO"},
    {"Ctrl+Shift+Y", Cmd::Redo, Ext, "mnuREDO"},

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
    {"Ctrl+Q", Cmd::None, Ext, "mnuSTROKA"},      // remember line
    {"Ctrl+O", Cmd::None, Ext, "mnuWINDOS"},      // Win1251 -> Dos866
    {"Ctrl+V", Cmd::None, Ext, "mnuDOSWIN"},      // Dos866 -> Win1251
    {"Ctrl+T", Cmd::None, Ext, "mnuKOIDOS"},      // Koi8 -> Dos866
    {"Ctrl+K", Cmd::None, Ext, "mnuDOSKOI"},      // Dos866 -> Koi8
    {"Ctrl+I", Cmd::None, Ext, "mnuWINKOI"},      // Win1251 -> Koi8
    {"Ctrl+N", Cmd::None, Ext, "mnuKOIWIN"},      // Koi8 -> Win1251
    {"Ctrl+Shift+K", Cmd::None, Ext, "mnuKODOPRED"},  // find the code page
    {"Ctrl+U", Cmd::None, Ext, "mnuLATRUS"},      // transliteration Lat -> Rus
    {"Ctrl+L", Cmd::None, Ext, "mnuRUSLAT"},      // transliteration Rus -> Lat
    {"Ctrl+G", Cmd::None, Ext, "mnuKODENRU"},     // layout fix En -> Ru
    {"Ctrl+H", Cmd::None, Ext, "mnuKODRUEN"},     // layout fix Ru -> En
    {"Ctrl+M", Cmd::None, Ext, "mnuSUMBLO"},      // sum in the block
    {"Ctrl+J", Cmd::None, Ext, "mnuSREBLO"},      // average in the block
    {"Ctrl+E", Cmd::None, Ext, "mnuSORTVERX"},    // sort descending
    {"Ctrl+X", Cmd::None, Ext, "mnuSORTVNIZ"},    // sort ascending
    {"Ctrl+B", Cmd::None, Ext, "mnuPREOSTROK"},   // letter case
};

constexpr int kModifierSets = 8;

struct Index {
  std::vector<KeyBinding> bindings;
  std::array<std::array<const KeyBinding*, kModifierSets>, 256> byStroke{};
};

const Index& TheIndex() {
  static const Index index = [] {
    Index built;
    built.bindings.assign(std::begin(kBindings), std::end(kBindings));
    for (KeyBinding& b : built.bindings) {
      // Every chord of the table is a name ParseKeyName reads (checked by the tests).
      if (std::optional<KeyStroke> stroke = ParseKeyName(b.chord)) b.stroke = *stroke;
    }
    for (const KeyBinding& b : built.bindings) {
      const KeyStroke s = b.stroke;
      if (s.virtualKey <= 0 || s.virtualKey > 255 || s.shift < 0 || s.shift >= kModifierSets) continue;
      built.byStroke[static_cast<size_t>(s.virtualKey)][static_cast<size_t>(s.shift)] = &b;
    }
    return built;
  }();
  return index;
}

}  // namespace

std::span<const KeyBinding> KeyBindings() { return TheIndex().bindings; }

const KeyBinding* FindKeyBinding(KeyStroke stroke) {
  if (stroke.virtualKey <= 0 || stroke.virtualKey > 255 || stroke.shift < 0 || stroke.shift >= kModifierSets)
    return nullptr;
  return TheIndex().byStroke[static_cast<size_t>(stroke.virtualKey)][static_cast<size_t>(stroke.shift)];
}

std::string_view ShortcutOfMenuItem(std::string_view menuItem) {
  if (menuItem.empty()) return {};
  for (const KeyBinding& b : kBindings) {
    if (b.menuItem == menuItem) return b.chord;
  }
  return {};
}

}  // namespace kaldor
