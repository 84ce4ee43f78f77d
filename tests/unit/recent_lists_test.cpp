// Recent files, the file group and bookmarks: the parameter format, the two list files, the
// recent list order, opening entries and group slots, and the group chooser.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "core/keys.h"
#include "files/files.h"
#include "files/files_state.h"
#include "lists/lists.h"
#include "script/scripted_ui.h"
#include "texts/menu_table.h"

namespace kaldor {
namespace {

namespace fs = std::filesystem;

// Tests the seven-character file parameter strings and the two list files the editor keeps in its
// folder: the recent list of up to 16 entries and the group file with slots 1 to 9. Each test
// writes files into a fresh temporary folder, starts an editor on it, and checks the lists, menus,
// messages and bytes written back. ListsTest's Start builds a new editor on every call, so a
// second call reads what the first editor saved, much as a restart would. Later tests open entries
// through menu clicks and Alt-digit keys, and drive the group chooser through answers queued in
// the scripted UI. Params only wraps MakeFileParams for the four values.
std::string Params(int kind, int options, int tab, int length) {
  return MakeFileParams(FileParamsValue{kind, options, tab, length});
}

// A fresh folder per test; the list files and the text files live in it.
class ListsTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the trailing XXXXXX of the pattern in place, which is why the string's own
  // buffer is passed; a null result stops the test before folder_ is set.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaldor-lists-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing when the folder cannot be removed.
    fs::remove_all(folder_, ec);
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string FilPath() const { return Path("kaldor.fil"); }
  std::string FixPath() const { return Path("kaldor.fix"); }

  void WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as raw bytes, so CR LF pairs and the high parameter characters compare
    // exactly.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A text file of n lines "line 1" ... "line n".
  std::string MakeText(const std::string& name, int n) const {
    std::string text;
    // Lines end in CR LF, like the lines of the list files.
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    WriteFile(Path(name), text);
    return Path(name);
  }

  // Starts a new editor on this folder (reading the list files there).
  Editor& Start(Settings settings = Settings{}) {
    // Each call replaces the UI and the editor and destroys the previous ones, so a reference
    // returned by an earlier Start must not be used after the next call.
    ui_ = std::make_unique<ScriptedUi>();
    editor_ = std::make_unique<Editor>(*ui_, Commands());
    StartHeadless(*editor_, settings, 80, 25, folder_.string(), "");
    return *editor_;
  }
  ScriptedUi& ui() { return *ui_; }

  // Collects the texts of every message the UI has shown, in the order they were shown.
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui_->messages) texts.push_back(m.text);
    return texts;
  }

  // The second argument is the modifier state: kAlt for Alt-digit keys and 0 for plain keys.
  void Key(int vk, int shift) { editor_->KeyDown(vk, shift); }

  fs::path folder_;
  std::unique_ptr<ScriptedUi> ui_;
  std::unique_ptr<Editor> editor_;
};

// --- FileParams --------------------------------------------------------------------------

