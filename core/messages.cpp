/*
 * Builds the table of interface texts from a fixed list of UTF-8 Cyrillic strings, kept as they
 * are or converted letter by letter to Latin, and serves them by index through Text. Set
 * overwrites single entries after a fill. The conversion rewrites only two-byte Cyrillic letters
 * and copies every other byte, so digits, punctuation and Latin words in the messages pass through
 * unchanged. The two read-only texts are built on each call in the same way rather than stored in
 * the table.
 */
#include "core/messages.h"

#include <array>
#include <string_view>
#include <utility>

namespace kaldor {

namespace {

// Entries 1..65 of the Cyrillic interface.
constexpr std::array<std::string_view, 66> kCyrillicMessages = {
    "",  // 0: unused
    "",  // 1
    "Записать изменения?",
    "Нет файла или доступа!",
    "Переводить из Win1251?",
    "Недопустимые атрибуты файла!",
    "Переводить в Win1251?",
    "Метка не задана!",
    "Перехода не было!",
    "Новая строка меньше, требуется форматирование!",
    "Строка не найдена",  // 10
    "Заменить?",
    "В данной строке замена невозможна из-за превышения размера строки",
    "Заменено",
    " раз",
    "Блок отмечен некорректно!",
    "Только для видимого вертикального блока!",
    "Таблицы работают только в режиме наложения!",
    "Вы изменили число строк!",
    "Для продолжения работы нужно",
    "или сохранить настройки и перезапустить редактор,",  // 20
    "или восстановить прежнее значение числа строк.",
    "Сохранить и выйти?",
    "Ошибка доступа",
    "Файл не найден!",
    "Файл обрезан из-за несоответствия числа строк",
    "Некорректный файл!",
    "Ошибка в списке файлов",
    "Ошибка в списке фиксированных",
    "Введите имя файла",
    "Введите строку для поиска",  // 30
    "Поиск вперед",
    "Поиск назад",
    "Введите старую строку",
    "Замена строки",
    "Введите новую строку",
    "Введите длину строки от 32 до 1024 символов",
    "Допустимая длина строки",
    "Введите шаг табуляции от 4 до 32 символов",
    "Шаг табуляции",
    "Записать файл",  // 40
    "Текстовый файл",
    "Шифрованный файл",
    "Читать файл",
    "Новый файл",
    "ВЕРТ",
    "ГОРИ",
    "Таб=",
    "Длина=",
    "Копировать в свой буфер",
    "Вставить из своего буфера",  // 50
    "Вырезать в свой буфер",
    "Копировать в Clipboard",
    "Вставить из Clipboard",
    "Вырезать в Clipboard",
    "Вы уверены?",
    "Системный буфер пуст",
    "Системный буфер занят другой программой",
    "Только для видимого блока!",
    "Файл используется другой программой",
    "Оба значения должны содержать (или не содержать) признак границы строк",  // 60
    "Введите номер строки",
    "Переход по номеру строки",
    "Длина строки в буфере больше допустимой",
    "Слишком длинная строка",
    "Только для горизонтального блока!",  // 65
};

// Latin letters for А..я (U+0410..U+044F), and for Ё (U+0401) and ё (U+0451).
constexpr std::string_view kLatinUpper = "ABVGDEJZIIKLMNOPRSTUFXCHWW`Y`EQA";
constexpr std::string_view kLatinLower = "abvgdejziiklmnoprstufxchww`y`eqa";

const std::string kEmpty;

}  // namespace

void MessageTable::Fill(int language) {
  // Every entry is cleared first, so texts put in by an earlier Set are lost and must be set again
  // after each Fill; any language other than kLatin gives the Cyrillic texts.
  for (auto& e : entries_) e.clear();
  for (size_t k = 1; k < kCyrillicMessages.size(); ++k) {
    std::string text(kCyrillicMessages[k]);
    entries_[k] = language == kLatin ? TransliterateInterfaceText(text) : text;
  }
}

void MessageTable::Set(int k, std::string text) {
  // Indexes outside 1..65 are ignored, so entries 66..99 of the array are never written.
  if (k >= 1 && k < static_cast<int>(kCyrillicMessages.size())) {
    entries_[static_cast<size_t>(k)] = std::move(text);
  }
}

const std::string& MessageTable::Text(int k) const {
  // Indexes 0..99 return the stored entry, empty unless filled; any other index returns the shared
  // empty string.
  if (k < 0 || k >= static_cast<int>(entries_.size())) return kEmpty;
  return entries_[static_cast<size_t>(k)];
}

std::string TransliterateInterfaceText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    // 0xD0 and 0xD1 are UTF-8 lead bytes of two-byte sequences; a lead byte that ends the string
    // is copied as it is.
    if ((b == 0xD0 || b == 0xD1) && i + 1 < utf8.size()) {
      // Example: bytes D0 90 give (0x10 << 6) | 0x10 = 0x410, index 0 of kLatinUpper; bytes D1 91
      // give 0x451.
      unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      // For a letter, ++i consumes the continuation byte; other code points behind these lead
      // bytes fall through and both bytes are copied one by one.
      if (cp >= 0x410 && cp <= 0x42F) { out += kLatinUpper[cp - 0x410]; ++i; continue; }
      if (cp >= 0x430 && cp <= 0x44F) { out += kLatinLower[cp - 0x430]; ++i; continue; }
      if (cp == 0x401) { out += 'E'; ++i; continue; }
      if (cp == 0x451) { out += 'e'; ++i; continue; }
    }
    out += static_cast<char>(b);
  }
  return out;
}

// Built anew on each call; any language other than kLatin gives the Cyrillic text.
std::string ReadOnlyNote(int language) {
  const std::string text = "Текст открыт только для чтения";
  return language == kLatin ? TransliterateInterfaceText(text) : text;
}

std::string ReadOnlyTitleMark(int language) {
  const std::string text = "только чтение";
  return language == kLatin ? TransliterateInterfaceText(text) : text;
}

}  // namespace kaldor
