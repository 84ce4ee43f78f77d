// Pseudographic tables over the editor: the eight drawing keys, and the flexible-table step of
// the overwrite typing path. The join rules and the widening planner themselves are pure
// functions (join_tables.h, widening.h).
#pragma once

#include <string_view>

#include "core/editor.h"

namespace kaldor::tables {

// A drawing key (one-character code 23, 1, 19, 26 double; 18, 4, 6, 3 single): in overwrite
// mode writes the piece of line at the cursor, joins the neighbours, and moves the cursor as
// the arrow key of its direction does. In insert mode it refuses with a message.
void DrawLine(Editor& e, int code);

// The command handlers of the eight keys.
void DrawDoubleUp(Editor& e);
void DrawDoubleLeft(Editor& e);
void DrawDoubleRight(Editor& e);
void DrawDoubleDown(Editor& e);
void DrawSingleUp(Editor& e);
void DrawSingleLeft(Editor& e);
void DrawSingleRight(Editor& e);
void DrawSingleDown(Editor& e);

// The overwrite typing step (core's OverwriteTypingStep): with flexible tables on and the
// cursor on a table's │ or ║, widens the table by the length of the typed text, puts the text
// before the border and moves the cursor on with the border. Beeps when a widening is due but
// impossible. True when it typed the text; false leaves the ordinary overwrite to the caller.
bool WidenTableOnTyping(Editor& e, std::string_view typed);

}  // namespace kaldor::tables
