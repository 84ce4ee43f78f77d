#include "app/text_area.h"

#include <cmath>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "app/box_drawing.h"
#include "app/key_translation.h"
#include "blocks/blocks.h"
#include "core/editor.h"
#include "core/key_bindings.h"
#include "core/keys.h"
#include "core/object_names.h"
#include "files/font.h"
#include "files/unicode.h"
#include "spelling/background.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"

namespace kaldor::app {

namespace {

QColor ToColor(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }

}  // namespace

TextArea::TextArea(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setObjectName(object_names::main_window::kTextArea);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMinimumSize(1, 1);
  // The right button opens the Правка menu itself; no other context menu appears.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // On X11 the area has a window of its own and puts its pixels there itself (see
  // X11Surface); KALDOR_PAINT_THROUGH_QT=1 keeps it in Qt's backing store.
  onWindow_ = X11Surface::Available() && qApp->devicePixelRatio() == 1.0 &&
              qEnvironmentVariableIntValue("KALDOR_PAINT_THROUGH_QT") == 0;
  if (onWindow_) {
    // Only this widget (and the widgets holding it) get windows of their own: the status bar
    // and scroll bars beside it stay in the main window's.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  // The worker reads the dictionaries at once, off this thread; its results come back here.
  const spelling::DictionaryFiles dictionaries = spelling::FindDictionaries();
  if (dictionaries.Any()) {
    spelling_ = std::make_unique<spelling::BackgroundChecker>(spelling::SharedChecker(), dictionaries, [this] {
      QMetaObject::invokeMethod(this, [this] { SpellingChecked(); }, Qt::QueuedConnection);
    });
  }
}

TextArea::~TextArea() = default;

bool TextArea::UnderlinesShown() const { return spelling_ != nullptr && editor_.settings.CheckSpelling; }

void TextArea::WaitForSpelling() {
  if (spelling_ == nullptr) return;
  spelling_->WaitIdle();
  SpellingChecked();
}

void TextArea::SpellingChecked() {
  const int chh = static_cast<int>(editor_.state.CharHeight);
  if (chh <= 0) return;
  // The dictionaries have just been read: every row can show its underlines now.
  if (!checkerReady_ && spelling::SharedChecker().Ready()) {
    checkerReady_ = true;
    if (UnderlinesShown()) Invalidate(rect());
  }
  for (int r : uncheckedRows_) Invalidate(QRect(0, (r - 1) * chh, width(), chh));
  uncheckedRows_.clear();
}

void TextArea::DrawUnderlines(QPainter& p, int firstRow, int lastRow, int firstCol, int lastCol,
                              std::vector<std::string>& wanted) {
  spelling::SpellChecker& checker = spelling::SharedChecker();
  const int cw = static_cast<int>(editor_.state.CharWidth);
  const int chh = static_cast<int>(editor_.state.CharHeight);
  const EditorState& s = editor_.state;
  // A wave of 2 pixels' height and 4 pixels' period along the cell's bottom, drawn once into a
  // strip as wide as the area and copied from it under each word.
  const int amplitude = chh >= 12 ? 2 : 1;
  const QColor color = ToColor(spelling::UnderlineColor(editor_.screen.Background));
  if (wave_.width() < width() || waveColor_ != color || wave_.height() != amplitude + 1) {
    wave_ = QPixmap(std::max(width(), 8), amplitude + 1);
    wave_.fill(Qt::transparent);
    QPainter w(&wave_);
    w.setPen(QPen(color, 1));
    for (int x = 0; x < wave_.width(); x += 2) {
      const int y0 = (x / 2) % 2 == 1 ? 0 : amplitude, y1 = (x / 2) % 2 == 1 ? amplitude : 0;
      w.drawLine(x, y0, x + 2, y1);
    }
    waveColor_ = color;
  }
  for (int r = firstRow; r <= lastRow; ++r) {
    const int line = s.TopOffset + r;
    if (line < 1 || line > editor_.Lines.LastLine || line > editor_.Lines.MaxLines()) continue;
    const std::string& content = editor_.Lines.Content(line);
    if (content.empty()) continue;
    // The word being typed at the cursor waits until the cursor leaves it.
    const int typing = r == s.CursorRow ? s.ColOffset + s.CursorCol - 1 : -1;
    bool edited = false;
    if (typing >= 0) {
      typingAt_ = {r, typing};
      edited = line == cursorLine_ && content != cursorLineText_;
      cursorLine_ = line;
      cursorLineText_ = content;
    }
    bool complete = true;
    const std::vector<spelling::WordSpan> misspelt = checker.KnownMisspelt(content, complete, typing, edited);
    if (!complete) {
      wanted.push_back(content);
      uncheckedRows_.insert(r);
    }
    const int bottom = r * chh - 1;
    for (const spelling::WordSpan& w : misspelt) {
      const int first = std::max(w.start + 1 - s.ColOffset, firstCol);
      const int last = std::min(w.start + w.length - s.ColOffset, lastCol);
      if (first > last) continue;
      const int x0 = (first - 1) * cw, x1 = last * cw;
      p.drawPixmap(x0, bottom - amplitude, wave_, 0, 0, x1 - x0, amplitude + 1);
    }
  }
}

void TextArea::SetTextFont(const QFont& font) {
  font_ = font;
  Invalidate(rect());
}

// Asking a widget for its ratio goes through its window and screen every time; the area's own
// window is used only at ratio 1.
qreal TextArea::PixelRatio() const { return onWindow_ ? 1.0 : devicePixelRatioF(); }

QPaintEngine* TextArea::paintEngine() const { return onWindow_ ? nullptr : QWidget::paintEngine(); }

X11Surface* TextArea::Surface() {
  // A window made again (a new parent) needs a surface of its own.
  if (surface_ != nullptr && surface_->Window() != winId()) surface_.reset();
  if (surface_ == nullptr && onWindow_ && testAttribute(Qt::WA_WState_Created)) {
    surface_ = X11Surface::ForWidget(*this);
    if (surface_ == nullptr) {
      // The window did not get the visual the surface draws: paint through Qt after all.
      onWindow_ = false;
      setAttribute(Qt::WA_PaintOnScreen, false);
      update();
      return nullptr;
    }
    surface_->Resize(size());
    pending_ = rect();
    surface_->SetExposedHandler([this] { Invalidate(rect()); });
  }
  return surface_.get();
}

void TextArea::Invalidate(const QRegion& region) {
  if (!onWindow_) {
    update(region);
    return;
  }
  pending_ += region & rect();
  if (!paintQueued_ && !pending_.isEmpty()) {
    paintQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { PaintPending(); }, Qt::QueuedConnection);
  }
}

void TextArea::PaintPending() {
  paintQueued_ = false;
  X11Surface* surface = Surface();
  if (surface == nullptr || pending_.isEmpty() || !isVisible()) return;
  surface->Resize(size());
  const QRegion region = pending_ & rect();
  pending_ = QRegion();
  surface->WaitForReads();
  QPainter& p = surface->Painter();
  p.save();
  p.setClipRegion(region);
  PaintArea(p, region);
  p.restore();
  surface->Put(region);
  surface->Flush();
}

void TextArea::MoveBand(const QRect& band, int dy) {
  X11Surface* surface = onWindow_ ? Surface() : nullptr;
  if (surface == nullptr) {
    if (!onWindow_) scroll(0, dy, band);
    else Invalidate(band);
    return;
  }
  const QRect source = band & band.translated(0, -dy);
  // Rows still waiting to be painted move with the pixels: where they land waits too.
  pending_ += (pending_ & source).translated(0, dy) & band;
  surface->MoveRows(source.top(), source.height(), dy);
  Invalidate(QRegion(band) - QRegion(source.translated(0, dy)));
}

namespace {
QRect MarkRect(const CursorMark& mark) {
  if (!mark.Visible || mark.Width <= 0 || mark.Height <= 0) return {};
  return QRectF(mark.Left, mark.Top, mark.Width, mark.Height).toAlignedRect();
}
}  // namespace

void TextArea::ShowChanges() {
  ScreenModel& screen = editor_.screen;
  changedRows_.clear();
  const int chh = static_cast<int>(editor_.state.CharHeight);
  ScreenModel::RowMove move;
  const int cw = static_cast<int>(editor_.state.CharWidth);
  if (screen.TakeChanges(changedRows_, &move) || chh <= 0 || cw <= 0) {
    Invalidate(rect());
    rowReaches_.assign(static_cast<size_t>(std::max(0, screen.Rows())), 1);
  } else {
    glyphs_.Fit(font_, cw, chh, screen.Background, PixelRatio());
    // Glyphs of another font, size or ratio reach elsewhere: every row is unknown again.
    if (glyphs_.Generation() != reachesGeneration_) rowReaches_.clear();
    reachesGeneration_ = glyphs_.Generation();
    rowReaches_.resize(static_cast<size_t>(screen.Rows()), 1);
    if (move.shift != 0) {
      // The rows' marks move with them; rows moved in from outside the band are not known.
      const int shift = move.shift;
      const int n = static_cast<int>(rowReaches_.size());
      std::vector<char> moved(rowReaches_);
      for (int r = move.first - 1; r < move.last && r < n; ++r) {
        const int from = r - shift;
        moved[static_cast<size_t>(r)] = from >= 0 && from < n ? rowReaches_[static_cast<size_t>(from)] : 1;
      }
      rowReaches_.swap(moved);
      // Rows that moved whole are moved on screen (cheaper than painting them): the band and
      // the rows it came from; what the move uncovers is painted. The cursor mark moved with
      // them is painted over.
      const int top = std::min(move.first, move.first - shift), bottom = std::max(move.last, move.last - shift);
      const QRect band(0, (top - 1) * chh, width(), (bottom - top + 1) * chh);
      MoveBand(band, shift * chh);
      // Marks reaching out of the band's edge rows (the dots of Ё) stayed behind outside it.
      if (rowReaches_[static_cast<size_t>(move.first - 1)]) Invalidate(QRect(0, (top - 2) * chh, width(), chh));
      if (rowReaches_[static_cast<size_t>(move.last - 1)]) Invalidate(QRect(0, bottom * chh, width(), chh));
      // The band's far edge row came with the marks of the row that left the band beside it,
      // and lost those of the row outside the band next to it: drawn again when either reached.
      auto reachedBefore = [&moved, n](int row) { return row >= 1 && row <= n && moved[static_cast<size_t>(row - 1)]; };
      if (shift > 0 && (reachedBefore(move.last - shift + 1) || reachedBefore(bottom + 1)))
        Invalidate(QRect(0, (move.last - 1) * chh, width(), chh));
      if (shift < 0 && (reachedBefore(move.first - shift - 1) || reachedBefore(top - 1)))
        Invalidate(QRect(0, (move.first - 1) * chh, width(), chh));
      if (!cursorShown_.isEmpty()) {
        Invalidate(cursorShown_.translated(0, shift * chh));
        Invalidate(cursorShown_);
      }
    }
    // The rows either side go too when marks of a glyph reach into them (the dots of Ё), as
    // the row shows them now or showed them before.
    for (const int r : changedRows_) {
      const bool before = rowReaches_[static_cast<size_t>(r - 1)] != 0;
      const bool now = RowReaches(r);
      rowReaches_[static_cast<size_t>(r - 1)] = now;
      if (before || now)
        Invalidate(QRect(0, (r - 2) * chh, width(), 3 * chh));
      else
        Invalidate(QRect(0, (r - 1) * chh, width(), chh));
    }
  }
  // The underlines change with the spelling switch and with the words passed over or added.
  const bool underlines = UnderlinesShown();
  const unsigned generation = spelling::SharedChecker().Generation();
  if (underlines != underlinesShown_ || (underlines && generation != spellingGeneration_)) Invalidate(rect());
  underlinesShown_ = underlines;
  spellingGeneration_ = generation;
  // The cursor left the place of the word it was typing: that word's row shows it now.
  const EditorState& s = editor_.state;
  if (underlines && typingAt_.first > 0 && chh > 0 &&
      (typingAt_.first != s.CursorRow || typingAt_.second != s.ColOffset + s.CursorCol - 1)) {
    Invalidate(QRect(0, (typingAt_.first - 1) * chh, width(), chh));
    typingAt_ = {0, 0};
  }
  const QRect mark = MarkRect(screen.Cursor);
  if (mark != cursorShown_) {
    if (!cursorShown_.isEmpty()) Invalidate(cursorShown_);
    if (!mark.isEmpty()) Invalidate(mark);
    cursorShown_ = mark;
  }
}

bool TextArea::RowReaches(int row) {
  const ScreenModel& screen = editor_.screen;
  for (int c = 1; c <= screen.Cols(); ++c) {
    const Cell& cell = screen.At(row, c);
    if (glyphs_.ReachesOutside(cell.ch, cell.color)) return true;
  }
  return false;
}

bool TextArea::focusNextPrevChild(bool) { return false; }

bool TextArea::event(QEvent* event) {
  // A key no menu item takes (typing, Enter, BackSpace, the arrows) is claimed before Qt looks
  // it up among the window's shortcuts: the lookup would find nothing and only delay the key.
  // Chords with Ctrl or Alt still go through it (menu shortcuts and the menu bar's letters).
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
      const TranslatedKey translated = Translate(InputFromEvent(*key));
      const KeyBinding* binding = FindKeyBinding(KeyStroke{translated.virtualKey, translated.shift});
      if (binding == nullptr || binding->menuItem.empty()) {
        event->accept();
        return true;
      }
    }
  }
  // Tab and Backtab must reach keyPressEvent even where a parent would take them.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

