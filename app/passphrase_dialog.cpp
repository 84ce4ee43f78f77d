#include "app/passphrase_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include "app/dialog_style.h"
#include "core/ui_services.h"
#include "files/kdx_format.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

namespace {

QString Text(UiText id, int language) {
  const std::string_view s = UiTextFor(id, language);
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A masked box from which nothing can be copied, dragged or undone into view.
QLineEdit* MaskedBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setEchoMode(QLineEdit::Password);
  box->setMaxLength(static_cast<int>(UiServices::kPassphraseMaxChars));
  box->setContextMenuPolicy(Qt::NoContextMenu);
  box->setDragEnabled(false);
  box->setAttribute(Qt::WA_InputMethodEnabled, true);  // Cyrillic and other scripts may be typed
  return box;
}

// Writes the box's text into out as UTF-8 within maxBytes (whole characters only), wiping the
// intermediate copies.
void TakeText(QLineEdit* box, std::string& out, std::size_t maxBytes) {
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
  setObjectName("frmPASSPHRASE");
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  lblPASS1_ = new QLabel(this);
  lblPASS1_->setObjectName("lblPASS1");
  txtPASS1_ = MaskedBox(this, "txtPASS1");
  lblPASS2_ = new QLabel(this);
  lblPASS2_->setObjectName("lblPASS2");
  txtPASS2_ = MaskedBox(this, "txtPASS2");
  lblPASS1_->setBuddy(txtPASS1_);
  lblPASS2_->setBuddy(txtPASS2_);
  cbOK_ = new QPushButton(this);
  cbOK_->setObjectName("cbOK");
  cbOK_->setDefault(true);
  cbCANCEL_ = new QPushButton(this);
  cbCANCEL_->setObjectName("cbCANCEL");
  connect(cbOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cbCANCEL_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cbOK_);
  buttons->addWidget(cbCANCEL_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPASS1_);
  layout->addWidget(txtPASS1_);
  layout->addWidget(lblPASS2_);
  layout->addWidget(txtPASS2_);
  layout->addLayout(buttons);
  setMinimumWidth(360);
  txtPASS1_->installEventFilter(this);
  txtPASS2_->installEventFilter(this);
}

PassphraseDialog::~PassphraseDialog() { ClearBoxes(); }

void PassphraseDialog::ClearBoxes() {
  txtPASS1_->clear();
  txtPASS2_->clear();
}

bool PassphraseDialog::Run(bool confirm, int language, std::string& passphrase, std::string& repeated,
                           std::size_t maxBytes) {
  setWindowTitle(Text(UiText::PassphraseTitle, language));
  lblPASS1_->setText(Text(UiText::PassphraseLabel, language));
  lblPASS2_->setText(Text(UiText::PassphraseRepeat, language));
  cbOK_->setText(Text(UiText::cbIZMENA, language));
  cbCANCEL_->setText(Text(UiText::cbOTMENA, language));
  lblPASS2_->setVisible(confirm);
  txtPASS2_->setVisible(confirm);
  ClearBoxes();
  adjustSize();
  txtPASS1_->setFocus(Qt::OtherFocusReason);
  const bool accepted = exec() == QDialog::Accepted;
  if (accepted) {
    TakeText(txtPASS1_, passphrase, maxBytes);
    if (confirm) TakeText(txtPASS2_, repeated, maxBytes);
  }
  ClearBoxes();
  return accepted;
}

void PassphraseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
}

bool PassphraseDialog::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == txtPASS1_ || watched == txtPASS2_) && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // No copying of the passphrase out of the boxes.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)) return true;
    // Enter in the first box of a save goes on to the second.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == txtPASS1_ &&
        txtPASS2_->isVisible() && txtPASS2_->text().isEmpty()) {
      txtPASS2_->setFocus(Qt::TabFocusReason);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kaldor::app
