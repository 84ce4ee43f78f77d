// F3: a file as it is (Dos866, CR, CR LF or LF-only lines), saved as is and loaded back.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kaldor::fuzz::FuzzLoad({reinterpret_cast<const char*>(data), size}, 1, {0}, true);
  return 0;
}
