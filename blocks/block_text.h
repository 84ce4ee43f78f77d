// Pure routines of the block commands: block corners and their validity, the text of a
// rectangle, and how a rectangle is cut out of or laid into one line. They know nothing of the
// editor; the commands in blocks/ apply them to the line store.
#pragma once

#include <string>
#include <string_view>

#include "core/types.h"

namespace kaldor {

// The corner at (line, column) with its Position for the given line length.
BlockCorner MakeCorner(int line, int column, int maxLineLen);

// Whether the corners mark a usable block: the start is set, the end is not above the start,
// the Positions grow, and for a rectangle the end column is not left of the start column.
bool IsBlockValid(const BlockCorner& start, const BlockCorner& end, bool horizontal);

// `width` characters of a line from column `startCol` on, blank-padded; fewer only where the
// 2048-character slot ends first. `content` is the line without trailing blanks.
std::string CopyColumns(std::string_view content, int startCol, int width);

// The line with columns startCol..endCol removed. shift: the rest of the line moves left;
// otherwise those columns become blanks and nothing moves. The result has no trailing blanks.
std::string DeleteColumns(std::string_view content, int startCol, int endCol, bool shift);

// Lays `text` into a line at column `col`. insert: the text goes in before the character at
// col and the rest of the line moves right; otherwise at most `width` characters of the text
// are written over the line from col on (a shorter text changes only as many characters as it
// has). Returns false, leaving `out` unspecified, when the result would not fit the
// 2048-character slot; otherwise `out` is the new line without trailing blanks.
bool PasteColumns(std::string_view content, int col, std::string_view text, bool insert,
                  int width, std::string& out);

// LastLine after a whole-line paste of n lines before line `at`, or -1 when the paste must be
// refused: the block would reach the last slot (at + n ≥ maxLines), or text would be pushed past
// slot maxLines. Pasting below the text ends the text at the last pasted line.
int LastLineAfterLinePaste(int at, int n, int lastLine, int maxLines);

}  // namespace kaldor
