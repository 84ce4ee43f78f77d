/*
 * Supplies the captions and messages of the two file dialogs, in Cyrillic or in the Latin
 * interface, together with the name box's logic: rewriting a name's extension when another file
 * type is picked, and refusing names the box cannot take.
 */
#include "files/dialogs.h"

#include "core/messages.h"

#include <cctype>

namespace kaldor {

FileDialogTexts FileDialogTextsFor(int interfaceLanguage) {
  FileDialogTexts texts{"Имя файла:", "Тип файла:", "И скрытые", "Создать папку", "Выбрать", "Отмена", "Справка",
                        "Файл не выбран", "Недопустимое имя файла", "Введите имя папки", "Плохое имя папки"};
  // Each caption is rewritten in place by TransliterateInterfaceText; any other language number
  // keeps the Cyrillic texts.
  if (interfaceLanguage == kLatin) {
    // The Latin interface writes the same captions by its transliteration rule.
    for (std::string* text : {&texts.NameLabel, &texts.TypeLabel, &texts.Hidden, &texts.MakeFolder, &texts.Select,
                              &texts.Cancel, &texts.Help, &texts.NoFileChosen, &texts.InvalidName,
                              &texts.FolderPrompt, &texts.BadFolderName})
      *text = TransliterateInterfaceText(*text);
  }
  return texts;
}

namespace {

// The extension of a pattern "*.ext" (".ext"), or "" for any other pattern.
std::string PatternExtension(const std::string& pattern) {
  // Only "*." followed by at least one character qualifies, so "*.pcx" yields ".pcx", while "*.*"
  // and "*.a;*.b" fail the next check because a wildcard or separator follows the first character.
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return "";
  if (pattern.find_first_of("*?;", 1) != std::string::npos) return "";
  return pattern.substr(1);
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  // A name no longer than the extension, such as ".pcx" alone, does not match, and an empty
  // extension never matches.
  if (tail.empty() || s.size() <= tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    const auto a = static_cast<unsigned char>(s[s.size() - tail.size() + i]);
    const auto b = static_cast<unsigned char>(tail[i]);
    // Letters compare without case, so "A.PCX" matches ".pcx".
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

std::string NameForFilter(const std::string& name, const std::vector<std::string>& patterns, int chosen) {
  if (chosen < 0 || chosen >= static_cast<int>(patterns.size())) return name;
  const std::string wanted = PatternExtension(patterns[static_cast<size_t>(chosen)]);
  if (wanted.empty()) return name;
  // The first listed pattern whose extension ends the name decides. With patterns "*.pcx" and
  // "*.png" and chosen 1, "a.PCX" becomes "a" plus ".png", giving "a.png". Patterns without a
  // plain extension give "" and so never match.
  for (const std::string& pattern : patterns) {
    const std::string extension = PatternExtension(pattern);
    if (EndsWithNoCase(name, extension)) return name.substr(0, name.size() - extension.size()) + wanted;
  }
  return name;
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
  // Language 1 takes the transliterated Latin texts, and every other number, 0 included, takes the
  // Cyrillic ones. The strings are listed in the order of the OptionsDialogTexts fields.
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
  // Each text sits at the same position as its Latin counterpart above, with Caption first and
  // CancelTip last.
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
