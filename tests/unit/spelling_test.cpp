#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <sstream>

#include "core/dos866.h"
#include "settings/settings_dialog.h"
#include "settings/settings_file.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"
#include "spelling/words.h"
#include "script/script_runner.h"

namespace kaldor::spelling {
namespace {

std::string Dos(std::string_view utf8) { return DisplayUtf8ToDos(utf8); }

// The words FindWords takes from a line, as UTF-8.
std::vector<std::string> Words(std::string_view utf8Line) {
  const std::string line = Dos(utf8Line);
  std::vector<std::string> out;
  for (const WordSpan& w : FindWords(line))
    out.push_back(DosToDisplayUtf8(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length))));
  return out;
}

TEST(SpellingWords, WhatCountsAsAWord) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"Мы пошли домой.", {"Мы", "пошли", "домой"}},
      {"Hello, world!", {"Hello", "world"}},
      {"кто-нибудь well-known don't", {"кто-нибудь", "well-known", "don't"}},
      {"- тире -слово слово- --", {"тире", "слово", "слово"}},
      {"Ёлка ёж", {"Ёлка", "ёж"}},
      {"123 4,5 A4 2-й 1990-х mp3 x_y", {}},
      {"ivan@example.ru http://example.com/путь www.example.com C:\\DOS\\FILE.TXT", {}},
      {"║Имя║Фамилия│", {"Имя", "Фамилия"}},
      {"┌──┬──┐ ░▒▓█ ═╬═", {}},
      {"(скобки) «кавычки» \"quoted\"", {"скобки", "кавычки", "quoted"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.line), c.words) << c.line;
}

TEST(SpellingWords, PlacesAreColumns) {
  const std::string line = Dos("│ превет │ ok");
  const std::vector<WordSpan> words = FindWords(line);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], (WordSpan{2, 6}));
  EXPECT_EQ(words[1], (WordSpan{11, 2}));
  EXPECT_EQ(WordAt(line, 3), (WordSpan{2, 6}));
  EXPECT_EQ(WordAt(line, 9), (WordSpan{2, 6}));  // just after the word
  EXPECT_EQ(WordAt(line, 1).length, 0);
}

TEST(SpellingWords, Alphabets) {
  EXPECT_EQ(ScriptOf(Dos("слово")), Script::Cyrillic);
  EXPECT_EQ(ScriptOf(Dos("word")), Script::Latin);
  EXPECT_EQ(ScriptOf(Dos("сл0во")), Script::Cyrillic);
  EXPECT_EQ(ScriptOf(Dos("cлово")), Script::Mixed);  // a Latin c
}

// One checker for the suite: reading the dictionaries takes most of a second. The cases use
// words of their own, so what one passes over or adds never changes another's answer.
class SpellingChecker : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const DictionaryFiles files = FindDictionaries({"/usr/share/hunspell"});
    if (!files.Russian() || !files.English()) return;
    shared_ = new SpellChecker;
    shared_->Load(files);
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    if (shared_ == nullptr) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are needed";
    ASSERT_TRUE(shared_->Ready());
  }
  static SpellChecker* shared_;
  SpellChecker& checker_ = *shared_;
};
SpellChecker* SpellingChecker::shared_ = nullptr;

TEST_F(SpellingChecker, RightAndWrongWords) {
  struct Case {
    const char* word;
    bool right;
  } cases[] = {
      {"привет", true},       {"Привет", true},      {"ПРИВЕТ", true},      {"пРиВеТ", false},
      {"превет", false},      {"ёлка", true},        {"елка", true},        {"Ёлка", true},
      {"ЁЛКА", true},         {"кто-нибудь", true},  {"северо-западный", true},
      {"hello", true},        {"Hello", true},       {"HELLO", true},       {"helo", false},
      {"well-known", true},   {"don't", true},       {"Москва", true},      {"москва", false},
      {"cлово", false},  // a Latin c in a Russian word
  };
  for (const Case& c : cases) EXPECT_EQ(checker_.IsCorrect(Dos(c.word)), c.right) << c.word;
}

