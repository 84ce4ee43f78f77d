// The read and save options dialog. One of its two frames is shown, the Unicode options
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

  QGroupBox* unicodeFrame_ = nullptr;
  QCheckBox* signature_ = nullptr;
  QCheckBox* utf8_ = nullptr;
  QGroupBox* variantsFrame_ = nullptr;
  QCheckBox* recode_ = nullptr;
  QCheckBox* paragraphPerLine_ = nullptr;
  QGroupBox* tabsFrame_ = nullptr;
  QRadioButton* standardTabs_ = nullptr;
  QRadioButton* currentTabStep_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kaldor::app
