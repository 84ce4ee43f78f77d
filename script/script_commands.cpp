/*
 * Implements the parsed-line accessors and ScriptRun, which reports failures to a log with the
 * script name and line. It creates a temporary working folder on first need and removes it when
 * destroyed, and starts the headless editor with a scripted front end only when a command first
 * needs it. After each action, AfterAction carries out the close requests the front end recorded.
 * At the end, Finish turns every box, dialog and queued answer that no check consumed into a
 * failure. FindCommand and FindCheck look a name up across the command tables in a fixed order and
 * return the first match.
 */
#include "script/script_commands.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "files/unicode.h"

namespace kaldor {

// Past the end, a reference to a function-local static empty string is returned, so the reference
// stays valid.
const std::string& ScriptLine::Word(size_t k) const {
  static const std::string empty;
  return k < args.size() ? args[k].text : empty;
}

// A missing word gives nullopt; otherwise the result is whatever ParseInt makes of the text.
std::optional<long> ScriptLine::Num(size_t k) const {
  return k < args.size() ? ParseInt(args[k].text) : std::nullopt;
}

ScriptRun::ScriptRun(std::string name, std::string file, std::ostream& log)
    : textFile(std::move(file)), name_(std::move(name)), log_(log) {
  // The editor runs in the run's own folder; a text file named by the caller keeps its real
  // place.
  std::error_code ec;
  // Names starting with '/' or with a quote are kept as written. Others are made absolute now,
  // against the current folder, before MakeFolder changes the working folder. If that fails, the
  // name stays as given.
  if (!textFile.empty() && textFile[0] != '/' && textFile[0] != '"') {
    std::filesystem::path absolute = std::filesystem::absolute(textFile, ec);
    if (!ec) textFile = absolute.string();
  }
}

ScriptRun::~ScriptRun() {
  // The editor goes first, so it is gone before the working folder is restored and the temporary
  // folder and its files are removed.
  editor_.reset();
  std::error_code ec;
  // Errors land in ec, so the destructor never throws.
  if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_, ec);
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

// --- Reporting ----------------------------------------------------------------------------

void ScriptRun::Fail(const std::string& what) {
  ++outcome_.failures;
  outcome_.passed = false;
  log_ << name_ << ":" << lineNo_ << ": ";
  if (caseLine_ > 0 && caseLine_ != lineNo_) log_ << "(case at line " << caseLine_ << ") ";
  log_ << what << "\n";
}

bool ScriptRun::Error(const std::string& what) {
  // Errors count as failures as well, with "error: " before the text.
  Fail("error: " + what);
  return false;
}

bool ScriptRun::Usage(const ScriptLine& line) {
  // A line with no table entry reports only "usage: COMMAND".
  std::string usage = line.entry ? std::string(line.entry->usage) : std::string();
  return Error("usage: " + line.command + (usage.empty() ? "" : " " + usage));
}

void ScriptRun::Check(bool ok, const std::string& what) {
  // Every check counts, passing or not; only a failing one is logged.
  ++outcome_.checks;
  if (!ok) Fail(what);
}

// --- The editor ---------------------------------------------------------------------------

bool ScriptRun::EnsureStarted() {
  // The editor starts once; later calls do nothing until Restart resets it.
  if (editor_) return true;
  // The folder comes first: the editor starts in it and MakeFolder switches the working folder
  // there.
  if (!MakeFolder()) return false;
  editor_ = std::make_unique<Editor>(ui_, Commands());
  ui_.describeScreen = [this] { return DescribeScreen(); };
  // The settings come from the settings file (or the defaults), with those `set` named.
  ui_.startSettings = [this](Settings& s) {
    // Only the settings named by `set` are copied over what the editor loaded, so every other
    // setting keeps its file or default value.
    for (const std::string& name : settingsNamed) CopySetting(name, settings, s);
  };
  StartHeadlessFromFile(*editor_, cols, rows, folder_, textFile);
  // Run once after startup, so close requests and refused options dialogs during startup are
  // handled like those after a command.
  AfterAction();
  return true;
}

ScriptedUi::SeenScreen ScriptRun::DescribeScreen() const {
  ScriptedUi::SeenScreen seen;
  if (!editor_) return seen;
  const Editor& e = *editor_;
  seen.top = e.state.TopOffset;
  seen.left = e.state.ColOffset;
  seen.line = e.AbsLine();
  seen.col = e.AbsCol();
  const int row = e.state.CursorRow;
  // A cursor row off the screen leaves marked empty; the positions are still filled in.
  if (row < 1 || row > e.screen.Rows()) return seen;
  std::string marked;
  for (int c = 1; c <= e.screen.Cols(); ++c) {
    const Cell& cell = e.screen.At(row, c);
    // When the block color equals the text color, marked cells cannot be told apart, so none
    // count.
    if (cell.color == e.settings.BlockColor && e.settings.BlockColor != e.settings.TextColor)
      marked.push_back(static_cast<char>(cell.ch));
  }
  seen.marked = DosToDisplayUtf8(marked);
  return seen;
}

bool ScriptRun::EnsureOpen() {
  if (!EnsureStarted()) return false;
  // The editor stays in place after a close, but commands needing the window stop with an error.
  if (closed_) return Error("the window is closed");
  return true;
}

bool ScriptRun::Restart(const std::string& file) {
  if (!EnsureStarted()) return false;
  // The session is ended only while the window is open; a close in AfterAction has already ended
  // it.
  if (!closed_) EndSession(*editor_);
  editor_.reset();
  closed_ = false;
  // The front end survives the restart, so its close requests are marked seen and are not replayed
  // on the new editor.
  seen.closeRequests = ui_.closeRequests;
  textFile = file;
  return EnsureStarted();
}

void ScriptRun::AfterAction() {
  // Each unseen close request is handled in turn: the editor is asked whether it may end, and if
  // so the session ends and the window counts as closed; any remaining requests are then skipped.
  while (!closed_ && seen.closeRequests < ui_.closeRequests) {
    ++seen.closeRequests;
    if (QueryEndSession(*editor_)) {
      EndSession(*editor_);
      closed_ = true;
    }
  }
  // Requests skipped after a close are marked seen as well.
  seen.closeRequests = ui_.closeRequests;
  // Each options dialog recorded since the last look is examined once, and a refused one fails the
  // run with its reason.
  for (; seen.optionsChecked < ui_.optionsDialogs.size(); ++seen.optionsChecked) {
    const std::string& refusal = ui_.optionsDialogs[seen.optionsChecked].refusal;
    if (!refusal.empty()) Fail("options dialog cancelled: " + refusal);
  }
}

namespace {
// The first visible line or column that shows place `at` in a window of `size` cells.
int OffsetToShow(int at, int size) { return std::max(0, at - std::max(size, 1)); }
}  // namespace

bool ScriptRun::SetText(const std::vector<std::string>& lines, int line, int col) {
  if (!EnsureOpen()) return false;
  Editor& e = *editor_;
  // Limits are checked before ClearText, so an oversized script leaves the text untouched; the
  // cursor column may be MaxLineLen + 1, just past a full line.
  if (static_cast<int>(lines.size()) > e.Lines.MaxLines()) return Error("more lines than MaxLines");
  if (line > e.Lines.MaxLines() || col > e.settings.MaxLineLen + 1)
    return Error("the cursor lies beyond MaxLines or MaxLineLen");
  e.ClearText();
  for (size_t k = 0; k < lines.size(); ++k)
    e.Lines.WriteLine(static_cast<int>(k) + 1, DisplayUtf8ToDos(lines[k]));
  // An empty list of lines gives LastLine 0.
  e.Lines.LastLine = static_cast<int>(lines.size());
  if (line > 0) {
    // The window scrolls only as far as it must to show the cursor.
    e.state.TopOffset = OffsetToShow(line, e.state.Rows);
    e.state.CursorRow = line - e.state.TopOffset;
    e.state.ColOffset = OffsetToShow(col, e.state.Cols);
    // The column is placed the same way: column 100 in 80 columns gives ColOffset 20 and CursorCol
    // 80.
    e.state.CursorCol = col - e.state.ColOffset;
  }
  e.RenewLineOnEntry();
  e.state.RedrawNeeded = true;
  e.Settle();
  return true;
}

std::string ScriptRun::Display(std::string_view dos) const { return DosToDisplayUtf8(dos); }

// --- Files --------------------------------------------------------------------------------

bool ScriptRun::MakeFolder() {
  // The folder is made once per run; later calls only report success.
  if (!folder_.empty()) return true;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  // Without a temporary directory, the folder is made under the current one.
  if (ec) base = ".";
  std::string templ = (base / "kaldor-script-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable NUL-terminated buffer.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return Error("cannot create a working folder");
  folder_ = buf.data();
  // Relative names and the working folder the dialogs start in are the run's folder.
  previousFolder_ = std::filesystem::current_path(ec).string();
  if (ec) previousFolder_.clear();
  std::filesystem::current_path(folder_, ec);
  return true;
}

std::string ScriptRun::Resolve(const std::string& name) const {
  // Empty and absolute names are returned unchanged; an empty name is how lists and the document
  // hold "no file".
  if (name.empty() || name[0] == '/') return name;
  return folder_ + "/" + name;
}

std::string ScriptRun::ExpandDir(const std::string& text) const {
  std::string out = text;
  // The search resumes after the inserted folder text, so a "$DIR" inside the folder path is not
  // replaced again; e.g. "$DIR/a" with folder /tmp/k gives "/tmp/k/a".
  for (size_t at = out.find("$DIR"); at != std::string::npos; at = out.find("$DIR", at + folder_.size()))
    out.replace(at, 4, folder_);
  return out;
}

bool ScriptRun::WriteBytes(const std::string& name, const std::string& bytes) {
  if (!MakeFolder()) return false;
  // Binary and truncating, so the file holds exactly these bytes with no newline conversion.
  std::ofstream out(Resolve(name), std::ios::binary | std::ios::trunc);
  if (!out) return Error("cannot write the file " + name);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked again after writing, since the open can succeed while the write fails.
  if (!out) return Error("cannot write the file " + name);
  return true;
}

// --- The end of a run ---------------------------------------------------------------------

void ScriptRun::Finish() {
  // Messages and prompts past the seen counters were never checked by the script; each one is a
  // failure.
  for (; seen.messages < ui_.messages.size(); ++seen.messages)
    Fail("message box not expected by the script: " + Quote(ui_.messages[seen.messages].text));
  for (; seen.prompts < ui_.prompts.size(); ++seen.prompts)
    Fail("input box not expected by the script: " + Quote(ui_.prompts[seen.prompts].prompt));
  // A queue's remaining size is what no dialog or box took.
  auto unused = [&](size_t n, const char* what) {
    if (n > 0) Fail(std::to_string(n) + " queued " + what + " never asked for");
  };
  unused(ui_.answers.size(), "answer(s)");
  unused(ui_.inputs.size(), "input(s)");
  // These counters are dialogs that came up with nothing queued for them.
  auto unanswered = [&](int n, const char* what) {
    if (n > 0) Fail(std::to_string(n) + " " + what + " found no queued answer");
  };
  unanswered(ui_.unansweredFileDialogs, "file dialog(s)");
  unanswered(ui_.unansweredOptions, "options dialog(s)");
  unanswered(ui_.unansweredPasswords, "password prompt(s)");
  unanswered(ui_.unansweredPassphrases, "passphrase dialog(s)");
  unanswered(ui_.unansweredGroupLists, "group chooser(s)");
  unanswered(ui_.unansweredSettings, "settings dialog(s)");
  // Settings dialogs not yet looked at are examined once for a refusal.
  for (; seen.settingsDialogs < ui_.settingsDialogs.size(); ++seen.settingsDialogs) {
    const std::string& refusal = ui_.settingsDialogs[seen.settingsDialogs].refusal;
    if (!refusal.empty()) Fail("settings dialog: " + refusal);
  }
  unanswered(ui_.unansweredCaseDialogs, "case dialog(s)");
  unanswered(ui_.unansweredTableDialogs, "table dialog(s)");
  for (; seen.tableDialogs < ui_.tableDialogs.size(); ++seen.tableDialogs) {
    const std::string& refusal = ui_.tableDialogs[seen.tableDialogs].refusal;
    if (!refusal.empty()) Fail("table dialog: " + refusal);
  }
  unanswered(ui_.unansweredSpellingDialogs, "spelling dialog(s)");
  // Spelling refusals are reported and then cleared, so a later Finish does not repeat them.
  for (const std::string& refusal : ui_.spellingRefusals) Fail("spelling dialog: " + refusal);
  ui_.spellingRefusals.clear();
  unused(ui_.fileAnswers.size(), "file answer(s)");
  unused(ui_.optionsAnswers.size(), "options answer(s)");
  unused(ui_.passwords.size(), "password(s)");
  unused(ui_.passphraseAnswers.size(), "passphrase(s)");
  unused(ui_.groupAnswers.size(), "group answer(s)");
  unused(ui_.settingsAnswers.size(), "settings answer(s)");
  unused(ui_.caseAnswers.size(), "case dialog answer(s)");
  unused(ui_.tableAnswers.size(), "table dialog answer(s)");
  unused(ui_.spellingAnswers.size(), "spelling answer(s)");
}

// --- Looking commands up ------------------------------------------------------------------

namespace {
// Tables are searched in the order given, and the first entry with the name wins, so a name in two
// tables resolves to the earlier one.
const ScriptEntry* FindIn(std::initializer_list<std::span<const ScriptEntry>> tables,
                           const std::string& name) {
  for (std::span<const ScriptEntry> table : tables)
    for (const ScriptEntry& entry : table)
      if (entry.name == name) return &entry;
  return nullptr;
}
}  // namespace

const ScriptEntry* FindCommand(const std::string& name) {
  // The words a script line starts with; `expect` words are looked up by FindCheck instead.
  return FindIn({FixtureCommands(), ActionCommands(), AnswerCommands(), BlockActionCommands(), SettingsAnswers(), TableCommands()}, name);
}

const ScriptEntry* FindCheck(const std::string& what) {
  return FindIn({StateChecks(), FileChecks(), DialogChecks(), BlockChecks(), SettingsChecks(), TableChecks()}, what);
}

}  // namespace kaldor
