// The one table of key bindings: each key chord with the command the text area's key input
// runs for it and the menu item whose shortcut it is. Read by the window's key input
// (Editor::KeyDown), by the menus (texts/menu_table.cpp takes each item's shortcut from here),
// by the Qt front end and by the script runner's router, which, like the window system, gives
// a chord to its menu item first while that item is enabled.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/command_codes.h"
#include "core/keys.h"

namespace kaldor {

struct KeyBinding {
  std::string_view chord;  // as users write it: "Ctrl+Shift+F3"
  // What the key input runs for the chord when no menu item takes it. Cmd::None: nothing (the
  // character the stroke types, if any, comes as a key press: Ctrl+Q is character 17).
  Cmd command = Cmd::None;
  CmdKind kind = CmdKind::Extended;
  std::string_view menuItem = {};  // the menu item whose shortcut the chord is; "" none
  KeyStroke stroke = {};           // the chord parsed (filled when the table is read)
};

// Every binding, in the table's order.
std::span<const KeyBinding> KeyBindings();
// The binding of this chord, or nullptr when the chord has none.
const KeyBinding* FindKeyBinding(KeyStroke stroke);
// The chord that is this menu item's shortcut ("" when it has none).
std::string_view ShortcutOfMenuItem(std::string_view menuItem);

}  // namespace kaldor