namespace {

void DrawBitmapGlyph(QPainter& p, const QRect& cell, unsigned char code, const QColor& color) {
  const FontTable& glyphs = FontGlyphs();
  for (int row = 0; row < 16; ++row) {
    const unsigned bits = glyphs[static_cast<size_t>(code) * 16 + static_cast<size_t>(row)];
    const int top = cell.top() + row * cell.height() / 16;
    const int bottom = cell.top() + (row + 1) * cell.height() / 16;
    for (int col = 0; col < 8; ++col) {
      if (!(bits & (0x80u >> col))) continue;
      const int left = cell.left() + col * cell.width() / 8;
      const int right = cell.left() + (col + 1) * cell.width() / 8;
      p.fillRect(QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1)), color);
    }
  }
}

}  // namespace

void DrawDosGlyph(QPainter& p, const QFontMetrics& metrics, const QRect& cell, unsigned char ch,
                  const QColor& color, const QColor& background, int ascent) {
  // Code 127 is the house sign on screen, as in the picture font (files keep it as U+007F).
  const char32_t cp = ch == 0x7F ? U'\u2302' : DosToCodePoint(ch);
  if (cp == 0 || cp == 0x20) return;
  if (DrawBoxCharacter(p, cell, cp, color, background)) return;
  if (!metrics.inFontUcs4(cp)) {
    // A sign the screen font lacks (◙, ♪ in some fonts) is drawn from the built-in bitmap
    // font, scaled to the cell, rather than as an empty box.
    DrawBitmapGlyph(p, cell, ch, color);
    return;
  }
  p.setPen(color);
  p.drawText(QPoint(cell.x(), cell.y() + ascent), QString(QChar(static_cast<char16_t>(cp))));
}

