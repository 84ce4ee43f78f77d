/*
 * Checks the code-page and transliteration maps that BuildCodeMap returns by number, and the
 * string and text helpers that apply them. Expected codes come from DosOf, WinOf and KoiOf, which
 * place each Russian letter without using the maps under test, and from Dos, which builds Dos866
 * byte strings for input. The tests start with structure: every map is a permutation, the pairs
 * undo each other, and Win-Koi goes through Dos. They then pin letter positions and non-letter
 * blocks, and end with round trips over strings and over every slot of a LineStore. Map numbers
 * outside 1..8 must give the identity map.
 */
#include "files/codepages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/line_store.h"

namespace kaldor {
namespace {

// Code of a Russian letter (U+0410..U+044F) in each code page, worked out from the published
// tables independently of the maps under test.
int DosOf(char32_t letter) {
  // Dos866 splits the alphabet in two: U+0410..U+043F take 128..175 and U+0440..U+044F take
  // 224..239. So U+043F gives 175 and U+0440 gives 224.
  return letter < 0x0440 ? 128 + static_cast<int>(letter - 0x0410)
                         : 224 + static_cast<int>(letter - 0x0440);
}
// The 64 letters are contiguous from 192, so U+0410 gives 192 and U+044F gives 255.
int WinOf(char32_t letter) { return 192 + static_cast<int>(letter - 0x0410); }
int KoiOf(char32_t letter) {
  // KOI8 letters are not in alphabetical order, so the code is 192 plus the letter's index in this
  // string; only letters of kRussianAlphabet are passed in.
  static const std::u32string_view kKoi8Letters =
      U"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";
  return 192 + static_cast<int>(kKoi8Letters.find(letter));
}
constexpr std::u32string_view kRussianAlphabet =
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

// A Dos866 byte string from Russian letters, ASCII and box characters.
std::string Dos(std::u32string_view text) {
  // The 48 entries are in Dos866 order from 176, so ─ at index 20 becomes 196 and │ at index 3
  // becomes 179; any non-ASCII, non-letter input must be one of them.
  static const std::u32string_view kBox =
      U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀";
  std::string out;
  for (char32_t c : text) {
    if (c < 128) out += static_cast<char>(c);
    else if (c >= 0x0410 && c <= 0x044F) out += static_cast<char>(DosOf(c));
    else if (c == U'Ё') out += static_cast<char>(240);
    else if (c == U'ё') out += static_cast<char>(241);
    else out += static_cast<char>(176 + kBox.find(c));
  }
  return out;
}

// Counting how often each code is produced proves each map is one-to-one over all 256 codes, so a
// recode loses nothing.
TEST(CodePages, CodePageMapsArePermutationsKeepingAscii) {
  // Relies on kDosToWin..kKoiToWin being consecutive map numbers.
  for (int number = kDosToWin; number <= kKoiToWin; ++number) {
    const CodeMap& map = BuildCodeMap(number);
    std::array<int, 256> hits{};
    for (int c = 0; c < 256; ++c) ++hits[map[c]];
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(hits[c], 1) << "map " << number << " code " << c;
      if (c < 128) {
        EXPECT_EQ(map[c], c) << "map " << number;
      }
    }
  }
}

TEST(CodePages, PairsAreMutuallyInverse) {
  const std::pair<int, int> pairs[] = {{kDosToWin, kWinToDos}, {kDosToKoi, kKoiToDos},
                                       {kWinToKoi, kKoiToWin}};
  for (auto [forward, back] : pairs) {
    const CodeMap& f = BuildCodeMap(forward);
    const CodeMap& b = BuildCodeMap(back);
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(b[f[c]], c) << "maps " << forward << "/" << back;
      EXPECT_EQ(f[b[c]], c) << "maps " << forward << "/" << back;
    }
  }
}

// WinToKoi must equal Win to Dos followed by Dos to Koi for every code, and KoiToWin likewise
// through Dos, so Ё and the box codes take the same route in all three pairs.
TEST(CodePages, WinKoiMapsGoThroughDos) {
  const CodeMap& dosToWin = BuildCodeMap(kDosToWin);
  const CodeMap& winToDos = BuildCodeMap(kWinToDos);
  const CodeMap& dosToKoi = BuildCodeMap(kDosToKoi);
  const CodeMap& koiToDos = BuildCodeMap(kKoiToDos);
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(BuildCodeMap(kWinToKoi)[c], dosToKoi[winToDos[c]]) << c;
    EXPECT_EQ(BuildCodeMap(kKoiToWin)[c], dosToWin[koiToDos[c]]) << c;
  }
}

