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
#include <random>
#include <iterator>
#include <utility>

#include <sodium.h>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/paths.h"
#include "recovery/journal_lock.h"
#include "texts/latin_texts.h"

namespace kaldor::recovery {

namespace {

constexpr char kMagic[] = "KALDORJ1\n";
constexpr size_t kMagicSize = sizeof(kMagic) - 1;
constexpr char kSealedMagic[] = "KALDORJE\n";
constexpr size_t kSealedMagicSize = sizeof(kSealedMagic) - 1;
constexpr size_t kJournalNumberSize = 16;
constexpr size_t kFramePrefixSize = kJournalNumberSize + 8;  // the journal's number, the frame's sequence
constexpr std::string_view kJournalExtension = ".journal";
constexpr std::string_view kUnnamedBase = "unnamed";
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


// Seals records as one frame of an encrypted journal and appends it to out.
void PutFrame(std::string& out, const kdx::TextKey& key, const std::string& number, std::uint64_t sequence,
              std::string& records) {
  std::string plain;
  plain.reserve(kFramePrefixSize + records.size());
  plain += number;
  PutI64(plain, static_cast<std::int64_t>(sequence));
  plain += records;
  kdx::Wipe(records);
  const std::string sealed = kdx::EncryptBuffer(key, plain);
  kdx::Wipe(plain);
  out.push_back('E');
  PutU32(out, static_cast<std::uint32_t>(sealed.size()));
  PutI64(out, static_cast<std::int64_t>(Fnv1a(sealed)));
  out += sealed;
}

// Plays the records back into out. A record cut short at the end is left out.
ReadResult ParseRecords(std::string_view records, RecoveredText& out) {
  Reader r(records);
  std::vector<std::string> text;  // the endless text: missing lines are blank
  bool based = false;
  while (!r.AtEnd()) {
    char tag = 0;
    std::uint32_t size = 0;
    std::int64_t sum = 0;
    std::string payload;
    if (!r.Byte(tag) || tag != 'R') return ReadResult::Damaged;
    if (!r.U32(size) || !r.I64(sum)) break;  // cut short at the end
    std::string_view rest = records.substr(r.pos());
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

// An encrypted journal: the frames opened with the key, their records played back.
ReadResult ReadSealed(std::string_view bytes, RecoveredText& out, const kdx::TextKey* key) {
  if (bytes.size() < kSealedMagicSize + 2 || bytes[kSealedMagicSize + 1] != '\n') return ReadResult::Damaged;
  const char prompt = bytes[kSealedMagicSize];
  if (prompt != static_cast<char>(files::JournalKey::Prompt::Passphrase) &&
      prompt != static_cast<char>(files::JournalKey::Prompt::FourCharacters))
    return ReadResult::Damaged;
  out.sealed = true;
  out.prompt = static_cast<files::JournalKey::Prompt>(prompt);
  const std::string_view frames = bytes.substr(kSealedMagicSize + 2);
  Reader r(frames);
  std::string records, plain, number;
  std::uint64_t sequence = 0;
  ReadResult result = ReadResult::Ok;
  while (!r.AtEnd()) {
    char tag = 0;
    std::uint32_t size = 0;
    std::int64_t sum = 0;
    if (!r.Byte(tag) || tag != 'E') {
      result = ReadResult::Damaged;
      break;
    }
    if (!r.U32(size) || !r.I64(sum)) break;  // cut short at the end
    const std::string_view rest = frames.substr(r.pos());
    if (rest.size() < size) break;  // cut short at the end
    const std::string_view sealed = rest.substr(0, size);
    if (static_cast<std::uint64_t>(sum) != Fnv1a(sealed)) {
      if (rest.size() != size) result = ReadResult::Damaged;
      break;  // else the last frame, torn
    }
    r.Skip(size);
    if (sequence == 0) {
      // The first frame says how the key is made from the password.
      kdx::Header header;
      if (kdx::ParseHeader(sealed, header) != kdx::Status::Ok) {
        result = ReadResult::Damaged;
        break;
      }
      out.kdf = header.params;
      out.salt = header.salt;
      if (key == nullptr) return ReadResult::Sealed;
    }
    const kdx::Status opened = kdx::DecryptBuffer(*key, sealed, plain);
    if (opened != kdx::Status::Ok) {
      result = sequence == 0 && opened == kdx::Status::WrongKey ? ReadResult::WrongKey : ReadResult::Damaged;
      break;
    }
    // The frames belong to this journal and come in their order: none left out or moved.
    std::string_view inside(plain);
    Reader prefix(inside.substr(kJournalNumberSize));
    std::int64_t frameSequence = -1;
    if (inside.size() < kFramePrefixSize || !prefix.I64(frameSequence) ||
        static_cast<std::uint64_t>(frameSequence) != sequence ||
        (sequence > 0 && inside.substr(0, kJournalNumberSize) != number)) {
      result = ReadResult::Damaged;
      break;
    }
    if (sequence == 0) number.assign(inside.substr(0, kJournalNumberSize));
    records.append(inside.substr(kFramePrefixSize));
    ++sequence;
  }
  kdx::Wipe(plain);
  if (result == ReadResult::Ok) {
    if (key == nullptr) return ReadResult::Damaged;  // not even a first frame
    result = ParseRecords(records, out);
  }
  kdx::Wipe(records);
  return result;
}

// The journal's modification time (its last write).
std::time_t WrittenAt(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// The name a document's journals start with: its path's hash, or "unnamed".
std::string JournalBase(const std::string& document) {
  if (document.empty()) return std::string(kUnnamedBase);
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(document, ec).lexically_normal().string();
  if (ec) absolute = document;
  char name[24];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(absolute)));
  return name;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Lock files whose journal is gone and whose holder ended: left by a copy that was killed.
void RemoveStaleLocks(const std::string& folder) {
  std::error_code ec;
  std::vector<std::string> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string path = entry.path().string();
    if (!EndsWith(path, ".lock")) continue;
    const std::string journal = path.substr(0, path.size() - 5);
    std::error_code missing;
    if (!std::filesystem::exists(journal, missing)) stale.push_back(journal);
  }
  // Taken and let go: the lock file goes with it. A lock another copy holds stays.
  for (const std::string& journal : stale) JournalLock::Take(journal);
}

std::string WithName(UiText text, int language, const std::string& name) {
  std::string message(UiTextFor(text, language));
  const size_t at = message.find("%1");
  if (at != std::string::npos) message.replace(at, 2, name);
  return message;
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
  return folder + JournalBase(document) + std::string(kJournalExtension);
}

void FileStamp(const std::string& path, std::int64_t& size, std::int64_t& time) {
  size = -1;
  time = 0;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
  size = static_cast<std::int64_t>(st.st_size);
  time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

ReadResult ReadJournal(const std::string& path, RecoveredText& out, const kdx::TextKey* key) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Missing;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.compare(0, kSealedMagicSize, kSealedMagic) == 0) {
    out.written = WrittenAt(path);
    const ReadResult result = ReadSealed(bytes, out, key);
    kdx::Wipe(bytes);
    return result;
  }
  if (bytes.size() < kMagicSize || bytes.compare(0, kMagicSize, kMagic) != 0) return ReadResult::Damaged;
  return ParseRecords(std::string_view(bytes).substr(kMagicSize), out);
}

Journal::Journal(std::string folder) : folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  RemoveOldAside(folder_);
  RemoveStaleLocks(folder_);
  // This object's own journals: the process and a random number (a process number alone
  // comes back after a reboot, and a test runs two journal objects in one process).
  std::random_device random;
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, "-%ld-%08x", static_cast<long>(::getpid()), static_cast<unsigned>(random()));
  ownSuffix_ = suffix;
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
  if (editor_ != nullptr) {
    editor_->history().SetListener(nullptr);
    files::SetOpenGuard(*editor_, nullptr);
  }
}

