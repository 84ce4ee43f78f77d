// Loading and saving text files through the editor, with real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fstream>
#include <optional>
#include <cstring>
#include <random>
#include <sstream>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/paths.h"
#include "files/text_reader.h"
#include "files/unicode.h"
#include "lists/lists.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

// The answer a file dialog gets: the chosen path split into its folder and name, or Cancel
// for "".
ScriptedUi::FileAnswer Chosen(const std::string& path) {
  // An empty path stands for Cancel: the first field is true and both folder and name are empty.
  if (path.empty()) return {true, "", ""};
  // A path without a slash gives npos here, and npos + 1 wraps to 0, so the folder is "" and the
  // name is the whole path.
  size_t slash = path.rfind('/');
  // The folder keeps its trailing slash: "/a/b.txt" gives "/a/" and "b.txt".
  return {false, path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The options dialog accepted with these controls set.
ScriptedUi::OptionsAnswer Accept(std::optional<bool> utf8, std::optional<bool> signature,
                                 std::optional<bool> recode, std::optional<bool> paragraph,
                                 std::optional<bool> currentTabs) {
  return {true, utf8, signature, recode, paragraph, currentTabs};
}
// Shorthand for the Accept arguments that give that dialog control no value.
constexpr std::nullopt_t kUnset = std::nullopt;

// Reads in binary mode, so CR LF pairs and zero bytes are compared exactly as written; a file that
// cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode, so no newline translation happens; an existing file is truncated and overwritten.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Each test gets a fresh temporary folder, scripted UI and editor, so files and queued answers
// never carry over between tests.
class FilesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  ScriptedUi ui;
  // The editor is constructed from ui, which is declared above it and so is constructed first.
  Editor editor{ui, Commands()};
  // Filled by Start; Path gives a bare name until Start has run.
  std::string folder;

  // Every fixture test calls this first; a failed ASSERT here returns from Start only, not from
  // the test.
  void Start(Settings settings = Settings{}) {
    ASSERT_TRUE(dir.isValid());
    // The trailing slash lets Path simply append a file name.
    folder = dir.path().toStdString() + "/";
    StartHeadless(editor, settings, 80, 25, folder, "");
  }
  std::string Path(const std::string& name) const { return folder + name; }
  // Replaces the whole text and marks it modified, so a later load first asks whether to save;
  // tests that then load queue a No answer for that question.
  void SetText(const std::vector<std::string>& lines) {
    editor.Lines.BlankAll();
    // Editor lines are numbered from 1.
    for (size_t i = 0; i < lines.size(); ++i) editor.Lines.WriteLine(static_cast<int>(i) + 1, lines[i]);
    editor.Lines.LastLine = static_cast<int>(lines.size());
    editor.state.Modified = true;
  }
  std::vector<std::string> Text() const {
    std::vector<std::string> out;
    for (int n = 1; n <= editor.Lines.LastLine; ++n) out.push_back(editor.Lines.Content(n));
    return out;
  }
  // Runs the extended command as its key would.
  void Press(Cmd command) {
    editor.RunMenuCode(command, CmdKind::Extended);
  }
  // Only the texts are kept, in the order the messages were shown.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages) out.push_back(m.text);
    return out;
  }
};

// --- Pure pieces --------------------------------------------------------------------------

TEST(SplitPath, DriveLetterForms) {
  // A platform with drive letters and backslashes, so SplitPath can be checked away from the
  // native platform.
  PathPlatform windows;
  windows.Separator = '\\';
  windows.DriveLetters = true;
  // Drive 0 stands for no drive given and falls back to C; drive Q has no current folder, which
  // models an unreadable drive.
  windows.CurrentFolderOf = [](char drive) -> std::optional<std::string> {
    if (drive == 'Q') return std::nullopt;
    return std::string(1, drive == 0 ? 'C' : drive) + ":\\work";
  };
  struct Case {
    const char* full;
    const char* folder;
    const char* base;
    const char* ext;
  };
  // A name without a folder takes the current folder as returned, without a trailing slash, and no
  // extension comes back as "."; a drive with no backslash uses that drive's current folder; a
  // leading backslash is the root of drive C; only the last dot starts the extension.
  for (const Case& c : {Case{"C:\\texts\\letter.txt", "C:\\texts\\", "letter", ".txt"},
                        Case{"README", "C:\\work", "README", "."},
                        Case{"D:letter.txt", "D:\\work", "letter", ".txt"},
                        Case{"sub\\a.txt", "C:\\work\\sub\\", "a", ".txt"},
                        Case{"\\top\\b.c.d", "C:\\top\\", "b.c", ".d"}}) {
    SplitPathResult r = SplitPath(c.full, windows);
    EXPECT_EQ(r.Status, SplitPathResult::Outcome::Ok) << c.full;
    EXPECT_EQ(r.Folder, c.folder) << c.full;
    EXPECT_EQ(r.BaseName, c.base) << c.full;
    EXPECT_EQ(r.Extension, c.ext) << c.full;
  }
  // CurrentFolderOf returns nullopt for Q, so the split fails instead of producing a folder.
  EXPECT_EQ(SplitPath("Q:\\x.txt", windows).Status, SplitPathResult::Outcome::DriveUnreadable);
}

TEST(SplitPath, NativeAbsoluteAndRelative) {
  // With no platform argument, SplitPath uses the native one.
  SplitPathResult abs = SplitPath("/home/user/notes.txt");
  EXPECT_EQ(abs.Folder, "/home/user/");
  EXPECT_EQ(abs.BaseName, "notes");
  // Joining folder, base name and extension rebuilds the original path.
  EXPECT_EQ(JoinFolder(abs.Folder, JoinFileName(abs.BaseName, abs.Extension)), "/home/user/notes.txt");
  SplitPathResult rel = SplitPath("README");
  // A relative name lives in the process's current folder.
  EXPECT_EQ(rel.Folder, QDir::currentPath().toStdString());
  EXPECT_EQ(JoinFileName(rel.BaseName, rel.Extension), "README");
}

