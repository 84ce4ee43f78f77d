// Key-script commands for blocks, the own buffer, the clipboard and the mouse:
//   mouse press|move|release X Y [left|right|middle|none|both]   (text-area units)
//   clipboard "text" | clipboard units HHHH ... | clipboard none | clipboard busy|free
//   expect block SL SC EL EC [SP EP] | expect block none
//   expect blockkind lines|rectangle, expect blockshown yes|no
//   expect buffer WIDTH "line" ... | expect buffer empty
//   expect colors ROW "pattern"   (t text colour, b block colour, ? any; one letter a cell)
//   expect clipboard "text" | expect clipboard units HHHH ... | expect clipboard none
//   expect popup mnuNAME (the last pop-up menu shown) | expect popups N (shown so far)
#include <cstdio>

#include "blocks/blocks.h"
#include "core/editor.h"
#include "script/script_commands.h"

namespace kaldor {

namespace {

bool IsHex(const std::string& s) {
  return !s.empty() && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// A quoted clipboard text (as written between its quotes): UTF-8 with the escapes \r \n \t
// \\ \" and \uHHHH for any UTF-16 unit (a NUL or a lone surrogate too).
bool ParseUnicodeText(const std::string& raw, std::u16string& out, std::string& error) {
  out.clear();
  // The raw text is decoded to code points first, so a non-ASCII character is one step of the
  // loop, and an escape letter is always the single code point after the backslash.
  const std::vector<char32_t> cps = CodePoints(raw);
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t c = cps[i];
    if (c != U'\\') {
      // Code points above U+FFFF become a surrogate pair. For U+1F600: 0x1F600 - 0x10000 = 0xF600;
      // the high unit is 0xD800 + (0xF600 >> 10) = 0xD83D and the low unit is 0xDC00 + (0xF600 &
      // 0x3FF) = 0xDE00.
      if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
      } else {
        out.push_back(static_cast<char16_t>(c));
      }
      continue;
    }
    // The backslash consumes the next code point as its escape letter, so a text ending in a
    // single backslash has nothing to escape and is an error.
    if (++i >= cps.size()) {
      error = "a lone \\ at the end of the text";
      return false;
    }
    switch (cps[i]) {
      case U'r': out.push_back(u'\r'); break;
      case U'n': out.push_back(u'\n'); break;
      case U't': out.push_back(u'\t'); break;
      case U'\\': out.push_back(u'\\'); break;
      case U'"': out.push_back(u'"'); break;
      case U'u': {
        std::string hex;
        // Up to four code points after the 'u' are gathered. A non-ASCII one becomes '?', so IsHex
        // rejects it. Near the end of the text fewer than four are found, and the size test
        // rejects them.
        for (size_t k = i + 1; k < cps.size() && k <= i + 4; ++k)
          hex += cps[k] < 0x80 ? static_cast<char>(cps[k]) : '?';
        if (hex.size() != 4 || !IsHex(hex)) {
          error = "\\u needs four hex digits";
          return false;
        }
        out.push_back(static_cast<char16_t>(std::stoul(hex, nullptr, 16)));
        // Skips the four digits; the loop's own ++i then moves past the last of them.
        i += 4;
        break;
      }
      default:
        error = "unknown escape in a clipboard text (\\r \\n \\t \\\\ \\\" \\uHHHH)";
        return false;
    }
  }
  return true;
}

// UTF-16 units written as hex words from word `from` on: "0041 000D".
bool ParseUnits(const ScriptLine& line, size_t from, std::u16string& out) {
  out.clear();
  for (size_t k = from; k < line.size(); ++k) {
    const std::string& w = line.Word(k);
    if (w.size() > 4 || !IsHex(w)) return false;
    out.push_back(static_cast<char16_t>(std::stoul(w, nullptr, 16)));
  }
  return true;
}

// Units as a script writes them: printable ASCII as it is, the rest as escapes.
std::string ShowUnits(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c == u'\r') {
      out += "\\r";
    } else if (c == u'\n') {
      out += "\\n";
    } else if (c == u'\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

// --- Actions --------------------------------------------------------------------------------

bool Clipboard(ScriptRun& run, const ScriptLine& line) {
  // The quoted form is tested first, so `clipboard "none"` stores the four letters rather than
  // clearing the clipboard.
  ScriptedUi& ui = run.ui();
  const std::string what = Lower(line.Word(0));
  if (line.size() == 1 && line.Quoted(0)) {
    std::u16string text;
    std::string error;
    if (!ParseUnicodeText(line.args[0].raw, text, error)) return run.Error(error);
    ui.clipboard = text;
  } else if (what == "units" && line.size() >= 1) {
    std::u16string text;
    if (!ParseUnits(line, 1, text)) return run.Usage(line);
    ui.clipboard = text;
  } else if (what == "none" && line.size() == 1) {
    // ui.clipboard is optional: reset means no clipboard content at all, while an empty string is
    // content.
    ui.clipboard.reset();
  } else if (what == "busy" && line.size() == 1) {
    // busy and free only set the flag; the clipboard's content stays as it was.
    ui.clipboardBusy = true;
  } else if (what == "free" && line.size() == 1) {
    ui.clipboardBusy = false;
  } else {
    return run.Usage(line);
  }
  return true;
}

// Coordinates are in text-area units and may be fractional, since they are read as doubles.
bool Mouse(ScriptRun& run, const ScriptLine& line) {
  const std::string kind = Lower(line.Word(0));
  // With only three words the button is left.
  const std::string button = line.size() == 4 ? Lower(line.Word(3)) : std::string("left");
  double x = 0, y = 0;
  try {
    size_t used = 0;
    // The `used` count must cover the whole word, so "3px" or "1.5x" is a usage error rather than
    // being read as 3 or 1.5.
    x = std::stod(line.Word(1), &used);
    if (used != line.Word(1).size()) return run.Usage(line);
    y = std::stod(line.Word(2), &used);
    if (used != line.Word(2).size()) return run.Usage(line);
  } catch (...) {
    return run.Usage(line);
  }
  // The word count is checked after the numbers are read, so a bad number and a wrong count give
  // the same usage error.
  if (line.size() < 3 || line.size() > 4) return run.Usage(line);
  if (button != "left" && button != "right" && button != "middle" && button != "none" && button != "both")
    return run.Usage(line);
  // An action needs an open editor. A false result is passed straight up, not turned into a usage
  // error.
  if (!run.EnsureOpen()) return false;
  Editor& e = run.editor();
  // Only left and right keep their identity; middle, none and both all reach the editor as Other.
  const blocks::MouseButton b = button == "left"    ? blocks::MouseButton::Left
                                : button == "right" ? blocks::MouseButton::Right
                                                    : blocks::MouseButton::Other;
  if (kind == "press") {
    blocks::MouseDown(e, b, x, y);
  } else if (kind == "move") {
    // A move carries only whether the left button is held, so `move X Y right` is a move with no
    // left drag.
    blocks::MouseMove(e, button == "left", x, y);
  } else if (kind == "release") {
    blocks::MouseUp(e, b, x, y);
  } else {
    return run.Usage(line);
  }
  // AfterAction runs once after each press, move or release.
  run.AfterAction();
  return true;
}

// Each entry gives the command word, its handler and the usage text shown on misuse.
const ScriptEntry kBlockActions[] = {
    {"clipboard", Clipboard, "\"TEXT\" (\\r \\n \\t \\uHHHH) | units HHHH ... | none | busy | free"},
    {"mouse", Mouse, "press|move|release X Y [left|right|middle|none|both]"},
};

// --- Checks ---------------------------------------------------------------------------------

std::string Corner(const BlockCorner& c) { return std::to_string(c.Line) + " " + std::to_string(c.Column); }

// `none` means all four corners are zero; the positions are not checked in that form.
bool Block(ScriptRun& run, const ScriptLine& line) {
  const BlockState& b = run.editor().block;
  if (line.size() == 1 && Lower(line.Word(0)) == "none") {
    run.CheckEq(Corner(b.BlockStart) + " " + Corner(b.BlockEnd), std::string("0 0 0 0"), "block corners");
    return true;
  }
  if (line.size() != 4 && line.size() != 6) return run.Usage(line);
  std::string want;
  // The expected string is the words as typed, not the parsed numbers, so the corners are compared
  // as text: "1 5 2 3" against the corner lines and columns.
  for (size_t k = 0; k < 4; ++k) {
    if (!line.Num(k)) return run.Usage(line);
    want += (k ? " " : "") + line.Word(k);
  }
  run.CheckEq(Corner(b.BlockStart) + " " + Corner(b.BlockEnd), want, "block corners (start line column, end line column)");
  // The optional positions are checked only after the corners, as a separate comparison with its
  // own label.
  if (line.size() == 6) {
    if (!line.Num(4) || !line.Num(5)) return run.Usage(line);
    run.CheckEq(std::to_string(b.BlockStart.Position) + " " + std::to_string(b.BlockEnd.Position),
                line.Word(4) + " " + line.Word(5), "block positions");
  }
  return true;
}

bool BlockKind(ScriptRun& run, const ScriptLine& line) {
  const std::string want = Lower(line.Word(0));
  if (line.size() != 1 || (want != "lines" && want != "rectangle")) return run.Usage(line);
  // BlockHorizontal true reads as "lines"; false reads as "rectangle".
  run.CheckEq(std::string(run.editor().block.BlockHorizontal ? "lines" : "rectangle"), want, "block kind");
  return true;
}

bool BlockShown(ScriptRun& run, const ScriptLine& line) {
  // ParseBool runs only on a single word; any other count gives nullopt and so a usage error.
  auto v = line.size() == 1 ? ParseBool(line.Word(0)) : std::nullopt;
  if (!v) return run.Usage(line);
  run.CheckEq(std::string(run.editor().block.BlockVisible ? "yes" : "no"), std::string(*v ? "yes" : "no"),
              "block shown");
  return true;
}

bool Buffer(ScriptRun& run, const ScriptLine& line) {
  const OwnBuffer& buffer = run.editor().buffer;
  // `empty` checks only that the buffer has no lines; its width is not compared.
  if (line.size() == 1 && Lower(line.Word(0)) == "empty") {
    run.CheckEq(buffer.BufferLineCount(), 0, "buffer lines");
    return true;
  }
  auto width = line.Num(0);
  if (!width) return run.Usage(line);
  for (size_t k = 1; k < line.size(); ++k)
    if (!line.Quoted(k)) return run.Usage(line);
  run.CheckEq(static_cast<long>(buffer.BufferWidth), *width, "buffer width");
  std::string got, want;
  // The stored lines and the expected words are each joined as ` "line"`. A missing, extra or
  // different line then shows in one comparison. For `buffer 3 "ab" "cd"` the expected text is `
  // "ab" "cd"`.
  for (const std::string& l : buffer.BufferLines) got += " " + Quote(run.Display(l));
  for (size_t k = 1; k < line.size(); ++k) want += " " + Quote(line.Word(k));
  run.CheckEq(got, want, "buffer lines");
  return true;
}

bool ClipboardCheck(ScriptRun& run, const ScriptLine& line) {
  const ScriptedUi& ui = run.ui();
  // `none` when the clipboard holds nothing, else its units quoted in the escaped form. An empty
  // clipboard therefore reads `""`, not none.
  const std::string got = ui.clipboard ? "\"" + ShowUnits(*ui.clipboard) + "\"" : std::string("none");
  std::u16string want;
  if (line.size() == 1 && line.Quoted(0)) {
    std::string error;
    if (!ParseUnicodeText(line.args[0].raw, want, error)) return run.Error(error);
  } else if (Lower(line.Word(0)) == "units") {
    if (!ParseUnits(line, 1, want)) return run.Usage(line);
  } else if (line.size() == 1 && Lower(line.Word(0)) == "none") {
    run.CheckEq(got, std::string("none"), "clipboard");
    return true;
  } else {
    return run.Usage(line);
  }
  run.CheckEq(got, "\"" + ShowUnits(want) + "\"", "clipboard");
  return true;
}

bool Colors(ScriptRun& run, const ScriptLine& line) {
  auto r = line.Num(0);
  // Rows are 1-based; pattern letter k stands for screen column k + 1.
  if (!r || line.size() != 2 || !line.Quoted(1)) return run.Usage(line);
  const Editor& e = run.editor();
  const ScreenModel& screen = e.screen;
  const std::string& pattern = line.Word(1);
  if (pattern.find_first_not_of("tb?") != std::string::npos) return run.Usage(line);
  // A row or width off the screen is recorded as a failed check rather than a usage error, and the
  // script goes on.
  if (*r < 1 || *r > screen.Rows() || static_cast<int>(pattern.size()) > screen.Cols()) {
    run.Check(false, "screen row " + line.Word(0) + " or its columns do not exist");
    return true;
  }
  std::string got;
  for (size_t c = 0; c < pattern.size(); ++c) {
    const Rgb color = screen.At(static_cast<int>(*r), static_cast<int>(c) + 1).color;
    // A '?' cell copies '?' and always matches. The block colour is tested before the text colour,
    // so if both settings are equal a cell reads 'b'. Any other colour gives 'x', which no valid
    // pattern holds. Cells in text, block and grey read "tbx"; the pattern "tb?" then gives "tb?"
    // and matches.
    got += pattern[c] == '?'                        ? '?'
           : color == e.settings.BlockColor ? 'b'
           : color == e.settings.TextColor  ? 't'
                                            : 'x';
  }
  run.CheckEq(Quote(got), Quote(pattern), "colours of screen row " + line.Word(0));
  return true;
}

bool Popup(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  const auto& popups = run.ui().popups;
  // With no pop-up shown the got value is "none", so `expect popup none` passes then.
  run.CheckEq(popups.empty() ? std::string("none") : popups.back(), line.Word(0), "last pop-up menu");
  return true;
}

bool Popups(ScriptRun& run, const ScriptLine& line) {
  auto n = line.size() == 1 ? line.Num(0) : std::nullopt;
  if (!n) return run.Usage(line);
  // The count is of every pop-up since the run began, not since the previous `expect popups`.
  run.CheckEq(static_cast<long>(run.ui().popups.size()), *n, "pop-up menus shown");
  return true;
}

const ScriptEntry kBlockChecks[] = {
    {"block", Block, "SL SC EL EC [SP EP] | none"},
    {"blockkind", BlockKind, "lines|rectangle"},
    {"blockshown", BlockShown, "yes|no"},
    {"buffer", Buffer, "WIDTH \"line\" ... | empty"},
    {"clipboard", ClipboardCheck, "\"TEXT\" | units HHHH ... | none"},
    {"colors", Colors, "ROW \"pattern\" (t text colour, b block colour, ? any)"},
    {"popup", Popup, "mnuNAME"},
    {"popups", Popups, "N"},
};

}  // namespace

// The tables are handed out as spans over the static arrays, so callers never copy or own them.
std::span<const ScriptEntry> BlockActionCommands() { return kBlockActions; }
std::span<const ScriptEntry> BlockChecks() { return kBlockChecks; }

}  // namespace kaldor
