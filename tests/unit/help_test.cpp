// The help text names the keys users press; the date/time text; which addresses may be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "help/help.h"
#include "help/help_text.h"
#include "textops/date_time.h"

namespace kaldor {
namespace {

// Keys the short help must mention, so that it stays honest when keys change.
TEST(HelpText, NamesEveryKeyOfTheTable) {
  // Each key below is checked only as a substring, so a short name such as "F1" is also matched
  // inside "F11" or "Ctrl+F11"; the test shows that every name appears somewhere in the text, not
  // where.
  const std::string text = help::ShortHelpText();
  const char* keys[] = {"F1",       "F2",         "F3",        "F4",          "F5",
                        "F6",       "F7",         "F8",        "F9",          "F11",
                        "F12",      "Shift+F4",   "Ctrl+F11",  "Ctrl+Shift+F9", "Ctrl+Y",
                        "Ctrl+Backspace", "Shift+Tab", "Ctrl+V", "Shift+Ins", "Ctrl+Ins",
                        "Shift+Del", "Ctrl+W",    "Ctrl+R",    "Ctrl+Shift+1..9", "Ctrl+1..9",
                        "Alt+1..9", "Alt+0",      "Ctrl+Del",  "Alt+Del",     "Alt+F4",
                        "Ctrl+PgUp", "Ctrl+Home", "Ctrl+Left", "Alt+Left",    "Esc",
                        "[:]",      "*"};
  // Streaming the key into the failure message names exactly which key the help text lacks.
  for (const char* key : keys) EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST(HelpText, SectionsAndWidth) {
  const char* sections[] = {"К Р А Т К А Я   П О М О Щ Ь", "ОБЩИЕ СВЕДЕНИЯ О ПРОГРАММЕ",
                            "СВОДКА КЛАВИШ, НЕ УКАЗАННЫХ В МЕНЮ", "НЕКОТОРЫЕ ОСОБЕННОСТИ",
                            "ЧТЕНИЕ И ЗАПИСЬ ФАЙЛОВ", "ФОРМАТИРОВАНИЕ", "ОПЕРАЦИИ С БЛОКАМИ",
                            "ПОИСК И ЗАМЕНА", "ПСЕВДОГРАФИКА И РАБОТА С ТАБЛИЦАМИ", "НАСТРОЙКИ"};
  const std::string text = help::ShortHelpText();
  for (const char* s : sections) EXPECT_NE(text.find(s), std::string::npos) << s;
  // The history text is held to the same line width as the short help, so both are split into
  // lines the same way.
  for (const std::string& t : {text, std::string(help::HistoryText())}) {
    std::istringstream in(t);
    std::string line;
    while (std::getline(in, line)) {
      size_t columns = 0;  // UTF-8 characters, not bytes
      // Only bytes of the form 10xxxxxx are UTF-8 continuation bytes, so counting the others
      // counts characters: "Файл" is 8 bytes but 4 columns.
      for (unsigned char c : line) columns += (c & 0xC0) != 0x80;
      // No line of either text may be wider than 78 characters.
      EXPECT_LE(columns, 78u) << line;
    }
  }
}

TEST(DateTimeText, OneTimestampInTheFixedForm) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* want;
  } cases[] = {
      {2025, 7, 14, 9, 5, 3, "14/07/25  09:05:03"},
      {2026, 12, 31, 23, 59, 59, "31/12/26  23:59:59"},
      {2000, 1, 1, 0, 0, 0, "01/01/00  00:00:00"},
      {1999, 2, 28, 12, 30, 7, "28/02/99  12:30:07"},
  };
  for (const Case& c : cases) {
    // Value-initialising the struct zeroes every field the cases do not set, such as tm_wday and
    // tm_isdst.
    std::tm t{};
    // std::tm counts years from 1900 and months from zero, so 14 July 2025 becomes tm_year 125 and
    // tm_mon 6.
    t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
    t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second;
    EXPECT_EQ(textops::DateTimeText(t), c.want);
    // The fixed form is dd/mm/yy, two spaces, then hh:mm:ss: 8 + 2 + 8 = 18 characters, with the
    // year 2000 shown as "00".
    EXPECT_EQ(textops::DateTimeText(t).size(), 18u);
  }
}

TEST(OnlineHelp, OnlyFixedSchemesAndExistingLocalPages) {
  const auto folder = std::filesystem::temp_directory_path() / "kaldor_help_test";
  std::filesystem::create_directories(folder / "sub.html");
  // Only page.html exists as a real file, so it is the one local address expected to pass.
  std::ofstream(folder / "page.html") << "<html></html>";
  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://example.org/help", true},
      {"http://example.org/help", true},
      {"mailto:someone@example.org", true},
      {"file://" + (folder / "page.html").string(), true},
      {"file://" + (folder / "missing.html").string(), false},
      {"file://" + (folder / "sub.html").string(), false},  // a folder, not a page
      {"javascript:alert(1)", false},
      {"ftp://example.org/", false},
      {"/usr/bin/true", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\"; rm -rf /", false},
  };
  for (const Case& c : cases) EXPECT_EQ(help::AddressAllowed(c.url), c.allowed) << c.url;
  std::filesystem::remove_all(folder);
}

TEST(OnlineHelp, LocalPageBesideTheExecutable) {
  // With or without a trailing slash on the folder, the address carries a single slash before the
  // page name.
  EXPECT_EQ(help::OnlineHelpAddress("/opt/kaldor"), "file:///opt/kaldor/kaldor-help.html");
  EXPECT_EQ(help::OnlineHelpAddress("/opt/kaldor/"), "file:///opt/kaldor/kaldor-help.html");
}

}  // namespace
}  // namespace kaldor
