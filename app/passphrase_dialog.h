// The passphrase dialog of the strong encrypted format (.kdx). Every character
// is masked; on a save the passphrase is typed twice. Nothing of it is kept: the boxes are
// cleared when the dialog ends, and the answer goes straight into the caller's strings.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kaldor::app {

class PassphraseDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PassphraseDialog(QWidget* parent = nullptr);
  ~PassphraseDialog() override;

  // Shows the dialog modally (confirm: with the second box) in the interface language and
  // waits. Принять writes the boxes' texts (UTF-8, normalisation form C, at most maxBytes
  // each) into passphrase and repeated; Esc, Отменить and the close box give false.
  bool Run(bool confirm, int language, std::string& passphrase, std::string& repeated, std::size_t maxBytes);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ClearBoxes();

  QLabel* passphraseLabel_ = nullptr;
  QLabel* repeatLabel_ = nullptr;
  QLineEdit* passphrase_ = nullptr;
  QLineEdit* repeat_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace kaldor::app
