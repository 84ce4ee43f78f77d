// Misspelt words in the text area: a wavy line under the cells of each misspelt word, drawn
// once the background worker has checked the line, never under box lines or right words, in a
// colour that shows on the background, and gone when the switch is off.
#include <QtTest>
#include <memory>
#include <set>
#include <string>

#include "app/main_window.h"
#include "app/text_area.h"
#include "core/dos866.h"
#include "core/editor.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"

using kaldor::app::MainWindow;

// Each test gets a fresh window. initTestCase skips the whole class when no dictionary is found.
class SpellingPaintTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MainWindow> window_;
  kaldor::Editor& editor() { return window_->editor(); }
  kaldor::app::TextArea* area() { return window_->textArea(); }

  // Lines are numbered from 1 and converted from UTF-8 to the editor's byte form. The full redraw
  // and ScreenChanged make the next paint show the new text.
  void SetLines(const std::vector<std::string>& utf8Lines) {
    editor().ClearText();
    for (size_t i = 0; i < utf8Lines.size(); ++i)
      editor().Lines.WriteLine(static_cast<int>(i) + 1, kaldor::DisplayUtf8ToDos(utf8Lines[i]));
    editor().state.RedrawNeeded = true;
    editor().RedrawText();
    editor().ui().ScreenChanged();
  }

  // The area once the worker has checked what the paints asked for.
  QImage Settled() {
    // Each grab paints the area, and that paint asks for the spelling checks. The wait lets the
    // worker finish. The returned image is from the third grab, which follows two waits, so it
    // shows the results.
    QImage image;
    for (int round = 0; round < 3; ++round) {
      image = area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
      area()->WaitForSpelling();
    }
    return image;
  }

  // The (row, column) cells, 1-based, holding a pixel of the colour.
  std::set<std::pair<int, int>> CellsWith(const QImage& image, QRgb color) {
    std::set<std::pair<int, int>> cells;
    // Pixel to cell is integer division plus one; for example, with a width of 8, x = 17 falls in
    // column 3. Alpha is masked off before comparing.
    const int cw = int(editor().state.CharWidth), chh = int(editor().state.CharHeight);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) cells.insert({y / chh + 1, x / cw + 1});
    return cells;
  }

  // Cells as "row:col ..." so that a failure shows them.
  static QString Describe(const std::set<std::pair<int, int>>& cells) {
    QStringList out;
    for (const auto& [row, col] : cells) out << QString("%1:%2").arg(row).arg(col);
    return out.join(' ');
  }

  // Both columns are included, so Row(2, 2, 7) is six cells.
  static std::set<std::pair<int, int>> Row(int row, int firstCol, int lastCol) {
    std::set<std::pair<int, int>> cells;
    for (int c = firstCol; c <= lastCol; ++c) cells.insert({row, c});
    return cells;
  }

 private slots:
  void initTestCase() {
    if (!kaldor::spelling::FindDictionaries().Any()) QSKIP("hunspell-ru and hunspell-en-us are needed");
  }
  void init() {
    window_ = std::make_unique<MainWindow>();
    window_->Start("");
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() { window_.reset(); }

  // Expected cells: row 2, columns 2 to 7 and 9 to 12, the two words between the bars. Row 5,
  // columns 25 to 30, only its last word. The frame, the correct words and the other tokens must
  // stay clear.
  void underlineUnderTheMisspeltCellsOnly() {
    SetLines({"┌──────┬────┐", "│превет│helo│", "└──────┴────┘", "Мы пошли домой, hello world.",
              "A4 2024 ivan@exampel.ru прувет"});
    const QImage image = Settled();
    const QRgb red = kaldor::spelling::UnderlineColor(editor().screen.Background);
    std::set<std::pair<int, int>> expected = Row(2, 2, 7);
    for (const auto& cell : Row(2, 9, 12)) expected.insert(cell);
    for (const auto& cell : Row(5, 25, 30)) expected.insert(cell);
    QCOMPARE(Describe(CellsWith(image, red)), Describe(expected));
  }

  // The wave must touch the cell's last pixel row and stay within its bottom four rows. Only the
  // first text row is scanned.
  void theWaveLiesAtTheBottomOfItsCells() {
    SetLines({"превет"});
    const QImage image = Settled();
    const QRgb red = kaldor::spelling::UnderlineColor(editor().screen.Background);
    const int chh = int(editor().state.CharHeight);
    int top = chh, bottom = -1;
    for (int y = 0; y < chh; ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (red & 0xFFFFFF)) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    QVERIFY(bottom == chh - 1);
    QVERIFY(top >= chh - 4);
  }

  // Both the setting and the screen background are set to red. The wave colour chosen for red must
  // differ from red and still mark all six cells.
  void anotherColourOnARedBackground() {
    editor().settings.BackColor = 0xFF0000;
    editor().screen.Background = 0xFF0000;
    SetLines({"превет"});
    const QImage image = Settled();
    const QRgb wave = kaldor::spelling::UnderlineColor(0xFF0000);
    QVERIFY(wave != 0xFF0000);
    QCOMPARE(Describe(CellsWith(image, wave)), Describe(Row(1, 1, 6)));
  }

  void theSwitchTakesTheUnderlinesAway() {
    SetLines({"превет"});
    const QRgb red = kaldor::spelling::UnderlineColor(editor().screen.Background);
    QCOMPARE(Describe(CellsWith(Settled(), red)), Describe(Row(1, 1, 6)));
    // With the switch off, a repaint must draw no wave at all.
    editor().settings.CheckSpelling = false;
    editor().ui().ScreenChanged();
    QVERIFY(CellsWith(Settled(), red).empty());
  }

  // Two Right presses put the cursor on column 3. The line grows from five letters to six, so the
  // typed letter is inserted there, and the new word must lose its wave.
  void typingTheMissingLetterRemovesTheUnderline() {
    SetLines({"првет"});
    const QRgb red = kaldor::spelling::UnderlineColor(editor().screen.Background);
    QCOMPARE(Describe(CellsWith(Settled(), red)), Describe(Row(1, 1, 5)));
    QTest::keyClick(area(), Qt::Key_Right);
    QTest::keyClick(area(), Qt::Key_Right);
    // The built-in Russian keyboard (Ctrl+F9) types и on the B key.
    QTest::sendKeyEvent(QTest::Click, area(), Qt::Key_F9, QString(), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, area(), Qt::Key_B, QString("b"), Qt::NoModifier);
    QCOMPARE(QString::fromStdString(kaldor::DosToDisplayUtf8(editor().Lines.Content(1))), QString::fromUtf8("привет"));
    QVERIFY(CellsWith(Settled(), red).empty());
  }
};

QTEST_MAIN(SpellingPaintTest)
#include "spelling_paint_test.moc"
