#include "files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// A second name for the previous version: a hard link (instant, no copy), else a copy.
bool MakeBackup(const std::string& target, const std::string& backup) {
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

}  // namespace

bool PendingFile::Open(const std::string& target) {
  Cancel();
  target_ = target;
  failed_ = false;
  std::string name = target + ".XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temporary_ = name;
  // The new version keeps the permissions of the one it replaces; a new file gets the usual ones.
  struct stat info {};
  const mode_t mode = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? (info.st_mode & 07777) : NewFileMode();
  ::fchmod(fd_, mode);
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

bool PendingFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) ::unlink(temporary_.c_str());
  temporary_.clear();
  return ok;
}

void PendingFile::Cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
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

std::string BackupNameFor(const std::string& path) {
  const SplitPathResult parts = SplitPath(path);
  return JoinFolder(parts.Folder, parts.BaseName + ".bak");
}

SafeWriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                                const SafeWriteOptions& options) {
  return WriteFileSafely(path, [bytes](const ByteWriter& write) { return write(bytes); }, options);
}

SafeWriteResult WriteFileSafely(const std::string& path, const ByteProducer& produce,
                                const SafeWriteOptions& options) {
  const std::string target = ResolveWriteTarget(path);
  const std::string backup = BackupNameFor(target);
  std::error_code error;
  const bool makeBackup =
      options.keepBackup && fs::absolute(backup, error).lexically_normal() != fs::absolute(target, error).lexically_normal();

  // The new text goes to a temporary file beside the target and is synced.
  PendingFile out;
  if (!out.Open(target)) return SafeWriteResult::AccessError;
  const ByteWriter write = [&out](std::string_view piece) { return piece.empty() || out.Write(piece); };
  if (!produce(write)) {
    out.Cancel();
    return SafeWriteResult::AccessError;
  }
  Step(options, "temporary written");

  // The previous version gets its backup name while keeping its own.
  struct stat info {};
  const bool targetExists = ::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  if (makeBackup && targetExists) {
    if (!RemoveOldBackup(backup)) {
      out.Cancel();
      return SafeWriteResult::BackupInUse;
    }
    Step(options, "old backup removed");
    if (!MakeBackup(target, backup)) {
      out.Cancel();
      return SafeWriteResult::BackupInUse;
    }
    Step(options, "backup made");
  }

  // One atomic rename puts the new text under the name.
  if (!out.Commit()) return SafeWriteResult::AccessError;
  Step(options, "committed");
  return SafeWriteResult::Ok;
}

}  // namespace kaldor::files
