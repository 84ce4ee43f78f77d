// The main window's menu bar as data: order, captions, shortcuts and command codes. The Qt
// front end builds its menus from it; the script runner routes shortcuts through it the same
// way the window system does. The shortcuts come from the key bindings (core/key_bindings.h).
#pragma once

#include <string>
#include <vector>

#include "core/command_codes.h"

namespace kaldor {

struct MenuEntry {
  std::string name;      // object name, from core/object_names.h; empty for a separator
  std::string parent;    // top-level menu name, or the recent files' submenu
  std::string caption;   // Cyrillic caption
  std::string shortcut;  // e.g. "Ctrl+Shift+F3", from the key bindings; empty when the item has none
  Cmd code = Cmd::None;  // command code run through the processor; None = direct item
  CmdKind kind = CmdKind::Extended;  // Undo change is a one-character key
  bool topLevel = false;      // a menu of the menu bar
  bool submenu = false;       // a menu inside a menu (the recent files); its items name it as parent
  bool separator() const { return name.empty(); }
};

// Every menu and item in display order (top-level menus first among their items).
const std::vector<MenuEntry>& MenuEntries();
// The entry with this object name, or nullptr.
const MenuEntry* FindMenuEntry(const std::string& name);
// The entry whose shortcut is this key (virtual-key code and modifier sum), or nullptr.
const MenuEntry* FindMenuShortcut(int virtualKey, int shift);

// Object name of recent-file item i (1..16), as the menu shows it.
std::string RecentItemName(int index);

}  // namespace kaldor
