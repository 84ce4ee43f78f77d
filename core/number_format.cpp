#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kaldor {

std::string FormatSettingNumber(double value) {
  if (!std::isfinite(value)) return "0";
  double magnitude = std::fabs(value);
  // Digits before the point (zero or negative for values below 0.1), so that 7 - intDigits
  // decimals give 7 significant digits.
  int intDigits = magnitude == 0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  int decimals = std::clamp(7 - intDigits, 0, 30);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text(buffer);
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string PromptNumber(double value) {
  std::string text = FormatSettingNumber(value);
  return text[0] == '-' ? text : " " + text;
}

}  // namespace kaldor
