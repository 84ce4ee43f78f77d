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
               Cmd code) {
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
  m.push_back(Item("mnuFILE", "mnuFILENEW", "Создать новый", "F4", Cmd::NewText));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuLOADDOS", "Загрузить текст как есть", "F3", Cmd::LoadAsIs));
  m.push_back(Item("mnuFILE", "mnuLOADKD", "Загрузить шифрованный", "Shift+F3", Cmd::LoadEncrypted));
  m.push_back(Item("mnuFILE", "mnuLOADKDX", "Загрузить зашифрованный (надёжно)", "", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuLOADUNI", "Загрузить Unicode", "Ctrl+F3", Cmd::LoadUnicode));
  m.push_back(Item("mnuFILE", "mnuLOADWIN", "Загрузить с вариантами", "Ctrl+Shift+F3", Cmd::LoadVariants));
  m.push_back(Menu("mnuLAST", "Открыть последний"));
  m.back().parent = "mnuFILE";
  m.back().topLevel = false;
  m.back().submenu = true;
  for (int i = 1; i <= 16; ++i) {
    MenuEntry e = Item("mnuLAST", "", "", "", Nth(Cmd::OpenRecent1, i));
    e.name = RecentItemName(i);
    m.push_back(e);
  }
  m.push_back(Item("mnuFILE", "mnuFIX", "Добавить окно          ( Alt+0 )", "", Cmd::AddToGroup));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuSAVEDOS", "Сохранить текст как есть", "F2", Cmd::SaveAsIs));
  m.push_back(Item("mnuFILE", "mnuSAVEKD", "Сохранить шифрованный", "Shift+F2", Cmd::SaveEncrypted));
  m.push_back(Item("mnuFILE", "mnuSAVEKDX", "Сохранить зашифрованным (надёжно)", "", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuSAVEUNI", "Сохранить Unicode", "Ctrl+F2", Cmd::SaveUnicode));
  m.push_back(Item("mnuFILE", "mnuSAVEWIN", "Сохранить с вариантами", "Ctrl+Shift+F2", Cmd::SaveVariants));
  m.push_back(Item("mnuFILE", "mnuSAVEPCX", "Сохранить графически", "", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuSAVEPDF", "Сохранить в PDF...", "", Cmd::None));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuPRINT", "Печать...", "", Cmd::None));
  m.push_back(Item("mnuFILE", "mnuPROSMOTR", "Предварительный просмотр...", "", Cmd::None));
  m.push_back(Separator("mnuFILE"));
  m.push_back(Item("mnuFILE", "mnuEXIT", "Выход                        ( Alt+F4 )", "", Cmd::None));

  m.push_back(Menu("mnuEDIT", "Правка"));
  m.push_back(Item("mnuEDIT", "mnuUNDO", "Отменить", "Ctrl+Shift+Z", Cmd::Undo));
  m.push_back(Item("mnuEDIT", "mnuREDO", "Повторить", "Ctrl+Shift+Y", Cmd::Redo));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuEDITUNDO", "Отменить изменение           ( Ctrl+BkSp )", "", Cmd::UndoChange));
  m.back().kind = CmdKind::Character;
  m.push_back(Item("mnuEDIT", "mnuEDITOTMENA", "Восстановить строку", "Alt+Backspace", Cmd::RestoreLine));
  m.push_back(Item("mnuEDIT", "mnuCLABEL", "Очистить закладки", "", Cmd::None));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuBEGBLO", "Отметить начало блока", "Shift+F12", Cmd::BlockStart));
  m.push_back(Item("mnuEDIT", "mnuENDBLO", "Отметить конец блока", "Ctrl+F12", Cmd::BlockEnd));
  m.push_back(Item("mnuEDIT", "mnuVYDELVSE", "Выделить все", "Ctrl+Shift+F12", Cmd::SelectAll));
  m.push_back(Item("mnuEDIT", "mnuEDITVIEW", "Показать/Спрятать блок", "Ctrl+F4", Cmd::ToggleBlockVisible));
  m.push_back(Item("mnuEDIT", "mnuVERTGORI", "Вертикальный/Горизонтальный", "Shift+F4", Cmd::ToggleBlockShape));
  m.push_back(Item("mnuEDIT", "mnuBLOKNET", "Убрать выделение блока", "", Cmd::None));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuCLSBUFER", "Очистить свой буфер", "", Cmd::None));
  m.push_back(Item("mnuEDIT", "mnuSTROKA", "Запомнить строку", "Ctrl+Q", Cmd::RememberLine));
  m.push_back(Item("mnuEDIT", "mnuEDITCOPY", "Копировать в свой буфер", "Ctrl+Ins", Cmd::CopyBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITPASTE", "Вставить из своего буфера", "Shift+Ins", Cmd::PasteBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITCUT", "Вырезать в свой буфер", "Shift+Del", Cmd::CutBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITDEL", "Удалить отмеченный блок", "Ctrl+Shift+F6", Cmd::DeleteBlock));
  m.push_back(Item("mnuEDIT", "mnuEDITSAVE", "Записать в файл из буфера", "Ctrl+F6", Cmd::WriteBufferFile));
  m.push_back(Item("mnuEDIT", "mnuEDITREAD", "Читать из файла в буфер", "Shift+F6", Cmd::ReadBufferFile));
  m.push_back(Separator("mnuEDIT"));
  m.push_back(Item("mnuEDIT", "mnuTOCLIP", "Из своего буфера в Clipboard", "Ctrl+F1", Cmd::BufferToClipboard));
  m.push_back(Item("mnuEDIT", "mnuIZCLIP", "Из Clipboard в свой буфер", "Shift+F1", Cmd::ClipboardToBuffer));
  m.push_back(Item("mnuEDIT", "mnuCLSCLIP", "Очистить Clipboard", "", Cmd::None));

  m.push_back(Menu("mnuKOD", "Перекодировки"));
  m.push_back(Item("mnuKOD", "mnuWINDOS", "Win1251 --> Dos866", "Ctrl+O", Cmd::RecodeWinToDos));
  m.push_back(Item("mnuKOD", "mnuDOSWIN", "Dos866 --> Win1251", "Ctrl+V", Cmd::RecodeDosToWin));
  m.push_back(Item("mnuKOD", "mnuKOIDOS", "Koi8 --> Dos866", "Ctrl+T", Cmd::RecodeKoiToDos));
  m.push_back(Item("mnuKOD", "mnuDOSKOI", "Dos866 --> Koi8", "Ctrl+K", Cmd::RecodeDosToKoi));
  m.push_back(Item("mnuKOD", "mnuWINKOI", "Win1251 --> Koi8", "Ctrl+I", Cmd::RecodeWinToKoi));
  m.push_back(Item("mnuKOD", "mnuKOIWIN", "Koi8 --> Win1251", "Ctrl+N", Cmd::RecodeKoiToWin));
  m.push_back(Item("mnuKOD", "mnuKODOPRED", "Определить кодировку", "Ctrl+Shift+K", Cmd::DetectCodePage));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuLATRUS", "Транслит Lat --> Rus", "Ctrl+U", Cmd::TranslitLatToRus));
  m.push_back(Item("mnuKOD", "mnuRUSLAT", "Транслит Rus --> Lat", "Ctrl+L", Cmd::TranslitRusToLat));
  m.push_back(Separator("mnuKOD"));
  m.push_back(Item("mnuKOD", "mnuKODENRU", "Исправить En --> Ru", "Ctrl+G", Cmd::FixLayoutEnRu));
  m.push_back(Item("mnuKOD", "mnuKODRUEN", "Исправить Ru --> En", "Ctrl+H", Cmd::FixLayoutRuEn));

  m.push_back(Menu("mnuFIND", "Поиск"));
  m.push_back(Item("mnuFIND", "mnuFINDVNIZ", "Поиск вниз", "Shift+F7", Cmd::FindDown));
  m.push_back(Item("mnuFIND", "mnuFINDVERX", "Поиск вверх", "Ctrl+F7", Cmd::FindUp));
  m.push_back(Item("mnuFIND", "mnuFINDPERED", "Искать дальше", "F7", Cmd::FindAgain));
  m.push_back(Separator("mnuFIND"));
  m.push_back(Item("mnuFIND", "mnuZAPROS", "Замена с запросом", "F8", Cmd::ReplaceQuery));
  m.push_back(Item("mnuFIND", "mnuZAMENA", "Замена без запроса", "Ctrl+F8", Cmd::ReplaceAll));
  m.push_back(Separator("mnuFIND"));
  m.push_back(Item("mnuFIND", "mnuSPELL", "Орфография", "Ctrl+Shift+F7", Cmd::None));
  m.push_back(Item("mnuFIND", "mnuSPELLNEXT", "Следующая ошибка", "Ctrl+Shift+F10", Cmd::None));

  m.push_back(Menu("mnuFORMA", "Форматирование"));
  m.push_back(Item("mnuFORMA", "mnuDLISTRO", "Изменить длину строки", "F11", Cmd::ChangeLineLength));
  m.push_back(Item("mnuFORMA", "mnuFORMAT", "Полный формат", "Ctrl+F11", Cmd::FullFormat));
  m.push_back(Item("mnuFORMA", "mnuFORMANET", "Убрать двойные пробелы", "Shift+F11", Cmd::FormatNoDoubleSpaces));
  m.push_back(Item("mnuFORMA", "mnuFORMADA", "Выравнивать строки как есть", "Ctrl+Shift+F11", Cmd::AlignAsIs));
  m.push_back(Item("mnuFORMA", "mnuABZAC", "Восстановить абзац", "", Cmd::None));
  m.push_back(Separator("mnuFORMA"));
  m.push_back(Item("mnuFORMA", "mnuSTEPTAB", "Изменить шаг табуляции", "F12", Cmd::ChangeTabStep));
  m.push_back(Item("mnuFORMA", "mnuPEREXOD", "Перейти на строку", "Shift+F8", Cmd::GoToLine));
  m.push_back(Item("mnuFORMA", "mnuVOZVRAT", "Вернуться обратно", "Ctrl+Shift+F8", Cmd::GoBack));
  m.push_back(Item("mnuFORMA", "mnuVREMA", "Вставить дату/время", "Ctrl+Shift+F9", Cmd::InsertDateTime));

  m.push_back(Menu("mnuOPERA", "Операции"));
  m.push_back(Item("mnuOPERA", "mnuSUMBLO", "Сумма в блоке", "Ctrl+M", Cmd::SumBlock));
  m.push_back(Item("mnuOPERA", "mnuSREBLO", "Среднее в блоке", "Ctrl+J", Cmd::AverageBlock));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuSORTVERX", "Сортировка по убыванию", "Ctrl+E", Cmd::SortDescending));
  m.push_back(Item("mnuOPERA", "mnuSORTVNIZ", "Сортировка по возрастанию", "Ctrl+X", Cmd::SortAscending));
  m.push_back(Item("mnuOPERA", "mnuNOSORT", "Вернуть", "", Cmd::None));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuPREOSTROK", "Преобразование строк", "Ctrl+B", Cmd::ConvertCase));
  m.push_back(Item("mnuOPERA", "mnuUDASTRO", "Удалить пустые строки          (Ctrl+Del)", "", Cmd::DeleteEmptyLines));
  m.push_back(Item("mnuOPERA", "mnuUDAPROB", "Удалить двойные пробелы    (Alt+Del)", "", Cmd::DeleteDoubleSpaces));
  m.push_back(Separator("mnuOPERA"));
  m.push_back(Item("mnuOPERA", "mnuTABCSV", "Таблица в CSV", "", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABTSV", "Таблица в TSV", "", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABMD", "Таблица в Markdown", "", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABHTML", "Таблица в HTML", "", Cmd::None));
  m.push_back(Item("mnuOPERA", "mnuTABIMPORT", "Таблица из CSV/TSV", "", Cmd::None));

  m.push_back(Menu("mnuMISC", "Интерфейс"));
  m.push_back(Item("mnuMISC", "mnuKIRFON", "Меню кириллицей", "", Cmd::None));
  m.push_back(Item("mnuMISC", "mnuLATFON", "Menu latinicei", "", Cmd::None));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuOKNOMIN", "Минимизировать окно", "F5", Cmd::MinimizeWindow));
  m.push_back(Item("mnuMISC", "mnuOKNOMAX", "Максимизировать окно", "Ctrl+F5", Cmd::MaximizeWindow));
  m.push_back(Item("mnuMISC", "mnuOKNOSRED", "Восстановить размер окна", "Shift+F5", Cmd::RestoreWindow));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuLAT", "Латинская клавиатура", "F9", Cmd::KeyboardLatin));
  m.push_back(Item("mnuMISC", "mnuRUS", "Русская клавиатура", "Ctrl+F9", Cmd::KeyboardRussian));
  m.push_back(Item("mnuMISC", "mnuGRA", "Графическая клавиатура", "Shift+F9", Cmd::KeyboardGraphic));
  m.push_back(Item("mnuMISC", "mnuKLAVIEW", "Показать/спрятать раскладку", "F6", Cmd::ToggleKeyboardPicture));
  m.push_back(Separator("mnuMISC"));
  m.push_back(Item("mnuMISC", "mnuSETUP", "Настройки", "", Cmd::None));
  m.push_back(Item("mnuMISC", "mnuSAVEOPT", "Сохранить настройки", "", Cmd::None));

  m.push_back(Menu("mnuHELP", "Помощь"));
  m.push_back(Item("mnuHELP", "mnuHELPMAIN", "Краткая справка", "F1", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuHELPISTO", "История версий", "", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuHELPOL", "Online подробно", "", Cmd::None));
  m.push_back(Item("mnuHELP", "mnuABOUT", "О программе", "", Cmd::None));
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
