/*
 * Builds the fixed-layout settings dialog over a SettingsDialogSession and its model. Controls are
 * placed in twips, labelled in the session's language, and then filled from the model. Color
 * picks, font-size buttons and checkbox clicks write straight into the model and redraw the
 * sample. Line-count clicks, the two number fields and the final accept go through the session,
 * which may refuse a value. ShowModel sets showingModel_ so that its own updates are not taken as
 * user input, and reject tells the session Cancel only when no accept has gone through.
 */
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
#include "core/object_names.h"
#include "spelling/checker.h"
#include "spelling/spelling.h"
#include "texts/latin_texts.h"

namespace kaldor::app {

namespace names = object_names::settings_dialog;

namespace {

// Keeps the low 24 bits as six zero-padded lowercase hex digits, so 0x00FF00 gives "#00ff00".
QString Css(Rgb color) { return QString("#%1").arg(color & 0xFFFFFF, 6, 16, QChar('0')); }

QString Text(UiText id, int language) {
  const std::string_view t = UiTextFor(id, language);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// The size is at least 1 point, and the style hint and fixed pitch steer Qt's fallback toward a
// monospace face when the named family is missing.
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
  SetUpFixedDialog(*this, names::kDialog, 7320, 6540);
  BuildControls();
  // Must follow BuildControls, which creates every widget it labels, and which also sets the
  // spelling switch's enabled state that the switch's tip depends on.
  SetTexts(session.Language());
  ShowModel();
}

void SettingsDialog::BuildControls() {
  sampleText_ = new QLabel(this);
  sampleText_->setObjectName(names::kSampleText);
  sampleText_->setGeometry(Twips(120, 120, 7080, 840));
  sampleText_->setWordWrap(true);
  sampleText_->setText(QString::fromUtf8(kSampleText.data(), static_cast<qsizetype>(kSampleText.size())));
  sampleBlock_ = new QLabel(this);
  sampleBlock_->setObjectName(names::kSampleBlock);
  sampleBlock_->setGeometry(Twips(120, 1020, 7080, 420));
  sampleBlock_->setText(QString::fromUtf8(kSampleBlock.data(), static_cast<qsizetype>(kSampleBlock.size())));
  // Both samples fill their own background, so DrawSample's style-sheet colors cover the whole
  // label.
  for (QLabel* sample : {sampleText_, sampleBlock_}) {
    sample->setAutoFillBackground(true);
    sample->setFrameShape(QFrame::Box);
  }

  const auto button = [this](const char* name, QRect place) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(place);
    // Not auto-default, so Return in a number field fires only that field's returnPressed, not a
    // focused button.
    b->setAutoDefault(false);
    PressOnReturn(*b);
    return b;
  };
  textColorButton_ = button(names::kTextColorButton, Twips(120, 1560, 2880, 375));
  blockColorButton_ = button(names::kBlockColorButton, Twips(120, 1980, 2880, 375));
  backgroundColorButton_ = button(names::kBackgroundColorButton, Twips(120, 2400, 2880, 375));
  connect(textColorButton_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Text); });
  connect(blockColorButton_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Block); });
  connect(backgroundColorButton_, &QPushButton::clicked, this, [this] { ChooseColor(ColorTarget::Background); });

  palette_ = new QGroupBox(this);
  palette_->setObjectName(names::kPalette);
  palette_->setGeometry(Twips(3120, 1500, 4080, 1320));
  // Sixteen swatches in two rows of eight: i = 10 sits in column 2 of row 1, at 120 + 2*490 = 1100
  // twips from the left and 300 + 480 = 780 from the top.
  for (int i = 0; i < 16; ++i) {
    auto* b = new QPushButton(palette_);
    b->setObjectName(QString::fromStdString(names::PaletteColor(i)));
    b->setGeometry(Twips(120 + (i % 8) * 490, 300 + (i / 8) * 480, 450, 420));
    b->setAutoDefault(false);
    PressOnReturn(*b);
    b->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #404040; }")
                         .arg(Css(PaletteButtonColor(i))));
    connect(b, &QPushButton::clicked, this, [this, i] {
      // The model gets the swatch index, then the palette closes and the sample is redrawn with
      // the new color.
      model_.PickColor(i);
      palette_->hide();
      DrawSample();
    });
    paletteButtons_[static_cast<size_t>(i)] = b;
  }

  fontSizeLabel_ = new QLabel(this);
  fontSizeLabel_->setObjectName(names::kFontSizeLabel);
  fontSizeLabel_->setGeometry(Twips(120, 2940, 1740, 375));
  smallerButton_ = button(names::kSmallerButton, Twips(1920, 2940, 420, 375));
  fontSize_ = new QLabel(this);
  fontSize_->setObjectName(names::kFontSize);
  fontSize_->setGeometry(Twips(2400, 2940, 540, 375));
  fontSize_->setAlignment(Qt::AlignCenter);
  largerButton_ = button(names::kLargerButton, Twips(3000, 2940, 420, 375));
  smallerButton_->setText("-");
  largerButton_->setText("+");
  connect(smallerButton_, &QPushButton::clicked, this, [this] {
    model_.FontSmaller();
    DrawSample();
  });
  connect(largerButton_, &QPushButton::clicked, this, [this] {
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
  lineLengthLabel_ = new QLabel(this);
  lineLengthLabel_->setObjectName(names::kLineLengthLabel);
  lineLengthLabel_->setGeometry(Twips(120, 3420, 1740, 375));
  // The maximum lengths of 4 and 3 only limit typing; the session still judges the value on Enter
  // or accept.
  lineLength_ = field(names::kLineLength, Twips(1920, 3420, 900, 375), 4);
  tabStepLabel_ = new QLabel(this);
  tabStepLabel_->setObjectName(names::kTabStepLabel);
  tabStepLabel_->setGeometry(Twips(3120, 3420, 1800, 375));
  tabStep_ = field(names::kTabStep, Twips(4980, 3420, 600, 375), 3);

  lineCountLabel_ = new QLabel(this);
  lineCountLabel_->setObjectName(names::kLineCountLabel);
  lineCountLabel_->setGeometry(Twips(120, 3900, 1740, 375));
  lineCount_ = new QListWidget(this);
  lineCount_->setObjectName(names::kLineCount);
  lineCount_->setGeometry(Twips(1920, 3900, 1200, 1140));
  for (int lines : kLineCountChoices) lineCount_->addItem(QString::number(lines));
  connect(lineCount_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Ignores rows set while ShowModel runs and the -1 row of a cleared list, so only the user's
    // clicks reach the session.
    if (showingModel_ || row < 0) return;
    session_.ClickLineCount(row);
  });

  const auto check = [this](const char* name, int top) {
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    c->setGeometry(Twips(3300, top, 3900, 330));
    return c;
  };
  ownBuffer_ = check(names::kOwnBuffer, 3900);
  builtInKeyboard_ = check(names::kBuiltInKeyboard, 4260);
  showBlockSpaces_ = check(names::kShowBlockSpaces, 4620);
  flexibleTables_ = check(names::kFlexibleTables, 4980);
  checkSpelling_ = check(names::kCheckSpelling, 5340);
  // Without a dictionary the switch cannot be turned on; its tip names the packages.
  checkSpelling_->setEnabled(spelling::FindDictionaries().Any());
  // clicked is not emitted by setChecked, so ShowModel filling the boxes does not write back into
  // the model.
  connect(checkSpelling_, &QCheckBox::clicked, this, [this](bool on) { model_.CheckSpelling = on; });
  connect(ownBuffer_, &QCheckBox::clicked, this, [this](bool on) { model_.UseOwnBuffer = on; });
  connect(builtInKeyboard_, &QCheckBox::clicked, this, [this](bool on) { model_.BuiltInKeyboard = on; });
  connect(showBlockSpaces_, &QCheckBox::clicked, this, [this](bool on) { model_.ShowBlockSpaces = on; });
  connect(flexibleTables_, &QCheckBox::clicked, this, [this](bool on) { model_.FlexibleTables = on; });

  acceptButton_ = button(names::kAcceptButton, Twips(1200, 5880, 1800, 420));
  cancelButton_ = button(names::kCancelButton, Twips(4200, 5880, 1800, 420));
  // These slots are the accept and reject overrides below; Esc also reaches reject.
  connect(acceptButton_, &QPushButton::clicked, this, &SettingsDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &SettingsDialog::reject);
}

