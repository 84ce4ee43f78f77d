#include "textops/layout_fix.h"

#include <gtest/gtest.h>

#include <string>

#include "textops/recode_commands.h"

namespace kaldor {
namespace {

// Dos866 bytes of a text of Russian letters, Ё/ё, № and ASCII.
std::string Dos(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 128) out += static_cast<char>(c);
    else if (c >= U'А' && c <= U'п') out += static_cast<char>(128 + (c - U'А'));
    else if (c >= U'р' && c <= U'я') out += static_cast<char>(224 + (c - U'р'));
    else if (c == U'Ё') out += static_cast<char>(240);
    else if (c == U'ё') out += static_cast<char>(241);
    else if (c == U'№') out += static_cast<char>(252);
    else ADD_FAILURE() << "no Dos866 code in this helper";
  }
  return out;
}

TEST(LayoutFix, KeyRowsAreTheSameKeysPositionForPosition) {
  EXPECT_EQ(kLatinKeys.size(), 75u);
  EXPECT_EQ(kRussianKeys, Dos(U"йцукенгшщзхъфывапролджэячсмитьбю.ё\"№;%:?ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,Ё"));
  // A few keys checked by their place on the keyboard.
  EXPECT_EQ(kRussianKeys[kLatinKeys.find('q')], Dos(U"й")[0]);
  EXPECT_EQ(kRussianKeys[kLatinKeys.find('`')], Dos(U"ё")[0]);
  EXPECT_EQ(kRussianKeys[kLatinKeys.find('#')], Dos(U"№")[0]);
  EXPECT_EQ(kRussianKeys[kLatinKeys.find('~')], Dos(U"Ё")[0]);
}

struct FixCase {
  bool latinToRussian;
  std::string in;
  std::string out;
};

TEST(LayoutFix, WholeLineBothWays) {
  const FixCase cases[] = {
      {true, "Ghbdtn? vbh!", Dos(U"Привет, мир!")},
      {true, "ghbdtn", Dos(U"привет")},
      {true, ",.;/?", Dos(U"бюж.,")},  // characters of both rows are looked up in the source row
      {true, "123 -=\\ 456", "123 -=\\ 456"},
      {true, "~`@", Dos(U"Ёё\"")},
      {false, Dos(U"Руддщ цщкдв"), "Hello world"},
      {false, Dos(U".,;:?\""), "/?$^&@"},
      {false, Dos(U"№"), "#"},
      {false, Dos(U"Ёё"), "~`"},
      {false, "123 abc", "123 abc"},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    CodeMap map = BuildLayoutFixMap(c.latinToRussian);
    EXPECT_EQ(FixLayout(s, 1, 100, map), c.in != c.out) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(LayoutFix, OnlyTheColumnsOfTheBlockEachCharacterOnce) {
  CodeMap map = BuildLayoutFixMap(true);
  std::string s = "abc def ghi";
  EXPECT_TRUE(FixLayout(s, 5, 3, map));
  EXPECT_EQ(s, "abc " + Dos(U"вуа") + " ghi");
  // A second pass over the result converts only what is still in the source row.
  std::string t = ",";
  FixLayout(t, 1, 1, map);
  EXPECT_EQ(t, Dos(U"б"));
  // Columns beyond the content, an empty width and a start past the end change nothing.
  std::string u = "ab";
  EXPECT_FALSE(FixLayout(u, 3, 10, map));
  EXPECT_FALSE(FixLayout(u, 1, 0, map));
  EXPECT_FALSE(FixLayout(u, 1, -4, map));
  EXPECT_EQ(u, "ab");
  EXPECT_TRUE(FixLayout(u, 2, 1000, map));
  EXPECT_EQ(u, "a" + Dos(U"и"));
}

TEST(LayoutFix, RussianToLatinUndoesLatinToRussianOnLetters) {
  CodeMap there = BuildLayoutFixMap(true), back = BuildLayoutFixMap(false);
  std::string letters = "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
  std::string s = letters;
  FixLayout(s, 1, 200, there);
  FixLayout(s, 1, 200, back);
  EXPECT_EQ(s, letters);
}

struct RecodeCase {
  int map;
  std::string in, out;
  bool changed;
};

TEST(RecodeLine, ReportsChangeAndDropsTrailingBlanks) {
  const RecodeCase cases[] = {
      {kDosToWin, Dos(U"Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2", true},
      {kWinToDos, "\xCF\xF0\xE8\xE2\xE5\xF2", Dos(U"Привет"), true},
      {kDosToKoi, Dos(U"ёж"), "\xA1\xD6", true},  // ё moves with its block, not to KOI8-R 163
      {kDosToWin, "plain ASCII", "plain ASCII", false},
      {kCyrToLat, "ab \xC4\xC4\xC4", "ab", true},  // box lines become blanks, then go
      {kCyrToLat, Dos(U"Щука"), "Wuka", true},
      {kLatToCyr, "abc@[", Dos(U"абц@["), true},
      {kLatToCyr, "123 ,.", "123 ,.", false},
      {kDosToWin, "", "", false},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(RecodeLine(s, BuildCodeMap(c.map)), c.changed) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
}

}  // namespace
}  // namespace kaldor
