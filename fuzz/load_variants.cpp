// Ctrl+Shift+F3: a file with variants, with every combination of the options (tabs of the
// current step, recoding from Win1251, one paragraph per line). Saving with variants changes
// the text by design (blanks become tabs, paragraphs are joined), so only the plain form (no
// recoding, no paragraphs) must load back as it was.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kaldor::fuzz::FuzzLoad(bytes, 4, {2, 3, 4, 5, 6, 7}, false);
  kaldor::fuzz::FuzzLoad(bytes, 4, {0, 1}, true);
  return 0;
}
