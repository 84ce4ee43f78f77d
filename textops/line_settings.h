// Line length and tab step as the user changes them for the run, and the one way numbers of
// settings are written for people ("4.5", "75").
#pragma once

#include <string>

namespace kaldor {

inline constexpr int kMinLineLen = 32;
inline constexpr int kMaxLineLen = 1024;
inline constexpr int kMinTabStep = 4;
inline constexpr int kMaxTabStep = 32;

// What an answer to the line-length prompt does.
struct LineLengthChange {
  bool accepted = false;  // the value lies in 32..1024 and becomes the line length
  bool shorter = false;   // it is below the current length: lines may need formatting
};
LineLengthChange DecideLineLength(long long answer, int current);

// The answer lies in 4..32 and becomes the tab step.
bool AcceptTabStep(long long answer);

// Up to 7 significant digits, no trailing zeros, no exponent: 4.5 -> "4.5", 5 -> "5".
std::string FormatSettingNumber(double value);
// The same with one leading space for a number that is not negative (" 4.5"), as prompts
// propose their current value.
std::string PromptNumber(double value);

}  // namespace kaldor
