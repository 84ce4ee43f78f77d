/*
 * Reads and writes the editor's password-protected text format. The header holds a marker byte,
 * the name, a second marker byte, a 32-bit check value and the eight bytes of a random double R.
 * After it, every line is enciphered as its own record ending in CR. The check value is
 * CheckNumber(R) XORed with the password as a number, so PasswordMatches can take it back off
 * without the password being stored as such. Each record byte is XORed with a key that depends on
 * a password byte and its position, and with FileByte(R). XOR undoes itself, so CipherRecord
 * serves for both ways. EncryptLines writes only the current form; ParseEncryptedHeader accepts
 * both forms.
 */
#include "files/encrypted.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace kaldor {

namespace {

// The fixed constants of the format. Files written with them can only be read with them:
// they must never change.
namespace format {
// The current form puts the first marker at byte 0 and the second at byte 7; the older form puts
// kOlderMarker at both.
constexpr unsigned char kCurrentFirstMarker = 0x0B;
constexpr unsigned char kCurrentSecondMarker = 0x0C;
constexpr unsigned char kOlderMarker = 0x08;
// Six characters without the terminator, so they fill bytes 1..6 of the header, between the two
// markers.
constexpr char kName[] = "KALDOR";
// Check number: C = whole part of (exp(|sin(R * kAngleFactor)| * kExpFactor) * kScale).
constexpr double kAngleFactor = 977.0;
constexpr double kExpFactor = 9.0;
constexpr double kScale = 100000.0;
// Key byte: K(i) = (code + kKeyStep * i) mod kKeyModulus + kKeyAddend.
constexpr int kKeyStep = 37;
// The modulus gives 0..240 and the addend raises it to 7..247, so a key byte is never 0. Example:
// code 65 at i = 1 gives (65 + 37) % 241 + 7 = 109.
constexpr int kKeyModulus = 241;
constexpr int kKeyAddend = 7;
}  // namespace format

// Writes the low `bytes` bytes of value, lowest first, so the file's byte order does not depend on
// the machine's.
void PutLittleEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Walks from the highest offset down, shifting left each time, so the byte at offset ends up
// lowest: bytes 0x01 0x02 read as 0x0201. The caller must first make sure offset + bytes is within
// in.
std::uint64_t GetLittleEndian(std::string_view in, size_t offset, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[offset + static_cast<size_t>(i)]);
  return value;
}

// memcpy copies the double's bit pattern into an integer without an aliasing cast;
// ParseEncryptedHeader turns it back with the reverse memcpy.
std::uint64_t DoubleBits(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

}  // namespace

// The checks run in order: at least 8 bytes with the name in place, then the marker pair picks the
// form, then the full 20 bytes before the check (bytes 8..11) and R (bytes 12..19) are read. When
// it returns false after the markers matched, header.olderForm has already been set.
bool ParseEncryptedHeader(std::string_view bytes, EncryptedHeader& header) {
  if (bytes.size() < 8 || bytes.substr(1, 6) != format::kName) return false;
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  const unsigned char second = static_cast<unsigned char>(bytes[7]);
  // A mixed pair, such as one older and one current marker, matches neither branch and is
  // rejected.
  if (first == format::kOlderMarker && second == format::kOlderMarker) {
    header.olderForm = true;
  } else if (first == format::kCurrentFirstMarker && second == format::kCurrentSecondMarker) {
    header.olderForm = false;
  } else {
    return false;
  }
  if (bytes.size() < kEncryptedHeaderSize) return false;
  header.storedCheck = static_cast<std::uint32_t>(GetLittleEndian(bytes, 8, 4));
  const std::uint64_t bits = GetLittleEndian(bytes, 12, 8);
  std::memcpy(&header.random, &bits, sizeof bits);
  return true;
}

// Packs at most four bytes, the first in the low byte: "ABCD" gives 0x44434241. A shorter password
// leaves the high bytes zero, and bytes past the fourth are ignored.
std::uint32_t PasswordNumber(std::string_view password) {
  std::uint32_t value = 0;
  for (size_t i = 0; i < 4 && i < password.size(); ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(password[i])) << (8 * i);
  }
  return value;
}

// The sum of eight bytes is at most 2040, so it fits; only its low 8 bits are kept, so a sum of
// 0x2F3 gives 0xF3.
unsigned char FileByte(double random) {
  const std::uint64_t bits = DoubleBits(random);
  unsigned sum = 0;
  for (int i = 0; i < 8; ++i) sum += (bits >> (8 * i)) & 0xFF;
  return static_cast<unsigned char>(sum & 0xFF);
}

// Only the fractional part of R is used, so an out-of-range R from a damaged header still gives a
// number. |sin| lies in [0, 1], so the value lies in [100000, about 810308393], which fits 32 bits
// and the 64-character text.
std::uint32_t CheckNumber(double random) {
  // A damaged header may hold any bits: keep the computation finite.
  if (!std::isfinite(random)) random = 0;
  const double value =
      std::exp(std::fabs(std::sin(std::fmod(random, 1.0) * format::kAngleFactor)) * format::kExpFactor) * format::kScale;
  // Rendered as decimal text, the whole-number part is read back.
  char text[64];
  // The value is at least 100000, so the text starts with a digit. The loop reads digits up to the
  // decimal point, which gives the whole part.
  std::snprintf(text, sizeof text, "%.4f", value);
  std::uint32_t number = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) number = number * 10 + static_cast<std::uint32_t>(*c - '0');
  return number;
}

// XORing the stored check with CheckNumber(R) gives back the password number written at save time.
// Only what PasswordNumber keeps of the password is compared.
bool PasswordMatches(const EncryptedHeader& header, std::string_view password) {
  return (CheckNumber(header.random) ^ header.storedCheck) == PasswordNumber(password);
}

// A password shorter than four bytes leaves the record unchanged. Position i counts from 1 at the
// record's start and picks password byte i % 4: byte 1 at i = 1, byte 0 at i = 4. The CR ending
// the record is enciphered as well, so a reader must decipher before it can find the CR.
void CipherRecord(std::string& record, std::string_view password, unsigned char fileByte) {
  if (password.size() < 4) return;
  for (size_t index = 0; index < record.size(); ++index) {
    const int i = static_cast<int>(index) + 1;
    const int code = static_cast<unsigned char>(password[static_cast<size_t>(i % 4)]);
    const int key = (code + format::kKeyStep * i) % format::kKeyModulus + format::kKeyAddend;
    record[index] = static_cast<char>(static_cast<unsigned char>(record[index]) ^ key ^ fileByte);
  }
}

// Writes the header in the current form and each line followed by a lone CR, never CR LF.
std::string EncryptLines(const std::vector<std::string>& lines, std::string_view password, double random) {
  std::string out;
  out.push_back(static_cast<char>(format::kCurrentFirstMarker));
  out += format::kName;
  out.push_back(static_cast<char>(format::kCurrentSecondMarker));
  PutLittleEndian(out, CheckNumber(random) ^ PasswordNumber(password), 4);
  PutLittleEndian(out, DoubleBits(random), 8);
  const unsigned char fileByte = FileByte(random);
  for (const auto& line : lines) {
    std::string record = line + '\r';
    CipherRecord(record, password, fileByte);
    out += record;
  }
  return out;
}

// One generator per process, seeded once from random_device on the first call; it yields values in
// [0, 1).
double NewEncryptionRandom() {
  static std::mt19937_64 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

}  // namespace kaldor
