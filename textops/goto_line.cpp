#include "textops/goto_line.h"

namespace kaldor {

bool AcceptLineNumber(long long answer, int lastLine) { return answer >= 1 && answer <= lastLine; }

}  // namespace kaldor
