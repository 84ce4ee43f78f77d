// Safe writes: the name always holds the old or the new text, links are written through and
// never followed when a backup is removed.
#include "files/safe_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

// Only a regular file, a new name or a link leading to a regular file is written; anything
// else is refused and stays exactly what it was.
TEST_F(SafeWriteTest, NamesThatAreNoRegularFilesAreRefusedAndKept) {
  using kaldor::files::SaveTarget;
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0644), 0);
  fs::create_symlink("loop2.txt", Path("loop1.txt"));
  fs::create_symlink("loop1.txt", Path("loop2.txt"));
  fs::create_symlink("gone.txt", Path("dangling.txt"));
  fs::create_directories(dir_ / "folder.txt");
  const bool device = ::mknod(Path("null.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  std::vector<std::string> names = {"pipe.txt", "loop1.txt", "dangling.txt", "folder.txt"};
  if (device) names.push_back("null.txt");
  for (const std::string& name : names) {
    struct stat before {};
    ASSERT_EQ(::lstat(Path(name).c_str(), &before), 0) << name;
    EXPECT_EQ(kaldor::files::ClassifySaveTarget(Path(name)), SaveTarget::NotRegularFile) << name;
    EXPECT_EQ(WriteFileSafely(Path(name), "new"), SafeWriteResult::NotRegularFile) << name;
    struct stat after {};
    ASSERT_EQ(::lstat(Path(name).c_str(), &after), 0) << name;
    EXPECT_EQ(before.st_mode, after.st_mode) << name;
    EXPECT_EQ(before.st_ino, after.st_ino) << name;
  }
  EXPECT_EQ(fs::read_symlink(Path("loop1.txt")), "loop2.txt");
  EXPECT_FALSE(fs::exists(Path("gone.txt")));
  // Nothing was added: no temporary file, no backup.
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{})),
            names.size() + 1);
  EXPECT_EQ(kaldor::files::ClassifySaveTarget(Path("new.txt")), SaveTarget::NewName);
  if (!device) GTEST_SKIP() << "mknod is not permitted here: the device node case was not run";
}

