/*
 * Renders DOS 866 cells lazily and copies them on demand. Fit resets the cache whenever font, cell
 * size, background or ratio change. StripFor finds or makes one tall image per text colour with a
 * 256-slot column. On the first request for a character, Render fills its slot and RenderOutside
 * keeps any ink beyond the cell. Draw then copies the slot, and DrawOutside lays the overflow on
 * top. Fit must run before any drawing, since Render dereferences the font metrics it sets.
 */
#include "app/glyph_cache.h"

#include <QPainter>
#include <cmath>

#include "app/text_area.h"
#include "core/dos866.h"

namespace kaldor::app {

namespace {
// Colours beyond this many empty the cache: the text area uses two or three.
constexpr size_t kMaxStrips = 16;

// Only the low 24 bits are taken as red, green and blue; anything above them is dropped.
QColor ToColor(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }
}  // namespace

void GlyphCache::Fit(const QFont& font, int cellWidth, int cellHeight, Rgb background, qreal ratio) {
  // Nothing changed: the strips already rendered stay valid, so the generation is not bumped.
  if (fitted_ && cellWidth == cellWidth_ && cellHeight == cellHeight_ && background == background_ &&
      ratio == ratio_ && font == font_)
    return;
  fitted_ = true;
  ++generation_;
  font_ = font;
  metrics_.emplace(font);
  cellWidth_ = cellWidth;
  cellHeight_ = cellHeight;
  background_ = background;
  ratio_ = ratio;
  // Slots are rounded up to whole device pixels, so 9 pixels at ratio 1.25 (11.25) gives a
  // 12-pixel slot.
  slotWidth_ = static_cast<int>(std::ceil(cellWidth * ratio));
  slotHeight_ = static_cast<int>(std::ceil(cellHeight * ratio));
  // The baseline sits so that the lowest mark of the font (the underscore) stays inside its own
  // row: at some sizes ascent + underscore depth exceeds the cell and it would land in the next.
  ascent_ = std::min(metrics_->ascent(), cellHeight - 1 - metrics_->boundingRect(QLatin1Char('_')).bottom());
  for (int ch = 0; ch < 256; ++ch) {
    // Code 0x7F is treated as the house sign; a code is blank only when it maps to 0 or to a
    // space.
    const char32_t cp = ch == 0x7F ? U'\u2302' : DosToCodePoint(static_cast<unsigned char>(ch));
    blank_[static_cast<size_t>(ch)] = cp == 0 || cp == 0x20;
  }
  // Every strip was drawn for the old fit, so all are dropped; lastStrip_ goes back to 0 to stay a
  // valid index.
  strips_.clear();
  lastStrip_ = 0;
}

GlyphCache::Strip& GlyphCache::StripFor(Rgb color) {
  // The last colour used is tried first, because consecutive cells mostly share a colour.
  if (lastStrip_ < strips_.size() && strips_[lastStrip_].color == color) return strips_[lastStrip_];
  for (size_t i = 0; i < strips_.size(); ++i) {
    if (strips_[i].color == color) {
      lastStrip_ = i;
      return strips_[i];
    }
  }
  // At the limit every strip is dropped rather than one, and they are rebuilt on demand.
  if (strips_.size() >= kMaxStrips) strips_.clear();
  Strip strip;
  strip.color = color;
  // Character k occupies device rows k * slotHeight_ onward; with slots 20 high, 'A' (65) starts
  // at row 1300.
  strip.image = QImage(slotWidth_, slotHeight_ * 256, QImage::Format_RGB32);
  strip.image.setDevicePixelRatio(ratio_);
  strips_.push_back(std::move(strip));
  lastStrip_ = strips_.size() - 1;
  return strips_.back();
}

void GlyphCache::Render(Strip& strip, unsigned char ch) {
  QPainter p(&strip.image);
  // The slot's top in device pixels, as a device-independent offset.
  p.translate(0, ch * slotHeight_ / ratio_);
  const QRect cell(0, 0, cellWidth_, cellHeight_);
  // The fill covers the whole slot, including the rounding margin past the cell. The clip keeps
  // the glyph inside the cell, leaving overflow to RenderOutside.
  p.fillRect(QRectF(0, 0, slotWidth_ / ratio_, slotHeight_ / ratio_), ToColor(background_));
  p.setClipRect(cell);
  p.setFont(font_);
  DrawDosGlyph(p, *metrics_, cell, ch, ToColor(strip.color), ToColor(background_), ascent_);
  p.end();
  RenderOutside(strip, ch);
  // Both the slot and the outside data are complete before ready is set, so the outside bit can be
  // trusted for any ready character.
  strip.ready.set(ch);
}

void GlyphCache::RenderOutside(Strip& strip, unsigned char ch) {
  // The glyph drawn unclipped in the middle of a 3 x 3 cell transparent image, its own cell
  // then cleared: what is left lies outside the cell.
  QImage around(slotWidth_ * 3, slotHeight_ * 3, QImage::Format_ARGB32_Premultiplied);
  around.setDevicePixelRatio(ratio_);
  around.fill(Qt::transparent);
  const QRectF slot(slotWidth_ / ratio_, slotHeight_ / ratio_, slotWidth_ / ratio_, slotHeight_ / ratio_);
  {
    QPainter p(&around);
    p.translate(slot.topLeft());
    p.setFont(font_);
    DrawDosGlyph(p, *metrics_, QRect(0, 0, cellWidth_, cellHeight_), ch, ToColor(strip.color),
                 ToColor(background_), ascent_);
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode makes the transparent fill replace the pixels; a normal blend of transparent
    // would leave the glyph untouched.
    p.fillRect(slot, Qt::transparent);
  }
  // Finds the bounding box, in device pixels, of every pixel still carrying alpha.
  int left = around.width(), top = around.height(), right = -1, bottom = -1;
  for (int y = 0; y < around.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(around.constScanLine(y));
    for (int x = 0; x < around.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // No ink is left outside the cell, so its outside bit stays clear.
  if (right < 0) return;
  const QRect ink(left, top, right - left + 1, bottom - top + 1);
  strip.outsideImage[ch] = around.copy(ink);
  strip.outsideImage[ch].setDevicePixelRatio(ratio_);
  // The offset is relative to the middle slot, so ink starting at device row 15 with 20-pixel
  // slots at ratio 1 sits 5 pixels above the cell.
  strip.outsideOffset[ch] = QPointF((left - slotWidth_) / ratio_, (top - slotHeight_) / ratio_);
  strip.outside.set(ch);
}

void GlyphCache::Draw(QPainter& p, int x, int y, unsigned char ch, Rgb color) {
  Strip& strip = StripFor(color);
  if (!strip.ready.test(ch)) Render(strip, ch);
  // At ratio 1 a pixel-for-pixel copy suffices. Otherwise the source spans only the cell's device
  // extent, not the rounded-up slot.
  if (ratio_ == 1) {
    p.drawImage(QPoint(x, y), strip.image, QRect(0, ch * slotHeight_, slotWidth_, slotHeight_));
  } else {
    p.drawImage(QRectF(x, y, cellWidth_, cellHeight_), strip.image,
                QRectF(0, ch * slotHeight_, cellWidth_ * ratio_, cellHeight_ * ratio_));
  }
}

void GlyphCache::DrawOutside(QPainter& p, int x, int y, unsigned char ch, Rgb color) {
  Strip& strip = StripFor(color);
  if (!strip.ready.test(ch)) Render(strip, ch);
  if (!strip.outside.test(ch)) return;
  p.drawImage(QPointF(x, y) + strip.outsideOffset[ch], strip.outsideImage[ch]);
}

bool GlyphCache::ReachesOutside(unsigned char ch, Rgb color) {
  // Blank characters are answered without rendering anything.
  if (blank_[ch]) return false;
  Strip& strip = StripFor(color);
  if (!strip.ready.test(ch)) Render(strip, ch);
  return strip.outside.test(ch);
}

int GlyphCache::Rendered() const {
  int n = 0;
  for (const Strip& s : strips_) n += static_cast<int>(s.ready.count());
  return n;
}

}  // namespace kaldor::app
