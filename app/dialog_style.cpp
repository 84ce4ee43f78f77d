#include "app/dialog_style.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QSpacerItem>

#include "app/twips.h"
#include "core/messages.h"

namespace kaldor::app {

void SetUpFixedDialog(QDialog& dialog, const char* objectName, int widthTwips, int heightTwips) {
  dialog.setObjectName(objectName);
  dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  dialog.setFixedSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
  dialog.setModal(true);
  QPalette grey = dialog.palette();
  grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  // Greyed-out options must still be readable on the grey.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    grey.setColor(QPalette::Disabled, role, QColor(0x70, 0x70, 0x70));
  dialog.setPalette(grey);
  dialog.setAutoFillBackground(true);
  QFont compact = dialog.font();
  compact.setPixelSize(11);
  dialog.setFont(compact);
}

namespace {

int TitleWidth(const QDialog& dialog) {
  // The title bar's letter is the application's; the icon and the close button take about as
  // much as six letters.
  const QFontMetrics metrics(QApplication::font());
  return metrics.horizontalAdvance(dialog.windowTitle()) + metrics.horizontalAdvance(QString(6, 'W'));
}

// Presses the button it watches on Return and Enter.
class ReturnPresses : public QObject {
 public:
  explicit ReturnPresses(QPushButton& button) : QObject(&button), button_(button) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &button_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != 0)
      return false;
    button_.click();
    return true;
  }

 private:
  QPushButton& button_;
};

}  // namespace

void PressOnReturn(QPushButton& button) { button.installEventFilter(new ReturnPresses(button)); }

void KeepTitleVisible(QDialog& dialog) {
  const int needed = TitleWidth(dialog);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // A message box sizes itself from its layout: a spacer keeps it wide enough.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
    return;
  }
  if (QLayout* layout = dialog.layout(); layout != nullptr && layout->sizeConstraint() != QLayout::SetDefaultConstraint) {
    // A layout that sets the dialog's sizes itself (an input box) is given the width instead.
    layout->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    return;
  }
  if (dialog.minimumWidth() == dialog.maximumWidth()) {
    if (dialog.width() < needed) dialog.setFixedWidth(needed);
  } else if (dialog.minimumWidth() < needed) {
    dialog.setMinimumWidth(needed);
  }
}

std::string InLanguage(const std::string& cyrillic, int language) {
  return language == kLatin ? TransliterateInterfaceText(cyrillic) : cyrillic;
}

void CentreOnOwner(QDialog& dialog) {
  KeepTitleVisible(dialog);
  if (QWidget* owner = dialog.parentWidget()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(owner->window()->frameGeometry().center());
    dialog.move(frame.topLeft());
  }
}

}  // namespace kaldor::app