TEST(TextReader, LinesEndAtCarriageReturns) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = dir.path().toStdString() + "/lines.txt";
  // A CR ends a line and swallows a following LF, while a bare LF stays inside the line. Traced:
  // "a", "b", "c\nd", then "\r\n" after the CR gives "", and "last" with no ending is still a
  // line.
  WriteAll(path, "a\r\nb\rc\nd\r\r\nlast");
  FileReader file;
  ASSERT_EQ(file.Open(path), ReadStatus::Ok);
  std::vector<std::string> got;
  std::string_view line;
  // The FileReader has to be opened before lines are read from it.
  LineReader lines(file);
  while (lines.Next(line)) got.emplace_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c\nd", "", "last"}));
}

TEST(TextReader, ExpandTabs) {
  // A tab moves to the next multiple of the step. "a\tb" with step 5 adds four spaces, so b lands
  // at column 5.
  EXPECT_EQ(ExpandTabs("a\tb", 5), "a    b");
  EXPECT_EQ(ExpandTabs("a\tb", 8), "a       b");
  // "abcd" ends at column 4, so one space reaches column 5.
  EXPECT_EQ(ExpandTabs("abcd\tx", 5), "abcd x");
  // "abcde" already sits on a multiple, so the tab adds a full step of five spaces and x lands at
  // column 10.
  EXPECT_EQ(ExpandTabs("abcde\tx", 5), "abcde     x");
  EXPECT_EQ(ExpandTabs("\t", 5), "     ");
}

// --- Loading ------------------------------------------------------------------------------

TEST_F(FilesTest, LoadAsIsBreaksLinesAndReplacesTabs) {
  Settings s;
  // A small limit, to show that loading raises it.
  s.MaxLineLen = 10;
  Start(s);
  // Lines up to 1024 raise the line length for this text; only a longer one is broken (at its
  // last space before column 1025; a run without spaces goes on whole in pieces of 1024).
  const std::string words = "abc " + std::string(1021, 'x') + " 0123456789 xyz";
  // Mixes CR LF endings, a tab, a 25-character line and a bare LF; "lone\nfeed" has no ending and
  // stays one line.
  WriteAll(Path("in.txt"), "a\tb\r\n" + words + "\r\n" + std::string(25, 'w') + "\r\nlone\nfeed");
  ui.fileAnswers.push_back(Chosen(Path("in.txt")));
  Press(Cmd::LoadAsIs);
  EXPECT_EQ(Text(), (std::vector<std::string>{"a b", "abc", std::string(1021, 'x'), "0123456789 xyz",
                                              std::string(25, 'w'), "lone\nfeed"}));
  // The limit is raised to 1024 by the long line, not kept at 10.
  EXPECT_EQ(editor.settings.MaxLineLen, 1024);
  EXPECT_TRUE(editor.state.Modified);  // a line was broken
  // Messages from this load are dropped; they are not checked here.
  ui.messages.clear();
  EXPECT_EQ(editor.state.TitleName, "in.txt");
  // The asterisk follows Modified; after a save (see SaveAsIsWritesLinesAndKeepsBackup) the title
  // has none.
  EXPECT_EQ(editor.screen.Title, "KALDOR - *'in.txt'");
  EXPECT_EQ(editor.screen.Status.File, " '" + Path("in.txt") + "'");
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].request.DialogTitle, "Читать файл");
  EXPECT_EQ(ui.fileDialogs[0].request.FilterPatterns[0], "*.txt");
  // A load dialog offers "*" as the name; a save dialog offers the current name instead.
  EXPECT_EQ(ui.fileDialogs[0].request.DialogFileName, "*");
}

TEST_F(FilesTest, LoadWithVariantsTabOptionsAndParagraphs) {
  Settings s;
  // TabStep is used only when the "current tabs" option is on.
  s.TabStep = 8;
  Start(s);
  WriteAll(Path("v.txt"), "a\tb\r\n");
  struct Case {
    bool current, paragraph;
    const char* line;
  };
  // With current tabs off the file's tab expands with step 5; with it on, step 8. Paragraph mode
  // also puts five spaces in front of the line.
  for (const Case& c : {Case{false, false, "a    b"}, Case{true, false, "a       b"},
                        Case{false, true, "     a    b"}}) {
    ui.fileAnswers.push_back(Chosen(Path("v.txt")));
    // Recode is off so the bytes reach the text unchanged.
    ui.optionsAnswers.push_back(Accept(kUnset, kUnset, false, c.paragraph, c.current));
    Press(Cmd::LoadVariants);
    EXPECT_EQ(Text(), std::vector<std::string>{c.line});
  }
}

TEST_F(FilesTest, LoadWithVariantsRecodesFromWin1251) {
  Start();
  WriteAll(Path("w.txt"), "\xCF\xF0\xE8\xE2\xE5\xF2\r\n");  // "Привет" in Win1251
  ui.fileAnswers.push_back(Chosen(Path("w.txt")));
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, true, kUnset, kUnset));
  Press(Cmd::LoadVariants);
  // Six bytes in, six bytes out: the recoding maps the text byte for byte.
  EXPECT_EQ(Text(), std::vector<std::string>{"\x8F\xE0\xA8\xA2\xA5\xE2"});
}

