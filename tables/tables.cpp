/*
 * Implements the eight box-drawing commands and the flexible-table step of overwrite typing on top
 * of the editor's line store. DrawLine looks up the key's entry, refuses in insert mode or past
 * the line length, and reads the four characters around the cursor. It asks DecidePiece for the
 * glyph and for any neighbours to replace, and writes them inside an EditScope that is marked
 * modified. Only then does it record the direction and move the cursor like the arrow key.
 * WidenTableOnTyping builds a fresh plan from the current lines, has every planned line rewritten
 * through TakeLine, and then advances the cursor.
 */
#include "tables/tables.h"

#include <string>

#include "core/editing_commands.h"
#include "core/edit_scope.h"
#include "tables/join_tables.h"
#include "tables/widening.h"

namespace kaldor::tables {

namespace {

// Writes one character into line n at column col (the line is padded up to it).
void PutChar(Editor& e, int n, int col, unsigned char c) {
  // The line is padded with blanks only when it is shorter than col. For example, col 5 on "ab"
  // gives "ab  " plus the new character at index 4.
  std::string line = e.Lines.Content(n);
  if (static_cast<int>(line.size()) < col) line.resize(static_cast<size_t>(col), ' ');
  line[static_cast<size_t>(col - 1)] = static_cast<char>(c);
  e.Lines.TakeLine(n, std::move(line));
}

void MoveLikeArrow(Editor& e, Side direction) {
  switch (direction) {
    case Side::Up: movement::Up(e); break;
    case Side::Down: movement::Down(e); break;
    case Side::Left: movement::Left(e); break;
    case Side::Right: movement::Right(e); break;
  }
}

}  // namespace

void DrawLine(Editor& e, int code) {
  const DrawingKey* key = FindDrawingKey(code);
  if (key == nullptr) {
    e.Beep();
    return;
  }
  if (e.state.InsertMode) {
    e.ShowMessage(MessageId::TablesOverwriteOnly, MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  const int line = e.AbsLine();
  const int col = e.AbsCol();
  const int maxLineLen = e.settings.MaxLineLen;
  // A cursor beyond the maximum line length cannot hold a piece, so nothing is written at all.
  if (col > maxLineLen) {
    e.Beep();
    return;
  }
  {
    EditScope scope(e);
    // The cells around the cursor, wherever the window is scrolled: above and left whenever
    // the text has them, right up to the line length, below up to the last line slot.
    Around around;
    if (line > 1) around.up = e.Lines.CharAt(line - 1, col);
    if (line < e.Lines.MaxLines()) around.down = e.Lines.CharAt(line + 1, col);
    if (col > 1) around.left = e.Lines.CharAt(line, col - 1);
    if (col < maxLineLen) around.right = e.Lines.CharAt(line, col + 1);
    // DecidePiece sees the previous key's direction, so a turn can be joined into a corner; a
    // neighbour left as kNotLooked is not touched.
    const DrawnPiece piece = DecidePiece(*key, e.state.LastDirection, around);
    if (piece.converted.up != kNotLooked) PutChar(e, line - 1, col, static_cast<unsigned char>(piece.converted.up));
    if (piece.converted.down != kNotLooked) PutChar(e, line + 1, col, static_cast<unsigned char>(piece.converted.down));
    if (piece.converted.left != kNotLooked) PutChar(e, line, col - 1, static_cast<unsigned char>(piece.converted.left));
    if (piece.converted.right != kNotLooked) PutChar(e, line, col + 1, static_cast<unsigned char>(piece.converted.right));
    // The cursor cell is written last, after any neighbours have been converted.
    PutChar(e, line, col, piece.glyph);
    // Drawing over the same piece again changes nothing, but it is still drawing.
    scope.MarkModified();
  }
  // The direction is stored only after a successful draw, so a refused key does not change how the
  // next piece joins.
  e.state.LastDirection = DirectionCode(key->direction);
  MoveLikeArrow(e, key->direction);
}

void DrawDoubleUp(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawDoubleUp)); }
void DrawDoubleLeft(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawDoubleLeft)); }
void DrawDoubleRight(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawDoubleRight)); }
void DrawDoubleDown(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawDoubleDown)); }
void DrawSingleUp(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawSingleUp)); }
void DrawSingleLeft(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawSingleLeft)); }
void DrawSingleRight(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawSingleRight)); }
void DrawSingleDown(Editor& e) { DrawLine(e, CodeOf(Cmd::DrawSingleDown)); }

bool WidenTableOnTyping(Editor& e, std::string_view typed) {
  // A false return lets the caller overwrite as usual.
  if (!e.settings.FlexibleTables || e.state.InsertMode || typed.empty()) return false;
  const int line = e.AbsLine();
  const int col = e.AbsCol();
  auto lineAt = [&e](int n) -> std::string_view { return e.Lines.Content(n); };
  const WideningPlan plan = PlanTableWidening(lineAt, e.Lines.LastLine, line, col, static_cast<int>(typed.size()),
                                              e.settings.MaxLineLen);
  if (plan.beep) e.Beep();
  if (!plan.Widens()) return false;
  // The lines are rewritten from plan.first to plan.last, and each is read through lineAt before
  // its own replacement.
  ForEachWidenedLine(lineAt, plan, line, col, typed, [&e](int n, std::string content) { e.Lines.TakeLine(n, std::move(content)); });
  // The text now sits where the border was, and the border has moved right by the same length.
  // Typing "ab" on a border at column 10 puts the text in columns 10 and 11 and the border in 12,
  // where the cursor lands.
  e.state.CursorCol += static_cast<int>(typed.size());
  e.state.RedrawNeeded = true;
  return true;
}

}  // namespace kaldor::tables
