// Loads and saves against what is really on disk: names that are no regular files, a file
// another program rewrote after the load or cuts short while it loads, the longest names,
// UTF-16 files without a final line end and with very long lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/unicode.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

namespace fs = std::filesystem;

// A front end that can act when the wait label appears: the moment a load starts reading.
class WatchingUi : public ScriptedUi {
 public:
  std::function<void()> onWaitShown;
  const Editor* editor = nullptr;
  void ScreenChanged() override {
    ScriptedUi::ScreenChanged();
    if (editor != nullptr && editor->screen.WaitShown && onWaitShown) {
      auto act = std::move(onWaitShown);
      onWaitShown = nullptr;
      act();
    }
  }
};

class FilesOnDisk : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  WatchingUi ui;
  Editor editor{ui, Commands()};
  std::string folder;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString() + "/";
    ui.editor = &editor;
    Settings settings;
    settings.MaxLineLen = 1024;
    StartHeadless(editor, settings, 80, 25, folder, "");
  }
  std::string Path(const std::string& name) const { return folder + name; }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Load(const std::string& path, files::FileKind kind = files::FileKind::AsIs, int options = 0) {
    files::State(editor).FileOptions = FileOptionsValue::FromCode(options);
    return files::LoadText(editor, kind, path);
  }
  bool Save(const std::string& path) {
    const size_t slash = path.rfind('/');
    ui.fileAnswers.push_back({false, path.substr(0, slash + 1), path.substr(slash + 1)});
    return files::SaveText(editor, files::FileKind::AsIs);
  }
  void SetText(const std::vector<std::string>& lines) {
    editor.Lines.BlankAll();
    for (size_t i = 0; i < lines.size(); ++i) editor.Lines.WriteLine(static_cast<int>(i) + 1, lines[i]);
    editor.Lines.LastLine = static_cast<int>(lines.size());
    editor.state.Modified = true;
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> out;
    for (int n = 1; n <= editor.Lines.LastLine; ++n) out.push_back(editor.Lines.Content(n));
    return out;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.text);
    return out;
  }
};

// A pipe, a device node and a link loop are never replaced by a regular file: the save says
// why, nothing on disk changes and the text stays changed.
TEST_F(FilesOnDisk, SavingOntoWhatIsNoRegularFileIsRefused) {
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0644), 0);
  fs::create_symlink("loop-b.txt", Path("loop-a.txt"));
  fs::create_symlink("loop-a.txt", Path("loop-b.txt"));
  const bool device = ::mknod(Path("device.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  std::vector<std::string> names = {"pipe.txt", "loop-a.txt"};
  if (device) names.push_back("device.txt");
  for (const std::string& name : names) {
    SetText({"text"});
    ui.messages.clear();
    struct stat before {};
    ASSERT_EQ(::lstat(Path(name).c_str(), &before), 0);
    EXPECT_FALSE(Save(Path(name))) << name;
    EXPECT_EQ(Messages(), std::vector<std::string>{"Это не обычный файл"}) << name;
    EXPECT_TRUE(editor.state.Modified) << name;
    struct stat after {};
    ASSERT_EQ(::lstat(Path(name).c_str(), &after), 0);
    EXPECT_EQ(before.st_mode, after.st_mode) << name;
    EXPECT_EQ(before.st_ino, after.st_ino) << name;
  }
  EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{})),
            names.size() + 1);
  // The Latin interface says it by the transliteration rule.
  editor.InterfaceLanguage = kLatin;
  ui.messages.clear();
  EXPECT_FALSE(Save(Path("pipe.txt")));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Eto ne obyhnyi fail"});
  if (!device) GTEST_SKIP() << "mknod is not permitted here: the device node case was not run";
}

