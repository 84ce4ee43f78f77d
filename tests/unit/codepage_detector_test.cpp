// The code-page detector: committed sample files in each code page, box tables, Latin text,
// noise, short texts; and the UTF-8 to Dos866 conversion of the detect command.
#include "files/codepage_detector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/codepages.h"
#include "files/unicode.h"

namespace kaldor {
namespace {

std::string Fixture(const std::string& name) {
  const std::string path = std::string(KALDOR_TEST_FIXTURES) + "/codepages/" + name;
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    ADD_FAILURE() << "missing fixture " << path;
    return bytes;
  }
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
  std::fclose(f);
  return bytes;
}

struct FileCase {
  const char* file;
  CodePage expected;
};

class DetectFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DetectFile, FindsTheCodePage) {
  const FileCase& c = GetParam();
  const std::string bytes = Fixture(c.file);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(CodePageName(DetectCodePage(bytes)), CodePageName(c.expected)) << c.file;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DetectFile,
    ::testing::Values(FileCase{"letter_dos866.txt", CodePage::Dos866}, FileCase{"letter_win1251.txt", CodePage::Win1251},
                      FileCase{"letter_koi8r.txt", CodePage::Koi8}, FileCase{"letter_utf8.txt", CodePage::Utf8},
                      FileCase{"letter_utf8_bom.txt", CodePage::Utf8},
                      // A double-line table in Dos866 reads as Win1251 capitals and KOI8-R letters.
                      FileCase{"table_dos866.txt", CodePage::Dos866},
                      FileCase{"mixed_win1251.txt", CodePage::Win1251}, FileCase{"mixed_koi8r.txt", CodePage::Koi8},
                      FileCase{"latin.txt", CodePage::Unknown}, FileCase{"short_win1251.txt", CodePage::Unknown}));

// The editor's own maps turn the Dos866 letter into the other code pages' letters: the
// detector names the code page each map produces.
TEST(DetectRecoded, TheEditorsMapsGiveTheirCodePages) {
  const std::string dos = Fixture("letter_dos866.txt");
  std::string win = dos, koi = dos;
  RecodeString(win, BuildCodeMap(kDosToWin));
  RecodeString(koi, BuildCodeMap(kDosToKoi));
  EXPECT_EQ(DetectCodePage(win), CodePage::Win1251);
  EXPECT_EQ(DetectCodePage(koi), CodePage::Koi8);
  EXPECT_EQ(DetectCodePage(UnicodeConvert(dos, kEncodeUtf8)), CodePage::Utf8);
}

// A table of only box characters, digits and Latin has no Russian letter in Dos866: nothing
// to decide on, although Win1251 and KOI8-R read its lines as letters.
TEST(DetectTables, BoxesWithoutLettersCannotBeTold) {
  const std::string table = "\xC9\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xBB\n\xBA 12 \xBA A \xBA\n"
                            "\xC7\xC4\xC4\xC4\xC4\xD7\xC4\xC4\xB6\n\xC8\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xBC\n";
  std::string many;
  for (int n = 0; n < 50; ++n) many += table;
  CodePageEvidence ev;
  EXPECT_EQ(DetectCodePage(many, &ev), CodePage::Unknown);
  EXPECT_EQ(ev.letters[0], 0);
  EXPECT_GT(ev.letters[1], 100);  // Win1251 reads the lines as letters ...
  EXPECT_LT(ev.score[1], 0);      // ... which do not look Russian
}

// A table drawn with long lines around a few Russian words stays Dos866.
TEST(DetectTables, ShortWordsInsideLongLines) {
  std::string text;
  for (int n = 0; n < 20; ++n) {
    text += "\xDA" + std::string(60, '\xC4') + "\xBF\n";
    text += "\xB3 \x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0 \xB3 \xE1\xE2\xAE\xAB \xB3\n";  // Привет мир, стол
    text += "\xC9" + std::string(60, '\xCD') + "\xBB\n";
  }
  EXPECT_EQ(DetectCodePage(text), CodePage::Dos866);
}

TEST(DetectNoise, DigitsLatinAndRandomBytesCannotBeTold) {
  EXPECT_EQ(DetectCodePage(""), CodePage::Unknown);
  EXPECT_EQ(DetectCodePage("1234567890 -- 3.14 / 2.72\r\n"), CodePage::Unknown);
  // Pseudo-random bytes: no code page makes Russian of them.
  std::string noise;
  unsigned state = 12345;
  for (int n = 0; n < 20000; ++n) {
    state = state * 1103515245u + 12345u;
    noise.push_back(static_cast<char>((state >> 16) & 0xFF));
  }
  EXPECT_EQ(DetectCodePage(noise), CodePage::Unknown);
}

