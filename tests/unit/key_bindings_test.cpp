// The one table of key bindings: every chord written once, in the form users read, and every
// menu item it names is a menu item whose shortcut it then is.
#include "core/key_bindings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "texts/menu_table.h"

namespace kaldor {
namespace {

// Each table entry's chord must parse back to the very stroke stored beside it, no two entries may
// share a stroke, and looking up that stroke must return the address of the entry itself, so every
// stroke resolves to exactly one row of the table.
TEST(KeyBindings, EveryChordIsWrittenOnceAsUsersWriteIt) {
  std::set<std::pair<int, int>> strokes;
  for (const KeyBinding& b : KeyBindings()) {
    const std::optional<KeyStroke> stroke = ParseKeyName(b.chord);
    ASSERT_TRUE(stroke.has_value()) << b.chord;
    EXPECT_EQ(stroke->virtualKey, b.stroke.virtualKey) << b.chord;
    EXPECT_EQ(stroke->shift, b.stroke.shift) << b.chord;
    EXPECT_TRUE(strokes.insert({stroke->virtualKey, stroke->shift}).second) << b.chord << " is bound twice";
    EXPECT_EQ(FindKeyBinding(*stroke), &b) << b.chord;
  }
}

TEST(KeyBindings, MenuItemsTakeTheirShortcutsFromTheTable) {
  std::set<std::string> named;
  for (const KeyBinding& b : KeyBindings()) {
    // Entries with no menu item are key-only bindings and are not checked against the menu.
    if (b.menuItem.empty()) continue;
    const MenuEntry* entry = FindMenuEntry(std::string(b.menuItem));
    ASSERT_NE(entry, nullptr) << b.menuItem << " is no menu item";
    EXPECT_EQ(entry->shortcut, b.chord) << b.menuItem;
    EXPECT_TRUE(named.insert(std::string(b.menuItem)).second) << b.menuItem << " has two shortcuts";
  }
  // The reverse check: a menu entry that shows a shortcut no table entry names fails, so a
  // shortcut cannot live in the menu alone.
  for (const MenuEntry& entry : MenuEntries()) {
    if (entry.shortcut.empty()) continue;
    EXPECT_EQ(named.count(entry.name), 1u) << entry.name << " has a shortcut the table does not give";
  }
}

TEST(KeyBindings, ChordsWithoutABindingFindNone) {
  for (const char* chord : {"Alt+F2", "Ctrl+Shift+PgUp", "A", "Ctrl+Y", "Tab", "Ctrl+Backspace", "Esc"}) {
    const std::optional<KeyStroke> stroke = ParseKeyName(chord);
    ASSERT_TRUE(stroke.has_value()) << chord;
    EXPECT_EQ(FindKeyBinding(*stroke), nullptr) << chord;
  }
  // A zero stroke and F4 with a shift value of 8 must also find no binding.
  EXPECT_EQ(FindKeyBinding(KeyStroke{0, 0}), nullptr);
  EXPECT_EQ(FindKeyBinding(KeyStroke{kVkF4, 8}), nullptr);
}

}  // namespace
}  // namespace kaldor
