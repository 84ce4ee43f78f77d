/*
 * Splits a full file name into an absolute folder, a base name and an extension, and joins such
 * pieces again. SplitPath takes the separator, the drive-letter rule and the current folder from a
 * PathPlatform, so a caller can pass its own. The one-argument form uses NativePathPlatform, which
 * is built once on first use.
 */
#include "files/paths.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace kaldor {

namespace {
std::string JoinWith(const std::string& folder, const std::string& name, char sep) {
  // A folder that already ends in sep or in '/' takes the name directly, so no separator is
  // doubled. An empty folder yields sep + name.
  if (!folder.empty() && (folder.back() == sep || folder.back() == '/')) return folder + name;
  return folder + sep + name;
}
}  // namespace

const PathPlatform& NativePathPlatform() {
  static const PathPlatform platform = [] {
    PathPlatform p;
    p.Separator = static_cast<char>(std::filesystem::path::preferred_separator);
    p.DriveLetters = p.Separator == '\\';
    // The drive argument is ignored: every drive reports the process's current folder.
    p.CurrentFolderOf = [](char) -> std::optional<std::string> {
      std::error_code ec;
      auto current = std::filesystem::current_path(ec);
      if (ec) return std::nullopt;
      return current.string();
    };
    return p;
  }();
  return platform;
}

SplitPathResult SplitPath(const std::string& full, const PathPlatform& platform) {
  SplitPathResult result;
  const char sep = platform.Separator;
  size_t lastSep = full.rfind(sep);
  size_t nameStart = lastSep == std::string::npos ? 0 : lastSep + 1;
  size_t folderStart = 0;
  char drive = 0;
  // With drive letters, "C:x\y.txt" gives drive 'C' and a folder part that starts after the colon.
  // "C:y.txt" has no separator, so its name also starts at 2.
  if (platform.DriveLetters && full.size() >= 2 && full[1] == ':') {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>(full[0])));
    folderStart = 2;
    if (lastSep == std::string::npos) nameStart = 2;
  }
  auto current = platform.CurrentFolderOf ? platform.CurrentFolderOf(drive) : std::nullopt;
  if (!current) {
    result.Status = SplitPathResult::Outcome::DriveUnreadable;
    return result;
  }
  std::string folderPart = full.substr(folderStart, nameStart - folderStart);
  if (!folderPart.empty() && folderPart.front() == sep) {
    // A rooted folder part borrows only the first two characters of the current folder (such as
    // "C:") where drive letters apply.
    std::string drivePrefix = platform.DriveLetters ? current->substr(0, 2) : std::string();
    result.Folder = drivePrefix + folderPart;
  } else {
    result.Folder = *current;
    if (!folderPart.empty()) result.Folder = JoinWith(result.Folder, folderPart, sep);
  }
  std::string name = full.substr(nameStart);
  // Only the last dot counts: "a.tar.gz" gives "a.tar" and ".gz", and ".profile" gives an empty
  // base name.
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) {
    result.BaseName = name.substr(0, dot);
    result.Extension = name.substr(dot);
  } else {
    result.BaseName = name;
    // A lone "." marks a name without extension, and JoinFileName turns it back into nothing.
    result.Extension = ".";
  }
  result.Status = SplitPathResult::Outcome::Ok;
  return result;
}

SplitPathResult SplitPath(const std::string& full) { return SplitPath(full, NativePathPlatform()); }

std::string JoinFileName(const std::string& baseName, const std::string& extension) {
  return extension == "." ? baseName : baseName + extension;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  return JoinWith(folder, name, NativePathPlatform().Separator);
}

}  // namespace kaldor
