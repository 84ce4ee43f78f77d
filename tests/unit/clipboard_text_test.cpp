#include "blocks/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;

TEST(ClipboardText, LinesGoOutWithCrLfAfterEach) {
  // Whole lines lose their trailing blanks; rectangle lines keep them.
  EXPECT_EQ(LinesToClipboardText({"ab  ", "c"}, true), u"ab\r\nc\r\n");
  EXPECT_EQ(LinesToClipboardText({"a ", "bc"}, false), u"a \r\nbc\r\n");
  EXPECT_EQ(LinesToClipboardText({""}, true), u"\r\n");
  EXPECT_EQ(LinesToClipboardText({}, true), u"");
}

TEST(ClipboardText, Dos866CharactersGoOutAsTheirUnicodeCharacters) {
  // А (128), я (239), ─ (196), ╬ (206), the control glyph of code 1, and code 255 as a space.
  const std::string dos = {'\x80', '\xEF', '\xC4', '\xCE', '\x01', '\xFF', '\t'};
  EXPECT_EQ(LinesToClipboardText({dos}, false), u"Ая─╬☺ \t\r\n");
}

struct InCase {
  std::u16string text;
  Lines lines;
  int width;
};

TEST(ClipboardText, LinesComeInSplitAtEveryKindOfLineEnd) {
  const InCase cases[] = {
      {u"x\r\ny", {"x", "y"}, 1},
      {u"x\r\ny\r\n", {"x", "y"}, 1},             // a final line end opens no empty line
      {u"x\ny\n", {"x", "y"}, 1},                 // Linux programs end lines with LF
      {u"x\ry\r", {"x", "y"}, 1},
      {u"ab\n\ncde", {"ab", "", "cde"}, 3},       // an empty line in between stays
      {u"a\r\r\nb", {"a", "", "b"}, 1},
      {u"\r\n", {""}, 0},
      {u"one line", {"one line"}, 8},
      {u"a\tb", {"a b"}, 3},                      // a tab is one blank
      {u"abc\r\ndefghijklm", {"abc", "defghijklm"}, 10},
      {u"", {}, 0},
  };
  for (const InCase& c : cases) {
    int width = -1;
    EXPECT_EQ(ClipboardTextToLines(c.text, width), c.lines);
    EXPECT_EQ(width, c.width);
  }
}

TEST(ClipboardText, UnicodeCharactersComeInAsDos866) {
  int width = 0;
  // A space and ─ (U+2500) read in full; Russian letters; a box line Dos866 lacks (U+2504) as
  // ~; a character it lacks as ⌂ (127); a NUL unit does not end the text.
  std::u16string text = u" ─Привет┄€";
  text += u'\0';
  text += u"z";
  Lines lines = ClipboardTextToLines(text, width);
  ASSERT_EQ(lines.size(), 1u);
  const std::string expected = {' ', '\xC4', '\x8F', '\xE0', '\xA8', '\xA2', '\xA5', '\xE2',
                                '~', '\x7F', '\0', 'z'};
  EXPECT_EQ(lines[0], expected);
  EXPECT_EQ(width, 12);
}

TEST(ClipboardText, RoundTripKeepsTheLines) {
  // Привет, "", │ a │ b │ and the Dos866 letters А..я, in Dos866.
  std::string letters;
  for (int c = 128; c < 176; ++c) letters += static_cast<char>(c);
  for (int c = 224; c < 240; ++c) letters += static_cast<char>(c);
  const Lines lines = {"\x8F\xE0\xA8\xA2\xA5\xE2", "", "\xB3 a \xB3 b \xB3", letters};
  int width = 0;
  EXPECT_EQ(ClipboardTextToLines(LinesToClipboardText(lines, true), width), lines);
}

}  // namespace
}  // namespace kaldor
