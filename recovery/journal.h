// The recovery journal: while the text has changes not yet saved, a file in a folder of its
// own holds a copy of the text and every change since, so that the next start can give back
// what was typed when the editor, the X server or the machine died.
//
// The journal follows the undo history (core/history.h): the first change after a load or a
// save writes the whole text once, every later change writes only its lines. A worker thread
// writes and syncs the file at most a quarter of a second after a change; the key path only
// queues the change and never waits for the disk.
//
// Which file: a copy that edits a document holds the lock of the document's journal
// (recovery/journal_lock.h) from the load on, and writes that journal. A copy that opens a
// document another running copy holds asks whether to open it only for reading; edited anyway,
// and for every unnamed text, a copy writes a journal of its own ("<name>-<process>-<random>
// .journal"), locked too, so that two copies never share a file. Recovery offers only
// journals whose lock no running copy holds.
//
// File: "KALDORJ1\n", then records. A record is 'R', its payload's length and FNV-1a checksum
// (4 + 8 bytes, little-endian), and the payload: kind ('B' the whole text, 'S' a splice), the
// time (seconds since 1970), first line, lines replaced, LastLine, the view (cursor, window,
// block), for a 'B' record the document and its file's size and time, then the new lines
// (count, then each as length and bytes). A record cut short at the end (the machine died while
// writing) is left out; a bad record before the end makes the journal damaged.
//
// A text that came from or goes to an encrypted file (.kdx or .kd!) is never written in clear:
// its journal is "KALDORJE\n", the prompt that gives its password back ('P' the passphrase
// dialog, '4' the four-character password) and '\n', then frames. A frame is 'E', its length
// and checksum as above, and the records of one write sealed as one buffer of the strong
// format (files/kdx_format.h: Argon2id key, XChaCha20-Poly1305) under the text's key: inside,
// the journal's random 16-byte number, the frame's sequence number (8 bytes, from 0), then the
// records as above. The key is made once per text and kept in memory (files::JournalKey).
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
#include "files/files.h"
#include "files/kdx_format.h"
#include "files/strong_text.h"

namespace kaldor {

class Editor;

namespace recovery {

class JournalLock;

// The folder of the journals: beside the settings for a portable copy, else
// $XDG_STATE_HOME/kaldor/ (by default ~/.local/state/kaldor/). Ends with '/'.
std::string JournalFolder(const std::string& settingsFolder, bool portable);

// The journal of a document in `folder`, written by the copy that holds its lock ("" : the
// unnamed journal of earlier versions; a copy now writes a journal of its own for an unnamed
// text, and recovery still looks at that name).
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
  // An encrypted journal: the prompt that gives its password, and what its key is made from.
  bool sealed = false;
  files::JournalKey::Prompt prompt = files::JournalKey::Prompt::Passphrase;
  kdx::KdfParams kdf;
  std::string salt;
};
enum class ReadResult {
  Ok,
  Missing,
  Damaged,
  Sealed,    // encrypted and no key given: `prompt`, `kdf`, `salt` and `written` (the file's time) are set
  WrongKey,  // encrypted, and the key given does not open it
};
// Reads a journal; an encrypted one opens only with its key.
ReadResult ReadJournal(const std::string& path, RecoveredText& out, const kdx::TextKey* key = nullptr);

// The document's file size and modification time (-1, 0 when there is none).
void FileStamp(const std::string& path, std::int64_t& size, std::int64_t& time);

class Journal final : public HistoryListener {
 public:
  explicit Journal(std::string folder);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Follows this editor's history from now on, and is asked before a file is loaded whether
  // another running copy edits it.
  void Attach(Editor& e);
  // From the event loop, between commands (a timer, and once after start): offers a journal
  // left for a text just loaded or started, removes the journal once the text is saved, and
  // reports once when the journal cannot be written.
  void Poll();
  // The changes were discarded (the window closes without saving): the journal goes.
  void Discard();
  // Waits until everything queued is written (tests, benchmarks, closing).
  void Flush();

