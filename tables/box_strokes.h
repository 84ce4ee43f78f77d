// The stroke model of the forty box characters 179..218 of code page 866: for each character,
// the line (none, single or double) it draws toward each of its four sides. Every join the
// table-drawing keys make is checked against this model.
#pragma once

#include <array>

namespace kaldor::tables {

// The line drawn toward one side of a cell.
enum Stroke : unsigned char { kNone = 0, kSingle = 1, kDouble = 2 };

enum class Side { Up, Down, Left, Right };

struct Strokes {
  Stroke up = kNone, down = kNone, left = kNone, right = kNone;
  Stroke Toward(Side side) const;
  void Set(Side side, Stroke stroke);
  friend bool operator==(const Strokes&, const Strokes&) = default;
};

constexpr unsigned char kFirstBoxChar = 179;
constexpr unsigned char kLastBoxChar = 218;

// The plain lines and the characters the drawing keys start from.
constexpr unsigned char kSingleVertical = 179;    // │
constexpr unsigned char kDoubleVertical = 186;    // ║
constexpr unsigned char kSingleHorizontal = 196;  // ─
constexpr unsigned char kDoubleHorizontal = 205;  // ═

// One of the forty box characters 179..218.
constexpr bool IsBoxChar(unsigned char c) { return c >= kFirstBoxChar && c <= kLastBoxChar; }

// The strokes of a box character; no strokes for any other character.
Strokes StrokesOf(unsigned char c);

// The box character with exactly these strokes, or 0 when code page 866 has none (a
// character must join two different kinds of line in one direction for that to happen).
unsigned char GlyphWithStrokes(const Strokes& strokes);

// True when c has a stroke of this kind toward the side: the sets R1, R2 (right), L1, L2,
// D1, D2, U1, U2 of the join rules.
bool HasStroke(unsigned char c, Side side, Stroke kind);

Side Opposite(Side side);

}  // namespace kaldor::tables
