// What the text area's paint tests share: counting the pixels two pictures differ in, and
// pressing a list of keys written as Qt names them.
#pragma once

#include <QImage>
#include <QKeySequence>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QtTest>
#include <cstdlib>

namespace kaldor::test {

// Pixels that differ by more than `tolerance` levels in a channel, outside `skip`; -1 when the
// sizes differ. With KALDOR_PAINT_DIFF set, the first few places are printed.
inline int DifferingPixels(const QImage& a, const QImage& b, int tolerance = 0, const QRect& skip = {}) {
  if (a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (skip.contains(col, row) ||
          (std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
           std::abs(qBlue(p) - qBlue(q)) <= tolerance))
        continue;
      if (n < 8 && qEnvironmentVariableIsSet("KALDOR_PAINT_DIFF"))
        qInfo("differs at %d,%d: %08x %08x", col, row, p, q);
      ++n;
    }
  return n;
}

// Presses each key of a list written as Qt names them, "Down Home Ctrl+End", on the widget.
inline void PressKeys(QWidget* widget, const QString& keys) {
  for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
    const QKeySequence sequence(key);
    QTest::keyClick(widget, static_cast<Qt::Key>(sequence[0].key()), sequence[0].keyboardModifiers());
  }
}

}  // namespace kaldor::test
