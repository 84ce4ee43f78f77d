/*
 * Checks that the Latin interface texts all follow one transliteration rule.
 * TransliterateInterfaceText is first matched against an independent letter-by-letter mapping
 * through the Cyrillic-to-Latin recoding map. Then messages, menu captions, dialog and prompt
 * texts, options-dialog texts and the About window are each required to equal the rule applied to
 * their Cyrillic counterparts. They must also keep no Cyrillic bytes. Three menu captions are
 * named exceptions and are checked by their exact text.
 */
#include "texts/latin_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "files/codepages.h"
#include "files/dialogs.h"
#include "files/unicode.h"
#include "help/help.h"
#include "texts/menu_table.h"
#include "core/messages.h"

namespace kaldor {
namespace {

// In UTF-8 the basic Cyrillic letters start with lead byte 0xD0 or 0xD1. A lead byte in the last
// position is not counted, because no full letter can follow it.
bool HasCyrillic(std::string_view s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0xD0 || b == 0xD1) return true;
  }
  return false;
}

// The transliteration as the recoding map Cyrillic -> Latin gives it, letter by letter,
// through Dos866: an independent statement of the rule.
std::string ByCodeMap(const std::string& utf8) {
  // Each two-byte Cyrillic letter is converted to its single Dos866 byte, and that byte indexes
  // the map. Every other byte is copied unchanged.
  const CodeMap& map = BuildCodeMap(kCyrToLat);
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b == 0xD0 || b == 0xD1) && i + 1 < utf8.size()) {
      const std::string dos = DisplayUtf8ToDos(utf8.substr(i, 2));
      out += static_cast<char>(map[static_cast<unsigned char>(dos.at(0))]);
      // Skips the continuation byte that was consumed together with the lead byte.
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

TEST(LatinTexts, TheRuleIsTheCyrillicToLatinMap) {
  std::string alphabet;
  for (const char* letter : {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н",
                             "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь",
                             "Э", "Ю", "Я"}) {
    alphabet += letter;
  }
  // The whole alphabet in both cases, plus digits, punctuation and ASCII letters, checks that
  // characters outside Cyrillic pass through unchanged.
  const std::string text = alphabet + " абвгдеёжзийклмнопрстуфхцчшщъыьэюя 1,2 Win!";
  EXPECT_EQ(TransliterateInterfaceText(text), ByCodeMap(text));
  EXPECT_EQ(TransliterateInterfaceText("Строка не найдена"), "Stroka ne naidena");
  EXPECT_EQ(TransliterateInterfaceText("Замена строки"), "Zamena stroki");
  EXPECT_EQ(TransliterateInterfaceText("Поиск вперед"), "Poisk vpered");
}

TEST(LatinTexts, EveryMessageHasItsLatinForm) {
  MessageTable cyrillic;
  cyrillic.Fill(kCyrillic);
  // Messages 0 to 65 must all have Latin forms. Numbers 66 and -1 lie outside that range and give
  // the empty string.
  for (int k = 0; k <= 65; ++k) {
    const std::string latin(LatinMessage(k));
    EXPECT_EQ(latin, TransliterateInterfaceText(cyrillic.Text(k))) << "message " << k;
    EXPECT_FALSE(HasCyrillic(latin)) << "message " << k;
  }
  EXPECT_EQ(LatinMessage(66), "");
  EXPECT_EQ(LatinMessage(-1), "");
}

TEST(LatinTexts, EveryMenuCaptionHasItsLatinForm) {
  int checked = 0;
  for (const MenuEntry& e : MenuEntries()) {
    if (e.separator() || e.parent == "mnuLAST") continue;  // the recent files carry file names
    const std::string_view* latin = LatinMenuCaption(e.name);
    ASSERT_NE(latin, nullptr) << e.name;
    ++checked;
    // The two keyboard-face captions stay identical to their Cyrillic captions rather than being
    // transliterated. The undo caption's Latin form has one more blank before "( Ctrl+BkSp )" than
    // the rule gives.
    if (e.name == "mnuKIRFON" || e.name == "mnuLATFON") {
      EXPECT_EQ(*latin, e.caption) << e.name;
    } else if (e.name == "mnuEDITUNDO") {
      std::string expected = TransliterateInterfaceText(e.caption);
      expected.insert(expected.find("( Ctrl+BkSp )"), " ");
      EXPECT_EQ(*latin, expected);
    } else {
      EXPECT_EQ(*latin, TransliterateInterfaceText(e.caption)) << e.name;
      EXPECT_FALSE(HasCyrillic(*latin)) << e.name;
    }
  }
  // Requires at least 88 captions to have been compared, so the test cannot pass by skipping most
  // of the menu.
  EXPECT_GE(checked, 88);
}

TEST(LatinTexts, TheListedExceptions) {
  EXPECT_EQ(*LatinMenuCaption("mnuKIRFON"), "Меню кириллицей");
  EXPECT_EQ(*LatinMenuCaption("mnuLATFON"), "Menu latinicei");
  EXPECT_EQ(*LatinMenuCaption("mnuEDITUNDO"), "Otmenit` izmenenie            ( Ctrl+BkSp )");
  EXPECT_EQ(*LatinMenuCaption("mnuWINDOS"), "Win1251 --> Dos866");
  EXPECT_EQ(LatinMenuCaption("mnuNOSUCH"), nullptr);
}

TEST(LatinTexts, DialogAndPromptTextsFollowTheRule) {
  // Walks every UiText id below Count. The Cyrillic text must not be empty, so a missing text
  // cannot pass by both forms being empty.
  for (int i = 0; i < static_cast<int>(UiText::Count); ++i) {
    const auto id = static_cast<UiText>(i);
    const std::string cyrillic(UiTextFor(id, kCyrillic));
    const std::string latin(UiTextFor(id, kLatin));
    EXPECT_FALSE(cyrillic.empty()) << i;
    EXPECT_EQ(latin, TransliterateInterfaceText(cyrillic)) << i;
    EXPECT_FALSE(HasCyrillic(latin)) << i;
  }
  EXPECT_EQ(UiTextFor(UiText::SettingsCaption, kLatin), "Nastroiki redaktora");
  EXPECT_EQ(UiTextFor(UiText::InvalidValue, kLatin), "Nedopustimoe znahenie!");
  EXPECT_EQ(UiTextFor(UiText::LineCountWarning1, kLatin), "Vnimanie!");
  EXPECT_EQ(UiTextFor(UiText::LineCountWarning2, kLatin), "Dla izmenenia etogo parametra potrebuetsa");
}

TEST(LatinTexts, OptionsDialogTextsFollowTheRule) {
  const OptionsDialogTexts c = OptionsDialogTextsFor(kCyrillic);
  const OptionsDialogTexts l = OptionsDialogTextsFor(kLatin);
  // A list of pointers to members, so each string field is compared through l.*f. A field left off
  // this list is never checked.
  const std::string OptionsDialogTexts::*fields[] = {
      &OptionsDialogTexts::Caption,           &OptionsDialogTexts::UnicodeFrame,
      &OptionsDialogTexts::Signature,         &OptionsDialogTexts::Utf8,
      &OptionsDialogTexts::VariantsFrame,     &OptionsDialogTexts::Recode,
      &OptionsDialogTexts::RecodeTip,         &OptionsDialogTexts::ParagraphPerLine,
      &OptionsDialogTexts::ParagraphPerLineTip, &OptionsDialogTexts::TabsFrame,
      &OptionsDialogTexts::StandardTabs,      &OptionsDialogTexts::StandardTabsTip,
      &OptionsDialogTexts::CurrentTabStep,    &OptionsDialogTexts::CurrentTabStepTip,
      &OptionsDialogTexts::Ok,                &OptionsDialogTexts::OkTip,
      &OptionsDialogTexts::Cancel,            &OptionsDialogTexts::CancelTip};
  for (auto f : fields) EXPECT_EQ(l.*f, TransliterateInterfaceText(c.*f));
}

}  // namespace
// The About window's texts in the Latin interface are the Cyrillic ones by the rule, and the
// notice names the licence.
TEST(LatinTexts, AboutWindowFollowsTheRule) {
  const AboutInfo cyrillic = help::MakeAboutInfo(kCyrillic);
  const AboutInfo latin = help::MakeAboutInfo(kLatin);
  for (const auto field : {&AboutInfo::version, &AboutInfo::developers, &AboutInfo::notice}) {
    EXPECT_EQ(latin.*field, TransliterateInterfaceText(cyrillic.*field));
    EXPECT_FALSE(HasCyrillic(latin.*field)) << latin.*field;
  }
  EXPECT_EQ(latin.developers, "Razrabothiki KALDOR");
  // The Cyrillic notice must contain "MIT", the licence name.
  EXPECT_NE(cyrillic.notice.find("MIT"), std::string::npos);
}

}  // namespace kaldor
