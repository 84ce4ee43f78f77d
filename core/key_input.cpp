// Translation of key strokes and menu clicks into the editor's command codes: one character,
// or NUL followed by a character for an extended (DOS scan code) key.
#include <optional>

#include "core/editor.h"
#include "core/keys.h"
#include "texts/menu_table.h"

namespace kaldor {

namespace {

std::string Extended(int code) { return std::string(1, '\0') + static_cast<char>(code); }

// Code of a function key F1..F12 with a modifier set, 0 when the combination has none.
int FunctionKeyCode(int vk, int shift) {
  if (vk <= 121) {  // F1..F10
    switch (shift) {
      case 0: return vk - 53;
      case kShift: return vk - 28;
      case kCtrl: return vk - 18;
      case kCtrl | kShift: return vk - 8;
      default: return 0;
    }
  }
  switch (shift) {  // F11, F12
    case 0: return vk + 11;
    case kShift: return vk + 13;
    case kCtrl: return vk + 15;
    case kCtrl | kShift: return vk + 17;
    default: return 0;
  }
}

struct CursorKeyRow {
  int vk, none, shift, ctrl, alt;
};
constexpr CursorKeyRow kCursorKeys[] = {
    {kVkPageUp, 73, 186, 132, 153}, {kVkPageDown, 81, 187, 118, 161},
    {kVkEnd, 79, 185, 117, 159},    {kVkHome, 71, 184, 119, 151},
    {kVkLeft, 75, 182, 115, 155},   {kVkUp, 72, 180, 141, 152},
    {kVkRight, 77, 183, 116, 157},  {kVkDown, 80, 181, 145, 160},
    {kVkInsert, 82, 188, 146, 162}, {kVkDelete, 83, 189, 147, 163},
};

std::optional<int> CursorKeyCode(int vk, int shift) {
  for (const auto& row : kCursorKeys) {
    if (row.vk != vk) continue;
    switch (shift) {
      case 0: return row.none;
      case kShift: return row.shift;
      case kCtrl: return row.ctrl;
      case kAlt: return row.alt;
      default: return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

void Editor::KeyDown(int virtualKey, int shift) {
  state.KeyCode = virtualKey;
  if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt) {
    state.KeyCode = 0;
    state.Key.clear();
    return;
  }
  state.Key = Extended(virtualKey & 0xFF);
  HideCursorMark();
  ui_.StopBlinkTimer();

  int code = 0;
  bool keepKey = true;  // keys without any row leave Key empty
  if (virtualKey >= kVkF1 && virtualKey <= kVkF12) {
    code = FunctionKeyCode(virtualKey, shift);
  } else if (auto cursor = CursorKeyCode(virtualKey, shift)) {
    code = *cursor;
  } else if (virtualKey == kVkBackspace) {
    code = (shift == kCtrl) ? 0 : 8;
  } else if (virtualKey == kVkTab) {
    code = (shift == kShift) ? 15 : 0;
  } else if (virtualKey == kVkEnter) {
    if (shift == 0 || shift == kShift) {
      code = 13;
      state.Key = std::string(1, '\r');
    } else if (shift == kCtrl) {
      code = 10;
      state.Key = std::string(1, '\n');
    } else if (shift == kAlt) {
      code = 28;
    }
  } else if (virtualKey == kVk0) {
    code = shift == kAlt ? 129 : shift == kCtrl ? 3 : 0;
  } else if (virtualKey > kVk0 && virtualKey <= kVk9) {
    int digit = virtualKey - kVk0;
    code = shift == kCtrl ? 220 + digit : shift == (kCtrl | kShift) ? 210 + digit
           : shift == kAlt ? 119 + digit : 0;
  } else {
    keepKey = false;
  }
  state.KeyCode = code;
  if (!keepKey) state.Key.clear();
  if (code > 0) {
    CommandProcessor();
  }
  ui_.StartBlinkTimer();
}

void Editor::KeyPress(int character) {
  HideCursorMark();
  ui_.StopBlinkTimer();
  if (state.KeyCode == 0 && character >= 0 && character <= 255) {
    state.KeyCode = character;
    state.Key = std::string(1, static_cast<char>(character));
    CommandProcessor();
  }
  ui_.StartBlinkTimer();
}

void Editor::MenuClick(const std::string& name) {
  const MenuEntry* entry = FindMenuEntry(name);
  if (entry == nullptr || entry->topLevel || entry->submenu || entry->separator()) return;
  if (entry->code > 0) {
    RunMenuCode(entry->code, entry->oneCharacter);
    // Minimise leaves the timer to the window-state handling.
    if (name != "mnuOKNOMIN") ui_.StartBlinkTimer();
  } else {
    RunDirectMenuItem(name);
  }
}

void Editor::RunMenuCode(int code, bool oneCharacter) {
  HideCursorMark();
  ui_.StopBlinkTimer();
  state.KeyCode = code;
  state.Key = oneCharacter ? std::string(1, static_cast<char>(code)) : Extended(code);
  CommandProcessor();
}

}  // namespace kaldor
