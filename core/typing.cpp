// Typed characters: the built-in keyboards, insert and overwrite, and the wrap of a line that
// grows past the line length.
#include <algorithm>
#include <array>

#include "core/edit_scope.h"
#include "core/editing_commands.h"
#include "core/editor.h"
#include "core/keyboards.h"

namespace kaldor {
namespace editing {

namespace {

// Built-in Russian keyboard: Dos866 code for each typed code 32..127.
constexpr std::array<unsigned char, 96> kRusLayout = {
    32,  33,  157, 252, 59,  37,  63,  237, 40,  41,  42,  43,  161, 45,  238, 46,   // 32..47
    48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  134, 166, 129, 61,  158, 44,   // 48..63
    34,  148, 136, 145, 130, 147, 128, 143, 144, 152, 142, 139, 132, 156, 146, 153,  // 64..79
    135, 137, 138, 155, 133, 131, 140, 150, 151, 141, 159, 229, 92,  234, 58,  95,   // 80..95
    241, 228, 168, 225, 162, 227, 160, 175, 224, 232, 174, 171, 164, 236, 226, 233,  // 96..111
    167, 169, 170, 235, 165, 163, 172, 230, 231, 173, 239, 149, 47,  154, 240, 127,  // 112..127
};

// Built-in pseudographic keyboard: Dos866 code for each typed code 64..127.
constexpr std::array<unsigned char, 64> kGraLayout = {
    248, 204, 207, 188, 185, 187, 198, 216, 181, 220, 223, 254, 253, 252, 190, 221,  // 64..79
    222, 201, 213, 206, 209, 219, 212, 203, 202, 184, 200, 123, 249, 125, 94,  95,   // 80..95
    241, 195, 208, 217, 180, 191, 199, 215, 182, 196, 176, 177, 178, 251, 189, 186,  // 96..111
    205, 218, 214, 197, 210, 179, 211, 194, 193, 183, 192, 91,  250, 93,  240, 127,  // 112..127
};

// Ё and ё in Win1251 (outside the block of the other letters) and in Dos866.
constexpr int kWinCapitalYo = 168;
constexpr int kWinSmallYo = 184;
constexpr int kDosCapitalYo = 240;
constexpr int kDosSmallYo = 241;
// № in Win1251 and in Dos866; on the Russian keyboard it sits on Shift+3, over #.
constexpr int kWinNumero = 185;
constexpr int kDosNumero = 252;

// Dos866 codes of the 64 Cyrillic letters in Win1251 order (Win1251 192..255).
constexpr unsigned char LetterCode(int win) {
  return static_cast<unsigned char>(win < 240 ? win - 64 : win - 16);
}

// For each of the 64 letters (Win1251 order), the Latin key that types it on the Russian
// keyboard: the inverse of kRusLayout on the letters.
std::array<unsigned char, 64> BuildKeyUnderLetter() {
  std::array<unsigned char, 64> keys{};
  for (int i = 0; i < 64; ++i) {
    unsigned char letter = LetterCode(192 + i);
    for (int typed = 32; typed < 128; ++typed) {
      if (kRusLayout[static_cast<size_t>(typed - 32)] == letter) {
        keys[static_cast<size_t>(i)] = static_cast<unsigned char>(typed);
        break;
      }
    }
  }
  return keys;
}

const std::array<unsigned char, 64>& KeyUnderLetter() {
  static const std::array<unsigned char, 64> keys = BuildKeyUnderLetter();
  return keys;
}

}  // namespace

void ToggleInsert(Editor& e) { e.state.InsertMode = !e.state.InsertMode; }

void ChooseKeyboard(Editor& e, int keyboard) {
  if (e.settings.BuiltInKeyboard) e.state.Keyboard = keyboard;
}

std::string TypedText(int c, bool builtInKeyboard, int keyboard) {
  std::string key(1, static_cast<char>(c));
  if (c == 9) return std::string(5, ' ');  // Tab types exactly five characters
  if (builtInKeyboard) {
    // A key of the system's Russian layout types the Latin key under it.
    if (c >= 192) return std::string(1, static_cast<char>(KeyUnderLetter()[static_cast<size_t>(c - 192)]));
    // Ё and ё lie outside the Win1251 letter range; on the Russian keyboard they sit on ~ and `;
    // № sits on Shift+3, over #.
    if (c == kWinCapitalYo || c == kWinSmallYo) return c == kWinCapitalYo ? "~" : "`";
    if (c == kWinNumero) return "#";
    if (c >= 32 && c <= 126) {
      if (keyboard == kKeyboardRussian) return std::string(1, static_cast<char>(kRusLayout[static_cast<size_t>(c - 32)]));
      if (keyboard == kKeyboardGraphic && c >= 64)
        return std::string(1, static_cast<char>(kGraLayout[static_cast<size_t>(c - 64)]));
    }
    return key;
  }
  if (c >= 192) return std::string(1, static_cast<char>(LetterCode(c)));
  if (c == kWinCapitalYo || c == kWinSmallYo)
    return std::string(1, static_cast<char>(c == kWinCapitalYo ? kDosCapitalYo : kDosSmallYo));
  if (c == kWinNumero) return std::string(1, static_cast<char>(kDosNumero));
  return key;
}

void TypeCharacter(Editor& e, const CommandInput& input) {
  e.state.LastDirection = 0;
  TypeText(e, TypedText(input.code & 0xFF, e.settings.BuiltInKeyboard, e.state.Keyboard));
}

namespace {

// The joined line is longer than the line length: it wraps at its last space at or before
// MaxLineLen + 1, the rest opening a new line below; the cursor follows the typed text.
void WrapTypedLine(Editor& e, const std::string& joined, int keyLength) {
  const int n = e.AbsLine();
  const int p = e.AbsCol();
  size_t searchFrom = std::min(joined.size(), static_cast<size_t>(e.settings.MaxLineLen + 1)) - 1;
  size_t space = joined.rfind(' ', searchFrom);
  if (space == std::string::npos) {
    e.Beep();
    return;
  }
  const int b = static_cast<int>(space) + 1;
  const int pieceLength = static_cast<int>(joined.size()) - b;
  if (pieceLength > e.settings.MaxLineLen || n >= e.Lines.MaxLines()) {
    e.Beep();
    return;
  }
  e.SetCurrentLine(joined.substr(0, static_cast<size_t>(b - 1)));
  e.Lines.InsertBlankLine(n);
  e.Lines.WriteLine(n + 1, joined.substr(static_cast<size_t>(b)));
  // The cursor follows the end of the typed text: onto the new line when that end moved there
  // (a text of several characters, such as the date, may end there though it began above).
  if (p - 1 + keyLength >= b) {
    ++e.state.CursorRow;
    e.state.CursorCol = p - b;
    e.RenewLineOnEntry();
    if (e.state.CursorCol >= e.state.Cols) {
      e.state.ColOffset = e.state.Cols;
      e.state.CursorCol -= e.state.Cols;
    } else {
      e.state.ColOffset = 0;
    }
  }
  e.state.CursorCol += keyLength;
}

}  // namespace

void TypeText(Editor& e, std::string_view text) {
  const std::string key(text);
  const int keyLength = static_cast<int>(key.size());
  const int p = e.AbsCol();
  const std::string line = e.CurrentLine();
  EditScope scope(e, EditScope::Snapshot::CurrentLine);

  if (e.state.InsertMode) {
    std::string rest = p <= static_cast<int>(line.size()) ? line.substr(static_cast<size_t>(p - 1)) : "";
    std::string joined = PadTo(line, p - 1) + key + std::string(RTrim(rest));
    scope.MarkModified();
    if (static_cast<int>(joined.size()) > e.settings.MaxLineLen) {
      WrapTypedLine(e, joined, keyLength);
      return;
    }
    e.SetCurrentLine(joined);
    e.state.CursorCol += keyLength;
    scope.RedrawRow();
    return;
  }

  // Overwrite mode.
  if (p > e.settings.MaxLineLen) {
    e.Beep();
    return;
  }
  // Flexible tables: typed onto a table border, the text widens the table instead of
  // overwriting the border (the step may beep and leave the ordinary overwrite to go on).
  const auto widen = e.commands().Steps().overwriteTyping;
  if (e.settings.FlexibleTables && widen != nullptr && widen(e, key)) {
    scope.MarkChanged();
    return;
  }
  std::string replaced = PadTo(line, p - 1) + key;
  if (static_cast<int>(line.size()) > p - 1 + keyLength) {
    replaced += line.substr(static_cast<size_t>(p - 1 + keyLength));
  }
  e.SetCurrentLine(replaced);
  e.RedrawRow();
  e.state.CursorCol += keyLength;
  scope.MarkChanged();  // an overwrite always redraws the whole area
}

}  // namespace editing


// The built-in keyboards' tables, read by the keyboard picture (core/keyboards.h).
unsigned char BuiltInKeyboardChar(int keyboard, unsigned char typed) {
  if (typed < 32 || typed > 127) return typed;
  if (keyboard == kKeyboardRussian) return editing::kRusLayout[static_cast<size_t>(typed - 32)];
  if (keyboard == kKeyboardGraphic && typed >= 64) return editing::kGraLayout[static_cast<size_t>(typed - 64)];
  return typed;
}
}  // namespace kaldor
