/*
 * Keeps per-editor key state for .kdx texts and the recovery journal, asks passphrases, opens .kdx
 * files and writes texts as sealed chunks. The state lives in one static map keyed by the editor's
 * address; StartFileSession erases an editor's entry, and the setters replace its key and journal
 * key. A JournalKey made from a password holds it in sodium memory until its first Get derives the
 * key and wipes the password. Opening parses the header, then asks the passphrase until the chunks
 * open or the user cancels, rebuilding CRLF-separated lines through LineAssembler. Writing gathers
 * lines in one buffer, seals each full chunk and ends with a chunk marked final.
 */
#include "files/strong_text.h"

#include <sodium.h>

#include <cstring>
#include <map>

#include "core/editor.h"
#include "core/line_store.h"
#include "texts/latin_texts.h"

namespace kaldor {
namespace files {

namespace {

// What this feature keeps per editor (one per window; the script runner and tests make many).
struct StrongState {
  std::shared_ptr<const kdx::TextKey> key;
  std::shared_ptr<JournalKey> journalKey;
  bool weakNoticeShown = false;
};

// A function-local static map. operator[] creates an entry on first use, find does not, and an
// entry lasts until StartFileSession erases it.
std::map<const Editor*, StrongState>& States() {
  static std::map<const Editor*, StrongState> states;
  return states;
}

void ShowText(Editor& e, UiText text, MsgIcon icon) {
  e.ui().MessageBox(std::string(UiTextFor(text, e.InterfaceLanguage)), icon, MsgButtons::Ok);
}

}  // namespace

std::shared_ptr<const kdx::TextKey> CurrentTextKey(const Editor& e) {
  const auto found = States().find(&e);
  return found == States().end() ? nullptr : found->second.key;
}

void SetCurrentTextKey(const Editor& e, std::shared_ptr<const kdx::TextKey> key) {
  // A null key for an editor without an entry adds none. Otherwise the journal key is replaced by
  // one made ready from the same key, or cleared with it.
  if (!key && States().count(&e) == 0) return;
  StrongState& state = States()[&e];
  state.journalKey = key ? JournalKey::Ready(key, JournalKey::Prompt::Passphrase) : nullptr;
  state.key = std::move(key);
}

std::shared_ptr<JournalKey> CurrentJournalKey(const Editor& e) {
  const auto found = States().find(&e);
  return found == States().end() ? nullptr : found->second.journalKey;
}

void SetJournalKey(const Editor& e, std::shared_ptr<JournalKey> key) {
  if (!key && States().count(&e) == 0) return;
  States()[&e].journalKey = std::move(key);
}

// --- The recovery journal's key ------------------------------------------------------------

std::shared_ptr<JournalKey> JournalKey::Ready(std::shared_ptr<const kdx::TextKey> key, Prompt prompt) {
  std::shared_ptr<JournalKey> made(new JournalKey(prompt));
  made->key_ = std::move(key);
  // Marked as tried, so Get returns key_ at once and never derives.
  made->tried_ = true;
  return made;
}

std::shared_ptr<JournalKey> JournalKey::FromPassword(std::string_view password, const kdx::KdfParams& params) {
  std::shared_ptr<JournalKey> made(new JournalKey(Prompt::FourCharacters));
  made->params_ = params;
  if (!kdx::Ready()) return made;  // no key can be made: Get gives null
  // An empty password still gets a one-byte block, with passwordSize_ left at 0. If the allocation
  // fails, password_ stays null, and Get then derives nothing and returns a null key.
  made->password_ = static_cast<unsigned char*>(sodium_malloc(password.empty() ? 1 : password.size()));
  if (made->password_ != nullptr) {
    std::memcpy(made->password_, password.data(), password.size());
    made->passwordSize_ = password.size();
  }
  return made;
}

JournalKey::~JournalKey() { WipePassword(); }

void JournalKey::WipePassword() {
  if (password_ != nullptr) sodium_free(password_);  // wipes it too
  password_ = nullptr;
  passwordSize_ = 0;
}

std::shared_ptr<const kdx::TextKey> JournalKey::Get() {
  std::lock_guard lock(mutex_);
  // Derivation runs at most once, under the mutex. The password is wiped after the first call
  // whether or not a key came out, so every later call returns the same result.
  if (!tried_) {
    tried_ = true;
    if (password_ != nullptr) {
      key_ = kdx::TextKey::DeriveNew(
          std::string_view(reinterpret_cast<const char*>(password_), passwordSize_), params_);
    }
    WipePassword();
  }
  return key_;
}

void StartFileSession(const Editor& e) { States().erase(&e); }

bool TakeWeakSaveNotice(const Editor& e) {
  // The first call after StartFileSession returns true and every later one false; the call creates
  // the editor's entry if missing.
  StrongState& state = States()[&e];
  const bool due = !state.weakNoticeShown;
  state.weakNoticeShown = true;
  return due;
}

// --- Passphrases --------------------------------------------------------------------------

PassphraseBuffer::PassphraseBuffer() {
  // Room is reserved up front so the locked range covers the whole buffer the passphrase is typed
  // into; locked_ records whether an unlock is due.
  text_.reserve(UiServices::kPassphraseMaxBytes + 1);
  locked_ = kdx::Ready() && sodium_mlock(text_.data(), text_.capacity()) == 0;
}

PassphraseBuffer::~PassphraseBuffer() {
  kdx::Wipe(text_);
  if (locked_) sodium_munlock(text_.data(), text_.capacity());
}

std::unique_ptr<kdx::TextKey> AskKeyForSave(Editor& e) {
  while (true) {
    PassphraseBuffer passphrase, repeated;
    if (!e.ui().AskPassphrase(true, e.InterfaceLanguage, passphrase.text(), repeated.text())) return nullptr;
    // Length is checked before the two entries are compared. Either failure loops back with fresh
    // buffers, and the old ones are wiped by their destructors.
    if (kdx::PassphraseLength(passphrase.text()) < kdx::kMinPassphraseChars) {
      ShowText(e, UiText::PassphraseTooShort, MsgIcon::Warning);
      continue;
    }
    if (passphrase.text() != repeated.text()) {
      ShowText(e, UiText::PassphraseMismatch, MsgIcon::Warning);
      continue;
    }
    std::unique_ptr<kdx::TextKey> key = kdx::TextKey::DeriveNew(passphrase.text());
    // A failed derivation is reported here and returned as null, so SaveText stops before anything
    // is written.
    if (!key) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return key;
  }
}

bool OpenStrongFile(Editor& e, std::string_view bytes, std::vector<std::string>& lines,
                    std::unique_ptr<kdx::TextKey>& key) {
  lines.clear();
  kdx::Header header;
  switch (kdx::ParseHeader(bytes, header)) {
    case kdx::Status::Ok:
      break;
    case kdx::Status::NewerVersion:
      ShowText(e, UiText::StrongFileNewer, MsgIcon::Error);
      return false;
    default:
      e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
      return false;
  }
  while (true) {
    std::unique_ptr<kdx::TextKey> tried;
    {
      // The buffers live only in this block, so the passphrase is wiped right after derivation,
      // before any chunk is decrypted.
      PassphraseBuffer passphrase, unused;
      if (!e.ui().AskPassphrase(false, e.InterfaceLanguage, passphrase.text(), unused.text())) return false;
      tried = kdx::TextKey::Derive(passphrase.text(), header.params, header.salt);
    }
    if (!tried) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return false;
    }
    LineAssembler assembler;
    switch (kdx::OpenChunks(*tried, bytes, [&assembler](std::string_view piece) { assembler.Take(piece); })) {
      case kdx::Status::Ok:
        lines = assembler.Finish();
        key = std::move(tried);
        return true;
      case kdx::Status::WrongKey:
        ShowText(e, UiText::WrongPassphrase, MsgIcon::Error);
        continue;  // the user may try again, or cancel
      default:
        ShowText(e, UiText::StrongFileDamaged, MsgIcon::Error);
        return false;
    }
  }
}

// Splits pieces at CRLF, even where the pair spans two pieces. Example: "ab\r" then "\ncd\r\nef"
// gives "ab" (the CR is dropped), then "cd", leaving "ef" pending for Finish.
void LineAssembler::Take(std::string_view piece) {
  std::size_t from = 0;
  // A CR at the end of the previous piece and an LF at the start of this one end a line.
  if (!partial_.empty() && partial_.back() == '\r' && !piece.empty() && piece[0] == '\n') {
    partial_.pop_back();
    lines_.push_back(std::move(partial_));
    partial_ = std::string();
    from = 1;
  }
  while (true) {
    const std::size_t end = piece.find("\r\n", from);
    if (end == std::string_view::npos) {
      partial_.append(piece.substr(from));
      return;
    }
    // With nothing pending, the line is built straight from the piece, with no copy through
    // partial_.
    if (partial_.empty()) {
      lines_.emplace_back(piece.substr(from, end - from));
    } else {
      partial_.append(piece.substr(from, end - from));
      lines_.push_back(std::move(partial_));
      partial_ = std::string();
    }
    from = end + 2;
  }
}

// A remainder without a final CRLF becomes the last line. An empty remainder adds nothing, so a
// text ending in CRLF gets no empty last line.
std::vector<std::string> LineAssembler::Finish() {
  if (!partial_.empty()) lines_.push_back(std::move(partial_));
  partial_ = std::string();
  return std::move(lines_);
}

void LineAssembler::Discard() {
  // Each line's bytes are wiped before the vector is cleared.
  for (std::string& line : lines_) kdx::Wipe(line);
  lines_.clear();
  kdx::Wipe(partial_);
}

// --- The text as the file holds it ----------------------------------------------------------

bool WriteStrongText(const LineStore& lines, int last, const kdx::TextKey& key, const ByteWriter& write,
                     std::uint32_t chunkSize) {
  kdx::Sealer sealer(key, chunkSize);
  const std::size_t size = sealer.ChunkSize();
  // The header goes first; if the writer refuses it, no chunk is sealed.
  if (!write(sealer.HeaderBytes())) return false;
  // The plain bytes gather in one buffer; every full chunk is sealed and handed on, the rest
  // moves to the buffer's front. Both buffers are wiped at the end.
  std::string plain, sealed;
  plain.reserve(size + 2 * 2048 + 4);
  bool ok = true;
  for (int n = 1; n <= last && ok; ++n) {
    plain += lines.Content(n);
    plain += "\r\n";
    std::size_t at = 0;
    // Example: with a chunk size of 4 and 10 bytes gathered, "abcd" and "efgh" are sealed and
    // written, at becomes 8, and the 2 remaining bytes move to the front while the 8 bytes behind
    // them are wiped.
    while (ok && plain.size() - at >= size) {
      sealer.SealChunk(std::string_view(plain).substr(at, size), false, sealed);
      ok = write(sealed);
      at += size;
    }
    if (at > 0) {
      const std::size_t rest = plain.size() - at;
      std::memmove(plain.data(), plain.data() + at, rest);
      kdx::Wipe(plain.data() + rest, at);
      plain.resize(rest);
    }
  }
  if (ok) {
    // The final chunk is sealed even when plain is empty, so a text that fills whole chunks still
    // ends with a chunk marked final.
    sealer.SealChunk(plain, true, sealed);
    ok = write(sealed);
  }
  kdx::Wipe(plain);
  return ok;
}

void SplitStrongText(std::string_view plain, const std::function<bool(std::string)>& store) {
  LineAssembler assembler;
  // The whole text goes in as one piece; a false return from store stops the remaining lines from
  // being handed on.
  assembler.Take(plain);
  for (std::string& line : assembler.Finish()) {
    if (!store(std::move(line))) return;
  }
}

}  // namespace files
}  // namespace kaldor
