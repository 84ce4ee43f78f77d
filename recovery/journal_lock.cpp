#include "recovery/journal_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace kaldor::recovery {

namespace {

// Locks the whole file for writing, without waiting. errno tells why not.
bool LockOpenFile(int fd) {
#ifdef F_OFD_SETLK
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end, however long
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
#else
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string LockPathOf(const std::string& journalPath) { return journalPath + ".lock"; }

std::shared_ptr<JournalLock> JournalLock::Take(const std::string& journalPath, Outcome* outcome) {
  Outcome unused;
  Outcome& result = outcome != nullptr ? *outcome : unused;
  const std::string lockPath = LockPathOf(journalPath);
  // A holder removes its lock file before it lets the lock go: a lock won on a file that no
  // longer has the name is worth nothing, and the name is opened again.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
      result = Outcome::Unavailable;
      return nullptr;
    }
    if (!LockOpenFile(fd)) {
      const int error = errno;
      ::close(fd);
      result = error == EAGAIN || error == EACCES || error == EWOULDBLOCK ? Outcome::HeldElsewhere
                                                                          : Outcome::Unavailable;
      return nullptr;
    }
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::stat(lockPath.c_str(), &named) == 0 && SameFile(opened, named)) {
      // Who holds it, for a person who looks into the folder.
      const std::string holder = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.data(), holder.size(), 0);
      }
      result = Outcome::Taken;
      return std::shared_ptr<JournalLock>(new JournalLock(journalPath, fd));
    }
    ::close(fd);
  }
  result = Outcome::Unavailable;
  return nullptr;
}

JournalLock::~JournalLock() {
  ::unlink(LockPathOf(journalPath_).c_str());
  ::close(fd_);
}

}  // namespace kaldor::recovery