TEST_F(SpellingChecker, MisspeltWordsOfLines) {
  struct Case {
    const char* line;
    std::vector<WordSpan> misspelt;
  } cases[] = {
      {"Мы пошли домой, hello world.", {}},
      {"Мы пашли дамой", {{3, 5}}},  // "дамой" is a word (дама)
      {"│ превет │ helo │", {{2, 6}, {11, 4}}},
      {"╔══════╗ 1234 A4 ivan@exampel.ru", {}},
      {"Цена 100 руб., тел. 555-12-34", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(checker_.Misspelt(Dos(c.line)), c.misspelt) << c.line;
}

TEST_F(SpellingChecker, KnownMisspeltNeverAsksTheDictionary) {
  const std::string line = Dos("новенькое прувет");
  bool complete = true;
  EXPECT_TRUE(checker_.KnownMisspelt(line, complete).empty());
  EXPECT_FALSE(complete);
  checker_.Misspelt(line);
  EXPECT_EQ(checker_.KnownMisspelt(line, complete), (std::vector<WordSpan>{{10, 6}}));
  EXPECT_TRUE(complete);
  // Another line of words already checked is complete without the dictionary too.
  EXPECT_EQ(checker_.KnownMisspelt(Dos("прувет новенькое"), complete), (std::vector<WordSpan>{{0, 6}}));
  EXPECT_TRUE(complete);
}

// Typing at the start of a word or inside it makes a new word at each key: the cursor's word
// is not waited for (no check in the background and no second paint per key), the others are.
TEST_F(SpellingChecker, TheWordAtTheCursorIsNotWaitedFor) {
  checker_.Misspelt(Dos("новенькое прувет"));
  struct Case {
    const char* line;
    int typing;
    bool edited;
    bool complete;
    std::vector<WordSpan> shown;
  };
  const std::vector<Case> cases = {
      {"xновенькое прувет", 1, true, true, {{11, 6}}},    // a letter typed before a checked word
      {"новxенькое прувет", 4, true, true, {{11, 6}}},    // inside it
      {"новенькоеx прувет", 10, true, true, {{11, 6}}},   // at its end: the word being typed
      {"xновенькое прувет", 0, true, true, {{11, 6}}},    // the cursor at the new word's start
      {"xновенькое прувет", 12, true, false, {{11, 6}}},  // the cursor elsewhere: the new word waits
      {"xновенькое прувет", 1, false, false, {{11, 6}}},  // the line not edited: it waits too
      {"новенькое прувет", 11, true, true, {{10, 6}}},    // a word known misspelt still shows
  };
  for (const Case& c : cases) {
    bool complete = !c.complete;
    EXPECT_EQ(checker_.KnownMisspelt(Dos(c.line), complete, c.typing, c.edited), c.shown)
        << c.line << " at " << c.typing;
    EXPECT_EQ(complete, c.complete) << c.line << " at " << c.typing;
  }
}

TEST_F(SpellingChecker, SuggestionsForAKnownMisspelling) {
  const std::vector<std::string> russian = checker_.Suggestions(Dos("превет"));
  EXPECT_LE(russian.size(), 8u);
  EXPECT_NE(std::find(russian.begin(), russian.end(), Dos("привет")), russian.end());
  const std::vector<std::string> english = checker_.Suggestions(Dos("helo"));
  EXPECT_LE(english.size(), 8u);
  EXPECT_NE(std::find(english.begin(), english.end(), "hello"), english.end());
  EXPECT_LE(checker_.Suggestions(Dos("пРиВеТ"), 3).size(), 3u);
}

TEST_F(SpellingChecker, IgnoredAndOwnWords) {
  const unsigned before = checker_.Generation();
  EXPECT_FALSE(checker_.IsCorrect(Dos("Калдор")));
  EXPECT_EQ(checker_.Misspelt(Dos("Калдор")).size(), 1u);
  checker_.IgnoreForSession(Dos("Калдор"));
  EXPECT_TRUE(checker_.IsCorrect(Dos("Калдор")));
  EXPECT_TRUE(checker_.Misspelt(Dos("Калдор")).empty());  // the line cache forgot the old answer
  EXPECT_NE(checker_.Generation(), before);
  checker_.AddOwnWord("kaldorish");
  EXPECT_TRUE(checker_.IsCorrect("kaldorish"));
  EXPECT_TRUE(checker_.IsCorrect("Kaldorish"));  // as the dictionary treats capitals
}

TEST(SpellingOwnWords, AddedAndReadBack) {
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("kaldor.words").toStdString();
  ASSERT_TRUE(AppendOwnWord(path, "Калдор"));
  ASSERT_TRUE(AppendOwnWord(path, "kaldorish"));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "Калдор\nkaldorish\n");  // UTF-8, one word a line

  const DictionaryFiles files = FindDictionaries({"/usr/share/hunspell"});
  if (!files.Any()) GTEST_SKIP() << "no dictionary";
  SpellChecker checker;
  ReadOwnWords(checker, path);
  ASSERT_TRUE(checker.Load(files));
  EXPECT_TRUE(checker.IsCorrect(Dos("Калдор")));
  EXPECT_TRUE(checker.IsCorrect("kaldorish"));
  EXPECT_FALSE(checker.IsCorrect(Dos("Калдорр")));
}

TEST(SpellingDictionaries, NoneInstalled) {
  QTemporaryDir dir;
  const DictionaryFiles files = FindDictionaries({dir.path().toStdString()});
  EXPECT_FALSE(files.Any());
  SpellChecker checker;
  EXPECT_FALSE(checker.Load(files));
  EXPECT_FALSE(checker.Ready());
  EXPECT_FALSE(checker.IsCorrect("word"));
  EXPECT_TRUE(checker.Misspelt("any words").empty());
  EXPECT_TRUE(checker.Suggestions("wrd").empty());
}

// Without a dictionary the two items are disabled with a tip naming the packages, their chords
// only beep, and the settings switch stays as it was: nothing fails.
TEST(SpellingDictionaries, NoneInstalledInTheEditor) {
  QTemporaryDir dir;
  const char* before = std::getenv("DICPATH");
  const std::string saved = before ? before : "";
  ::setenv("DICPATH", dir.path().toUtf8().constData(), 1);
  std::ostringstream log;
  const ScriptOutcome outcome = RunScriptLines(
      {"expect menu mnuSPELL disabled", "expect menu mnuSPELLNEXT disabled",
       "expect menu mnuSPELL tip \"Словари для проверки орфографии не установлены. Установите пакеты "
       "hunspell-ru, hunspell-en-us.\"",
       "text \"|превет\"", "press Ctrl+Shift+F7 Ctrl+Shift+F10", "expect beeps 2", "expect spellingdialogs 0",
       "expect setting CheckSpelling on"},
      "nodict.ks", "", log);
  if (before) ::setenv("DICPATH", saved.c_str(), 1); else ::unsetenv("DICPATH");
  EXPECT_TRUE(outcome.passed) << log.str();
  EXPECT_EQ(outcome.failures, 0);
  EXPECT_GE(outcome.checks, 6);
}

TEST(SpellingUnderline, ShowsOnEveryPaletteBackground) {
  for (Rgb background : kPalette16) {
    const unsigned color = UnderlineColor(background);
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int d = static_cast<int>((color >> shift) & 0xFF) - static_cast<int>((background >> shift) & 0xFF);
      distance += d * d;
    }
    EXPECT_GE(distance, 200 * 200) << std::hex << background;
  }
  EXPECT_EQ(UnderlineColor(0xFFFFFF), 0xFF0000u);  // red on the usual white
}