  // The journal file of the current text, "" while none is written (tests).
  std::string CurrentFile() const { return started_ ? path_ : std::string(); }
  // Whether this copy holds the lock of the current document's journal (tests).
  bool HoldsDocument() const { return documentLock_ != nullptr; }

  // Bytes written and syncs done so far (benchmarks).
  std::uint64_t BytesWritten() const;
  std::uint64_t Syncs() const;
  double SyncSeconds() const;

  // HistoryListener.
  void TextSpliced(const std::shared_ptr<const HistoryStep>& step, bool forward) override;
  void HistoryCleared() override;

 private:
  struct Job {
    enum Kind { Begin, Splice, Remove } kind = Splice;
    std::string path;
    std::shared_ptr<const HistoryStep> step;
    bool forward = true;
    std::vector<std::string> lines;  // Begin: the whole text
    int lastLine = 0;
    EditView view;
    std::string document;
    std::time_t time = 0;
    std::shared_ptr<files::JournalKey> key;  // Begin: seals the journal (null: written in clear)
    std::shared_ptr<JournalLock> lock;       // Remove: let go once the file is gone
  };
  static Job MakeJob(Job::Kind kind, std::string path);
  // A text with an encrypted file's name but no key to seal its journal with: not journaled.
  bool EncryptedWithoutKey() const;
  void Enqueue(Job job);
  void BeginJournal();
  void RemoveJournal();
  // The document of the text changed (a load, a new text, a save under another name): the
  // lock of its journal follows.
  void FollowDocument();
  // The journal file for the text's next journal, with its lock.
  std::string ChooseJournalPath();
  files::OpenMode DocumentOpening(const std::string& path);
  // The journals left for the current document (or the unnamed ones), newest first.
  std::vector<std::string> Candidates() const;
  void OfferRecovery();
  // Offers one journal; true when the offers end (a text was recovered, or the journal stays).
  bool OfferJournal(const std::string& path);
  std::shared_ptr<const kdx::TextKey> AskJournalKey(const RecoveredText& text);
  void Restore(const RecoveredText& text, bool ownText, std::shared_ptr<const kdx::TextKey> key);
  void Work();
  bool WriteJobs(std::deque<Job>& jobs);

  std::string folder_;
  std::string ownSuffix_;      // "-<process>-<random>": this journal object's own files
  Editor* editor_ = nullptr;
  bool started_ = false;       // a journal is being written for the text
  bool checkPending_ = true;   // a new text came: look for a journal left for it
  bool restoring_ = false;
  bool polling_ = false;
  bool failureShown_ = false;
  std::string path_;           // the journal of the current text
  std::shared_ptr<files::JournalKey> journalKey_;  // what seals it (null: clear)
  std::string journalDocument_;                    // the document it was begun for

  // Locks: of the document this copy edits, of the journal being written (the same one for
  // the document's journal), and of a document being loaded, until the load completes.
  std::string followedDocument_;
  std::string lockedMain_;
  std::shared_ptr<JournalLock> documentLock_;
  std::shared_ptr<JournalLock> journalLock_;
  std::weak_ptr<JournalLock> lastJournalLock_;
  std::string guardedMain_, pendingMain_;
  std::shared_ptr<JournalLock> pendingLock_;
  bool mainJournalForeign_ = false;  // a journal this copy could not open stays at the main name

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  bool busy_ = false;
  bool stop_ = false;
  bool failed_ = false;
  // The worker's journal file: descriptor, name, key, and for a sealed one its number and the
  // next frame's sequence number.
  int fd_ = -1;
  std::string openPath_;
  std::shared_ptr<const kdx::TextKey> sealKey_;
  std::string journalNumber_;
  std::uint64_t sequence_ = 0;
  std::uint64_t bytes_ = 0, syncs_ = 0;
  double syncSeconds_ = 0;
  std::thread worker_;
};

}  // namespace recovery
}  // namespace kaldor