// The longest name the system accepts can be saved: the temporary file's name is its own.
TEST_F(SafeWriteTest, NameOfTheLongestLengthIsSaved) {
  const std::string name = std::string(245, 'n') + ".txt";  // 249 bytes
  Write(Path(name), "old");
  ASSERT_EQ(Read(Path(name)), "old");
  ASSERT_EQ(WriteFileSafely(Path(name), "new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path(name)), "new");
  EXPECT_EQ(Read(Path(std::string(245, 'n') + ".bak")), "old");
}

// Another user's file keeps its owner, group and permissions: given to the new version where
// this process may (as root), written through the existing file where it may not.
TEST_F(SafeWriteTest, AnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const gid_t group = nobody->pw_gid;
  Write(Path("theirs.txt"), "old");
  ASSERT_EQ(::chown(Path("theirs.txt").c_str(), nobody->pw_uid, group), 0);
  ASSERT_EQ(::chmod(Path("theirs.txt").c_str(), 0640), 0);
  ASSERT_EQ(WriteFileSafely(Path("theirs.txt"), "new"), SafeWriteResult::Ok);
  struct stat info {};
  ASSERT_EQ(::stat(Path("theirs.txt").c_str(), &info), 0);
  EXPECT_EQ(Read(Path("theirs.txt")), "new");
  EXPECT_EQ(info.st_uid, nobody->pw_uid);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(Path("theirs.bak")), "old");
}

TEST_F(SafeWriteTest, FileOfAnotherOwnerIsWrittenThroughWhereItCannotBeGivenAway) {
  if (::geteuid() != 0) GTEST_SKIP() << "saving as another user needs root to set the scene";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // root's file, writable by nobody's group, in a folder nobody may write: nobody saves it.
  Write(Path("shared.txt"), "old text");
  ASSERT_EQ(::chown(Path("shared.txt").c_str(), 0, nobody->pw_gid), 0);
  ASSERT_EQ(::chmod(Path("shared.txt").c_str(), 0664), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  struct stat before {};
  ASSERT_EQ(::stat(Path("shared.txt").c_str(), &before), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(2);
    if (::access(dir_.c_str(), W_OK | X_OK) != 0) ::_exit(3);  // a temporary folder nobody cannot reach
    ::_exit(WriteFileSafely(Path("shared.txt"), "new") == SafeWriteResult::Ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the temporary folder is out of the other user's reach";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat after {};
  ASSERT_EQ(::stat(Path("shared.txt").c_str(), &after), 0);
  EXPECT_EQ(Read(Path("shared.txt")), "new");
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, written through
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_gid, nobody->pw_gid);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  // The backup is a copy: writing through did not change it.
  EXPECT_EQ(Read(Path("shared.bak")), "old text");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

// Two files of the same base name: the second one's backup takes its whole name, so neither
// backup replaces the other's.
TEST_F(SafeWriteTest, BackupsOfFilesWithTheSameBaseNameStayApart) {
  Write(Path("n.txt"), "txt old");
  ASSERT_EQ(WriteFileSafely(Path("n.txt"), "txt new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("n.bak")), "txt old");
  Write(Path("n.doc"), "doc old");
  ASSERT_EQ(WriteFileSafely(Path("n.doc"), "doc new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("n.bak")), "txt old");
  EXPECT_EQ(Read(Path("n.doc.bak")), "doc old");
  ASSERT_EQ(WriteFileSafely(Path("n.txt"), "txt newer"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path("n.txt.bak")), "txt new");
  EXPECT_EQ(Read(Path("n.doc.bak")), "doc old");
  // A name too long for ".bak" after it has its backup under the longest name there is.
  const std::string base(250, 'm');
  Write(Path(base + ".a"), "a");
  Write(Path(base + ".b"), "b old");
  Write(Path(base + ".bak"), "a's backup");
  ASSERT_EQ(WriteFileSafely(Path(base + ".b"), "b new"), SafeWriteResult::Ok);
  EXPECT_EQ(Read(Path(base + ".bak")), "a's backup");
  EXPECT_EQ(Read(Path((base + ".b").substr(0, 251) + ".bak")), "b old");
}

// A file that cannot be replaced (immutable) is reported before its old backup is touched.
TEST_F(SafeWriteTest, ImmutableFileLeavesItsOlderBackup) {
  Write(Path("fixed.txt"), "old");
  Write(Path("fixed.bak"), "older");
  const std::string chattr = "chattr +i '" + Path("fixed.txt") + "' 2>/dev/null";
  if (std::system(chattr.c_str()) != 0) GTEST_SKIP() << "chattr +i is not permitted here";
  const SafeWriteResult result = WriteFileSafely(Path("fixed.txt"), "new");
  std::system(("chattr -i '" + Path("fixed.txt") + "'").c_str());
  EXPECT_EQ(result, SafeWriteResult::AccessError);
  EXPECT_EQ(Read(Path("fixed.txt")), "old");
  EXPECT_EQ(Read(Path("fixed.bak")), "older");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}), 2);
}

// Temporary files left by killed saves go at the next save into the folder; one a running save
// holds stays, and so does every other file, however it is named.
TEST_F(SafeWriteTest, LeftoversOfKilledSavesAreRemovedByTheNextSave) {
  using kaldor::files::IsTemporaryName;
  EXPECT_TRUE(IsTemporaryName(".kaldor-a1B2c3.tmp"));
  for (const char* other : {".kaldor-a1B2c.tmp", ".kaldor-a1B2c3.tmp~", "kaldor-a1B2c3.tmp", ".kaldor-a1B2c!.tmp"})
    EXPECT_FALSE(IsTemporaryName(other)) << other;
  Write(Path("a.txt"), "old");
  // A killed save, for real: a child that dies right after writing its temporary file.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SafeWriteOptions options;
    options.afterStep = [](const char*) { ::_exit(0); };
    WriteFileSafely(Path("a.txt"), "new", options);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  Write(Path(".kaldor-dead01.tmp"), "left by another killed save");
  Write(Path(".kaldor-held01.tmp"), "being written");
  Write(Path(".kaldor-dead0.tmp"), "not of the pattern");
  const int held = ::open(Path(".kaldor-held01.tmp").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (IsTemporaryName(entry.path().filename().string())) leftovers.push_back(entry.path().filename().string());
  ASSERT_EQ(leftovers.size(), 3u);  // the dead one, the held one and the killed save's
  ASSERT_EQ(WriteFileSafely(Path("b.txt"), "b"), SafeWriteResult::Ok);
  ::close(held);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".kaldor-dead0.tmp", ".kaldor-held01.tmp", "a.txt", "b.txt"}));
  EXPECT_EQ(Read(Path("a.txt")), "old");
}

}  // namespace
