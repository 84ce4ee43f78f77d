// Template part of the encrypted format reader.
#pragma once

#include <algorithm>

namespace kaldor {

// A record and its CR must lie within this many bytes of the record's start; DecryptRecordsFrom
// deciphers no more than this at a time.
constexpr size_t kEncryptedRecordChunk = 2050;

namespace encrypted_detail {
// Bytes held whole, handed out as a reader of a file hands them out.
class WholeBytes {
 public:
  // Fill ignores the count asked for and returns everything from the position on. Consume stops at
  // the end, so the position never passes the size.
  explicit WholeBytes(std::string_view bytes) : bytes_(bytes) {}
  std::string_view Fill(size_t) const { return bytes_.substr(pos_); }
  void Consume(size_t n) { pos_ += std::min(n, bytes_.size() - pos_); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};
}  // namespace encrypted_detail

// The key depends on a byte's position within its record, so every pass deciphers a fresh copy
// taken from the record's own start after the previous Consume.
template <typename Reader, typename Store>
bool DecryptRecordsFrom(Reader& reader, const EncryptedHeader& header, std::string_view password, Store store) {
  const unsigned char fileByte = FileByte(header.random);
  reader.Consume(kEncryptedHeaderSize);
  for (;;) {
    const std::string_view bytes = reader.Fill(kEncryptedRecordChunk);
    // Fewer than two bytes left ends the reading with success.
    if (bytes.size() < 2) return true;
    std::string record(bytes.substr(0, kEncryptedRecordChunk));
    CipherRecord(record, password, fileByte);
    const size_t cr = record.find('\r');
    if (cr == std::string::npos) return false;
    size_t lineEnd = cr + 1;
    // Older-form records end in CR LF; the LF is skipped only when it lies within the deciphered
    // chunk.
    if (header.olderForm && lineEnd < record.size() && record[lineEnd] == '\n') ++lineEnd;
    reader.Consume(lineEnd);
    if (!store(record.substr(0, cr))) return true;
  }
}

template <typename Store>
bool DecryptRecords(std::string_view bytes, const EncryptedHeader& header, std::string_view password,
                    Store store) {
  encrypted_detail::WholeBytes reader(bytes);
  return DecryptRecordsFrom(reader, header, password, store);
}

}  // namespace kaldor
