// Block marking, the own buffer, the system clipboard and the mouse of the text area: the
// command handlers of the command table and the helpers other block commands use.
//
// The block: e.block.BlockStart / BlockEnd (BlockCorner: Position, Line, Column; 0 = not set),
// e.block.BlockHorizontal (whole lines) or a rectangle, e.block.BlockVisible. The own buffer:
// e.buffer.BufferLines (Dos866 strings, first line at index 0), e.buffer.BufferWidth,
// e.buffer.BufferLineCount().
#pragma once

#include <string>
#include <string_view>

#include "core/editor.h"

namespace kaldor::blocks {

// --- For every command that works on the block -------------------------------------------
// The corners mark a usable block (set, in order, and for a rectangle not inverted).
bool IsBlockValid(const Editor& e);
// Both corners set and the block shown: what Delete block, Cut and the block operations ask.
bool IsBlockSetAndVisible(const Editor& e);
// The block's lines, first and last, limited to the store (valid blocks only).
int BlockFirstLine(const Editor& e);
int BlockLastLine(const Editor& e);
// The block's part of line n: the whole line (no trailing blanks) for a horizontal block, the
// rectangle's columns (exactly its width, blank-padded) for a vertical one.
std::string BlockPart(const Editor& e, int n);
// Puts text in place of the block's part of line n: the whole line for a horizontal block;
// for a vertical one the rectangle's columns are overwritten (text blank-padded or cut to the
// width), nothing else of the line moves. Open an EditScope around the changes.
void ReplaceBlockPart(Editor& e, int n, std::string_view text);
// Sets a corner at a line and column with its Position for the current line length.
void SetBlockStart(Editor& e, int line, int column);
void SetBlockEnd(Editor& e, int line, int column);

// --- Block marking ------------------------------------------------------------------------
void MarkBlockStart(Editor& e);       // Shift+F12
void MarkBlockEnd(Editor& e);         // Ctrl+F12
void SelectAll(Editor& e);            // Ctrl+Shift+F12
void ToggleBlockShape(Editor& e);     // Shift+F4
void ToggleBlockVisible(Editor& e);   // Ctrl+F4
void UnmarkBlock(Editor& e);          // menu::kUnmarkBlock

// --- Own buffer ---------------------------------------------------------------------------
// Fills the buffer from the block; false (message shown) when the block is not valid.
bool CopyBlockToBuffer(Editor& e);
// Removes the block from the text; false (message shown) when it is not valid.
bool DeleteBlockFromText(Editor& e);
// Puts the buffer into the text at the cursor; false when refused.
bool PasteBuffer(Editor& e);
void CopyBlock(Editor& e);      // Ctrl+Ins
void CutBlock(Editor& e);       // Shift+Del
void PasteBlock(Editor& e);     // Shift+Ins
void DeleteBlock(Editor& e);    // Ctrl+Shift+F6
void RememberLine(Editor& e);   // Ctrl+Q
void ClearOwnBuffer(Editor& e); // menu::kClearOwnBuffer

// --- System clipboard ---------------------------------------------------------------------
// The buffer to the clipboard; false when the clipboard refused it (message shown). An empty
// buffer sends nothing and counts as done.
bool SendBufferToClipboard(Editor& e);
// The clipboard's text into the buffer; false when it has none or is busy (message shown).
bool TakeClipboardIntoBuffer(Editor& e);
void BufferToClipboard(Editor& e);  // Ctrl+F1
void ClipboardToBuffer(Editor& e);  // Shift+F1
void ClearClipboard(Editor& e);     // menu::kClearClipboard

// --- Mouse in the text area (coordinates in the text area's units) -------------------------
enum class MouseButton { Left, Right, Other };
void MouseDown(Editor& e, MouseButton button, double x, double y);
// `leftOnly`: exactly the left button is held.
void MouseMove(Editor& e, bool leftOnly, double x, double y);
void MouseUp(Editor& e, MouseButton button, double x, double y);

}  // namespace kaldor::blocks
