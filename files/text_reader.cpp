#include "files/text_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace kaldor {

// The file is opened by its bytes: a name that is not UTF-8 opens like any other.
struct FileBytes::Impl {
  int fd = -1;
  void* mapped = nullptr;
  size_t mappedSize = 0;
  std::string copy;  // when the file cannot be mapped
  ~Impl() {
    if (mapped != nullptr) ::munmap(mapped, mappedSize);
    if (fd >= 0) ::close(fd);
  }
};

FileBytes::~FileBytes() { delete impl_; }

ReadStatus FileBytes::Open(const std::string& path) {
  delete impl_;
  impl_ = new Impl;
  bytes_ = {};
  released_ = 0;
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR || path.empty() ? ReadStatus::NotFound : ReadStatus::AccessError;
  }
  // Folders, devices and pipes are not text files: reading them could block or never end.
  if (!S_ISREG(info.st_mode)) return ReadStatus::NotAFile;
  impl_->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (impl_->fd < 0) return ReadStatus::AccessError;
  // The name may have changed between the look and the opening: check what was opened.
  if (::fstat(impl_->fd, &info) != 0) return ReadStatus::AccessError;
  if (!S_ISREG(info.st_mode)) return ReadStatus::NotAFile;
  const size_t size = static_cast<size_t>(info.st_size);
  if (size == 0) return ReadStatus::Ok;
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, impl_->fd, 0);
  if (mapped != MAP_FAILED) {
    impl_->mapped = mapped;
    impl_->mappedSize = size;
    bytes_ = std::string_view(static_cast<const char*>(mapped), size);
    return ReadStatus::Ok;
  }
  impl_->copy.resize(size);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(impl_->fd, impl_->copy.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadStatus::AccessError;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  impl_->copy.resize(done);
  bytes_ = impl_->copy;
  return ReadStatus::Ok;
}

void FileBytes::Release(size_t upTo, size_t step) {
  if (impl_ == nullptr || !impl_->mapped) return;
  upTo = std::min(upTo, bytes_.size());
  if (upTo < released_ + step && upTo < bytes_.size()) return;
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // The map starts on a page; at the end of the file its last, partial page goes as well.
  const size_t end = upTo == bytes_.size() ? (upTo + page - 1) / page * page : upTo / page * page;
  if (end <= released_) return;
  char* start = const_cast<char*>(bytes_.data()) + released_;
  if (::madvise(start, end - released_, MADV_DONTNEED) == 0) released_ = end;
}

void FileBytes::ReadAgainFrom(size_t offset) {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  released_ = std::min(released_, offset / page * page);
}

namespace {
// Whether the bytes from start on hold a carriage return. Searched piece by piece, giving the
// pieces back behind the search, so that a file without one is not held whole.
bool HasCarriageReturn(std::string_view bytes, size_t start, FileBytes* source, size_t step) {
  if (source == nullptr) return bytes.find('\r', start) != std::string_view::npos;
  for (size_t pos = start; pos < bytes.size(); pos += step) {
    const size_t length = std::min(step, bytes.size() - pos);
    if (std::memchr(bytes.data() + pos, '\r', length) != nullptr) return true;
    source->Release(pos + length, step);
  }
  source->ReadAgainFrom(start);
  return false;
}
}  // namespace

LineSplitter::LineSplitter(std::string_view bytes, size_t start, FileBytes* source, size_t releaseStep)
    : bytes_(bytes),
      pos_(start),
      source_(source),
      releaseStep_(releaseStep),
      lineEnd_(HasCarriageReturn(bytes, start, source, releaseStep) ? '\r' : '\n') {}

bool LineSplitter::Next(std::string_view& line) {
  if (source_ != nullptr) source_->Release(pos_, releaseStep_);
  if (pos_ >= bytes_.size()) return false;
  const char* start = bytes_.data() + pos_;
  const size_t remaining = bytes_.size() - pos_;
  const void* cr = std::memchr(start, lineEnd_, remaining);
  if (cr == nullptr) {
    line = std::string_view(start, remaining);
    pos_ = bytes_.size();
    return true;
  }
  const size_t length = static_cast<size_t>(static_cast<const char*>(cr) - start);
  line = std::string_view(start, length);
  pos_ += length + 1;
  if (lineEnd_ == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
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
