#include "texts/menu_table.h"

#include "core/keys.h"

namespace kaldor {

namespace {

MenuEntry Menu(const char* name, const char* caption) {
  MenuEntry e;
  e.name = name;
  e.caption = caption;
  e.topLevel = true;
  return e;
}

MenuEntry Item(const char* parent, const char* name, const char* caption, const char* shortcut,
               int code) {
  MenuEntry e;
  e.parent = parent;
  e.name = name;
  e.caption = caption;
  e.shortcut = shortcut;
  e.code = code;
  return e;
}

MenuEntry Separator(const char* parent) {
  MenuEntry e;
  e.parent = parent;
  return e;
}

std::vector<MenuEntry> BuildMenu() {
  std::vector<MenuEntry> m;
  m.push_back(Menu("mnuFILE", "Файл"));
  m.push_back(Item("mnuFILE", "mnuFILENEW", "Создать новый", "F4", 62));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuLOADDOS", "Загрузить текст как есть", "F3", 61));
  m.push_back(Item("mnuFILE", "mnuLOADKD", "Загрузить шифрованный", "Shift+F3", 86));
  m.push_back(Item("mnuFILE", "mnuLOADUNI", "Загрузить Unicode", "Ctrl+F3", 96));
  m.push_back(Item("mnuFILE", "mnuLOADWIN", "Загрузить с вариантами", "Ctrl+Shift+F3", 106));
  m.push_back(Menu("mnuLAST", "Открыть последний"));
  m.back().parent = "mnuFILE";
  m.back().topLevel = false;
  m.back().submenu = true;
  for (int i = 1; i <= 16; ++i) {
    MenuEntry e = Item("mnuLAST", "", "", "", 230 + i);
    e.name = RecentItemName(i);
    m.push_back(e);
  }
  m.push_back(Item("mnuFILE", "mnuFIX", "Добавить окно          ( Alt+0 )", "", 129));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuSAVEDOS", "Сохранить текст как есть", "F2", 60));
  m.push_back(Item("mnuFILE", "mnuSAVEKD", "Сохранить шифрованный", "Shift+F2", 85));
  m.push_back(Item("mnuFILE", "mnuSAVEUNI", "Сохранить Unicode", "Ctrl+F2", 95));
  m.push_back(Item("mnuFILE", "mnuSAVEWIN", "Сохранить с вариантами", "Ctrl+Shift+F2", 105));
  m.push_back(Item("mnuFILE", "mnuSAVEPCX", "Сохранить графически", "", 0));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuEXIT", "Выход                        ( Alt+F4 )", "", 0));

  m.push_back(Menu("mnuEDIT", "Правка"));
  m.push_back(Item("mnuEDIT", "mnuEDITUNDO", "Отменить изменение           ( Ctrl+BkSp )", "", 127));
  m.back().oneCharacter = true;
  m.push_back(Item("mnuEDIT", "mnuEDITOTMENA", "Восстановить строку", "Alt+Backspace", 14));
  m.push_back(Item("mnuEDIT", "mnuCLABEL", "Очистить закладки", "", 0));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuBEGBLO", "Отметить начало блока", "Shift+F12", 136));
  m.push_back(Item("mnuEDIT", "mnuENDBLO", "Отметить конец блока", "Ctrl+F12", 138));
  m.push_back(Item("mnuEDIT", "mnuVYDELVSE", "Выделить все", "Ctrl+Shift+F12", 140));
  m.push_back(Item("mnuEDIT", "mnuEDITVIEW", "Показать/Спрятать блок", "Ctrl+F4", 97));
  m.push_back(Item("mnuEDIT", "mnuVERTGORI", "Вертикальный/Горизонтальный", "Shift+F4", 87));
  m.push_back(Item("mnuEDIT", "mnuBLOKNET", "Убрать выделение блока", "", 0));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuCLSBUFER", "Очистить свой буфер", "", 0));
  m.push_back(Item("mnuEDIT", "mnuSTROKA", "Запомнить строку", "Ctrl+Q", 16));
  m.push_back(Item("mnuEDIT", "mnuEDITCOPY", "Копировать в свой буфер", "Ctrl+Ins", 146));
  m.push_back(Item("mnuEDIT", "mnuEDITPASTE", "Вставить из своего буфера", "Shift+Ins", 188));
  m.push_back(Item("mnuEDIT", "mnuEDITCUT", "Вырезать в свой буфер", "Shift+Del", 189));
  m.push_back(Item("mnuEDIT", "mnuEDITDEL", "Удалить отмеченный блок", "Ctrl+Shift+F6", 109));
  m.push_back(Item("mnuEDIT", "mnuEDITSAVE", "Записать в файл из буфера", "Ctrl+F6", 99));
  m.push_back(Item("mnuEDIT", "mnuEDITREAD", "Читать из файла в буфер", "Shift+F6", 89));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuTOCLIP", "Из своего буфера в Clipboard", "Ctrl+F1", 94));
  m.push_back(Item("mnuEDIT", "mnuIZCLIP", "Из Clipboard в свой буфер", "Shift+F1", 84));
  m.push_back(Item("mnuEDIT", "mnuCLSCLIP", "Очистить Clipboard", "", 0));

  m.push_back(Menu("mnuKOD", "Перекодировки"));
  m.push_back(Item("mnuKOD", "mnuWINDOS", "Win1251 --> Dos866", "Ctrl+O", 32));
  m.push_back(Item("mnuKOD", "mnuDOSWIN", "Dos866 --> Win1251", "Ctrl+V", 17));
  m.push_back(Item("mnuKOD", "mnuKOIDOS", "Koi8 --> Dos866", "Ctrl+T", 30));
  m.push_back(Item("mnuKOD", "mnuDOSKOI", "Dos866 --> Koi8", "Ctrl+K", 37));
  m.push_back(Item("mnuKOD", "mnuWINKOI", "Win1251 --> Koi8", "Ctrl+I", 23));
  m.push_back(Item("mnuKOD", "mnuKOIWIN", "Koi8 --> Win1251", "Ctrl+N", 49));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuLATRUS", "Транслит Lat --> Rus", "Ctrl+U", 19));
  m.push_back(Item("mnuKOD", "mnuRUSLAT", "Транслит Rus --> Lat", "Ctrl+L", 38));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuKODENRU", "Исправить En --> Ru", "Ctrl+G", 34));
  m.push_back(Item("mnuKOD", "mnuKODRUEN", "Исправить Ru --> En", "Ctrl+H", 35));

  m.push_back(Menu("mnuFIND", "Поиск"));
  m.push_back(Item("mnuFIND", "mnuFINDVNIZ", "Поиск вниз", "Shift+F7", 90));
  m.push_back(Item("mnuFIND", "mnuFINDVERX", "Поиск вверх", "Ctrl+F7", 100));
  m.push_back(Item("mnuFIND", "mnuFINDPERED", "Искать дальше", "F7", 65));
  m.push_back(Separator("mnuFIND"));
  m.push_back(Item("mnuFIND", "mnuZAPROS", "Замена с запросом", "F8", 66));
  m.push_back(Item("mnuFIND", "mnuZAMENA", "Замена без запроса", "Ctrl+F8", 101));

  m.push_back(Menu("mnuFORMA", "Форматирование"));
  m.push_back(Item("mnuFORMA", "mnuDLISTRO", "Изменить длину строки", "F11", 133));
  m.push_back(Item("mnuFORMA", "mnuFORMAT", "Полный формат", "Ctrl+F11", 137));
  m.push_back(Item("mnuFORMA", "mnuFORMANET", "Убрать двойные пробелы", "Shift+F11", 135));
  m.push_back(Item("mnuFORMA", "mnuFORMADA", "Выравнивать строки как есть", "Ctrl+Shift+F11", 139));
  m.push_back(Item("mnuFORMA", "mnuABZAC", "Восстановить абзац", "", 0));
  m.push_back(Separator("mnuFORMA"));
  m.push_back(Item("mnuFORMA", "mnuSTEPTAB", "Изменить шаг табуляции", "F12", 134));
  m.push_back(Item("mnuFORMA", "mnuPEREXOD", "Перейти на строку", "Shift+F8", 91));
  m.push_back(Item("mnuFORMA", "mnuVOZVRAT", "Вернуться обратно", "Ctrl+Shift+F8", 111));
  m.push_back(Item("mnuFORMA", "mnuVREMA", "Вставить дату/время", "Ctrl+Shift+F9", 112));

  m.push_back(Menu("mnuOPERA", "Операции"));
  m.push_back(Item("mnuOPERA", "mnuSUMBLO", "Сумма в блоке", "Ctrl+M", 50));
  m.push_back(Item("mnuOPERA", "mnuSREBLO", "Среднее в блоке", "Ctrl+J", 36));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuSORTVERX", "Сортировка по убыванию", "Ctrl+E", 18));
  m.push_back(Item("mnuOPERA", "mnuSORTVNIZ", "Сортировка по возрастанию", "Ctrl+X", 45));
  m.push_back(Item("mnuOPERA", "mnuNOSORT", "Вернуть", "", 0));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuPREOSTROK", "Преобразование строк", "Ctrl+B", 48));
  m.push_back(Item("mnuOPERA", "mnuUDASTRO", "Удалить пустые строки          (Ctrl+Del)", "", 147));
  m.push_back(Item("mnuOPERA", "mnuUDAPROB", "Удалить двойные пробелы    (Alt+Del)", "", 163));

  m.push_back(Menu("mnuMISC", "Интерфейс"));
  m.push_back(Item("mnuMISC", "mnuKIRFON", "Меню кириллицей", "", 0));
  m.push_back(Item("mnuMISC", "mnuLATFON", "Menu latinicei", "", 0));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuOKNOMIN", "Минимизировать окно", "F5", 63));
  m.push_back(Item("mnuMISC", "mnuOKNOMAX", "Максимизировать окно", "Ctrl+F5", 98));
  m.push_back(Item("mnuMISC", "mnuOKNOSRED", "Восстановить размер окна", "Shift+F5", 88));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuLAT", "Латинская клавиатура", "F9", 67));
  m.push_back(Item("mnuMISC", "mnuRUS", "Русская клавиатура", "Ctrl+F9", 102));
  m.push_back(Item("mnuMISC", "mnuGRA", "Графическая клавиатура", "Shift+F9", 92));
  m.push_back(Item("mnuMISC", "mnuKLAVIEW", "Показать/спрятать раскладку", "F6", 64));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuSETUP", "Настройки", "", 0));
  m.push_back(Item("mnuMISC", "mnuSAVEOPT", "Сохранить настройки", "", 0));

  m.push_back(Menu("mnuHELP", "Помощь"));
  m.push_back(Item("mnuHELP", "mnuHELPMAIN", "Краткая справка", "F1", 0));
  m.push_back(Item("mnuHELP", "mnuHELPISTO", "История версий", "", 0));
  m.push_back(Item("mnuHELP", "mnuHELPOL", "Online подробно", "", 0));
  m.push_back(Item("mnuHELP", "mnuABOUT", "О программе", "", 0));
  return m;
}

}  // namespace

const std::vector<MenuEntry>& MenuEntries() {
  static const std::vector<MenuEntry> entries = BuildMenu();
  return entries;
}

const MenuEntry* FindMenuEntry(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& e : MenuEntries()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

const MenuEntry* FindMenuShortcut(int virtualKey, int shift) {
  for (const auto& e : MenuEntries()) {
    if (e.shortcut.empty()) continue;
    auto stroke = ParseKeyName(e.shortcut);
    if (stroke && stroke->virtualKey == virtualKey && stroke->shift == shift) return &e;
  }
  return nullptr;
}

std::string RecentItemName(int index) { return "mnuLASTFIL(" + std::to_string(index) + ")"; }

}  // namespace kaldor
