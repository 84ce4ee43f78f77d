// Template part of the encrypted format reader.
#pragma once

#include <algorithm>

namespace kaldor {

constexpr size_t kEncryptedRecordChunk = 2050;

template <typename Store>
bool DecryptRecords(std::string_view bytes, const EncryptedHeader& header, std::string_view password,
                    Store store) {
  const unsigned char fileByte = FileByte(header.random);
  size_t pos = kEncryptedHeaderSize;
  while (pos < bytes.size() && bytes.size() - pos >= 2) {
    std::string record(bytes.substr(pos, kEncryptedRecordChunk));
    CipherRecord(record, password, fileByte);
    const size_t cr = record.find('\r');
    if (cr == std::string::npos) return false;
    size_t lineEnd = cr + 1;
    if (header.olderForm && lineEnd < record.size() && record[lineEnd] == '\n') ++lineEnd;
    pos += lineEnd;
    if (!store(record.substr(0, cr))) return true;
  }
  return true;
}

}  // namespace kaldor
