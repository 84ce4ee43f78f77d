#include "app/text_area.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "app/box_drawing.h"
#include "app/key_translation.h"
#include "blocks/blocks.h"
#include "core/editor.h"
#include "core/keys.h"
#include "files/unicode.h"

namespace kaldor::app {

namespace {

QColor ToColor(Rgb rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }

}  // namespace

TextArea::TextArea(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setObjectName("picTXT");
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMinimumSize(1, 1);
  // The right button opens the Правка menu itself; no other context menu appears.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TextArea::SetTextFont(const QFont& font) {
  font_ = font;
  update();
}

bool TextArea::focusNextPrevChild(bool) { return false; }

bool TextArea::event(QEvent* event) {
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

void TextArea::paintEvent(QPaintEvent* event) {
  const ScreenModel& screen = editor_.screen;
  QPainter p(this);
  const QColor background = ToColor(screen.Background);
  p.fillRect(event->rect(), background);
  const int cw = static_cast<int>(editor_.state.CharWidth);
  const int chh = static_cast<int>(editor_.state.CharHeight);
  if (cw <= 0 || chh <= 0) return;
  p.setFont(font_);
  const int ascent = QFontMetrics(font_).ascent();
  const QRect dirty = event->rect();
  const int firstRow = std::max(1, dirty.top() / chh + 1);
  const int lastRow = std::min(screen.Rows(), dirty.bottom() / chh + 1);
  const int firstCol = std::max(1, dirty.left() / cw + 1);
  const int lastCol = std::min(screen.Cols(), dirty.right() / cw + 1);
  for (int r = firstRow; r <= lastRow; ++r) {
    const int y = (r - 1) * chh;
    for (int c = firstCol; c <= lastCol; ++c) {
      const Cell& cell = screen.At(r, c);
      if (cell.ch == ' ') continue;
      const char32_t cp = DosToCodePoint(cell.ch);
      if (cp == 0 || cp == 0x20) continue;
      const int x = (c - 1) * cw;
      const QColor color = ToColor(cell.color);
      if (DrawBoxCharacter(p, QRect(x, y, cw, chh), cp, color, background)) continue;
      p.setPen(color);
      p.drawText(QPoint(x, y + ascent), QString(QChar(static_cast<char16_t>(cp))));
    }
  }
  const CursorMark& mark = screen.Cursor;
  if (mark.Visible && mark.Width > 0 && mark.Height > 0)
    p.fillRect(QRectF(mark.Left, mark.Top, mark.Width, mark.Height), ToColor(mark.Color));
}

void TextArea::keyPressEvent(QKeyEvent* event) {
  const KeyEventInput input = InputFromEvent(*event);
  const TranslatedKey key = Translate(input);
  if (key.virtualKey == kVkF1 + 3 && key.shift == kAlt) {  // Alt+F4
    emit CloseRequested();
    return;
  }
  if (key.virtualKey == 0 && !key.character) {
    event->ignore();
    return;
  }
  if (key.virtualKey != 0) editor_.KeyDown(key.virtualKey, key.shift);
  if (key.character) editor_.KeyPress(*key.character);
  event->accept();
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
  emit AreaResized();
}

}  // namespace kaldor::app
