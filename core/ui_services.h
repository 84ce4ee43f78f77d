// What the editor's logic needs of the window system. The Qt front end implements it for the
// real window; the scripted front end implements it for tests and batch runs.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace kaldor {

// What the secondary windows show and answer is defined by the folders that use them.
struct FileDialogRequest;   // files/dialog_requests.h
class OptionsDialogModel;   // files/dialog_requests.h
struct TableExportChoice;   // tables/table_choices.h
struct TableImportChoice;   // tables/table_choices.h
struct PrintRequest;        // print/print_request.h
enum class PrintOutcome;    // print/print_request.h
struct Settings;
class SettingsDialogSession;  // settings/settings_dialog.h

enum class MsgIcon { Error, Warning, Information, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };
enum class WindowState { Normal, Minimized, Maximized };
// The two pages of the help window: the short help and the version history.
enum class HelpPage { Help, History };
// What the About window shows: the version text, the release date, who made it, the notice
// (warranty and licence), and the web
// and mail addresses ("" when none is configured: their labels are hidden).
struct AboutInfo {
  bool latin = false;
  std::string version, date, developers, notice, website, mail;
};
// The result of a clipboard exchange: done, the clipboard holds no text, or another program
// holds the clipboard.
enum class ClipboardStatus { Ok, NoText, Busy };

