/*
 * Converts Qt key events into a virtual-key code, a modifier sum and an optional typed character,
 * and converts virtual keys back into Qt key sequences for menu shortcuts. Translate calls
 * VirtualKeyFor, ModifierSum and CharacterFor in that order, the last using the results of the
 * first two. VirtualKeyFor tries a chain of lookups and takes the first nonzero result: named
 * keys, Latin letters by their Qt key, physical X11 position, digits, US punctuation, then
 * Cyrillic letters by their Russian-layout key. InputFromEvent fills the X11 code only on xcb, so
 * elsewhere the position lookup always yields 0 and the Qt-key lookups decide.
 */
#include "app/key_translation.h"

#include <QGuiApplication>

#include "core/keys.h"
#include "files/unicode.h"

namespace kaldor::app {

namespace {

// X11 key codes (evdev) of the main block: digits, letters and punctuation, by position.
int VirtualKeyForX11Code(quint32 code) {
  // Each string is indexed by the key code minus the first code of its range. For example, 24
  // gives 'Q', 21 gives '=' and 49 gives '`'.
  static const char* const kRows[] = {
      // key codes 10..21
      "1234567890-=",
      // 24..35
      "QWERTYUIOP[]",
      // 38..49
      "ASDFGHJKL;'`",
  };
  // Digits and capital letters are their own codes; any character not listed here gives 0.
  auto fromChar = [](char c) -> int {
    if (c >= '0' && c <= '9') return c;
    if (c >= 'A' && c <= 'Z') return c;
    switch (c) {
      case '-': return kVkMinus;
      case '=': return kVkPlus;
      case '[': return kVkBracketLeft;
      case ']': return kVkBracketRight;
      case ';': return kVkSemicolon;
      case '\'': return kVkQuote;
      case '`': return kVkBackquote;
      default: return 0;
    }
  };
  if (code >= 10 && code <= 21) return fromChar(kRows[0][code - 10]);
  if (code >= 24 && code <= 35) return fromChar(kRows[1][code - 24]);
  if (code >= 38 && code <= 49) return fromChar(kRows[2][code - 38]);
  if (code == 51) return kVkBackslash;
  // Codes 52..58 are the bottom letter row, so 54 gives 'C'. Codes not handled here, such as 50 or
  // 62, give 0.
  if (code >= 52 && code <= 58) return "ZXCVBNM"[code - 52];
  if (code == 59) return kVkComma;
  if (code == 60) return kVkPeriod;
  if (code == 61) return kVkSlash;
  return 0;
}

// US punctuation and its shifted forms, digits' shifted forms included.
int VirtualKeyForPunctuation(int key) {
  // The shifted forms of the digits map back to their digit, so Shift+1 reported as '!' gives '1'.
  switch (key) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return kVkSemicolon;
    case Qt::Key_Equal: case Qt::Key_Plus: return kVkPlus;
    case Qt::Key_Comma: case Qt::Key_Less: return kVkComma;
    case Qt::Key_Minus: case Qt::Key_Underscore: return kVkMinus;
    case Qt::Key_Period: case Qt::Key_Greater: return kVkPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return kVkSlash;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return kVkBackquote;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return kVkBracketLeft;
    case Qt::Key_Backslash: case Qt::Key_Bar: return kVkBackslash;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return kVkBracketRight;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return kVkQuote;
    default: return 0;
  }
}

// A Cyrillic letter (Qt reports the upper-case code point) by its key on the Russian layout.
int VirtualKeyForCyrillic(int key) {
  // А..Я in alphabetical order, the key each sits on.
  static const int kKeys[32] = {
      'F', kVkComma, 'D', 'U', 'L', 'T', kVkSemicolon, 'P',           // А Б В Г Д Е Ж З
      'B', 'Q', 'R', 'K', 'V', 'Y', 'J', 'G',                          // И Й К Л М Н О П
      'H', 'C', 'N', 'E', 'A', kVkBracketLeft, 'W', 'X',               // Р С Т У Ф Х Ц Ч
      'I', 'O', kVkBracketRight, 'S', 'M', kVkQuote, kVkPeriod, 'Z'};  // Ш Щ Ъ Ы Ь Э Ю Я
  // Capitals and small letters share one table. For example, 0x0419 (Й) gives kKeys[9] = 'Q' and
  // 0x0431 (б) gives kKeys[1] = kVkComma.
  if (key >= 0x0410 && key <= 0x042F) return kKeys[key - 0x0410];
  if (key >= 0x0430 && key <= 0x044F) return kKeys[key - 0x0430];
  // Ё lies outside both contiguous ranges and is checked separately.
  if (key == 0x0401 || key == 0x0451) return kVkBackquote;  // Ё
  return 0;
}

int VirtualKeyForNamedKey(int key, bool keypad) {
  // F1..F24 are numbered from 1 for FunctionKey, so F1 gives FunctionKey(1).
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return FunctionKey(key - Qt::Key_F1 + 1);
  // Keypad digits and operators map to 96..111 only when the event carries KeypadModifier. For
  // example, keypad 7 gives 103, and both keypad period and comma give 110. Without the modifier
  // the same Qt keys fall through to the main-block lookups.
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period: case Qt::Key_Comma: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  switch (key) {
    case Qt::Key_Backspace: return kVkBackspace;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkEnter;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kVkAlt;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPageUp;
    case Qt::Key_PageDown: return kVkPageDown;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
  }
}

// Digits, capitals and the two punctuation code ranges count as main-block keys; CharacterFor uses
// this to decide whether the event's text may type.
bool IsMainBlockKey(int vk) {
  return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') ||
         (vk >= kVkSemicolon && vk <= kVkBackquote) ||
         (vk >= kVkBracketLeft && vk <= kVkQuote);
}

}  // namespace

