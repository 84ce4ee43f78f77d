/*
 * Checks the menu captions that each interface language and clipboard mode produces. Captions
 * turns the list from MenuCaptionsFor into a map from item name to caption. A table of cases then
 * checks single items: going by these cases, language 0 gives Cyrillic captions and language 1
 * gives transliterated Latin ones. The ownBuffer flag switches copy, cut and paste between the
 * editor's own buffer and the Clipboard. Two further tests check that the Cyrillic captions match
 * the menu table and that the Latin list gives the same names, in the same order, as the Cyrillic
 * one.
 */
#include "texts/interface_language.h"

#include <gtest/gtest.h>

#include <map>

#include "texts/menu_table.h"

namespace kaldor {
namespace {

// If a name appears twice, the later caption replaces the earlier one.
std::map<std::string, std::string> Captions(int language, bool ownBuffer) {
  std::map<std::string, std::string> m;
  for (const auto& c : MenuCaptionsFor(language, ownBuffer)) m[c.name] = c.caption;
  return m;
}

struct CaptionCase {
  int language;
  bool ownBuffer;
  const char* item;
  const char* caption;
};

class MenuCaptionTable : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MenuCaptionTable, ItemShowsItsCaption) {
  const CaptionCase& c = GetParam();
  // operator[] inserts an empty caption for an item that is absent, so a missing item fails here
  // as a mismatch with "".
  EXPECT_EQ(Captions(c.language, c.ownBuffer)[c.item], c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuCaptionTable,
    ::testing::Values(
        CaptionCase{0, true, "mnuFILE", "Файл"}, CaptionCase{1, true, "mnuFILE", "Fail"},
        CaptionCase{1, true, "mnuZAMENA", "Zamena bez zaprosa"},
        CaptionCase{1, true, "mnuSETUP", "Nastroiki"},
        CaptionCase{1, true, "mnuKIRFON", "Меню кириллицей"},
        CaptionCase{0, true, "mnuLATFON", "Menu latinicei"},
        CaptionCase{1, true, "mnuEDITUNDO", "Otmenit` izmenenie            ( Ctrl+BkSp )"},
        CaptionCase{0, true, "mnuEDITUNDO", "Отменить изменение           ( Ctrl+BkSp )"},
        CaptionCase{1, true, "mnuDOSKOI", "Dos866 --> Koi8"},
        CaptionCase{0, true, "mnuEDITCOPY", "Копировать в свой буфер"},
        CaptionCase{0, false, "mnuEDITCOPY", "Копировать в Clipboard"},
        CaptionCase{0, false, "mnuEDITPASTE", "Вставить из Clipboard"},
        CaptionCase{0, false, "mnuEDITCUT", "Вырезать в Clipboard"},
        CaptionCase{1, true, "mnuEDITPASTE", "Vstavit` iz svoego bufera"},
        CaptionCase{1, false, "mnuEDITCUT", "Vyrezat` v Clipboard"},
        CaptionCase{1, false, "mnuEDITCOPY", "Kopirovat` v Clipboard"}));

TEST(InterfaceLanguage, CyrillicCaptionsAreTheMenuTable) {
  const auto captions = Captions(0, true);
  int count = 0;
  for (const MenuEntry& e : MenuEntries()) {
    if (e.separator() || e.caption.empty()) continue;
    EXPECT_EQ(captions.at(e.name), e.caption);
    ++count;
  }
  // Equal counts mean the caption list holds no names beyond the captioned menu entries.
  EXPECT_EQ(static_cast<size_t>(count), captions.size());
}

TEST(InterfaceLanguage, LatinCaptionsCoverEveryItem) {
  const auto cyrillic = MenuCaptionsFor(0, false);
  const auto latin = MenuCaptionsFor(1, false);
  // ASSERT ends the test here if the sizes differ, so the loop below never indexes past the
  // shorter list.
  ASSERT_EQ(cyrillic.size(), latin.size());
  for (size_t i = 0; i < latin.size(); ++i) {
    EXPECT_EQ(latin[i].name, cyrillic[i].name);
    EXPECT_FALSE(latin[i].caption.empty()) << latin[i].name;
  }
  EXPECT_EQ(BufferItemCaption("mnuSETUP", 1, true), "");
}

}  // namespace
}  // namespace kaldor
