// The help window, About, the detailed help page, the keyboard picture, date/time and the
// window commands through the real keys, menus and mouse.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/help_windows.h"
#include "app/main_window.h"
#include "app/text_area.h"
#include "core/keyboards.h"
#include "core/types.h"
#include "help/help.h"

using kaldor::app::KeyboardPicture;
using kaldor::app::MainWindow;

// Catches the addresses the program asks the desktop to open: no browser ever starts.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Every address passed to openUrl, in the order asked. init clears it, so each test sees only
  // the addresses its own actions produced.
  QList<QUrl> urls;

 public slots:
  // initTestCase registers the catcher under the method name "openUrl", so QDesktopServices
  // reaches it through the meta-object. It must stay a public slot taking a const QUrl reference.
  void openUrl(const QUrl& url) { urls << url; }
};

// Each test runs against a fresh MainWindow built and focused by init. Modal windows are examined
// from inside their own event loop through WhenModal, because the call that opens one does not
// return until it closes.
class HelpWindowsTest : public QObject {
  Q_OBJECT

 private:
  // Rebuilt for every test in init and destroyed in cleanup, so no window, help or picture state
  // carries from one test to the next.
  std::unique_ptr<MainWindow> window_;
  UrlCatcher catcher_;

  QWidget* area() { return window_->textArea(); }
  void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Delivers the click straight to the text area, without relying on focus. The text stays
    // empty, so only the key code and modifiers arrive.
    QTest::sendKeyEvent(QTest::Click, area(), k, QString(), mods);
  }
  // Runs `inspect` on the modal window once it is up; it must close the window itself.
  void WhenModal(std::function<void(QWidget*)> inspect) {
    // A polling timer rather than a one-shot: the modal's exec() runs a nested event loop that
    // keeps dispatching this timer every 10 ms until the window is up.
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [timer, inspect] {
      QWidget* modal = QApplication::activeModalWidget();
      // Ticks before the window exists, or while it is still hidden, change nothing, and polling
      // goes on.
      if (!modal || !modal->isVisible()) return;
      // Stopping first means inspect runs only once. deleteLater defers freeing the timer, because
      // this lambda runs inside the timer's own timeout signal.
      timer->stop();
      timer->deleteLater();
      inspect(modal);
    });
    timer->start();
  }

 private slots:
  void initTestCase() {
    // Sends every scheme the program may open to the catcher, so opening a page or address records
    // it instead of starting a browser or mail client.
    for (const char* scheme : {"file", "http", "https", "mailto"})
      QDesktopServices::setUrlHandler(scheme, &catcher_, "openUrl");
  }
  void cleanupTestCase() {
    // Removes the handlers before the test object, and with it the catcher, is destroyed.
    for (const char* scheme : {"file", "http", "https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  void init() {
    catcher_.urls.clear();
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    // Keys only reach the editor once the window is active and the text area has the focus.
    // QTRY_VERIFY waits because the focus arrives through later events.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(area()->hasFocus());
  }
  void cleanup() { window_.reset(); }

  void f1ShowsTheShortHelpAndEscClosesIt() {
    bool seen = false;
    WhenModal([&](QWidget* modal) {
      seen = true;
      QCOMPARE(modal->objectName(), QString("frmHELP"));
      QCOMPARE(modal->windowTitle(), QString::fromUtf8("Краткая помощь (закройте это окно для продолжения)"));
      auto* help = modal->findChild<QPlainTextEdit*>("txtHELP");
      auto* history = modal->findChild<QPlainTextEdit*>("txtISTOR");
      QVERIFY(help && history);
      QVERIFY(help->isVisible());
      QVERIFY(!history->isVisible());
      QVERIFY(help->isReadOnly());
      QVERIFY(help->toPlainText().contains(QString::fromUtf8("К Р А Т К А Я   П О М О Щ Ь")));
      // Accepts either the requested font's fixed-pitch flag or that of the font the system
      // resolved.
      QVERIFY(help->font().fixedPitch() || QFontInfo(help->font()).fixedPitch());
      QTest::keyClick(help, Qt::Key_Escape);
    });
    // press returns only after inspect has closed the window. So seen being true proves the checks
    // ran while the window was open, and no modal window may remain afterwards.
    press(Qt::Key_F1);
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    // The focus must go back to the text area once the help window closes, so typing continues
    // there.
    QTRY_VERIFY(area()->hasFocus());
  }

  // The history and the short help share one window with two text boxes. This command shows the
  // history box, editable, and hides the help box.
  void historyItemShowsTheEditableHistory() {
    bool seen = false;
    WhenModal([&](QWidget* modal) {
      seen = true;
      QCOMPARE(modal->windowTitle(), QString::fromUtf8("История версий (закройте это окно для продолжения)"));
      auto* history = modal->findChild<QPlainTextEdit*>("txtISTOR");
      QVERIFY(history->isVisible());
      QVERIFY(!modal->findChild<QPlainTextEdit*>("txtHELP")->isVisible());
      QVERIFY(!history->isReadOnly());
      QVERIFY(history->toPlainText().contains(QString::fromUtf8("Версия 1.0 (")));
      QTest::keyClick(history, Qt::Key_Escape);
    });
    // trigger() runs the command synchronously and returns only after the modal window has closed.
    window_->Action("mnuHELPISTO")->trigger();
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
  }

  void aboutShowsVersionAndCloseOnAnyKey() {
    bool seen = false;
    WhenModal([&](QWidget* modal) {
      seen = true;
      QCOMPARE(modal->objectName(), QString("frmABOUT"));
      QVERIFY(modal->windowFlags() & Qt::FramelessWindowHint);
      QCOMPARE(modal->width(), modal->height());
      // The expected title is the running executable's own file name in capitals, followed by the
      // version, so it holds whatever the test binary is called.
      const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
      QCOMPARE(modal->findChild<QLabel*>("lblTITLE")->text(), exe + QString::fromUtf8(", версия 1.0"));
      QVERIFY(modal->findChild<QLabel*>("lblAUTHOR")->text().contains("2026"));
      // No web page or mail address is configured: their labels stay hidden.
      QVERIFY(!modal->findChild<QLabel*>("lblSAIT")->isVisible());
      QVERIFY(!modal->findChild<QLabel*>("lblMAIL")->isVisible());
      QVERIFY(!modal->findChild<QLabel*>("lblNOTICE")->text().isEmpty());
      // X, an ordinary letter, goes to whichever widget holds About's focus, or to About itself,
      // to show that any key closes it.
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_X);
    });
    window_->Action("mnuABOUT")->trigger();
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(area()->hasFocus());
  }

  void aboutOkButtonCloses() {
    // Clicks the OK button found by its object name; trigger returns once the click has closed
    // About.
    WhenModal([](QWidget* modal) { QTest::mouseClick(modal->findChild<QPushButton*>("cmdOK"), Qt::LeftButton); });
    window_->Action("mnuABOUT")->trigger();
    QVERIFY(!QApplication::activeModalWidget());
  }

  // The page lies beside the program (here the test's own folder), wherever settings are kept.
  void onlineHelpOpensTheLocalPage() {
    // Written beside the test binary with minimal content, since the test checks only the address
    // that gets opened.
    const QString path = QCoreApplication::applicationDirPath() + "/kaldor-help.html";
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html></html>");
    page.close();
    // Removed with its contents when the test returns.
    QTemporaryDir settings;
    // The settings (and so the editor's own folder) live elsewhere than the program.
    window_->editor().Create(settings.path().toStdString() + "/", "kaldor");
    window_->editor().state.FormReady = true;
    window_->Action("mnuHELPOL")->trigger();
    // Deleted before the checks, so a failing comparison cannot leave the page behind for the next
    // test, which needs it absent.
    QFile::remove(path);
    QCOMPARE(catcher_.urls.size(), 1);
    // Exactly one address is opened, and it is the local file beside the program.
    QCOMPARE(catcher_.urls[0], QUrl::fromLocalFile(path));
  }

  void onlineHelpWithoutThePageNamesTheAddress() {
    const QString path = QCoreApplication::applicationDirPath() + "/kaldor-help.html";
    // Makes sure no page left by another run is found.
    QFile::remove(path);
    QString text;
    WhenModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      text = box->text();
      // Accepting ends the box, so trigger() returns and the checks below run.
      box->accept();
    });
    window_->Action("mnuHELPOL")->trigger();
    QVERIFY(catcher_.urls.isEmpty());
    QVERIFY2(text.contains("file://" + path), qPrintable(text));
  }

  void f6ShowsThePictureWithoutTakingTheFocus() {
    auto* picture = window_->findChild<KeyboardPicture*>("frmKEYB");
    QVERIFY(picture);
    QVERIFY(!picture->isVisible());
    press(Qt::Key_F6);
    QTRY_VERIFY(picture->isVisible());
    // Shown at its fixed size constants.
    QCOMPARE(picture->size(), QSize(KeyboardPicture::kWidth, KeyboardPicture::kHeight));
    QVERIFY(kaldor::help::State(window_->editor()).KeyboardShown);
    QVERIFY(area()->hasFocus());
    QTest::keyClicks(area(), "ab");
    QCOMPARE(window_->editor().Lines.Content(1).substr(0, 2), std::string("ab"));
    // A press anywhere on the picture moves it by the mouse's movement.
    const QPoint before = picture->pos();
    // Press at (250, 90), move to (290, 120), release there. The mouse moved by (40, 30), so the
    // picture must move by the same. The move event is built by hand so that it carries the held
    // left button.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(250, 90));
    QMouseEvent move(QEvent::MouseMove, QPointF(290, 120), picture->mapToGlobal(QPointF(290, 120)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(290, 120));
    QTRY_COMPARE(picture->pos(), before + QPoint(40, 30));
    QVERIFY(area()->hasFocus());
    // Keys a window system hands to the picture go on to the text area.
    QTest::keyClick(picture, Qt::Key_C);
    QCOMPARE(window_->editor().Lines.Content(1).substr(0, 3), std::string("abc"));
    QTRY_VERIFY(area()->hasFocus());
    // F6 sent to the picture hides it, just as F6 in the text area does.
    QTest::keyClick(picture, Qt::Key_F6);
    QTRY_VERIFY(!picture->isVisible());
    press(Qt::Key_F6);
    QTRY_VERIFY(picture->isVisible());
    press(Qt::Key_F6);
    QTRY_VERIFY(!picture->isVisible());
    QVERIFY(!kaldor::help::State(window_->editor()).KeyboardShown);
    press(Qt::Key_F6);
    QTRY_VERIFY(picture->isVisible());
    QCOMPARE(picture->pos(), before + QPoint(40, 30));  // keeps the place it was moved to
  }

  void pictureShowsTheBuiltInKeyboards() {
    auto* picture = window_->findChild<KeyboardPicture*>("frmKEYB");
    press(Qt::Key_F6);
    QTRY_VERIFY(picture->isVisible());
    // The labels come from the keyboards' own tables.
    const auto q = KeyboardPicture::LabelsAt(1, 0);
    QCOMPARE(int(q.russian), int(kaldor::BuiltInKeyboardChar(kaldor::kKeyboardRussian, 'Q')));
    QCOMPARE(int(q.russian), 0x89);  // Й
    QCOMPARE(int(q.latin), int('Q'));
    QCOMPARE(int(q.graphicPlain), int(kaldor::BuiltInKeyboardChar(kaldor::kKeyboardGraphic, 'q')));
    QCOMPARE(int(q.graphicShift), int(kaldor::BuiltInKeyboardChar(kaldor::kKeyboardGraphic, 'Q')));
    QCOMPARE(int(KeyboardPicture::LabelsAt(2, 9).russian), 0x86);  // Ж on the ; key
    // Each cell of the picture holds exactly what the glyph drawing draws for that character.
    const QImage shot = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled screen the grab holds more pixels than the cell rectangles, so the pixel
    // comparison is skipped, though the expected images are still drawn.
    const double ratio = shot.devicePixelRatio();
    int checked = 0;
    for (int row = 0; row < KeyboardPicture::kRows; ++row) {
      // Every third key of each row, as a sample of the whole picture.
      for (int key = 0; key < KeyboardPicture::KeysInRow(row); key += 3) {
        const auto l = KeyboardPicture::LabelsAt(row, key);
        const unsigned char chars[4] = {l.russian, l.latin, l.graphicShift, l.graphicPlain};
        for (int slot = 0; slot < 4; ++slot) {
          const QRect cell = KeyboardPicture::CellRect(row, key, slot);
          QImage want(cell.size(), QImage::Format_RGB32);
          want.fill(KeyboardPicture::KeyFace());
          {
            QPainter p(&want);
            p.setFont(picture->GlyphFont());
            kaldor::app::DrawDosGlyph(p, QFontMetrics(picture->GlyphFont()), QRect(QPoint(0, 0), cell.size()),
                                      chars[slot], KeyboardPicture::SlotColor(slot), KeyboardPicture::KeyFace(),
                                      picture->GlyphAscent());
          }
          if (ratio != 1.0) continue;
          QCOMPARE(shot.copy(cell), want);
          ++checked;
        }
      }
    }
    // Ensures the loop compared a real number of cells rather than none at all.
    if (ratio == 1.0) QVERIFY(checked > 40);
  }

  void dateAndTimeAreTypedAtTheCursor() {
    press(Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    const std::string line = window_->editor().Lines.Content(1);
    QCOMPARE(line.size(), size_t(18));
    // Separators stand at fixed places: / at 2 and 5, two spaces at 8 and 9, colons at 12 and 15.
    // The digits between them are not checked, because they depend on the clock.
    QCOMPARE(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 2) + line.substr(12, 1) + line.substr(15, 1),
             std::string("//  ::"));
    // Column 1 plus the 18 typed characters puts the cursor in column 19.
    QCOMPARE(window_->editor().AbsCol(), 19);
  }

  void windowCommandsSetTheWindowState() {
    // Ctrl+F5 maximizes, Shift+F5 returns to normal, F5 minimizes, and the menu command restores.
    // QTRY waits because window-state changes may arrive asynchronously.
    press(Qt::Key_F5, Qt::ControlModifier);
    QTRY_VERIFY(window_->windowState() & Qt::WindowMaximized);
    press(Qt::Key_F5, Qt::ShiftModifier);
    QTRY_VERIFY(!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    press(Qt::Key_F5);
    QTRY_VERIFY(window_->windowState() & Qt::WindowMinimized);
    window_->Action("mnuOKNOSRED")->trigger();
    QTRY_VERIFY(!(window_->windowState() & Qt::WindowMinimized));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  HelpWindowsTest test;
  // qExec returns the number of failed tests, which becomes the exit status.
  return QTest::qExec(&test, argc, argv);
}

#include "help_windows_test.moc"
