// Writing a file so that no failure, crash or kill loses both the old and the new text.
//
// The new bytes go to a temporary file in the target's folder and are synced; the previous
// version is kept as name.bak by a second name for the same data (a hard link, or a copy where
// the file system has no links); then one atomic rename puts the new text under the name. At
// every moment the name holds either the complete old text or the complete new one.
//
// A name that is a symbolic link is written through: the file it points to gets the new text
// and its own backup beside it, and the link stays a link. A backup name that is a link is
// removed as a link, never followed. Only a regular file, a new name or a link leading to a
// regular file is written: a device, a pipe, a folder or a link that leads nowhere is refused
// before anything on disk changes.
//
// The new version keeps the owner, group and permissions of the one it replaces. Where this
// process may not give a file another owner (a file of another user, a group it is not in),
// the new text is written through the existing file instead, after the backup is made, so an
// owner never changes silently.
//
// The temporary file has a short name of its own (.kaldor-XXXXXX.tmp), so any name the system
// accepts can be saved, and is locked while it is written: one left behind by a killed save is
// recognised by its name and by no running program holding its lock, and removed by the next
// save into that folder (or the next start there).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kaldor::files {

enum class SafeWriteResult {
  Ok,
  AccessError,   // the folder, the temporary file or the final rename failed
  BackupInUse,   // the old backup could not be removed or the new one not made
  NotRegularFile,  // the name is a device, a pipe, a folder or a link that leads to none of ours
};

// What a save would write at a name.
enum class SaveTarget { NewName, RegularFile, NotRegularFile };
SaveTarget ClassifySaveTarget(const std::string& path);

struct SafeWriteOptions {
  // Keep the previous version as name.bak beside the file that is written.
  bool keepBackup = true;
  // Called after each step with its name ("temporary written", "old backup removed", "backup
  // made", "committed"); lets tests stop the process between steps.
  std::function<void(const char* step)> afterStep;
};

// A new version of a file being written: a temporary file beside it with a short name of its
// own, locked while it exists, with the owner, group and permissions of the file it replaces,
// put under the name by one atomic rename once complete and synced (or, where the owner could
// not be kept, copied into the existing file). Destroyed uncommitted, it leaves no trace.
class PendingFile {
 public:
  PendingFile() = default;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;
  ~PendingFile() { Cancel(); }

  // False when the temporary file cannot be made (no folder, no permission).
  bool Open(const std::string& target);
  // False once any write failed; later writes do nothing.
  bool Write(std::string_view bytes);
  // Whether the new text must be written into the existing file (its owner or group could not
  // be given to the temporary file).
  bool WritesThrough() const { return writeThrough_; }
  // Whether Commit can be expected to succeed: the existing file can be replaced (not
  // immutable, not append-only, not another's in a sticky folder) or, when written through,
  // opened for writing. Checked before a backup is touched.
  bool CanCommit();
  // Syncs, closes and renames onto the target (or copies into it); false (temporary removed)
  // on any failure.
  bool Commit();
  void Cancel();

 private:
  bool CopyIntoTarget();

  std::string target_, temporary_;
  int fd_ = -1;
  int targetFd_ = -1;  // the existing file opened for writing through
  bool failed_ = false;
  bool writeThrough_ = false;
};

// Whether a name in a folder is one of the temporary files a save makes.
bool IsTemporaryName(const std::string& name);
// Removes the temporary files of killed saves from a folder: files of this user named like a
// save's temporary file that no running program holds locked. Nothing else is touched.
void RemoveLeftoverTemporaries(const std::string& folder);

// The file a save of path writes: path itself, or the final target of a chain of symbolic
// links (relative links taken from their own folder). At most 40 links are followed.
std::string ResolveWriteTarget(const std::string& path);

// The backup name of a file: its folder, its base name (without the extension) and ".bak";
// but its whole name and ".bak" when that name is taken and the folder holds another file of
// the same base name (whose backup it may be).
std::string BackupNameFor(const std::string& path);

SafeWriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                                const SafeWriteOptions& options = {});

// Takes the next piece of the new file's bytes; false when it could not be written.
using ByteWriter = std::function<bool(std::string_view piece)>;
// Makes the new file's bytes by handing them to the writer in pieces, in order; false when the
// writer refused a piece or the bytes could not be made (nothing is committed then).
using ByteProducer = std::function<bool(const ByteWriter& write)>;

// The same, for bytes made piece by piece while they are written: a large file never has to
// be held whole in memory.
SafeWriteResult WriteFileSafely(const std::string& path, const ByteProducer& produce,
                                const SafeWriteOptions& options = {});

}  // namespace kaldor::files
