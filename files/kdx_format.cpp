/*
 * Implements the .kdx format with libsodium: a key derived from the passphrase by Argon2id, and
 * the text sealed as a secretstream of fixed-size chunks. TextKey keeps the derived key in memory
 * from sodium_malloc, together with the parameters and salt, which Sealer writes into the header.
 * Sealer builds the header and seals chunks in order, the first also authenticating the whole
 * header. OpenChunks checks the key against the header, then pulls chunks, expecting every one but
 * the last to be full and the last to carry the final tag. DecryptBuffer and DecryptWithPassphrase
 * wrap it and wipe the output on failure.
 */
#include "files/kdx_format.h"

#include <sodium.h>

#include <algorithm>

namespace kaldor::kdx {

// These checks stop a build against a libsodium whose sizes differ from the format's constants.
static_assert(kStreamHeaderSize == crypto_secretstream_xchacha20poly1305_HEADERBYTES);
static_assert(kChunkOverhead == crypto_secretstream_xchacha20poly1305_ABYTES);
static_assert(kKeySize == crypto_secretstream_xchacha20poly1305_KEYBYTES);
static_assert(kSaltSize == crypto_pwhash_SALTBYTES);
static_assert(kArgon2id13 == crypto_pwhash_ALG_ARGON2ID13);

namespace {

// Offsets of the header's fields.
constexpr std::size_t kVersionAt = 8, kAlgorithmAt = 9, kOperationsAt = 10, kMemoryAt = 14, kSaltAt = 18,
                      kChunkSizeAt = 34, kStreamHeaderAt = 38;
// The stream header comes last and ends at kHeaderSize, so the header is exactly these fields with
// no gap.
static_assert(kStreamHeaderAt + kStreamHeaderSize == kHeaderSize);

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Little-endian, like PutU32. The caller must ensure at + 4 is within in; ParseHeader checks the
// full header size before reading.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return v;
}

// Derive and ParseHeader both reject parameters outside these bounds, so a header cannot make
// derivation run with values beyond them.
bool ParamsInRange(const KdfParams& p) {
  return p.operations >= crypto_pwhash_argon2id_OPSLIMIT_MIN && p.operations <= kMaxOperations &&
         p.memoryKiB >= kMinMemoryKiB && p.memoryKiB <= kMaxMemoryKiB;
}

using StreamState = crypto_secretstream_xchacha20poly1305_state;

// A secretstream state in locked memory, wiped when it goes.
class LockedState {
 public:
  // sodium_malloc can return null; OpenChunks checks get() before using the state.
  LockedState() : state_(static_cast<StreamState*>(sodium_malloc(sizeof(StreamState)))) {}
  ~LockedState() { sodium_free(state_); }
  LockedState(const LockedState&) = delete;
  LockedState& operator=(const LockedState&) = delete;
  StreamState* get() const { return state_; }

 private:
  StreamState* state_;
};

}  // namespace

// sodium_init returns 0 or 1 on success and -1 on failure; the static runs it only once.
bool Ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// sodium_memzero is not dropped by the optimiser, as a plain memset before freeing can be.
void Wipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) sodium_memzero(data, size);
}

// Resizing to capacity first also zeroes bytes that earlier, longer content left past the current
// size.
void Wipe(std::string& s) {
  s.resize(s.capacity());
  Wipe(s.data(), s.size());
  s.clear();
}

