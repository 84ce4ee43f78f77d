// The small dialogs of the table commands: export (to a file or the clipboard, merged rows)
// and import (from a file or the clipboard, single or double lines, a header rule, the
// delimiter). Each is made once and hidden between showings, so its controls stay as the user
// left them.
#pragma once

#include <QDialog>

#include "tables/table_choices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kaldor::app {

class TableDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Export, Import };
  TableDialog(Kind kind, QWidget* parent = nullptr);

  // Shows the dialog modally with the captions of the interface language and waits. Выбрать
  // writes the controls into choice and gives true; Отменить, Esc and the close box give false.
  bool Run(int interfaceLanguage, TableExportChoice& choice);
  bool Run(int interfaceLanguage, TableImportChoice& choice);

 private:
  void SetTexts(int interfaceLanguage);

  Kind kind_;
  QGroupBox* where_ = nullptr;
  QRadioButton* file_ = nullptr;
  QRadioButton* clipboard_ = nullptr;
  QCheckBox* merge_ = nullptr;
  QGroupBox* lines_ = nullptr;
  QRadioButton* single_ = nullptr;
  QRadioButton* double_ = nullptr;
  QCheckBox* header_ = nullptr;
  QComboBox* delimiter_ = nullptr;
  QGroupBox* delimiterBox_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kaldor::app
