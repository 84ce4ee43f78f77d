#include "app/file_dialog.h"
#include "app/dialog_style.h"
#include "app/twips.h"
#include "core/object_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kaldor::app {

namespace names = object_names::file_dialog;

namespace {

// A path in the form the tree and QDir use: '/' separators, no trailing one except the root.
QString Clean(const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); }

// A name or path (the system's bytes) as shown: stray bytes of a name that is not UTF-8 become
// U+FFFD.
QString Shown(const std::string& bytes) { return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())); }

std::string Bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A folder path without a trailing separator (except the root).
std::string CleanFolder(const std::string& path) {
  std::string clean = std::filesystem::path(path).lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

struct ListedFile {
  std::string name;  // the system's bytes
  QString shown;
};

// The files of a folder that match one of the patterns (case-insensitive wildcards, matched
// against the name as shown), sorted by name. The folder is read by its bytes, so that every
// file is listed, also one whose name is not UTF-8 (QDir leaves those out). Names starting
// with a dot, and entries that are neither files nor folders (pipes, broken links), only when
// `hidden`.
// The matcher of one pattern: its wildcard, or, for a pattern that is no valid wildcard (an
// unclosed "["), the pattern as a plain name.
QRegularExpression PatternMatcher(const QString& pattern) {
  QRegularExpression wildcard = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
  if (wildcard.isValid()) return wildcard;
  return QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(pattern)),
                            QRegularExpression::CaseInsensitiveOption);
}

// Whether every pattern of a name box's text is a valid wildcard.
bool IsValidWildcard(const QString& text) {
  const QStringList patterns = text.split(';', Qt::SkipEmptyParts);
  return std::all_of(patterns.begin(), patterns.end(), [](const QString& pattern) {
    return QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).isValid();
  });
}

std::vector<ListedFile> ListFiles(const std::string& folder, const QStringList& patterns, bool hidden) {
  std::vector<QRegularExpression> matchers;
  for (const QString& pattern : patterns) matchers.push_back(PatternMatcher(pattern));
  std::vector<ListedFile> files;
  std::error_code error;
  namespace fs = std::filesystem;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || (name[0] == '.' && !hidden)) continue;
    std::error_code statusError;
    const fs::file_status status = it->status(statusError);
    if (fs::is_directory(status)) continue;
    if (!fs::is_regular_file(status) && !hidden) continue;
    ListedFile file{name, Shown(name)};
    const bool matches = matchers.empty() || std::any_of(matchers.begin(), matchers.end(), [&](const QRegularExpression& m) {
                           return m.match(file.shown).hasMatch();
                         });
    if (matches) files.push_back(std::move(file));
  }
  std::stable_sort(files.begin(), files.end(), [](const ListedFile& a, const ListedFile& b) {
    const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  return files;
}

bool IsInside(const QString& path, const QString& root) {
  if (root == "/") return path.startsWith('/');
  return path == root || path.startsWith(root + '/');
}

}  // namespace

FileDialog::FileDialog(FileDialogRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), texts_(FileDialogTextsFor(request.InterfaceLanguage)) {
  setObjectName(names::kDialog);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(6240 / kTwipsPerPixel, 3870 / kTwipsPerPixel);
  setModal(true);
  // The controls have their places in a small fixed window: a compact letter fits them.
  QFont compact = font();
  compact.setPixelSize(11);
  setFont(compact);
  BuildControls();
  SetTexts();
  setWindowTitle(FromUtf8(request_.DialogTitle));

  // The filter entries, and the pattern of the selected one.
  for (const std::string& name : request_.FilterNames) typeList_->addItem(FromUtf8(name));
  const int count = static_cast<int>(request_.FilterPatterns.size());
  const int index = std::clamp(request_.FilterIndex, 1, std::max(1, count));
  if (count > 0) pattern_ = FromUtf8(request_.FilterPatterns[static_cast<size_t>(index - 1)]);
  if (pattern_.isEmpty()) pattern_ = "*";
  {
    const QSignalBlocker blocker(typeList_);
    typeList_->setCurrentIndex(std::min(index - 1, typeList_->count() - 1));
  }

  hiddenFiles_->setEnabled((request_.AttributeMask & (2 | 4)) != 0);
  makeFolderButton_->setEnabled(request_.MakeFolderEnabled);
  helpButton_->setEnabled(request_.HelpEnabled);

  FillDrives();
  std::string start = request_.DialogStartFolder;
  std::error_code error;
  if (start.empty() || !std::filesystem::is_directory(start, error)) start = Bytes(QDir::homePath());
  GoToFolder(start);

  // The name first, then the filter pattern: the filter is in force when the dialog opens. A
  // proposed name that is not UTF-8 is shown readably and given back as its bytes.
  pickedName_ = request_.DialogFileName;
  pickedText_ = Shown(pickedName_);
  nameBox_->setText(pickedText_);
  listPattern_ = pattern_;
  RefreshFiles();
  nameBox_->selectAll();
  nameBox_->setFocus(Qt::OtherFocusReason);
}

