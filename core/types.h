// Basic types shared by the whole editor: settings, editor state and block state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kaldor {

// Every line slot reads as exactly this many characters.
constexpr int kSlotWidth = 2048;

// The horizontal scroll bar's range: columns 0..1024 scrolled off to the left.
constexpr int kHorizontalScrollMax = 1024;

// Colours are 0xRRGGBB.
using Rgb = std::uint32_t;

// User settings read by the core; defaults are those of a fresh install.
struct Settings {
  int MaxLines = 8192;      // 4096, 8192, 16384 or 32760; fixed for a run
  int MaxLineLen = 75;      // 32..1024
  double TabStep = 5;       // 4..32
  Rgb TextColor = 0x000000;
  Rgb BackColor = 0xFFFFFF;
  Rgb BlockColor = 0xFF0000;
  int FontSize = 14;
  bool BuiltInKeyboard = true;
  bool FlexibleTables = true;
  bool UseOwnBuffer = true;
  bool ShowBlockSpaces = true;
  bool CheckSpelling = true;  // kept in a file beside the settings file (settings/settings_file.h)
  int WindowWidth = 12000;  // 1/1440 inch
  int WindowHeight = 8220;
};

// A block corner: absolute line and column (0 = not set) and Position = Line × MaxLineLen +
// Column, taken with the line length in force when the corner is set and never recomputed.
struct BlockCorner {
  int Position = 0;
  int Line = 0;
  int Column = 0;
};

struct BlockState {
  BlockCorner BlockStart;
  BlockCorner BlockEnd;
  bool BlockVisible = true;
  bool BlockHorizontal = true;  // true: whole lines; false: rectangle
};

// The left-button drag in the text area, in absolute lines and columns (0 = idle).
struct DragState {
  bool DragActive = false;
  int DragStartCol = 0;
  int DragStartLine = 0;
  int DragEndCol = 0;
  int DragEndLine = 0;
};

// The editor's own buffer of lines (Dos866), filled by copy, cut, remember line, the
// clipboard and buffer files. BufferWidth: the rectangle's width for a vertical copy, 2048 for
// whole lines, the longest line for text from the clipboard or a file.
struct OwnBuffer {
  std::vector<std::string> BufferLines;
  int BufferWidth = 0;
  int BufferLineCount() const { return static_cast<int>(BufferLines.size()); }
};

// Built-in keyboards.
enum KeyboardKind : int { kKeyboardRussian = -1, kKeyboardLatin = 0, kKeyboardGraphic = 1 };

// The editing variables of the main window. Positions are 1-based; the absolute line is
// TopOffset + CursorRow and the absolute column ColOffset + CursorCol.
struct EditorState {
  int CursorCol = 1;
  int CursorRow = 1;
  int ColOffset = 0;
  int TopOffset = 0;
  int Rows = 25;
  int Cols = 80;
  double CharWidth = 8;
  double CharHeight = 16;
  bool Modified = false;
  // The text is open only for reading (another running copy edits its file): every command
  // that would change it is refused; saving it under another name makes it a normal text.
  bool ReadOnly = false;
  bool InsertMode = true;
  int Keyboard = kKeyboardLatin;
  bool RedrawNeeded = true;
  std::string LineOnEntry;     // line as it was when the cursor arrived (no trailing blanks)
  std::string LineBeforeEdit;  // line before the last character edit (no trailing blanks)
  bool LineBeforeEditTaken = false;  // no character edit yet: Undo change has nothing to put back
  int LineBeforeEditNumber = 0;      // the line LineBeforeEdit was taken from
  int LastDirection = 0;       // last line-drawing direction: 72, 80, 75, 77 or 0
  int LastVScroll = 0;
  int LastHScroll = 0;
  std::string TitleName;
  std::string DocumentPath;
  bool FormReady = false;
  bool TimerWasOn = true;
};

}  // namespace kaldor
