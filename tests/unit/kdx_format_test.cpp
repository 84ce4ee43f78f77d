// The strong encrypted format (.kdx): what is sealed opens to the same bytes, and no change of
// a sealed file (a byte, a cut, an added or moved chunk) opens to anything.
#include "files/kdx_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/line_store.h"
#include "files/strong_text.h"

namespace kaldor {
namespace {

using kdx::Status;

// One key for the whole suite: deriving is slow by design. Cheap parameters keep it short; the
// format reads them from the header like any others.
constexpr kdx::KdfParams kTestKdf{1, 8 * 1024};

const kdx::TextKey& TestKey() {
  static const std::unique_ptr<kdx::TextKey> key = kdx::TextKey::DeriveNew("пароль для проверки", kTestKdf);
  return *key;
}

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return s;
}

Status Open(std::string_view file, std::string* plainOut = nullptr) {
  std::string plain = "left over";
  const Status status = kdx::DecryptBuffer(TestKey(), file, plain);
  // A file that does not open gives nothing at all, never part of a text.
  if (status != Status::Ok) EXPECT_TRUE(plain.empty());
  if (plainOut != nullptr) *plainOut = plain;
  return status;
}

TEST(KdxFormat, SealedBytesOpenToTheSameBytes) {
  struct Case {
    std::size_t size;
    std::uint32_t chunk;
  };
  for (const Case c : {Case{0, 64}, Case{1, 64}, Case{63, 64}, Case{64, 64}, Case{65, 64}, Case{640, 64},
                       Case{100000, kdx::kDefaultChunkSize}, Case{3 * 65536, kdx::kDefaultChunkSize}}) {
    const std::string plain = Pattern(c.size);
    const std::string file = kdx::EncryptBuffer(TestKey(), plain, c.chunk);
    // Full chunks, then a final one shorter than a chunk (empty when the bytes fill whole chunks).
    const std::size_t chunks = c.size / c.chunk + 1;
    EXPECT_EQ(file.size(), kdx::kHeaderSize + c.size + chunks * kdx::kChunkOverhead) << c.size;
    std::string opened;
    EXPECT_EQ(Open(file, &opened), Status::Ok) << c.size;
    EXPECT_EQ(opened, plain) << c.size;
  }
}

TEST(KdxFormat, HeaderFieldsAreWhereTheDescriptionSaysAndEveryFileDiffers) {
  const std::string a = kdx::EncryptBuffer(TestKey(), "same", 64);
  const std::string b = kdx::EncryptBuffer(TestKey(), "same", 64);
  EXPECT_EQ(a.substr(0, 8), std::string("KALDORX\x1A", 8));
  EXPECT_EQ(a[8], 1);   // version
  EXPECT_EQ(a[9], 2);   // Argon2id 1.3
  EXPECT_EQ(a.substr(10, 4), std::string("\x01\x00\x00\x00", 4));  // passes
  EXPECT_EQ(a.substr(14, 4), std::string("\x00\x20\x00\x00", 4));  // 8192 KiB
  EXPECT_EQ(a.substr(18, 16), TestKey().Salt());
  EXPECT_EQ(a.substr(34, 4), std::string("\x40\x00\x00\x00", 4));  // chunk size 64
  // The same text and key: a fresh stream header, so different bytes from the header on.
  EXPECT_EQ(a.substr(0, 38), b.substr(0, 38));
  EXPECT_NE(a.substr(38, 24), b.substr(38, 24));
  EXPECT_NE(a.substr(62), b.substr(62));
  kdx::Header header;
  ASSERT_EQ(kdx::ParseHeader(a, header), Status::Ok);
  EXPECT_EQ(header.params, kTestKdf);
  EXPECT_EQ(header.chunkSize, 64u);
}

// Three chunks of 64 plain bytes and a final one of 20: every byte of the file, changed in two
// ways, makes it refuse to open.
TEST(KdxFormat, EverySingleByteChangeIsRefused) {
  const std::string file = kdx::EncryptBuffer(TestKey(), Pattern(3 * 64 + 20), 64);
  ASSERT_EQ(Open(file), Status::Ok);
  for (std::size_t at = 0; at < file.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80}) {
      std::string changed = file;
      changed[at] = static_cast<char>(static_cast<unsigned char>(changed[at]) ^ flip);
      EXPECT_NE(Open(changed), Status::Ok) << "byte " << at << " ^ " << int(flip);
    }
  }
}

