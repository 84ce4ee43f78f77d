// The scripted front end: answers message and input boxes from queues and records everything
// the editor asks of the window system, so that key scripts and tests can check it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "blocks/case_dialog_model.h"
#include "core/keys.h"
#include "core/types.h"
#include "core/ui_services.h"
#include "files/dialog_requests.h"
#include "print/print_request.h"
#include "tables/table_choices.h"

namespace kaldor {

class ScriptedUi : public UiServices {
 public:
  // What the user saw in the window when a message box came up.
  struct SeenScreen {
    int top = 0, left = 0;   // TopOffset, ColOffset
    int line = 0, col = 0;   // the cursor's absolute line and column
    std::string marked;      // the cursor row's cells in the block colour, as UTF-8 text
  };
  struct ShownMessage {
    std::string text;
    SeenScreen seen;
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer answer = MsgAnswer::Ok;
    bool defaulted = false;  // the answer queue was empty
  };
  struct ShownPrompt {
    std::string prompt, title, defaultText, answer;
    bool defaulted = false;  // the input queue was empty
  };
  struct ScrollBar {
    int value = 0, maximum = 0, pageStep = 0;
    int writes = 0;
  };
  struct MenuState {
    bool enabled = true;
    bool checked = false;
    std::string caption;
    bool captionSet = false;
    std::string tip;
  };

  // The file dialog: a chosen file (its folder and name) or Cancel.
  struct FileAnswer {
    bool cancel = false;
    std::string folder, name;
  };
  struct ShownFileDialog {
    std::string title, startFolder, fileName, pattern, filterName;
    bool defaulted = false;     // the file queue was empty: cancelled
    FileDialogRequest request;  // the whole request as it came in
  };
  // The options dialog: Accept after setting the controls named (unset ones stay), or Cancel.
  // The controls are clicked in an order a user can click them: the tab options while their
  // frame is enabled (before paragraph mode greys it out, or after it is unchecked).
  struct OptionsAnswer {
    bool accept = false;
    std::optional<bool> utf8, signature, recode, paragraph, currentTabs;
  };
  // The dialog's controls as they were when it showed (after its activation).
  struct ShownOptions {
    std::string tag;
    bool signature = false, utf8 = false, recode = false, paragraphPerLine = false;
    int tabChoice = 0;  // 0 standard tabs, 1 current tab step
    bool tabChoiceEnabled = true;
    bool defaulted = false;   // the options queue was empty: cancelled
    std::string refusal;      // a queued setting the dialog could not take
  };
  // The group chooser: item 0..9 chosen with Enter, or with its digit key; Esc = item 0.
  struct GroupAnswer {
    int item = 0;
    bool byDigit = false;
  };
  struct ShownGroupList {
    std::vector<std::string> items;
    bool timerRunning = false;  // the blink timer ran while the chooser showed
  };

  // The passphrase dialog (.kdx): the passphrase typed, and on a save the one typed again
  // (the same unless given); or Esc. Never logged.
  struct PassphraseAnswer {
    bool cancel = false;
    std::string passphrase, repeated;
  };
  // The passphrase dialog as it showed: for a save (typed twice) or for opening a file.
  struct ShownPassphrase {
    bool confirm = false;
    int language = 0;
    bool defaulted = false;  // the queue was empty: cancelled
  };

  // The settings dialog: the user's steps in order ("font+", "color text 9", "length 80",
  // "lines 16384", "own off", "accept" ...), see script/script_settings.cpp.
  struct SettingsStep {
    std::string action, arg1, arg2;
  };
  using SettingsAnswer = std::vector<SettingsStep>;
  // The dialog as it showed (after its activation), and how it ended.
  struct ShownSettings {
    int language = 0;
    std::string caption, lengthText, tabText, sizeText;
    int lineIndex = -1;
    bool own = false, keyboard = false, spaces = false, tables = false, spelling = false;
    bool accepted = false;
    bool defaulted = false;  // the settings queue was empty: Esc
    std::string refusal;     // a step the dialog could not take
  };
  // The case conversion dialog: Select after setting the controls named (unset ones keep the
  // state the dialog kept from its last use), or Esc.
  struct CaseAnswer {
    bool accept = false;
    std::optional<int> option;  // 0 capitals, 1 small letters, 2 as in a sentence
    std::optional<bool> russian, latin;
  };
  // The case dialog's controls as they were when it showed.
  struct ShownCase {
    int language = 0;
    int option = -1;
    bool russian = false, latin = false;
    bool defaulted = false;  // the case queue was empty: cancelled
  };

