// The three built-in keyboards as tables: the Dos866 character each produces for a typed
// Latin key (codes 32..127). The keyboard picture is drawn from these, so it shows what
// typing does.
#pragma once

namespace kaldor {

// The Dos866 code the keyboard (kKeyboardLatin, kKeyboardRussian, kKeyboardGraphic) types for
// the typed code 32..127; other codes come back unchanged.
unsigned char BuiltInKeyboardChar(int keyboard, unsigned char typed);

}  // namespace kaldor
