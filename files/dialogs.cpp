#include "files/dialogs.h"

namespace kaldor {

FileDialogTexts FileDialogTextsFor(int interfaceLanguage) {
  if (interfaceLanguage == 1) {
    return {"File name:", "Extension:", "Hidden", "Make folder", "Select", "Cancel", "Help",
            "File not selected", "Invalid file name", "Input name of folder", "Incorrect folder name"};
  }
  return {"Имя файла:", "Тип файла:", "И скрытые", "Создать папку", "Выбрать", "Отмена", "Справка",
          "Файл не выбран", "Недопустимое имя файла", "Введите имя папки", "Плохое имя папки"};
}

std::string ValidateDialogFileName(const std::string& name, int interfaceLanguage) {
  const FileDialogTexts texts = FileDialogTextsFor(interfaceLanguage);
  if (name.empty()) return texts.NoFileChosen;
  // The name box takes a bare name: wildcards, and separators that would leave the chosen
  // folder, are refused.
  if (name.find_first_of("?*/\\") != std::string::npos || name == "." || name == "..") {
    return texts.InvalidName;
  }
  return {};
}

OptionsDialogTexts OptionsDialogTextsFor(int interfaceLanguage) {
  if (interfaceLanguage == 1) {
    return {"Parametry htenia/soxranenia faila",
            "Parametry Unicode",
            "Ispol`zovat` signaturu",
            "Ispol`zovat` UTF-8",
            "Tekstovye parametry",
            "Perekodirovat` fail",
            "Pri htenii perevodit` iz WIN v DOS, pri zapisi naoborot",
            "Abzac ekvivalenten stroke",
            "Pri htenii kajdaa stroka kak abzac, pri zapisi kajdyi abzac kak stroka",
            "Obrabotka tabulacii",
            "Standartnaa zamena probelov i tabulacii",
            "Pri htenii tabulacii na 5 probelov, pri zapisi naoborot",
            "Tekuwaa zamena probelov i tabulacii",
            "Pri htenii tabulacii na zadannoe hislo probelov, pri zapisi - naoborot",
            "Vybrat`",
            "Prinat` parametry",
            "Otmenit`",
            "Otmenit` operaciq"};
  }
  return {"Параметры чтения/сохранения файла",
          "Параметры Unicode",
          "Использовать сигнатуру",
          "Использовать UTF-8",
          "Текстовые параметры",
          "Перекодировать файл",
          "При чтении переводить из WIN в DOS, при записи наоборот",
          "Абзац эквивалентен строке",
          "При чтении каждая строка как абзац, при записи каждый абзац как строка",
          "Обработка табуляций",
          "Стандартная замена пробелов и табуляций",
          "При чтении табуляции на 5 пробелов, при записи наоборот",
          "Текущая замена пробелов и табуляций",
          "При чтении табуляции на заданное число пробелов, при записи - наоборот",
          "Выбрать",
          "Принять параметры",
          "Отменить",
          "Отменить операцию"};
}

}  // namespace kaldor