  // The table export or import dialog: Select after setting the controls named (unset ones
  // keep the state the dialog kept from its last use), or Esc. export is false for import.
  struct TableAnswer {
    bool accept = false;
    bool exportDialog = false;
    std::optional<bool> clipboard, merge, doubleLines, headerRule;
    std::optional<char> delimiter;  // 0 found from the text
  };
  // A table dialog as it was shown: export or import, and its caption language.
  struct ShownTableDialog {
    bool exportDialog = false;
    int language = 0;
    bool defaulted = false;  // the table dialog queue was empty: cancelled
    std::string refusal;     // an answer for the other dialog
  };

  // --- Queued answers ---------------------------------------------------------------
  std::deque<MsgAnswer> answers;
  std::deque<std::string> inputs;
  std::deque<FileAnswer> fileAnswers;
  std::deque<OptionsAnswer> optionsAnswers;
  std::deque<std::string> passwords;  // Win1251 bytes, "" for Esc; never logged
  std::deque<PassphraseAnswer> passphraseAnswers;
  std::deque<GroupAnswer> groupAnswers;
  std::deque<SettingsAnswer> settingsAnswers;
  // Settings a script names with `set`: laid over those read at start.
  std::function<void(Settings&)> startSettings;

  // Describes the window for each message box shown (set by the owner of the editor).
  std::function<SeenScreen()> describeScreen;
  std::deque<CaseAnswer> caseAnswers;
  std::deque<TableAnswer> tableAnswers;
  // The spelling dialog: the choice, and for a suggestion named by its text that text (""
  // otherwise); a text the dialog does not offer is a refusal and cancels the dialog.
  std::deque<SpellingAnswer> spellingAnswers;
  std::deque<std::string> spellingChoices;
  std::vector<std::string> spellingRefusals;

  // --- Records ------------------------------------------------------------------------
  std::vector<ShownMessage> messages;
  std::vector<ShownPrompt> prompts;
  int beeps = 0;
  int unansweredMessages = 0;  // message boxes answered by default
  int unansweredPrompts = 0;   // input boxes answered by default
  std::vector<ShownFileDialog> fileDialogs;
  std::vector<ShownOptions> optionsDialogs;
  std::vector<ShownGroupList> groupLists;
  int passwordPrompts = 0;
  std::vector<ShownPassphrase> passphraseDialogs;
  int unansweredPassphrases = 0;
  std::vector<ShownSettings> settingsDialogs;
  int unansweredSettings = 0;
  std::vector<ShownCase> caseDialogs;
  int unansweredCaseDialogs = 0;
  std::vector<SpellingQuestion> spellingDialogs;
  int unansweredSpellingDialogs = 0;
  CaseDialogModel caseModel;  // what the dialog keeps between showings
  std::vector<ShownTableDialog> tableDialogs;
  int unansweredTableDialogs = 0;
  TableExportChoice tableExport;  // what the table dialogs keep between showings
  TableImportChoice tableImport;
  // The HTML put beside the clipboard's text by the last table export ("" when none).
  std::string clipboardHtml;
  int unansweredFileDialogs = 0, unansweredOptions = 0, unansweredPasswords = 0,
      unansweredGroupLists = 0;
  bool timerRunning = false;
  int timerStarts = 0, timerStops = 0;
  ScrollBar vscroll, hscroll;
  std::map<std::string, MenuState> menus;
  WindowState windowState = WindowState::Normal;
  int closeRequests = 0;
  int screenChanges = 0;
  int focusRequests = 0;
  int yields = 0;
  // The system clipboard: its text (none: holds no text, e.g. only a picture), and whether
  // another program holds it (every exchange then fails as busy).
  std::optional<std::u16string> clipboard;
  bool clipboardBusy = false;
  int clipboardPuts = 0;
  // The pop-up menus shown, by name.
  std::vector<std::string> popups;
  // Help windows shown ("help" or "history"), About windows shown, whether the keyboard
  // picture is shown, addresses opened (never really opened), the clock (unset: the real one).
  std::vector<std::string> helpWindows;
  std::vector<AboutInfo> aboutWindows;
  bool keyboardPicture = false;
  std::vector<std::string> openedAddresses;
  std::optional<std::tm> clock;
  // Print dialogs shown ("print" or "preview").
  std::vector<std::string> printDialogs;

  // A menu item recorded as disabled (items never touched count as enabled).
  bool IsMenuDisabled(const std::string& name) const;
  bool IsMenuChecked(const std::string& name) const;

