// Running copies of the editor and their journals: the lock of a document's journal, the
// question to a second copy that opens the same file, the text open only for reading, journals
// of their own for unnamed texts and for a file edited beside another copy, recovery that
// leaves alone what a running copy writes, and journals of encrypted texts that hold no clear
// text and open only with the text's password.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/kdx_format.h"
#include "files/strong_text.h"
#include "recovery/journal.h"
#include "recovery/journal_lock.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

namespace fs = std::filesystem;
using recovery::JournalLock;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

ScriptedUi::FileAnswer Chosen(const std::string& path) {
  const size_t slash = path.rfind('/');
  return {false, path.substr(0, slash + 1), path.substr(slash + 1)};
}

// One running copy of the editor: its window (scripted), its editor and its journal, with the
// journal folder all copies share.
class Copy {
 public:
  Copy(const std::string& folder, const std::string& journals) {
    journal = std::make_unique<recovery::Journal>(journals);
    journal->Attach(editor);
    Settings s;
    s.MaxLines = 4096;
    StartHeadless(editor, s, 60, 10, folder, "");
    journal->Poll();
  }
  ~Copy() {
    if (journal) journal->Discard();  // a copy that ends in order leaves no journal
  }
  // The copy dies: what it wrote stays, its locks go with it.
  void Crash() {
    journal->Flush();
    journal.reset();
  }
  void Type(const std::string& text) {
    for (char c : text) {
      editor.KeyDown(0, 0);
      editor.KeyPress(static_cast<unsigned char>(c));
    }
    journal->Poll();
  }
  void Run(Cmd command) {
    editor.RunMenuCode(command, CmdKind::Extended);
    journal->Poll();
  }
  // F3 with the file chosen in the dialog, and the journal's look at the text loaded.
  void Open(const std::string& path) {
    ui.fileAnswers.push_back(Chosen(path));
    Run(Cmd::LoadAsIs);
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> lines;
    for (int n = 1; n <= editor.Lines.LastLine; ++n) lines.push_back(editor.Lines.Content(n));
    return lines;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.messages) texts.push_back(m.text);
    return texts;
  }

  ScriptedUi ui;
  Editor editor{ui, Commands()};
  std::unique_ptr<recovery::Journal> journal;
};

class RunningCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kaldor_copies_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    WriteAll(File(), "first line\r\nsecond line\r\n");
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Folder() const { return folder_.string(); }
  std::string Journals() const { return (folder_ / "journal/").string(); }
  std::string File() const { return (folder_ / "notes.txt").string(); }
  std::unique_ptr<Copy> Start() { return std::make_unique<Copy>(Folder(), Journals()); }
  // The journal files in the folder (not their locks, not those put aside).
  std::vector<std::string> JournalFiles() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(Journals()))
      if (entry.path().extension() == ".journal") found.push_back(entry.path().string());
    return found;
  }

  fs::path folder_;
};

const std::string kQuestion = "Файл notes.txt уже редактирует другая копия KALDOR. Открыть только для чтения?";

