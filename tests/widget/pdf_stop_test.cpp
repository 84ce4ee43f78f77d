// Writing a PDF through the page renderer: a stop from the progress leaves no file and an
// older file of the same name untouched; the pages are told to the progress one by one.
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <string>
#include <vector>

#include "print/pdf_file.h"

namespace {

// Builds the text from the lines through callbacks that capture the vector by reference, so the
// vector must outlive every use of the returned text, here the whole WritePdf call.
kaldor::print::PaperText Lines(const std::vector<std::string>& lines) {
  kaldor::print::PaperText text;
  text.count = static_cast<int>(lines.size());
  text.line = [&lines](int i) { return lines[static_cast<size_t>(i)]; };
  text.length = [&lines](int i) { return static_cast<int>(lines[static_cast<size_t>(i)].size()); };
  text.name = "long.txt";
  return text;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, because the
// stream yields nothing.
std::string Read(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

class PdfStopTest : public QObject {
  Q_OBJECT
 private slots:
  // The progress callback records each (done, total) pair and returns true to go on; for seven
  // pages the calls must read (1,7) through (7,7), so done counts up from 1 and total equals the
  // number of calls.
  void progressCountsEveryPage() {
    QTemporaryDir dir;
    const std::vector<std::string> lines(1000, "line of text");
    std::vector<std::pair<int, int>> told;
    const QString path = dir.filePath("all.pdf");
    const auto outcome = kaldor::print::WritePdf(path.toStdString(), Lines(lines), {}, [&](int done, int total) {
      told.emplace_back(done, total);
      return true;
    });
    QCOMPARE(outcome, kaldor::print::PdfOutcome::Written);
    QVERIFY(told.size() > 5);
    for (size_t i = 0; i < told.size(); ++i) {
      QCOMPARE(told[i].first, static_cast<int>(i + 1));
      QCOMPARE(told[i].second, static_cast<int>(told.size()));
    }
    // rfind from position 0 only matches at the start, so this checks that the file begins with
    // the PDF header.
    QVERIFY(Read(path).rfind("%PDF-", 0) == 0);
  }

  // The old file is written in its own block so the stream is closed and flushed before WritePdf
  // runs on the same name.
  void aStopLeavesNoFileAndTheOldOneAsItWas() {
    QTemporaryDir dir;
    const std::vector<std::string> lines(1000, "line of text");
    const QString fresh = dir.filePath("fresh.pdf"), old = dir.filePath("old.pdf");
    { std::ofstream(old.toStdString()) << "the previous file"; }
    for (const QString& path : {fresh, old}) {
      int pages = 0;
      const auto outcome = kaldor::print::WritePdf(path.toStdString(), Lines(lines), {},
                                                   [&](int, int) { return ++pages < 3; });
      QCOMPARE(outcome, kaldor::print::PdfOutcome::Stopped);
      QCOMPARE(pages, 3);
    }
    QVERIFY(!QFile::exists(fresh));
    QCOMPARE(Read(old), std::string("the previous file"));
    // Hidden files are counted too, so any leftover temporary file would make this more than the
    // one old file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
};

QTEST_MAIN(PdfStopTest)
#include "pdf_stop_test.moc"
