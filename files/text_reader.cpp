#include "files/text_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace kaldor {

struct FileBytes::Impl {
  QFile file;
  QByteArray copy;  // when the file cannot be mapped
  bool mapped = false;
};

FileBytes::~FileBytes() { delete impl_; }

ReadStatus FileBytes::Open(const std::string& path) {
  delete impl_;
  impl_ = new Impl;
  bytes_ = {};
  released_ = 0;
  const QString name = QString::fromStdString(path);
  QFileInfo info(name);
  if (!info.exists()) return ReadStatus::NotFound;
  // Folders, devices and pipes are not text files: reading them could block or never end.
  if (!info.isFile()) return ReadStatus::NotAFile;
  impl_->file.setFileName(name);
  if (!impl_->file.open(QIODevice::ReadOnly)) return ReadStatus::AccessError;
  const qint64 size = impl_->file.size();
  if (size == 0) return ReadStatus::Ok;
  if (uchar* mapped = impl_->file.map(0, size)) {
    bytes_ = std::string_view(reinterpret_cast<const char*>(mapped), static_cast<size_t>(size));
    impl_->mapped = true;
    return ReadStatus::Ok;
  }
  impl_->copy = impl_->file.readAll();
  if (impl_->file.error() != QFileDevice::NoError) return ReadStatus::AccessError;
  bytes_ = std::string_view(impl_->copy.constData(), static_cast<size_t>(impl_->copy.size()));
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