// A large file: positions sampled across the header, the chunk bodies and their tags.
TEST(KdxFormat, SampledByteChangesOfALargeFileAreRefused) {
  const std::string file = kdx::EncryptBuffer(TestKey(), Pattern(5 * 65536 + 1000));
  const std::size_t sealedChunk = kdx::kDefaultChunkSize + kdx::kChunkOverhead;
  std::vector<std::size_t> positions;
  for (std::size_t at = 0; at < kdx::kHeaderSize; at += 5) positions.push_back(at);
  for (std::size_t chunk = 0; chunk < 6; ++chunk) {
    const std::size_t start = kdx::kHeaderSize + chunk * sealedChunk;
    const std::size_t end = std::min(file.size(), start + sealedChunk);
    positions.push_back(start);                  // the sealed tag byte
    positions.push_back(start + 1);              // the body
    positions.push_back((start + end) / 2);
    positions.push_back(end - 16);               // the authentication tag
    positions.push_back(end - 1);
  }
  for (const std::size_t at : positions) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x20);
    const Status status = Open(changed);
    EXPECT_TRUE(status == Status::WrongKey || status == Status::Damaged || status == Status::NotKdx ||
                status == Status::BadHeader || status == Status::NewerVersion)
        << "byte " << at;
  }
}

TEST(KdxFormat, CutsAtEveryChunkBoundaryAndEveryByteAreRefused) {
  const std::string file = kdx::EncryptBuffer(TestKey(), Pattern(4 * 64), 64);
  const std::size_t sealedChunk = 64 + kdx::kChunkOverhead;
  // Cut after the header and after each full chunk: the rest reads as if complete, but the final
  // tag is missing.
  for (std::size_t end = kdx::kHeaderSize; end < file.size(); end += sealedChunk) {
    EXPECT_NE(Open(file.substr(0, end)), Status::Ok) << "cut at " << end;
  }
  for (std::size_t end = 0; end < file.size(); ++end) EXPECT_NE(Open(file.substr(0, end)), Status::Ok) << end;
}

TEST(KdxFormat, AppendedSwappedAndForeignChunksAreRefused) {
  const std::size_t sealedChunk = 64 + kdx::kChunkOverhead;
  const std::string file = kdx::EncryptBuffer(TestKey(), Pattern(3 * 64 + 10), 64);
  const std::string other = kdx::EncryptBuffer(TestKey(), Pattern(3 * 64 + 10), 64);
  const auto chunk = [&](const std::string& f, std::size_t k) {
    return f.substr(kdx::kHeaderSize + k * sealedChunk, sealedChunk);
  };
  const std::string header = file.substr(0, kdx::kHeaderSize);
  const std::string last = file.substr(kdx::kHeaderSize + 3 * sealedChunk);
  // Bytes or a whole chunk after the final chunk.
  EXPECT_EQ(Open(file + std::string(kdx::kChunkOverhead, '\0')), Status::Damaged);
  EXPECT_EQ(Open(file + last), Status::Damaged);
  EXPECT_EQ(Open(file + chunk(file, 0)), Status::Damaged);
  // The first two chunks swapped; the second and third swapped.
  EXPECT_NE(Open(header + chunk(file, 1) + chunk(file, 0) + chunk(file, 2) + last), Status::Ok);
  EXPECT_EQ(Open(header + chunk(file, 0) + chunk(file, 2) + chunk(file, 1) + last), Status::Damaged);
  // A chunk dropped from the middle; a chunk of another file put in its place.
  EXPECT_EQ(Open(header + chunk(file, 0) + chunk(file, 2) + last), Status::Damaged);
  EXPECT_EQ(Open(header + chunk(file, 0) + chunk(other, 1) + chunk(file, 2) + last), Status::Damaged);
  // The final chunk of the other file, or the other file's stream header.
  EXPECT_EQ(Open(header + chunk(file, 0) + chunk(file, 1) + chunk(file, 2) + other.substr(other.size() - last.size())),
            Status::Damaged);
  EXPECT_EQ(Open(other.substr(0, kdx::kHeaderSize) + file.substr(kdx::kHeaderSize)), Status::WrongKey);
}

