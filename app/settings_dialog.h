// The settings dialog. It shows a session's working copy (sample text in the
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

  QLabel* sampleText_ = nullptr;
  QLabel* sampleBlock_ = nullptr;
  QPushButton* textColorButton_ = nullptr;
  QPushButton* blockColorButton_ = nullptr;
  QPushButton* backgroundColorButton_ = nullptr;
  QGroupBox* palette_ = nullptr;
  std::array<QPushButton*, 16> paletteButtons_{};
  QLabel* fontSizeLabel_ = nullptr;
  QPushButton* smallerButton_ = nullptr;
  QLabel* fontSize_ = nullptr;
  QPushButton* largerButton_ = nullptr;
  QLabel* lineLengthLabel_ = nullptr;
  QLineEdit* lineLength_ = nullptr;
  QLabel* tabStepLabel_ = nullptr;
  QLineEdit* tabStep_ = nullptr;
  QLabel* lineCountLabel_ = nullptr;
  QListWidget* lineCount_ = nullptr;
  QCheckBox* ownBuffer_ = nullptr;
  QCheckBox* builtInKeyboard_ = nullptr;
  QCheckBox* showBlockSpaces_ = nullptr;
  QCheckBox* flexibleTables_ = nullptr;
  QCheckBox* checkSpelling_ = nullptr;
  QPushButton* acceptButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kaldor::app
