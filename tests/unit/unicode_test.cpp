#include "files/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/line_store.h"
#include "files/codepages.h"
#include "files/files.h"

namespace kaldor {
namespace {

using namespace std::string_view_literals;

// Code page 866 from 128 on, as published, except that 255 is a plain space.
constexpr std::u32string_view kCp866High =
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■ "sv;

// The glyphs that stand for the control codes 0..31.
constexpr std::u32string_view kControlGlyphs =
    U"\0☺☻♥♦♣♠●☸\t\n♂\f\r♫✼►◄↕☀µ§¬↨↑↓→←∟↔▲▼"sv;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string AllDosCodes(int first, int last) {
  std::string s;
  for (int c = first; c <= last; ++c) s += static_cast<char>(c);
  return s;
}

TEST(Unicode, DosToCodePointFollowsCodePage866) {
  ASSERT_EQ(kCp866High.size(), 128u);
  ASSERT_EQ(kControlGlyphs.size(), 32u);
  for (int c = 0; c < 256; ++c) {
    char32_t expected = static_cast<char32_t>(c);
    if (c < 32) expected = kControlGlyphs[c];
    if (c >= 128) expected = kCp866High[c - 128];
    EXPECT_EQ(static_cast<char32_t>(DosToCodePoint(static_cast<unsigned char>(c))), expected) << c;
  }
}

TEST(Unicode, EncodeUtf16WritesLowByteFirst) {
  struct Case {
    int dos, low, high;
  };
  const Case cases[] = {{128, 0x10, 0x04}, {196, 0x00, 0x25}, {1, 0x3A, 0x26},
                        {255, 0x20, 0x00}, {65, 0x41, 0x00},  {239, 0x4F, 0x04},
                        {240, 0x01, 0x04}, {28, 0x1F, 0x22},  {9, 0x09, 0x00}};
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeConvert(Bytes({c.dos}), kEncodeUtf16), Bytes({c.low, c.high})) << c.dos;
}

TEST(Unicode, DecodeUtf16Units) {
  struct Case {
    int low, high, dos;
  };
  const Case cases[] = {
      {0x3A, 0x26, 1},    {0x00, 0x25, 196},  // control glyph and box character
      {0xA0, 0x00, 127},                      // no-break space: not in Dos866
      {0xFE, 0xFF, 32},   {0x00, 0x80, 32},   {0xFF, 0xFF, 32},  // 0x8000 and above
      {0x15, 0x20, 127},                      // U+2015, outside the box block
      {0x04, 0x25, 126},                      // U+2504, a box character Dos866 lacks
      {0x10, 0x04, 128},  {0x4F, 0x04, 239},  {0x3F, 0x04, 175}, {0x40, 0x04, 224},
      {0x01, 0x04, 240},  {0x51, 0x04, 241},  {0xA0, 0x25, 254}, {0x1A, 0x22, 251},
      {0x1F, 0x22, 28},   {0x41, 0x00, 65},   {0x0D, 0x00, 13},  {0x93, 0x25, 178},
      {0xAC, 0x20, 127},  // the euro sign
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnicodeConvert(Bytes({c.low, c.high}), kDecodeUtf16), Bytes({c.dos}))
        << std::hex << c.low << " " << c.high;
}

TEST(Unicode, Utf16RoundTripKeepsEveryCodeButTheLast) {
  const std::string all = AllDosCodes(0, 255);
  const std::string encoded = UnicodeConvert(all, kEncodeUtf16);
  ASSERT_EQ(encoded.size(), 512u);
  std::string expected = all;
  expected[255] = ' ';
  EXPECT_EQ(UnicodeConvert(encoded, kDecodeUtf16), expected);
}

TEST(Unicode, BoxBlockGivesTildeForCharactersDos866Lacks) {
  int tildes = 0;
  for (char16_t cp = 0x2500; cp <= 0x2593; ++cp) {
    const std::string dos = UnicodeConvert(Bytes({cp & 0xFF, cp >> 8}), kDecodeUtf16);
    ASSERT_EQ(dos.size(), 1u);
    const auto code = static_cast<unsigned char>(dos[0]);
    if (code == 126) {
      ++tildes;
    } else {
      EXPECT_GE(code, 176) << std::hex << static_cast<int>(cp);
      EXPECT_LE(code, 223) << std::hex << static_cast<int>(cp);
      EXPECT_EQ(static_cast<int>(DosToCodePoint(code)), static_cast<int>(cp));
    }
  }
  EXPECT_EQ(tildes, 100);
}

TEST(Unicode, DecodeUtf16GivesOneCharacterPerTwoBytes) {
  EXPECT_EQ(UnicodeConvert(Bytes({0x41, 0x00, 0x10, 0x04, 0x42}), kDecodeUtf16),
            Bytes({'A', 128}));  // odd final byte ignored
  EXPECT_EQ(UnicodeConvert(Bytes({0x41}), kDecodeUtf16), "");
  EXPECT_EQ(UnicodeConvert(Bytes({0x00, 0x00, 0x00, 0x00}), kDecodeUtf16), std::string(2, '\0'));
}

TEST(Unicode, EmptyInputGivesEmptyOutput) {
  for (int mode : {kDecodeUtf16, kEncodeUtf16, kDecodeUtf8, kEncodeUtf8})
    EXPECT_EQ(UnicodeConvert("", mode), "") << mode;
}

TEST(Unicode, EncodeUtf8) {
  struct Case {
    std::string dos, utf8;
  };
  const Case cases[] = {
      {Bytes({128, 175, 224, 239}), "\xD0\x90\xD0\xBF\xD1\x80\xD1\x8F"},  // А п р я
      {"Hello, 1+1=2~\x7F", "Hello, 1+1=2~\x7F"},
      // Box characters 176..220 become one ASCII character each, 221..223 nothing.
      {AllDosCodes(176, 223), "OOO|{{{\\{!\\///\\--}-+}}\\/==}=#=-=-\\//++//OoIIo"},
      {Bytes({201, 205, 209, 187, 'x', 221, 222, 223}), "==\\/x"},
      // Ё, ё, the rest of 240..255 and every control code (tab included) give nothing.
      {Bytes({'a', 240, 241, 9, 'b', 1, 31, 0, 254, 255}), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeConvert(c.dos, kEncodeUtf8), c.utf8) << c.utf8;
}

TEST(Unicode, DecodeUtf8) {
  struct Case {
    std::string utf8, dos;
  };
  const Case cases[] = {
      {"\xD0\x90", Bytes({128})},
      {"\xD1\x8F", Bytes({239})},
      {"\xD0\x81", Bytes({127})},                    // Ё is not among the letters
      {"\xE2\x80\x94" "b", Bytes({127, 127})},       // a dash swallows the next byte
      {"\xD0\xBF\xD1\x80", Bytes({175, 224})},       // п р
      {"\xD0\xA0\xD1\x83\xD1\x81\xD1\x8C", Bytes({144, 227, 225, 236})},  // Русь
      {"a\xD0", Bytes({'a', 127})},                  // lone high byte at the end
      {"plain\tASCII\x7F", "plain\tASCII\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(UnicodeConvert(c.utf8, kDecodeUtf8), c.dos) << c.utf8;
}

TEST(Unicode, Utf8RoundTripKeepsLettersAndAscii) {
  const std::string text = AllDosCodes(32, 175) + AllDosCodes(224, 239);
  EXPECT_EQ(UnicodeConvert(UnicodeConvert(text, kEncodeUtf8), kDecodeUtf8), text);
}

TEST(Unicode, UnknownModeLeavesTextAlone) {
  EXPECT_EQ(UnicodeConvert("abc\xC4", 0), "abc\xC4");
  EXPECT_EQ(UnicodeConvert("abc\xC4", 13), "abc\xC4");
}

TEST(Unicode, DisplayRoundTripKeepsEveryCodeButTheEnds) {
  const std::string all = AllDosCodes(1, 254);
  EXPECT_EQ(DisplayUtf8ToDos(DosToDisplayUtf8(all)), all);
  EXPECT_EQ(DisplayUtf8ToDos(DosToDisplayUtf8(Bytes({255}))), " ");
  EXPECT_EQ(DisplayUtf8ToDos(DosToDisplayUtf8(std::string(1, '\0'))), std::string(1, '\0'));
}

TEST(Unicode, DosToDisplayUtf8) {
  EXPECT_EQ(DosToDisplayUtf8(Bytes({196, 28, 'A', 128, 252})),
            "\xE2\x94\x80\xE2\x88\x9F" "A\xD0\x90\xE2\x84\x96");  // ─ ∟ A А №
  EXPECT_EQ(DosToDisplayUtf8(""), "");
}

TEST(Unicode, DisplayUtf8ToDos) {
  struct Case {
    std::string utf8, dos;
  };
  const Case cases[] = {
      {"Привет ─┼", Bytes({143, 224, 168, 162, 165, 226, ' ', 196, 197})},
      {"Ёё№■", Bytes({240, 241, 252, 254})},
      {"☺∟", Bytes({1, 28})},
      {"€ ©\u00A0", "? ??"},               // no Dos866 code
      {"\xFF" "a", "?a"},                   // never a UTF-8 byte
      {"\xE2\x80" "a", "??a"},              // truncated sequence
      {"\x80\xBF", "??"},                   // stray continuation bytes
      {"\xC0\xAF", "??"},                   // overlong
      {"\xED\xA0\x80", "???"},              // surrogate
      {"\xF0\x9F\x98\x80", "?"},            // well formed, outside Dos866
      {"\xD0", "?"},                        // cut off at the end
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayUtf8ToDos(c.utf8), c.dos) << c.utf8;
}

TEST(Unicode, CodePointToWin1251) {
  struct Case {
    char32_t cp;
    int win;
  };
  const Case cases[] = {
      {U'A', 'A'},   {U' ', 32},     {U'~', 126},   {1, 1},        {31, 31},
      {127, 127},    {U'А', 192},    {U'Я', 223},   {U'а', 224},   {U'я', 255},
      {U'п', 239},   {U'р', 240},    {U'Ё', 168},   {U'ё', 184},
      {U'─', 148},   {U'║', 138},    {U'░', 128},   {U'☺', 1},     {U'∟', 28},
      {U'№', 185},   {U'■', 190},    {U'Є', 178},
      {U'€', -1},    {0xA0, -1},     {0x1F600, -1}, {0x110000, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePointToWin1251(c.cp), c.win) << std::hex << static_cast<long>(c.cp);
}

TEST(Unicode, CodePointToWin1251AgreesWithDosToWin) {
  // Whatever the screen shows for a Dos866 code, typing it gives that code once recoded.
  const CodeMap& winToDos = BuildCodeMap(kWinToDos);
  for (int c = 1; c < 256; ++c) {
    if (c == 240 || c == 241 || c == 252 || c == 255) continue;  // Ё, ё, №: keyboard codes; 255: a space
    const int win = CodePointToWin1251(DosToCodePoint(static_cast<unsigned char>(c)));
    ASSERT_GE(win, 0) << c;
    EXPECT_EQ(winToDos[win], c) << c;
  }
}

}  // namespace
}  // namespace kaldor

// --- Whole texts ----------------------------------------------------------------------------

namespace kaldor {
namespace {

// A Unicode save writes each line as the line converter does, then CR LF, after the form's
// signature when asked: for every byte value, in lines of every length (none too).
TEST(UnicodeText, EncodesEachLineAsTheConverterWithCrLf) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  struct Text {
    const char* name;
    std::vector<std::string> lines;
  };
  const std::vector<Text> texts = {
      {"every byte in one line", {all}},
      {"every byte, a line each, with empty lines between", {}},
      {"one empty line", {""}},
      {"no lines", {}},
      {"Russian words", {"\x8F\xE0\xA8\xA2\xA5\xE2 \xAC\xA8\xE0", "", "\x9F \xEF \xF0\xF1", "abc  \xC4\xCD\xB3"}},
  };
  std::vector<Text> cases = texts;
  for (int c = 0; c < 256; ++c) {
    cases[1].lines.push_back(std::string(1, static_cast<char>(c)));
    cases[1].lines.push_back("");
  }
  struct Form {
    UnicodeForm form;
    int mode;
    std::string signature;
    std::string lineEnd;
  };
  const std::vector<Form> forms = {{UnicodeForm::Utf16, kEncodeUtf16, "\xFF\xFE", std::string("\r\0\n\0", 4)},
                                   {UnicodeForm::Utf8, kEncodeUtf8, "\xEF\xBB\xBF", "\r\n"}};
  for (const Text& t : cases) {
    LineStore store;
    store.Allocate(1024);
    // The store keeps lines without trailing blanks; the expected bytes are made from what it holds.
    for (size_t i = 0; i < t.lines.size(); ++i) store.WriteLine(static_cast<int>(i) + 1, t.lines[i]);
    const int last = static_cast<int>(t.lines.size());
    for (const Form& f : forms) {
      for (bool signature : {false, true}) {
        std::string expected = signature ? f.signature : "";
        for (int n = 1; n <= last; ++n) expected += UnicodeConvert(store.Content(n), f.mode) + f.lineEnd;
        EXPECT_EQ(files::EncodeUnicodeText(store, last, f.form, signature), expected)
            << t.name << (f.form == UnicodeForm::Utf8 ? ", UTF-8" : ", UTF-16") << (signature ? ", signature" : "");
      }
    }
  }
}

// A large text goes to the writer in pieces of a bounded size that together are the whole
// file; a writer that refuses a piece stops the encoding with false.
TEST(UnicodeText, LargeTextsGoInBoundedPiecesAndARefusalStops) {
  LineStore store;
  store.Allocate(4096);
  for (int n = 1; n <= 4000; ++n) store.WriteLine(n, std::string(2000, static_cast<char>(0x80 + n % 48)));  // letters: 2 bytes in both forms
  for (UnicodeForm form : {UnicodeForm::Utf16, UnicodeForm::Utf8}) {
    const std::string whole = files::EncodeUnicodeText(store, 4000, form, true);
    ASSERT_EQ(whole.size(), form == UnicodeForm::Utf16 ? 2u + 4000u * 4004u : 3u + 4000u * 4002u);
    std::string joined;
    size_t pieces = 0, largest = 0;
    EXPECT_TRUE(files::WriteUnicodeText(store, 4000, form, true, [&](std::string_view piece) {
      joined += piece;
      ++pieces;
      largest = std::max(largest, piece.size());
      return true;
    }));
    EXPECT_EQ(joined, whole);
    EXPECT_GT(pieces, 10u);
    EXPECT_LE(largest, size_t{1} << 20);
    size_t calls = 0;
    EXPECT_FALSE(files::WriteUnicodeText(store, 4000, form, true, [&](std::string_view) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3u);
  }
}

}  // namespace
}  // namespace kaldor