void FileDialog::BuildControls() {
  nameLabel_ = new QLabel(this);
  nameLabel_->setObjectName(names::kNameLabel);
  nameLabel_->setGeometry(Twips(120, 120, 1215, 300));

  nameBox_ = new QLineEdit(this);
  nameBox_->setObjectName(names::kName);
  nameBox_->setGeometry(Twips(1560, 120, 4575, 300));

  typeLabel_ = new QLabel(this);
  typeLabel_->setObjectName(names::kTypeLabel);
  typeLabel_->setGeometry(Twips(120, 600, 1215, 300));

  typeList_ = new QComboBox(this);
  typeList_->setObjectName(names::kTypeList);
  typeList_->setGeometry(Twips(1560, 600, 4575, 300));

  hiddenFiles_ = new QCheckBox(this);
  hiddenFiles_->setObjectName(names::kHiddenFiles);
  hiddenFiles_->setGeometry(Twips(120, 1080, 1215, 255));

  fileList_ = new QListWidget(this);
  fileList_->setObjectName(QString::fromStdString(names::FileList(0)));
  fileList_->setGeometry(Twips(1560, 1080, 2175, 2430));
  // The other two file lists of the form stay hidden: this program uses the first one only.
  for (int index : {1, 2}) {
    auto* unused = new QListWidget(this);
    unused->setObjectName(QString::fromStdString(names::FileList(index)));
    unused->setGeometry(Twips(1560, 1080, 2175, 2430));
    unused->hide();
  }

  driveList_ = new QComboBox(this);
  driveList_->setObjectName(names::kDriveList);
  driveList_->setGeometry(Twips(3960, 1080, 2175, 315));

  makeFolderButton_ = new QPushButton(this);
  makeFolderButton_->setObjectName(names::kMakeFolderButton);
  makeFolderButton_->setGeometry(Twips(120, 1590, 1335, 255));

  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setReadOnly(true);
  folderTree_ = new QTreeView(this);
  folderTree_->setObjectName(names::kFolderTree);
  folderTree_->setGeometry(Twips(3960, 1590, 2175, 2115));
  folderTree_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) folderTree_->hideColumn(column);
  folderTree_->setHeaderHidden(true);
  folderTree_->setIndentation(10);

  selectButton_ = new QPushButton(this);
  selectButton_->setObjectName(names::kSelectButton);
  selectButton_->setGeometry(Twips(240, 2280, 1095, 375));
  cancelButton_ = new QPushButton(this);
  cancelButton_->setObjectName(names::kCancelButton);
  cancelButton_->setGeometry(Twips(240, 2790, 1095, 375));
  helpButton_ = new QPushButton(this);
  helpButton_->setObjectName(names::kHelpButton);
  helpButton_->setGeometry(Twips(240, 3300, 1095, 375));
  // Enter means Select wherever the focus is, except on a button: there it presses that button.
  for (QPushButton* button : {makeFolderButton_, selectButton_, cancelButton_, helpButton_}) {
    button->setAutoDefault(false);
    PressOnReturn(*button);
  }

  setTabOrder(nameBox_, typeList_);
  setTabOrder(typeList_, hiddenFiles_);
  setTabOrder(hiddenFiles_, fileList_);
  setTabOrder(fileList_, driveList_);
  setTabOrder(driveList_, makeFolderButton_);
  setTabOrder(makeFolderButton_, folderTree_);
  setTabOrder(folderTree_, selectButton_);
  setTabOrder(selectButton_, cancelButton_);
  setTabOrder(cancelButton_, helpButton_);

  connect(nameBox_, &QLineEdit::textChanged, this, &FileDialog::NameChanged);
  connect(typeList_, &QComboBox::currentIndexChanged, this, &FileDialog::FilterChosen);
  connect(hiddenFiles_, &QCheckBox::toggled, this, [this] {
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    if (hiddenFiles_->isChecked()) filter |= QDir::Hidden | QDir::System;
    folders_->setFilter(filter);
    RefreshFiles();
  });
  connect(fileList_, &QListWidget::itemClicked, this, &FileDialog::PickItem);
  // Moving through the list with the keys picks the file as a click does.
  connect(fileList_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item && fileList_->hasFocus()) PickItem(item);
  });
  connect(driveList_, &QComboBox::activated, this, &FileDialog::DriveChosen);
  connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &FileDialog::TreeFolderChanged);
  // The tree reads folders in the background: once the way to the current folder is read,
  // bring the folder into view.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
    const QString here = Clean(folder_);
    if (here == Clean(loaded) || IsInside(here, Clean(loaded))) ShowCurrentInTree();
  });
  // Its rows are sorted after they arrive: keep the current folder where the user sees it.
  connect(folders_, &QFileSystemModel::layoutChanged, this, [this] {
    folderTree_->scrollTo(folderTree_->currentIndex(), QAbstractItemView::PositionAtCenter);
  });
  connect(makeFolderButton_, &QPushButton::clicked, this, &FileDialog::MakeFolder);
  connect(selectButton_, &QPushButton::clicked, this, &FileDialog::Select);
  connect(cancelButton_, &QPushButton::clicked, this, &FileDialog::reject);
}