KeyEventInput InputFromEvent(const QKeyEvent& event) {
  KeyEventInput input;
  input.qtKey = event.key();
  input.modifiers = event.modifiers();
  input.text = event.text();
  // The platform check runs once, on the first call, and a QGuiApplication must already exist at
  // that point. Off xcb, x11KeyCode stays 0.
  static const bool xcb = QGuiApplication::platformName() == QLatin1String("xcb");
  if (xcb) input.x11KeyCode = event.nativeScanCode();
  return input;
}

// Each of Shift, Ctrl and Alt is added at most once; any other modifier, such as Keypad, adds
// nothing.
int ModifierSum(Qt::KeyboardModifiers modifiers) {
  int sum = 0;
  if (modifiers & Qt::ShiftModifier) sum += kShift;
  if (modifiers & Qt::ControlModifier) sum += kCtrl;
  if (modifiers & Qt::AltModifier) sum += kAlt;
  return sum;
}

int VirtualKeyFor(const KeyEventInput& input) {
  const int key = input.qtKey;
  const bool keypad = input.modifiers & Qt::KeypadModifier;
  // Named keys come first, so keypad digits and function keys are never taken for main-row keys.
  if (int vk = VirtualKeyForNamedKey(key, keypad)) return vk;
  // Latin letters follow the layout, as Windows numbers them.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
  // Other keys of the main block by position: the digit row gives its digit whatever Shift
  // or the layout puts on it, a Cyrillic letter gives the key it sits on.
  if (int vk = VirtualKeyForX11Code(input.x11KeyCode)) return vk;
  // The Qt digit is used only when the position lookup gave nothing, i.e. off xcb or for a code it
  // does not know.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  if (int vk = VirtualKeyForPunctuation(key)) return vk;
  if (int vk = VirtualKeyForCyrillic(key)) return vk;
  return 0;
}