TEST(KdxFormat, WrongPassphraseAndHeaderRefusals) {
  const std::string file = kdx::EncryptBuffer(TestKey(), "secret", 64);
  std::string plain;
  EXPECT_EQ(kdx::DecryptWithPassphrase("пароль для проверкИ", file, plain), Status::WrongKey);
  EXPECT_TRUE(plain.empty());
  std::unique_ptr<kdx::TextKey> key;
  EXPECT_EQ(kdx::DecryptWithPassphrase("пароль для проверки", file, plain, &key), Status::Ok);
  EXPECT_EQ(plain, "secret");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->Salt(), TestKey().Salt());

  struct Case {
    std::string bytes;
    Status status;
  };
  std::string newer = file, greedy = file, noChunk = file;
  newer[8] = 2;
  greedy[14 + 3] = 0x7F;  // memory far beyond the limit
  noChunk.replace(34, 4, std::string(4, '\0'));
  for (const Case& c : {Case{"", Status::NotKdx}, Case{"KALDOR", Status::NotKdx},
                        Case{std::string("\x0BKALDOR\x0C", 8), Status::NotKdx},
                        Case{file.substr(0, 9), Status::BadHeader}, Case{file.substr(0, 61), Status::BadHeader},
                        Case{newer, Status::NewerVersion}, Case{greedy, Status::BadHeader},
                        Case{noChunk, Status::BadHeader}}) {
    EXPECT_EQ(kdx::DecryptWithPassphrase("пароль для проверки", c.bytes, plain), c.status) << c.bytes.size();
  }
}

TEST(KdxFormat, PassphraseLengthCountsCharacters) {
  EXPECT_EQ(kdx::PassphraseLength(""), 0u);
  EXPECT_EQ(kdx::PassphraseLength("12345678"), 8u);
  EXPECT_EQ(kdx::PassphraseLength("пароль!"), 7u);
  EXPECT_EQ(kdx::PassphraseLength("日本語🔑"), 4u);
}

// The whole store, 32760 lines of every Dos866 byte but the line end, sealed by the save's
// writer in chunks and opened again: every line comes back as it was.
TEST(KdxFormat, TheFullStoreComesBackLineForLine) {
  constexpr int kLines = 32760;
  LineStore lines;
  lines.Allocate(kLines);
  for (int n = 1; n <= kLines; ++n) {
    std::string line;
    for (int i = 0; i < n % 97; ++i) {
      const char c = static_cast<char>((n * 7 + i * 13) & 0xFF);
      line.push_back(c == '\r' || c == '\n' || c == ' ' ? 'x' : c);
    }
    lines.WriteLine(n, line);
  }
  std::string file;
  ASSERT_TRUE(files::WriteStrongText(lines, kLines, TestKey(), [&](std::string_view piece) {
    file += piece;
    return true;
  }));
  std::string plain;
  ASSERT_EQ(Open(file, &plain), Status::Ok);
  std::vector<std::string> back;
  files::SplitStrongText(plain, [&](std::string line) {
    back.push_back(std::move(line));
    return true;
  });
  ASSERT_EQ(back.size(), static_cast<std::size_t>(kLines));
  for (int n = 1; n <= kLines; ++n) ASSERT_EQ(back[static_cast<std::size_t>(n - 1)], lines.Content(n)) << n;
  // Empty lines keep their places; an empty text is no bytes at all.
  std::string none;
  ASSERT_TRUE(files::WriteStrongText(lines, 0, TestKey(), [&](std::string_view piece) {
    none += piece;
    return true;
  }));
  EXPECT_EQ(none.size(), kdx::kHeaderSize + kdx::kChunkOverhead);
  ASSERT_EQ(Open(none, &plain), Status::Ok);
  EXPECT_EQ(plain, "");
}

TEST(KdxFormat, SplitKeepsEveryByteOfALine) {
  struct Case {
    std::string plain;
    std::vector<std::string> lines;
  };
  for (const Case& c : {Case{"", {}}, Case{"\r\n", {""}}, Case{"a\r\n\r\nb\r\n", {"a", "", "b"}},
                        Case{"a\rb\nc\r\n", {"a\rb\nc"}}, Case{"no end", {"no end"}}}) {
    std::vector<std::string> lines;
    files::SplitStrongText(c.plain, [&](std::string line) {
      lines.push_back(std::move(line));
      return true;
    });
    EXPECT_EQ(lines, c.lines) << c.plain;
  }
}

// Opened in pieces (as chunks come), the lines are the same wherever the pieces are cut, also
// between a CR and its LF.
TEST(KdxFormat, LinesAreTheSameWhereverTheChunksEnd) {
  const std::string plain = "first\r\n\r\nthird \xC9\xCD\r\nlone\rcr\r\nlast";
  const std::vector<std::string> expected = {"first", "", "third \xC9\xCD", "lone\rcr", "last"};
  for (std::size_t cut = 0; cut <= plain.size(); ++cut) {
    for (std::size_t second = cut; second <= plain.size(); ++second) {
      files::LineAssembler assembler;
      assembler.Take(std::string_view(plain).substr(0, cut));
      assembler.Take(std::string_view(plain).substr(cut, second - cut));
      assembler.Take(std::string_view(plain).substr(second));
      EXPECT_EQ(assembler.Finish(), expected) << cut << " " << second;
    }
  }
}

}  // namespace
}  // namespace kaldor
