/*
 * Runs a four-character masked password entry on a label and a line edit that the caller supplies.
 * The constructor styles and hides both. Ask shows them and runs a nested QEventLoop. The event
 * filter on the box ends that loop through Finish, on Enter with exactly four characters or on
 * Esc. Finish turns the typed text into Win1251 bytes in answer_ before quitting the loop, and Ask
 * hands those bytes out by swapping. loop_ is the shared state: it is non-null only while Ask
 * waits, and it gates both Finish and the key handling in the filter.
 */
#include "app/password_prompt.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "files/unicode.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

namespace {

// Serves as both the box's maximum length and the exact count of code points that Enter accepts.
constexpr int kPasswordLength = 4;

}  // namespace

PasswordPrompt::PasswordPrompt(QLabel* label, QLineEdit* box, QObject* parent)
    : QObject(parent), label_(label), box_(box) {
  // Gives the label and the tooltip their language-0 texts until Ask sets the requested language.
  SetTexts(0);
  label_->setStyleSheet("QLabel { background-color: red; color: yellow; }");
  box_->setStyleSheet(
      "QLineEdit { background-color: yellow; color: #800000;"
      " lineedit-password-character: 42; lineedit-password-mask-delay: 0; }");
  box_->setAlignment(Qt::AlignCenter);
  box_->setMaxLength(kPasswordLength);
  box_->setEchoMode(QLineEdit::Password);
  box_->setContextMenuPolicy(Qt::NoContextMenu);
  box_->setFixedWidth(box_->fontMetrics().horizontalAdvance(QString(8, 'W')));
  label_->hide();
  box_->hide();
  // The prompt filters the box's own events; eventFilter lets everything through while no prompt
  // waits.
  box_->installEventFilter(this);
}

std::string PasswordPrompt::Ask(int language, bool repeat) {
  // A nested call while the loop runs returns an empty string at once, the same result as Esc.
  if (loop_) return {};  // one prompt at a time
  SetTexts(language, repeat);
  answer_.clear();
  box_->clear();
  label_->show();
  box_->show();
  QApplication::beep();
  box_->setFocus(Qt::OtherFocusReason);

  QEventLoop loop;
  loop_ = &loop;
  // Blocks here while the window system keeps running; only Finish quits this loop.
  loop.exec();
  loop_ = nullptr;

  label_->hide();
  box_->hide();
  box_->clear();
  std::string answer;
  // Swapping rather than copying leaves answer_ empty, so the member holds no password bytes after
  // return.
  answer.swap(answer_);
  return answer;
}

void PasswordPrompt::SetTexts(int language, bool repeat) {
  const std::string_view label = UiTextFor(repeat ? UiText::PasswordRepeat : UiText::PasswordLabel, language);
  const std::string_view tip = UiTextFor(UiText::PasswordTip, language);
  label_->setText(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  box_->setToolTip(QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())));
}

void PasswordPrompt::Cancel() { Finish(false); }

void PasswordPrompt::Finish(bool accepted) {
  if (!loop_) return;
  answer_.clear();
  if (accepted) {
    QString typed = box_->text();
    // Each code point becomes one byte. A code point without a Win1251 byte gets a negative code
    // and is stored as '?', so four typed characters always give four bytes.
    for (const char32_t cp : typed.toUcs4()) {
      const int byte = CodePointToWin1251(cp);
      answer_.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    // Overwrites this local copy of the typed text with zeros before it goes out of scope.
    typed.fill(QChar(0));
  }
  loop_->quit();
}

bool PasswordPrompt::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || !loop_) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // The keys belong to the box while it waits: no menu shortcut runs a command meanwhile.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Fewer than four characters: Enter does nothing and the prompt stays.
      if (box_->text().toUcs4().size() == kPasswordLength) Finish(true);
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Finish(false);
      return true;
    }
    // No copying of the password out of the box.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kaldor::app
