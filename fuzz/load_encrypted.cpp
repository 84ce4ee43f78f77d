// Shift+F3: an encrypted .kd! file opened with the password "abcd" (the corpus holds files
// made by our writer with it, so that mutations reach the records), its records also
// deciphered whatever the password check says; a loaded text is saved encrypted and must load
// back as the same text.
#include <string>
#include <vector>

#include "files/encrypted.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  EncryptedHeader header;
  if (ParseEncryptedHeader(bytes, header)) {
    std::vector<std::string> lines;
    DecryptRecords(bytes, header, "abcd", [&](std::string line) {
      fuzz::Require(line.size() < kEncryptedRecordChunk, "a record longer than its chunk");
      lines.push_back(std::move(line));
      return lines.size() < 4096;
    });
  }
  fuzz::FuzzLoad(bytes, 2, {0}, true, "input.kd!");
  return 0;
}
