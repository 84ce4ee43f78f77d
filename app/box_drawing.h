// Box-drawing, shade and block characters drawn from their strokes, so that table lines join
// without gaps whatever the font and the cell size.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace kaldor::app {

// True when DrawBoxCharacter draws this code point itself.
bool IsDrawnCharacter(char32_t cp);

// Draws cp into the cell. background is the text area's colour (double lines are carved
// out of it). Returns false, drawing nothing, for a code point it does not draw.
bool DrawBoxCharacter(QPainter& painter, const QRect& cell, char32_t cp, const QColor& color,
                      const QColor& background);

}  // namespace kaldor::app
