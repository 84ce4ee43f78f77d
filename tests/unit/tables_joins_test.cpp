// The stroke model of the box characters and the join tables of the drawing keys: every
// join must be the character whose strokes are the union of the strokes that meet.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tables/box_strokes.h"
#include "tables/join_tables.h"
#include "tests/unit/tables_box_text.h"

namespace kaldor::tables {
namespace {

using testing::Dos;
using testing::DosChar;
using testing::Utf8;

// Renders a byte for failure messages as its glyph followed by its decimal code, for example 196
// as "─ (196)"; through Utf8, a high byte outside the box range prints as a \x escape with a
// decimal number.
std::string Show(unsigned char c) { return Utf8(std::string(1, static_cast<char>(c))) + " (" + std::to_string(c) + ")"; }

// The union of two stroke sets; false when they meet with different kinds on one side.
bool Union(const Strokes& a, const Strokes& b, Strokes& out) {
  // Walks the four sides. A side stroked in only one input takes that stroke, so ┌ (single down
  // and right) joined with a single stroke toward the left gives the strokes of ┬.
  for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right}) {
    const Stroke x = a.Toward(side), y = b.Toward(side);
    // Returns at the first conflicting side, such as single up against double up. Sides visited
    // before then have already been written into out, so callers pass a fresh Strokes and assert
    // the result.
    if (x != kNone && y != kNone && x != y) return false;
    out.Set(side, x != kNone ? x : y);
  }
  return true;
}

// A stroke set drawing toward one side only, every other side keeping the value a default Strokes
// has.
Strokes One(Side side, Stroke kind) {
  Strokes s;
  s.Set(side, kind);
  return s;
}

// The sets of characters by the stroke toward one side, as the join rules name them.
struct SetCase {
  const char* name;
  Side side;
  Stroke kind;
  std::vector<int> members;
};

TEST(BoxStrokes, SetsByStrokeTowardASide) {
  const SetCase cases[] = {
      {"R2", Side::Right, kDouble, {198, 200, 201, 202, 203, 204, 205, 206, 207, 209, 212, 213, 216}},
      {"R1", Side::Right, kSingle, {192, 193, 194, 195, 196, 197, 199, 208, 210, 211, 214, 215, 218}},
      {"L2", Side::Left, kDouble, {181, 184, 185, 187, 188, 190, 202, 203, 205, 206, 207, 209, 216}},
      {"L1", Side::Left, kSingle, {180, 182, 183, 189, 191, 193, 194, 196, 197, 208, 210, 215, 217}},
      {"D2", Side::Down, kDouble, {182, 183, 185, 186, 187, 199, 201, 203, 204, 206, 210, 214, 215}},
      {"D1", Side::Down, kSingle, {179, 180, 181, 184, 191, 194, 195, 197, 198, 209, 213, 216, 218}},
      {"U2", Side::Up, kDouble, {182, 185, 186, 188, 189, 199, 200, 202, 204, 206, 208, 211, 215}},
      {"U1", Side::Up, kSingle, {179, 180, 181, 190, 192, 193, 195, 197, 198, 207, 212, 216, 217}},
  };
  // Scans all 256 bytes, not just the box range, so a byte outside 179..218 that reported a stroke
  // would show up as an extra member; each expected set lists 13 characters.
  for (const SetCase& set : cases) {
    std::vector<int> found;
    for (int c = 0; c < 256; ++c) {
      if (HasStroke(static_cast<unsigned char>(c), set.side, set.kind)) found.push_back(c);
    }
    EXPECT_EQ(found, set.members) << set.name;
  }
}

TEST(BoxStrokes, GlyphsByTheirUnicodeNames) {
  // A few characters spelled out from their Unicode names.
  struct Case {
    const char* glyph;
    Strokes strokes;  // up, down, left, right
  };
  const Case cases[] = {
      {"│", {kSingle, kSingle, kNone, kNone}},   {"═", {kNone, kNone, kDouble, kDouble}},
      {"├", {kSingle, kSingle, kNone, kSingle}}, {"╞", {kSingle, kSingle, kNone, kDouble}},
      {"╟", {kDouble, kDouble, kNone, kSingle}}, {"╤", {kNone, kSingle, kDouble, kDouble}},
      {"╧", {kSingle, kNone, kDouble, kDouble}}, {"╫", {kDouble, kDouble, kSingle, kSingle}},
      {"╪", {kSingle, kSingle, kDouble, kDouble}}, {"╖", {kNone, kDouble, kSingle, kNone}},
      {"╛", {kSingle, kNone, kDouble, kNone}},   {"┌", {kNone, kSingle, kNone, kSingle}},
  };
  // DosChar turns the UTF-8 glyph into its Dos866 byte, and the braced Strokes fill up, down, left
  // and right in that order.
  for (const Case& c : cases) EXPECT_EQ(StrokesOf(DosChar(c.glyph)), c.strokes) << c.glyph;
}

