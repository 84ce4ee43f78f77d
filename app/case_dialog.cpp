#include "app/case_dialog.h"

#include "app/dialog_style.h"
#include "app/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace kaldor::app {

namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CaseDialog::CaseDialog(QWidget* parent) : QDialog(parent) {
  SetUpFixedDialog(*this, "frmSTROKI", 4560, 3360);

  Frame1_ = new QGroupBox(this);
  Frame1_->setObjectName("Frame1");
  Frame1_->setGeometry(Twips(120, 60, 4320, 1380));
  auto* options = new QButtonGroup(this);
  options->setExclusive(true);
  for (int i = 0; i < 3; ++i) {
    optPREOB_[i] = new QRadioButton(Frame1_);
    optPREOB_[i]->setObjectName(QString("optPREOB(%1)").arg(i));
    optPREOB_[i]->setGeometry(Twips(240, 300 + 340 * i, 3960, 300));
    options->addButton(optPREOB_[i], i);
  }
  Frame2_ = new QGroupBox(this);
  Frame2_->setObjectName("Frame2");
  Frame2_->setGeometry(Twips(120, 1500, 4320, 1020));
  chkRUS_ = new QCheckBox(Frame2_);
  chkRUS_->setObjectName("chkRUS");
  chkRUS_->setGeometry(Twips(240, 300, 3960, 300));
  chkLAT_ = new QCheckBox(Frame2_);
  chkLAT_->setObjectName("chkLAT");
  chkLAT_->setGeometry(Twips(240, 640, 3960, 300));
  cbOK_ = new QPushButton(this);
  cbOK_->setObjectName("cbOK");
  cbOK_->setGeometry(Twips(240, 2700, 1575, 420));
  cbOK_->setDefault(true);
  cbCANCEL_ = new QPushButton(this);
  cbCANCEL_->setObjectName("cbCANCEL");
  cbCANCEL_->setGeometry(Twips(2745, 2700, 1575, 420));
  connect(cbOK_, &QPushButton::clicked, this, &CaseDialog::accept);
  connect(cbCANCEL_, &QPushButton::clicked, this, &CaseDialog::reject);
}

void CaseDialog::SetTexts(int interfaceLanguage) {
  const CaseDialogTexts& t = CaseDialogTextsFor(interfaceLanguage);
  setWindowTitle(U(t.Caption));
  Frame1_->setTitle(U(t.Frame1));
  for (size_t i = 0; i < 3; ++i) {
    optPREOB_[i]->setText(U(t.Options[i]));
    optPREOB_[i]->setToolTip(U(t.OptionTips[i]));
  }
  Frame2_->setTitle(U(t.Frame2));
  chkRUS_->setText(U(t.Russian));
  chkRUS_->setToolTip(U(t.RussianTip));
  chkLAT_->setText(U(t.Latin));
  chkLAT_->setToolTip(U(t.LatinTip));
  cbOK_->setText(U(t.Ok));
  cbOK_->setToolTip(U(t.OkTip));
  cbCANCEL_->setText(U(t.Cancel));
  cbCANCEL_->setToolTip(U(t.CancelTip));
}

int CaseDialog::Run(CaseDialogModel& model, int interfaceLanguage) {
  model_ = &model;
  model.Activate();
  SetTexts(interfaceLanguage);
  if (QWidget* owner = parentWidget()) {
    const QRect area = owner->frameGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  cbOK_->setFocus();
  exec();
  model_ = nullptr;
  return model.Choice;
}

void CaseDialog::accept() {
  if (model_ != nullptr) {
    model_->Option = -1;
    for (int i = 0; i < 3; ++i) {
      if (optPREOB_[i]->isChecked()) model_->Option = i;
    }
    model_->Russian = chkRUS_->isChecked();
    model_->Latin = chkLAT_->isChecked();
    model_->Accept();
  }
  QDialog::accept();
}

void CaseDialog::reject() {
  if (model_ != nullptr) model_->Cancel();
  QDialog::reject();
}

}  // namespace kaldor::app
