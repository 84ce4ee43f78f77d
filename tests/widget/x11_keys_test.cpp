// Real X11 key events: xdotool types into the shown main window on a virtual X server and the
// editor must end up as if a user had pressed those keys. Run through x11_keys_test.sh.
#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "app/main_window.h"
#include "blocks/blocks.h"
#include "app/text_area.h"

using kaldor::app::MainWindow;

class X11KeysTest : public QObject {
  Q_OBJECT

 private:
  MainWindow* window_ = nullptr;

  kaldor::Editor& editor() { return window_->editor(); }
  QString label(const char* name) { return window_->findChild<QLabel*>(name)->text(); }

  // Runs xdotool against the main window; true when it ran and succeeded. Strokes go to the
  // window by its id unless toFocus: then they are typed through XTEST into the focused
  // window, which letters missing from the keyboard map need (xdotool maps them on the fly).
  bool xdotool(QStringList args, bool toFocus = false) {
    if (!toFocus && (args.first() == "key" || args.first() == "type")) {
      args.insert(1, "--window");
      args.insert(2, QString::number(window_->winId()));
      args.insert(3, "--delay");
      args.insert(4, "30");
    }
    QProcess process;
    process.start("xdotool", args);
    // Keep handling events meanwhile: the window answers the X server while xdotool works.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000))
      return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    window_ = new MainWindow;
    window_->Start("");
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->activateWindow();
    QVERIFY(xdotool({"windowfocus", "--sync", QString::number(window_->winId())}));
    QTRY_VERIFY(window_->isActiveWindow());
    QTRY_VERIFY(window_->textArea()->hasFocus());
  }

  void cleanupTestCase() { delete window_; }

  void typedWordLandsInTheText() {
    QVERIFY(xdotool({"type", "Hello world"}));
    QTRY_COMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("Hello world"));
    QCOMPARE(label("lblSTOL"), QString("12"));
  }

  void shiftedDigitTypesItsSymbol() {
    QVERIFY(xdotool({"key", "shift+1"}));
    QTRY_COMPARE(QByteArray::fromStdString(editor().Lines.Content(1)),
                 QByteArray("Hello world!"));
  }

  void enterRunsOnce() {
    QVERIFY(xdotool({"key", "Return"}));
    QTRY_COMPARE(editor().AbsLine(), 2);
    QCOMPARE(editor().Lines.LastLine, 2);
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("Hello world!"));
  }

  void builtInKeyboardChoice() {
    QVERIFY(xdotool({"key", "ctrl+F9"}));
    QTRY_COMPARE(label("lblLANG"), QString(" RUS"));
    QVERIFY(xdotool({"type", "ghbdtn"}));
    // привет in Dos866
    QTRY_COMPARE(QByteArray::fromStdString(editor().Lines.Content(2)),
                 QByteArray("\xAF\xE0\xA8\xA2\xA5\xE2"));
    QVERIFY(xdotool({"key", "F9"}));
    QTRY_COMPARE(label("lblLANG"), QString(" LAT"));
  }

  void ctrlMRunsSumNotEnter() {
    const int lines = editor().Lines.LastLine;
    // A shown vertical block of one column over lines 1..2, so that Sum types its result
    // instead of refusing with a message box.
    editor().block.BlockHorizontal = false;
    editor().block.BlockVisible = true;
    kaldor::blocks::SetBlockStart(editor(), 1, 1);
    kaldor::blocks::SetBlockEnd(editor(), 2, 1);
    QVERIFY(xdotool({"key", "ctrl+m"}));
    QTRY_COMPARE(editor().LastInput().code, 50);
    QCOMPARE(editor().Lines.LastLine, lines);
    QCOMPARE(editor().AbsLine(), 2);
  }

  void shiftTabMovesToTheNextTabPosition() {
    QVERIFY(xdotool({"key", "Home"}));
    QTRY_COMPARE(editor().AbsCol(), 1);
    QVERIFY(xdotool({"key", "shift+Tab"}));
    QTRY_COMPARE(editor().LastInput().code, 15);
    QVERIFY(editor().AbsCol() > 1);
    QVERIFY(window_->textArea()->hasFocus());
  }

  void ctrlYDeletesTheLine() {
    QVERIFY(xdotool({"key", "ctrl+y"}));
    QTRY_COMPARE(editor().LastInput().code, 25);
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(2)), QByteArray());
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("Hello world!"));
  }
  // A Russian system layout: the letters arrive with Cyrillic key symbols on the physical
  // keys of V, B and H.
  void russianSystemLayout() {
    if (QStandardPaths::findExecutable("setxkbmap").isEmpty()) QSKIP("setxkbmap is missing");
    QVERIFY(xdotool({"key", "Home"}));
    QTRY_COMPARE(editor().AbsCol(), 1);
    QProcess layout;
    QCOMPARE(layout.execute("setxkbmap", {"-layout", "ru"}), 0);
    // The built-in keyboards off: Win1251 letters stored as Dos866.
    editor().settings.BuiltInKeyboard = false;
    const bool typedRussian = xdotool({"type", QString::fromUtf8("Мир")}, true);
    const bool storedRussian = QTest::qWaitFor(
        [&] { return editor().Lines.Content(editor().AbsLine()) == "\x8C\xA8\xE0"; });
    // The built-in keyboards on: the Latin keys under those letters.
    editor().settings.BuiltInKeyboard = true;
    const bool typedLatin = xdotool({"type", QString::fromUtf8("Мир")}, true);
    const bool storedLatin = QTest::qWaitFor(
        [&] { return editor().Lines.Content(editor().AbsLine()) == "\x8C\xA8\xE0Vbh"; });
    layout.execute("setxkbmap", {"-layout", "us"});
    QVERIFY(typedRussian);
    QVERIFY2(storedRussian, editor().Lines.Content(editor().AbsLine()).c_str());
    QVERIFY(typedLatin);
    QVERIFY2(storedLatin, editor().Lines.Content(editor().AbsLine()).c_str());
  }
};

QTEST_MAIN(X11KeysTest)
#include "x11_keys_test.moc"
