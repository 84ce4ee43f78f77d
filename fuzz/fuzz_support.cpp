#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/command_table.h"
#include "commands/session.h"
#include "files/file_options.h"
#include "core/line_store.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/unicode.h"
#include "lists/lists.h"

namespace kaldor::fuzz {

namespace {
// A line as it is shown in a message: bytes outside printable ASCII as \xHH.
std::string Escaped(const std::string& bytes) {
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 32 && c < 127 && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    }
  }
  return out;
}
}  // namespace

void Require(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

Harness& Harness::Get() {
  static Harness harness;
  return harness;
}

Harness::Harness() {
  // Files go to memory where the system offers it: every save syncs its file, which on a disk
  // would slow the fuzzer down to a crawl.
  std::error_code error;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
          ? std::filesystem::path("/dev/shm")
          : std::filesystem::temp_directory_path();
  std::string templ = (base / "kaldor-fuzz-XXXXXX").string();
  Require(::mkdtemp(templ.data()) != nullptr, "cannot make a scratch folder");
  folder_ = templ;
  // The scratch folder goes when the process ends normally.
  static std::string toRemove;
  toRemove = folder_;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(toRemove, error);
  });
  Settings wanted;
  wanted.MaxLines = kMaxLines;
  editor_ = std::make_unique<Editor>(ui_, Commands());
  StartHeadless(*editor_, wanted, 80, 25, folder_, "");
}

void Harness::WriteFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write " + name);
}

std::string Harness::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Harness::Reset(int maxLineLen, double tabStep) {
  ui_.messages.clear();
  ui_.prompts.clear();
  ui_.fileDialogs.clear();
  ui_.optionsDialogs.clear();
  ui_.answers.clear();
  ui_.inputs.clear();
  ui_.fileAnswers.clear();
  ui_.optionsAnswers.clear();
  ui_.passwords.clear();
  ui_.groupLists.clear();
  ui_.popups.clear();
  ui_.tableAnswers.clear();
  ui_.tableDialogs.clear();
  ui_.beeps = 0;
  Editor& e = *editor_;
  e.settings.MaxLineLen = maxLineLen;
  e.settings.TabStep = tabStep;
  e.state.Modified = false;
  e.ClearText();
  e.ClearBlockMarks();
  e.buffer.BufferLines.clear();
  lists::State(e).RecentCount = 0;
  lists::State(e).RecentFiles = {};
}

bool Harness::Load(const std::string& name, int kind, int options, const std::string& password) {
  Editor& e = *editor_;
  e.state.Modified = false;
  files::State(e).FileOptions = FileOptionsValue::FromCode(options);
  ui_.passwords.assign(1, password);
  return files::LoadText(e, static_cast<files::FileKind>(kind), Path(name));
}

bool Harness::Save(const std::string& name, int kind, int options, bool signature, const std::string& password) {
  Editor& e = *editor_;
  files::State(e).FileOptions = FileOptionsValue::FromCode(options);
  files::State(e).UseSignature = signature;
  e.state.Modified = true;
  ui_.fileAnswers.assign(1, {false, folder_ + "/", name});
  ScriptedUi::OptionsAnswer unchanged;
  unchanged.accept = true;
  ui_.optionsAnswers.assign(1, unchanged);
  ui_.passwords.assign(2, password);  // the save asks it twice
  // Saving over a file of that name (an earlier round's) is confirmed.
  ui_.answers.assign(2, MsgAnswer::Yes);
  const bool saved = files::SaveText(e, static_cast<files::FileKind>(kind));
  ui_.answers.clear();
  return saved;
}

