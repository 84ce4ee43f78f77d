// kaldor [FILE]                      the editor, opening FILE
// kaldor --script SCRIPT [TEXTFILE]  replays a key script without a window (batch editing)
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <iostream>

#include "app/main_window.h"
#include "script/script_runner.h"

namespace {

int RunScript(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) {
    std::cerr << "usage: kaldor --script FILE [TEXTFILE]\n";
    return 2;
  }
  const std::string script = args.at(2).toStdString();
  const std::string textFile = args.size() > 3 ? args.at(3).toStdString() : std::string();
  const kaldor::ScriptOutcome outcome = kaldor::RunScriptFile(script, textFile, std::cout);
  // A line the runner could not understand is a failure without being a check.
  const int passed = std::max(0, outcome.checks - outcome.failures);
  std::cout << "script: " << passed << " passed, "
            << outcome.failures << " failed" << std::endl;
  return outcome.passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--script") return RunScript(argc, argv);

  QApplication app(argc, argv);
  QApplication::setApplicationName("KALDOR");
  const QStringList args = QCoreApplication::arguments();
  kaldor::app::MainWindow window;
  window.Start(args.size() > 1 ? args.at(1).toStdString() : std::string());
  return app.exec();
}
