// The texts of the help window (UTF-8, Russian, fixed pitch, at most 78 columns a line).
#pragma once

namespace kaldor::help {

const char* ShortHelpText();
const char* HistoryText();

}  // namespace kaldor::help
