/*
 * Reads, for each of the forty box characters, the stroke kind toward every side from a table
 * indexed by the character minus kFirstBoxChar. GlyphWithStrokes answers the reverse question by
 * scanning that same table. Strokes is what passes between the functions: StrokesOf builds one,
 * Set changes a side, and GlyphWithStrokes finds the character that draws it.
 */
#include "tables/box_strokes.h"

#include <cstddef>

namespace kaldor::tables {

namespace {

// Strokes of 179..218 toward up, down, left, right, as the glyphs of code page 866 show them.
constexpr std::array<std::array<unsigned char, 4>, 40> kStrokes = {{
    {1, 1, 0, 0},  // 179 │
    {1, 1, 1, 0},  // 180 ┤
    {1, 1, 2, 0},  // 181 ╡
    {2, 2, 1, 0},  // 182 ╢
    {0, 2, 1, 0},  // 183 ╖
    {0, 1, 2, 0},  // 184 ╕
    {2, 2, 2, 0},  // 185 ╣
    {2, 2, 0, 0},  // 186 ║
    {0, 2, 2, 0},  // 187 ╗
    {2, 0, 2, 0},  // 188 ╝
    {2, 0, 1, 0},  // 189 ╜
    {1, 0, 2, 0},  // 190 ╛
    {0, 1, 1, 0},  // 191 ┐
    {1, 0, 0, 1},  // 192 └
    {1, 0, 1, 1},  // 193 ┴
    {0, 1, 1, 1},  // 194 ┬
    {1, 1, 0, 1},  // 195 ├
    {0, 0, 1, 1},  // 196 ─
    {1, 1, 1, 1},  // 197 ┼
    {1, 1, 0, 2},  // 198 ╞
    {2, 2, 0, 1},  // 199 ╟
    {2, 0, 0, 2},  // 200 ╚
    {0, 2, 0, 2},  // 201 ╔
    {2, 0, 2, 2},  // 202 ╩
    {0, 2, 2, 2},  // 203 ╦
    {2, 2, 0, 2},  // 204 ╠
    {0, 0, 2, 2},  // 205 ═
    {2, 2, 2, 2},  // 206 ╬
    {1, 0, 2, 2},  // 207 ╧
    {2, 0, 1, 1},  // 208 ╨
    {0, 1, 2, 2},  // 209 ╤
    {0, 2, 1, 1},  // 210 ╥
    {2, 0, 0, 1},  // 211 ╙
    {1, 0, 0, 2},  // 212 ╘
    {0, 1, 0, 2},  // 213 ╒
    {0, 2, 0, 1},  // 214 ╓
    {2, 2, 1, 1},  // 215 ╫
    {1, 1, 2, 2},  // 216 ╪
    {1, 0, 1, 0},  // 217 ┘
    {0, 1, 0, 1},  // 218 ┌
}};

}  // namespace

Stroke Strokes::Toward(Side side) const {
  switch (side) {
    case Side::Up: return up;
    case Side::Down: return down;
    case Side::Left: return left;
    case Side::Right: return right;
  }
  // Reached only for a Side value outside the four enumerators, which then has no stroke.
  return kNone;
}

void Strokes::Set(Side side, Stroke stroke) {
  switch (side) {
    case Side::Up: up = stroke; break;
    case Side::Down: down = stroke; break;
    case Side::Left: left = stroke; break;
    case Side::Right: right = stroke; break;
  }
}

Strokes StrokesOf(unsigned char c) {
  if (!IsBoxChar(c)) return {};
  // IsBoxChar bounds c to 179..218, so the index is 0..39, within the table's forty rows.
  const auto& s = kStrokes[static_cast<size_t>(c - kFirstBoxChar)];
  return Strokes{static_cast<Stroke>(s[0]), static_cast<Stroke>(s[1]), static_cast<Stroke>(s[2]),
                 static_cast<Stroke>(s[3])};
}

unsigned char GlyphWithStrokes(const Strokes& strokes) {
  // A linear scan that returns the first match. Every row of the table has at least two strokes,
  // so an all-none Strokes matches nothing and yields 0.
  for (int c = kFirstBoxChar; c <= kLastBoxChar; ++c) {
    if (StrokesOf(static_cast<unsigned char>(c)) == strokes) return static_cast<unsigned char>(c);
  }
  return 0;
}

bool HasStroke(unsigned char c, Side side, Stroke kind) {
  // kNone is excluded so that asking for no stroke on a side is always false, rather than true for
  // every character that is not a box character.
  return kind != kNone && StrokesOf(c).Toward(side) == kind;
}

Side Opposite(Side side) {
  switch (side) {
    case Side::Up: return Side::Down;
    case Side::Down: return Side::Up;
    case Side::Left: return Side::Right;
    case Side::Right: return Side::Left;
  }
  return side;
}

}  // namespace kaldor::tables