TEST_F(FilesTest, Utf16AndUtf8Loading) {
  Start();
  // The length 14 is given explicitly because the bytes contain zeros, which would end a C string
  // early.
  WriteAll(Path("u16.txt"), std::string("\xFF\xFE\x10\x04" "a\0\r\0\n\0\x00\x25\r\0", 14));
  ui.fileAnswers.push_back(Chosen(Path("u16.txt")));
  // utf8 false picks UTF-16.
  ui.optionsAnswers.push_back(Accept(false, kUnset, kUnset, kUnset, kUnset));
  Press(Cmd::LoadUnicode);
  // The first line comes from two code units; the second from one code unit, ended by a CR with no
  // LF.
  EXPECT_EQ(Text(), (std::vector<std::string>{"\x80" "a", "\xC4"}));

  // A UTF-8 file with its signature. The tab follows two characters, so three spaces bring z to
  // column 5.
  WriteAll(Path("u8.txt"), "\xEF\xBB\xBF\xD0\x90\xD1\x8F\tz\r\nb");
  ui.fileAnswers.push_back(Chosen(Path("u8.txt")));
  ui.optionsAnswers.push_back(Accept(true, kUnset, kUnset, kUnset, kUnset));
  Press(Cmd::LoadUnicode);
  // The second line, "b", has no line end and is still loaded.
  EXPECT_EQ(Text(), (std::vector<std::string>{"\x80\xEF   z", "b"}));
}

// A Unicode entry whose options name no form (a hand-edited list file, say) reads and writes
// UTF-16, the options dialog's default, instead of loading an empty text under the file's name.
TEST_F(FilesTest, UnicodeWithoutAFormReadsAndWritesUtf16) {
  Start();
  // The length 10 is explicit because of the zero bytes.
  const std::string bytes("\xFF\xFE\x10\x04" "a\0\r\0\n\0", 10);
  WriteAll(Path("u16.txt"), bytes);
  // Options code 0 names no Unicode form.
  files::State(editor).FileOptions = FileOptionsValue::FromCode(0);
  // Calls the loader directly, with no file or options dialog.
  ASSERT_TRUE(files::LoadText(editor, files::FileKind::Unicode, Path("u16.txt")));
  EXPECT_EQ(Text(), (std::vector<std::string>{"\x80" "a"}));
  // After the load the options record UTF-16 as the form.
  EXPECT_EQ(files::State(editor).FileOptions.Form(), UnicodeForm::Utf16);
}

TEST_F(FilesTest, MalformedUnicodeGivesBadFileMessage) {
  Start();
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    std::vector<std::string> messages;
  };
  // A failed load leaves the text as it was; a file that looks like the other form says so.
  SetText({"kept"});
  // Not modified, so the loads ask no save question, for which no answer is queued.
  editor.state.Modified = false;
  // A single byte, or one-byte text read as UTF-16, is reported as looking like UTF-8. "ab" read
  // as UTF-8 gets the plain message. A UTF-16 signature read as UTF-8 is reported as looking like
  // UTF-16.
  for (const Case& c : {Case{"short16.txt", std::string("\x41", 1), false, {"Некорректный файл! Похоже, он в UTF-8"}},
                        Case{"ascii-as-16.txt", "plain one-byte text\r\n", false, {"Некорректный файл! Похоже, он в UTF-8"}},
                        Case{"short8.txt", "ab", true, {"Некорректный файл!"}},
                        Case{"sig16.txt", std::string("\xFF\xFE" "a\0\r\0", 6), true, {"Некорректный файл! Похоже, он в UTF-16"}}}) {
    WriteAll(Path(c.name), c.bytes);
    ui.fileAnswers.push_back(Chosen(Path(c.name)));
    ui.optionsAnswers.push_back(Accept(c.utf8, kUnset, kUnset, kUnset, kUnset));
    // Cleared for each case, so only this load's messages are compared.
    ui.messages.clear();
    Press(Cmd::LoadUnicode);
    EXPECT_EQ(MessageTexts(), c.messages) << c.name;
    EXPECT_EQ(Text(), std::vector<std::string>{"kept"}) << c.name;
  }
  // A signature alone is an empty text, not an error.
  WriteAll(Path("sig.txt"), "\xFF\xFE");
  ui.fileAnswers.push_back(Chosen(Path("sig.txt")));
  ui.optionsAnswers.push_back(Accept(false, kUnset, kUnset, kUnset, kUnset));
  ui.messages.clear();
  Press(Cmd::LoadUnicode);
  EXPECT_TRUE(ui.messages.empty());
  // LastLine 0 is an empty text.
  EXPECT_EQ(editor.Lines.LastLine, 0);
}