// A file another program wrote after the load is written over only when the user says so.
TEST_F(FilesOnDisk, FileRewrittenAfterTheLoadIsWrittenOverOnlyOnYes) {
  const std::string question = "Файл изменён другой программой после загрузки. Записать поверх?";
  Write(Path("shared.txt"), "first\r\n");
  ASSERT_TRUE(Load(Path("shared.txt")));
  SetText({"mine"});
  // Unchanged on disk: no question.
  ASSERT_TRUE(Save(Path("shared.txt")));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Read(Path("shared.txt")), "mine\r\n");

  Write(Path("shared.txt"), "theirs, longer\r\n");
  SetText({"mine again"});
  ui.answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(Save(Path("shared.txt")));
  EXPECT_EQ(Messages(), std::vector<std::string>{question});
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(Read(Path("shared.txt")), "theirs, longer\r\n");
  EXPECT_TRUE(editor.state.Modified);
  EXPECT_EQ(Text(), std::vector<std::string>{"mine again"});

  ui.messages.clear();
  ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_TRUE(Save(Path("shared.txt")));
  EXPECT_EQ(Messages(), std::vector<std::string>{question});
  EXPECT_EQ(Read(Path("shared.txt")), "mine again\r\n");
  EXPECT_EQ(Read(Path("shared.bak")), "theirs, longer\r\n");
  EXPECT_FALSE(editor.state.Modified);

  // The same size, written anew (another program's save makes a new file): still asked.
  ui.messages.clear();
  fs::remove(Path("shared.txt"));
  Write(Path("shared.txt"), "MINE AGAIN\r\n");
  SetText({"third"});
  ui.answers.push_back(MsgAnswer::No);
  EXPECT_FALSE(Save(Path("shared.txt")));
  EXPECT_EQ(Messages(), std::vector<std::string>{question});
}

// A name of 249 bytes opens and saves like any other.
TEST_F(FilesOnDisk, LongestNamesLoadAndSave) {
  const std::string base(245, 'l');
  Write(Path(base + ".txt"), "old\r\n");
  ASSERT_TRUE(Load(Path(base + ".txt")));
  SetText({"new"});
  EXPECT_TRUE(Save(Path(base + ".txt")));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(Read(Path(base + ".txt")), "new\r\n");
  EXPECT_EQ(Read(Path(base + ".bak")), "old\r\n");
}

// UTF-16: the last line without its end is a line; a line of 10,000 characters is read whole and
// stored as the other kinds store it; a file of one-byte text is not UTF-16 at all.
TEST_F(FilesOnDisk, Utf16LinesOfAnyLengthAndWithoutAFinalEnd) {
  std::string words;
  for (int i = 0; words.size() < 10000; ++i) words += (i % 7 == 6 ? "\xA4\xAB\xA8\xAD\xAD\xAE\xA5 " : "word ");
  words.resize(10000);
  words.back() = 'z';
  const std::string solid(10000, '\x8E');
  for (const std::string& line : {words, solid}) {
    const std::string asIs = "first\r\n" + line + "\r\nlast";
    Write(Path("as-is.txt"), asIs);
    ui.messages.clear();
    ASSERT_TRUE(Load(Path("as-is.txt")));
    const std::vector<std::string> stored = Text();
    const std::vector<std::string> storedMessages = Messages();
    ASSERT_GE(stored.size(), 11u);
    Write(Path("u16.txt"), "\xFF\xFE" + UnicodeConvert(asIs, kEncodeUtf16));
    ui.messages.clear();
    ASSERT_TRUE(Load(Path("u16.txt"), files::FileKind::Unicode, -1));
    // The same lines and the same word on the broken ones as the as-is load; no refusal.
    EXPECT_EQ(Messages(), storedMessages);
    EXPECT_EQ(Text(), stored);
    EXPECT_EQ(Text().back(), "last");
  }
}

// A file cut short by another program while it loads ends the load with a message and the
// lines that were there; the editor does not crash.
TEST_F(FilesOnDisk, FileCutShortWhileLoadingEndsTheLoad) {
  std::string bytes;
  for (int n = 0; n < 30000; ++n) bytes += std::string(98, static_cast<char>('a' + n % 26)) + "\r\n";
  Write(Path("big.txt"), bytes);
  ui.onWaitShown = [this] { ASSERT_EQ(::truncate(Path("big.txt").c_str(), 500 * 100), 0); };
  EXPECT_TRUE(Load(Path("big.txt")));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Файл укорочен другой программой во время чтения"});
  EXPECT_EQ(editor.Lines.LastLine, 500);
  EXPECT_EQ(editor.Lines.Content(500), std::string(98, static_cast<char>('a' + 499 % 26)));
}

}  // namespace
}  // namespace kaldor
