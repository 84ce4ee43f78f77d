// Actions: what a user does to the editor — keys, typing, menu clicks, timer ticks, scroll
// bars and window events — and the program's start and restart.
#include <cstdio>
#include <ctime>

#include "commands/session.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/object_names.h"
#include "files/unicode.h"
#include "script/script_commands.h"
#include "texts/menu_table.h"

namespace kaldor {

// Every key name and repeat count is parsed before any key is pressed, so a bad name fails with
// nothing sent to the editor. For example, "Down*3" splits at the last '*' into the name "Down"
// and the count 3, which gives three identical strokes.
bool PressKeys(ScriptRun& run, const std::vector<Token>& keys, size_t from) {
  std::vector<KeyStroke> strokes;
  for (size_t k = from; k < keys.size(); ++k) {
    std::string name = keys[k].text;
    long times = 1;
    size_t star = name.rfind('*');
    // The check `star > 0` lets a key named "*" alone reach ParseKeyName as a key name instead of
    // being taken as an empty name with a repeat.
    if (star != std::string::npos && star > 0) {
      auto n = ParseInt(name.substr(star + 1));
      if (!n || *n < 1) return run.Error("bad repeat count in " + name);
      times = *n;
      name = name.substr(0, star);
    }
    std::optional<KeyStroke> stroke = ParseKeyName(name);
    if (!stroke) return run.Error("unknown key " + name);
    strokes.insert(strokes.end(), static_cast<size_t>(times), *stroke);
  }
  // The window is opened only after the whole list has parsed.
  if (!run.EnsureOpen()) return false;
  for (const KeyStroke& s : strokes) {
    // The check runs before each stroke, so a key that closes the window makes every later stroke
    // an error rather than a press on a closed editor.
    if (run.closed()) return run.Error("the window is closed");
    RouteKeyStroke(run.editor(), run.ui(), s);
    run.AfterAction();
  }
  return true;
}

// Each code point is turned into its Win1251 byte and sent as a key-down and a key-press pair. A
// character with no Win1251 code stops the text there, and the characters before it stay typed.
bool TypeText(ScriptRun& run, const std::string& text) {
  if (!run.EnsureOpen()) return false;
  for (char32_t cp : CodePoints(text)) {
    int ch = CodePointToWin1251(cp);
    if (ch < 0) return run.Error("character not in Win1251 cannot be typed");
    // The key itself does nothing in key-down for plain characters; what counts is the
    // character the keyboard delivers to key-press.
    int vk = 0;
    // A lower-case letter gets the code of its upper-case key without shift: 'q' (113) gives 81
    // with shift 0, and 'Q' gives 81 with kShift. Cyrillic and punctuation keep key code 0.
    if (ch >= 'a' && ch <= 'z') vk = ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') vk = ch;
    int shift = ch >= 'A' && ch <= 'Z' ? kShift : 0;
    if (ch == '\t') vk = kVkTab;
    run.editor().KeyDown(vk, shift);
    run.editor().KeyPress(ch);
    run.AfterAction();
    // Unlike PressKeys, a window closed partway ends the typing quietly and still reports success.
    if (run.closed()) break;
  }
  return true;
}

namespace {

// The text after the command: as written, or one quoted text.
bool RestText(ScriptRun& run, const ScriptLine& line, std::string& text) {
  // Unquoted text is used exactly as written, spaces included. A leading quote means the whole
  // rest must be that one quoted word.
  text = line.rest;
  if (text.empty() || text[0] != '"') return true;
  if (line.size() != 1 || !line.Quoted(0)) return run.Usage(line);
  text = line.Word(0);
  return true;
}

// A file argument makes the run's folder first, then resolves the name into run.textFile, which
// EnsureStarted then uses.
bool Start(ScriptRun& run, const ScriptLine& line) {
  if (run.Started()) return run.Error("the editor has already started");
  if (line.size() > 1) return run.Usage(line);
  if (line.size() == 1) {
    if (!run.MakeFolder()) return false;
    run.textFile = run.Resolve(line.Word(0));
  }
  return run.EnsureStarted();
}

// The program ends (writing its lists) and starts again in the same folder.
bool Restart(ScriptRun& run, const ScriptLine& line) {
  // The editor is started through EnsureStarted before the restart. With no argument, an empty
  // name is passed on to run.Restart.
  if (line.size() > 1) return run.Usage(line);
  if (!run.EnsureStarted()) return false;
  return run.Restart(line.size() == 1 ? run.Resolve(line.Word(0)) : std::string());
}

// `text` ... `end` (lines as they are, cursor to line 1) or `text "a|b\ncd"` (with the cursor).
bool Text(ScriptRun& run, const ScriptLine& line) {
  // With no arguments, the lines of the bare block up to `end` become the text, with the cursor at
  // 0, 0.
  if (line.size() == 0) return run.SetText(line.block, 0, 0);
  if (line.size() != 1 || !line.Quoted(0)) return run.Usage(line);
  CursorText text;
  std::string error;
  // The raw argument is parsed rather than the unquoted word, so ParseCursorText itself reads the
  // '|' cursor mark and the escapes.
  if (!ParseCursorText(line.args[0].raw, text, error)) return run.Error(error);
  return run.SetText(text.lines, text.line, text.col);
}

bool Press(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  return PressKeys(run, line.args, 0);
}

bool Type(ScriptRun& run, const ScriptLine& line) {
  std::string text;
  if (!RestText(run, line, text)) return false;
  if (text.empty()) return run.Usage(line);
  return TypeText(run, text);
}

// All codes are checked to be 0..255 before any is sent. Each one goes out as a key-down with no
// key and no shift, followed by the key-press, so only the key-press handler sees the character.
bool Char(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  std::vector<int> codes;
  for (size_t k = 0; k < line.size(); ++k) {
    auto v = line.Num(k);
    if (!v || *v < 0 || *v > 255) return run.Error("not a character code: " + line.Word(k));
    codes.push_back(static_cast<int>(*v));
  }
  if (!run.EnsureOpen()) return false;
  for (int c : codes) {
    run.editor().KeyDown(0, 0);
    run.editor().KeyPress(c);
    run.AfterAction();
  }
  return true;
}

// An unknown item name is a script error. A disabled item records a failed check but returns true,
// so the script goes on.
bool Menu(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  const std::string& item = line.Word(0);
  if (FindMenuEntry(item) == nullptr) return run.Error("no menu item is named " + item);
  if (run.ui().IsMenuDisabled(item)) {
    run.Check(false, "menu item " + item + " is disabled and cannot be clicked");
    return true;
  }
  MenuClick(run.editor(), item);
  run.AfterAction();
  return true;
}

// undo [N], redo [N]: "Отменить" or "Повторить" N times (1 by default), as through the menu.
bool RepeatItem(ScriptRun& run, const ScriptLine& line, const std::string& item) {
  // With no argument the count is 1; "undo 0", "undo x" and two arguments are usage errors.
  const std::optional<long> count = line.size() == 1 ? line.Num(0) : std::optional<long>(1);
  if (line.size() > 1 || !count || *count < 1) return run.Usage(line);
  const long times = *count;
  if (!run.EnsureOpen()) return false;
  for (long i = 0; i < times; ++i) {
    // The disabled state is read again before each click. A count larger than the item allows ends
    // with one failed check at the first disabled click, and the script continues.
    if (run.ui().IsMenuDisabled(item)) {
      run.Check(false, "menu item " + item + " is disabled and cannot be clicked");
      return true;
    }
    MenuClick(run.editor(), item);
    run.AfterAction();
  }
  return true;
}
bool Undo(ScriptRun& run, const ScriptLine& line) { return RepeatItem(run, line, object_names::menu::kUndo); }
bool Redo(ScriptRun& run, const ScriptLine& line) { return RepeatItem(run, line, object_names::menu::kRedo); }

// The timer only fires while it runs.
bool Blink(ScriptRun& run, const ScriptLine& line) {
  // Each of the n ticks reaches the editor only while the front end's timer runs; otherwise the
  // loop does nothing and still succeeds.
  auto n = line.size() == 0 ? std::optional<long>(1) : line.Num(0);
  if (line.size() > 1 || !n || *n < 1) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  for (long k = 0; k < *n; ++k)
    if (run.ui().timerRunning) run.editor().BlinkTick();
  return true;
}

// The user moved the bar: it shows the new value, then tells the editor.
bool VScroll(ScriptRun& run, const ScriptLine& line) {
  // The bar's value is stored on the front end before OnVScroll runs, so the editor finds the bar
  // already showing the value it is told about.
  auto v = line.size() == 1 ? line.Num(0) : std::nullopt;
  if (!v) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  run.ui().vscroll.value = static_cast<int>(*v);
  run.editor().OnVScroll(static_cast<int>(*v));
  return true;
}

bool HScroll(ScriptRun& run, const ScriptLine& line) {
  auto v = line.size() == 1 ? line.Num(0) : std::nullopt;
  if (!v) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  run.ui().hscroll.value = static_cast<int>(*v);
  run.editor().OnHScroll(static_cast<int>(*v));
  return true;
}

bool Window(ScriptRun& run, const ScriptLine& line) {
  std::string s = Lower(line.Word(0));
  std::optional<WindowState> state;
  if (s == "normal") state = WindowState::Normal;
  if (s == "minimized") state = WindowState::Minimized;
  if (s == "maximized") state = WindowState::Maximized;
  if (line.size() != 1 || !state) return run.Usage(line);
  // The state is recorded on the front end before the editor is notified, matching the order a
  // real window event would give.
  if (!run.EnsureOpen()) return false;
  run.ui().windowState = *state;
  run.editor().WindowStateChanged(*state);
  return true;
}

bool Activate(ScriptRun& run, const ScriptLine& line) {
  auto v = line.size() == 1 ? ParseBool(line.Word(0)) : std::nullopt;
  if (!v) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  run.editor().Activated(*v);
  return true;
}

bool Focus(ScriptRun& run, const ScriptLine& line) {
  auto v = line.size() == 1 ? ParseBool(line.Word(0)) : std::nullopt;
  if (!v) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  run.editor().FocusChanged(*v);
  return true;
}

// The window's close box.
bool Close(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 0) return run.Usage(line);
  if (!run.EnsureOpen()) return false;
  // The close box only adds a request to the front end's count; AfterAction then runs as it does
  // after any action.
  ++run.ui().closeRequests;
  run.AfterAction();
  return true;
}

// Sets the clock the editor reads: `clock YYYY-MM-DD HH:MM:SS`.
bool Clock(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 2) return run.Usage(line);
  std::tm t{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  char tail = 0;
  // Exactly three conversions are required: any character after the day or the seconds fills
  // `tail`, the count becomes 4, and the line is rejected. Seconds may be 60.
  if (std::sscanf(line.Word(0).c_str(), "%d-%d-%d%c", &y, &mo, &d, &tail) != 3 ||
      std::sscanf(line.Word(1).c_str(), "%d:%d:%d%c", &h, &mi, &sec, &tail) != 3 || mo < 1 || mo > 12 ||
      d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) {
    return run.Usage(line);
  }
  // The clock belongs to the front end: it may be set before the editor starts.
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = sec;
  run.ui().clock = t;
  return true;
}

// Each entry gives the command word, its handler and its usage text. The "text" entry carries
// kBareBlock so that the lines after a bare `text` up to `end` become its block.
const ScriptEntry kActions[] = {
    {"activate", Activate, "yes|no"},
    {"blink", Blink, "[COUNT]"},
    {"char", Char, "CODE [CODE...]"},
    {"clock", Clock, "YYYY-MM-DD HH:MM:SS"},
    {"close", Close, ""},
    {"focus", Focus, "yes|no"},
    {"hscroll", HScroll, "VALUE"},
    {"menu", Menu, "mnuNAME"},
    {"press", Press, "KEY [KEY...]"},
    {"redo", Redo, "[N]"},
    {"restart", Restart, "[FILE]"},
    {"start", Start, "[FILE]"},
    {"text", Text, "\"TEXT\" (| the cursor), or text alone and lines up to end", ScriptEntry::kBareBlock},
    {"type", Type, "TEXT or type \"TEXT\""},
    {"undo", Undo, "[N]"},
    {"vscroll", VScroll, "VALUE"},
    {"window", Window, "normal|minimized|maximized"},
};

}  // namespace

std::span<const ScriptEntry> ActionCommands() { return kActions; }

}  // namespace kaldor
