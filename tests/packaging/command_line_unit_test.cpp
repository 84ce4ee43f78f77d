// Reading the command line and choosing where the settings live.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

using kaldor::app::ChooseSettingsFolder;
using kaldor::app::CommandLine;
using kaldor::app::ParseCommandLine;

namespace {

// One parse: the argument list and the mode, file and script it should yield.
struct Case {
  QStringList arguments;
  CommandLine::Mode mode;
  std::string file;
  std::string script;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsTheArguments) {
  const Case& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  // The whole argument list and the parser's error text are printed when the mode differs.
  EXPECT_EQ(line.mode, c.mode) << c.arguments.join(' ').toStdString() << ": " << line.error;
  EXPECT_EQ(line.file, c.file);
  EXPECT_EQ(line.script, c.script);
}

using Mode = CommandLine::Mode;
// The table covers several rules. "--" makes the next argument a file even when it starts with a
// dash. Two file names are an error. --script needs its name. --detect fills files, not file.
// --spell takes exactly one file. --pdf needs an input and an output, and rejects page size B9.
// --detect, --spell and --pdf cannot be combined with --script. An erroneous line may keep fields
// it had already read, as the script "a.ks" shows.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(Case{{}, Mode::Editor, "", ""},
                      Case{{"notes.txt"}, Mode::Editor, "notes.txt", ""},
                      Case{{QString::fromUtf8("Отчёт.kd!")}, Mode::Editor, "Отчёт.kd!", ""},
                      Case{{"--", "-odd-name.txt"}, Mode::Editor, "-odd-name.txt", ""},
                      Case{{"--help"}, Mode::Help, "", ""}, Case{{"-h"}, Mode::Help, "", ""},
                      Case{{"--version"}, Mode::Version, "", ""}, Case{{"-v"}, Mode::Version, "", ""},
                      Case{{"--script", "a.ks"}, Mode::Script, "", "a.ks"},
                      Case{{"--script", "a.ks", "t.txt"}, Mode::Script, "t.txt", "a.ks"},
                      Case{{"--script"}, Mode::Error, "", ""},
                      Case{{"--script", "a.ks", "t.txt", "u.txt"}, Mode::Error, "", "a.ks"},
                      Case{{"a.txt", "b.txt"}, Mode::Error, "", ""},
                      Case{{"--bogus"}, Mode::Error, "", ""},
                      Case{{"--detect", "a.txt"}, Mode::Detect, "", ""},
                      Case{{"--detect"}, Mode::Error, "", ""},
                      Case{{"--detect", "--script", "a.ks", "t.txt"}, Mode::Error, "", ""},
                      Case{{"--spell", "a.txt"}, Mode::Spell, "a.txt", ""},
                      Case{{"--spell"}, Mode::Error, "", ""},
                      Case{{"--spell", "a.txt", "b.txt"}, Mode::Error, "", ""},
                      Case{{"--spell", "--script", "a.ks", "t.txt"}, Mode::Error, "", ""},
                      Case{{"--pdf", "a.txt", "a.pdf"}, Mode::Pdf, "a.txt", ""},
                      Case{{"--pdf", "a.txt"}, Mode::Error, "", ""},
                      Case{{"--pdf", "--page-size", "B9", "a.txt", "a.pdf"}, Mode::Error, "", ""},
                      Case{{"--pdf", "--script", "a.ks", "a.txt", "a.pdf"}, Mode::Error, "", ""}));

// The paper options come before the two file names. Without them the page is A4 and not landscape.
TEST(PdfOption, TakesThePaper) {
  const CommandLine line =
      ParseCommandLine({"--pdf", "--page-size", "letter", "--landscape", QString::fromUtf8("Отчёт.txt"), "out.pdf"});
  ASSERT_EQ(line.mode, CommandLine::Mode::Pdf) << line.error;
  EXPECT_EQ(line.file, "Отчёт.txt");
  EXPECT_EQ(line.pdf, "out.pdf");
  EXPECT_EQ(line.pageSize, "letter");
  EXPECT_TRUE(line.landscape);
  const CommandLine plain = ParseCommandLine(QStringList{"--pdf", "a.txt", "a.pdf"});
  EXPECT_EQ(plain.pageSize, "A4");
  EXPECT_FALSE(plain.landscape);
}

// Every name after --detect is kept in order, including one that starts with a dash.
TEST(DetectOption, TakesEveryFileNamed) {
  const CommandLine line = ParseCommandLine({"--detect", "a.txt", QString::fromUtf8("Отчёт.txt"), "-odd.txt"});
  ASSERT_EQ(line.mode, CommandLine::Mode::Detect) << line.error;
  EXPECT_EQ(line.files, (std::vector<std::string>{"a.txt", "Отчёт.txt", "-odd.txt"}));
}