// Every twentieth byte replaced by noise: the letters around still decide.
TEST(DetectNoise, NoisyTextKeepsItsCodePage) {
  const FileCase cases[] = {{"letter_dos866.txt", CodePage::Dos866}, {"letter_win1251.txt", CodePage::Win1251},
                            {"letter_koi8r.txt", CodePage::Koi8}, {"table_dos866.txt", CodePage::Dos866}};
  unsigned state = 7;
  for (const FileCase& c : cases) {
    std::string bytes = Fixture(c.file);
    for (size_t i = 0; i < bytes.size(); i += 20) {
      state = state * 1103515245u + 12345u;
      bytes[i] = static_cast<char>((state >> 16) & 0xFF);
    }
    EXPECT_EQ(DetectCodePage(bytes), c.expected) << c.file;
  }
}

TEST(DetectShort, TooFewLettersCannotBeTold) {
  // "Привет" in Win1251: six letters.
  EXPECT_EQ(DetectCodePage("\xCF\xF0\xE8\xE2\xE5\xF2"), CodePage::Unknown);
  // UTF-8 without a signature and with few letters: too little to say; with one: UTF-8.
  EXPECT_EQ(DetectCodePage("\xD0\x94\xD0\xB0"), CodePage::Unknown);
  EXPECT_EQ(DetectCodePage("\xEF\xBB\xBF\xD0\x94\xD0\xB0"), CodePage::Utf8);
}

TEST(DetectUtf8, ACutOffLastCharacterIsStillUtf8) {
  std::string utf8 = Fixture("letter_utf8.txt");
  utf8 += "\xD0";  // the first byte of a letter, the sample cut after it
  EXPECT_EQ(DetectCodePage(utf8), CodePage::Utf8);
}

// Long texts are read block by block until the answer is sure: Russian far behind a long Latin
// part is still found, and a long Russian text keeps its answer.
TEST(DetectLong, RussianAfterALongLatinPartIsFound) {
  std::string latin;
  while (latin.size() < 300 * 1024) latin += "Plain ASCII text, with digits 0123456789 and no Russian at all.\n";
  for (const char* file : {"letter_koi8r.txt", "letter_utf8.txt", "table_dos866.txt"}) {
    const std::string text = Fixture(file);
    std::string longRussian;
    while (longRussian.size() < 300 * 1024) longRussian += text;
    EXPECT_EQ(DetectCodePage(latin + text), DetectCodePage(text)) << file;
    EXPECT_EQ(DetectCodePage(longRussian), DetectCodePage(text)) << file;
  }
}

TEST(CodePageNames, AsTheMessagesSayThem) {
  EXPECT_EQ(CodePageName(CodePage::Dos866), "Dos866");
  EXPECT_EQ(CodePageName(CodePage::Win1251), "Win1251");
  EXPECT_EQ(CodePageName(CodePage::Koi8), "KOI8-R");
  EXPECT_EQ(CodePageName(CodePage::Utf8), "UTF-8");
  EXPECT_EQ(CodePageName(CodePage::Unknown), "unknown");
}

struct Utf8Case {
  const char* utf8;
  const char* dos;
};

class Utf8ToDos : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToDos, OneCharacterForEachCharacter) {
  EXPECT_EQ(Utf8TextToDos866(GetParam().utf8), GetParam().dos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToDos,
    ::testing::Values(Utf8Case{"", ""}, Utf8Case{"abc 123", "abc 123"},
                      Utf8Case{"\xD0\x90\xD1\x8F", "\x80\xEF"},                    // Ая
                      Utf8Case{"\xD0\x81\xD1\x91", "\xF0\xF1"},                    // Ёё
                      Utf8Case{"\xE2\x94\x80\xE2\x95\x91", "\xC4\xBA"},            // ─║
                      Utf8Case{"\xE2\x94\x84", "~"},                               // a box line Dos866 lacks
                      Utf8Case{"\xE2\x82\xAC x", "\x7F x"},                        // €
                      Utf8Case{"\xF0\x9F\x98\x80", "\x7F"},                        // beyond 16 bits
                      Utf8Case{"\xEF\xBB\xBF" "a\tb", "a b"},                      // signature, tab
                      Utf8Case{"\xD0x\xFF", "\x7Fx\x7F"}));                        // malformed bytes

TEST(Utf8ToDosLines, ACharacterBrokenBetweenTwoLinesJoinsTheSecond) {
  std::string pending;
  EXPECT_EQ(Utf8TextToDos866("\xD0\x94\xD0", &pending), "\x84");
  EXPECT_EQ(pending, "\xD0");
  EXPECT_EQ(Utf8TextToDos866("\xB0 x", &pending), "\xA0 x");
  EXPECT_TRUE(pending.empty());
  // Without a next line the cut-off byte is malformed.
  EXPECT_EQ(Utf8TextToDos866("\xD0\x94\xD0"), "\x84\x7F");
}

}  // namespace
}  // namespace kaldor
