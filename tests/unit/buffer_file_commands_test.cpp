// The buffer-file commands against the editor: an append cut off by a full disk (a file-size
// limit) leaves the file at its old size and reports "Ошибка доступа"; a file with more lines
// than the text holds fills the buffer up to that count and says so.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "core/editor.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

class BufferFileCommands : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  ScriptedUi ui;
  Editor editor{ui, Commands()};
  std::string folder;

  void Start(Settings settings = Settings{}) {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString() + "/";
    StartHeadless(editor, settings, 80, 25, folder, "");
  }
  void Press(Cmd command) {
    editor.RunMenuCode(command, CmdKind::Extended);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(BufferFileCommands, AppendCutOffByAFullDiskLeavesTheOldFile) {
  Start();
  const std::string path = folder + "buffer.txt";
  std::ofstream(path, std::ios::binary) << "old line\r\n";
  editor.buffer.BufferLines.assign(200, std::string(70, 'y'));
  editor.buffer.BufferWidth = 70;
  ui.inputs.push_back(path);
  ui.answers.push_back(MsgAnswer::No);
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Press(Cmd::WriteBufferFile);
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(std::filesystem::file_size(path), 10u);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Переводить в Win1251?", "Ошибка доступа"}));
  EXPECT_EQ(ui.messages.back().icon, MsgIcon::Error);
}

TEST_F(BufferFileCommands, MoreLinesThanTheTextHoldsAreCut) {
  Settings settings;
  settings.MaxLines = 4096;
  Start(settings);
  const std::string path = folder + "long.txt";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 1; i <= 5000; ++i) out << "line " << i << "\r\n";
  }
  ui.inputs.push_back(path);
  ui.answers.push_back(MsgAnswer::No);
  Press(Cmd::ReadBufferFile);
  ASSERT_EQ(editor.buffer.BufferLineCount(), 4096);
  EXPECT_EQ(editor.buffer.BufferLines.back(), "line 4096");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Переводить из Win1251?",
                                                  "Файл обрезан из-за несоответствия числа строк"}));
}

}  // namespace
}  // namespace kaldor