TEST(JournalLockTest, ASecondTakerSeesTheLockUntilTheFirstLetsGo) {
  const fs::path folder = fs::temp_directory_path() / ("kaldor_lock_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string journal = (folder / "doc.journal").string();
  JournalLock::Outcome outcome = JournalLock::Outcome::Unavailable;
  auto first = JournalLock::Take(journal, &outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(outcome, JournalLock::Outcome::Taken);
  EXPECT_TRUE(fs::exists(journal + ".lock"));
  // Another open of the same lock, in this process as in another, is refused.
  EXPECT_EQ(JournalLock::Take(journal, &outcome), nullptr);
  EXPECT_EQ(outcome, JournalLock::Outcome::HeldElsewhere);
  first.reset();
  EXPECT_FALSE(fs::exists(journal + ".lock"));
  auto again = JournalLock::Take(journal, &outcome);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(outcome, JournalLock::Outcome::Taken);
  // A stale lock file of a dead copy is no lock at all.
  again.reset();
  WriteAll(journal + ".lock", "12345\n");
  EXPECT_NE(JournalLock::Take(journal, &outcome), nullptr);
  // A folder that cannot be written gives no lock, and says so.
  EXPECT_EQ(JournalLock::Take((folder / "missing" / "x.journal").string(), &outcome), nullptr);
  EXPECT_EQ(outcome, JournalLock::Outcome::Unavailable);
  fs::remove_all(folder);
}

// Another copy of the editor in a process of its own (the journal driver) edits the file: this
// copy is asked, opens it beside that one in a journal of its own, and recovery leaves the
// other copy's journal alone. Killed with -9, the other copy's lock is gone: the next copy
// edits the file without a question and is offered what the dead one typed.
TEST_F(RunningCopies, AnotherProcessHoldsTheFileUntilItDies) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string driver = KALDOR_JOURNAL_DRIVER, folder = Folder(), file = File();
  const char* argv[] = {driver.c_str(), "hold", folder.c_str(), file.c_str(), "HELD ", nullptr};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(pipeEnds[1]);
  FILE* from = fdopen(pipeEnds[0], "r");
  char line[64] = {};
  ASSERT_NE(fgets(line, sizeof line, from), nullptr);
  fclose(from);
  ASSERT_EQ(std::string(line), "ready\n");
  ASSERT_EQ(JournalFiles().size(), 1u);
  const std::string held = JournalFiles()[0];

  {
    auto beside = Start();
    beside->ui.answers.push_back(MsgAnswer::No);  // open it anyway
    beside->Open(File());
    EXPECT_EQ(beside->Messages(), std::vector<std::string>{kQuestion});
    ASSERT_EQ(beside->ui.messages.size(), 1u);
    EXPECT_EQ(beside->ui.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(beside->Text(), (std::vector<std::string>{"first line", "second line"}));
    EXPECT_FALSE(beside->editor.state.ReadOnly);
    EXPECT_FALSE(beside->journal->HoldsDocument());
    beside->Type("beside ");
    beside->journal->Flush();
    EXPECT_NE(beside->journal->CurrentFile(), held);
    EXPECT_EQ(ReadAll(held).substr(0, 9), "KALDORJ1\n");  // the other copy's journal is untouched
    EXPECT_EQ(JournalFiles().size(), 2u);
  }

  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  auto next = Start();
  next->ui.answers.push_back(MsgAnswer::Yes);  // recover
  next->Open(File());
  ASSERT_EQ(next->ui.messages.size(), 1u);
  EXPECT_EQ(next->ui.messages[0].text.rfind("Восстановить несохранённые изменения от ", 0), 0u);
  EXPECT_TRUE(next->journal->HoldsDocument());
  EXPECT_EQ(next->Text(), (std::vector<std::string>{"HELD first line", "second line"}));
  EXPECT_TRUE(next->editor.state.Modified);
}

// The three answers to a second copy that opens a file the first one edits.
TEST_F(RunningCopies, TheSecondCopyChoosesReadOnlyAnywayOrNothing) {
  auto first = Start();
  first->Open(File());
  EXPECT_TRUE(first->ui.messages.empty());
  EXPECT_TRUE(first->journal->HoldsDocument());
  struct Case {
    MsgAnswer answer;
    bool loaded, readOnly;
  };
  for (const Case& c : {Case{MsgAnswer::Yes, true, true}, Case{MsgAnswer::No, true, false},
                        Case{MsgAnswer::Cancel, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    auto second = Start();
    second->Type("own text");
    second->ui.answers = {MsgAnswer::No, c.answer};  // do not save "own text"; then the question
    second->Open(File());
    EXPECT_EQ(second->Messages(), (std::vector<std::string>{"Записать изменения?", kQuestion}));
    EXPECT_EQ(second->editor.state.ReadOnly, c.readOnly);
    EXPECT_EQ(second->editor.state.DocumentPath, c.loaded ? File() : "");
    EXPECT_EQ(second->Text(), c.loaded ? (std::vector<std::string>{"first line", "second line"})
                                       : std::vector<std::string>{"own text"});
    EXPECT_EQ(second->editor.screen.Title, c.readOnly ? "KALDOR - 'notes.txt' [только чтение]"
                                           : c.loaded ? "KALDOR - 'notes.txt'"
                                                      : "KALDOR - *'Новый файл'");
    EXPECT_FALSE(second->journal->HoldsDocument());
    EXPECT_TRUE(first->journal->HoldsDocument());
  }
}

// A text open only for reading: typing and every changing command are refused with a note,
// the file is never written over, and saving under another name makes a normal text of it.
TEST_F(RunningCopies, AReadOnlyTextRefusesChangesAndSavesOnlyUnderAnotherName) {
  auto first = Start();
  first->Open(File());
  auto reader = Start();
  reader->ui.answers.push_back(MsgAnswer::Yes);
  reader->Open(File());
  ASSERT_TRUE(reader->editor.state.ReadOnly);
  const auto text = reader->Text();
  reader->Type("xyz");
  EXPECT_EQ(reader->editor.screen.Status.Note, "Текст открыт только для чтения");
  for (const Cmd command : {Cmd::Backspace, Cmd::DeleteChar, Cmd::ReplaceAll, Cmd::FullFormat, Cmd::Undo}) {
    reader->editor.screen.Status.Note.clear();
    reader->Run(command);
    EXPECT_EQ(reader->editor.screen.Status.Note, "Текст открыт только для чтения") << static_cast<int>(command);
  }
  reader->editor.RunMenuCode(Cmd::NewLine, CmdKind::Character);
  MenuClick(reader->editor, "mnuABZAC");
  EXPECT_EQ(reader->editor.screen.Status.Note, "Текст открыт только для чтения");
  EXPECT_EQ(reader->Text(), text);
  EXPECT_FALSE(reader->editor.state.Modified);
  EXPECT_EQ(reader->journal->CurrentFile(), "");
  // Moving and finding still work.
  reader->Run(Cmd::Down);
  EXPECT_EQ(reader->editor.AbsLine(), 2);
  // F2 onto its own file: refused, the file as it was.
  reader->ui.messages.clear();
  reader->ui.fileAnswers.push_back(Chosen(File()));
  reader->Run(Cmd::SaveAsIs);
  EXPECT_EQ(reader->Messages(),
            std::vector<std::string>{"Текст открыт только для чтения: запишите его под другим именем"});
  EXPECT_EQ(ReadAll(File()), "first line\r\nsecond line\r\n");
  // Under another name: saved, and a normal text from now on.
  const std::string copyPath = (folder_ / "copy.txt").string();
  reader->ui.fileAnswers.push_back(Chosen(copyPath));
  reader->Run(Cmd::SaveAsIs);
  EXPECT_EQ(ReadAll(copyPath), "first line\r\nsecond line\r\n");
  EXPECT_FALSE(reader->editor.state.ReadOnly);
  EXPECT_EQ(reader->editor.screen.Title, "KALDOR - 'copy.txt'");
  reader->Type("new ");
  EXPECT_TRUE(reader->editor.state.Modified);
  EXPECT_EQ(reader->editor.Lines.Content(2), "new second line");
  EXPECT_TRUE(reader->journal->HoldsDocument());  // it edits copy.txt now
  EXPECT_EQ(reader->journal->CurrentFile(), recovery::JournalPath(Journals(), copyPath));
  // The Latin interface says the same by the transliteration rule.
  EXPECT_EQ(ReadOnlyNote(kLatin), "Tekst otkryt tol`ko dla htenia");
  EXPECT_EQ(ReadOnlyTitleMark(kLatin), "tol`ko htenie");
}

// Once the other copy has ended, loading the file again edits it, and holds it.
TEST_F(RunningCopies, AReadOnlyCopyEditsTheFileOnceTheOtherCopyEnded) {
  auto first = Start();
  first->Open(File());
  auto reader = Start();
  reader->ui.answers.push_back(MsgAnswer::Yes);
  reader->Open(File());
  ASSERT_TRUE(reader->editor.state.ReadOnly);
  first.reset();
  reader->ui.messages.clear();
  reader->Open(File());
  EXPECT_TRUE(reader->ui.messages.empty());
  EXPECT_FALSE(reader->editor.state.ReadOnly);
  EXPECT_TRUE(reader->journal->HoldsDocument());
  auto third = Start();
  third->Open(File());
  EXPECT_EQ(third->Messages(), std::vector<std::string>{kQuestion});
}

// Unnamed texts: every copy writes a journal of its own; a copy that starts is offered only
// the journals of copies that ended.
TEST_F(RunningCopies, UnnamedTextsHaveJournalsOfTheirOwnAndLiveOnesAreNotOffered) {
  auto one = Start();
  auto two = Start();
  one->Type("one");
  two->Type("two");
  one->journal->Flush();
  two->journal->Flush();
  ASSERT_FALSE(one->journal->CurrentFile().empty());
  EXPECT_NE(one->journal->CurrentFile(), two->journal->CurrentFile());
  EXPECT_EQ(JournalFiles().size(), 2u);
  {
    auto third = Start();
    EXPECT_TRUE(third->ui.messages.empty());  // both are written by running copies
  }
  two->Crash();
  auto fourth = Start();
  ASSERT_EQ(fourth->ui.messages.size(), 1u);  // only the dead copy's journal
  EXPECT_EQ(fourth->ui.messages[0].text.rfind("Восстановить несохранённые изменения от ", 0), 0u);
  // The question was dismissed: that journal is put aside, and one's journal is still there.
  EXPECT_TRUE(fs::exists(one->journal->CurrentFile()));
  EXPECT_EQ(JournalFiles().size(), 1u);
}

// --- Encrypted texts ------------------------------------------------------------------------

constexpr kdx::KdfParams kCheapKdf{1, 8 * 1024};

bool Contains(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

// A .kdx text: its journal is sealed under the text's key (no word of it in clear); recovery
// asks the passphrase, keeps the journal where it is for a wrong one and gives the text back
// with the right one.
TEST_F(RunningCopies, AKdxTextsJournalIsSealedAndOpensOnlyWithItsPassphrase) {
  const std::string secret = (folder_ / "secret.kdx").string();
  {
    auto key = kdx::TextKey::DeriveNew("правильный пароль", kCheapKdf);
    ASSERT_NE(key, nullptr);
    WriteAll(secret, kdx::EncryptBuffer(*key, DisplayUtf8ToDos("тайная строка") + "\r\n"));
  }
  std::string journalPath;
  {
    auto writer = Start();
    writer->ui.passphraseAnswers.push_back({false, "правильный пароль", ""});
    ASSERT_TRUE(files::LoadText(writer->editor, files::FileKind::Strong, secret));
    writer->journal->Poll();
    writer->Type("Zebrafish ");
    writer->journal->Flush();
    journalPath = writer->journal->CurrentFile();
    ASSERT_FALSE(journalPath.empty());
    const std::string bytes = ReadAll(journalPath);
    EXPECT_EQ(bytes.substr(0, 11), "KALDORJE\nP\n");
    EXPECT_FALSE(Contains(bytes, "Zebrafish"));
    EXPECT_FALSE(Contains(bytes, DisplayUtf8ToDos("тайная")));
    recovery::RecoveredText sealed;
    EXPECT_EQ(recovery::ReadJournal(journalPath, sealed), recovery::ReadResult::Sealed);
    writer->Crash();
  }
  {
    auto wrong = Start();
    wrong->ui.passphraseAnswers = {{false, "правильный пароль", ""}, {false, "неправильный пароль", ""}};
    wrong->ui.answers.push_back(MsgAnswer::Yes);
    ASSERT_TRUE(files::LoadText(wrong->editor, files::FileKind::Strong, secret));
    wrong->journal->Poll();
    ASSERT_EQ(wrong->ui.messages.size(), 2u);
    EXPECT_EQ(wrong->ui.messages[1].text, "Неверный пароль: журнал восстановления не открыт и оставлен на месте");
    EXPECT_TRUE(fs::exists(journalPath));
    EXPECT_FALSE(wrong->editor.state.Modified);
    EXPECT_EQ(wrong->Text(), std::vector<std::string>{DisplayUtf8ToDos("тайная строка")});
    // Its own changes go to a journal of its own: the one left for the right passphrase stays.
    wrong->Type("x");
    wrong->journal->Flush();
    EXPECT_NE(wrong->journal->CurrentFile(), journalPath);
    EXPECT_TRUE(fs::exists(journalPath));
  }
  auto right = Start();
  right->ui.passphraseAnswers = {{false, "правильный пароль", ""}, {false, "правильный пароль", ""}};
  right->ui.answers.push_back(MsgAnswer::Yes);
  ASSERT_TRUE(files::LoadText(right->editor, files::FileKind::Strong, secret));
  right->journal->Poll();
  EXPECT_EQ(right->Text(), std::vector<std::string>{"Zebrafish " + DisplayUtf8ToDos("тайная строка")});
  EXPECT_TRUE(right->editor.state.Modified);
  // Journaled again at once, sealed again.
  right->journal->Flush();
  EXPECT_EQ(ReadAll(right->journal->CurrentFile()).substr(0, 11), "KALDORJE\nP\n");
}

// A text saved as a .kd! file: from then on its journal is sealed under a key made from its
// four-character password; recovery asks that password.
TEST_F(RunningCopies, AKdTextsJournalIsSealedUnderItsPassword) {
  const std::string secret = (folder_ / "cover.kd!").string();
  std::string journalPath;
  {
    auto writer = Start();
    writer->Type("Quokka");
    writer->ui.fileAnswers.push_back(Chosen(secret));
    writer->ui.passwords = {"abcd", "abcd"};
    writer->Run(Cmd::SaveEncrypted);
    ASSERT_FALSE(writer->editor.state.Modified);
    ASSERT_EQ(writer->editor.state.DocumentPath, secret);
    writer->Type(" Wombat");
    writer->journal->Flush();
    journalPath = writer->journal->CurrentFile();
    ASSERT_FALSE(journalPath.empty());
    const std::string bytes = ReadAll(journalPath);
    EXPECT_EQ(bytes.substr(0, 11), "KALDORJE\n4\n");
    EXPECT_FALSE(Contains(bytes, "Quokka"));
    EXPECT_FALSE(Contains(bytes, "Wombat"));
    EXPECT_EQ(JournalFiles().size(), 1u);  // the clear journal of the unnamed text is gone
    writer->Crash();
  }
  auto reopen = [&](std::deque<std::string> passwords) {
    auto copy = Start();
    copy->ui.passwords = std::move(passwords);
    copy->ui.answers.push_back(MsgAnswer::Yes);
    EXPECT_TRUE(files::LoadText(copy->editor, files::FileKind::Encrypted, secret));
    copy->journal->Poll();
    return copy;
  };
  {
    auto wrong = reopen({"abcd", "abce"});
    EXPECT_EQ(wrong->Text(), std::vector<std::string>{"Quokka"});
    EXPECT_EQ(wrong->Messages().back(), "Неверный пароль: журнал восстановления не открыт и оставлен на месте");
    EXPECT_TRUE(fs::exists(journalPath));
  }
  auto right = reopen({"abcd", "abcd"});
  EXPECT_EQ(right->Text(), std::vector<std::string>{"Quokka Wombat"});
  EXPECT_TRUE(right->editor.state.Modified);
  // Journaled again at once under the key the journal opened with: sealed, nothing in clear.
  right->journal->Flush();
  const std::string again = ReadAll(right->journal->CurrentFile());
  EXPECT_EQ(again.substr(0, 11), "KALDORJE\n4\n");
  EXPECT_FALSE(Contains(again, "Wombat"));
}

}  // namespace
}  // namespace kaldor