TEST(FileParams, SevenCharactersForKindOptionsTabAndLength) {
  struct Case {
    FileParamsValue value;
    std::string bytes;
  };
  // Each string is the kind digit, then one character for the options, then one for the tab step,
  // then the line length as four zero-padded digits (75 becomes 0075); the rows move each field
  // across its range.
  const Case cases[] = {
      {{1, 0, 5, 75}, std::string("1C\x84") + "0075"},
      {{2, 0, 4, 32}, std::string("2C\x83") + "0032"},
      {{3, -1, 8, 1024}, std::string("3B\x87") + "1024"},
      {{3, -2, 32, 100}, std::string("3A\x9F") + "0100"},
      {{4, 7, 12, 999}, std::string("4J\x8B") + "0999"},
      {{4, 5, 6, 120}, std::string("4H\x85") + "0120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(MakeFileParams(c.value), c.bytes);
    // Filled with 9s, so a parse that left a field untouched would show up as a mismatch below.
    FileParamsValue back{9, 9, 9, 9};
    ASSERT_TRUE(ParseFileParams(c.bytes, back));
    EXPECT_EQ(back.LoadKind, c.value.LoadKind);
    EXPECT_EQ(back.FileOptions, c.value.FileOptions);
    EXPECT_EQ(back.TabStep, c.value.TabStep);
    EXPECT_EQ(back.MaxLineLen, c.value.MaxLineLen);
  }
}

TEST(FileParams, ValuesOutsideTheAllowedRangesAreRefused) {
  const std::string good = Params(1, 0, 5, 75);
  auto with = [&](size_t i, char c) {
    std::string s = good;
    s[i] = c;
    return s;
  };
  // The rows cover a string that is too short and one that is too long, each single field one step
  // outside its range, a tab character that is no tab code, line lengths 31 and 1025, digits
  // spoiled by a letter, a space or a sign, and the empty string.
  const std::string bad[] = {
      good.substr(0, 6),  good + "0",
      with(0, '0'),       with(0, '5'),   // kind 0 and 5
      with(1, '@'),       with(1, 'K'),   // options -3 and 8
      with(2, '\x82'),    with(2, '\xA0'),  // tab step 3 and 33
      with(2, 'x'),
      std::string("1C\x84") + "0031", std::string("1C\x84") + "1025",
      std::string("1C\x84") + "10a5", std::string("1C\x84") + " 075",
      std::string("1C\x84") + "-075", "",
  };
  for (const std::string& s : bad) {
    SCOPED_TRACE(s);
    FileParamsValue v;
    EXPECT_FALSE(ParseFileParams(s, v));
  }
}

TEST(FileParams, MadeParametersAlwaysReadBack) {
  // Whatever the settings hold, the list file must not become unreadable.
  FileParamsValue v;
  // MakeFileParams clamps each value into the range the parser accepts: kind 7 becomes 4, options
  // -5 become -2, tab 2 becomes 4 and length 5000 becomes 1024.
  EXPECT_TRUE(ParseFileParams(MakeFileParams({7, -5, 2, 5000}), v));
  EXPECT_EQ(v.LoadKind, 4);
  EXPECT_EQ(v.FileOptions, -2);
  EXPECT_EQ(v.TabStep, 4);
  EXPECT_EQ(v.MaxLineLen, 1024);
}

TEST_F(ListsTest, CurrentParametersComeFromOptionsTabStepAndLineLength) {
  Editor& e = Start();
  files::State(e).FileOptions = FileOptionsValue::FromCode(5);
  e.settings.TabStep = 7.6;
  e.settings.MaxLineLen = 120;
  // The tab step 7.6 comes out as the character for tab step 8, the same one as in the 1024 row of
  // the first test; options code 5 gives the same letter as options 5 there.
  EXPECT_EQ(MakeFileParams(files::CurrentFileParams(e, 4)), std::string("4H\x87") + "0120");
  files::State(e).FileOptions = FileOptionsValue::FromCode(-2);
  e.settings.TabStep = 4;
  e.settings.MaxLineLen = 32;
  EXPECT_EQ(MakeFileParams(files::CurrentFileParams(e, 3)), std::string("3A\x83") + "0032");
}

// --- List files --------------------------------------------------------------------------

TEST_F(ListsTest, WrittenListsReadBackIdentically) {
  Editor& e = Start();
  const std::vector<std::string> names = {
      Path("a.txt"), Path("with space, and comma.txt"), Path("Письмо.txt"), Path("b.kd!")};
  // Sixteen entries cycle through four names with spaces, commas and Cyrillic, each numbered, and
  // their parameters cover kinds 1 to 4, options -2 to 7, tabs 5 to 20 and lengths 92 to 992, all
  // of them valid.
  for (int i = 1; i <= 16; ++i) {
    lists::State(e).RecentFiles[i] = {names[(i - 1) % names.size()] + std::to_string(i),
                              Params(1 + i % 4, i % 10 - 2, 4 + i, 32 + 60 * i)};
  }
  lists::State(e).RecentCount = 16;
  lists::State(e).GroupFiles[2] = {Path("two.txt"), Params(3, -1, 8, 200)};
  lists::State(e).GroupFiles[5] = {Path("Пять, пять.txt"), Params(4, 7, 32, 1024)};
  lists::State(e).GroupFiles[9] = {Path("nine.kd!"), Params(2, 0, 5, 75)};
  lists::SaveLists(e);
  // Copied here because the next Start destroys the editor that e refers to.
  const FileLists written = lists::State(e);

  Editor& again = Start();
  // No message means that every line was read as valid.
  EXPECT_TRUE(ui().messages.empty());
  ASSERT_EQ(lists::State(again).RecentCount, 16);
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(lists::State(again).RecentFiles[i].Name, written.RecentFiles[i].Name) << i;
    EXPECT_EQ(lists::State(again).RecentFiles[i].Params, written.RecentFiles[i].Params) << i;
  }
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(lists::State(again).GroupFiles[k].Name, written.GroupFiles[k].Name) << k;
    EXPECT_EQ(lists::State(again).GroupFiles[k].Params, written.GroupFiles[k].Params) << k;
  }
  // The recent menu shows the entries.
  EXPECT_EQ(ui().menus[RecentItemName(3)].caption, written.RecentFiles[3].Name);
  // The enabled item 16 shows that the menu covers the whole list.
  EXPECT_FALSE(ui().IsMenuDisabled(RecentItemName(16)));
}