void FileDialog::SetTexts() {
  nameLabel_->setText(FromUtf8(texts_.NameLabel));
  typeLabel_->setText(FromUtf8(texts_.TypeLabel));
  hiddenFiles_->setText(FromUtf8(texts_.Hidden));
  makeFolderButton_->setText(FromUtf8(texts_.MakeFolder));
  selectButton_->setText(FromUtf8(texts_.Select));
  cancelButton_->setText(FromUtf8(texts_.Cancel));
  helpButton_->setText(FromUtf8(texts_.Help));
}

void FileDialog::FillDrives() {
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid()) continue;
    const QString root = Clean(volume.rootPath());
    // Files mounted on their own (a container's resolv.conf) are not drives.
    if (root.isEmpty() || !QFileInfo(root).isDir() || driveRoots_.contains(root)) continue;
    driveRoots_ << root;
  }
  if (!driveRoots_.contains(QDir::rootPath())) driveRoots_ << QDir::rootPath();
  driveRoots_.sort();
  for (const QString& root : driveRoots_) driveList_->addItem(QDir::toNativeSeparators(root));
}

void FileDialog::GoToFolder(const std::string& path) {
  folderBytes_ = CleanFolder(path);
  const QString clean = Clean(Shown(folderBytes_));
  folder_ = QDir::toNativeSeparators(clean);

  // The drive is the volume that holds the folder: the longest root it lies under.
  int drive = -1;
  for (int i = 0; i < driveRoots_.size(); ++i) {
    if (IsInside(clean, driveRoots_[i]) &&
        (drive < 0 || driveRoots_[i].size() > driveRoots_[drive].size())) {
      drive = i;
    }
  }
  {
    const QSignalBlocker blocker(driveList_);
    driveList_->setCurrentIndex(drive);
  }

  const QString root = drive >= 0 ? driveRoots_[drive] : QDir::rootPath();
  {
    const QSignalBlocker blocker(folderTree_->selectionModel());
    folders_->setRootPath(root);
    folderTree_->setRootIndex(folders_->index(root));
    const QModelIndex here = folders_->index(clean);
    if (here.isValid()) folderTree_->setCurrentIndex(here);
    ShowCurrentInTree();
  }
  RefreshFiles();
}

void FileDialog::RefreshFiles() {
  const QString pattern = listPattern_.isEmpty() ? pattern_ : listPattern_;
  const std::vector<ListedFile> files = ListFiles(folderBytes_, pattern.split(';', Qt::SkipEmptyParts), hiddenFiles_->isChecked());
  const QSignalBlocker blocker(fileList_);
  fileList_->clear();
  for (const ListedFile& file : files) {
    auto* item = new QListWidgetItem(file.shown, fileList_);
    item->setData(Qt::UserRole, QByteArray(file.name.data(), static_cast<qsizetype>(file.name.size())));
  }
}

