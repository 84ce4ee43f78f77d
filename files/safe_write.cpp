#include "files/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "files/paths.h"

namespace kaldor::files {

namespace fs = std::filesystem;

namespace {

void Step(const SafeWriteOptions& options, const char* step) {
  if (options.afterStep) options.afterStep(step);
}

bool IsSymLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Removes an old backup without following it: a link goes as a link. A read-only regular file of
// our own is made writable first only where the system insists (not on POSIX, but kept for file
// systems that refuse to remove read-only files).
bool RemoveOldBackup(const std::string& backup) {
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISDIR(info.st_mode)) return false;
  if (::unlink(backup.c_str()) == 0) return true;
  if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (errno == EACCES || errno == EPERM)) {
    if (::chmod(backup.c_str(), info.st_mode | S_IWUSR) == 0 && ::unlink(backup.c_str()) == 0) return true;
  }
  return false;
}

// Copies the old file to its backup name, for file systems without hard links.
bool CopyToBackup(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  struct stat info {};
  if (ok && ::fstat(in, &info) == 0) ::fchmod(out, info.st_mode & 07777);
  ok = ok && ::fsync(out) == 0;
  ok = (::close(out) == 0) && ok;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// A second name for the previous version: a hard link (instant, no copy), else a copy. A file
// about to be written through gets a copy: a link would be written through as well.
bool MakeBackup(const std::string& target, const std::string& backup, bool copy) {
  if (copy) return CopyToBackup(target, backup);
  if (::link(target.c_str(), backup.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  return CopyToBackup(target, backup);
}

// The permission bits a newly created file gets from this process.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}


// The temporary files a save makes: ".kaldor-", six letters or digits, ".tmp".
constexpr char kTemporaryPrefix[] = ".kaldor-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr size_t kTemporaryLetters = 6;

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the existing file refuses to be replaced: immutable or append-only, or another's in
// a folder whose sticky bit keeps others' files.
bool RefusesReplacement(const std::string& target, const struct stat& info) {
  const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    int flags = 0;
    const bool known = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (known && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) return true;
  }
  struct stat folder {};
  const uid_t me = ::geteuid();
  return ::stat(FolderOf(target).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 && me != 0 &&
         me != info.st_uid && me != folder.st_uid;
}

}  // namespace

bool IsTemporaryName(const std::string& name) {
  const size_t prefix = std::strlen(kTemporaryPrefix), suffix = std::strlen(kTemporarySuffix);
  if (name.size() != prefix + kTemporaryLetters + suffix) return false;
  if (name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
  if (name.compare(prefix + kTemporaryLetters, suffix, kTemporarySuffix) != 0) return false;
  for (size_t i = prefix; i < prefix + kTemporaryLetters; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void RemoveLeftoverTemporaries(const std::string& folder) {
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, named {};
    // Only our own regular files that nobody holds: a running save keeps its lock to the end.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(held, named)) {
      ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

bool PendingFile::Open(const std::string& target) {
  Cancel();
  target_ = target;
  failed_ = false;
  writeThrough_ = false;
  // Every save into a folder first clears it of the temporary files of killed saves.
  RemoveLeftoverTemporaries(FolderOf(target));
  // A short name of its own in the target's folder, locked at once; a name that a cleaner
  // took in between is given up for a fresh one.
  const std::string pattern = JoinFolder(FolderOf(target), std::string(kTemporaryPrefix) + "XXXXXX" + kTemporarySuffix);
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    std::string name = pattern;
    const int fd = ::mkostemps(name.data(), static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat held {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      fd_ = fd;
      temporary_ = name;
    } else {
      ::close(fd);
    }
  }
  if (fd_ < 0) return false;
  // The new version keeps the owner, group and permissions of the one it replaces (the
  // permissions after the owner: a change of owner clears the set-id bits); a new file gets
  // the usual ones.
  struct stat info {}, mine {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::fstat(fd_, &mine) == 0) {
    if ((info.st_uid != mine.st_uid || info.st_gid != mine.st_gid) && ::fchown(fd_, info.st_uid, info.st_gid) != 0)
      writeThrough_ = true;
    ::fchmod(fd_, info.st_mode & 07777);
  } else {
    ::fchmod(fd_, NewFileMode());
  }
  return true;
}

bool PendingFile::Write(std::string_view bytes) {
  if (fd_ < 0 || failed_) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool PendingFile::CanCommit() {
  if (fd_ < 0 || failed_) return false;
  struct stat info {};
  if (::lstat(target_.c_str(), &info) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) return false;
  if (RefusesReplacement(target_, info)) return false;
  if (!writeThrough_) return true;
  if (targetFd_ < 0) targetFd_ = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return targetFd_ >= 0;
}

// Writing through: the temporary file's bytes go into the existing file, which is then cut to
// their length and synced; the file keeps its owner, group and permissions.
bool PendingFile::CopyIntoTarget() {
  if (targetFd_ < 0) targetFd_ = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (targetFd_ < 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  char buffer[1 << 16];
  off_t written = 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(targetFd_, buffer + done, static_cast<size_t>(n - done), written);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
      written += w;
    }
  }
  return ::ftruncate(targetFd_, written) == 0 && ::fsync(targetFd_) == 0;
}

bool PendingFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  if (writeThrough_) {
    ok = ok && CopyIntoTarget();
    if (targetFd_ >= 0) ok = ::close(targetFd_) == 0 && ok;
    targetFd_ = -1;
    ::unlink(temporary_.c_str());
    ::close(fd_);
  } else {
    ok = ok && ::fsync(fd_) == 0;
    // The lock goes with the descriptor: the name is renamed away before it is let go.
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) ::unlink(temporary_.c_str());
    ok = ::close(fd_) == 0 && ok;
  }
  fd_ = -1;
  temporary_.clear();
  return ok;
}

void PendingFile::Cancel() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  if (fd_ >= 0) ::close(fd_);
  if (targetFd_ >= 0) ::close(targetFd_);
  fd_ = targetFd_ = -1;
  temporary_.clear();
}

SaveTarget ClassifySaveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? SaveTarget::NewName : SaveTarget::NotRegularFile;
  // A link counts by what it leads to: a loop or a link to nothing leads to no regular file.
  if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return SaveTarget::NotRegularFile;
  return S_ISREG(info.st_mode) ? SaveTarget::RegularFile : SaveTarget::NotRegularFile;
}

std::string ResolveWriteTarget(const std::string& path) {
  fs::path current = path;
  for (int hops = 0; hops < 40 && IsSymLink(current.string()); ++hops) {
    std::error_code error;
    const fs::path link = fs::read_symlink(current, error);
    if (error) break;
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return current.lexically_normal().string();
}

namespace {
// Whether the folder holds a file other than `own` whose base name is baseName.
bool FolderHoldsNamesake(const std::string& folder, const std::string& own, const std::string& baseName) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name == own) continue;
    const SplitPathResult parts = SplitPath(JoinFolder(folder, name));
    if (parts.ok() && parts.BaseName == baseName && LowerAscii(parts.Extension) != ".bak") return true;
  }
  return false;
}
}  // namespace

