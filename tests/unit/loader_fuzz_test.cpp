// Robustness of loading: random and damaged files of every kind go through LoadText with a
// front end that answers every dialog. Whatever the bytes, the editor must not crash, must keep
// LastLine within the store, no slot longer than 2048 characters and slot 0 blank.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/files_state.h"
#include "lists/lists.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

constexpr int kMaxLines = 4096;
constexpr size_t kLongestSlot = 2048;
const std::string kPassword = "abcd";

class LoaderFuzz : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/kaldor-fuzz-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    folder_ = templ;
    file_ = folder_ + "/input.txt";
    Settings wanted;
    wanted.MaxLines = kMaxLines;
    wanted.MaxLineLen = GetParam();
    editor_ = std::make_unique<Editor>(ui_, Commands());
    StartHeadless(*editor_, wanted, 80, 25, folder_, "");
  }
  void TearDown() override {
    editor_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Loads bytes as the given kind (1..4) with FileOptions, then checks the store.
  void Load(const std::string& bytes, int kind, int options, const std::string& what) {
    {
      std::ofstream out(file_, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Editor& e = *editor_;
    if (kind == 2) {
      // One right password among wrong ones, in a varying place; a wrong third one closes.
      ui_.passwords.clear();
      ui_.passwords.push_back("zzzz");
      ui_.passwords.push_back(bytes.size() % 3 == 0 ? "yyyy" : kPassword);
      ui_.passwords.push_back(kPassword);
    }
    files::State(e).FileOptions = FileOptionsValue::FromCode(options);
    // Loaded or refused: either way the store must hold up; a loaded file is the document.
    const bool loaded = files::LoadText(e, static_cast<files::FileKind>(kind), file_);
    if (loaded) {
      ASSERT_EQ(e.state.DocumentPath, file_) << what;
    }
    const int last = e.Lines.LastLine;
    ASSERT_GE(last, 0) << what;
    // The text grows to hold a longer file, never past the most lines a text has.
    ASSERT_LE(last, e.Lines.MaxLines()) << what;
    ASSERT_LE(e.Lines.MaxLines(), 32760) << what;
    ASSERT_EQ(e.Lines.Length(0), 0) << what << ": slot 0 is not blank";
    for (int n = 1; n <= e.Lines.MaxLines(); ++n)
      ASSERT_LE(static_cast<size_t>(e.Lines.Length(n)), kLongestSlot) << what << ": slot " << n;
    // Keep the records small; the answers do not matter here.
    ui_.messages.clear();
    ui_.passwords.clear();
  }

  // Every load kind and option combination.
  void LoadEveryWay(const std::string& bytes, const std::string& what) {
    Load(bytes, 1, 0, what + " as is");
    Load(bytes, 3, -1, what + " UTF-16");
    Load(bytes, 3, -2, what + " UTF-8");
    for (int options = 0; options < 8; ++options)
      Load(bytes, 4, options, what + " variants " + std::to_string(options));
    Load(bytes, 2, 0, what + " encrypted");
  }

  std::string folder_, file_;
  ScriptedUi ui_;
  std::unique_ptr<Editor> editor_;
};

// Bytes with many line ends, tabs, blanks, NULs and high codes.
std::string RandomBytes(std::mt19937& rng, size_t length) {
  static const unsigned char favourites[] = {'\r', '\n', '\t', ' ', 0, 0xFF, 0xFE, 0xEF, 0xBB,
                                             0xBF, 0xD0, 0x90, 'a', 'Z', 0x0B, 0x08};
  std::uniform_int_distribution<int> coin(0, 3), pick(0, sizeof favourites - 1), any(0, 255);
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i)
    out += static_cast<char>(coin(rng) == 0 ? favourites[pick(rng)] : any(rng));
  return out;
}

// Flips, drops, repeats and cuts bytes of a well-formed file.
std::string Mutate(std::mt19937& rng, std::string bytes) {
  std::uniform_int_distribution<int> op(0, 3), count(1, 8), any(0, 255);
  for (int k = count(rng); k > 0 && !bytes.empty(); --k) {
    std::uniform_int_distribution<size_t> at(0, bytes.size() - 1);
    size_t i = at(rng);
    switch (op(rng)) {
      case 0: bytes[i] = static_cast<char>(any(rng)); break;
      case 1: bytes.erase(i, 1); break;
      case 2: bytes.insert(i, std::string(static_cast<size_t>(count(rng)), bytes[i])); break;
      case 3: bytes.resize(i); break;
    }
  }
  return bytes;
}

std::vector<std::string> SampleLines(std::mt19937& rng) {
  std::uniform_int_distribution<int> lines(0, 12), length(0, 90), letter(32, 255);
  std::vector<std::string> out(static_cast<size_t>(lines(rng)));
  for (std::string& line : out)
    for (int k = length(rng); k > 0; --k) line += static_cast<char>(letter(rng));
  return out;
}

std::string Join(const std::vector<std::string>& lines, const std::string& end) {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

std::string Utf16(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST_P(LoaderFuzz, RandomFiles) {
  std::mt19937 rng(20240611u + static_cast<unsigned>(GetParam()));
  std::uniform_int_distribution<size_t> length(0, 3000);
  for (int round = 0; round < 25; ++round)
    LoadEveryWay(RandomBytes(rng, length(rng)), "random file " + std::to_string(round));
}

TEST_P(LoaderFuzz, DamagedWellFormedFiles) {
  std::mt19937 rng(777u + static_cast<unsigned>(GetParam()));
  for (int round = 0; round < 20; ++round) {
    const std::vector<std::string> lines = SampleLines(rng);
    const std::string name = "damaged file " + std::to_string(round);
    std::string encrypted = EncryptLines(lines, kPassword, 0.25 + round / 100.0);
    LoadEveryWay(Mutate(rng, encrypted), name + " (encrypted)");
    LoadEveryWay(Mutate(rng, "\xFF\xFE" + Utf16(Join(lines, "\r\n"))), name + " (UTF-16)");
    LoadEveryWay(Mutate(rng, "\xEF\xBB\xBF" + Join(lines, "\r\n")), name + " (UTF-8)");
    LoadEveryWay(Mutate(rng, Join(lines, "\r\n")), name + " (text)");
  }
}

TEST_P(LoaderFuzz, AwkwardShapes) {
  const std::string word(5000, 'x');
  std::string spaced;
  for (int k = 0; k < 900; ++k) spaced += "word ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty file"},
      {word + "\r\n" + word, "lines far longer than a slot"},
      {spaced + "\r\n", "a long line of short words"},
      {std::string(3000, ' ') + "x\r\n", "3000 blanks before a letter"},
      {std::string(3000, '\t') + "\r\n", "3000 tabs"},
      {std::string("a\0b\0\r\n\0\0", 8), "NUL bytes"},
      {"a\rb\nc\r\n\n\r\r\nd", "lone CR and LF mixed"},
      {std::string("\xFF\xFE", 2) + Utf16("ab\r\ncd") + "e", "odd-length UTF-16"},
      {"\xFF\xFE" + Utf16(word), "UTF-16 chunk without a line end"},
      {"\xFF", "one byte"},
      {std::string(9000, '\n'), "9000 line feeds"},
      {Join(std::vector<std::string>(5000, "l"), "\r\n"), "more lines than the store"},
      {Join(std::vector<std::string>(5000, "l"), "\r"), "more lines than the store, CR only"},
      {EncryptLines({word}, kPassword, 0.5), "encrypted line longer than a record chunk"},
      {EncryptLines(std::vector<std::string>(5000, "e"), kPassword, 0.75), "encrypted, too many lines"},
      {std::string("\x08KALDOR\x08", 8) + std::string(12, '\0'), "older encrypted header only"},
  };
  for (const auto& [bytes, what] : cases) LoadEveryWay(bytes, what);
}

INSTANTIATE_TEST_SUITE_P(LineLengths, LoaderFuzz, ::testing::Values(32, 1024),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "MaxLineLen" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace kaldor
