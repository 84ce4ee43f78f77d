#include "recovery/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/editor.h"

namespace kaldor::recovery {

namespace {

constexpr char kMagic[] = "KALDORJ1\n";
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr auto kBatchWait = std::chrono::milliseconds(100);
constexpr auto kKeepAside = std::chrono::hours(24 * 7);
constexpr const char* kAsideSuffix = ".aside";

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutI64(std::string& out, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
void PutI32(std::string& out, int v) { PutU32(out, static_cast<std::uint32_t>(v)); }
void PutBytes(std::string& out, std::string_view s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out.append(s);
}

class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}
  bool U32(std::uint32_t& v) {
    if (s_.size() - pos_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }
  bool I32(int& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int>(u);
    return true;
  }
  bool I64(std::int64_t& v) {
    if (s_.size() - pos_ < 8) return false;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(static_cast<unsigned char>(s_[pos_ + i])) << (8 * i);
    pos_ += 8;
    v = static_cast<std::int64_t>(u);
    return true;
  }
  bool Bytes(std::string& out) {
    std::uint32_t n;
    if (!U32(n) || s_.size() - pos_ < n) return false;
    out.assign(s_.substr(pos_, n));
    pos_ += n;
    return true;
  }
  bool Byte(char& c) {
    if (pos_ >= s_.size()) return false;
    c = s_[pos_++];
    return true;
  }
  void Skip(size_t n) { pos_ = std::min(s_.size(), pos_ + n); }
  size_t pos() const { return pos_; }
  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

void PutView(std::string& out, const EditView& v) {
  for (int x : {v.CursorRow, v.CursorCol, v.TopOffset, v.ColOffset, v.block.BlockStart.Position,
                v.block.BlockStart.Line, v.block.BlockStart.Column, v.block.BlockEnd.Position,
                v.block.BlockEnd.Line, v.block.BlockEnd.Column, v.block.BlockVisible ? 1 : 0,
                v.block.BlockHorizontal ? 1 : 0})
    PutI32(out, x);
}
bool GetView(Reader& r, EditView& v) {
  int visible = 0, horizontal = 0;
  return r.I32(v.CursorRow) && r.I32(v.CursorCol) && r.I32(v.TopOffset) && r.I32(v.ColOffset) &&
         r.I32(v.block.BlockStart.Position) && r.I32(v.block.BlockStart.Line) &&
         r.I32(v.block.BlockStart.Column) && r.I32(v.block.BlockEnd.Position) &&
         r.I32(v.block.BlockEnd.Line) && r.I32(v.block.BlockEnd.Column) && r.I32(visible) &&
         r.I32(horizontal) && ((v.block.BlockVisible = visible != 0), (v.block.BlockHorizontal = horizontal != 0), true);
}

// One record: 'R', payload length, checksum, payload.
void PutRecord(std::string& out, const std::string& payload) {
  out.push_back('R');
  PutU32(out, static_cast<std::uint32_t>(payload.size()));
  PutI64(out, static_cast<std::int64_t>(Fnv1a(payload)));
  out.append(payload);
}

std::string Payload(char kind, std::time_t time, int first, int replaced, int lastLine, const EditView& view,
                    const std::vector<std::string>& lines, const std::string* document = nullptr,
                    std::int64_t fileSize = -1, std::int64_t fileTime = 0) {
  std::string p;
  size_t bytes = 64;
  for (const auto& s : lines) bytes += s.size() + 4;
  p.reserve(bytes);
  p.push_back(kind);
  PutI64(p, static_cast<std::int64_t>(time));
  PutI32(p, first);
  PutI32(p, replaced);
  PutI32(p, lastLine);
  PutView(p, view);
  if (document != nullptr) {
    PutBytes(p, *document);
    PutI64(p, fileSize);
    PutI64(p, fileTime);
  }
  PutU32(p, static_cast<std::uint32_t>(lines.size()));
  for (const auto& s : lines) PutBytes(p, s);
  return p;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string DateTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &local);
  return buf;
}

bool EndsWithNoCase(const std::string& s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

// Old journals put aside more than a week ago go.
void RemoveOldAside(const std::string& folder) {
  std::error_code ec;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < 6 || name.compare(name.size() - 6, 6, kAsideSuffix) != 0) continue;
    std::error_code timeError;
    const auto written = entry.last_write_time(timeError);
    if (!timeError && now - written > kKeepAside) std::filesystem::remove(entry.path(), timeError);
  }
}

}  // namespace

