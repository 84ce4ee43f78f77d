// The case conversion dialog frmSTROKI driven with real key and mouse events: its controls
// and captions in both interface languages, the choice it gives for Выбрать, Отменить and Esc,
// and the choices it keeps between showings.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/case_dialog.h"
#include "blocks/case_dialog_model.h"

using kaldor::CaseDialogModel;
using kaldor::app::CaseDialog;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Acts on the dialog once it is shown modally; closes it with Esc if the action left it open,
// so that a test can never hang.
void WhenShown(CaseDialog& dialog, std::function<void()> action) {
  auto* timer = new QTimer(&dialog);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, action] {
    if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog) return;
    timer->stop();
    timer->deleteLater();
    action();
    if (dialog.isVisible()) QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  timer->start();
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* w = parent.findChild<T*>(QString::fromUtf8(name));
  if (w == nullptr) qFatal("no control %s", name);
  return w;
}

// Clicks the button on its indicator (radio and check boxes) or its middle (push buttons).
void Click(QAbstractButton* button) {
  const bool indicator = qobject_cast<QPushButton*>(button) == nullptr;
  const QPoint at = indicator ? QPoint(6, button->height() / 2) : button->rect().center();
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

}  // namespace

class CaseDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsAndCyrillicCaptions() {
    QWidget owner;
    CaseDialog dialog(&owner);
    CaseDialogModel model;
    WhenShown(dialog, [&] {
      QCOMPARE(dialog.objectName(), QString("frmSTROKI"));
      QCOMPARE(dialog.windowTitle(), U("Преобразование символов блока"));
      QCOMPARE(Child<QGroupBox>(dialog, "Frame1")->title(), U("Варианты преобразования строк"));
      QCOMPARE(Child<QGroupBox>(dialog, "Frame2")->title(), U("Тип преобразуемых символов"));
      QCOMPARE(Child<QRadioButton>(dialog, "optPREOB(0)")->text(), U("Сделать прописные"));
      QCOMPARE(Child<QRadioButton>(dialog, "optPREOB(1)")->text(), U("Сделать строчные"));
      QCOMPARE(Child<QRadioButton>(dialog, "optPREOB(2)")->text(), U("Как в предложении"));
      QCOMPARE(Child<QRadioButton>(dialog, "optPREOB(2)")->toolTip(),
               U("Все символы, кроме первого, в нижний регистр"));
      QCOMPARE(Child<QCheckBox>(dialog, "chkRUS")->text(), U("Русские символы"));
      QCOMPARE(Child<QCheckBox>(dialog, "chkLAT")->toolTip(), U("Переводить символы латиницы"));
      QCOMPARE(Child<QPushButton>(dialog, "cbOK")->text(), U("Выбрать"));
      QCOMPARE(Child<QPushButton>(dialog, "cbCANCEL")->text(), U("Отменить"));
      // In the window's design nothing is chosen; the focus is on Выбрать.
      for (const char* name : {"optPREOB(0)", "optPREOB(1)", "optPREOB(2)"})
        QVERIFY(!Child<QRadioButton>(dialog, name)->isChecked());
      QVERIFY(!Child<QCheckBox>(dialog, "chkRUS")->isChecked());
      QCOMPARE(dialog.focusWidget(), Child<QPushButton>(dialog, "cbOK"));
      Click(Child<QPushButton>(dialog, "cbCANCEL"));
    });
    QCOMPARE(dialog.Run(model, 0), 0);
    QVERIFY(!dialog.isVisible());
  }

  void LatinCaptions() {
    QWidget owner;
    CaseDialog dialog(&owner);
    CaseDialogModel model;
    WhenShown(dialog, [&] {
      QCOMPARE(dialog.windowTitle(), QString("Preobrazovanie simvolov bloka"));
      QCOMPARE(Child<QRadioButton>(dialog, "optPREOB(2)")->text(), QString("Kak v predlojenii"));
      QCOMPARE(Child<QPushButton>(dialog, "cbOK")->text(), QString("Vybrat`"));
    });
    QCOMPARE(dialog.Run(model, 1), 0);
  }

  void ChoicesByClicksAndKeysAndKeptBetweenShowings() {
    QWidget owner;
    CaseDialog dialog(&owner);
    CaseDialogModel model;
    // Small letters, Latin only: 2 + 8.
    WhenShown(dialog, [&] {
      Click(Child<QRadioButton>(dialog, "optPREOB(1)"));
      Click(Child<QCheckBox>(dialog, "chkLAT"));
      Click(Child<QPushButton>(dialog, "cbOK"));
    });
    QCOMPARE(dialog.Run(model, 0), 2 + 8);
    // Shown again: the choices stay; Space on a focused check box adds Russian; Enter selects.
    WhenShown(dialog, [&] {
      QVERIFY(Child<QRadioButton>(dialog, "optPREOB(1)")->isChecked());
      QVERIFY(Child<QCheckBox>(dialog, "chkLAT")->isChecked());
      QCheckBox* rus = Child<QCheckBox>(dialog, "chkRUS");
      rus->setFocus();
      QTest::keyClick(rus, Qt::Key_Space);
      QVERIFY(rus->isChecked());
      Click(Child<QRadioButton>(dialog, "optPREOB(2)"));
      QVERIFY(!Child<QRadioButton>(dialog, "optPREOB(1)")->isChecked());
      Child<QPushButton>(dialog, "cbOK")->setFocus();
      QTest::keyClick(Child<QPushButton>(dialog, "cbOK"), Qt::Key_Return);
    });
    QCOMPARE(dialog.Run(model, 0), 3 + 4 + 8);
    // Esc cancels: the choice is 0 even with options chosen.
    WhenShown(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.Run(model, 0), 0);
    // A check box alone, no option: only its bit.
    WhenShown(dialog, [&] {
      Click(Child<QCheckBox>(dialog, "chkLAT"));
      QVERIFY(!Child<QCheckBox>(dialog, "chkLAT")->isChecked());
      Click(Child<QPushButton>(dialog, "cbOK"));
    });
    QCOMPARE(dialog.Run(model, 0), 3 + 4);
  }
};

QTEST_MAIN(CaseDialogTest)
#include "case_dialog_test.moc"
