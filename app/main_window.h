// The main window. It holds the editor, builds the menu bar from the menu table,
// lays out the text area, scroll bars and status frame, and passes window events on.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "app/qt_ui_services.h"
#include "core/editor.h"
#include "recovery/journal.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;

namespace kaldor::app {

class GroupList;
class KeyboardPicture;
class PasswordPrompt;
class TextArea;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Sizes and shows the window, measures the font, then loads the editor with the command
  // line (the file to open, quotes allowed).
  void Start(const std::string& commandLine);

  Editor& editor() { return editor_; }
  TextArea* textArea() const { return textArea_; }
  QScrollBar* verticalBar() const { return verticalBar_; }
  QScrollBar* horizontalBar() const { return horizontalBar_; }
  QTimer* blinkTimer() const { return blinkTimer_; }
  KeyboardPicture* keyboardPicture() const { return keyboardPicture_; }
  // The menu item or menu with this object name, or nullptr.
  QAction* Action(const std::string& name) const;

  // Brings the window up to date with the editor's screen model.
  void ShowScreen();
  // Size of the text area's cell font in points as last measured.
  int MeasuredFontSize() const { return fontSize_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildCentralArea();
  // The status bar, title and wait sign from the screen model; the pending one, if any.
  void ShowStatus();
  void ShowPendingStatus();
  bool statusPending_ = false;
  QLabel* AddStatusLabel(const char* name, int minimumChars);
  // The status fields' tips in the interface language.
  void SetStatusTips(int language);
  // Measures "W" in the cell font at the settings' size and gives the cell to the editor.
  void ApplyFont();
  void AreaResized();
  void WheelSteps(int steps);
  void FollowSettings();
  // A window of the default size is widened to show the whole line length at the letter size.
  void ShowWholeLineLength();
  // The window resized (in pixels) and centred on the screen; to the size the settings keep.
  void ResizeCentred(int width, int height);
  void ResizeToSettings();

  QtUiServices services_;
  Editor editor_;
  std::unique_ptr<recovery::Journal> journal_;  // the unsaved changes on disk
  QTimer* journalTimer_ = nullptr;

  TextArea* textArea_ = nullptr;
  QScrollBar* verticalBar_ = nullptr;
  QScrollBar* horizontalBar_ = nullptr;
  QLabel* scrollCorner_ = nullptr;
  QFrame* statusBar_ = nullptr;
  QLabel* lineLabel_ = nullptr;
  QLabel* columnLabel_ = nullptr;
  QLabel* codeLabel_ = nullptr;
  QLabel* blockKindLabel_ = nullptr;
  QLabel* tabLabel_ = nullptr;
  QLabel* lengthLabel_ = nullptr;
  QLabel* keyboardLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QLabel* waitLabel_ = nullptr;
  QLabel* modeLabel_ = nullptr;  // insert or overwrite
  QLabel* noteLabel_ = nullptr;  // the passing note
  int tipsLanguage_ = -1;        // the interface language the status tips are in
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* passwordBox_ = nullptr;
  GroupList* groupList_ = nullptr;
  PasswordPrompt* password_ = nullptr;
  KeyboardPicture* keyboardPicture_ = nullptr;
  QTimer* blinkTimer_ = nullptr;

  std::unordered_map<std::string, QAction*> actions_;
  std::unordered_set<std::string> recentItems_;

  int fontSize_ = 0;
  bool areaReady_ = false;  // the cell size is known: area resizes go to the editor
  bool loaded_ = false;
  bool followPending_ = false;

  friend class QtUiServices;
};

}  // namespace kaldor::app
