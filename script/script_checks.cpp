// Checks of the editor's state: the text, the cursor, the window, the status bar, the screen,
// menus and scroll bars.
#include <algorithm>
#include <cmath>
#include <map>

#include "commands/command_table.h"
#include "core/editor.h"
#include "core/object_names.h"
#include "script/script_commands.h"
#include "texts/menu_table.h"

namespace kaldor {

namespace {

// Lines 1..max(last, wanted) against the first `wanted` lines of want (trailing blanks never
// count).
std::string LineDifferences(ScriptRun& run, const std::vector<std::string>& want, int wanted, int last) {
  std::string diffs;
  for (int k = 1; k <= std::max(last, wanted); ++k) {
    std::string w = k <= wanted ? TrimRight(want[static_cast<size_t>(k - 1)]) : "";
    std::string g = run.Display(run.editor().Lines.Content(k));
    if (g != w) diffs += "\n    line " + std::to_string(k) + ": expected " + Quote(w) + ", got " + Quote(g);
  }
  return diffs;
}

// The whole text against the lines: LastLine and every line.
std::string TextDifferences(ScriptRun& run, const std::vector<std::string>& want) {
  const int last = run.editor().Lines.LastLine;
  const int wanted = static_cast<int>(want.size());
  std::string diffs;
  // A LastLine mismatch is reported as well as the per-line differences, not instead of them.
  if (last != wanted)
    diffs += "\n    LastLine: expected " + std::to_string(wanted) + ", got " + std::to_string(last);
  return diffs + LineDifferences(run, want, wanted, last);
}

// The text as the user sees it: blank lines at the end do not count either.
std::string VisibleTextDifferences(ScriptRun& run, const std::vector<std::string>& want) {
  // Trailing blank lines are dropped on both sides before comparing, and LastLine is not checked.
  // A three-line text whose third line is blank matches two expected lines.
  int last = run.editor().Lines.LastLine;
  while (last > 0 && TrimRight(run.Display(run.editor().Lines.Content(last))).empty()) --last;
  int wanted = static_cast<int>(want.size());
  while (wanted > 0 && TrimRight(want[static_cast<size_t>(wanted - 1)]).empty()) --wanted;
  return LineDifferences(run, want, wanted, last);
}

}  // namespace

void CheckCursorText(ScriptRun& run, const CursorText& want) {
  std::string diffs = VisibleTextDifferences(run, want.lines);
  const Editor& e = run.editor();
  // The cursor is compared only when the parsed text gave a positive line. All differences, text
  // and cursor, end up in a single failed check.
  if (want.line > 0 && (e.AbsLine() != want.line || e.AbsCol() != want.col))
    diffs += "\n    cursor (line column): expected " + std::to_string(want.line) + " " +
             std::to_string(want.col) + ", got " + std::to_string(e.AbsLine()) + " " +
             std::to_string(e.AbsCol());
  run.Check(diffs.empty(), "text differs:" + diffs);
}

namespace {

bool Lines(ScriptRun& run, const ScriptLine& line) {
  // The expected lines come from the block of lines after the command, not from its words. Unlike
  // `text`, the comparison also requires an exact LastLine.
  if (line.size() != 0) return run.Usage(line);
  std::string diffs = TextDifferences(run, line.block);
  run.Check(diffs.empty(), "text differs:" + diffs);
  return true;
}

bool Text(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1 || !line.Quoted(0)) return run.Usage(line);
  CursorText want;
  std::string error;
  if (!ParseCursorText(line.args[0].raw, want, error)) return run.Error(error);
  CheckCursorText(run, want);
  return true;
}

bool Line(ScriptRun& run, const ScriptLine& line) {
  auto n = line.Num(0);
  if (!n || line.size() != 2 || !line.Quoted(1)) return run.Usage(line);
  // The document line is compared as Display gives it; only the expected text is trimmed on the
  // right.
  std::string got = run.Display(run.editor().Lines.Content(static_cast<int>(*n)));
  run.CheckEq(Quote(got), Quote(TrimRight(line.Word(1))), "line " + line.Word(0));
  return true;
}

// Two numbers against "A B".
bool Pair(ScriptRun& run, const ScriptLine& line, long a, long b, const char* label) {
  // Both numbers are read before the count check. The comparison is of the text "a b" against the
  // parsed values, so "01 2" matches 1 2.
  auto x = line.Num(0), y = line.Num(1);
  if (!x || !y || line.size() != 2) return run.Usage(line);
  run.CheckEq(std::to_string(a) + " " + std::to_string(b),
              std::to_string(*x) + " " + std::to_string(*y), label);
  return true;
}

bool Cursor(ScriptRun& run, const ScriptLine& line) {
  const Editor& e = run.editor();
  return Pair(run, line, e.AbsLine(), e.AbsCol(), "cursor (line column)");
}

bool WindowPlace(ScriptRun& run, const ScriptLine& line) {
  const EditorState& s = run.editor().state;
  return Pair(run, line, s.TopOffset, s.ColOffset, "window (TopOffset ColOffset)");
}

bool Row(ScriptRun& run, const ScriptLine& line) {
  const EditorState& s = run.editor().state;
  return Pair(run, line, s.CursorRow, s.CursorCol, "cursor in window (row column)");
}

bool Size(ScriptRun& run, const ScriptLine& line) {
  const EditorState& s = run.editor().state;
  // The order is columns first, then rows.
  return Pair(run, line, s.Cols, s.Rows, "window size (Cols Rows)");
}

// One number.
bool Number(ScriptRun& run, const ScriptLine& line, long got, const std::string& label) {
  auto n = line.Num(0);
  if (!n || line.size() != 1) return run.Usage(line);
  run.CheckEq(got, *n, label);
  return true;
}

bool LastLine(ScriptRun& run, const ScriptLine& line) {
  return Number(run, line, run.editor().Lines.LastLine, "LastLine");
}

// yes|no.
bool YesNo(ScriptRun& run, const ScriptLine& line, bool got, const std::string& label) {
  // Any count but one, or a word ParseBool rejects, is a usage error.
  auto v = line.size() == 1 ? ParseBool(line.Word(0)) : std::nullopt;
  if (!v) return run.Usage(line);
  run.CheckEq(std::string(got ? "yes" : "no"), std::string(*v ? "yes" : "no"), label);
  return true;
}

bool Modified(ScriptRun& run, const ScriptLine& line) {
  return YesNo(run, line, run.editor().state.Modified, "modified");
}
// expect steps UNDO REDO: the steps the history can undo and redo.
bool Steps(ScriptRun& run, const ScriptLine& line) {
  // The two words are compared as written, with no numeric check, so "1 0" must match the counts
  // digit for digit.
  if (line.size() != 2) return run.Usage(line);
  const History& history = run.editor().history();
  run.CheckEq(std::to_string(history.UndoCount()) + " " + std::to_string(history.RedoCount()),
              line.Word(0) + " " + line.Word(1), "steps to undo and redo");
  return true;
}
bool Insert(ScriptRun& run, const ScriptLine& line) {
  return YesNo(run, line, run.editor().state.InsertMode, "insert");
}
bool Closed(ScriptRun& run, const ScriptLine& line) { return YesNo(run, line, run.closed(), "closed"); }
bool Timer(ScriptRun& run, const ScriptLine& line) {
  return YesNo(run, line, run.ui().timerRunning, "timer");
}

bool Keyboard(ScriptRun& run, const ScriptLine& line) {
  std::string k = Lower(line.Word(0));
  // 99 stands for a word that is not one of the three keyboard names.
  int want = k == "lat" ? kKeyboardLatin : k == "rus" ? kKeyboardRussian
             : k == "gra" ? kKeyboardGraphic : 99;
  if (want == 99 || line.size() != 1) return run.Usage(line);
  run.CheckEq(run.editor().state.Keyboard, want, "Keyboard (-1 rus, 0 lat, 1 gra)");
  return true;
}

bool Status(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 2 || !line.Quoted(1)) return run.Usage(line);
  const StatusLabels& s = run.editor().screen.Status;
  namespace field = object_names::status;
  // The status label names map to the fields of the status labels. A name not in the map is
  // reported as an error rather than a usage problem.
  const std::map<std::string, const std::string*> labels = {
      {field::kLine, &s.Line},         {field::kColumn, &s.Column}, {field::kCode, &s.Code},
      {field::kBlockKind, &s.BlockKind}, {field::kTab, &s.Tab},     {field::kLength, &s.Length},
      {field::kKeyboard, &s.Keyboard},   {field::kFile, &s.File},   {field::kNote, &s.Note}};
  auto it = labels.find(line.Word(0));
  if (it == labels.end()) return run.Error("unknown status label " + line.Word(0));
  // $DIR in the expected text is expanded, so file paths in the status bar can be written relative
  // to the script's folder.
  run.CheckEq(Quote(*it->second), Quote(run.ExpandDir(line.Word(1))), line.Word(0));
  return true;
}

