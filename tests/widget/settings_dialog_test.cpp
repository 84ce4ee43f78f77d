// The settings dialog frmOPCII driven with real key and mouse events from the menu item
// "Настройки", and the interface language switch in the real window.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "core/editor.h"

using kaldor::app::MainWindow;

namespace {

// Builds a QString from a UTF-8 literal so that the Cyrillic expected texts compare correctly.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The user's part of a test while the code under test waits in a modal window: each step
// waits until its modal window is up, then acts once. A modal window that no step answers is
// closed and counted, so a test can never hang on it.
class Steps : public QObject {
 public:
  using Action = std::function<void(QWidget*)>;

  // Polling starts at construction, every 10 ms. Steps queued before a menu click are therefore
  // picked up while the dialog's own event loop runs.
  Steps() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &Steps::Tick);
    timer_.start();
  }
  // name: a window's object name, or "QMessageBox".
  void On(const QString& name, Action action) { queue_.push_back({name, action}); }
  // True only when every queued step has been taken and the last one has run. acting_ covers the
  // gap between taking a step off the queue and the deferred call that runs it.
  bool Done() const { return queue_.empty() && !acting_; }
  // Counts modal dialogs that Tick had to reject because no step was waiting for them; cleanup
  // requires zero.
  int strays = 0;

 private:
  // Looks only at the top active modal widget, and only if it is visible. A message box matches
  // "QMessageBox" by its type, whatever its object name. Any other window gives null, so the step
  // waits instead of acting on the wrong window.
  static QWidget* Modal(const QString& name) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return nullptr;
    if (modal->objectName() == name) return modal;
    if (name == "QMessageBox" && qobject_cast<QMessageBox*>(modal)) return modal;
    return nullptr;
  }
  // One poll. It does nothing while a step's deferred call is pending. With an empty queue it
  // counts idle ticks and then rejects whichever QDialog is modal; a QMessageBox is a QDialog, so
  // it is caught too.
  void Tick() {
    if (acting_) return;
    if (queue_.empty()) {
      // 100 ticks of 10 ms give about one second of grace before a modal dialog counts as a stray.
      // The count restarts after each rejection.
      if (++idle_ < 100) return;
      idle_ = 0;
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++strays;
        dialog->reject();
      }
      return;
    }
    // Any waiting step resets the idle count, so strays are only closed while the queue is empty.
    idle_ = 0;
    QWidget* modal = Modal(queue_.front().first);
    // Only the front step is tried, so steps are served strictly in the order On was called. A
    // later step never answers an earlier window.
    if (!modal) return;
    Action action = queue_.front().second;
    queue_.pop_front();
    acting_ = true;
    // The action runs later from the event loop, not inside this timer slot. modal is captured as
    // a raw pointer, taken while the window was up.
    QTimer::singleShot(0, this, [this, action, modal] {
      // Cleared before the action runs. If the action opens a message box and blocks in its loop,
      // Tick keeps working and the next step can answer that box.
      acting_ = false;
      action(modal);
    });
  }

  QTimer timer_;
  // Pairs of (window name, action), served first in, first out.
  std::deque<std::pair<QString, Action>> queue_;
  bool acting_ = false;
  int idle_ = 0;
};

// A null parent gives null. A control that is not found is reported by name with a warning, and
// null is returned.
template <typename T>
T* Child(QWidget* parent, const QString& name) {
  T* child = parent ? parent->findChild<T*>(name) : nullptr;
  if (!child) qWarning("missing control %s", qPrintable(name));
  return child;
}

// A real left click at the button's centre. If the control is missing, only the warning from Child
// happens.
void Click(QWidget* dialog, const QString& name) {
  auto* button = Child<QAbstractButton>(dialog, name);
  if (button) QTest::mouseClick(button, Qt::LeftButton);
}

// The text must match exactly one item. On failure QVERIFY2 returns from this helper only and
// records the failure. The click goes to the viewport, at the centre of the item's rectangle.
void ClickItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(found.size() == 1, qPrintable("no item " + text));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(found.first()).center());
}

