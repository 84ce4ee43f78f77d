// frmLOSA: the editor's own file selection dialog. The caller fills a FileDialogRequest, runs
// the dialog modally and reads the chosen name and folder from the same request.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include "files/dialogs.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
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
  // Moves the tree, the drive list and the file list to this folder.
  void GoToFolder(const QString& path);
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
  QString folder_;       // current folder, native separators
  QString pattern_;      // pattern of the chosen filter entry
  QString listPattern_;  // pattern in force for the file list

  QLabel* Label1_ = nullptr;
  QLineEdit* txtFILE_ = nullptr;
  QLabel* Label2_ = nullptr;
  QComboBox* lstEXT_ = nullptr;
  QCheckBox* chkATR4_ = nullptr;
  QListWidget* filSPIS_ = nullptr;
  QComboBox* drvDISK_ = nullptr;
  QPushButton* cmbFOLDER_ = nullptr;
  QTreeView* dirKAT_ = nullptr;
  QFileSystemModel* folders_ = nullptr;
  QPushButton* cmbDA_ = nullptr;
  QPushButton* cmbNET_ = nullptr;
  QPushButton* cmbHELP_ = nullptr;
  QStringList driveRoots_;
};

}  // namespace kaldor::app
