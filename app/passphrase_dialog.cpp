/*
 * Builds the masked passphrase dialog and hands its text to the caller as UTF-8 bounded in bytes.
 * The constructor lays out two masked boxes with labels and OK and Cancel buttons. Run sets the
 * texts in the given language, shows or hides the repeat box, clears both boxes and runs modally.
 * Only on acceptance does TakeText copy each box into the caller's string, and the boxes are
 * cleared again either way. An event filter on both boxes swallows copy and cut keys and turns
 * Enter in the first box into a move to the empty second box.
 */
#include "app/passphrase_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "app/dialog_style.h"
#include "core/object_names.h"
#include "core/ui_services.h"
#include "files/kdx_format.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

namespace names = object_names::passphrase_dialog;

namespace {

QString Text(UiText id, int language) {
  const std::string_view s = UiTextFor(id, language);
  // The size is passed explicitly, so the text need not end in a null character.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A masked box from which nothing can be copied, dragged or undone into view.
QLineEdit* MaskedBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setEchoMode(QLineEdit::Password);
  // This limit counts characters; the byte limit is applied later in TakeText.
  box->setMaxLength(static_cast<int>(UiServices::kPassphraseMaxChars));
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setDragEnabled(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, true);  // Cyrillic and other scripts may be typed
  return box;
}

// Writes the box's text into out as UTF-8 within maxBytes (whole characters only), wiping the
// intermediate copies.
void TakeText(QLineEdit* box, std::string& out, std::size_t maxBytes) {
  // Form C makes a passphrase typed with composed or with decomposed accents give the same bytes.
  QString typed = box->text().normalized(QString::NormalizationForm_C);
  QByteArray utf8 = typed.toUtf8();
  std::size_t size = std::min(static_cast<std::size_t>(utf8.size()), maxBytes);
  while (size > 0 && size < static_cast<std::size_t>(utf8.size()) && (static_cast<unsigned char>(utf8[static_cast<qsizetype>(size)]) & 0xC0) == 0x80) --size;
  out.assign(utf8.constData(), size);
  kdx::Wipe(utf8.data(), static_cast<std::size_t>(utf8.size()));
  kdx::Wipe(typed.data(), static_cast<std::size_t>(typed.size()) * sizeof(QChar));
}

}  // namespace

PassphraseDialog::PassphraseDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(names::kDialog);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  passphraseLabel_ = new QLabel(this);
  passphraseLabel_->setObjectName(names::kPassphraseLabel);
  passphrase_ = MaskedBox(this, names::kPassphrase);
  repeatLabel_ = new QLabel(this);
  repeatLabel_->setObjectName(names::kRepeatLabel);
  repeat_ = MaskedBox(this, names::kRepeat);
  passphraseLabel_->setBuddy(passphrase_);
  repeatLabel_->setBuddy(repeat_);
  okButton_ = new QPushButton(this);
  okButton_->setObjectName(object_names::kOkButton);
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName(object_names::kCancelButton);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(passphraseLabel_);
  layout->addWidget(passphrase_);
  layout->addWidget(repeatLabel_);
  layout->addWidget(repeat_);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  // The filter catches copy, cut and Enter keys before the boxes handle them.
  passphrase_->installEventFilter(this);
  repeat_->installEventFilter(this);
}

// Clearing on destruction leaves no typed text in the widgets.
PassphraseDialog::~PassphraseDialog() { ClearBoxes(); }

void PassphraseDialog::ClearBoxes() {
  passphrase_->clear();
  repeat_->clear();
}

bool PassphraseDialog::Run(bool confirm, int language, std::string& passphrase, std::string& repeated,
                           std::size_t maxBytes) {
  // Texts are set on each run, so one dialog can be reused in another interface language.
  setWindowTitle(Text(UiText::PassphraseTitle, language));
  passphraseLabel_->setText(Text(UiText::PassphraseLabel, language));
  repeatLabel_->setText(Text(UiText::PassphraseRepeat, language));
  okButton_->setText(Text(UiText::Accept, language));
  cancelButton_->setText(Text(UiText::Reject, language));
  repeatLabel_->setVisible(confirm);
  repeat_->setVisible(confirm);
  // Clearing before exec means text from an earlier run is never shown again.
  ClearBoxes();
  adjustSize();
  passphrase_->setFocus(Qt::OtherFocusReason);
  const bool accepted = exec() == QDialog::Accepted;
  if (accepted) {
    TakeText(passphrase_, passphrase, maxBytes);
    // repeated is left untouched when no confirmation is asked for or the dialog is cancelled.
    if (confirm) TakeText(repeat_, repeated, maxBytes);
  }
  ClearBoxes();
  return accepted;
}

void PassphraseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
}

bool PassphraseDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == passphrase_ || watched == repeat_) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // No copying of the passphrase out of the boxes.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) return true;
    // Enter in the first box of a save goes on to the second.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == passphrase_ &&
        repeat_->isVisible() && repeat_->text().isEmpty()) {
      repeat_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kaldor::app
