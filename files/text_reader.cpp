#include "files/text_reader.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace kaldor {

struct FileBytes::Impl {
  QFile file;
  QByteArray copy;  // when the file cannot be mapped
};

FileBytes::~FileBytes() { delete impl_; }

ReadStatus FileBytes::Open(const std::string& path) {
  delete impl_;
  impl_ = new Impl;
  bytes_ = {};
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
    return ReadStatus::Ok;
  }
  impl_->copy = impl_->file.readAll();
  if (impl_->file.error() != QFileDevice::NoError) return ReadStatus::AccessError;
  bytes_ = std::string_view(impl_->copy.constData(), static_cast<size_t>(impl_->copy.size()));
  return ReadStatus::Ok;
}

bool LineSplitter::Next(std::string_view& line) {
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
