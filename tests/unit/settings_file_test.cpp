/*
 * Tests a fixed 42-byte settings record. Each setting sits at its own offset in 2 or 4
 * little-endian bytes, colours are stored with red in the lowest byte, and the tab step is stored
 * as a float. Reading checks each field on its own and replaces an out-of-range one with its
 * default, setting damaged. A record shorter than 42 bytes gives all defaults, and an empty one
 * gives them without damage. Encoding what was read must reproduce it, and the disk tests cover
 * missing files, pipes, folders and a failed write that keeps the old file.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sys/stat.h>

namespace kaldor {
namespace {

// The file a fresh install writes, byte for byte.
const std::string kDefaultFile = std::string(
    "\xFF\xFF\x0E\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00\x00"
    "\x20\x00\x00\x4B\x00\x00\x00\x00\x00\xA0\x40\xE0\x2E\x00\x00\x1C\x20\x00\x00\xFF\xFF",
    42);

// Stores value low byte first in width bytes from at, as the file does; at + width must lie inside
// bytes.
std::string With(std::string bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The float's raw bits, so a tab step can be written as the file stores it.
std::uint32_t FloatBits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(SettingsFile, DefaultsEncodeToTheKnownBytes) {
  EXPECT_EQ(EncodeSettings(Settings{}), kDefaultFile);
}

TEST(SettingsFile, KnownBytesReadAsDefaults) {
  const SettingsRead r = ParseSettings(kDefaultFile);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
  EXPECT_EQ(r.settings.BlockColor, 0xFF0000u);  // red, stored as FF 00 00 00
  EXPECT_EQ(r.settings.BackColor, 0xFFFFFFu);
  EXPECT_EQ(r.settings.MaxLines, 8192);
  EXPECT_EQ(r.settings.MaxLineLen, 75);
  EXPECT_EQ(r.settings.TabStep, 5.0);
  EXPECT_EQ(r.settings.WindowWidth, 12000);
  EXPECT_EQ(r.settings.WindowHeight, 8220);
}

TEST(SettingsFile, EveryValueRoundTrips) {
  Settings s;
  s.UseOwnBuffer = false;
  s.FontSize = 24;
  s.BuiltInKeyboard = false;
  s.ShowBlockSpaces = false;
  s.TextColor = 0x123456;
  s.BlockColor = 0xABCDEF;
  s.BackColor = 0x010203;
  s.MaxLines = 32760;
  s.MaxLineLen = 1024;
  s.TabStep = 4.5;
  s.WindowWidth = 9000;
  s.WindowHeight = 7000;
  s.FlexibleTables = false;
  const std::string bytes = EncodeSettings(s);
  ASSERT_EQ(bytes.size(), kSettingsFileSize);
  const SettingsRead r = ParseSettings(bytes);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), bytes);
  EXPECT_EQ(r.settings.TextColor, 0x123456u);
  EXPECT_EQ(r.settings.TabStep, 4.5);
  EXPECT_FALSE(r.settings.FlexibleTables);
  EXPECT_FALSE(r.settings.UseOwnBuffer);
  // Red lies in the lowest byte of the file.
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0x12);
  // TextColor 0x123456 occupies bytes 8..11 as 12 34 56 00.
  EXPECT_EQ(static_cast<unsigned char>(bytes[10]), 0x56);
}

// One field of the file set to a value: whether the value is kept, and what the setting reads.
struct FieldCase {
  const char* what;
  std::size_t offset;
  int width;
  std::uint32_t raw;
  bool damaged;
  double expected;  // the setting read back
};

// Maps a field's offset to its setting; the -999 returned for any other offset makes a wrong
// offset fail.
double Field(const Settings& s, std::size_t offset) {
  switch (offset) {
    case 0: return s.UseOwnBuffer;
    case 2: return s.FontSize;
    case 4: return s.BuiltInKeyboard;
    case 6: return s.ShowBlockSpaces;
    case 8: return s.TextColor;
    case 12: return s.BlockColor;
    case 16: return s.BackColor;
    case 20: return s.MaxLines;
    case 24: return s.MaxLineLen;
    case 28: return s.TabStep;
    case 32: return s.WindowWidth;
    case 36: return s.WindowHeight;
    case 40: return s.FlexibleTables;
  }
  return -999;
}

class SettingsField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SettingsField, IsKeptInsideItsRangeAndDefaultedOutside) {
  const FieldCase& c = GetParam();
  const SettingsRead r = ParseSettings(With(kDefaultFile, c.offset, c.raw, c.width));
  EXPECT_EQ(r.damaged, c.damaged) << c.what;
  EXPECT_EQ(Field(r.settings, c.offset), c.expected) << c.what;
  // Every other field keeps its stored value.
  const Settings d;
  // kDefaultFile reads as Settings{}, so each untouched field must equal the default.
  for (std::size_t other : {0, 2, 4, 6, 8, 12, 16, 20, 24, 28, 32, 36, 40}) {
    if (other != c.offset) {
      EXPECT_EQ(Field(r.settings, other), Field(d, other)) << c.what << " @" << other;
    }
  }
}

// Any nonzero switch reads as on, and 0xFFFF in the letter size is -1, out of range. A colour with
// a nonzero top byte counts as damaged. Line counts 1..32760 are kept even outside the dialog's
// list. The integer 8 read as float bits is a tiny subnormal, below 4.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SettingsField,
    ::testing::Values(
        FieldCase{"own buffer off", 0, 2, 0, false, 0},
        FieldCase{"own buffer 1 is on", 0, 2, 1, false, 1},
        FieldCase{"own buffer 7 is on", 0, 2, 7, false, 1},
        FieldCase{"font 1", 2, 2, 1, false, 1},
        FieldCase{"font 24", 2, 2, 24, false, 24},
        FieldCase{"font 0", 2, 2, 0, true, 14},
        FieldCase{"font 25", 2, 2, 25, true, 14},
        FieldCase{"font 300", 2, 2, 300, true, 14},
        FieldCase{"font -1", 2, 2, 0xFFFF, true, 14},
        FieldCase{"keyboard off", 4, 2, 0, false, 0},
        FieldCase{"keyboard 1", 4, 2, 1, false, 1},
        FieldCase{"block spaces off", 6, 2, 0, false, 0},
        FieldCase{"text colour with a top byte is no colour", 8, 4, 0x8000000F, true, 0x000000},
        FieldCase{"text colour red", 8, 4, 0x000000FF, false, 0xFF0000},
        FieldCase{"block colour blue", 12, 4, 0x00FF0000, false, 0x0000FF},
        FieldCase{"back colour with a top byte is no colour", 16, 4, 0xFF00FF00, true, 0xFFFFFF},
        FieldCase{"lines 1", 20, 4, 1, false, 1},
        FieldCase{"lines 4096", 20, 4, 4096, false, 4096},
        FieldCase{"lines 5000 kept though not in the list", 20, 4, 5000, false, 5000},
        FieldCase{"lines 32760", 20, 4, 32760, false, 32760},
        FieldCase{"lines 32761", 20, 4, 32761, true, 8192},
        FieldCase{"lines 0", 20, 4, 0, true, 8192},
        FieldCase{"lines negative", 20, 4, 0xFFFFFFFF, true, 8192},
        FieldCase{"lines huge", 20, 4, 0x7FFFFFFF, true, 8192},
        FieldCase{"length 32", 24, 4, 32, false, 32},
        FieldCase{"length 1024", 24, 4, 1024, false, 1024},
        FieldCase{"length 0", 24, 4, 0, true, 75},
        FieldCase{"length 31", 24, 4, 31, true, 75},
        FieldCase{"length 1025", 24, 4, 1025, true, 75},
        FieldCase{"tab 4", 28, 4, FloatBits(4.0f), false, 4},
        FieldCase{"tab 4.5", 28, 4, FloatBits(4.5f), false, 4.5},
        FieldCase{"tab 32", 28, 4, FloatBits(32.0f), false, 32},
        FieldCase{"tab 0", 28, 4, FloatBits(0.0f), true, 5},
        FieldCase{"tab 3.9", 28, 4, FloatBits(3.9f), true, 5},
        FieldCase{"tab 32.5", 28, 4, FloatBits(32.5f), true, 5},
        FieldCase{"tab NaN", 28, 4, FloatBits(std::numeric_limits<float>::quiet_NaN()), true, 5},
        FieldCase{"tab infinity", 28, 4, FloatBits(std::numeric_limits<float>::infinity()), true, 5},
        FieldCase{"tab stored as integer 8", 28, 4, 8, true, 5},
        FieldCase{"width 6000", 32, 4, 6000, false, 6000},
        FieldCase{"width 0", 32, 4, 0, true, 12000},
        FieldCase{"width negative", 32, 4, 0xFFFFF000, true, 12000},
        FieldCase{"height 0", 36, 4, 0, true, 8220},
        FieldCase{"tables off", 40, 2, 0, false, 0},
        FieldCase{"tables 0x8000", 40, 2, 0x8000, false, 1}),
    [](const ::testing::TestParamInfo<FieldCase>& info) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so any other character becomes
      // '_'.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(SettingsFile, ShortFilesGiveAllDefaults) {
  // Lengths run from one byte up to one short of the record.
  for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{20}, std::size_t{41}}) {
    // Even a prefix holding valid other values is not used.
    std::string bytes = EncodeSettings([] { Settings s; s.FontSize = 20; return s; }()).substr(0, n);
    const SettingsRead r = ParseSettings(bytes);
    EXPECT_TRUE(r.damaged) << n;
    EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile) << n;
  }
}

// An empty input differs from a short one: no damage is reported.
TEST(SettingsFile, EmptyInputGivesDefaultsSilently) {
  const SettingsRead r = ParseSettings("");
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
}

TEST(SettingsFile, BytesAfterTheFieldsAreIgnored) {
  // Only the first 42 bytes are read.
  const SettingsRead r = ParseSettings(kDefaultFile + "trailing");
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
}

TEST(SettingsFile, SeveralDamagedFieldsEachTakeTheirDefault) {
  // Four bad fields at once each fall back to their own default.
  std::string bytes = With(kDefaultFile, 2, 300, 2);
  bytes = With(bytes, 20, 0x7FFFFFFF, 4);
  bytes = With(bytes, 24, 0, 4);
  bytes = With(bytes, 28, FloatBits(std::numeric_limits<float>::quiet_NaN()), 4);
  bytes = With(bytes, 12, 0x0000FF00, 4);  // a good value among them stays
  const SettingsRead r = ParseSettings(bytes);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(r.settings.FontSize, 14);
  EXPECT_EQ(r.settings.MaxLines, 8192);
  EXPECT_EQ(r.settings.MaxLineLen, 75);
  EXPECT_EQ(r.settings.TabStep, 5.0);
  EXPECT_EQ(r.settings.BlockColor, 0x00FF00u);
}

// Junk bytes of the settings file's size: the damage is reported and every setting, colours
// and switches alike, takes its default.
TEST(SettingsFile, JunkOfTheRightSizeGivesAllDefaults) {
  // A fixed seed makes every run see the same 200 records.
  std::mt19937 random(31);
  for (int n = 0; n < 200; ++n) {
    std::string bytes(kDefaultFile.size(), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const SettingsRead r = ParseSettings(bytes);
    EXPECT_TRUE(r.damaged) << n;
    EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile) << n;
  }
}

TEST(SettingsFile, ColoursConvertAtTheBorder) {
  struct {
    std::uint32_t file;
    Rgb rgb;
  } cases[] = {{0x000000FF, 0xFF0000}, {0x0000FF00, 0x00FF00}, {0x00FF0000, 0x0000FF},
               {0x00804020, 0x204080}, {0x00FFFFFF, 0xFFFFFF}};
  for (const auto& c : cases) {
    // File value 0xBBGGRR and RGB 0xRRGGBB swap the outer bytes, so 0x00804020 reads as 0x204080.
    EXPECT_EQ(ColorFromFile(c.file), c.rgb);
    EXPECT_EQ(ColorToFile(c.rgb), c.file);
  }
}

TEST(SettingsFile, WindowSizeIsFittedToTheScreen) {
  Settings s;
  s.WindowWidth = 40000;
  s.WindowHeight = 5000;
  // Only a dimension larger than the screen's is reduced; 5000 stays below 15360.
  FitWindowToScreen(s, 28800, 15360);
  EXPECT_EQ(s.WindowWidth, 28800);
  EXPECT_EQ(s.WindowHeight, 5000);
  FitWindowToScreen(s, 0, 3000);  // unknown width: unchecked
  EXPECT_EQ(s.WindowWidth, 28800);
  EXPECT_EQ(s.WindowHeight, 3000);
}

TEST(SettingsFile, RandomBytesAlwaysGiveUsableSettings) {
  std::mt19937 random(14);
  for (int round = 0; round < 20000; ++round) {
    // Lengths run 0..49. On odd rounds a valid prefix of up to 42 bytes comes first, so some
    // inputs reach the per-field checks with good fields among bad ones.
    std::string bytes(static_cast<std::size_t>(random() % 50), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    if (round % 2) bytes = kDefaultFile.substr(0, std::min(bytes.size(), kDefaultFile.size())) + bytes;
    const Settings s = ParseSettings(bytes).settings;
    ASSERT_GE(s.MaxLines, 1);
    ASSERT_LE(s.MaxLines, 32760);
    ASSERT_GE(s.MaxLineLen, 32);
    ASSERT_LE(s.MaxLineLen, 1024);
    ASSERT_TRUE(std::isfinite(s.TabStep));
    ASSERT_GE(s.TabStep, 4);
    ASSERT_LE(s.TabStep, 32);
    ASSERT_GE(s.FontSize, 1);
    ASSERT_LE(s.FontSize, 24);
    // OR-ing the three colours checks at once that none uses the top byte.
    ASSERT_LE(s.TextColor | s.BackColor | s.BlockColor, 0xFFFFFFu);
    ASSERT_GT(s.WindowWidth, 0);
    ASSERT_GT(s.WindowHeight, 0);
    // What was read writes back to a file that reads the same.
    ASSERT_EQ(EncodeSettings(ParseSettings(EncodeSettings(s)).settings), EncodeSettings(s));
  }
}

// --- On disk ------------------------------------------------------------------------------

std::string Path(const QTemporaryDir& dir, const char* name) {
  return QDir(dir.path()).filePath(name).toStdString();
}

// ASSERT_TRUE inside a void helper returns only from the helper, not from the test.
void Put(const std::string& path, const std::string& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string Get(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<none>";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

TEST(SettingsFileOnDisk, MissingAndEmptyFilesGiveDefaultsSilently) {
  QTemporaryDir dir;
  SettingsRead r = ReadSettingsFile(Path(dir, "kaldor.ini"));
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
  // A zero-length file on disk is handled like a missing one.
  Put(Path(dir, "kaldor.ini"), "");
  r = ReadSettingsFile(Path(dir, "kaldor.ini"));
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
}

TEST(SettingsFileOnDisk, WrittenFileReadsBack) {
  QTemporaryDir dir;
  const std::string path = Path(dir, "kaldor.ini");
  Settings s;
  s.MaxLines = 4096;
  s.TabStep = 6.5;
  ASSERT_TRUE(WriteSettingsFile(path, s));
  EXPECT_EQ(Get(path), EncodeSettings(s));
  const SettingsRead r = ReadSettingsFile(path);
  EXPECT_FALSE(r.damaged);
  EXPECT_EQ(r.settings.MaxLines, 4096);
  EXPECT_EQ(r.settings.TabStep, 6.5);
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kaldor.ini"});
}

TEST(SettingsFileOnDisk, DamagedFileIsReportedAndLeftAlone) {
  QTemporaryDir dir;
  const std::string path = Path(dir, "kaldor.ini");
  // Reading must not rewrite a damaged file, so its bytes are checked unchanged.
  Put(path, "[settings]\nfoo=1\n");
  const SettingsRead r = ReadSettingsFile(path);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(Get(path), "[settings]\nfoo=1\n");
}

TEST(SettingsFileOnDisk, PipeNamedLikeTheFileDoesNotHang) {
  QTemporaryDir dir;
  const std::string path = Path(dir, "kaldor.ini");
  // Opening a FIFO for reading blocks until a writer appears. A reader that waited there would
  // hang the test, but this read is expected to return and report damage.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const SettingsRead r = ReadSettingsFile(path);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
}

TEST(SettingsFileOnDisk, FolderNamedLikeTheFileGivesDefaults) {
  QTemporaryDir dir;
  const std::string path = Path(dir, "kaldor.ini");
  // A folder at the path reads as damage and also refuses a write.
  ASSERT_TRUE(QDir(dir.path()).mkdir("kaldor.ini"));
  const SettingsRead r = ReadSettingsFile(path);
  EXPECT_TRUE(r.damaged);
  EXPECT_EQ(EncodeSettings(r.settings), kDefaultFile);
  // And it cannot be written over.
  EXPECT_FALSE(WriteSettingsFile(path, Settings{}));
}

TEST(SettingsFileOnDisk, FailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  const std::string path = Path(dir, "kaldor.ini");
  Settings old;
  old.FontSize = 9;
  ASSERT_TRUE(WriteSettingsFile(path, old));
  // Mode 0500 removes write permission on the folder, so no new file can be created in it.
  ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0500), 0);
  Settings changed;
  changed.FontSize = 20;
  const bool written = WriteSettingsFile(path, changed);
  ::chmod(dir.path().toLocal8Bit().constData(), 0700);
  // Root ignores the folder's mode, so its write may succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  EXPECT_FALSE(written);
  // The old record stays byte for byte after the failed write.
  EXPECT_EQ(Get(path), EncodeSettings(old));
}

}  // namespace
}  // namespace kaldor