TEST_F(ListsTest, ListFileLinesAreQuotedCommaSeparatedWithCrLf) {
  Editor& e = Start();
  lists::State(e).RecentFiles[1] = {"C:\\TEXT\\A.TXT", Params(1, 0, 5, 75)};
  lists::State(e).RecentFiles[2] = {"", ""};  // a new text: no line
  lists::State(e).RecentFiles[3] = {"/home/b.txt", Params(3, -1, 8, 1024)};
  lists::State(e).RecentCount = 3;
  lists::State(e).GroupFiles[7] = {"/home/g.txt", Params(4, 3, 32, 40)};
  lists::SaveLists(e);
  // Entry 2 has no line. Slot 7 is the only line in the group file, and it starts with its slot
  // number, which recent lines do not have.
  EXPECT_EQ(ReadFile(FilPath()), std::string("\"C:\\TEXT\\A.TXT\",\"1C\x84") + "0075\"\r\n" +
                                     "\"/home/b.txt\",\"3B\x87" + "1024\"\r\n");
  EXPECT_EQ(ReadFile(FixPath()), std::string("7,\"/home/g.txt\",\"4F\x9F") + "0040\"\r\n");
  // No temporary file is left beside them.
  int files = 0;
  // Counts every entry in the folder; exactly two means only the two list files remain.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST_F(ListsTest, EmptyListsLeaveTheOldFilesAlone) {
  WriteFile(FixPath(), "garbage that must survive");
  WriteFile(FilPath(), "also this");
  // Start would read (and delete) them: write the lists from an editor that never read them.
  ScriptedUi quiet;
  Editor e(quiet, Commands());
  e.Create(folder_.string(), "kaldor");
  // With every list empty, SaveLists leaves both existing files untouched, even ones holding
  // garbage.
  lists::SaveLists(e);
  EXPECT_EQ(ReadFile(FixPath()), "garbage that must survive");
  EXPECT_EQ(ReadFile(FilPath()), "also this");
}

TEST_F(ListsTest, AnEntryTheFileCouldNotHoldIsLeftOutInsteadOfSpoilingTheList) {
  Editor& e = Start();
  // A double quote cannot be held in the quoted field, and "/a" is shorter than the names the
  // reader accepts. Both are dropped when saving, since the reread below shows no message.
  lists::State(e).RecentFiles[1] = {Path("say \"hi\".txt"), Params(1, 0, 5, 75)};
  lists::State(e).RecentFiles[2] = {Path("kept.txt"), Params(1, 0, 5, 75)};
  lists::State(e).RecentFiles[3] = {"/a", Params(1, 0, 5, 75)};
  lists::State(e).RecentCount = 3;
  lists::State(e).GroupFiles[1] = {Path("q\"uote.txt"), Params(1, 0, 5, 75)};
  lists::State(e).GroupFiles[4] = {Path("g.txt"), Params(1, 0, 5, 75)};
  lists::SaveLists(e);
  Editor& again = Start();
  EXPECT_TRUE(ui().messages.empty());
  // Only kept.txt survives, and slot 1 of the group loses its quoted name while slot 4 keeps its
  // own.
  ASSERT_EQ(lists::State(again).RecentCount, 1);
  EXPECT_EQ(lists::State(again).RecentFiles[1].Name, Path("kept.txt"));
  EXPECT_EQ(lists::State(again).GroupFiles[1].Name, "");
  EXPECT_EQ(lists::State(again).GroupFiles[4].Name, Path("g.txt"));
}

TEST_F(ListsTest, SeventeenLinesLoadAsSixteenEntries) {
  std::string text;
  for (int i = 1; i <= 17; ++i)
    text += "\"/texts/file" + std::to_string(i) + ".txt\",\"" + Params(1, 0, 5, 75) + "\"\r\n";
  // The seventeenth line is ignored without a message, and the file is neither deleted nor
  // reported.
  WriteFile(FilPath(), text);
  Editor& e = Start();
  EXPECT_TRUE(ui().messages.empty());
  ASSERT_EQ(lists::State(e).RecentCount, 16);
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, "/texts/file1.txt");
  EXPECT_EQ(lists::State(e).RecentFiles[16].Name, "/texts/file16.txt");
  EXPECT_TRUE(fs::exists(FilPath()));
  EXPECT_EQ(ui().menus[RecentItemName(16)].caption, "/texts/file16.txt");
}

