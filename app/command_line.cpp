/*
 * Turns the program's arguments into a CommandLine and runs the modes that need no window. Each
 * argument's bytes pass through Escaped into QCommandLineParser and come back through Bytes, so
 * file names that are not UTF-8 keep their exact bytes. The mode is picked by the first option
 * found in a fixed order, and a missing or conflicting argument turns it into Error with a
 * message. ReadFileBytes and TextLines feed PrintTables, and ReadFileBytes feeds DetectFiles; both
 * report an unreadable file on err and return 1.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <sys/stat.h>

#include <cstdio>

#include "core/dos866.h"
#include "files/codepage_detector.h"
#include "files/codepages.h"
#include "tables/csv_import.h"
#include "tables/grid.h"
#include "tables/table_formats.h"
#include "print/pdf_file.h"

namespace kaldor::app {

namespace {

// An argument's bytes as a QString the parser can carry and give back unchanged: UTF-8 as its
// characters, every other byte as the lone surrogate U+DC80 + (byte - 0x80), a code unit no
// UTF-8 text can produce (as Python's "surrogateescape").
QString Escaped(const std::string& bytes) {
  QString out;
  size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    // A positive length is the size of the valid UTF-8 sequence at pos; anything else means the
    // byte at pos starts none.
    const int length = ReadUtf8(bytes, pos, cp);
    if (length > 0) {
      out += QString::fromUtf8(bytes.data() + pos, length);
      pos += static_cast<size_t>(length);
    } else {
      // 0xDC00 + byte equals 0xDC80 + (byte - 0x80): byte 0xE9 becomes U+DCE9.
      out += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[pos])));
      ++pos;
    }
  }
  return out;
}

// Reverses Escaped. Ordinary text is gathered into a run and written as UTF-8, and each escape
// unit becomes its single byte (U+DCE9 gives 0xE9).
std::string Bytes(const QString& s) {
  std::string out;
  QString run;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t unit = s[i].unicode();
    // A low surrogate right after a high one is half of a real character above U+FFFF, not an
    // escaped byte, so it stays in the run.
    const bool afterHigh = i > 0 && s[i - 1].isHighSurrogate();
    if (unit >= 0xDC80 && unit <= 0xDCFF && !afterHigh) {
      // The run is flushed before the byte so that text and bytes keep their order; converting
      // whole runs keeps surrogate pairs together.
      out += run.toStdString();
      run.clear();
      out.push_back(static_cast<char>(unit - 0xDC00));
    } else {
      run += s[i];
    }
  }
  return out + run.toStdString();
}

void AddOptions(QCommandLineParser& parser) {
  parser.setApplicationDescription(
      "KALDOR: a keyboard-driven editor for Russian and Latin text kept in code page 866.");
  parser.addOption(QCommandLineOption({"h", "help"}, "Show this help and exit."));
  parser.addOption(QCommandLineOption({"v", "version"}, "Show the version and exit."));
  parser.addOption(QCommandLineOption(
      "script", "Replay the key script FILE without a window, on TEXTFILE if given (batch editing).",
      "FILE"));
  parser.addOption(QCommandLineOption(
      "detect", "Print the code page of each FILE (Dos866, Win1251, KOI8-R, UTF-8 or unknown) and exit."));
  parser.addOption(QCommandLineOption(
      "tables", "Print every box table of FILE as FORMAT (csv, tsv, md or html) and exit.", "FORMAT"));
  parser.addOption(QCommandLineOption(
      "merge-rows", "With --tables: the lines between two rules of a table make one row."));
  parser.addOption(QCommandLineOption(
      "spell", "Print each misspelt word of FILE (code page 866) as LINE:COLUMN: word and exit."));
  parser.addOption(QCommandLineOption(
      "pdf", "Write the text FILE as the PDF OUT, without a display (options before the names)."));
  parser.addOption(QCommandLineOption("page-size", "The paper of --pdf: A4 (default), A3, A5, B5, Letter or Legal.",
                                      "SIZE", "A4"));
  parser.addOption(QCommandLineOption("landscape", "Landscape pages for --pdf."));
  parser.addPositionalArgument("FILE", "The text file to open (a name ending in .kd! opens encrypted).",
                               "[FILE]");
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

}  // namespace

// Each QString is taken as its UTF-8 bytes and parsed like system arguments.
CommandLine ParseCommandLine(const QStringList& arguments) {
  std::vector<std::string> bytes;
  for (const QString& argument : arguments) bytes.push_back(argument.toStdString());
  return ParseCommandLine(bytes);
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine result;
  QCommandLineParser parser;
  AddOptions(parser);
  // Everything after the first positional name is taken as a name too, so options must come before
  // the file names.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  // parse treats the first element as the program name, so a name is put before the arguments.
  QStringList all{"kaldor"};
  for (const std::string& argument : arguments) all << Escaped(argument);
  if (!parser.parse(all)) {
    result.mode = CommandLine::Mode::Error;
    result.error = parser.errorText().toStdString();
    return result;
  }
  const QStringList positional = parser.positionalArguments();
  // The order of these checks sets the priority: "--help --detect a" gives Help, and "--detect
  // --tables csv a" gives Detect.
  if (parser.isSet("help")) {
    result.mode = CommandLine::Mode::Help;
  } else if (parser.isSet("version")) {
    result.mode = CommandLine::Mode::Version;
  } else if (parser.isSet("detect")) {
    result.mode = CommandLine::Mode::Detect;
    for (const QString& name : positional) result.files.push_back(Bytes(name));
    // Every positional is taken as a file to detect, so an empty list or a --script here is an
    // error.
    if (result.files.empty() || parser.isSet("script")) {
      result.mode = CommandLine::Mode::Error;
      result.error = parser.isSet("script") ? "--detect and --script cannot go together" : "--detect needs at least one file";
    }
  } else if (parser.isSet("tables")) {
    result.mode = CommandLine::Mode::Tables;
    result.tableFormat = parser.value("tables").toStdString();
    result.mergeRows = parser.isSet("merge-rows");
    // The format is checked first, so a bad format is reported even when the file count is also
    // wrong.
    if (!tables::TableFormatByName(result.tableFormat)) {
      result.mode = CommandLine::Mode::Error;
      result.error = "--tables takes csv, tsv, md or html";
    } else if (positional.size() != 1 || parser.isSet("script") || parser.isSet("detect")) {
      result.mode = CommandLine::Mode::Error;
      result.error = "--tables takes a format and one file";
    } else {
      result.file = Bytes(positional.front());
    }
  } else if (parser.isSet("merge-rows")) {
    result.mode = CommandLine::Mode::Error;
    result.error = "--merge-rows goes with --tables";
  } else if (parser.isSet("spell")) {
    result.mode = CommandLine::Mode::Spell;
    if (positional.size() != 1 || parser.isSet("script") || parser.isSet("detect")) {
      result.mode = CommandLine::Mode::Error;
      result.error = "--spell takes one file and no other option";
    } else {
      result.file = Bytes(positional.front());
    }
  } else if (parser.isSet("pdf")) {
    result.mode = CommandLine::Mode::Pdf;
    // The option's default makes pageSize "A4" when --page-size is not given.
    result.pageSize = parser.value("page-size").toStdString();
    result.landscape = parser.isSet("landscape");
    // With --pdf, the first positional is the text file and the second the PDF to write.
    if (positional.size() != 2 || parser.isSet("script")) {
      result.mode = CommandLine::Mode::Error;
      result.error = parser.isSet("script") ? "--pdf and --script cannot go together" : "--pdf needs a text file and a PDF file";
    } else if (!print::IsKnownPageSize(result.pageSize)) {
      result.mode = CommandLine::Mode::Error;
      result.error = "unknown page size: " + result.pageSize;
    } else {
      result.file = Bytes(positional[0]);
      result.pdf = Bytes(positional[1]);
    }
  } else if (parser.isSet("script")) {
    result.mode = CommandLine::Mode::Script;
    // The script name comes back to its bytes like any file name.
    result.script = Bytes(parser.value("script"));
    if (positional.size() > 1) {
      result.mode = CommandLine::Mode::Error;
      result.error = "--script takes one script and at most one text file";
    } else if (!positional.isEmpty()) {
      result.file = Bytes(positional.front());
    }
  } else if (positional.size() > 1) {
    result.mode = CommandLine::Mode::Error;
    result.error = "only one file can be opened";
  } else if (!positional.isEmpty()) {
    result.file = Bytes(positional.front());
  }
  return result;
}

std::string UsageText() {
  QCommandLineParser parser;
  AddOptions(parser);
  std::string text = parser.helpText().toStdString();
  // Qt names the program by its own application name; the usage line names the command.
  const std::string::size_type usage = text.find("Usage: ");
  if (usage != std::string::npos) {
    // The program name is the word after "Usage: "; it is replaced up to the next space.
    const std::string::size_type end = text.find(' ', usage + 7);
    text.replace(usage + 7, end - (usage + 7), "kaldor");
  }
  // Trailing newlines and spaces are dropped and one newline is added, so the text ends in exactly
  // one.
  return Trimmed(text) + "\n";
}

namespace {

// The whole file. A regular file is read at once into a buffer of its size (one that grows is
// read to its end); anything else (a pipe, a folder) chunk by chunk. False when it cannot be
// read (a folder opens but cannot be read).
bool ReadFileBytes(const std::string& name, std::string& bytes) {
  bool ok = false;
  if (std::FILE* f = std::fopen(name.c_str(), "rb")) {
    struct stat st {};
    const bool regular = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    // fstat failing counts as not regular, and the file is then read only by chunks.
    bytes.resize(regular ? static_cast<size_t>(st.st_size) : 0);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    // A short read shrinks the buffer to what arrived.
    bytes.resize(got);
    char chunk[65536];
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    ok = !std::ferror(f);
    std::fclose(f);
  }
  return ok;
}

// The file's text as Dos866 lines, recoded from its code page (tables::ChooseTextCodePage).
std::vector<std::string> TextLines(const std::string& bytes) {
  std::string text;
  switch (tables::ChooseTextCodePage(bytes)) {
    case tables::TextCodePage::Utf8: text = Utf8TextToDos866(bytes); break;
    case tables::TextCodePage::Win1251: text = bytes; RecodeString(text, BuildCodeMap(kWinToDos)); break;
    case tables::TextCodePage::Koi8: text = bytes; RecodeString(text, BuildCodeMap(kKoiToDos)); break;
    case tables::TextCodePage::Dos866: text = bytes; break;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // A lone CR, a lone LF and a CR LF pair each end one line: "a\r\nb\n" gives "a" and "b",
    // "a\n\nb" gives "a", "" and "b".
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Checking end + 1 first keeps a CR at the very end from reading past the text.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    // A final line break adds no empty line, because the loop stops once start reaches the end.
    start = end + 1;
  }
  return lines;
}

}  // namespace

int PrintTables(const std::string& file, const std::string& format, bool mergeRows, std::ostream& out,
                std::ostream& err) {
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) {
    err << "kaldor: " << file << ": cannot read\n";
    return 1;
  }
  const std::vector<std::string> lines = TextLines(bytes);
  // format must be a name TableFormatByName accepts, as ParseCommandLine makes sure for --tables.
  const tables::TableFormat tableFormat = *tables::TableFormatByName(format);
  // Line numbers given to the source start at 1, so line n is lines[n - 1].
  const tables::LineSource source = [&lines](int n) -> std::string_view { return lines[static_cast<size_t>(n - 1)]; };
  int status = 0;
  bool first = true;
  for (const tables::GridResult& found : tables::FindAllTables(source, static_cast<int>(lines.size()),
                                                                mergeRows ? tables::RowMode::MergeBetweenRules
                                                                          : tables::RowMode::EachLine)) {
    // A drawing that is no grid is reported with its line and column, and the remaining tables are
    // still written.
    if (!found.table) {
      err << "kaldor: " << file << ":" << found.error.line << ":" << found.error.col << ": "
          << tables::GridProblemName(found.error.problem) << "\n";
      status = 1;
      continue;
    }
    // The separator goes only between tables actually written, so a left-out table leaves no extra
    // one.
    if (!first) out << tables::TableSeparator(tableFormat);
    first = false;
    out << tables::WriteTable(*found.table, tableFormat);
  }
  return status;
}

int DetectFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  int status = 0;
  for (const std::string& name : files) {
    std::string bytes;
    const bool ok = ReadFileBytes(name, bytes);
    // A file that cannot be read sets the exit code to 1, but the remaining files are still
    // checked.
    if (!ok) {
      err << "kaldor: " << name << ": cannot read\n";
      status = 1;
      continue;
    }
    out << name << ": " << CodePageName(DetectCodePage(bytes)) << "\n";
  }
  return status;
}

std::string ChooseSettingsFolder(const std::string& exeFolder, bool exeFolderWritable,
                                 const std::string& configFolder) {
  // The executable's folder wins when it is writable or no configuration folder is known:
  // ("/opt/k", false, "") gives "/opt/k/".
  std::string folder = exeFolderWritable || configFolder.empty() ? exeFolder : configFolder;
  // An empty choice stays empty rather than becoming "/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace kaldor::app
