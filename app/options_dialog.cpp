/*
 * Builds the options dialog's controls at fixed positions, labels them in the interface language
 * and moves values between them and an OptionsDialogModel. Run activates the model, copies its
 * fields into the controls and runs the dialog modally. accept writes every control back into the
 * model and calls its Accept; reject, or an end of exec through neither slot, calls its Cancel.
 * The answered_ flag, reset by each Run, means Cancel runs at most once per run and never after
 * Accept. While the dialog is open, the paragraph-per-line box reports each toggle to the model,
 * which decides whether the tab choice is enabled.
 */
#include "app/options_dialog.h"

#include "app/dialog_style.h"
#include "app/twips.h"
#include "core/object_names.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace kaldor::app {

namespace names = object_names::options_dialog;

OptionsDialog::OptionsDialog(OptionsDialogModel& model, int interfaceLanguage, QWidget* parent)
    : QDialog(parent), model_(model) {
  SetUpFixedDialog(*this, names::kDialog, 5520, 3300);
  // The controls must exist before SetTexts, which sets text on each of them.
  BuildControls();
  SetTexts(interfaceLanguage);
}

void OptionsDialog::BuildControls() {
  // The Unicode frame and the variants frame overlap on the dialog; ShowModel makes only one of
  // them visible.
  unicodeFrame_ = new QGroupBox(this);
  unicodeFrame_->setObjectName(names::kUnicodeFrame);
  unicodeFrame_->setGeometry(Twips(120, 720, 5295, 1455));
  signature_ = new QCheckBox(unicodeFrame_);
  signature_->setObjectName(names::kSignature);
  signature_->setGeometry(Twips(360, 360, 2775, 375));
  utf8_ = new QCheckBox(unicodeFrame_);
  utf8_->setObjectName(names::kUtf8);
  utf8_->setGeometry(Twips(360, 720, 2535, 495));

  variantsFrame_ = new QGroupBox(this);
  variantsFrame_->setObjectName(names::kVariantsFrame);
  variantsFrame_->setGeometry(Twips(120, 120, 5295, 2535));
  recode_ = new QCheckBox(variantsFrame_);
  recode_->setObjectName(names::kRecode);
  recode_->setGeometry(Twips(360, 360, 2535, 375));
  paragraphPerLine_ = new QCheckBox(variantsFrame_);
  paragraphPerLine_->setObjectName(names::kParagraphPerLine);
  paragraphPerLine_->setGeometry(Twips(360, 720, 3135, 375));
  tabsFrame_ = new QGroupBox(variantsFrame_);
  tabsFrame_->setObjectName(names::kTabsFrame);
  tabsFrame_->setGeometry(Twips(120, 1320, 5055, 1095));
  // Both radio buttons share tabsFrame_ as parent, so checking one unchecks the other.
  standardTabs_ = new QRadioButton(tabsFrame_);
  standardTabs_->setObjectName(names::kStandardTabs);
  standardTabs_->setGeometry(Twips(240, 360, 4695, 255));
  currentTabStep_ = new QRadioButton(tabsFrame_);
  currentTabStep_->setObjectName(names::kCurrentTabStep);
  currentTabStep_->setGeometry(Twips(240, 720, 4575, 255));

  okButton_ = new QPushButton(this);
  okButton_->setObjectName(object_names::kOkButton);
  okButton_->setGeometry(Twips(240, 2760, 1215, 375));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName(object_names::kCancelButton);
  cancelButton_->setGeometry(Twips(4080, 2760, 1215, 375));

  // A user toggle goes to the model first, and the tab frame's enabled state is then reread from
  // the model's answer.
  connect(paragraphPerLine_, &QCheckBox::toggled, this, [this](bool checked) {
    model_.ParagraphPerLineClicked(checked);
    tabsFrame_->setEnabled(model_.TabChoiceEnabled);
  });
  connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &OptionsDialog::reject);
}

void OptionsDialog::SetTexts(int interfaceLanguage) {
  const OptionsDialogTexts t = OptionsDialogTextsFor(interfaceLanguage);
  setWindowTitle(FromUtf8(t.Caption));
  unicodeFrame_->setTitle(FromUtf8(t.UnicodeFrame));
  signature_->setText(FromUtf8(t.Signature));
  utf8_->setText(FromUtf8(t.Utf8));
  variantsFrame_->setTitle(FromUtf8(t.VariantsFrame));
  recode_->setText(FromUtf8(t.Recode));
  recode_->setToolTip(FromUtf8(t.RecodeTip));
  paragraphPerLine_->setText(FromUtf8(t.ParagraphPerLine));
  paragraphPerLine_->setToolTip(FromUtf8(t.ParagraphPerLineTip));
  tabsFrame_->setTitle(FromUtf8(t.TabsFrame));
  standardTabs_->setText(FromUtf8(t.StandardTabs));
  standardTabs_->setToolTip(FromUtf8(t.StandardTabsTip));
  currentTabStep_->setText(FromUtf8(t.CurrentTabStep));
  currentTabStep_->setToolTip(FromUtf8(t.CurrentTabStepTip));
  okButton_->setText(FromUtf8(t.Ok));
  okButton_->setToolTip(FromUtf8(t.OkTip));
  cancelButton_->setText(FromUtf8(t.Cancel));
  cancelButton_->setToolTip(FromUtf8(t.CancelTip));
}

void OptionsDialog::ShowModel() {
  const bool unicode = model_.ShowsUnicode();
  unicodeFrame_->setVisible(unicode);
  variantsFrame_->setVisible(!unicode);
  signature_->setChecked(model_.Signature);
  utf8_->setChecked(model_.Utf8);
  recode_->setChecked(model_.Recode);
  {
    // Setting the box from the model is no click.
    const QSignalBlocker blocker(paragraphPerLine_);
    paragraphPerLine_->setChecked(model_.ParagraphPerLine);
  }
  (model_.TabChoice == 1 ? currentTabStep_ : standardTabs_)->setChecked(true);
  // The blocked setChecked above did not run the toggle handler, so the tab frame's state is set
  // here.
  tabsFrame_->setEnabled(model_.TabChoiceEnabled);
}

void OptionsDialog::Run() {
  answered_ = false;
  // The model is activated before its fields are read, so ShowModel shows the values Activate
  // leaves.
  model_.Activate();
  ShowModel();
  exec();
  // This covers an exec that ended without accept or reject; after either slot answered_ is true
  // and Cancel is not repeated.
  if (!answered_) model_.Cancel();
}

void OptionsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  // Focus goes to OK after centring, so a key press right away acts on OK.
  okButton_->setFocus(Qt::OtherFocusReason);
}

void OptionsDialog::accept() {
  // Only the frame that is shown matters; the model reads what belongs to its tag.
  model_.Signature = signature_->isChecked();
  model_.Utf8 = utf8_->isChecked();
  model_.Recode = recode_->isChecked();
  model_.ParagraphPerLine = paragraphPerLine_->isChecked();
  // Only two tab choices exist: 1 when the current tab step is checked, otherwise 0.
  model_.TabChoice = currentTabStep_->isChecked() ? 1 : 0;
  model_.Accept();
  answered_ = true;
  unicodeFrame_->hide();
  variantsFrame_->hide();
  QDialog::accept();
}

void OptionsDialog::reject() {
  // The guard keeps a second reject in the same run from cancelling the model twice.
  if (!answered_) model_.Cancel();
  answered_ = true;
  unicodeFrame_->hide();
  variantsFrame_->hide();
  QDialog::reject();
}

}  // namespace kaldor::app
