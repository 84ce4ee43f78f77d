// The password prompt of the status frame: a label and a masked box. The prompt waits,
// letting the window system run, until Enter with four characters or Esc. The password is never shown
// (each character is drawn as "*"), logged or kept: the box is cleared when the prompt ends.
#pragma once

#include <QObject>
#include <string>

class QEventLoop;
class QLabel;
class QLineEdit;

namespace kaldor::app {

class PasswordPrompt : public QObject {
  Q_OBJECT

 public:
  // Takes the two controls of the status frame and gives them their look.
  PasswordPrompt(QLabel* label, QLineEdit* box, QObject* parent = nullptr);

  // Shows the prompt, beeps, puts the focus in the box and waits. Returns the four characters
  // as Win1251 bytes (a character without one counts as '?'), or "" after Esc.
  // language: the interface language of the label and the tooltip (0 Cyrillic, 1 Latin).
  // repeat: the label asks for the same password once more.
  std::string Ask(int language = 0, bool repeat = false);
  bool Waiting() const { return loop_ != nullptr; }
  // Ends a waiting prompt as Esc does.
  void Cancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Finish(bool accepted);
  void SetTexts(int language, bool repeat = false);

  QLabel* label_;
  QLineEdit* box_;
  QEventLoop* loop_ = nullptr;
  std::string answer_;
};

}  // namespace kaldor::app
