// The editor's own encrypted file format (.kd!): a 20-byte header and one enciphered record
// per line, protected by a password of exactly four characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

constexpr size_t kEncryptedHeaderSize = 20;

struct EncryptedHeader {
  bool olderForm = false;   // 0x08 markers and CR LF record ends
  std::uint32_t storedCheck = 0;
  double random = 0;        // R, from [0, 1)
};

// Parses the header; false when the bytes are not an encrypted file of either form.
bool ParseEncryptedHeader(std::string_view bytes, EncryptedHeader& header);

// The password as a number: four Win1251 bytes, the first in the low byte.
std::uint32_t PasswordNumber(std::string_view password);
// The byte every record byte is also XORed with: the sum of R's eight bytes.
unsigned char FileByte(double random);
// The check number derived from R alone.
std::uint32_t CheckNumber(double random);
bool PasswordMatches(const EncryptedHeader& header, std::string_view password);

// Enciphers or deciphers one record in place (the same operation), byte i from 1.
void CipherRecord(std::string& record, std::string_view password, unsigned char fileByte);

// The whole file for these lines (each without trailing blanks) in the current form.
std::string EncryptLines(const std::vector<std::string>& lines, std::string_view password, double random);

// Deciphers the records after the header, calling store for each line until it returns false.
// False when a record has no line end within 2050 bytes (a damaged file or a wrong password).
template <typename Store>
bool DecryptRecords(std::string_view bytes, const EncryptedHeader& header, std::string_view password,
                    Store store);
// The same for a file read in pieces: reader.Fill(n) gives at least n bytes from its reading
// position unless the file ends sooner, reader.Consume(n) moves on; it starts at the header.
template <typename Reader, typename Store>
bool DecryptRecordsFrom(Reader& reader, const EncryptedHeader& header, std::string_view password, Store store);

// A fresh R for a new file.
double NewEncryptionRandom();

}  // namespace kaldor

#include "files/encrypted_impl.h"
