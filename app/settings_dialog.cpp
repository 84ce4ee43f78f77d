#include "app/settings_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "app/dialog_style.h"
#include "app/twips.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

namespace {

QString Css(Rgb color) { return QString("#%1").arg(color & 0xFFFFFF, 6, 16, QChar('0')); }

QString Text(UiText id, int language) {
  const std::string_view t = UiTextFor(id, language);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

QFont SampleFont(int pointSize) {
  QFont font("DejaVu Sans Mono");
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(std::max(1, pointSize));
  return font;
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsDialogSession& session, QWidget* parent)
    : QDialog(parent), session_(session), model_(session.model) {
  SetUpFixedDialog(*this, "frmOPCII", 7320, 6540);
  BuildControls();
  SetTexts(session.Language());
  ShowModel();
}

void SettingsDialog::BuildControls() {
  lblTEXT_ = new QLabel(this);
  lblTEXT_->setObjectName("lblTEXT");
  lblTEXT_->setGeometry(Twips(120, 120, 7080, 840));
  lblTEXT_->setWordWrap(true);
  lblTEXT_->setText(QString::fromUtf8(kSampleText.data(), static_cast<qsizetype>(kSampleText.size())));
  lblBLOK_ = new QLabel(this);
  lblBLOK_->setObjectName("lblBLOK");
  lblBLOK_->setGeometry(Twips(120, 1020, 7080, 420));
  lblBLOK_->setText(QString::fromUtf8(kSampleBlock.data(), static_cast<qsizetype>(kSampleBlock.size())));
  for (QLabel* sample : {lblTEXT_, lblBLOK_}) {
    sample->setAutoFillBackground(true);
    sample->setFrameShape(QFrame::Box);
  }

  const auto button = [this](const char* name, QRect place) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setAutoDefault(false);
    PressOnReturn(*b);
    return b;
  };
  cbCVETEXT_ = button("cbCVETEXT", Twips(120, 1560, 2880, 375));
  cbCVETBLO_ = button("cbCVETBLO", Twips(120, 1980, 2880, 375));
  cbCVETFON_ = button("cbCVETFON", Twips(120, 2400, 2880, 375));
  connect(cbCVETEXT_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Text); });
  connect(cbCVETBLO_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Block); });
  connect(cbCVETFON_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Background); });

  frCVET_ = new QGroupBox(this);
  frCVET_->setObjectName("frCVET");
  frCVET_->setGeometry(Twips(3120, 1500, 4080, 1320));
  for (int i = 0; i < 16; ++i) {
    auto* b = new QPushButton(frCVET_);
    b->setObjectName(QString("cbCVET(%1)").arg(i));
    b->setGeometry(Twips(120 + (i % 8) * 490, 300 + (i / 8) * 480, 450, 420));
    b->setAutoDefault(false);
    PressOnReturn(*b);
    b->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #404040; }")
                         .arg(Css(PaletteButtonColor(i))));
    connect(b, &QPushButton::clicked, this, [this, i] {
      model_.PickColor(i);
      frCVET_->hide();
      DrawSample();
    });
    cbCVET_[static_cast<size_t>(i)] = b;
  }

  lblSHRIFT_ = new QLabel(this);
  lblSHRIFT_->setObjectName("lblSHRIFT");
  lblSHRIFT_->setGeometry(Twips(120, 2940, 1740, 375));
  cbMINUS_ = button("cbMINUS", Twips(1920, 2940, 420, 375));
  lblSIM_ = new QLabel(this);
  lblSIM_->setObjectName("lblSIM");
  lblSIM_->setGeometry(Twips(2400, 2940, 540, 375));
  lblSIM_->setAlignment(Qt::AlignCenter);
  cbPLUS_ = button("cbPLUS", Twips(3000, 2940, 420, 375));
  cbMINUS_->setText("-");
  cbPLUS_->setText("+");
  connect(cbMINUS_, &QPushButton::clicked, this, [this] {
    model_.FontSmaller();
    DrawSample();
  });
  connect(cbPLUS_, &QPushButton::clicked, this, [this] {
    model_.FontLarger();
    DrawSample();
  });

  const auto field = [this](const char* name, QRect place, int maxLength) {
    auto* f = new QLineEdit(this);
    f->setObjectName(name);
    f->setGeometry(place);
    f->setMaxLength(maxLength);
    connect(f, &QLineEdit::returnPressed, this, [this, f] { EnterField(f); });
    return f;
  };
  lblDLINA_ = new QLabel(this);
  lblDLINA_->setObjectName("lblDLINA");
  lblDLINA_->setGeometry(Twips(120, 3420, 1740, 375));
  txtDLINA_ = field("txtDLINA", Twips(1920, 3420, 900, 375), 4);
  lblTABUL_ = new QLabel(this);
  lblTABUL_->setObjectName("lblTABUL");
  lblTABUL_->setGeometry(Twips(3120, 3420, 1800, 375));
  txtTABUL_ = field("txtTABUL", Twips(4980, 3420, 600, 375), 3);

  lblMAX_ = new QLabel(this);
  lblMAX_->setObjectName("lblMAX");
  lblMAX_->setGeometry(Twips(120, 3900, 1740, 375));
  lstMAX_ = new QListWidget(this);
  lstMAX_->setObjectName("lstMAX");
  lstMAX_->setGeometry(Twips(1920, 3900, 1200, 1140));
  for (int lines : kLineCountChoices) lstMAX_->addItem(QString::number(lines));
  connect(lstMAX_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showingModel_ || row < 0) return;
    session_.ClickLineCount(row);
  });

  const auto check = [this](const char* name, int top) {
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    c->setGeometry(Twips(3300, top, 3900, 330));
    return c;
  };
  chkBUFER_ = check("chkBUFER", 3900);
  chkRUS_ = check("chkRUS", 4260);
  chkPRO_ = check("chkPRO", 4620);
  chkGIT_ = check("chkGIT", 4980);
  chkORFO_ = check("chkORFO", 5340);
  // Without a dictionary the switch cannot be turned on; its tip names the packages.
  chkORFO_->setEnabled(spelling::FindDictionaries().Any());
  connect(chkORFO_, &QCheckBox::clicked, this, [this](bool on) { model_.CheckSpelling = on; });
  connect(chkBUFER_, &QCheckBox::clicked, this, [this](bool on) { model_.UseOwnBuffer = on; });
  connect(chkRUS_, &QCheckBox::clicked, this, [this](bool on) { model_.BuiltInKeyboard = on; });
  connect(chkPRO_, &QCheckBox::clicked, this, [this](bool on) { model_.ShowBlockSpaces = on; });
  connect(chkGIT_, &QCheckBox::clicked, this, [this](bool on) { model_.FlexibleTables = on; });

  cbIZMENA_ = button("cbIZMENA", Twips(1200, 5880, 1800, 420));
  cbOTMENA_ = button("cbOTMENA", Twips(4200, 5880, 1800, 420));
  connect(cbIZMENA_, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(cbOTMENA_, &QPushButton::clicked, this, &SettingsDialog::reject);
}

