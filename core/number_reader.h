// The number at the start of a prompt's answer (line number, line length, tab step, ...).
#pragma once

#include <string_view>

namespace kaldor {

struct LeadingNumber {
  enum class Status {
    Ok,          // value holds the number
    NoNumber,    // nothing usable: value is 0
    OutOfRange,  // beyond int: value is 0
  };
  Status status = Status::NoNumber;
  int value = 0;
  bool ok() const { return status == Status::Ok; }
};

// Reads a number at the start of text: blanks (spaces, tabs) skipped, an optional sign, digits
// with an optional fraction after a '.', the rest ignored ("12abc" -> 12, " -7.2x" -> -7).
// The fraction rounds half to even on the decimal text itself (2.5 -> 2, 3.5 -> 4,
// 2.51 -> 3). No digit at all gives NoNumber; a magnitude beyond int gives OutOfRange, never
// undefined behaviour.
LeadingNumber ReadLeadingNumber(std::string_view text);

}  // namespace kaldor
