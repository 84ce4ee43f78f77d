#include "files/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace kaldor {

namespace {

constexpr size_t kReadRun = size_t{128} << 10;

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity id;
  id.device = info.st_dev;
  id.inode = info.st_ino;
  id.size = info.st_size;
  id.modifiedSeconds = static_cast<long long>(info.st_mtim.tv_sec);
  id.modifiedNanoseconds = info.st_mtim.tv_nsec;
  return id;
}

}  // namespace

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
  identity = IdentityOf(info);
  return true;
}

FileReader::FileReader(size_t pieceSize) : pieceSize_(std::max<size_t>(pieceSize, 16) & ~size_t{3}) {}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

// The file is opened by its bytes: a name that is not UTF-8 opens like any other.
ReadStatus FileReader::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
  fileOffset_ = 0;
  atEnd_ = endedShort_ = false;
  identity_ = {};
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR || path.empty() ? ReadStatus::NotFound : ReadStatus::AccessError;
  }
  // Folders, devices and pipes are not text files: reading them could block or never end.
  if (!S_ISREG(info.st_mode)) return ReadStatus::NotAFile;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return ReadStatus::AccessError;
  // The name may have changed between the look and the opening: check what was opened.
  if (::fstat(fd_, &info) != 0) return ReadStatus::AccessError;
  if (!S_ISREG(info.st_mode)) return ReadStatus::NotAFile;
  identity_ = IdentityOf(info);
  // Room for two pieces and a little more: a piece and the line end after it always fit.
  const size_t room = 2 * pieceSize_ + 16;
  if (bufferSize_ != room) {
    buffer_.reset(new char[room]);
    bufferSize_ = room;
  }
  return ReadStatus::Ok;
}

std::string_view FileReader::Fill(size_t want) {
  want = std::min(want, bufferSize_);
  if (end_ - begin_ < want && !atEnd_ && fd_ >= 0) {
    // What is left moves to the front, then the file fills the rest of the buffer.
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    while (end_ < want && !atEnd_) {
      // Read in runs that stay in the processor's cache while they are split into lines.
      const size_t run = std::min(bufferSize_ - end_, std::max(kReadRun, want - end_));
      const ssize_t n = ::read(fd_, buffer_.get() + end_, run);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        atEnd_ = true;
        endedShort_ = n < 0 || fileOffset_ < identity_.size;
        break;
      }
      end_ += static_cast<size_t>(n);
      fileOffset_ += n;
    }
  }
  return std::string_view(buffer_.get() + begin_, end_ - begin_);
}

void FileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  atEnd_ = true;
  begin_ = end_ = 0;
  buffer_.reset();
  bufferSize_ = 0;
}

void FileReader::Consume(size_t n) { begin_ += std::min(n, end_ - begin_); }

bool FileReader::ReadAheadRun(off_t offset, std::string& run) {
  run.resize(pieceSize_);
  for (;;) {
    const ssize_t n = ::pread(fd_, run.data(), run.size(), offset);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    run.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
  }
}

LineReader::LineReader(FileReader& file, size_t start, int unitSize)
    : file_(file), unitSize_(unitSize == 2 ? 2 : 1), lineEnd_(kUndecided) {
  file_.Consume(std::min(start, file_.Fill(start).size()));
}

// The line end is known once a carriage return or a line feed comes: a carriage return first
// decides for itself; a line feed first only when no carriage return follows anywhere in the
// rest of the file (looked up once, ahead of the reading). A file of neither never decides.
void LineReader::DecideLineEnd(std::string_view window) {
  const size_t cr = FindUnit(window, 0, '\r'), lf = FindUnit(window, 0, '\n');
  if (cr == std::string_view::npos && lf == std::string_view::npos) return;
  if (cr < lf) {
    lineEnd_ = '\r';
    return;
  }
  size_t seen = 0;         // bytes visited before the current run
  bool evenCarry = false;  // a run ended with a carriage return byte on a unit's first byte
  const bool hasCarriageReturn = file_.ScanAhead([&](std::string_view run) {
    if (unitSize_ == 1) return std::memchr(run.data(), '\r', run.size()) != nullptr;
    if (evenCarry && !run.empty() && run[0] == '\0') return true;
    evenCarry = false;
    for (size_t i = (seen % 2 == 0) ? 0 : 1; i < run.size(); i += 2) {
      const void* found = std::memchr(run.data() + i, '\r', run.size() - i);
      if (found == nullptr) break;
      i = static_cast<size_t>(static_cast<const char*>(found) - run.data());
      if ((seen + i) % 2 != 0) {
        i -= 1;  // an odd byte: look on from the next unit
        continue;
      }
      if (i + 1 == run.size()) {
        evenCarry = true;
        break;
      }
      if (run[i + 1] == '\0') return true;
    }
    seen += run.size();
    return false;
  });
  lineEnd_ = hasCarriageReturn ? '\r' : '\n';
}