void TextArea::paintEvent(QPaintEvent* event) {
  // Painting on the window: what Qt asks for (an exposure, a resize) joins what waits. A
  // render() or grab() is redirected to its own device and painted through Qt as usual.
  if (onWindow_ && redirected(nullptr) == nullptr && sharedPainter() == nullptr) {
    pending_ += event->region();
    PaintPending();
    return;
  }
  QPainter p(this);
  PaintArea(p, event->region());
}

void TextArea::PaintArea(QPainter& p, const QRegion& region) {
  const ScreenModel& screen = editor_.screen;
  const QColor background = ToColor(screen.Background);
  const int cw = static_cast<int>(editor_.state.CharWidth);
  const int chh = static_cast<int>(editor_.state.CharHeight);
  if (cw <= 0 || chh <= 0) {
    for (const QRect& r : region) p.fillRect(r, background);
    return;
  }
  glyphs_.Fit(font_, cw, chh, screen.Background, PixelRatio());
  const bool underlines = UnderlinesShown() && spelling::SharedChecker().Ready();
  std::vector<std::string> wanted;
  for (const QRect& dirty : region) {
    p.fillRect(dirty, background);
    const int firstRow = std::max(1, dirty.top() / chh + 1);
    const int lastRow = std::min(screen.Rows(), dirty.bottom() / chh + 1);
    const int firstCol = std::max(1, dirty.left() / cw + 1);
    const int lastCol = std::min(screen.Cols(), dirty.right() / cw + 1);
    for (int r = firstRow; r <= lastRow; ++r) {
      const int y = (r - 1) * chh;
      for (int c = firstCol; c <= lastCol; ++c) {
        const Cell& cell = screen.At(r, c);
        if (glyphs_.Blank(cell.ch)) continue;
        glyphs_.Draw(p, (c - 1) * cw, y, cell.ch, cell.color);
      }
    }
    // Marks reaching outside their cell (from the cells around the rectangle too) go over
    // the cells; the painter keeps them inside the area being painted.
    for (int r = std::max(1, firstRow - 1); r <= std::min(screen.Rows(), lastRow + 1); ++r) {
      const int y = (r - 1) * chh;
      for (int c = std::max(1, firstCol - 1); c <= std::min(screen.Cols(), lastCol + 1); ++c) {
        const Cell& cell = screen.At(r, c);
        if (glyphs_.Blank(cell.ch)) continue;
        glyphs_.DrawOutside(p, (c - 1) * cw, y, cell.ch, cell.color);
      }
    }
    if (underlines) DrawUnderlines(p, firstRow, lastRow, firstCol, lastCol, wanted);
  }
  if (underlines) {
    // A whole new screen (a page key, a jump): the pages either side are checked next, so
    // that the next page key finds them ready.
    if (region.boundingRect().height() >= screen.Rows() * chh) {
      spelling::SpellChecker& checker = spelling::SharedChecker();
      const EditorState& s = editor_.state;
      for (int line : {s.TopOffset + screen.Rows() + 1, s.TopOffset - screen.Rows() + 1}) {
        for (int n = std::max(line, 1); n < line + screen.Rows() && n <= editor_.Lines.LastLine; ++n) {
          bool complete = true;
          checker.KnownMisspelt(editor_.Lines.Content(n), complete);
          if (!complete) wanted.push_back(editor_.Lines.Content(n));
        }
      }
    }
    if (!wanted.empty()) spelling_->Request(std::move(wanted));
  }
  const CursorMark& mark = screen.Cursor;
  if (mark.Visible && mark.Width > 0 && mark.Height > 0) {
    p.fillRect(QRectF(mark.Left, mark.Top, mark.Width, mark.Height), ToColor(mark.Color));
    // The full-cell cursor of overwrite mode shows the character under it, inverted.
    if (mark.Height >= chh) {
      const int r = static_cast<int>(std::lround(mark.Top)) / chh + 1;
      const int c = static_cast<int>(std::lround(mark.Left)) / cw + 1;
      if (r >= 1 && r <= screen.Rows() && c >= 1 && c <= screen.Cols()) {
        const Cell& cell = screen.At(r, c);
        if (!glyphs_.Blank(cell.ch)) glyphs_.Draw(p, (c - 1) * cw, (r - 1) * chh, cell.ch, screen.Background);
      }
    }
  }
}

