// The spelling dialog. Shows the misspelt word and up to 8 suggestions; Enter or a
// double click on a suggestion (or "Заменить") puts it in the word's place, "Пропустить
// везде" passes the word over for this session, "Добавить в словарь" adds it to the user's
// word list, Esc or "Отменить" does nothing.
#pragma once

#include <QDialog>

#include "core/ui_services.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kaldor::app {

class SpellingDialog : public QDialog {
  Q_OBJECT

 public:
  SpellingDialog(const SpellingQuestion& question, QWidget* parent = nullptr);
  // Shows the dialog modally and gives the user's choice.
  SpellingAnswer Run();

 private:
  void Choose(SpellingAnswer::Action action);

  SpellingAnswer answer_;
  QLabel* word_ = nullptr;
  QListWidget* suggestions_ = nullptr;
  QPushButton* replace_ = nullptr;
};

}  // namespace kaldor::app