// Replaces the field's text by typing, as a user would.
void Retype(QLineEdit* field, const QString& text) {
  // The click gives the field focus so the key events reach it. Select all plus Delete empties the
  // field, then each character is typed as a separate key event.
  QTest::mouseClick(field, Qt::LeftButton);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private:
  // Both are made fresh in init and destroyed in cleanup, so no test sees another test's settings
  // or steps.
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Steps> steps_;

  kaldor::Editor& editor() { return window_->editor(); }
  kaldor::Settings& settings() { return editor().settings; }

  // Opens the menu "Интерфейс" and clicks the item, as the mouse does.
  void clickMenuItem(const char* item) {
    // item is an action's object name such as "mnuSETUP". Either QVERIFY failure here leaves only
    // this helper.
    QAction* action = window_->Action(item);
    QVERIFY(action);
    QMenu* menu = window_->findChild<QMenu*>("mnuMISC");
    QVERIFY(menu);
    // Clicks the menu's title in the menu bar. The popup opens through events, hence the QTRY wait
    // that follows.
    QTest::mouseClick(window_->menuBar(), Qt::LeftButton, Qt::NoModifier,
                      window_->menuBar()->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    // This click triggers the action. Steps for a modal window it opens must be queued before the
    // call, since that window's loop may run inside it.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
  }

  // The message box's text, kept; Return answers it with its default button.
  void answerMessage(QString* text, QMessageBox::Icon* icon = nullptr,
                     QMessageBox::StandardButton button = QMessageBox::NoButton) {
    // text and icon point to the test's locals. They stay valid because runSettings waits for
    // every step before the test goes on. Without a button, Return presses the box's default
    // button.
    steps_->On("QMessageBox", [text, icon, button](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      *text = box->text();
      if (icon) *icon = box->icon();
      if (button != QMessageBox::NoButton) {
        QTest::mouseClick(box->button(button), Qt::LeftButton);
      } else {
        QTest::keyClick(box, Qt::Key_Return);
      }
    });
  }

  // Waits up to 10 s for all queued steps to run, then for no modal window to remain. The checks
  // that follow therefore see the dialog's final effect.
  void runSettings() {
    clickMenuItem("mnuSETUP");
    QTRY_VERIFY_WITH_TIMEOUT(steps_->Done(), 10000);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  }

 private slots:
  // Steps is created before the window so its polling already runs when the first modal window
  // opens. Waiting for the active window makes sure the key and mouse events reach it.
  void init() {
    steps_ = std::make_unique<Steps>();
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Fails the test if any dialog had to be rejected as a stray or a queued step never ran. The
  // window is destroyed before the steps.
  void cleanup() {
    QCOMPARE(steps_->strays, 0);
    QVERIFY(steps_->Done());
    window_.reset();
    steps_.reset();
  }

  // cbPLUS and chkGIT change the dialog before Esc. Comparing FontSize and FlexibleTables with the
  // copy taken before opening shows that Esc discards those changes.
  void dialogShowsTheSettingsAndEscChangesNothing() {
    QString title, length, tab, size, own, button;
    // Both start at values the checks reject, so a step that never ran cannot pass.
    int lines = -2;
    bool paletteShown = true, ownChecked = false;
    steps_->On("frmOPCII", [&](QWidget* d) {
      title = d->windowTitle();
      length = Child<QLineEdit>(d, "txtDLINA")->text();
      tab = Child<QLineEdit>(d, "txtTABUL")->text();
      size = Child<QLabel>(d, "lblSIM")->text();
      lines = Child<QListWidget>(d, "lstMAX")->currentRow();
      paletteShown = Child<QGroupBox>(d, "frCVET")->isVisible();
      own = Child<QCheckBox>(d, "chkBUFER")->text();
      ownChecked = Child<QCheckBox>(d, "chkBUFER")->isChecked();
      button = Child<QPushButton>(d, "cbIZMENA")->text();
      Click(d, "cbPLUS");
      Click(d, "chkGIT");
      QTest::keyClick(d, Qt::Key_Escape);
    });
    // Copied before the dialog opens, for the comparison after Esc.
    const kaldor::Settings before = settings();
    runSettings();
    QCOMPARE(title, U("Настройки редактора"));
    QCOMPARE(length, QString("75"));
    QCOMPARE(tab, QString("5"));
    // The size label carries a leading space, as in " 14".
    QCOMPARE(size, QString(" 14"));
    QCOMPARE(lines, 1);
    QVERIFY(!paletteShown);
    QCOMPARE(own, U("Использовать внутренний буфер"));
    QVERIFY(ownChecked);
    QCOMPARE(button, U("Принять"));
    QCOMPARE(settings().FontSize, before.FontSize);
    QCOMPARE(settings().FlexibleTables, before.FlexibleTables);
  }

  // A colour button must show the palette frame, and picking a colour must hide it again. The
  // second pick goes to the text colour after cbCVETEXT.
  void colourFromThePaletteAndLetterSizeAreApplied() {
    bool frameAfterColourButton = false, frameAfterPick = true;
    QString sampleStyle, sizeShown;
    steps_->On("frmOPCII", [&](QWidget* d) {
      Click(d, "cbCVETFON");
      frameAfterColourButton = Child<QGroupBox>(d, "frCVET")->isVisible();
      Click(d, "cbCVET(14)");  // light yellow
      frameAfterPick = Child<QGroupBox>(d, "frCVET")->isVisible();
      Click(d, "cbCVETEXT");
      Click(d, "cbCVET(1)");  // blue
      // Twelve presses go past the cap, and the label must stop at 24.
      for (int i = 0; i < 12; ++i) Click(d, "cbPLUS");
      sizeShown = Child<QLabel>(d, "lblSIM")->text();
      sampleStyle = Child<QLabel>(d, "lblTEXT")->styleSheet();
      Click(d, "cbIZMENA");
    });
    runSettings();
    QVERIFY(frameAfterColourButton);
    QVERIFY(!frameAfterPick);
    QCOMPARE(sizeShown, QString(" 24"));  // not above 24
    // The sample's style sheet must carry both picked colours as #rrggbb. On failure the sheet is
    // printed.
    QVERIFY2(sampleStyle.contains("#ffff00") && sampleStyle.contains("#000080"), qPrintable(sampleStyle));
    QCOMPARE(settings().BackColor, kaldor::Rgb{0xFFFF00});
    QCOMPARE(settings().TextColor, kaldor::Rgb{0x000080});
    QCOMPARE(settings().FontSize, 24);
    // The background reaches the screen model as well as the stored settings.
    QCOMPARE(editor().screen.Background, kaldor::Rgb{0xFFFF00});
    // The measured font size may change only after a repaint, so it is polled.
    QTRY_COMPARE(window_->MeasuredFontSize(), 24);
  }

  // Return in the field checks the value at once. 20 is refused with a critical box, after which
  // the field holds 75 again and has focus. No message step follows the second window, so any box
  // raised by Отменить would be rejected as a stray and fail cleanup.
  void invalidLineLengthIsRefusedAndCancelStillWorks() {
    QString message, fieldAfter;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool focusBack = false;
    steps_->On("frmOPCII", [&](QWidget* d) {
      auto* field = Child<QLineEdit>(d, "txtDLINA");
      Retype(field, "20");
      QTest::keyClick(field, Qt::Key_Return);
    });
    answerMessage(&message, &icon);
    steps_->On("frmOPCII", [&](QWidget* d) {
      fieldAfter = Child<QLineEdit>(d, "txtDLINA")->text();
      focusBack = Child<QLineEdit>(d, "txtDLINA")->hasFocus();
      Retype(Child<QLineEdit>(d, "txtDLINA"), "2000");
      // A click on Отменить with an invalid value in the field closes the dialog.
      Click(d, "cbOTMENA");
    });
    runSettings();
    QCOMPARE(message, U("Недопустимое значение!"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(fieldAfter, QString("75"));
    QVERIFY(focusBack);
    // Neither 20 nor 2000 reached the settings.
    QCOMPARE(settings().MaxLineLen, 75);
  }

  // Принять checks the typed text without Enter. 40 is refused and the field falls back to 5. Then
  // 4.5 is taken, so the tab step may be fractional, and the status labels show both new values.
  void acceptChecksATypedValueWithoutEnter() {
    QString message;
    QString tabAfter;
    steps_->On("frmOPCII", [&](QWidget* d) {
      Retype(Child<QLineEdit>(d, "txtTABUL"), "40");
      Click(d, "cbIZMENA");
    });
    answerMessage(&message);
    steps_->On("frmOPCII", [&](QWidget* d) {
      tabAfter = Child<QLineEdit>(d, "txtTABUL")->text();
      Retype(Child<QLineEdit>(d, "txtTABUL"), "4.5");
      Retype(Child<QLineEdit>(d, "txtDLINA"), "100");
      Click(d, "cbIZMENA");
    });
    runSettings();
    QCOMPARE(message, U("Недопустимое значение!"));
    QCOMPARE(tabAfter, QString("5"));
    QCOMPARE(settings().TabStep, 4.5);
    QCOMPARE(settings().MaxLineLen, 100);
    QCOMPARE(window_->findChild<QLabel*>("lblTAB")->text(), U("Таб=4.5"));
    QCOMPARE(window_->findChild<QLabel*>("lblDLIN")->text(), U("Длина=100"));
  }

  // Picking 16384 in the list warns at once. Принять then asks whether to save and quit, and No
  // leaves both the stored count and the line store at 8192 with the window still open.
  void newLineCountWarnsAndAsksToRestart() {
    QString warning, question;
    QMessageBox::Icon warningIcon = QMessageBox::NoIcon, questionIcon = QMessageBox::NoIcon;
    steps_->On("frmOPCII", [&](QWidget* d) {
      ClickItem(Child<QListWidget>(d, "lstMAX"), "16384");
    });
    answerMessage(&warning, &warningIcon);
    steps_->On("frmOPCII", [&](QWidget* d) { Click(d, "cbIZMENA"); });
    answerMessage(&question, &questionIcon, QMessageBox::No);
    runSettings();
    QCOMPARE(warning, U("Внимание!\nДля изменения этого параметра потребуется\n"
                        "сохранить настройки и перезапустить редактор!"));
    QCOMPARE(warningIcon, QMessageBox::Information);
    QCOMPARE(question, U("Вы изменили число строк!\nДля продолжения работы нужно\n"
                         "или сохранить настройки и перезапустить редактор,\n"
                         "или восстановить прежнее значение числа строк.\nСохранить и выйти?"));
    QCOMPARE(questionIcon, QMessageBox::Question);
    QCOMPARE(settings().MaxLines, 8192);
    QCOMPARE(editor().Lines.MaxLines(), 8192);
    QVERIFY(window_->isVisible());
  }

  // Each click flips a checkbox. The checks show all four end false, so each started checked.
  void switchesChangeMenusAndCaptions() {
    steps_->On("frmOPCII", [&](QWidget* d) {
      Click(d, "chkBUFER");
      Click(d, "chkRUS");
      Click(d, "chkPRO");
      Click(d, "chkGIT");
      Click(d, "cbIZMENA");
    });
    runSettings();
    QVERIFY(!settings().UseOwnBuffer);
    QVERIFY(!settings().BuiltInKeyboard);
    QVERIFY(!settings().ShowBlockSpaces);
    QVERIFY(!settings().FlexibleTables);
    // With the own buffer off, the buffer items are disabled and copy and cut name the Clipboard.
    QVERIFY(!window_->Action("mnuEDITSAVE")->isEnabled());
    QVERIFY(!window_->Action("mnuCLSBUFER")->isEnabled());
    QVERIFY(!window_->Action("mnuRUS")->isEnabled());
    QCOMPARE(window_->Action("mnuEDITCOPY")->text(), U("Копировать в Clipboard"));
    QCOMPARE(window_->Action("mnuEDITCUT")->text(), U("Вырезать в Clipboard"));
    QCOMPARE(window_->findChild<QLabel*>("lblLANG")->text().trimmed(), QString());
  }

  // Switches the interface through the menu. The two language items act as a pair of checks.
  // mnuKIRFON keeps its Cyrillic caption so the way back stays readable.
  void latinInterfaceReachesMenusStatusAndTheDialog() {
    clickMenuItem("mnuLATFON");
    QTRY_VERIFY(window_->Action("mnuLATFON")->isChecked());
    QVERIFY(!window_->Action("mnuKIRFON")->isChecked());
    QCOMPARE(window_->Action("mnuSETUP")->text(), QString("Nastroiki"));
    QCOMPARE(window_->Action("mnuKIRFON")->text(), U("Меню кириллицей"));
    QCOMPARE(window_->findChild<QMenu*>("mnuFILE")->title(), QString("Fail"));
    QCOMPARE(window_->findChild<QLabel*>("lblTAB")->text(), QString("Tab=5"));
    QCOMPARE(window_->windowTitle(), QString("KALDOR - 'Novyi fail'"));
    QString title, accept, check;
    steps_->On("frmOPCII", [&](QWidget* d) {
      title = d->windowTitle();
      accept = Child<QPushButton>(d, "cbIZMENA")->text();
      check = Child<QCheckBox>(d, "chkGIT")->text();
      Click(d, "cbOTMENA");
    });
    // The dialog opened in the Latin interface shows Latin captions too. Switching back restores
    // the Cyrillic menu and title.
    runSettings();
    QCOMPARE(title, QString("Nastroiki redaktora"));
    QCOMPARE(accept, QString("Prinat`"));
    QCOMPARE(check, QString("Ispol`zovat` gibkie tablicy"));

    clickMenuItem("mnuKIRFON");
    QTRY_VERIFY(window_->Action("mnuKIRFON")->isChecked());
    QCOMPARE(window_->Action("mnuSETUP")->text(), U("Настройки"));
    QCOMPARE(window_->findChild<QMenu*>("mnuFILE")->title(), U("Файл"));
    QCOMPARE(window_->windowTitle(), U("KALDOR - 'Новый файл'"));
  }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
