/*
 * Reads, checks and appends the plain text files that the own buffer is loaded from and written
 * to. BufferFileParser takes bytes in any number of pieces through Feed and keeps only the state
 * of the line in progress, so ReadBufferFile can pass 64 KiB chunks and stop once the parser
 * reports Full; Finish must come last to close an unended last line. The write side runs in three
 * steps: BufferFileTargetAllowed vets the name, BufferFileBytes builds the CR LF text, and
 * AppendBufferFile adds it to the file and rolls the file back if any step fails.
 */
#include "blocks/buffer_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kaldor {

void BufferFileParser::EndLine() {
  // A line past maxLines is dropped, and only the flag records it; Feed stops at its next pass
  // once the flag is set.
  if (content_.lines.size() < max_lines_) {
    content_.lines.push_back(std::move(current_));
    // Width takes current_length_, the full length seen in the file, so a 3000-byte line counts as
    // 3000 although only 1024 bytes were kept.
    if (current_length_ > content_.width) content_.width = current_length_;
  } else {
    content_.truncated = true;
  }
  current_.clear();
  current_length_ = 0;
  line_open_ = false;
}

void BufferFileParser::Feed(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  // A CR that ended the previous chunk may be the first half of a CR LF split across two reads; an
  // LF at the start of this chunk is then skipped rather than left inside the next line.
  if (after_cr_ && n > 0) {
    if (bytes[0] == '\n') i = 1;
    after_cr_ = false;
  }
  while (i < n) {
    if (content_.truncated) return;
    // The run up to the next CR belongs to the current line.
    size_t cr = bytes.find('\r', i);
    const size_t end = cr == std::string_view::npos ? n : cr;
    // An empty run (CR right at i) leaves line_open_ as it was, so "\r\r" still gives empty lines
    // through EndLine, while a CR that ends the input does not leave an open empty line for
    // Finish.
    if (end > i) {
      line_open_ = true;
      const size_t run = end - i;
      // The copy is capped at kBufferFileLineLimit bytes across all chunks, yet current_length_
      // below still adds the whole run.
      if (current_.size() < kBufferFileLineLimit) {
        current_.append(bytes.substr(i, std::min(run, kBufferFileLineLimit - current_.size())));
      }
      current_length_ += run;
    }
    if (cr == std::string_view::npos) return;
    EndLine();
    i = cr + 1;
    // A CR LF inside the chunk is eaten here; a CR at the chunk's very end waits for the next Feed
    // through after_cr_.
    if (i < n) {
      if (bytes[i] == '\n') ++i;
    } else {
      after_cr_ = true;
    }
  }
}

BufferFileContent& BufferFileParser::Finish() {
  // Without this a last line with no line end would be lost; a file ending in CR or CR LF has
  // line_open_ false here and gets no extra empty line.
  if (line_open_) EndLine();
  return content_;
}

BufferFileContent ParseBufferFile(std::string_view bytes, size_t maxLines) {
  BufferFileParser parser(maxLines);
  parser.Feed(bytes);
  // The parser is a local, so moving its content out is safe; the returned content is complete
  // because Finish ran.
  return std::move(parser.Finish());
}

bool ReadBufferFile(const std::string& path, size_t maxLines, BufferFileContent& out) {
  if (path.empty()) return false;
  struct stat st {};
  // stat follows links, so a link to a regular file is accepted; the type is checked again on the
  // open descriptor below.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Non-blocking so that a file swapped for a FIFO after the check cannot hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The descriptor's own type is what gets read, whatever the name pointed to at stat time.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  BufferFileParser parser(maxLines);
  std::string chunk(1 << 16, '\0');
  bool ok = true;
  // Reading stops early once the parser has more lines than it keeps, so a huge file is not read
  // to its end.
  while (!parser.Full()) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0) {
      // A read interrupted by a signal is retried; any other error gives up and leaves `out`
      // untouched.
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    parser.Feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
  }
  ::close(fd);
  if (!ok) return false;
  out = std::move(parser.Finish());
  return true;
}

bool BufferFileTargetAllowed(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // A file that is not there may be created (a dangling link is refused).
    struct stat lst {};
    // Both tests must hold: the name does not resolve (ENOENT) and lstat finds no entry at all, so
    // a symlink whose target is missing is refused.
    return errno == ENOENT && ::lstat(path.c_str(), &lst) != 0;
  }
  // Read-only means without the owner's write permission, even for a user (root) whom
  // the system would let write anyway.
  return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string BufferFileBytes(const std::vector<std::string>& lines, const unsigned char* map) {
  size_t total = 0;
  // Two bytes per line for CR LF make this an upper bound, since trimming and recoding only shrink
  // or keep the size.
  for (const std::string& line : lines) total += line.size() + 2;
  std::string bytes;
  bytes.reserve(total);
  for (const std::string& line : lines) {
    // Trailing blanks are left out; a line of blanks only, or an empty one, gives just CR LF.
    size_t length = line.find_last_not_of(' ');
    length = length == std::string::npos ? 0 : length + 1;
    const size_t start = bytes.size();
    bytes.append(line, 0, length);
    // Only the bytes appended for this line are recoded, through the 256-entry map indexed by the
    // unsigned byte value.
    if (map != nullptr) {
      for (size_t i = start; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(map[static_cast<unsigned char>(bytes[i])]);
      }
    }
    bytes += "\r\n";
  }
  return bytes;
}

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that moves nothing counts as failure so the loop cannot spin forever.
    if (put == 0) return false;
    data += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool AppendBufferFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  struct stat before {};
  // Whether the file was there decides at the end if a failed append removes it.
  const bool existed = ::stat(path.c_str(), &before) == 0;
  if (existed && !S_ISREG(before.st_mode)) return false;
  // O_APPEND puts every write at the end whatever the offset; the 0666 mode is still reduced by
  // the process umask.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  const off_t oldSize = st.st_size;
  bool ok = true;
  // The last byte is read with pread; when it is neither CR nor LF, CR LF is written first so the
  // new text starts on its own line.
  if (oldSize > 0) {
    char last = '\n';
    if (::pread(fd, &last, 1, oldSize - 1) != 1) ok = false;
    if (ok && last != '\r' && last != '\n') ok = WriteAll(fd, "\r\n", 2);
  }
  if (ok) ok = WriteAll(fd, bytes.data(), bytes.size());
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) {
    // On any failure the file is cut back to the size it had on opening, dropping a partial append
    // and the CR LF written before it.
    if (::ftruncate(fd, oldSize) != 0) {
      // Nothing more can be done; the caller reports the failure.
    }
  }
  // A close error after all writes succeeded still fails the call, and since the descriptor is
  // gone, the cut back goes by path.
  if (::close(fd) != 0 && ok) {
    ok = false;
    if (::truncate(path.c_str(), oldSize) != 0) {
      // As above: the failure is reported either way.
    }
  }
  // A file this call created and failed to fill is removed rather than left empty or partial.
  if (!ok && !existed) ::unlink(path.c_str());
  return ok;
}

}  // namespace kaldor