// Files of several megabytes are read while their pages are given back: every kind loads the
// whole text, line for line, whatever lines cross the places where pages are given back, and
// each line keeps no spare room (UTF-8 decoding reserves twice the line).
TEST_F(FilesTest, LargeFilesLoadWholeInEveryKindWithLinesSizedToContent) {
  Settings s;
  // Room for all 3000 lines without growing.
  s.MaxLines = 8192;
  s.MaxLineLen = 1024;
  Start(s);
  std::vector<std::string> lines;
  for (int n = 0; n < 3000; ++n) {
    std::string line;
    // Lines run from 700 to 999 characters, all under the 1024 limit, so none is broken. Every
    // ninth character is a space and the rest are bytes 0x80 to 0xAF.
    for (int i = 0; i < 700 + n % 300; ++i) line += (i + n) % 9 == 8 ? ' ' : static_cast<char>(0x80 + (i * 7 + n) % 48);
    // The line never ends in a space, which loading could drop.
    line.back() = 'z';
    lines.push_back(line);
  }
  // The UTF-8 text starts with its signature and the UTF-16 text with its little-endian signature.
  std::string dos, lfOnly, utf8 = "\xEF\xBB\xBF", utf16 = "\xFF\xFE";
  for (const std::string& line : lines) {
    dos += line + "\r\n";
    lfOnly += line + "\n";
    utf8 += UnicodeConvert(line, kEncodeUtf8) + "\r\n";
    // CR LF as 16-bit units is four bytes with zeros, hence the explicit length.
    utf16 += UnicodeConvert(line, kEncodeUtf16) + std::string("\r\0\n\0", 4);
  }
  struct Case {
    const char* name;
    // Refers to the strings above, which outlive the loop, so the megabytes are not copied per
    // case.
    const std::string& bytes;
    Cmd command;
    std::optional<bool> utf8;
  };
  for (const Case& c : {Case{"dos.txt", dos, Cmd::LoadAsIs, kUnset}, Case{"lf.txt", lfOnly, Cmd::LoadAsIs, kUnset},
                        Case{"utf8.txt", utf8, Cmd::LoadUnicode, true},
                        Case{"utf16.txt", utf16, Cmd::LoadUnicode, false}}) {
    // Each file spans more than two pieces, so reading crosses piece boundaries at least twice.
    ASSERT_GT(c.bytes.size(), 2 * FileReader::kPieceSize) << c.name;
    WriteAll(Path(c.name), c.bytes);
    ui.fileAnswers.push_back(Chosen(Path(c.name)));
    // Only the Unicode cases set utf8, so only they queue an options answer; LoadAsIs asks none.
    if (c.utf8) ui.optionsAnswers.push_back(Accept(c.utf8, kUnset, kUnset, kUnset, kUnset));
    ui.messages.clear();
    Press(c.command);
    EXPECT_TRUE(ui.messages.empty()) << c.name;
    ASSERT_EQ(Text(), lines) << c.name;
    // Spare room is capacity minus size, and the largest over all lines must stay at or below 16
    // bytes.
    size_t spare = 0;
    for (int n = 1; n <= editor.Lines.LastLine; ++n)
      spare = std::max(spare, editor.Lines.Content(n).capacity() - editor.Lines.Content(n).size());
    EXPECT_LE(spare, 16u) << c.name;
  }
}

TEST_F(FilesTest, TooManyLinesAreCutWithMessage) {
  Settings s;
  // Below the line count of the file, to show the text grows past this setting.
  s.MaxLines = 4096;
  Start(s);
  // Up to 32760 lines the text grows to hold the file; beyond, the rest is cut and counted.
  std::string bytes;
  for (int i = 0; i < 33000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  WriteAll(Path("big.txt"), bytes);
  ui.fileAnswers.push_back(Chosen(Path("big.txt")));
  Press(Cmd::LoadAsIs);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Файл обрезан: не загружено строк: 240. Текст вмещает не больше "
                                                     "32760 строк (настройка «Число строк»)"});
  EXPECT_EQ(editor.Lines.LastLine, 32760);
  EXPECT_EQ(editor.Lines.Content(32760), "line 32759");
  EXPECT_TRUE(editor.state.Modified);
  // Growing the text leaves the setting itself unchanged.
  EXPECT_EQ(editor.settings.MaxLines, 4096);
}

TEST_F(FilesTest, MissingFileFolderOrDeviceLeavesTheText) {
  Start();
  SetText({"keep me"});
  struct Case {
    std::string path;
    const char* message;
  };
  // A folder named "sub" is then chosen as if it were a file.
  QDir(QString::fromStdString(folder)).mkdir("sub");
  for (const Case& c : {Case{Path("missing.txt"), "Файл не найден!"}, Case{Path("sub"), "Ошибка доступа"},
                        Case{"/dev/zero", "Ошибка доступа"}}) {
    ui.messages.clear();
    // SetText left the text modified, so a save question comes first. That is message 0; the load
    // error is message 1.
    ui.answers.push_back(MsgAnswer::No);  // do not save the changes
    ui.fileAnswers.push_back(Chosen(c.path));
    Press(Cmd::LoadAsIs);
    ASSERT_EQ(ui.messages.size(), 2u) << c.path;
    EXPECT_EQ(ui.messages[1].text, c.message) << c.path;
    EXPECT_EQ(Text(), std::vector<std::string>{"keep me"});
  }
}

TEST_F(FilesTest, CancelledDialogChangesNothing) {
  Start();
  SetText({"text"});
  ui.answers.push_back(MsgAnswer::No);
  // An empty path answers the file dialog with Cancel.
  ui.fileAnswers.push_back(Chosen(""));
  Press(Cmd::LoadAsIs);
  EXPECT_EQ(Text(), std::vector<std::string>{"text"});
  // Answering No to the save question does not clear Modified.
  EXPECT_TRUE(editor.state.Modified);
}

// --- Saving -------------------------------------------------------------------------------

TEST_F(FilesTest, SaveAsIsWritesLinesAndKeepsBackup) {
  Start();
  SetText({"first", "", "third"});
  editor.Lines.WriteLine(200, "");
  ui.fileAnswers.push_back(Chosen(Path("a.txt")));
  Press(Cmd::SaveAsIs);
  // Every line, the last included, ends in CR LF.
  EXPECT_EQ(ReadAll(Path("a.txt")), "first\r\n\r\nthird\r\n");
  EXPECT_FALSE(editor.state.Modified);
  EXPECT_EQ(editor.screen.Title, "KALDOR - 'a.txt'");
  // The saved path becomes entry 1 of the recent-files list.
  EXPECT_EQ(lists::State(editor).RecentFiles[1].Name, Path("a.txt"));
  SetText({"second version"});
  ui.fileAnswers.push_back(Chosen(Path("a.txt")));
  Press(Cmd::SaveAsIs);
  EXPECT_EQ(ReadAll(Path("a.txt")), "second version\r\n");
  // Saving over an existing file first keeps its old contents under the same base name with .bak.
  EXPECT_EQ(ReadAll(Path("a.bak")), "first\r\n\r\nthird\r\n");
  ASSERT_EQ(ui.fileDialogs.size(), 2u);
  // The second dialog offers the document's current name.
  EXPECT_EQ(ui.fileDialogs[1].request.DialogFileName, "a.txt");
  EXPECT_EQ(ui.fileDialogs[1].request.DialogTitle, "Записать файл");
}

