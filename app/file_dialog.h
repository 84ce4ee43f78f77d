// The editor's own file selection dialog. The caller fills a FileDialogRequest, runs
// the dialog modally and reads the chosen name and folder from the same request.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <string>

#include "files/dialogs.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeView;

namespace kaldor::app {

class FileDialog : public QDialog {
  Q_OBJECT

 public:
  FileDialog(FileDialogRequest& request, QWidget* parent = nullptr);

  // The folder the file list shows, with the native separator.
  QString CurrentFolder() const { return folder_; }
  // The pattern the file list is filtered by.
  QString CurrentPattern() const { return listPattern_; }

 public slots:
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void SetTexts();
  void FillDrives();
  // Moves the tree, the drive list and the file list to this folder (the system's bytes).
  void GoToFolder(const std::string& path);
  // A file of the list chosen by click or by the keys: its name goes into the name box.
  void PickItem(QListWidgetItem* item);
  void RefreshFiles();
  // Opens the tree down to the current folder and brings it into view.
  void ShowCurrentInTree();
  void DriveChosen(int index);
  void TreeFolderChanged();
  void NameChanged(const QString& text);
  void FilterChosen(int index);
  void MakeFolder();
  void Select();
  void ShowError(const std::string& text);

  FileDialogRequest& request_;
  FileDialogTexts texts_;
  QString folder_;       // current folder, native separators, as shown
  std::string folderBytes_;  // the same folder as the system names it (need not be UTF-8)
  // The file last picked from the list: its bytes, and its name as shown. While the name box
  // shows that name, Select gives these bytes (a name that is not UTF-8 shows U+FFFD).
  std::string pickedName_;
  QString pickedText_;
  QString pattern_;      // pattern of the chosen filter entry
  QString listPattern_;  // pattern in force for the file list

  QLabel* nameLabel_ = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QLabel* typeLabel_ = nullptr;
  QComboBox* typeList_ = nullptr;
  QCheckBox* hiddenFiles_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QComboBox* driveList_ = nullptr;
  QPushButton* makeFolderButton_ = nullptr;
  QTreeView* folderTree_ = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QPushButton* selectButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QStringList driveRoots_;
};

}  // namespace kaldor::app
