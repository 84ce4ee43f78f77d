// Sum and average of the numbers standing in the columns of a vertical block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

// The characters of `content` (a line without its trailing blanks) in columns
// first..last (1-based), blank-padded as the line's slot would show them; the slot is
// 2048 characters wide, so columns past 2048 are not there.
std::string BlockCellText(std::string_view content, int first, int last);

// A cell is numeric when every character, upper-cased in ASCII, is a space, a sign,
// a digit, E or D. A blank cell is numeric.
bool IsNumericCell(std::string_view cell);

// The value of a cell read from the left: spaces are skipped wherever they stand; an
// optional sign; digits; optionally E or D (either case), an optional sign and digits
// giving a power of ten. Reading stops at the first character that does not fit; no
// digits at the start give 0. A value too large for a double is infinite.
double ReadCellNumber(std::string_view cell);

// The result as the editor types it: at most 15 significant digits, the shortest of
// plain and exponent notation as printf's %.15G gives it (1E+15, 1E-05), without the
// 0 before the point of a magnitude below 1 (.5, -.5). Empty for a value that is not
// finite.
std::string FormatArithmeticResult(double value);

// Sum (or, with `average`, the mean) of the numeric cells among `cells`; cells that
// are not numeric are skipped, blank ones count as 0. No numeric cell gives 0.
// Empty when a value or the result is not finite.
std::optional<std::string> BlockArithmetic(const std::vector<std::string>& cells, bool average);

}  // namespace kaldor