TEST_F(FilesTest, SaveRecomputesLastLineAndWidth) {
  Start();
  SetText({"abc", "abcdefgh", "x"});
  for (int n = 4; n <= 104; ++n) editor.Lines.WriteLine(n, "");
  editor.Lines.LastLine = 104;
  ui.fileAnswers.push_back(Chosen(Path("b.txt")));
  Press(Cmd::SaveAsIs);
  // Saving drops the trailing blank lines: LastLine returns to 3, and the width is 8, the length
  // of "abcdefgh".
  EXPECT_EQ(editor.Lines.LastLine, 3);
  EXPECT_EQ(files::State(editor).MaxTextWidth, 8);
}

TEST_F(FilesTest, SavingABakFileReplacesItSafely) {
  Start();
  WriteAll(Path("old.bak"), "previous\r\n");
  SetText({"new"});
  // Here the file and its backup would share the name old.bak.
  editor.state.DocumentPath = Path("old.bak");  // the document's own file: saved without a question
  ui.fileAnswers.push_back(Chosen(Path("old.bak")));
  Press(Cmd::SaveAsIs);
  EXPECT_EQ(ReadAll(Path("old.bak")), "new\r\n");
}

TEST_F(FilesTest, ReadOnlyBackupIsReplaced) {
  Start();
  WriteAll(Path("r.txt"), "one\r\n");
  WriteAll(Path("r.bak"), "zero\r\n");
  // Read-only only for the owner; on POSIX, removing a file depends on its folder's permissions,
  // not the file's own.
  QFile::setPermissions(QString::fromStdString(Path("r.bak")), QFileDevice::ReadOwner);
  SetText({"two"});
  editor.state.DocumentPath = Path("r.txt");  // the document's own file: saved without a question
  ui.fileAnswers.push_back(Chosen(Path("r.txt")));
  Press(Cmd::SaveAsIs);
  EXPECT_EQ(ReadAll(Path("r.txt")), "two\r\n");
  EXPECT_EQ(ReadAll(Path("r.bak")), "one\r\n");
}

TEST_F(FilesTest, BackupThatCannotBeRemovedStopsTheSave) {
  Start();
  WriteAll(Path("c.txt"), "old\r\n");
  // A non-empty folder named c.bak cannot be removed as a backup, so the save stops before
  // touching c.txt.
  QDir(QString::fromStdString(folder)).mkpath("c.bak/inside");
  SetText({"new"});
  editor.state.DocumentPath = Path("c.txt");  // the document's own file: saved without a question
  ui.fileAnswers.push_back(Chosen(Path("c.txt")));
  Press(Cmd::SaveAsIs);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Файл используется другой программой"});
  EXPECT_EQ(ReadAll(Path("c.txt")), "old\r\n");
  EXPECT_TRUE(editor.state.Modified);
}

TEST_F(FilesTest, UnwritableFolderLeavesEverythingAndReports) {
  Start();
  SetText({"text"});
  // /proc does not accept new files, so creating this one fails.
  ui.fileAnswers.push_back(Chosen("/proc/kaldor-cannot-write.txt"));
  Press(Cmd::SaveAsIs);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Ошибка доступа"});
  EXPECT_TRUE(editor.state.Modified);
  // The title keeps the unsaved name, since the failed save gives the document no file.
  EXPECT_EQ(editor.state.TitleName, "Новый файл");
  EXPECT_EQ(editor.screen.Title, "KALDOR - *'Новый файл'");
}

TEST_F(FilesTest, WriteFailureMidwayKeepsThePreviousFile) {
  Start();
  const std::string previous = "previous text\r\n";
  WriteAll(Path("full.txt"), previous);
  // 2000 lines of 70 characters plus CR LF come to 144000 bytes, far past the 4096-byte limit
  // below.
  std::vector<std::string> lines(2000, std::string(70, 'x'));
  SetText(lines);
  // A file-size limit makes the write fail part of the way, as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  editor.state.DocumentPath = Path("full.txt");  // the document's own file: saved without a question
  ui.fileAnswers.push_back(Chosen(Path("full.txt")));
  Press(Cmd::SaveAsIs);
  // The limit is restored straight after the save, before anything else writes.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(ReadAll(Path("full.txt")), previous);
  EXPECT_TRUE(editor.state.Modified);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Ошибка доступа"});
  // Exactly one file, so no partial or backup file is left beside full.txt.
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files).size(), 1);  // no leftovers
}

TEST_F(FilesTest, SaveWithVariantsCompressesSpacesAndRoundTrips) {
  Start();
  SetText({"ab     cd", "a  b", "x"});
  ui.fileAnswers.push_back(Chosen(Path("t.txt")));
  // Recode, paragraphs and current tabs are all off, so step 5 applies. In "ab     cd" the tab
  // replaces the spaces at columns 2 to 4 and two spaces remain. "a  b" gets no tab, since the
  // next stop at 5 lies past b.
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, false, false, false));
  Press(Cmd::SaveVariants);
  EXPECT_EQ(ReadAll(Path("t.txt")), "ab\t  cd\r\na  b\r\nx\r\n");
  ui.fileAnswers.push_back(Chosen(Path("t.txt")));
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, kUnset, kUnset, false));
  // Loading with step 5 expands the tab back to the same spaces.
  Press(Cmd::LoadVariants);
  EXPECT_EQ(Text(), (std::vector<std::string>{"ab     cd", "a  b", "x"}));
}

TEST_F(FilesTest, SaveParagraphsAsLines) {
  Start();
  // A line starting with spaces begins a paragraph and the next line continues it. The blank line
  // separates paragraphs.
  SetText({"   First line", "continued", "", "  Second"});
  ui.fileAnswers.push_back(Chosen(Path("p.txt")));
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, false, true, kUnset));
  Press(Cmd::SaveVariants);
  // Each paragraph is written as one line joined by a space, with its indent turned into a tab.
  EXPECT_EQ(ReadAll(Path("p.txt")), "\tFirst line continued\r\n\r\n\tSecond\r\n");
}

