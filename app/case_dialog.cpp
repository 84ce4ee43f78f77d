/*
 * Builds the case conversion dialog once and runs it modally over a CaseDialogModel. The
 * constructor lays out three exclusive conversion options, two letter check boxes and the two
 * buttons. Run binds the model, fills the captions for the interface language, centres the dialog
 * and returns the model's Choice. accept copies the controls into the model before calling its
 * Accept, and reject calls its Cancel; both touch the model only while Run holds it.
 */
#include "app/case_dialog.h"

#include "app/dialog_style.h"
#include "app/twips.h"
#include "core/object_names.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace kaldor::app {

namespace names = object_names::case_dialog;

namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CaseDialog::CaseDialog(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, names::kDialog, 4560, 3360);

  conversionFrame_ = new QGroupBox(this);
  conversionFrame_->setObjectName(names::kConversionFrame);
  conversionFrame_->setGeometry(Twips(120, 60, 4320, 1380));
  auto* options = new QButtonGroup(this);
  options->setExclusive(true);
  // Each button's id in the group is its index, the same number accept stores in Option.
  for (int i = 0; i < 3; ++i) {
    conversions_[i] = new QRadioButton(conversionFrame_);
    conversions_[i]->setObjectName(QString::fromStdString(names::Conversion(i)));
    conversions_[i]->setGeometry(Twips(240, 300 + 340 * i, 3960, 300));
    options->addButton(conversions_[i], i);
  }
  lettersFrame_ = new QGroupBox(this);
  lettersFrame_->setObjectName(names::kLettersFrame);
  lettersFrame_->setGeometry(Twips(120, 1500, 4320, 1020));
  russian_ = new QCheckBox(lettersFrame_);
  russian_->setObjectName(names::kRussianLetters);
  russian_->setGeometry(Twips(240, 300, 3960, 300));
  latin_ = new QCheckBox(lettersFrame_);
  latin_->setObjectName(names::kLatinLetters);
  latin_->setGeometry(Twips(240, 640, 3960, 300));
  okButton_ = new QPushButton(this);
  okButton_->setObjectName(object_names::kOkButton);
  okButton_->setGeometry(Twips(240, 2700, 1575, 420));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName(object_names::kCancelButton);
  cancelButton_->setGeometry(Twips(2745, 2700, 1575, 420));
  connect(okButton_, &QPushButton::clicked, this, &CaseDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &CaseDialog::reject);
}

void CaseDialog::SetTexts(int interfaceLanguage) {
  const CaseDialogTexts& t = CaseDialogTextsFor(interfaceLanguage);
  setWindowTitle(U(t.Caption));
  conversionFrame_->setTitle(U(t.ConversionFrame));
  for (size_t i = 0; i < 3; ++i) {
    conversions_[i]->setText(U(t.Options[i]));
    conversions_[i]->setToolTip(U(t.OptionTips[i]));
  }
  lettersFrame_->setTitle(U(t.LettersFrame));
  russian_->setText(U(t.Russian));
  russian_->setToolTip(U(t.RussianTip));
  latin_->setText(U(t.Latin));
  latin_->setToolTip(U(t.LatinTip));
  okButton_->setText(U(t.Ok));
  okButton_->setToolTip(U(t.OkTip));
  cancelButton_->setText(U(t.Cancel));
  cancelButton_->setToolTip(U(t.CancelTip));
}

int CaseDialog::Run(CaseDialogModel& model, int interfaceLanguage) {
  // The pointer is set before exec so that accept and reject, called from inside exec, can reach
  // the model.
  model_ = &model;
  model.Activate();
  SetTexts(interfaceLanguage);
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->frameGeometry();
    // The dialog's centre is put on the centre of the owner's outer frame, using the dialog's own
    // width and height.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  okButton_->setFocus();
  exec();
  // Cleared after exec so that a later accept or reject leaves a model that Run no longer holds
  // untouched.
  model_ = nullptr;
  return model.Choice;
}

void CaseDialog::accept() {
  if (model_ != nullptr) {
    // Option stays -1 when no conversion is checked; otherwise it is the index of the checked one.
    model_->Option = -1;
    for (int i = 0; i < 3; ++i) {
      if (conversions_[i]->isChecked()) model_->Option = i;
    }
    model_->Russian = russian_->isChecked();
    model_->Latin = latin_->isChecked();
    // Accept runs only after Option, Russian and Latin are written, so it sees the controls as the
    // user left them.
    model_->Accept();
  }
  QDialog::accept();
}

void CaseDialog::reject() {
  if (model_ != nullptr) model_->Cancel();
  QDialog::reject();
}

}  // namespace kaldor::app
