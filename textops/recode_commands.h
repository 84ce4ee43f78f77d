// The whole-text recoding and transliteration commands: which map each command applies, and
// the in-place recoding of one line that reports whether anything changed.
#pragma once

#include <string>

#include "files/codepages.h"

namespace kaldor {

// Replaces every byte of `line` by its map entry in place and drops the trailing blanks a map
// may produce (the Latin transliteration turns pseudographics into blanks). True when a byte
// changed.
bool RecodeLine(std::string& line, const CodeMap& map);

}  // namespace kaldor
