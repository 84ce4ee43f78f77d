// Search, replace, go to line and the line settings in the real window: the keys reach the
// commands, the input boxes carry the right title, prompt and default, the replace question
// is a Yes/No/Cancel box, and the menu item of go back is enabled by the first jump.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/text_area.h"
#include "core/editor.h"

using kaldor::app::MainWindow;

namespace {

// One record per dialog seen: the input label or message text, and the proposed value, which stays
// empty for message boxes.
struct Shown {
  QString title, label, value;
};

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Collects the region of the paint events a widget receives.
class PaintRecorder : public QObject {
 public:
  // Grows with every paint event's region until reset by the test.
  QRegion painted;

 protected:
  // Returns false so the paint still reaches the text area; the filter only watches.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

// Answers the modal dialogs as they come, one queued answer each: an input box gets its text
// (accepted) or is rejected when the text is empty; a message box gets its button.
class Answerer : public QObject {
 public:
  // A modal dialog blocks the call that opened it, so the answers come from a 20 ms timer that
  // keeps firing inside the dialog's own event loop. Each tick handles the active modal widget if
  // there is one. Dialogs of other kinds are rejected.
  Answerer() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        shown.push_back({input->windowTitle(), input->labelText(), input->textValue()});
        // An empty queue gives an empty text, so a box with nothing queued is rejected rather than
        // accepted.
        QString text = texts.empty() ? QString() : texts.front();
        if (!texts.empty()) texts.pop_front();
        if (text.isEmpty()) {
          input->reject();
        } else {
          input->setTextValue(text);
          input->accept();
        }
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown.push_back({box->windowTitle(), box->text(), {}});
        // onBox runs before the button is clicked, so it sees the window as it is while the box is
        // shown.
        if (onBox) onBox(box);
        // With no button queued the answer is Cancel; a box without the queued button is closed
        // instead.
        QMessageBox::StandardButton b = buttons.empty() ? QMessageBox::Cancel : buttons.front();
        if (!buttons.empty()) buttons.pop_front();
        if (box->button(b)) {
          box->button(b)->click();
        } else {
          box->close();
        }
      } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      }
    });
    timer_.start();
  }
  std::deque<QString> texts;
  std::deque<QMessageBox::StandardButton> buttons;
  // Never cleared within a test, so indices keep counting across the test's later dialogs.
  std::vector<Shown> shown;
  std::function<void(QMessageBox*)> onBox;

 private:
  QTimer timer_;
};

}  // namespace

class SearchWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<Answerer> answers_;

  // Both members are rebuilt in init, so each test starts with a new window and an empty answer
  // queue.
  kaldor::Editor& editor() { return window_->editor(); }
  void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Sends the key straight to the text area instead of relying on focus.
    QTest::sendKeyEvent(QTest::Click, window_->textArea(), k, QString(), mods);
  }
  // Finds the child by its object name, as given.
  QString label(const char* name) { return window_->findChild<QLabel*>(name)->text(); }
  // A row of the text area as the screen shows it, without the spaces at its end.
  QString Row(int row) {
    // The trailing spaces are removed, so "a a" compares equal to the screen row however wide it
    // is drawn.
    return QString::fromStdString(editor().screen.RowText(row)).remove(QRegularExpression(" +$"));
  }
  void setText(std::initializer_list<const char*> lines) {
    int n = 0;
    for (const char* line : lines) editor().Lines.WriteLine(++n, line);
  }

 private slots:
  void init() {
    // The answerer is made before the window so its timer already runs when the first dialog
    // opens.
    answers_ = std::make_unique<Answerer>();
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // The keys in the tests are sent only after the window is active and the text area has focus.
    QTRY_VERIFY(window_->textArea()->hasFocus());
  }
  void cleanup() {
    window_.reset();
    answers_.reset();
  }

  void searchKeysAskAndFind() {
    setText({"one two", "two"});
    answers_->texts = {"two"};
    press(Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(answers_->shown.size(), size_t(1));
    QCOMPARE(answers_->shown[0].title, QString::fromUtf8("Поиск вперед"));
    QCOMPARE(answers_->shown[0].label, QString::fromUtf8("Введите строку для поиска"));
    QCOMPARE(answers_->shown[0].value, QString());
    QCOMPARE(label("lblSTRO"), QString("1"));
    QCOMPARE(label("lblSTOL"), QString("5"));
    press(Qt::Key_F7);
    QCOMPARE(label("lblSTRO"), QString("2"));
    QCOMPARE(label("lblSTOL"), QString("1"));
    // Search up proposes the last text.
    answers_->texts = {"one"};
    press(Qt::Key_F7, Qt::ControlModifier);
    QCOMPARE(answers_->shown.back().title, QString::fromUtf8("Поиск назад"));
    QCOMPARE(answers_->shown.back().value, QString("two"));
    QCOMPARE(label("lblSTRO"), QString("1"));
    QCOMPARE(label("lblSTOL"), QString("1"));
    // Nothing further up: an information box.
    answers_->buttons = {QMessageBox::Ok};
    press(Qt::Key_F7);
    QCOMPARE(answers_->shown.back().label, QString::fromUtf8("Строка не найдена"));
  }

  // "one two two": the first "two" is at column 5 and is replaced (Yes), giving "one 2 two"; the
  // next "two" is then at column 7 and is skipped (No). That makes five dialogs: old text, new
  // text, two questions and the report of 1 replace.
  void replaceWithQueryAsksAtTheOccurrence() {
    setText({"one two two"});
    answers_->texts = {"two", "2"};
    answers_->buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok};
    QStringList cursorAtQuestion;
    answers_->onBox = [&](QMessageBox* box) {
      if (box->text() == QString::fromUtf8("Заменить?")) {
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        cursorAtQuestion << label("lblSTOL");
      }
    };
    press(Qt::Key_F8);
    QCOMPARE(answers_->shown.size(), size_t(5));
    QCOMPARE(answers_->shown[0].title, QString::fromUtf8("Замена строки"));
    QCOMPARE(answers_->shown[0].label, QString::fromUtf8("Введите старую строку"));
    QCOMPARE(answers_->shown[1].label, QString::fromUtf8("Введите новую строку"));
    // The first replace proposes the old text as the new one.
    QCOMPARE(answers_->shown[1].value, QString("two"));
    QCOMPARE(cursorAtQuestion, QStringList({"5", "7"}));
    QCOMPARE(answers_->shown[4].label, QString::fromUtf8("Заменено 1 раз"));
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("one 2 two"));
    QVERIFY(window_->windowTitle().contains("*"));
  }

  void replaceAllFromTheMenu() {
    setText({"a a", "a"});
    answers_->texts = {"a", "b"};
    answers_->buttons = {QMessageBox::Ok};
    window_->findChild<QAction*>("mnuZAMENA")->trigger();
    QCOMPARE(answers_->shown.back().label, QString::fromUtf8("Заменено 3 раз"));
    QCOMPARE(QByteArray::fromStdString(editor().Lines.Content(1)), QByteArray("b b"));
  }

  // The box with the count of a replace shows over the replaced text: the text area has drawn
  // it (and the title has its "*") before the box appears. With and without the questions.
  void replaceReportShowsOverTheReplacedText_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("answers");  // the buttons for the questions, then Ok
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("replace all") << "mnuZAMENA" << QStringList{"Ok"} << U("Заменено 3 раз")
                                 << QStringList{"b b", "b"};
    QTest::newRow("with questions") << "mnuZAPROS" << QStringList{"Yes", "No", "Yes", "Ok"}
                                    << U("Заменено 2 раз") << QStringList{"b a", "b"};
    QTest::newRow("nothing found") << "mnuZAMENA" << QStringList{"Ok"} << U("Строка не найдена")
                                   << QStringList{"a a", "a"};
  }

  void replaceReportShowsOverTheReplacedText() {
    QFETCH(QString, menu);
    QFETCH(QStringList, answers);
    QFETCH(QString, report);
    QFETCH(QStringList, rows);
    setText({"a a", "a"});
    editor().RedrawText();
    QCOMPARE(Row(1), QString("a a"));
    // The not-found case searches for "z", which the text does not contain.
    answers_->texts = {report == U("Строка не найдена") ? "z" : "a", "b"};
    for (const QString& answer : answers)
      answers_->buttons.push_back(answer == "Yes" ? QMessageBox::Yes : answer == "No" ? QMessageBox::No : QMessageBox::Ok);
    PaintRecorder painted;
    QStringList rowsAtReport;
    QRegion paintedAtReport;
    QString titleAtReport;
    answers_->onBox = [&](QMessageBox* box) {
      if (box->text() != report) {
        painted.painted = QRegion();  // only what is painted after the last question counts
        return;
      }
      rowsAtReport << Row(1) << Row(2);
      paintedAtReport = painted.painted;
      titleAtReport = window_->windowTitle();
    };
    // Installed after the first redraw, so only paints caused by the replace are collected.
    window_->textArea()->installEventFilter(&painted);
    QAction* action = window_->findChild<QAction*>(menu);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(answers_->shown.back().label, report);
    QCOMPARE(rowsAtReport, rows);
    // Nothing was replaced, so there is no repaint to check.
    if (report == U("Строка не найдена")) return;
    // Rows 1 and 2 are taken to sit at the top of the text area, one character height each; the
    // region painted before the report must cover both.
    const int rowHeight = int(editor().state.CharHeight);
    QVERIFY2(paintedAtReport.contains(QRect(0, 0, window_->textArea()->width(), 2 * rowHeight)),
             "the replaced rows were not painted before the report");
    QVERIFY2(titleAtReport.contains('*'), qPrintable(titleAtReport));
  }

  void goToLineEnablesGoBack() {
    setText({"1", "2", "3", "4"});
    QAction* back = window_->findChild<QAction*>("mnuVOZVRAT");
    QVERIFY(back);
    QVERIFY(!back->isEnabled());
    answers_->texts = {"3"};
    press(Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(answers_->shown[0].title, QString::fromUtf8("Переход по номеру строки"));
    QCOMPARE(answers_->shown[0].label, QString::fromUtf8("Введите номер строки"));
    QCOMPARE(label("lblSTRO"), QString("3"));
    QVERIFY(back->isEnabled());
    press(Qt::Key_Down);
    back->trigger();
    QCOMPARE(label("lblSTRO"), QString("1"));
    press(Qt::Key_Down);
    // After another Down, the test expects lblSTRO to read 1 again after Ctrl+Shift+F8.
    press(Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(label("lblSTRO"), QString("1"));
  }

  void lineLengthAndTabStepProposeTheCurrentValues() {
    answers_->texts = {"60"};
    answers_->buttons = {QMessageBox::Ok};
    // The box proposes " 75" with a leading space; answering 60 brings a warning box, answered Ok,
    // which is record 1, so the tab step box that follows is record 2.
    press(Qt::Key_F11);
    QCOMPARE(answers_->shown[0].title, QString::fromUtf8("Допустимая длина строки"));
    QCOMPARE(answers_->shown[0].value, QString(" 75"));
    QCOMPARE(answers_->shown[1].label, QString::fromUtf8("Новая строка меньше, требуется форматирование!"));
    QCOMPARE(label("lblDLIN"), QString::fromUtf8("Длина=60"));
    answers_->texts = {"8"};
    press(Qt::Key_F12);
    QCOMPARE(answers_->shown[2].title, QString::fromUtf8("Шаг табуляции"));
    QCOMPARE(answers_->shown[2].value, QString(" 5"));
    QCOMPARE(label("lblTAB"), QString::fromUtf8("Таб=8"));
  }
};

int main(int argc, char** argv) {
  // The QApplication is created before the test object, since the tests build real widgets.
  QApplication app(argc, argv);
  SearchWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "search_window_test.moc"
