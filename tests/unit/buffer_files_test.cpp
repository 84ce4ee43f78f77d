/*
 * Tests reading, writing and appending buffer files. ParseBufferFile and the chunked
 * BufferFileParser split bytes into lines at CR LF or a lone CR, cap the line count and line
 * length, and record the widest line. BufferFileBytes turns lines back into CR LF text. The
 * on-disk tests use a per-process temporary folder to check which paths may be read or written,
 * and that an append which cannot finish leaves the file as it was.
 */
#include "blocks/buffer_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kaldor {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

TEST(ParseBufferFile, LineEnds) {
  // Width is the length of the longest line as read, with a kept LF or tab counting as one
  // character: "ab\ncd" gives 5.
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    size_t width;
  } cases[] = {
      {"empty file", "", {}, 0},
      {"CR LF lines", "ab\r\ncde\r\n", {"ab", "cde"}, 3},
      {"lone CR", "ab\rc\r", {"ab", "c"}, 2},
      {"lone LF stays", "ab\ncd\r\n", {"ab\ncd"}, 5},
      {"last line without an end", "a\r\nbcd", {"a", "bcd"}, 3},
      {"one empty line", "\r\n", {""}, 0},
      {"empty lines between", "a\r\n\r\n\rb", {"a", "", "", "b"}, 1},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, 1},
      {"tabs stay", "\ta\tb\r\n", {"\ta\tb"}, 4},
  };
  for (const Case& c : cases) {
    const BufferFileContent content = ParseBufferFile(c.bytes, 100);
    EXPECT_EQ(content.lines, c.lines) << c.name;
    EXPECT_EQ(content.width, c.width) << c.name;
    EXPECT_FALSE(content.truncated) << c.name;
  }
}

// A 1500-character line is kept as its first 1024 characters, yet width still reports 1500.
TEST(ParseBufferFile, LongLineCutWidthAsInTheFile) {
  const BufferFileContent content = ParseBufferFile(std::string(1500, 'x') + "\r\nab\r\n", 100);
  ASSERT_EQ(content.lines.size(), 2u);
  EXPECT_EQ(content.lines[0], std::string(1024, 'x'));
  EXPECT_EQ(content.width, 1500u);
}

// Four lines with a limit of three keep the first three and set truncated; exactly three lines
// reach the limit without being truncated.
TEST(ParseBufferFile, AtMostMaxLines) {
  const BufferFileContent content = ParseBufferFile("a\r\nb\r\nc\r\nd", 3);
  EXPECT_EQ(content.lines, (Lines{"a", "b", "c"}));
  EXPECT_TRUE(content.truncated);
  const BufferFileContent exact = ParseBufferFile("a\r\nb\r\nc\r\n", 3);
  EXPECT_FALSE(exact.truncated);
}

// Every split point is tried, including one between a CR and its LF, which must still count as a
// single line end.
TEST(BufferFileParser, ChunksSplitAnywhereGiveTheSameLines) {
  const std::string bytes = "ab\r\ncd\re\nf\r\r\n" + std::string(1100, 'y') + "\r\nlast";
  const BufferFileContent whole = ParseBufferFile(bytes, 100);
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    BufferFileParser parser(100);
    parser.Feed(std::string_view(bytes).substr(0, cut));
    parser.Feed(std::string_view(bytes).substr(cut));
    const BufferFileContent& parts = parser.Finish();
    ASSERT_EQ(parts.lines, whole.lines) << cut;
    ASSERT_EQ(parts.width, whole.width) << cut;
  }
}

TEST(BufferFileBytes, TrailingBlanksCutCrLfAfterEachLine) {
  EXPECT_EQ(BufferFileBytes({"ab  ", "", "  c"}, nullptr), "ab\r\n\r\n  c\r\n");
  // The table maps each byte; this one uppercases only ASCII letters, so "ab x " comes out as "AB
  // X" with its trailing blank cut.
  unsigned char upper[256];
  for (int i = 0; i < 256; ++i) upper[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 32 : i);
  EXPECT_EQ(BufferFileBytes({"ab x "}, upper), "AB X\r\n");
}

class BufferFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id so parallel runs get their own folders; anything left
    // from an earlier run is removed first.
    dir_ = fs::temp_directory_path() / ("kaldor_buffer_files_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The read-only file gets its permissions back first so remove_all can delete it; the
    // error_code overloads keep a missing file from throwing.
    fs::permissions(dir_ / "ro.txt", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(BufferFileOnDisk, ReadsOnlyRegularFiles) {
  Write(Path("a.txt"), "one\r\ntwo\r\n");
  BufferFileContent content;
  ASSERT_TRUE(ReadBufferFile(Path("a.txt"), 100, content));
  EXPECT_EQ(content.lines, (Lines{"one", "two"}));
  EXPECT_FALSE(ReadBufferFile(Path("missing.txt"), 100, content));
  EXPECT_FALSE(ReadBufferFile(dir_.string(), 100, content));
  EXPECT_FALSE(ReadBufferFile("", 100, content));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  // A FIFO and a device are refused rather than read, so opening the FIFO with no writer must not
  // block.
  EXPECT_FALSE(ReadBufferFile(Path("fifo"), 100, content));  // no hang
  EXPECT_FALSE(ReadBufferFile("/dev/zero", 100, content));
}

TEST_F(BufferFileOnDisk, TargetAttributes) {
  Write(Path("ok.txt"), "x");
  Write(Path("ro.txt"), "x");
  fs::permissions(Path("ro.txt"), fs::perms::owner_read);
  EXPECT_TRUE(BufferFileTargetAllowed(Path("ok.txt")));
  EXPECT_TRUE(BufferFileTargetAllowed(Path("new.txt")));
  EXPECT_TRUE(BufferFileTargetAllowed(Path(".hidden")));
  EXPECT_FALSE(BufferFileTargetAllowed(dir_.string()));
  EXPECT_FALSE(BufferFileTargetAllowed("/dev/null"));
  EXPECT_FALSE(BufferFileTargetAllowed(""));
  EXPECT_FALSE(BufferFileTargetAllowed(Path("ro.txt")));
}

// An existing file that does not end in LF gets CR LF before the new bytes; one ending in LF alone
// is left as is.
TEST_F(BufferFileOnDisk, AppendsAndSeparatesAnUnendedLastLine) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"new file", "", "x\r\n"},
      {"ended by CR LF", "a\r\n", "a\r\nx\r\n"},
      {"ended by LF", "a\n", "a\nx\r\n"},
      {"not ended", "a", "a\r\nx\r\n"},
  };
  for (const Case& c : cases) {
    const std::string path = Path("t.txt");
    fs::remove(path);
    if (!c.before.empty()) Write(path, c.before);
    ASSERT_TRUE(AppendBufferFile(path, "x\r\n")) << c.name;
    EXPECT_EQ(Read(path), c.after) << c.name;
  }
  ASSERT_TRUE(AppendBufferFile(Path("two.txt"), BufferFileBytes({"a", "b"}, nullptr)));
  ASSERT_TRUE(AppendBufferFile(Path("two.txt"), BufferFileBytes({"a", "b"}, nullptr)));
  EXPECT_EQ(Read(Path("two.txt")), "a\r\nb\r\na\r\nb\r\n");
}

TEST_F(BufferFileOnDisk, FailedAppendLeavesTheOldSize) {
  Write(Path("big.txt"), std::string(1000, 'o') + "\r\n");
  // Ignoring SIGXFSZ makes a write past the 1500-byte file-size limit fail with an error instead
  // of ending the process; the limit is restored right after the two appends.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1500;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool appended = AppendBufferFile(Path("big.txt"), std::string(2000, 'n'));
  const bool created = AppendBufferFile(Path("fresh.txt"), std::string(2000, 'n'));
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(appended);
  // The 1002-byte file would need 3002 bytes, so the append fails and the file keeps its old size,
  // and the new file is not left behind.
  EXPECT_EQ(fs::file_size(Path("big.txt")), 1002u);
  EXPECT_FALSE(created);
  EXPECT_FALSE(fs::exists(Path("fresh.txt")));
}

}  // namespace
}  // namespace kaldor
