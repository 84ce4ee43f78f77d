#include "texts/menu_table.h"

#include "core/key_bindings.h"

namespace kaldor {

namespace {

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
  e.shortcut = std::string(ShortcutOfMenuItem(name));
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
  m.push_back(Item("mnuFILE", "mnuFILENEW", "Создать новый", Cmd::NewText));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuLOADDOS", "Загрузить текст как есть", Cmd::LoadAsIs));
  m.push_back(Item("mnuFILE", "mnuLOADKD", "Загрузить шифрованный", Cmd::LoadEncrypted));
  m.push_back(Item("mnuFILE", "mnuLOADKDX", "Загрузить зашифрованный (надёжно)", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuLOADUNI", "Загрузить Unicode", Cmd::LoadUnicode));
  m.push_back(Item("mnuFILE", "mnuLOADWIN", "Загрузить с вариантами", Cmd::LoadVariants));
  m.push_back(Menu("mnuLAST", "Открыть последний"));
  m.back().parent = "mnuFILE";
  m.back().topLevel = false;
  m.back().submenu = true;
  for (int i = 1; i <= 16; ++i) {
    MenuEntry e = Item("mnuLAST", "", "", Nth(Cmd::OpenRecent1, i));
    e.name = RecentItemName(i);
    m.push_back(e);
  }
  m.push_back(Item("mnuFILE", "mnuFIX", "Добавить окно          ( Alt+0 )", Cmd::AddToGroup));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuSAVEDOS", "Сохранить текст как есть", Cmd::SaveAsIs));
  m.push_back(Item("mnuFILE", "mnuSAVEKD", "Сохранить шифрованный", Cmd::SaveEncrypted));
  m.push_back(Item("mnuFILE", "mnuSAVEKDX", "Сохранить зашифрованным (надёжно)", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuSAVEUNI", "Сохранить Unicode", Cmd::SaveUnicode));
  m.push_back(Item("mnuFILE", "mnuSAVEWIN", "Сохранить с вариантами", Cmd::SaveVariants));
  m.push_back(Item("mnuFILE", "mnuSAVEPCX", "Сохранить графически", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuSAVEPDF", "Сохранить в PDF...", Cmd::None));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuPRINT", "Печать...", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuPROSMOTR", "Предварительный просмотр...", Cmd::None));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuEXIT", "Выход                        ( Alt+F4 )", Cmd::None));

  m.push_back(Menu("mnuEDIT", "Правка"));
  m.push_back(Item("mnuEDIT", "mnuUNDO", "Отменить", Cmd::Undo));
  m.push_back(Item("mnuEDIT", "mnuREDO", "Повторить", Cmd::Redo));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuEDITUNDO", "Отменить изменение           ( Ctrl+BkSp )", Cmd::UndoChange));
  m.back().kind = CmdKind::Character;
  m.push_back(Item("mnuEDIT", "mnuEDITOTMENA", "Восстановить строку", Cmd::RestoreLine));
  m.push_back(Item("mnuEDIT", "mnuCLABEL", "Очистить закладки", Cmd::None));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuBEGBLO", "Отметить начало блока", Cmd::BlockStart));
  m.push_back(Item("mnuEDIT", "mnuENDBLO", "Отметить конец блока", Cmd::BlockEnd));
  m.push_back(Item("mnuEDIT", "mnuVYDELVSE", "Выделить все", Cmd::SelectAll));
  m.push_back(Item("mnuEDIT", "mnuEDITVIEW", "Показать/Спрятать блок", Cmd::ToggleBlockVisible));
  m.push_back(Item("mnuEDIT", "mnuVERTGORI", "Вертикальный/Горизонтальный", Cmd::ToggleBlockShape));
  m.push_back(Item("mnuEDIT", "mnuBLOKNET", "Убрать выделение блока", Cmd::None));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuCLSBUFER", "Очистить свой буфер", Cmd::None));
  m.push_back(Item("mnuEDIT", "mnuSTROKA", "Запомнить строку", Cmd::RememberLine));
  m.push_back(Item("mnuEDIT", "mnuEDITCOPY", "Копировать в свой буфер", Cmd::CopyBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITPASTE", "Вставить из своего буфера", Cmd::PasteBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITCUT", "Вырезать в свой буфер", Cmd::CutBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITDEL", "Удалить отмеченный блок", Cmd::DeleteBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITSAVE", "Записать в файл из буфера", Cmd::WriteBufferFile));
  m.push_back(Item("mnuEDIT", "mnuEDITREAD", "Читать из файла в буфер", Cmd::ReadBufferFile));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuTOCLIP", "Из своего буфера в Clipboard", Cmd::BufferToClipboard));
  m.push_back(Item("mnuEDIT", "mnuIZCLIP", "Из Clipboard в свой буфер", Cmd::ClipboardToBuffer));
  m.push_back(Item("mnuEDIT", "mnuCLSCLIP", "Очистить Clipboard", Cmd::None));

  m.push_back(Menu("mnuKOD", "Перекодировки"));
  m.push_back(Item("mnuKOD", "mnuWINDOS", "Win1251 --> Dos866", Cmd::RecodeWinToDos));
  m.push_back(Item("mnuKOD", "mnuDOSWIN", "Dos866 --> Win1251", Cmd::RecodeDosToWin));
  m.push_back(Item("mnuKOD", "mnuKOIDOS", "Koi8 --> Dos866", Cmd::RecodeKoiToDos));
  m.push_back(Item("mnuKOD", "mnuDOSKOI", "Dos866 --> Koi8", Cmd::RecodeDosToKoi));
  m.push_back(Item("mnuKOD", "mnuWINKOI", "Win1251 --> Koi8", Cmd::RecodeWinToKoi));
  m.push_back(Item("mnuKOD", "mnuKOIWIN", "Koi8 --> Win1251", Cmd::RecodeKoiToWin));
  m.push_back(Item("mnuKOD", "mnuKODOPRED", "Определить кодировку", Cmd::DetectCodePage));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuLATRUS", "Транслит Lat --> Rus", Cmd::TranslitLatToRus));
  m.push_back(Item("mnuKOD", "mnuRUSLAT", "Транслит Rus --> Lat", Cmd::TranslitRusToLat));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuKODENRU", "Исправить En --> Ru", Cmd::FixLayoutEnRu));
  m.push_back(Item("mnuKOD", "mnuKODRUEN", "Исправить Ru --> En", Cmd::FixLayoutRuEn));

  m.push_back(Menu("mnuFIND", "Поиск"));
  m.push_back(Item("mnuFIND", "mnuFINDVNIZ", "Поиск вниз", Cmd::FindDown));
  m.push_back(Item("mnuFIND", "mnuFINDVERX", "Поиск вверх", Cmd::FindUp));
  m.push_back(Item("mnuFIND", "mnuFINDPERED", "Искать дальше", Cmd::FindAgain));
  m.push_back(Separator("mnuFIND"));
  m.push_back(Item("mnuFIND", "mnuZAPROS", "Замена с запросом", Cmd::ReplaceQuery));
  m.push_back(Item("mnuFIND", "mnuZAMENA", "Замена без запроса", Cmd::ReplaceAll));
  m.push_back(Separator("mnuFIND"));
  m.push_back(Item("mnuFIND", "mnuSPELL", "Орфография", Cmd::None));
  m.push_back(Item("mnuFIND", "mnuSPELLNEXT", "Следующая ошибка", Cmd::None));

  m.push_back(Menu("mnuFORMA", "Форматирование"));
  m.push_back(Item("mnuFORMA", "mnuDLISTRO", "Изменить длину строки", Cmd::ChangeLineLength));
  m.push_back(Item("mnuFORMA", "mnuFORMAT", "Полный формат", Cmd::FullFormat));
  m.push_back(Item("mnuFORMA", "mnuFORMANET", "Убрать двойные пробелы", Cmd::FormatNoDoubleSpaces));
  m.push_back(Item("mnuFORMA", "mnuFORMADA", "Выравнивать строки как есть", Cmd::AlignAsIs));
  m.push_back(Item("mnuFORMA", "mnuABZAC", "Восстановить абзац", Cmd::None));
  m.push_back(Separator("mnuFORMA"));
  m.push_back(Item("mnuFORMA", "mnuSTEPTAB", "Изменить шаг табуляции", Cmd::ChangeTabStep));
  m.push_back(Item("mnuFORMA", "mnuPEREXOD", "Перейти на строку", Cmd::GoToLine));
  m.push_back(Item("mnuFORMA", "mnuVOZVRAT", "Вернуться обратно", Cmd::GoBack));
  m.push_back(Item("mnuFORMA", "mnuVREMA", "Вставить дату/время", Cmd::InsertDateTime));

  m.push_back(Menu("mnuOPERA", "Операции"));
  m.push_back(Item("mnuOPERA", "mnuSUMBLO", "Сумма в блоке", Cmd::SumBlock));
  m.push_back(Item("mnuOPERA", "mnuSREBLO", "Среднее в блоке", Cmd::AverageBlock));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuSORTVERX", "Сортировка по убыванию", Cmd::SortDescending));
  m.push_back(Item("mnuOPERA", "mnuSORTVNIZ", "Сортировка по возрастанию", Cmd::SortAscending));
  m.push_back(Item("mnuOPERA", "mnuNOSORT", "Вернуть", Cmd::None));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuPREOSTROK", "Преобразование строк", Cmd::ConvertCase));
  m.push_back(Item("mnuOPERA", "mnuUDASTRO", "Удалить пустые строки          (Ctrl+Del)", Cmd::DeleteEmptyLines));
  m.push_back(Item("mnuOPERA", "mnuUDAPROB", "Удалить двойные пробелы    (Alt+Del)", Cmd::DeleteDoubleSpaces));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuTABCSV", "Таблица в CSV", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABTSV", "Таблица в TSV", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABMD", "Таблица в Markdown", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABHTML", "Таблица в HTML", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABIMPORT", "Таблица из CSV/TSV", Cmd::None));

  m.push_back(Menu("mnuMISC", "Интерфейс"));
  m.push_back(Item("mnuMISC", "mnuKIRFON", "Меню кириллицей", Cmd::None));
  m.push_back(Item("mnuMISC", "mnuLATFON", "Menu latinicei", Cmd::None));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuOKNOMIN", "Минимизировать окно", Cmd::MinimizeWindow));
  m.push_back(Item("mnuMISC", "mnuOKNOMAX", "Максимизировать окно", Cmd::MaximizeWindow));
  m.push_back(Item("mnuMISC", "mnuOKNOSRED", "Восстановить размер окна", Cmd::RestoreWindow));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuLAT", "Латинская клавиатура", Cmd::KeyboardLatin));
  m.push_back(Item("mnuMISC", "mnuRUS", "Русская клавиатура", Cmd::KeyboardRussian));
  m.push_back(Item("mnuMISC", "mnuGRA", "Графическая клавиатура", Cmd::KeyboardGraphic));
  m.push_back(Item("mnuMISC", "mnuKLAVIEW", "Показать/спрятать раскладку", Cmd::ToggleKeyboardPicture));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuSETUP", "Настройки", Cmd::None));
  m.push_back(Item("mnuMISC", "mnuSAVEOPT", "Сохранить настройки", Cmd::None));

  m.push_back(Menu("mnuHELP", "Помощь"));
  m.push_back(Item("mnuHELP", "mnuHELPMAIN", "Краткая справка", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuHELPISTO", "История версий", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuHELPOL", "Online подробно", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuABOUT", "О программе", Cmd::None));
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
  const KeyBinding* binding = FindKeyBinding(KeyStroke{virtualKey, shift});
  if (binding == nullptr || binding->menuItem.empty()) return nullptr;
  return FindMenuEntry(std::string(binding->menuItem));
}

std::string RecentItemName(int index) { return "mnuLASTFIL(" + std::to_string(index) + ")"; }

}  // namespace kaldor
