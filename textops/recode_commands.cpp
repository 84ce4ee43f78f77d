#include "textops/recode_commands.h"

#include <algorithm>

#include "core/edit_scope.h"
#include "core/editor.h"

namespace kaldor {

bool RecodeLine(std::string& line, const CodeMap& map) {
  unsigned diff = 0;
  char* p = line.data();
  const size_t n = line.size();
  for (size_t k = 0; k < n; ++k) {
    auto c = static_cast<unsigned char>(p[k]);
    unsigned char m = map[c];
    diff |= static_cast<unsigned>(m ^ c);
    p[k] = static_cast<char>(m);
  }
  if (diff == 0) return false;
  size_t end = line.find_last_not_of(' ');
  line.resize(end == std::string::npos ? 0 : end + 1);
  return true;
}

namespace textops {

void RecodeWholeText(Editor& e, int number) {
  EditScope scope(e);
  // The work takes milliseconds: the wait label is set and cleared without a repaint between.
  e.screen.WaitShown = true;
  e.state.RedrawNeeded = true;
  const CodeMap& map = BuildCodeMap(number);
  LineStore& lines = e.Lines;
  // Lines below LastLine are blank, and a blank stays a blank under every map.
  const int last = std::min(lines.LastLine, lines.MaxLines());
  for (int n = 1; n <= last; ++n) lines.EditLine(n, [&map](std::string& s) { return RecodeLine(s, map); });
  // The copies kept for Restore line and Undo change are text too: they follow the recoding.
  RecodeLine(e.state.LineOnEntry, map);
  RecodeLine(e.state.LineBeforeEdit, map);
  e.screen.WaitShown = false;
}

}  // namespace textops
}  // namespace kaldor
