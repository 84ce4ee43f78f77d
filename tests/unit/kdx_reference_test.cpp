// The .kdx format checked from outside: tests/kdx/kdx_reference.py, written from the format's
// description with python3-nacl, opens what the editor saves, and the editor loads what it
// writes, byte for byte and line for line.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "files/kdx_format.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

const char kReference[] = KALDOR_TEST_SOURCES "/kdx/kdx_reference.py";
// The passphrase: Cyrillic, a space, more than 8 characters; handed over in the environment,
// never on a command line.
const char kPassphrase[] = "ключ от сейфа 2026";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs the reference program (mode encrypt or decrypt); its exit status.
int RunReference(const std::string& mode, const std::string& from, const std::string& to, const char* passphrase) {
  setenv("KDX_PASSPHRASE", passphrase, 1);
  const std::string command =
      std::string("/usr/bin/python3 '") + kReference + "' " + mode + " '" + from + "' '" + to + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  unsetenv("KDX_PASSPHRASE");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lines that use the whole code page: Cyrillic, box drawing, shades, control glyphs.
std::vector<std::string> SampleLines() {
  std::vector<std::string> lines = {"\x91\xA5\xAA\xE0\xA5\xE2 \xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB", "", "plain ASCII line",
                                    std::string("\x01\x1C\x7F\xFF end", 9)};
  std::string all;
  for (int c = 1; c < 256; ++c) {
    if (c != '\r' && c != '\n') all.push_back(static_cast<char>(c));
  }
  lines.push_back(all.substr(0, 200));
  for (int n = 0; n < 3000; ++n) lines.push_back(std::string(static_cast<size_t>(n % 70 + 1), static_cast<char>(0x80 + n % 48)));
  return lines;
}

class KdxReference : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  std::string folder;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString() + "/";
    Settings settings;
    settings.MaxLineLen = 1024;
    StartHeadless(editor, settings, 80, 25, folder, "");
  }
  void Choose(const std::string& name) { ui.fileAnswers.push_back({false, folder, name}); }
};

TEST_F(KdxReference, TheReferenceProgramOpensWhatTheEditorSaves) {
  const std::vector<std::string> lines = SampleLines();
  for (size_t i = 0; i < lines.size(); ++i) editor.Lines.WriteLine(static_cast<int>(i) + 1, lines[i]);
  editor.Lines.LastLine = static_cast<int>(lines.size());
  editor.state.Modified = true;
  Choose("saved.kdx");
  ui.passphraseAnswers.push_back({false, kPassphrase, kPassphrase});
  ASSERT_TRUE(files::SaveText(editor, files::FileKind::Strong));

  ASSERT_EQ(RunReference("decrypt", folder + "saved.kdx", folder + "opened.txt", kPassphrase), 0);
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(ReadAll(folder + "opened.txt"), expected);
  // A wrong passphrase and a changed byte are refused there too.
  EXPECT_EQ(RunReference("decrypt", folder + "saved.kdx", folder + "x.txt", "ключ от сейфа 2025"), 2);
  std::string changed = ReadAll(folder + "saved.kdx");
  changed[changed.size() / 2] ^= 0x04;
  WriteAll(folder + "changed.kdx", changed);
  EXPECT_EQ(RunReference("decrypt", folder + "changed.kdx", folder + "x.txt", kPassphrase), 2);
}

TEST_F(KdxReference, TheEditorLoadsWhatTheReferenceProgramWrites) {
  const std::vector<std::string> lines = SampleLines();
  std::string plain;
  for (const std::string& line : lines) plain += line + "\r\n";
  WriteAll(folder + "plain.bin", plain);
  ASSERT_EQ(RunReference("encrypt", folder + "plain.bin", folder + "written.kdx", kPassphrase), 0);

  Choose("written.kdx");
  ui.passphraseAnswers.push_back({false, kPassphrase, ""});
  ASSERT_TRUE(files::LoadText(editor, files::FileKind::Strong));
  ASSERT_EQ(editor.Lines.LastLine, static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(editor.Lines.Content(static_cast<int>(i) + 1), lines[i]) << i;
  EXPECT_TRUE(ui.messages.empty());

  // Saved again by the editor, the text is the same bytes the reference program sealed.
  Choose("again.kdx");
  ui.passphraseAnswers.push_back({false, kPassphrase, kPassphrase});
  ASSERT_TRUE(files::SaveText(editor, files::FileKind::Strong));
  ASSERT_EQ(RunReference("decrypt", folder + "again.kdx", folder + "again.txt", kPassphrase), 0);
  EXPECT_EQ(ReadAll(folder + "again.txt"), plain);
}

}  // namespace
}  // namespace kaldor