// The last help window shown: help, history, or none.
bool HelpWindow(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  const auto& shown = run.ui().helpWindows;
  // The expected word is lowercased; the recorded name is compared as stored.
  run.CheckEq(shown.empty() ? std::string("none") : shown.back(), Lower(line.Word(0)), "help window");
  return true;
}

// The last About window shown: `about "VERSION" "DATE"` (the date may be "*": any).
bool AboutWindow(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 2) return run.Usage(line);
  const auto& shown = run.ui().aboutWindows;
  // When no About window was shown, the check fails and the version and date are not compared.
  run.Check(!shown.empty(), "an About window was shown");
  if (shown.empty()) return true;
  run.CheckEq(Quote(shown.back().version), Quote(line.Word(0)), "About version");
  if (line.Word(1) != "*") run.CheckEq(Quote(shown.back().date), Quote(line.Word(1)), "About date");
  return true;
}

bool KeyboardPicture(ScriptRun& run, const ScriptLine& line) {
  return YesNo(run, line, run.ui().keyboardPicture, "keyboard picture shown");
}

// The last address opened: `opened "URL"` ($DIR the script's folder) or `opened none`.
bool Opened(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  const auto& opened = run.ui().openedAddresses;
  const std::string got = opened.empty() ? std::string("none") : opened.back();
  // The expected address need not be quoted; only $DIR is expanded in it.
  const std::string want = run.ExpandDir(line.Word(0));
  run.CheckEq(got, want, "address opened");
  return true;
}

