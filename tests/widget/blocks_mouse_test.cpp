// The text area's mouse: real QMouseEvents on picTXT put the cursor, drag a block and open the
// Правка menu; the block menu items and the buffer captions in the real window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/text_area.h"

using kaldor::app::MainWindow;

class BlocksMouseTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;

  // Every helper goes through the MainWindow made in init, so each one sees the editor and widgets
  // of the running test only.
  kaldor::Editor& editor() { return window_->editor(); }
  QWidget* area() { return window_->textArea(); }
  double cw() { return editor().state.CharWidth; }
  double ch() { return editor().state.CharHeight; }
  QString label(const char* name) { return window_->findChild<QLabel*>(name)->text(); }

  // The point at a fraction of window cell (row, col), both 1-based.
  QPointF Cell(double row, double col, double fx = 0.25, double fy = 0.5) {
    // Rows and columns count from 1, so one is taken before scaling. With a hypothetical 8 by 16
    // pixel cell, Cell(3, 5, 0.4, 0.9) gives (4.4 × 8, 2.9 × 16) = (35.2, 46.4).
    return QPointF((col - 1 + fx) * cw(), (row - 1 + fy) * ch());
  }
  void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    // The global position is mapped from the text area, so anything the widget places by the
    // pointer lands at the same point as the local one.
    QMouseEvent event(type, at, area()->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers the event at once, so the checks right after a call see its effect
    // without running the event loop.
    QApplication::sendEvent(area(), &event);
  }
  void Press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    // On a press the held buttons already include the pressed one, as Qt reports them.
    Send(QEvent::MouseButtonPress, at, button, button);
  }
  void Move(QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
    // A move changes no button and only reports what is held; otherButtonsAreIgnored passes two
    // buttons here to show that such a move starts no drag.
    Send(QEvent::MouseMove, at, Qt::NoButton, held);
  }
  void Release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    // After a release no button is held.
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  void SetText(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) editor().Lines.WriteLine(static_cast<int>(i) + 1, lines[i]);
    editor().RedrawText();
  }
  QMenu* EditMenu() { return window_->findChild<QMenu*>("mnuEDIT"); }

 private slots:
  // QtTest runs init before every test, so each test gets a new window with the same four lines.
  // The wait for an active window lets key clicks reach the text area.
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    SetText({"first line of text", "second line of text", "third line", "fourth"});
  }

  // cleanup runs after every test and destroys the window before the next init.
  void cleanup() { window_.reset(); }

  void pressPutsTheCursorOnTheRowAndNearestColumn() {
    // The fractions pick where in the cell the click falls. At 0.4 the left edge of column 5 is
    // nearest; at 0.6 in the next press it is column 6.
    Press(Cell(3, 5, 0.4, 0.9));  // lower part of row 3, left half of column 5
    QCOMPARE(editor().state.CursorRow, 3);
    QCOMPARE(editor().state.CursorCol, 5);
    QCOMPARE(label("lblSTRO"), QString("3"));
    QCOMPARE(label("lblSTOL"), QString("5"));
    QCOMPARE(label("lblKOD"), QString::number('d'));  // "third line": d at column 5
    Release(Cell(3, 5, 0.4, 0.9));
    Press(Cell(2, 5, 0.6));  // right half: the next column
    QCOMPARE(editor().state.CursorCol, 6);
    // A start line of 0 means no block is marked.
    QCOMPARE(editor().block.BlockStart.Line, 0);  // a click marks nothing
  }

  void dragMarksAndShowsTheBlock() {
    editor().block.BlockVisible = false;
    Press(Cell(1, 3));
    Move(Cell(1, 4));  // one column: no drag yet
    Move(Cell(3, 12));
    Release(Cell(3, 12));
    const kaldor::BlockState& b = editor().block;
    QCOMPARE(b.BlockStart.Line, 1);
    QCOMPARE(b.BlockStart.Column, 3);
    QCOMPARE(b.BlockEnd.Line, 3);
    QCOMPARE(b.BlockEnd.Column, 12);
    // The position is the line times 75 plus the column: 3 × 75 + 12 = 237.
    QCOMPARE(b.BlockEnd.Position, 3 * 75 + 12);
    QVERIFY(b.BlockVisible);
    // The rows of the block are drawn in the block colour at once.
    QCOMPARE(editor().screen.At(2, 1).color, editor().settings.BlockColor);
    QCOMPARE(editor().screen.At(4, 1).color, editor().settings.TextColor);
  }

  void smallMoveIsNoDrag() {
    Press(Cell(2, 10));
    Move(Cell(2, 11));
    Release(Cell(2, 11));
    QCOMPARE(editor().block.BlockStart.Line, 0);
  }

  void dragOutsideTheWidgetIsClampedToTheWindow() {
    Press(Cell(2, 2));
    // The point lies five widget sizes away, so the block end is clamped to the last row and
    // column of the window. The negative press is clamped to 1, 1.
    Move(QPointF(area()->width() * 5.0, area()->height() * 5.0));
    Release(QPointF(area()->width() * 5.0, area()->height() * 5.0));
    QCOMPARE(editor().block.BlockEnd.Line, editor().state.Rows);
    QCOMPARE(editor().block.BlockEnd.Column, editor().state.Cols);
    Press(QPointF(-300, -300));
    QCOMPARE(editor().state.CursorRow, 1);
    QCOMPARE(editor().state.CursorCol, 1);
  }

  void otherButtonsAreIgnored() {
    Press(Cell(3, 3));
    Release(Cell(3, 3));
    Press(Cell(1, 1), Qt::MiddleButton);
    QCOMPARE(editor().state.CursorRow, 3);
    // A move with two buttons held starts no drag.
    Press(Cell(1, 1));
    Move(Cell(4, 15), Qt::LeftButton | Qt::RightButton);
    Release(Cell(4, 15));
    QCOMPARE(editor().block.BlockStart.Line, 0);
  }

  void doubleClickIsASecondPress() {
    Press(Cell(1, 1));
    Release(Cell(1, 1));
    // No release precedes the double click. The cursor still moves to row 4, column 3, as a plain
    // press would move it.
    Send(QEvent::MouseButtonDblClick, Cell(4, 3), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(editor().state.CursorRow, 4);
    QCOMPARE(editor().state.CursorCol, 3);
  }

  void pressOnAnotherLineRenewsTheLineToRestore() {
    // Typing on line 1, then a click on line 2 and Alt+Backspace: line 2 stays itself.
    QTest::keyClicks(area(), "X");
    Press(Cell(2, 1));
    Release(Cell(2, 1));
    QTest::keyClick(area(), Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(2)), QByteArray("second line of text"));
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("Xfirst line of text"));
  }

  void rightButtonOpensTheEditMenuAtThePointer() {
    QMenu* menu = EditMenu();
    QVERIFY(menu != nullptr);
    QVERIFY(!menu->isVisible());
    const QPointF at = Cell(2, 4);
    Press(at, Qt::RightButton);
    // QTRY_VERIFY polls the event loop until the menu shows, since the popup is not shown within
    // the synchronous sendEvent.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(editor().state.CursorRow, 1);  // the cursor stays
    // No other context menu appears beside it.
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(w) && w->isVisible()) ++shown;
    QCOMPARE(shown, 1);
    // Its items run as from the menu bar: "Выделить все".
    QAction* selectAll = window_->Action("mnuVYDELVSE");
    QVERIFY(selectAll != nullptr);
    menu->setActiveAction(selectAll);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(editor().block.BlockStart.Line, 1);
    QCOMPARE(editor().block.BlockEnd.Line, 4);
  }

  // With the default own-buffer setting, the own-buffer items are enabled and mnuNOSORT is
  // disabled. Turning the setting off renames the three captions to Clipboard and disables the
  // five buffer items.
  void captionsAndItemsFollowTheOwnBufferSetting() {
    QCOMPARE(window_->Action("mnuEDITCOPY")->text(), QString::fromUtf8("Копировать в свой буфер"));
    QVERIFY(window_->Action("mnuTOCLIP")->isEnabled());
    QVERIFY(!window_->Action("mnuNOSORT")->isEnabled());
    editor().settings.UseOwnBuffer = false;
    editor().ApplyBufferMenus();
    QCOMPARE(window_->Action("mnuEDITCOPY")->text(), QString::fromUtf8("Копировать в Clipboard"));
    QCOMPARE(window_->Action("mnuEDITPASTE")->text(), QString::fromUtf8("Вставить из Clipboard"));
    QCOMPARE(window_->Action("mnuEDITCUT")->text(), QString::fromUtf8("Вырезать в Clipboard"));
    for (const char* name : {"mnuEDITSAVE", "mnuEDITREAD", "mnuTOCLIP", "mnuIZCLIP", "mnuCLSBUFER"})
      QVERIFY2(!window_->Action(name)->isEnabled(), name);
  }

  void blockKeysReachTheirCommands() {
    QTest::keyClick(area(), Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyClick(area(), Qt::Key_Down);
    QTest::keyClick(area(), Qt::Key_End);
    QTest::keyClick(area(), Qt::Key_F12, Qt::ControlModifier);
    QCOMPARE(editor().block.BlockStart.Line, 1);
    QCOMPARE(editor().block.BlockEnd.Line, 2);
    // The block ends at column 20, just past the 19 characters of "second line of text".
    QCOMPARE(editor().block.BlockEnd.Column, 20);
    QTest::keyClick(area(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(editor().buffer.BufferLineCount(), 2);
    QTest::keyClick(area(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("third line"));
    QTest::keyClick(area(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(3)), QByteArray("second line of text"));
    QTest::keyClick(area(), Qt::Key_F4, Qt::ShiftModifier);
    QCOMPARE(label("lblBLOK"), QString::fromUtf8("ВЕРТ"));
  }
};

int main(int argc, char** argv) {
  // QApplication must exist before any widget; qExec runs every private slot as a test, with init
  // and cleanup around each one.
  QApplication app(argc, argv);
  BlocksMouseTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "blocks_mouse_test.moc"
