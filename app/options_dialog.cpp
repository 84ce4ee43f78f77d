#include "app/options_dialog.h"

#include "app/dialog_style.h"
#include "app/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace kaldor::app {

OptionsDialog::OptionsDialog(OptionsDialogModel& model, int interfaceLanguage, QWidget* parent)
    : QDialog(parent), model_(model) {
  SetUpFixedDialog(*this, "frmDIALOG", 5520, 3300);
  BuildControls();
  SetTexts(interfaceLanguage);
}

void OptionsDialog::BuildControls() {
  frUNI_ = new QGroupBox(this);
  frUNI_->setObjectName("frUNI");
  frUNI_->setGeometry(Twips(120, 720, 5295, 1455));
  chkSIG_ = new QCheckBox(frUNI_);
  chkSIG_->setObjectName("chkSIG");
  chkSIG_->setGeometry(Twips(360, 360, 2775, 375));
  chkUTF_ = new QCheckBox(frUNI_);
  chkUTF_->setObjectName("chkUTF");
  chkUTF_->setGeometry(Twips(360, 720, 2535, 495));

  frALT_ = new QGroupBox(this);
  frALT_->setObjectName("frALT");
  frALT_->setGeometry(Twips(120, 120, 5295, 2535));
  chkKODIR_ = new QCheckBox(frALT_);
  chkKODIR_->setObjectName("chkKODIR");
  chkKODIR_->setGeometry(Twips(360, 360, 2535, 375));
  chkABZAC_ = new QCheckBox(frALT_);
  chkABZAC_->setObjectName("chkABZAC");
  chkABZAC_->setGeometry(Twips(360, 720, 3135, 375));
  Frame1_ = new QGroupBox(frALT_);
  Frame1_->setObjectName("Frame1");
  Frame1_->setGeometry(Twips(120, 1320, 5055, 1095));
  optSAVE0_ = new QRadioButton(Frame1_);
  optSAVE0_->setObjectName("optSAVE(0)");
  optSAVE0_->setGeometry(Twips(240, 360, 4695, 255));
  optSAVE1_ = new QRadioButton(Frame1_);
  optSAVE1_->setObjectName("optSAVE(1)");
  optSAVE1_->setGeometry(Twips(240, 720, 4575, 255));

  cbOK_ = new QPushButton(this);
  cbOK_->setObjectName("cbOK");
  cbOK_->setGeometry(Twips(240, 2760, 1215, 375));
  cbOK_->setDefault(true);
  cbCANCEL_ = new QPushButton(this);
  cbCANCEL_->setObjectName("cbCANCEL");
  cbCANCEL_->setGeometry(Twips(4080, 2760, 1215, 375));

  connect(chkABZAC_, &QCheckBox::toggled, this, [this](bool checked) {
    model_.AbzacClicked(checked);
    Frame1_->setEnabled(model_.Frame1Enabled);
  });
  connect(cbOK_, &QPushButton::clicked, this, &OptionsDialog::accept);
  connect(cbCANCEL_, &QPushButton::clicked, this, &OptionsDialog::reject);
}

void OptionsDialog::SetTexts(int interfaceLanguage) {
  const OptionsDialogTexts t = OptionsDialogTextsFor(interfaceLanguage);
  setWindowTitle(FromUtf8(t.Caption));
  frUNI_->setTitle(FromUtf8(t.frUNI));
  chkSIG_->setText(FromUtf8(t.chkSIG));
  chkUTF_->setText(FromUtf8(t.chkUTF));
  frALT_->setTitle(FromUtf8(t.frALT));
  chkKODIR_->setText(FromUtf8(t.chkKODIR));
  chkKODIR_->setToolTip(FromUtf8(t.chkKODIRTip));
  chkABZAC_->setText(FromUtf8(t.chkABZAC));
  chkABZAC_->setToolTip(FromUtf8(t.chkABZACTip));
  Frame1_->setTitle(FromUtf8(t.Frame1));
  optSAVE0_->setText(FromUtf8(t.optSAVE0));
  optSAVE0_->setToolTip(FromUtf8(t.optSAVE0Tip));
  optSAVE1_->setText(FromUtf8(t.optSAVE1));
  optSAVE1_->setToolTip(FromUtf8(t.optSAVE1Tip));
  cbOK_->setText(FromUtf8(t.cbOK));
  cbOK_->setToolTip(FromUtf8(t.cbOKTip));
  cbCANCEL_->setText(FromUtf8(t.cbCANCEL));
  cbCANCEL_->setToolTip(FromUtf8(t.cbCANCELTip));
}

void OptionsDialog::ShowModel() {
  const bool unicode = model_.ShowsUnicode();
  frUNI_->setVisible(unicode);
  frALT_->setVisible(!unicode);
  chkSIG_->setChecked(model_.chkSIG);
  chkUTF_->setChecked(model_.chkUTF);
  chkKODIR_->setChecked(model_.chkKODIR);
  {
    // Setting the box from the model is no click.
    const QSignalBlocker blocker(chkABZAC_);
    chkABZAC_->setChecked(model_.chkABZAC);
  }
  (model_.optSAVE == 1 ? optSAVE1_ : optSAVE0_)->setChecked(true);
  Frame1_->setEnabled(model_.Frame1Enabled);
}

void OptionsDialog::Run() {
  answered_ = false;
  model_.Activate();
  ShowModel();
  exec();
  if (!answered_) model_.Cancel();
}

void OptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  cbOK_->setFocus(Qt::OtherFocusReason);
}

void OptionsDialog::accept() {
  // Only the frame that is shown matters; the model reads what belongs to its tag.
  model_.chkSIG = chkSIG_->isChecked();
  model_.chkUTF = chkUTF_->isChecked();
  model_.chkKODIR = chkKODIR_->isChecked();
  model_.chkABZAC = chkABZAC_->isChecked();
  model_.optSAVE = optSAVE1_->isChecked() ? 1 : 0;
  model_.Accept();
  answered_ = true;
  frUNI_->hide();
  frALT_->hide();
  QDialog::accept();
}

void OptionsDialog::reject() {
  if (!answered_) model_.Cancel();
  answered_ = true;
  frUNI_->hide();
  frALT_->hide();
  QDialog::reject();
}

}  // namespace kaldor::app
