// The join rules of the table-drawing keys, kept as data: how a drawn piece extends the
// neighbours along its line (table A), which side joins a straight piece takes from the
// neighbours beside it (table B), and the corners made by a turn (table C). DecidePiece puts
// them together for one key stroke; it works on the characters around the cursor only.
#pragma once

#include <span>

#include "tables/box_strokes.h"

namespace kaldor::tables {

// Direction codes kept in LastDirection (the scan codes of the arrow keys).
constexpr int kDirectionNone = 0;
constexpr int kDirectionUp = 72;
constexpr int kDirectionDown = 80;
constexpr int kDirectionLeft = 75;
constexpr int kDirectionRight = 77;

int DirectionCode(Side direction);
bool IsVertical(Side direction);

// One of the eight drawing keys.
struct DrawingKey {
  int code;             // one-character key code (Ctrl+W = 23, ...)
  Stroke kind;          // single or double line
  Side direction;       // where the line goes and the cursor moves
  unsigned char base;   // the plain line character
};

// The eight keys: Ctrl+W/A/S/Z double up/left/right/down, Ctrl+R/D/F/C single.
std::span<const DrawingKey> DrawingKeys();
// The drawing key with this one-character code, or nullptr.
const DrawingKey* FindDrawingKey(int code);

// Table A: extending a neighbour along the drawn line. kind and vertical describe the drawn
// line, side where the neighbour lies. Returns the new character, or 0 when the neighbour is
// left as it is.
struct ExtendRule {
  Stroke kind;
  bool vertical;
  Side side;
  unsigned char from, to;
};
std::span<const ExtendRule> ExtendRules();
unsigned char ExtendNeighbour(Stroke kind, bool vertical, Side side, unsigned char neighbour);

// Table B: the side joins of a straight piece. The first side is left of a vertical line and
// above a horizontal one; the second side right of it and below.
struct SideJoinRule {
  Stroke kind;
  bool vertical;
  unsigned char firstDouble, firstSingle;    // join for a double / single line on the first side
  unsigned char secondDouble, secondSingle;  // the same for the second side
  unsigned char crossA1, crossA2, crossA;    // first join + second join -> cross
  unsigned char crossB1, crossB2, crossB;
};
std::span<const SideJoinRule> SideJoinRules();
const SideJoinRule& SideJoinRuleFor(Stroke kind, bool vertical);

// Table C: the corner drawn by a key of this direction and kind after a line that went in the
// direction previousCode; 0 when the two directions are not perpendicular.
struct CornerRule {
  Side key;
  int previous;
  unsigned char single, dbl;
};
std::span<const CornerRule> CornerRules();
unsigned char Corner(Side key, int previousCode, Stroke kind);

// A straight piece or a corner, by the key and the previous drawing direction.
bool IsCorner(Side key, int previousCode);

// The characters around the drawn cell; kNotLooked for a cell the rules do not look at (it
// lies outside the text).
constexpr int kNotLooked = -1;
struct Around {
  int up = kNotLooked, down = kNotLooked, left = kNotLooked, right = kNotLooked;
  int At(Side side) const;
  int& At(Side side);
};

// What one drawing key stroke writes: the character at the cursor, and the neighbours that
// table A converts (their new characters; kNotLooked for a neighbour left as it is).
struct DrawnPiece {
  unsigned char glyph = 0;
  Around converted;
};
DrawnPiece DecidePiece(const DrawingKey& key, int lastDirection, const Around& around);

}  // namespace kaldor::tables
