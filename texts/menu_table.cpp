/*
 * Builds the whole menu with its Cyrillic captions as one flat vector of MenuEntry, and finds
 * entries in it by name or by keystroke. Each menu and item records its parent by name instead of
 * by nesting, so the order of the push_back calls is the order in which entries appear within each
 * menu. The vector is built once, on the first call to MenuEntries, and is never changed
 * afterwards, so the pointers and references the lookups return stay valid for the rest of the
 * run. The shortcut text stored with each item and the keystroke lookup both come from the key
 * bindings.
 */
#include "texts/menu_table.h"

#include "core/key_bindings.h"
#include "core/object_names.h"

namespace kaldor {

namespace menu = object_names::menu;

namespace {

// Makes a top-level menu: it sets name and caption and marks it topLevel, and leaves every other
// field, parent included, at its default. BuildMenu also uses it for the recent-files submenu and
// then overrides the fields that differ.
MenuEntry Menu(const char* name, const char* caption) {
  MenuEntry e;
  e.name = name;
  e.caption = caption;
  e.topLevel = true;
  return e;
}

// An item; its shortcut is the chord the key bindings give it (core/key_bindings.cpp).
MenuEntry Item(const char* parent, const char* name, const char* caption, Cmd code) {
  MenuEntry e;
  e.parent = parent;
  e.name = name;
  e.caption = caption;
  // The shortcut is looked up with the name passed in. The recent-file items pass an empty name
  // here and get their real name only after Item returns.
  e.shortcut = std::string(ShortcutOfMenuItem(name));
  // Items that carry no command code of their own pass Cmd::None.
  e.code = code;
  return e;
}

// A separator sets only its parent and keeps its default name, caption, shortcut and command.
MenuEntry Separator(const char* parent) {
  MenuEntry e;
  e.parent = parent;
  return e;
}

// Appends the menus in their order on the menu bar, each followed by its items and separators. The
// Latin caption table lists these names in matching order.
std::vector<MenuEntry> BuildMenu() {
  std::vector<MenuEntry> m;
  m.push_back(Menu(menu::kFileMenu, "Файл"));
  m.push_back(Item(menu::kFileMenu, menu::kNewText, "Создать новый", Cmd::NewText));
  m.push_back(Separator(menu::kFileMenu));
  m.push_back(Item(menu::kFileMenu, menu::kLoadAsIs, "Загрузить текст как есть", Cmd::LoadAsIs));
  m.push_back(Item(menu::kFileMenu, menu::kLoadEncrypted, "Загрузить шифрованный", Cmd::LoadEncrypted));
  m.push_back(Item(menu::kFileMenu, menu::kLoadStrong, "Загрузить зашифрованный (надёжно)", Cmd::None));
  m.push_back(Item(menu::kFileMenu, menu::kLoadUnicode, "Загрузить Unicode", Cmd::LoadUnicode));
  m.push_back(Item(menu::kFileMenu, menu::kLoadVariants, "Загрузить с вариантами", Cmd::LoadVariants));
  // The recent-files submenu starts out as a top-level menu from Menu and is then turned into a
  // submenu of the File menu.
  m.push_back(Menu(menu::kRecentMenu, "Открыть последний"));
  m.back().parent = menu::kFileMenu;
  // All three overrides are needed; without them the entry would still be marked top-level, with
  // no parent and no submenu flag.
  m.back().topLevel = false;
  m.back().submenu = true;
  // Sixteen recent-file items for indices 1 through 16. Each gets an empty caption here and its
  // name from RecentItemName, and takes its command from Nth with the same 1-based index.
  for (int i = 1; i <= 16; ++i) {
    MenuEntry e = Item(menu::kRecentMenu, "", "", Nth(Cmd::OpenRecent1, i));
    // The name is set after Item returns, so the shortcut for this entry was looked up with an
    // empty name.
    e.name = RecentItemName(i);
    m.push_back(e);
  }
  // The key name is part of the caption text itself, padded with spaces; the Latin caption table
  // repeats the same padding.
  m.push_back(Item(menu::kFileMenu, menu::kAddToGroup, "Добавить окно          ( Alt+0 )", Cmd::AddToGroup));
  m.push_back(Separator(menu::kFileMenu));
  m.push_back(Item(menu::kFileMenu, menu::kSaveAsIs, "Сохранить текст как есть", Cmd::SaveAsIs));
  m.push_back(Item(menu::kFileMenu, menu::kSaveEncrypted, "Сохранить шифрованный", Cmd::SaveEncrypted));
  m.push_back(Item(menu::kFileMenu, menu::kSaveStrong, "Сохранить зашифрованным (надёжно)", Cmd::None));
  m.push_back(Item(menu::kFileMenu, menu::kSaveUnicode, "Сохранить Unicode", Cmd::SaveUnicode));
  m.push_back(Item(menu::kFileMenu, menu::kSaveVariants, "Сохранить с вариантами", Cmd::SaveVariants));
  m.push_back(Item(menu::kFileMenu, menu::kSavePicture, "Сохранить графически", Cmd::None));
  m.push_back(Item(menu::kFileMenu, menu::kSavePdf, "Сохранить в PDF...", Cmd::None));
  m.push_back(Separator(menu::kFileMenu));
  m.push_back(Item(menu::kFileMenu, menu::kPrint, "Печать...", Cmd::None));
  m.push_back(Item(menu::kFileMenu, menu::kPrintPreview, "Предварительный просмотр...", Cmd::None));
  m.push_back(Separator(menu::kFileMenu));
  m.push_back(Item(menu::kFileMenu, menu::kExit, "Выход                        ( Alt+F4 )", Cmd::None));

  m.push_back(Menu(menu::kEditMenu, "Правка"));
  m.push_back(Item(menu::kEditMenu, menu::kUndo, "Отменить", Cmd::Undo));
  m.push_back(Item(menu::kEditMenu, menu::kRedo, "Повторить", Cmd::Redo));
  m.push_back(Separator(menu::kEditMenu));
  // The key name is padded with spaces inside the caption; the Latin caption has one space more
  // before it.
  m.push_back(Item(menu::kEditMenu, menu::kUndoLineChange, "Отменить изменение           ( Ctrl+BkSp )", Cmd::UndoChange));
  // This is the only entry in the menu whose kind is changed from its default, here to
  // CmdKind::Character.
  m.back().kind = CmdKind::Character;
  m.push_back(Item(menu::kEditMenu, menu::kRestoreLine, "Восстановить строку", Cmd::RestoreLine));
  m.push_back(Item(menu::kEditMenu, menu::kClearBookmarks, "Очистить закладки", Cmd::None));
  m.push_back(Separator(menu::kEditMenu));
  m.push_back(Item(menu::kEditMenu, menu::kBlockStart, "Отметить начало блока", Cmd::BlockStart));
  m.push_back(Item(menu::kEditMenu, menu::kBlockEnd, "Отметить конец блока", Cmd::BlockEnd));
  m.push_back(Item(menu::kEditMenu, menu::kSelectAll, "Выделить все", Cmd::SelectAll));
  m.push_back(Item(menu::kEditMenu, menu::kShowHideBlock, "Показать/Спрятать блок", Cmd::ToggleBlockVisible));
  m.push_back(Item(menu::kEditMenu, menu::kBlockShape, "Вертикальный/Горизонтальный", Cmd::ToggleBlockShape));
  m.push_back(Item(menu::kEditMenu, menu::kUnmarkBlock, "Убрать выделение блока", Cmd::None));
  m.push_back(Separator(menu::kEditMenu));
  m.push_back(Item(menu::kEditMenu, menu::kClearOwnBuffer, "Очистить свой буфер", Cmd::None));
  m.push_back(Item(menu::kEditMenu, menu::kRememberLine, "Запомнить строку", Cmd::RememberLine));
  // The copy, paste and cut captions name the own buffer. Their Latin forms equal messages 49..51
  // of the Latin message table, and messages 52..54 there give the Clipboard forms.
  m.push_back(Item(menu::kEditMenu, menu::kCopyBlock, "Копировать в свой буфер", Cmd::CopyBlock));
  m.push_back(Item(menu::kEditMenu, menu::kPasteBlock, "Вставить из своего буфера", Cmd::PasteBlock));
  m.push_back(Item(menu::kEditMenu, menu::kCutBlock, "Вырезать в свой буфер", Cmd::CutBlock));
  m.push_back(Item(menu::kEditMenu, menu::kDeleteBlock, "Удалить отмеченный блок", Cmd::DeleteBlock));
  m.push_back(Item(menu::kEditMenu, menu::kWriteBufferFile, "Записать в файл из буфера", Cmd::WriteBufferFile));
  m.push_back(Item(menu::kEditMenu, menu::kReadBufferFile, "Читать из файла в буфер", Cmd::ReadBufferFile));
  m.push_back(Separator(menu::kEditMenu));
  m.push_back(Item(menu::kEditMenu, menu::kBufferToClipboard, "Из своего буфера в Clipboard", Cmd::BufferToClipboard));
  m.push_back(Item(menu::kEditMenu, menu::kClipboardToBuffer, "Из Clipboard в свой буфер", Cmd::ClipboardToBuffer));
  m.push_back(Item(menu::kEditMenu, menu::kClearClipboard, "Очистить Clipboard", Cmd::None));

  // The code-page captions hold no Cyrillic letters, so the Latin caption table repeats them
  // unchanged.
  m.push_back(Menu(menu::kRecodeMenu, "Перекодировки"));
  m.push_back(Item(menu::kRecodeMenu, menu::kWinToDos, "Win1251 --> Dos866", Cmd::RecodeWinToDos));
  m.push_back(Item(menu::kRecodeMenu, menu::kDosToWin, "Dos866 --> Win1251", Cmd::RecodeDosToWin));
  m.push_back(Item(menu::kRecodeMenu, menu::kKoiToDos, "Koi8 --> Dos866", Cmd::RecodeKoiToDos));
  m.push_back(Item(menu::kRecodeMenu, menu::kDosToKoi, "Dos866 --> Koi8", Cmd::RecodeDosToKoi));
  m.push_back(Item(menu::kRecodeMenu, menu::kWinToKoi, "Win1251 --> Koi8", Cmd::RecodeWinToKoi));
  m.push_back(Item(menu::kRecodeMenu, menu::kKoiToWin, "Koi8 --> Win1251", Cmd::RecodeKoiToWin));
  m.push_back(Item(menu::kRecodeMenu, menu::kDetectCodePage, "Определить кодировку", Cmd::DetectCodePage));
  m.push_back(Separator(menu::kRecodeMenu));
  // Only the word before Lat/Rus is Cyrillic; the Latin caption table writes it as Translit.
  m.push_back(Item(menu::kRecodeMenu, menu::kTranslitLatToRus, "Транслит Lat --> Rus", Cmd::TranslitLatToRus));
  m.push_back(Item(menu::kRecodeMenu, menu::kTranslitRusToLat, "Транслит Rus --> Lat", Cmd::TranslitRusToLat));
  m.push_back(Separator(menu::kRecodeMenu));
  m.push_back(Item(menu::kRecodeMenu, menu::kFixLayoutEnRu, "Исправить En --> Ru", Cmd::FixLayoutEnRu));
  m.push_back(Item(menu::kRecodeMenu, menu::kFixLayoutRuEn, "Исправить Ru --> En", Cmd::FixLayoutRuEn));

  m.push_back(Menu(menu::kSearchMenu, "Поиск"));
  m.push_back(Item(menu::kSearchMenu, menu::kFindDown, "Поиск вниз", Cmd::FindDown));
  m.push_back(Item(menu::kSearchMenu, menu::kFindUp, "Поиск вверх", Cmd::FindUp));
  m.push_back(Item(menu::kSearchMenu, menu::kFindAgain, "Искать дальше", Cmd::FindAgain));
  m.push_back(Separator(menu::kSearchMenu));
  m.push_back(Item(menu::kSearchMenu, menu::kReplaceQuery, "Замена с запросом", Cmd::ReplaceQuery));
  m.push_back(Item(menu::kSearchMenu, menu::kReplaceAll, "Замена без запроса", Cmd::ReplaceAll));
  m.push_back(Separator(menu::kSearchMenu));
  m.push_back(Item(menu::kSearchMenu, menu::kSpelling, "Орфография", Cmd::None));
  m.push_back(Item(menu::kSearchMenu, menu::kNextMisspelt, "Следующая ошибка", Cmd::None));

  m.push_back(Menu(menu::kFormatMenu, "Форматирование"));
  m.push_back(Item(menu::kFormatMenu, menu::kChangeLineLength, "Изменить длину строки", Cmd::ChangeLineLength));
  m.push_back(Item(menu::kFormatMenu, menu::kFullFormat, "Полный формат", Cmd::FullFormat));
  m.push_back(Item(menu::kFormatMenu, menu::kFormatNoDoubleSpaces, "Убрать двойные пробелы", Cmd::FormatNoDoubleSpaces));
  m.push_back(Item(menu::kFormatMenu, menu::kAlignAsIs, "Выравнивать строки как есть", Cmd::AlignAsIs));
  m.push_back(Item(menu::kFormatMenu, menu::kRestoreParagraph, "Восстановить абзац", Cmd::None));
  m.push_back(Separator(menu::kFormatMenu));
  m.push_back(Item(menu::kFormatMenu, menu::kChangeTabStep, "Изменить шаг табуляции", Cmd::ChangeTabStep));
  m.push_back(Item(menu::kFormatMenu, menu::kGoToLine, "Перейти на строку", Cmd::GoToLine));
  m.push_back(Item(menu::kFormatMenu, menu::kGoBack, "Вернуться обратно", Cmd::GoBack));
  m.push_back(Item(menu::kFormatMenu, menu::kInsertDateTime, "Вставить дату/время", Cmd::InsertDateTime));

  m.push_back(Menu(menu::kOperationsMenu, "Операции"));
  m.push_back(Item(menu::kOperationsMenu, menu::kSumBlock, "Сумма в блоке", Cmd::SumBlock));
  m.push_back(Item(menu::kOperationsMenu, menu::kAverageBlock, "Среднее в блоке", Cmd::AverageBlock));
  m.push_back(Separator(menu::kOperationsMenu));
  m.push_back(Item(menu::kOperationsMenu, menu::kSortDescending, "Сортировка по убыванию", Cmd::SortDescending));
  m.push_back(Item(menu::kOperationsMenu, menu::kSortAscending, "Сортировка по возрастанию", Cmd::SortAscending));
  m.push_back(Item(menu::kOperationsMenu, menu::kUndoSort, "Вернуть", Cmd::None));
  m.push_back(Separator(menu::kOperationsMenu));
  m.push_back(Item(menu::kOperationsMenu, menu::kConvertCase, "Преобразование строк", Cmd::ConvertCase));
  // Key names with their own padding in the caption; the Latin caption table keeps the same
  // spacing.
  m.push_back(Item(menu::kOperationsMenu, menu::kDeleteEmptyLines, "Удалить пустые строки          (Ctrl+Del)", Cmd::DeleteEmptyLines));
  m.push_back(Item(menu::kOperationsMenu, menu::kDeleteDoubleSpaces, "Удалить двойные пробелы    (Alt+Del)", Cmd::DeleteDoubleSpaces));
  m.push_back(Separator(menu::kOperationsMenu));
  m.push_back(Item(menu::kOperationsMenu, menu::kTableToCsv, "Таблица в CSV", Cmd::None));
  m.push_back(Item(menu::kOperationsMenu, menu::kTableToTsv, "Таблица в TSV", Cmd::None));
  m.push_back(Item(menu::kOperationsMenu, menu::kTableToMarkdown, "Таблица в Markdown", Cmd::None));
  m.push_back(Item(menu::kOperationsMenu, menu::kTableToHtml, "Таблица в HTML", Cmd::None));
  m.push_back(Item(menu::kOperationsMenu, menu::kTableFromCsv, "Таблица из CSV/TSV", Cmd::None));

  m.push_back(Menu(menu::kInterfaceMenu, "Интерфейс"));
  // Each language item is captioned in its own script, and the Latin caption table gives these two
  // items the same texts as here, so each reads alike in both interface languages.
  m.push_back(Item(menu::kInterfaceMenu, menu::kCyrillicMenus, "Меню кириллицей", Cmd::None));
  m.push_back(Item(menu::kInterfaceMenu, menu::kLatinMenus, "Menu latinicei", Cmd::None));
  m.push_back(Separator(menu::kInterfaceMenu));
  m.push_back(Item(menu::kInterfaceMenu, menu::kMinimizeWindow, "Минимизировать окно", Cmd::MinimizeWindow));
  m.push_back(Item(menu::kInterfaceMenu, menu::kMaximizeWindow, "Максимизировать окно", Cmd::MaximizeWindow));
  m.push_back(Item(menu::kInterfaceMenu, menu::kRestoreWindow, "Восстановить размер окна", Cmd::RestoreWindow));
  m.push_back(Separator(menu::kInterfaceMenu));
  m.push_back(Item(menu::kInterfaceMenu, menu::kLatinKeyboard, "Латинская клавиатура", Cmd::KeyboardLatin));
  m.push_back(Item(menu::kInterfaceMenu, menu::kRussianKeyboard, "Русская клавиатура", Cmd::KeyboardRussian));
  m.push_back(Item(menu::kInterfaceMenu, menu::kGraphicKeyboard, "Графическая клавиатура", Cmd::KeyboardGraphic));
  m.push_back(Item(menu::kInterfaceMenu, menu::kKeyboardPicture, "Показать/спрятать раскладку", Cmd::ToggleKeyboardPicture));
  m.push_back(Separator(menu::kInterfaceMenu));
  m.push_back(Item(menu::kInterfaceMenu, menu::kSettings, "Настройки", Cmd::None));
  m.push_back(Item(menu::kInterfaceMenu, menu::kSaveSettings, "Сохранить настройки", Cmd::None));

  // The Help menu is pushed last, so it is the last menu on the menu bar.
  m.push_back(Menu(menu::kHelpMenu, "Помощь"));
  m.push_back(Item(menu::kHelpMenu, menu::kShortHelp, "Краткая справка", Cmd::None));
  m.push_back(Item(menu::kHelpMenu, menu::kHistory, "История версий", Cmd::None));
  m.push_back(Item(menu::kHelpMenu, menu::kOnlineHelp, "Online подробно", Cmd::None));
  m.push_back(Item(menu::kHelpMenu, menu::kAbout, "О программе", Cmd::None));
  return m;
}

}  // namespace

// Builds the menu on the first call only. The function-local static is initialised once, even when
// threads race for it, and because the vector is const its elements never move, so pointers into
// it stay valid.
const std::vector<MenuEntry>& MenuEntries() {
  static const std::vector<MenuEntry> entries = BuildMenu();
  return entries;
}

// Returns the first entry with this name. An empty name gives nullptr at once, so no entry is ever
// found by an empty name.
const MenuEntry* FindMenuEntry(const std::string& name) {
  if (name.empty()) return nullptr;
  // A linear search; each call walks the entries in display order from the start.
  for (const auto& e : MenuEntries()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// Maps a keystroke to the menu item bound to it. The key bindings find the binding for this
// virtual key and shift value, and the binding's item name is then looked up among the entries.
const MenuEntry* FindMenuShortcut(int virtualKey, int shift) {
  const KeyBinding* binding = FindKeyBinding(KeyStroke{virtualKey, shift});
  // A keystroke with no binding, or a binding that names no menu item, gives nullptr. A named item
  // that has no entry gives nullptr from FindMenuEntry.
  if (binding == nullptr || binding->menuItem.empty()) return nullptr;
  // The name is converted to std::string to match the parameter type of FindMenuEntry.
  return FindMenuEntry(std::string(binding->menuItem));
}

// Delegates to the object names, so BuildMenu and every caller use the same name for the
// recent-file item at a given 1-based index.
std::string RecentItemName(int index) { return menu::RecentFile(index); }

}  // namespace kaldor
