/*
 * Checks the menu table and the message table against fixed expectations. The menu tests read the
 * entries from MenuEntries() and look them up in three ways: by item name with FindMenuEntry, by
 * parsed key stroke with FindMenuShortcut, and by recent-file index with RecentItemName. A
 * separate test fills one MessageTable with each alphabet in turn to show that a later Fill
 * replaces the earlier texts.
 */
#include "texts/menu_table.h"

#include <gtest/gtest.h>

#include <set>

#include "core/keys.h"
#include "core/messages.h"

namespace kaldor {
namespace {

TEST(MenuTable, NamesAndShortcutsAreUnique) {
  std::set<std::string> names, shortcuts;
  for (const auto& e : MenuEntries()) {
    // Separator rows are skipped, so their names are not checked for uniqueness.
    if (e.separator()) continue;
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    if (e.shortcut.empty()) continue;
    // Shortcuts are compared by KeyName of the parsed stroke, not by the raw text, so two
    // spellings that parse to the same stroke would collide.
    auto stroke = ParseKeyName(e.shortcut);
    ASSERT_TRUE(stroke.has_value()) << e.shortcut;
    EXPECT_TRUE(shortcuts.insert(KeyName(*stroke)).second) << e.shortcut;
  }
}

TEST(MenuTable, TopLevelMenusInOrder) {
  std::vector<std::string> menus;
  for (const auto& e : MenuEntries()) {
    // Only entries flagged topLevel are kept, in table order, so the expected list checks both
    // which menus exist and their order.
    if (e.topLevel) menus.push_back(e.caption);
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"Файл", "Правка", "Перекодировки", "Поиск",
                                             "Форматирование", "Операции", "Интерфейс", "Помощь"}));
}

struct ShortcutCase {
  const char* key;
  const char* item;
  Cmd code;
};

class MenuShortcut : public ::testing::TestWithParam<ShortcutCase> {};

TEST_P(MenuShortcut, KeyFindsItsItemAndCode) {
  auto stroke = ParseKeyName(GetParam().key);
  ASSERT_TRUE(stroke.has_value());
  // The lookup goes by virtual key and modifier set, the same pair the key router has, not by the
  // shortcut text.
  const MenuEntry* entry = FindMenuShortcut(stroke->virtualKey, stroke->shift);
  ASSERT_NE(entry, nullptr) << GetParam().key;
  EXPECT_EQ(entry->name, GetParam().item);
  // A shortcut can name an item whose code is Cmd::None, as the F1 case shows.
  EXPECT_EQ(entry->code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuShortcut,
    ::testing::Values(ShortcutCase{"Ctrl+M", "mnuSUMBLO", Cmd::SumBlock}, ShortcutCase{"Ctrl+J", "mnuSREBLO", Cmd::AverageBlock},
                      ShortcutCase{"F3", "mnuLOADDOS", Cmd::LoadAsIs}, ShortcutCase{"Ctrl+Shift+F3", "mnuLOADWIN", Cmd::LoadVariants},
                      ShortcutCase{"Alt+Backspace", "mnuEDITOTMENA", Cmd::RestoreLine},
                      ShortcutCase{"Ctrl+Ins", "mnuEDITCOPY", Cmd::CopyBlock}, ShortcutCase{"Shift+Del", "mnuEDITCUT", Cmd::CutBlock},
                      ShortcutCase{"Ctrl+V", "mnuDOSWIN", Cmd::RecodeDosToWin}, ShortcutCase{"Ctrl+I", "mnuWINKOI", Cmd::RecodeWinToKoi},
                      ShortcutCase{"F1", "mnuHELPMAIN", Cmd::None}, ShortcutCase{"Ctrl+Shift+F9", "mnuVREMA", Cmd::InsertDateTime},
                      ShortcutCase{"F11", "mnuDLISTRO", Cmd::ChangeLineLength}, ShortcutCase{"Shift+F5", "mnuOKNOSRED", Cmd::RestoreWindow}));

TEST(MenuTable, KeysShownInTheCaptionAreNotShortcuts) {
  // These items show their key in the caption; the key itself reaches the text area.
  for (const char* key : {"Alt+0", "Ctrl+Backspace", "Ctrl+Del", "Alt+Del", "Ctrl+Y", "Ctrl+W", "Enter"}) {
    auto stroke = ParseKeyName(key);
    ASSERT_TRUE(stroke.has_value()) << key;
    EXPECT_EQ(FindMenuShortcut(stroke->virtualKey, stroke->shift), nullptr) << key;
  }
  // The key in these captions is plain caption text; it gives the item no shortcut.
  EXPECT_EQ(FindMenuEntry("mnuEXIT")->caption, "Выход                        ( Alt+F4 )");
  EXPECT_EQ(FindMenuEntry("mnuEDITUNDO")->caption, "Отменить изменение           ( Ctrl+BkSp )");
}

TEST(MenuTable, RecentFileItems) {
  for (int i = 1; i <= 16; ++i) {
    const MenuEntry* e = FindMenuEntry(RecentItemName(i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parent, "mnuLAST");
    EXPECT_EQ(e->code, Nth(Cmd::OpenRecent1, i));
    // The numeric codes run on from OpenRecent1, for example i = 1 gives 231 and i = 16 gives 246.
    EXPECT_EQ(CodeOf(e->code), 230 + i);
  }
}

TEST(MessageTable, CyrillicAndLatinTexts) {
  MessageTable table;
  table.Fill(kCyrillic);
  EXPECT_EQ(table.Text(10), "Строка не найдена");
  EXPECT_EQ(table.Text(2), "Записать изменения?");
  EXPECT_EQ(table.Text(64), "Слишком длинная строка");
  // Text gives an empty string for these indices, both for the ones outside the table and for 0
  // and 1.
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
