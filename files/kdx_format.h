// The strong encrypted format (.kdx): a key made from a passphrase with Argon2id and the text
// sealed with XChaCha20-Poly1305 in libsodium's secretstream, chunk by chunk. docs/kdx-format.md
// describes every byte; this is the one place that reads and writes them.
//
// The key is derived once per text (slow on purpose) and then seals or opens any number of
// buffers: a save, or the recovery journal of the same text, calls EncryptBuffer with it; each
// call draws a fresh stream header, so no two sealings share a nonce.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kaldor::kdx {

// The first bytes of every file: "KALDORX" and the byte 1A (an end-of-text mark that stops a
// DOS "type" before the binary part).
constexpr std::string_view kMagic{"KALDORX\x1A", 8};
constexpr std::uint8_t kVersion = 1;
// libsodium's number for Argon2id version 1.3 (crypto_pwhash_ALG_ARGON2ID13).
constexpr std::uint8_t kArgon2id13 = 2;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kStreamHeaderSize = 24;  // crypto_secretstream_xchacha20poly1305_HEADERBYTES
constexpr std::size_t kChunkOverhead = 17;     // crypto_secretstream_xchacha20poly1305_ABYTES
constexpr std::size_t kKeySize = 32;
// magic 8, version 1, algorithm 1, operations 4, memory 4, salt 16, chunk size 4, stream header 24
constexpr std::size_t kHeaderSize = 62;
constexpr std::size_t kMinPassphraseChars = 8;

struct KdfParams {
  std::uint32_t operations = 0;  // Argon2id passes (crypto_pwhash opslimit)
  std::uint32_t memoryKiB = 0;   // Argon2id memory in KiB (memlimit / 1024)
  bool operator==(const KdfParams&) const = default;
};
// What a new file is written with: about 0.4 s of processor time per guess on the machine the
// editor is built on (bench/kdx_bench.cpp, BM_KdxKeyDerivation), and 128 MiB of memory.
constexpr KdfParams kDefaultKdf{4, 128 * 1024};
// What a file may ask for; beyond it the file is refused rather than the machine exhausted.
constexpr std::uint32_t kMaxOperations = 64;
constexpr std::uint32_t kMinMemoryKiB = 8;
constexpr std::uint32_t kMaxMemoryKiB = 1024 * 1024;
constexpr std::uint32_t kDefaultChunkSize = 64 * 1024;
constexpr std::uint32_t kMaxChunkSize = 16 * 1024 * 1024;

// Prepares libsodium (once per process); false when it cannot run.
bool Ready();

// A text's key with the salt and parameters it was made with. The key lives in locked memory
// that is wiped and freed with the object.
class TextKey {
 public:
  ~TextKey();
  TextKey(const TextKey&) = delete;
  TextKey& operator=(const TextKey&) = delete;

  const unsigned char* Key() const { return key_; }
  const KdfParams& Params() const { return params_; }
  const std::string& Salt() const { return salt_; }

  // The key of this passphrase (UTF-8, taken as it is: the front end hands it in Unicode
  // normalisation form C) with this salt: slow, by design. Null when the parameters are out
  // of range or memory is short.
  static std::unique_ptr<TextKey> Derive(std::string_view passphrase, const KdfParams& params,
                                         std::string_view salt);
  // A new key for saving: a fresh random salt and the default parameters.
  static std::unique_ptr<TextKey> DeriveNew(std::string_view passphrase, const KdfParams& params = kDefaultKdf);

 private:
  TextKey() = default;
  unsigned char* key_ = nullptr;
  KdfParams params_;
  std::string salt_;
};

// The fields before the first chunk.
struct Header {
  std::uint8_t version = 0;
  KdfParams params;
  std::string salt;
  std::uint32_t chunkSize = 0;
};

enum class Status {
  Ok,
  NotKdx,           // the magic is missing: not a file of this format
  NewerVersion,     // a version this program does not know
  BadHeader,        // short, or parameters out of range
  WrongKey,         // the first chunk does not open: a wrong passphrase, or a changed header or first chunk
  Damaged,          // a later chunk changed, the chunks cut short, reordered or followed by more bytes
};

// Reads the header; Ok, NotKdx, NewerVersion or BadHeader.
Status ParseHeader(std::string_view file, Header& header);

// Seals a file chunk by chunk with this key, chunkSize plain bytes per chunk: the header
// first, then every chunk in order, so that a large text is never held twice.
class Sealer {
 public:
  // Starts a file: writes nothing yet.
  Sealer(const TextKey& key, std::uint32_t chunkSize = kDefaultChunkSize);
  ~Sealer();
  Sealer(const Sealer&) = delete;
  Sealer& operator=(const Sealer&) = delete;
  // The header bytes (given once, first).
  const std::string& HeaderBytes() const { return header_; }
  // Seals one chunk into out (which is replaced): exactly chunkSize bytes for every chunk but
  // the last, and last = true for the final one (0..chunkSize bytes).
  void SealChunk(std::string_view plain, bool last, std::string& out);
  std::uint32_t ChunkSize() const { return chunkSize_; }

 private:
  std::string header_;
  std::uint32_t chunkSize_;
  bool first_ = true;
  void* state_ = nullptr;  // crypto_secretstream state in locked memory
};

// The whole file for these plain bytes (the journal's call, and the tests').
std::string EncryptBuffer(const TextKey& key, std::string_view plain, std::uint32_t chunkSize = kDefaultChunkSize);

// Opens a whole file with this key chunk by chunk, handing each chunk's plain bytes to take
// in order (the bytes live only during the call). Ok only when every chunk opened and the
// final one ended the file: a caller must not use what it was handed before Ok comes back.
Status OpenChunks(const TextKey& key, std::string_view file, const std::function<void(std::string_view)>& take);

// Opens a whole file with this key into plain (replaced; wiped and cleared on any failure, so
// nothing of a damaged file is ever handed on). The key must have been derived from the
// file's own salt and parameters.
Status DecryptBuffer(const TextKey& key, std::string_view file, std::string& plain);

// Opens a whole file with a passphrase: reads the header, derives its key (slow), opens. The
// key is handed back in keyOut (when given) for the text's later use.
Status DecryptWithPassphrase(std::string_view passphrase, std::string_view file, std::string& plain,
                             std::unique_ptr<TextKey>* keyOut = nullptr);

// The number of Unicode characters of a UTF-8 passphrase (at least kMinPassphraseChars are required).
std::size_t PassphraseLength(std::string_view utf8);

// Wipes bytes so that the compiler cannot skip it (sodium_memzero).
void Wipe(void* data, std::size_t size);
// Wipes a string's whole buffer (its capacity) and empties it.
void Wipe(std::string& s);

}  // namespace kaldor::kdx
