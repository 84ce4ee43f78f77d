/*
 * Turns a drawing keystroke into box characters of code page 866: a key code is looked up with
 * FindDrawingKey, and DecidePiece then chooses the glyph for the cell being drawn from that key,
 * the direction of the previous stroke and the neighbouring characters collected in an Around. A
 * straight piece lengthens the neighbours along its line by table A and joins those beside it by
 * table B. A turn takes its corner from table C and lengthens only the neighbour ahead. The tables
 * are read-only arrays, exposed as spans and searched linearly.
 */
#include "tables/join_tables.h"

#include <array>

namespace kaldor::tables {

namespace {

// Each entry pairs a key code with the stroke kind, the direction of travel and the plain line
// glyph DecidePiece falls back on when no neighbour joins the piece.
constexpr std::array<DrawingKey, 8> kDrawingKeys = {{
    {23, kDouble, Side::Up, kDoubleVertical},       // Ctrl+W
    {1, kDouble, Side::Left, kDoubleHorizontal},    // Ctrl+A
    {19, kDouble, Side::Right, kDoubleHorizontal},  // Ctrl+S
    {26, kDouble, Side::Down, kDoubleVertical},     // Ctrl+Z
    {18, kSingle, Side::Up, kSingleVertical},       // Ctrl+R
    {4, kSingle, Side::Left, kSingleHorizontal},    // Ctrl+D
    {6, kSingle, Side::Right, kSingleHorizontal},   // Ctrl+F
    {3, kSingle, Side::Down, kSingleVertical},      // Ctrl+C
}};

// Table A.
constexpr std::array<ExtendRule, 24> kExtendRules = {{
    // single vertical line
    {kSingle, true, Side::Up, 205, 209},    // ═ → ╤
    {kSingle, true, Side::Up, 196, 194},    // ─ → ┬
    {kSingle, true, Side::Up, 193, 197},    // ┴ → ┼
    {kSingle, true, Side::Down, 205, 207},  // ═ → ╧
    {kSingle, true, Side::Down, 196, 193},  // ─ → ┴
    {kSingle, true, Side::Down, 194, 197},  // ┬ → ┼
    // single horizontal line
    {kSingle, false, Side::Left, 179, 195},   // │ → ├
    {kSingle, false, Side::Left, 186, 199},   // ║ → ╟
    {kSingle, false, Side::Left, 180, 197},   // ┤ → ┼
    {kSingle, false, Side::Right, 179, 180},  // │ → ┤
    {kSingle, false, Side::Right, 186, 182},  // ║ → ╢
    {kSingle, false, Side::Right, 195, 197},  // ├ → ┼
    // double vertical line
    {kDouble, true, Side::Up, 196, 210},    // ─ → ╥
    {kDouble, true, Side::Up, 205, 203},    // ═ → ╦
    {kDouble, true, Side::Up, 202, 206},    // ╩ → ╬
    {kDouble, true, Side::Down, 196, 208},  // ─ → ╨
    {kDouble, true, Side::Down, 205, 202},  // ═ → ╩
    {kDouble, true, Side::Down, 203, 206},  // ╦ → ╬
    // double horizontal line
    {kDouble, false, Side::Left, 186, 204},   // ║ → ╠
    {kDouble, false, Side::Left, 179, 198},   // │ → ╞
    {kDouble, false, Side::Left, 185, 206},   // ╣ → ╬
    {kDouble, false, Side::Right, 186, 185},  // ║ → ╣
    {kDouble, false, Side::Right, 179, 181},  // │ → ╡
    {kDouble, false, Side::Right, 204, 206},  // ╠ → ╬
}};

// Table B.
constexpr std::array<SideJoinRule, 4> kSideJoinRules = {{
    // │: left R2 ╡, R1 ┤; right L2 ╞, L1 ├; ┤+├ ┼, ╡+╞ ╪
    {kSingle, true, 181, 180, 198, 195, 180, 195, 197, 181, 198, 216},
    // ─: above D2 ╨, D1 ┴; below U2 ╥, U1 ┬; ┴+┬ ┼, ╨+╥ ╫
    {kSingle, false, 208, 193, 210, 194, 193, 194, 197, 208, 210, 215},
    // ║: left R2 ╣, R1 ╢; right L2 ╠, L1 ╟; ╣+╠ ╬, ╢+╟ ╫
    {kDouble, true, 185, 182, 204, 199, 185, 204, 206, 182, 199, 215},
    // ═: above D2 ╩, D1 ╧; below U2 ╦, U1 ╤; ╩+╦ ╬, ╧+╤ ╪
    {kDouble, false, 202, 207, 203, 209, 202, 203, 206, 207, 209, 216},
}};

// Table C.
constexpr std::array<CornerRule, 8> kCornerRules = {{
    {Side::Up, kDirectionLeft, 192, 200},     // └ ╚
    {Side::Up, kDirectionRight, 217, 188},    // ┘ ╝
    {Side::Down, kDirectionLeft, 218, 201},   // ┌ ╔
    {Side::Down, kDirectionRight, 191, 187},  // ┐ ╗
    {Side::Left, kDirectionUp, 191, 187},     // ┐ ╗
    {Side::Left, kDirectionDown, 217, 188},   // ┘ ╝
    {Side::Right, kDirectionUp, 218, 201},    // ┌ ╔
    {Side::Right, kDirectionDown, 192, 200},  // └ ╚
}};

}  // namespace

// The final return is reached only for a value outside the four enumerators.
int DirectionCode(Side direction) {
  switch (direction) {
    case Side::Up: return kDirectionUp;
    case Side::Down: return kDirectionDown;
    case Side::Left: return kDirectionLeft;
    case Side::Right: return kDirectionRight;
  }
  return kDirectionNone;
}

bool IsVertical(Side direction) { return direction == Side::Up || direction == Side::Down; }

std::span<const DrawingKey> DrawingKeys() { return kDrawingKeys; }

// The pointer refers into the static array, so it stays valid for the program's lifetime; nullptr
// means the code is not a drawing key.
const DrawingKey* FindDrawingKey(int code) {
  for (const DrawingKey& key : kDrawingKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

std::span<const ExtendRule> ExtendRules() { return kExtendRules; }

// Returns the first rule matching kind, orientation, side and neighbour; 0 means the neighbour
// stays as it is, so no rule may convert to code 0.
unsigned char ExtendNeighbour(Stroke kind, bool vertical, Side side, unsigned char neighbour) {
  for (const ExtendRule& rule : kExtendRules) {
    if (rule.kind == kind && rule.vertical == vertical && rule.side == side && rule.from == neighbour) {
      return rule.to;
    }
  }
  return 0;
}

std::span<const SideJoinRule> SideJoinRules() { return kSideJoinRules; }

// A kind or orientation without a rule gets the first rule, never a null reference.
const SideJoinRule& SideJoinRuleFor(Stroke kind, bool vertical) {
  for (const SideJoinRule& rule : kSideJoinRules) {
    if (rule.kind == kind && rule.vertical == vertical) return rule;
  }
  return kSideJoinRules[0];
}

std::span<const CornerRule> CornerRules() { return kCornerRules; }

// 0 when the key and the previous direction do not form a turn, e.g. Side::Up after kDirectionUp.
unsigned char Corner(Side key, int previousCode, Stroke kind) {
  for (const CornerRule& rule : kCornerRules) {
    if (rule.key == key && rule.previous == previousCode) return kind == kDouble ? rule.dbl : rule.single;
  }
  return 0;
}

// A turn is a key whose axis differs from the previous stroke's; kDirectionNone, the first stroke,
// never counts as one, so it yields a straight piece.
bool IsCorner(Side key, int previousCode) {
  if (IsVertical(key)) return previousCode == kDirectionLeft || previousCode == kDirectionRight;
  return previousCode == kDirectionUp || previousCode == kDirectionDown;
}

int Around::At(Side side) const {
  switch (side) {
    case Side::Up: return up;
    case Side::Down: return down;
    case Side::Left: return left;
    case Side::Right: return right;
  }
  return kNotLooked;
}

// Unlike the const overload, which returns kNotLooked, this one maps Side::Right and any
// unexpected value to right, so a write always lands in a field.
int& Around::At(Side side) {
  switch (side) {
    case Side::Up: return up;
    case Side::Down: return down;
    case Side::Left: return left;
    case Side::Right: break;
  }
  return right;
}

namespace {

// Converts the neighbour on this side by table A when the rules look at it.
void Extend(const DrawingKey& key, bool vertical, Side side, const Around& around, DrawnPiece& piece) {
  const int neighbour = around.At(side);
  // kNotLooked marks a cell the caller did not read; such a neighbour is neither converted nor
  // joined.
  if (neighbour == kNotLooked) return;
  const unsigned char to = ExtendNeighbour(key.kind, vertical, side, static_cast<unsigned char>(neighbour));
  if (to != 0) piece.converted.At(side) = to;
}

// The side join a neighbour gives by table B: the neighbour's stroke toward the drawn cell
// picks the join; 0 for none.
unsigned char SideJoin(const SideJoinRule& rule, bool firstSide, Side side, int neighbour) {
  if (neighbour == kNotLooked) return 0;
  const auto c = static_cast<unsigned char>(neighbour);
  const Side toward = Opposite(side);
  // A double stroke toward the drawn cell is tested before a single one; firstSide picks the join
  // for the left or upper neighbour.
  if (HasStroke(c, toward, kDouble)) return firstSide ? rule.firstDouble : rule.secondDouble;
  if (HasStroke(c, toward, kSingle)) return firstSide ? rule.firstSingle : rule.secondSingle;
  return 0;
}

}  // namespace

DrawnPiece DecidePiece(const DrawingKey& key, int lastDirection, const Around& around) {
  DrawnPiece piece;
  const bool vertical = IsVertical(key.direction);
  // Called with the key about to be drawn and the direction of the stroke before it.
  if (IsCorner(key.direction, lastDirection)) {
    // Only the neighbour ahead is extended; the corner takes the key's kind of line.
    Extend(key, vertical, key.direction, around, piece);
    piece.glyph = Corner(key.direction, lastDirection, key.kind);
    return piece;
  }
  // Straight piece: extend the neighbours along the line, then join those beside it.
  const Side along1 = vertical ? Side::Up : Side::Left;
  const Side along2 = vertical ? Side::Down : Side::Right;
  Extend(key, vertical, along1, around, piece);
  Extend(key, vertical, along2, around, piece);
  // The rule is chosen by the key's kind and orientation, and the joins come from the neighbours
  // beside the line.
  const SideJoinRule& rule = SideJoinRuleFor(key.kind, vertical);
  const Side side1 = vertical ? Side::Left : Side::Up;
  const Side side2 = vertical ? Side::Right : Side::Down;
  const unsigned char first = SideJoin(rule, true, side1, around.At(side1));
  const unsigned char second = SideJoin(rule, false, side2, around.At(side2));
  // Example for a single vertical line: a left neighbour with a single stroke toward it gives
  // first = ┤ and a right one gives second = ├; that pair is crossA, so the glyph is ┼. Two double
  // strokes give ╡ and ╞ and so ╪.
  if (first == rule.crossA1 && second == rule.crossA2) {
    piece.glyph = rule.crossA;
  } else if (first == rule.crossB1 && second == rule.crossB2) {
    piece.glyph = rule.crossB;
  } else if (first != 0) {
    piece.glyph = first;
  } else if (second != 0) {
    piece.glyph = second;
  } else {
    // With nothing joining on either side the piece keeps the key's plain line glyph, while the
    // neighbours along the line may still have been converted above.
    piece.glyph = key.base;
  }
  return piece;
}

}  // namespace kaldor::tables
