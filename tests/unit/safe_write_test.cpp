// Safe writes: the name always holds the old or the new text, links are written through and
// never followed when a backup is removed.
#include "files/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kaldor::files::SafeWriteOptions;
using kaldor::files::SafeWriteResult;
using kaldor::files::WriteFileSafely;

namespace {

class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kaldor_safe_write_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(SafeWriteTest, NewFileIsWrittenWithoutBackup) {
  ASSERT_EQ(WriteFileSafely(Path("a.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("a.txt")), "new");
  EXPECT_FALSE(fs::exists(Path("a.bak")));
}

TEST_F(SafeWriteTest, PreviousVersionBecomesTheBackup) {
  Write(Path("a.txt"), "old");
  Write(Path("a.bak"), "older");
  ASSERT_EQ(WriteFileSafely(Path("a.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("a.txt")), "new");
  EXPECT_EQ(Read(Path("a.bak")), "old");
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

// Bytes made piece by piece: the file is the pieces in order; a producer that gives up, or
// whose piece cannot be written, leaves the old text, the old backup and no temporary file.
TEST_F(SafeWriteTest, PiecesMakeTheFileAndAnAbandonedWriteKeepsTheOldText) {
  using kaldor::files::ByteWriter;
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    bool givesUp;  // the producer returns false after its pieces
    SafeWriteResult result;
  };
  const std::string large(3 << 20, 'x');
  for (const Case& c : {Case{"three pieces", {"ab", "", "cde"}, false, SafeWriteResult::Ok},
                        Case{"a large piece between small ones", {"<", large, ">"}, false, SafeWriteResult::Ok},
                        Case{"no piece at all", {}, false, SafeWriteResult::Ok},
                        Case{"gives up after a piece", {"half"}, true, SafeWriteResult::AccessError},
                        Case{"gives up at once", {}, true, SafeWriteResult::AccessError}}) {
    Write(Path("a.txt"), "old");
    Write(Path("a.bak"), "older");
    const auto produce = [&c](const ByteWriter& write) {
      for (const std::string& piece : c.pieces)
        if (!write(piece)) return false;
      return !c.givesUp;
    };
    ASSERT_EQ(WriteFileSafely(Path("a.txt"), produce), c.result) << c.name;
    std::string whole;
    for (const std::string& piece : c.pieces) whole += piece;
    EXPECT_EQ(Read(Path("a.txt")), c.result == SafeWriteResult::Ok ? whole : "old") << c.name;
    EXPECT_EQ(Read(Path("a.bak")), c.result == SafeWriteResult::Ok ? "old" : "older") << c.name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2) << c.name;
  }
}

TEST_F(SafeWriteTest, ReadOnlyOldBackupIsReplaced) {
  Write(Path("a.txt"), "old");
  Write(Path("a.bak"), "older");
  fs::permissions(Path("a.bak"), fs::perms::owner_read);
  ASSERT_EQ(WriteFileSafely(Path("a.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("a.bak")), "old");
}

// Saving onto a link writes the file it points to, keeps that file's backup beside it, and
// leaves the link a link; relative and absolute links alike.
class SafeWriteLinkTest : public SafeWriteTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SafeWriteLinkTest, LinkIsWrittenThrough) {
  const bool absolute = GetParam();
  fs::create_directories(dir_ / "real");
  Write(Path("real/doc.txt"), "old");
  fs::create_symlink(absolute ? fs::path(Path("real/doc.txt")) : fs::path("real/doc.txt"), Path("link.txt"));
  ASSERT_EQ(WriteFileSafely(Path("link.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(Read(Path("link.txt")), "new");
  EXPECT_EQ(Read(Path("real/doc.txt")), "new");
  EXPECT_EQ(Read(Path("real/doc.bak")), "old");
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("link.bak"))));
}

INSTANTIATE_TEST_SUITE_P(RelativeAndAbsolute, SafeWriteLinkTest, ::testing::Bool());

TEST_F(SafeWriteTest, ChainOfLinksIsFollowedToTheEnd) {
  Write(Path("doc.txt"), "old");
  fs::create_symlink("doc.txt", Path("one.txt"));
  fs::create_symlink("one.txt", Path("two.txt"));
  EXPECT_EQ(kaldor::files::ResolveWriteTarget(Path("two.txt")), Path("doc.txt"));
  ASSERT_EQ(WriteFileSafely(Path("two.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("doc.txt")), "new");
  EXPECT_TRUE(fs::is_symlink(Path("two.txt")) && fs::is_symlink(Path("one.txt")));
}

TEST_F(SafeWriteTest, BackupThatIsALinkIsRemovedNotFollowed) {
  // t.bak points at somebody's read-only file: that file keeps its text and its permissions.
  fs::create_directories(dir_ / "other");
  Write(Path("other/precious.txt"), "precious");
  fs::permissions(Path("other/precious.txt"), fs::perms::owner_read | fs::perms::group_read);
  Write(Path("t.txt"), "old");
  fs::create_symlink(Path("other/precious.txt"), Path("t.bak"));
  ASSERT_EQ(WriteFileSafely(Path("t.txt"), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("other/precious.txt")), "precious");
  EXPECT_EQ(fs::status(Path("other/precious.txt")).permissions(), fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(fs::is_symlink(Path("t.bak")));
  EXPECT_EQ(Read(Path("t.bak")), "old");
  EXPECT_EQ(Read(Path("t.txt")), "new");
}

TEST_F(SafeWriteTest, BackupThatIsAFolderRefusesAndKeepsTheOldText) {
  Write(Path("a.txt"), "old");
  fs::create_directories(dir_ / "a.bak");
  EXPECT_EQ(WriteFileSafely(Path("a.txt"), "new"), SafeWriteResult::BackupInUse);
  EXPECT_EQ(Read(Path("a.txt")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

TEST_F(SafeWriteTest, UnwritableFolderIsAnAccessError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  Write(Path("a.txt"), "old");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(WriteFileSafely(Path("a.txt"), "new"), SafeWriteResult::AccessError);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Read(Path("a.txt")), "old");
}

// A process killed right after any step leaves the name holding the complete old or the
// complete new text, never nothing and never a part.
class SafeWriteKillTest : public SafeWriteTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SafeWriteKillTest, NameAlwaysHoldsOldOrNewText) {
  const std::string step = GetParam();
  const std::string oldText(100000, 'o');
  const std::string newText(200000, 'n');
  Write(Path("a.txt"), oldText);
  Write(Path("a.bak"), "older");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SafeWriteOptions options;
    options.afterStep = [&](const char* done) {
      if (step == done) ::_exit(0);  // dies here, as under SIGKILL: nothing is cleaned up
    };
    WriteFileSafely(Path("a.txt"), newText, options);
    ::_exit(1);  // the step was never reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "step " << step << " was not reached";
  const std::string now = Read(Path("a.txt"));
  EXPECT_TRUE(now == oldText || now == newText) << "after " << step << ": " << now.size() << " bytes";
  // The previous version is never lost either.
  EXPECT_TRUE(now == oldText || Read(Path("a.bak")) == oldText);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SafeWriteKillTest,
                         ::testing::Values("temporary written", "old backup removed", "backup made", "committed"));

}  // namespace
