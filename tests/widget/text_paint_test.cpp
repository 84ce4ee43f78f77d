// The text area's painting from its glyph cache: the same pixels as drawing every cell with
// the font, at several letter sizes and after a new background; only the rows that changed
// with the rows either side (and the cursor's cell for the blink) are painted again, and a row painted alone keeps the
// marks its neighbours reach into it.
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/text_area.h"
#include "core/editor.h"
#include "tests/widget/paint_compare.h"

using kaldor::app::MainWindow;

namespace {

// Collects the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
 public:
  QRegion painted;
  int events = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted += static_cast<QPaintEvent*>(event)->region();
      ++events;
    }
    return false;
  }
};

// Pixels that differ by more than one level in a channel: marks reaching outside their cell
// are laid over the neighbouring cells by compositing, which may round one level differently
// from drawing them in place.
int DifferingPixels(const QImage& a, const QImage& b) { return kaldor::test::DifferingPixels(a, b, 1); }

}  // namespace

class TextPaintTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  kaldor::Editor& editor() { return window_->editor(); }
  kaldor::app::TextArea* area() { return window_->textArea(); }
  QTimer* blink() { return window_->findChild<QTimer*>("timKURS"); }

  // The area as drawn cell by cell with the font, in reading order, each glyph unclipped: the
  // picture the cache must give.
  QImage Reference() {
    const kaldor::ScreenModel& screen = editor().screen;
    QImage image(area()->size(), QImage::Format_RGB32);
    const QColor background = QColor::fromRgb(screen.Background);
    image.fill(background);
    QPainter p(&image);
    const QFont font = area()->TextFont();
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int cw = int(editor().state.CharWidth), chh = int(editor().state.CharHeight);
    const int ascent = std::min(metrics.ascent(), chh - 1 - metrics.boundingRect(QLatin1Char('_')).bottom());
    for (int r = 1; r <= screen.Rows(); ++r)
      for (int c = 1; c <= screen.Cols(); ++c) {
        const kaldor::Cell& cell = screen.At(r, c);
        if (cell.ch == ' ') continue;
        kaldor::app::DrawDosGlyph(p, metrics, QRect((c - 1) * cw, (r - 1) * chh, cw, chh), cell.ch,
                                  QColor::fromRgb(cell.color), background, ascent);
      }
    const kaldor::CursorMark& mark = screen.Cursor;
    if (mark.Visible && mark.Width > 0 && mark.Height > 0)
      p.fillRect(QRectF(mark.Left, mark.Top, mark.Width, mark.Height), QColor::fromRgb(mark.Color));
    return image;
  }

  // What the window shows now of the text area (the backing store, with its partial paints).
  QImage OnScreen() {
    QCoreApplication::processEvents();
    const QPoint at = area()->mapTo(window_.get(), QPoint(0, 0));
    return window_->screen()->grabWindow(window_->winId()).toImage().copy(QRect(at, area()->size()));
  }

  void SetFontSize(int size) {
    editor().settings.FontSize = size;
    editor().UpdateStatus();
    QTRY_COMPARE(window_->MeasuredFontSize(), size);
  }

  // Every Dos866 code, 32 to a row, then Russian text with Ё and ё, part of it in the block
  // colour.
  void WriteAllCodes() {
    for (int row = 0; row < 8; ++row) {
      std::string line;
      for (int c = 0; c < 32; ++c) line += static_cast<char>(row * 32 + c);
      editor().Lines.WriteLine(row + 1, line);
    }
    editor().Lines.WriteLine(9, "\xF0\xAB\xAA\xA0 \x84\xA0\xA2\xA8\xA4_\xF1\xA6\x88\xAA");  // Ёлка Давид_ёжИк
    editor().Lines.WriteLine(10, "\xF0\xF0\xF0 W__W \x99\x9D\x9E\xE9\xEE");
    editor().Lines.LastLine = 10;
    editor().RedrawText();
    editor().DrawText("\xF1\xF1\xF1\xC5\xCE", 10, 12, editor().settings.BlockColor);
    editor().HideCursorMark();
  }

 private slots:
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    // These cases compare the cells with the font's drawing: no spelling underlines.
    editor().settings.CheckSpelling = false;
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(area()->hasFocus());
  }
  void cleanup() { window_.reset(); }

  void cachedCellsMatchDrawingWithTheFont_data() {
    QTest::addColumn<int>("size");
    QTest::newRow("9") << 9;
    QTest::newRow("14") << 14;
    QTest::newRow("22") << 22;
  }
  void cachedCellsMatchDrawingWithTheFont() {
    QFETCH(int, size);
    SetFontSize(size);
    WriteAllCodes();
    const QImage reference = Reference();
    // The first paint fills the cache, the second draws from it.
    QCOMPARE(DifferingPixels(area()->grab().toImage(), reference), 0);
    QVERIFY(area()->CachedGlyphs() > 200);
    QCOMPARE(DifferingPixels(area()->grab().toImage(), reference), 0);
  }

  void aNewBackgroundAndColourRenderAgain() {
    WriteAllCodes();
    area()->grab();
    editor().settings.BackColor = 0x000080;
    editor().settings.TextColor = 0xFFFF00;
    editor().RedrawText();
    editor().HideCursorMark();
    const QImage image = area()->grab().toImage();
    QCOMPARE(QColor(image.pixel(image.width() - 1, image.height() - 1)), QColor(0, 0, 0x80));
    QCOMPARE(DifferingPixels(image, Reference()), 0);
  }

  void typingPaintsTheCursorRowAndItsNeighboursOnly() {
    for (int n = 1; n <= 30; ++n) editor().Lines.WriteLine(n, "line " + std::to_string(n));
    editor().Lines.LastLine = 30;
    editor().RedrawText();
    QTest::qWait(50);
    PaintRecorder recorder;
    area()->installEventFilter(&recorder);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClicks(area(), "ab");
    QTRY_VERIFY(recorder.events > 0);
    QTest::qWait(30);
    const int chh = int(editor().state.CharHeight);
    const QRect row3(0, 2 * chh, area()->width(), chh);
    // Down, Down: the cursor mark leaves rows 1 and 2; typing changes row 3, painted with the
    // rows either side (marks reaching out of their cells).
    const QRegion allowed = QRegion(QRect(0, 0, area()->width(), 4 * chh));
    QVERIFY2((recorder.painted - allowed).isEmpty(), "a row without change was painted");
    QVERIFY(recorder.painted.intersects(row3));
    area()->removeEventFilter(&recorder);
  }

  void typingLettersWithoutOutsideMarksPaintsTheirRowOnly() {
    blink()->stop();
    for (int n = 1; n <= 30; ++n) editor().Lines.WriteLine(n, "line " + std::to_string(n));
    editor().Lines.LastLine = 30;
    editor().RedrawText();
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClicks(area(), "a");
    QTest::qWait(50);
    PaintRecorder recorder;
    area()->installEventFilter(&recorder);
    QTest::keyClicks(area(), "bc");
    QTest::keyClick(area(), Qt::Key_Backspace);
    QTRY_VERIFY(recorder.events > 0);
    QTest::qWait(30);
    area()->removeEventFilter(&recorder);
    const int chh = int(editor().state.CharHeight);
    const QRect row3(0, 2 * chh, area()->width(), chh);
    QVERIFY2((recorder.painted - QRegion(row3)).isEmpty(), "a row without change was painted");
    QVERIFY(recorder.painted.intersects(row3));
    QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
  }

  void marksLeavingARowAreClearedFromItsNeighbours_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("deleted") << int(Qt::Key_Delete);
    QTest::newRow("typed over") << int(Qt::Key_Insert);
  }
  void marksLeavingARowAreClearedFromItsNeighbours() {
    QFETCH(int, key);
    blink()->stop();
    // Ё's dots reach into the row above: they go when the Ё go, and come when a line with Ё
    // joins a row without.
    editor().Lines.WriteLine(1, "abc");
    editor().Lines.WriteLine(2, "\xF0\xF0\xF0");
    editor().Lines.WriteLine(3, "def");
    editor().Lines.WriteLine(4, "\xF0\xF0");
    editor().Lines.LastLine = 4;
    editor().RedrawText();
    QTest::keyClick(area(), Qt::Key_Down);
    if (key == Qt::Key_Insert) QTest::keyClick(area(), Qt::Key_Insert);
    QTest::qWait(50);
    for (int i = 0; i < 3; ++i) {
      if (key == Qt::Key_Delete)
        QTest::keyClick(area(), Qt::Key_Delete);
      else
        QTest::keyClicks(area(), "x");
      editor().HideCursorMark();
      editor().UpdateStatus();
      QTest::qWait(30);
      QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
    }
    QCOMPARE(editor().screen.RowText(2).substr(0, 3), std::string(key == Qt::Key_Delete ? "   " : "xxx"));
    if (key == Qt::Key_Insert) QTest::keyClick(area(), Qt::Key_Insert);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClick(area(), Qt::Key_End);
    QTest::keyClick(area(), Qt::Key_Delete);
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(30);
    QCOMPARE(editor().screen.RowText(3).substr(0, 5), std::string("def\xF0\xF0"));
    QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
  }

  void blinkPaintsTheCursorCellOnly() {
    blink()->stop();
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(30);
    PaintRecorder recorder;
    area()->installEventFilter(&recorder);
    for (int tick = 0; tick < 4; ++tick) {
      editor().BlinkTick();
      QTRY_VERIFY(recorder.events > tick);
    }
    const kaldor::CursorMark& mark = editor().screen.Cursor;
    const QRect cell = QRectF(mark.Left, mark.Top, mark.Width, editor().state.CharHeight).toAlignedRect();
    QVERIFY2((recorder.painted - QRegion(cell)).isEmpty(), "more than the cursor's cell was painted");
    QCOMPARE(recorder.events, 4);
    area()->removeEventFilter(&recorder);
  }

  void pageDownPaintsTheWholeArea() {
    for (int n = 1; n <= 200; ++n) editor().Lines.WriteLine(n, "line " + std::to_string(n));
    editor().Lines.LastLine = 200;
    editor().RedrawText();
    QTest::qWait(50);
    PaintRecorder recorder;
    area()->installEventFilter(&recorder);
    QTest::keyClick(area(), Qt::Key_PageDown);
    QTRY_VERIFY(recorder.events > 0);
    const int chh = int(editor().state.CharHeight);
    const QRect text(0, 0, area()->width(), editor().state.Rows * chh);
    QVERIFY((QRegion(text) - recorder.painted).isEmpty());
    area()->removeEventFilter(&recorder);
  }

  void aScrollByOneRowMovesTheRowsOnScreen_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("down at the last row") << int(Qt::Key_Down);
    QTest::newRow("up at the first row") << int(Qt::Key_Up);
  }
  void aScrollByOneRowMovesTheRowsOnScreen() {
    QFETCH(int, key);
    blink()->stop();
    for (int n = 1; n <= 200; ++n)
      editor().Lines.WriteLine(n, (n % 3 ? "\xF0\xF1 line " : "W_ line ") + std::to_string(n));
    editor().Lines.LastLine = 200;
    const int rows = editor().state.Rows;
    editor().state.TopOffset = 50;
    editor().state.CursorRow = key == Qt::Key_Down ? rows : 1;
    editor().RenewLineOnEntry();
    editor().RedrawText();
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(50);
    PaintRecorder recorder;
    area()->installEventFilter(&recorder);
    QTest::keyClick(area(), Qt::Key(key));
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(30);
    area()->removeEventFilter(&recorder);
    QCOMPARE(editor().state.TopOffset, key == Qt::Key_Down ? 51 : 49);
    QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
    // Only the uncovered row, its neighbours and the cursor's rows were painted.
    const int chh = int(editor().state.CharHeight);
    int paintedRows = 0;
    for (int r = 0; r < rows; ++r)
      paintedRows += recorder.painted.intersects(QRect(0, r * chh + 1, area()->width(), chh - 2));
    QVERIFY2(paintedRows <= 4, qPrintable(QString::number(paintedRows)));
  }

  void rowsMovedByEnterAndBackspaceLeaveNoMarksBehind_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("Enter at the top") << "Return Return";
    QTest::newRow("Enter in the middle") << "Down Down Down Right Return";
    QTest::newRow("BackSpace joining") << "Down Down Home Backspace";
    QTest::newRow("Enter then BackSpace") << "Down Return Backspace";
  }
  void rowsMovedByEnterAndBackspaceLeaveNoMarksBehind() {
    QFETCH(QString, keys);
    blink()->stop();
    // Ё in every row: its dots reach into the row above, so each edge of a moved band has
    // marks of a row beside it.
    for (int n = 1; n <= 200; ++n) editor().Lines.WriteLine(n, "\xF0 line " + std::to_string(n) + " \xF0\xF1");
    editor().Lines.LastLine = 200;
    editor().RedrawText();
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(50);
    kaldor::test::PressKeys(area(), keys);
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(30);
    QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
  }

  void aRowPaintedAloneKeepsItsNeighboursMarks() {
    blink()->stop();
    // Ё's dots reach above its row at this size; the row above changes alone.
    editor().Lines.WriteLine(1, "abc");
    editor().Lines.WriteLine(2, "\xF0\xF0\xF0\xF0\xF0\xF0");
    editor().Lines.WriteLine(3, "\xF1\xF1\xF1\xF1");
    editor().Lines.LastLine = 3;
    editor().RedrawText();
    editor().HideCursorMark();
    editor().UpdateStatus();
    QTest::qWait(50);
    // Letters typed into each row in turn move its marks, and those of Ё above the row.
    for (const char* typed : {"x", "Ww", "__"}) {
      QTest::keyClicks(area(), typed);
      editor().HideCursorMark();
      editor().UpdateStatus();
      QTest::qWait(30);
      QCOMPARE(DifferingPixels(OnScreen(), Reference()), 0);
      QTest::keyClick(area(), Qt::Key_Home);
      QTest::keyClick(area(), Qt::Key_Down);
    }
  }
};

QTEST_MAIN(TextPaintTest)
#include "text_paint_test.moc"