std::string JournalFolder(const std::string& settingsFolder, bool portable) {
  std::string folder;
  if (portable) {
    folder = settingsFolder;
  } else if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    folder = std::string(state) + "/kaldor";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.local/state/kaldor";
  } else {
    folder = settingsFolder;
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  if (portable) folder += "recovery/";
  return folder;
}

std::string JournalPath(const std::string& folder, const std::string& document) {
  if (document.empty()) return folder + "unnamed.journal";
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(document, ec).lexically_normal().string();
  if (ec) absolute = document;
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.journal", static_cast<unsigned long long>(Fnv1a(absolute)));
  return folder + name;
}

void FileStamp(const std::string& path, std::int64_t& size, std::int64_t& time) {
  size = -1;
  time = 0;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
  size = static_cast<std::int64_t>(st.st_size);
  time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

ReadResult ReadJournal(const std::string& path, RecoveredText& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Missing;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic) != 0) return ReadResult::Damaged;
  Reader r(std::string_view(bytes).substr(kMagicSize));
  std::vector<std::string> text;  // the endless text: missing lines are blank
  bool based = false;
  while (!r.AtEnd()) {
    char tag = 0;
    std::uint32_t size = 0;
    std::int64_t sum = 0;
    std::string payload;
    if (!r.Byte(tag) || tag != 'R') return ReadResult::Damaged;
    if (!r.U32(size) || !r.I64(sum)) break;  // cut short at the end
    std::string_view rest = std::string_view(bytes).substr(kMagicSize + r.pos());
    if (rest.size() < size) break;  // cut short at the end
    payload.assign(rest.substr(0, size));
    if (static_cast<std::uint64_t>(sum) != Fnv1a(payload)) {
      if (rest.size() == size) break;  // the last record, torn
      return ReadResult::Damaged;
    }
    r.Skip(size);
    Reader p(payload);
    char kind = 0;
    std::int64_t time = 0;
    int first = 0, replaced = 0, lastLine = 0;
    EditView view;
    if (!p.Byte(kind) || !p.I64(time) || !p.I32(first) || !p.I32(replaced) || !p.I32(lastLine) || !GetView(p, view))
      return ReadResult::Damaged;
    if (kind == 'B') {
      if (!p.Bytes(out.document) || !p.I64(out.fileSize) || !p.I64(out.fileTime)) return ReadResult::Damaged;
      text.clear();
      based = true;
    } else if (kind != 'S' || !based) {
      return ReadResult::Damaged;
    }
    std::uint32_t count = 0;
    if (!p.U32(count)) return ReadResult::Damaged;
    std::vector<std::string> lines(count);
    for (auto& s : lines)
      if (!p.Bytes(s)) return ReadResult::Damaged;
    if (first < 1 || replaced < 0 || lastLine < 0 || first > (1 << 20) || replaced > (1 << 20))
      return ReadResult::Damaged;
    const size_t at = static_cast<size_t>(first - 1);
    if (text.size() < at + static_cast<size_t>(replaced)) text.resize(at + static_cast<size_t>(replaced));
    text.erase(text.begin() + static_cast<std::ptrdiff_t>(at),
               text.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(replaced)));
    text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                std::make_move_iterator(lines.end()));
    out.lastLine = lastLine;
    out.view = view;
    out.written = static_cast<std::time_t>(time);
  }
  if (!based) return ReadResult::Damaged;
  while (!text.empty() && static_cast<int>(text.size()) > out.lastLine && text.back().empty()) text.pop_back();
  out.lines = std::move(text);
  return ReadResult::Ok;
}

Journal::Journal(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  RemoveOldAside(folder_);
  worker_ = std::thread([this] { Work(); });
}

Journal::~Journal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  if (fd_ >= 0) ::close(fd_);
}

void Journal::Attach(Editor& e) {
  editor_ = &e;
  e.history().SetListener(this);
}

Journal::Job Journal::MakeJob(Job::Kind kind, std::string path) {
  Job job;
  job.kind = kind;
  job.path = std::move(path);
  return job;
}

bool Journal::Journaled() const {
  // A text from or to an encrypted file is never written in clear.
  const EditorState& s = editor_->state;
  return !EndsWithNoCase(s.DocumentPath, ".kd!") && !EndsWithNoCase(s.FilePath, ".kd!");
}

