// The Qt wiring of the main window: key events reaching the editor as the right commands,
// menus and their shortcuts, the status bar and title at start, scroll bars, painting of the
// text area and the message and input boxes.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <set>
#include <memory>

#include "app/box_drawing.h"
#include "app/key_translation.h"
#include "app/main_window.h"
#include "app/text_area.h"
#include "core/keys.h"
#include "files/unicode.h"
#include "texts/menu_table.h"

using kaldor::app::MainWindow;

namespace {

// Raw bytes of an editor line, with no conversion of encoding, so QCOMPARE prints the exact bytes
// when a line differs.
QByteArray Bytes(const std::string& s) { return QByteArray::fromStdString(s); }


// Answers whatever modal dialog comes up, so that no test can hang on one. By default it
// rejects the dialog; a test may set its own answer.
class DialogAnswerer : public QObject {
 public:
  // Polls every 20 ms. While a box runs its own exec() loop, that nested loop keeps dispatching
  // this timer, so the box is answered even though the call that opened it has not returned.
  DialogAnswerer() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] {
      // The group chooser and the password prompt wait in the status area, not as dialogs:
      // Esc closes them.
      if (QWidget* f = QApplication::focusWidget();
          f && (f->objectName() == "lstFIX" || f->objectName() == "txtPW")) {
        QTest::keyClick(f, Qt::Key_Escape);
        return;
      }
      QWidget* modal = QApplication::activeModalWidget();
      // With no modal window up, the tick changes nothing, so shown and titles count only the
      // windows actually met.
      if (!modal) return;
      // A window is counted on every tick that finds it. An answer must close the window, or the
      // same one is counted again 20 ms later.
      ++shown;
      titles << modal->windowTitle();
      auto* dialog = qobject_cast<QDialog*>(modal);
      // A test's own answer takes precedence. Otherwise a QDialog is rejected and any other modal
      // widget is closed.
      if (answer) {
        answer(modal);
      } else if (dialog) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    timer_.start();
  }
  int shown = 0;
  QStringList titles;
  // Empty by default. A test may set it to inspect and close the window itself; the lambda runs on
  // the timer's tick, inside the box's event loop.
  std::function<void(QWidget*)> answer;

 private:
  QTimer timer_;
};

}  // namespace

