#include "app/box_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kaldor::app {

namespace {

// Weight of each arm from the cell centre: 0 none, 1 single line, 2 double line.
struct Arms {
  int up = 0, down = 0, left = 0, right = 0;
};

bool ArmsFor(char32_t cp, Arms& arms) {
  struct Entry {
    char32_t cp;
    Arms arms;
  };
  static const Entry kTable[] = {
      {0x2500, {0, 0, 1, 1}}, {0x2502, {1, 1, 0, 0}}, {0x250C, {0, 1, 0, 1}},
      {0x2510, {0, 1, 1, 0}}, {0x2514, {1, 0, 0, 1}}, {0x2518, {1, 0, 1, 0}},
      {0x251C, {1, 1, 0, 1}}, {0x2524, {1, 1, 1, 0}}, {0x252C, {0, 1, 1, 1}},
      {0x2534, {1, 0, 1, 1}}, {0x253C, {1, 1, 1, 1}},
      {0x2550, {0, 0, 2, 2}}, {0x2551, {2, 2, 0, 0}}, {0x2552, {0, 1, 0, 2}},
      {0x2553, {0, 2, 0, 1}}, {0x2554, {0, 2, 0, 2}}, {0x2555, {0, 1, 2, 0}},
      {0x2556, {0, 2, 1, 0}}, {0x2557, {0, 2, 2, 0}}, {0x2558, {1, 0, 0, 2}},
      {0x2559, {2, 0, 0, 1}}, {0x255A, {2, 0, 0, 2}}, {0x255B, {1, 0, 2, 0}},
      {0x255C, {2, 0, 1, 0}}, {0x255D, {2, 0, 2, 0}}, {0x255E, {1, 1, 0, 2}},
      {0x255F, {2, 2, 0, 1}}, {0x2560, {2, 2, 0, 2}}, {0x2561, {1, 1, 2, 0}},
      {0x2562, {2, 2, 1, 0}}, {0x2563, {2, 2, 2, 0}}, {0x2564, {0, 1, 2, 2}},
      {0x2565, {0, 2, 1, 1}}, {0x2566, {0, 2, 2, 2}}, {0x2567, {1, 0, 2, 2}},
      {0x2568, {2, 0, 1, 1}}, {0x2569, {2, 0, 2, 2}}, {0x256A, {1, 1, 2, 2}},
      {0x256B, {2, 2, 1, 1}}, {0x256C, {2, 2, 2, 2}},
  };
  for (const Entry& e : kTable) {
    if (e.cp == cp) {
      arms = e.arms;
      return true;
    }
  }
  return false;
}

// Positions across one axis of the cell: a single line through the centre, or two lines at
// distance d either side of it.
struct Axis {
  int lo, hi;    // cell extent [lo, hi)
  int center;    // centre coordinate
  int a;         // half line width (rounded down)
  int lw;        // line width
  int d;         // offset of each double line from the centre
  int singleLo() const { return center - a; }
  int singleHi() const { return center - a + lw; }
  int bandLo() const { return center - d - a; }
  int bandHi() const { return center + d - a + lw; }
  int gapLo() const { return center - d - a + lw; }
  int gapHi() const { return center + d - a; }
};

void Fill(QPainter& p, int x1, int x2, int y1, int y2, const QColor& c) {
  if (x2 > x1 && y2 > y1) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), c);
}

