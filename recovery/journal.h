// The recovery journal: while the text has changes not yet saved, a file in a folder of its
// own holds a copy of the text and every change since, so that the next start can give back
// what was typed when the editor, the X server or the machine died.
//
// The journal follows the undo history (core/history.h): the first change after a load or a
// save writes the whole text once, every later change writes only its lines. A worker thread
// writes and syncs the file at most a quarter of a second after a change; the key path only
// queues the change and never waits for the disk.
//
// File: "KALDORJ1\n", then records. A record is 'R', its payload's length and FNV-1a checksum
// (4 + 8 bytes, little-endian), and the payload: kind ('B' the whole text, 'S' a splice), the
// time (seconds since 1970), first line, lines replaced, LastLine, the view (cursor, window,
// block), for a 'B' record the document and its file's size and time, then the new lines
// (count, then each as length and bytes). A record cut short at the end (the machine died while
// writing) is left out; a bad record before the end makes the journal damaged.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/history.h"

namespace kaldor {

class Editor;

namespace recovery {

// The folder of the journals: beside the settings for a portable copy, else
// $XDG_STATE_HOME/kaldor/ (by default ~/.local/state/kaldor/). Ends with '/'.
std::string JournalFolder(const std::string& settingsFolder, bool portable);

// The journal file of a document ("" for a new, unnamed text) in `folder`.
std::string JournalPath(const std::string& folder, const std::string& document);

// A journal read back: the text as it was at its last complete record.
struct RecoveredText {
  std::string document;           // the document it belongs to ("" unnamed)
  std::int64_t fileSize = -1;     // the document's file when the journal began (-1 none)
  std::int64_t fileTime = 0;
  std::time_t written = 0;        // time of the last record
  std::vector<std::string> lines; // lines 1..lastLine
  int lastLine = 0;
  EditView view;
};
enum class ReadResult { Ok, Missing, Damaged };
ReadResult ReadJournal(const std::string& path, RecoveredText& out);

// The document's file size and modification time (-1, 0 when there is none).
void FileStamp(const std::string& path, std::int64_t& size, std::int64_t& time);

class Journal final : public HistoryListener {
 public:
  explicit Journal(std::string folder);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Follows this editor's history from now on.
  void Attach(Editor& e);
  // From the event loop, between commands (a timer, and once after start): offers a journal
  // left for a text just loaded or started, removes the journal once the text is saved, and
  // reports once when the journal cannot be written.
  void Poll();
  // The changes were discarded (the window closes without saving): the journal goes.
  void Discard();
  // Waits until everything queued is written (tests, benchmarks, closing).
  void Flush();

  // Bytes written and syncs done so far (benchmarks).
  std::uint64_t BytesWritten() const;
  std::uint64_t Syncs() const;
  double SyncSeconds() const;

  // HistoryListener.
  void TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) override;
  void HistoryCleared() override;

 private:
  struct Job {
    enum Kind { Begin, Splice, Remove, PutAside } kind = Splice;
    std::string path;
    std::shared_ptr<const HistoryStep> step;
    bool forward = true;
    std::vector<std::string> lines;  // Begin: the whole text
    int lastLine = 0;
    EditView view;
    std::string document;
    std::int64_t fileSize = -1, fileTime = 0;
    std::time_t time = 0;
  };
  static Job MakeJob(Job::Kind kind, std::string path);
  bool Journaled() const;
  void Enqueue(Job job);
  void OfferRecovery();
  void Restore(const RecoveredText& text, bool ownText);
  void Work();
  bool WriteJobs(std::deque<Job>& jobs);

  std::string folder_;
  Editor* editor_ = nullptr;
  bool started_ = false;       // a journal is being written for the text
  bool checkPending_ = true;   // a new text came: look for a journal left for it
  bool restoring_ = false;
  bool failureShown_ = false;
  std::string path_;           // the journal of the current text

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stop_ = false;
  bool failed_ = false;
  int fd_ = -1;
  std::string openPath_;
  std::uint64_t bytes_ = 0, syncs_ = 0;
  double syncSeconds_ = 0;
  std::thread worker_;
};

}  // namespace recovery
}  // namespace kaldor