bool Title(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1 || !line.Quoted(0)) return run.Usage(line);
  run.CheckEq(Quote(run.editor().screen.Title), Quote(run.ExpandDir(line.Word(0))), "title");
  return true;
}

bool Screen(ScriptRun& run, const ScriptLine& line) {
  auto r = line.Num(0);
  if (!r || line.size() != 2 || !line.Quoted(1)) return run.Usage(line);
  const ScreenModel& screen = run.editor().screen;
  // A row outside 1..Rows is a failed check that names the row count, and the script goes on.
  if (*r < 1 || *r > screen.Rows()) {
    run.Check(false, "screen row " + line.Word(0) + " does not exist (" + std::to_string(screen.Rows()) + " rows)");
    return true;
  }
  // Both sides are trimmed on the right, so trailing blanks on the screen row never matter.
  std::string got = TrimRight(run.Display(screen.RowText(static_cast<int>(*r))));
  run.CheckEq(Quote(got), Quote(TrimRight(line.Word(1))), "screen row " + line.Word(0));
  return true;
}

bool CursorMarkCheck(ScriptRun& run, const ScriptLine& line) {
  std::string vis = Lower(line.Word(0));
  std::string shape = Lower(line.Word(1));
  if ((vis != "visible" && vis != "hidden") || line.size() > 2) return run.Usage(line);
  if (line.size() == 2 && shape != "bar" && shape != "cell") return run.Usage(line);
  const CursorMark& c = run.editor().screen.Cursor;
  const double height = run.editor().state.CharHeight;
  // Visibility is always compared; the shape only when a second word is given.
  run.CheckEq(std::string(c.Visible ? "visible" : "hidden"), vis, "cursor mark");
  if (line.size() < 2) return true;
  // The shape is judged by the mark's height against the character height, within 1e-6. With
  // CharHeight 16, a height of 16 reads cell, 2 reads bar, and anything else reads "height N",
  // which matches neither word.
  std::string got = std::fabs(c.Height - height) < 1e-6       ? "cell"
                    : std::fabs(c.Height - height / 8) < 1e-6 ? "bar"
                                                              : "height " + std::to_string(c.Height);
  run.CheckEq(got, shape, "cursor mark shape");
  return true;
}

// The last command's code and kind: a name of the command table (its kind goes with it) or a
// number, for the codes that have no command.
bool KeyCode(ScriptRun& run, const ScriptLine& line) {
  auto n = line.Num(0);
  std::string kind = Lower(line.Word(1));
  if (line.size() < 1 || line.size() > 2) return run.Usage(line);
  if (line.size() == 2 && kind != "extended" && kind != "char") return run.Usage(line);
  // A number skips the command table. A name must be in the table, or the check ends with an
  // error.
  const CommandEntry* named = n ? nullptr : Commands().FindByName(line.Word(0));
  if (!n && !named) return run.Error("no command is named " + line.Word(0));
  // A named command with no kind word takes its kind from the table entry, so `keycode NAME`
  // checks both the code and the kind.
  if (named && line.size() == 1) kind = named->kind == CmdKind::Extended ? "extended" : "char";
  const CommandInput& last = run.editor().LastInput();
  run.CheckEq(static_cast<long>(last.code), n ? *n : static_cast<long>(CodeOf(named->code)), "KeyCode");
  // A plain number with no kind word leaves kind empty, and only the code is compared.
  if (kind.empty()) return true;
  run.CheckEq(std::string(last.kind == CmdKind::Extended ? "extended" : "char"), kind, "kind of Key");
  return true;
}