// A damaged entry is reported once and skipped; the entries around it stay, and the file is
// written again without it (an overlong line ends the reading: what follows it is lost).
TEST_F(ListsTest, ADamagedRecentEntryIsReportedAndSkipped) {
  const std::string good = "\"/texts/good.txt\",\"" + Params(1, 0, 5, 75) + "\"\r\n";
  const std::string bad[] = {
      "\"/texts/a.txt\",\"1C\x82" "0075\"",  // tab step 3
      "\"/texts/a.txt\",\"1C\x84" "1025\"",  // line length 1025
      "\"/texts/a.txt\",\"1C\x84" "075\"",   // 6 characters
      "\"/texts/a.txt\",\"0C\x84" "0075\"",  // kind 0
      "\"/texts/a.txt,\"1C\x84" "0075\"",    // quote missing
      "\"/texts/a.txt\",\"1C\x84" "0075",    // unterminated
      "\"abc\",\"1C\x84" "0075\"",           // name of 3 characters
      "\"/texts/a.txt\"",                    // no parameters
      "\"/texts/a.txt\",\"1C\x84" "0075\",\"x\"",  // a third field
      "2,\"/texts/a.txt\",\"1C\x84" "0075\"",      // a group line
      std::string("\x00\xff\x01\x80\x9f", 5),      // binary garbage
      std::string(200000, 'x'),                    // a huge line
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line.substr(0, 40));
    // Each file is a good line, the bad line, and the good line again.
    WriteFile(FilPath(), good + line + "\r\n" + good);
    Editor& e = Start();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Ошибка в списке файлов"});
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].icon, MsgIcon::Error);
    // The 200000-character row is the only one longer than 100000. It ends the reading, so the
    // second good line is lost and the rewritten file holds just one line.
    const bool overlong = line.size() > 100000;
    EXPECT_EQ(lists::State(e).RecentCount, overlong ? 1 : 2);
    EXPECT_EQ(lists::State(e).RecentFiles[1].Name, "/texts/good.txt");
    EXPECT_EQ(ReadFile(FilPath()), overlong ? good : good + good);
  }
}

// Entries written without quotes are entries of the comma-separated form too.
TEST_F(ListsTest, UnquotedRecentEntriesAreRead) {
  // The first line has no quotes at all; the second has spaces around a quoted name and unquoted
  // parameters.
  WriteFile(FilPath(), "/texts/a.txt,1C\x84" "0075\r\n \"/texts/b.txt\" , 1C\x84" "0075\r\n");
  Editor& e = Start();
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(lists::State(e).RecentCount, 2);
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, "/texts/a.txt");
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, "/texts/b.txt");
}

TEST_F(ListsTest, ABadGroupLineKeepsTheSlotsReadBeforeIt) {
  const std::string p = Params(1, 0, 5, 75);
  // Each row breaks one rule of a group line: slot range, slot format, field count, comma, line
  // length, or name length.
  const std::string bad[] = {
      "10,\"/texts/x.txt\",\"" + p + "\"",  // slot 10
      "0,\"/texts/x.txt\",\"" + p + "\"",   // slot 0
      "x,\"/texts/x.txt\",\"" + p + "\"",   // not a number
      "\"4\",\"/texts/x.txt\",\"" + p + "\"",  // quoted slot
      "\"/texts/x.txt\",\"" + p + "\"",     // a recent-list line
      "4,\"/texts/x.txt\",\"1C\x84" "0020\"",  // line length 20
      "4,\"/texts/x.txt\"\"" + p + "\"",    // comma missing
      std::string("4,\"\x01\x02\x03\",\"") + p + "\"",  // name too short
      std::string(100000, '"'),
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line.substr(0, 40));
    // The bad line comes after slots 3 and 1 and before slot 4, so slots 3 and 1 are kept and slot
    // 4 is never filled.
    WriteFile(FixPath(), "3,\"/texts/three.txt\",\"" + p + "\"\r\n1,\"/texts/one.txt\",\"" + p +
                             "\"\r\n" + line + "\r\n4,\"/texts/four.txt\",\"" + p + "\"\r\n");
    Editor& e = Start();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Ошибка в списке фиксированных"});
    // Unlike the recent list, a damaged group file is deleted rather than written again.
    EXPECT_FALSE(fs::exists(FixPath()));
    EXPECT_EQ(lists::State(e).GroupFiles[1].Name, "/texts/one.txt");
    EXPECT_EQ(lists::State(e).GroupFiles[3].Name, "/texts/three.txt");
    EXPECT_EQ(lists::State(e).GroupFiles[4].Name, "");
    // The chooser names the slots that were kept.
    EXPECT_EQ(lists::State(e).GroupItems[3], "3) /texts/three.txt");
    // When a group file has been read, an empty slot shows its digit, the parenthesis and a
    // trailing space.
    EXPECT_EQ(lists::State(e).GroupItems[4], "4) ");
  }
}

TEST_F(ListsTest, AGroupFileWithSlotsTwoAndFiveFillsOnlyThose) {
  // Every slot in this file shares one set of parameters, which slot 5 must keep unchanged.
  const std::string p = Params(3, -2, 6, 80);
  WriteFile(FixPath(), "2,\"/t/two.txt\",\"" + p + "\"\r\n5,\"/t/a longer name.txt\",\"" + p +
                           "\"\r\n");
  Editor& e = Start();
  EXPECT_TRUE(ui().messages.empty());
  for (int k = 1; k <= 9; ++k) {
    const bool filled = k == 2 || k == 5;
    EXPECT_EQ(lists::State(e).GroupFiles[k].Name.empty(), !filled) << k;
  }
  EXPECT_EQ(lists::State(e).GroupFiles[5].Params, p);
  const std::array<std::string, 10> items = {"  (отмена)", "1) ", "2) /t/two.txt", "3) ", "4) ",
                                             "5) /t/a longer name.txt", "6) ", "7) ", "8) ", "9) "};
  EXPECT_EQ(lists::State(e).GroupItems, items);
  // The width is 109 times the length of the longest item: "5) /t/a longer name.txt" is 23
  // characters.
  EXPECT_EQ(lists::State(e).GroupListWidth, 109 * 23);
  EXPECT_TRUE(fs::exists(FixPath()));
}