void Journal::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void Journal::TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) {
  if (editor_ == nullptr || restoring_) return;
  if (!Journaled()) {
    if (started_) {
      Enqueue(MakeJob(Job::Remove, path_));
      started_ = false;
    }
    return;
  }
  if (!started_) {
    // The first change since the text was loaded or saved: the whole text, once.
    Job job = MakeJob(Job::Begin, JournalPath(folder_, editor_->state.DocumentPath));
    path_ = job.path;
    const LineStore& lines = editor_->Lines;
    job.lines.reserve(static_cast<size_t>(lines.LastLine));
    for (int n = 1; n <= lines.LastLine; ++n) job.lines.push_back(lines.Content(n));
    job.lastLine = lines.LastLine;
    job.view = editor_->View();
    job.document = editor_->state.DocumentPath;
    job.time = std::time(nullptr);
    Enqueue(std::move(job));
    started_ = true;
    return;
  }
  Job job = MakeJob(Job::Splice, path_);
  job.step = step;
  job.forward = forward;
  job.time = std::time(nullptr);
  Enqueue(std::move(job));
}

void Journal::HistoryCleared() {
  if (restoring_) return;
  // A new text or a loaded one: the old text's changes were saved or given up.
  if (started_) {
    Enqueue(MakeJob(Job::Remove, path_));
    started_ = false;
  }
  checkPending_ = true;
}

void Journal::Discard() {
  if (started_) {
    Enqueue(MakeJob(Job::Remove, path_));
    started_ = false;
  }
  Flush();
}

void Journal::Poll() {
  // Never in the middle of a command (a dialog of a command runs the event loop).
  if (editor_ == nullptr || editor_->history().InScope()) return;
  Editor& e = *editor_;
  bool failed;
  {
    std::lock_guard lock(mutex_);
    failed = failed_;
  }
  if (failed && !failureShown_) {
    failureShown_ = true;
    e.screen.Status.File = e.InterfaceLanguage == kLatin
                                  ? " Jurnal vosstanovlenia ne zapisyvaetsa"
                                  : " Журнал восстановления не записывается";
    e.ui().ScreenChanged();
  }
  if (checkPending_) {
    checkPending_ = false;
    if (Journaled()) OfferRecovery();
  }
  if (started_ && !e.state.Modified) {
    // Saved: nothing left to recover.
    Enqueue(MakeJob(Job::Remove, path_));
    started_ = false;
  }
}

void Journal::OfferRecovery() {
  Editor& e = *editor_;
  const std::string path = JournalPath(folder_, e.state.DocumentPath);
  RecoveredText text;
  const ReadResult result = ReadJournal(path, text);
  if (result == ReadResult::Missing) return;
  const std::string aside = path + "." + std::to_string(std::time(nullptr)) + kAsideSuffix;
  std::error_code ec;
  if (result == ReadResult::Damaged) {
    e.ui().MessageBox(e.InterfaceLanguage == kLatin
                          ? "Jurnal vosstanovlenia povrejden i ne ispol`zuetsa: " + path
                          : "Журнал восстановления повреждён и не используется: " + path,
                      MsgIcon::Warning, MsgButtons::Ok);
    std::filesystem::rename(path, aside, ec);
    return;
  }
  const std::string question =
      (e.InterfaceLanguage == kLatin ? "Vosstanovit` nesoxranennye izmenenia ot "
                                     : "Восстановить несохранённые изменения от ") +
      DateTime(text.written) + "?";
  if (e.ui().MessageBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
    // Kept aside for a second chance; removed after a week.
    std::filesystem::rename(path, aside, ec);
    return;
  }
  std::int64_t size = -1, time = 0;
  FileStamp(e.state.DocumentPath, size, time);
  const bool sameFile = text.document == e.state.DocumentPath && size == text.fileSize && time == text.fileTime;
  std::filesystem::rename(path, aside, ec);
  Restore(text, !sameFile);
}

void Journal::Restore(const RecoveredText& text, bool ownText) {
  Editor& e = *editor_;
  restoring_ = true;
  e.ClearText();
  if (ownText && !e.state.DocumentPath.empty()) {
    // The file changed since the journal began: the recovered text is a text of its own.
    e.state.DocumentPath.clear();
    e.state.FilePath.clear();
    e.state.TitleName.clear();
    e.screen.Status.File.clear();
  }
  const int maxLines = e.Lines.MaxLines();
  int n = 0;
  for (const std::string& line : text.lines) {
    if (++n > maxLines) break;
    e.Lines.WriteLine(n, line);
  }
  e.Lines.LastLine = std::min(std::max(text.lastLine, 0), maxLines);
  e.RestoreView(text.view);
  e.state.Modified = true;
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
  e.SetTitle();
  restoring_ = false;
  checkPending_ = false;
  // The recovered text is journaled at once: a second crash loses nothing either.
  Job job = MakeJob(Job::Begin, JournalPath(folder_, e.state.DocumentPath));
  path_ = job.path;
  for (int k = 1; k <= e.Lines.LastLine; ++k) job.lines.push_back(e.Lines.Content(k));
  job.lastLine = e.Lines.LastLine;
  job.view = e.View();
  job.document = e.state.DocumentPath;
  job.time = std::time(nullptr);
  Enqueue(std::move(job));
  started_ = true;
  // Draw it: the closing sequence alone.
  std::string key = std::exchange(e.state.Key, std::string());
  const int code = std::exchange(e.state.KeyCode, 0);
  e.CommandProcessor();
  e.state.Key = std::move(key);
  e.state.KeyCode = code;
}

