// The drawing keys and flexible tables through real Qt key events on the main window: a grid
// drawn with Ctrl+letters, a cell widened by typing, and the refusal in insert mode.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/text_area.h"

using kaldor::app::MainWindow;

namespace {

// Dos866 text as written in the tests: box characters in UTF-8.
std::string Dos(const char* utf8) {
  // Each character is converted on its own. ASCII stays as it is. A character found at index k of
  // this table becomes byte 179 + k, so index 0 gives 179 and index 39 gives 218. Anything else
  // becomes '?'.
  static const char32_t kBox[] = {0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D,
                                  0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
                                  0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
                                  0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C};
  std::string out;
  for (QChar c : QString::fromUtf8(utf8)) {
    char ch = c.unicode() < 128 ? char(c.unicode()) : '?';
    for (int k = 0; k < 40; ++k)
      if (kBox[k] == c.unicode()) ch = char(179 + k);
    out += ch;
  }
  return out;
}

}  // namespace

class TablesKeysTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  kaldor::Editor& editor() { return window_->editor(); }
  QWidget* area() { return window_->textArea(); }
  // The key events carry no text, so a Ctrl+letter acts as a command instead of typing a letter.
  void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::sendKeyEvent(QTest::Click, area(), k, QString(), mods);
  }
  void ctrl(Qt::Key k, int times = 1) { press(k, Qt::ControlModifier, times); }
  QByteArray line(int n) { return QByteArray::fromStdString(editor().Lines.Content(n)); }
  QByteArray dos(const char* utf8) { return QByteArray::fromStdString(Dos(utf8)); }

 private slots:
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(area()->hasFocus());
  }
  void cleanup() { window_.reset(); }

  // Insert first leaves insert mode, since tables refuse to work there. The frame is drawn first,
  // then a line across row 3 and one down column 4. Where lines meet, junction characters appear.
  void gridDrawnWithTheKeys() {
    press(Qt::Key_Insert);
    ctrl(Qt::Key_S, 6);
    ctrl(Qt::Key_Z, 4);
    ctrl(Qt::Key_A, 6);
    ctrl(Qt::Key_W, 4);
    ctrl(Qt::Key_S);
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    press(Qt::Key_Right, Qt::NoModifier, 3);
    ctrl(Qt::Key_C, 3);
    press(Qt::Key_Up, Qt::NoModifier, 2);
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    ctrl(Qt::Key_F, 5);
    QCOMPARE(line(1), dos("╔══╤══╗"));
    QCOMPARE(line(2), dos("║  │  ║"));
    QCOMPARE(line(3), dos("╟──┼──╢"));
    QCOMPARE(line(4), dos("║  │  ║"));
    QCOMPARE(line(5), dos("╚══╧══╝"));
    QCOMPARE(editor().Lines.LastLine, 5);
    QVERIFY(editor().state.Modified);
    // Typed onto the inner border of row 2, the letters widen the whole column.
    press(Qt::Key_Up);
    press(Qt::Key_Left, Qt::NoModifier, 3);
    QCOMPARE(editor().AbsCol(), 4);
    // Two letters widen the left column by two in every line of the grid. The width goes from 7 to
    // 9, and the cursor moves from column 4 to 6.
    QTest::keyClicks(area(), "ab");
    QCOMPARE(line(1), dos("╔════╤══╗"));
    QCOMPARE(line(2), dos("║  ab│  ║"));
    QCOMPARE(line(3), dos("╟────┼──╢"));
    QCOMPARE(line(5), dos("╚════╧══╝"));
    QCOMPARE(editor().AbsCol(), 6);
  }

  void insertModeRefusesWithAMessage() {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box opened by Ctrl+F blocks the key call. The timer answers it from inside that loop and
    // records its text and icon.
    QTimer::singleShot(50, this, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        icon = box->icon();
        box->accept();
      }
    });
    // In the starting insert mode, Ctrl+F is refused.
    ctrl(Qt::Key_F);
    QCOMPARE(text, QString::fromUtf8("Таблицы работают только в режиме наложения!"));
    QCOMPARE(icon, QMessageBox::Critical);
    // Nothing was written and the text is not marked modified.
    QCOMPARE(line(1), QByteArray());
    QVERIFY(!editor().state.Modified);
  }
};

QTEST_MAIN(TablesKeysTest)
#include "tables_keys_test.moc"