TEST_F(FilesTest, EmptyTextInEachKind) {
  Start();
  editor.state.Modified = true;
  ui.fileAnswers.push_back(Chosen(Path("e1.txt")));
  Press(Cmd::SaveAsIs);
  // An empty text gives an empty file when saved as is, a single CR LF in paragraph mode, and only
  // the signature in UTF-16 with signature on.
  EXPECT_EQ(ReadAll(Path("e1.txt")), "");
  ui.fileAnswers.push_back(Chosen(Path("e2.txt")));
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, kUnset, true, kUnset));
  Press(Cmd::SaveVariants);
  EXPECT_EQ(ReadAll(Path("e2.txt")), "\r\n");
  ui.fileAnswers.push_back(Chosen(Path("e3.txt")));
  ui.optionsAnswers.push_back(Accept(false, true, kUnset, kUnset, kUnset));
  Press(Cmd::SaveUnicode);
  EXPECT_EQ(ReadAll(Path("e3.txt")), "\xFF\xFE");
}

TEST_F(FilesTest, BoxCharactersSurviveRecodingSave) {
  Start();
  SetText({"\xDA\xC4\xBF"});  // ┌─┐
  ui.fileAnswers.push_back(Chosen(Path("box.txt")));
  ui.optionsAnswers.push_back(Accept(kUnset, kUnset, true, false, kUnset));
  Press(Cmd::SaveVariants);
  // Recoding changes every byte in the file, while the text in the editor keeps its own bytes.
  EXPECT_EQ(ReadAll(Path("box.txt")), "\xAA\x94\x8F\r\n");
  EXPECT_EQ(Text(), std::vector<std::string>{"\xDA\xC4\xBF"});
}

TEST_F(FilesTest, RoundTripsOfEveryKind) {
  Start();
  std::string all;
  // Every byte from 32 to 255, 224 in all, cut into lines of 70, 70, 70 and 14.
  for (int c = 32; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::vector<std::string> text = {"Привет", all.substr(0, 70), all.substr(70, 70), all.substr(140, 70),
                                         all.substr(210)};
  struct Case {
    Cmd save, load;
    std::optional<ScriptedUi::OptionsAnswer> options;
  };
  const auto utf16 = Accept(false, true, kUnset, kUnset, kUnset);
  const auto plain = Accept(kUnset, kUnset, true, false, false);
  for (const Case& c : {Case{Cmd::SaveAsIs, Cmd::LoadAsIs, std::nullopt}, Case{Cmd::SaveUnicode, Cmd::LoadUnicode, utf16},
                        Case{Cmd::SaveVariants, Cmd::LoadVariants, plain}}) {
    std::vector<std::string> expected;
    for (const auto& line : text) {
      std::string s = line;
      // Code 255 is a space in Unicode files; as the last character it then falls away.
      if (c.save == Cmd::SaveUnicode) std::replace(s.begin(), s.end(), '\xFF', ' ');
      // Trailing spaces fall away on every round trip, so they are trimmed from the expected lines
      // too.
      expected.emplace_back(RTrim(s));
    }
    SetText(text);
    ui.fileAnswers.push_back(Chosen(Path("rt.txt")));
    if (c.options) ui.optionsAnswers.push_back(*c.options);
    Press(c.save);
    ui.fileAnswers.push_back(Chosen(Path("rt.txt")));
    if (c.options) ui.optionsAnswers.push_back(*c.options);
    Press(c.load);
    // CodeOf names the save command in any failure message.
    EXPECT_EQ(Text(), expected) << CodeOf(c.save);
  }
}

// --- Pictures -----------------------------------------------------------------------------

TEST_F(FilesTest, PictureExportAsksAndWritesWithoutTouchingTheDocument) {
  Start();
  SetText({"A", "", "abc"});
  const std::string title = editor.screen.Title;
  // The Yes answers the confirmation shown before the file dialog.
  ui.answers.push_back(MsgAnswer::Yes);
  ui.fileAnswers.push_back(Chosen(Path("p.pcx")));
  MenuClick(editor, "mnuSAVEPCX");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Вы уверены?"});
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  // The picture dialog offers "*.pcx" as the name.
  EXPECT_EQ(ui.fileDialogs[0].request.DialogFileName, "*.pcx");
  const std::string picture = ReadAll(Path("p.pcx"));
  ASSERT_GE(picture.size(), 128u);
  EXPECT_EQ(static_cast<unsigned char>(picture[8]), 23);   // Xmax = 8 * 3 - 1
  EXPECT_EQ(static_cast<unsigned char>(picture[10]), 47);  // Ymax = 16 * 3 - 1
  EXPECT_EQ(static_cast<unsigned char>(picture[66]), 3);
  // The export leaves the document's modified state, path and title as they were, and makes no
  // backup.
  EXPECT_TRUE(editor.state.Modified);
  EXPECT_TRUE(editor.state.DocumentPath.empty());
  EXPECT_EQ(editor.screen.Title, title);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("p.bak"))));
  // No answers Yes: nothing is written.
  ui.messages.clear();
  // Answering No ends the export before any file dialog, so the count stays at one.
  ui.answers.push_back(MsgAnswer::No);
  MenuClick(editor, "mnuSAVEPCX");
  EXPECT_EQ(ui.fileDialogs.size(), 1u);
}