void DrawLines(QPainter& p, const QRect& cell, const Arms& arms, const QColor& color,
               const QColor& background) {
  const int w = cell.width(), h = cell.height();
  const int lw = std::max(1, static_cast<int>(std::lround(std::min(w, h) / 10.0)));
  const int d = std::max(lw + 1, static_cast<int>(std::lround(std::min(w, h) / 5.0)));
  const Axis x{cell.left(), cell.left() + w, cell.left() + w / 2, lw / 2, lw, d};
  const Axis y{cell.top(), cell.top() + h, cell.top() + h / 2, lw / 2, lw, d};
  const int horizontalWeight = std::max(arms.left, arms.right);
  const int verticalWeight = std::max(arms.up, arms.down);

  // Where an arm stops near the centre depends on the lines across it: it reaches the far
  // line of a crossing double, or the crossing single line.
  const int rightStart = verticalWeight == 2 ? x.bandLo() : x.singleLo();
  const int leftEnd = verticalWeight == 2 ? x.bandHi() : x.singleHi();
  const int rightCarveStart = verticalWeight == 2 ? x.gapLo() : x.singleLo();
  const int leftCarveEnd = verticalWeight == 2 ? x.gapHi() : x.singleHi();
  const int downStart = horizontalWeight == 2 ? y.bandLo() : y.singleLo();
  const int upEnd = horizontalWeight == 2 ? y.bandHi() : y.singleHi();
  const int downCarveStart = horizontalWeight == 2 ? y.gapLo() : y.singleLo();
  const int upCarveEnd = horizontalWeight == 2 ? y.gapHi() : y.singleHi();
  // A single arm meeting a double line that runs on past it (╟ ╢ ╤ ╧) stops at the near
  // line; only a crossing (╫ ╪) runs through both, and a corner (╓ ╕) reaches the far one.
  const bool verticalTee = verticalWeight == 2 && arms.up != 0 && arms.down != 0;
  const bool horizontalTee = horizontalWeight == 2 && arms.left != 0 && arms.right != 0;
  const int singleRightStart = verticalTee && arms.left == 0 ? x.gapHi() : rightStart;
  const int singleLeftEnd = verticalTee && arms.right == 0 ? x.gapLo() : leftEnd;
  const int singleDownStart = horizontalTee && arms.up == 0 ? y.gapHi() : downStart;
  const int singleUpEnd = horizontalTee && arms.down == 0 ? y.gapLo() : upEnd;

  // Double arms: a solid band, then the gap between its two lines carved out.
  if (arms.right == 2) Fill(p, rightStart, x.hi, y.bandLo(), y.bandHi(), color);
  if (arms.left == 2) Fill(p, x.lo, leftEnd, y.bandLo(), y.bandHi(), color);
  if (arms.down == 2) Fill(p, x.bandLo(), x.bandHi(), downStart, y.hi, color);
  if (arms.up == 2) Fill(p, x.bandLo(), x.bandHi(), y.lo, upEnd, color);
  if (arms.right == 2) Fill(p, rightCarveStart, x.hi, y.gapLo(), y.gapHi(), background);
  if (arms.left == 2) Fill(p, x.lo, leftCarveEnd, y.gapLo(), y.gapHi(), background);
  if (arms.down == 2) Fill(p, x.gapLo(), x.gapHi(), downCarveStart, y.hi, background);
  if (arms.up == 2) Fill(p, x.gapLo(), x.gapHi(), y.lo, upCarveEnd, background);

  // Single arms on top.
  if (arms.right == 1) Fill(p, singleRightStart, x.hi, y.singleLo(), y.singleHi(), color);
  if (arms.left == 1) Fill(p, x.lo, singleLeftEnd, y.singleLo(), y.singleHi(), color);
  if (arms.down == 1) Fill(p, x.singleLo(), x.singleHi(), singleDownStart, y.hi, color);
  if (arms.up == 1) Fill(p, x.singleLo(), x.singleHi(), y.lo, singleUpEnd, color);
}

}  // namespace

bool IsDrawnCharacter(char32_t cp) {
  Arms arms;
  if (ArmsFor(cp, arms)) return true;
  switch (cp) {
    case 0x2580: case 0x2584: case 0x2588: case 0x258C: case 0x2590:
    case 0x2591: case 0x2592: case 0x2593: case 0x25A0:
      return true;
    default:
      return false;
  }
}

bool DrawBoxCharacter(QPainter& p, const QRect& cell, char32_t cp, const QColor& color,
                      const QColor& background) {
  Arms arms;
  if (ArmsFor(cp, arms)) {
    DrawLines(p, cell, arms, color, background);
    return true;
  }
  const int x0 = cell.left(), y0 = cell.top(), w = cell.width(), h = cell.height();
  auto shade = [&](double alpha) {
    QColor c = color;
    c.setAlphaF(alpha);
    p.fillRect(cell, c);
  };
  switch (cp) {
    case 0x2588: p.fillRect(cell, color); return true;                          // █
    case 0x2580: Fill(p, x0, x0 + w, y0, y0 + h / 2, color); return true;       // ▀
    case 0x2584: Fill(p, x0, x0 + w, y0 + h / 2, y0 + h, color); return true;   // ▄
    case 0x258C: Fill(p, x0, x0 + w / 2, y0, y0 + h, color); return true;       // ▌
    case 0x2590: Fill(p, x0 + w / 2, x0 + w, y0, y0 + h, color); return true;   // ▐
    case 0x2591: shade(0.25); return true;                                      // ░
    case 0x2592: shade(0.5); return true;                                       // ▒
    case 0x2593: shade(0.75); return true;                                      // ▓
    case 0x25A0: {                                                              // ■
      const int side = std::max(2, static_cast<int>(std::lround(w * 0.6)));
      const int left = x0 + (w - side) / 2, top = y0 + (h - side) / 2;
      Fill(p, left, left + side, top, top + side, color);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kaldor::app
