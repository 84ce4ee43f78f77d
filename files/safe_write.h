// Writing a file so that no failure, crash or kill loses both the old and the new text.
//
// The new bytes go to a temporary file in the target's folder and are synced; the previous
// version is kept as name.bak by a second name for the same data (a hard link, or a copy where
// the file system has no links); then one atomic rename puts the new text under the name. At
// every moment the name holds either the complete old text or the complete new one.
//
// A name that is a symbolic link is written through: the file it points to gets the new text
// and its own backup beside it, and the link stays a link. A backup name that is a link is
// removed as a link, never followed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kaldor::files {

enum class SafeWriteResult {
  Ok,
  AccessError,   // the folder, the temporary file or the final rename failed
  BackupInUse,   // the old backup could not be removed or the new one not made
};

struct SafeWriteOptions {
  // Keep the previous version as name.bak beside the file that is written.
  bool keepBackup = true;
  // Called after each step with its name ("temporary written", "old backup removed", "backup
  // made", "committed"); lets tests stop the process between steps.
  std::function<void(const char* step)> afterStep;
};

// A new version of a file being written: a temporary file beside it (named by the system's
// bytes, so any name works), with the permissions of the file it replaces, put under the name
// by one atomic rename once complete and synced. Destroyed uncommitted, it leaves no trace.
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
  // Syncs, closes and renames onto the target; false (temporary removed) on any failure.
  bool Commit();
  void Cancel();

 private:
  std::string target_, temporary_;
  int fd_ = -1;
  bool failed_ = false;
};

// The file a save of path writes: path itself, or the final target of a chain of symbolic
// links (relative links taken from their own folder). At most 40 links are followed.
std::string ResolveWriteTarget(const std::string& path);

// The backup name of a file: its folder, its base name (without the extension) and ".bak".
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