// Counts UTF-8 characters, not bytes: "пароль" is 12 bytes and 6 characters.
std::size_t PassphraseLength(std::string_view utf8) {
  // Every byte that does not continue a sequence starts a character.
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// --- Key ----------------------------------------------------------------------------------

TextKey::~TextKey() { sodium_free(key_); }

// Returns null when libsodium failed to start, the parameters or salt size are out of range, the
// locked allocation fails, or crypto_pwhash fails. memoryKiB is turned into bytes, so 65536 KiB
// becomes 67108864.
std::unique_ptr<TextKey> TextKey::Derive(std::string_view passphrase, const KdfParams& params, std::string_view salt) {
  if (!Ready() || !ParamsInRange(params) || salt.size() != kSaltSize) return nullptr;
  std::unique_ptr<TextKey> key(new TextKey);
  key->key_ = static_cast<unsigned char*>(sodium_malloc(kKeySize));
  if (key->key_ == nullptr) return nullptr;
  key->params_ = params;
  key->salt_ = std::string(salt);
  if (crypto_pwhash(key->key_, kKeySize, passphrase.data(), passphrase.size(),
                    reinterpret_cast<const unsigned char*>(salt.data()), params.operations,
                    static_cast<std::size_t>(params.memoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return nullptr;  // out of memory
  }
  return key;
}

// Each call draws a new random salt, so the same passphrase yields a different key for every new
// file.
std::unique_ptr<TextKey> TextKey::DeriveNew(std::string_view passphrase, const KdfParams& params) {
  if (!Ready()) return nullptr;
  std::string salt(kSaltSize, '\0');
  randombytes_buf(salt.data(), salt.size());
  return Derive(passphrase, params, salt);
}

// --- Header -------------------------------------------------------------------------------

Status ParseHeader(std::string_view file, Header& header) {
  // The checks are ordered so that each status means one thing. A higher version is reported as
  // NewerVersion before the size check, so a newer file is named as such even when its layout is
  // different.
  if (file.size() < kMagic.size() || file.substr(0, kMagic.size()) != kMagic) return Status::NotKdx;
  if (file.size() <= kVersionAt) return Status::BadHeader;
  header.version = static_cast<std::uint8_t>(file[kVersionAt]);
  if (header.version > kVersion) return Status::NewerVersion;
  if (header.version != kVersion || file.size() < kHeaderSize) return Status::BadHeader;
  if (static_cast<std::uint8_t>(file[kAlgorithmAt]) != kArgon2id13) return Status::BadHeader;
  header.params.operations = GetU32(file, kOperationsAt);
  header.params.memoryKiB = GetU32(file, kMemoryAt);
  header.salt = std::string(file.substr(kSaltAt, kSaltSize));
  header.chunkSize = GetU32(file, kChunkSizeAt);
  if (!ParamsInRange(header.params) || header.chunkSize == 0 || header.chunkSize > kMaxChunkSize) {
    return Status::BadHeader;
  }
  return Status::Ok;
}

// --- Sealing ------------------------------------------------------------------------------

Sealer::Sealer(const TextKey& key, std::uint32_t chunkSize)
    : chunkSize_(std::clamp<std::uint32_t>(chunkSize, 1, kMaxChunkSize)) {
  // Ready makes sure sodium_init ran before init_push.
  Ready();
  header_.reserve(kHeaderSize);
  header_.append(kMagic);
  header_.push_back(static_cast<char>(kVersion));
  header_.push_back(static_cast<char>(kArgon2id13));
  PutU32(header_, key.Params().operations);
  PutU32(header_, key.Params().memoryKiB);
  header_ += key.Salt();
  // The clamped size is written, so the header records the chunk size that is actually used.
  PutU32(header_, chunkSize_);
  unsigned char streamHeader[kStreamHeaderSize];
  auto* state = static_cast<StreamState*>(sodium_malloc(sizeof(StreamState)));
  state_ = state;
  crypto_secretstream_xchacha20poly1305_init_push(state, streamHeader, key.Key());
  header_.append(reinterpret_cast<const char*>(streamHeader), kStreamHeaderSize);
}

Sealer::~Sealer() { sodium_free(state_); }

// Chunks must be sealed in order, with last true only for the final one. first_ makes only the
// first chunk carry the header as associated data.
void Sealer::SealChunk(std::string_view plain, bool last, std::string& out) {
  out.resize(plain.size() + kChunkOverhead);
  // The first chunk also authenticates the header: a changed parameter, salt or chunk size
  // fails it even where the key would come out the same.
  const std::string_view ad = first_ ? std::string_view(header_) : std::string_view();
  first_ = false;
  crypto_secretstream_xchacha20poly1305_push(
      static_cast<StreamState*>(state_), reinterpret_cast<unsigned char*>(out.data()), nullptr,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
      reinterpret_cast<const unsigned char*>(ad.data()), ad.size(),
      last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
}

std::string EncryptBuffer(const TextKey& key, std::string_view plain, std::uint32_t chunkSize) {
  Sealer sealer(key, chunkSize);
  const std::size_t size = sealer.ChunkSize();
  // The +1 counts the final short chunk, which may be empty: with a chunk size of 4096, 8192 plain
  // bytes give two full chunks and one empty final chunk, while 100 bytes give a single final
  // chunk.
  const std::size_t chunks = plain.size() / size + 1;
  std::string file = sealer.HeaderBytes();
  file.reserve(kHeaderSize + plain.size() + chunks * kChunkOverhead);
  std::string sealed;
  std::size_t at = 0;
  while (true) {
    const std::size_t left = plain.size() - at;
    // The last chunk holds what is left, fewer bytes than a chunk (none when the plain bytes
    // fill whole chunks): a reader then knows every chunk's length from the file's length.
    const bool last = left < size;
    const std::size_t n = last ? left : size;
    sealer.SealChunk(plain.substr(at, n), last, sealed);
    file += sealed;
    at += n;
    if (last) break;
  }
  return file;
}

// --- Opening ------------------------------------------------------------------------------

Status OpenChunks(const TextKey& key, std::string_view file, const std::function<void(std::string_view)>& take) {
  Header header;
  const Status parsed = ParseHeader(file, header);
  if (parsed != Status::Ok) return parsed;
  // The key must come from this header's parameters and salt; this is checked before anything is
  // decrypted.
  if (!(header.params == key.Params()) || header.salt != key.Salt()) return Status::WrongKey;
  if (!Ready()) return Status::WrongKey;
  LockedState state;
  if (state.get() == nullptr) return Status::WrongKey;
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  if (crypto_secretstream_xchacha20poly1305_init_pull(state.get(), bytes + kStreamHeaderAt, key.Key()) != 0) {
    return Status::WrongKey;
  }
  // One chunk's plain bytes at a time, in locked memory, wiped when done.
  const std::size_t sealedChunk = static_cast<std::size_t>(header.chunkSize) + kChunkOverhead;
  // A chunk's plain part can exceed neither the chunk size nor the file, so the locked buffer is
  // no larger than the smaller of the two.
  const std::size_t room = std::min<std::size_t>(header.chunkSize, file.size());
  unsigned char* chunk = static_cast<unsigned char*>(sodium_malloc(room == 0 ? 1 : room));
  if (chunk == nullptr) return Status::Damaged;
  Status status = Status::Ok;
  std::size_t at = kHeaderSize;
  bool first = true;
  // Every chunk but the last is full; the last is shorter, carries the final tag and ends the file.
  while (true) {
    // The same length rule as EncryptBuffer: fewer bytes left than one sealed chunk marks the last
    // chunk.
    const std::size_t left = file.size() - at;
    const bool last = left < sealedChunk;
    const std::size_t n = last ? left : sealedChunk;
    if (n < kChunkOverhead) {
      status = Status::Damaged;  // cut at a chunk boundary: the final chunk is missing
      break;
    }
    unsigned char tag = 0;
    // The first chunk passes the whole header as associated data, as SealChunk did.
    const int result = crypto_secretstream_xchacha20poly1305_pull(state.get(), chunk, nullptr, &tag, bytes + at, n,
                                                                  first ? bytes : nullptr, first ? kHeaderSize : 0);
    const bool tagRight = last ? tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL
                               : tag == crypto_secretstream_xchacha20poly1305_TAG_MESSAGE;
    if (result != 0 || !tagRight) {
      // A first chunk that fails to open means the wrong key or a changed header (WrongKey); a
      // later failure, or a tag in the wrong place, means Damaged.
      status = first && result != 0 ? Status::WrongKey : Status::Damaged;
      break;
    }
    // The view points into the locked buffer and is valid only during the call; take must copy
    // what it keeps.
    take(std::string_view(reinterpret_cast<const char*>(chunk), n - kChunkOverhead));
    first = false;
    at += n;
    if (last) break;
  }
  sodium_free(chunk);
  return status;
}

Status DecryptBuffer(const TextKey& key, std::string_view file, std::string& plain) {
  Wipe(plain);
  // The body's length is an upper bound on the plain text, so plain does not grow again.
  if (file.size() > kHeaderSize) plain.reserve(file.size() - kHeaderSize);
  const Status status = OpenChunks(key, file, [&plain](std::string_view piece) { plain += piece; });
  // Nothing of a file that did not open is handed on.
  if (status != Status::Ok) Wipe(plain);
  return status;
}

Status DecryptWithPassphrase(std::string_view passphrase, std::string_view file, std::string& plain,
                             std::unique_ptr<TextKey>* keyOut) {
  Wipe(plain);
  Header header;
  const Status parsed = ParseHeader(file, header);
  if (parsed != Status::Ok) return parsed;
  // The key is derived from the header's own parameters and salt, so one Argon2id run is enough; a
  // failed derivation is reported as BadHeader.
  std::unique_ptr<TextKey> key = TextKey::Derive(passphrase, header.params, header.salt);
  if (!key) return Status::BadHeader;
  const Status opened = DecryptBuffer(*key, file, plain);
  // The key is handed out only when the whole file opened.
  if (opened == Status::Ok && keyOut != nullptr) *keyOut = std::move(key);
  return opened;
}

}  // namespace kaldor::kdx