bool ScrollBar(ScriptRun& run, const ScriptLine& line, const ScriptedUi::ScrollBar& bar,
               const std::string& name) {
  auto v = line.Num(0), m = line.Num(1), p = line.Num(2);
  // One to three numbers. The value is always checked; the maximum and the page step only when
  // written.
  if (!v || line.size() > 3 || (line.size() >= 2 && !m) || (line.size() == 3 && !p)) return run.Usage(line);
  run.CheckEq(static_cast<long>(bar.value), *v, name + " value");
  if (line.size() >= 2) run.CheckEq(static_cast<long>(bar.maximum), *m, name + " maximum");
  if (line.size() == 3) run.CheckEq(static_cast<long>(bar.pageStep), *p, name + " page step");
  return true;
}

bool VScroll(ScriptRun& run, const ScriptLine& line) { return ScrollBar(run, line, run.ui().vscroll, "vscroll"); }
bool HScroll(ScriptRun& run, const ScriptLine& line) { return ScrollBar(run, line, run.ui().hscroll, "hscroll"); }

bool Menu(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 2) return run.Usage(line);
  const std::string& item = line.Word(0);
  std::string prop = Lower(line.Word(1));
  // The item must exist in the menu table. An item that the UI never recorded is compared against
  // a default MenuState.
  if (FindMenuEntry(item) == nullptr) return run.Error("no menu item is named " + item);
  auto it = run.ui().menus.find(item);
  ScriptedUi::MenuState m = it == run.ui().menus.end() ? ScriptedUi::MenuState{} : it->second;
  if (prop == "enabled" || prop == "disabled")
    run.CheckEq(std::string(m.enabled ? "enabled" : "disabled"), prop, item);
  else if (prop == "checked" || prop == "unchecked")
    run.CheckEq(std::string(m.checked ? "checked" : "unchecked"), prop, item);
  else if (prop == "caption" && line.size() == 3 && line.Quoted(2))
    run.CheckEq(Quote(m.caption), Quote(run.ExpandDir(line.Word(2))), item + " caption");
  else if (prop == "tip" && line.size() == 3 && line.Quoted(2))
    run.CheckEq(Quote(m.tip), Quote(line.Word(2)), item + " tip");
  else
    return run.Usage(line);
  return true;
}

bool MessageText(ScriptRun& run, const ScriptLine& line) {
  auto k = line.Num(0);
  if (!k || line.size() != 2 || !line.Quoted(1)) return run.Usage(line);
  run.CheckEq(Quote(run.editor().messages.Text(static_cast<int>(*k))), Quote(line.Word(1)),
              "message table entry " + line.Word(0));
  return true;
}

bool WindowStateCheck(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  // The expected word is lowercased; WindowStateName gives the recorded state's name.
  run.CheckEq(std::string(WindowStateName(run.ui().windowState)), Lower(line.Word(0)), "window state");
  return true;
}

const ScriptEntry kStateChecks[] = {
    {"about", AboutWindow, "\"VERSION\" \"DATE\"|*"},
    {"closed", Closed, "yes|no"},
    {"cursor", Cursor, "LINE COL"},
    {"cursormark", CursorMarkCheck, "visible|hidden [bar|cell]"},
    {"helpwindow", HelpWindow, "help|history|none"},
    {"hscroll", HScroll, "VALUE [MAX [PAGE]]"},
    {"insert", Insert, "yes|no"},
    {"keyboard", Keyboard, "lat|rus|gra"},
    {"keyboardpicture", KeyboardPicture, "yes|no"},
    {"keycode", KeyCode, "NAME|N [extended|char]"},
    {"lastline", LastLine, "N"},
    {"line", Line, "N \"text\""},
    {"lines", Lines, "(alone, then the lines up to end)", ScriptEntry::kBareBlock},
    {"menu", Menu, "mnuNAME enabled|disabled|checked|unchecked|caption \"text\"|tip \"text\""},
    {"messagetext", MessageText, "K \"text\""},
    {"modified", Modified, "yes|no"},
    {"opened", Opened, "\"URL\" ($DIR the script's folder)|none"},
    {"row", Row, "ROW COL"},
    {"screen", Screen, "ROW \"text\""},
    {"size", Size, "COLS ROWS"},
    {"status", Status, "lblNAME \"text\""},
    {"steps", Steps, "UNDO REDO"},
    {"text", Text, "\"TEXT\" (\\n between lines, | the cursor)"},
    {"timer", Timer, "yes|no"},
    {"title", Title, "\"text\""},
    {"vscroll", VScroll, "VALUE [MAX [PAGE]]"},
    {"window", WindowPlace, "TOP LEFT"},
    {"windowstate", WindowStateCheck, "normal|minimized|maximized"},
};

}  // namespace

std::span<const ScriptEntry> StateChecks() { return kStateChecks; }

}  // namespace kaldor