// DetectFiles goes on after a file it cannot read. It prints "path: guess" for each readable file,
// with "unknown" when there is no guess, and a "kaldor:" error line for the failure. It returns 1
// when any file failed and 0 otherwise.
TEST(DetectOption, PrintsOneGuessPerFileAndFailsOnAnUnreadableOne) {
  const std::string dir = std::string(KALDOR_TEST_FIXTURES) + "/codepages/";
  std::ostringstream out, err;
  const int status = kaldor::app::DetectFiles(
      {dir + "letter_win1251.txt", dir + "latin.txt", dir + "no-such-file.txt", dir + "letter_koi8r.txt"}, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), dir + "letter_win1251.txt: Win1251\n" + dir + "latin.txt: unknown\n" + dir +
                           "letter_koi8r.txt: KOI8-R\n");
  EXPECT_EQ(err.str(), "kaldor: " + dir + "no-such-file.txt: cannot read\n");
  std::ostringstream out2, err2;
  EXPECT_EQ(kaldor::app::DetectFiles({dir + "letter_utf8.txt", dir + "table_dos866.txt"}, out2, err2), 0);
  EXPECT_EQ(out2.str(), dir + "letter_utf8.txt: UTF-8\n" + dir + "table_dos866.txt: Dos866\n");
  EXPECT_TRUE(err2.str().empty());
  // A folder opens but cannot be read.
  std::ostringstream out3, err3;
  // The folder yields status 1 and no guess line; what it writes to err is not checked here.
  EXPECT_EQ(kaldor::app::DetectFiles({dir}, out3, err3), 1);
  EXPECT_TRUE(out3.str().empty());
}

// Names that are not UTF-8 (CP866 "Пр.txt", KOI8-R "При.kd!") come back as the same bytes.
struct RawCase {
  std::vector<std::string> arguments;
  CommandLine::Mode mode;
  std::string file;
  std::string script;
};

// The same checks as CommandLineTest, fed byte strings instead of a QStringList.
class RawCommandLineTest : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawCommandLineTest, KeepsTheBytesOfEveryName) {
  const RawCase& c = GetParam();
  const CommandLine line = ParseCommandLine(c.arguments);
  EXPECT_EQ(line.mode, c.mode) << line.error;
  EXPECT_EQ(line.file, c.file);
  EXPECT_EQ(line.script, c.script);
}

// The names are built from the case index, since the byte arguments would not make usable test
// names.
INSTANTIATE_TEST_SUITE_P(
    Bytes, RawCommandLineTest,
    ::testing::Values(RawCase{{"\x8F\xE0.txt"}, Mode::Editor, "\x8F\xE0.txt", ""},
                      RawCase{{"/tmp/\xF0\xD2\xC9.kd!"}, Mode::Editor, "/tmp/\xF0\xD2\xC9.kd!", ""},
                      RawCase{{"--", "-\xFF\xFE"}, Mode::Editor, "-\xFF\xFE", ""},
                      RawCase{{"a\xD0"}, Mode::Editor, "a\xD0", ""},
                      RawCase{{"\xED\xB2\x80x"}, Mode::Editor, "\xED\xB2\x80x", ""},
                      RawCase{{"\xD0\x9E.txt"}, Mode::Editor, "\xD0\x9E.txt", ""},
                      RawCase{{"--script", "\x8F.ks", "\xE0.txt"}, Mode::Script, "\xE0.txt", "\x8F.ks"}),
    [](const ::testing::TestParamInfo<RawCase>& info) { return "Case" + std::to_string(info.index); });

// A portable copy uses the executable's folder, with a trailing slash added, even when a
// configuration folder is known.
TEST(SettingsFolder, PortableCopyKeepsItsSettingsBesideTheExecutable) {
  EXPECT_EQ(ChooseSettingsFolder("/opt/kaldor", true, "/home/u/.config/kaldor"), "/opt/kaldor/");
}

// An installed copy uses the configuration folder, with the slash appended.
TEST(SettingsFolder, InstalledCopyUsesTheConfigurationFolder) {
  EXPECT_EQ(ChooseSettingsFolder("/usr/bin/", false, "/home/u/.config/kaldor"), "/home/u/.config/kaldor/");
}

// An empty configuration folder falls back to the executable's folder.
TEST(SettingsFolder, WithoutAConfigurationFolderTheExecutableFolderStays) {
  EXPECT_EQ(ChooseSettingsFolder("/usr/bin/", false, ""), "/usr/bin/");
}

// Only the presence of each substring is checked, not the layout.
TEST(Usage, NamesTheCommandAndItsOptions) {
  const std::string usage = kaldor::app::UsageText();
  EXPECT_NE(usage.find("Usage: kaldor"), std::string::npos) << usage;
  for (const char* option : {"--script", "--detect", "--spell", "--help", "--version", "FILE"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