TEST(CodePages, LettersGoWhereThePublishedCodePagesHaveThem) {
  const CodeMap& dosToWin = BuildCodeMap(kDosToWin);
  const CodeMap& dosToKoi = BuildCodeMap(kDosToKoi);
  const CodeMap& winToKoi = BuildCodeMap(kWinToKoi);
  const CodeMap& winToDos = BuildCodeMap(kWinToDos);
  const CodeMap& koiToDos = BuildCodeMap(kKoiToDos);
  const CodeMap& koiToWin = BuildCodeMap(kKoiToWin);
  for (char32_t letter : kRussianAlphabet) {
    const int dos = DosOf(letter), win = WinOf(letter), koi = KoiOf(letter);
    SCOPED_TRACE(static_cast<int>(letter));
    EXPECT_EQ(dosToWin[dos], win);
    EXPECT_EQ(dosToKoi[dos], koi);
    EXPECT_EQ(winToKoi[win], koi);
    EXPECT_EQ(winToDos[win], dos);
    EXPECT_EQ(koiToDos[koi], dos);
    EXPECT_EQ(koiToWin[koi], win);
  }
}

// The cases pin the ends of each block. For example, DosToWin 176→128 and 223→175 carry the 48 box
// codes in order onto 128..175, and 240→176 with 255→191 move the last sixteen codes.
TEST(CodePages, NonLettersMoveAsBlocks) {
  struct Case {
    int map, from, to;
  };
  const Case cases[] = {
      {kDosToWin, 240, 176},  // Ё lands on °, not on Win1251 Ё
      {kWinToDos, 168, 216},  // Win1251 Ё lands on ╪
      {kDosToKoi, 241, 161},  // ё
      {kDosToWin, 196, 148},  // ─
      {kDosToKoi, 196, 132},  // ─
      {kDosToWin, 176, 128},   {kDosToWin, 223, 175}, {kDosToWin, 255, 191},
      {kDosToKoi, 176, 176},   {kDosToKoi, 191, 191}, {kDosToKoi, 192, 128},
      {kDosToKoi, 223, 159},   {kDosToKoi, 240, 160}, {kDosToKoi, 255, 175},
      {kWinToKoi, 128, 176},   {kWinToKoi, 143, 191}, {kWinToKoi, 144, 128},
      {kWinToKoi, 191, 175},   {kWinToDos, 128, 176}, {kWinToDos, 176, 240},
      {kKoiToWin, 176, 128},   {kKoiToWin, 128, 144}, {kKoiToDos, 160, 240},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildCodeMap(c.map)[c.from], c.to) << "map " << c.map << " code " << c.from;
}

TEST(CodePages, BoxDrawingSurvivesARoundTrip) {
  std::string table = Dos(U"╔═══╤═══╗│Да │Нет│╚═══╧═══╝░▒▓█▄▌▐▀┼");
  const std::string original = table;
  DosToWinString(table);
  // Without this check, a helper that changed nothing would still pass the round trip.
  EXPECT_NE(table, original);
  WinToDosString(table);
  EXPECT_EQ(table, original);
  RecodeString(table, BuildCodeMap(kDosToKoi));
  // The Koi leg is checked only by length here; the return to the original below checks its
  // content.
  EXPECT_EQ(table.size(), original.size());
  RecodeString(table, BuildCodeMap(kKoiToDos));
  EXPECT_EQ(table, original);
}

