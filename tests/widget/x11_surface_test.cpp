// On X11 the text area puts its pixels on a window of its own (X11Surface) instead of painting
// through Qt's backing store. What that window shows must be what painting through Qt gives
// for the same screen: after typing, after rows moved by Enter and BackSpace, after page keys
// and a new letter size, and when rows move out from under another window covering part of
// it. Run on a virtual X server through x11_keys_test.sh.
#include <QLabel>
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
using kaldor::test::DifferingPixels;

class X11SurfaceTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  kaldor::Editor& editor() { return window_->editor(); }
  kaldor::app::TextArea* area() { return window_->textArea(); }

  // What the X server shows in the text area's window, once every paint waiting is done.
  QImage OnScreen() {
    QCoreApplication::processEvents();
    area()->PaintPending();
    return window_->screen()->grabWindow(area()->winId()).toImage();
  }
  // The same screen painted through Qt (QWidget::grab renders into an image of its own).
  QImage ThroughQt() { return area()->grab().toImage(); }

  // Lines of Latin and Russian words, with Ё (its dots reach into the row above) and box
  // characters (they reach the cell's edges).
  void WriteLines(int count) {
    for (int n = 1; n <= count; ++n) {
      std::string line = "line " + std::to_string(n) + " \xF0\xAB\xAA\xA0 \x84\xA0\xA2\xA8\xA4 \xC4\xC5\xCD\xCE ";
      line += std::string(static_cast<size_t>(n % 7), '*');
      editor().Lines.WriteLine(n, line);
    }
    editor().Lines.LastLine = count;
    editor().RedrawText();
  }

  void Press(const QString& keys) { kaldor::test::PressKeys(area(), keys); }

 private slots:
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    editor().settings.CheckSpelling = false;
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QTRY_VERIFY(area()->hasFocus());
    // The cursor mark stays as it is while the two pictures are taken.
    window_->findChild<QTimer*>("timKURS")->stop();
  }
  void cleanup() { window_.reset(); }

  void theAreaHasAWindowOfItsOwn() {
    QVERIFY(area()->PaintsOnWindow());
    QVERIFY(area()->testAttribute(Qt::WA_NativeWindow));
    QVERIFY(area()->winId() != window_->winId());
  }

  void windowShowsWhatQtWouldPaint_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("typing") << "A B C Space D";
    QTest::newRow("Enter at the top") << "Return Return Return";
    QTest::newRow("Enter in the middle") << "Down Down Down Down Down Right Right Return";
    QTest::newRow("BackSpace joins lines") << "Down Down Home Backspace Down Home Backspace";
    QTest::newRow("Enter then BackSpace") << "Down Return Backspace Return Backspace";
    QTest::newRow("Enter on the last row scrolls") << "Ctrl+End Return Return";
    QTest::newRow("page down and up") << "PgDown PgDown PgUp";
    QTest::newRow("arrows past the bottom") << "Ctrl+End Down Down Down Up";
    QTest::newRow("to the text's end") << "Ctrl+PgDown";
  }
  void windowShowsWhatQtWouldPaint() {
    QFETCH(QString, keys);
    WriteLines(200);
    QCOMPARE(DifferingPixels(OnScreen(), ThroughQt()), 0);
    Press(keys);
    const QImage shown = OnScreen();
    QCOMPARE(DifferingPixels(shown, ThroughQt()), 0);
    // Not a blank picture on both sides: the text is there.
    QImage blank(shown.size(), QImage::Format_RGB32);
    blank.fill(QColor::fromRgb(editor().screen.Background));
    QVERIFY(DifferingPixels(shown, blank) > 1000);
  }

  void theStatusBarFollowsEachKeyByItsEnd() {
    // The status bar is brought up to date after the key's rows are sent, still within the key.
    WriteLines(60);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClick(area(), Qt::Key_End);
    QCOMPARE(window_->findChild<QLabel*>("lblSTRO")->text(), QString("2"));
    QCOMPARE(window_->findChild<QLabel*>("lblSTOL")->text(),
             QString::number(editor().Lines.Length(2) + 1));
    QTest::keyClick(area(), Qt::Key_Return);
    QCOMPARE(window_->findChild<QLabel*>("lblSTRO")->text(), QString("3"));
    QCOMPARE(window_->findChild<QLabel*>("lblSTOL")->text(), QString("1"));
  }

  void aNewLetterSizeRepaintsTheWindow() {
    WriteLines(60);
    OnScreen();
    editor().settings.FontSize = 20;
    editor().UpdateStatus();
    QTRY_COMPARE(window_->MeasuredFontSize(), 20);
    QCOMPARE(DifferingPixels(OnScreen(), ThroughQt()), 0);
  }

  void aResizedWindowIsPaintedWhole() {
    WriteLines(60);
    OnScreen();
    const QSize before = area()->size();
    window_->resize(window_->width() - 120, window_->height() + 80);
    QTRY_VERIFY(area()->size() != before);
    QTest::qWait(100);
    QCOMPARE(DifferingPixels(OnScreen(), ThroughQt()), 0);
  }

  void rowsMovedOutFromUnderACoverArePainted() {
    WriteLines(200);
    OnScreen();
    // A window over the lower half of the text area: rows BackSpace pulls up from under it
    // come into sight, and the server cannot copy what it never had.
    const QPoint origin = area()->mapToGlobal(QPoint(0, 0));
    const QRect covered(0, area()->height() / 2, area()->width(), area()->height() - area()->height() / 2);
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    cover.setGeometry(QRect(origin + covered.topLeft(), covered.size()));
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTest::qWait(100);
    window_->activateWindow();
    area()->setFocus();
    for (int i = 0; i < 6; ++i) Press("Down Home Backspace");
    QTest::qWait(100);
    QCOMPARE(DifferingPixels(OnScreen(), ThroughQt(), 0, covered), 0);
    // The cover gone, what it hid is painted too.
    cover.hide();
    QTRY_COMPARE(DifferingPixels(OnScreen(), ThroughQt()), 0);
  }
};

QTEST_MAIN(X11SurfaceTest)
#include "x11_surface_test.moc"