TEST_F(ListsTest, WithoutAGroupFileTheChooserShowsBareDigits) {
  Editor& e = Start();
  const std::array<std::string, 10> items = {"  (отмена)", "1)", "2)", "3)", "4)",
                                             "5)",         "6)", "7)", "8)", "9)"};
  EXPECT_EQ(lists::State(e).GroupItems, items);
  // With no names the width is 1090, 109 times ten, the length of the ten-character cancel item;
  // the empty slots show only the digit and parenthesis, with no space.
  EXPECT_EQ(lists::State(e).GroupListWidth, 1090);
}

TEST_F(ListsTest, BlankLinesAndLoneLineFeedsAreAccepted) {
  const std::string p = Params(1, 0, 5, 75);
  // The first line ends in a lone LF, a blank CR LF line follows, and the last line has spaces
  // around its fields and no line end at all.
  WriteFile(FilPath(), "\"/t/one.txt\",\"" + p + "\"\n\r\n  \"/t/two.txt\" , \"" + p + "\"");
  Editor& e = Start();
  EXPECT_TRUE(ui().messages.empty());
  ASSERT_EQ(lists::State(e).RecentCount, 2);
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, "/t/two.txt");
}

// The two readers on random and mutated list files: every outcome is either a clean read or
// the message and the file gone, never a crash.
TEST_F(ListsTest, RandomListFilesNeverBreakTheReaders) {
  // A fixed seed makes every round reproducible when a check fails.
  std::mt19937 rng(20240611);
  const std::string p = Params(2, 1, 9, 500);
  const std::string goodFil = "\"/t/one.txt\",\"" + p + "\"\r\n\"/t/two.txt\",\"" + p + "\"\r\n";
  const std::string goodFix = "1,\"/t/one.txt\",\"" + p + "\"\r\n7,\"/t/two.txt\",\"" + p + "\"\r\n";
  // Half of the mutated characters come from quotes, commas, line ends, digits, blanks and the
  // valid parameter string, so many mutants stay close to the valid form.
  const std::string alphabet = std::string("\"\",,,\r\n0123456789 \t") + p;
  auto randomBytes = [&](size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
  };
  auto mutate = [&](std::string s) {
    // One to four edits, each replacing, inserting or deleting one character; on an empty string
    // only insertion changes anything.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < edits; ++i) {
      const size_t at = s.empty() ? 0 : rng() % s.size();
      const char c = (rng() % 2) ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng());
      switch (rng() % 3) {
        case 0: if (!s.empty()) s[at] = c; break;
        case 1: s.insert(s.begin() + static_cast<long>(at), c); break;
        default: if (!s.empty()) s.erase(at, 1); break;
      }
    }
    return s;
  };
  ScriptedUi quiet;
  // Odd rounds test the group file and even rounds the recent file. Every third round writes up to
  // 299 random bytes instead of a mutated valid file.
  for (int round = 0; round < 600; ++round) {
    const bool group = round % 2 == 1;
    const std::string& good = group ? goodFix : goodFil;
    const std::string bytes = round % 3 == 0 ? randomBytes(rng() % 300) : mutate(good);
    const std::string path = group ? FixPath() : FilPath();
    WriteFile(path, bytes);
    quiet.messages.clear();
    // Built directly instead of through Start, so only the chosen reader runs on the file and its
    // messages land in quiet.
    Editor e(quiet, Commands());
    e.Create(folder_.string(), "kaldor");
    e.messages.Fill(kCyrillic);
    if (group) {
      lists::LoadGroupList(e);
    } else {
      lists::LoadRecentList(e);
    }
    SCOPED_TRACE(round);
    if (quiet.messages.empty()) {
      EXPECT_TRUE(fs::exists(path));
    } else {
      ASSERT_EQ(quiet.messages.size(), 1u);
      EXPECT_EQ(quiet.messages[0].text, group ? "Ошибка в списке фиксированных" : "Ошибка в списке файлов");
      // A damaged group file is deleted; a recent list keeps its valid entries, if any.
      EXPECT_EQ(fs::exists(path), !group && lists::State(e).RecentCount > 0);
    }
    FileParamsValue v;
    if (group) {
      for (int k = 1; k <= 9; ++k) {
        const ListEntry& entry = lists::State(e).GroupFiles[k];
        if (entry.Name.empty()) continue;
        // Any slot the reader kept has a name longer than three characters and parameters that
        // parse.
        EXPECT_GT(entry.Name.size(), 3u);
        EXPECT_TRUE(ParseFileParams(entry.Params, v));
      }
    } else {
      EXPECT_GE(lists::State(e).RecentCount, 0);
      EXPECT_LE(lists::State(e).RecentCount, 16);
      for (int i = 1; i <= lists::State(e).RecentCount; ++i)
        EXPECT_TRUE(ParseFileParams(lists::State(e).RecentFiles[i].Params, v));
    }
    // Whatever was read writes back and reads again without complaint.
    lists::SaveLists(e);
    quiet.messages.clear();
    // A second editor reads both files saved above; no message means SaveLists wrote only what the
    // readers accept.
    Editor back(quiet, Commands());
    back.Create(folder_.string(), "kaldor");
    back.messages.Fill(kCyrillic);
    lists::LoadRecentList(back);
    lists::LoadGroupList(back);
    EXPECT_TRUE(quiet.messages.empty());
    std::error_code ec;
    // Both files are removed so that the next round starts from an empty folder.
    fs::remove(FilPath(), ec);
    fs::remove(FixPath(), ec);
  }
}