void TextArea::keyPressEvent(QKeyEvent* event) {
  const KeyEventInput input = InputFromEvent(*event);
  const TranslatedKey key = Translate(input);
  const KeyBinding* binding = FindKeyBinding(KeyStroke{key.virtualKey, key.shift});
  if (binding != nullptr && binding->command == Cmd::CloseWindow) {
    emit CloseRequested();
    return;
  }
  if (key.virtualKey == 0 && !key.character) {
    event->ignore();
    return;
  }
  // Every stroke goes through KeyDown (code 0 for a key it does not list), so that the previous
  // stroke's command code never makes KeyPress drop this character.
  inKey_ = onWindow_;
  editor_.KeyDown(key.virtualKey, key.shift);
  if (key.character) editor_.KeyPress(*key.character);
  inKey_ = false;
  event->accept();
  // The key's rows reach the screen now, before the status bar and menus are laid out, and
  // the server draws them before this thread goes on to the status bar (which would take the
  // processor from it where there are few).
  PaintPending();
  if (surface_ != nullptr) surface_->WaitForReads();
  emit KeyShown();
}

void TextArea::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  editor_.FocusChanged(true);
}

void TextArea::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  editor_.FocusChanged(false);
}

void TextArea::wheelEvent(QWheelEvent* event) {
  // One notch (120) moves as many arrow steps as the system asks for.
  wheelRemainder_ += event->angleDelta().y();
  const int notches = wheelRemainder_ / 120;
  wheelRemainder_ -= notches * 120;
  if (notches != 0) emit WheelSteps(-notches * QApplication::wheelScrollLines());
  event->accept();
}

namespace {
blocks::MouseButton ButtonOf(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton: return blocks::MouseButton::Left;
    case Qt::RightButton: return blocks::MouseButton::Right;
    default: return blocks::MouseButton::Other;
  }
}
}  // namespace

void TextArea::mousePressEvent(QMouseEvent* event) {
  const blocks::MouseButton button = ButtonOf(*event);
  if (button == blocks::MouseButton::Other) {
    event->ignore();
    return;
  }
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  blocks::MouseDown(editor_, button, event->position().x(), event->position().y());
  event->accept();
}

// A double click is a second press.
void TextArea::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TextArea::mouseMoveEvent(QMouseEvent* event) {
  blocks::MouseMove(editor_, event->buttons() == Qt::LeftButton, event->position().x(),
                    event->position().y());
  event->accept();
}

void TextArea::mouseReleaseEvent(QMouseEvent* event) {
  blocks::MouseUp(editor_, ButtonOf(*event), event->position().x(), event->position().y());
  event->accept();
}

void TextArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (surface_ != nullptr) {
    surface_->Resize(size());
    Invalidate(rect());
  }
  emit AreaResized();
}

}  // namespace kaldor::app