TEST_F(FilesTest, PictureDialogOffersPcxAndPngAndTheNameDecides) {
  Start();
  SetText(std::vector<std::string>(2100, "x"));
  ui.answers.push_back(MsgAnswer::Yes);
  ui.fileAnswers.push_back(Chosen(Path("p.png")));
  MenuClick(editor, "mnuSAVEPCX");
  ASSERT_EQ(ui.fileDialogs.size(), 1u);
  EXPECT_EQ(ui.fileDialogs[0].request.FilterPatterns, (std::vector<std::string>{"*.pcx", "*.png"}));
  EXPECT_EQ(ui.fileDialogs[0].request.FilterNames,
            (std::vector<std::string>{"Рисунок PCX (.pcx)", "Рисунок PNG (.png)"}));
  const std::string picture = ReadAll(Path("p.png"));
  ASSERT_GE(picture.size(), 24u);
  EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  // One picture of all 2100 lines: the height is 16 * 2100.
  EXPECT_EQ(picture.substr(20, 4), std::string("\x00\x00\x83\x40", 4));
  // A PNG is not split into several files the way a PCX is.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("p_2.png"))));
  EXPECT_TRUE(editor.state.DocumentPath.empty());
}

TEST_F(FilesTest, PngIntoAnUnwritablePlaceReports) {
  Start();
  SetText({"x"});
  ui.answers.push_back(MsgAnswer::Yes);
  ui.fileAnswers.push_back(Chosen("/proc/kaldor-no.png"));
  MenuClick(editor, "mnuSAVEPCX");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Вы уверены?", "Ошибка доступа"}));
}

TEST_F(FilesTest, LongTextsBecomeSeveralPictures) {
  Start();
  std::vector<std::string> lines(2100, "x");
  SetText(lines);
  ui.answers.push_back(MsgAnswer::Yes);
  ui.fileAnswers.push_back(Chosen(Path("long.pcx")));
  MenuClick(editor, "mnuSAVEPCX");
  const std::string first = ReadAll(Path("long.pcx"));
  const std::string second = ReadAll(Path("long_2.pcx"));
  ASSERT_GE(first.size(), 128u);
  ASSERT_GE(second.size(), 128u);
  // The PCX bottom row is stored little-endian at bytes 10 and 11. 2100 lines are split into 2048
  // and 52, and the second file gets "_2" before its extension.
  EXPECT_EQ((static_cast<unsigned char>(first[11]) << 8) | static_cast<unsigned char>(first[10]), 16 * 2048 - 1);
  EXPECT_EQ((static_cast<unsigned char>(second[11]) << 8) | static_cast<unsigned char>(second[10]), 16 * 52 - 1);
}

TEST_F(FilesTest, PictureIntoAnUnwritablePlaceReports) {
  Start();
  SetText({"x"});
  ui.answers.push_back(MsgAnswer::Yes);
  ui.fileAnswers.push_back(Chosen("/proc/kaldor-no.pcx"));
  MenuClick(editor, "mnuSAVEPCX");
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Вы уверены?", "Ошибка доступа"}));
}

// --- Encrypted files ----------------------------------------------------------------------

TEST(EncryptedFormat, CipherIsItsOwnInverseAndHeaderRoundTrips) {
  // A password that includes a byte above 127.
  const std::string password = "ab\xE0" "d";
  std::string record = "Some line\r";
  const std::string original = record;
  // Applying the cipher twice with the same password and byte restores the record.
  CipherRecord(record, password, 0x5A);
  EXPECT_NE(record, original);
  CipherRecord(record, password, 0x5A);
  EXPECT_EQ(record, original);

  // The random number passed in is stored in the header and read back by the parse.
  const std::string file = EncryptLines({"x"}, password, 0.25);
  EncryptedHeader header;
  ASSERT_TRUE(ParseEncryptedHeader(file, header));
  EXPECT_FALSE(header.olderForm);
  EXPECT_EQ(header.random, 0.25);
  EXPECT_TRUE(PasswordMatches(header, password));
  EXPECT_FALSE(PasswordMatches(header, "abcd"));
  EXPECT_EQ(file.substr(0, 8), "\x0B" "KALDOR" "\x0C");
  // The first four password bytes are packed little-endian: 'A', 0x41, lands in the lowest byte.
  EXPECT_EQ(PasswordNumber("ABCD"), 0x44434241u);
}

TEST_F(FilesTest, EncryptedSaveAndLoadRoundTrip) {
  Start();
  SetText({"Secret line   ", "", "  \xC4\xC4 box", "Привет"});
  ui.fileAnswers.push_back(Chosen(Path("s.kd!")));
  // Each encrypted save asks for the password twice.
  ui.passwords = {"pw12", "pw12"};  // asked twice
  Press(Cmd::SaveEncrypted);
  EXPECT_FALSE(editor.state.Modified);
  const std::string first = ReadAll(Path("s.kd!"));
  // The plain text does not appear anywhere in the file.
  EXPECT_EQ(first.find("Secret"), std::string::npos);
  // The same text and password give a different file each time, from byte 8 on.
  editor.state.Modified = true;
  ui.fileAnswers.push_back(Chosen(Path("s2.kd!")));
  ui.passwords = {"pw12", "pw12"};
  Press(Cmd::SaveEncrypted);
  const std::string second = ReadAll(Path("s2.kd!"));
  // The first eight bytes are the same for both files; only what follows depends on the random
  // number.
  EXPECT_EQ(first.substr(0, 8), second.substr(0, 8));
  EXPECT_NE(first.substr(8), second.substr(8));

  editor.Lines.BlankAll();
  ui.fileAnswers.push_back(Chosen(Path("s.kd!")));
  ui.passwords = {"nope", "pw12"};  // a wrong password first, then the right one
  ui.messages.clear();
  Press(Cmd::LoadEncrypted);
  // The prompt counter is never reset in this test: two prompts for each of the two saves plus two
  // for this load make 6.
  EXPECT_EQ(ui.passwordPrompts, 6);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Неверный пароль. Осталось попыток: 2"});
  // Trailing spaces are dropped from "Secret line" on the way through.
  EXPECT_EQ(Text(), (std::vector<std::string>{"Secret line", "", "  \xC4\xC4 box", "Привет"}));
  EXPECT_EQ(editor.state.TitleName, "s.kd!");
}

