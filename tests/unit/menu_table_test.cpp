#include "texts/menu_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/keys.h"
#include "texts/messages.h"

namespace kaldor {
namespace {

TEST(MenuTable, NamesAndShortcutsAreUnique) {
  std::set<std::string> names, shortcuts;
  for (const auto& e : MenuEntries()) {
    if (e.separator()) continue;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    if (e.shortcut.empty()) continue;
    auto stroke = ParseKeyName(e.shortcut);
    ASSERT_TRUE(stroke.has_value()) << e.shortcut;
    EXPECT_TRUE(shortcuts.insert(KeyName(*stroke)).second) << e.shortcut;
  }
}

TEST(MenuTable, TopLevelMenusInOrder) {
  std::vector<std::string> menus;
  for (const auto& e : MenuEntries()) {
    if (e.topLevel) menus.push_back(e.caption);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"Файл", "Правка", "Перекодировки", "Поиск",
                                             "Форматирование", "Операции", "Интерфейс", "Помощь"}));
}

struct ShortcutCase {
  const char* key;
  const char* item;
  int code;
};

class MenuShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(MenuShortcut, KeyFindsItsItemAndCode) {
  auto stroke = ParseKeyName(GetParam().key);
  ASSERT_TRUE(stroke.has_value());
  const MenuEntry* entry = FindMenuShortcut(stroke->virtualKey, stroke->shift);
  ASSERT_NE(entry, nullptr) << GetParam().key;
  EXPECT_EQ(entry->name, GetParam().item);
  EXPECT_EQ(entry->code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuShortcut,
    ::testing::Values(ShortcutCase{"Ctrl+M", "mnuSUMBLO", 50}, ShortcutCase{"Ctrl+J", "mnuSREBLO", 36},
                      ShortcutCase{"F3", "mnuLOADDOS", 61}, ShortcutCase{"Ctrl+Shift+F3", "mnuLOADWIN", 106},
                      ShortcutCase{"Alt+Backspace", "mnuEDITOTMENA", 14},
                      ShortcutCase{"Ctrl+Ins", "mnuEDITCOPY", 146}, ShortcutCase{"Shift+Del", "mnuEDITCUT", 189},
                      ShortcutCase{"Ctrl+V", "mnuDOSWIN", 17}, ShortcutCase{"Ctrl+I", "mnuWINKOI", 23},
                      ShortcutCase{"F1", "mnuHELPMAIN", 0}, ShortcutCase{"Ctrl+Shift+F9", "mnuVREMA", 112},
                      ShortcutCase{"F11", "mnuDLISTRO", 133}, ShortcutCase{"Shift+F5", "mnuOKNOSRED", 88}));

TEST(MenuTable, KeysShownInTheCaptionAreNotShortcuts) {
  // These items show their key in the caption; the key itself reaches the text area.
  for (const char* key : {"Alt+0", "Ctrl+Backspace", "Ctrl+Del", "Alt+Del", "Ctrl+Y", "Ctrl+W", "Enter"}) {
    auto stroke = ParseKeyName(key);
    ASSERT_TRUE(stroke.has_value()) << key;
    EXPECT_EQ(FindMenuShortcut(stroke->virtualKey, stroke->shift), nullptr) << key;
  }
  EXPECT_EQ(FindMenuEntry("mnuEXIT")->caption, "Выход                        ( Alt+F4 )");
  EXPECT_EQ(FindMenuEntry("mnuEDITUNDO")->caption, "Отменить изменение           ( Ctrl+BkSp )");
}

TEST(MenuTable, RecentFileItems) {
  for (int i = 1; i <= 16; ++i) {
    const MenuEntry* e = FindMenuEntry(RecentItemName(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent, "mnuLAST");
    EXPECT_EQ(e->code, 230 + i);
  }
}

TEST(MessageTable, CyrillicAndLatinTexts) {
  MessageTable table;
  table.Fill(kCyrillic);
  EXPECT_EQ(table.Text(10), "Строка не найдена");
  EXPECT_EQ(table.Text(2), "Записать изменения?");
  EXPECT_EQ(table.Text(64), "Слишком длинная строка");
  for (int k : {-1, 0, 1, 66, 99, 100}) EXPECT_EQ(table.Text(k), "") << k;
  table.Fill(kLatin);
  EXPECT_EQ(table.Text(10), "Stroka ne naidena");
  EXPECT_EQ(table.Text(34), "Zamena stroki");
  EXPECT_EQ(table.Text(31), "Poisk vpered");
  table.Fill(kCyrillic);
  EXPECT_EQ(table.Text(34), "Замена строки");
}

}  // namespace
}  // namespace kaldor