TEST(CodePages, StringHelpersUseMapsOneAndTwo) {
  std::string text = Dos(U"Привет, мир! ─ё");
  DosToWinString(text);
  // ─ at 196 becomes 148, as pinned in NonLettersMoveAsBlocks.
  EXPECT_EQ(text, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \x94\xB1");
  WinToDosString(text);
  EXPECT_EQ(text, Dos(U"Привет, мир! ─ё"));
}

TEST(CodePages, LatToCyrTransliteratesLetters) {
  const CodeMap& map = BuildCodeMap(kLatToCyr);
  std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz`";
  RecodeString(text, map);
  EXPECT_EQ(text, Dos(U"АБЦДЕФГЧИЖКЛМНОПЮРСТУВШХЫЗ абцдефгчижклмнопюрстувшхызь"));
  // Backquote turns into ь, while the punctuation around the Latin letter ranges stays where it
  // is.
  for (int c : {64, 91, 92, 93, 94, 95, 123, 124, 125, 126, 127})
    EXPECT_EQ(map[c], c) << c;
  for (int c = 0; c < 64; ++c) EXPECT_EQ(map[c], c) << c;
  for (int c = 128; c < 256; ++c) EXPECT_EQ(map[c], c) << c;
}

TEST(CodePages, CyrToLatTransliteratesLetters) {
  const CodeMap& map = BuildCodeMap(kCyrToLat);
  std::string text = Dos(U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдежзийклмнопрстуфхцчшщъыьэюя Ёё");
  RecodeString(text, map);
  EXPECT_EQ(text, "ABVGDEJZIIKLMNOPRSTUFXCHWW`Y`EQA abvgdejziiklmnoprstufxchww`y`eqa Ee");
  for (int c = 0; c < 128; ++c) EXPECT_EQ(map[c], c) << c;
  // Box codes 176..223 and the codes above ё, 242..255, have no Latin form and become spaces.
  for (int c = 176; c < 224; ++c) EXPECT_EQ(map[c], ' ') << c;
  for (int c = 242; c < 256; ++c) EXPECT_EQ(map[c], ' ') << c;
}

TEST(CodePages, CyrToLatTurnsATableIntoSpaces) {
  std::string table = Dos(U"┌───┬───┐ │Да │Нет│ ╚═══╧═══╝");
  RecodeString(table, BuildCodeMap(kCyrToLat));
  // Each side gets 11 blanks: 9 box characters, the literal space, and the │ next to the word.
  // Between Da and Net, the space and the │ give two blanks.
  EXPECT_EQ(table, std::string(11, ' ') + "Da  Net" + std::string(11, ' '));
}

TEST(CodePages, SpaceMapsToItselfEverywhere) {
  // Maps 1 to 8 are the valid numbers; the next test shows what other numbers give.
  for (int number = 1; number <= 8; ++number) {
    std::string blanks(40, ' ');
    RecodeString(blanks, BuildCodeMap(number));
    EXPECT_EQ(blanks, std::string(40, ' ')) << "map " << number;
  }
}

TEST(CodePages, NumbersOutOfRangeGiveTheIdentity) {
  for (int number : {-1, 0, 9, 100}) {
    const CodeMap& map = BuildCodeMap(number);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(map[c], c) << "map " << number;
  }
}

TEST(CodePages, RecodeTextCoversEverySlot) {
  LineStore lines;
  lines.Allocate(20);
  // LastLine is 2 while slot 20 holds text, so the checks show that RecodeText walks all 20 slots,
  // not just those up to LastLine.
  lines.LastLine = 2;
  lines.WriteLine(1, Dos(U"Строка один │"));
  lines.WriteLine(2, "plain ASCII");
  lines.WriteLine(20, Dos(U"последняя ─"));  // beyond LastLine

  RecodeText(lines, kDosToWin);
  EXPECT_EQ(lines.Content(1), "\xD1\xF2\xF0\xEE\xEA\xE0 \xEE\xE4\xE8\xED \x83");
  EXPECT_EQ(lines.Content(2), "plain ASCII");
  EXPECT_EQ(lines.Content(20), "\xEF\xEE\xF1\xEB\xE5\xE4\xED\xFF\xFF \x94");
  // Blank slots stay empty rather than gaining recoded characters.
  for (int n = 3; n < 20; ++n) EXPECT_EQ(lines.Content(n), "") << n;

  RecodeText(lines, kWinToDos);
  EXPECT_EQ(lines.Content(1), Dos(U"Строка один │"));
  EXPECT_EQ(lines.Content(20), Dos(U"последняя ─"));

  // Box characters at the end of a line become trailing blanks, which the slot drops.
  RecodeText(lines, kCyrToLat);
  EXPECT_EQ(lines.Content(1), "Stroka odin");
  // я transliterates to a, as in the alphabet test, which gives poslednaa.
  EXPECT_EQ(lines.Content(20), "poslednaa");
}

}  // namespace
}  // namespace kaldor