// Each test gets a fresh answerer and a fresh started window from init. The answerer is made
// first, so a box shown while the window starts is answered too. cleanup destroys the window while
// the answerer is still running, so a box raised while the window closes cannot hang the run.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<DialogAnswerer> dialogs_;

  kaldor::Editor& editor() { return window_->editor(); }
  QWidget* area() { return window_->textArea(); }
  // A missing label yields a text naming it instead of a null dereference, so QCOMPARE reports
  // which label was absent.
  QString label(const char* name) {
    auto* l = window_->findChild<QLabel*>(name);
    return l ? l->text() : QString("<missing %1>").arg(name);
  }
  void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // text is what the key would type, and stays empty for command keys. The event goes straight
    // to the text area, whatever widget holds the focus.
    QTest::sendKeyEvent(QTest::Click, area(), k, text, mods);
  }
  // keyClicks sends one key click per character, each with that character as its text.
  void type(const QString& text) { QTest::keyClicks(area(), text); }

 private slots:
  void init() {
    dialogs_ = std::make_unique<DialogAnswerer>();
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTRY_VERIFY(area()->hasFocus());
  }

  void cleanup() {
    window_.reset();
    dialogs_.reset();
  }

  void startShowsNewFileTitleAndStatus() {
    QCOMPARE(window_->objectName(), QString("frmKALDOR"));
    // A start without a file name shows the new, unnamed text in the title.
    QCOMPARE(window_->windowTitle(), QString::fromUtf8("KALDOR - 'Новый файл'"));
    QCOMPARE(label("lblSTRO"), QString("1"));
    QCOMPARE(label("lblSTOL"), QString("1"));
    QCOMPARE(label("lblKOD"), QString("32"));
    QCOMPARE(label("lblBLOK"), QString::fromUtf8("ГОРИ"));
    QCOMPARE(label("lblTAB"), QString::fromUtf8("Таб=5"));
    QCOMPARE(label("lblDLIN"), QString::fromUtf8("Длина=75"));
    QCOMPARE(label("lblLANG"), QString(" LAT"));
    QCOMPARE(label("lblFILE"), QString());
    // Starting shows no box at all: the answerer has met no modal window.
    QCOMPARE(dialogs_->shown, 0);
  }

  void controlsCarryTheirNames() {
    for (const char* name : {"picTXT", "srlVER", "srlGOR", "Label1", "Frame1", "lblSTRO",
                             "lblSTOL", "lblKOD", "lblBLOK", "lblTAB", "lblDLIN", "lblLANG",
                             "lblFILE", "lblWAIT", "lblPW", "txtPW", "lstFIX"}) {
      QVERIFY2(window_->findChild<QWidget*>(name) != nullptr, name);
    }
    auto* frame = window_->findChild<QWidget*>("Frame1");
    // These five must lie inside the status frame, not merely somewhere in the window.
    for (const char* name : {"lblSTRO", "lblFILE", "lblWAIT", "lblPW", "txtPW"})
      QVERIFY2(frame->isAncestorOf(window_->findChild<QWidget*>(name)), name);
    // Status labels left to right.
    int x = -1;
    for (const char* name :
         {"lblSTRO", "lblSTOL", "lblKOD", "lblBLOK", "lblTAB", "lblDLIN", "lblLANG", "lblFILE"}) {
      const int left = window_->findChild<QWidget*>(name)->x();
      QVERIFY2(left > x, name);
      x = left;
    }
    QCOMPARE(label("lblWAIT"), QString::fromUtf8("  Ждите "));
    QVERIFY(!window_->findChild<QWidget*>("lblWAIT")->isVisible());
    QVERIFY(!window_->findChild<QWidget*>("lblPW")->isVisible());
    QVERIFY(!window_->findChild<QWidget*>("txtPW")->isVisible());
    QVERIFY(!window_->findChild<QWidget*>("lstFIX")->isVisible());
    auto* timer = window_->findChild<QTimer*>("timKURS");
    QVERIFY(timer);
    // The timer must run at 200 ms from the start, without any key having been pressed.
    QCOMPARE(timer->interval(), 200);
    QVERIFY(timer->isActive());
    // Layout: the vertical bar right of the text area, the horizontal one under it, the
    // status frame at the bottom.
    QWidget* text = area();
    // The bars touch the text area exactly: no gap and no overlap in pixels.
    QCOMPARE(window_->verticalBar()->x(), text->x() + text->width());
    QCOMPARE(window_->horizontalBar()->y(), text->y() + text->height());
    QVERIFY(frame->y() >= window_->horizontalBar()->y() + window_->horizontalBar()->height());
  }

  void cellSizeComesFromTheFont() {
    // static_cast assumes textArea() returns the TextArea itself, as the later paint tests also
    // rely on.
    const QFontMetrics metrics(static_cast<kaldor::app::TextArea*>(area())->TextFont());
    QCOMPARE(static_cast<kaldor::app::TextArea*>(area())->TextFont().family(),
             QString("DejaVu Sans Mono"));
    // One cell is as wide as the advance of 'W' and as tall as the font's line height. With the
    // monospaced font checked above, every character has that advance.
    QCOMPARE(int(editor().state.CharWidth), metrics.horizontalAdvance('W'));
    QCOMPARE(int(editor().state.CharHeight), metrics.height());
    // Integer division drops a partial row or column. For example, a 500-pixel-high area with
    // 17-pixel lines gives 29 rows, not 29.4.
    QCOMPARE(editor().state.Rows, area()->height() / metrics.height());
    QCOMPARE(editor().state.Cols, area()->width() / metrics.horizontalAdvance('W'));
    // A larger window gives more rows and columns.
    const int rows = editor().state.Rows, cols = editor().state.Cols;
    // The window grows by exactly 10 cells across and 5 lines down. QTRY waits for the resize to
    // reach the editor; once the rows match, the columns are checked directly.
    window_->resize(window_->width() + 10 * metrics.horizontalAdvance('W'),
                    window_->height() + 5 * metrics.height());
    QTRY_COMPARE(editor().state.Rows, rows + 5);
    QCOMPARE(editor().state.Cols, cols + 10);
  }

  // The default window at the default letter size shows the whole line length, with the column
  // where the cursor stands after a full line, and the vertical scroll bar beside it (on a
  // screen wide enough: the test's screen is a common desktop's, see CMakeLists.txt).
  void defaultWindowShowsTheWholeLineLength() {
    QCOMPARE(editor().settings.FontSize, kaldor::Settings{}.FontSize);
    const int length = editor().settings.MaxLineLen;
    QCOMPARE(length, 75);
    // The line length of 75 needs 76 columns: 75 for the characters and one for the cursor after a
    // full line. The actual column count is printed on failure.
    QVERIFY2(editor().state.Cols >= length + 1, qPrintable(QString::number(editor().state.Cols)));
    QVERIFY(area()->width() >= (length + 1) * int(editor().state.CharWidth));
    QWidget* bar = window_->verticalBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->x(), area()->x() + area()->width());
    // The bar's right edge, mapped into window coordinates, must not pass the window's width.
    QVERIFY(bar->mapTo(window_.get(), QPoint(bar->width(), 0)).x() <= window_->width());
    // The window fits on the screen.
    const QRect screen = window_->screen()->availableGeometry();
    // The frame geometry includes the window decorations, so the whole framed window must fit
    // inside the screen's available area.
    QVERIFY(screen.contains(window_->frameGeometry()));
  }

  void menusFollowTheMenuTable() {
    // Top-level menus in the menu bar, in order.
    QStringList expectedTop, actualTop;
    // Top-level entries in table order are the menu bar's expected contents.
    for (const auto& e : kaldor::MenuEntries())
      if (e.topLevel) expectedTop << QString::fromStdString(e.name);
    // Actions of the menu bar that carry a menu are named by that menu's object name.
    for (QAction* a : window_->menuBar()->actions())
      if (a->menu()) actualTop << a->menu()->objectName();
    QCOMPARE(actualTop, expectedTop);
    // Pinned literally as well, so a change to the table alone also fails here.
    QCOMPARE(actualTop, QStringList({"mnuFILE", "mnuEDIT", "mnuKOD", "mnuFIND", "mnuFORMA",
                                     "mnuOPERA", "mnuMISC", "mnuHELP"}));
    // Every item under its menu, in order, with its caption; separators where the table has
    // them.
    for (const QString& topName : expectedTop) {
      auto* menu = window_->findChild<QMenu*>(topName);
      QVERIFY(menu);
      QStringList expected, actual;
      // Only entries whose parent is this menu count. Each is written as "-" for a separator, or
      // as name|caption.
      for (const auto& e : kaldor::MenuEntries()) {
        if (QString::fromStdString(e.parent) != topName) continue;
        expected << (e.separator() ? QString("-") : QString::fromStdString(e.name + "|" + e.caption));
      }
      for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
          actual << "-";
        } else if (a->menu()) {
          // A submenu's entry is named through its menu's object name, matching how the table
          // names it.
          actual << a->menu()->objectName() + "|" + a->text();
        } else {
          actual << a->objectName() + "|" + a->text();
        }
      }
      QCOMPARE(actual, expected);
    }
  }

  void menuCaptionsAreTheCyrillicTexts() {
    struct Row {
      const char* name;
      const char* caption;
    };
    // The runs of spaces are part of the captions and must match exactly, so the shortcut hints
    // line up.
    const Row rows[] = {
        {"mnuFILE", "Файл"},
        {"mnuEDIT", "Правка"},
        {"mnuKOD", "Перекодировки"},
        {"mnuFIND", "Поиск"},
        {"mnuFORMA", "Форматирование"},
        {"mnuOPERA", "Операции"},
        {"mnuMISC", "Интерфейс"},
        {"mnuHELP", "Помощь"},
        {"mnuLAST", "Открыть последний"},
        {"mnuFIX", "Добавить окно          ( Alt+0 )"},
        {"mnuEXIT", "Выход                        ( Alt+F4 )"},
        {"mnuEDITUNDO", "Отменить изменение           ( Ctrl+BkSp )"},
        {"mnuEDITOTMENA", "Восстановить строку"},
        {"mnuSUMBLO", "Сумма в блоке"},
        {"mnuSREBLO", "Среднее в блоке"},
        {"mnuUDASTRO", "Удалить пустые строки          (Ctrl+Del)"},
        {"mnuUDAPROB", "Удалить двойные пробелы    (Alt+Del)"},
        {"mnuKIRFON", "Меню кириллицей"},
        {"mnuLATFON", "Menu latinicei"},
        {"mnuWINDOS", "Win1251 --> Dos866"},
        {"mnuABOUT", "О программе"},
    };
    for (const Row& row : rows) {
      QAction* action = window_->Action(row.name);
      QVERIFY2(action, row.name);
      QCOMPARE(action->text(), QString::fromUtf8(row.caption));
    }
    // At start the Cyrillic menu is checked and the Latin one is not, so the two read as
    // exclusive.
    QVERIFY(window_->Action("mnuKIRFON")->isChecked());
    QVERIFY(!window_->Action("mnuLATFON")->isChecked());
  }

  void menuShortcutsAreWindowShortcuts() {
    struct Row {
      const char* name;
      QKeySequence shortcut;
    };
    const Row rows[] = {
        {"mnuLOADWIN", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
        {"mnuEDITOTMENA", QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {"mnuSUMBLO", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"mnuSREBLO", QKeySequence(Qt::CTRL | Qt::Key_J)},
        {"mnuEDITCOPY", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"mnuEDITCUT", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {"mnuFILENEW", QKeySequence(Qt::Key_F4)},
    };
    for (const Row& row : rows) {
      QAction* action = window_->Action(row.name);
      QVERIFY2(action, row.name);
      QCOMPARE(action->shortcut(), row.shortcut);
      // WindowShortcut makes each shortcut fire anywhere in the main window, including while the
      // text area holds the focus.
      QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    }
    // Every shortcut of the table became a Qt shortcut.
    for (const auto& e : kaldor::MenuEntries()) {
      // Entries without a shortcut are skipped. On failure the table's own shortcut text names the
      // entry.
      if (e.shortcut.empty()) continue;
      QVERIFY2(!window_->Action(e.name)->shortcut().isEmpty(), e.shortcut.c_str());
    }
  }

  void recentFilesMenuStartsEmptyAndDisabled() {
    auto* recent = window_->findChild<QMenu*>("mnuLAST");
    QVERIFY(recent);
    QVERIFY(!recent->menuAction()->isEnabled());
    // The menu holds exactly the 16 recent items and nothing else: no separators and no extra
    // actions.
    QCOMPARE(recent->actions().size(), 16);
    for (int i = 1; i <= 16; ++i) {
      QAction* item = window_->Action(kaldor::RecentItemName(i));
      QVERIFY(item);
      QCOMPARE(item->objectName(), QString::fromStdString(kaldor::RecentItemName(i)));
      QVERIFY(!item->isVisible());
    }
    // Naming an item shows it.
    editor().ui().SetMenuCaption(kaldor::RecentItemName(1), "/tmp/a&b.txt");
    QVERIFY(window_->Action(kaldor::RecentItemName(1))->isVisible());
    QCOMPARE(window_->Action(kaldor::RecentItemName(1))->text(), QString("/tmp/a&&b.txt"));
  }

  void recentFileOpensFromTheMenu() {
    QTemporaryDir dir;
    const QString path = dir.filePath("recent.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("first line\r\n");
    }
    // Only the window is replaced, so the answerer from init stays in place for the new one.
    window_.reset();
    window_ = std::make_unique<MainWindow>();
    window_->Start(path.toStdString());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("first line"));
    press(Qt::Key_F4);  // a new, empty text
    // A new, empty text has no lines, so LastLine is 0.
    QCOMPARE(editor().Lines.LastLine, 0);
    auto* recent = window_->findChild<QMenu*>("mnuLAST");
    QVERIFY(recent);
    QVERIFY(recent->menuAction()->isEnabled());
    // Entry 1 is the new text itself (hidden while it has no name); the file moved to entry 2.
    QAction* item = window_->Action(kaldor::RecentItemName(2));
    QVERIFY(item->isVisible() && item->isEnabled());
    QCOMPARE(item->text(), path);
    item->trigger();
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("first line"));
  }

  // A name made of markup is shown as the characters it is, in the status bar, the title, the
  // recent files menu and the message boxes.
  void namesAreShownAsPlainText() {
    QTemporaryDir dir;
    // Characters a QLabel or message box would read as rich text. The name holds no slash, so it
    // stays one file name inside the folder.
    const QString name = "<h1><font color=red>BIG & bold.txt";
    const QString path = dir.filePath(name);
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("text\r\n");
    }
    window_.reset();
    window_ = std::make_unique<MainWindow>();
    window_->Start(path.toStdString());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* label = window_->findChild<QLabel*>("lblFILE");
    QVERIFY(label);
    // Qt::PlainText makes the label show the tags as characters instead of rendering them.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->text().contains(name));
    for (QLabel* status : window_->findChild<QFrame*>("Frame1")->findChildren<QLabel*>())
      QCOMPARE(status->textFormat(), Qt::PlainText);
    QVERIFY(window_->windowTitle().contains(name));
    press(Qt::Key_F4);  // a new text: the file goes to the recent list's entry 2
    QAction* item = window_->Action(kaldor::RecentItemName(2));
    // The ampersand is doubled in the menu text, as in the recent files test.
    QCOMPARE(item->text(), QString(path).replace("&", "&&"));
    Qt::TextFormat format = Qt::AutoText;
    // The answer records the box's text format and closes it with OK, so MessageBox returns.
    dialogs_->answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      format = box->textFormat();
      box->button(QMessageBox::Ok)->click();
    };
    editor().ui().MessageBox(name.toStdString(), kaldor::MsgIcon::Error, kaldor::MsgButtons::Ok);
    QCOMPARE(format, Qt::PlainText);
  }

  void messageBoxButtonsAreRussianInTheCyrillicInterface() {
    QStringList captions;
    dialogs_->answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      // Captions are read in the order Yes, No, Cancel, before Cancel closes the box.
      for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        captions << box->button(button)->text();
      box->button(QMessageBox::Cancel)->click();
    };
    editor().ui().MessageBox("?", kaldor::MsgIcon::Question, kaldor::MsgButtons::YesNoCancel);
    QCOMPARE(captions, QStringList({QString::fromUtf8("Да"), QString::fromUtf8("Нет"),
                                    QString::fromUtf8("Отмена")}));
    captions.clear();
    dialogs_->answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      captions << box->button(QMessageBox::Ok)->text();
      box->button(QMessageBox::Ok)->click();
    };
    editor().ui().MessageBox("!", kaldor::MsgIcon::Error, kaldor::MsgButtons::Ok);
    // An OK-only error box also uses the Russian caption.
    QCOMPARE(captions, QStringList({QString::fromUtf8("ОК")}));
  }

  // Kind of the resulting key: 1 one character, 2 extended (a DOS scan code), 0 typed text
  // (not checked).
  void keyStrokesBecomeCommandCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");

    // text defaults to empty for keys that type nothing. The kind column follows the numbering in
    // the comment above.
    auto row = [](const char* name, Qt::Key k, Qt::KeyboardModifiers m, int code, int kind,
                  const QString& text = {}) {
      QTest::newRow(name) << int(k) << int(m) << text << code << kind;
    };
    // Named kinds keep the rows readable. A typed row checks only the code.
    const int one = 1, extended = 2, typed = 0;
    row("F3", Qt::Key_F3, Qt::NoModifier, 61, extended);
    row("Ctrl+Shift+F3", Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier, 106, extended);
    row("Shift+F9", Qt::Key_F9, Qt::ShiftModifier, 92, extended);
    row("F9", Qt::Key_F9, Qt::NoModifier, 67, extended);
    row("Ctrl+F9", Qt::Key_F9, Qt::ControlModifier, 102, extended);
    row("F11", Qt::Key_F11, Qt::NoModifier, 133, extended);
    row("Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, 115, extended);
    row("Alt+Right", Qt::Key_Right, Qt::AltModifier, 157, extended);
    row("Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 182, extended);
    row("Del", Qt::Key_Delete, Qt::NoModifier, 83, extended);
    row("Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier, 188, extended);
    row("Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 15, typed);
    row("Tab", Qt::Key_Tab, Qt::NoModifier, 9, typed, "\t");
    row("Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, 127, one);
    row("Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, 14, extended);
    row("Backspace", Qt::Key_Backspace, Qt::NoModifier, 8, extended, "\b");
    row("Enter", Qt::Key_Return, Qt::NoModifier, 13, one, "\r");
    row("Keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 13, one, "\r");
    row("Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 10, one);
    row("Esc", Qt::Key_Escape, Qt::NoModifier, 27, one, "\x1b");
    row("Ctrl+M", Qt::Key_M, Qt::ControlModifier, 50, extended);
    row("Ctrl+J", Qt::Key_J, Qt::ControlModifier, 36, extended);
    row("Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, 25, one);
    row("Ctrl+W", Qt::Key_W, Qt::ControlModifier, 23, one);
    row("Ctrl+1", Qt::Key_1, Qt::ControlModifier, 221, extended);
    // Shift+digit arrives as the shifted symbol of a US keyboard.
    row("Ctrl+Shift+1", Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 211, extended);
    row("Ctrl+0", Qt::Key_0, Qt::ControlModifier, 3, extended);
    row("Alt+0", Qt::Key_0, Qt::AltModifier, 129, extended);
    row("letter a", Qt::Key_A, Qt::NoModifier, 'a', typed, "a");
    row("Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, '!', typed, "!");
    // A Russian system layout delivers Win1251.
    row("Cyrillic ж", Qt::Key(0x0416), Qt::NoModifier, 0xE6, typed, QString::fromUtf8("ж"));
  }

  // Each row sends one key click to the text area, then compares the code and, for kinds 1 and 2,
  // the kind of the editor's last input.
  void keyStrokesBecomeCommandCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, kind);
    editor().KeyDown(kaldor::kVkShift, kaldor::kShift);  // a modifier alone: no command recorded
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(editor().LastInput().code, code);
    // Kind 0 rows check only the code.
    if (kind == 1) {
      QVERIFY(editor().LastInput().kind == kaldor::CmdKind::Character);
    } else if (kind == 2) {
      QVERIFY(editor().LastInput().kind == kaldor::CmdKind::Extended);
    }
    // Also after a message box (an unset bookmark) the text area has the keys again.
    QTRY_VERIFY(area()->hasFocus());
  }

  void typedLatinTextLandsInTheLine() {
    type("Hello, World");
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("Hello, World"));
    // After 12 characters the cursor is in column 13.
    QCOMPARE(label("lblSTOL"), QString("13"));
  }

  void aKeyWithoutVirtualKeyStillTypesItsCharacter() {
    // The numero sign of a Russian layout has no virtual key; after a command key (F9 leaves its
    // code behind) its character must still be typed (as Dos866 252), and so must the next letter.
    editor().settings.BuiltInKeyboard = false;
    type("b");
    press(Qt::Key_F9);
    QTest::sendKeyEvent(QTest::Click, area(), Qt::Key(0x2116), QString::fromUtf8("№"), Qt::NoModifier);
    type("c");
    // The literal is split after "\xFC" because "\xFCc" would parse the c as one more hex digit of
    // the escape.
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("b\xFC" "c"));
  }

  // A Russian system layout sends Cyrillic keys with Win1251 letters; the built-in keyboard,
  // when on, decides what they type.
  void typedCyrillicLetters_data() {
    QTest::addColumn<bool>("builtIn");
    // The values passed with F9 choose the keyboard, as keyboardChoiceShowsInTheStatusBar shows:
    // no modifier for LAT, Ctrl for RUS.
    QTest::addColumn<int>("chooseKeyboard");  // Qt modifiers with F9, or -1 for none
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("line");
    const QString russian = QString::fromUtf8("Привет");
    const QByteArray privet("\x8F\xE0\xA8\xA2\xA5\xE2");
    QTest::newRow("system keyboard") << false << -1 << russian << privet;
    // The built-in keyboards take a Russian letter as the Latin key it sits on.
    QTest::newRow("built-in Latin") << true << int(Qt::NoModifier) << russian
                                    << QByteArray("Ghbdtn");
    // The built-in Russian keyboard under a Russian system layout gives the Latin letters, not the
    // Russian ones.
    QTest::newRow("built-in Russian, Russian system layout")
        << true << int(Qt::ControlModifier) << russian << QByteArray("Ghbdtn");
    // The built-in Russian keyboard fed Latin letters from a Latin system layout gives the Russian
    // word.
    QTest::newRow("built-in Russian, Latin system layout")
        << true << int(Qt::ControlModifier) << QString("Ghbdtn") << privet;
  }

  void typedCyrillicLetters() {
    QFETCH(bool, builtIn);
    QFETCH(int, chooseKeyboard);
    QFETCH(QString, input);
    QFETCH(QByteArray, line);
    editor().settings.BuiltInKeyboard = builtIn;
    if (chooseKeyboard >= 0) press(Qt::Key_F9, Qt::KeyboardModifiers(chooseKeyboard));
    // Each character goes as a real layout would send it: its upper-case code point as the Qt key,
    // Shift for capitals, and the character itself as text.
    for (QChar c : input) {
      press(Qt::Key(c.toUpper().unicode()), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
            QString(c));
    }
    QCOMPARE(Bytes(editor().Lines.Content(1)), line);
    // Six letters put the cursor in column 7.
    QCOMPARE(label("lblSTOL"), QString("7"));
  }

  void tabTypesFiveSpaces() {
    type("ab");
    press(Qt::Key_Tab, Qt::NoModifier, "\t");
    type("c");
    // Tab inserts five spaces from wherever the cursor stands. From column 3, after "ab", the next
    // character lands in column 8, not on a multiple of five.
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("ab     c"));
    // Tab is taken by the text area and does not move the focus to another widget.
    QVERIFY(area()->hasFocus());
  }

  void shiftTabStaysInTheTextArea() {
    // Backtab would normally move the focus backwards; here it must stay in the text area as a
    // command.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(area()->hasFocus());
    QCOMPARE(editor().LastInput().code, 15);
    // The command moved the cursor off column 1.
    QVERIFY(editor().AbsCol() > 1);
  }

  void enterRunsOnce() {
    type("ab");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    QCOMPARE(editor().AbsLine(), 2);
    QCOMPARE(editor().AbsCol(), 1);
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("ab"));
    QCOMPARE(Bytes(editor().Lines.Content(3)), QByteArray());
  }

  void ctrlYDeletesTheLine() {
    type("one");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    type("two");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    type("three");
    press(Qt::Key_Up);
    press(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("one"));
    QCOMPARE(Bytes(editor().Lines.Content(2)), QByteArray("three"));
    QCOMPARE(Bytes(editor().Lines.Content(3)), QByteArray());
  }

  void menuShortcutsComeBeforeTheTextArea_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("code");
    QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier) << "mnuSUMBLO" << 50;
    QTest::newRow("Ctrl+J") << int(Qt::Key_J) << int(Qt::ControlModifier) << "mnuSREBLO" << 36;
    QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << int(Qt::AltModifier)
                                   << "mnuEDITOTMENA" << 14;
    QTest::newRow("Shift+F9") << int(Qt::Key_F9) << int(Qt::ShiftModifier) << "mnuGRA" << 92;
  }

  void menuShortcutsComeBeforeTheTextArea() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);
    QFETCH(int, code);
    type("ab");
    press(Qt::Key_Left);
    QSignalSpy triggered(window_->Action(item.toStdString()), &QAction::triggered);
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The action fires exactly once: through the shortcut, not also through the key event in the
    // text area.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(editor().LastInput().code, code);
    // The stroke did not also reach the text as Enter (Ctrl+M) or a character.
    QCOMPARE(editor().Lines.LastLine, 1);
  }

  void altBackspaceRestoresTheLine() {
    type("first");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    press(Qt::Key_Up);
    press(Qt::Key_End);
    type("XYZ");
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("firstXYZ"));
    // After Enter and Up, the line's earlier content "first" comes back and the typed XYZ is
    // discarded.
    press(Qt::Key_Backspace, Qt::AltModifier);
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("first"));
  }

  void keyboardChoiceShowsInTheStatusBar() {
    press(Qt::Key_F9, Qt::ControlModifier);
    // Each choice shows in the label with a leading space.
    QCOMPARE(label("lblLANG"), QString(" RUS"));
    press(Qt::Key_F9, Qt::ShiftModifier);
    QCOMPARE(label("lblLANG"), QString(" GRA"));
    press(Qt::Key_F9);
    QCOMPARE(label("lblLANG"), QString(" LAT"));
  }

  void scrollBarsFollowTheEditor() {
    QScrollBar* v = window_->verticalBar();
    QScrollBar* h = window_->horizontalBar();
    QCOMPARE(v->minimum(), 0);
    // The vertical range runs from 0 to MaxLines, which is 8192.
    QCOMPARE(v->maximum(), editor().settings.MaxLines);
    QCOMPARE(v->maximum(), 8192);
    // The page step is one less than the visible rows, so paging keeps one line in view.
    QCOMPARE(v->pageStep(), editor().state.Rows - 1);
    QCOMPARE(v->singleStep(), 1);
    QCOMPARE(h->maximum(), 1024);
    QCOMPARE(h->pageStep(), editor().state.Cols - 1);
    QCOMPARE(v->value(), 0);
    // The user moves the bar: the window follows.
    v->setValue(40);
    QCOMPARE(editor().state.TopOffset, 40);
    h->setValue(7);
    QCOMPARE(editor().state.ColOffset, 7);
    // The editor moves the window: the bar follows.
    press(Qt::Key_PageDown);
    QCOMPARE(v->value(), editor().state.TopOffset);
    QVERIFY(editor().state.TopOffset > 40);
  }

  void wheelMovesTheVerticalBar() {
    QScrollBar* v = window_->verticalBar();
    const QPoint centre = area()->rect().center();
    // An angle delta of -120 is one notch of the wheel towards the user, which scrolls down.
    QWheelEvent down(centre, area()->mapToGlobal(centre), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area(), &down);
    const int steps = QApplication::wheelScrollLines();
    // One notch moves both the bar and the top offset by the application's wheel lines setting.
    QCOMPARE(v->value(), steps);
    QCOMPARE(editor().state.TopOffset, steps);
    QWheelEvent up(centre, area()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area(), &up);
    // The opposite notch returns both to 0.
    QCOMPARE(v->value(), 0);
    QCOMPARE(editor().state.TopOffset, 0);
  }

  void textAreaPaintsCellsAndJoinsBoxLines() {
    // ╔═╦═╗ over ║x║y║ over ╚═╩═╝ (Dos866), and a letter.
    editor().Lines.WriteLine(1, "\xC9\xCD\xCB\xCD\xBB");
    editor().Lines.WriteLine(2, "\xBA" "x" "\xBA" "y" "\xBA");
    editor().Lines.WriteLine(3, "\xC8\xCD\xCA\xCD\xBC");
    editor().Lines.WriteLine(4, "\x8F\xE0\xA8");  // При
    editor().Lines.LastLine = 4;
    editor().RedrawText();
    // The cursor mark is hidden so it cannot add ink to the cells checked below.
    editor().HideCursorMark();
    const QImage image = area()->grab().toImage();
    const int cw = int(editor().state.CharWidth), ch = int(editor().state.CharHeight);
    // Only pure black counts as ink, so grey anti-aliased pixels are ignored.
    const QRgb ink = QColor(Qt::black).rgb();
    auto isInk = [&](int x, int y) { return image.pixel(x, y) == ink; };

    // Two horizontal lines cross the middle of the ═ cell (row 1, column 2).
    QList<int> lineRows;
    // The centre column of the second cell (index 1) of row 1, where the double horizontal line
    // crosses.
    const int midX = cw + cw / 2;
    for (int y = 0; y < ch; ++y)
      if (isInk(midX, y) && (y == 0 || !isInk(midX, y - 1))) lineRows << y;
    QCOMPARE(lineRows.size(), 2);
    // The top one runs unbroken from the centre of ╔ to the centre of ╗.
    for (int x = cw / 2 + 1; x < 4 * cw + cw / 2; ++x)
      QVERIFY2(isInk(x, lineRows[0]), qPrintable(QString("gap at x=%1").arg(x)));
    // Two vertical lines cross the ║ of row 2, column 1, and the outer one runs unbroken
    // from the middle of ╔ through ║ to the middle of ╚.
    QList<int> lineCols;
    // The centre row of row 2 (y from ch to 2ch), where the double vertical line of the first cell
    // is crossed.
    const int midY = ch + ch / 2;
    for (int x = 0; x < cw; ++x)
      if (isInk(x, midY) && (x == 0 || !isInk(x - 1, midY))) lineCols << x;
    QCOMPARE(lineCols.size(), 2);
    // The outer stroke must run from just below the centre of row 1 to the centre of row 3.
    for (int y = ch / 2 + 1; y < 2 * ch + ch / 2; ++y)
      QVERIFY2(isInk(lineCols[0], y), qPrintable(QString("gap at y=%1").arg(y)));
    // The inner corner of ╔ is open: nothing at the very centre of the cell.
    QVERIFY(!isInk(cw / 2, ch / 2));
    // The letters of row 4 are drawn by the font: some ink in each cell.
    for (int c = 0; c < 3; ++c) {
      bool inked = false;
      // Row 4 spans y from 3*ch to 4*ch. The search stops at the first inked pixel of each cell.
      for (int y = 3 * ch; y < 4 * ch && !inked; ++y)
        for (int x = c * cw; x < (c + 1) * cw && !inked; ++x) inked = isInk(x, y);
      QVERIFY2(inked, qPrintable(QString("cell %1 of row 4 is blank").arg(c + 1)));
    }
    // A blank cell stays background.
    for (int y = 5 * ch; y < 6 * ch; ++y)
      for (int x = 0; x < cw; ++x) QVERIFY(!isInk(x, y));
  }

  void everyCodeHasAVisibleGlyph() {
    // All 256 codes, 32 to a row; only the space-like codes may stay blank.
    for (int row = 0; row < 8; ++row) {
      std::string line;
      // Line row+1 holds the codes row*32 to row*32+31, so code c is drawn at column c%32 of row
      // c/32. Code 0 enters the std::string as an ordinary byte.
      for (int c = 0; c < 32; ++c) line += static_cast<char>(row * 32 + c);
      editor().Lines.WriteLine(row + 1, line);
    }
    editor().Lines.LastLine = 8;
    editor().RedrawText();
    editor().HideCursorMark();
    const QImage image = area()->grab().toImage();
    const int cw = int(editor().state.CharWidth), ch = int(editor().state.CharHeight);
    const QRgb background = QColor(Qt::white).rgb();
    const std::set<int> blanks = {0, 32, 255};
    QStringList faults;
    for (int code = 0; code < 256; ++code) {
      const int x0 = (code % 32) * cw, y0 = (code / 32) * ch;
      int ink = 0;
      for (int y = y0; y < y0 + ch; ++y)
        for (int x = x0; x < x0 + cw; ++x) ink += image.pixel(x, y) != background;
      if (blanks.count(code)) {
        if (ink != 0) faults << QString("%1 should be blank").arg(code);
        continue;
      }
      if (ink == 0) {
        faults << QString("%1 is blank").arg(code);
        continue;
      }
      // A glyph the font lacks shows as a hollow box: two inked pixels in every inner row.
      // The box-drawing codes legitimately look like that, so only the others are checked.
      if (code >= 176 && code <= 223) continue;
      bool hollowBox = true;
      // Three pixel rows are skipped at the top and bottom of the cell. A glyph is a hollow box
      // only if every remaining row has exactly two inked pixels, the box's two sides.
      for (int y = y0 + 3; y < y0 + ch - 3 && hollowBox; ++y) {
        int rowInk = 0;
        for (int x = x0; x < x0 + cw; ++x) rowInk += image.pixel(x, y) != background;
        if (rowInk != 2) hollowBox = false;
      }
      if (hollowBox) faults << QString("%1 is an empty box").arg(code);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
  }

  void cursorMarkIsPaintedInItsColour() {
    auto& mark = editor().screen.Cursor;
    // The mark is placed in pixels on the cell of column 3, row 4, one cell in size. grab()
    // repaints, so no redraw call is needed.
    mark.Left = 2 * editor().state.CharWidth;
    mark.Top = 3 * editor().state.CharHeight;
    mark.Width = editor().state.CharWidth;
    mark.Height = editor().state.CharHeight;
    // 0x0000FF is read back as QColor(0, 0, 255).
    mark.Color = 0x0000FF;
    mark.Visible = true;
    QImage image = area()->grab().toImage();
    const QPoint inside(int(mark.Left + mark.Width / 2), int(mark.Top + mark.Height / 2));
    QCOMPARE(QColor(image.pixel(inside)), QColor(0, 0, 255));
    mark.Visible = false;
    image = area()->grab().toImage();
    // Once hidden, the same pixel shows the white background again.
    QCOMPARE(QColor(image.pixel(inside)), QColor(Qt::white));
  }

  void everyBoxCharacterOfDos866IsDrawnBySelf() {
    // Bytes 176..223 hold the shades, lines and blocks; 254 the small square.
    for (int b = 176; b <= 223; ++b) {
      const char32_t cp = kaldor::DosToCodePoint(static_cast<unsigned char>(b));
      QVERIFY2(kaldor::app::IsDrawnCharacter(cp), qPrintable(QString::number(b)));
    }
    QVERIFY(kaldor::app::IsDrawnCharacter(kaldor::DosToCodePoint(254)));
    QVERIFY(!kaldor::app::IsDrawnCharacter(U'A'));
  }

  void messageBoxAsksAndAnswers() {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    dialogs_->answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      // The standard buttons are kept as an int of flags, so the exact set can be compared.
      buttons = int(box->standardButtons());
      box->button(QMessageBox::No)->click();
    };
    const auto answer = editor().ui().MessageBox(
        "Записать изменения?", kaldor::MsgIcon::Question, kaldor::MsgButtons::YesNoCancel);
    // Clicking No makes MessageBox return MsgAnswer::No.
    QCOMPARE(int(answer), int(kaldor::MsgAnswer::No));
    QCOMPARE(title, QString("KALDOR"));
    QCOMPARE(text, QString::fromUtf8("Записать изменения?"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));

    dialogs_->answer = [&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      icon = box->icon();
      buttons = int(box->standardButtons());
      box->button(QMessageBox::Ok)->click();
    };
    QCOMPARE(int(editor().ui().MessageBox("x", kaldor::MsgIcon::Error, kaldor::MsgButtons::Ok)),
             int(kaldor::MsgAnswer::Ok));
    // MsgIcon::Error becomes QMessageBox::Critical.
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, int(QMessageBox::Ok));
  }

  void inputBoxGivesTheTextOrNothing() {
    QString title, prompt;
    dialogs_->answer = [&](QWidget* modal) {
      auto* dialog = qobject_cast<QInputDialog*>(modal);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      prompt = dialog->labelText();
      dialog->setTextValue(dialog->textValue() + QString::fromUtf8("ок"));
      dialog->accept();
    };
    // As used here, the first argument is the prompt, an empty second gives the title KALDOR, and
    // the third is the starting text. Accepting returns the edited text: "12" with "ок" appended.
    QCOMPARE(QString::fromStdString(editor().ui().InputBox("Номер строки", "", "12")),
             QString::fromUtf8("12ок"));
    QCOMPARE(title, QString("KALDOR"));
    QCOMPARE(prompt, QString::fromUtf8("Номер строки"));
    dialogs_->answer = [&](QWidget* modal) {
      title = modal->windowTitle();
      qobject_cast<QDialog*>(modal)->reject();
    };
    // A given title replaces KALDOR. Rejecting returns an empty string, not the starting text.
    QCOMPARE(QString::fromStdString(editor().ui().InputBox("p", "Поиск вперед", "abc")),
             QString());
    QCOMPARE(title, QString::fromUtf8("Поиск вперед"));
  }

  void exitAndAltF4CloseAnUnchangedText() {
    press(Qt::Key_F4, Qt::AltModifier);
    // An unchanged text closes without a box. The window is hidden, not destroyed, so show() can
    // bring it back for the menu command.
    QVERIFY(!window_->isVisible());
    QCOMPARE(dialogs_->shown, 0);
    window_->show();
    window_->Action("mnuEXIT")->trigger();
    QVERIFY(!window_->isVisible());
  }

  void closingAChangedTextAsksAndCancelKeepsIt() {
    type("changed");
    QVERIFY(editor().state.Modified);
    dialogs_->answer = [](QWidget* modal) {
      qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Cancel)->click();
    };
    window_->close();
    // A changed text asks exactly once. Cancel aborts the close, so the window stays visible and
    // the text stays intact.
    QCOMPARE(dialogs_->shown, 1);
    QVERIFY(window_->isVisible());
    QCOMPARE(Bytes(editor().Lines.Content(1)), QByteArray("changed"));
  }
};

