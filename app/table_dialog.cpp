/*
 * Builds and runs the table export and import dialogs. The constructor creates controls for one
 * Kind only: the source or target group and OK/Cancel for both, plus a merge checkbox for export,
 * or line style, header rule and a delimiter list for import. All controls start without captions.
 * Each Run fills the captions in the given interface language through SetTexts, shows the dialog
 * modally and, on OK, copies the control states into the choice. Controls are never reset, so a
 * later showing starts from the user's last settings.
 */
#include "app/table_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/dialog_style.h"
#include "core/object_names.h"
#include "tables/table_commands.h"

namespace kaldor::app {

namespace names = object_names::table_dialog;

namespace {

// Caption strings arrive as UTF-8 and are converted here.
QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// The delimiters of the import dialog's list, in its order: found from the text, comma,
// semicolon, tab.
constexpr char kDelimiters[] = {'\0', ',', ';', '\t'};

}  // namespace

TableDialog::TableDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const bool exporting = kind == Kind::Export;
  // Export gets the smaller height, 2700 against 4500, since below the group it holds only the
  // merge checkbox.
  SetUpFixedDialog(*this, exporting ? names::kExportDialog : names::kImportDialog, 5400, exporting ? 2700 : 4500);
  auto* layout = new QVBoxLayout(this);
  where_ = new QGroupBox(this);
  where_->setObjectName(names::kWhereFrame);
  auto* whereLayout = new QVBoxLayout(where_);
  file_ = new QRadioButton(where_);
  file_->setObjectName(names::kFile);
  clipboard_ = new QRadioButton(where_);
  clipboard_->setObjectName(names::kClipboard);
  whereLayout->addWidget(file_);
  whereLayout->addWidget(clipboard_);
  // File is preselected only when the dialog is built; later showings keep whatever the user
  // picked last.
  file_->setChecked(true);
  layout->addWidget(where_);
  if (exporting) {
    merge_ = new QCheckBox(this);
    merge_->setObjectName(names::kMergeRows);
    layout->addWidget(merge_);
  } else {
    lines_ = new QGroupBox(this);
    lines_->setObjectName(names::kLinesFrame);
    auto* linesLayout = new QHBoxLayout(lines_);
    single_ = new QRadioButton(lines_);
    single_->setObjectName(names::kSingleLines);
    double_ = new QRadioButton(lines_);
    double_->setObjectName(names::kDoubleLines);
    single_->setChecked(true);
    linesLayout->addWidget(single_);
    linesLayout->addWidget(double_);
    layout->addWidget(lines_);
    header_ = new QCheckBox(this);
    header_->setObjectName(names::kHeaderRule);
    layout->addWidget(header_);
    delimiterBox_ = new QGroupBox(this);
    delimiterBox_->setObjectName(names::kDelimiterFrame);
    auto* delimiterLayout = new QHBoxLayout(delimiterBox_);
    delimiter_ = new QComboBox(delimiterBox_);
    delimiter_->setObjectName(names::kDelimiter);
    // Four blank items, one per kDelimiters entry in the same order; SetTexts gives them their
    // names.
    for (int k = 0; k < 4; ++k) delimiter_->addItem(QString());
    delimiterLayout->addWidget(delimiter_);
    layout->addWidget(delimiterBox_);
  }
  auto* buttons = new QHBoxLayout();
  ok_ = new QPushButton(this);
  ok_->setObjectName(object_names::kOkButton);
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(object_names::kCancelButton);
  cancel_->setAutoDefault(false);
  // Return on the focused "Отмена" cancels; on the other controls it answers OK.
  PressOnReturn(*cancel_);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TableDialog::SetTexts(int interfaceLanguage) {
  const tables::TableDialogTexts t = tables::TableDialogTextsFor(interfaceLanguage);
  const bool exporting = kind_ == Kind::Export;
  // Every caption pair is chosen by kind_, because the same group and radio buttons read as a
  // target on export and as a source on import.
  setWindowTitle(U(exporting ? t.ExportCaption : t.ImportCaption));
  where_->setTitle(U(exporting ? t.Where : t.Source));
  file_->setText(U(exporting ? t.ToFile : t.FromFile));
  clipboard_->setText(U(exporting ? t.ToClipboard : t.FromClipboard));
  if (exporting) {
    merge_->setText(U(t.MergeRows));
  } else {
    lines_->setTitle(U(t.Lines));
    single_->setText(U(t.SingleLines));
    double_->setText(U(t.DoubleLines));
    header_->setText(U(t.HeaderRule));
    delimiterBox_->setTitle(U(t.Delimiter));
    // This order must match both the combo's items and kDelimiters, since the index maps straight
    // to a delimiter character.
    const std::string names[] = {t.DelimiterAuto, t.DelimiterComma, t.DelimiterSemicolon, t.DelimiterTab};
    for (int k = 0; k < 4; ++k) delimiter_->setItemText(k, U(names[k]));
  }
  ok_->setText(U(t.Ok));
  cancel_->setText(U(t.Cancel));
}

// This overload reads merge_, which exists only in an Export dialog; the import overload likewise
// needs an Import dialog for double_, header_ and delimiter_.
bool TableDialog::Run(int interfaceLanguage, TableExportChoice& choice) {
  SetTexts(interfaceLanguage);
  CentreOnOwner(*this);
  // Focus starts on OK, so a Return right away accepts the current settings.
  ok_->setFocus();
  if (exec() != QDialog::Accepted) return false;
  choice.toClipboard = clipboard_->isChecked();
  choice.mergeRows = merge_->isChecked();
  return true;
}

bool TableDialog::Run(int interfaceLanguage, TableImportChoice& choice) {
  SetTexts(interfaceLanguage);
  CentreOnOwner(*this);
  ok_->setFocus();
  if (exec() != QDialog::Accepted) return false;
  choice.fromClipboard = clipboard_->isChecked();
  choice.doubleLines = double_->isChecked();
  choice.headerRule = header_->isChecked();
  // The clamp keeps any index inside kDelimiters. For example, index 2 gives ';', and -1 (no
  // current item) gives '\0', the found-from-text entry.
  choice.delimiter = kDelimiters[std::clamp(delimiter_->currentIndex(), 0, 3)];
  return true;
}

}  // namespace kaldor::app
