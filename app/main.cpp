// kaldor [FILE]                      the editor, opening FILE
// kaldor --script SCRIPT [TEXTFILE]  replays a key script without a window (batch editing)
// kaldor --detect FILE...            prints the code page of each file, without a display
// kaldor --tables FORMAT FILE        prints the box tables of FILE as csv, tsv, md or html
// kaldor --spell FILE                prints the misspelt words of the file, without a display
// kaldor --pdf FILE OUT.pdf          writes the text as a PDF, without a display
// kaldor --help, kaldor --version    print and exit, without a display
#include <QApplication>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "print/pdf_file.h"
#include "script/script_runner.h"
#include "spelling/spelling.h"

namespace {

int RunScript(const kaldor::app::CommandLine& line) {
  const kaldor::ScriptOutcome outcome = kaldor::RunScriptFile(line.script, line.file, std::cout);
  // A line the runner could not understand is a failure without being a check.
  const int passed = std::max(0, outcome.checks - outcome.failures);
  std::cout << "script: " << passed << " passed, " << outcome.failures << " failed" << std::endl;
  return outcome.passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  using kaldor::app::CommandLine;
  // No application object before the window: reading the command line, printing the usage or
  // the version and running a script need neither a display nor Qt's event machinery. The
  // arguments are kept as the system gave them: a file name need not be UTF-8.
  std::setlocale(LC_ALL, "");
  const CommandLine line = kaldor::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.mode) {
    case CommandLine::Mode::Help:
      std::cout << kaldor::app::UsageText();
      return 0;
    case CommandLine::Mode::Version:
      std::cout << "kaldor " << KALDOR_VERSION << "\n";
      return 0;
    case CommandLine::Mode::Error:
      std::cerr << "kaldor: " << line.error << "\n\n" << kaldor::app::UsageText();
      return 2;
    case CommandLine::Mode::Script:
      return RunScript(line);
    case CommandLine::Mode::Detect:
      return kaldor::app::DetectFiles(line.files, std::cout, std::cerr);
    case CommandLine::Mode::Tables:
      return kaldor::app::PrintTables(line.file, line.tableFormat, line.mergeRows, std::cout, std::cerr);
    case CommandLine::Mode::Spell:
      return kaldor::spelling::SpellFile(line.file, std::cout, std::cerr);
    case CommandLine::Mode::Pdf:
      return kaldor::print::ConvertFileToPdf(line.file, line.pdf, {line.pageSize, line.landscape}, std::cerr);
    case CommandLine::Mode::Editor:
      break;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("kaldor");
  QApplication::setApplicationVersion(KALDOR_VERSION);
  kaldor::app::MainWindow window;
  window.Start(line.file);
  return app.exec();
}
