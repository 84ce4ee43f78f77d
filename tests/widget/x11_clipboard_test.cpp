// The real X11 clipboard: the shown main window exchanges text with xclip and xsel on a virtual
// X server, both ways. Run through x11_keys_test.sh (which starts the server).
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "app/text_area.h"
#include "blocks/blocks.h"
#include "commands/session.h"
#include "files/unicode.h"

using kaldor::app::MainWindow;

// The cases run in the order written and share one shown window, made in initTestCase and deleted
// in cleanupTestCase; each case sets the text or buffer it needs before it uses them.
class X11ClipboardTest : public QObject {
  Q_OBJECT

 private:
  MainWindow* window_ = nullptr;
  // Fires every 20 ms and accepts whatever QMessageBox is modal, so a call that shows a box does
  // not block the case; the box's text is recorded in messages_.
  QTimer answerer_;
  QStringList messages_;  // texts of the message boxes shown (each answered with OK)

  kaldor::Editor& editor() { return window_->editor(); }

  // Stays at ran false and code -1 when the program does not start, runs past the time limit, or
  // does not exit normally.
  struct Result {
    bool ran = false;
    int code = -1;
    QByteArray out;
  };
  // Runs a program, feeding it input, while this process keeps answering X events (the
  // clipboard's owner must serve the request while the tool waits for it).
  Result Run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    Result r;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(10000)) return r;
    // Closing the write channel gives the tool the end of its input; xclip -i and xsel --input
    // read up to it before they take the clipboard.
    if (!input.isNull()) process.write(input);
    process.closeWriteChannel();
    // qWaitFor keeps handling events while it waits. A blocking waitForFinished would stop this
    // window from answering the X server, so xclip -o would wait on it until the 20 s limit; after
    // that limit the process is killed and ran stays false.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) {
      process.kill();
      process.waitForFinished();
      return r;
    }
    // A crash counts as not ran, even though an exit code is still read.
    r.ran = process.exitStatus() == QProcess::NormalExit;
    r.code = process.exitCode();
    r.out = process.readAllStandardOutput();
    return r;
  }
  Result XclipOut() { return Run("xclip", {"-selection", "clipboard", "-o"}); }
  // xclip and xsel keep serving the clipboard from the background once they have read it.
  bool XclipIn(const QByteArray& text, const QString& type = {}) {
    QStringList args{"-selection", "clipboard", "-i"};
    // With a type such as image/png, xclip offers the input under that target instead of as text.
    if (!type.isEmpty()) args << "-t" << type;
    const Result r = Run("xclip", args, text);
    return r.ran && r.code == 0;
  }
  bool XselIn(const QByteArray& text) {
    const Result r = Run("xsel", {"--clipboard", "--input"}, text);
    return r.ran && r.code == 0;
  }
  // Waits until the clipboard's owner offers this text (the tools hand it over in the
  // background).
  bool Offered(const QByteArray& text) {
    // Polls for up to 10 s; each poll starts a new xclip -o and compares the whole output byte for
    // byte.
    return QTest::qWaitFor([&] { return XclipOut().out == text; }, 10000);
  }

  void SetText(const std::vector<std::string>& utf8Lines) {
    editor().Lines.BlankAll();
    for (size_t i = 0; i < utf8Lines.size(); ++i)
      editor().Lines.WriteLine(static_cast<int>(i) + 1, kaldor::DisplayUtf8ToDos(utf8Lines[i]));
    editor().RedrawText();
  }
  QStringList BufferLines() {
    QStringList out;
    for (const std::string& l : editor().buffer.BufferLines)
      out << QString::fromStdString(kaldor::DosToDisplayUtf8(l));
    return out;
  }
  // Puts the window and delay options after the subcommand: {"key", "ctrl+Insert"} becomes key
  // --window <id> --delay 30 ctrl+Insert.
  bool Xdotool(QStringList args) {
    args.insert(1, "--window");
    args.insert(2, QString::number(window_->winId()));
    args.insert(3, "--delay");
    args.insert(4, "30");
    const Result r = Run("xdotool", args);
    return r.ran && r.code == 0;
  }

 private slots:
  void initTestCase() {
    // The cases need the real X11 clipboard, so any other platform fails here.
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    answerer_.setInterval(20);
    connect(&answerer_, &QTimer::timeout, this, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        messages_ << box->text();
        box->accept();
      }
    });
    answerer_.start();
    window_ = new MainWindow;
    window_->Start("");
    QVERIFY(QTest::qWaitForWindowExposed(window_));
    window_->activateWindow();
    // With --sync, xdotool waits until the window has the focus.
    QVERIFY(Run("xdotool", {"windowfocus", "--sync", QString::number(window_->winId())}).ran);
    QTRY_VERIFY(window_->textArea()->hasFocus());
  }

  void cleanupTestCase() { delete window_; }

  void init() { messages_.clear(); }

  void boxTableWithRussianTextGoesOut() {
    SetText({"┌──────┬─────┐", "│Привет│ мир │", "└──────┴─────┘"});
    kaldor::blocks::SelectAll(editor());
    kaldor::blocks::CopyBlock(editor());
    kaldor::blocks::BufferToClipboard(editor());
    const Result r = XclipOut();
    QVERIFY(r.ran);
    QCOMPARE(r.code, 0);
    // Each line ends with a newline, the last one included.
    QCOMPARE(QString::fromUtf8(r.out), QString::fromUtf8("┌──────┬─────┐\n│Привет│ мир │\n└──────┴─────┘\n"));
    QVERIFY(messages_.isEmpty());
  }

  void lfOnlyTextComesIn() {
    QVERIFY(XclipIn("один\nдва\n\nчетыре\n"));
    QVERIFY(Offered("один\nдва\n\nчетыре\n"));
    kaldor::blocks::ClipboardToBuffer(editor());
    QCOMPARE(BufferLines(), (QStringList{"один", "два", "", "четыре"}));
    // The width is that of the longest line, the six letters of четыре; the empty third line is
    // kept, and the final newline adds no line.
    QCOMPARE(editor().buffer.BufferWidth, 6);
  }

  void crLfTextComesIn() {
    QVERIFY(XselIn("ab\r\ncd\r\n"));
    QVERIFY(Offered("ab\r\ncd\r\n"));
    kaldor::blocks::ClipboardToBuffer(editor());
    QCOMPARE(BufferLines(), (QStringList{"ab", "cd"}));
  }

  void crOnlyTextAndNulUnitsComeIn() {
    QVERIFY(XclipIn(QByteArray("x\ry\0z", 5)));
    QVERIFY(Offered(QByteArray("x\ry\0z", 5)));
    kaldor::blocks::ClipboardToBuffer(editor());
    // A lone CR ends a line, so x and y\0z make two lines, and the NUL stays inside the second.
    QCOMPARE(editor().buffer.BufferLineCount(), 2);
    QCOMPARE(QByteArray::fromStdString(editor().buffer.BufferLines[1]), QByteArray("y\0z", 3));
  }

  void imageOnlyClipboardIsNoText() {
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath("red.png");
    QVERIFY(image.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(XclipIn(file.readAll(), "image/png"));
    // The clipboard then offers a picture and no text.
    QVERIFY(QTest::qWaitFor(
        [&] { return Run("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"}).out.contains("image/png"); },
        10000));
    // A buffer that is not empty shows that a clipboard without text leaves it as it was.
    editor().buffer.BufferLines = {"kept"};
    kaldor::blocks::ClipboardToBuffer(editor());
    QCOMPARE(messages_, QStringList{QString::fromUtf8("Системный буфер пуст")});
    QCOMPARE(BufferLines(), QStringList{"kept"});
  }

  void clearClipboardLeavesNothing() {
    SetText({"something"});
    kaldor::blocks::RememberLine(editor());
    kaldor::blocks::BufferToClipboard(editor());
    QCOMPARE(XclipOut().out, QByteArray("something\n"));
    kaldor::MenuClick(editor(), "mnuCLSCLIP");
    const Result r = XclipOut();
    QVERIFY(r.ran);
    // After clearing, xclip either fails or prints nothing; whatever it printed becomes the
    // failure message.
    QVERIFY2(r.code != 0 || r.out.isEmpty(), r.out.constData());
  }

  void keysInTheRealWindowReachXclip() {
    SetText({"from the keys", "second"});
    editor().buffer.BufferLines.clear();
    kaldor::blocks::SetBlockStart(editor(), 1, 1);
    kaldor::blocks::SetBlockEnd(editor(), 2, 3);
    // The keys go through the X server: ctrl+Insert must fill the buffer with the block's two
    // lines, and ctrl+F1 must then offer them on the clipboard.
    QVERIFY(Xdotool({"key", "ctrl+Insert"}));
    QTRY_COMPARE(editor().buffer.BufferLineCount(), 2);
    QVERIFY(Xdotool({"key", "ctrl+F1"}));
    QVERIFY(Offered("from the keys\nsecond\n"));
  }
};

// A QApplication is needed for the widgets and message boxes, and it must exist before the test
// object.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  X11ClipboardTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "x11_clipboard_test.moc"