TEST_F(FilesTest, EncryptedBlankTextIsTheHeaderAlone) {
  Start();
  editor.state.Modified = true;
  ui.fileAnswers.push_back(Chosen(Path("blank.kd!")));
  ui.passwords = {"abcd", "abcd"};
  Press(Cmd::SaveEncrypted);
  // 8 mark bytes, a 4-byte check number and the 8-byte random number make the 20-byte header.
  EXPECT_EQ(ReadAll(Path("blank.kd!")).size(), 20u);
}

TEST_F(FilesTest, EscAtThePasswordWritesNothing) {
  Start();
  SetText({"text"});
  ui.fileAnswers.push_back(Chosen(Path("esc.kd!")));
  // An empty password stands for Esc.
  ui.passwords.push_back("");
  Press(Cmd::SaveEncrypted);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("esc.kd!"))));
  EXPECT_TRUE(editor.state.Modified);
}

TEST_F(FilesTest, ThirdWrongPasswordEndsTheProgram) {
  Start();
  WriteAll(Path("w.kd!"), EncryptLines({"hidden"}, "good", 0.5));
  ui.fileAnswers.push_back(Chosen(Path("w.kd!")));
  ui.passwords = {"bad1", "bad2", "bad3"};
  Press(Cmd::LoadEncrypted);
  // Three prompts, each wrong, lead to a single close request, and the text stays empty and
  // unmodified.
  EXPECT_EQ(ui.passwordPrompts, 3);
  EXPECT_EQ(ui.closeRequests, 1);
  EXPECT_EQ(editor.Lines.LastLine, 0);
  EXPECT_FALSE(editor.state.Modified);
}

TEST_F(FilesTest, OlderFormWithCrLfRecordsLoads) {
  Start();
  const double random = 0.75;
  // Builds the header by hand: the mark, then the check number, then the bytes of the double, each
  // little-endian.
  std::string file = "\x08" "KALDOR" "\x08";
  const std::uint32_t check = CheckNumber(random) ^ PasswordNumber("old!");
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<char>((check >> (8 * i)) & 0xFF));
  std::uint64_t bits;
  std::memcpy(&bits, &random, sizeof bits);
  for (int i = 0; i < 8; ++i) file.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  for (std::string line : {"first", "second"}) {
    // The records in this form end in CR LF.
    std::string record = line + "\r\n";
    CipherRecord(record, "old!", FileByte(random));
    file += record;
  }
  WriteAll(Path("old.kd!"), file);
  ui.fileAnswers.push_back(Chosen(Path("old.kd!")));
  ui.passwords.push_back("old!");
  Press(Cmd::LoadEncrypted);
  EXPECT_EQ(Text(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(FilesTest, DamagedEncryptedFilesGiveBadFileMessage) {
  Start();
  std::string good = EncryptLines({"line one", "line two"}, "abcd", 0.3);
  struct Case {
    const char* name;
    std::string bytes;
    bool asksPassword;
  };
  // The intact 20-byte header followed by one 3000-byte record with no line end.
  std::string noLineEnd = good.substr(0, 20);
  std::string record = std::string(3000, 'z');
  CipherRecord(record, "abcd", FileByte(0.3));
  noLineEnd += record;
  // A wrong first mark byte, a file cut to 12 bytes, and a changed mark letter are all rejected
  // before any password prompt. The record without a line end is rejected only after the password.
  for (const Case& c : {Case{"h1.kd!", "\x09KALDOR\x0C" + good.substr(8), false}, Case{"h2.kd!", good.substr(0, 12), false},
                        Case{"h3.kd!", "\x0BKALDOX\x0C" + good.substr(8), false}, Case{"r.kd!", noLineEnd, true}}) {
    WriteAll(Path(c.name), c.bytes);
    ui.fileAnswers.push_back(Chosen(Path(c.name)));
    ui.passwords = {"abcd"};
    ui.messages.clear();
    // Reset for each case, so the count of 0 or 1 belongs to this load alone.
    ui.passwordPrompts = 0;
    Press(Cmd::LoadEncrypted);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Некорректный файл!"}) << c.name;
    EXPECT_EQ(ui.passwordPrompts, c.asksPassword ? 1 : 0) << c.name;
  }
}

TEST(EncryptedFormat, RandomDamageNeverCrashes) {
  // A fixed seed makes every round repeat exactly.
  std::mt19937 random(12345);
  const std::string good = EncryptLines({"alpha", "beta", std::string(300, 'g')}, "abcd", 0.6);
  for (int round = 0; round < 3000; ++round) {
    // A prefix of the good file, from empty to whole.
    std::string bytes = good.substr(0, random() % (good.size() + 1));
    // Up to five bytes overwritten at random places.
    for (int k = static_cast<int>(random() % 6); k > 0 && !bytes.empty(); --k) {
      bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    // Every third round also gets 40 random bytes appended.
    if (round % 3 == 0) {
      for (int k = 0; k < 40; ++k) bytes.push_back(static_cast<char>(random()));
    }
    EncryptedHeader header;
    // Rounds whose header fails to parse test only the parse.
    if (!ParseEncryptedHeader(bytes, header)) continue;
    int stored = 0;
    // The callback checks each line's length and returns false after 100000 lines, which stops the
    // decryption.
    DecryptRecords(bytes, header, "abcd", [&](std::string line) {
      EXPECT_LE(line.size(), kEncryptedRecordChunk);
      return ++stored < 100000;
    });
    (void)PasswordMatches(header, "abcd");
  }
}

}  // namespace
}  // namespace kaldor