std::string BackupNameFor(const std::string& path) {
  const SplitPathResult parts = SplitPath(path);
  const std::string usual = JoinFolder(parts.Folder, parts.BaseName + ".bak");
  struct stat info {};
  if (::lstat(usual.c_str(), &info) != 0) return usual;  // free
  const std::string own = JoinFileName(parts.BaseName, parts.Extension);
  if (!FolderHoldsNamesake(parts.Folder, own, parts.BaseName)) return usual;
  // The whole name and ".bak", cut to the longest name the system takes.
  const size_t room = NAME_MAX - 4;
  return JoinFolder(parts.Folder, (own.size() > room ? own.substr(0, room) : own) + ".bak");
}

SafeWriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                                const SafeWriteOptions& options) {
  return WriteFileSafely(path, [bytes](const ByteWriter& write) { return write(bytes); }, options);
}

SafeWriteResult WriteFileSafely(const std::string& path, const ByteProducer& produce,
                                const SafeWriteOptions& options) {
  if (ClassifySaveTarget(path) == SaveTarget::NotRegularFile) return SafeWriteResult::NotRegularFile;
  const std::string target = ResolveWriteTarget(path);

  // The new text goes to a temporary file beside the target and is synced.
  PendingFile out;
  if (!out.Open(target)) return SafeWriteResult::AccessError;
  const ByteWriter write = [&out](std::string_view piece) { return piece.empty() || out.Write(piece); };
  if (!produce(write)) {
    out.Cancel();
    return SafeWriteResult::AccessError;
  }
  Step(options, "temporary written");
  // Nothing of the old version or its backup is touched unless the new text can take its place.
  if (!out.CanCommit()) {
    out.Cancel();
    return SafeWriteResult::AccessError;
  }

  // The previous version gets its backup name while keeping its own.
  struct stat info {};
  const bool targetExists = ::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (options.keepBackup && targetExists) {
    const std::string backup = BackupNameFor(target);
    std::error_code error;
    if (fs::absolute(backup, error).lexically_normal() != fs::absolute(target, error).lexically_normal()) {
      if (!RemoveOldBackup(backup)) {
        out.Cancel();
        return SafeWriteResult::BackupInUse;
      }
      Step(options, "old backup removed");
      if (!MakeBackup(target, backup, out.WritesThrough())) {
        out.Cancel();
        return SafeWriteResult::BackupInUse;
      }
      Step(options, "backup made");
    }
  }

  // One atomic rename puts the new text under the name (or it is written through).
  if (!out.Commit()) return SafeWriteResult::AccessError;
  Step(options, "committed");
  return SafeWriteResult::Ok;
}

}  // namespace kaldor::files