void Journal::Flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

std::uint64_t Journal::BytesWritten() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}
std::uint64_t Journal::Syncs() const {
  std::lock_guard lock(mutex_);
  return syncs_;
}
double Journal::SyncSeconds() const {
  std::lock_guard lock(mutex_);
  return syncSeconds_;
}

void Journal::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping
    busy_ = true;
    if (!stop_) {
      // Gather the changes of the next moment into one write and one sync.
      lock.unlock();
      std::this_thread::sleep_for(kBatchWait);
      lock.lock();
    }
    std::deque<Job> jobs;
    jobs.swap(queue_);
    lock.unlock();
    const bool ok = WriteJobs(jobs);
    lock.lock();
    if (!ok) failed_ = true;
    busy_ = false;
    idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

bool Journal::WriteJobs(std::deque<Job>& jobs) {
  bool ok = true;
  std::string pending;  // splices not yet written to fd_
  std::uint64_t written = 0;
  auto flushPending = [&] {
    if (pending.empty() || fd_ < 0) {
      pending.clear();
      return;
    }
    if (!WriteAll(fd_, pending)) ok = false;
    written += pending.size();
    pending.clear();
  };
  bool needSync = false;
  for (Job& job : jobs) {
    switch (job.kind) {
      case Job::Begin: {
        flushPending();
        if (fd_ >= 0) {
          ::close(fd_);
          fd_ = -1;
        }
        std::int64_t size = -1, time = 0;
        FileStamp(job.document, size, time);
        std::string bytes(kMagic, kMagicSize);
        PutRecord(bytes, Payload('B', job.time, 1, 0, job.lastLine, job.view, job.lines, &job.document, size, time));
        job.lines.clear();
        // Written aside and renamed over the journal: a crash leaves the old one or the new one.
        const std::string temporary = job.path + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || !WriteAll(fd, bytes) || ::fdatasync(fd) != 0 ||
            std::rename(temporary.c_str(), job.path.c_str()) != 0) {
          if (fd >= 0) ::close(fd);
          ::unlink(temporary.c_str());
          ok = false;
          openPath_.clear();
          break;
        }
        fd_ = fd;
        ::lseek(fd_, 0, SEEK_END);
        openPath_ = job.path;
        written += bytes.size();
        break;
      }
      case Job::Splice: {
        if (fd_ < 0 || openPath_ != job.path) break;  // the journal could not begin
        const HistoryStep& s = *job.step;
        const auto& now = job.forward ? s.before : s.after;
        const auto& lines = job.forward ? s.after : s.before;
        const int last = job.forward ? s.lastAfter : s.lastBefore;
        const EditView& view = job.forward ? s.viewAfter : s.viewBefore;
        const int tail = static_cast<int>(s.lostTail.size());
        // Lines pushed out of the full store go first, and come back last.
        if (job.forward && tail > 0)
          PutRecord(pending, Payload('S', job.time, s.tailFirst, tail, last, view, {}));
        PutRecord(pending, Payload('S', job.time, s.first, static_cast<int>(now.size()), last, view, lines));
        if (!job.forward && tail > 0)
          PutRecord(pending, Payload('S', job.time, s.tailFirst, 0, last, view, s.lostTail));
        needSync = true;
        break;
      }
      case Job::Remove:
      case Job::PutAside:
        flushPending();
        if (fd_ >= 0 && openPath_ == job.path) {
          ::close(fd_);
          fd_ = -1;
          openPath_.clear();
        }
        ::unlink(job.path.c_str());
        break;
    }
  }
  flushPending();
  const auto start = std::chrono::steady_clock::now();
  if (needSync && fd_ >= 0 && ::fdatasync(fd_) != 0) ok = false;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::lock_guard lock(mutex_);
  bytes_ += written;
  if (needSync) {
    ++syncs_;
    syncSeconds_ += seconds;
  }
  return ok;
}

}  // namespace kaldor::recovery
