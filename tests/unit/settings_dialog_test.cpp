/*
 * Tests the settings dialog model, which works on a copy of Settings. Activate loads the working
 * fields and hides the palette, the edit calls change only that copy, and Accept or Cancel ends
 * the session. Typed numbers are read by their leading decimal and checked against a range; a
 * refused one is replaced by the value in the Settings passed in. Accept writes every field back
 * except the window size, and Cancel writes nothing.
 */
#include "settings/settings_dialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/settings_file.h"

namespace kaldor {
namespace {

// Every value is inside its range, and 16384 is the third entry of the line-count list.
Settings Current() {
  Settings s;
  s.MaxLineLen = 80;
  s.TabStep = 8;
  s.FontSize = 12;
  s.MaxLines = 16384;
  return s;
}

TEST(SettingsDialog, ActivationCopiesTheSettings) {
  Settings s = Current();
  s.TextColor = 0x112233;
  s.UseOwnBuffer = false;
  SettingsDialogModel m;
  m.PaletteShown = true;
  m.Activate(s);
  EXPECT_EQ(m.MaxLineLen, 80);
  EXPECT_EQ(m.TabStep, 8);
  EXPECT_EQ(m.FontSize, 12);
  EXPECT_EQ(m.TextColor, 0x112233u);
  EXPECT_FALSE(m.UseOwnBuffer);
  EXPECT_FALSE(m.PaletteShown);
  EXPECT_EQ(m.LineCountIndex(), 2);
  EXPECT_EQ(m.LineLengthText(), "80");
  EXPECT_EQ(m.TabStepText(), "8");
  // The letter size text is padded to three characters.
  EXPECT_EQ(m.FontSizeText(), " 12");
}

TEST(SettingsDialog, LineCountOutsideTheListSelectsNothing) {
  struct {
    int lines;
    int index;
  } cases[] = {{4096, 0}, {8192, 1}, {16384, 2}, {32760, 3}, {5000, -1}, {1, -1}};
  for (const auto& c : cases) {
    Settings s;
    s.MaxLines = c.lines;
    SettingsDialogModel m;
    m.Activate(s);
    EXPECT_EQ(m.LineCountIndex(), c.index) << c.lines;
  }
}

struct ValueCase {
  const char* typed;
  bool taken;
  double result;
};

// Rounding to nearest, with ties to even, comes before the 32..1024 check. 100.5 gives 100 and
// 101.5 gives 102. 31.5 becomes 32 and passes, 31.4 becomes 31 and fails, and 1024.6 becomes 1025
// and fails.
TEST(SettingsDialog, LineLengthIsReadRoundedAndChecked) {
  const ValueCase cases[] = {
      {"32", true, 32},        {"1024", true, 1024},   {" 100", true, 100},  {"100.4", true, 100},
      {"100.5", true, 100},    {"101.5", true, 102},   {"31.5", true, 32},   {"80abc", true, 80},
      {"31.4", false, 80},     {"1024.6", false, 80},  {"0", false, 80},     {"-50", false, 80},
      {"", false, 80},         {"abc", false, 80},     {"99999999999999999999", false, 80}};
  for (const auto& c : cases) {
    SettingsDialogModel m;
    m.Activate(Current());
    m.MaxLineLen = 500;  // an earlier accepted value in the working copy
    // A refused entry restores the value from the Settings argument, which is 80, not the 500 in
    // the working copy.
    EXPECT_EQ(m.CommitLineLength(c.typed, Current()), c.taken) << c.typed;
    EXPECT_EQ(m.MaxLineLen, c.result) << c.typed;
  }
}

TEST(SettingsDialog, TabStepTakesFractionsInsideItsRange) {
  // Fractions are kept and the 4..32 range is checked unrounded, so 3.99 and 32.01 fail; a failure
  // restores 8 from Current().
  const ValueCase cases[] = {{"4", true, 4},         {"4.5", true, 4.5},  {"32", true, 32},
                             {" 12.25", true, 12.25}, {"6x", true, 6},     {".5e", false, 8},
                             {"3.99", false, 8},      {"32.01", false, 8}, {"0", false, 8},
                             {"", false, 8},          {"-", false, 8},     {"abc", false, 8},
                             {"1e3", false, 8},       {"999999999999999999999999", false, 8}};
  for (const auto& c : cases) {
    SettingsDialogModel m;
    m.Activate(Current());
    m.TabStep = 6;
    EXPECT_EQ(m.CommitTabStep(c.typed, Current()), c.taken) << c.typed;
    EXPECT_EQ(m.TabStep, c.result) << c.typed;
  }
}

// Leading blanks and a sign are skipped, and digits may sit on either side of the point, but at
// least one digit is needed.
TEST(SettingsDialog, LeadingDecimal) {
  EXPECT_EQ(ReadLeadingDecimal("  -4.25abc"), -4.25);
  EXPECT_EQ(ReadLeadingDecimal("+7"), 7);
  EXPECT_EQ(ReadLeadingDecimal("5."), 5);
  EXPECT_EQ(ReadLeadingDecimal(".5"), 0.5);
  EXPECT_FALSE(ReadLeadingDecimal("x5").has_value());
  EXPECT_FALSE(ReadLeadingDecimal(".").has_value());
  EXPECT_FALSE(ReadLeadingDecimal("").has_value());
}

TEST(SettingsDialog, TabStepTextHasNoTrailingZeros) {
  EXPECT_EQ(TabStepToText(5), "5");
  EXPECT_EQ(TabStepToText(4.5), "4.5");
  // A float 4.3 prints as 4.3, without the float's extra digits.
  EXPECT_EQ(TabStepToText(static_cast<float>(4.3)), "4.3");
  EXPECT_EQ(TabStepToText(32), "32");
}

TEST(SettingsDialog, LetterSizeStaysBetween1And24) {
  SettingsDialogModel m;
  Settings s;
  s.FontSize = 2;
  m.Activate(s);
  // At the ends the buttons leave the size where it is.
  m.FontSmaller();
  EXPECT_EQ(m.FontSize, 1);
  m.FontSmaller();
  EXPECT_EQ(m.FontSize, 1);
  s.FontSize = 23;
  m.Activate(s);
  m.FontLarger();
  m.FontLarger();
  EXPECT_EQ(m.FontSize, 24);
  EXPECT_EQ(m.FontSizeText(), " 24");
}

// Picking hides the palette and changes only the chosen target. Settings{} holds text 0x000000,
// back 0xFFFFFF and block 0xFF0000.
TEST(SettingsDialog, ColourButtonsSetTheirTarget) {
  struct {
    ColorTarget target;
    int button;
    Rgb text, back, block;
  } cases[] = {{ColorTarget::Text, 9, 0x0000FF, 0xFFFFFF, 0xFF0000},
               {ColorTarget::Background, 14, 0x000000, 0xFFFF00, 0xFF0000},
               {ColorTarget::Block, 2, 0x000000, 0xFFFFFF, 0x008000}};
  for (const auto& c : cases) {
    SettingsDialogModel m;
    m.Activate(Settings{});
    m.ChooseColorTarget(c.target);
    EXPECT_TRUE(m.PaletteShown);
    m.PickColor(c.button);
    EXPECT_FALSE(m.PaletteShown);
    EXPECT_EQ(m.TextColor, c.text);
    EXPECT_EQ(m.BackColor, c.back);
    EXPECT_EQ(m.BlockColor, c.block);
  }
}

TEST(SettingsDialog, PaletteMatchesTheStandardSixteenColours) {
  // The standard palette as Windows colour values, red in the lowest byte.
  const std::uint32_t windowsValues[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ColorToFile(kPalette16[i]), windowsValues[i]) << i;
  // Button 8 is drawn 0x404040, unlike palette entry 8, whose file value is 0x808080.
  EXPECT_EQ(PaletteButtonColor(8), 0x404040u);
  EXPECT_EQ(PaletteButtonColor(12), 0xFF0000u);
}

// The result is true only for a listed count other than the current one. Index 2 is the current
// 16384, and index 7 lies outside the list and leaves 4096.
TEST(SettingsDialog, ChoosingAnotherLineCountAsksForARestart) {
  SettingsDialogModel m;
  m.Activate(Current());
  EXPECT_FALSE(m.ChooseLineCount(2, 16384));
  EXPECT_TRUE(m.ChooseLineCount(0, 16384));
  EXPECT_EQ(m.MaxLines, 4096);
  EXPECT_FALSE(m.ChooseLineCount(7, 16384));
  EXPECT_EQ(m.MaxLines, 4096);
}

TEST(SettingsDialog, AcceptCopiesEverythingButTheWindowSize) {
  Settings s = Current();
  s.WindowWidth = 7000;
  SettingsDialogModel m;
  m.Activate(s);
  m.FontLarger();
  m.UseOwnBuffer = false;
  m.FlexibleTables = false;
  m.ChooseColorTarget(ColorTarget::Background);
  m.PickColor(3);
  m.CommitTabStep("4.5", s);
  m.Accept(s);
  EXPECT_TRUE(m.Accepted);
  EXPECT_EQ(s.FontSize, 13);
  EXPECT_FALSE(s.UseOwnBuffer);
  EXPECT_FALSE(s.FlexibleTables);
  // Button 3 has file value 0x808000, which reads as RGB 0x008080.
  EXPECT_EQ(s.BackColor, 0x008080u);
  EXPECT_EQ(s.TabStep, 4.5);
  EXPECT_EQ(s.WindowWidth, 7000);
}

TEST(SettingsDialog, CancelCopiesNothing) {
  Settings s = Current();
  const Settings before = s;
  SettingsDialogModel m;
  m.Activate(s);
  m.FontLarger();
  m.ShowBlockSpaces = false;
  m.Cancel();
  EXPECT_FALSE(m.Accepted);
  // Comparing the encoded files checks every stored field at once.
  EXPECT_EQ(EncodeSettings(s), EncodeSettings(before));
}

}  // namespace
}  // namespace kaldor
