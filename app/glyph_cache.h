// The text area's cells drawn once and then copied: each (character, text colour) is rendered
// on the area's background into a strip of cell-sized images for the current font, cell size
// and device pixel ratio, so that painting a cell is a copy of pixels, without text layout.
// The few glyphs whose marks reach outside their cell (the dots of Ё above the row) keep that
// part apart, drawn over the neighbouring cells once those are in place.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <array>
#include <bitset>
#include <optional>
#include <vector>

#include "core/types.h"

class QPainter;

namespace kaldor::app {

class GlyphCache {
 public:
  // Fits the cache to the font, the cell size (device-independent pixels), the background
  // and the device pixel ratio; any change of them empties it.
  void Fit(const QFont& font, int cellWidth, int cellHeight, Rgb background, qreal ratio);
  // True when the character shows nothing but the background.
  bool Blank(unsigned char ch) const { return blank_[ch]; }
  // Draws the cell of ch in color with its top left corner at (x, y), rendering it into the
  // cache first when it is not there yet.
  void Draw(QPainter& p, int x, int y, unsigned char ch, Rgb color);
  // Draws the marks of ch that reach outside its cell at (x, y), if it has any: after the
  // cells around it are drawn.
  void DrawOutside(QPainter& p, int x, int y, unsigned char ch, Rgb color);
  // True when ch in color has marks reaching outside its cell (rendering it first when it is
  // not in the cache yet); the cache must be fitted.
  bool ReachesOutside(unsigned char ch, Rgb color);
  // Counts the fits that emptied the cache (a new font, size, background or ratio).
  int Generation() const { return generation_; }
  // Rendered cells held (for tests and benchmarks).
  int Rendered() const;

 private:
  struct Strip {
    Rgb color = 0;
    QImage image;  // one cell below the other, in the order of the Dos866 codes
    std::bitset<256> ready;
    std::bitset<256> outside;                 // the glyph has marks outside its cell
    std::array<QImage, 256> outsideImage;     // those marks on a transparent ground
    std::array<QPointF, 256> outsideOffset;   // where that image sits from the cell's corner
  };
  Strip& StripFor(Rgb color);
  void Render(Strip& strip, unsigned char ch);
  void RenderOutside(Strip& strip, unsigned char ch);

  QFont font_;
  std::optional<QFontMetrics> metrics_;
  int cellWidth_ = 0, cellHeight_ = 0;
  int slotWidth_ = 0, slotHeight_ = 0;  // one cell in device pixels
  int ascent_ = 0;
  Rgb background_ = 0;
  qreal ratio_ = 1;
  bool fitted_ = false;
  int generation_ = 0;
  std::array<bool, 256> blank_{};
  std::vector<Strip> strips_;
  size_t lastStrip_ = 0;
};

}  // namespace kaldor::app
