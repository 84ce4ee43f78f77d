// Reading a mapped file front to back while giving its pages back: the lines come out the same
// wherever the released ranges end (a CR LF split over a page edge, a line over many pages, a
// file of line feeds only, an empty file), and the pages behind the reader leave the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/text_reader.h"

namespace kaldor {
namespace {

const size_t kPage = static_cast<size_t>(::sysconf(_SC_PAGESIZE));

std::vector<std::string> Split(std::string_view bytes, FileBytes* source, size_t step) {
  std::vector<std::string> out;
  LineSplitter lines(bytes, 0, source, step);
  std::string_view line;
  while (lines.Next(line)) out.emplace_back(line);
  return out;
}

// The resident size of the mapping that holds address, from /proc/self/smaps (-1: not found).
long long MappedResidentBytes(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = at >= from && at < to;
      continue;
    }
    if (inside && line.rfind("Rss:", 0) == 0) return std::stoll(line.substr(4)) * 1024;
  }
  return -1;
}

class ReleasedReading : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string Write(const std::string& bytes) {
    const std::string path = dir.path().toStdString() + "/text.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

std::vector<SplitCase> SplitCases() {
  const std::string a(kPage - 1, 'a'), b(3 * kPage + 100, 'b'), c(kPage / 2 + 7, 'c');
  return {
      {"CR LF split over a page edge", a + "\r\nnext\r\n", {a, "next"}},
      {"CR as the last byte of a page, LF on the next", a + "\r" + "\n" + a + "\r\n", {a, a}},
      {"a line over several pages", "x\r\n" + b + "\r\nlast", {"x", b, "last"}},
      {"line feeds only, lines over page edges", c + "\n" + c + "\n" + c + "\n" + c, {c, c, c, c}},
      {"a carriage return only pages in: line feeds stay in the lines", c + "\n" + c + "\n" + c + "\r\nz",
       {c + "\n" + c + "\n" + c, "z"}},
      {"lone carriage returns", a + "\r" + c + "\r\r", {a, c, ""}},
      {"one line end", "\r\n", {""}},
      {"no final line end", "x\r\ny", {"x", "y"}},
      {"empty file", "", {}},
  };
}

TEST_F(ReleasedReading, LinesAreTheSameWhereverThePagesAreGivenBack) {
  ASSERT_TRUE(dir.isValid());
  for (const SplitCase& c : SplitCases()) {
    // Given back after every page, after every other page, and in the normal runs.
    for (size_t step : {kPage, 2 * kPage, FileBytes::kReleaseStep}) {
      FileBytes file;
      ASSERT_EQ(file.Open(Write(c.bytes)), ReadStatus::Ok) << c.name;
      EXPECT_EQ(Split(file.Bytes(), &file, step), c.lines) << c.name << ", step " << step;
      // The same bytes in memory, split without any giving back.
      EXPECT_EQ(Split(c.bytes, nullptr, step), c.lines) << c.name;
    }
  }
}

TEST_F(ReleasedReading, PagesBehindTheReaderLeaveTheProcess) {
  ASSERT_TRUE(dir.isValid());
  struct Case {
    const char* name;
    const char* lineEnd;
  };
  for (const Case& c : {Case{"CR LF", "\r\n"}, Case{"line feeds only", "\n"}}) {
    std::string bytes;
    const int lines = 80000;  // 8 MB
    for (int n = 0; n < lines; ++n) bytes += std::string(98, static_cast<char>('a' + n % 26)) + c.lineEnd;
    FileBytes file;
    ASSERT_EQ(file.Open(Write(bytes)), ReadStatus::Ok);
    const size_t step = 64 * 1024;
    LineSplitter splitter(file.Bytes(), 0, &file, step);
    std::string_view line;
    long long largest = 0;
    int read = 0;
    while (splitter.Next(line)) {
      ASSERT_EQ(line, std::string(98, static_cast<char>('a' + read % 26))) << c.name << ", line " << read;
      if (++read % 8000 == 0) largest = std::max(largest, MappedResidentBytes(file.Bytes().data()));
    }
    EXPECT_EQ(read, lines) << c.name;
    // Never more than the run being read and the kernel's own large page of the mapping (up to
    // 2 MB; the whole file would be 8 MB), and nothing once the reader reached the end.
    EXPECT_GE(largest, 0) << c.name;
    EXPECT_LE(largest, 3 << 20) << c.name;
    EXPECT_EQ(MappedResidentBytes(file.Bytes().data()), 0) << c.name;
  }
}

TEST_F(ReleasedReading, WithoutGivingBackTheReadPagesStay) {
  // The measure above can tell: a reader that does not give back holds the whole file.
  ASSERT_TRUE(dir.isValid());
  std::string bytes;
  for (int n = 0; n < 20000; ++n) bytes += std::string(98, 'q') + "\r\n";
  FileBytes file;
  ASSERT_EQ(file.Open(Write(bytes)), ReadStatus::Ok);
  EXPECT_EQ(Split(file.Bytes(), nullptr, 0).size(), 20000u);
  EXPECT_GE(MappedResidentBytes(file.Bytes().data()), static_cast<long long>(bytes.size()) / 2);
}

}  // namespace
}  // namespace kaldor