void SettingsDialog::SetTexts(int language) {
  setWindowTitle(Text(UiText::SettingsCaption, language));
  cbCVETEXT_->setText(Text(UiText::cbCVETEXT, language));
  cbCVETBLO_->setText(Text(UiText::cbCVETBLO, language));
  cbCVETFON_->setText(Text(UiText::cbCVETFON, language));
  for (QPushButton* b : {cbCVETEXT_, cbCVETBLO_, cbCVETFON_})
    b->setToolTip(Text(UiText::ColorButtonTip, language));
  frCVET_->setTitle(Text(UiText::frCVET, language));
  lblSHRIFT_->setText(Text(UiText::lblSHRIFT, language));
  cbMINUS_->setToolTip(Text(UiText::cbMINUSTip, language));
  cbPLUS_->setToolTip(Text(UiText::cbPLUSTip, language));
  lblDLINA_->setText(Text(UiText::lblDLINA, language));
  txtDLINA_->setToolTip(Text(UiText::txtDLINATip, language));
  lblTABUL_->setText(Text(UiText::lblTABUL, language));
  txtTABUL_->setToolTip(Text(UiText::txtTABULTip, language));
  lblMAX_->setText(Text(UiText::lblMAX, language));
  lstMAX_->setToolTip(Text(UiText::lstMAXTip, language));
  chkBUFER_->setText(Text(UiText::chkBUFER, language));
  chkBUFER_->setToolTip(Text(UiText::chkBUFERTip, language));
  chkRUS_->setText(Text(UiText::chkRUS, language));
  chkRUS_->setToolTip(Text(UiText::chkRUSTip, language));
  chkPRO_->setText(Text(UiText::chkPRO, language));
  chkPRO_->setToolTip(Text(UiText::chkPROTip, language));
  chkGIT_->setText(Text(UiText::chkGIT, language));
  chkGIT_->setToolTip(Text(UiText::chkGITTip, language));
  chkORFO_->setText(QString::fromStdString(spelling::SwitchCaption(language)));
  chkORFO_->setToolTip(QString::fromStdString(chkORFO_->isEnabled() ? spelling::SwitchTip(language)
                                                                    : spelling::NoDictionaryText(language)));
  cbIZMENA_->setText(Text(UiText::cbIZMENA, language));
  cbIZMENA_->setToolTip(Text(UiText::cbIZMENATip, language));
  cbOTMENA_->setText(Text(UiText::cbOTMENA, language));
  cbOTMENA_->setToolTip(Text(UiText::cbOTMENATip, language));
}