void FileDialog::PickItem(QListWidgetItem* item) {
  if (!item) return;
  pickedName_ = item->data(Qt::UserRole).toByteArray().toStdString();
  pickedText_ = item->text();
  nameBox_->setText(pickedText_);
}

void FileDialog::DriveChosen(int index) {
  if (index < 0 || index >= driveRoots_.size()) return;
  const QString root = driveRoots_[index];
  const QStorageInfo volume(root);
  if (!volume.isValid() || !volume.isReady()) {
    // A drive that is not ready is ignored: the list goes back to the drive in use.
    GoToFolder(folderBytes_);
    return;
  }
  GoToFolder(Bytes(root));
}

void FileDialog::TreeFolderChanged() {
  const QModelIndex current = folderTree_->currentIndex();
  if (!current.isValid()) return;
  const QString clean = Clean(folders_->filePath(current));
  folder_ = QDir::toNativeSeparators(clean);
  folderBytes_ = Bytes(clean);
  RefreshFiles();
}

void FileDialog::NameChanged(const QString& text) {
  // A pattern that is no valid wildcard (an unclosed "[") leaves the list as it is.
  if ((text.contains('?') || text.contains('*')) && IsValidWildcard(text)) {
    listPattern_ = text;
    RefreshFiles();
  }
}

void FileDialog::FilterChosen(int index) {
  if (index < 0 || index >= static_cast<int>(request_.FilterPatterns.size())) return;
  request_.FilterIndex = index + 1;
  pattern_ = FromUtf8(request_.FilterPatterns[static_cast<size_t>(index)]);
  // A name with the other type's extension takes the chosen type's ("a.pcx" -> "a.png").
  const std::string name = nameBox_->text().toStdString();
  const std::string renamed = NameForFilter(name, request_.FilterPatterns, index);
  if (renamed != name) nameBox_->setText(QString::fromStdString(renamed));
  listPattern_ = pattern_;
  RefreshFiles();
}

void FileDialog::MakeFolder() {
  QInputDialog input(this);
  input.setInputMode(QInputDialog::TextInput);
  input.setWindowTitle("KALDOR");
  input.setLabelText(FromUtf8(texts_.FolderPrompt));
  if (input.exec() != QDialog::Accepted) return;
  const QString name = input.textValue();
  if (name.isEmpty()) return;
  // The answer names one new folder inside the current one.
  const bool plain = !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
  if (plain) {
    const std::filesystem::path made = std::filesystem::path(folderBytes_) / name.toStdString();
    std::error_code error;
    if (std::filesystem::create_directory(made, error)) {
      GoToFolder(made.string());
      return;
    }
  }
  QMessageBox box(QMessageBox::NoIcon, "KALDOR", FromUtf8(texts_.BadFolderName), QMessageBox::Ok,
                  this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void FileDialog::Select() {
  // The name picked from the list (or proposed) keeps its bytes while the box still shows it.
  const std::string name =
      nameBox_->text() == pickedText_ && !pickedName_.empty() ? pickedName_ : nameBox_->text().toStdString();
  const std::string error = ValidateDialogFileName(name, request_.InterfaceLanguage);
  if (!error.empty()) {
    ShowError(error);
    return;
  }
  request_.DialogFileName = name;
  request_.DialogFolder = folderBytes_;
  accept();
}

void FileDialog::ShowError(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, "KALDOR", FromUtf8(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  nameBox_->setFocus(Qt::OtherFocusReason);
}

void FileDialog::reject() {
  request_.DialogFileName.clear();
  QDialog::reject();
}

void FileDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ShowCurrentInTree();
}

void FileDialog::ShowCurrentInTree() {
  const QModelIndex here = folderTree_->currentIndex();
  if (!here.isValid()) return;
  for (QModelIndex up = here.parent(); up.isValid(); up = up.parent()) folderTree_->expand(up);
  folderTree_->expand(here);
  folderTree_->scrollTo(here, QAbstractItemView::PositionAtCenter);
}

void FileDialog::keyPressEvent(QKeyEvent* event) {
  // The form sees the keys the focused control leaves: Enter selects and Esc cancels (a focused
  // button takes Enter for itself).
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      Select();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      reject();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kaldor::app
