/*
 * Turns a text into a PDF file and prepares a printer or PDF writer's paper. Paper names map to Qt
 * page size ids through a fixed table, and PreparePaper applies the size, orientation and margins.
 * WritePdf first makes sure a GUI application object exists, then sends the PDF writer's output
 * through PendingDevice into a pending file, and commits that file only when every page was
 * rendered. ConvertFileToPdf reads a file's bytes, decodes them into Dos866 lines with
 * DecodeTextFile, wraps those lines as a PaperText and passes it to WritePdf.
 */
#include "print/pdf_file.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/dos866.h"
#include "files/codepage_detector.h"
#include "files/codepages.h"
#include "files/safe_write.h"
#include "files/text_reader.h"
#include "textops/recode_commands.h"

namespace kaldor::print {

namespace {

// Paper sizes by name.
struct NamedSize {
  const char* name;
  QPageSize::PageSizeId id;
};
constexpr NamedSize kSizes[] = {
    {"a3", QPageSize::A3}, {"a4", QPageSize::A4},         {"a5", QPageSize::A5},
    {"b5", QPageSize::B5}, {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal},
};

// The name is lowercased first, so "A4" and "a4" both match. When no entry matches, id is left
// untouched, and PreparePaper relies on that for its A4 default.
bool SizeByName(const std::string& name, QPageSize::PageSizeId& id) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const NamedSize& s : kSizes) {
    if (lower == s.name) {
      id = s.id;
      return true;
    }
  }
  return false;
}

// The PDF writer's output, handed to a file that is put in place only when complete.
class PendingDevice : public QIODevice {
 public:
  // Opened write-only when constructed; reads are refused, since readData always returns -1.
  explicit PendingDevice(files::PendingFile& file) : file_(file) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // A failed write to the pending file returns -1, which QIODevice reports as an error; otherwise
  // the whole chunk counts as written.
  qint64 writeData(const char* data, qint64 size) override {
    return file_.Write(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
  }

 private:
  files::PendingFile& file_;
};

}  // namespace

bool IsKnownPageSize(const std::string& name) {
  QPageSize::PageSizeId id;
  return SizeByName(name, id);
}

void PreparePaper(QPagedPaintDevice& device, const PaperSetup* setup) {
  if (setup != nullptr) {
    QPageSize::PageSizeId id = QPageSize::A4;
    // An unknown size name leaves id at A4.
    SizeByName(setup->pageSize, id);
    device.setPageSize(QPageSize(id));
    device.setPageOrientation(setup->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  }
  // Room on the left for the continuation sign, and below for the footer.
  device.setPageMargins(QMarginsF(18, 12, 12, 10), QPageLayout::Millimeter);
}

PdfOutcome WritePdf(const std::string& path, const PaperText& text, const PaperSetup& setup,
                    const PageProgress& progress) {
  // Without a GUI application object neither fonts nor the PDF writer can be used, so nothing is
  // opened.
  if (!EnsureGuiApplication()) return PdfOutcome::CannotWrite;
  files::PendingFile file;
  if (!file.Open(files::ResolveWriteTarget(path))) return PdfOutcome::CannotWrite;
  RenderOutcome outcome;
  {
    // The device and the writer live in this inner block, so both are gone before the pending file
    // is committed or dropped below.
    PendingDevice device(file);
    QPdfWriter writer(&device);
    // The unit is 1/1200 inch. The renderer rounds cell edges to whole device units, and a fine
    // resolution keeps that rounding small.
    writer.setResolution(1200);
    writer.setCreator("KALDOR");
    writer.setTitle(QString::fromStdString(text.name));
    PreparePaper(writer, &setup);
    outcome = RenderPages(writer, text, progress);
  }
  switch (outcome) {
    case RenderOutcome::Done:
      // Only a completed render is committed; a commit that fails still counts as CannotWrite.
      return file.Commit() ? PdfOutcome::Written : PdfOutcome::CannotWrite;
    case RenderOutcome::Stopped:
      // A stopped render leaves the pending file uncommitted, so no partial PDF appears.
      return PdfOutcome::Stopped;
    case RenderOutcome::Failed:
      break;
  }
  return PdfOutcome::CannotWrite;
}

std::vector<std::string> DecodeTextFile(std::string bytes) {
  // Dos866 and Unknown bytes are kept as they are; only UTF-8, Win1251 and KOI8 input is recoded.
  const CodePage page = DetectCodePage(bytes);
  switch (page) {
    case CodePage::Utf8: bytes = Utf8TextToDos866(bytes); break;
    case CodePage::Win1251:
    case CodePage::Koi8: RecodeString(bytes, textops::DetectedPageToDos(page)); break;
    case CodePage::Dos866:
    case CodePage::Unknown: break;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at '\n' and drops a '\r' before it. A last line without '\n' is kept, and a final '\n'
  // adds no empty line: "a\r\nb\n" gives "a" and "b". Empty input gives no lines.
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Tabs are expanded to stops of 8 before trailing blanks are cut, so a tab at a line's end
    // leaves nothing behind.
    std::string expanded = ExpandTabs(line, 8);
    while (!expanded.empty() && expanded.back() == ' ') expanded.pop_back();
    lines.push_back(std::move(expanded));
    start = end + 1;
  }
  return lines;
}

int ConvertFileToPdf(const std::string& input, const std::string& output, const PaperSetup& setup,
                     std::ostream& err) {
  // A missing file does not open; a folder opens but cannot be read.
  std::string bytes;
  bool read = false;
  // read stays false when the file does not open, and also when fread stops on an error.
  if (std::FILE* file = std::fopen(input.c_str(), "rb")) {
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    read = !std::ferror(file);
    std::fclose(file);
  }
  if (!read) {
    err << "kaldor: " << input << ": cannot read\n";
    return 1;
  }
  const std::vector<std::string> lines = DecodeTextFile(std::move(bytes));
  PaperText text;
  text.count = static_cast<int>(lines.size());
  // The lambdas refer to lines by reference, which works because WritePdf returns before lines
  // goes out of scope.
  text.line = [&lines](int i) { return lines[static_cast<size_t>(i)]; };
  text.length = [&lines](int i) { return static_cast<int>(lines[static_cast<size_t>(i)].size()); };
  const size_t slash = input.find_last_of('/');
  // The footer shows only the part of the path after the last '/'.
  text.name = ReadableFileName(slash == std::string::npos ? input : input.substr(slash + 1));
  if (WritePdf(output, text, setup, nullptr) != PdfOutcome::Written) {
    err << "kaldor: " << output << ": cannot write\n";
    return 1;
  }
  return 0;
}

bool EnsureGuiApplication() {
  // When an application object already exists, only a QGuiApplication (or a class derived from it)
  // will do; a plain QCoreApplication gives false.
  if (QCoreApplication::instance() != nullptr) return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  // Kept for the rest of the run; the offscreen platform needs no display.
  static int argc = 3;
  static char program[] = "kaldor", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {program, option, platform, nullptr};
  // A function-local static, so the application is created on the first call only and never
  // deleted.
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  return application != nullptr;
}

}  // namespace kaldor::print
