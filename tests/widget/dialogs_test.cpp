// The secondary windows driven with real key and mouse events: the file selection dialog
// frmLOSA, the read/save options dialog frmDIALOG, the group chooser lstFIX and the password
// prompt of the status frame, and one save from F2 to the file on disk.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <deque>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/main_window.h"
#include "app/text_area.h"
#include "commands/session.h"
#include "core/editor.h"

using kaldor::app::MainWindow;

namespace {

// Builds a QString from a UTF-8 literal, so the Cyrillic captions, prompts and file names compared
// below are read as UTF-8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs the user's part of a test while the code under test waits in its own loop (a modal
// dialog, the group chooser, the password prompt): each step waits until its condition holds,
// then acts once. A window still waiting when no step is left is closed, and counted, so a test
// can never hang on it.
class Steps : public QObject {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  // The timer starts polling at once, every 10 ms. Steps queued before the code under test opens
  // its window are therefore picked up as soon as that code's own modal loop processes events.
  Steps() {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &Steps::Tick);
    timer_.start();
  }

  // Steps run strictly in queue order: a step's condition is not looked at until every earlier
  // step has acted. Two WhenModal calls for the same window therefore answer its first and its
  // second phase, for example before and after a message box.
  void When(Condition condition, Action action) { queue_.push_back({condition, action}); }
  // The next step acts on the modal window with this object name (or, for a message or input
  // box, of this class).
  void WhenModal(const QString& name, Action action) {
    // The name is captured by value because the condition is polled long after this call returns.
    When([name] { return ModalNamed(name) != nullptr; }, action);
  }
  // Gives the active modal widget only if it is visible and matches the name; anything else gives
  // null. Message and input boxes are matched by class, since the name passed for them is a class
  // name. While another modal window sits on top, a condition polling this stays false.
  static QWidget* ModalNamed(const QString& name) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return nullptr;
    if (modal->objectName() == name) return modal;
    if (name == "QMessageBox" && qobject_cast<QMessageBox*>(modal)) return modal;
    if (name == "QInputDialog" && qobject_cast<QInputDialog*>(modal)) return modal;
    return nullptr;
  }

  // cleanup checks this, so a test whose queued steps never got to act fails instead of passing
  // silently.
  bool Done() const { return queue_.empty() && !acting_; }
  // Counts dialogs that Tick had to reject because no step answered them. cleanup requires this to
  // be zero.
  int strays = 0;
  // Ends a wait that no step answers (the group chooser, the password prompt).
  Action rescue;

 private:
  struct Step {
    Condition condition;
    Action action;
  };

  // Runs every 10 ms. With an empty queue it counts idle ticks; after 100 of them (about one
  // second) it rejects a waiting modal dialog or calls rescue. It then resets the count, so a
  // stuck window is pushed again about once a second.
  void Tick() {
    if (acting_) return;
    if (queue_.empty()) {
      if (++idle_ < 100) return;
      idle_ = 0;
      // Only a QDialog can be rejected here. The group chooser and the password prompt are not
      // modal dialogs, so rescue ends them instead.
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++strays;
        dialog->reject();
      } else if (rescue) {
        rescue();
      }
      return;
    }
    // A non-empty queue resets the idle count. The one-second grace therefore starts only after
    // the last step has been taken.
    idle_ = 0;
    // The front step blocks the ones behind it until its condition holds; there is no timeout per
    // step.
    if (!queue_.front().condition()) return;
    // The action is copied before pop_front destroys the step that holds it.
    Action action = queue_.front().action;
    queue_.pop_front();
    // Set before the deferred call, so ticks that arrive before the action runs do not start the
    // next step.
    acting_ = true;
    // Act from the event loop, not from inside this tick: the action may open a modal box.
    QTimer::singleShot(0, this, [this, action] {
      // Cleared before the action runs, not after. If the action opens a nested modal box, its
      // event loop keeps delivering ticks, and the next step can answer that box while this action
      // is still on the stack.
      acting_ = false;
      action();
    });
  }

  // Owned by the object, so the timer stops when the test's unique_ptr resets Steps.
  QTimer timer_;
  // A deque of pending steps: pushed at the back by When, taken from the front by Tick.
  std::deque<Step> queue_;
  bool acting_ = false;
  // The number of consecutive ticks with an empty queue; only Tick reads and resets it.
  int idle_ = 0;
};

// Warns and returns null instead of failing, because QVERIFY only works in functions returning
// void. A null parent, as ModalNamed gives when nothing matches, also yields null.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent ? parent->findChild<T*>(name) : nullptr;
  if (!child) qWarning("missing control %s", name);
  return child;
}

