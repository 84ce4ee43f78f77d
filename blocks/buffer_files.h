// Buffer files: plain text files of CR LF lines that the own buffer is read from and
// appended to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

// The longest line the buffer keeps; longer lines of a file are cut.
constexpr size_t kBufferFileLineLimit = 1024;

struct BufferFileContent {
  std::vector<std::string> lines;  // cut to kBufferFileLineLimit bytes, not recoded
  size_t width = 0;                // the longest line as found in the file, before the cut
  bool truncated = false;          // the file had more lines than were kept
};

// Splits a buffer file into lines as its bytes arrive: CR LF and a lone CR end a line,
// a lone LF stays in the line, a last line without a line end counts too. At most
// `maxLines` lines are kept; reading further only notes that there were more.
class BufferFileParser {
 public:
  explicit BufferFileParser(size_t maxLines) : max_lines_(maxLines) {}
  void Feed(std::string_view bytes);
  // Ends the input; the content is complete afterwards.
  BufferFileContent& Finish();
  // True once more lines than maxLines were seen (the rest need not be read).
  bool Full() const { return content_.truncated; }

 private:
  void EndLine();

  size_t max_lines_;
  BufferFileContent content_;
  std::string current_;
  size_t current_length_ = 0;
  bool line_open_ = false;
  bool after_cr_ = false;
};

// The content of a whole buffer file held in memory.
BufferFileContent ParseBufferFile(std::string_view bytes, size_t maxLines);

// Reads the buffer file at `path` (UTF-8 name, relative to the working folder).
// Only a regular, readable file is read; anything else (missing, a folder, a FIFO, a
// device) returns false at once, without waiting.
bool ReadBufferFile(const std::string& path, size_t maxLines, BufferFileContent& out);

// Whether the buffer may be appended to `path`: a missing file may be created; an
// existing one must be a regular file that can be written and is not read-only (no
// write permission for its owner).
bool BufferFileTargetAllowed(const std::string& path);

// The bytes appended for `lines`: each line without its trailing blanks, recoded
// through `map` (256 entries) when one is given, followed by CR LF.
std::string BufferFileBytes(const std::vector<std::string>& lines, const unsigned char* map);

// Appends `bytes` to the file at `path`, creating it when missing. When the file holds
// text that does not end with a line end, CR LF goes first so the first new line stays
// a line of its own. Every write and the final flush are checked; on failure the file is
// cut back to its old size (a file created here is removed) and false is returned.
bool AppendBufferFile(const std::string& path, std::string_view bytes);

}  // namespace kaldor
