// Translation of key strokes and menu codes into the editor's command inputs: a one-character
// code, or an extended (DOS scan code) one.
#include <optional>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/keys.h"

namespace kaldor {

namespace {

constexpr int kVkY = 89;

// Code of a function key F1..F12 with a modifier set, 0 when the combination has none. The
// codes of F1..F10 and of F11, F12 each run in steps of one from the first key's code.
int FunctionKeyCode(int vk, int shift) {
  if (vk <= kVkF1 + 9) {  // F1..F10
    const int i = vk - kVkF1;
    switch (shift) {
      case 0: return CodeOf(Cmd::F1) + i;
      case kShift: return CodeOf(Cmd::ClipboardToBuffer) + i;    // Shift+F1
      case kCtrl: return CodeOf(Cmd::BufferToClipboard) + i;     // Ctrl+F1
      case kCtrl | kShift: return CodeOf(Cmd::CtrlShiftF1) + i;
      default: return 0;
    }
  }
  const int i = vk - (kVkF1 + 10);  // F11, F12
  switch (shift) {
    case 0: return CodeOf(Cmd::ChangeLineLength) + i;           // F11
    case kShift: return CodeOf(Cmd::FormatNoDoubleSpaces) + i;  // Shift+F11
    case kCtrl: return CodeOf(Cmd::FullFormat) + i;             // Ctrl+F11
    case kCtrl | kShift: return CodeOf(Cmd::AlignAsIs) + i;     // Ctrl+Shift+F11
    default: return 0;
  }
}

struct CursorKeyRow {
  int vk;
  Cmd none, shift, ctrl, alt;
};
constexpr CursorKeyRow kCursorKeys[] = {
    {kVkPageUp, Cmd::PageUp, Cmd::ShiftPageUp, Cmd::TextStart, Cmd::AltPageUp},
    {kVkPageDown, Cmd::PageDown, Cmd::ShiftPageDown, Cmd::TextEnd, Cmd::AltPageDown},
    {kVkEnd, Cmd::LineEnd, Cmd::ShiftEnd, Cmd::WindowBottom, Cmd::AltEnd},
    {kVkHome, Cmd::LineStart, Cmd::ShiftHome, Cmd::WindowTop, Cmd::AltHome},
    {kVkLeft, Cmd::Left, Cmd::ShiftLeft, Cmd::WordLeft, Cmd::WindowLeft},
    {kVkUp, Cmd::Up, Cmd::ShiftUp, Cmd::CtrlUp, Cmd::AltUp},
    {kVkRight, Cmd::Right, Cmd::ShiftRight, Cmd::WordRight, Cmd::WindowRight},
    {kVkDown, Cmd::Down, Cmd::ShiftDown, Cmd::CtrlDown, Cmd::AltDown},
    {kVkInsert, Cmd::ToggleInsert, Cmd::PasteBlock, Cmd::CopyBlock, Cmd::AltIns},
    {kVkDelete, Cmd::DeleteChar, Cmd::CutBlock, Cmd::DeleteEmptyLines, Cmd::DeleteDoubleSpaces},
};

std::optional<int> CursorKeyCode(int vk, int shift) {
  for (const auto& row : kCursorKeys) {
    if (row.vk != vk) continue;
    switch (shift) {
      case 0: return CodeOf(row.none);
      case kShift: return CodeOf(row.shift);
      case kCtrl: return CodeOf(row.ctrl);
      case kAlt: return CodeOf(row.alt);
      default: return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

void Editor::KeyDown(int virtualKey, int shift) {
  if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt) {
    lastInput_ = CommandInput{};
    return;
  }
  // A key stroke ends the status bar's passing note and the highlight of a search's find.
  screen.Status.Note.clear();
  if (screen.Found.length > 0) {
    screen.Found = {};
    state.RedrawNeeded = true;
  }
  BlinkPause pause(*this);

  int code = 0;
  CmdKind kind = CmdKind::Extended;
  if (virtualKey >= kVkF1 && virtualKey <= kVkF12) {
    code = FunctionKeyCode(virtualKey, shift);
  } else if (auto cursor = CursorKeyCode(virtualKey, shift)) {
    code = *cursor;
  } else if (virtualKey == kVkBackspace) {
    code = (shift == kCtrl) ? 0 : CodeOf(Cmd::Backspace);  // Ctrl: 127 arrives as a character
  } else if (virtualKey == kVkTab) {
    code = (shift == kShift) ? CodeOf(Cmd::NextTabStop) : 0;
  } else if (virtualKey == kVkEnter) {
    if (shift == 0 || shift == kShift) {
      code = CodeOf(Cmd::NewLine);
      kind = CmdKind::Character;
    } else if (shift == kCtrl) {
      code = CodeOf(Cmd::CtrlEnter);
      kind = CmdKind::Character;
    } else if (shift == kAlt) {
      code = CodeOf(Cmd::AltEnter);
    }
  } else if (shift == (kCtrl | kShift) && (virtualKey == kVkZ || virtualKey == kVkY)) {
    // Undo (Z) and redo (Y): taken by their menu items' shortcuts while there is a step; here when
    // there is none (the menu item is disabled), so that the chord beeps instead of typing.
    code = CodeOf(virtualKey == kVkZ ? Cmd::Undo : Cmd::Redo);
  } else if (virtualKey == kVk0) {
    code = shift == kAlt ? CodeOf(Cmd::AddToGroup) : shift == kCtrl ? CodeOf(Cmd::ReturnFromBookmark) : 0;
  } else if (virtualKey > kVk0 && virtualKey <= kVk9) {
    const int digit = virtualKey - kVk0;
    code = shift == kCtrl                ? CodeOf(Nth(Cmd::GoToBookmark1, digit))
           : shift == (kCtrl | kShift) ? CodeOf(Nth(Cmd::SetBookmark1, digit))
           : shift == kAlt             ? CodeOf(Nth(Cmd::OpenGroup1, digit))
                                       : 0;
  }
  const CommandInput input{code, kind};
  lastInput_ = input;
  if (code > 0) Run(input);
}

void Editor::KeyPress(int character) {
  BlinkPause pause(*this);
  if (lastInput_.code == 0 && character >= 0 && character <= 255) {
    const CommandInput input{character, CmdKind::Character};
    lastInput_ = input;
    Run(input);
  }
}

void Editor::RunMenuCode(Cmd command, CmdKind kind) {
  const CommandInput input{CodeOf(command), kind};
  lastInput_ = input;
  Run(input);
}

}  // namespace kaldor
