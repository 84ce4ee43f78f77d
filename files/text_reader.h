// Reading a whole file's bytes for the loaders, and splitting them into lines the way text
// files end their lines here: a carriage return, or a carriage return and a line feed; a lone
// line feed stays in the line. A file without any carriage return (as Linux programs write
// them) ends its lines with line feeds instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaldor {

enum class ReadStatus { Ok, NotFound, NotAFile, AccessError };

// The bytes of a regular file. Large files are mapped, not copied, and a reader going through
// them front to back gives back the pages behind it (Release): while a large file fills the
// store, the process holds only a window of the file besides the text already read, not the
// whole file and the whole text at once.
class FileBytes {
 public:
  // Pages are given back in runs of at least this many bytes (fewer system calls).
  static constexpr size_t kReleaseStep = size_t{1} << 20;

  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  ReadStatus Open(const std::string& path);
  std::string_view Bytes() const { return bytes_; }

  // The reader is done with the bytes before offset upTo: the mapped pages wholly before it
  // leave the process's memory once step bytes have gathered since the last release (the file
  // stays as it is; reading them again maps them again). Nothing happens for a copied file.
  void Release(size_t upTo, size_t step = kReleaseStep);
  // A reader that searched ahead (giving back as it went) starts again at offset: pages from
  // there on count as held again.
  void ReadAgainFrom(size_t offset);

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  std::string_view bytes_;
  size_t released_ = 0;  // the bytes before this offset are given back (a page multiple)
};

class LineSplitter {
 public:
  // source, when given, is the file whose Bytes() these are; it is told which of them are read
  // (FileBytes::Release).
  explicit LineSplitter(std::string_view bytes, size_t start = 0, FileBytes* source = nullptr,
                        size_t releaseStep = FileBytes::kReleaseStep);
  // The next line without its line end; false at the end of the bytes.
  bool Next(std::string_view& line);

 private:
  std::string_view bytes_;
  size_t pos_;
  FileBytes* source_;
  size_t releaseStep_;
  char lineEnd_;  // '\r', or '\n' for a file without carriage returns
};

// Tabs replaced by spaces up to the next multiple of width (a full width at a multiple).
std::string ExpandTabs(std::string_view line, int width);

}  // namespace kaldor