// --- Recent list order ---------------------------------------------------------------------

TEST_F(ListsTest, AddingAnEntryAlreadyInTheListMovesItToTheTop) {
  Editor& e = Start();
  for (int i = 1; i <= 16; ++i) lists::State(e).RecentFiles[i] = {"/t/f" + std::to_string(i), Params(1, 0, 5, 75)};
  lists::State(e).RecentCount = 16;
  // AddRecentFile clears slot 1 for the caller: f5 is taken out, f1 to f4 move down to slots 2 to
  // 5, and slots 6 to 16 stay.
  lists::AddRecentFile(e, "/t/f5");
  EXPECT_EQ(lists::State(e).RecentCount, 16);
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, "");  // the caller fills it
  for (int i = 2; i <= 5; ++i) EXPECT_EQ(lists::State(e).RecentFiles[i].Name, "/t/f" + std::to_string(i - 1));
  for (int i = 6; i <= 16; ++i) EXPECT_EQ(lists::State(e).RecentFiles[i].Name, "/t/f" + std::to_string(i));

  // A new name with a full list: the last entry falls out.
  lists::State(e).RecentFiles[1] = {"/t/f5", Params(1, 0, 5, 75)};
  // Nothing matches /t/new, so everything moves down one slot, f16 drops off, f5 lands in slot 2
  // and f15 in slot 16.
  lists::AddRecentFile(e, "/t/new");
  EXPECT_EQ(lists::State(e).RecentCount, 16);
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, "/t/f5");
  EXPECT_EQ(lists::State(e).RecentFiles[16].Name, "/t/f15");

  // The entry already at the top stays there, nothing moves.
  lists::State(e).RecentFiles[1] = {"/t/new", Params(1, 0, 5, 75)};
  lists::AddRecentFile(e, "/t/new");
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, "/t/new");
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, "/t/f5");
}

TEST_F(ListsTest, LoadingFilesFillsTheRecentListAndItsMenu) {
  Editor& e = Start();
  const std::string a = MakeText("a.txt", 3), b = MakeText("b.txt", 2);
  e.settings.TabStep = 6;
  e.settings.MaxLineLen = 90;
  ASSERT_TRUE(files::LoadText(e, files::FileKind::AsIs, a));
  ASSERT_TRUE(files::LoadText(e, files::FileKind::AsIs, b));
  // Loading a again moves it back to the top instead of adding a third entry. Its parameters
  // record kind 1 for this AsIs load, options 0, and the tab step 6 and length 90 set above.
  ASSERT_TRUE(files::LoadText(e, files::FileKind::AsIs, a));
  ASSERT_EQ(lists::State(e).RecentCount, 2);
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, a);
  EXPECT_EQ(lists::State(e).RecentFiles[1].Params, Params(1, 0, 6, 90));
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, b);
  EXPECT_EQ(ui().menus[RecentItemName(1)].caption, a);
  EXPECT_EQ(ui().menus[RecentItemName(2)].caption, b);
  EXPECT_FALSE(ui().IsMenuDisabled(RecentItemName(2)));
}

// --- Opening entries -----------------------------------------------------------------------

TEST_F(ListsTest, ARecentEntryOpensWithItsOwnSettings) {
  Editor& e = Start();
  // One line of 39 characters, which fits the entry's line length of 40, so it loads as a single
  // line.
  WriteFile(Path("long.txt"), std::string(30, 'a') + " " + std::string(8, 'b') + "\r\n");
  lists::State(e).RecentFiles[1] = {Path("other.txt"), Params(1, 0, 5, 75)};
  lists::State(e).RecentFiles[2] = {Path("long.txt"), Params(1, 0, 8, 40)};
  lists::State(e).RecentCount = 2;
  // Set so the test can check that opening a recent entry leaves the current group slot alone.
  lists::State(e).GroupIndex = 4;
  MenuClick(e, RecentItemName(2));
  EXPECT_TRUE(ui().messages.empty());
  EXPECT_EQ(e.state.DocumentPath, Path("long.txt"));
  EXPECT_EQ(e.settings.MaxLineLen, 40);
  EXPECT_EQ(e.settings.TabStep, 8);
  EXPECT_EQ(e.Lines.LastLine, 1);
  EXPECT_EQ(e.Lines.Content(1), std::string(30, 'a') + " " + std::string(8, 'b'));
  EXPECT_EQ(lists::State(e).RecentFiles[1].Name, Path("long.txt"));
  EXPECT_EQ(lists::State(e).RecentFiles[2].Name, Path("other.txt"));
  EXPECT_EQ(lists::State(e).GroupIndex, 4);
}

