// Reading a file front to back through a bounded buffer: the lines come out the same wherever
// the buffer's edges fall (a CR LF split over an edge, a file of line feeds only, an empty file),
// a line longer than a piece comes out in pieces, two-byte codes end lines only on whole units,
// and a file cut short while it is read just ends sooner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files/text_reader.h"

namespace kaldor {
namespace {

class FileReading : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string Write(const std::string& bytes, const std::string& name = "text.txt") {
    const std::string path = dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The lines of the file at path read with this piece size.
  static std::vector<std::string> Lines(const std::string& path, size_t piece, int unitSize = 1, size_t start = 0) {
    FileReader file(piece);
    EXPECT_EQ(file.Open(path), ReadStatus::Ok);
    LineReader lines(file, start, unitSize);
    std::vector<std::string> out;
    std::string_view line;
    while (lines.Next(line)) out.emplace_back(line);
    EXPECT_FALSE(file.EndedShort());
    return out;
  }
};

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(FileReading, LinesAreTheSameWhereverTheBufferEnds) {
  ASSERT_TRUE(dir.isValid());
  // Many short lines of varied lengths: with pieces of 64 bytes the buffer's edges fall at
  // every place of a line and its end, CR and LF split over an edge among them.
  std::mt19937 random(7);
  std::vector<std::string> varied;
  std::string crlf, lf;
  for (int n = 0; n < 400; ++n) {
    varied.emplace_back(random() % 61, static_cast<char>('a' + n % 26));
    crlf += varied.back() + "\r\n";
    lf += varied.back() + "\n";
  }
  const std::string c(20, 'c');
  const std::vector<SplitCase> cases = {
      {"CR LF lines over buffer edges", crlf, varied},
      {"line feeds only", lf, varied},
      {"a carriage return late in the file: line feeds stay in the lines", c + "\n" + c + "\n" + c + "\r\nz",
       {c + "\n" + c + "\n" + c, "z"}},
      {"lone carriage returns", c + "\r" + c + "\r\r", {c, c, ""}},
      {"zero bytes are characters like any other", std::string("a\0b\0\r\n\0", 7), {std::string("a\0b\0", 4), std::string(1, '\0')}},
      {"one line end", "\r\n", {""}},
      {"no final line end", "x\r\ny", {"x", "y"}},
      {"empty file", "", {}},
  };
  for (const SplitCase& sc : cases) {
    const std::string path = Write(sc.bytes);
    for (size_t piece : {size_t{64}, size_t{68}, size_t{4096}, FileReader::kPieceSize})
      EXPECT_EQ(Lines(path, piece), sc.lines) << sc.name << ", piece " << piece;
  }
}

TEST_F(FileReading, LongLinesComeInPieces) {
  ASSERT_TRUE(dir.isValid());
  const size_t piece = 64;
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> pieces;
  };
  const std::string words = std::string(40, 'w') + " " + std::string(30, 'x') + " " + std::string(10, 'y');
  const std::string late = std::string(20, 'a') + " " + std::string(100, 'b');
  for (const Case& c : {
           Case{"no blank: whole pieces", std::string(150, 'z'), {std::string(64, 'z'), std::string(64, 'z'), std::string(22, 'z')}},
           Case{"a blank in the piece's second half ends it", words,
                {std::string(40, 'w'), std::string(30, 'x') + " " + std::string(10, 'y')}},
           Case{"a blank in the first half does not", late, {late.substr(0, 64), late.substr(64)}},
           Case{"exactly a piece", std::string(64, 'e'), {std::string(64, 'e')}},
       }) {
    const std::vector<std::string> want = [&] {
      std::vector<std::string> lines = c.pieces;
      lines.push_back("next");
      return lines;
    }();
    EXPECT_EQ(Lines(Write(c.line + "\r\nnext\r\n"), piece), want) << c.name;
  }
}

TEST_F(FileReading, TwoByteCodesEndLinesOnlyOnWholeUnits) {
  ASSERT_TRUE(dir.isValid());
  // Units a, U+0D00 and U+6100: the bytes 0D 00 stand at an odd place and are no line end.
  const std::string odd("a\0\0\x0D\0a", 6);
  const std::string crlf("\r\0\n\0", 4), sig("\xFF\xFE", 2);
  EXPECT_EQ(Lines(Write(odd + std::string("\n\0b\0", 4)), 64, 2),
            (std::vector<std::string>{odd, std::string("b\0", 2)}));
  EXPECT_EQ(Lines(Write(sig + odd + crlf + std::string("b\0", 2)), 64, 2, 2),
            (std::vector<std::string>{odd, std::string("b\0", 2)}));
  // A long line of units comes in pieces of whole units; an odd last byte is dropped.
  std::string units;
  for (int i = 0; i < 50; ++i) units += std::string("x\0", 2);
  EXPECT_EQ(Lines(Write(units + "y"), 64, 2), (std::vector<std::string>{units.substr(0, 64), units.substr(64)}));
}

TEST_F(FileReading, AFileCutShortWhileReadEndsSooner) {
  ASSERT_TRUE(dir.isValid());
  std::string bytes;
  for (int n = 0; n < 20000; ++n) bytes += std::string(98, static_cast<char>('a' + n % 26)) + "\r\n";
  const std::string path = Write(bytes);
  FileReader file(4096);
  ASSERT_EQ(file.Open(path), ReadStatus::Ok);
  LineReader lines(file);
  std::string_view line;
  ASSERT_TRUE(lines.Next(line));
  ASSERT_EQ(::truncate(path.c_str(), 100 * 1000 + 50), 0);
  int read = 1;
  while (lines.Next(line)) ++read;
  // The first buffer held more than what is left: what was read stays, then the file ends.
  EXPECT_GE(read, 1000);
  EXPECT_LT(read, 20000);
  EXPECT_TRUE(file.EndedShort());
}

// A reader closed after a file keeps what it learnt of it, hands out nothing more, and opens the
// next file as a new one.
TEST_F(FileReading, ClosedReaderKeepsTheFilesIdentityAndOpensAnother) {
  ASSERT_TRUE(dir.isValid());
  const std::string first = Write("one\r\ntwo\r\n", "first.txt");
  const std::string second = Write("three\r\n", "second.txt");
  FileReader file(64);
  ASSERT_EQ(file.Open(first), ReadStatus::Ok);
  EXPECT_EQ(file.Fill(5).substr(0, 5), "one\r\n");  // at least the bytes asked for
  const FileIdentity identity = file.Identity();
  file.Close();
  EXPECT_EQ(file.Identity(), identity);
  EXPECT_FALSE(file.EndedShort());
  EXPECT_TRUE(file.Fill(5).empty());
  ASSERT_EQ(file.Open(second), ReadStatus::Ok);
  EXPECT_NE(file.Identity(), identity);
  LineReader lines(file);
  std::string_view line;
  ASSERT_TRUE(lines.Next(line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(lines.Next(line));
}

TEST_F(FileReading, IdentityTellsVersionsApart) {
  ASSERT_TRUE(dir.isValid());
  const std::string path = Write("one");
  FileIdentity first, again, rewritten;
  ASSERT_TRUE(IdentifyFile(path, first));
  ASSERT_TRUE(IdentifyFile(path, again));
  EXPECT_EQ(first, again);
  Write("other text");
  ASSERT_TRUE(IdentifyFile(path, rewritten));
  EXPECT_NE(first, rewritten);
  EXPECT_FALSE(IdentifyFile(path + ".none", rewritten));
}

}  // namespace
}  // namespace kaldor
