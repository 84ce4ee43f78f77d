/*
 * Holds the settings dialog's working copy and the rules of its controls, apart from any window.
 * Activate copies the settings in, the control methods change the copy within fixed ranges, and
 * Accept copies it back out and sets Accepted. The two field commits parse typed text and, on a
 * bad value, put the field back to the caller's current setting. Text helpers turn the working
 * values back into field texts, with the tab step rounded to single precision as the file stores
 * it.
 */
#include "settings/settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/number_reader.h"
#include "settings/settings_file.h"

namespace kaldor {

Rgb PaletteButtonColor(int index) {
  // Grey, index 8, is painted darker than its palette entry; any index outside the palette is
  // painted black.
  if (index == 8) return 0x404040;
  if (index < 0 || index >= static_cast<int>(kPalette16.size())) return 0;
  return kPalette16[static_cast<size_t>(index)];
}

void SettingsDialogModel::Activate(const Settings& current) {
  FontSize = current.FontSize;
  MaxLines = current.MaxLines;
  MaxLineLen = current.MaxLineLen;
  TabStep = current.TabStep;
  TextColor = current.TextColor;
  BackColor = current.BackColor;
  BlockColor = current.BlockColor;
  UseOwnBuffer = current.UseOwnBuffer;
  BuiltInKeyboard = current.BuiltInKeyboard;
  ShowBlockSpaces = current.ShowBlockSpaces;
  FlexibleTables = current.FlexibleTables;
  CheckSpelling = current.CheckSpelling;
  Target = ColorTarget::None;
  PaletteShown = false;
  Accepted = false;
}

int SettingsDialogModel::LineCountIndex() const {
  const auto it = std::find(kLineCountChoices.begin(), kLineCountChoices.end(), MaxLines);
  // A count that is not one of the four choices, such as 5000, gives -1.
  return it == kLineCountChoices.end() ? -1 : static_cast<int>(it - kLineCountChoices.begin());
}

void SettingsDialogModel::ChooseColorTarget(ColorTarget target) {
  Target = target;
  // Choosing None hides the palette.
  PaletteShown = target != ColorTarget::None;
}

void SettingsDialogModel::PickColor(int index) {
  // An index outside 0..15 changes nothing and leaves the palette shown; with no target a valid
  // pick just closes the palette.
  if (index < 0 || index >= static_cast<int>(kPalette16.size())) return;
  const Rgb color = kPalette16[static_cast<size_t>(index)];
  switch (Target) {
    case ColorTarget::Background: BackColor = color; break;
    case ColorTarget::Text: TextColor = color; break;
    case ColorTarget::Block: BlockColor = color; break;
    case ColorTarget::None: break;
  }
  PaletteShown = false;
}

void SettingsDialogModel::FontSmaller() {
  if (FontSize > kMinFontSize) --FontSize;
}

void SettingsDialogModel::FontLarger() {
  if (FontSize < kMaxFontSize) ++FontSize;
}

bool SettingsDialogModel::CommitLineLength(std::string_view text, const Settings& current) {
  const LeadingNumber n = ReadLeadingNumber(text);
  // The bounds are kMinLineLen and kMaxLineLen, the same ones ParseSettings applies to the file,
  // so a value taken here is kept on reload.
  if (n.ok() && n.value >= kMinLineLen && n.value <= kMaxLineLen) {
    MaxLineLen = n.value;
    return true;
  }
  MaxLineLen = current.MaxLineLen;
  return false;
}

bool SettingsDialogModel::CommitTabStep(std::string_view text, const Settings& current) {
  const std::optional<double> value = ReadLeadingDecimal(text);
  if (value && std::isfinite(*value)) {
    // The setting is kept in single precision, as the file stores it.
    const double single = static_cast<float>(*value);
    if (single >= kMinTabStep && single <= kMaxTabStep) {
      TabStep = single;
      return true;
    }
  }
  TabStep = current.TabStep;
  return false;
}

bool SettingsDialogModel::ChooseLineCount(int index, int linesInUse) {
  if (index < 0 || index >= static_cast<int>(kLineCountChoices.size())) return false;
  MaxLines = kLineCountChoices[static_cast<size_t>(index)];
  return MaxLines != linesInUse;
}

void SettingsDialogModel::Accept(Settings& settings) {
  settings.FontSize = FontSize;
  settings.MaxLines = MaxLines;
  settings.MaxLineLen = MaxLineLen;
  settings.TabStep = TabStep;
  settings.TextColor = TextColor;
  settings.BackColor = BackColor;
  settings.BlockColor = BlockColor;
  settings.UseOwnBuffer = UseOwnBuffer;
  settings.BuiltInKeyboard = BuiltInKeyboard;
  settings.ShowBlockSpaces = ShowBlockSpaces;
  settings.FlexibleTables = FlexibleTables;
  settings.CheckSpelling = CheckSpelling;
  Accepted = true;
  PaletteShown = false;
}

void SettingsDialogModel::Cancel() {
  Accepted = false;
  PaletteShown = false;
}

std::optional<double> ReadLeadingDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return std::nullopt;
  // number holds only a sign, digits and at most one point, so strtod reads all of it; a digit run
  // too long for a double gives infinity, which CommitTabStep rejects.
  return std::strtod(number.c_str(), nullptr);
}

std::string TabStepToText(double tabStep) {
  char buffer[32];
  // %.7g of the float value drops trailing zeros, so 5 prints as "5" and 4.5 as "4.5".
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(static_cast<float>(tabStep)));
  return buffer;
}

std::string SettingsDialogModel::LineLengthText() const { return std::to_string(MaxLineLen); }
std::string SettingsDialogModel::TabStepText() const { return TabStepToText(TabStep); }
std::string SettingsDialogModel::FontSizeText() const { return " " + std::to_string(FontSize); }

}  // namespace kaldor
