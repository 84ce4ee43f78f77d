// The group chooser. It pops up over the text area with the focus and waits, letting
// the window system run, until the user picks a slot or leaves the list.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "core/ui_services.h"

class QEventLoop;

namespace kaldor::app {

class GroupList : public QListWidget {
  Q_OBJECT

 public:
  explicit GroupList(QWidget* parent);

  // Shows items (items[0] the cancel item, items[1..9] the slots) at topLeft of the parent,
  // widthPixels wide, and waits for the answer: Enter or a double click on item k gives
  // {k, false}, a digit key 1..9 {digit, true}, Esc or losing the focus {0, false}. The list
  // is hidden again when the answer is given.
  UiServices::GroupListAnswer Choose(const std::vector<std::string>& items, QPoint topLeft,
                                     int widthPixels);
  bool Waiting() const { return loop_ != nullptr; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Finish(int item, bool byDigit);

  QEventLoop* loop_ = nullptr;
  UiServices::GroupListAnswer answer_;
};

}  // namespace kaldor::app
