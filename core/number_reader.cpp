#include "core/number_reader.h"

#include <climits>
#include <cstdint>

namespace kaldor {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

LeadingNumber ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The whole part, saturating far above int so that no length of digits overflows.
  constexpr std::int64_t kCap = std::int64_t{INT_MAX} + 2;
  std::int64_t magnitude = 0;
  bool anyDigit = false;
  while (i < text.size() && IsDigit(text[i])) {
    anyDigit = true;
    magnitude = magnitude * 10 + (text[i++] - '0');
    if (magnitude > kCap) magnitude = kCap;
  }
  // The fraction decides the rounding: above one half up, below down, exactly one half to
  // the even neighbour.
  if (i < text.size() && text[i] == '.') {
    ++i;
    const size_t first = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    const std::string_view fraction = text.substr(first, i - first);
    if (!fraction.empty()) {
      anyDigit = true;
      const char lead = fraction[0];
      const bool restNonZero = fraction.substr(1).find_first_not_of('0') != std::string_view::npos;
      const bool up = lead > '5' || (lead == '5' && (restNonZero || magnitude % 2 == 1));
      if (up && magnitude < kCap) ++magnitude;
    }
  }
  if (!anyDigit) return {};
  const std::int64_t limit = negative ? std::int64_t{INT_MAX} + 1 : std::int64_t{INT_MAX};
  if (magnitude > limit) return {LeadingNumber::Status::OutOfRange, 0};
  const std::int64_t value = negative ? -magnitude : magnitude;
  return {LeadingNumber::Status::Ok, static_cast<int>(value)};
}

}  // namespace kaldor