// The spelling dialog: a misspelt word and what the dictionaries suggest for it (UTF-8).
struct SpellingQuestion {
  std::string word;
  std::vector<std::string> suggestions;  // at most 8, best first
  bool latin = false;                    // captions in the Latin interface
};
// The user's choice: a suggestion (its index) to put in the word's place, pass the word over
// for this session, add it to the user's word list, or nothing.
struct SpellingAnswer {
  enum class Action { Cancel, Replace, IgnoreAll, AddToDictionary };
  Action action = Action::Cancel;
  int suggestion = 0;
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // Modal message box titled with the program's name. Text is UTF-8, lines joined by '\n'.
  virtual MsgAnswer MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) = 0;
  // Modal input box; returns the typed text as UTF-8, or "" when cancelled. Prompt, title
  // and default text are UTF-8 too. The core turns the answer into Dos866 with Utf8ToDos866
  // (core/dos866.h), straight from the Unicode code points and never through Win1251; a
  // character Dos866 lacks becomes '?' and is reported (Dos866Text::exact), so that search
  // can answer "not found". Numbers are read with ReadLeadingNumber (core/number_reader.h).
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;
  virtual void Beep() = 0;

  // The one 200 ms timer that drives the cursor blink.
  virtual void StartBlinkTimer() = 0;
  virtual void StopBlinkTimer() = 0;
  virtual bool BlinkTimerRunning() const = 0;

  // Scroll bars: the editor sets values and ranges; user changes come back through
  // Editor::OnVScroll / OnHScroll. Setting a value here must not call back.
  virtual void SetVScroll(int value, int maximum, int pageStep) = 0;
  virtual void SetHScroll(int value, int maximum, int pageStep) = 0;

  // The screen model (cells, cursor mark, labels, title) changed and must be painted.
  virtual void ScreenChanged() = 0;
  virtual void FocusTextArea() = 0;

  // Menu item state by object name.
  virtual void SetMenuEnabled(const std::string& name, bool enabled) = 0;
  virtual void SetMenuChecked(const std::string& name, bool checked) = 0;
  virtual void SetMenuCaption(const std::string& name, const std::string& caption) = 0;
  // The tip a menu item shows (why it is disabled); "" for none.
  virtual void SetMenuTip(const std::string& name, const std::string& tip) { (void)name, (void)tip; }

  // Main window.
  virtual void SetWindowState(WindowState state) = 0;
  virtual WindowState GetWindowState() const = 0;
  virtual void CloseWindow() = 0;
  // Let the window system process pending events.
  virtual void Yield() = 0;

  // --- Secondary windows (a front end without them answers "cancelled") -------------------
  // The file selection dialog, modal: fills DialogFileName ("" on cancel) and DialogFolder.
  virtual void ShowFileDialog(FileDialogRequest& request) = 0;
  // The read/save options dialog, modal: runs model.Activate() when shown, then Accept() or
  // Cancel() as the user decides.
  virtual void ShowOptionsDialog(OptionsDialogModel& model) = 0;
  // The group chooser list: items[0] is the cancel item, items[1..9] the slots. Returns the
  // chosen item (0 = none), and whether it was chosen with its digit key.
  struct GroupListAnswer {
    int item = 0;
    bool byDigit = false;
  };
  virtual GroupListAnswer ShowGroupList(const std::vector<std::string>& items) {
    (void)items;
    return {};
  }
  // The password prompt in the status bar: returns exactly four characters as Win1251 bytes,
  // or "" when the user pressed Esc. The password is never shown, logged or kept. `repeat`:
  // the prompt asks for the same password again (a save checks it was typed as meant).
  virtual std::string AskPassword(bool repeat = false) {
    (void)repeat;
    return {};
  }
  // The passphrase dialog of the strong encrypted format (.kdx), modal, every character
  // masked. confirm: a save, the passphrase is typed twice and the second goes to `repeated`.
  // The answers (UTF-8 in Unicode normalisation form C) are written into the strings the caller
  // gives, which have room reserved for kPassphraseMaxBytes and are wiped by the caller; the
  // dialog keeps no copy. False when cancelled. language: 0 Cyrillic, 1 Latin.
  static constexpr std::size_t kPassphraseMaxChars = 256;
  static constexpr std::size_t kPassphraseMaxBytes = 4 * kPassphraseMaxChars;
  virtual bool AskPassphrase(bool confirm, int language, std::string& passphrase, std::string& repeated) {
    (void)confirm, (void)language, (void)passphrase, (void)repeated;
    return false;
  }
  // The case conversion dialog, modal, with the captions of the interface language.
  // It keeps its option and check boxes between showings. Returns the choice: 1 capitals, 2
  // small letters, 3 as in a sentence (0 none chosen), plus 4 for Russian letters and 8 for
  // Latin ones; 0 when cancelled.
  virtual int ShowCaseDialog(int interfaceLanguage) {
    (void)interfaceLanguage;
    return 0;
  }

  // The table export and import dialogs, modal, with the captions of the interface language.
  // Each keeps its choices between showings and writes them into choice; false when cancelled.
  virtual bool ShowTableExportDialog(int interfaceLanguage, TableExportChoice& choice) = 0;
  virtual bool ShowTableImportDialog(int interfaceLanguage, TableImportChoice& choice) = 0;
  // The spelling dialog, modal.
  virtual SpellingAnswer ShowSpellingDialog(const SpellingQuestion& question) {
    (void)question;
    return {};
  }
  // The system's print dialog (or the print preview) for the request; the front end prints
  // what the user chose.
  virtual PrintOutcome Print(const PrintRequest& request) = 0;
  // Shows how far a long task is: done of total steps under the text (UTF-8); done == total
  // ends the showing. False when the user asked to stop the task.
  virtual bool Progress(const std::string& text, int done, int total) {
    (void)text, (void)done, (void)total;
    return true;
  }

  // --- Help, About, keyboard picture, clock ------------------------------------------------
  // The modal help window showing the short help or the version history.
  virtual void ShowHelpWindow(HelpPage page) { (void)page; }
  // The modal About window.
  virtual void ShowAboutWindow(const AboutInfo& info) { (void)info; }
  // Shows or hides the keyboard picture (never modal, never takes the focus).
  virtual void SetKeyboardPictureVisible(bool visible) { (void)visible; }
  // Opens an address (already checked by the caller) with the system's default handler;
  // false when nothing could open it.
  virtual bool OpenAddress(const std::string& url) {
    (void)url;
    return false;
  }
  // The folder of the running program (where its installed files lie); "" when unknown,
  // then the editor's ExeFolder serves.
  virtual std::string ProgramFolder() const { return {}; }
  // The local date and time, read once.
  virtual std::tm LocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
  }

  // --- System clipboard (plain Unicode text; a front end without one has no text) ---------
  // Replaces the clipboard's content with this text. Lines end in CR LF; a front end offers
  // them with the line ends its platform expects.
  virtual ClipboardStatus PutClipboardText(const std::u16string& text) {
    (void)text;
    return ClipboardStatus::Busy;
  }
  // The clipboard's text, whole (a NUL unit does not end it). NoText when it holds none.
  virtual ClipboardStatus GetClipboardText(std::u16string& text) {
    text.clear();
    return ClipboardStatus::NoText;
  }
  // Replaces the clipboard's content with a table: the text as given (line ends and all), and
  // when html is not empty the same table as HTML (UTF-8) beside it, for office programs.
  virtual ClipboardStatus PutClipboardTable(const std::u16string& text, const std::string& html) {
    (void)html;
    return PutClipboardText(text);
  }
  // Empties the clipboard.
  virtual ClipboardStatus ClearClipboard() { return ClipboardStatus::Ok; }

  // The menu with this object name as a pop-up at (x, y) in the text area's units; its items
  // run as from the menu bar.
  virtual void PopupMenu(const std::string& name, double x, double y) {
    (void)name, (void)x, (void)y;
  }

  // The settings dialog, modal: shows the session's working copy and passes the user's
  // actions to it. A front end without it leaves the session unaccepted.
  virtual void ShowSettingsDialog(SettingsDialogSession& session) { (void)session; }
  // The settings just read at start (file or defaults), before they are used: a front end may
  // override some of them (the script runner's `set`).
  virtual void AdjustStartSettings(Settings& settings) { (void)settings; }
};

}  // namespace kaldor
