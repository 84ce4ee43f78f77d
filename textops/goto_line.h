// Go to line: which answers are line numbers.
#pragma once

namespace kaldor {

// The answer names a line of the text (1..lastLine).
bool AcceptLineNumber(long long answer, int lastLine);

}  // namespace kaldor
