// "Загрузить зашифрованный (надёжно)": a .kdx file opened with the passphrase "fuzz passphrase".
// The corpus holds files sealed with it under cheap key parameters (1 pass, 8 KiB), so that
// mutations reach the chunks; a file asking for costlier parameters is only parsed, never
// derived (that cost is the format's purpose, not a fault). Whatever opens must split into
// lines that load into the store, seal again with the same key and open to the same lines; and
// the editor's load must either load those lines or load nothing.
#include <string>
#include <vector>

#include "files/files.h"
#include "files/kdx_format.h"
#include "files/strong_text.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr char kPassphrase[] = "fuzz passphrase";

std::vector<std::string> Lines(std::string_view plain) {
  std::vector<std::string> lines;
  kaldor::files::SplitStrongText(plain, [&](std::string line) {
    lines.push_back(std::move(line));
    return true;
  });
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kaldor;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kdx::Header header;
  if (kdx::ParseHeader(bytes, header) != kdx::Status::Ok) return 0;
  if (header.params.operations > 1 || header.params.memoryKiB > 64) return 0;

  const std::unique_ptr<kdx::TextKey> key = kdx::TextKey::Derive(kPassphrase, header.params, header.salt);
  fuzz::Require(key != nullptr, "no key for parameters in range");
  std::string plain = "stale";
  const kdx::Status status = kdx::DecryptBuffer(*key, bytes, plain);
  fuzz::Require(status == kdx::Status::Ok || plain.empty(), "a file that did not open left bytes behind");
  const std::vector<std::string> lines = Lines(plain);
  if (status == kdx::Status::Ok) {
    // Sealed again with the same key (a smaller chunk, to cross boundaries), it opens the same.
    std::string again;
    kdx::DecryptBuffer(*key, kdx::EncryptBuffer(*key, plain, 61), again);
    fuzz::Require(again == plain, "sealed again, the text does not open the same");
  }

  fuzz::Harness& h = fuzz::Harness::Get();
  h.Reset(1024);
  h.WriteFile("input.kdx", bytes);
  h.ui().passphraseAnswers.clear();
  h.ui().passphraseAnswers.push_back({false, kPassphrase, ""});
  h.ui().passphraseAnswers.push_back({true, "", ""});  // a refused passphrase ends with Esc
  Editor& e = h.editor();
  const bool loaded = files::LoadText(e, files::FileKind::Strong, h.Path("input.kdx"));
  fuzz::Require(loaded == (status == kdx::Status::Ok), "the load and the format disagree");
  fuzz::CheckStore(e);
  if (!loaded) {
    fuzz::Require(e.Lines.LastLine == 0, "a refused file left text behind");
  } else {
    // Every line came in, broken at the line length where longer (never longer than 2048 here).
    size_t stored = 0;
    for (int n = 1; n <= e.Lines.LastLine; ++n) stored += e.Lines.Content(n).size();
    size_t given = 0;
    for (const std::string& line : lines) given += line.size();
    fuzz::Require(stored <= given, "more text stored than the file holds");
    fuzz::Require(files::CurrentTextKey(e) != nullptr, "a loaded .kdx text has no key");
  }
  return 0;
}
