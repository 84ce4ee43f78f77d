/*
 * Turns the columns of a vertical block into a typed sum or mean. BlockCellText cuts one line's
 * columns into a blank-padded cell, IsNumericCell decides which cells count, ReadCellNumber reads
 * each one into a double, and FormatArithmeticResult writes the total. BlockArithmetic runs that
 * chain over all the cells and gives nothing when a read value or the result is not finite. The
 * calls share no state.
 */
#include "blocks/arithmetic.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kaldor {

namespace {

constexpr int kSlotWidth = 2048;

// Only ASCII letters change; bytes of other code pages, including chars that are negative, pass
// through untouched.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string BlockCellText(std::string_view content, int first, int last) {
  // The range is clipped to the slot, so first 0 and last 3000 become 1..2048; a range that is
  // empty after clipping gives an empty string.
  if (first < 1) first = 1;
  if (last > kSlotWidth) last = kSlotWidth;
  if (last < first) return {};
  const size_t width = static_cast<size_t>(last - first + 1);
  std::string cell(width, ' ');
  const size_t from = static_cast<size_t>(first - 1);
  // Columns past the content stay blank: content "12", first 2 and last 4 give from 1 and n =
  // min(3, 1) = 1, so the cell is "2" followed by two blanks.
  if (from < content.size()) {
    const size_t n = std::min(width, content.size() - from);
    cell.replace(0, n, content.substr(from, n));
  }
  return cell;
}

bool IsNumericCell(std::string_view cell) {
  for (char c : cell) {
    const char u = AsciiUpper(c);
    // No decimal point is accepted, so a cell holding "1.5" is not numeric and is skipped by the
    // sum.
    if (u != ' ' && u != '-' && u != '+' && !IsDigit(u) && u != 'E' && u != 'D') return false;
  }
  return true;
}

double ReadCellNumber(std::string_view cell) {
  size_t i = 0;
  const size_t n = cell.size();
  // Spaces are skipped at every step, so "1 2" reads as 12 and "- 3" as -3.
  auto skipSpaces = [&] {
    while (i < n && cell[i] == ' ') ++i;
  };
  skipSpaces();
  bool negative = false;
  if (i < n && (cell[i] == '-' || cell[i] == '+')) {
    negative = cell[i] == '-';
    ++i;
  }
  std::string mantissa;
  for (;;) {
    skipSpaces();
    if (i < n && IsDigit(cell[i])) {
      mantissa.push_back(cell[i]);
      ++i;
    } else {
      break;
    }
  }
  // A sign with no digits after it also lands here and gives positive 0.
  if (mantissa.empty()) return 0.0;
  long long exponent = 0;
  skipSpaces();
  if (i < n && (AsciiUpper(cell[i]) == 'E' || AsciiUpper(cell[i]) == 'D')) {
    ++i;
    skipSpaces();
    bool expNegative = false;
    if (i < n && (cell[i] == '-' || cell[i] == '+')) {
      expNegative = cell[i] == '-';
      ++i;
    }
    for (;;) {
      skipSpaces();
      if (i < n && IsDigit(cell[i])) {
        // The exponent stops growing once it reaches 1000000, which keeps it from overflowing; the
        // magnitude test below then turns it into infinity or zero.
        if (exponent < 1000000) exponent = exponent * 10 + (cell[i] - '0');
        ++i;
      } else {
        break;
      }
    }
    if (expNegative) exponent = -exponent;
  }
  const size_t firstNonZero = mantissa.find_first_not_of('0');
  // An all-zero mantissa keeps its sign as a signed zero, which FormatArithmeticResult still
  // writes as "0".
  if (firstNonZero == std::string::npos) return negative ? -0.0 : 0.0;
  mantissa.erase(0, firstNonZero);
  // The decimal magnitude decides overflow and underflow before any conversion.
  const long long magnitude = static_cast<long long>(mantissa.size()) + exponent;
  // Magnitude counts the digits before the decimal point: mantissa "125" with exponent -5 gives
  // -2, and "125e-5" converts to 0.00125. Past ±400 the value lies beyond any double, so it is set
  // without converting.
  double value;
  if (magnitude > 400) {
    value = std::numeric_limits<double>::infinity();
  } else if (magnitude < -400) {
    value = 0.0;
  } else {
    const std::string text = mantissa + "e" + std::to_string(exponent);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unchanged on out_of_range, so it is set here: "1e309" becomes
    // infinity and a value too small becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
      value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
  }
  return negative ? -value : value;
}

std::string FormatArithmeticResult(double value) {
  if (!std::isfinite(value)) return {};
  // -0.0 also compares equal to 0.0 and gives "0".
  if (value == 0.0) return "0";
  char buffer[64];
  // The general format with precision 15 matches %.15G. After upper-casing, 1e15 becomes "1E+15",
  // and 0.5 becomes "0.5" and then ".5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, result.ptr);
  for (char& c : text) c = AsciiUpper(c);
  if (text.rfind("0.", 0) == 0) {
    text.erase(0, 1);
  } else if (text.rfind("-0.", 0) == 0) {
    text.erase(1, 1);
  }
  return text;
}

std::optional<std::string> BlockArithmetic(const std::vector<std::string>& cells, bool average) {
  double sum = 0.0;
  long long count = 0;
  for (const std::string& cell : cells) {
    // Blank cells pass this test and read as 0, so they raise count: averaging "4", a blank and
    // "2" gives 6 / 3 = "2".
    if (!IsNumericCell(cell)) continue;
    const double v = ReadCellNumber(cell);
    if (!std::isfinite(v)) return std::nullopt;
    sum += v;
    ++count;
  }
  if (average && count >= 1) sum /= static_cast<double>(count);
  // Each value is finite, but their sum can still overflow to infinity.
  if (!std::isfinite(sum)) return std::nullopt;
  return FormatArithmeticResult(sum);
}

}  // namespace kaldor
