// What every key-script command works with: the parsed line, the run (its editor, scripted
// front end, folder and report), and the command tables that map names to functions.
//
// A command is one function `bool Name(ScriptRun& run, const ScriptLine& line)` and one
// entry {"name", Name, "usage"} in the table of its kind:
//   script_fixtures.cpp  files and settings made before or between steps (file-write, set ...)
//   script_actions.cpp   what a user does (press, type, menu, close ...)
//   script_answers.cpp   answers queued for the next boxes and dialogs (answer, file ...)
//   script_checks*.cpp   `expect WHAT ...` (line, cursor, message, file ...)
// The function returns false only for an error that must stop the script (run.Error or
// run.Usage); a check that does not hold is reported with run.Check/CheckEq and returns true.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "script/script_runner.h"
#include "script/script_tokens.h"
#include "script/scripted_ui.h"

namespace kaldor {

class Editor;
struct ScriptEntry;

// One script command as parsed: its name and the words after it.
struct ScriptLine {
  std::string command;             // as the script writes it: "press", "expect cursor"
  std::vector<Token> args;         // the words after the name
  std::string rest;                // the raw text after the name (type, input, password)
  std::vector<std::string> block;  // the lines up to `end`, for block commands
  const ScriptEntry* entry = nullptr;

  size_t size() const { return args.size(); }
  // Word k after the name ("" past the end); whether it was quoted; as a number.
  const std::string& Word(size_t k) const;
  bool Quoted(size_t k) const { return k < args.size() && args[k].quoted; }
  std::optional<long> Num(size_t k) const;
};

class ScriptRun {
 public:
  ScriptRun(std::string name, std::string textFile, std::ostream& log);
  ~ScriptRun();
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  // --- Reporting: failures name the script and the current line.
  void Fail(const std::string& what);
  bool Error(const std::string& what);  // always false: the script stops
  bool Usage(const ScriptLine& line);   // "usage: COMMAND USAGE", false
  void Check(bool ok, const std::string& what);
  template <typename T>
  void CheckEq(const T& actual, const T& expected, const std::string& what) {
    std::ostringstream msg;
    msg << what << ": expected " << expected << ", got " << actual;
    Check(actual == expected, msg.str());
  }
  // The run is the case starting at this line: failures of other lines name it.
  void SetCaseLine(int caseLine) { caseLine_ = caseLine; }
  void SetLine(int lineNo) { lineNo_ = lineNo; }
  const ScriptOutcome& outcome() const { return outcome_; }

  // --- The editor: started on first need with the settings and size set so far.
  bool EnsureStarted();
  bool EnsureOpen();  // started and its window not closed
  bool Started() const { return editor_ != nullptr; }
  bool Restart(const std::string& textFile);  // ends the program and starts it again
  Editor& editor() { return *editor_; }
  ScriptedUi& ui() { return ui_; }
  // What the window system does after a command: carries out a requested close.
  void AfterAction();
  bool closed() const { return closed_; }
  // Replaces the text by lines (UTF-8); with line > 0 puts the cursor there.
  bool SetText(const std::vector<std::string>& lines, int line, int col);
  std::string Display(std::string_view dos) const;

  Settings settings;
  std::vector<std::string> settingsNamed;  // the settings `set` gave: they override the file
  int cols = 80, rows = 25;
  std::string textFile;

  // --- Files: the run's own temporary folder, its working folder.
  bool MakeFolder();
  std::string Resolve(const std::string& name) const;   // relative names lie in the folder
  std::string ExpandDir(const std::string& text) const;  // "$DIR" stands for the folder
  bool WriteBytes(const std::string& name, const std::string& bytes);

  // --- Records already looked at by a check ("since the previous check").
  struct Seen {
    size_t messages = 0, prompts = 0, fileDialogs = 0, groupLists = 0, optionsChecked = 0,
           settingsDialogs = 0, caseDialogs = 0, passphraseDialogs = 0, tableDialogs = 0, spellingDialogs = 0;
    int beeps = 0, passwordPrompts = 0, closeRequests = 0;
  } seen;

  // The end of a run: boxes nobody checked, dialogs nobody answered, answers nobody used.
  void Finish();

 private:
  // The window as the user sees it when a message box comes up.
  ScriptedUi::SeenScreen DescribeScreen() const;
  std::string name_;
  int caseLine_ = 0;
  std::ostream& log_;
  ScriptOutcome outcome_;
  int lineNo_ = 0;
  std::string folder_;
  std::string previousFolder_;
  ScriptedUi ui_;
  std::unique_ptr<Editor> editor_;
  bool closed_ = false;
};

using ScriptCommand = bool (*)(ScriptRun& run, const ScriptLine& line);

struct ScriptEntry {
  enum Shape {
    kLine,       // one line
    kBlock,      // reads the lines up to `end`
    kBareBlock,  // reads a block when the line has no words after the name
  };
  std::string_view name;
  ScriptCommand run;
  std::string_view usage;  // the words after the name, for error messages
  Shape shape = kLine;
  bool startsEditor = true;  // checks only: the editor starts before the check runs
};

// The tables (each in the file that holds its functions).
std::span<const ScriptEntry> FixtureCommands();
std::span<const ScriptEntry> ActionCommands();
std::span<const ScriptEntry> AnswerCommands();
std::span<const ScriptEntry> StateChecks();
std::span<const ScriptEntry> FileChecks();
std::span<const ScriptEntry> DialogChecks();
std::span<const ScriptEntry> BlockActionCommands();  // script_blocks.cpp: mouse, clipboard
std::span<const ScriptEntry> BlockChecks();
std::span<const ScriptEntry> SettingsAnswers();  // script_settings.cpp
std::span<const ScriptEntry> SettingsChecks();
std::span<const ScriptEntry> TableCommands();  // script_tables.cpp: the table dialogs
std::span<const ScriptEntry> TableChecks();

// Copies the setting of this name (as `set` names it) from one set of settings to another;
// false for an unknown name.
bool CopySetting(const std::string& name, const Settings& from, Settings& to);

// The command a line starts with (`expect` looks its second word up among the checks).
const ScriptEntry* FindCommand(const std::string& name);
const ScriptEntry* FindCheck(const std::string& what);

// Shared by actions and the case form.
bool PressKeys(ScriptRun& run, const std::vector<Token>& keys, size_t from);
bool TypeText(ScriptRun& run, const std::string& text);
// The text (and the cursor, when marked) against a `|` text; one check.
void CheckCursorText(ScriptRun& run, const CursorText& want);

}  // namespace kaldor
