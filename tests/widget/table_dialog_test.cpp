// The table dialogs frmTABVYVOD and frmTABVVOD with real mouse events, and the table menu items
// on the main window: an HTML export to the clipboard carries text/html beside the text, and a
// clipboard import draws the table and redraws the window.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/table_dialog.h"
#include "core/dos866.h"

using kaldor::TableExportChoice;
using kaldor::TableImportChoice;
using kaldor::app::MainWindow;
using kaldor::app::TableDialog;

namespace {

// Builds a QString from a UTF-8 literal for the Cyrillic expected texts.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Acts on the first table dialog shown modally; closes it with Esc if the action left it open.
void WhenShown(QObject* owner, std::function<void(TableDialog&)> action) {
  // The timer is a child of owner, so it dies with owner if no table dialog ever appears.
  auto* timer = new QTimer(owner);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, action] {
    auto* dialog = qobject_cast<TableDialog*>(QApplication::activeModalWidget());
    // Only a TableDialog counts; other modal windows are left alone.
    if (dialog == nullptr) return;
    // Stopped and scheduled for deletion before acting, so the action runs once even if it spins
    // the event loop.
    timer->stop();
    timer->deleteLater();
    action(*dialog);
    // Esc closes a dialog the action left open, so Run can return.
    if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
  });
  timer->start();
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromUtf8(name));
  // A missing control aborts the whole run instead of giving null.
  if (w == nullptr) qFatal("no control %s", name);
  return w;
}

void Click(QAbstractButton* button) {
  // Radio buttons and check boxes are clicked 6 pixels from the left at mid-height, over their
  // indicator. Push buttons are clicked at their centre.
  const bool indicator = qobject_cast<QPushButton*>(button) == nullptr;
  QTest::mouseClick(button, Qt::LeftButton, {}, indicator ? QPoint(6, button->height() / 2) : button->rect().center());
}

}  // namespace

class TableDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void exportDialogGivesAndKeepsItsChoices() {
    QWidget owner;
    TableDialog dialog(TableDialog::Kind::Export, &owner);
    WhenShown(&owner, [](TableDialog& d) {
      QCOMPARE(d.objectName(), QString("frmTABVYVOD"));
      QCOMPARE(d.windowTitle(), U("Вывод таблицы"));
      QCOMPARE(Child<QRadioButton>(d, "optFAIL")->text(), U("В файл"));
      QVERIFY(Child<QRadioButton>(d, "optFAIL")->isChecked());
      QCOMPARE(Child<QCheckBox>(d, "chkOBEDIN")->text(), U("Строки между линиями - одна строка таблицы"));
      Click(Child<QRadioButton>(d, "optCLIP"));
      Click(Child<QCheckBox>(d, "chkOBEDIN"));
      Click(Child<QPushButton>(d, "cbOK"));
    });
    TableExportChoice choice;
    // Run returns true on OK and fills choice.
    QVERIFY(dialog.Run(0, choice));
    QVERIFY(choice.toClipboard);
    QVERIFY(choice.mergeRows);
    // Shown again in the Latin interface: the choices are kept; Esc gives no choice.
    WhenShown(&owner, [](TableDialog& d) {
      QCOMPARE(d.windowTitle(), U("Vyvod tablicy"));
      QVERIFY(Child<QRadioButton>(d, "optCLIP")->isChecked());
      QVERIFY(Child<QCheckBox>(d, "chkOBEDIN")->isChecked());
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    // The same dialog object keeps its choices between runs. With 1 as the first argument it shows
    // Latin captions, and Esc makes Run return false.
    QVERIFY(!dialog.Run(1, choice));
  }

  void importDialogGivesItsChoices() {
    QWidget owner;
    TableDialog dialog(TableDialog::Kind::Import, &owner);
    WhenShown(&owner, [](TableDialog& d) {
      QCOMPARE(d.objectName(), QString("frmTABVVOD"));
      QCOMPARE(Child<QRadioButton>(d, "optFAIL")->text(), U("Из файла CSV или TSV"));
      QCOMPARE(Child<QCheckBox>(d, "chkWAPKA")->text(), U("Линия после первой строки"));
      Click(Child<QRadioButton>(d, "optCLIP"));
      Click(Child<QRadioButton>(d, "optDVOIN"));
      Click(Child<QCheckBox>(d, "chkWAPKA"));
      // The separator is set directly, not by mouse. Index 2 must read as the semicolon and come
      // back as ';'.
      Child<QComboBox>(d, "cmbRAZDEL")->setCurrentIndex(2);
      QCOMPARE(Child<QComboBox>(d, "cmbRAZDEL")->currentText(), U("Точка с запятой"));
      Click(Child<QPushButton>(d, "cbOK"));
    });
    TableImportChoice choice;
    QVERIFY(dialog.Run(0, choice));
    QVERIFY(choice.fromClipboard);
    QVERIFY(choice.doubleLines);
    QVERIFY(choice.headerRule);
    QCOMPARE(choice.delimiter, ';');
  }

  void menuItemsExchangeTablesWithTheClipboard() {
    MainWindow window;
    window.Start("");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    kaldor::Editor& e = window.editor();
    // Each line is appended after the current last line.
    for (const char* l : {"┌──┬──┐", "│ab│cd│", "├──┼──┤", "│<1│2&│", "└──┴──┘"}) {
      e.Lines.WriteLine(e.Lines.LastLine + 1, kaldor::DisplayUtf8ToDos(l));
    }
    // The cursor is inside the table, so the export finds it.
    e.state.CursorRow = 2;
    e.state.CursorCol = 2;
    WhenShown(&window, [](TableDialog& d) {
      Click(Child<QRadioButton>(d, "optCLIP"));
      Click(Child<QPushButton>(d, "cbOK"));
    });
    // trigger() runs the item at once, with the dialog answered by WhenShown inside it.
    window.Action("mnuTABHTML")->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasHtml());
    // The HTML form escapes < and &. The plain text form holds the same HTML source.
    QVERIFY(data->html().contains("<tr><td>&lt;1</td><td>2&amp;</td></tr>"));
    QVERIFY(data->text().startsWith("<table>\n<thead>\n"));
    // The clipboard's CSV comes back in as a double table below the text.
    QGuiApplication::clipboard()->setText(U("Имя;N\nЯн;5\n"));
    e.state.CursorRow = 7;
    e.state.CursorCol = 1;
    WhenShown(&window, [](TableDialog& d) {
      Click(Child<QRadioButton>(d, "optCLIP"));
      Click(Child<QRadioButton>(d, "optDVOIN"));
      Click(Child<QPushButton>(d, "cbOK"));
    });
    window.Action("mnuTABIMPORT")->trigger();
    QCOMPARE(QString::fromStdString(kaldor::DosToDisplayUtf8(e.Lines.Content(7))), U("╔═══╦═╗"));
    QCOMPARE(QString::fromStdString(kaldor::DosToDisplayUtf8(e.Lines.Content(9))), U("║Ян ║5║"));
    QVERIFY(e.state.Modified);
    // The screen row matches the stored line, which shows the window was redrawn.
    QCOMPARE(QString::fromStdString(kaldor::DosToDisplayUtf8(e.screen.RowText(7))).left(7), U("╔═══╦═╗"));
  }
};

QTEST_MAIN(TableDialogTest)
#include "table_dialog_test.moc"