TEST(BoxStrokes, EachCharacterHasItsOwnStrokes) {
  std::set<std::vector<int>> seen;
  for (int c = kFirstBoxChar; c <= kLastBoxChar; ++c) {
    const Strokes s = StrokesOf(static_cast<unsigned char>(c));
    // GlyphWithStrokes must give back the same byte for each character's strokes, so it inverts
    // StrokesOf across the range.
    EXPECT_EQ(GlyphWithStrokes(s), c);
    // Every box character draws toward at least two sides, and one kind per axis.
    int sides = (s.up != kNone) + (s.down != kNone) + (s.left != kNone) + (s.right != kNone);
    EXPECT_GE(sides, 2) << c;
    EXPECT_FALSE(s.up != kNone && s.down != kNone && s.up != s.down) << c;
    EXPECT_FALSE(s.left != kNone && s.right != kNone && s.left != s.right) << c;
    // The stroke sets are collected as vectors; 40 distinct sets means no two characters share
    // one.
    seen.insert({s.up, s.down, s.left, s.right});
  }
  EXPECT_EQ(seen.size(), 40u);
  // Ordinary ASCII and the bytes just outside the box range carry no strokes at all.
  for (int c : {0, 32, 120, 176, 178, 219, 255}) EXPECT_EQ(StrokesOf(static_cast<unsigned char>(c)), Strokes{}) << c;
  // Mixed kinds on one axis have no character.
  EXPECT_EQ(GlyphWithStrokes({kSingle, kDouble, kNone, kNone}), 0);
}

TEST(JoinTables, ExtendingANeighbourAddsTheDrawnStrokeTowardIt) {
  // 24 rules: two kinds of line, times four neighbour sides, times three conversions, as the
  // counting loop below confirms.
  ASSERT_EQ(ExtendRules().size(), 24u);
  for (const ExtendRule& rule : ExtendRules()) {
    SCOPED_TRACE(Show(rule.from) + " -> " + Show(rule.to));
    // The drawn line runs along its axis; the neighbour on this side gains a stroke back
    // toward the drawn cell, of the drawn line's kind.
    EXPECT_EQ(rule.vertical, rule.side == Side::Up || rule.side == Side::Down);
    // The neighbour sits on rule.side of the drawn cell, so its new stroke points the opposite
    // way. For a single vertical line and the neighbour above, ─ gains a single stroke down and
    // becomes ┬.
    const Side toward = Opposite(rule.side);
    // A rule only applies to a neighbour with no stroke yet toward the drawn cell; one that
    // already has it needs no conversion.
    EXPECT_EQ(StrokesOf(rule.from).Toward(toward), kNone);
    Strokes joined;
    ASSERT_TRUE(Union(StrokesOf(rule.from), One(toward, rule.kind), joined));
    EXPECT_EQ(GlyphWithStrokes(joined), rule.to);
    // ExtendNeighbour looks the conversion up and must agree with the table entry; it returns 0
    // where no rule matches.
    EXPECT_EQ(ExtendNeighbour(rule.kind, rule.vertical, rule.side, rule.from), rule.to);
  }
  // Three conversions for each kind of line and each neighbour along it.
  for (Stroke kind : {kSingle, kDouble}) {
    for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right}) {
      int count = 0;
      // Each comparison adds 0 or 1 to the count.
      for (const ExtendRule& rule : ExtendRules()) count += rule.kind == kind && rule.side == side;
      EXPECT_EQ(count, 3);
    }
  }
  // Anything else stays as it is.
  EXPECT_EQ(ExtendNeighbour(kSingle, true, Side::Up, DosChar("┌")), 0);
  // A letter has no strokes and matches no rule.
  EXPECT_EQ(ExtendNeighbour(kSingle, true, Side::Up, 'a'), 0);
  // ─ on the left of a double horizontal line already strokes toward the line, so no rule applies
  // and the result is 0.
  EXPECT_EQ(ExtendNeighbour(kDouble, false, Side::Left, DosChar("─")), 0);
}