// The text must match exactly one item. The click goes to the viewport at the item's centre,
// because list items are painted and hit-tested in the viewport, not in the list widget itself. A
// failed QVERIFY2 here records the failure but returns only from this helper.
void ClickItem(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(found.size() == 1, qPrintable("no item " + text));
  const QRect rect = list->visualItemRect(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// A null list gives an empty list, so a missing control shows up as a failed comparison rather
// than a crash here.
QStringList Items(QListWidget* list) {
  QStringList texts;
  for (int i = 0; list && i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Types text key by key; letters outside ASCII arrive as a Russian keyboard sends them.
void TypeText(QWidget* widget, const QString& text) {
  // Characters are sent one key event at a time. Handlers that react per key, such as the built-in
  // keyboard or the four-character password limit, therefore see each one.
  for (const QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      // The key code is the upper-case letter's code point and the event text is the letter
      // itself. For 'п' the key is 0x041F ('П') and the text is "п".
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                          Qt::NoModifier);
    }
  }
}

// Select all, then Delete, empties the box first, so the typed text replaces the old name. An
// empty text leaves the box empty, which the empty-name test relies on.
void ReplaceText(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  TypeText(box, text);
}

// Normalises a path so that the comparison ignores separator kind and trailing slashes. For
// example, "/tmp/x/" and "/tmp/x" both become "/tmp/x" on Unix.
QString Native(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

}  // namespace

// init rebuilds the temporary folder, the Steps runner and the main window for every test
// function, and cleanup tears them down. No state carries over from one test to the next except
// what the application keeps itself.
class DialogsTest : public QObject {
  Q_OBJECT

 private:
  // The main window whose editor and UI services open every dialog under test.
  std::unique_ptr<MainWindow> window_;
  // A fresh folder per test, holding the files that init writes.
  std::unique_ptr<QTemporaryDir> dir_;
  // The scripted user for the current test; created in init before the window.
  std::unique_ptr<Steps> steps_;

  kaldor::Editor& editor() { return window_->editor(); }
  kaldor::UiServices& ui() { return editor().ui(); }
  // cleanPath drops any trailing separator. This matches the form in which QFileSystemModel
  // reports the tree's current folder.
  QString folder() const { return QDir::cleanPath(dir_->path()); }

  // Writes a small file relative to the temporary folder; the default content "x" is enough for
  // the file lists. QVERIFY fails the test but returns only from this helper.
  void writeFile(const QString& relative, const QByteArray& content = "x") {
    QFile file(dir_->filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // A read request that starts in the temporary folder, proposes "a.txt" and filters on *.txt. Of
  // the files init writes, only a.txt and b.txt pass: c.doc fails the filter and .hidden.txt is
  // hidden.
  kaldor::FileDialogRequest request(int language = 0) {
    kaldor::FileDialogRequest r;
    r.DialogTitle = "Читать файл";
    // The start folder ends with a separator, as the caller passes it.
    r.DialogStartFolder = QDir::toNativeSeparators(folder() + "/").toStdString();
    // The first two characters of the start folder. On Unix, for "/tmp/abc/" that is "/t".
    r.DialogDrive = r.DialogStartFolder.substr(0, 2);
    r.DialogFileName = "a.txt";
    r.FilterPatterns = {"*.txt"};
    r.FilterNames = {"Текстовые файлы (.txt)"};
    r.InterfaceLanguage = language;
    return r;
  }

  // The message box shown by the file dialog: its text is kept, OK closes it.
  void answerMessage(QString* text, QMessageBox::Icon* icon = nullptr) {
    // The step copies the box's text and icon out through pointers, so the caller reads them after
    // ShowFileDialog returns. Return presses the box's default button.
    steps_->WhenModal("QMessageBox", [text, icon] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      *text = box->text();
      if (icon) *icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
  }

 private slots:
  // Writes two .txt files, one .doc, a hidden .txt and a subfolder holding one .txt. The expected
  // file lists in every test below follow from these.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeFile("a.txt");
    writeFile("b.txt");
    writeFile("c.doc");
    writeFile(".hidden.txt");
    QVERIFY(QDir(folder()).mkdir("sub"));
    writeFile("sub/inner.txt");
    // The Steps runner exists before the window, so its timer is already ticking when any dialog
    // opens.
    steps_ = std::make_unique<Steps>();
    window_ = std::make_unique<MainWindow>();
    // Starts the editor with no file. The wait makes the window active, so later key events go to
    // it.
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    // Removed by its bytes first: QTemporaryDir cannot remove a file whose name is not UTF-8,
    // and would leave the folder behind.
    std::error_code ignored;
    // Removes the folder by its encoded bytes. The error_code overload never throws, and any
    // failure is ignored.
    std::filesystem::remove_all(QFile::encodeName(dir_->path()).toStdString(), ignored);
    // A stray window or an unanswered step fails the test here, after the test body itself has
    // passed.
    QCOMPARE(steps_->strays, 0);
    QVERIFY(steps_->Done());
    // The window goes first, while the Steps runner and the folder it may refer to still exist.
    window_.reset();
    steps_.reset();
    dir_.reset();
  }

  // --- File selection dialog --------------------------------------------------------------

  void fileDialogOpensInItsStartFolderWithTheName() {
    // Flags start at the opposite of the expected value, so if the step never runs the checks
    // fail.
    QString title, name, tree, drive, pattern;
    QStringList files, filters;
    QSize size;
    bool hiddenEnabled = true, minMax = true, helpEnabled = true;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      title = d->windowTitle();
      size = d->size();
      // True if either the minimize or the maximize hint is set; the dialog must have neither.
      minMax = d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
      name = Child<QLineEdit>(d, "txtFILE")->text();
      files = Items(Child<QListWidget>(d, "filSPIS(0)"));
      auto* typeList = Child<QComboBox>(d, "lstEXT");
      for (int i = 0; i < typeList->count(); ++i) filters << typeList->itemText(i);
      hiddenEnabled = Child<QCheckBox>(d, "chkATR4")->isEnabled();
      helpEnabled = Child<QPushButton>(d, "cmbHELP")->isEnabled();
      auto* folderTree = Child<QTreeView>(d, "dirKAT");
      // The tree's current folder is read through its QFileSystemModel as a path string.
      tree = qobject_cast<QFileSystemModel*>(folderTree->model())->filePath(folderTree->currentIndex());
      drive = Child<QComboBox>(d, "drvDISK")->currentText();
      // Esc cancels, so ShowFileDialog returns without a chosen name.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    kaldor::FileDialogRequest r = request();
    // Blocks in the dialog's modal loop; the queued step acts inside that loop.
    ui().ShowFileDialog(r);
    QCOMPARE(title, U("Читать файл"));
    // The dialog has a fixed size of 416 by 258.
    QCOMPARE(size, QSize(416, 258));
    QVERIFY(!minMax);
    QCOMPARE(name, QString("a.txt"));
    // Only the two visible .txt files. The .doc file, the hidden file and the subfolder are all
    // left out.
    QCOMPARE(files, QStringList({"a.txt", "b.txt"}));
    QCOMPARE(filters, QStringList({U("Текстовые файлы (.txt)")}));
    QVERIFY(!hiddenEnabled);
    QVERIFY(!helpEnabled);
    QCOMPARE(tree, folder());
    // The drive is the mounted volume holding the folder.
    QVERIFY2(folder().startsWith(QDir::fromNativeSeparators(drive)), qPrintable(drive));
    // Cancelling empties the name, even though "a.txt" was proposed.
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString());
  }

  // A start folder that does not exist sends the tree to the home folder instead.
  void fileDialogStartsAtHomeWhenTheFolderIsGone() {
    QString tree;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      auto* folderTree = Child<QTreeView>(d, "dirKAT");
      tree = qobject_cast<QFileSystemModel*>(folderTree->model())->filePath(folderTree->currentIndex());
      QTest::keyClick(d, Qt::Key_Escape);
    });
    kaldor::FileDialogRequest r = request();
    r.DialogStartFolder = (folder() + "/no such folder/").toStdString();
    ui().ShowFileDialog(r);
    QCOMPARE(tree, QDir::cleanPath(QDir::homePath()));
  }

  // Seven captions in the order the test reads them: the two labels, then the hidden-files box and
  // the four buttons.
  void fileDialogCaptionsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Cyrillic") << 0
                              << QStringList{U("Имя файла:"), U("Тип файла:"), U("И скрытые"),
                                             U("Создать папку"), U("Выбрать"), U("Отмена"),
                                             U("Справка")};
    QTest::newRow("Latin") << 1
                           << QStringList{"Ima faila:", "Tip faila:", "I skrytye", "Sozdat` papku",
                                          "Vybrat`", "Otmena", "Spravka"};
  }

  void fileDialogCaptionsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QStringList shown;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      shown << Child<QLabel>(d, "Label1")->text() << Child<QLabel>(d, "Label2")->text();
      for (const char* name : {"chkATR4", "cmbFOLDER", "cmbDA", "cmbNET", "cmbHELP"})
        shown << Child<QAbstractButton>(d, name)->text();
      // Closes the dialog with its Cancel button once the captions are read.
      QTest::mouseClick(Child<QPushButton>(d, "cmbNET"), Qt::LeftButton);
    });
    kaldor::FileDialogRequest r = request(language);
    ui().ShowFileDialog(r);
    QCOMPARE(shown, captions);
  }

  // Two steps for the same dialog. The second is checked only after the message box step has
  // acted, so it finds frmLOSA open again after the complaint.
  void selectWithAnEmptyNameComplainsAndStaysOpen() {
    QString message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stillOpen = false;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      // An empty name followed by Select brings up a critical "Файл не выбран" box.
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), "");
      QTest::mouseClick(Child<QPushButton>(d, "cmbDA"), Qt::LeftButton);
    });
    answerMessage(&message, &icon);
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      stillOpen = d->isVisible();
      // The box is empty after ReplaceText, so typing gives exactly "b.txt". Return on the dialog
      // then selects it.
      TypeText(Child<QLineEdit>(d, "txtFILE"), "b.txt");
      QTest::keyClick(d, Qt::Key_Return);
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(message, U("Файл не выбран"));
    QCOMPARE(icon, QMessageBox::Critical);
    QVERIFY(stillOpen);
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString("b.txt"));
  }

  // A name with a wildcard works as a filter: typing "*.doc" lists only c.doc. Selecting that name
  // is refused with a message, and Esc then cancels.
  void wildcardNameFiltersTheListAndIsRefused() {
    QString message;
    QStringList files;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), "*.doc");
      files = Items(Child<QListWidget>(d, "filSPIS(0)"));
      QTest::keyClick(d, Qt::Key_Return);
    });
    answerMessage(&message);
    steps_->WhenModal("frmLOSA", [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(files, QStringList({"c.doc"}));
    QCOMPARE(message, U("Недопустимое имя файла"));
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString());
  }

  // An unclosed "[" is no wildcard: the list stays as it was, and Qt has nothing to warn of.
  void invalidWildcardLeavesTheList() {
    QStringList before, after;
    static QStringList warnings;
    warnings.clear();
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      before = Items(Child<QListWidget>(d, "filSPIS(0)"));
      // Collects warnings and errors only, and only while the invalid pattern is typed. The
      // previous handler is restored before Esc.
      const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg) warnings << text;
      });
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), "[ab*");
      after = Items(Child<QListWidget>(d, "filSPIS(0)"));
      qInstallMessageHandler(previous);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(before, QStringList({"a.txt", "b.txt"}));
    QCOMPARE(after, before);
    QCOMPARE(warnings, QStringList());
  }

  // Choosing the other picture type changes the name's extension, and Select returns it.
  void choosingATypeChangesTheNamesExtension() {
    QString named, listed;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      Child<QComboBox>(d, "lstEXT")->setCurrentIndex(1);
      named = Child<QLineEdit>(d, "txtFILE")->text();
      QTest::keyClick(d, Qt::Key_Return);
    });
    kaldor::FileDialogRequest r = request();
    r.DialogFileName = "a.pcx";
    r.FilterPatterns = {"*.pcx", "*.png"};
    r.FilterNames = {"PCX (.pcx)", "PNG (.png)"};
    ui().ShowFileDialog(r);
    QCOMPARE(named, QString("a.png"));
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString("a.png"));
  }

  // Clicking a file copies its name into the name box. Select then gives both the name and the
  // folder it was listed from.
  void clickedFileAndSelectGiveFolderAndName() {
    QString name;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      ClickItem(Child<QListWidget>(d, "filSPIS(0)"), "b.txt");
      name = Child<QLineEdit>(d, "txtFILE")->text();
      QTest::mouseClick(Child<QPushButton>(d, "cmbDA"), Qt::LeftButton);
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(name, QString("b.txt"));
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString("b.txt"));
    QCOMPARE(Native(QString::fromStdString(r.DialogFolder)), Native(folder()));
  }

  // A file whose name is not UTF-8 (CP866 "Пр.txt") is listed with its stray bytes shown as
  // U+FFFD, and choosing it gives back its bytes; a proposed name of that kind comes back too.
  void fileWhoseNameIsNotUtf8IsListedAndChosenByItsBytes() {
    // Raw bytes, written to disk through std::ofstream, so the name on disk is exactly these bytes
    // and not a Unicode encoding of them.
    const std::string bytes = "\x8F\xE0.txt";
    const std::string path = QFile::encodeName(folder()).toStdString() + "/" + bytes;
    {
      std::ofstream out(path, std::ios::binary);
      out << "x";
    }
    // Each of the two bytes that are not valid UTF-8 is shown as one U+FFFD.
    const QString shown = QString(QChar(0xFFFD)) + QChar(0xFFFD) + ".txt";
    QStringList files;
    QString name;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      files = Items(Child<QListWidget>(d, "filSPIS(0)"));
      ClickItem(Child<QListWidget>(d, "filSPIS(0)"), shown);
      name = Child<QLineEdit>(d, "txtFILE")->text();
      QTest::mouseClick(Child<QPushButton>(d, "cmbDA"), Qt::LeftButton);
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(files, QStringList({"a.txt", "b.txt", shown}));
    QCOMPARE(name, shown);
    // Choosing the listed item gives back the original bytes, not the displayed replacement
    // characters.
    QCOMPARE(r.DialogFileName, bytes);
    // The folder also comes back in its encoded byte form.
    QCOMPARE(r.DialogFolder, QFile::encodeName(folder()).toStdString());

    // Proposed (as F2 proposes the document's name), shown readably, given back unchanged.
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      name = Child<QLineEdit>(d, "txtFILE")->text();
      QTest::keyClick(d, Qt::Key_Return);
    });
    kaldor::FileDialogRequest proposed = request();
    // A proposed name that is not UTF-8 is shown readably. Left unedited, it is returned byte for
    // byte.
    proposed.DialogFileName = bytes;
    ui().ShowFileDialog(proposed);
    QCOMPARE(name, shown);
    QCOMPARE(proposed.DialogFileName, bytes);

    // A name typed over it is the typed one.
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), "new.txt");
      QTest::keyClick(d, Qt::Key_Return);
    });
    kaldor::FileDialogRequest typed = request();
    typed.DialogFileName = bytes;
    ui().ShowFileDialog(typed);
    // Once the user types over it, the typed name replaces the proposed bytes.
    QCOMPARE(typed.DialogFileName, std::string("new.txt"));
  }

  void hiddenBoxShowsHiddenFiles() {
    QStringList before, after;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      auto* files = Child<QListWidget>(d, "filSPIS(0)");
      before = Items(files);
      // Clicking the hidden-files box adds .hidden.txt to the list, where it sorts before the
      // letters.
      QTest::mouseClick(Child<QCheckBox>(d, "chkATR4"), Qt::LeftButton);
      after = Items(files);
      QTest::keyClick(d, Qt::Key_Escape);
    });
    kaldor::FileDialogRequest r = request();
    // The request's AttributeMask is set to 2 for this test.
    r.AttributeMask = 2;
    ui().ShowFileDialog(r);
    QCOMPARE(before, QStringList({"a.txt", "b.txt"}));
    QCOMPARE(after, QStringList({".hidden.txt", "a.txt", "b.txt"}));
  }

  void folderChosenInTheTreeShowsItsFiles() {
    QStringList files;
    QString folderAtSelect;
    // Looks the tree up again on every call, because the dialog exists only while it is shown.
    auto tree = [] { return Child<QTreeView>(Steps::ModalNamed("frmLOSA"), "dirKAT"); };
    // The tree reads folders in the background: wait until "sub" is there.
    steps_->When(
        [&] {
          if (!Steps::ModalNamed("frmLOSA")) return false;
          auto* model = qobject_cast<QFileSystemModel*>(tree()->model());
          // QFileSystemModel fills in child folders asynchronously. The step waits until the
          // current folder has at least one child row, so Down has a row to move to.
          return model->rowCount(tree()->currentIndex()) > 0;
        },
        [&] {
          QWidget* d = QApplication::activeModalWidget();
          QTreeView* folderTree = tree();
          folderTree->setFocus();
          QTest::keyClick(folderTree, Qt::Key_Down);  // the first subfolder: "sub"
          files = Items(Child<QListWidget>(d, "filSPIS(0)"));
          ReplaceText(Child<QLineEdit>(d, "txtFILE"), "new.txt");
          QTest::keyClick(d, Qt::Key_Return);
        });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    // After the move into "sub", the file list shows only that folder's file.
    QCOMPARE(files, QStringList({"inner.txt"}));
    // The returned folder is the one chosen in the tree, even though the name was typed.
    QCOMPARE(Native(QString::fromStdString(r.DialogFolder)), Native(folder() + "/sub"));
  }

  void cancellingEmptiesTheName_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cmbNET";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
  }

  void cancellingEmptiesTheName() {
    QFETCH(QString, how);
    steps_->WhenModal("frmLOSA", [how] {
      QWidget* d = QApplication::activeModalWidget();
      if (how == "cmbNET") QTest::mouseClick(Child<QPushButton>(d, "cmbNET"), Qt::LeftButton);
      // Esc is sent to the name box, not to the dialog. The dialog must cancel even when the key
      // reaches a child control first.
      if (how == "Esc") QTest::keyClick(Child<QLineEdit>(d, "txtFILE"), Qt::Key_Escape);
      // close() stands in for the window's close box.
      if (how == "close") d->close();
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString());
  }

  void makeFolderCreatesItAndMovesIntoIt() {
    QString prompt, message, tree;
    QStringList files;
    // Queues two steps: click "Создать папку" on the file dialog, then type the name into the
    // input box. name is captured by value because the step runs after this lambda returns.
    auto typeFolderName = [&](const QString& name) {
      steps_->WhenModal("frmLOSA", [] {
        QWidget* d = QApplication::activeModalWidget();
        QTest::mouseClick(Child<QPushButton>(d, "cmbFOLDER"), Qt::LeftButton);
      });
      steps_->WhenModal("QInputDialog", [&prompt, name] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        prompt = input->labelText();
        auto* box = input->findChild<QLineEdit*>();
        TypeText(box, name);
        QTest::keyClick(box, Qt::Key_Return);
      });
    };
    // An empty name creates nothing and shows no message. The next step therefore meets the file
    // dialog again, not a message box.
    typeFolderName("");     // nothing happens
    // An existing name is refused with a message, which answerMessage records and closes.
    typeFolderName("sub");  // exists already: refused
    answerMessage(&message);
    typeFolderName(U("новая"));
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      auto* folderTree = Child<QTreeView>(d, "dirKAT");
      tree = qobject_cast<QFileSystemModel*>(folderTree->model())->filePath(folderTree->currentIndex());
      files = Items(Child<QListWidget>(d, "filSPIS(0)"));
      QTest::keyClick(d, Qt::Key_Return);
    });
    kaldor::FileDialogRequest r = request();
    ui().ShowFileDialog(r);
    QCOMPARE(prompt, U("Введите имя папки"));
    QCOMPARE(message, U("Плохое имя папки"));
    const QString made = folder() + U("/новая");
    QVERIFY(QFileInfo(made).isDir());
    // Exactly two subfolders, "sub" and the new one, confirms that the empty name made nothing.
    QCOMPARE(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
    // After the folder is created, the tree moves into it and the file list is empty.
    QCOMPARE(tree, made);
    QCOMPARE(files, QStringList());
    // The proposed name is kept while the folder becomes the new one.
    QCOMPARE(QString::fromStdString(r.DialogFileName), QString("a.txt"));
    QCOMPARE(Native(QString::fromStdString(r.DialogFolder)), Native(made));
  }

  // --- Read and save options --------------------------------------------------------------

  void optionsDialogGivesTheChosenOptions_data() {
    // The tag selects which group of options is shown. After the dialog, an empty tag means it was
    // cancelled.
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("finish");  // "Enter", "Esc" or a button to click
    QTest::addColumn<QString>("tagAfter");
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("signature");
    QTest::addColumn<bool>("tabsEnabled");
    // The expected FileOptions and UseSignature values in each row are the values the dialog must
    // write back for that combination of clicks.
    QTest::newRow("text options, nothing checked")
        << "alt" << QStringList{} << "Enter" << "alt" << 0 << false << true;
    QTest::newRow("paragraph = line greys the tab options")
        << "alt" << QStringList{"chkABZAC"} << "cbOK" << "alt" << 4 << false << false;
    QTest::newRow("current tab step and recoding")
        << "alt" << QStringList{"optSAVE(1)", "chkKODIR"} << "Enter" << "alt" << 3 << false << true;
    QTest::newRow("Unicode with the signature only")
        << "uni" << QStringList{"chkSIG"} << "Enter" << "uni" << -1 << true << true;
    QTest::newRow("Unicode as UTF-8")
        << "uni" << QStringList{"chkUTF"} << "cbOK" << "uni" << -2 << false << true;
    // A cancel clears the tag. The option value expected in each cancel row is as the row gives
    // it.
    QTest::newRow("Esc cancels the text options")
        << "alt" << QStringList{"chkKODIR"} << "Esc" << "" << 0 << false << true;
    QTest::newRow("Cancel button cancels the Unicode options")
        << "uni" << QStringList{"chkSIG"} << "cbCANCEL" << "" << -1 << false << true;
  }

  void optionsDialogGivesTheChosenOptions() {
    QFETCH(QString, tag);
    QFETCH(QStringList, clicks);
    QFETCH(QString, finish);
    QFETCH(QString, tagAfter);
    QFETCH(int, options);
    QFETCH(bool, signature);
    QFETCH(bool, tabsEnabled);
    bool uniShown = false, altShown = false, okFocused = false, tabsFrameEnabled = true;
    steps_->WhenModal("frmDIALOG", [&] {
      QWidget* d = QApplication::activeModalWidget();
      uniShown = Child<QGroupBox>(d, "frUNI")->isVisible();
      altShown = Child<QGroupBox>(d, "frALT")->isVisible();
      okFocused = Child<QPushButton>(d, "cbOK")->hasFocus();
      for (const QString& name : clicks)
        QTest::mouseClick(Child<QAbstractButton>(d, qPrintable(name)), Qt::LeftButton);
      tabsFrameEnabled = Child<QGroupBox>(d, "Frame1")->isEnabled();
      // Return goes to whatever holds the focus after the clicks, as a real key press would.
      if (finish == "Enter") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      else if (finish == "Esc") QTest::keyClick(d, Qt::Key_Escape);
      else QTest::mouseClick(Child<QPushButton>(d, qPrintable(finish)), Qt::LeftButton);
    });
    kaldor::OptionsDialogModel model;
    model.Tag = tag.toStdString();
    ui().ShowOptionsDialog(model);
    // Only the group matching the tag is shown.
    QCOMPARE(uniShown, tag == "uni");
    QCOMPARE(altShown, tag == "alt");
    // The Select button holds the focus when the dialog opens.
    QVERIFY(okFocused);
    QCOMPARE(tabsFrameEnabled, tabsEnabled);
    QCOMPARE(QString::fromStdString(model.Tag), tagAfter);
    QCOMPARE(model.FileOptions, options);
    QCOMPARE(model.UseSignature, signature);
  }

  // Four showings: uni, alt, alt, uni. The first ticks the signature box, the second ticks
  // paragraph = line, and the last two only read the boxes and cancel. The check boxes must keep
  // their state across showings and across tags.
  void optionsCheckBoxesKeepTheirStateBetweenShowings() {
    bool sigShown = false, paragraphPerLineShown = false, tabsFrameEnabled = true;
    QSize size;
    QPoint centre;
    steps_->WhenModal("frmDIALOG", [] {
      QWidget* d = QApplication::activeModalWidget();
      QTest::mouseClick(Child<QCheckBox>(d, "chkSIG"), Qt::LeftButton);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    steps_->WhenModal("frmDIALOG", [] {
      QWidget* d = QApplication::activeModalWidget();
      QTest::mouseClick(Child<QCheckBox>(d, "chkABZAC"), Qt::LeftButton);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    steps_->WhenModal("frmDIALOG", [&] {
      QWidget* d = QApplication::activeModalWidget();
      size = d->size();
      // The frame's centre, compared against the main window's centre within 2 pixels.
      centre = d->frameGeometry().center();
      paragraphPerLineShown = Child<QCheckBox>(d, "chkABZAC")->isChecked();
      tabsFrameEnabled = Child<QGroupBox>(d, "Frame1")->isEnabled();
      QTest::keyClick(d, Qt::Key_Escape);
    });
    steps_->WhenModal("frmDIALOG", [&] {
      QWidget* d = QApplication::activeModalWidget();
      sigShown = Child<QCheckBox>(d, "chkSIG")->isChecked();
      QTest::keyClick(d, Qt::Key_Escape);
    });
    kaldor::OptionsDialogModel model;
    for (const char* tag : {"uni", "alt", "alt", "uni"}) {
      model.Tag = tag;
      // FileOptions is reset before each showing, so any kept state must come from the dialog
      // itself, not from the model.
      model.FileOptions = 0;
      ui().ShowOptionsDialog(model);
    }
    QVERIFY(paragraphPerLineShown);
    QVERIFY(!tabsFrameEnabled);
    QVERIFY(sigShown);
    // The options dialog has a fixed size of 368 by 220.
    QCOMPARE(size, QSize(368, 220));
    QVERIFY((centre - window_->frameGeometry().center()).manhattanLength() <= 2);
  }

  void optionsTextsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Cyrillic")
        << 0
        << QStringList{U("Параметры чтения/сохранения файла"), U("Текстовые параметры"),
                       U("Перекодировать файл"),
                       U("При чтении переводить из WIN в DOS, при записи наоборот"),
                       U("Абзац эквивалентен строке"),
                       U("При чтении каждая строка как абзац, при записи каждый абзац как строка"),
                       U("Обработка табуляций"), U("Стандартная замена пробелов и табуляций"),
                       U("При чтении табуляции на 5 пробелов, при записи наоборот"),
                       U("Текущая замена пробелов и табуляций"), U("Выбрать"),
                       U("Принять параметры"), U("Отменить"), U("Отменить операцию"),
                       U("Параметры Unicode"), U("Использовать сигнатуру"),
                       U("Использовать UTF-8")};
    QTest::newRow("Latin")
        << 1
        << QStringList{"Parametry htenia/soxranenia faila", "Tekstovye parametry",
                       "Perekodirovat` fail",
                       "Pri htenii perevodit` iz WIN v DOS, pri zapisi naoborot",
                       "Abzac ekvivalenten stroke",
                       "Pri htenii kajdaa stroka kak abzac, pri zapisi kajdyi abzac kak stroka",
                       "Obrabotka tabulacii", "Standartnaa zamena probelov i tabulacii",
                       "Pri htenii tabulacii na 5 probelov, pri zapisi naoborot",
                       "Tekuwaa zamena probelov i tabulacii", "Vybrat`", "Prinat` parametry",
                       "Otmenit`", "Otmenit` operaciq", "Parametry Unicode",
                       "Ispol`zovat` signaturu", "Ispol`zovat` UTF-8"};
  }

  // The language comes from the editor's InterfaceLanguage, set before the dialog opens. The
  // seventeen texts are read in a fixed order, so the data rows list them in that same order.
  void optionsTextsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    QStringList shown;
    steps_->WhenModal("frmDIALOG", [&] {
      QWidget* d = QApplication::activeModalWidget();
      auto button = [d](const char* name) { return Child<QAbstractButton>(d, name); };
      shown << d->windowTitle() << Child<QGroupBox>(d, "frALT")->title()
            << button("chkKODIR")->text() << button("chkKODIR")->toolTip()
            << button("chkABZAC")->text() << button("chkABZAC")->toolTip()
            << Child<QGroupBox>(d, "Frame1")->title() << button("optSAVE(0)")->text()
            << button("optSAVE(0)")->toolTip() << button("optSAVE(1)")->text()
            << button("cbOK")->text() << button("cbOK")->toolTip() << button("cbCANCEL")->text()
            << button("cbCANCEL")->toolTip() << Child<QGroupBox>(d, "frUNI")->title()
            << button("chkSIG")->text() << button("chkUTF")->text();
      QTest::keyClick(d, Qt::Key_Escape);
    });
    editor().InterfaceLanguage = language;
    kaldor::OptionsDialogModel model;
    model.Tag = "alt";
    ui().ShowOptionsDialog(model);
    QCOMPARE(shown, texts);
  }

  // --- Group chooser ----------------------------------------------------------------------

  void groupListAnswers_data() {
    // A small key script: 'v' is Down, '\r' is Return, '\x1b' is Esc, and any other character is
    // sent as that key.
    QTest::addColumn<QString>("keys");  // typed into the list; "dbl2" double-clicks item 2
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("byDigit");
    // Starting on item 0, three Downs reach item 3.
    QTest::newRow("Enter on item 3") << "vvv\r" << 3 << false;
    QTest::newRow("Enter on the cancel item") << "\r" << 0 << false;
    QTest::newRow("digit 5") << "5" << 5 << true;
    // A digit picks its item wherever the selection is, and byDigit is set only in that case.
    QTest::newRow("digit 9 after moving") << "v9" << 9 << true;
    QTest::newRow("Esc") << "v\x1b" << 0 << false;
    QTest::newRow("double click on item 2") << "dbl2" << 2 << false;
    // Moving the focus to the text area ends the choice with item 0.
    QTest::newRow("focus goes to the text area") << "away" << 0 << false;
  }

  void groupListAnswers() {
    QFETCH(QString, keys);
    QFETCH(int, item);
    QFETCH(bool, byDigit);
    auto* list = window_->findChild<QListWidget*>("lstFIX");
    QVERIFY(list);
    QStringList shown;
    bool focused = false;
    // The list is not a dialog, so if it is left waiting, Steps presses Esc on it.
    steps_->rescue = [list] { QTest::keyClick(list, Qt::Key_Escape); };
    steps_->When([list] { return list->isVisible(); }, [&, list] {
      focused = list->hasFocus();
      shown = Items(list);
      if (keys == "dbl2") {
        // A real double click begins with a press and release, so a single click comes first.
        const QPoint at = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      } else if (keys == "away") {
        window_->textArea()->setFocus();
      } else {
        for (const QChar c : keys) {
          if (c == 'v') QTest::keyClick(list, Qt::Key_Down);
          else if (c == '\r') QTest::keyClick(list, Qt::Key_Return);
          else if (c == '\x1b') QTest::keyClick(list, Qt::Key_Escape);
          else QTest::keyClick(list, c.toLatin1());
        }
      }
    });
    // Ten items: a cancel entry at index 0 and items "1)" to "9)".
    std::vector<std::string> items = {"  (отмена)"};
    for (int i = 1; i <= 9; ++i) items.push_back(std::to_string(i) + ")");
    // A long path at index 4 checks that item text is shown unchanged.
    items[4] = "4) /home/user/letter.txt";
    const auto answer = ui().ShowGroupList(items);
    QVERIFY(focused);
    QCOMPARE(shown.size(), 10);
    QCOMPARE(shown.at(0), U("  (отмена)"));
    QCOMPARE(shown.at(4), QString("4) /home/user/letter.txt"));
    QCOMPARE(answer.item, item);
    QCOMPARE(answer.byDigit, byDigit);
    // The list hides once it has answered.
    QVERIFY(!list->isVisible());
  }

  // --- Password prompt --------------------------------------------------------------------

  void passwordPromptTakesFourCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("Latin") << "ab1Z" << QByteArray("ab1Z");
    // The answer is the Win1251 bytes of what was typed.
    QTest::newRow("Cyrillic as Win1251") << U("абЯё") << QByteArray("\xE0\xE1\xDF\xB8");
    QTest::newRow("no Win1251 byte counts as ?") << U("x€yz") << QByteArray("x?yz");
  }

  void passwordPromptTakesFourCharacters() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, password);
    auto* box = window_->findChild<QLineEdit*>("txtPW");
    auto* label = window_->findChild<QLabel*>("lblPW");
    QVERIFY(box && label);
    QString afterThree, afterFour, labelText, tip;
    bool focused = false, waitingAfterThree = false;
    // The prompt is not a dialog, so if it is left waiting, Steps presses Esc on it.
    steps_->rescue = [box] { QTest::keyClick(box, Qt::Key_Escape); };
    steps_->When([box] { return box->isVisible(); }, [&, box] {
      focused = box->hasFocus();
      labelText = label->text();
      tip = box->toolTip();
      // Three characters and Return: the prompt must keep waiting, which lets the second step run
      // while the box is still visible. For "абЯё" this types "абЯ".
      TypeText(box, typed.left(3));
      afterThree = box->displayText();
      QTest::keyClick(box, Qt::Key_Return);
    });
    steps_->When([box] { return box->isVisible(); }, [&, box] {
      waitingAfterThree = true;
      // Only the fourth character is accepted. For "абЯё", "ёmore" adds just "ё".
      TypeText(box, typed.mid(3) + "more");  // at most four characters go in
      afterFour = box->displayText();
      QTest::keyClick(box, Qt::Key_Return);
    });
    const std::string answer = ui().AskPassword();
    QCOMPARE(QByteArray::fromStdString(answer), password);
    QVERIFY(focused);
    QCOMPARE(labelText, U("Пароль:"));
    // The tooltip also says what a .kd! password is worth.
    QCOMPARE(tip, U("Введите пароль 4 символа. Файл .kd! защищает только от беглого взгляда: его прочтёт "
                    "любой, кто постарается"));
    // The box masks each character with '*'.
    QCOMPARE(afterThree, QString("***"));
    QVERIFY(waitingAfterThree);
    QCOMPARE(afterFour, QString("****"));
    // The box is emptied after answering, so the password does not stay in the control.
    QCOMPARE(box->text(), QString());
    QVERIFY(!box->isVisible());
    QVERIFY(!label->isVisible());
  }

  // --- Passphrase dialog (.kdx) ------------------------------------------------------------

  void passphraseDialogMasksAndGivesBothBoxes() {
    QString shown1, shown2, title;
    bool secondVisible = false;
    steps_->WhenModal("frmPASSPHRASE", [&] {
      auto* dialog = QApplication::activeModalWidget();
      auto* first = dialog->findChild<QLineEdit*>("txtPASS1");
      auto* second = dialog->findChild<QLineEdit*>("txtPASS2");
      title = dialog->windowTitle();
      secondVisible = second->isVisible();
      // Return in the first box moves to the second box; it does not accept the dialog.
      TypeText(first, U("пароль ё 12"));
      QTest::keyClick(first, Qt::Key_Return);  // on to the second box
      TypeText(second, U("пароль ё 13"));
      shown1 = first->displayText();
      shown2 = second->displayText();
      QTest::mouseClick(dialog->findChild<QPushButton*>("cbOK"), Qt::LeftButton);
    });
    std::string passphrase, repeated;
    passphrase.reserve(1025);
    repeated.reserve(1025);
    // Called with true, for creating a passphrase. The two entries differ, yet both are given back
    // and the call succeeds.
    QVERIFY(ui().AskPassphrase(true, 0, passphrase, repeated));
    QCOMPARE(QString::fromStdString(passphrase), U("пароль ё 12"));
    QCOMPARE(QString::fromStdString(repeated), U("пароль ё 13"));
    QCOMPARE(title, U("Пароль файла .kdx"));
    QVERIFY(secondVisible);
    // Nothing of the passphrase shows: one mask character per character typed.
    QCOMPARE(shown1.size(), 11);
    QVERIFY(!shown1.contains(U("пароль")));
    QVERIFY(!shown2.contains('1'));
    // findChild finds no such dialog after the call, so it was deleted along with the boxes that
    // held the text.
    QVERIFY(!window_->findChild<QDialog*>("frmPASSPHRASE"));  // the dialog is gone, with its boxes
  }

  // Called with false, for opening, where the second box stays hidden. Esc returns false and
  // leaves the passphrase empty.
  void passphraseDialogForOpeningHasOneBoxAndEscCancels() {
    bool secondVisible = true;
    steps_->WhenModal("frmPASSPHRASE", [&] {
      auto* dialog = QApplication::activeModalWidget();
      secondVisible = dialog->findChild<QLineEdit*>("txtPASS2")->isVisible();
      auto* first = dialog->findChild<QLineEdit*>("txtPASS1");
      TypeText(first, "secret passphrase");
      QTest::keyClick(first, Qt::Key_Escape);
    });
    std::string passphrase, repeated;
    QVERIFY(!ui().AskPassphrase(false, 1, passphrase, repeated));
    QVERIFY(passphrase.empty());
    QVERIFY(!secondVisible);
  }

  // Esc gives an empty password and clears and hides the box, even after four characters were
  // typed.
  void passwordPromptEscGivesNothing() {
    auto* box = window_->findChild<QLineEdit*>("txtPW");
    QVERIFY(box);
    steps_->When([box] { return box->isVisible(); }, [box] {
      TypeText(box, "abcd");
      QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(QByteArray::fromStdString(ui().AskPassword()), QByteArray());
    QCOMPARE(box->text(), QString());
    QVERIFY(!box->isVisible());
  }

  // --- Prompts, buttons and Return -------------------------------------------------------

  // The editor's prompts type through the built-in keyboard as the text area does.
  void inputBoxTypesThroughTheBuiltInKeyboard_data() {
    QTest::addColumn<int>("keyboard");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    // With the built-in Russian keyboard, the Latin keys "ghbdtn" arrive as "привет". With the
    // Latin keyboard they arrive unchanged.
    QTest::newRow("Russian") << int(kaldor::kKeyboardRussian) << "ghbdtn" << U("привет");
    QTest::newRow("Latin") << int(kaldor::kKeyboardLatin) << "ghbdtn" << "ghbdtn";
  }

  void inputBoxTypesThroughTheBuiltInKeyboard() {
    QFETCH(int, keyboard);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    // Both settings are set before the box opens, because the prompt types through the editor's
    // keyboard state.
    editor().settings.BuiltInKeyboard = true;
    editor().state.Keyboard = keyboard;
    steps_->WhenModal("QInputDialog", [typed] {
      auto* box = QApplication::activeModalWidget()->findChild<QLineEdit*>();
      TypeText(box, typed);
      QTest::keyClick(box, Qt::Key_Return);
    });
    // The arguments are prompt, title and default text; the default is empty.
    QCOMPARE(QString::fromStdString(ui().InputBox("Введите строку для поиска", "Поиск вперед", "")), answer);
  }

  // The input boxes' buttons speak the interface language, and the box is wide enough for its
  // title.
  void inputBoxButtonsAndWidthFollowTheInterface_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("Cyrillic") << 0 << QStringList{U("ОК"), U("Отмена")};
    QTest::newRow("Latin") << 1 << QStringList{"OK", "Otmena"};
  }

  void inputBoxButtonsAndWidthFollowTheInterface() {
    QFETCH(int, language);
    QFETCH(QStringList, buttons);
    editor().InterfaceLanguage = language;
    QStringList shown;
    int width = 0, titleWidth = 0;
    steps_->WhenModal("QInputDialog", [&] {
      QWidget* d = QApplication::activeModalWidget();
      // Sorted, so the comparison does not depend on the order of the buttons in the layout.
      for (auto* b : d->findChildren<QPushButton*>()) shown << b->text();
      shown.sort();
      width = d->width();
      // The title width is measured in the application font, and the dialog must be wider than
      // that.
      titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(d->windowTitle());
      QTest::keyClick(d, Qt::Key_Escape);
    });
    ui().InputBox("?", "Допустимая длина строки и ещё очень длинный заголовок окна", "");
    QCOMPARE(shown, buttons);
    QVERIFY2(width > titleWidth, qPrintable(QString("%1 <= %2").arg(width).arg(titleWidth)));
  }

  // Return presses the focused button, as Space does: in the settings dialog the letter size
  // grows by "+" and the dialog closes by "Отменить".
  void returnPressesTheFocusedButtonInTheSettingsDialog() {
    QString before, after;
    steps_->WhenModal("frmOPCII", [&] {
      QWidget* d = QApplication::activeModalWidget();
      // The letter size label changes when "+" is pressed with Return.
      before = Child<QLabel>(d, "lblSIM")->text();
      auto* plus = Child<QPushButton>(d, "cbPLUS");
      plus->setFocus();
      QTest::keyClick(plus, Qt::Key_Return);
      after = Child<QLabel>(d, "lblSIM")->text();
      auto* cancel = Child<QPushButton>(d, "cbOTMENA");
      cancel->setFocus();
      QTest::keyClick(cancel, Qt::Key_Return);
    });
    const int fontSize = editor().settings.FontSize;
    kaldor::MenuClick(editor(), "mnuSETUP");
    QVERIFY(before != after);
    // The dialog ends through its cancel button, so the font size setting is unchanged.
    QCOMPARE(editor().settings.FontSize, fontSize);
    // No modal window is left open afterwards.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }

  // In the options dialog Return on the focused "Отменить" cancels (not the default button).
  void returnOnTheFocusedCancelCancelsTheOptionsDialog() {
    // With the focus moved to "Отменить", Return cancels, which clears the tag.
    steps_->WhenModal("frmDIALOG", [&] {
      auto* cancel = Child<QPushButton>(QApplication::activeModalWidget(), "cbCANCEL");
      cancel->setFocus();
      QTest::keyClick(cancel, Qt::Key_Return);
    });
    kaldor::OptionsDialogModel model;
    model.Tag = "uni";
    ui().ShowOptionsDialog(model);
    QVERIFY(model.Tag.empty());
  }

  // Return presses the button that has the focus in every dialog of the editor, as Space does:
  // not the dialog's default button, nor the file dialog's "Выбрать". Each row opens a dialog,
  // puts the focus on one button (by object name, or by caption where Qt names none), presses
  // Return and says what the dialog answered.
  void returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    // Each row is named "dialog button". The button goes through U because some rows name a
    // Cyrillic caption instead of an object name.
    const auto row = [](const char* dialog, const char* button, const char* answer) {
      QTest::addRow("%s %s", dialog, button) << dialog << U(button) << answer;
    };
    row("settings", "cbIZMENA", "accepted");
    row("settings", "cbOTMENA", "cancelled");
    row("file", "cmbDA", "selected a.txt");
    row("file", "cmbNET", "cancelled");
    row("file", "cmbFOLDER", "folder prompt, cancelled");
    row("spelling", "cbZAMENA", "replace");
    row("spelling", "cbPROPUSK", "ignore all");
    row("spelling", "cbDOBAVIT", "add");
    row("spelling", "cbOTMENA", "cancelled");
    row("table export", "cbOK", "accepted");
    row("table export", "cbCANCEL", "cancelled");
    row("table import", "cbOK", "accepted");
    row("table import", "cbCANCEL", "cancelled");
    row("case", "cbOK", "accepted");
    row("case", "cbCANCEL", "cancelled");
    row("options", "cbOK", "accepted");
    row("options", "cbCANCEL", "cancelled");
    row("passphrase", "cbOK", "accepted");
    row("passphrase", "cbCANCEL", "cancelled");
    row("message box", "Да", "yes");
    row("message box", "Нет", "no");
    row("message box", "Отмена", "cancelled");
    row("input box", "ОК", "accepted");
    row("input box", "Отмена", "cancelled");
    row("print", "Cancel", "cancelled");
  }

  void returnPressesTheFocusedButton() {
    QFETCH(QString, dialog);
    QFETCH(QString, button);
    QFETCH(QString, answer);
    // The window each dialog is, and how the dialog is opened and its answer read.
    struct Opening {
      // The object name, or class name, that ModalNamed matches for this dialog.
      QString modal;
      // Opens the dialog, blocks until it closes and turns its result into the answer string the
      // row expects.
      std::function<QString()> open;
      std::function<void(QWidget*)> prepare;  // before the focus goes to the button
    };
    // Set by the folder prompt's step, so the file row's answer records that the prompt appeared.
    QString nested;  // a window the pressed button opened
    const std::map<QString, Opening> openings = {
        {"settings",
         {"frmOPCII",
          [this] {
            const int before = editor().settings.FontSize;
            kaldor::MenuClick(editor(), "mnuSETUP");
            // Any change to the font size counts as accepted, which is why prepare first presses
            // "+".
            return QString(editor().settings.FontSize != before ? "accepted" : "cancelled");
          },
          // A larger letter than the setting: only "Изменить" keeps it.
          [](QWidget* d) { QTest::mouseClick(Child<QPushButton>(d, "cbPLUS"), Qt::LeftButton); }}},
        {"file",
         {"frmLOSA",
          [this, &nested] {
            kaldor::FileDialogRequest r = request();
            ui().ShowFileDialog(r);
            const QString name = QString::fromStdString(r.DialogFileName);
            // For the folder row this gives "folder prompt, cancelled"; for a selection it gives
            // "selected a.txt".
            return nested + (nested.isEmpty() ? "" : ", ") + (name.isEmpty() ? "cancelled" : "selected " + name);
          },
          {}}},
        {"spelling",
         {"frmSPELL",
          [this] {
            kaldor::SpellingQuestion question;
            question.word = "sloovo";
            question.suggestions = {"slovo", "slova"};
            switch (ui().ShowSpellingDialog(question).action) {
              case kaldor::SpellingAnswer::Action::Replace: return QString("replace");
              case kaldor::SpellingAnswer::Action::IgnoreAll: return QString("ignore all");
              case kaldor::SpellingAnswer::Action::AddToDictionary: return QString("add");
              case kaldor::SpellingAnswer::Action::Cancel: break;
            }
            return QString("cancelled");
          },
          {}}},
        {"table export",
         {"frmTABVYVOD",
          [this] {
            kaldor::TableExportChoice choice;
            // The 0 passed here is also passed to ShowTableImportDialog.
            return QString(ui().ShowTableExportDialog(0, choice) ? "accepted" : "cancelled");
          },
          {}}},
        {"table import",
         {"frmTABVVOD",
          [this] {
            kaldor::TableImportChoice choice;
            return QString(ui().ShowTableImportDialog(0, choice) ? "accepted" : "cancelled");
          },
          {}}},
        {"case",
         {"frmSTROKI", [this] { return QString(ui().ShowCaseDialog(0) != 0 ? "accepted" : "cancelled"); },
          // Capitals chosen: an accepted dialog answers something.
          [](QWidget* d) { Child<QRadioButton>(d, "optPREOB(0)")->setChecked(true); }}},
        {"options",
         {"frmDIALOG",
          [this] {
            kaldor::OptionsDialogModel model;
            model.Tag = "uni";
            ui().ShowOptionsDialog(model);
            return QString(model.Tag.empty() ? "cancelled" : "accepted");
          },
          {}}},
        {"passphrase",
         {"frmPASSPHRASE",
          [this] {
            std::string passphrase, repeated;
            return QString(ui().AskPassphrase(false, 0, passphrase, repeated) ? "accepted" : "cancelled");
          },
          [](QWidget* d) { TypeText(Child<QLineEdit>(d, "txtPASS1"), "long enough"); }}},
        {"message box",
         {"QMessageBox",
          [this] {
            switch (ui().MessageBox("?", kaldor::MsgIcon::Question, kaldor::MsgButtons::YesNoCancel)) {
              case kaldor::MsgAnswer::Yes: return QString("yes");
              case kaldor::MsgAnswer::No: return QString("no");
              default: break;
            }
            return QString("cancelled");
          },
          {}}},
        {"input box",
         {"QInputDialog",
          [this] { return QString(ui().InputBox("?", "", "abc").empty() ? "cancelled" : "accepted"); }, {}}},
        {"print",
         {"frmPECHAT",
          [this] {
            kaldor::PrintRequest request;
            request.Lines = &editor().Lines;
            request.LastLine = 1;
            return QString(ui().Print(request) == kaldor::PrintOutcome::Cancelled ? "cancelled" : "printed");
          },
          {}}},
    };
    // map::at throws for a dialog name that has no entry in the table.
    const Opening& opening = openings.at(dialog);
    // The focus goes to a button once the dialog is the active window.
    const auto active = [&opening] {
      QWidget* modal = Steps::ModalNamed(opening.modal);
      // Requires the dialog to be the active window, because keyboard focus goes only to widgets
      // in the active window.
      return modal != nullptr && modal->isActiveWindow();
    };
    steps_->When(active, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (opening.prepare) opening.prepare(d);
      QPushButton* pressed = nullptr;
      for (auto* b : d->findChildren<QPushButton*>())
        if (b->isVisible() && (b->objectName() == button || b->text().remove('&') == button)) pressed = b;
      QVERIFY2(pressed != nullptr, qPrintable("no button " + button));
      // TabFocusReason moves the focus as the Tab key would.
      pressed->setFocus(Qt::TabFocusReason);
      QVERIFY(pressed->hasFocus());
      QTest::keyClick(pressed, Qt::Key_Return);
    });
    // "Создать папку" opens an input box inside the file dialog's loop. Two more steps cancel the
    // box and then the file dialog.
    if (button == "cmbFOLDER") {
      // "Создать папку" asks for the new folder's name; the file dialog then stays open.
      steps_->WhenModal("QInputDialog", [&] {
        nested = "folder prompt";
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
      });
      steps_->WhenModal("frmLOSA", [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    }
    // The steps run inside open(); its answer is compared only after every dialog has closed.
    QCOMPARE(opening.open(), answer);
  }

  // The progress window of a long print or PDF: Return on its focused "Остановить" stops.
  void returnOnTheFocusedStopStopsTheProgress() {
    // Progress returns true while the work should go on.
    QVERIFY(ui().Progress("...", 0, 10));
    QWidget* progress = nullptr;
    // Up to nine rounds of 200 ms give the progress window time to appear. The loop stops as soon
    // as it is visible.
    for (int done = 1; done < 10 && progress == nullptr; ++done) {
      QTest::qWait(200);  // the window shows once the work has taken a while
      QVERIFY(ui().Progress("...", done, 10));
      progress = window_->findChild<QWidget*>("frmPROGRESS");
      if (progress && !progress->isVisible()) progress = nullptr;
    }
    QVERIFY(progress != nullptr);
    auto* stop = progress->findChild<QPushButton*>();
    QVERIFY(stop != nullptr);
    QCOMPARE(stop->text(), U("Остановить"));
    stop->setFocus(Qt::TabFocusReason);
    // The key arrives while the work lets the window take events, as a user's key does.
    QCoreApplication::postEvent(stop, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    QCoreApplication::postEvent(stop, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    // Progress processes the posted Return and reports the stop by returning false.
    QVERIFY(!ui().Progress("...", 9, 10));
    // Finishes the run at 10 of 10, so that the progress state ends.
    ui().Progress("...", 10, 10);
  }

  // --- The main window's title and status bar ----------------------------------------------

  // The "*" of the title follows the changed mark while letters are typed.
  void titleStarFollowsTyping() {
    QWidget* area = window_->textArea();
    // A freshly started editor has no "*" in its title.
    QVERIFY(!window_->windowTitle().contains('*'));
    TypeText(area, "a");
    QVERIFY2(window_->windowTitle().contains('*'), qPrintable(window_->windowTitle()));
  }

  // The mode field shows insert or overwrite in the interface language; every field has a tip.
  void statusBarModeFieldAndTips() {
    auto* mode = window_->findChild<QLabel*>("lblMODE");
    QVERIFY(mode != nullptr);
    // Insert mode is shown as "ВСТ", and the Insert key switches it to "ЗАМ".
    QCOMPARE(mode->text(), U("ВСТ"));
    QTest::sendKeyEvent(QTest::Click, window_->textArea(), Qt::Key_Insert, QString(), Qt::NoModifier);
    QCOMPARE(mode->text(), U("ЗАМ"));
    // Nine status fields, each of which must have a tooltip.
    for (const char* name : {"lblSTRO", "lblSTOL", "lblKOD", "lblBLOK", "lblTAB", "lblDLIN", "lblLANG", "lblMODE",
                             "lblFILE"})
      QVERIFY2(!window_->findChild<QLabel*>(name)->toolTip().isEmpty(), name);
    // This menu item switches the interface to Latin texts, so the mode field and the tooltips
    // change.
    kaldor::MenuClick(editor(), "mnuLATFON");
    QCOMPARE(mode->text(), QString("ZAM"));
    QCOMPARE(window_->findChild<QLabel*>("lblDLIN")->toolTip(), QString("Dlina stroki"));
  }

  // --- From the key to the file -----------------------------------------------------------

  // A load that had to change the file's text says so in a box, over the loaded text: the
  // window shows the new text (and its name in the title) before the box appears.
  void loadMessageShowsOverTheLoadedText_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // One line of 1100 'x' characters must be split; the message reports one line broken.
    QTest::newRow("lines broken") << QByteArray("first line\r\n" + QByteArray(1100, 'x') + "\r\n")
                                  << U("разбиты на части: 1");
    QByteArray many = "first line\r\n";
    // One first line plus 32769 more makes 32770 lines; the message must contain 32760.
    for (int n = 2; n <= 32770; ++n) many += "line\r\n";
    QTest::newRow("lines left out") << many << U("32760");
  }

  void loadMessageShowsOverTheLoadedText() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    writeFile("loaded.txt", content);
    // A document path in the temporary folder, so the file dialog starts there.
    editor().state.DocumentPath = QDir::toNativeSeparators(folder() + "/old.txt").toStdString();
    QWidget* area = window_->textArea();
    // Typing marks the document as changed, so F3 first asks whether to save it; the first step
    // answers No.
    TypeText(area, "old text");
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_Home, QString(), Qt::NoModifier);
    // RowText(1) is the first screen row, holding the typed text before the load.
    QCOMPARE(QString::fromStdString(editor().screen.RowText(1)).trimmed(), QString("old text"));
    QString shown, rowAtMessage, titleAtMessage;
    // "Записать изменения?": No.
    steps_->WhenModal("QMessageBox", [] {
      qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::No)->click();
    });
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), "loaded.txt");
      QTest::keyClick(Child<QLineEdit>(d, "txtFILE"), Qt::Key_Return);
    });
    steps_->WhenModal("QMessageBox", [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      shown = box->text();
      // The row and the title are read while the message box is still open. The new text must
      // already be on screen at that moment.
      rowAtMessage = QString::fromStdString(editor().screen.RowText(1)).trimmed();
      titleAtMessage = window_->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    });
    // F3 runs the whole load, including both boxes and the file dialog, inside this call while the
    // queued steps answer them.
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_F3, QString(), Qt::NoModifier);
    QVERIFY2(shown.contains(message), qPrintable(shown));
    QCOMPARE(rowAtMessage, QString("first line"));
    // The title carries the new name, marked with '*' as changed.
    QCOMPARE(titleAtMessage, QString("KALDOR - *'loaded.txt'"));
  }

  void f2SavesIntoTheChosenFolder() {
    QString proposed, startFolder;
    steps_->WhenModal("frmLOSA", [&] {
      QWidget* d = QApplication::activeModalWidget();
      // F2 proposes the document's own name and starts in its folder.
      proposed = Child<QLineEdit>(d, "txtFILE")->text();
      auto* folderTree = Child<QTreeView>(d, "dirKAT");
      startFolder = qobject_cast<QFileSystemModel*>(folderTree->model())->filePath(folderTree->currentIndex());
      // A Cyrillic name is typed in place of the proposed one.
      ReplaceText(Child<QLineEdit>(d, "txtFILE"), U("письмо.txt"));
      QTest::mouseClick(Child<QPushButton>(d, "cmbDA"), Qt::LeftButton);
    });
    editor().state.DocumentPath = QDir::toNativeSeparators(folder() + "/old.txt").toStdString();
    QWidget* area = window_->textArea();
    TypeText(area, "hello");
    // The save, through the file dialog, happens inside this key event.
    QTest::sendKeyEvent(QTest::Click, area, Qt::Key_F2, QString(), Qt::NoModifier);
    QCOMPARE(proposed, QString("old.txt"));
    QCOMPARE(startFolder, folder());
    QFile saved(folder() + U("/письмо.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is written into the chosen folder and begins with the typed text.
    QVERIFY(saved.readAll().startsWith("hello"));
    // A successful save clears the changed mark.
    QVERIFY(!editor().state.Modified);
  }
};

int main(int argc, char** argv) {
  // The application object must exist before any widget. The test object creates its widgets only
  // in init.
  QApplication app(argc, argv);
  DialogsTest test;
  // qExec runs each private slot between init and cleanup, and returns the number of failures as
  // the exit code.
  return QTest::qExec(&test, argc, argv);
}

#include "dialogs_test.moc"