void CheckStore(const Editor& e, size_t longestLine) {
  const LineStore& lines = e.Lines;
  const int last = lines.LastLine;
  Require(last >= 0 && last <= lines.MaxLines(), "LastLine " + std::to_string(last) + " outside the store");
  // The message is made only for a failure: the loop runs for every slot of every input.
  const size_t longest = std::min<size_t>(2048, longestLine);
  for (int n = 1; n <= lines.MaxLines(); ++n) {
    const std::string& s = lines.Content(n);
    const bool tooLong = s.size() > longest;
    const bool blankEnd = !s.empty() && s.back() == ' ';
    const bool belowLast = n > last && !s.empty();
    if (tooLong || blankEnd || belowLast) {
      Require(false, "line " + std::to_string(n) +
                         (tooLong    ? " longer than " + std::to_string(longest)
                          : blankEnd ? std::string(" ends in a blank")
                                     : " holds text below LastLine " + std::to_string(last)));
    }
  }
  const EditorState& st = e.state;
  Require(st.CursorRow >= 1 && st.TopOffset >= 0 && st.TopOffset + st.CursorRow <= lines.MaxLines(),
          "the cursor's line is outside the store");
  Require(st.CursorCol >= 1 && st.ColOffset >= 0, "the cursor's column is outside the line");
}

std::vector<std::string> Text(const Editor& e) {
  std::vector<std::string> text;
  for (int n = 1; n <= e.Lines.MaxLines(); ++n) text.push_back(e.Lines.Content(n));
  return text;
}

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace kaldor::fuzz

namespace kaldor::fuzz {

void FuzzLoad(std::string_view bytes, int kind, const std::vector<int>& optionCodes, bool roundTrip,
              const std::string& fileName) {
  Harness& h = Harness::Get();
  const std::uint32_t hash = Hash(bytes);
  // The usual line length, or another one from the bytes; a tab step from 4 to 11.
  const int lineLength = hash % 3 == 0 ? 32 + static_cast<int>(hash / 3 % 993) : 75;
  const double tabStep = 4 + static_cast<double>(hash / 7 % 8);
  const bool signature = (hash >> 8) % 2 == 1;
  h.WriteFile(fileName, bytes);
  for (int options : optionCodes) {
    h.Reset(lineLength, tabStep);
    const bool loaded = h.Load(fileName, kind, options);
    const std::string what = " (kind " + std::to_string(kind) + ", options " + std::to_string(options) +
                             ", line length " + std::to_string(lineLength) + ")";
    // A loaded line is a piece of at most the line length, or of a run without blanks (at most
    // 1024 characters).
    CheckStore(h.editor(), loaded ? static_cast<size_t>(std::max(lineLength, 1024)) : 2048);
    if (!loaded || !roundTrip) continue;
    const std::vector<std::string> text = Text(h.editor());
    const std::string saved = kind == 2 ? "saved.kd!" : "saved.txt";
    Require(h.Save(saved, kind, options, signature), "the loaded text could not be saved" + what);
    // A Unicode file shorter than its reader accepts ("Некорректный файл!": under 3 bytes of
    // UTF-8, under 2 of UTF-16) is what an empty text or one empty line saves as without a
    // signature; such a file is not read back.
    const size_t shortest = kind != 3 ? 0 : options == -2 ? 3 : 2;
    if (h.ReadFile(saved).size() < shortest) continue;
    h.Reset(lineLength, tabStep);
    Require(h.Load(saved, kind, options), "the saved text does not load again" + what);
    CheckStore(h.editor(), static_cast<size_t>(std::max(lineLength, 1024)));
    const std::vector<std::string> again = Text(h.editor());
    for (size_t n = 0; n < text.size(); ++n) {
      // Unicode files keep what their encoders can write: UTF-8 drops control codes and
      // writes box lines as ASCII stand-ins, UTF-16 writes code 255 as a space.
      std::string expected = text[n];
      if (kind == 3) {
        const bool utf8 = options == -2;
        expected = UnicodeConvert(UnicodeConvert(expected, utf8 ? kEncodeUtf8 : kEncodeUtf16), utf8 ? kDecodeUtf8 : kDecodeUtf16);
        expected.resize(RTrim(expected).size());
      }
      Require(again[n] == expected, "line " + std::to_string(n + 1) + " differs after saving and loading" + what +
                                       ": \"" + Escaped(expected) + "\" became \"" + Escaped(again[n]) + "\"");
    }
  }
}

}  // namespace kaldor::fuzz