TEST_F(ListsTest, AnEntryWhoseFileHasGoneRestoresTheSettings) {
  Settings s;
  s.MaxLineLen = 64;
  s.TabStep = 5;
  Editor& e = Start(s);
  files::State(e).FileOptions = FileOptionsValue::FromCode(0);
  // The entry's parameters differ from every current setting, so any value left behind by the
  // failed open would show.
  lists::State(e).RecentFiles[1] = {Path("gone.txt"), Params(3, -1, 12, 300)};
  lists::State(e).RecentCount = 1;
  MenuClick(e, RecentItemName(1));
  // After the failed open, the length, tab step and options are back at 64, 5 and 0.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Файл не найден!"});
  EXPECT_EQ(e.settings.MaxLineLen, 64);
  EXPECT_EQ(e.settings.TabStep, 5);
  EXPECT_EQ(files::State(e).FileOptions.Code(), 0);
  // An empty entry opens nothing at all.
  lists::State(e).RecentFiles[1] = {};
  MenuClick(e, RecentItemName(1));
  EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(ListsTest, OpeningAnEntryAsksToSaveChangesFirst) {
  Editor& e = Start();
  const std::string a = MakeText("a.txt", 2);
  lists::State(e).RecentFiles[1] = {a, Params(1, 0, 5, 75)};
  lists::State(e).RecentCount = 1;
  e.Lines.WriteLine(1, "edited");
  e.Lines.LastLine = 1;
  e.state.Modified = true;
  // Answering Cancel to the save question stops the open and leaves the edited text and the
  // modified flag as they were.
  ui().answers.push_back(MsgAnswer::Cancel);
  MenuClick(e, RecentItemName(1));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Записать изменения?"});
  EXPECT_EQ(e.Lines.Content(1), "edited");
  EXPECT_TRUE(e.state.Modified);
}

TEST_F(ListsTest, AGroupFileOpensAtTheLineItWasLeftOn) {
  Editor& e = Start();
  const std::string two = MakeText("two.txt", 400), three = MakeText("three.txt", 10);
  lists::State(e).GroupFiles[2] = {two, Params(1, 0, 5, 75)};
  lists::State(e).GroupFiles[3] = {three, Params(1, 0, 5, 75)};

  // Alt with a digit opens that group slot and makes it the current slot.
  Key(kVk0 + 2, kAlt);
  EXPECT_EQ(e.state.DocumentPath, two);
  EXPECT_EQ(lists::State(e).GroupIndex, 2);
  EXPECT_EQ(e.AbsLine(), 1);
  // To line 300, column 7.
  for (int i = 1; i < 300; ++i) Key(kVkDown, 0);
  for (int i = 1; i < 7; ++i) Key(kVkRight, 0);
  ASSERT_EQ(e.AbsLine(), 300);
  // Remembered so that the return to slot 2 can be checked to restore the scroll position too.
  const int top = e.state.TopOffset;

  Key(kVk0 + 3, kAlt);
  EXPECT_EQ(e.state.DocumentPath, three);
  EXPECT_EQ(lists::State(e).GroupIndex, 3);
  EXPECT_EQ(e.AbsLine(), 1);
  Key(kVkDown, 0);

  // Returning to slot 2 restores the line, the column and the top offset it was left at.
  Key(kVk0 + 2, kAlt);
  EXPECT_EQ(e.state.DocumentPath, two);
  EXPECT_EQ(e.AbsLine(), 300);
  EXPECT_EQ(e.AbsCol(), 7);
  EXPECT_EQ(e.state.TopOffset, top);
  EXPECT_EQ(e.screen.Status.File.find("two.txt") != std::string::npos, true);

  Key(kVk0 + 3, kAlt);
  EXPECT_EQ(e.AbsLine(), 2);

  // New file leaves the group after its text is gone, so slot 2 opens at the top next time.
  Key(kVk0 + 2, kAlt);
  ASSERT_EQ(e.AbsLine(), 300);
  Key(kVkF4, 0);
  EXPECT_EQ(lists::State(e).GroupIndex, 0);
  EXPECT_EQ(e.AbsLine(), 1);
  Key(kVkDown, 0);
  Key(kVk0 + 2, kAlt);
  EXPECT_EQ(e.state.DocumentPath, two);
  EXPECT_EQ(e.AbsLine(), 1);
  EXPECT_EQ(e.AbsCol(), 1);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ListsTest, AGroupPositionBeyondTheCurrentLimitsIsNotTaken) {
  Editor& e = Start();
  const std::string two = MakeText("two.txt", 5);
  lists::State(e).GroupFiles[2] = {two, Params(1, 0, 5, 40)};
  lists::State(e).GroupPositions[2] = {8190, 10, 30, 20};  // line 8200, column 50
  Key(kVk0 + 2, kAlt);
  // The line lies beyond MaxLines (8192), the column beyond the entry's line length 40.
  EXPECT_EQ(e.AbsLine(), 1);
  EXPECT_EQ(e.AbsCol(), 1);
}

TEST_F(ListsTest, AnEmptyGroupSlotOpensNothingButBecomesTheCurrentSlot) {
  Editor& e = Start();
  const std::string a = MakeText("a.txt", 3);
  ASSERT_TRUE(files::LoadText(e, files::FileKind::AsIs, a));
  // Slot 6 holds no file, so the loaded document stays open.
  Key(kVk0 + 6, kAlt);
  EXPECT_EQ(lists::State(e).GroupIndex, 6);
  EXPECT_EQ(e.state.DocumentPath, a);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ListsTest, AGroupSlotWhoseFileHasGoneRestoresTheSettings) {
  Editor& e = Start();
  lists::State(e).GroupFiles[1] = {Path("gone.txt"), Params(4, 3, 9, 333)};
  Key(kVk0 + 1, kAlt);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Файл не найден!"});
  // These are the default Settings values Start used, restored after the failed open.
  EXPECT_EQ(e.settings.MaxLineLen, 75);
  EXPECT_EQ(e.settings.TabStep, 5);
  EXPECT_EQ(files::State(e).FileOptions.Code(), 0);
  EXPECT_EQ(lists::State(e).GroupIndex, 1);
}

// --- The group chooser ---------------------------------------------------------------------

TEST_F(ListsTest, TheChooserPutsTheCurrentDocumentIntoAGroupSlot) {
  Editor& e = Start();
  const std::string doc = MakeText("current document.txt", 2);
  e.settings.TabStep = 9;
  ASSERT_TRUE(files::LoadText(e, files::FileKind::AsIs, doc));
  // The answer pairs the chosen item with whether it was picked by its digit key.
  struct Case {
    ScriptedUi::GroupAnswer answer;
    int groupIndex;  // afterwards
  };
  const Case cases[] = {
      {{4, false}, 4},  // Enter or a double click
      {{7, true}, 4},   // the digit key: the current slot stays
      {{0, false}, 4},  // the cancel item, Esc, focus lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.item);
    ui().groupAnswers.push_back(c.answer);
    const size_t shownBefore = ui().groupLists.size();
    // Alt with 0 shows the chooser and applies the queued answer.
    Key(kVk0, kAlt);
    ASSERT_EQ(ui().groupLists.size(), shownBefore + 1);
    EXPECT_EQ(ui().groupLists.back().items[0], "  (отмена)");
    // The chooser is recorded as shown with its timer stopped, and the UI's own timer is running
    // again after each call.
    EXPECT_FALSE(ui().groupLists.back().timerRunning);
    EXPECT_TRUE(ui().timerRunning);
    EXPECT_EQ(lists::State(e).GroupIndex, c.groupIndex);
  }
  // Both slots 4 and 7 got the document, so the digit key also stores it; it only leaves
  // GroupIndex unchanged.
  for (int k : {4, 7}) {
    EXPECT_EQ(lists::State(e).GroupFiles[k].Name, doc) << k;
    EXPECT_EQ(lists::State(e).GroupFiles[k].Params, Params(1, 0, 9, 75)) << k;
    EXPECT_EQ(lists::State(e).GroupItems[k], std::to_string(k) + ") " + doc) << k;
  }
  EXPECT_EQ(lists::State(e).GroupItems[1], "1)");
  // The width is 109 times the length of "k) " plus the path, the longest item.
  EXPECT_EQ(lists::State(e).GroupListWidth, 109 * static_cast<int>(3 + doc.size()));
  // The third call showed the renewed items.
  EXPECT_EQ(ui().groupLists.back().items[7], "7) " + doc);

  // The menu item does the same, and the group is written at exit.
  ui().groupAnswers.push_back({9, false});
  MenuClick(e, "mnuFIX");
  EXPECT_EQ(lists::State(e).GroupIndex, 9);
  // Ending the session writes the group file, with slots 4, 7 and 9 in slot order and each line
  // carrying the settings the document was loaded with.
  EndSession(e);
  EXPECT_EQ(ReadFile(FixPath()),
            "4,\"" + doc + "\",\"" + Params(1, 0, 9, 75) + "\"\r\n7,\"" + doc + "\",\"" +
                Params(1, 0, 9, 75) + "\"\r\n9,\"" + doc + "\",\"" + Params(1, 0, 9, 75) + "\"\r\n");
}

}  // namespace
}  // namespace kaldor
