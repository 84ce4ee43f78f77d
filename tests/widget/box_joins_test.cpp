// Pixels of the box characters where a single line meets a double one: in ╟ ╢ ╤ ╧ the single
// line stops at the near line of the double, in ╫ ╪ it crosses both, in ╓ ╕ it reaches the
// far one. Checked at several cell sizes.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "app/box_drawing.h"

namespace {

const QColor kInk(Qt::black);
const QColor kPaper(Qt::white);

QImage Draw(char32_t cp, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kPaper);
  QPainter painter(&image);
  kaldor::app::DrawBoxCharacter(painter, QRect(0, 0, w, h), cp, kInk, kPaper);
  return image;
}

// The ink runs along one row (or one column) of the cell: pairs [start, end).
QList<QPair<int, int>> Runs(const QImage& image, bool row, int at) {
  QList<QPair<int, int>> runs;
  const int n = row ? image.width() : image.height();
  int start = -1;
  for (int i = 0; i <= n; ++i) {
    const bool ink = i < n && QColor(row ? image.pixel(i, at) : image.pixel(at, i)) == kInk;
    if (ink && start < 0) start = i;
    if (!ink && start >= 0) {
      runs << qMakePair(start, i);
      start = -1;
    }
  }
  return runs;
}

// The row (or column) that carries the single arm: the one inked at the cell's edge.
int ArmLine(const QImage& image, bool horizontalArm, bool farEdge) {
  const int edge = horizontalArm ? (farEdge ? image.width() - 1 : 0) : (farEdge ? image.height() - 1 : 0);
  const int n = horizontalArm ? image.height() : image.width();
  for (int i = 0; i < n; ++i) {
    const QColor c(horizontalArm ? image.pixel(edge, i) : image.pixel(i, edge));
    if (c == kInk) return i;
  }
  return -1;
}

QString Describe(const QList<QPair<int, int>>& runs) {
  QStringList parts;
  for (const auto& r : runs) parts << QString("%1-%2").arg(r.first).arg(r.second);
  return parts.join(' ');
}

}  // namespace

class BoxJoinsTest : public QObject {
  Q_OBJECT

 private slots:
  void singleMeetsDouble_data() {
    QTest::addColumn<uint>("cp");
    QTest::addColumn<bool>("horizontalArm");  // the single arm runs left-right
    QTest::addColumn<bool>("armAtFarEdge");   // it leaves the cell right / down
    QTest::addColumn<int>("runs");            // ink runs across the arm's line
    QTest::addColumn<bool>("reachesOtherEdge");
    // ╟: the arm leaves right; across its row: the far line, a gap, the near line + arm.
    QTest::newRow("╟") << uint(0x255F) << true << true << 2 << false;
    QTest::newRow("╢") << uint(0x2562) << true << false << 2 << false;
    QTest::newRow("╤") << uint(0x2564) << false << true << 2 << false;
    QTest::newRow("╧") << uint(0x2567) << false << false << 2 << false;
    // Crossings: one unbroken run from edge to edge.
    QTest::newRow("╫") << uint(0x256B) << true << true << 1 << true;
    QTest::newRow("╪") << uint(0x256A) << false << true << 1 << true;
    // Corners: the arm reaches the far line, one run from the far line to the edge.
    QTest::newRow("╓") << uint(0x2553) << true << true << 1 << false;
    QTest::newRow("╕") << uint(0x2555) << true << false << 1 << false;
  }

  void singleMeetsDouble() {
    QFETCH(uint, cp);
    QFETCH(bool, horizontalArm);
    QFETCH(bool, armAtFarEdge);
    QFETCH(int, runs);
    QFETCH(bool, reachesOtherEdge);
    for (QSize cell : {QSize(8, 16), QSize(10, 20), QSize(12, 24), QSize(17, 34)}) {
      const QImage image = Draw(char32_t(cp), cell.width(), cell.height());
      const int line = ArmLine(image, horizontalArm, armAtFarEdge);
      QVERIFY2(line >= 0, "the single arm reaches its edge");
      const auto found = Runs(image, horizontalArm, line);
      const QString where = QString("%1x%2: %3").arg(cell.width()).arg(cell.height()).arg(Describe(found));
      QVERIFY2(found.size() == runs, qPrintable(where));
      const int length = horizontalArm ? cell.width() : cell.height();
      // The arm's run touches its own edge.
      if (armAtFarEdge) {
        QVERIFY2(found.last().second == length, qPrintable(where));
      } else {
        QVERIFY2(found.first().first == 0, qPrintable(where));
      }
      // Only a crossing touches the opposite edge too.
      const bool otherEdge = armAtFarEdge ? found.first().first == 0 : found.last().second == length;
      QVERIFY2(otherEdge == reachesOtherEdge, qPrintable(where));
    }
  }
};

QTEST_MAIN(BoxJoinsTest)
#include "box_joins_test.moc"