// Key translation without events: the virtual key of keys whose Qt key depends on the layout.
class KeyTranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void virtualKeys_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    // 0 means no X11 key code.
    QTest::addColumn<int>("x11Code");
    QTest::addColumn<int>("virtualKey");
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0 << 123;
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 0 << 9;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << 0 << 0 << 45;
    // As the row names show, a shifted digit symbol maps to its digit key, whose virtual key is
    // the digit's ASCII code: '2' is 50, '0' is 48.
    QTest::newRow("'@' is the 2 key") << int(Qt::Key_At) << int(Qt::ShiftModifier) << 0 << 50;
    QTest::newRow("')' is the 0 key") << int(Qt::Key_ParenRight) << int(Qt::ShiftModifier) << 0
                                      << 48;
    QTest::newRow("'\"' (X11 code 11) is the 2 key")
        << int(Qt::Key_QuoteDbl) << int(Qt::ShiftModifier) << 11 << 50;
    QTest::newRow("Й by X11 code 24 is Q") << 0x0419 << 0 << 24 << int('Q');
    // A Cyrillic letter maps to the key it sits on even without an X11 code.
    QTest::newRow("Й without a code is Q") << 0x0419 << 0 << 0 << int('Q');
    QTest::newRow("Ж is the ; key") << 0x0416 << 0 << 0 << 186;
    QTest::newRow("Ь is M") << 0x042C << 0 << 0 << int('M');
    QTest::newRow("Ё is the ` key") << 0x0401 << 0 << 0 << 192;
    // A Latin Qt key takes precedence over X11 code 38.
    QTest::newRow("Latin letter wins over the code") << int(Qt::Key_Z) << 0 << 38 << int('Z');
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 0 << 101;
    QTest::newRow("slash") << int(Qt::Key_Slash) << 0 << 0 << 191;
    QTest::newRow("question") << int(Qt::Key_Question) << int(Qt::ShiftModifier) << 0 << 191;
    // A key with no mapping gives 0.
    QTest::newRow("unknown") << int(Qt::Key_Meta) << 0 << 0 << 0;
  }

  void virtualKeys() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(int, x11Code);
    QFETCH(int, virtualKey);
    // Only the fields a row sets are filled; the rest keep their defaults.
    kaldor::app::KeyEventInput input;
    input.qtKey = qtKey;
    input.modifiers = Qt::KeyboardModifiers(modifiers);
    input.x11KeyCode = quint32(x11Code);
    QCOMPARE(kaldor::app::VirtualKeyFor(input), virtualKey);
  }

  void characters_data() {
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // value_or(-1) turns "no character" into -1, so every row compares an int.
    QTest::addColumn<int>("character");  // -1: none
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << int('a');
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << 1;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "\x1a" << 26;
    // Alt and Ctrl+digit strokes produce no character even though Qt supplies text.
    QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier) << "a" << -1;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1" << -1;
    // Ctrl+Backspace, Ctrl+Enter and Shift+Tab produce a character from an empty text.
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << ""
                                    << 127;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "" << 10;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << 9;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "\x1b" << 27;
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "" << -1;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << "" << -1;
    // Delete produces no character even with 0x7f as its text.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "\x7f" << -1;
    // Cyrillic text becomes one single-byte character: я gives 255.
    QTest::newRow("я") << 0x042F << 0 << QString::fromUtf8("я") << 255;
    QTest::newRow("Ё") << 0x0401 << int(Qt::ShiftModifier) << QString::fromUtf8("Ё") << 168;
    // Ctrl+Alt together with text, as AltGr delivers it, still types the text.
    QTest::newRow("AltGr (Ctrl+Alt) text") << int(Qt::Key_E)
                                           << int(Qt::ControlModifier | Qt::AltModifier)
                                           << QString::fromUtf8("е") << 229;
    QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << "7" << int('7');
  }

  void characters() {
    QFETCH(int, qtKey);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, character);
    kaldor::app::KeyEventInput input;
    input.qtKey = qtKey;
    input.modifiers = Qt::KeyboardModifiers(modifiers);
    input.text = text;
    const auto translated = kaldor::app::Translate(input);
    QCOMPARE(translated.character.value_or(-1), character);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // qExec returns the number of failed tests, so OR-ing gives a non-zero exit status if either
  // class had a failure.
  int status = 0;
  {
    // Each test object lives in its own scope, so it is destroyed before the next class runs.
    MainWindowTest test;
    status |= QTest::qExec(&test, argc, argv);
  }
  {
    KeyTranslationTest test;
    status |= QTest::qExec(&test, argc, argv);
  }
  return status;
}

#include "main_window_test.moc"