void SettingsDialog::SetTexts(int language) {
  setWindowTitle(Text(UiText::SettingsCaption, language));
  textColorButton_->setText(Text(UiText::TextColor, language));
  blockColorButton_->setText(Text(UiText::BlockColor, language));
  backgroundColorButton_->setText(Text(UiText::BackgroundColor, language));
  for (QPushButton* b : {textColorButton_, blockColorButton_, backgroundColorButton_})
    b->setToolTip(Text(UiText::ColorButtonTip, language));
  palette_->setTitle(Text(UiText::Palette, language));
  fontSizeLabel_->setText(Text(UiText::FontSize, language));
  smallerButton_->setToolTip(Text(UiText::SmallerTip, language));
  largerButton_->setToolTip(Text(UiText::LargerTip, language));
  lineLengthLabel_->setText(Text(UiText::LineLength, language));
  lineLength_->setToolTip(Text(UiText::LineLengthTip, language));
  tabStepLabel_->setText(Text(UiText::TabStep, language));
  tabStep_->setToolTip(Text(UiText::TabStepTip, language));
  lineCountLabel_->setText(Text(UiText::LineCount, language));
  lineCount_->setToolTip(Text(UiText::LineCountTip, language));
  ownBuffer_->setText(Text(UiText::OwnBuffer, language));
  ownBuffer_->setToolTip(Text(UiText::OwnBufferTip, language));
  builtInKeyboard_->setText(Text(UiText::BuiltInKeyboard, language));
  builtInKeyboard_->setToolTip(Text(UiText::BuiltInKeyboardTip, language));
  showBlockSpaces_->setText(Text(UiText::ShowBlockSpaces, language));
  showBlockSpaces_->setToolTip(Text(UiText::ShowBlockSpacesTip, language));
  flexibleTables_->setText(Text(UiText::FlexibleTables, language));
  flexibleTables_->setToolTip(Text(UiText::FlexibleTablesTip, language));
  checkSpelling_->setText(QString::fromStdString(spelling::SwitchCaption(language)));
  // The tip depends on whether BuildControls enabled the switch, so SetTexts must run after it.
  checkSpelling_->setToolTip(QString::fromStdString(checkSpelling_->isEnabled() ? spelling::SwitchTip(language)
                                                                    : spelling::NoDictionaryText(language)));
  acceptButton_->setText(Text(UiText::Accept, language));
  acceptButton_->setToolTip(Text(UiText::AcceptTip, language));
  cancelButton_->setText(Text(UiText::Reject, language));
  cancelButton_->setToolTip(Text(UiText::RejectTip, language));
}

