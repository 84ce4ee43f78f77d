// kaldor [FILE]                      the editor, opening FILE
// kaldor --script SCRIPT [TEXTFILE]  replays a key script without a window (batch editing)
// kaldor --help, kaldor --version    print and exit, without a display
//
// The program itself links only Qt Core: reading the command line, printing and running a
// script need nothing else. The window, with Qt Widgets, Qt Gui and the libraries below them,
// is a module loaded only when the editor opens its window; a script run does not pay for
// mapping and relocating them.
#include <dlfcn.h>
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/window_main.h"
#include "script/script_runner.h"

namespace {

int RunScript(const kaldor::app::CommandLine& line) {
  const kaldor::ScriptOutcome outcome = kaldor::RunScriptFile(line.script, line.file, std::cout);
  // A line the runner could not understand is a failure without being a check.
  const int passed = std::max(0, outcome.checks - outcome.failures);
  std::cout << "script: " << passed << " passed, " << outcome.failures << " failed" << std::endl;
  return outcome.passed ? 0 : 1;
}

// The folder of the running executable, with a trailing '/'.
std::string ExecutableFolder() {
  std::vector<char> path(4096);
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "./";
  std::string exe(path.data(), static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/') + 1);
}

// Loads the window module: beside the executable (the build tree, a portable copy), else where
// the installation puts it. Empty on failure, with the loader's reason in error.
using WindowMain = int (*)(int*, char**, const char*);
WindowMain LoadWindow(std::string& error) {
  const std::string folder = ExecutableFolder();
  for (const std::string& candidate : {folder + KALDOR_WINDOW_MODULE, folder + KALDOR_WINDOW_MODULE_INSTALLED}) {
    if (::access(candidate.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = ::dlerror();
      return nullptr;
    }
    if (auto entry = reinterpret_cast<WindowMain>(::dlsym(module, "kaldor_window_main"))) return entry;
    error = candidate + ": no window entry";
    return nullptr;
  }
  error = std::string(KALDOR_WINDOW_MODULE) + " not found beside " + folder;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  using kaldor::app::CommandLine;
  // The user's locale, as a Qt application would set it.
  std::setlocale(LC_ALL, "");
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine line = kaldor::app::ParseCommandLine(arguments);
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
    case CommandLine::Mode::Editor:
      break;
  }
  std::string error;
  const WindowMain windowMain = LoadWindow(error);
  if (windowMain == nullptr) {
    std::cerr << "kaldor: cannot load the window: " << error << "\n";
    return 1;
  }
  return windowMain(&argc, argv, line.file.c_str());
}
