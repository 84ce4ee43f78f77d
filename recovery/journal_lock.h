// The lock of a recovery journal: the file "<journal>.lock" beside the journal, locked by one
// open file of one running copy of the editor. A copy holds the lock of a document's journal
// for as long as it edits that document (from the load on, before any change), and the lock of
// every journal it writes; another copy that finds the lock held knows the document is being
// edited, and its recovery leaves that journal alone.
//
// The lock is the system's advisory record lock on an open file description (fcntl
// F_OFD_SETLK; flock where that is missing, with the same meaning on Linux and the BSDs). The
// system drops it when the file is closed or the copy ends, however it ends (kill -9, a crash),
// so a lock of a dead copy never blocks and a ".lock" file left behind is harmless. Unlike the
// older per-process fcntl locks, two opens in one process lock against each other exactly as
// two processes do, and closing another descriptor of the same file does not drop the lock.
// (A lock file that names its holder's process, as QLockFile does, has to guess whether that
// process still lives and can be fooled by a reused process number; the kernel's lock cannot.
// On Windows the same class would lock the handle with LockFileEx, which has these meanings.)
#pragma once

#include <memory>
#include <string>

namespace kaldor::recovery {

class JournalLock {
 public:
  enum class Outcome {
    Taken,          // this object holds the lock now
    HeldElsewhere,  // another running copy (or another journal object) holds it
    Unavailable,    // the lock file cannot be made or locked (a read-only folder)
  };

  // Takes the lock of the journal at journalPath without waiting; null unless Taken.
  static std::shared_ptr<JournalLock> Take(const std::string& journalPath, Outcome* outcome = nullptr);

  // Removes the lock file, then lets the lock go.
  ~JournalLock();
  JournalLock(const JournalLock&) = delete;
  JournalLock& operator=(const JournalLock&) = delete;

  const std::string& JournalPath() const { return journalPath_; }

 private:
  JournalLock(std::string journalPath, int fd) : journalPath_(std::move(journalPath)), fd_(fd) {}
  std::string journalPath_;
  int fd_;
};

// The lock file of a journal.
std::string LockPathOf(const std::string& journalPath);

}  // namespace kaldor::recovery
