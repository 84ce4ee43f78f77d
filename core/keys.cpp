// Key names as users write them, and the character a key stroke types on a US keyboard.
#include "core/keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace kaldor {

namespace {

// Several names share one key, such as Backspace and BkSp, or Enter and Return. Lookups scan in
// array order, so KeyName always writes the first of them. "Shift", "Ctrl" and "Alt" also parse as
// keys when they come last in a name.
struct NamedKey {
  const char* name;
  int vk;
};

constexpr std::array<NamedKey, 33> kNamedKeys{{
    {"Backspace", kVkBackspace}, {"BkSp", kVkBackspace}, {"Tab", kVkTab},
    {"Enter", kVkEnter}, {"Return", kVkEnter}, {"Shift", kVkShift}, {"Ctrl", kVkControl},
    {"Alt", kVkAlt}, {"Esc", kVkEscape}, {"Escape", kVkEscape}, {"Space", kVkSpace},
    {"PgUp", kVkPageUp}, {"PageUp", kVkPageUp}, {"PgDn", kVkPageDown}, {"PageDown", kVkPageDown},
    {"End", kVkEnd}, {"Home", kVkHome}, {"Left", kVkLeft}, {"Up", kVkUp}, {"Right", kVkRight},
    {"Down", kVkDown}, {"Ins", kVkInsert}, {"Insert", kVkInsert}, {"Del", kVkDelete},
    {"Delete", kVkDelete}, {";", kVkSemicolon}, {"=", kVkPlus}, {",", kVkComma},
    {"-", kVkMinus}, {".", kVkPeriod}, {"/", kVkSlash}, {"`", kVkBackquote}, {"'", kVkQuote},
}};

// Unshifted and shifted characters of the US punctuation keys.
struct PunctuationKey {
  int vk;
  char plain;
  char shifted;
};
// The brackets and the backslash are found only through this table, because kNamedKeys does not
// list them.
constexpr std::array<PunctuationKey, 11> kPunctuation{{
    {kVkSemicolon, ';', ':'}, {kVkPlus, '=', '+'}, {kVkComma, ',', '<'}, {kVkMinus, '-', '_'},
    {kVkPeriod, '.', '>'}, {kVkSlash, '/', '?'}, {kVkBackquote, '`', '~'},
    {kVkBracketLeft, '[', '{'}, {kVkBackslash, '\\', '|'}, {kVkBracketRight, ']', '}'},
    {kVkQuote, '\'', '"'},
}};
// The table is indexed by the digit, so Shift+0 gives ')' and Shift+2 gives '@'.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

// Each byte is cast to unsigned char before std::tolower, so bytes above 127 never reach it as
// negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Named keys are tried first, then single characters, then function keys. A letter's virtual key
// is its uppercase ASCII code, so "q" gives 81. "F" alone is the letter F (70), because a function
// key needs at least one digit after the F.
std::optional<int> ParseKeyPart(std::string_view part) {
  for (const auto& k : kNamedKeys) {
    if (EqualsIgnoreCase(part, k.name)) return k.vk;
  }
  if (part.size() == 1) {
    char c = part[0];
    if (std::isalpha(static_cast<unsigned char>(c))) return std::toupper(static_cast<unsigned char>(c));
    if (std::isdigit(static_cast<unsigned char>(c))) return static_cast<int>(c);
    for (const auto& p : kPunctuation) {
      if (p.plain == c) return p.vk;
    }
  }
  if (part.size() >= 2 && (part[0] == 'F' || part[0] == 'f')) {
    int n = 0;
    for (char c : part.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // Only F1..F12 are read, although FunctionKey maps up to F24; "F13" gives nullopt.
    if (n >= 1 && n <= 12) return FunctionKey(n);
  }
  return std::nullopt;
}

}  // namespace

// Worked example: for "Ctrl+Shift+F3", the loop peels Ctrl (sum 2) and then Shift (sum 3), leaving
// "F3", which is key 114. Repeated modifiers are ORed, so "Ctrl+Ctrl+A" equals "Ctrl+A". An
// unknown modifier rejects the whole name.
std::optional<KeyStroke> ParseKeyName(std::string_view name) {
  KeyStroke stroke;
  // Modifiers come first, separated by '+'; the last part is the key itself ("Ctrl++" is not
  // supported, "=" names that key).
  while (true) {
    size_t plus = name.find('+');
    // A '+' in the last position stops the peeling, so "+" and "Ctrl+" go whole to ParseKeyPart,
    // which rejects them.
    if (plus == std::string_view::npos || plus == name.size() - 1) break;
    std::string_view mod = name.substr(0, plus);
    if (EqualsIgnoreCase(mod, "Shift")) stroke.shift |= kShift;
    else if (EqualsIgnoreCase(mod, "Ctrl")) stroke.shift |= kCtrl;
    else if (EqualsIgnoreCase(mod, "Alt")) stroke.shift |= kAlt;
    else return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  auto vk = ParseKeyPart(name);
  if (!vk) return std::nullopt;
  stroke.virtualKey = *vk;
  return stroke;
}

// Modifiers are always written in the order Ctrl, Shift, Alt, whatever order the name was parsed
// from. Keys with no name come out as "#" followed by their number.
std::string KeyName(KeyStroke stroke) {
  std::string out;
  if (stroke.shift & kCtrl) out += "Ctrl+";
  if (stroke.shift & kShift) out += "Shift+";
  if (stroke.shift & kAlt) out += "Alt+";
  int vk = stroke.virtualKey;
  if (vk >= kVkF1 && vk <= kVkF12) return out + "F" + std::to_string(FunctionKeyNumber(vk));
  if ((vk >= kVkA && vk <= kVkZ) || (vk >= kVk0 && vk <= kVk9)) return out + static_cast<char>(vk);
  for (const auto& k : kNamedKeys) {
    if (k.vk == vk) return out + k.name;
  }
  for (const auto& p : kPunctuation) {
    if (p.vk == vk) return out + p.plain;
  }
  return out + "#" + std::to_string(vk);
}

// Shift may go with Ctrl, so Ctrl+Shift+Q still gives 17, but any Alt gives nothing.
std::optional<int> ControlCharacterFor(int virtualKey, int shift) {
  if ((shift & kCtrl) == 0 || (shift & kAlt) != 0) return std::nullopt;
  if (virtualKey >= kVkA && virtualKey <= kVkZ) return virtualKey - kVkA + 1;
  if (virtualKey == kVkBackspace) return 127;
  if (virtualKey == kVkEnter) return 10;
  if (virtualKey == kVkBracketLeft) return 27;
  if (virtualKey == kVkBackslash) return 28;
  if (virtualKey == kVkBracketRight) return 29;
  return std::nullopt;
}

std::optional<int> CharacterForStroke(KeyStroke stroke) {
  const int vk = stroke.virtualKey;
  const int shift = stroke.shift;
  if (shift & kAlt) return std::nullopt;  // Alt strokes are system keys: no character
  // This is why Ctrl+Enter yields 10, while Enter alone yields 13 below.
  if (shift & kCtrl) return ControlCharacterFor(vk, shift);
  const bool shifted = (shift & kShift) != 0;
  switch (vk) {
    case kVkBackspace: return 8;
    case kVkTab: return 9;
    case kVkEnter: return 13;
    case kVkEscape: return 27;
    case kVkSpace: return 32;
    default: break;
  }
  // Adding 32 to an uppercase ASCII letter gives its lowercase form: A (65) becomes a (97).
  if (vk >= kVkA && vk <= kVkZ) return shifted ? vk : vk + 32;
  if (vk >= kVk0 && vk <= kVk9) return shifted ? kShiftedDigits[vk - kVk0] : vk;
  for (const auto& p : kPunctuation) {
    // The cast keeps the result in 0..255 even where char is signed.
    if (p.vk == vk) return static_cast<unsigned char>(shifted ? p.shifted : p.plain);
  }
  return std::nullopt;
}

}  // namespace kaldor
