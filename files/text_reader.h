// Reading a file's bytes for the loaders, and splitting them into lines the way text files end
// their lines here: a carriage return, or a carriage return and a line feed; a lone line feed
// stays in the line. A file without any carriage return (as Linux programs write them) ends its
// lines with line feeds instead.
//
// Files are read front to back through one buffer of bounded size (never mapped: a file cut
// short by another program while it is read just ends sooner, where pages of a mapped file
// would kill the process). A line longer than the buffer is handed out in pieces, so that no
// line of any file, not even a gigabyte without a line end, is ever held whole.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kaldor {

enum class ReadStatus { Ok, NotFound, NotAFile, AccessError };

// What identifies a version of a file on disk: where it is and when and how long it was
// written. Another program's write changes at least one of them.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a name leads to (links followed); false when there is none.
bool IdentifyFile(const std::string& path, FileIdentity& identity);

// An open regular file, read front to back through a buffer that holds at most two pieces.
class FileReader {
 public:
  // The longest run of bytes handed out at once (a line longer than this comes in pieces).
  static constexpr size_t kPieceSize = size_t{1} << 20;

  explicit FileReader(size_t pieceSize = kPieceSize);  // rounded down to a multiple of 4
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  ReadStatus Open(const std::string& path);
  size_t PieceSize() const { return pieceSize_; }
  // The file as it was when opened.
  const FileIdentity& Identity() const { return identity_; }

  // The bytes from the reading position on, at least `want` of them (want <= 2 x PieceSize)
  // unless the file ends sooner: fewer than asked means the end of the file.
  std::string_view Fill(size_t want);
  // The reader is done with the next n bytes.
  void Consume(size_t n);
  // The bytes not yet consumed, read from the file as it is now (the reading position and the
  // buffer stay): a lookahead for a whole-file property such as the line end in use.
  // `visit` gets successive runs and returns true to stop; true when it stopped.
  template <typename Visit>
  bool ScanAhead(Visit visit);

  // Done reading: the file is closed and the buffer given back, so that it does not add to the
  // memory of the text read (Identity and EndedShort stay).
  void Close();

  // The file ended before the size it had when opened (another program cut it short), or a
  // read failed: the bytes handed out are all there was to read.
  bool EndedShort() const { return endedShort_; }

 private:
  bool ReadAheadRun(off_t offset, std::string& run);

  size_t pieceSize_;
  int fd_ = -1;
  FileIdentity identity_;
  // Left uninitialised: only the part the file's bytes are read into is ever touched, and a
  // file of ordinary lines never fills the second piece, which then takes no memory.
  std::unique_ptr<char[]> buffer_;
  size_t bufferSize_ = 0;
  size_t begin_ = 0, end_ = 0;  // the unconsumed bytes in the buffer
  off_t fileOffset_ = 0;        // where the next read from the file starts
  bool atEnd_ = false;
  bool endedShort_ = false;
};

template <typename Visit>
bool FileReader::ScanAhead(Visit visit) {
  if (end_ > begin_ && visit(std::string_view(buffer_.get() + begin_, end_ - begin_))) return true;
  if (atEnd_) return false;
  std::string run;
  for (off_t offset = fileOffset_; ReadAheadRun(offset, run); offset += static_cast<off_t>(run.size())) {
    if (visit(std::string_view(run))) return true;
  }
  return false;
}

// Lines of a file in a code of one or two bytes per character (UTF-16 little endian). A line
// longer than the reader's piece comes out in pieces: each ends at its last blank that lies in
// its second half (the blank itself dropped, as where a line is broken), else after exactly a
// piece's worth of characters.
class LineReader {
 public:
  // Skips `start` bytes (a signature). The line end in use is the carriage return when the file
  // holds one, else the line feed.
  LineReader(FileReader& file, size_t start = 0, int unitSize = 1);
  // The next line (or piece) without its line end; false at the end of the file.
  bool Next(std::string_view& line);

 private:
  bool IsUnit(std::string_view bytes, size_t at, char c) const {
    return bytes[at] == c && (unitSize_ == 1 || bytes[at + 1] == '\0');
  }
  size_t FindUnit(std::string_view bytes, size_t from, char c) const;
  void DecideLineEnd(std::string_view window);

  static constexpr char kUndecided = '\0';
  FileReader& file_;
  size_t unitSize_;
  char lineEnd_;  // '\r', or '\n' for a file without carriage returns; kUndecided before either came
};

// Tabs replaced by spaces up to the next multiple of width (a full width at a multiple).
std::string ExpandTabs(std::string_view line, int width);

}  // namespace kaldor