void SettingsDialog::ShowModel() {
  showingModel_ = true;
  {
    const QSignalBlocker blocker(lineCount_);
    // Signals are blocked so setting the row does not call the session, and a negative index
    // leaves no row selected.
    lineCount_->setCurrentRow(model_.LineCountIndex());
    if (model_.LineCountIndex() < 0) lineCount_->clearSelection();
  }
  lineLength_->setText(QString::fromStdString(model_.LineLengthText()));
  tabStep_->setText(QString::fromStdString(model_.TabStepText()));
  ownBuffer_->setChecked(model_.UseOwnBuffer);
  builtInKeyboard_->setChecked(model_.BuiltInKeyboard);
  showBlockSpaces_->setChecked(model_.ShowBlockSpaces);
  flexibleTables_->setChecked(model_.FlexibleTables);
  // Without a dictionary the box shows unchecked even when the model has spelling on; the model
  // keeps its value.
  checkSpelling_->setChecked(model_.CheckSpelling && checkSpelling_->isEnabled());
  palette_->setVisible(model_.PaletteShown);
  DrawSample();
  showingModel_ = false;
}

void SettingsDialog::DrawSample() {
  // Both samples share the background and the font; only their foreground colors differ.
  const QFont font = SampleFont(model_.FontSize);
  sampleText_->setFont(font);
  sampleBlock_->setFont(font);
  sampleText_->setStyleSheet(QString("QLabel { background-color: %1; color: %2; }")
                              .arg(Css(model_.BackColor), Css(model_.TextColor)));
  sampleBlock_->setStyleSheet(QString("QLabel { background-color: %1; color: %2; }")
                              .arg(Css(model_.BackColor), Css(model_.BlockColor)));
  fontSize_->setText(QString::fromStdString(model_.FontSizeText()));
}

void SettingsDialog::ChooseColor(ColorTarget target) {
  model_.ChooseColorTarget(target);
  // The model decides whether the palette opens, and raise brings it in front of its sibling
  // widgets.
  palette_->setVisible(model_.PaletteShown);
  if (model_.PaletteShown) palette_->raise();
}

bool SettingsDialog::EnterField(QLineEdit* field) {
  const std::string text = field->text().toStdString();
  // Any field other than lineLength_ is taken to be the tab step.
  const bool taken = field == lineLength_ ? session_.EnterLineLength(text) : session_.EnterTabStep(text);
  if (!taken) {
    // The refused value gives way to the setting, and the field keeps the focus.
    field->setText(QString::fromStdString(field == lineLength_ ? model_.LineLengthText()
                                                             : model_.TabStepText()));
    field->setFocus(Qt::OtherFocusReason);
    // Selecting all lets the next typing replace the restored value.
    field->selectAll();
  }
  return taken;
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnOwner(*this);
  // Each showing starts with the focus on the accept button rather than in a field.
  acceptButton_->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::accept() {
  // Both fields are checked again: a value typed without Enter counts too.
  if (!EnterField(lineLength_) || !EnterField(tabStep_)) return;
  // Read after both fields have passed, so these are values the session has already taken.
  const std::string length = lineLength_->text().toStdString();
  const std::string tab = tabStep_->text().toStdString();
  // If Accept refuses, the dialog stays open with answered_ still false, so a later Esc still
  // cancels the session.
  if (!session_.Accept(length, tab)) return;
  answered_ = true;
  QDialog::accept();
}

void SettingsDialog::reject() {
  // The session hears Cancel only when no successful accept came first.
  if (!answered_) session_.Cancel();
  answered_ = true;
  QDialog::reject();
}

}  // namespace kaldor::app
