// The text area: paints the editor's screen model (cells, cursor mark) and hands key strokes to the
// editor as the Windows key-down and character pair.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/glyph_cache.h"
#include "app/x11_surface.h"

namespace kaldor {
class Editor;
}
namespace kaldor::spelling {
class BackgroundChecker;
}

class QPainter;
class QRect;
class QColor;
class QFontMetrics;

namespace kaldor::app {

// Draws one Dos866 character into a cell as the text area draws it: box and block characters
// from their strokes, signs the font lacks from the built-in bitmap font, the rest with the
// font (already set on the painter, measured by metrics; ascent is the baseline's distance
// from the cell's top).
void DrawDosGlyph(QPainter& p, const QFontMetrics& metrics, const QRect& cell, unsigned char ch,
                  const QColor& color, const QColor& background, int ascent);

class TextArea : public QWidget {
  Q_OBJECT

 public:
  TextArea(Editor& editor, QWidget* parent);
  ~TextArea() override;

  // The font cells are drawn in; its "W" gives the cell size.
  void SetTextFont(const QFont& font);
  const QFont& TextFont() const { return font_; }
  // Asks for the paint of what the screen model changed since the previous call: the changed
  // rows, and the cursor mark's old and new cells.
  void ShowChanges();
  // The cells the glyph cache holds rendered.
  int CachedGlyphs() const { return glyphs_.Rendered(); }
  // Waits until the spelling worker has checked what it was asked for and applies its
  // results (tests and benchmarks; the window itself never waits).
  void WaitForSpelling();
  // True when the area puts its pixels on its own X window (X11Surface) rather than paint
  // through Qt's backing store.
  bool PaintsOnWindow() const { return onWindow_; }
  // Paints what is waiting to be painted now, on the window (no-op when painting through Qt).
  void PaintPending();
  // True while the editor handles a key whose rows go to the window before anything else is
  // shown (painting on the window only).
  bool InKey() const { return inKey_; }

 signals:
  // The mouse wheel turned by this many scroll-bar arrow steps (negative: up).
  void WheelSteps(int steps);
  // Alt+F4 in the text area.
  void CloseRequested();
  void AreaResized();
  // A key has been handled and its rows sent to the screen.
  void KeyShown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // The mouse marks blocks (left button) and opens the Правка menu (right button).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Tab and Shift+Tab belong to the editor, not to focus navigation.
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
  // Null when the area paints on its own window: nothing of Qt's paints it.
  QPaintEngine* paintEngine() const override;

 private:
  // Draws the cells, underlines and cursor mark of the region (the painter clipped to it).
  void PaintArea(QPainter& p, const QRegion& region);
  // Asks for the region to be painted: right after the key or event being handled when
  // painting on the window, through update() otherwise.
  void Invalidate(const QRegion& region);
  // Moves the pixel rows of band (what moves out of it is dropped) by dy, like QWidget::scroll.
  void MoveBand(const QRect& band, int dy);
  // Painting on the window: wanted at start (X11 with a fitting visual, not turned off), the
  // surface once the native window exists, and the region waiting to be painted.
  bool onWindow_ = false;
  std::unique_ptr<X11Surface> surface_;
  QRegion pending_;
  bool paintQueued_ = false;
  bool inKey_ = false;
  X11Surface* Surface();
  qreal PixelRatio() const;

  Editor& editor_;
  QFont font_;
  int wheelRemainder_ = 0;
  GlyphCache glyphs_;
  std::vector<int> changedRows_;
  // Per row (0-based), whether the row as last asked to be painted holds a glyph whose marks
  // reach into the rows either side (unknown rows count as reaching).
  std::vector<char> rowReaches_;
  int reachesGeneration_ = -1;  // the glyph cache's generation rowReaches_ was found with
  bool RowReaches(int row);
  QRect cursorShown_;  // where the cursor mark was last asked to be painted

  // Spelling: the worker that checks lines off this thread (none without a dictionary), the
  // rows painted before their lines were checked, and what the underlines were last drawn
  // with (a change repaints the whole area).
  std::unique_ptr<spelling::BackgroundChecker> spelling_;
  std::set<int> uncheckedRows_;
  bool underlinesShown_ = false;
  bool checkerReady_ = false;
  std::pair<int, int> typingAt_{0, 0};  // the row and byte index of the cursor when last painted
  // The cursor's line as last painted: when a paint finds it changed, the word the cursor
  // touches is being typed and is not waited for.
  int cursorLine_ = 0;
  std::string cursorLineText_;
  QPixmap wave_;      // the wavy line, drawn once
  QColor waveColor_;
  unsigned spellingGeneration_ = 0;
  bool UnderlinesShown() const;
  // Draws the wavy lines of the misspelt words of screen rows first..last, columns
  // firstCol..lastCol, and gathers the lines still to check into `wanted`.
  void DrawUnderlines(QPainter& p, int firstRow, int lastRow, int firstCol, int lastCol,
                      std::vector<std::string>& wanted);
  void SpellingChecked();
};

}  // namespace kaldor::app