TEST(JoinTables, SideJoinsAreTheLineWithTheNeighboursStroke) {
  // One rule per kind and axis of the drawn line, four in all.
  ASSERT_EQ(SideJoinRules().size(), 4u);
  for (const SideJoinRule& rule : SideJoinRules()) {
    // The straight line of the rule's kind along its axis, the glyph that side neighbours join
    // onto.
    const unsigned char base = rule.vertical ? (rule.kind == kSingle ? kSingleVertical : kDoubleVertical)
                                             : (rule.kind == kSingle ? kSingleHorizontal : kDoubleHorizontal);
    SCOPED_TRACE(Show(base));
    // A vertical line's side neighbours are left then right, and a horizontal line's are up then
    // down; the rule's "first" fields belong to the first of these.
    const Side first = rule.vertical ? Side::Left : Side::Up;
    const Side second = rule.vertical ? Side::Right : Side::Down;
    auto join = [&](Side side, Stroke kind) {
      Strokes s;
      EXPECT_TRUE(Union(StrokesOf(base), One(side, kind), s));
      return GlyphWithStrokes(s);
    };
    // Each field is the base plus one stroke toward that side; for example, ║ with a double stroke
    // toward the left gives ╣.
    EXPECT_EQ(rule.firstDouble, join(first, kDouble));
    EXPECT_EQ(rule.firstSingle, join(first, kSingle));
    EXPECT_EQ(rule.secondDouble, join(second, kDouble));
    EXPECT_EQ(rule.secondSingle, join(second, kSingle));
    // The crosses join both sides of the same kind.
    for (auto [a, b, cross] : {std::tuple{rule.crossA1, rule.crossA2, rule.crossA},
                               std::tuple{rule.crossB1, rule.crossB2, rule.crossB}}) {
      Strokes s;
      // The two glyphs of a cross must merge without conflict, and the merged strokes must be
      // exactly the cross glyph.
      ASSERT_TRUE(Union(StrokesOf(a), StrokesOf(b), s));
      EXPECT_EQ(GlyphWithStrokes(s), cross) << Show(a) << " + " << Show(b);
      // a must stroke toward the first side with the same kind that b strokes toward the second,
      // so both side neighbours match.
      EXPECT_EQ(StrokesOf(a).Toward(first), StrokesOf(b).Toward(second));
    }
  }
}

TEST(JoinTables, CornersJoinTheWayInAndTheWayOut) {
  // Eight corner rules, each checked for both kinds of line.
  ASSERT_EQ(CornerRules().size(), 8u);
  for (const CornerRule& rule : CornerRules()) {
    // The line came in going `previous`: it ends on the side opposite to that direction.
    Side cameFrom = Side::Up;
    // Example: previous 77 is the code of Right, as EightDrawingKeys shows. A line moving right
    // entered from the left, so with key Down and a single line the corner joins left and down,
    // giving ┐.
    for (Side s : {Side::Up, Side::Down, Side::Left, Side::Right}) {
      if (DirectionCode(s) == rule.previous) cameFrom = Opposite(s);
    }
    for (Stroke kind : {kSingle, kDouble}) {
      Strokes s;
      ASSERT_TRUE(Union(One(cameFrom, kind), One(rule.key, kind), s));
      // Corner must yield the union glyph for single and double alike, so one rule serves both
      // kinds.
      EXPECT_EQ(Corner(rule.key, rule.previous, kind), GlyphWithStrokes(s)) << DirectionCode(rule.key) << "/" << rule.previous;
    }
  }
  // Down followed by Up reverses the line, and no previous direction means no corner; both give 0.
  EXPECT_EQ(Corner(Side::Up, kDirectionDown, kSingle), 0);
  EXPECT_EQ(Corner(Side::Left, kDirectionNone, kDouble), 0);
}

TEST(JoinTables, EightDrawingKeys) {
  struct Case {
    int code;
    Stroke kind;
    Side direction;
    const char* base;
    int directionCode;
  };
  const Case cases[] = {
      {23, kDouble, Side::Up, "║", 72},    {1, kDouble, Side::Left, "═", 75},
      {19, kDouble, Side::Right, "═", 77}, {26, kDouble, Side::Down, "║", 80},
      {18, kSingle, Side::Up, "│", 72},    {4, kSingle, Side::Left, "─", 75},
      {6, kSingle, Side::Right, "─", 77},  {3, kSingle, Side::Down, "│", 80},
  };
  for (const Case& c : cases) {
    // Each of the eight codes maps to its kind, direction, straight base glyph and the direction
    // code that later serves as lastDirection.
    const DrawingKey* key = FindDrawingKey(c.code);
    ASSERT_NE(key, nullptr) << c.code;
    EXPECT_EQ(key->kind, c.kind);
    EXPECT_EQ(key->direction, c.direction);
    EXPECT_EQ(key->base, DosChar(c.base));
    EXPECT_EQ(DirectionCode(key->direction), c.directionCode);
  }
  // Codes outside the eight, including some just beside them and values above 127, find no key.
  for (int code : {0, 2, 5, 9, 13, 25, 127, 200}) EXPECT_EQ(FindDrawingKey(code), nullptr) << code;
}

