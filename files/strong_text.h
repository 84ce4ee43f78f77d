// The strong encrypted format in the editor: the passphrase dialog's answers, the text's key
// kept for the text's lifetime, and the text's lines sealed into or opened from a .kdx file.
// The byte format itself is files/kdx_format.h.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "files/kdx_format.h"
#include "files/safe_write.h"

namespace kaldor {

class Editor;
class LineStore;

namespace files {

// --- The text's key (for the recovery journal and any other writer of this text's bytes) ---
// The key of the current text while its document is a .kdx file (loaded from one or saved
// into one), else null. Seal anything of the text with kdx::EncryptBuffer(*key, bytes): the
// result opens with the same passphrase (kdx::DecryptBuffer with the key, or
// kdx::DecryptWithPassphrase). The key stays in locked memory and is wiped when the document
// changes or the session ends.
std::shared_ptr<const kdx::TextKey> CurrentTextKey(const Editor& e);
// Sets (or with null forgets) the current text's key.
void SetCurrentTextKey(const Editor& e, std::shared_ptr<const kdx::TextKey> key);
// --- The recovery journal's key ------------------------------------------------------------
// What seals the recovery journal of a text that came from or goes to an encrypted file, so
// that nothing of it reaches the journal in clear: the .kdx text's own key, or for a .kd! text
// a key of the strong format made from its four-character password with a fresh salt. That
// key is derived once, the first time the journal needs it (slow on purpose: the journal asks
// for it off the key path), and then kept in locked memory for the text; the password is wiped
// as soon as the key is made. Neither is ever written anywhere.
class JournalKey {
 public:
  // Which prompt gives the password back when the journal is recovered.
  enum class Prompt : char { FourCharacters = '4', Passphrase = 'P' };

  // A key at hand: a .kdx text's key, or the one a recovered journal opened with.
  static std::shared_ptr<JournalKey> Ready(std::shared_ptr<const kdx::TextKey> key, Prompt prompt);
  // A .kd! text's key, to be made from its password when first asked for.
  static std::shared_ptr<JournalKey> FromPassword(std::string_view password,
                                                  const kdx::KdfParams& params = kdx::kDefaultKdf);
  ~JournalKey();
  JournalKey(const JournalKey&) = delete;
  JournalKey& operator=(const JournalKey&) = delete;

  // The key, derived on the first call; null when it could not be made (memory short). Any
  // thread may call it.
  std::shared_ptr<const kdx::TextKey> Get();
  Prompt prompt() const { return prompt_; }

 private:
  explicit JournalKey(Prompt prompt) : prompt_(prompt) {}
  void WipePassword();

  Prompt prompt_;
  std::mutex mutex_;
  std::shared_ptr<const kdx::TextKey> key_;
  unsigned char* password_ = nullptr;  // locked memory, until the key is made
  std::size_t passwordSize_ = 0;
  kdx::KdfParams params_;
  bool tried_ = false;
};
// The journal key of the current text, or null when the text is journaled in clear (it has
// nothing to do with an encrypted file). Follows SetCurrentTextKey: a .kdx text's key seals
// its journal too.
std::shared_ptr<JournalKey> CurrentJournalKey(const Editor& e);
// Sets (or with null forgets) the current text's journal key alone: a .kd! text's password
// after a load or save, or the key a recovered journal opened with.
void SetJournalKey(const Editor& e, std::shared_ptr<JournalKey> key);

// A new session of this editor: no key, and the .kd! notice not yet shown.
void StartFileSession(const Editor& e);
// True the first time in a session (the .kd! notice is due), false afterwards.
bool TakeWeakSaveNotice(const Editor& e);

// --- Passphrases --------------------------------------------------------------------------
// A string with room for the longest passphrase, in locked memory where the system allows,
// wiped when it goes.
class PassphraseBuffer {
 public:
  PassphraseBuffer();
  ~PassphraseBuffer();
  PassphraseBuffer(const PassphraseBuffer&) = delete;
  PassphraseBuffer& operator=(const PassphraseBuffer&) = delete;
  std::string& text() { return text_; }

 private:
  std::string text_;
  bool locked_ = false;
};

// Asks the passphrase for a save, twice, until both agree and it is long enough (a message
// says what is wrong, and the dialog comes again); derives a new key. Null when cancelled.
std::unique_ptr<kdx::TextKey> AskKeyForSave(Editor& e);

// Opens a .kdx file's bytes: asks the passphrase until it opens the file or the user cancels;
// a damaged file ends it at once. lines gets the text's lines, key the key. False (message
// shown, except for Cancel) when nothing is to be loaded; lines is then empty.
bool OpenStrongFile(Editor& e, std::string_view bytes, std::vector<std::string>& lines,
                    std::unique_ptr<kdx::TextKey>& key);

// Gathers opened plain bytes, given piece by piece, into lines: each ends at CR LF (also when
// the CR and the LF come in different pieces); bytes after the last CR LF form one more line.
class LineAssembler {
 public:
  ~LineAssembler() { Discard(); }
  void Take(std::string_view piece);
  // The lines, the assembler empty afterwards.
  std::vector<std::string> Finish();
  // Wipes and forgets everything gathered (a file that did not open).
  void Discard();

 private:
  std::vector<std::string> lines_;
  std::string partial_;
};

// --- The text as the file holds it ----------------------------------------------------------
// Lines 1..last, each followed by CR LF, sealed with the key and handed to write in pieces;
// false when write refused one.
bool WriteStrongText(const LineStore& lines, int last, const kdx::TextKey& key, const ByteWriter& write,
                     std::uint32_t chunkSize = kdx::kDefaultChunkSize);
// Splits opened plain bytes into lines (each ended by CR LF; a last line without one counts
// too), calling store for each until it returns false.
void SplitStrongText(std::string_view plain, const std::function<bool(std::string)>& store);

}  // namespace files
}  // namespace kaldor
