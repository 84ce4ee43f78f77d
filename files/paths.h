// Cutting a full file name into folder, base name and extension, and joining them again.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kaldor {

struct SplitPathResult {
  std::string Folder;     // ends with the separator when it came from an absolute path
  std::string BaseName;
  std::string Extension;  // from the last dot on; "." when the name has none
  enum class Outcome { Ok, DriveUnreadable };  // DriveUnreadable: its current folder cannot be read
  Outcome Status = Outcome::Ok;
  bool ok() const { return Status == Outcome::Ok; }
};

// What SplitPath needs of the platform: its separator, whether names carry drive letters, and
// the current folder of a drive (0 = the current drive); nullopt when it cannot be read.
struct PathPlatform {
  char Separator = '/';
  bool DriveLetters = false;
  std::function<std::optional<std::string>(char drive)> CurrentFolderOf;
};

// The platform this program runs on.
const PathPlatform& NativePathPlatform();

SplitPathResult SplitPath(const std::string& full, const PathPlatform& platform);
SplitPathResult SplitPath(const std::string& full);

// Base name and extension as one file name; an extension of "." alone adds nothing (on this
// platform a trailing dot would be part of the name).
std::string JoinFileName(const std::string& baseName, const std::string& extension);
// The text in lower case (ASCII letters), for comparing extensions.
std::string LowerAscii(std::string text);

// folder + separator (unless it already ends with one) + name.
std::string JoinFolder(const std::string& folder, const std::string& name);

}  // namespace kaldor
