/*
 * Shows a popup list and blocks in a nested event loop inside Choose until Finish quits that loop.
 * Finish is reached from Enter, a digit, Esc, a double click or losing the focus. loop_ is set
 * only while the loop runs, and every handler checks it to tell waiting from idle.
 */
#include "app/group_list.h"

#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "core/object_names.h"

namespace kaldor::app {

GroupList::GroupList(QWidget* parent) : QListWidget(parent) {
  setObjectName(object_names::main_window::kGroupList);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  hide();
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { Finish(row(item), false); });
}

UiServices::GroupListAnswer GroupList::Choose(const std::vector<std::string>& items,
                                              QPoint topLeft, int widthPixels) {
  // A nested request returns the default answer without disturbing the running chooser.
  if (loop_) return {};  // one chooser at a time
  clear();
  for (const std::string& item : items) addItem(QString::fromStdString(item));
  int width = widthPixels;
  for (int i = 0; i < count(); ++i) {
    width = std::max(width, fontMetrics().horizontalAdvance(item(i)->text()) + 4 * frameWidth() + 8);
  }
  // An empty list falls back to the font height, and its height is then just the frames.
  const int rowHeight = count() > 0 ? std::max(1, sizeHintForRow(0)) : fontMetrics().height();
  setGeometry(QRect(topLeft, QSize(width, rowHeight * count() + 2 * frameWidth())));
  // The cancel item is preselected, so Enter without moving answers 0.
  setCurrentRow(0);
  // Clears the previous call's answer so that it cannot leak into this one.
  answer_ = {};
  show();
  raise();
  setFocus(Qt::OtherFocusReason);

  QEventLoop loop;
  loop_ = &loop;
  // Runs until Finish calls quit; window events keep being processed meanwhile.
  loop.exec();
  loop_ = nullptr;
  hide();
  return answer_;
}

void GroupList::Finish(int item, bool byDigit) {
  // After an answer, hiding the list loses the focus and calls this again; the guard ignores that
  // call.
  if (!loop_) return;
  // Rows past 9 clamp to 9, so only slots 0..9 are ever reported.
  answer_ = {std::clamp(item, 0, 9), byDigit};
  loop_->quit();
}

bool GroupList::event(QEvent* event) {
  // While the list waits, its keys are its own: no menu shortcut runs a command meanwhile.
  if (loop_ && event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QListWidget::event(event);
}

void GroupList::keyPressEvent(QKeyEvent* event) {
  if (!loop_) {
    QListWidget::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // With no current row (-1), the answer falls back to the cancel item.
    Finish(std::max(0, currentRow()), false);
  } else if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    // Qt's digit keys are contiguous, so Key_7 minus Key_0 gives 7.
    Finish(key - Qt::Key_0, true);
  } else if (key == Qt::Key_Escape) {
    Finish(0, false);
  } else {
    QListWidget::keyPressEvent(event);
  }
}

void GroupList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  Finish(0, false);
}

}  // namespace kaldor::app
