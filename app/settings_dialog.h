// frmOPCII: the settings dialog. It shows a session's working copy (sample text in the
// working colours and letter size, colour buttons with the 16-colour frame, letter size, line
// length, tab step, number of lines and the four switches) and passes every action to it.
#pragma once

#include <QDialog>

#include <array>

#include "settings/settings_commands.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kaldor::app {

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  SettingsDialog(SettingsDialogSession& session, QWidget* parent = nullptr);

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetTexts(int language);
  // Brings every control up to date with the working copy.
  void ShowModel();
  void DrawSample();
  void ChooseColor(ColorTarget target);
  // Enter in a field: the value is checked; a refused one shows the setting again.
  bool EnterField(QLineEdit* field);

  SettingsDialogSession& session_;
  SettingsDialogModel& model_;
  bool answered_ = false;
  bool showingModel_ = false;

  QLabel* lblTEXT_ = nullptr;
  QLabel* lblBLOK_ = nullptr;
  QPushButton* cbCVETEXT_ = nullptr;
  QPushButton* cbCVETBLO_ = nullptr;
  QPushButton* cbCVETFON_ = nullptr;
  QGroupBox* frCVET_ = nullptr;
  std::array<QPushButton*, 16> cbCVET_{};
  QLabel* lblSHRIFT_ = nullptr;
  QPushButton* cbMINUS_ = nullptr;
  QLabel* lblSIM_ = nullptr;
  QPushButton* cbPLUS_ = nullptr;
  QLabel* lblDLINA_ = nullptr;
  QLineEdit* txtDLINA_ = nullptr;
  QLabel* lblTABUL_ = nullptr;
  QLineEdit* txtTABUL_ = nullptr;
  QLabel* lblMAX_ = nullptr;
  QListWidget* lstMAX_ = nullptr;
  QCheckBox* chkBUFER_ = nullptr;
  QCheckBox* chkRUS_ = nullptr;
  QCheckBox* chkPRO_ = nullptr;
  QCheckBox* chkGIT_ = nullptr;
  QCheckBox* chkORFO_ = nullptr;
  QPushButton* cbIZMENA_ = nullptr;
  QPushButton* cbOTMENA_ = nullptr;
};

}  // namespace kaldor::app
