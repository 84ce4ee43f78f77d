// The program's command line, read before any window-system object exists so that --help,
// --version and --script work on a machine without a display.
#pragma once

#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

namespace kaldor::app {

struct CommandLine {
  enum class Mode { Editor, Script, Detect, Tables, Spell, Pdf, Help, Version, Error };
  Mode mode = Mode::Editor;
  std::string file;        // the file to open (Editor) or to check (Spell), or the text file of a script
  std::string script;      // the key script (Script)
  std::string error;       // what was wrong (Error)
  std::vector<std::string> files;  // the files whose code page is asked for (Detect)
  std::string tableFormat;  // csv, tsv, md or html (Tables; the file is `file`)
  bool mergeRows = false;   // --merge-rows: the lines between two rules are one row (Tables)
  std::string pdf;                 // the PDF to write from file (Pdf)
  std::string pageSize = "A4";     // its paper (Pdf)
  bool landscape = false;
};

// Reads the arguments after the program name (argv[1..], the system's bytes). Names are kept
// as those bytes, also when they are not UTF-8 (a CP866 or KOI8-R name from an old archive).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
// The same for arguments that are text (each taken as UTF-8).
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage text printed by --help (and, after an error, to standard error).
std::string UsageText();

// --detect: writes "FILE: Win1251" (Dos866, KOI8-R, UTF-8, unknown) to out for each file, and
// "kaldor: FILE: cannot read" to err for a file that cannot be read. Returns the exit code: 0,
// or 1 when a file could not be read.
int DetectFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

// --tables: writes every box table of the file (read as the code-page detector decides,
// well-formed UTF-8 as UTF-8, Dos866 when it cannot tell) to out in the format, in order, an empty line between two; a
// table whose drawing is no grid is left out and named on err ("kaldor: FILE:LINE:COL: ...").
// Returns 0, or 1 when the file cannot be read or a table was left out.
int PrintTables(const std::string& file, const std::string& format, bool mergeRows, std::ostream& out,
                std::ostream& err);

// Where the settings file and the lists live: the executable's folder when the program may
// write there (a portable copy), otherwise the user's configuration folder. Both end with '/'.
std::string ChooseSettingsFolder(const std::string& exeFolder, bool exeFolderWritable,
                                 const std::string& configFolder);

}  // namespace kaldor::app