TEST(SpellingSwitch, KeptBesideTheSettingsFile) {
  EXPECT_EQ(ExtraSettingsPath("/home/u/.config/kaldor/kaldor.ini"), "/home/u/.config/kaldor/kaldor.cfg");
  Settings s;
  EXPECT_TRUE(s.CheckSpelling);
  ParseExtraSettings("CheckSpelling=off\r\n", s);
  EXPECT_FALSE(s.CheckSpelling);
  ParseExtraSettings("junk\nCheckSpelling=maybe\n", s);
  EXPECT_FALSE(s.CheckSpelling);  // unknown values leave it
  ParseExtraSettings("CheckSpelling=on\n", s);
  EXPECT_TRUE(s.CheckSpelling);

  QTemporaryDir dir;
  const std::string ini = QDir(dir.path()).filePath("kaldor.ini").toStdString();
  Settings off;
  off.CheckSpelling = false;
  ASSERT_TRUE(WriteSettingsFile(ini, off));
  EXPECT_EQ(QFileInfo(QString::fromStdString(ini)).size(), 42);  // the settings file keeps its size
  EXPECT_FALSE(ReadSettingsFile(ini).settings.CheckSpelling);
  EXPECT_FALSE(ReadSettingsFile(ini).damaged);
  // Back to the default: the extra file, once made, says so.
  ASSERT_TRUE(WriteSettingsFile(ini, Settings{}));
  EXPECT_TRUE(ReadSettingsFile(ini).settings.CheckSpelling);
}

TEST(SpellingCommandLine, ReportsLineColumnWord) {
  const DictionaryFiles files = FindDictionaries();
  if (!files.Any()) GTEST_SKIP() << "no dictionary";
  SpellChecker checker;
  ASSERT_TRUE(checker.Load(files));
  std::ostringstream out;
  ReportMisspelt(checker, Dos("Мы пашли домой\r\n│ превет │ 12 │\r\n\r\nhelo wrld"), out);
  EXPECT_EQ(out.str(), "1:4: пашли\n2:3: превет\n4:1: helo\n4:6: wrld\n");
}

TEST(SpellingCommandLine, UnreadableFile) {
  std::ostringstream out, err;
  EXPECT_EQ(SpellFile("/nonexistent/file.txt", out, err), 1);
  EXPECT_EQ(err.str(), "kaldor: /nonexistent/file.txt: cannot read\n");
  EXPECT_EQ(SpellFile("/", out, err), 1);  // a folder
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace kaldor::spelling
