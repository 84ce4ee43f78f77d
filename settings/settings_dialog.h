// The settings dialog's working copy and the rules of its controls. The Qt dialog and the
// scripted front end only show the controls and forward the user's actions here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace kaldor {

// The standard 16-colour palette (0xRRGGBB), in the order of the colour buttons.
constexpr std::array<Rgb, 16> kPalette16 = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// The colour a palette button is painted in (the grey one darker, to tell it from silver).
Rgb PaletteButtonColor(int index);

// The entries of the number-of-lines list.
constexpr std::array<int, 4> kLineCountChoices = {4096, 8192, 16384, 32760};

// What a colour button of the dialog sets.
enum class ColorTarget { None = 0, Background = 1, Text = 2, Block = 3 };

class SettingsDialogModel {
 public:
  // The working copy.
  int FontSize = 14;
  int MaxLines = 8192;
  int MaxLineLen = 75;
  double TabStep = 5;
  Rgb TextColor = 0, BackColor = 0xFFFFFF, BlockColor = 0xFF0000;
  bool UseOwnBuffer = true, BuiltInKeyboard = true, ShowBlockSpaces = true, FlexibleTables = true;
  bool CheckSpelling = true;  // underline misspelt words

  ColorTarget Target = ColorTarget::None;
  bool PaletteShown = false;  // the frame of 16 colour buttons
  bool Accepted = false;      // "Принять" closed the dialog

  // Showing: copies the settings into the working copy and hides the palette.
  void Activate(const Settings& current);
  // The list entry that shows the number of lines, or -1 when it is not one of the choices.
  int LineCountIndex() const;

  // A colour button: remembers what to set and shows the palette.
  void ChooseColorTarget(ColorTarget target);
  // Palette button 0..15: sets the targeted colour and hides the palette.
  void PickColor(int index);

  void FontSmaller();  // not below 1
  void FontLarger();   // not above 24

  // The text of the line-length or tab-step field, read as its leading number (the line
  // length rounded to a whole number, the tab step with its fraction). True when the value is
  // taken; false when there is no number or it is out of range: the working copy then returns
  // to the current setting, and the caller tells the user and shows the field anew.
  bool CommitLineLength(std::string_view text, const Settings& current);
  bool CommitTabStep(std::string_view text, const Settings& current);

  // A click on list entry 0..3. True when the number differs from the one in use, so the
  // restart warning is due.
  bool ChooseLineCount(int index, int linesInUse);

  // "Принять": the working copy becomes the settings (the window size stays).
  void Accept(Settings& settings);
  // "Отменить" or Esc: nothing is copied.
  void Cancel();

  // Field texts: numbers without a leading space; the letter size with one.
  std::string LineLengthText() const;
  std::string TabStepText() const;
  std::string FontSizeText() const;
};

// A tab step as the dialog and the status bar write it: "5", "4.5".
std::string TabStepToText(double tabStep);

// The decimal number at the start of text: blanks skipped, an optional sign, digits with an
// optional fraction after '.'; the rest ignored ("4.5x" -> 4.5). nullopt when no digit comes.
std::optional<double> ReadLeadingDecimal(std::string_view text);

}  // namespace kaldor