std::optional<int> CharacterFor(const KeyEventInput& input, int virtualKey, int shift) {
  const bool ctrl = shift & kCtrl;
  const bool alt = shift & kAlt;
  // Alt alone types nothing and Ctrl alone goes to ControlCharacterFor. With neither, the five
  // keys below give fixed codes whatever the event text; Ctrl+Alt skips both branches.
  if (alt && !ctrl) return std::nullopt;
  if (ctrl && !alt) return ControlCharacterFor(virtualKey, shift);
  if (!ctrl) {
    switch (virtualKey) {
      case kVkEnter: return 13;
      case kVkBackspace: return 8;
      case kVkEscape: return 27;
      case kVkTab: return 9;
      case kVkSpace: return 32;
      default: break;
    }
  }
  // What is left types the event's text; Ctrl+Alt stands for AltGr here.
  const bool typingKey = IsMainBlockKey(virtualKey) || (virtualKey >= 96 && virtualKey <= 111) ||
                         virtualKey == 0;
  if (!typingKey) return std::nullopt;
  const QList<uint> codePoints = input.text.toUcs4();
  // Empty text, or text of more than one code point, types nothing.
  if (codePoints.size() != 1) return std::nullopt;
  const char32_t cp = codePoints.front();
  // Control characters and DEL from the text are dropped; those reach the editor only through the
  // branches above.
  if (cp < 32 || cp == 127) return std::nullopt;
  const int win = CodePointToWin1251(cp);
  // A character with no Win1251 code (a negative result) types nothing.
  if (win < 0) return std::nullopt;
  return win;
}

TranslatedKey Translate(const KeyEventInput& input) {
  TranslatedKey out;
  out.virtualKey = VirtualKeyFor(input);
  out.shift = ModifierSum(input.modifiers);
  // The virtual key and the sum must be known before the character, which depends on both.
  out.character = CharacterFor(input, out.virtualKey, out.shift);
  return out;
}

int QtKeyForVirtualKey(int vk) {
  // Digits and capital letters have the same value as virtual keys and as Qt keys.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (const int n = FunctionKeyNumber(vk)) return Qt::Key_F1 + n - 1;
  switch (vk) {
    case kVkBackspace: return Qt::Key_Backspace;
    case kVkTab: return Qt::Key_Tab;
    case kVkEnter: return Qt::Key_Return;
    case kVkEscape: return Qt::Key_Escape;
    case kVkSpace: return Qt::Key_Space;
    case kVkPageUp: return Qt::Key_PageUp;
    case kVkPageDown: return Qt::Key_PageDown;
    case kVkEnd: return Qt::Key_End;
    case kVkHome: return Qt::Key_Home;
    case kVkLeft: return Qt::Key_Left;
    case kVkUp: return Qt::Key_Up;
    case kVkRight: return Qt::Key_Right;
    case kVkDown: return Qt::Key_Down;
    case kVkInsert: return Qt::Key_Insert;
    case kVkDelete: return Qt::Key_Delete;
    case kVkSemicolon: return Qt::Key_Semicolon;
    // kVkPlus gives the unshifted '=' key; Shift, if wanted, comes from the key name's modifiers.
    case kVkPlus: return Qt::Key_Equal;
    case kVkComma: return Qt::Key_Comma;
    case kVkMinus: return Qt::Key_Minus;
    case kVkPeriod: return Qt::Key_Period;
    case kVkSlash: return Qt::Key_Slash;
    case kVkBackquote: return Qt::Key_QuoteLeft;
    case kVkBracketLeft: return Qt::Key_BracketLeft;
    case kVkBackslash: return Qt::Key_Backslash;
    case kVkBracketRight: return Qt::Key_BracketRight;
    case kVkQuote: return Qt::Key_Apostrophe;
    default: return 0;
  }
}

QKeySequence SequenceForKeyName(const std::string& name) {
  // An empty name gives an empty sequence, and BuildMenus then sets no shortcut.
  if (name.empty()) return {};
  if (auto stroke = ParseKeyName(name)) {
    if (int key = QtKeyForVirtualKey(stroke->virtualKey)) {
      Qt::KeyboardModifiers mods;
      if (stroke->shift & kShift) mods |= Qt::ShiftModifier;
      if (stroke->shift & kCtrl) mods |= Qt::ControlModifier;
      if (stroke->shift & kAlt) mods |= Qt::AltModifier;
      return QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key)));
    }
  }
  // Names that ParseKeyName does not accept, or whose key has no Qt counterpart, are left to Qt's
  // portable-text parser.
  return QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
}

}  // namespace kaldor::app