size_t LineReader::FindUnit(std::string_view bytes, size_t from, char c) const {
  if (unitSize_ == 1) {
    const void* hit = from < bytes.size() ? std::memchr(bytes.data() + from, c, bytes.size() - from) : nullptr;
    return hit == nullptr ? std::string_view::npos : static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
  }
  // The byte is looked for at memchr's speed; a hit counts on a unit's first byte before a zero.
  for (size_t i = from; i + 1 < bytes.size();) {
    const void* hit = std::memchr(bytes.data() + i, c, bytes.size() - 1 - i);
    if (hit == nullptr) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - bytes.data());
    if (at % 2 == 0 && bytes[at + 1] == '\0') return at;
    i = at + 1;
  }
  return std::string_view::npos;
}

bool LineReader::Next(std::string_view& line) {
  const size_t piece = file_.PieceSize();  // even
  const size_t unit = unitSize_;
  if (lineEnd_ == kUndecided) {
    const std::string_view window = file_.Fill(piece + 2 * unit);
    DecideLineEnd(window.substr(0, std::min(window.size(), piece + unit)));
  }
  // Undecided, the window holds no line end of either kind: the line goes on past it.
  const char lineEnd = lineEnd_ == kUndecided ? '\r' : lineEnd_;
  // Mostly the line and its end are in the buffer already; only a line running past the
  // buffer's end makes it read on.
  std::string_view bytes = file_.Fill(unit);
  size_t limit = std::min(bytes.size(), piece + unit);
  size_t end = FindUnit(bytes.substr(0, limit), 0, lineEnd);
  if (end == std::string_view::npos || end + 2 * unit > bytes.size()) {
    const size_t searched = limit - limit % unit;
    bytes = file_.Fill(piece + 2 * unit);
    limit = std::min(bytes.size(), piece + unit);
    end = FindUnit(bytes.substr(0, limit), end == std::string_view::npos ? searched : end, lineEnd);
  }
  if (bytes.size() < unit) {
    file_.Consume(bytes.size());  // nothing, or the odd last byte of a two-byte code
    return false;
  }
  if (end != std::string_view::npos) {
    line = bytes.substr(0, end);
    size_t next = end + unit;
    if (lineEnd == '\r' && next + unit <= bytes.size() && IsUnit(bytes, next, '\n')) next += unit;
    file_.Consume(next);
    return true;
  }
  if (bytes.size() <= piece) {
    // The last line, without a line end.
    line = bytes.substr(0, bytes.size() - bytes.size() % unit);
    file_.Consume(bytes.size());
    return true;
  }
  // A line longer than a piece: cut at its last blank in the piece's second half, else after
  // exactly a piece.
  for (size_t at = piece - unit; at >= piece / 2; at -= unit) {
    if (IsUnit(bytes, at, ' ')) {
      line = bytes.substr(0, at);
      file_.Consume(at + unit);
      return true;
    }
  }
  line = bytes.substr(0, piece);
  file_.Consume(piece);
  return true;
}

std::string ExpandTabs(std::string_view line, int width) {
  if (width < 1) width = 1;
  std::string out;
  out.reserve(line.size() + 16);
  for (char c : line) {
    if (c == '\t') {
      size_t spaces = static_cast<size_t>(width) - out.size() % static_cast<size_t>(width);
      out.append(spaces, ' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace kaldor