// One key stroke: the characters around the cursor ("" = not looked at) and what comes out.
struct PieceCase {
  const char* name;
  int code;
  int lastDirection;
  const char* up;
  const char* down;
  const char* left;
  const char* right;
  const char* glyph;
  // Expected conversions also go through Cell, so an unchanged neighbour is expected to read
  // kNotLooked.
  const char* newUp = "";  // converted neighbours ("" = left as is)
  const char* newDown = "";
  const char* newLeft = "";
  const char* newRight = "";
};

// A non-empty string maps through DosChar, which keeps only the byte of its first glyph.
int Cell(const char* s) { return *s == 0 ? kNotLooked : DosChar(s); }

TEST(JoinTables, DecidePiece) {
  // Example: "double down, ═ left and ─ right" joins only the left ═, giving ╣; the ─ on the right
  // is neither part of the glyph nor converted.
  const PieceCase cases[] = {
      {"single line right on empty ground", 6, 0, " ", " ", " ", " ", "─"},
      {"straight after the same direction", 6, 77, " ", " ", "─", " ", "─"},
      {"straight after the opposite direction", 6, 75, " ", " ", " ", " ", "─"},
      {"corner down after right", 3, 77, " ", " ", "─", " ", "┐"},
      {"double corner after a single line", 19, 80, "│", " ", " ", " ", "╚"},
      {"corner up after left", 18, 75, " ", " ", " ", " ", "└"},
      {"corner left after up, double", 1, 72, " ", " ", " ", " ", "╗"},
      {"corner extends the cell ahead only", 3, 77, "═", "─", "│", " ", "┐", "", "┴"},
      {"up under a rule turns it into a T", 18, 0, "─", " ", " ", " ", "│", "┬"},
      {"up on a T between rules crosses", 18, 72, " ", "│", "─", "─", "┼"},
      {"up under a ┴ makes a cross", 18, 0, "┴", " ", " ", " ", "│", "┼"},
      {"down onto a ═ below", 3, 80, " ", "═", " ", " ", "│", "", "╧"},
      {"double down with ═ left", 26, 80, " ", " ", "═", " ", "╣"},
      {"double down with ═ both sides", 26, 80, " ", " ", "═", "═", "╬"},
      {"double down, ═ left and ─ right: first side wins", 26, 80, " ", " ", "═", "─", "╣"},
      {"double down with ─ both sides", 26, 0, " ", " ", "─", "─", "╫"},
      {"single left with ║ above and │ below: first side", 4, 0, "║", "│", " ", " ", "╨"},
      {"single left with │ below only", 4, 75, " ", "│", " ", " ", "┬"},
      {"single left with ║ below only", 4, 75, " ", "║", " ", " ", "╥"},
      {"single right between ║ above and ║ below", 6, 0, "║", "║", " ", " ", "╫"},
      {"double right between │ and │", 19, 0, "│", "│", " ", " ", "╪"},
      {"double right under a single corner", 19, 77, "┐", " ", "═", " ", "╧"},
      {"single right after a │ on the left", 6, 0, " ", " ", "│", " ", "─", "", "", "├"},
      {"single right toward a ║", 6, 77, " ", " ", " ", "║", "─", "", "", "", "╢"},
      {"double left from a ╠", 1, 0, " ", " ", " ", "╠", "═", "", "", "", "╬"},
      {"double right into a ║", 19, 0, " ", " ", " ", "║", "═", "", "", "", "╣"},
      {"single right next to a letter", 6, 0, "a", "b", "c", "d", "─"},
      {"cells not looked at do not join", 3, 0, "", "═", "", "─", "├", "", "╧"},
      {"top row: above not looked at", 3, 0, "", " ", " ", " ", "│"},
      {"left edge: no side join on the left", 26, 0, " ", " ", "", "═", "╠"},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawingKey* key = FindDrawingKey(c.code);
    ASSERT_NE(key, nullptr);
    Around around;
    around.up = Cell(c.up);
    around.down = Cell(c.down);
    around.left = Cell(c.left);
    around.right = Cell(c.right);
    // DecidePiece gets the key, the previous direction code and the four neighbours, and returns
    // the glyph together with any converted neighbours.
    const DrawnPiece piece = DecidePiece(*key, c.lastDirection, around);
    // Compared through Show so that a mismatch prints both glyphs and their codes.
    EXPECT_EQ(Show(piece.glyph), Show(DosChar(c.glyph)));
    EXPECT_EQ(piece.converted.up, Cell(c.newUp));
    EXPECT_EQ(piece.converted.down, Cell(c.newDown));
    EXPECT_EQ(piece.converted.left, Cell(c.newLeft));
    EXPECT_EQ(piece.converted.right, Cell(c.newRight));
  }
}

}  // namespace
}  // namespace kaldor::tables
