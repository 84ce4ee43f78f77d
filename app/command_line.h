// The program's command line, read before any window-system object exists so that --help,
// --version and --script work on a machine without a display.
#pragma once

#include <QStringList>
#include <string>

namespace kaldor::app {

struct CommandLine {
  enum class Mode { Editor, Script, Help, Version, Error };
  Mode mode = Mode::Editor;
  std::string file;        // the file to open (Editor), or the text file of a script
  std::string script;      // the key script (Script)
  std::string error;       // what was wrong (Error)
};

// Reads the arguments after the program name. Names are kept as the system's bytes.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage text printed by --help (and, after an error, to standard error).
std::string UsageText();

// Where the settings file and the lists live: the executable's folder when the program may
// write there (a portable copy), otherwise the user's configuration folder. Both end with '/'.
std::string ChooseSettingsFolder(const std::string& exeFolder, bool exeFolderWritable,
                                 const std::string& configFolder);

}  // namespace kaldor::app