void Journal::Attach(Editor& e) {
  editor_ = &e;
  e.history().SetListener(this);
  files::SetOpenGuard(e, [this](Editor&, const std::string& path) { return DocumentOpening(path); });
}

Journal::Job Journal::MakeJob(Job::Kind kind, std::string path) {
  Job job;
  job.kind = kind;
  job.path = std::move(path);
  return job;
}

bool Journal::EncryptedWithoutKey() const {
  const EditorState& s = editor_->state;
  if (files::CurrentJournalKey(*editor_)) return false;
  return EndsWithNoCase(s.DocumentPath, ".kd!") || EndsWithNoCase(s.DocumentPath, ".kdx");
}

void Journal::Enqueue(Job job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// --- Which journal, and its locks ----------------------------------------------------------

void Journal::FollowDocument() {
  const std::string& document = editor_->state.DocumentPath;
  // A load of the same file again may have won the lock another copy held until now.
  const bool wonLock = pendingLock_ && !document.empty() && pendingMain_ == JournalPath(folder_, document);
  if (document == followedDocument_ && !wonLock) return;
  followedDocument_ = document;
  mainJournalForeign_ = false;
  const std::string main = document.empty() ? std::string() : JournalPath(folder_, document);
  const std::string guarded = std::exchange(guardedMain_, std::string());
  if (documentLock_ && main == lockedMain_) {
    pendingLock_.reset();
    return;  // the same document under another spelling of its name
  }
  if (journalLock_ == documentLock_) journalLock_.reset();
  documentLock_.reset();
  lockedMain_.clear();
  if (!main.empty()) {
    if (pendingLock_ && pendingMain_ == main) {
      documentLock_ = std::move(pendingLock_);
    } else if (main != guarded) {
      // Saved under a new name, or recovered: this copy edits it unless another one does.
      documentLock_ = JournalLock::Take(main);
    }
    // A document the user chose to open beside another copy, or only to read, is left to it.
  }
  pendingLock_.reset();
  if (documentLock_) lockedMain_ = main;
}

std::string Journal::ChooseJournalPath() {
  const std::string& document = editor_->state.DocumentPath;
  if (!document.empty() && documentLock_ && !mainJournalForeign_) {
    journalLock_ = documentLock_;
    return lockedMain_;
  }
  // A journal of this copy's own: an unnamed text, or a document another copy edits.
  const std::string path = folder_ + JournalBase(document) + ownSuffix_ + std::string(kJournalExtension);
  // The lock of this name may still wait in the queue, with the removal of the journal before.
  std::shared_ptr<JournalLock> lock = lastJournalLock_.lock();
  journalLock_ = lock && lock->JournalPath() == path ? std::move(lock) : JournalLock::Take(path);
  lastJournalLock_ = journalLock_;
  return path;
}

files::OpenMode Journal::DocumentOpening(const std::string& path) {
  Editor& e = *editor_;
  const std::string main = JournalPath(folder_, path);
  pendingLock_.reset();
  pendingMain_.clear();
  guardedMain_ = main;
  if (documentLock_ && main == lockedMain_) return files::OpenMode::Edit;  // this copy edits it already
  JournalLock::Outcome outcome = JournalLock::Outcome::Unavailable;
  pendingLock_ = JournalLock::Take(main, &outcome);
  if (pendingLock_) {
    pendingMain_ = main;
    return files::OpenMode::Edit;
  }
  // Without locks (a folder that cannot be written) nothing can be told: the file is edited.
  if (outcome != JournalLock::Outcome::HeldElsewhere) return files::OpenMode::Edit;
  const SplitPathResult parts = SplitPath(path);
  const std::string name = ReadableFileName(parts.ok() ? JoinFileName(parts.BaseName, parts.Extension) : path);
  BlinkPause pause(e);
  switch (e.ui().MessageBox(WithName(UiText::AnotherCopyEdits, e.InterfaceLanguage, name), MsgIcon::Question,
                            MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      return files::OpenMode::ReadOnly;
    case MsgAnswer::No:
      return files::OpenMode::Edit;  // beside the other copy, in a journal of its own
    default:
      return files::OpenMode::Cancel;
  }
}

// --- Following the history -----------------------------------------------------------------

void Journal::BeginJournal() {
  Editor& e = *editor_;
  Job job = MakeJob(Job::Begin, ChooseJournalPath());
  path_ = job.path;
  journalKey_ = files::CurrentJournalKey(e);
  journalDocument_ = e.state.DocumentPath;
  const LineStore& lines = e.Lines;
  job.lines.reserve(static_cast<size_t>(lines.LastLine));
  for (int n = 1; n <= lines.LastLine; ++n) job.lines.push_back(lines.Content(n));
  job.lastLine = lines.LastLine;
  job.view = e.View();
  job.document = e.state.DocumentPath;
  job.time = std::time(nullptr);
  job.key = journalKey_;
  Enqueue(std::move(job));
  started_ = true;
}

void Journal::RemoveJournal() {
  if (!started_) return;
  Job job = MakeJob(Job::Remove, path_);
  job.lock = std::move(journalLock_);  // let go once the file is gone (unless it is the document's)
  Enqueue(std::move(job));
  started_ = false;
  journalKey_.reset();
}

void Journal::TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) {
  if (editor_ == nullptr || restoring_) return;
  FollowDocument();
  if (EncryptedWithoutKey()) {
    // Nothing of such a text is ever written in clear.
    RemoveJournal();
    return;
  }
  // Saved under another name or with another key since the journal began: a new journal.
  if (started_ && (editor_->state.DocumentPath != journalDocument_ ||
                   files::CurrentJournalKey(*editor_) != journalKey_))
    RemoveJournal();
  if (!started_) {
    // The first change since the text was loaded or saved: the whole text, once.
    BeginJournal();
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
  RemoveJournal();
  if (editor_ != nullptr) FollowDocument();
  checkPending_ = true;
}

void Journal::Discard() {
  RemoveJournal();
  Flush();
}

void Journal::Poll() {
  // Never in the middle of a command (a dialog of a command runs the event loop), nor inside
  // its own question.
  if (editor_ == nullptr || editor_->history().InScope() || polling_) return;
  polling_ = true;
  Editor& e = *editor_;
  FollowDocument();
  pendingLock_.reset();  // a load that asked and did not complete
  guardedMain_.clear();
  bool failed;
  {
    std::lock_guard lock(mutex_);
    failed = failed_;
  }
  if (failed && !failureShown_) {
    failureShown_ = true;
    e.screen.Status.File = " " + std::string(UiTextFor(UiText::JournalNotWritten, e.InterfaceLanguage));
    e.ui().ScreenChanged();
  }
  if (checkPending_) {
    checkPending_ = false;
    OfferRecovery();
  }
  if (started_ && !e.state.Modified) RemoveJournal();  // saved: nothing left to recover
  polling_ = false;
}

// --- Recovery ------------------------------------------------------------------------------

std::vector<std::string> Journal::Candidates() const {
  const std::string base = JournalBase(editor_->state.DocumentPath);
  std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!EndsWith(name, kJournalExtension)) continue;
    const bool main = name == base + std::string(kJournalExtension);
    if (!main && name.compare(0, base.size() + 1, base + "-") != 0) continue;
    std::error_code timeError;
    found.emplace_back(entry.last_write_time(timeError), entry.path().string());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (auto& [time, path] : found) paths.push_back(std::move(path));
  return paths;
}

void Journal::OfferRecovery() {
  Editor& e = *editor_;
  // A text open only for reading takes no changes; the journals are offered to the copy that
  // edits the document.
  if (e.state.ReadOnly) return;
  // What this copy gave up a moment ago is gone before anything is offered.
  Flush();
  for (const std::string& path : Candidates()) {
    if (started_ && path == path_) continue;
    std::shared_ptr<JournalLock> lock;
    if (!(documentLock_ && path == lockedMain_)) {
      // Held while it is offered; a journal another running copy writes is its own business.
      JournalLock::Outcome outcome = JournalLock::Outcome::Unavailable;
      lock = JournalLock::Take(path, &outcome);
      if (outcome == JournalLock::Outcome::HeldElsewhere) continue;
    }
    if (OfferJournal(path)) return;
  }
}

std::shared_ptr<const kdx::TextKey> Journal::AskJournalKey(const RecoveredText& text) {
  Editor& e = *editor_;
  BlinkPause pause(e);
  if (text.prompt == files::JournalKey::Prompt::FourCharacters) {
    std::string password = e.ui().AskPassword();
    std::unique_ptr<kdx::TextKey> key;
    if (password.size() == 4) {
      WaitShown wait(e);
      key = kdx::TextKey::Derive(password, text.kdf, text.salt);
    }
    kdx::Wipe(password);
    return key;
  }
  files::PassphraseBuffer passphrase, unused;
  if (!e.ui().AskPassphrase(false, e.InterfaceLanguage, passphrase.text(), unused.text())) return nullptr;
  WaitShown wait(e);
  return kdx::TextKey::Derive(passphrase.text(), text.kdf, text.salt);
}

bool Journal::OfferJournal(const std::string& path) {
  Editor& e = *editor_;
  RecoveredText text;
  const ReadResult result = ReadJournal(path, text);
  if (result == ReadResult::Missing) return false;
  const std::string aside = path + "." + std::to_string(std::time(nullptr)) + kAsideSuffix;
  std::error_code ec;
  auto damaged = [&] {
    e.ui().MessageBox(WithName(UiText::JournalDamaged, e.InterfaceLanguage, path), MsgIcon::Warning, MsgButtons::Ok);
    std::filesystem::rename(path, aside, ec);
    return false;
  };
  if (result == ReadResult::Damaged || result == ReadResult::WrongKey) return damaged();
  const std::string question = WithName(UiText::RecoverChanges, e.InterfaceLanguage, DateTime(text.written));
  if (e.ui().MessageBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
    // Kept aside for a second chance; removed after a week.
    std::filesystem::rename(path, aside, ec);
    return false;
  }
  std::shared_ptr<const kdx::TextKey> key;
  if (result == ReadResult::Sealed) {
    key = AskJournalKey(text);
    const ReadResult opened = key ? ReadJournal(path, text, key.get()) : ReadResult::WrongKey;
    if (opened == ReadResult::Damaged) return damaged();
    if (opened != ReadResult::Ok) {
      // The journal stays where it is for the right password; this copy writes another one.
      if (key) {
        e.ui().MessageBox(std::string(UiTextFor(UiText::JournalWrongPassword, e.InterfaceLanguage)), MsgIcon::Error,
                          MsgButtons::Ok);
      }
      if (path == lockedMain_) mainJournalForeign_ = true;
      return true;
    }
  }
  std::int64_t size = -1, time = 0;
  FileStamp(e.state.DocumentPath, size, time);
  const bool sameFile = text.document == e.state.DocumentPath && size == text.fileSize && time == text.fileTime;
  std::filesystem::rename(path, aside, ec);
  Restore(text, !sameFile, std::move(key));
  return true;
}

void Journal::Restore(const RecoveredText& text, bool ownText, std::shared_ptr<const kdx::TextKey> key) {
  Editor& e = *editor_;
  restoring_ = true;
  e.ClearText();
  if (ownText && !e.state.DocumentPath.empty()) {
    // The file changed since the journal began: the recovered text is a text of its own.
    e.state.DocumentPath.clear();
    e.state.TitleName.clear();
    e.screen.Status.File.clear();
  }
  if (key) {
    // A text from an encrypted file stays sealed in its next journal, under the key it opened
    // with; one from a .kdx file is saved encrypted again.
    if (ownText && text.prompt == files::JournalKey::Prompt::Passphrase) files::SetCurrentTextKey(e, key);
    files::SetJournalKey(e, files::JournalKey::Ready(key, text.prompt));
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
  FollowDocument();
  BeginJournal();
  // Draw it: the closing sequence alone.
  e.Settle();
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

// --- The worker ----------------------------------------------------------------------------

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
    jobs.clear();  // the locks of removed journals go after their files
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
  auto closeJournal = [&] {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    openPath_.clear();
    sealKey_.reset();
  };
  auto flushPending = [&] {
    if (pending.empty() || fd_ < 0) {
      kdx::Wipe(pending);
      return;
    }
    std::string bytes;
    if (sealKey_) {
      PutFrame(bytes, *sealKey_, journalNumber_, sequence_++, pending);
    } else {
      bytes.swap(pending);
    }
    if (!WriteAll(fd_, bytes)) ok = false;
    written += bytes.size();
    pending.clear();
  };
  bool needSync = false;
  for (Job& job : jobs) {
    switch (job.kind) {
      case Job::Begin: {
        flushPending();
        closeJournal();
        std::int64_t size = -1, time = 0;
        FileStamp(job.document, size, time);
        std::string records;
        PutRecord(records, Payload('B', job.time, 1, 0, job.lastLine, job.view, job.lines, &job.document, size, time));
        job.lines.clear();
        std::string bytes;
        std::shared_ptr<const kdx::TextKey> key;
        if (job.key) {
          // Sealed under the text's key (made now the first time, off the key path).
          key = job.key->Get();
          if (!key) {
            kdx::Wipe(records);
            ok = false;
            break;
          }
          journalNumber_.assign(kJournalNumberSize, '\0');
          randombytes_buf(journalNumber_.data(), journalNumber_.size());
          sequence_ = 0;
          bytes.assign(kSealedMagic, kSealedMagicSize);
          bytes.push_back(static_cast<char>(job.key->prompt()));
          bytes.push_back('\n');
          PutFrame(bytes, *key, journalNumber_, sequence_++, records);
        } else {
          bytes.assign(kMagic, kMagicSize);
          bytes += records;
        }
        // Written aside and renamed over the journal: a crash leaves the old one or the new one.
        const std::string temporary = job.path + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || !WriteAll(fd, bytes) || ::fdatasync(fd) != 0 ||
            std::rename(temporary.c_str(), job.path.c_str()) != 0) {
          if (fd >= 0) ::close(fd);
          ::unlink(temporary.c_str());
          ok = false;
          break;
        }
        fd_ = fd;
        ::lseek(fd_, 0, SEEK_END);
        openPath_ = job.path;
        sealKey_ = std::move(key);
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
        flushPending();
        if (openPath_ == job.path) closeJournal();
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
