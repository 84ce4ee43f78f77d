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
  bool weakNoticeShown = false;
};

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
  if (!key && States().count(&e) == 0) return;
  States()[&e].key = std::move(key);
}

void StartFileSession(const Editor& e) { States().erase(&e); }

bool TakeWeakSaveNotice(const Editor& e) {
  StrongState& state = States()[&e];
  const bool due = !state.weakNoticeShown;
  state.weakNoticeShown = true;
  return due;
}

// --- Passphrases --------------------------------------------------------------------------

PassphraseBuffer::PassphraseBuffer() {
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
    if (kdx::PassphraseLength(passphrase.text()) < kdx::kMinPassphraseChars) {
      ShowText(e, UiText::PassphraseTooShort, MsgIcon::Warning);
      continue;
    }
    if (passphrase.text() != repeated.text()) {
      ShowText(e, UiText::PassphraseMismatch, MsgIcon::Warning);
      continue;
    }
    std::unique_ptr<kdx::TextKey> key = kdx::TextKey::DeriveNew(passphrase.text());
    if (!key) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return key;
  }
}

bool OpenStrongFile(Editor& e, std::string_view bytes, std::string& plain, std::unique_ptr<kdx::TextKey>& key) {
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
    PassphraseBuffer passphrase, unused;
    if (!e.ui().AskPassphrase(false, e.InterfaceLanguage, passphrase.text(), unused.text())) return false;
    switch (kdx::DecryptWithPassphrase(passphrase.text(), bytes, plain, &key)) {
      case kdx::Status::Ok:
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

// --- The text as the file holds it ----------------------------------------------------------

bool WriteStrongText(const LineStore& lines, int last, const kdx::TextKey& key, const ByteWriter& write,
                     std::uint32_t chunkSize) {
  kdx::Sealer sealer(key, chunkSize);
  const std::size_t size = sealer.ChunkSize();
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
    sealer.SealChunk(plain, true, sealed);
    ok = write(sealed);
  }
  kdx::Wipe(plain);
  return ok;
}

void SplitStrongText(std::string_view plain, const std::function<bool(std::string)>& store) {
  std::size_t at = 0;
  while (at < plain.size()) {
    std::size_t end = plain.find("\r\n", at);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = plain.size();
    if (!store(std::string(plain.substr(at, end - at)))) return;
    at = ended ? end + 2 : end;
  }
}

}  // namespace files
}  // namespace kaldor
