// The recovery journal: what it writes reads back as the text, a journal cut short gives the
// text of its last whole record, a damaged one is refused, an encrypted text without its key is
// never written, and a saved text leaves no journal. Running copies, locks and sealed journals:
// recovery_lock_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "commands/command_table.h"
#include "core/editor.h"
#include "recovery/journal.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

namespace fs = std::filesystem;

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kaldor_journal_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    journal_ = std::make_unique<recovery::Journal>(Folder());
    journal_->Attach(editor_);
    Settings s;
    s.MaxLines = 4096;
    StartHeadless(editor_, s, 60, 10, folder_.string(), "");
    journal_->Poll();
  }
  void TearDown() override {
    journal_.reset();
    fs::remove_all(folder_);
  }
  std::string Folder() const { return (folder_ / "journal/").string(); }
  // The journal of the current text (each copy writes its own for an unnamed text).
  std::string Path() const { return journal_->CurrentFile(); }
  void Type(const std::string& text) {
    for (char c : text) {
      editor_.KeyDown(0, 0);
      editor_.KeyPress(static_cast<unsigned char>(c));
    }
  }
  void Key(int vk) { editor_.KeyDown(vk, 0); }
  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= editor_.Lines.LastLine; ++n) lines.push_back(editor_.Lines.Content(n));
    return lines;
  }

  fs::path folder_;
  ScriptedUi ui_;
  Editor editor_{ui_, Commands()};
  std::unique_ptr<recovery::Journal> journal_;
};

TEST_F(JournalTest, ReadsBackTheTextOfTheLastChange) {
  Type("first line");
  Key(kVkEnter);
  Type("second");
  editor_.RunMenuCode(Cmd::Undo, CmdKind::Extended);  // an undo is written too
  Type("again");
  journal_->Flush();
  recovery::RecoveredText text;
  ASSERT_EQ(recovery::ReadJournal(Path(), text), recovery::ReadResult::Ok);
  EXPECT_EQ(text.lines, Text());
  EXPECT_EQ(text.lastLine, editor_.Lines.LastLine);
  EXPECT_EQ(text.view.CursorCol, editor_.state.CursorCol);
}

TEST_F(JournalTest, ACutLastRecordGivesTheTextBeforeItAndABadOneIsDamage) {
  Type("abc");
  journal_->Flush();
  Key(kVkEnter);
  Type("d");
  journal_->Flush();
  const auto size = fs::file_size(Path());
  std::string bytes;
  {
    std::ifstream in(Path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The machine died in the middle of the last record.
  fs::resize_file(Path(), size - 3);
  recovery::RecoveredText cut;
  ASSERT_EQ(recovery::ReadJournal(Path(), cut), recovery::ReadResult::Ok);
  EXPECT_NE(cut.lines, Text());
  // A byte changed inside an earlier record: damaged, never a wrong text.
  std::string bad = bytes;
  bad[20] = static_cast<char>(bad[20] ^ 0x55);
  std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bad;
  recovery::RecoveredText damaged;
  EXPECT_EQ(recovery::ReadJournal(Path(), damaged), recovery::ReadResult::Damaged);
  std::ofstream(Path(), std::ios::binary | std::ios::trunc) << "not a journal";
  EXPECT_EQ(recovery::ReadJournal(Path(), damaged), recovery::ReadResult::Damaged);
}

TEST_F(JournalTest, ANewStartOffersTheJournalAndYesGivesTheTextBack) {
  Type("kept text");
  journal_->Flush();
  const auto typed = Text();
  journal_.reset();  // the copy that wrote it is gone (a running copy's journal is not offered)
  // A second editor, as after a crash: the question, then the text, marked changed.
  ScriptedUi ui;
  Editor again(ui, Commands());
  recovery::Journal journal(Folder());
  journal.Attach(again);
  Settings s;
  s.MaxLines = 4096;
  StartHeadless(again, s, 60, 10, folder_.string(), "");
  ui.answers.push_back(MsgAnswer::Yes);
  journal.Poll();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text.rfind("Восстановить несохранённые изменения от ", 0), 0u);
  std::vector<std::string> got;
  for (int n = 1; n <= again.Lines.LastLine; ++n) got.push_back(again.Lines.Content(n));
  EXPECT_EQ(got, typed);
  EXPECT_TRUE(again.state.Modified);
  journal.Discard();
}

TEST_F(JournalTest, NoKeepsTheJournalAsideAndADamagedOneIsReported) {
  Type("x");
  journal_->Flush();
  const std::string path = Path();
  journal_.reset();
  ScriptedUi ui;
  Editor again(ui, Commands());
  recovery::Journal journal(Folder());
  journal.Attach(again);
  StartHeadless(again, Settings{}, 60, 10, folder_.string(), "");
  ui.answers.push_back(MsgAnswer::No);
  journal.Poll();
  EXPECT_FALSE(fs::exists(path));
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(Folder()))
    if (entry.path().extension() == ".aside") ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_FALSE(again.state.Modified);

  std::ofstream(path, std::ios::binary) << "KALDORJ1\nR\x05";
  ScriptedUi ui2;
  Editor third(ui2, Commands());
  recovery::Journal journal2(Folder());
  journal2.Attach(third);
  StartHeadless(third, Settings{}, 60, 10, folder_.string(), "");
  journal2.Poll();
  ASSERT_EQ(ui2.messages.size(), 1u);
  EXPECT_NE(ui2.messages[0].text.find("повреждён"), std::string::npos);
}

TEST_F(JournalTest, SavedOrEncryptedTextsLeaveNoJournal) {
  Type("abc");
  journal_->Flush();
  const std::string path = Path();
  EXPECT_TRUE(fs::exists(path));
  editor_.state.Modified = false;  // as a save leaves it
  journal_->Poll();
  journal_->Flush();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(Folder()));  // its lock went with it

  // A text with an encrypted file's name and no key to seal its journal with is not written.
  for (const char* name : {"secret.kd!", "secret.KDX"}) {
    editor_.state.DocumentPath = (folder_ / name).string();
    Type("def");
    journal_->Flush();
    EXPECT_EQ(Path(), "");
    for (const auto& entry : fs::directory_iterator(Folder()))
      EXPECT_EQ(entry.path().extension(), ".lock") << entry.path();  // the document's lock only
  }
}

}  // namespace
}  // namespace kaldor
