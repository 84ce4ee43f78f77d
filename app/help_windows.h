// The help window, the About window and the keyboard picture.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <string>

#include "core/ui_services.h"

class QLabel;
class QPlainTextEdit;

namespace kaldor::app {

// Modal: the short help (read-only, fixed pitch) or the version history. Esc closes it.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  HelpWindow(HelpPage page, QWidget* parent);
  QPlainTextEdit* helpText() const { return shortHelp_; }
  QPlainTextEdit* historyText() const { return history_; }

 protected:
  void done(int result) override;

 private:
  QPlainTextEdit* shortHelp_;
  QPlainTextEdit* history_;
};

// Opens a fixed address from the build with the system's default handler, after checking
// its scheme (and, for a local page, that it is a regular file). False when it could not.
bool OpenCheckedAddress(const std::string& url);

// Modal, borderless, square, centred: program name and version, author and date, the web
// and mail links (hidden when none is configured), the notice and "Ok". Any key closes it.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  AboutWindow(const AboutInfo& info, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};

// The picture of the three built-in keyboards, drawn from their tables with the text area's
// glyph drawing. Never takes the focus; a press anywhere moves the window.
class KeyboardPicture : public QWidget {
  Q_OBJECT

 public:
  // Keys that reach the picture (a window system that gives keys to the window under the
  // pointer) go on to keyTarget, whose window is made active again.
  KeyboardPicture(const QFont& font, QWidget* keyTarget, QWidget* parent);
  void SetGlyphFont(const QFont& font);

  static constexpr int kWidth = 500;
  static constexpr int kHeight = 180;
  static constexpr int kRows = 4;
  // Keys in a row of the picture (as on a PC keyboard, from the left).
  static int KeysInRow(int row);
  // What a key carries: the Russian character (upper left), the Latin one (lower left), the
  // pseudographic characters with Shift (upper right) and without (lower right), as Dos866.
  struct KeyLabels {
    unsigned char russian, latin, graphicShift, graphicPlain;
  };
  static KeyLabels LabelsAt(int row, int key);
  // The cell of one of the four characters (0..3 in the order above) of a key.
  static QRect CellRect(int row, int key, int slot);
  // Colours of the key faces and of each slot's character; the font and baseline used.
  static QColor KeyFace();
  static QColor SlotColor(int slot);
  const QFont& GlyphFont() const { return font_; }
  int GlyphAscent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QFont font_;
  QWidget* keyTarget_;
  bool dragging_ = false;
  QPoint grab_;  // the press point relative to the window's corner, while moving by hand
};

}  // namespace kaldor::app
