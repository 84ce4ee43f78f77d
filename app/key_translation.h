// Turns Qt key events into what the editor's key handling expects: the Windows virtual-key code
// with the modifier sum (1 Shift, 2 Ctrl, 4 Alt) for KeyDown, and the character Windows would
// deliver afterwards for KeyPress (Win1251 for letters, control characters for Ctrl+letter).
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QString>
#include <optional>
#include <string>

namespace kaldor::app {

struct KeyEventInput {
  int qtKey = 0;
  Qt::KeyboardModifiers modifiers;
  QString text;
  // X11 key code (evdev scan code + 8) when the event comes from the xcb platform, else 0.
  quint32 x11KeyCode = 0;
};

struct TranslatedKey {
  int virtualKey = 0;  // 0 when the key has no Windows counterpart
  int shift = 0;       // 1 Shift, 2 Ctrl, 4 Alt, summed
  std::optional<int> character;  // what KeyPress receives after KeyDown, if anything
};

// The fields of a real event; the X11 key code is taken only on the xcb platform.
KeyEventInput InputFromEvent(const QKeyEvent& event);

// Virtual-key code for a key: physical position first (X11 key code of the letter, digit and
// punctuation keys), then the Qt key (Latin letters, digits, named keys, US punctuation and
// its shifted forms, Cyrillic letters by their place on the Russian layout).
int VirtualKeyFor(const KeyEventInput& input);
int ModifierSum(Qt::KeyboardModifiers modifiers);

// The character the stroke types, as Windows sends it after the key-down.
std::optional<int> CharacterFor(const KeyEventInput& input, int virtualKey, int shift);

TranslatedKey Translate(const KeyEventInput& input);

// The Qt key of a virtual-key code (0 when there is none).
int QtKeyForVirtualKey(int virtualKey);
// The key sequence of a key name as the menu table writes it ("Ctrl+Shift+F3",
// "Alt+Backspace"); empty when the name is empty or unknown.
QKeySequence SequenceForKeyName(const std::string& name);

}  // namespace kaldor::app
