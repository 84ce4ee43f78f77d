// Reading a whole file's bytes for the loaders, and splitting them into lines the way text
// files end their lines here: a carriage return, or a carriage return and a line feed; a lone
// line feed stays in the line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kaldor {

enum class ReadStatus { Ok, NotFound, NotAFile, AccessError };

// The bytes of a regular file. Large files are mapped, not copied.
class FileBytes {
 public:
  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  ReadStatus Open(const std::string& path);
  std::string_view Bytes() const { return bytes_; }

 private:
  struct Impl;
  Impl* impl_ = nullptr;
  std::string_view bytes_;
};

class LineSplitter {
 public:
  explicit LineSplitter(std::string_view bytes, size_t start = 0) : bytes_(bytes), pos_(start) {}
  // The next line without its line end; false at the end of the bytes.
  bool Next(std::string_view& line);

 private:
  std::string_view bytes_;
  size_t pos_;
};

// Tabs replaced by spaces up to the next multiple of width (a full width at a multiple).
std::string ExpandTabs(std::string_view line, int width);

}  // namespace kaldor
