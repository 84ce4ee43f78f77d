// The case conversion dialog. It is made once and hidden, not destroyed, when
// closed, so its option and check boxes stay as the user left them.
#pragma once

#include <QDialog>

#include "blocks/case_dialog_model.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kaldor::app {

class CaseDialog : public QDialog {
  Q_OBJECT

 public:
  explicit CaseDialog(QWidget* parent = nullptr);

  // Shows the dialog modally with the captions of the interface language, centred on its
  // parent, and waits: Выбрать stores the controls in the model and gives its choice, Отменить,
  // Esc and the close box give 0.
  int Run(CaseDialogModel& model, int interfaceLanguage);

 public slots:
  void accept() override;
  void reject() override;

 private:
  void SetTexts(int interfaceLanguage);

  CaseDialogModel* model_ = nullptr;
  QGroupBox* conversionFrame_ = nullptr;
  QRadioButton* conversions_[3] = {};
  QGroupBox* lettersFrame_ = nullptr;
  QCheckBox* russian_ = nullptr;
  QCheckBox* latin_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kaldor::app
