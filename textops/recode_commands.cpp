#include "textops/recode_commands.h"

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

}  // namespace kaldor