  // --- UiServices -------------------------------------------------------------------
  MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) override;
  std::string InputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  void Beep() override { ++beeps; }
  void StartBlinkTimer() override;
  void StopBlinkTimer() override;
  bool BlinkTimerRunning() const override { return timerRunning; }
  void SetVScroll(int value, int maximum, int pageStep) override;
  void SetHScroll(int value, int maximum, int pageStep) override;
  void ScreenChanged() override { ++screenChanges; }
  void FocusTextArea() override { ++focusRequests; }
  void SetMenuEnabled(const std::string& name, bool enabled) override;
  void SetMenuChecked(const std::string& name, bool checked) override;
  void SetMenuCaption(const std::string& name, const std::string& caption) override;
  void SetWindowState(WindowState state) override { windowState = state; }
  WindowState GetWindowState() const override { return windowState; }
  void CloseWindow() override { ++closeRequests; }
  void Yield() override { ++yields; }
  void ShowFileDialog(FileDialogRequest& request) override;
  void ShowOptionsDialog(OptionsDialogModel& model) override;
  GroupListAnswer ShowGroupList(const std::vector<std::string>& items) override;
  std::string AskPassword(bool repeat = false) override;
  bool AskPassphrase(bool confirm, int language, std::string& passphrase, std::string& repeated) override;
  void ShowSettingsDialog(SettingsDialogSession& session) override;
  void AdjustStartSettings(Settings& settings) override;
  int ShowCaseDialog(int interfaceLanguage) override;
  SpellingAnswer ShowSpellingDialog(const SpellingQuestion& question) override;
  void SetMenuTip(const std::string& name, const std::string& tip) override { menus[name].tip = tip; }
  ClipboardStatus PutClipboardText(const std::u16string& text) override;
  ClipboardStatus PutClipboardTable(const std::u16string& text, const std::string& html) override;
  bool ShowTableExportDialog(int interfaceLanguage, TableExportChoice& choice) override;
  bool ShowTableImportDialog(int interfaceLanguage, TableImportChoice& choice) override;
  ClipboardStatus GetClipboardText(std::u16string& text) override;
  ClipboardStatus ClearClipboard() override;
  void PopupMenu(const std::string& name, double x, double y) override;
  void ShowHelpWindow(HelpPage page) override {
    helpWindows.push_back(page == HelpPage::Help ? "help" : "history");
  }
  void ShowAboutWindow(const AboutInfo& info) override { aboutWindows.push_back(info); }
  void SetKeyboardPictureVisible(bool visible) override { keyboardPicture = visible; }
  bool OpenAddress(const std::string& url) override {
    openedAddresses.push_back(url);
    return true;
  }
  std::tm LocalTime() override { return clock ? *clock : UiServices::LocalTime(); }
  // The print dialog takes the next file answer as printing to that file (a PDF), with a shown
  // block as the selection, as the dialog proposes; without one it is cancelled. The preview
  // is closed at once.
  PrintOutcome Print(const PrintRequest& request) override;
};

// Names as scripts write them: "Yes", "Question", "YesNoCancel", "Maximized" ...
const char* AnswerName(MsgAnswer answer);
const char* IconName(MsgIcon icon);
const char* ButtonsName(MsgButtons buttons);
const char* WindowStateName(WindowState state);

class Editor;

// A key stroke as the real window delivers it: a menu shortcut goes to its menu item (unless
// the item is disabled), every other stroke to the text area's key-down and then, when the
// stroke types a character, to its key-press. Alt+F4 belongs to the window system: it asks the
// window to close.
void RouteKeyStroke(Editor& editor, ScriptedUi& ui, KeyStroke stroke);

// Cell size the headless front end uses.
constexpr double kScriptCharWidth = 8;
constexpr double kScriptCharHeight = 16;

// Starts an editor without a window: creates it with its files in `folder`, sizes the text
// area to cols x rows cells, loads it with `commandLine`, and makes sure the wanted settings
// hold afterwards (a settings file in `folder` would otherwise replace them).
void StartHeadless(Editor& editor, const Settings& wanted, int cols, int rows,
                   const std::string& folder, const std::string& commandLine);

// Starts an editor without a window with the settings of the file in `folder` (or the
// defaults), as the front end's AdjustStartSettings leaves them.
void StartHeadlessFromFile(Editor& editor, int cols, int rows, const std::string& folder,
                           const std::string& commandLine);

// Sizes the text area to cols x rows cells.
void ResizeCells(Editor& editor, int cols, int rows);

}  // namespace kaldor
