// The UI services (declared and described in core/ui_services.h) carried out by the main
// window's Qt controls and the secondary windows of app/.
#pragma once

#include <memory>

#include "app/print_dialogs.h"
#include "blocks/case_dialog_model.h"
#include "core/ui_services.h"
#include "files/dialog_requests.h"
#include "print/print_request.h"
#include "tables/table_choices.h"

namespace kaldor::app {

// Forward declarations are enough, because the class keeps CaseDialog and TableDialog by pointer
// and MainWindow by reference.
class CaseDialog;
class TableDialog;
class MainWindow;

// Each override turns one core request into work on window_'s widgets or on a dialog. Because it
// holds a reference, the object must not outlive that window.
class QtUiServices : public UiServices {
 public:
  explicit QtUiServices(MainWindow& window) : window_(window) {}

  MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void Beep() override;

  void StartBlinkTimer() override;
  void StopBlinkTimer() override;
  bool BlinkTimerRunning() const override;

  void SetVScroll(int value, int maximum, int pageStep) override;
  void SetHScroll(int value, int maximum, int pageStep) override;

  void ScreenChanged() override;
  void FocusTextArea() override;

  void SetMenuEnabled(const std::string& name, bool enabled) override;
  void SetMenuChecked(const std::string& name, bool checked) override;
  void SetMenuCaption(const std::string& name, const std::string& caption) override;

  void SetWindowState(WindowState state) override;
  WindowState GetWindowState() const override;
  void CloseWindow() override;
  void Yield() override;

  void ShowFileDialog(FileDialogRequest& request) override;
  void ShowOptionsDialog(OptionsDialogModel& model) override;
  GroupListAnswer ShowGroupList(const std::vector<std::string>& items) override;
  // repeat switches the prompt's label to the ask-again text; the result is empty after Esc.
  std::string AskPassword(bool repeat = false) override;
  void ShowSettingsDialog(SettingsDialogSession& session) override;
  // Returns whatever CaseDialog::Run returns for caseModel_, the model that is kept across
  // showings.
  int ShowCaseDialog(int interfaceLanguage) override;
  bool AskPassphrase(bool confirm, int language, std::string& passphrase, std::string& repeated) override;
  bool ShowTableExportDialog(int interfaceLanguage, TableExportChoice& choice) override;
  bool ShowTableImportDialog(int interfaceLanguage, TableImportChoice& choice) override;
  SpellingAnswer ShowSpellingDialog(const SpellingQuestion& question) override;
  void SetMenuTip(const std::string& name, const std::string& tip) override;

  ClipboardStatus PutClipboardText(const std::u16string& text) override;
  ClipboardStatus PutClipboardTable(const std::u16string& text, const std::string& html) override;
  ClipboardStatus GetClipboardText(std::u16string& text) override;
  ClipboardStatus ClearClipboard() override;
  void PopupMenu(const std::string& name, double x, double y) override;

  void ShowHelpWindow(HelpPage page) override;
  void ShowAboutWindow(const AboutInfo& info) override;
  void SetKeyboardPictureVisible(bool visible) override;
  bool OpenAddress(const std::string& url) override;
  std::string ProgramFolder() const override;
  PrintOutcome Print(const PrintRequest& request) override;
  // Returns false once the user has asked to stop; a done of total or more closes the window.
  bool Progress(const std::string& text, int done, int total) override;

 private:
  // The window whose widgets, actions and editor every method uses.
  MainWindow& window_;
  // The case conversion dialog, made at its first showing and then kept hidden with its choices.
  CaseDialog* caseDialog_ = nullptr;
  // Owned here rather than by the dialog, and passed in on each showing, so the case choices
  // persist.
  CaseDialogModel caseModel_;
  // The table dialogs, made at their first showing and then kept hidden with their choices.
  TableDialog* tableExportDialog_ = nullptr;
  TableDialog* tableImportDialog_ = nullptr;
  // Made by the first Print or Progress call and reused afterwards; it is destroyed together with
  // the services.
  std::unique_ptr<ProgressWindow> progress_;
};

}  // namespace kaldor::app
