// Virtual-key codes and modifier sums as the key translation uses them, key names as users
// write them ("Ctrl+Shift+F3"), and the character a key stroke types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kaldor {

// Modifier sum: 1 Shift, 2 Ctrl, 4 Alt.
enum Modifier : int { kShift = 1, kCtrl = 2, kAlt = 4 };

enum VirtualKey : int {
  kVkBackspace = 8, kVkTab = 9, kVkEnter = 13, kVkShift = 16, kVkControl = 17, kVkAlt = 18,
  kVkEscape = 27, kVkSpace = 32, kVkPageUp = 33, kVkPageDown = 34, kVkEnd = 35, kVkHome = 36,
  kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46,
  kVk0 = 48, kVk9 = 57, kVkA = 65, kVkZ = 90,
  kVkF1 = 112, kVkF2 = 113, kVkF3 = 114, kVkF4 = 115, kVkF5 = 116, kVkF6 = 117, kVkF7 = 118,
  kVkF8 = 119, kVkF9 = 120, kVkF10 = 121, kVkF11 = 122, kVkF12 = 123, kVkF24 = 135,
  // Keys of the US layout's punctuation (as Windows numbers them).
  kVkSemicolon = 186, kVkPlus = 187, kVkComma = 188, kVkMinus = 189, kVkPeriod = 190,
  kVkSlash = 191, kVkBackquote = 192, kVkBracketLeft = 219, kVkBackslash = 220,
  kVkBracketRight = 221, kVkQuote = 222,
};

// The virtual key of function key Fn, n = 1..24 (they are numbered in a row), and back; 0 when
// there is none.
constexpr int FunctionKey(int n) { return n >= 1 && n <= 24 ? kVkF1 - 1 + n : 0; }
constexpr int FunctionKeyNumber(int vk) { return vk >= kVkF1 && vk <= kVkF24 ? 1 + (vk - kVkF1) : 0; }

struct KeyStroke {
  int virtualKey = 0;
  int shift = 0;
};

// Parses "Ctrl+Shift+F3", "Alt+Backspace", "Enter", "A", "Shift+Tab"; nullopt if unknown.
std::optional<KeyStroke> ParseKeyName(std::string_view name);
// "Ctrl+Shift+F3" for the stroke; the form ParseKeyName reads.
std::string KeyName(KeyStroke stroke);

// The character code (0..255, Win1251 for letters) that this stroke delivers to the text
// area after its key-down, as a US keyboard would; nullopt when it delivers none.
std::optional<int> CharacterForStroke(KeyStroke stroke);

// Control character typed by Ctrl with a key (Ctrl+A = 1 .. Ctrl+Z = 26, Ctrl+Backspace =
// 127, Ctrl+Enter = 10), for front ends whose key events carry no such character.
std::optional<int> ControlCharacterFor(int virtualKey, int shift);

}  // namespace kaldor
