// Ctrl+F3 with UTF-8: a UTF-8 file with or without its signature, saved as UTF-8 and loaded back.
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kaldor::fuzz::FuzzLoad({reinterpret_cast<const char*>(data), size}, 3, {-2}, true);
  return 0;
}