void SettingsDialog::ShowModel() {
  showingModel_ = true;
  {
    const QSignalBlocker blocker(lstMAX_);
    lstMAX_->setCurrentRow(model_.LineCountIndex());
    if (model_.LineCountIndex() < 0) lstMAX_->clearSelection();
  }
  txtDLINA_->setText(QString::fromStdString(model_.LineLengthText()));
  txtTABUL_->setText(QString::fromStdString(model_.TabStepText()));
  chkBUFER_->setChecked(model_.UseOwnBuffer);
  chkRUS_->setChecked(model_.BuiltInKeyboard);
  chkPRO_->setChecked(model_.ShowBlockSpaces);
  chkGIT_->setChecked(model_.FlexibleTables);
  chkORFO_->setChecked(model_.CheckSpelling && chkORFO_->isEnabled());
  frCVET_->setVisible(model_.PaletteShown);
  DrawSample();
  showingModel_ = false;
}

void SettingsDialog::DrawSample() {
  const QFont font = SampleFont(model_.FontSize);
  lblTEXT_->setFont(font);
  lblBLOK_->setFont(font);
  lblTEXT_->setStyleSheet(QString("QLabel { background-color: %1; color: %2; }")
                              .arg(Css(model_.BackColor), Css(model_.TextColor)));
  lblBLOK_->setStyleSheet(QString("QLabel { background-color: %1; color: %2; }")
                              .arg(Css(model_.BackColor), Css(model_.BlockColor)));
  lblSIM_->setText(QString::fromStdString(model_.FontSizeText()));
}

void SettingsDialog::ChooseColor(ColorTarget target) {
  model_.ChooseColorTarget(target);
  frCVET_->setVisible(model_.PaletteShown);
  if (model_.PaletteShown) frCVET_->raise();
}

bool SettingsDialog::EnterField(QLineEdit* field) {
  const std::string text = field->text().toStdString();
  const bool taken = field == txtDLINA_ ? session_.EnterLineLength(text) : session_.EnterTabStep(text);
  if (!taken) {
    // The refused value gives way to the setting, and the field keeps the focus.
    field->setText(QString::fromStdString(field == txtDLINA_ ? model_.LineLengthText()
                                                             : model_.TabStepText()));
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }
  return taken;
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  cbIZMENA_->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::accept() {
  // Both fields are checked again: a value typed without Enter counts too.
  if (!EnterField(txtDLINA_) || !EnterField(txtTABUL_)) return;
  const std::string length = txtDLINA_->text().toStdString();
  const std::string tab = txtTABUL_->text().toStdString();
  if (!session_.Accept(length, tab)) return;
  answered_ = true;
  QDialog::accept();
}

void SettingsDialog::reject() {
  if (!answered_) session_.Cancel();
  answered_ = true;
  QDialog::reject();
}

}  // namespace kaldor::app
