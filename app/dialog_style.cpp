#include "app/dialog_style.h"

#include <QColor>
#include <QFont>
#include <QPalette>

#include "app/twips.h"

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

void CentreOnOwner(QDialog& dialog) {
  if (QWidget* owner = dialog.parentWidget()) {
    QRect frame = dialog.frameGeometry();
    frame.moveCenter(owner->window()->frameGeometry().center());
    dialog.move(frame.topLeft());
  }
}

}  // namespace kaldor::app
