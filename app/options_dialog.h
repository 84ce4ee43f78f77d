// frmDIALOG: the read and save options. One of its two frames is shown, the Unicode options
// (tag "uni") or the text options (tag "alt"); the answer goes back through the model.
#pragma once

#include <QDialog>

#include "files/dialogs.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kaldor::app {

class OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  OptionsDialog(OptionsDialogModel& model, int interfaceLanguage, QWidget* parent = nullptr);

  // Runs the model's showing, shows the controls it gives and waits for the user: OK copies
  // the controls into the model and accepts, Cancel, Esc and the close box cancel.
  void Run();

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetTexts(int interfaceLanguage);
  void ShowModel();

  OptionsDialogModel& model_;
  bool answered_ = false;

  QGroupBox* frUNI_ = nullptr;
  QCheckBox* chkSIG_ = nullptr;
  QCheckBox* chkUTF_ = nullptr;
  QGroupBox* frALT_ = nullptr;
  QCheckBox* chkKODIR_ = nullptr;
  QCheckBox* chkABZAC_ = nullptr;
  QGroupBox* Frame1_ = nullptr;
  QRadioButton* optSAVE0_ = nullptr;
  QRadioButton* optSAVE1_ = nullptr;
  QPushButton* cbOK_ = nullptr;
  QPushButton* cbCANCEL_ = nullptr;
};

}  // namespace kaldor::app
