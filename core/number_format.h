// The one way numbers of settings are written for people: the status bar ("Таб=4.5"), the
// prompts that propose the current value (" 4.5") and the settings dialog.
#pragma once

#include <string>

namespace kaldor {

// Up to 7 significant digits, no trailing zeros, no exponent: 4.5 -> "4.5", 5 -> "5".
std::string FormatSettingNumber(double value);
// The same with one leading space for a number that is not negative (" 4.5").
std::string PromptNumber(double value);

}  // namespace kaldor
